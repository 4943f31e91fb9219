/*
 * Runs the site settings dialog through its controls and compares what settings() returns with
 * settings built by makeSettings(). Lines are known by number, 1 to 81, and the table has a row
 * for each line with a limit or a required mark. Every edit is judged at once: a row that cannot
 * be taken shows a note and disables OK, which also stops Enter from confirming. The tests type
 * through the widget that has the focus, so they need the active window that showDialog() waits
 * for. Each test and each data row has a dialog of its own.
 */
#include "dialogs/SiteSettingsDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "KeyboardSteps.h"

using namespace velmora;
using KeyboardSteps::press;

// addColumn() and QFETCH carry the settings in a QVariant, which needs the type known to Qt. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(velmora::SiteSettings)

namespace {

SiteSettings makeSettings(int lines, SiteSettings::Escape escape, SiteSettings::Breaks breaks,
                          QMap<int, int> maxLength, QList<int> required) {
    SiteSettings settings;
    settings.lines = lines;
    settings.escape = escape;
    settings.breaks = breaks;
    settings.maxLength = std::move(maxLength);
    settings.required = std::move(required);
    return settings;
}

} // namespace

// A failed comparison shows the settings as their file holds them.
namespace QTest {
// QCOMPARE frees the returned text with delete[], so it must be a copy from qstrdup(); the bytes
// themselves are gone at the end of the statement. The specialization stands before the first
// comparison that uses it.
template <> char *toString(const SiteSettings &settings) {
    return qstrdup(settings.toBytes().replace('\n', "; ").constData());
}
} // namespace QTest

class TestSiteSettingsDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void okGivesBackWhatWasSet_data();
    void okGivesBackWhatWasSet();
    void linesShowTheirNames();
    void everythingByKeyboard();
    void rowsThatCannotBeTaken_data();
    void rowsThatCannotBeTaken();
    void removingTheBadRowEnablesOk();
    void upToTheSelectedRow();
    void escapeCancels();

private:
    // Shows the dialog as exec() would and waits until it has the keyboard.
    [[nodiscard]] bool showDialog() {
        m_dialog->open();
        return QTest::qWaitForWindowActive(m_dialog);
    }
    // A key pressed where the focus is, as the user presses it.
    // Each character goes where the focus is then: the first one typed into a cell opens its
    // editor, which takes the rest.
    static void type(const QString &text) {
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    QTableWidget *table() const { return m_dialog->limitsTable(); }
    // Types into a cell as the user does: the cell made current, the text typed, Enter.
    void typeInCell(int row, int column, const QString &text) {
        table()->setFocus();
        table()->setCurrentCell(row, column);
        QCOMPARE(QApplication::focusWidget(), table());
        QTest::keyClick(table(), Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        type(text);
        press(Qt::Key_Return);
    }

    // Owned by the test: it has no parent, so init() creates it and cleanup() deletes it.
    SiteSettingsDialog *m_dialog = nullptr;
};

void TestSiteSettingsDialog::init() {
    m_dialog = new SiteSettingsDialog;
}

void TestSiteSettingsDialog::cleanup() {
    delete m_dialog;
    m_dialog = nullptr;
}

void TestSiteSettingsDialog::okGivesBackWhatWasSet_data() {
    QTest::addColumn<SiteSettings>("settings");
    using E = SiteSettings::Escape;
    using B = SiteSettings::Breaks;
    QTest::newRow("nothing set") << SiteSettings();
    QTest::newRow("lines, escape and breaks") << makeSettings(12, E::Json, B::Br, {}, {});
    // 81 is the highest line there is; 82 names no line in the tests below.
    QTest::newRow("every line") << makeSettings(81, E::Html, B::Space, {}, {});
    QTest::newRow("limits and required, a line with no name among them")
        << makeSettings(0, E::Xml, B::Keep, {{51, 80}, {60, 0}, {26, 999999}}, {25, 26, 81});
}

void TestSiteSettingsDialog::okGivesBackWhatWasSet() {
    QFETCH(SiteSettings, settings);
    m_dialog->setSettings(settings);
    QVERIFY(showDialog());
    QVERIFY(m_dialog->okButton()->isEnabled());
    QTest::mouseClick(m_dialog->okButton(), Qt::LeftButton);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // Nothing was edited, so the whole way from settings to controls and back must lose nothing.
    QCOMPARE(m_dialog->settings(), settings);
}

void TestSiteSettingsDialog::linesShowTheirNames() {
    m_dialog->setSettings(
        makeSettings(0, SiteSettings::Escape::None, SiteSettings::Breaks::Keep, {{60, 5}}, {26}));
    // One line comes from the limits and one from the required list, and the rows follow the line
    // numbers: 26 stands before 60.
    QCOMPARE(table()->rowCount(), 2);
    QCOMPARE(table()->item(0, SiteSettingsDialog::LineColumn)->text(),
             QStringLiteral("AppVersion"));
    // A required line without a limit leaves this cell empty, which differs from a limit of 0.
    QCOMPARE(table()->item(0, SiteSettingsDialog::MostColumn)->text(), QString());
    QCOMPARE(table()->item(0, SiteSettingsDialog::RequiredColumn)->checkState(), Qt::Checked);
    QCOMPARE(table()->item(1, SiteSettingsDialog::LineColumn)->text(), QStringLiteral("60"));
    QCOMPARE(table()->item(1, SiteSettingsDialog::MostColumn)->text(), QStringLiteral("5"));
    QCOMPARE(table()->item(1, SiteSettingsDialog::RequiredColumn)->checkState(), Qt::Unchecked);
    // No lines set reads "all".
    QCOMPARE(m_dialog->linesBox()->text(), QStringLiteral("all"));
}

// From the first control to OK without the mouse: Tab through the dialog, the arrow keys in the
// lists, Space on buttons and check boxes, Enter to end a cell and then to confirm.
void TestSiteSettingsDialog::everythingByKeyboard() {
    // A selected row enables the button next to the lines box. Without it that button would be
    // disabled, and Tab would pass over it.
    m_dialog->setSelectedRow(7);
    QVERIFY(showDialog());
    QCOMPARE(QApplication::focusWidget(), m_dialog->linesBox());
    type(QStringLiteral("12"));
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_dialog->upToSelectedButton());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_dialog->escapeBox());
    // Two steps down the list reach Html; one step in the breaks list below reaches Space.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_dialog->breaksBox());
    press(Qt::Key_Down);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), table());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_dialog->addButton());
    press(Qt::Key_Space);
    QCOMPARE(table()->rowCount(), 1);
    // Add puts the keyboard in the new row's first cell: typing fills it.
    QCOMPARE(QApplication::focusWidget(), table());
    type(QStringLiteral("appversion"));
    press(Qt::Key_Return);
    // The Enter above only ended the cell; it must not also reach OK.
    QVERIFY(m_dialog->isVisible());
    // The arrow moves from the line's cell to the limit's, and the next one to the required mark,
    // which Space checks.
    press(Qt::Key_Right);
    type(QStringLiteral("20"));
    press(Qt::Key_Return);
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    QCOMPARE(table()->item(0, SiteSettingsDialog::RequiredColumn)->checkState(), Qt::Checked);
    // Enter outside a cell being typed confirms.
    press(Qt::Key_Return);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->settings(), makeSettings(12, SiteSettings::Escape::Html,
                                                SiteSettings::Breaks::Space, {{26, 20}}, {26}));
}

