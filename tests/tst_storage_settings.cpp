/*
 * Checks how window placement and dialog texts are stored in and read back from an INI file. A
 * fake window drives TFormInfo and a map of box texts drives saveDialogTexts() and
 * loadDialogTexts(), both pointed at a temporary folder that init() makes anew. What was stored is
 * then read back through Settings, or through plain QSettings where the names and texts in the
 * file matter. Other tests write the file by hand first, to cover older, damaged or odd content,
 * or make the write fail and check the message and what stayed unchanged.
 */
#include "platform/Errors.h"
#include "storage/DialogTexts.h"
#include "storage/FormInfo.h"
#include "storage/Settings.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include "tests/FileSizeLimit.h"
#endif

using namespace velmora;

namespace {

// A window as TFormInfo sees it, with a log of the changes made to it.
class FakeWindow : public PlacementOwner {
public:
    // The section name used when no FormName is set. The INI texts written by hand below use
    // [_Form1], so the two must change together.
    QString objectName = QStringLiteral("_Form1");
    // The design placement, which stays wherever nothing usable is stored. The expected rectangles
    // below repeat these numbers, for example QRect(256, 167, 696, 300) when just a height of 300
    // is stored.
    int x = 256, y = 167, w = 696, h = 504;
    State windowState = State::Normal;
    // Names of the setters called, in order. A setter logs even when the value stays the same, so
    // the log shows that a placement was applied and not merely that the result looks right.
    QStringList log;
    // The placement values read from the window, in order.
    mutable QStringList reads;

    // Not recorded in reads, so looking up the section name does not disturb the order that the
    // tests compare.
    QString name() const override { return objectName; }
    int left() const override {
        reads << QStringLiteral("Left");
        return x;
    }
    int top() const override {
        reads << QStringLiteral("Top");
        return y;
    }
    int width() const override {
        reads << QStringLiteral("Width");
        return w;
    }
    int height() const override {
        reads << QStringLiteral("Height");
        return h;
    }
    // The comma operator stores the value first and then logs the name, in one statement.
    void setLeft(int v) override { x = v, log << QStringLiteral("Left"); }
    void setTop(int v) override { y = v, log << QStringLiteral("Top"); }
    void setWidth(int v) override { w = v, log << QStringLiteral("Width"); }
    void setHeight(int v) override { h = v, log << QStringLiteral("Height"); }
    State state() const override {
        reads << QStringLiteral("State");
        return windowState;
    }
    void setState(State s) override { windowState = s, log << QStringLiteral("State"); }
};

// The fourteen option text boxes with the texts the dialogs give them at creation.
QMap<QString, QString> creationTexts() {
    // Several of these texts differ on purpose-relevant points from the defaults in
    // firstStartGivesDefaults_data(): "LINUX" against "Linux", "; " against ";", "Install Only"
    // against "Install". That lets a test tell a box that was given its default from one that was
    // not touched. The map sorts by box name, so the storing order has to come from kRows.
    return {{QStringLiteral("L_Edit"), QStringLiteral("LINUX")},
            {QStringLiteral("WNT4_Edit"), QStringLiteral("Windows NT 4")},
            {QStringLiteral("WNT35_Edit"), QStringLiteral("Windows NT 3.5")},
            {QStringLiteral("W2000_Edit"), QStringLiteral("Windows 2000")},
            {QStringLiteral("W98_Edit"), QStringLiteral("Windows 98")},
            {QStringLiteral("W95_Edit"), QStringLiteral("Windows 95")},
            {QStringLiteral("W311_Edit"), QStringLiteral("Windows 3.11")},
            {QStringLiteral("A_Edit"), QStringLiteral("Another")},
            {QStringLiteral("Sep_Edit"), QStringLiteral("; ")},
            {QStringLiteral("Edit1"), QStringLiteral("None")},
            {QStringLiteral("Edit2"), QStringLiteral("Install Only")},
            {QStringLiteral("Edit3"), QStringLiteral("Uninstall Only")},
            {QStringLiteral("Edit4"), QStringLiteral("Install and Uninstall")},
            {QStringLiteral("Edit5"), QStringLiteral("Another")}};
}

// The fourteen option texts in the order they are stored: the box that shows each and the
// value it is stored under.
const std::pair<const char *, const char *> kRows[] = {
    {"L_Edit", "Linux"},     {"WNT4_Edit", "WNT4"},         {"WNT35_Edit", "WNT35"},
    {"W2000_Edit", "W2000"}, {"W98_Edit", "W98"},           {"W95_Edit", "W95"},
    {"W311_Edit", "W311"},   {"A_Edit", "PlatformAnother"}, {"Sep_Edit", "Sep"},
    {"Edit1", "None"},       {"Edit2", "Install"},          {"Edit3", "Uninst"},
    {"Edit4", "All"},        {"Edit5", "Another"}};

// Stands in for the option boxes of the two dialogs. Texts are kept by box name and turned into a
// list in kRows order for storing, then put back by the same index after loading.
struct Boxes {
    QMap<QString, QString> texts = creationTexts();

