#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace velmora {

// What "Wrap Rows" is shown with.
struct WrapRowsRequest {
    int selectedRows = 0; // the Line Order's selected rows
    QString label;        // the first of them's label, for the example
    QString pattern;      // the pattern used last
};

// What the author confirmed: the pattern, and whether every row takes it.
struct WrapRows {
    QString pattern;
    bool allRows = false;
};

// "Wrap Rows": the before and after texts of the selected rows (or of all) from one pattern:
// the before text, {value} where the fact goes, the after text; {label} is the row's label.
// An example line shows what the first row becomes; a pattern that holds {value} twice keeps OK
// disabled.
class WrapRowsDialog : public QDialog {
    Q_OBJECT
public:
    explicit WrapRowsDialog(QWidget *parent = nullptr);

    void setRequest(const WrapRowsRequest &request);
    WrapRows wrapRows() const;

    QLineEdit *patternBox() const { return m_pattern; }
    QRadioButton *selectedButton() const { return m_selected; }
    QRadioButton *allButton() const { return m_all; }
    QLabel *example() const { return m_example; }
    QLabel *note() const { return m_note; }

private:
    void update();

    QLineEdit *m_pattern = nullptr;
    QRadioButton *m_selected = nullptr;
    QRadioButton *m_all = nullptr;
    QLabel *m_example = nullptr;
    QLabel *m_note = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QString m_label;
};

} // namespace velmora
