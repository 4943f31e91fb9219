/*
 * Shows one site's settings as two choice boxes, a line count and a table of limits, and gives
 * them back as a SiteSettings. setSettings() fills the widgets, with one table row for each line
 * that has a limit or is required, and settings() reads them back, passing over rows that cannot
 * be taken. A change to a cell runs checkRows(), which asks rowProblem() about the rows in turn,
 * shows the first answer in the note and enables OK when there is none. addRow() silences the
 * table, so setSettings() runs that check itself afterwards.
 */
#include "dialogs/SiteSettingsDialog.h"

#include "dialogs/DialogLook.h"
#include "model/FieldCatalogue.h"
#include "model/LineNames.h"
#include "model/Placeholders.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Enter in a cell being typed ends the typing; it does not confirm the dialog with the cell
// half taken.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Sees the cell editor's events before the editor does; keys other than Return and Enter go on
    // to the base class.
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto *editor = qobject_cast<QWidget *>(object);
                // The commit has to come before the close: the view takes the text from the editor
                // while it is still there. The changed item then runs checkRows().
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                // True ends the key press here; passed on, it could reach the dialog and press OK.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

// The name a line is shown by: its name where it has one, else its number.
QString lineLabel(int key) {
    // The label goes into the Line column, and settings() turns it into a key again with
    // LineNames::keyOfLabel().
    const QString name = Placeholders::nameOf(key);
    return name.isEmpty() ? QString::number(key) : name;
}

} // namespace

