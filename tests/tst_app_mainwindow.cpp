// The main window as a user meets it: typing, tab picks, row drags, the toolbar commands, files
// and closing. Every test starts the three windows afresh with their own settings and folder.
#include "app/Startup.h"
#include "app/Unit1.h"
#include "dialogs/NewReleaseDialog.h"
#include "dialogs/ProblemsDialog.h"
#include "dialogs/SiteSettingsDialog.h"
#include "dialogs/SitesDialog.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "document/FormDocument.h"
#include "document/NewLayout.h"
#include "model/LineOrder.h"
#include "platform/Application.h"
#include "platform/ErrorBox.h"
#include "platform/FileDialog.h"
#include "storage/DialogTexts.h"
#include "storage/FormFile.h"
#include "storage/Settings.h"
#include "widgets/Cwstatus.h"
#include "widgets/Panel.h"
#include "widgets/ValueCompleter.h"
#include "widgets/jvStringGrid.h"
#include <QComboBox>
#include <QSpinBox>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <cstdio>

#include <sys/stat.h>

#include "tests/GridTestSupport.h"
#include "tests/TestFiles.h"
#include "tests/TestServices.h"

using namespace velmora;
using velmora::test::AskedBox;
using velmora::test::cellCentre;
using velmora::test::TestServices;
using velmora::testing::putFile;
using velmora::testing::readOrEmpty;

namespace {

// Presses, moves and releases the mouse on the part of the grid under the point, as a pointer
// held down would.
[[nodiscard]] bool dragRow(TjvStringGrid &grid, int fromRow, int toRow) {
    const QPoint from = cellCentre(grid, 1, fromRow);
    const QPoint to = cellCentre(grid, 1, toRow);
    const QPoint offset = grid.contentsRect().topLeft();
    QWidget *target = grid.childAt(from + offset);
    if (!target)
        return false;
    const auto local = [&](QPoint p) { return target->mapFrom(&grid, p + offset); };
    QTest::mouseMove(target, local(from));
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, local(from));
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(target, local(from + (to - from) * i / 4));
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local(to));
    return true;
}

// The whole visible state of a form, to show that a refused command changed nothing of it.
struct FormState {
    QByteArray grid;
    QStringList boxes;
    QString preview;
    QString caption;
    int page = -1;
    bool modified = false;
    bool unsaved = false;
    bool operator==(const FormState &other) const {
        return grid == other.grid && boxes == other.boxes && preview == other.preview &&
               caption == other.caption && page == other.page && modified == other.modified &&
               unsaved == other.unsaved;
    }
};

FormState stateOf(const T_Form1 &form) {
    FormState state;
    state.grid = FormFile::write(form.document().grid());
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        for (BoxColumn column :
             {BoxColumn::Category, BoxColumn::Before, BoxColumn::Text, BoxColumn::After})
            state.boxes << form.text(key, column);
    }
    state.preview = form.Preview_RE()->document()->toRawText();
    state.caption = form.windowTitle();
    state.page = form.PageControl1()->currentIndex();
    state.modified = form.Modified();
    state.unsaved = form.hasUnsavedChanges();
    return state;
}