void TestSiteSettingsDialog::rowsThatCannotBeTaken_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("most");
    QTest::addColumn<QString>("note"); // empty: OK is enabled
    QTest::newRow("a name") << QStringLiteral("AppSize") << QStringLiteral("10") << QString();
    // Blanks round the number are dropped. With no limit and no mark the row is valid but adds
    // nothing.
    QTest::newRow("a number") << QStringLiteral(" 28 ") << QStringLiteral("") << QString();
    QTest::newRow("wholly empty: dropped") << QString() << QString() << QString();
    // The labels the window shows the line by: on its page, on the page with the page's name,
    // and in the Line Order grid.
    QTest::newRow("its category") << QStringLiteral("size") << QStringLiteral("10") << QString();
    QTest::newRow("page and category")
        << QStringLiteral("Application, Size") << QStringLiteral("10") << QString();
    QTest::newRow("grid label") << QStringLiteral("App. Size") << QStringLiteral("10") << QString();
    const QString takes = QStringLiteral("; give its number (51), its name (AppShortDescription) "
                                         "or its label (Short Description).");
    QTest::newRow("names no line") << QStringLiteral("Nope") << QStringLiteral("10")
                                   << QStringLiteral("Row 2: 'Nope' names no line") + takes;
    QTest::newRow("line 82") << QStringLiteral("82") << QString()
                             << QStringLiteral("Row 2: '82' names no line") + takes;
    // A category found on several pages does not settle which line is meant, so it is turned down
    // like an unknown name.
    QTest::newRow("a category of several pages")
        << QStringLiteral("Name") << QString()
        << QStringLiteral("Row 2: 'Name' names no line") + takes;
    QTest::newRow("a limit and no line")
        << QString() << QStringLiteral("10") << QStringLiteral("Row 2 names no line.");
    QTest::newRow("a limit that is no number")
        << QStringLiteral("28") << QStringLiteral("ten")
        << QStringLiteral("Row 2: 'ten' is not a number of characters.");
    // Minus one is a number but no count of characters; the least limit taken is 0.
    QTest::newRow("a negative limit")
        << QStringLiteral("28") << QStringLiteral("-1")
        << QStringLiteral("Row 2: '-1' is not a number of characters.");
    QTest::newRow("a line given twice") << QStringLiteral("AppVersion") << QStringLiteral("3")
                                        << QStringLiteral("Row 2: line 26 is already in row 1.");
}