SiteSettingsDialog::SiteSettingsDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SiteSettingsDialog"));
    setWindowTitle(tr("Site Settings"));

    m_lines = new QSpinBox(this);
    m_lines->setObjectName(QStringLiteral("Lines"));
    // A spin box shows its special text at its minimum, so 0 reads as "all" and value() still
    // gives 0.
    m_lines->setRange(0, FieldCatalogue::LineCount);
    m_lines->setSpecialValueText(tr("all"));
    m_upToSelected = new QPushButton(tr("Up to the selected row"), this);
    m_upToSelected->setObjectName(QStringLiteral("UpToSelected"));
    m_upToSelected->setEnabled(false);
    auto *linesRow = new QHBoxLayout;
    linesRow->addWidget(m_lines);
    linesRow->addWidget(m_upToSelected);
    linesRow->addStretch();

    // The names are those of the settings file: they are not translated.
    m_escape = new QComboBox(this);
    // The position of an entry is its value: setSettings() and settings() cast between the index
    // and SiteSettings::Escape. The entries must therefore keep the order of that enum.
    m_escape->setObjectName(QStringLiteral("Escape"));
    m_escape->addItems({QStringLiteral("none"), QStringLiteral("xml"), QStringLiteral("html"),
                        QStringLiteral("json")});
    m_breaks = new QComboBox(this);
    // Bound to the order of SiteSettings::Breaks in the same way.
    m_breaks->setObjectName(QStringLiteral("Breaks"));
    m_breaks->addItems({QStringLiteral("keep"), QStringLiteral("space"), QStringLiteral("br")});

    auto *form = new QFormLayout;
    form->addRow(DialogLook::captionFor(tr("&Lines:"), m_lines), linesRow);
    form->addRow(DialogLook::captionFor(tr("&Escape:"), m_escape), m_escape);
    form->addRow(DialogLook::captionFor(tr("Line &breaks:"), m_breaks), m_breaks);

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("Limits"));
    m_table->setHorizontalHeaderLabels({tr("Line"), tr("At most (characters)"), tr("Required")});
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->horizontalHeader()->setSectionResizeMode(LineColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(MostColumn, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(RequiredColumn,
                                                      QHeaderView::ResizeToContents);
    // Single cells are selected, not whole rows; removeRow() goes by the row of the current cell.
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control; the arrow keys move between its cells.
    m_table->setTabKeyNavigation(false);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    // The view does not take ownership of a delegate, so the table is made its parent and deletes
    // it.
    m_table->setItemDelegate(new CellDelegate(m_table));
    m_table->setToolTip(tr("A line by its number (26), its name (AppVersion) or its label "
                           "(Version, App. Version); an empty limit is no limit"));

    m_add = new QPushButton(tr("&Add"), this);
    m_add->setObjectName(QStringLiteral("Add"));
    m_remove = new QPushButton(tr("&Remove"), this);
    m_remove->setObjectName(QStringLiteral("Remove"));
    m_remove->setEnabled(false);
    auto *tableButtons = new QVBoxLayout;
    tableButtons->addWidget(m_add);
    tableButtons->addWidget(m_remove);
    tableButtons->addStretch();
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(m_table, 1);
    tableRow->addLayout(tableButtons);

    m_note = DialogLook::addNote(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(DialogLook::captionFor(tr("Li&mits and required lines:"), m_table));
    layout->addLayout(tableRow, 1);
    layout->addWidget(m_note);
    layout->addWidget(m_buttons);

    // Each call puts its second widget right after its first, so the chain is built from front to
    // back.
    setTabOrder(m_lines, m_upToSelected);
    setTabOrder(m_upToSelected, m_escape);
    setTabOrder(m_escape, m_breaks);
    setTabOrder(m_breaks, m_table);
    setTabOrder(m_table, m_add);
    setTabOrder(m_add, m_remove);
    setTabOrder(m_remove, m_buttons);

    // The row is read at the click, so a later setSelectedRow() counts without connecting again.
    connect(m_upToSelected, &QPushButton::clicked, this,
            [this] { m_lines->setValue(m_selectedRow); });
    // No check is needed here: a wholly empty row is no problem, so OK stays as it was. The new
    // row's Line cell becomes the current one, and typing starts its editor.
    connect(m_add, &QPushButton::clicked, this, [this] {
        addRow(QString(), QString(), false);
        m_table->setFocus(Qt::OtherFocusReason);
        m_table->setCurrentCell(m_table->rowCount() - 1, LineColumn);
    });
    connect(m_remove, &QPushButton::clicked, this, &SiteSettingsDialog::removeRow);
    // Ticking or clearing a Required box changes its item too, so this covers the check boxes as
    // well as the typed cells.
    connect(m_table, &QTableWidget::itemChanged, this, &SiteSettingsDialog::checkRows);
    // The row is -1 when no cell is current, for example once the table is empty.
    connect(m_table, &QTableWidget::currentCellChanged, this,
            [this](int row) { m_remove->setEnabled(row >= 0); });
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    DialogLook::apply(*this);
    resize(460, 400);
}

// The dialog opens with the number of lines selected, so that typing a number replaces "all".
void SiteSettingsDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    m_lines->setFocus(Qt::OtherFocusReason);
    m_lines->selectAll();
}

QPushButton *SiteSettingsDialog::okButton() const {
    return m_buttons->button(QDialogButtonBox::Ok);
}

void SiteSettingsDialog::setRequest(const SiteSettingsRequest &request) {
    setSettings(request.settings);
    setSelectedRow(request.selectedRow);
}

// A row outside 1 to LineCount becomes 0, which disables the button. A click can thus never set
// the line count to 0, which would mean "all".
void SiteSettingsDialog::setSelectedRow(int row) {
    m_selectedRow = row >= 1 && row <= FieldCatalogue::LineCount ? row : 0;
    m_upToSelected->setEnabled(m_selectedRow != 0);
    m_upToSelected->setToolTip(m_selectedRow ? tr("Lines: %1").arg(m_selectedRow) : QString());
}

// Replaces whatever the dialog showed. The rows are the union of the limited and the required
// lines: with limits for 26 and 51 and with 3 and 51 required, the rows are 3 (ticked, no limit),
// 26 (limit) and 51 (both).
void SiteSettingsDialog::setSettings(const SiteSettings &settings) {
    m_lines->setValue(settings.lines);
    m_escape->setCurrentIndex(int(settings.escape));
    m_breaks->setCurrentIndex(int(settings.breaks));
    m_table->setRowCount(0);
    QList<int> keys = settings.maxLength.keys();
    // A line that is both limited and required must get one row; a second one would be reported as
    // a repeat and keep OK disabled.
    for (int key : settings.required) {
        if (!keys.contains(key))
            keys << key;
    }
    std::sort(keys.begin(), keys.end());
    for (int key : std::as_const(keys)) {
        const auto most = settings.maxLength.constFind(key);
        addRow(lineLabel(key),
               most == settings.maxLength.cend() ? QString() : QString::number(*most),
               settings.required.contains(key));
    }
    // The rows were added silently, so they are checked once here, when all of them stand. This
    // also replaces a note left from earlier settings.
    checkRows();
}

// Can be called while OK is disabled: a row with a problem is left out, and of two rows for one
// line the first counts.
SiteSettings SiteSettingsDialog::settings() const {
    SiteSettings settings;
    settings.lines = m_lines->value();
    settings.escape = SiteSettings::Escape(m_escape->currentIndex());
    settings.breaks = SiteSettings::Breaks(m_breaks->currentIndex());
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const int key = LineNames::keyOfLabel(cellText(row, LineColumn));
        // rowProblem() finds nothing wrong with a wholly empty row, so the test of the key is what
        // drops it.
        if (key == 0 || !rowProblem(row).isEmpty())
            continue;
        const QString most = cellText(row, MostColumn);
        // An empty limit makes no entry, which is how "no limit" is kept. The number cannot be
        // negative here, since rowProblem() has refused that.
        if (!most.isEmpty())
            settings.maxLength.insert(key, SiteSettings::numberOf(most));
        const QTableWidgetItem *required = m_table->item(row, RequiredColumn);
        if (required && required->checkState() == Qt::Checked && !settings.required.contains(key))
            settings.required << key;
    }
    // Puts the required lines in line order, whatever the order of the rows in the table.
    std::sort(settings.required.begin(), settings.required.end());
    return settings;
}

