/*
 * Lets the user start a layout from a ready-made shape or from a site's own text. Each change of
 * the text runs readSample, which reads it into m_labels and builds the table from them; a pick in
 * a row writes its key back into m_labels. After either, and when the shape changes, updateNote
 * decides whether OK is enabled and what the red line says. choice() then gives the shape or the
 * labels, whichever the shape box stands on.
 */
#include "dialogs/LayoutSampleDialog.h"

#include "dialogs/DialogLook.h"
#include "document/NewLayout.h"
#include "model/FieldCatalogue.h"
#include "platform/Errors.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kSampleFilter =
    QStringLiteral("Text Files ( *.txt *.html *.htm )|*.txt;*.html;*.htm|All Files ( *.* )|*.*");

// A line's name in the pick list: its caption, or for a line of pages "Another" its number.
QString pickName(int key) {
    return LayoutSample::lineCaption(key);
}

} // namespace

// Only a reference to the services is kept, so the caller's object has to outlive the dialog.
LayoutSampleDialog::LayoutSampleDialog(const Services &services, QWidget *parent)
    : QDialog(parent), m_services(services),
      m_openDialog(FileDialog::Mode::Open, kSampleFilter, QStringLiteral("*.txt"), false) {
    setObjectName(QStringLiteral("LayoutSampleDialog"));
    setWindowTitle(tr("New Layout from Sample"));
    m_openDialog.setTitle(tr("Open the Site's Text"));

    m_shape = new QComboBox(this);
    m_shape->setObjectName(QStringLiteral("Shape"));
    // This entry's empty data is what marks "use the sample" in choice(), updateNote() and the
    // handler below. It has to stay at index 0, since setShapes replaces everything after it.
    m_shape->addItem(tr("The site's own text, below"), QString());

    m_sample = new QPlainTextEdit(this);
    m_sample->setObjectName(QStringLiteral("Sample"));
    m_sample->setPlaceholderText(tr("Paste the site's form or an example of what it wants, one "
                                    "fact a line:\nProgram Name: ...\nVersion: ...\n"
                                    "<b>Download URL</b> ..."));
    // Tab types a tab into the sample, while in the table below it moves on to the next control
    // instead of the next cell.
    m_sample->setTabChangesFocus(false);
    m_sample->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_open = new QPushButton(tr("Open &File ..."), this);
    m_open->setObjectName(QStringLiteral("OpenSample"));

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("Labels"));
    m_table->setHorizontalHeaderLabels({tr("Line"), tr("Label"), tr("Goes to")});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(24);
    m_table->horizontalHeader()->setSectionResizeMode(SampleLineColumn,
                                                      QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(LabelColumn, QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(LabelColumn, 190);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setTabKeyNavigation(false);

    m_note = DialogLook::addNote(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("&Write the Layout ..."));

    auto *top = new QHBoxLayout;
    top->addWidget(DialogLook::captionFor(tr("The site's &text:"), m_sample));
    top->addStretch();
    top->addWidget(m_open);
    auto *shapeRow = new QHBoxLayout;
    shapeRow->addWidget(DialogLook::captionFor(tr("&Start from:"), m_shape));
    shapeRow->addWidget(m_shape, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(shapeRow);
    layout->addLayout(top);
    layout->addWidget(m_sample, 2);
    layout->addWidget(DialogLook::captionFor(tr("&Labels and their lines:"), m_table));
    layout->addWidget(m_table, 3);
    layout->addWidget(m_note);
    layout->addWidget(m_buttons);

    // The window title is already set by now, as apply() takes the minimum width from it.
    DialogLook::apply(*this);
    resize(560, 520);

    connect(m_sample, &QPlainTextEdit::textChanged, this, &LayoutSampleDialog::readSample);
    connect(m_open, &QPushButton::clicked, this, &LayoutSampleDialog::openSample);
    // A chosen shape only disables the sample's controls. The text and the picks stay in place, so
    // going back to the first entry brings them back as they were.
    connect(m_shape, &QComboBox::currentIndexChanged, this, [this] {
        const bool fromSample = m_shape->currentData().toString().isEmpty();
        m_sample->setEnabled(fromSample);
        m_open->setEnabled(fromSample);
        m_table->setEnabled(fromSample);
        updateNote();
    });
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // No text has changed yet, so no signal has come: this first call sets the note and disables
    // OK for the empty sample.
    readSample();
    // The text is what most authors bring: Ctrl+V goes straight into it.
    m_sample->setFocus();
}

QPushButton *LayoutSampleDialog::okButton() const {
    return m_buttons->button(QDialogButtonBox::Ok);
}

void LayoutSampleDialog::setFolder(const QString &folder) {
    m_openDialog.setFileName(folder);
}

void LayoutSampleDialog::setShapes(const QStringList &shapeFiles) {
    // Index 1 is removed again and again because the later entries move up. A second call thus
    // replaces the earlier shapes instead of adding to them.
    while (m_shape->count() > 1)
        m_shape->removeItem(1);
    for (const QString &file : shapeFiles)
        m_shape->addItem(tr("The ready-made shape \"%1\"").arg(UseCases::shapeName(file)), file);
}

NewLayoutChoice LayoutSampleDialog::choice() const {
    const QString shape = m_shape->currentData().toString();
    // Just one half of the choice is filled. A shape wins even when a sample has been read, and
    // its labels are then not passed on.
    if (!shape.isEmpty())
        return {{}, shape};
    return {m_labels, QString()};
}

void LayoutSampleDialog::setSample(const QString &text) {
    m_sample->setPlainText(text);
}

// The table again from the text: each label with its line, or a pick list.
void LayoutSampleDialog::readSample() {
    // The labels are made anew from the whole text, so lines picked by hand before an edit of the
    // sample are lost.
    m_labels = LayoutSample::read(m_sample->toPlainText(), UseCases::layoutNames());
    // Row n of the table belongs to m_labels[n]; the pick lists below rely on that.
    m_table->setRowCount(int(m_labels.size()));
    for (int row = 0; row < m_labels.size(); ++row) {
        const LayoutSample::Label &label = m_labels.at(row);
        m_table->setItem(row, SampleLineColumn,
                         new QTableWidgetItem(QString::number(label.sampleLine)));
        m_table->setItem(row, LabelColumn, new QTableWidgetItem(label.label));
        // A row may be left from the reading before. Its old pick list would otherwise cover the
        // name of a line that is now matched.
        m_table->removeCellWidget(row, LineColumn);
        // Key 0 means that the label has no line; real lines count from 1.
        if (label.key != 0) {
            m_table->setItem(row, LineColumn, new QTableWidgetItem(pickName(label.key)));
            continue;
        }
        m_table->setItem(row, LineColumn, new QTableWidgetItem());
        auto *pick = new QComboBox(m_table);
        pick->setObjectName(QStringLiteral("Pick%1").arg(label.sampleLine));
        pick->addItem(tr("(left out)"), 0);
        // The lines the label named, or the nearest, come first.
        QList<int> first =
            label.keys.size() > 1 ? label.keys : UseCases::layoutNames().nearest(label.label);
        for (int key : first)
            if (key != 0)
                pick->addItem(pickName(key), key);
        pick->insertSeparator(pick->count());
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
            if (!first.contains(key))
                pick->addItem(pickName(key), key);
        // Connected only after the list is filled, because adding the first item already changes
        // the current index. The row is checked against m_labels since the lambda keeps the number
        // it was made with.
        connect(pick, &QComboBox::currentIndexChanged, this, [this, row, pick] {
            if (row < m_labels.size())
                m_labels[row].key = pick->currentData().toInt();
            updateNote();
        });
        m_table->setCellWidget(row, LineColumn, pick);
    }
    updateNote();
}

void LayoutSampleDialog::openSample() {
    if (!m_services.runFileDialog(m_openDialog, this))
        return;
    try {
        // Setting the text sets off readSample() through textChanged. If reading the file throws,
        // the old sample and its picks stay.
        m_sample->setPlainText(UseCases::readSample(m_openDialog.fileName()));
    } catch (const PlatformError &error) {
        m_services.showError(m_services.title, error.message());
    }
}

void LayoutSampleDialog::updateNote() {
    // A shape needs no labels, so OK is free whatever the sample holds.
    if (!m_shape->currentData().toString().isEmpty()) {
        okButton()->setEnabled(true);
        DialogLook::setNote(m_note, QString());
        return;
    }
    const QList<LayoutSample::Problem> problems =
        LayoutSample::problems(m_labels, UseCases::layoutNames());
    const bool anyLine = std::any_of(m_labels.cbegin(), m_labels.cend(),
                                     [](const LayoutSample::Label &l) { return l.key != 0; });
    // Labels without a line do not block OK as long as one has a line: keys 5, 0 and 0 pass, while
    // 0, 0 and 0 do not.
    okButton()->setEnabled(anyLine);
    // With no labels at all OK stays disabled, but there is no row to point at, so the note is
    // hidden.
    if (m_labels.isEmpty())
        DialogLook::setNote(m_note, QString());
    else if (!anyLine)
        DialogLook::setNote(m_note, tr("No label names a line yet: pick a line for one."));
    else if (problems.size() == 1)
        DialogLook::setNote(m_note, tr("1 label has no line of its own: pick one, or it is left "
                                       "out."));
    else if (problems.size() > 1)
        DialogLook::setNote(m_note, tr("%1 labels have no line of their own: pick one, or they "
                                       "are left out.")
                                        .arg(problems.size()));
    else
        DialogLook::setNote(m_note, QString());
}

QList<LayoutSample::Label> LayoutSampleDialog::labels() const {
    return m_labels;
}

} // namespace velmora