    // The texts as the two dialogs hand them over, in the order they are stored.
    QStringList inOrder() const {
        // value() returns an empty string for an unknown name, so a box name in kRows that is
        // missing from the map would be stored as an empty text without any error.
        QStringList list;
        for (const auto &row : kRows)
            list << texts.value(QLatin1String(row.first));
        return list;
    }
    void save(const Settings &settings) const { saveDialogTexts(settings, inOrder()); }
    // Loads into the boxes; what was read before a value that cannot be read is kept, as the
    // main window keeps it.
    void load(const Settings &settings) {
        // The list starts with the present texts, so entries that loading does not reach go back
        // into the map as they were.
        QStringList list = inOrder();
        // The guard runs on a normal return and also while an exception leaves load(), so rows
        // read before the failing one still reach the boxes. It indexes kRows with the list's
        // positions, so the list must not grow beyond the rows of that table.
        const auto keep = qScopeGuard([&] {
            for (qsizetype i = 0; i < list.size(); ++i)
                texts[QLatin1String(kRows[i].first)] = list.at(i);
        });
        loadDialogTexts(settings, list);
    }
};

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// of the same name without that ending. Helpers therefore stay outside the slots section, or they
// would be run as tests.
class TestSettings : public QObject {
    Q_OBJECT

private:
    // Owns the folder in which the tests keep their settings; the helpers below dereference it, so
    // they are usable only after init().
    QScopedPointer<QTemporaryDir> m_dir;

    // The program's settings key in this test's folder.
    Settings zorvel() const {
        // Builds a new object on each call, so no test carries a Settings object over from a save
        // to the load that follows it.
        return Settings(QStringLiteral("Zorvel"), QStringLiteral("Velmora"), m_dir->path());
    }
    // A TFormInfo keeps its settings in this test's folder, for a program named Velmora.exe.
    void placeHere(TFormInfo &info, const QString &executable = QStringLiteral("Velmora.exe")) {
        // Has to come before Loaded(), Load() or Save(), which use the folder. The program name
        // matters when AppName is left empty: Tool.exe then leads to Tool.ini.
        info.setSettingsFolder(m_dir->path());
        info.setProgramFileName(executable);
    }

    // Must name the same file as zorvel(): the company as a folder and the program as the file
    // name. readAndWriteOneValue() compares it with Settings::fileName().
    QString iniPath() const { return m_dir->path() + QStringLiteral("/Zorvel/Velmora.ini"); }

