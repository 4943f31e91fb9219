#pragma once

#include "model/LayoutSample.h"
#include "platform/FileDialog.h"
#include "platform/Services.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

// What "New Layout" gives: the labels of a sample, each with its line, or a ready-made shape.
struct NewLayoutChoice {
    QList<LayoutSample::Label> labels;
    QString shape; // a shape's layout file; empty: the labels
};

// "New Layout from Sample": a ready-made shape to start from, or the site's own text pasted or
// opened from a file, and beside each of
// its labels the line it matched; where it matched none, several, or a line an earlier label
// took, a pick list of the lines (the lines it named first) or "left out". labels() is what the
// author confirmed, a line picked for each label that has one. OK needs one label with a line.
class LayoutSampleDialog : public QDialog {
    Q_OBJECT
public:
    LayoutSampleDialog(const Services &services, QWidget *parent = nullptr);

    // The folder the file dialog starts in.
    void setFolder(const QString &folder);
    // The ready-made shapes offered instead of a sample (layout files).
    void setShapes(const QStringList &shapeFiles);
    NewLayoutChoice choice() const;
    void setSample(const QString &text);
    QList<LayoutSample::Label> labels() const;

    enum Column { SampleLineColumn, LabelColumn, LineColumn };

    QComboBox *shapeBox() const { return m_shape; }
    QPlainTextEdit *sampleBox() const { return m_sample; }
    QPushButton *openButton() const { return m_open; }
    QTableWidget *labelsTable() const { return m_table; }
    QPushButton *okButton() const;
    QLabel *note() const { return m_note; }

private:
    void readSample();
    void openSample();
    void updateNote();

    const Services &m_services;
    FileDialog m_openDialog;
    QComboBox *m_shape = nullptr;
    QPlainTextEdit *m_sample = nullptr;
    QPushButton *m_open = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_note = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QList<LayoutSample::Label> m_labels;
};

} // namespace velmora