// Appends a filled row without a check; the caller runs checkRows() where the content can matter.
void SiteSettingsDialog::addRow(const QString &line, const QString &most, bool required) {
    // Each setItem() would otherwise emit itemChanged and have checkRows() judge a row that is
    // half filled.
    const QSignalBlocker blocker(m_table);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, LineColumn, new QTableWidgetItem(line));
    auto *limit = new QTableWidgetItem(most);
    limit->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_table->setItem(row, MostColumn, limit);
    auto *check = new QTableWidgetItem;
    // Without the editable flag no text editor opens in this cell; it can just be ticked and
    // cleared.
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    check->setCheckState(required ? Qt::Checked : Qt::Unchecked);
    m_table->setItem(row, RequiredColumn, check);
}

// Takes out the row of the current cell; without a current cell nothing happens.
void SiteSettingsDialog::removeRow() {
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    m_table->removeRow(row);
    // Remove has nothing left to act on and is disabled, so the focus is handed to Add.
    if (m_table->rowCount() == 0) {
        m_remove->setEnabled(false);
        m_add->setFocus(Qt::OtherFocusReason);
    }
    // Removing a row changes no item, so the check is run by hand. It can clear the note: with the
    // first of two equal lines gone, the second is no longer a repeat.
    checkRows();
}

// A cell without an item reads as empty, and so does one holding nothing but spaces.
QString SiteSettingsDialog::cellText(int row, int column) const {
    const QTableWidgetItem *item = m_table->item(row, column);
    return item ? item->text().trimmed() : QString();
}

// The tests run from the general to the particular, and the first that fails gives the message.
// Row numbers in the messages count from 1, the table's from 0.
QString SiteSettingsDialog::rowProblem(int row) const {
    const QString line = cellText(row, LineColumn);
    const QString most = cellText(row, MostColumn);
    const QTableWidgetItem *required = m_table->item(row, RequiredColumn);
    const bool isRequired = required && required->checkState() == Qt::Checked;
    if (line.isEmpty() && most.isEmpty() && !isRequired)
        return QString();
    if (line.isEmpty())
        return tr("Row %1 names no line.").arg(row + 1);
    const int key = LineNames::keyOfLabel(line);
    if (key == 0)
        return tr("Row %1: '%2' names no line; give its number (51), its name "
                  "(AppShortDescription) or its label (Short Description).")
            .arg(row + 1)
            .arg(line);
    for (int earlier = 0; earlier < row; ++earlier) {
        if (LineNames::keyOfLabel(cellText(earlier, LineColumn)) == key)
            return tr("Row %1: line %2 is already in row %3.")
                .arg(row + 1)
                .arg(key)
                .arg(earlier + 1);
    }
    if (!most.isEmpty() && SiteSettings::numberOf(most) < 0)
        return tr("Row %1: '%2' is not a number of characters.").arg(row + 1).arg(most);
    return QString();
}

// Stops at the first problem, so mending one row can bring up the message of the next. A table
// without rows has no problem and leaves OK enabled.
void SiteSettingsDialog::checkRows() {
    QString problem;
    for (int row = 0; row < m_table->rowCount() && problem.isEmpty(); ++row)
        problem = rowProblem(row);
    DialogLook::setNote(m_note, problem);
    okButton()->setEnabled(problem.isEmpty());
}

} // namespace velmora