    // Stores an INI file as a user or an older program might have left it.
    [[nodiscard]] bool writeIni(const QByteArray &content) {
        // The result is not looked at, because open() fails if the folder is not there and the
        // method then returns false. A short write gives false too. The file is closed on return,
        // so the content is complete before the test reads it.
        QDir().mkpath(m_dir->path() + QStringLiteral("/Zorvel"));
        QFile file(iniPath());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(content) == content.size();
    }

private Q_SLOTS:
    void init() {
        // Replacing the old QTemporaryDir deletes its folder with the files in it. Qt Test calls
        // init() before each data row as well, so a row never sees an INI file left by the one
        // before it.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    void firstStartGivesDefaults_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("expected");
        QTest::newRow("L_Edit") << QStringLiteral("L_Edit") << QStringLiteral("Linux");
        QTest::newRow("WNT4_Edit") << QStringLiteral("WNT4_Edit") << QStringLiteral("Windows NT 4");
        QTest::newRow("WNT35_Edit")
            << QStringLiteral("WNT35_Edit") << QStringLiteral("Windows NT 3.5");
        QTest::newRow("W2000_Edit")
            << QStringLiteral("W2000_Edit") << QStringLiteral("Windows 2000");
        QTest::newRow("W98_Edit") << QStringLiteral("W98_Edit") << QStringLiteral("Windows 98");
        QTest::newRow("W95_Edit") << QStringLiteral("W95_Edit") << QStringLiteral("Windows 95");
        QTest::newRow("W311_Edit") << QStringLiteral("W311_Edit") << QStringLiteral("Windows 3.11");
        QTest::newRow("A_Edit") << QStringLiteral("A_Edit") << QStringLiteral("Another");
        QTest::newRow("Sep_Edit") << QStringLiteral("Sep_Edit") << QStringLiteral(";");
        QTest::newRow("Edit1") << QStringLiteral("Edit1") << QStringLiteral("None");
        QTest::newRow("Edit2") << QStringLiteral("Edit2") << QStringLiteral("Install");
        QTest::newRow("Edit3") << QStringLiteral("Edit3") << QStringLiteral("Uninstall");
        QTest::newRow("Edit4") << QStringLiteral("Edit4")
                               << QStringLiteral("Install and Uninstall");
        QTest::newRow("Edit5") << QStringLiteral("Edit5") << QStringLiteral("Another");
    }
    // The boxes start with their creation texts and must end with the defaults, although there is
    // no file: L_Edit goes from "LINUX" to "Linux" and Sep_Edit from "; " to ";".
    void firstStartGivesDefaults() {
        QFETCH(QString, box);
        QFETCH(QString, expected);
        Boxes boxes;
        boxes.load(zorvel());
        QCOMPARE(boxes.texts.value(box), expected);
        // Reading creates no file.
        QVERIFY(!QFile::exists(iniPath()));
    }

    // With nothing stored, Loaded() still calls the five setters, but with the values the window
    // already has. The log also fixes their order: size before position, and the state last.
    void firstStartKeepsDesignPlacement() {
        FakeWindow window;
        TFormInfo info(window);
        placeHere(info);
        info.setCompany(QStringLiteral("Zorvel"));
        info.Loaded();
        QCOMPARE(QRect(window.x, window.y, window.w, window.h), QRect(256, 167, 696, 504));
        QCOMPARE(window.windowState, PlacementOwner::State::Normal);
        QCOMPARE(window.log, QStringList({QStringLiteral("Width"), QStringLiteral("Height"),
                                          QStringLiteral("Left"), QStringLiteral("Top"),
                                          QStringLiteral("State")}));
    }

    // Placement and texts share one file but use separate sections, so neither save may remove
    // what the other wrote. Reading back with plain QSettings checks the real key names without
    // relying on Settings. Platforms is listed first although it is written second, because the
    // groups come back sorted.
    void closeStoresPlacementAndTexts() {
        FakeWindow window;
        window.x = 10, window.y = 20, window.w = 700, window.h = 510;
        TFormInfo info(window);
        placeHere(info);
        info.setCompany(QStringLiteral("Zorvel"));
        info.setAppName(QStringLiteral("Velmora"));
        info.Save();
        Boxes boxes;
        boxes.save(zorvel());

        QSettings ini(iniPath(), QSettings::IniFormat);
        QCOMPARE(ini.childGroups(),
                 QStringList({QStringLiteral("Platforms"), QStringLiteral("_Form1")}));
        ini.beginGroup(QStringLiteral("_Form1"));
        // The exact count catches a stray key that the comparisons of single values below would
        // not notice.
        QCOMPARE(ini.childKeys().size(), 5);
        QCOMPARE(ini.value("WindowState").toString(), QStringLiteral("1"));
        QCOMPARE(ini.value("Left").toString(), QStringLiteral("10"));
        QCOMPARE(ini.value("Top").toString(), QStringLiteral("20"));
        QCOMPARE(ini.value("Width").toString(), QStringLiteral("700"));
        QCOMPARE(ini.value("Height").toString(), QStringLiteral("510"));
        ini.endGroup();
        ini.beginGroup(QStringLiteral("Platforms"));
        // The thirteen names, and the platform dialog's own "Another".
        QCOMPARE(ini.childKeys().size(), 14);
        // The creation text "Uninstall Only" must be in the file, not the default "Uninstall";
        // saving puts down what the box shows.
        QCOMPARE(ini.value("Uninst").toString(), QStringLiteral("Uninstall Only"));
        for (const auto &row : kRows)
            QCOMPARE(ini.value(QLatin1String(row.second)).toString(),
                     boxes.texts.value(QLatin1String(row.first)));
    }

