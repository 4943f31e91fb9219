#pragma once

#include "model/SiteSettings.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace velmora {

// What the Site Settings dialog is shown with.
struct SiteSettingsRequest {
    SiteSettings settings;
    // The Line Order's selected row, which "Up to the selected row" takes; 0: none.
    int selectedRow = 0;
};

// "Site Settings": edits the settings of one site (how many rows of the Line Order its text holds,
// the escaping, the line breaks, the longest facts and the required lines). Used modally with
// exec() (dialogs/WindowServices.h); settings() is what the user confirmed. A limit row that names
// no line, or whose limit is not a number of characters, is reported in the dialog and OK stays
// disabled until it is mended or removed; a row left wholly empty is dropped.
class SiteSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SiteSettingsDialog(QWidget *parent = nullptr);

    void setSettings(const SiteSettings &settings);
    SiteSettings settings() const;
    // The Line Order's selected row (1 to 81) that "Up to the selected row" takes; 0: none.
    void setSelectedRow(int row);
    // The settings and the selected row from one request.
    void setRequest(const SiteSettingsRequest &request);

    // The table's columns.
    enum Column { LineColumn, MostColumn, RequiredColumn };

    QSpinBox *linesBox() const { return m_lines; }
    QPushButton *upToSelectedButton() const { return m_upToSelected; }
    QComboBox *escapeBox() const { return m_escape; }
    QComboBox *breaksBox() const { return m_breaks; }
    QTableWidget *limitsTable() const { return m_table; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *okButton() const;
    QLabel *note() const { return m_note; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addRow(const QString &line, const QString &most, bool required);
    void removeRow();
    // Reports the first row that cannot be taken and enables OK when there is none.
    void checkRows();
    // Why a row cannot be taken; empty when it can (or is wholly empty).
    QString rowProblem(int row) const;
    QString cellText(int row, int column) const;

    QSpinBox *m_lines = nullptr;
    QPushButton *m_upToSelected = nullptr;
    QComboBox *m_escape = nullptr;
    QComboBox *m_breaks = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QLabel *m_note = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    int m_selectedRow = 0;
};

} // namespace velmora