QString gridKeys(const TjvStringGrid &grid, int rows) {
    QStringList keys;
    for (int r = 1; r <= rows; ++r)
        keys << grid.cell(0, r);
    return keys.join(QLatin1Char(','));
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<ProgramWindows> m_windows;
    T_Form1 *form = nullptr;

    [[nodiscard]] bool start() {
        m_windows.reset();
        m_windows = std::make_unique<ProgramWindows>(m_services->services());
        form = m_windows->form1.get();
        form->show();
        // The pages not shown get their boxes after the first frame.
        return QTest::qWaitForWindowExposed(form) &&
               QTest::qWaitFor([this] { return form->startFinished(); });
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QLineEdit *box(int key, BoxColumn column) const { return form->lineEdit(key, column); }
    TPanel *panel(const char *name) const { return form->findChild<TPanel *>(QLatin1String(name)); }
    QToolButton *button(const char *name) const {
        return form->findChild<QToolButton *>(QLatin1String(name));
    }
    // Clicks a toolbar button; false when the window has no button of that name.
    [[nodiscard]] bool click(const char *name) {
        QToolButton *b = button(name);
        if (!b)
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }
    // Clicks a page's tab; true when the page is then shown.
    [[nodiscard]] bool pickTab(int index) {
        QTabBar *bar = form->PageControl1()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
        return form->PageControl1()->currentIndex() == index;
    }
    // Where a key goes: the control with the focus, else the window.
    QWidget *keyTarget() const {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : form;
    }
    void typeInto(QWidget *widget, const QString &text) {
        widget->setFocus();
        QTest::keyClicks(widget, text);
    }

    // The form as saved by the window, facts.frm: "Acme" on line 1, "Colour" as the first
    // editable category.
    [[nodiscard]] bool saveFacts() {
        box(1, BoxColumn::Text)->setText(QStringLiteral("Acme"));
        box(58, BoxColumn::Category)->setText(QStringLiteral("Colour"));
        m_services->answerNext(path(QStringLiteral("facts.frm")));
        return click("SaveFile_SB") && !form->hasUnsavedChanges() &&
               QFileInfo::exists(path(QStringLiteral("facts.col")));
    }
    // Another program changes facts.frm: line 1 becomes "Outside Ltd", written in place or into
    // a new file renamed over it (as safe writers and the command line's set do).
    [[nodiscard]] bool changeFactsOutside(bool byRename = false) {
        QByteArray bytes = readOrEmpty(path(QStringLiteral("facts.frm")));
        if (!bytes.contains("\"Acme\""))
            return false;
        bytes.replace("\"Acme\"", "\"Outside Ltd\"");
        if (!byRename)
            return putFile(path(QStringLiteral("facts.frm")), bytes);
        return putFile(path(QStringLiteral("facts.frm.new")), bytes) &&
               ::rename(QFile::encodeName(path(QStringLiteral("facts.frm.new"))).constData(),
                        QFile::encodeName(path(QStringLiteral("facts.frm"))).constData()) == 0;
    }
    QString statusMessage() const { return form->statusBar()->message(); }
    // The New Release dialog as the window would show it, shown beside the window; the author
    // does what act does, and the dialog's answer is what the window gets.
    template <class Act>
    std::optional<NewRelease> releaseDialog(const NewReleaseRequest &request, Act act) {
        NewReleaseDialog dialog(m_services->services(), form);
        dialog.setRequest(request);
        dialog.show();
        act(dialog);
        if (dialog.result() != QDialog::Accepted)
            return std::nullopt;
        return dialog.release();
    }
    // What the author confirms in Export for All Sites: the layouts and the folder (and a PAD
    // file), by their names in the test's folder.
    Sites sitesOf(const QStringList &layouts, const QString &folder,
                  const QString &padFile = QString()) const {
        Sites sites;
        for (const QString &layout : layouts)
            sites.layouts << path(layout);
        sites.folder = path(folder);
        sites.padFile = padFile.isEmpty() ? QString() : path(padFile);
        return sites;
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_services = std::make_unique<TestServices>(m_dir->path());
        QDir::setCurrent(m_dir->path());
        QVERIFY(start());
    }
    void cleanup() {
        m_windows.reset();
        form = nullptr;
        QVERIFY(!m_services->hasQueuedAnswers());
        QCOMPARE(m_services->unansweredDialogs(), 0);
        QVERIFY(!m_services->hasQueuedBoxAnswers());
        QVERIFY(!m_services->hasQueuedDialogAnswers());
        QCOMPARE(m_services->unexpectedBoxes(), 0);
        m_services.reset();
        m_dir.reset();
    }

    void windowAfterStartUp() {
        QCOMPARE(form->windowTitle(),
                 QStringLiteral("Velmora v1.0       ") + T_Form1::makersNotice());
        QCOMPARE(form->pos(), QPoint(256, 167));
        QCOMPARE(form->size(), QSize(688, 477));
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::CompanyPage));
        QCOMPARE(form->PageControl1()->count(), 10);
        QCOMPARE(form->PageControl1()->tabText(7), QStringLiteral("Line Order"));
        // Every page has room for its 678 by 376 pixels of content.
        const QSize page = form->PageControl1()->currentWidget()->size();
        QVERIFY2(page.width() >= 678 && page.height() >= 376,
                 qPrintable(QStringLiteral("%1x%2").arg(page.width()).arg(page.height())));
        QCOMPARE(QFontInfo(form->StringGrid()->font()).pixelSize(), 11);
        QCOMPARE(QFontInfo(box(1, BoxColumn::Text)->font()).pixelSize(), 11);
        // Whatever "Arial" resolves to on this machine: the font itself where it is installed.
        QCOMPARE(QFontInfo(box(1, BoxColumn::Text)->font()).family(),
                 QFontInfo(QFont(QStringLiteral("Arial"))).family());
        QVERIFY(!form->Modified());
        QVERIFY(!button("Options_SB")->isVisible());
        QVERIFY(!button("About_SB")->isVisible());
        QCOMPARE(button("Preview_SB")->width(), 31);
        QCOMPARE(panel("TotalLines_Panel")->caption(), QStringLiteral("Total Lines = 81"));
        QCOMPARE(form->TimerDeAutoSave()->interval(), 60000);
        QVERIFY(form->TimerDeAutoSave()->isActive());
        // The preview holds 81 empty lines.
        QCOMPARE(form->Preview_RE()->toPlainText(), QString(80, QLatin1Char('\n')));
    }

    void boxTextsAfterCreation() {
        int boxes = 0;
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
            for (BoxColumn column :
                 {BoxColumn::Category, BoxColumn::Before, BoxColumn::Text, BoxColumn::After}) {
                if (column == BoxColumn::Category && !FieldCatalogue::hasEditableCategory(key))
                    continue;
                const QString name = FieldCatalogue::boxName(key, column);
                QWidget *widget = form->findChild<QWidget *>(name);
                QVERIFY2(widget, qPrintable(name));
                ++boxes;
                if (auto *edit = qobject_cast<QLineEdit *>(widget))
                    QCOMPARE(edit->text(), FieldCatalogue::defaultText(key, column));
                else
                    QVERIFY(qobject_cast<QPlainTextEdit *>(widget)->toPlainText().isEmpty());
            }
        }
        QCOMPARE(boxes, 267);
        QCOMPARE(box(32, BoxColumn::Text)->text(), QStringLiteral("Never expires"));
        QCOMPARE(box(70, BoxColumn::Category)->text(), QStringLiteral("???"));
        QCOMPARE(box(27, BoxColumn::After)->width(), 93);
        QCOMPARE(box(26, BoxColumn::After)->width(), 117);
    }

    void keyToBoxes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("1") << 1 << "Edit_010101"
                           << "Edit_010102"
                           << "Edit_010103";
        QTest::newRow("52") << 52 << "Edit_050401"
                            << "RichEdit_050402"
                            << "Edit_050403";
        QTest::newRow("81") << 81 << "Edit_071201"
                            << "Edit_071202"
                            << "Edit_071203";
    }
    void keyToBoxes() {
        QFETCH(int, key);
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QCOMPARE(box(key, BoxColumn::Before)->objectName(), before);
        QCOMPARE(box(key, BoxColumn::After)->objectName(), after);
        QWidget *textBox = form->findChild<QWidget *>(text);
        QVERIFY(textBox);
        // Typing into the text box reaches the grid row of this key.
        typeInto(textBox, QStringLiteral("xyz"));
        QVERIFY(click("UpdateList_SB"));
        QCOMPARE(form->StringGrid()->cell(GridColumn::Text, key), QStringLiteral("xyz"));
        if (key == 81)
            QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("Edit_071200")),
                     box(81, BoxColumn::Category));
    }

    void helpIsCommandSwitchTabPickIsNot() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
        QVERIFY(form->Modified());
        QVERIFY(click("Help_SB"));
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::AboutPage));
        // No page-change handler ran: the grid has not been brought up to date.
        QCOMPARE(form->StringGrid()->cell(GridColumn::Text, 1), QString());
        QVERIFY(pickTab(T_Form1::LineOrderPage));
        QCOMPARE(form->StringGrid()->cell(GridColumn::Text, 1), QStringLiteral("Acme"));
        QCOMPARE(form->StringGrid()->cell(GridColumn::Before, 1), QStringLiteral("CompanyName="));
    }

    void tabPickCopiesTheBoxesBeforeThePreview() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
        QVERIFY(pickTab(T_Form1::PreviewPage));
        QCOMPARE(form->Preview_RE()->toPlainText().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("CompanyName=Acme;"));
        QVERIFY(form->Modified());

        // Each showing starts at the top, wherever the caret was left, the text the same or not.
        QTextCursor end = form->Preview_RE()->textCursor();
        end.movePosition(QTextCursor::End);
        form->Preview_RE()->setTextCursor(end);
        QVERIFY(click("Preview_SB"));
        QCOMPARE(form->Preview_RE()->textCursor().position(), 0);
    }

    // Every command that shows or writes the form first copies what is typed into the grid.
    void commandsWriteWhatWasTyped_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Save File") << QStringLiteral("save");
        QTest::newRow("autosave tick") << QStringLiteral("tick");
        QTest::newRow("close") << QStringLiteral("close");
        QTest::newRow("Send Line Order to Preview") << QStringLiteral("preview");
        QTest::newRow("Export to TextFile") << QStringLiteral("export");
        QTest::newRow("tab pick") << QStringLiteral("tab");
    }
    void commandsWriteWhatWasTyped() {
        QFETCH(QString, command);
        // Typed into the box and not yet copied into the grid by any page change.
        typeInto(box(26, BoxColumn::Text), QStringLiteral("2.0.1"));
        QCOMPARE(form->StringGrid()->cell(GridColumn::Text, 26), QString());
        const QByteArray line = "AppVersion=2.0.1;";
        if (command == QLatin1String("save")) {
            m_services->answerNext(path(QStringLiteral("site.frm")));
            QVERIFY(click("SaveFile_SB"));
            QVERIFY(readOrEmpty(path(QStringLiteral("site.frm")))
                        .contains("\"AppVersion=\",\"2.0.1\""));
            QVERIFY(!form->Modified());
        } else if (command == QLatin1String("tick")) {
            form->TimerDeAutoSaveTimer();
            QVERIFY(readOrEmpty(form->lastFileName()).contains("\"AppVersion=\",\"2.0.1\""));
        } else if (command == QLatin1String("close")) {
            form->close();
            QVERIFY(readOrEmpty(form->lastFileName()).contains("\"AppVersion=\",\"2.0.1\""));
        } else if (command == QLatin1String("preview")) {
            QVERIFY(click("Preview_SB"));
            QVERIFY(form->Preview_RE()->toPlainText().contains(QLatin1String(line)));
        } else if (command == QLatin1String("export")) {
            m_services->answerNext(path(QStringLiteral("site.txt")));
            QVERIFY(click("Export_SB"));
            QVERIFY(readOrEmpty(path(QStringLiteral("site.txt"))).contains("\r\n" + line + "\r\n"));
            QVERIFY(form->Preview_RE()->toPlainText().contains(QLatin1String(line)));
        } else {
            QVERIFY(pickTab(T_Form1::PreviewPage));
            QVERIFY(form->Preview_RE()->toPlainText().contains(QLatin1String(line)));
        }
    }

    void exportRightAfterOpeningShowsTheOpenedForm() {
        for (const char *site : {"B", "C"}) {
            const QString name = QString::fromLatin1(site);
            box(1, BoxColumn::Text)->setText(QStringLiteral("Site ") + name);
            m_services->answerNext(path(name + QStringLiteral(".frm")));
            QVERIFY(click("SaveFile_SB"));
        }
        // C is open and previewed; B is opened and exported at once.
        QVERIFY(click("Preview_SB"));
        m_services->answerNext(path(QStringLiteral("B.frm")));
        QVERIFY(click("OpenFile_SB"));
        QVERIFY(
            form->Preview_RE()->toPlainText().startsWith(QStringLiteral("CompanyName=Site B;")));
        m_services->answerNext(path(QStringLiteral("B.txt")));
        QVERIFY(click("Export_SB"));
        QVERIFY(readOrEmpty(path(QStringLiteral("B.txt"))).startsWith("CompanyName=Site B;\r\n"));
    }

    void keyboardTabSwitchRunsPageChange() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Kb"));
        QTest::keyClick(box(1, BoxColumn::Text), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(form->PageControl1()->currentIndex(), 1);
        QCOMPARE(form->StringGrid()->cell(GridColumn::Text, 1), QStringLiteral("Kb"));
    }

    void rowDragThenPreviewAndExport() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
        QVERIFY(pickTab(T_Form1::LineOrderPage));
        QVERIFY(form->Modified());
        QVERIFY(dragRow(*form->StringGrid(), 1, 5));
        QCOMPARE(panel("MovedLine_Panel")->caption(), QStringLiteral("Line 1 moved to 5"));
        QCOMPARE(gridKeys(*form->StringGrid(), 6), QStringLiteral("2,3,4,5,1,6"));
        QCOMPARE(form->StringGrid()->cell(GridColumn::Label, 5), QStringLiteral("Comp. Name"));
        QVERIFY(form->Modified());

        QVERIFY(click("Preview_SB"));
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::PreviewPage));
        QCOMPARE(form->Preview_RE()->toPlainText().section(QLatin1Char('\n'), 4, 4),
                 QStringLiteral("CompanyName=Acme;"));

        m_services->answerNext(path(QStringLiteral("out.txt")));
        QVERIFY(click("Export_SB"));
        const QList<QByteArray> lines = readOrEmpty(path(QStringLiteral("out.txt"))).split('\n');
        QCOMPARE(lines.size(), 82); // 81 lines, each ended by CR LF
        QCOMPARE(lines.at(4), QByteArray("CompanyName=Acme;\r"));
        QVERIFY(!form->Modified());
    }

    void gridPanelsFollowTheMouse() {
        QVERIFY(pickTab(T_Form1::LineOrderPage));
        TjvStringGrid *grid = form->StringGrid();
        QWidget *viewport = grid->viewport();
        const QPoint offset = grid->contentsRect().topLeft();
        const QPoint cell = cellCentre(*grid, 3, 4);
        QTest::mouseMove(viewport, viewport->mapFrom(grid, cell + offset));
        QCOMPARE(panel("CurentLine_Panel")->caption(), QStringLiteral("Line  4"));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                          viewport->mapFrom(grid, cell + offset));
        QCOMPARE(panel("SelectedLine_Panel")->caption(), QStringLiteral("Selected Line is 4"));
        QCOMPARE(form->SelectedLine(), 4);

        // Below the last row there is no cell.
        form->StringGrid()->setRowCount(5);
        const QPoint below(cell.x(), grid->height() - 30);
        QTest::mouseMove(viewport, viewport->mapFrom(grid, below + offset));
        QCOMPARE(panel("CurentLine_Panel")->caption(), QStringLiteral("Line  -1"));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                          viewport->mapFrom(grid, below + offset));
        QCOMPARE(panel("SelectedLine_Panel")->caption(), QStringLiteral("Selected Line is -1"));

        // Over column 1 the grid offers the drag and says so in its hint.
        const QPoint label = cellCentre(*grid, 1, 2);
        QWidget *target = grid->childAt(label + offset);
        QTest::mouseMove(target, target->mapFrom(grid, label + offset));
        QCOMPARE(grid->statusTip(), QStringLiteral("Drag and Move ..."));
        QTest::mouseMove(viewport, viewport->mapFrom(grid, cell + offset));
        QCOMPARE(grid->statusTip(), QString());
    }

    void headerPressSelectsRowZero() {
        QVERIFY(pickTab(T_Form1::LineOrderPage));
        TjvStringGrid *grid = form->StringGrid();
        const QPoint header = cellCentre(*grid, 3, 0) + grid->contentsRect().topLeft();
        QWidget *target = grid->childAt(header);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, header));
        QCOMPARE(panel("SelectedLine_Panel")->caption(), QStringLiteral("Selected Line is 0"));
        QVERIFY(dragRow(*grid, 0, 3));
        QCOMPARE(gridKeys(*grid, 3), QStringLiteral("1,2,3"));
    }

    // The info bar follows the selected row whatever moved it, not the mouse's last row only.
    void gridPanelsFollowTheKeyboard_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        QTest::newRow("Down") << QList<int>{Qt::Key_Down} << 5;
        QTest::newRow("Down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 6;
        QTest::newRow("Up") << QList<int>{Qt::Key_Up} << 3;
        QTest::newRow("Ctrl+Home") << QList<int>{int(Qt::Key_Home) | int(Qt::ControlModifier)} << 1;
        QTest::newRow("Alt+Down moves the row")
            << QList<int>{int(Qt::Key_Down) | int(Qt::AltModifier)} << 5;
        QTest::newRow("Alt+Up moves the row")
            << QList<int>{int(Qt::Key_Up) | int(Qt::AltModifier)} << 3;
    }
    void gridPanelsFollowTheKeyboard() {
        QFETCH(QList<int>, keys);
        QFETCH(int, row);
        QVERIFY(pickTab(T_Form1::LineOrderPage));
        TjvStringGrid *grid = form->StringGrid();
        QWidget *viewport = grid->viewport();
        const QPoint cell =
            viewport->mapFrom(grid, cellCentre(*grid, 3, 4) + grid->contentsRect().topLeft());
        QTest::mouseMove(viewport, cell);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, cell);
        QCOMPARE(panel("SelectedLine_Panel")->caption(), QStringLiteral("Selected Line is 4"));
        for (int key : keys)
            QTest::keyClick(grid, Qt::Key(key & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        QCOMPARE(grid->selectedRow(), row);
        QCOMPARE(panel("SelectedLine_Panel")->caption(),
                 QStringLiteral("Selected Line is %1").arg(row));
        QCOMPARE(panel("CurentLine_Panel")->caption(), QStringLiteral("Line  %1").arg(row));
        QCOMPARE(form->SelectedLine(), row);
    }

    // The info bar tells of the grid shown: a form opened in its place leaves no move or
    // selection of the grid before.
    void gridPanelsStartAgainWithAnotherGrid() {
        QVERIFY(saveFacts());
        QVERIFY(pickTab(T_Form1::LineOrderPage));
        TjvStringGrid *grid = form->StringGrid();
        QWidget *viewport = grid->viewport();
        const QPoint cell =
            viewport->mapFrom(grid, cellCentre(*grid, 3, 4) + grid->contentsRect().topLeft());
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, cell);
        QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(panel("MovedLine_Panel")->caption(), QStringLiteral("Line 4 moved to 5"));
        QCOMPARE(panel("SelectedLine_Panel")->caption(), QStringLiteral("Selected Line is 5"));
        m_services->answerQuestion(QMessageBox::Discard);
        m_services->answerNext(path(QStringLiteral("facts.frm")));
        QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(gridKeys(*grid, 5), QStringLiteral("1,2,3,4,5"));
        QCOMPARE(panel("MovedLine_Panel")->caption(), QString());
        QCOMPARE(panel("SelectedLine_Panel")->caption(), QString());
        QCOMPARE(form->SelectedLine(), 0);
    }

    // Up and Down in a one-line box go to the same box of the line above or below on its page.
    // Key 0 stands for the Description box.
    void upAndDownGoToTheSameBoxOfTheLineBeside_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("focusKey");
        const int text = int(BoxColumn::Text);
        const int before = int(BoxColumn::Before);
        const int after = int(BoxColumn::After);
        const int category = int(BoxColumn::Category);
        QTest::newRow("text box, Down") << 13 << text << int(Qt::Key_Down) << 14;
        QTest::newRow("before box, Up") << 14 << before << int(Qt::Key_Up) << 13;
        QTest::newRow("after box beside a button, Down") << 27 << after << int(Qt::Key_Down) << 28;
        QTest::newRow("keypad Down")
            << 2 << text << (int(Qt::Key_Down) | int(Qt::KeypadModifier)) << 3;
        QTest::newRow("category box, Down") << 58 << category << int(Qt::Key_Down) << 59;
        QTest::newRow("into the Description") << 51 << text << int(Qt::Key_Down) << 0;
        QTest::newRow("past the Description") << 52 << before << int(Qt::Key_Down) << 53;
        QTest::newRow("first line of a page, Up") << 13 << text << int(Qt::Key_Up) << 13;
        QTest::newRow("last line of a page, Down") << 12 << after << int(Qt::Key_Down) << 12;
        QTest::newRow("last line of the short page") << 57 << text << int(Qt::Key_Down) << 57;
        QTest::newRow("Shift+Down stays")
            << 13 << text << (int(Qt::Key_Down) | int(Qt::ShiftModifier)) << 13;
    }
    void upAndDownGoToTheSameBoxOfTheLineBeside() {
        QFETCH(int, key);
        QFETCH(int, column);
        QFETCH(int, press);
        QFETCH(int, focusKey);
        form->PageControl1()->setCurrentIndex(FieldCatalogue::line(key).page - 1);
        QLineEdit *start = box(key, BoxColumn(column));
        start->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), start);
        QTest::keyClick(start, Qt::Key(press & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(press & Qt::KeyboardModifierMask));
        QWidget *expected = focusKey == 0 ? static_cast<QWidget *>(form->descriptionBox())
                                          : box(focusKey, BoxColumn(column));
        QCOMPARE(QApplication::focusWidget(), expected);
        // The box is entered as by Tab: its text is ready to be typed over, and Esc knows it.
        if (focusKey != 0 && focusKey != key) {
            QVERIFY(box(focusKey, BoxColumn(column))->hasSelectedText() ||
                    box(focusKey, BoxColumn(column))->text().isEmpty());
            QCOMPARE(form->EnterText(), box(focusKey, BoxColumn(column))->text());
        }
    }

    void descriptionKeepsItsOwnUpAndDown() {
        QPlainTextEdit *description = form->descriptionBox();
        description->setPlainText(QStringLiteral("one\ntwo"));
        form->PageControl1()->setCurrentIndex(FieldCatalogue::line(52).page - 1);
        description->setFocus();
        description->moveCursor(QTextCursor::End);
        QTest::keyClick(description, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), description);
        QCOMPARE(description->textCursor().blockNumber(), 0);
        QTest::keyClick(description, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), description);
        QCOMPARE(description->textCursor().blockNumber(), 1);
    }

    void escRestoresTheTextAtFocus() {
        QLineEdit *edit = box(2, BoxColumn::Before);
        edit->setFocus();
        QCOMPARE(form->EnterText(), QStringLiteral("CompanyShortName="));
        QTest::keyClicks(edit, QStringLiteral("XY"));
        // Saved, so that only what Esc itself does to Modified is seen.
        m_services->answerNext(path(QStringLiteral("esc.frm")));
        QVERIFY(click("SaveFile_SB"));
        QVERIFY(!form->Modified());
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), QStringLiteral("CompanyShortName="));
        QVERIFY(form->Modified());
        m_services->answerNext(path(QStringLiteral("esc.frm")));
        QVERIFY(click("SaveFile_SB"));
        // Esc with the text as it was at focus changes nothing.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), QStringLiteral("CompanyShortName="));
        QVERIFY(!form->Modified());

        // The release of an Esc pressed elsewhere, as the one that closed a dialog, reverts
        // nothing: the typed text stays.
        QTest::keyClicks(edit, QStringLiteral("Z"));
        const QString typed = edit->text();
        QVERIFY(typed.contains(QLatin1Char('Z')));
        QTest::keyRelease(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), typed);

        // Esc in the Description box changes nothing, and entering it keeps EnterText.
        QPlainTextEdit *description = form->descriptionBox();
        description->setFocus();
        QTest::keyClicks(description, QStringLiteral("abc"));
        QTest::keyClick(description, Qt::Key_Escape);
        QCOMPARE(description->toPlainText(), QStringLiteral("abc"));
        QCOMPARE(form->EnterText(), QStringLiteral("CompanyShortName="));
    }

    void leavingABoxAfterASaveSetsModifiedAgain() {
        QLineEdit *edit = box(13, BoxColumn::Text);
        typeInto(edit, QStringLiteral("Ann"));
        m_services->answerNext(path(QStringLiteral("saved.frm")));
        QVERIFY(click("SaveFile_SB")); // toolbar buttons take no focus: the box keeps it
        QVERIFY(!form->Modified());
        QCOMPARE(QApplication::focusWidget(), edit);
        box(14, BoxColumn::Text)->setFocus(Qt::TabFocusReason);
        QVERIFY(form->Modified());
        // The next tab pick copies the text into the grid.
        QVERIFY(pickTab(T_Form1::LineOrderPage));
        QCOMPARE(form->StringGrid()->cell(GridColumn::Text, 13), QStringLiteral("Ann"));
    }

    void editableCategoriesOfBothPagesCountAsChanges_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Another [1]") << 60;
        QTest::newRow("Another [2]") << 75;
    }
    void editableCategoriesOfBothPagesCountAsChanges() {
        QFETCH(int, key);
        QLineEdit *category = box(key, BoxColumn::Category);
        typeInto(category, QStringLiteral("Lic"));
        QVERIFY(form->Modified());
        QTest::keyClick(category, Qt::Key_Escape);
        QCOMPARE(category->text(), QStringLiteral("???"));
        // The grid keeps its label until the line order is set up again.
        category->setText(QStringLiteral("License"));
        QVERIFY(click("UpdateList_SB"));
        QCOMPARE(form->StringGrid()->cell(GridColumn::Label, key), QStringLiteral("???"));
        m_services->answerQuestion(QMessageBox::Discard);
        QVERIFY(click("New_SB"));
        QVERIFY(!m_services->hasQueuedBoxAnswers());
        QCOMPARE(form->StringGrid()->cell(GridColumn::Label, key), QStringLiteral("License"));
    }

    void enterInsertsNoLineBreakInDescription() {
        QPlainTextEdit *description = form->descriptionBox();
        typeInto(description, QStringLiteral("one"));
        QTest::keyClick(description, Qt::Key_Return);
        QTest::keyClicks(description, QStringLiteral("two"));
        QCOMPARE(description->toPlainText(), QStringLiteral("onetwo"));
    }

    void twoParagraphDescriptionExportsTwoLines() {
        form->descriptionBox()->setPlainText(QStringLiteral("First paragraph.\nSecond paragraph."));
        QVERIFY(click("UpdateList_SB"));
        QVERIFY(click("Preview_SB"));
        m_services->answerNext(path(QStringLiteral("desc.txt")));
        QVERIFY(click("Export_SB"));
        const QByteArray bytes = readOrEmpty(path(QStringLiteral("desc.txt")));
        QVERIFY(bytes.contains("\r\nAppDescription=First paragraph.\r\nSecond paragraph.;\r\n"));
        QCOMPARE(bytes.count("\r\n"), 82);
    }

    void exportRightAfterStartUp() {
        m_services->answerNext(path(QStringLiteral("empty.txt")));
        QVERIFY(click("Export_SB"));
        QCOMPARE(readOrEmpty(path(QStringLiteral("empty.txt"))), QByteArray("\r\n").repeated(81));
    }

    void exportCancelledOrFailing() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("A"));
        m_services->cancelNext();
        QVERIFY(click("Export_SB"));
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::PreviewPage));
        QVERIFY(form->Modified());
        QCOMPARE(m_services->errorCount(), 0);

        // A name that is an existing folder: the folder itself could be written to.
        const QString bad = path(QStringLiteral("out.txt"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out.txt")));
        const QStringList before =
            QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        m_services->answerNext(bad);
        QVERIFY(click("Export_SB"));
        QCOMPARE(m_services->lastError(),
                 QStringLiteral("Cannot create file %1: Is a directory.").arg(bad));
        QCOMPARE(m_services->lastErrorCaption(), QStringLiteral("Velmora by Zorvel Group"));
        QVERIFY(form->Modified());
        QVERIFY(QFileInfo(bad).isDir());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    void updateLineOrderCutsLoadedGridTo82Rows() {
        QByteArray bytes = "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n";
        for (int r = 1; r <= 89; ++r)
            bytes +=
                QStringLiteral("\"%1\",\"L\",\"\",\"t%1\",\"\"\r\n").arg(r <= 81 ? r : 0).toUtf8();
        QVERIFY(putFile(path(QStringLiteral("big.frm")), bytes));
        m_services->answerNext(path(QStringLiteral("big.frm")));
        QVERIFY(click("OpenFile_SB"));
        QCOMPARE(form->StringGrid()->rowCount(), 90);
        QCOMPARE(box(7, BoxColumn::Text)->text(), QStringLiteral("t7"));
        QVERIFY(!form->Modified());
        QVERIFY(click("UpdateList_SB"));
        QCOMPARE(form->StringGrid()->rowCount(), 82);
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::LineOrderPage));
    }

    // A file that is not a form is refused whole: nothing of the form changes.
    void refusedFilesLeaveTheFormAsItWas_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // %1 stands for the file name
        const QString notAForm = QStringLiteral("'%1' is not a form file.");
        // A file's error gives the system's reason, as the command line does.
        QTest::newRow("missing") << QStringLiteral("missing")
                                 << QStringLiteral(
                                        "Cannot open file %1: No such file or directory.");
        QTest::newRow("a folder") << QStringLiteral("folder")
                                  << QStringLiteral("Cannot open file %1: Is a directory.");
        QTest::newRow("a named pipe")
            << QStringLiteral("pipe") << QStringLiteral("Cannot open file %1: Is a named pipe.");
        QTest::newRow("empty") << QStringLiteral("empty")
                               << QStringLiteral("'%1' is not a form file: it is empty.");
        // Whichever check refuses them first.
        QTest::newRow("random bytes") << QStringLiteral("random") << QString();
        QTest::newRow("an exported .txt") << QStringLiteral("export") << notAForm;
        QTest::newRow("3 items in line 1") << QStringLiteral("three") << notAForm;
        QTest::newRow("a header line alone") << QStringLiteral("header") << notAForm;
        QTest::newRow("a key of letters in line 11")
            << QStringLiteral("letters")
            << QStringLiteral("'%1', line 11: the key 'abc' is not a number.");
    }
    void refusedFilesLeaveTheFormAsItWas() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString name = path(QStringLiteral("x.frm"));
        QByteArray form = FormFile::write(this->form->document().grid());
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("x.frm")));
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        } else if (kind == QLatin1String("random")) {
            QByteArray bytes;
            quint32 seed = 12345;
            for (int i = 0; i < 4096; ++i) {
                seed = seed * 1103515245u + 12345u;
                bytes += char(seed >> 16);
            }
            QVERIFY(putFile(name, bytes));
        } else if (kind == QLatin1String("export")) {
            typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
            m_services->answerNext(name);
            QVERIFY(click("Export_SB"));
        } else if (kind == QLatin1String("three")) {
            QVERIFY(putFile(name, "\"Nr.\",\"\",\"Before Text\"\r\n\"1\",\"a\",\"b\"\r\n"));
        } else if (kind == QLatin1String("header")) {
            QVERIFY(putFile(name, form.left(form.indexOf("\r\n") + 2)));
        } else if (kind == QLatin1String("letters")) {
            QVERIFY(
                putFile(name, form.replace("\"10\",\"Comp. e-mail\"", "\"abc\",\"Comp. e-mail\"")));
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(putFile(name, QByteArray()));
        }
        // Something typed and copied, categories typed, a page picked: all of it must stay.
        typeInto(box(9, BoxColumn::Text), QStringLiteral("typed"));
        box(58, BoxColumn::Category)->setText(QStringLiteral("License"));
        QVERIFY(pickTab(T_Form1::LineOrderPage));
        const FormState before = stateOf(*this->form);
        m_services->clearErrors();
        {
            m_services->answerQuestion(QMessageBox::Discard);
            m_services->answerNext(name);
            QVERIFY(click("OpenFile_SB"));
            QVERIFY(!m_services->hasQueuedBoxAnswers());
        }
        QCOMPARE(m_services->errorCount(), 1);
        if (message.isEmpty())
            QVERIFY(
                m_services->lastError().startsWith(QLatin1Char('\'') + name + QLatin1Char('\'')));
        else
            QCOMPARE(m_services->lastError(), message.arg(name));
        QVERIFY(stateOf(*this->form) == before);
        // The grid still works: no error at the next tab pick or Update Line Order.
        QVERIFY(pickTab(T_Form1::CompanyPage));
        QVERIFY(click("UpdateList_SB"));
        QCOMPARE(m_services->errorCount(), 1);
    }

    void openLastFileWithoutOneIsRefused() {
        typeInto(box(9, BoxColumn::Text), QStringLiteral("typed"));
        QVERIFY(pickTab(T_Form1::LineOrderPage));
        const FormState before = stateOf(*form);
        m_services->answerQuestion(QMessageBox::Discard);
        QVERIFY(click("LastFile_SB"));
        QCOMPARE(m_services->lastError(),
                 QStringLiteral("Cannot open file %1: No such file or directory.")
                     .arg(form->lastFileName()));
        QVERIFY(stateOf(*form) == before);
    }

    // New File, Open File and Open Last File ask before unsaved work is replaced: Save saves it in
    // place and goes on, Discard goes on without it, Cancel and Esc keep it.
    void unsavedWorkIsNotReplacedWithoutAQuestion_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        for (const char *command : {"New_SB", "OpenFile_SB", "LastFile_SB"}) {
            QTest::addRow("%s, Cancel", command) << QString::fromLatin1(command)
                                                 << int(QMessageBox::Cancel);
            QTest::addRow("%s, Esc", command) << QString::fromLatin1(command) << int(Qt::Key_Escape);
            QTest::addRow("%s, Discard", command) << QString::fromLatin1(command)
                                                  << int(QMessageBox::Discard);
            QTest::addRow("%s, Save", command) << QString::fromLatin1(command)
                                               << int(QMessageBox::Save);
        }
    }
    void unsavedWorkIsNotReplacedWithoutAQuestion() {
        QFETCH(QString, command);
        QFETCH(int, answer);
        // A saved form with its LastFile.frm; then typing that no file holds.
        box(1, BoxColumn::Text)->setText(QStringLiteral("Saved"));
        m_services->answerNext(path(QStringLiteral("saved.frm")));
        QVERIFY(click("SaveFile_SB"));
        form->TimerDeAutoSaveTimer();
        QVERIFY(!form->hasUnsavedChanges());
        typeInto(box(2, BoxColumn::Text), QStringLiteral("unsaved"));
        QVERIFY(form->hasUnsavedChanges());
        const FormState before = stateOf(*form);
        const QByteArray savedBytes = readOrEmpty(path(QStringLiteral("saved.frm")));

        if (answer == Qt::Key_Escape)
            m_services->answerEscape();
        else
            m_services->answerQuestion(QMessageBox::StandardButton(answer));
        const bool goesOn = answer == QMessageBox::Save || answer == QMessageBox::Discard;
        if (goesOn && command == QLatin1String("OpenFile_SB"))
            m_services->answerNext(path(QStringLiteral("saved.frm")));
        QVERIFY(click(command.toLatin1().constData()));
        QCOMPARE(m_services->boxCount(), 1);
        QCOMPARE(m_services->lastBox().text,
                 QStringLiteral("The form has changes that are not saved. Save them first?"));
        QCOMPARE(m_services->lastBox().defaultButton, QMessageBox::Save);
        QCOMPARE(m_services->errorCount(), 0);
        if (!goesOn) {
            QVERIFY(stateOf(*form) == before);
            QCOMPARE(readOrEmpty(path(QStringLiteral("saved.frm"))), savedBytes);
            return;
        }
        QVERIFY(!form->hasUnsavedChanges());
        if (answer == QMessageBox::Save) {
            // Saved in place, without a dialog, before the command went on.
            QVERIFY(readOrEmpty(path(QStringLiteral("saved.frm"))).contains("\"unsaved\""));
        } else {
            QCOMPARE(readOrEmpty(path(QStringLiteral("saved.frm"))), savedBytes);
        }
        if (command == QLatin1String("OpenFile_SB"))
            QCOMPARE(box(2, BoxColumn::Text)->text(),
                     answer == QMessageBox::Save ? QStringLiteral("unsaved") : QString());
        else
            QCOMPARE(box(2, BoxColumn::Text)->text(), QString());
    }

    // Save for a form without a name asks for one; cancelling that question cancels the command,
    // and a save that fails does too.
    void saveFromTheQuestionThatDoesNotSaveKeepsTheForm_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("name not given") << false;
        QTest::newRow("save fails") << true;
    }
    void saveFromTheQuestionThatDoesNotSaveKeepsTheForm() {
        QFETCH(bool, fails);
        typeInto(box(2, BoxColumn::Text), QStringLiteral("unsaved"));
        const FormState before = stateOf(*form);
        if (fails)
            m_services->answerNext(path(QStringLiteral("no such folder/form.frm")));
        else
            m_services->cancelNext();
        m_services->answerQuestion(QMessageBox::Save);
        QVERIFY(click("New_SB"));
        QVERIFY(!m_services->hasQueuedBoxAnswers());
        QCOMPARE(m_services->errorCount(), fails ? 1 : 0);
        m_services->clearErrors();
        // Nothing was replaced; the failed save may have brought the grid up to date.
        QVERIFY(form->hasUnsavedChanges());
        QCOMPARE(stateOf(*form).boxes, before.boxes);
        QCOMPARE(form->windowTitle(), before.caption);
    }

    void noQuestionWhenNothingIsUnsaved() {
        // Start-up, an export, then a save: none of these asks.
        QVERIFY(click("New_SB"));
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
        m_services->answerNext(path(QStringLiteral("a.frm")));
        QVERIFY(click("SaveFile_SB"));
        QVERIFY(click("New_SB"));
        QCOMPARE(m_services->boxCount(), 0);
        QCOMPARE(box(1, BoxColumn::Text)->text(), QString());
        // An export does not save the form.
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
        m_services->answerNext(path(QStringLiteral("a.txt")));
        QVERIFY(click("Export_SB"));
        m_services->answerQuestion(QMessageBox::Cancel);
        QVERIFY(click("New_SB"));
        QCOMPARE(m_services->boxCount(), 1);
        QCOMPARE(box(1, BoxColumn::Text)->text(), QStringLiteral("Acme"));
    }

    void saveDialogProposesTheOpenForm() {
        for (const char *site : {"A", "B"}) {
            m_services->answerNext(path(QString::fromLatin1(site) + QStringLiteral(".frm")));
            QVERIFY(click("SaveFile_SB"));
        }
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
        QFile::copy(path(QStringLiteral("A.frm")), path(QStringLiteral("sub/A.frm")));
        m_services->answerNext(path(QStringLiteral("sub/A.frm")));
        QVERIFY(click("OpenFile_SB"));
        m_services->cancelNext();
        QVERIFY(click("SaveFile_SB"));
        QCOMPARE(form->SaveDialog().fileName(), path(QStringLiteral("sub/A.frm")));
        m_services->cancelNext();
        QVERIFY(click("OpenFile_SB"));
        QCOMPARE(form->OpenDialog().fileName(), path(QStringLiteral("sub/")));
        m_services->cancelNext();
        QVERIFY(click("Export_SB"));
        QCOMPARE(form->SaveDialogExport().fileName(), path(QStringLiteral("sub/A.txt")));
        QVERIFY(click("New_SB"));
        m_services->cancelNext();
        QVERIFY(click("SaveFile_SB"));
        QCOMPARE(form->SaveDialog().fileName(), QString());
    }

    // Ctrl+S writes the open form's own file with no dialog; a new form, and Ctrl+Shift+S, ask.
    void ctrlSSavesInPlace() {
        QLineEdit *version = box(26, BoxColumn::Text);
        version->setFocus();
        QTest::keyClicks(version, QStringLiteral("1"));
        m_services->answerNext(path(QStringLiteral("mine.frm")));
        QTest::keyClick(version, Qt::Key_S, Qt::ControlModifier); // no name yet: the dialog
        QVERIFY(readOrEmpty(path(QStringLiteral("mine.frm"))).contains("\"AppVersion=\",\"1\""));
        QTest::keyClicks(version, QStringLiteral("2"));
        QTest::keyClick(version, Qt::Key_S, Qt::ControlModifier); // no dialog: none is answered
        QCOMPARE(m_services->errorCount(), 0);
        QVERIFY(readOrEmpty(path(QStringLiteral("mine.frm"))).contains(version->text().toUtf8()));
        QVERIFY(!form->hasUnsavedChanges());
        m_services->cancelNext();
        QTest::keyClick(version, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->SaveDialog().fileName(), path(QStringLiteral("mine.frm")));
    }

    void saveOpenRoundTripWithCategories() {
        const QString texts[] = {QStringLiteral("Acme \"Tools\", Inc."), QStringLiteral(" a=b; "),
                                 QStringLiteral("Caf\u00e9 \u00fcber")};
        typeInto(box(1, BoxColumn::Text), texts[0]);
        box(13, BoxColumn::Text)->setText(texts[1]);
        box(15, BoxColumn::Text)->setText(texts[2]);
        form->descriptionBox()->setPlainText(QStringLiteral("Line one\nLine two"));
        box(58, BoxColumn::Category)->setText(QStringLiteral("License"));
        QVERIFY(click("UpdateList_SB"));
        QVERIFY(dragRow(*form->StringGrid(), 1, 5));
        m_services->answerNext(path(QStringLiteral("form.frm")));
        QVERIFY(click("SaveFile_SB"));
        QVERIFY(!form->Modified());
        QVERIFY(QFileInfo::exists(path(QStringLiteral("form.col"))));
        const QByteArray saved = readOrEmpty(path(QStringLiteral("form.frm")));
        QVERIFY(saved.startsWith("\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n\"2\","));

        QVERIFY(click("New_SB")); // just saved: no question
        QCOMPARE(box(1, BoxColumn::Text)->text(), QString());
        QCOMPARE(box(1, BoxColumn::Before)->text(), QString());
        QCOMPARE(form->descriptionBox()->toPlainText(), QString());
        QCOMPARE(box(58, BoxColumn::Category)->text(), QStringLiteral("License"));
        QCOMPARE(gridKeys(*form->StringGrid(), 5), QStringLiteral("1,2,3,4,5"));
        QVERIFY(form->windowTitle().endsWith(QStringLiteral("  - NEW -")));
        box(58, BoxColumn::Category)->setText(QStringLiteral("changed"));

        m_services->answerQuestion(QMessageBox::Discard);
        m_services->answerNext(path(QStringLiteral("form.frm")));
        QVERIFY(click("OpenFile_SB"));
        QVERIFY(!m_services->hasQueuedBoxAnswers());
        QVERIFY(!form->Modified());
        QCOMPARE(box(1, BoxColumn::Text)->text(), texts[0]);
        QCOMPARE(box(13, BoxColumn::Text)->text(), texts[1]);
        QCOMPARE(box(15, BoxColumn::Text)->text(), texts[2]);
        QCOMPARE(form->descriptionBox()->toPlainText(), QStringLiteral("Line one\nLine two"));
        QCOMPARE(box(58, BoxColumn::Category)->text(), QStringLiteral("License"));
        QCOMPARE(gridKeys(*form->StringGrid(), 5), QStringLiteral("2,3,4,5,1"));
        // An open names the form Ctrl+S writes, in place of "- NEW -".
        QCOMPARE(form->windowTitle(),
                 QStringLiteral("Velmora v1.0       ") + T_Form1::makersNotice() +
                     QStringLiteral("  - form.frm"));
        // Saving again writes the same bytes.
        m_services->answerNext(path(QStringLiteral("again.frm")));
        QVERIFY(click("SaveFile_SB"));
        QCOMPARE(readOrEmpty(path(QStringLiteral("again.frm"))), saved);
    }

    void millionRowFormOpensShowsSavesAndReopens() {
        // Half a minute and a few gigabytes: the slow set runs it (ctest -L slow).
        if (qEnvironmentVariableIsEmpty("VELMORA_SLOW_TESTS"))
            QSKIP("a slow test; set VELMORA_SLOW_TESTS=1 to run it");
        QByteArray bytes = "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n";
        const int rows = 1000000;
        bytes.reserve(rows * 48);
        for (int r = 1; r < rows; ++r) {
            bytes += '"';
            bytes += QByteArray::number(r % 81 + 1);
            bytes += "\",\"Label\",\"Before=\",\"Text of row ";
            bytes += QByteArray::number(r);
            bytes += "\",\";\"\r\n";
        }
        QVERIFY(putFile(path(QStringLiteral("million.frm")), bytes));
        QElapsedTimer timer;
        timer.start();
        m_services->answerNext(path(QStringLiteral("million.frm")));
        QVERIFY(click("OpenFile_SB"));
        const qint64 openMs = timer.restart();
        QCOMPARE(m_services->errorCount(), 0);
        QCOMPARE(form->StringGrid()->rowCount(), rows);
        // Every row is routed by its key; the last row that holds key 1 wins.
        const int lastRowOfKey1 = (rows - 1) / 81 * 81;
        QCOMPARE(box(1, BoxColumn::Text)->text(),
                 QStringLiteral("Text of row %1").arg(lastRowOfKey1));
        // A tab pick with Modified set copies the boxes into every keyed row.
        typeInto(box(2, BoxColumn::Text), QStringLiteral("two"));
        timer.restart();
        QVERIFY(pickTab(T_Form1::LineOrderPage));
        const qint64 pickMs = timer.restart();
        QCOMPARE(form->StringGrid()->cell(GridColumn::Text, 999946),
                 box(2, BoxColumn::Text)->text());
        form->StringGrid()->scrollToBottom();
        QCoreApplication::processEvents();
        const QByteArray shown = FormFile::write(form->document().grid());
        timer.restart();
        m_services->answerNext(path(QStringLiteral("million-again.frm")));
        QVERIFY(click("SaveFile_SB"));
        const qint64 saveMs = timer.restart();
        QCOMPARE(readOrEmpty(path(QStringLiteral("million-again.frm"))), shown);
        m_services->answerNext(path(QStringLiteral("million-again.frm")));
        QVERIFY(click("OpenFile_SB"));
        QCOMPARE(form->StringGrid()->rowCount(), rows);
        qInfo("a million rows: open %lld ms, tab pick %lld ms, save %lld ms, reopen %lld ms",
              openMs, pickMs, saveMs, timer.elapsed());
    }

    void formWithoutCategoryFileEmptiesCategories() {
        m_services->answerNext(path(QStringLiteral("old.frm")));
        QVERIFY(click("SaveFile_SB"));
        QVERIFY(QFile::remove(path(QStringLiteral("old.col"))));
        box(58, BoxColumn::Category)->setText(QStringLiteral("License"));
        m_services->answerQuestion(QMessageBox::Discard);
        m_services->answerNext(path(QStringLiteral("old.frm")));
        QVERIFY(click("OpenFile_SB"));
        QCOMPARE(m_services->errorCount(), 0);
        QCOMPARE(box(58, BoxColumn::Category)->text(), QString());
        QCOMPARE(box(81, BoxColumn::Category)->text(), QString());
        QVERIFY(!form->Modified());
    }

    void saveIntoAFolderNameKeepsState() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("A"));
        // The name is an existing folder: the folder beside it could be written to.
        const QString bad = path(QStringLiteral("form.frm"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("form.frm")));
        m_services->answerNext(bad);
        QVERIFY(click("SaveFile_SB"));
        QCOMPARE(m_services->lastError(),
                 QStringLiteral("Cannot create file %1: Is a directory.").arg(bad));
        QVERIFY(form->Modified());
        QVERIFY(form->hasUnsavedChanges());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("form.col"))));
    }

    void categoryFileThatCannotBeWrittenWritesNothing() {
        typeInto(box(58, BoxColumn::Category), QStringLiteral("License"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("form.col")));
        m_services->answerNext(path(QStringLiteral("form.frm")));
        QVERIFY(click("SaveFile_SB"));
        QCOMPARE(m_services->lastError(), QStringLiteral("Cannot create file %1: Is a directory.")
                                              .arg(path(QStringLiteral("form.col"))));
        // The form and its category file are one set: neither is written.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("form.frm"))));
        QVERIFY(form->hasUnsavedChanges());
    }

    void pastedLineBreaksBecomeBlanks_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("CR LF") << QStringLiteral("one\r\ntwo\r\nthree");
        QTest::newRow("CR") << QStringLiteral("one\rtwo\rthree");
        QTest::newRow("LF") << QStringLiteral("one\ntwo\nthree");
    }
    void pastedLineBreaksBecomeBlanks() {
        QFETCH(QString, pasted);
        QApplication::clipboard()->setText(pasted);
        QLineEdit *edit = box(1, BoxColumn::Text);
        edit->setFocus();
        edit->paste();
        QCOMPARE(edit->text(), QStringLiteral("one two three"));
        QCOMPARE(edit->cursorPosition(), 13);
        // The Description keeps its line breaks.
        form->descriptionBox()->setFocus();
        form->descriptionBox()->paste();
        QCOMPARE(form->text(52, BoxColumn::Text), QStringLiteral("one\r\ntwo\r\nthree"));
    }

    void ctrlEnterBreaksTheDescriptionLine() {
        QPlainTextEdit *description = form->descriptionBox();
        typeInto(description, QStringLiteral("one"));
        QTest::keyClick(description, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(description, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(description, QStringLiteral("two"));
        QCOMPARE(form->text(52, BoxColumn::Text), QStringLiteral("one\r\ntwo"));
    }

    // No-break spaces and line separators are kept character for character.
    void unusualSpacesSurviveSaveOpenAndExport() {
        const QString oneLine = QStringLiteral("a\u00a0b\u2028c");
        const QString description = QStringLiteral("d\u00a0e\r\nf");
        box(1, BoxColumn::Text)->setText(oneLine);
        form->setText(52, BoxColumn::Text, description);
        m_services->answerNext(path(QStringLiteral("u.frm")));
        QVERIFY(click("SaveFile_SB"));
        QVERIFY(click("New_SB"));
        m_services->answerNext(path(QStringLiteral("u.frm")));
        QVERIFY(click("OpenFile_SB"));
        QCOMPARE(box(1, BoxColumn::Text)->text(), oneLine);
        QCOMPARE(form->text(52, BoxColumn::Text), description);
        QVERIFY(!form->Modified());
        m_services->answerNext(path(QStringLiteral("u.txt")));
        QVERIFY(click("Export_SB"));
        const QByteArray bytes = readOrEmpty(path(QStringLiteral("u.txt")));
        QCOMPARE(bytes.count("\r\n"), 82);
        QVERIFY(bytes.startsWith("CompanyName=" + oneLine.toUtf8() + ";\r\n"));
        QVERIFY2(bytes.contains("AppDescription=d\xc2\xa0"
                                "e\r\nf;\r\n"),
                 bytes.constData());
        // Opening the same form again changes nothing, so Modified stays clear.
        QVERIFY(click("New_SB"));
        QVERIFY(click("LastFile_SB"));
        m_services->answerNext(path(QStringLiteral("u.frm")));
        QVERIFY(click("OpenFile_SB"));
        QVERIFY(click("UpdateList_SB"));
        QVERIFY(!form->Modified());
    }

    void repeatedKeyChangedOnTheWaySetsModified() {
        QVERIFY(click("UpdateList_SB")); // the grid now holds exactly what the boxes hold
        QByteArray bytes = FormFile::write(form->document().grid());
        // Key 1 stands in rows 1 and 2: the first row's text differs from the box, the last
        // row's equals it.
        QVERIFY(bytes.contains("\"1\",\"Comp. Name\",\"CompanyName=\",\"\",\";\""));
        bytes.replace("\"1\",\"Comp. Name\",\"CompanyName=\",\"\"",
                      "\"1\",\"Comp. Name\",\"CompanyName=\",\"other\"");
        bytes.replace("\"2\",\"Comp. Short Name\",\"CompanyShortName=\",\"\"",
                      "\"1\",\"Comp. Name\",\"CompanyName=\",\"\"");
        QVERIFY(putFile(form->lastFileName(), bytes));
        QVERIFY(!form->Modified());
        QVERIFY(click("LastFile_SB"));
        QCOMPARE(m_services->errorCount(), 0);
        QCOMPARE(box(1, BoxColumn::Text)->text(), QString());
        QVERIFY(form->Modified());
    }

    void unchangedFormOpenedAgainStaysUnmodified() {
        QVERIFY(click("UpdateList_SB"));
        QVERIFY(putFile(form->lastFileName(), FormFile::write(form->document().grid())));
        QVERIFY(click("LastFile_SB"));
        QVERIFY(!form->Modified());
    }

    // One set of facts, many sites: a layout is another form's order and wrappers.
    void applyLayoutTakesTheOrderAndKeepsTheFacts() {
        // Site B's layout: row 1 dragged to 5, its own wrapper for the name.
        box(1, BoxColumn::Before)->setText(QStringLiteral("Vendor: "));
        box(1, BoxColumn::Text)->setText(QStringLiteral("B's old text"));
        QVERIFY(click("UpdateList_SB"));
        QVERIFY(dragRow(*form->StringGrid(), 1, 5));
        m_services->answerNext(path(QStringLiteral("siteB.frm")));
        QVERIFY(click("SaveFile_SB"));
        QVERIFY(click("New_SB"));
        // The facts of the form now open.
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
        typeInto(box(26, BoxColumn::Text), QStringLiteral("2.0"));
        box(60, BoxColumn::Category)->setText(QStringLiteral("License"));
        m_services->answerNext(path(QStringLiteral("siteB.frm")));
        QVERIFY(click("ApplyLayout_SB"));
        QCOMPARE(m_services->errorCount(), 0);
        QCOMPARE(gridKeys(*form->StringGrid(), 5), QStringLiteral("2,3,4,5,1"));
        QCOMPARE(form->StringGrid()->cell(GridColumn::Text, 5), QStringLiteral("Acme"));
        QCOMPARE(box(1, BoxColumn::Before)->text(), QStringLiteral("Vendor: "));
        QCOMPARE(box(1, BoxColumn::Text)->text(), QStringLiteral("Acme"));
        QCOMPARE(box(26, BoxColumn::Text)->text(), QStringLiteral("2.0"));
        QCOMPARE(box(60, BoxColumn::Category)->text(), QStringLiteral("License"));
        QVERIFY(form->Modified());
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::LineOrderPage));
        QVERIFY(click("Preview_SB"));
        QVERIFY(form->Preview_RE()->toPlainText().section(QLatin1Char('\n'), 4, 4) ==
                QStringLiteral("Vendor: Acme;"));

        // A layout that is not a form changes nothing.
        QVERIFY(putFile(path(QStringLiteral("broken.frm")), "not a form"));
        const FormState before = stateOf(*form);
        m_services->answerNext(path(QStringLiteral("broken.frm")));
        QVERIFY(click("ApplyLayout_SB"));
        QCOMPARE(
            m_services->lastError(),
            QStringLiteral("'%1' is not a form file.").arg(path(QStringLiteral("broken.frm"))));
        QVERIFY(stateOf(*form) == before);
    }

    void exportForAllSitesWritesEachLayoutAndLeavesTheForm() {
        for (const char *site : {"a", "b"}) {
            box(1, BoxColumn::Before)->setText(QString::fromLatin1(site) + QStringLiteral(": "));
            m_services->answerNext(path(QString::fromLatin1(site) + QStringLiteral(".frm")));
            QVERIFY(click("SaveFile_SB"));
        }
        QVERIFY(
            putFile(path(QStringLiteral("c.frm")), "\"Nr.\",\"\",\"B\",\"T\",\"A\"\r\n\"x\"\r\n"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out")));
        // Typed, not yet in the grid: it counts.
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
        const FormState before = stateOf(*form);

        // A layout that is no form: all or nothing, so nothing is written, and the sites are
        // not kept.
        m_services->answerSites(
            sitesOf({QStringLiteral("a.frm"), QStringLiteral("b.frm"), QStringLiteral("c.frm")},
                    QStringLiteral("out")));
        m_services->closeReport();
        QVERIFY(click("ExportAll_SB"));
        QCOMPARE(m_services->sitesShown().size(), 1);
        const QString failure = m_services->lastBox().text;
        QVERIFY2(failure.contains(QLatin1String("c.frm")), qPrintable(failure));
        QVERIFY2(failure.contains(QLatin1String("Nothing is written")), qPrintable(failure));
        QCOMPARE(m_services->lastBox().icon, QMessageBox::Warning);
        QCOMPARE(QDir(path(QStringLiteral("out"))).entryList(QDir::Files), QStringList());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("b.sites"))));

        m_services->answerSites(
            sitesOf({QStringLiteral("a.frm"), QStringLiteral("b.frm")}, QStringLiteral("out")));
        m_services->closeReport();
        QVERIFY(click("ExportAll_SB"));
        QCOMPARE(m_services->sitesShown().size(), 2);
        const QString summary = m_services->lastBox().text;
        QVERIFY2(summary.startsWith(QLatin1String("3 files written.")), qPrintable(summary));
        QCOMPARE(m_services->lastBox().icon, QMessageBox::Information);
        QVERIFY(readOrEmpty(path(QStringLiteral("out/a.txt"))).startsWith("a: Acme;\r\n"));
        QVERIFY(readOrEmpty(path(QStringLiteral("out/b.txt"))).startsWith("b: Acme;\r\n"));
        const QByteArray remembered = readOrEmpty(path(QStringLiteral("b.sites")));
        QCOMPARE(remembered, QByteArray("folder=out\nlayout=a.frm\nlayout=b.frm\n"));
        QVERIFY(stateOf(*form) == before);

        // Again, with a PAD file: one question counting every file it would replace, the PAD
        // file too; No writes nothing and keeps the sites as they were.
        QVERIFY(putFile(path(QStringLiteral("out/a.txt")), "kept"));
        QVERIFY(putFile(path(QStringLiteral("out/pad.xml")), "old pad"));
        m_services->answerSites(sitesOf({QStringLiteral("a.frm"), QStringLiteral("b.frm")},
                                        QStringLiteral("out"), QStringLiteral("out/pad.xml")));
        m_services->answerQuestion(QMessageBox::No);
        QVERIFY(click("ExportAll_SB"));
        // The dialog showed the sites kept by the export before.
        QCOMPARE(m_services->sitesShown().constLast().layouts,
                 sitesOf({QStringLiteral("a.frm"), QStringLiteral("b.frm")}, QStringLiteral("out"))
                     .layouts);
        QCOMPARE(m_services->lastBox().text, QStringLiteral("Replace 3 existing files?"));
        QCOMPARE(readOrEmpty(path(QStringLiteral("out/a.txt"))), QByteArray("kept"));
        QCOMPARE(readOrEmpty(path(QStringLiteral("out/pad.xml"))), QByteArray("old pad"));
        QCOMPARE(readOrEmpty(path(QStringLiteral("b.sites"))), remembered);
    }

    // New Release: the version, the date and the installer's size go in as typed, the texts of
    // the sites the form remembers are written and the form is saved, in one step. A line still
    // holding the version before needs the author's eye: one box says so; a release with
    // nothing to look at shows no box, and the status bar says what was written.
    void newReleaseWritesTheRememberedSites() {
        typeInto(box(26, BoxColumn::Text), QStringLiteral("1.0"));
        typeInto(box(28, BoxColumn::Text), QStringLiteral("1 bytes"));
        typeInto(box(37, BoxColumn::Text), QStringLiteral("https://acme.example/tool-1.0.zip"));
        typeInto(box(38, BoxColumn::Text), QStringLiteral("https://acme.example/tool-{{26}}.zip"));
        m_services->answerNext(path(QStringLiteral("tool.frm")));
        QVERIFY(click("SaveFile_SB"));
        QVERIFY(putFile(path(QStringLiteral("a.frm")),
                        "\"Nr.\",\"\",\"B\",\"T\",\"A\"\r\n\"26\",\"\",\"v=\",\"\",\";\"\r\n"
                        "\"28\",\"\",\"size=\",\"\",\";\"\r\n\"38\",\"\",\"url=\",\"\",\";\"\r\n"));
        QVERIFY(putFile(path(QStringLiteral("tool.sites")),
                        "folder=out\nlayout=a.frm\ninstaller=dist/tool-{{AppVersion}}.zip\n"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("dist")));
        QVERIFY(putFile(path(QStringLiteral("dist/tool-1.1.zip")), QByteArray(2048, 'x')));
        QVERIFY(putFile(path(QStringLiteral("dist/tool-1.2.zip")), QByteArray(1, 'x')));

        bool shown = false;
        QString installer;
        m_services->answerReleaseWith([&](const NewReleaseRequest &request) {
            return releaseDialog(request, [&](NewReleaseDialog &dialog) {
                shown = dialog.writeSitesBox()->isChecked();
                // The installer follows the version as it is typed.
                dialog.versionEdit()->setText(QStringLiteral("1.1"));
                installer = dialog.installerEdit()->text();
                dialog.okButton()->click();
            });
        });
        m_services->closeReport();
        QVERIFY(click("NewRelease_SB"));
        QVERIFY(shown);
        const AskedBox summary = m_services->lastBox();
        QCOMPARE(installer, QDir::toNativeSeparators(path(QStringLiteral("dist/tool-1.1.zip"))));
        QCOMPARE(box(26, BoxColumn::Text)->text(), QStringLiteral("1.1"));
        QCOMPARE(box(28, BoxColumn::Text)->text(), QStringLiteral("2048 bytes"));
        QCOMPARE(
            readOrEmpty(path(QStringLiteral("out/a.txt"))),
            QByteArray("v=1.1;\r\nsize=2048 bytes;\r\nurl=https://acme.example/tool-1.1.zip;\r\n"));
        // One box tells both what was written and which lines still hold the version before.
        // The texts, the form and its category file, and the installer's size kept in facts.sites.
        QVERIFY2(summary.text.startsWith(QLatin1String("4 files written.")),
                 qPrintable(summary.text));
        QVERIFY2(summary.text.contains(QLatin1String("line 37")), qPrintable(summary.text));
        // A line still holding the old version is a problem of the list: the box warns and leads
        // on to it.
        QCOMPARE(summary.icon, QMessageBox::Warning);
        QVERIFY(summary.leadsOn());
        // The release saved the form in place.
        QVERIFY(!form->hasUnsavedChanges());
        QVERIFY(readOrEmpty(path(QStringLiteral("tool.frm"))).contains("\"1.1\""));

        // The next release replaces the texts of this one: the dialog says so, and with nothing
        // to look at no box follows.
        box(37, BoxColumn::Text)->setText(QStringLiteral("https://acme.example/tool-{{26}}.zip"));
        m_services->answerNext(path(QStringLiteral("tool.frm")));
        QVERIFY(click("SaveFile_SB"));
        QString replaced;
        m_services->answerReleaseWith([&](const NewReleaseRequest &request) {
            return releaseDialog(request, [&](NewReleaseDialog &dialog) {
                replaced =
                    dialog.replacedNote()->isVisible() ? dialog.replacedNote()->text() : QString();
                dialog.versionEdit()->setText(QStringLiteral("1.2"));
                dialog.okButton()->click();
            });
        });
        const int boxes = m_services->boxCount();
        QVERIFY(click("NewRelease_SB"));
        QCOMPARE(replaced, QStringLiteral("It replaces the site text already there."));
        QCOMPARE(m_services->boxCount(), boxes);
        auto *bar = form->findChild<TcwStatusBar *>(QStringLiteral("cwStatusBar1"));
        QVERIFY(bar);
        // The status bar names the release and its files, and keeps saying so while the mouse
        // rests on a box that has a hint of its own.
        const QString reported = bar->message();
        QVERIFY2(reported.startsWith(QLatin1String("Release 1.2: 4 files written: ")) &&
                     reported.contains(QLatin1String("tool.frm")) &&
                     reported.contains(QLatin1String("a.txt")) &&
                     reported.endsWith(QLatin1Char('.')),
                 qPrintable(reported));
        QLineEdit *hinted = box(1, BoxColumn::Text);
        QVERIFY(!hinted->statusTip().isEmpty());
        QTest::mouseMove(hinted, hinted->rect().center());
        QTest::qWait(600);
        QCOMPARE(bar->StatusPanel->TextPanel->caption(), QLatin1Char(' ') + reported);
        QVERIFY(
            readOrEmpty(path(QStringLiteral("out/a.txt"))).startsWith("v=1.2;\r\nsize=1 bytes;"));
        QVERIFY(!form->hasUnsavedChanges());
        QVERIFY(readOrEmpty(path(QStringLiteral("tool.frm"))).contains("\"1.2\""));

        // "Write the texts for all sites" unticked: the form is saved, no text is written.
        const QByteArray text = readOrEmpty(path(QStringLiteral("out/a.txt")));
        m_services->answerReleaseWith([&](const NewReleaseRequest &request) {
            return releaseDialog(request, [&](NewReleaseDialog &dialog) {
                dialog.versionEdit()->setText(QStringLiteral("1.3"));
                dialog.installerEdit()->clear();
                dialog.writeSitesBox()->setChecked(false);
                dialog.okButton()->click();
            });
        });
        QVERIFY(click("NewRelease_SB"));
        QCOMPARE(m_services->boxCount(), boxes);
        QCOMPARE(readOrEmpty(path(QStringLiteral("out/a.txt"))), text);
        QCOMPARE(QDir(path(QStringLiteral("out"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("a.txt")});
        QVERIFY(readOrEmpty(path(QStringLiteral("tool.frm"))).contains("\"1.3\""));
        QVERIFY2(bar->message().startsWith(QLatin1String("Release 1.3: 2 files written: ")),
                 qPrintable(bar->message()));
        // The next command ends the report.
        QVERIFY(click("UpdateList_SB"));
        QCOMPARE(bar->message(), QString());
    }

    // Site Settings: the lines a site takes and how its facts are written; Save keeps them in
    // NAME.site, Open brings them back.
    void siteSettingsShapeThePreviewAndAreSaved() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("A & B <c>"));
        SiteSettings settings;
        settings.lines = 2;
        settings.escape = SiteSettings::Escape::Xml;
        m_services->answerSiteSettings(settings);
        QVERIFY(click("SiteSettings_SB"));
        QCOMPARE(m_services->siteSettingsShown().size(), 1);
        QCOMPARE(form->Preview_RE()->toPlainText(),
                 QStringLiteral("CompanyName=A &amp; B &lt;c&gt;;\nCompanyShortName=;"));
        m_services->answerNext(path(QStringLiteral("site.frm")));
        QVERIFY(click("SaveFile_SB"));
        QCOMPARE(readOrEmpty(path(QStringLiteral("site.site"))),
                 QByteArray("lines=2\nescape=xml\n"));
        QVERIFY(click("New_SB"));
        m_services->answerNext(path(QStringLiteral("site.frm")));
        QVERIFY(click("OpenFile_SB"));
        QCOMPARE(form->Preview_RE()->toPlainText().count(QLatin1Char('\n')), 1);
    }

    // New Layout from Sample: the labels as the dialog gives them (a line picked for the one
    // that named two), the name asked, the layout and its .site written and shown around the
    // facts, its site text in the preview.
    void aLayoutFromASampleIsWrittenAndShown() {
        typeInto(box(25, BoxColumn::Text), QStringLiteral("Tool"));
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
        QList<LayoutSample::Label> labels = LayoutSample::read(
            QStringLiteral("<b>Program Name</b> ...<br>\nName: ...\nColour: ..."),
            UseCases::layoutNames());
        QCOMPARE(labels.size(), 3);
        labels[1].key = 1;
        m_services->answerSample(labels);
        m_services->answerNext(path(QStringLiteral("site.frm")));
        QVERIFY(click("NewLayout_SB"));
        QCOMPARE(readOrEmpty(path(QStringLiteral("site.site"))), QByteArray("lines=2\n"));
        QCOMPARE(form->document().appliedLayout(),
                 QFileInfo(path(QStringLiteral("site.frm"))).absoluteFilePath());
        QCOMPARE(gridKeys(*form->StringGrid(), 3), QStringLiteral("25,1,2"));
        QCOMPARE(form->StringGrid()->cell(GridColumn::Label, 1), QStringLiteral("Program Name"));
        QCOMPARE(form->Preview_RE()->toPlainText(),
                 QStringLiteral("<b>Program Name</b> Tool<br>\nName: Acme"));
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::LineOrderPage));
        QVERIFY(statusMessage().contains(QStringLiteral("holds 2 lines of the sample")));

        // Cancelled in the dialog or at the name: nothing more is written.
        m_services->answerSample(std::nullopt);
        QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        m_services->answerSample(labels);
        m_services->cancelNext();
        QVERIFY(click("NewLayout_SB"));
        QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.frm")}),
                 QStringList{QStringLiteral("site.frm")});

        // A ready-made shape to start from: written under the name given, and shown.
        m_services->answerShape(QStringLiteral(VELMORA_SHAPES "/key-value.frm"));
        m_services->answerNext(path(QStringLiteral("other.frm")));
        QVERIFY(click("NewLayout_SB"));
        QCOMPARE(readOrEmpty(path(QStringLiteral("other.site"))), QByteArray("lines=16\n"));
        QVERIFY(form->Preview_RE()->toPlainText().startsWith(
            QStringLiteral("Program Name: Tool\nVersion: \n")));
    }

    // Wrap Rows: the selected rows' lines take the pattern, each with its own label; the other
    // rows keep theirs. Then every row.
    void wrapRowsSetsTheWrappersOfTheSelectedRows() {
        typeInto(box(2, BoxColumn::Text), QStringLiteral("AC"));
        TjvStringGrid *grid = form->StringGrid();
        grid->setSelectedRows({2, 3});
        m_services->answerWrap(WrapRows{QStringLiteral("<b>{label}</b> {value}<br>"), false});
        QTest::keyClick(form, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_services->wrapsShown().size(), 1);
        QCOMPARE(m_services->wrapsShown().constFirst().selectedRows, 2);
        QCOMPARE(m_services->wrapsShown().constFirst().label, QStringLiteral("Comp. Short Name"));
        QCOMPARE(form->text(2, BoxColumn::Before), QStringLiteral("<b>Comp. Short Name</b> "));
        QCOMPARE(form->text(2, BoxColumn::After), QStringLiteral("<br>"));
        QCOMPARE(form->text(3, BoxColumn::Before), QStringLiteral("<b>Comp. Adress Line 1</b> "));
        QCOMPARE(form->text(1, BoxColumn::Before), QStringLiteral("CompanyName="));
        QCOMPARE(grid->cell(GridColumn::Before, 2), QStringLiteral("<b>Comp. Short Name</b> "));
        QCOMPARE(grid->cell(GridColumn::Text, 2), QStringLiteral("AC"));
        QVERIFY(form->Modified());

        m_services->answerWrap(WrapRows{QStringLiteral("{label}: "), true});
        QVERIFY(click("WrapRows_SB"));
        QCOMPARE(m_services->wrapsShown().constLast().pattern,
                 QStringLiteral("<b>{label}</b> {value}<br>"));
        QCOMPARE(form->text(1, BoxColumn::Before), QStringLiteral("Comp. Name: "));
        QCOMPARE(form->text(81, BoxColumn::After), QString());
        QVERIFY(form->Preview_RE()->toPlainText().startsWith(
            QStringLiteral("Comp. Name: \nComp. Short Name: AC\n")));
    }

    // Several rows move at once in the window's grid, and the form counts as changed.
    void severalRowsMoveAtOnce() {
        TjvStringGrid *grid = form->StringGrid();
        grid->setSelectedRows({2, 4});
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Home, Qt::AltModifier);
        QCOMPARE(gridKeys(*grid, 5), QStringLiteral("2,4,1,3,5"));
        QVERIFY(form->Modified());
        QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(gridKeys(*grid, 5), QStringLiteral("1,2,4,3,5"));
        QCOMPARE(grid->selectedRows(), (QList<int>{2, 3}));
    }

    void exportForAllSitesThatWritesNothingWarns() {
        QVERIFY(putFile(path(QStringLiteral("broken.frm")), "not a form\r\n"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out")));
        m_services->answerSites(sitesOf({QStringLiteral("broken.frm")}, QStringLiteral("out")));
        m_services->closeReport();
        QVERIFY(click("ExportAll_SB"));
        QCOMPARE(m_services->sitesShown().size(), 1);
        QCOMPARE(m_services->boxCount(), 1);
        const AskedBox summary = m_services->lastBox();
        QVERIFY2(summary.text.startsWith(QLatin1String("'") + path(QStringLiteral("broken.frm")) +
                                         QLatin1String("' is not a form file.")),
                 qPrintable(summary.text));
        QVERIFY2(summary.text.contains(QLatin1String("Nothing is written")),
                 qPrintable(summary.text));
        QCOMPARE(summary.icon, QMessageBox::Warning);
        QCOMPARE(summary.caption, QStringLiteral("Export for All Sites – Velmora"));
        // A layout that cannot be read is no problem of the form: nothing to lead on to.
        QVERIFY(!summary.leadsOn());
    }

    void importFactsFillsTheBoxesAsTyping() {
        const QString pad = path(QStringLiteral("pad_file.xml"));
        QVERIFY(putFile(
            pad, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>"
                 "<Company_Info><Company_Name>Acme &amp; Sons</Company_Name></Company_Info>"
                 "<Program_Info><Program_Name>Tool</Program_Name>"
                 "<Program_Version>2.1</Program_Version></Program_Info>"
                 "<Web_Info><Application_URLs><Application_Order_URL>https://acme.example/buy"
                 "</Application_Order_URL></Application_URLs></Web_Info></XML_DIZ_INFO>\n"));
        m_services->answerNext(pad);
        m_services->closeReport();
        QVERIFY(click("ImportFacts_SB"));
        QCOMPARE(m_services->errorCount(), 0);
        QCOMPARE(m_services->boxCount(), 1);
        QVERIFY(m_services->lastBox().text.contains(pad));
        QCOMPARE(box(1, BoxColumn::Text)->text(), QStringLiteral("Acme & Sons"));
        QCOMPARE(box(25, BoxColumn::Text)->text(), QStringLiteral("Tool"));
        QCOMPARE(box(26, BoxColumn::Text)->text(), QStringLiteral("2.1"));
        QCOMPARE(box(58, BoxColumn::Category)->text(), QStringLiteral("Order Page"));
        QCOMPARE(box(58, BoxColumn::Text)->text(), QStringLiteral("https://acme.example/buy"));
        // An imported extra comes with a key of its name, as the named lines have theirs.
        QCOMPARE(box(58, BoxColumn::Before)->text(), QStringLiteral("OrderPage="));
        // The grid labels the line as the command line's import does, not "???".
        QCOMPARE(form->document().grid().cell(GridColumn::Label, 58), QStringLiteral("Order Page"));
        QCOMPARE(box(2, BoxColumn::Text)->text(), QString());
        QVERIFY(form->Modified());
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::CompanyPage));

        // A file of another kind changes nothing.
        QVERIFY(putFile(pad, "<?xml version=\"1.0\"?><html/>"));
        const FormState before = stateOf(*form);
        m_services->answerNext(pad);
        QVERIFY(click("ImportFacts_SB"));
        QCOMPARE(m_services->lastError(),
                 QStringLiteral("'%1' is neither a PAD nor an AppStream file.").arg(pad));
        QVERIFY(stateOf(*form) == before);
    }

    void exportPadWritesTheFactsAndNamesBrokenRules() {
        box(1, BoxColumn::Text)->setText(QStringLiteral("Acme"));
        box(25, BoxColumn::Text)->setText(QStringLiteral("Tool"));
        box(26, BoxColumn::Text)->setText(QStringLiteral("version two point one"));
        const QString pad = path(QStringLiteral("out.xml"));
        m_services->answerNext(pad);
        m_services->closeReport();
        QVERIFY(click("ExportPad_SB"));
        QCOMPARE(m_services->errorCount(), 0);
        const QString summary = m_services->lastBox().text;
        const QByteArray bytes = readOrEmpty(pad);
        QVERIFY(bytes.startsWith("<?xml"));
        QVERIFY(bytes.contains("<Company_Name>Acme</Company_Name>"));
        QVERIFY2(summary.contains(
                     QLatin1String("Program_Version (Application, Version): 21 characters")),
                 qPrintable(summary));
        // The box holds a screenful: a value that breaks its rule comes before those left out,
        // and the rest wait in the list of problems.
        QVERIFY2(summary.count(QLatin1Char('\n')) <= 10, qPrintable(summary));
        QVERIFY2(summary.contains(QLatin1String("more, each in the list of problems.")),
                 qPrintable(summary));
    }

    // Export PAD proposes the PAD file the form's sites remember, else pad_file.xml beside the
    // form (a new form: the name alone). A report with broken rules warns and leads on to the
    // list of problems.
    void exportPadProposesThePadFileAndLeadsOnToTheProblems() {
        m_services->cancelNext();
        QVERIFY(click("ExportPad_SB"));
        QCOMPARE(m_services->lastProposed(), QStringLiteral("pad_file.xml"));

        m_services->answerNext(path(QStringLiteral("tool.frm")));
        QVERIFY(click("SaveFile_SB"));
        m_services->cancelNext();
        QVERIFY(click("ExportPad_SB"));
        QCOMPARE(m_services->lastProposed(), path(QStringLiteral("pad_file.xml")));

        QVERIFY(putFile(path(QStringLiteral("tool.sites")), "folder=out\npad=pads/tool.xml\n"));
        m_services->cancelNext();
        QVERIFY(click("ExportPad_SB"));
        QCOMPARE(m_services->lastProposed(), path(QStringLiteral("pads/tool.xml")));
        QCOMPARE(m_services->errorCount(), 0);

        box(26, BoxColumn::Text)->setText(QStringLiteral("version two point one"));
        m_services->answerNext(path(QStringLiteral("out.xml")));
        m_services->leadOnFromReport();
        QVERIFY(click("ExportPad_SB"));
        const QString text = m_services->lastBox().text;
        const QMessageBox::Icon icon = m_services->lastBox().icon;
        QVERIFY(QFileInfo::exists(path(QStringLiteral("out.xml"))));
        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY2(text.contains(QLatin1String("Program_Version")), qPrintable(text));
        // The file is named once, above its rules, and the box names its command.
        QVERIFY2(text.contains(QLatin1String("The PAD file out.xml:\n  Program_Version")),
                 qPrintable(text));
        QCOMPARE(text.count(path(QStringLiteral("out.xml")) + QLatin1String(": ")), 0);
        QCOMPARE(m_services->lastBox().caption, QStringLiteral("Export PAD – Velmora"));
        QVERIFY(form->problemsDialog() && form->problemsDialog()->isVisible());
    }

    // Import Facts names the lines holding text that it would write over, and writes only on Yes;
    // a line it leaves as it was is not named, an empty line is filled without a question. The
    // report lists every line changed.
    void importFactsAsksBeforeWritingOverText_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(QMessageBox::Yes);
        QTest::newRow("No") << int(QMessageBox::No);
        QTest::newRow("Esc") << int(QMessageBox::Escape);
    }
    void importFactsAsksBeforeWritingOverText() {
        QFETCH(int, answer);
        const QString pad = path(QStringLiteral("facts.xml"));
        QVERIFY(putFile(pad,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>"
                        "<Company_Info><Company_Name>Acme</Company_Name></Company_Info>"
                        "<Program_Info><Program_Name>Tool</Program_Name>"
                        "<Program_Version>2.1</Program_Version></Program_Info></XML_DIZ_INFO>\n"));
        typeInto(box(25, BoxColumn::Text), QStringLiteral("Old tool"));
        typeInto(box(26, BoxColumn::Text), QStringLiteral("2.1"));
        const FormState before = stateOf(*form);
        m_services->answerNext(pad);
        if (answer == QMessageBox::Escape)
            m_services->answerEscape();
        else
            m_services->answerQuestion(QMessageBox::StandardButton(answer));
        if (answer == QMessageBox::Yes)
            m_services->closeReport();
        QVERIFY(click("ImportFacts_SB"));
        QCOMPARE(m_services->errorCount(), 0);
        const QList<AskedBox> boxes = m_services->boxes();
        QVERIFY(!boxes.isEmpty());
        const QString question = boxes.constFirst().text;
        const bool defaultIsNo = boxes.constFirst().defaultIsNo();
        const QString report = boxes.size() > 1 ? boxes.at(1).text : QString();
        QCOMPARE(question, QStringLiteral("The file writes over these lines:\nApplication, Name\n\n"
                                          "Write over them?"));
        QVERIFY(defaultIsNo);
        if (answer != QMessageBox::Yes) {
            QVERIFY(stateOf(*form) == before);
            QVERIFY(report.isNull());
            return;
        }
        QCOMPARE(box(25, BoxColumn::Text)->text(), QStringLiteral("Tool"));
        QCOMPARE(box(1, BoxColumn::Text)->text(), QStringLiteral("Acme"));
        QVERIFY2(
            report.endsWith(QLatin1String("\nLines changed: Company, Name; Application, Name.")),
            qPrintable(report));
    }

    // The toolbar's commands from the keyboard while the cursor sits in a box.
    void shortcutsRunTheirCommandsFromInsideABox_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("page");
        QTest::newRow("Ctrl+U Update Line Order")
            << int(Qt::Key_U) << int(Qt::ControlModifier) << int(T_Form1::LineOrderPage);
        QTest::newRow("Ctrl+P Preview")
            << int(Qt::Key_P) << int(Qt::ControlModifier) << int(T_Form1::PreviewPage);
        QTest::newRow("Ctrl+E Export")
            << int(Qt::Key_E) << int(Qt::ControlModifier) << int(T_Form1::PreviewPage);
        QTest::newRow("F1 Help") << int(Qt::Key_F1) << int(Qt::NoModifier)
                                 << int(T_Form1::AboutPage);
    }
    void shortcutsRunTheirCommandsFromInsideABox() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, page);
        QLineEdit *edit = box(1, BoxColumn::Text);
        typeInto(edit, QStringLiteral("Acme"));
        edit->setCursorPosition(2);
        if (key == Qt::Key_E)
            m_services->cancelNext();
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form->PageControl1()->currentIndex(), page);
        // The box's own editing did not take the key: its text is whole.
        QCOMPARE(edit->text(), QStringLiteral("Acme"));
    }

    void shortcutsForFiles() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
        m_services->answerNext(path(QStringLiteral("keys.frm")));
        QTest::keyClick(box(1, BoxColumn::Text), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(readOrEmpty(path(QStringLiteral("keys.frm"))).contains("\"Acme\""));
        QTest::keyClick(box(1, BoxColumn::Text), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(box(1, BoxColumn::Text)->text(), QString());
        m_services->answerNext(path(QStringLiteral("keys.frm")));
        QTest::keyClick(box(2, BoxColumn::Text), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(box(1, BoxColumn::Text)->text(), QStringLiteral("Acme"));
    }

    void closeWritesAutosaveAndSettingsAndOpenLastFileBringsOrderBack() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
        QVERIFY(click("UpdateList_SB"));
        QVERIFY(dragRow(*form->StringGrid(), 1, 5));
        QSignalSpy closed(form, &T_Form1::closed);
        form->close();
        QCOMPARE(closed.count(), 1);
        const QByteArray last = readOrEmpty(path(QStringLiteral("LastFile.frm")));
        QCOMPARE(last.count("\r\n"), 82);
        {
            QSettings stored(Settings(QStringLiteral("Zorvel"), QStringLiteral("Velmora"),
                                      path(QStringLiteral("settings")))
                                 .fileName(),
                             QSettings::IniFormat);
            stored.beginGroup(QStringLiteral("_Form1"));
            QCOMPARE(stored.childKeys().size(), 5);
            QCOMPARE(stored.value(QStringLiteral("Left")).toString(), QStringLiteral("256"));
            stored.endGroup();
            stored.beginGroup(QStringLiteral("Platforms"));
            QStringList names;
            for (const DialogTextRow &row : dialogTextRows()) {
                names << row.valueName;
                QCOMPARE(stored.value(row.valueName).toString(), row.defaultText);
            }
            QCOMPARE(stored.childKeys().size(), 14);
            names.sort();
            QStringList keys = stored.childKeys();
            keys.sort();
            QCOMPARE(keys, names);
        }

        QVERIFY(start()); // the next run
        QCOMPARE(box(1, BoxColumn::Text)->text(), QString());
        QVERIFY(click("LastFile_SB"));
        QCOMPARE(gridKeys(*form->StringGrid(), 5), QStringLiteral("2,3,4,5,1"));
        QCOMPARE(box(1, BoxColumn::Text)->text(), QStringLiteral("Acme"));
        QVERIFY(form->Modified());
    }

    void closingEndsTheProgramWhileDialogsAreShown() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("work"));
        QVERIFY(click("SelPlatf_SB"));
        QVERIFY(click("InstallSup_SB"));
        QVERIFY(m_windows->form2->isVisible());
        QVERIFY(m_windows->form3->isVisible());
        bool endedByWatchdog = false;
        QTimer::singleShot(0, form, [this] { form->close(); });
        // The watchdog lives no longer than this test.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, qApp, [&] {
            endedByWatchdog = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(5000);
        QCOMPARE(runWindows(*m_windows), 0);
        QVERIFY(!endedByWatchdog);
        QVERIFY(QFileInfo::exists(form->lastFileName()));
    }

    void autosaveTickWritesTheGrid() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
        QVERIFY(form->Modified());
        QVERIFY(!QFileInfo::exists(form->lastFileName()));
        form->TimerDeAutoSaveTimer();
        QCOMPARE(form->StringGrid()->cell(GridColumn::Text, 1), QStringLiteral("Acme"));
        QCOMPARE(readOrEmpty(form->lastFileName()), FormFile::write(form->document().grid()));
        // The tick leaves Modified alone.
        QVERIFY(form->Modified());
    }

    // Until this run has work of its own, the autosave keeps the last run's.
    void autosaveKeepsTheLastRunsWorkUntilThereIsNew_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("a minute after start-up") << QStringLiteral("tick");
        QTest::newRow("close of an untouched form") << QStringLiteral("close");
    }
    void autosaveKeepsTheLastRunsWorkUntilThereIsNew() {
        QFETCH(QString, ending);
        QVERIFY(putFile(form->lastFileName(), "last run's work"));
        if (ending == QLatin1String("tick"))
            form->TimerDeAutoSaveTimer();
        else
            form->close();
        QCOMPARE(readOrEmpty(form->lastFileName()), QByteArray("last run's work"));
        if (ending == QLatin1String("close"))
            return;
        // From the first change on, it writes as before.
        typeInto(box(1, BoxColumn::Text), QStringLiteral("x"));
        form->TimerDeAutoSaveTimer();
        QVERIFY(readOrEmpty(form->lastFileName()).startsWith("\"Nr.\""));
    }

    void dialogsWriteTheirLines() {
        QVERIFY(click("SelPlatf_SB"));
        TForm2 *form2 = m_windows->form2.get();
        QVERIFY(form2->isVisible());
        QTest::mouseClick(form2->W95_CB, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        QTest::mouseClick(form2->L_CB, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        QTest::mouseClick(form2->OK_SB, Qt::LeftButton);
        QVERIFY(!form2->isVisible());
        QCOMPARE(box(27, BoxColumn::Text)->text(), QStringLiteral("Windows 95;Linux;"));
        QVERIFY(form->Modified());

        QVERIFY(click("InstallSup_SB"));
        TForm3 *form3 = m_windows->form3.get();
        QTest::mouseClick(form3->RB4, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        QTest::mouseClick(form3->OK_SB, Qt::LeftButton);
        QCOMPARE(box(33, BoxColumn::Text)->text(), QStringLiteral("Install and Uninstall"));
    }

    // F4 in the Platforms and the Install Suport box opens the dialog that composes it; in the
    // dialog Enter takes the options and Esc leaves, and the focus comes back to the box.
    void theComposersByKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("closeKey");
        QTest::addColumn<QString>("written");
        QTest::newRow("Platforms, Enter") << 27 << int(Qt::Key_Return) << QStringLiteral("Linux;");
        QTest::newRow("Platforms, Esc") << 27 << int(Qt::Key_Escape) << QStringLiteral("kept");
        QTest::newRow("Install Suport, Enter") << 33 << int(Qt::Key_Return) << QStringLiteral("None");
        QTest::newRow("Install Suport, Esc") << 33 << int(Qt::Key_Escape) << QStringLiteral("kept");
    }
    void theComposersByKeyboard() {
        QFETCH(int, key);
        QFETCH(int, closeKey);
        QFETCH(QString, written);
        QVERIFY(pickTab(2)); // Application
        QLineEdit *line = box(key, BoxColumn::Text);
        line->setText(QStringLiteral("kept"));
        line->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), line);
        OptionDialog *dialog = key == 27 ? static_cast<OptionDialog *>(m_windows->form2.get())
                                         : m_windows->form3.get();
        QTest::keyClick(line, Qt::Key_F4);
        QVERIFY(dialog->isVisible());
        QCOMPARE(line->text(), QStringLiteral("kept")); // F4 types nothing
        // The first option (Linux, or None), then the key that closes the dialog.
        QAbstractButton *option = key == 27 ? static_cast<QAbstractButton *>(m_windows->form2->L_CB)
                                            : m_windows->form3->RB1;
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        QVERIFY(option->isChecked());
        QTest::keyClick(dialog, Qt::Key(closeKey));
        QVERIFY(dialog->isHidden());
        QCOMPARE(line->text(), written);
        // Other keys in other boxes open nothing.
        QTest::keyClick(box(26, BoxColumn::Text), Qt::Key_F4);
        QTest::keyClick(line, Qt::Key_F4, Qt::ShiftModifier);
        QVERIFY(dialog->isHidden());
    }

    // Ctrl+PgDn and Ctrl+PgUp go round the pages as picks of the user's: the page's first
    // control takes the focus (the grid on "Line Order"), and the preview is built.
    void ctrlPageKeysChangeThePage() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("Acme"));
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::CompanyPage));
        QTest::keyClick(box(1, BoxColumn::Text), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::AboutPage));
        QTest::keyClick(keyTarget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::CompanyPage));
        QVERIFY(form->PageControl1()->currentWidget()->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(box(1, BoxColumn::Text)->text(), QStringLiteral("Acme"));
        for (int page = 1; page <= T_Form1::LineOrderPage; ++page)
            QTest::keyClick(keyTarget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::LineOrderPage));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->StringGrid()));
        // The tab pick brought the typing into the grid; the arrow keys move in it at once.
        QCOMPARE(form->StringGrid()->cell(GridColumn::Text, 1), QStringLiteral("Acme"));
        QTest::keyClick(form->StringGrid(), Qt::Key_Down);
        const int row = form->StringGrid()->selectedRow();
        QVERIFY(row > 0);
        QTest::keyClick(form->StringGrid(), Qt::Key_Down);
        QCOMPARE(form->StringGrid()->selectedRow(), row + 1);
        // Ctrl+Tab picks by keyboard too.
        QTest::keyClick(form->StringGrid(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::PreviewPage));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->Preview_RE()));
        QVERIFY(form->Preview_RE()->toPlainText().section(QLatin1Char('\n'), 0, 0).contains(
            QStringLiteral("Acme")));
    }

    // With a layout shown the window says so, in the caption and above the grid; Save File keeps
    // the facts form as it was opened, and Own Order goes back to it.
    void aLayoutShownIsNamedAndLeavesTheFacts() {
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
            form->setText(key, BoxColumn::Text, QStringLiteral("fact %1").arg(key));
        m_services->answerNext(path(QStringLiteral("facts.frm")));
        QVERIFY(click("SaveFile_SB"));
        const QByteArray facts = readOrEmpty(path(QStringLiteral("facts.frm")));
        QCOMPARE(form->windowTitle(),
                 QStringLiteral("Velmora v1.0       by Zorvel Group  - facts.frm"));
        QVERIFY(putFile(path(QStringLiteral("site.frm")),
                        "\"Nr.\",\"\",\"B\",\"T\",\"A\"\r\n"
                        "\"26\",\"Version\",\"V: \",\"\",\"!\"\r\n"));
        TPanel *line = panel("ShownLayout_Panel");
        QVERIFY(line);
        QVERIFY(!line->isVisible());

        m_services->answerNext(path(QStringLiteral("site.frm")));
        QVERIFY(click("ApplyLayout_SB"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Velmora v1.0       by Zorvel Group  - "
                                                     "facts.frm  (layout site.frm)"));
        QVERIFY(line->isVisible());
        QVERIFY(line->caption().contains(QStringLiteral("site.frm")));
        QVERIFY(line->caption().contains(QStringLiteral("facts.frm")));
        QVERIFY(line->geometry().bottom() < form->StringGrid()->geometry().top());
        QCOMPARE(gridKeys(*form->StringGrid(), 2), QStringLiteral("26,1"));
        QCOMPARE(box(26, BoxColumn::Before)->text(), QStringLiteral("V: "));

        QTest::keyClick(box(26, BoxColumn::Before), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_services->errorCount(), 0);
        QCOMPARE(readOrEmpty(path(QStringLiteral("facts.frm"))), facts);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("facts.site"))));
        QVERIFY(!form->hasUnsavedChanges());

        box(26, BoxColumn::Text)->setFocus();
        box(26, BoxColumn::Text)->end(false);
        QTest::keyClicks(box(26, BoxColumn::Text), QStringLiteral(" typed"));
        QTest::keyClick(box(26, BoxColumn::Text), Qt::Key_O,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->PageControl1()->currentIndex(), int(T_Form1::LineOrderPage));
        QCOMPARE(form->windowTitle(),
                 QStringLiteral("Velmora v1.0       by Zorvel Group  - facts.frm"));
        QVERIFY(!line->isVisible());
        QCOMPARE(gridKeys(*form->StringGrid(), 2), QStringLiteral("1,2"));
        QCOMPARE(box(26, BoxColumn::Before)->text(),
                 FieldCatalogue::defaultText(26, BoxColumn::Before));
        QCOMPARE(box(26, BoxColumn::Text)->text(), QStringLiteral("fact 26 typed"));
        QVERIFY(button("OwnOrder_SB")->isVisible());
        QCOMPARE(button("OwnOrder_SB")->geometry(), QRect(512, 4, 33, 33));
    }

    // facts.frm saved with a fact on every line, and site.frm (line 26 wrapped in "V: " and "!",
    // then line 1) applied around it.
    [[nodiscard]] bool showSiteLayout() {
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
            form->setText(key, BoxColumn::Text, QStringLiteral("fact %1").arg(key));
        m_services->answerNext(path(QStringLiteral("facts.frm")));
        if (!click("SaveFile_SB") ||
            !putFile(path(QStringLiteral("site.frm")), "\"Nr.\",\"\",\"B\",\"T\",\"A\"\r\n"
                                                       "\"26\",\"Version\",\"V: \",\"\",\"!\"\r\n"))
            return false;
        m_services->answerNext(path(QStringLiteral("site.frm")));
        return click("ApplyLayout_SB") && !form->document().layoutUnsaved();
    }
    // The before text of line 26 typed over with keys, as the author changes a layout.
    void typeVersionBefore(const QString &text) {
        QLineEdit *before = box(26, BoxColumn::Before);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(before, text);
    }

    // Save File with a layout shown proposes the layout's own file and writes the layout there,
    // with the before text changed; the facts form stays as it was saved.
    void saveFileWritesTheLayoutShownUnderItsName() {
        QVERIFY(showSiteLayout());
        const QByteArray facts = readOrEmpty(path(QStringLiteral("facts.frm")));
        typeVersionBefore(QStringLiteral("Version: "));
        QVERIFY(form->document().layoutUnsaved());
        m_services->answerNext(path(QStringLiteral("site.frm")));
        QTest::keyClick(box(26, BoxColumn::Before), Qt::Key_S,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_services->lastProposed(), path(QStringLiteral("site.frm")));
        QCOMPARE(m_services->errorCount(), 0);
        QVERIFY2(readOrEmpty(path(QStringLiteral("site.frm")))
                     .startsWith("\"Nr.\",\"\",\"B\",\"T\",\"A\"\r\n"
                                 "\"26\",\"Version\",\"Version: \","),
                 readOrEmpty(path(QStringLiteral("site.frm"))).left(120).constData());
        QCOMPARE(readOrEmpty(path(QStringLiteral("facts.frm"))), facts);
        QVERIFY(!form->document().layoutUnsaved());
        QCOMPARE(form->document().appliedLayout(), path(QStringLiteral("site.frm")));
        // Leaving the saved layout asks nothing.
        QTest::keyClick(box(26, BoxColumn::Before), Qt::Key_O,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_services->boxCount(), 0);
        QVERIFY(form->document().appliedLayout().isEmpty());
    }

    // Leaving a layout shown with changes of its own asks first, whichever command leaves it:
    // Save writes it under its own name, Discard lets the change go, Cancel stays.
    void leavingAnEditedLayoutAsks_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("caption");
        const QString ownOrder = QStringLiteral("Own Order – Velmora");
        QTest::newRow("Own Order, Save") << "own" << QMessageBox::Save << ownOrder;
        QTest::newRow("Own Order, Discard") << "own" << QMessageBox::Discard << ownOrder;
        QTest::newRow("Own Order, Cancel") << "own" << QMessageBox::Cancel << ownOrder;
        QTest::newRow("Apply Layout again, Discard")
            << "apply" << QMessageBox::Discard << QStringLiteral("Apply Layout – Velmora");
        QTest::newRow("New File, Save")
            << "new" << QMessageBox::Save << QStringLiteral("New File – Velmora");
        QTest::newRow("Open File, Cancel")
            << "open" << QMessageBox::Cancel << QStringLiteral("Open File – Velmora");
        QTest::newRow("closing, Cancel")
            << "close" << QMessageBox::Cancel << QStringLiteral("Close – Velmora");
        QTest::newRow("closing, Save")
            << "close" << QMessageBox::Save << QStringLiteral("Close – Velmora");
    }
    void leavingAnEditedLayoutAsks() {
        QFETCH(QString, command);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, caption);
        QVERIFY(showSiteLayout());
        const QByteArray layout = readOrEmpty(path(QStringLiteral("site.frm")));
        typeVersionBefore(QStringLiteral("Version: "));
        QWidget *focus = box(26, BoxColumn::Before);
        m_services->answerQuestion(answer);
        const bool goesOn = answer != QMessageBox::Cancel;
        if (command == QLatin1String("own")) {
            QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (command == QLatin1String("apply")) {
            m_services->answerNext(path(QStringLiteral("site.frm")));
            QTest::keyClick(focus, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (command == QLatin1String("new")) {
            // The facts form's own question comes after the layout's.
            m_services->answerQuestion(QMessageBox::Discard);
            QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
        } else if (command == QLatin1String("open")) {
            QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
        } else {
            form->close();
        }
        QVERIFY(m_services->boxCount() >= 1);
        const AskedBox asked = m_services->boxes().constFirst();
        QCOMPARE(asked.name, QStringLiteral("LayoutQuestion"));
        QCOMPARE(asked.caption, caption);
        QCOMPARE(asked.text, QStringLiteral("The layout site.frm has changes that are not saved. "
                                            "Save them to site.frm first?"));
        QCOMPARE(asked.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(asked.escapeButton, QMessageBox::Cancel);
        const QByteArray written = readOrEmpty(path(QStringLiteral("site.frm")));
        if (answer == QMessageBox::Save)
            QVERIFY2(written.contains("\"26\",\"Version\",\"Version: \","), written.constData());
        else
            QCOMPARE(written, layout);
        if (!goesOn) {
            QCOMPARE(form->document().appliedLayout(), path(QStringLiteral("site.frm")));
            QCOMPARE(box(26, BoxColumn::Before)->text(), QStringLiteral("Version: "));
            QVERIFY(form->document().layoutUnsaved());
            if (command == QLatin1String("close"))
                QVERIFY(form->isVisible());
        } else if (command == QLatin1String("apply")) {
            QCOMPARE(box(26, BoxColumn::Before)->text(), QStringLiteral("V: "));
            QVERIFY(!form->document().layoutUnsaved());
        } else if (command == QLatin1String("close")) {
            QVERIFY(!form->isVisible());
        } else {
            QVERIFY(form->document().appliedLayout().isEmpty());
        }
    }

    // A form cut at a line end opens as it is; the status bar says how many lines it holds.
    void aShortFormIsToldInTheStatusBar() {
        QByteArray bytes = "\"Nr.\",\"\",\"B\",\"T\",\"A\"\r\n";
        for (int key = 1; key <= 39; ++key)
            bytes += QStringLiteral("\"%1\",\"L\",\"\",\"fact %1\",\"\"\r\n").arg(key).toUtf8();
        QVERIFY(putFile(path(QStringLiteral("cut.frm")), bytes));
        auto *bar = form->findChild<TcwStatusBar *>(QStringLiteral("cwStatusBar1"));
        m_services->answerNext(path(QStringLiteral("cut.frm")));
        QVERIFY(click("OpenFile_SB"));
        QCOMPARE(m_services->errorCount(), 0);
        QCOMPARE(box(39, BoxColumn::Text)->text(), QStringLiteral("fact 39"));
        QCOMPARE(bar->message(), QStringLiteral("cut.frm holds 39 of the 81 lines."));
        QVERIFY(click("New_SB"));
        QCOMPARE(bar->message(), QString());
    }

    void statusBarShowsTheHintUnderTheMouse() {
        QToolButton *newButton = button("New_SB");
        QTest::mouseMove(newButton, newButton->rect().center());
        QCoreApplication::processEvents();
        auto *bar = form->findChild<TcwStatusBar *>(QStringLiteral("cwStatusBar1"));
        QVERIFY(bar);
        QTRY_COMPARE_WITH_TIMEOUT(bar->StatusPanel->TextPanel->caption(),
                                  QStringLiteral(" New File"), 1000);
        QVERIFY(!bar->Visible_Caps());
        QVERIFY(bar->Visible_Time());
    }

    // The row of the list that names a line and a problem; nullptr when there is none.
    QTreeWidgetItem *problemRow(const QString &line, const QString &problem) const {
        ProblemsDialog *dialog = form->problemsDialog();
        if (!dialog)
            return nullptr;
        QTreeWidget *list = dialog->list();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            if (item->text(0) == line && item->text(2) == problem)
                return item;
        }
        return nullptr;
    }

    // The list of problems opens from the toolbar beside the window; Enter on a row shows the
    // line's page with its box focused and its text selected, and a double-click does the same.
    // The list follows what is typed.
    void problemListGoesToTheBox() {
        typeInto(box(29, BoxColumn::Text), QStringLiteral("{{Nope}} of memory"));
        QVERIFY(pickTab(T_Form1::LineOrderPage));
        QVERIFY(click("Problems_SB"));
        ProblemsDialog *dialog = form->problemsDialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QTreeWidgetItem *row = problemRow(QStringLiteral("Application, Requirements"),
                                          QStringLiteral("{{Nope}} names no line."));
        QVERIFY(row);
        QCOMPARE(row->text(3), QStringLiteral("Name a line by its name or number between the "
                                              "braces, e.g. {{AppName}}."));
        dialog->list()->setCurrentItem(row);
        QTest::keyClick(dialog->list(), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(form->PageControl1()->currentIndex(), 2);
        QLineEdit *requirements = box(29, BoxColumn::Text);
        QCOMPARE(QApplication::focusWidget(), requirements);
        QCOMPARE(requirements->selectedText(), QStringLiteral("{{Nope}} of memory"));
        // Esc in the box goes back to the text it held when it was reached from the list.
        QTest::keyClicks(requirements, QStringLiteral("4 GB"));
        QTest::keyClick(requirements, Qt::Key_Escape);
        QCOMPARE(requirements->text(), QStringLiteral("{{Nope}} of memory"));

        // Mended, the row goes.
        requirements->setText(QStringLiteral("{{AppName}} of memory"));
        QTRY_VERIFY(!problemRow(QStringLiteral("Application, Requirements"),
                                QStringLiteral("{{Nope}} names no line.")));

        // A PAD element no line feeds yet goes to the category box of a free line.
        QTreeWidgetItem *free = problemRow(QStringLiteral("Another [1], a free line (row 1)"),
                                           QStringLiteral("City_Town: required, missing."));
        QVERIFY(free);
        QTreeWidget *list = dialog->list();
        const QPoint centre = list->visualItemRect(free).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(form->PageControl1()->currentIndex(), 5);
        QCOMPARE(QApplication::focusWidget(), box(58, BoxColumn::Category));
        QCOMPARE(box(58, BoxColumn::Category)->selectedText(), QStringLiteral("???"));
    }

    // The list never stays over the box it goes to: F8 and Enter on a row leave the focused box
    // free, and the list keeps its place when closed and shown again.
    void problemListKeepsClearOfTheBoxItGoesTo() {
        typeInto(box(29, BoxColumn::Text), QStringLiteral("{{Nope}} of memory"));
        QTest::keyClick(box(29, BoxColumn::Text), Qt::Key_F8);
        ProblemsDialog *dialog = form->problemsDialog();
        QVERIFY(dialog && dialog->isVisible());
        QTreeWidgetItem *row = problemRow(QStringLiteral("Application, Requirements"),
                                          QStringLiteral("{{Nope}} names no line."));
        QVERIFY(row);
        dialog->list()->setCurrentItem(row);
        QTest::keyClick(dialog->list(), Qt::Key_Return);
        QLineEdit *requirements = box(29, BoxColumn::Text);
        QCOMPARE(QApplication::focusWidget(), requirements);
        const QRect boxOnScreen(requirements->mapToGlobal(QPoint(0, 0)), requirements->size());
        QVERIFY2(!dialog->frameGeometry().intersects(boxOnScreen),
                 qPrintable(QStringLiteral("list %1,%2 %3x%4 over the box at %5,%6")
                                .arg(dialog->frameGeometry().x())
                                .arg(dialog->frameGeometry().y())
                                .arg(dialog->width())
                                .arg(dialog->height())
                                .arg(boxOnScreen.x())
                                .arg(boxOnScreen.y())));
        const QRect place = dialog->frameGeometry();
        QTest::keyClick(dialog->list(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
        QTest::keyClick(requirements, Qt::Key_F8);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->frameGeometry(), place);
    }

    // F8 opens the list from a box, and it lists a release's lines still holding the version
    // before.
    void problemListByItsKeyAfterARelease() {
        box(26, BoxColumn::Text)->setText(QStringLiteral("1.0"));
        box(51, BoxColumn::Text)->setText(QStringLiteral("Now in 1.0"));
        // What a release leaves: the new version, and the one it replaced.
        form->document().setText(26, BoxColumn::Text, QStringLiteral("1.1"));
        form->document().setVersionBefore(QStringLiteral("1.0"));
        box(1, BoxColumn::Text)->setFocus();
        QTest::keyClick(box(1, BoxColumn::Text), Qt::Key_F8);
        QVERIFY(form->problemsDialog() && form->problemsDialog()->isVisible());
        QVERIFY(problemRow(QStringLiteral("Description, Short Description"),
                           QStringLiteral("It still holds the version before, 1.0.")));
    }

    // A line whose PAD element takes a value from a list offers the values that start with what
    // is typed, all of them on Alt+Down; a pick takes the value typed (in a list of several,
    // the one after the last ",").
    void listValuedLineOffersItsValues() {
        QVERIFY(pickTab(2));
        QLineEdit *type = box(30, BoxColumn::Text);
        ValueCompleter *values = type->findChild<ValueCompleter *>();
        QVERIFY(values);
        QAbstractItemView *popup = values->completer()->popup();
        typeInto(type, QStringLiteral("fr"));
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(values->completer()->completionCount(), 1);
        QCOMPARE(values->completer()->currentCompletion(), QStringLiteral("Freeware"));
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(type->text(), QStringLiteral("Freeware"));
        QCOMPARE(form->document().text(30, BoxColumn::Text), QStringLiteral("Freeware"));

        // Alt+Down lists them all, the one typed current.
        QTest::keyClick(type, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->model()->rowCount(), 6);
        QCOMPARE(popup->currentIndex().data().toString(), QStringLiteral("Freeware"));
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(type->text(), QStringLiteral("Freeware"));

        // Platforms: several values.
        QLineEdit *platforms = box(27, BoxColumn::Text);
        ValueCompleter *systems = platforms->findChild<ValueCompleter *>();
        QVERIFY(systems);
        typeInto(platforms, QStringLiteral("Linux,mac o"));
        QAbstractItemView *systemsPopup = systems->completer()->popup();
        QTRY_VERIFY(systemsPopup->isVisible());
        QCOMPARE(systems->completer()->currentCompletion(), QStringLiteral("Mac OS X"));
        QTest::keyClick(systemsPopup, Qt::Key_Down);
        QTest::keyClick(systemsPopup, Qt::Key_Return);
        QCOMPARE(platforms->text(), QStringLiteral("Linux,Mac OS X"));

        // A free text line offers nothing; a line of page "Another" named for a list does.
        QVERIFY(!box(25, BoxColumn::Text)->findChild<ValueCompleter *>());
        box(60, BoxColumn::Category)->setText(QStringLiteral("Languages"));
        ValueCompleter *languages = box(60, BoxColumn::Text)->findChild<ValueCompleter *>();
        QVERIFY(languages);
        QCOMPARE(languages->values().value(0), QStringLiteral("Abkhazian"));
        box(60, BoxColumn::Category)->setText(QStringLiteral("Notes"));
        QVERIFY(languages->values().isEmpty());
    }

    // An export that leaves placeholders as typed names each once with its line, as a warning,
    // and its box leads on to the list of problems.
    void exportReportsPlaceholdersWithTheirLines() {
        typeInto(box(29, BoxColumn::Text), QStringLiteral("{{Nope}}"));
        box(29, BoxColumn::After)->setText(QStringLiteral("{{Nope}};"));
        m_services->answerNext(path(QStringLiteral("out.txt")));
        m_services->leadOnFromReport();
        QVERIFY(click("Export_SB"));
        const QString text = m_services->lastBox().text;
        const QMessageBox::Icon icon = m_services->lastBox().icon;
        // The preview names them under its text.
        QVERIFY(form->previewNote()->isVisible());
        QCOMPARE(form->previewNote()->text(),
                 QStringLiteral("Left as typed: Application, Requirements: {{Nope}} names no line."
                                "  Application, Requirements, after text: {{Nope}} names no "
                                "line.  (F8 lists every problem)"));
        QCOMPARE(form->Preview_RE()->geometry().bottom() + 1, form->previewNote()->y());
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(text, QStringLiteral("Placeholders left as typed:\n"
                                      "Application, Requirements: {{Nope}} names no line.\n"
                                      "Application, Requirements, after text: {{Nope}} names no "
                                      "line."));
        QVERIFY(form->problemsDialog() && form->problemsDialog()->isVisible());

        // Mended, the note goes and the preview takes its whole page again.
        box(29, BoxColumn::Text)->setText(QStringLiteral("4 GB"));
        box(29, BoxColumn::After)->setText(QStringLiteral(";"));
        QVERIFY(click("Preview_SB"));
        QVERIFY(!form->previewNote()->isVisible());
        QCOMPARE(form->Preview_RE()->size(),
                 form->PageControl1()->widget(T_Form1::PreviewPage)->size());
    }

    // The open form changed on disk with nothing unsaved in the window: read again, no question,
    // and the status bar says so. The watcher keeps both files, also once they were replaced.
    void changeOnDiskWithNothingUnsavedIsReadAgain_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("written in place") << QStringLiteral("in place");
        QTest::newRow("replaced by a rename") << QStringLiteral("rename");
        QTest::newRow("the category file alone") << QStringLiteral("categories");
    }
    void changeOnDiskWithNothingUnsavedIsReadAgain() {
        QFETCH(QString, how);
        QVERIFY(saveFacts());
        const QStringList watched{path(QStringLiteral("facts.frm")),
                                  path(QStringLiteral("facts.col"))};
        QCOMPARE(m_services->fileWatcher()->watched(), watched);
        QString changed = path(QStringLiteral("facts.frm"));
        if (how == QLatin1String("categories")) {
            changed = path(QStringLiteral("facts.col"));
            QVERIFY(putFile(changed, "Shade\r\n"));
        } else {
            QVERIFY(changeFactsOutside(how == QLatin1String("rename")));
        }
        m_services->fileWatcher()->change(changed);
        QCOMPARE(m_services->boxCount(), 0);
        const bool categories = how == QLatin1String("categories");
        QCOMPARE(box(1, BoxColumn::Text)->text(),
                 categories ? QStringLiteral("Acme") : QStringLiteral("Outside Ltd"));
        QCOMPARE(box(58, BoxColumn::Category)->text(),
                 categories ? QStringLiteral("Shade") : QStringLiteral("Colour"));
        QCOMPARE(statusMessage(),
                 QStringLiteral("facts.frm was changed on disk and has been read again."));
        QVERIFY(!form->hasUnsavedChanges());
        QCOMPARE(m_services->fileWatcher()->watched(), watched);
        // A signal for what was read already does nothing.
        form->statusBar()->showMessage(QString());
        m_services->fileWatcher()->change(changed);
        QCOMPARE(statusMessage(), QString());
        QCOMPARE(m_services->errorCount(), 0);
    }

    // With unsaved text the author is asked at once (No is the default): Yes reads the file
    // again, No keeps the window's text, and the same change is not asked about twice.
    void changeOnDiskWithUnsavedTextAsks_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the window's text") << false;
        QTest::newRow("Yes reads the file again") << true;
    }
    void changeOnDiskWithUnsavedTextAsks() {
        QFETCH(bool, yes);
        QVERIFY(saveFacts());
        typeInto(box(2, BoxColumn::Text), QStringLiteral("typed"));
        QVERIFY(changeFactsOutside());
        {
            m_services->answerQuestion(yes ? QMessageBox::Yes : QMessageBox::No);
            m_services->fileWatcher()->change(path(QStringLiteral("facts.frm")));
            QCOMPARE(m_services->boxCount(), 1);
            const AskedBox answer = m_services->lastBox();
            QCOMPARE(answer.text, QStringLiteral("facts.frm was changed on disk. Read it again "
                                                 "and lose the changes made here?"));
            QCOMPARE(answer.caption, QStringLiteral("Changed on Disk – Velmora"));
            QVERIFY(answer.defaultIsNo());
        }
        QCOMPARE(box(1, BoxColumn::Text)->text(),
                 yes ? QStringLiteral("Outside Ltd") : QStringLiteral("Acme"));
        QCOMPARE(box(2, BoxColumn::Text)->text(), yes ? QString() : QStringLiteral("typed"));
        QCOMPARE(form->hasUnsavedChanges(), !yes);
        m_services->fileWatcher()->change(path(QStringLiteral("facts.col")));
        QCOMPARE(m_services->boxCount(), 1);
    }

    // Every save over the open form's name checks the file first: changed outside since it was
    // read, it asks, and No or Esc leaves the file as it is on disk. Saving to another name and
    // the autosave never ask.
    void saveAfterAChangeOnDiskAsks_data() {
        QTest::addColumn<QString>("save");
        QTest::addColumn<int>("answer"); // a button, or Qt::Key_Escape
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::newRow("Ctrl+S, No")
            << QStringLiteral("ctrl+s") << int(QMessageBox::No) << true << false;
        QTest::newRow("Ctrl+S, Esc")
            << QStringLiteral("ctrl+s") << int(Qt::Key_Escape) << true << false;
        QTest::newRow("Ctrl+S, Yes")
            << QStringLiteral("ctrl+s") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("Save File onto the same name, No")
            << QStringLiteral("facts.frm") << int(QMessageBox::No) << true << false;
        QTest::newRow("Save File onto another name")
            << QStringLiteral("other.frm") << int(QMessageBox::No) << false << false;
        QTest::newRow("the autosave")
            << QStringLiteral("tick") << int(QMessageBox::No) << false << false;
    }
    void saveAfterAChangeOnDiskAsks() {
        QFETCH(QString, save);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        QVERIFY(saveFacts());
        typeInto(box(2, BoxColumn::Text), QStringLiteral("typed"));
        // The watcher said nothing (a change it missed): the save looks for itself.
        QVERIFY(changeFactsOutside());
        const QByteArray outside = readOrEmpty(path(QStringLiteral("facts.frm")));
        if (asked && answer == Qt::Key_Escape)
            m_services->answerEscape();
        else if (asked)
            m_services->answerQuestion(QMessageBox::StandardButton(answer));
        if (save == QLatin1String("ctrl+s")) {
            QTest::keyClick(box(2, BoxColumn::Text), Qt::Key_S, Qt::ControlModifier);
        } else if (save == QLatin1String("tick")) {
            form->TimerDeAutoSaveTimer();
            QVERIFY(readOrEmpty(form->lastFileName()).contains("\"typed\""));
        } else {
            m_services->answerNext(path(save));
            QVERIFY(click("SaveFile_SB"));
        }
        QCOMPARE(m_services->boxCount(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(m_services->lastBox().text,
                     QStringLiteral("facts.frm was changed on disk since it was read here. "
                                    "Write over that change?"));
        const QByteArray now = readOrEmpty(path(QStringLiteral("facts.frm")));
        QCOMPARE(now == outside, !written);
        QCOMPARE(now.contains("\"typed\""), written);
        QCOMPARE(form->hasUnsavedChanges(), !written && save != QLatin1String("other.frm"));
        if (!written)
            return;
        // Written, the file is the form's own again: the next save asks nothing.
        QTest::keyClick(box(2, BoxColumn::Text), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_services->boxCount(), 1);
    }

    // A form removed from the disk is told; the window keeps its text and Save writes it again.
    void removedFormIsToldAndWrittenAgain() {
        QVERIFY(saveFacts());
        QVERIFY(QFile::remove(path(QStringLiteral("facts.frm"))));
        m_services->fileWatcher()->change(path(QStringLiteral("facts.frm")));
        QCOMPARE(statusMessage(),
                 QStringLiteral("facts.frm was removed from the disk; Save File writes it again."));
        QCOMPARE(box(1, BoxColumn::Text)->text(), QStringLiteral("Acme"));
        QTest::keyClick(box(1, BoxColumn::Text), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_services->boxCount(), 0);
        QVERIFY(readOrEmpty(path(QStringLiteral("facts.frm"))).contains("\"Acme\""));
    }

    // Two windows from one folder keep their own autosaves; once both have ended, Open Last File
    // opens the newer and names the other.
    void twoWindowsKeepTheirOwnAutosaves() {
        auto second = std::make_unique<ProgramWindows>(m_services->services());
        T_Form1 *other = second->form1.get();
        QCOMPARE(form->lastFileName(), path(QStringLiteral("LastFile.frm")));
        QCOMPARE(other->lastFileName(), path(QStringLiteral("LastFile-2.frm")));
        typeInto(box(1, BoxColumn::Text), QStringLiteral("first window"));
        other->lineEdit(1, BoxColumn::Text)->setText(QStringLiteral("second window"));
        // A running window's autosave is not another's to open.
        other->TimerDeAutoSaveTimer();
        form->TimerDeAutoSaveTimer();
        // Asked about its unsaved work, the author keeps it.
        m_services->answerQuestion(QMessageBox::Cancel);
        other->LastFile_SBClick();
        QCOMPARE(other->lineEdit(1, BoxColumn::Text)->text(), QStringLiteral("second window"));
        QCOMPARE(other->lastFileName(), path(QStringLiteral("LastFile-2.frm")));
        form->close();
        other->close();
        second.reset();
        QVERIFY(readOrEmpty(path(QStringLiteral("LastFile.frm"))).contains("\"first window\""));
        QVERIFY(readOrEmpty(path(QStringLiteral("LastFile-2.frm"))).contains("\"second window\""));
        // The first window's autosave is made the older one.
        QFile first(path(QStringLiteral("LastFile.frm")));
        QVERIFY(first.open(QIODevice::ReadWrite));
        QVERIFY(first.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                  QFileDevice::FileModificationTime));
        first.close();

        QVERIFY(start());
        QCOMPARE(form->lastFileName(), path(QStringLiteral("LastFile.frm")));
        QVERIFY(click("LastFile_SB"));
        QCOMPARE(box(1, BoxColumn::Text)->text(), QStringLiteral("second window"));
        QCOMPARE(statusMessage(), QStringLiteral("Opened LastFile-2.frm, the newest of 2 "
                                                 "autosaves; the others: LastFile.frm."));
        // The work read goes on being kept where it was: the other autosave stays as it is.
        QCOMPARE(form->lastFileName(), path(QStringLiteral("LastFile-2.frm")));
        typeInto(box(2, BoxColumn::Text), QStringLiteral("more"));
        form->TimerDeAutoSaveTimer();
        QVERIFY(readOrEmpty(path(QStringLiteral("LastFile-2.frm"))).contains("\"more\""));
        QVERIFY(readOrEmpty(path(QStringLiteral("LastFile.frm"))).contains("\"first window\""));
    }

    // A second window that has made no autosave of its own does not open the first's, and says
    // why in the author's words.
    void lastFileOfAWindowStillOpenIsNamedSo() {
        typeInto(box(1, BoxColumn::Text), QStringLiteral("first window"));
        form->TimerDeAutoSaveTimer();
        auto second = std::make_unique<ProgramWindows>(m_services->services());
        T_Form1 *other = second->form1.get();
        QTest::mouseClick(other->findChild<QToolButton *>(QStringLiteral("LastFile_SB")),
                          Qt::LeftButton);
        QCOMPARE(m_services->lastError(),
                 QStringLiteral("The last autosave belongs to a Velmora window that is still "
                                "open; this window has made none of its own yet."));
        QCOMPARE(other->lineEdit(1, BoxColumn::Text)->text(),
                 FieldCatalogue::defaultText(1, BoxColumn::Text));
    }

    // Open Last File of a form changed on disk after the autosave: asked, Yes opens the form as
    // it is now, No keeps the autosave's work.
    void lastFileOfAFormChangedSinceOffersTheForm_data() {
        QTest::addColumn<bool>("openTheForm");
        QTest::newRow("the form as it is now") << true;
        QTest::newRow("the autosave") << false;
    }
    void lastFileOfAFormChangedSinceOffersTheForm() {
        QFETCH(bool, openTheForm);
        QVERIFY(saveFacts());
        typeInto(box(2, BoxColumn::Text), QStringLiteral("in the autosave"));
        form->TimerDeAutoSaveTimer();
        form->close();
        // A script changes the form after the window ended.
        QVERIFY(changeFactsOutside());

        QVERIFY(start());
        m_services->answerQuestion(openTheForm ? QMessageBox::Yes : QMessageBox::No);
        QVERIFY(click("LastFile_SB"));
        QCOMPARE(m_services->lastBox().text,
                 QStringLiteral("facts.frm was changed on disk after this autosave was made. "
                                "Open facts.frm as it is now instead?"));
        QCOMPARE(box(1, BoxColumn::Text)->text(),
                 openTheForm ? QStringLiteral("Outside Ltd") : QStringLiteral("Acme"));
        QCOMPARE(box(2, BoxColumn::Text)->text(),
                 openTheForm ? FieldCatalogue::defaultText(2, BoxColumn::Text)
                             : QStringLiteral("in the autosave"));
    }

    void aboutLinksGoToTheShell() {
        QVERIFY(click("Help_SB"));
        QTest::mouseClick(panel("Panel175"), Qt::LeftButton);
        QTest::mouseClick(panel("Panel181"), Qt::LeftButton);
        QCOMPARE(m_services->openedAddresses(),
                 QStringList({T_Form1::homePageAddress(),
                              QStringLiteral("mailto:") + T_Form1::mailAddress()}));
        const QStringList help = T_Form1::helpText();
        QCOMPARE(help.at(0), QString(53, QLatin1Char('-')));
        QCOMPARE(help.at(16), QStringLiteral("Zorvel Velmora v1.0"));
        QCOMPARE(help.constLast(), QString(53, QLatin1Char('-')));
        // Every key of the window is listed, and F1 tells of layouts, releases and problems.
        const QString all = help.join(QLatin1Char('\n'));
        for (const char *key : {"F8 ", "Ctrl+Shift+O", "F4 ", "Ctrl+R", "Apply Layout",
                                "New Release", "Problems (F8)"})
            QVERIFY2(all.contains(QLatin1String(key)), key);
        for (const QString &line : help)
            QVERIFY2(line.size() <= 53, qPrintable(line));
    }
};

int main(int argc, char **argv) {
    Application app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_mainwindow.moc"