void TestSiteSettingsDialog::rowsThatCannotBeTaken() {
    QFETCH(QString, line);
    QFETCH(QString, most);
    QFETCH(QString, note);
    const SiteSettings before =
        makeSettings(0, SiteSettings::Escape::None, SiteSettings::Breaks::Keep, {{26, 9}}, {});
    m_dialog->setSettings(before);
    QVERIFY(showDialog());
    QTest::mouseClick(m_dialog->addButton(), Qt::LeftButton);
    // An empty column leaves its cell untouched, so the wholly empty row stays just as Add made
    // it.
    if (!line.isEmpty())
        typeInCell(1, SiteSettingsDialog::LineColumn, line);
    if (!most.isEmpty())
        typeInCell(1, SiteSettingsDialog::MostColumn, most);
    QCOMPARE(m_dialog->note()->isVisibleTo(m_dialog), !note.isEmpty());
    QCOMPARE(m_dialog->note()->text(), note);
    QCOMPARE(m_dialog->okButton()->isEnabled(), note.isEmpty());
    // Enter does not confirm while OK is disabled.
    press(Qt::Key_Return);
    // With an empty note the same Enter confirms and closes the dialog, so it stays visible only
    // in the rows that have a note.
    QCOMPARE(m_dialog->isVisible(), !note.isEmpty());
    if (note.isEmpty()) {
        // Both rows that can be taken name line 28 (AppSize); a row with only a line sets nothing.
        SiteSettings expected = before;
        // With a limit of 10 the result is {26: 9, 28: 10}; without one it is still {26: 9}.
        if (!most.isEmpty())
            expected.maxLength.insert(28, most.toInt());
        QCOMPARE(m_dialog->settings(), expected);
    }
}

void TestSiteSettingsDialog::removingTheBadRowEnablesOk() {
    QVERIFY(showDialog());
    QTest::mouseClick(m_dialog->addButton(), Qt::LeftButton);
    typeInCell(0, SiteSettingsDialog::LineColumn, QStringLiteral("Nope"));
    QVERIFY(!m_dialog->okButton()->isEnabled());
    // Remove takes the row of the current cell, whichever column that is in.
    table()->setCurrentCell(0, SiteSettingsDialog::MostColumn);
    QTest::mouseClick(m_dialog->removeButton(), Qt::LeftButton);
    QCOMPARE(table()->rowCount(), 0);
    QVERIFY(m_dialog->okButton()->isEnabled());
    QVERIFY(!m_dialog->note()->isVisibleTo(m_dialog));
    // With no row left there is nothing to remove, and an empty table is valid, so OK comes back
    // while Remove goes.
    QVERIFY(!m_dialog->removeButton()->isEnabled());
    QCOMPARE(m_dialog->settings(), SiteSettings());
}

void TestSiteSettingsDialog::upToTheSelectedRow() {
    // No row has been selected yet, so there is nothing to take the number from.
    QVERIFY(!m_dialog->upToSelectedButton()->isEnabled());
    m_dialog->setSelectedRow(12);
    QVERIFY(showDialog());
    QVERIFY(m_dialog->upToSelectedButton()->isEnabled());
    QTest::mouseClick(m_dialog->upToSelectedButton(), Qt::LeftButton);
    QCOMPARE(m_dialog->linesBox()->value(), 12);
    // The button only fills the lines box; it does not confirm the dialog.
    QVERIFY(m_dialog->isVisible());
    // 0 stands for no row and 82 is one past the last line, so both disable the button. The 12
    // taken earlier stays in the box.
    m_dialog->setSelectedRow(0);
    QVERIFY(!m_dialog->upToSelectedButton()->isEnabled());
    m_dialog->setSelectedRow(82);
    QVERIFY(!m_dialog->upToSelectedButton()->isEnabled());
    QCOMPARE(m_dialog->settings().lines, 12);
}

void TestSiteSettingsDialog::escapeCancels() {
    m_dialog->setSettings(
        makeSettings(3, SiteSettings::Escape::Xml, SiteSettings::Breaks::Br, {}, {}));
    QVERIFY(showDialog());
    // The settings loaded above are valid and OK could be pressed, so the rejection comes from
    // Escape alone.
    press(Qt::Key_Escape);
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QVERIFY(!m_dialog->isVisible());
}

QTEST_MAIN(TestSiteSettingsDialog)
#include "tst_dialogs_sitesettings.moc"