    // "1" only for a window in its normal state; minimised and maximised both store "0".
    void storedWindowState_data() {
        // The state travels as an int and is cast back in the test, so the enum needs no metatype
        // declaration.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("stored");
        QTest::newRow("normal") << int(PlacementOwner::State::Normal) << QStringLiteral("1");
        QTest::newRow("minimised") << int(PlacementOwner::State::Minimized) << QStringLiteral("0");
        QTest::newRow("maximised") << int(PlacementOwner::State::Maximized) << QStringLiteral("0");
    }
    void storedWindowState() {
        QFETCH(int, state);
        QFETCH(QString, stored);
        FakeWindow window;
        window.windowState = PlacementOwner::State(state);
        TFormInfo info(window);
        placeHere(info);
        info.setCompany(QStringLiteral("Zorvel"));
        info.setAppName(QStringLiteral("Velmora"));
        info.Save();
        QCOMPARE(zorvel().read(QStringLiteral("_Form1"), QStringLiteral("WindowState")), stored);
        // Written first, then the four numbers in their order.
        QCOMPARE(window.reads, QStringList({QStringLiteral("State"), QStringLiteral("Top"),
                                            QStringLiteral("Left"), QStringLiteral("Width"),
                                            QStringLiteral("Height")}));
    }

    // An emptied text counts as not set, so W98_Edit comes back as "Windows 98". The other rows
    // are texts that the INI format could alter: blanks at the ends, commas, which QSettings reads
    // as a list when unquoted, and a leading at sign, which it uses to mark typed values.
    void textsSurviveRestart_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterRestart");
        QTest::newRow("emptied text gets its default")
            << QStringLiteral("W98_Edit") << QStringLiteral("") << QStringLiteral("Windows 98");
        QTest::newRow("emptied separator")
            << QStringLiteral("Sep_Edit") << QStringLiteral("") << QStringLiteral(";");
        QTest::newRow("separator keeps its blank")
            << QStringLiteral("Sep_Edit") << QStringLiteral("; ") << QStringLiteral("; ");
        QTest::newRow("blanks around")
            << QStringLiteral("Edit1") << QStringLiteral("  none  ") << QStringLiteral("  none  ");
        QTest::newRow("commas are no list")
            << QStringLiteral("W95_Edit") << QStringLiteral("Win 95, 98")
            << QStringLiteral("Win 95, 98");
        QTest::newRow("leading at sign")
            << QStringLiteral("L_Edit") << QStringLiteral("@Variant(x)")
            << QStringLiteral("@Variant(x)");
        QTest::newRow("platform Another")
            << QStringLiteral("A_Edit") << QStringLiteral("Other OS") << QStringLiteral("Other OS");
        QTest::newRow("install Another") << QStringLiteral("Edit5") << QStringLiteral("Other way")
                                         << QStringLiteral("Other way");
    }
    // The changed box is compared with the expected text, and the two "Another" boxes with what
    // was saved. With A_Edit set to "Other OS", Edit5 must still be "Another", which fails if both
    // go to one key.
    void textsSurviveRestart() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, afterRestart);
        Boxes before;
        before.texts[box] = typed;
        before.save(zorvel());
        Boxes after;
        after.load(zorvel());
        QCOMPARE(after.texts.value(box), afterRestart);
        // The two "Another" texts no longer overwrite each other.
        QCOMPARE(after.texts.value(QStringLiteral("A_Edit")),
                 before.texts.value(QStringLiteral("A_Edit")));
        QCOMPARE(after.texts.value(QStringLiteral("Edit5")),
                 before.texts.value(QStringLiteral("Edit5")));
    }

    // The platform text takes the shared value only when PlatformAnother is absent. If that key
    // exists but is empty, the default applies instead: Another=Mine with an empty PlatformAnother
    // gives "Another" for the platform, not "Mine".
    void olderSharedAnother_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("platformAnother");
        QTest::addColumn<QString>("installAnother");
        QTest::newRow("only the shared value")
            << QByteArray("[Platforms]\nAnother=Shared\n") << QStringLiteral("Shared")
            << QStringLiteral("Shared");
        QTest::newRow("both values") << QByteArray("[Platforms]\nAnother=Mine\nPlatformAnother=P\n")
                                     << QStringLiteral("P") << QStringLiteral("Mine");
        QTest::newRow("own value emptied")
            << QByteArray("[Platforms]\nAnother=Mine\nPlatformAnother=\n")
            << QStringLiteral("Another") << QStringLiteral("Mine");
        QTest::newRow("shared value emptied")
            << QByteArray("[Platforms]\nAnother=\n") << QStringLiteral("Another")
            << QStringLiteral("Another");
    }
    void olderSharedAnother() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, platformAnother);
        QFETCH(QString, installAnother);
        QVERIFY(writeIni(ini));
        Boxes boxes;
        boxes.load(zorvel());
        QCOMPARE(boxes.texts.value(QStringLiteral("A_Edit")), platformAnother);
        QCOMPARE(boxes.texts.value(QStringLiteral("Edit5")), installAnother);
    }

    // A stored zero in any spelling means maximised, another number means normal, and text that is
    // no number leaves the design state. Since a minimised window is stored as "0", it comes back
    // maximised.
    void windowState_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("designState");
        QTest::addColumn<int>("expected");
        const int normal = int(PlacementOwner::State::Normal);
        const int maximized = int(PlacementOwner::State::Maximized);
        QTest::newRow("0") << QByteArray("0") << normal << maximized;
        QTest::newRow("00") << QByteArray("00") << normal << maximized;
        QTest::newRow("-0") << QByteArray("-0") << normal << maximized;
        QTest::newRow("hex $0") << QByteArray("$0") << normal << maximized;
        QTest::newRow("1") << QByteArray("1") << maximized << normal;
        QTest::newRow("7") << QByteArray("7") << maximized << normal;
        QTest::newRow("-3") << QByteArray("-3") << maximized << normal;
        QTest::newRow("not a number") << QByteArray("yes") << normal << normal;
        // The quotes keep the blank through INI parsing, so the value really is a zero followed by
        // a blank, which does not count as a number.
        QTest::newRow("trailing blank") << QByteArray("\"0 \"") << normal << normal;
        QTest::newRow("empty") << QByteArray("") << normal << normal;
        QTest::newRow("not a number, design maximised")
            << QByteArray("x") << maximized << maximized;
        // The unquoted comma makes QSettings return a list instead of a string. For placement such
        // a value is ignored, whereas a dialog text of the wrong type raises an error.
        QTest::newRow("a list") << QByteArray("0, 0") << normal << normal;
    }
    // Rows with a usable number start from the opposite state, so a load that did nothing would
    // fail them. No FormName is set, so the section is found through the window's own name,
    // _Form1.
    void windowState() {
        QFETCH(QByteArray, stored);
        QFETCH(int, designState);
        QFETCH(int, expected);
        QVERIFY(writeIni("[_Form1]\nWindowState=" + stored + "\n"));
        FakeWindow window;
        window.windowState = PlacementOwner::State(designState);
        TFormInfo info(window);
        placeHere(info);
        info.setCompany(QStringLiteral("Zorvel"));
        info.setAppName(QStringLiteral("Velmora"));
        info.Load();
        QCOMPARE(int(window.windowState), expected);
    }

    // A number that is missing or unreadable leaves just its own field at the design value. "7OO"
    // is written with letters, so the width stays 696 while the height after it still becomes 300.
    // Negative positions such as -4 are accepted.
    void eachNumberStandsAlone_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("height only") << QByteArray("Height=300\n") << QRect(256, 167, 696, 300);
        QTest::newRow("width not a number")
            << QByteArray("Width=7OO\nHeight=300\n") << QRect(256, 167, 696, 300);
        QTest::newRow("all four") << QByteArray("Left=-4\nTop=0\nWidth=800\nHeight=600\n")
                                  << QRect(-4, 0, 800, 600);
        QTest::newRow("position only") << QByteArray("Left=5\nTop=6\n") << QRect(5, 6, 696, 504);
        // The digits alone would be a valid width, but QSettings returns a byte array here and not
        // a string, so the width stays 696. Top is still read.
        QTest::newRow("byte array width")
            << QByteArray("Width=@ByteArray(800)\nTop=1\n") << QRect(256, 1, 696, 504);
    }
    void eachNumberStandsAlone() {
        QFETCH(QByteArray, ini);
        QFETCH(QRect, expected);
        QVERIFY(writeIni("[_Form1]\n" + ini));
        FakeWindow window;
        TFormInfo info(window);
        placeHere(info);
        info.setCompany(QStringLiteral("Zorvel"));
        info.setAppName(QStringLiteral("Velmora"));
        info.Load();
        QCOMPARE(QRect(window.x, window.y, window.w, window.h), expected);
    }

    // Empty names are replaced: the section by the window's name, the company by "MyCompany", the
    // program by the executable's name without its last four characters. Tool.exe gives Tool,
    // while a.go leaves nothing, so the file is named after the company and lies directly in the
    // settings folder.
    void keyNamesFallBack_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("section");
        QTest::newRow("Tool.exe") << QStringLiteral("Tool.exe") << QStringLiteral("Zorvel")
                                  << QStringLiteral("_Form1") << QStringLiteral("Zorvel/Tool.ini")
                                  << QStringLiteral("_Form1");
        QTest::newRow("empty FormName")
            << QStringLiteral("Tool.exe") << QStringLiteral("Zorvel") << QStringLiteral("")
            << QStringLiteral("Zorvel/Tool.ini") << QStringLiteral("MainWindow");
        QTest::newRow("empty Company")
            << QStringLiteral("Tool.exe") << QStringLiteral("") << QStringLiteral("F")
            << QStringLiteral("MyCompany/Tool.ini") << QStringLiteral("F");
        QTest::newRow("four characters")
            << QStringLiteral("a.go") << QStringLiteral("Zorvel") << QStringLiteral("F")
            << QStringLiteral("Zorvel.ini") << QStringLiteral("F");
    }
    void keyNamesFallBack() {
        QFETCH(QString, executable);
        QFETCH(QString, company);
        QFETCH(QString, formName);
        QFETCH(QString, file);
        QFETCH(QString, section);
        FakeWindow window;
        window.objectName = QStringLiteral("MainWindow");
        TFormInfo info(window);
        placeHere(info, executable);
        info.setCompany(company);
        info.setFormName(formName);
        // The program name must still be empty here, otherwise Save() would not have to derive it
        // from the executable.
        QCOMPARE(info.AppName(), QString());
        info.Save();
        QSettings ini(m_dir->path() + QLatin1Char('/') + file, QSettings::IniFormat);
        // Finding the section in the expected file proves the company, program and form names
        // together; a wrong one would leave this list empty or different.
        QCOMPARE(ini.childGroups(), QStringList({section}));
        // The names found stay for the rest of the run.
        QCOMPARE(info.FormName(), section);
        QVERIFY(!info.Company().isEmpty());
    }

    void refusedWrite_data() {
        QTest::addColumn<bool>("placement");
        QTest::addColumn<QString>("message");
        QTest::newRow("placement") << true << QStringLiteral("Failed to create key _Form1");
        QTest::newRow("dialog texts") << false << QStringLiteral("Failed to create key Platforms");
    }
    // Covers both ways of saving with the same obstacle. The window and the boxes are declared
    // outside the try block so that what was read can still be checked after the exception.
    void refusedWrite() {
        QFETCH(bool, placement);
        QFETCH(QString, message);
        // A regular file where the company folder should be: no settings file can be made.
        QFile blocker(m_dir->path() + QStringLiteral("/Zorvel"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Boxes boxes;
        FakeWindow window;
        try {
            if (placement) {
                TFormInfo info(window);
                placeHere(info);
                info.setCompany(QStringLiteral("Zorvel"));
                info.setAppName(QStringLiteral("Velmora"));
                info.Save();
            } else {
                boxes.save(zorvel());
            }
            // Reached only if no exception came. QFAIL records the failure and leaves the
            // function, so the checks below do not run on a write that went through.
            QFAIL("the write was not refused");
        } catch (const SettingsError &e) {
            QCOMPARE(e.message(), message);
        }
        // The first refused write ends the run: nothing after it is even read.
        QCOMPARE(window.reads, placement ? QStringList{QStringLiteral("State")} : QStringList());
        // Reads of such a location are no error: the defaults apply.
        QCOMPARE(zorvel().read(QStringLiteral("Platforms"), QStringLiteral("Linux")),
                 QStringLiteral(""));
    }

#ifdef Q_OS_UNIX
    // The section already exists, so the refusal is reported for the value W98 and not as a key
    // that could not be created. The old content has to survive the failed write.
    void refusedValueInExistingSection() {
        QVERIFY(writeIni("[Platforms]\nLinux=L\n"));
        // A file size limit refuses the longer file even to root.
        QString message;
        {
            // The 200 characters written below exceed the limit of 64 by themselves. The inner
            // block lifts the limit before the results are checked, so it covers the write and not
            // the test's own later work.
            const testing::FileSizeLimit limit(64);
            QVERIFY(limit.active());
            try {
                zorvel().write(QStringLiteral("Platforms"), QStringLiteral("W98"),
                               QString(200, QLatin1Char('x')));
            } catch (const SettingsError &e) {
                // The message is kept for a check after the block. If nothing is thrown it stays
                // empty, and the comparison below then fails.
                message = e.message();
            }
        }
        QCOMPARE(message, QStringLiteral("Failed to set data for 'W98'"));
        QCOMPARE(zorvel().read(QStringLiteral("Platforms"), QStringLiteral("Linux")),
                 QStringLiteral("L"));
    }
#endif

    // QSettings turns these spellings into something other than a plain string: the comma makes a
    // list and the at sign introduces a typed value. A dialog text has to be a string, so loading
    // must refuse them.
    void valueOfWrongType_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("list") << QByteArray("Windows, 2000");
        QTest::newRow("byte array") << QByteArray("@ByteArray(Windows 2000)");
        QTest::newRow("variant") << QByteArray("@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)");
        QTest::newRow("invalid") << QByteArray("@Invalid()");
    }
    // W2000 is the fourth row in kRows. Linux lies before it and is loaded as "Tux"; W98 lies
    // after it, so its valid value "Nine" must not reach the box.
    void valueOfWrongType() {
        QFETCH(QByteArray, stored);
        QVERIFY(writeIni("[Platforms]\nLinux=Tux\nW2000=" + stored + "\nW98=Nine\n"));
        Boxes boxes;
        try {
            boxes.load(zorvel());
            QFAIL("the value was read");
        } catch (const SettingsError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid data type for 'W2000'"));
        }
        // Rows before it are loaded; it and the rows after it keep their creation texts.
        const QMap<QString, QString> created = creationTexts();
        QCOMPARE(boxes.texts.value(QStringLiteral("L_Edit")), QStringLiteral("Tux"));
        QCOMPARE(boxes.texts.value(QStringLiteral("WNT35_Edit")), QStringLiteral("Windows NT 3.5"));
        // Among these, Sep_Edit and Edit2 have creation texts that differ from their defaults, so
        // they show that the rows after the failure did not even receive a default.
        for (const char *box : {"W2000_Edit", "W98_Edit", "Sep_Edit", "Edit2", "Edit5"})
            QCOMPARE(boxes.texts.value(QLatin1String(box)), created.value(QLatin1String(box)));
    }

    // read() gives an empty string both for a missing value and for one stored empty; contains()
    // tells the two apart. A later write to the same name replaces the value, and the blanks
    // around " | " must be kept.
    void readAndWriteOneValue() {
        QCOMPARE(zorvel().read(QStringLiteral("Nowhere"), QStringLiteral("Nothing")),
                 QStringLiteral(""));
        zorvel().write(QStringLiteral("Platforms"), QStringLiteral("Sep"), QStringLiteral(""));
        QVERIFY(zorvel().contains(QStringLiteral("Platforms"), QStringLiteral("Sep")));
        QCOMPARE(zorvel().read(QStringLiteral("Platforms"), QStringLiteral("Sep")),
                 QStringLiteral(""));
        zorvel().write(QStringLiteral("Platforms"), QStringLiteral("Sep"), QStringLiteral(" | "));
        QCOMPARE(zorvel().read(QStringLiteral("Platforms"), QStringLiteral("Sep")),
                 QStringLiteral(" | "));
        QCOMPARE(zorvel().fileName(), iniPath());
        // Without a folder of its own the key lives in the user's configuration folder.
        QCOMPARE(Settings(QStringLiteral("Zorvel"), QStringLiteral("Velmora")).folder(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_storage_settings.moc"
