#include "platform/Errors.h"
#include "platform/ProgramPaths.h"
#include "storage/DialogTexts.h"
#include "storage/FormInfo.h"
#include "storage/Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace velmora;

namespace {

// A window as TFormInfo sees it, with a log of the changes made to it.
class FakeWindow : public PlacementOwner {
public:
    QString objectName = QStringLiteral("_Form1");
    int x = 256, y = 167, w = 696, h = 504;
    State windowState = State::Normal;
    QStringList log;
    // The placement values read from the window, in order.
    mutable QStringList reads;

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
    return {{"L_Edit", "LINUX"},
            {"WNT4_Edit", "Windows NT 4"},
            {"WNT35_Edit", "Windows NT 3.5"},
            {"W2000_Edit", "Windows 2000"},
            {"W98_Edit", "Windows 98"},
            {"W95_Edit", "Windows 95"},
            {"W311_Edit", "Windows 3.11"},
            {"A_Edit", "Another"},
            {"Sep_Edit", "; "},
            {"Edit1", "None"},
            {"Edit2", "Install Only"},
            {"Edit3", "Uninstall Only"},
            {"Edit4", "Install and Uninstall"},
            {"Edit5", "Another"}};
}

struct Boxes {
    QMap<QString, QString> texts = creationTexts();
    QStringList asked;

    GetBoxText get() {
        return [this](const QString &box) {
            asked << box;
            return texts.value(box);
        };
    }
    SetBoxText set() {
        return [this](const QString &box, const QString &text) { texts[box] = text; };
    }
};

const Settings zorvel(QStringLiteral("Zorvel"), QStringLiteral("Velmora"));

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private:
    QScopedPointer<QTemporaryDir> m_dir;

    QString iniPath() const { return m_dir->path() + QStringLiteral("/Zorvel/Velmora.ini"); }

    // Stores an INI file as a user or an older program might have left it.
    void writeIni(const QByteArray &content) {
        QDir().mkpath(m_dir->path() + QStringLiteral("/Zorvel"));
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private slots:
    void init() {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        Settings::setLocation(m_dir->path());
        ProgramPaths::setOverride(m_dir->path(), QStringLiteral("Velmora.exe"));
    }
    void cleanup() {
        Settings::setLocation(QString());
        ProgramPaths::clearOverride();
    }

    void firstStartGivesDefaults_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("expected");
        QTest::newRow("L_Edit") << "L_Edit"
                                << "Linux";
        QTest::newRow("WNT4_Edit") << "WNT4_Edit"
                                   << "Windows NT 4";
        QTest::newRow("WNT35_Edit") << "WNT35_Edit"
                                    << "Windows NT 3.5";
        QTest::newRow("W2000_Edit") << "W2000_Edit"
                                    << "Windows 2000";
        QTest::newRow("W98_Edit") << "W98_Edit"
                                  << "Windows 98";
        QTest::newRow("W95_Edit") << "W95_Edit"
                                  << "Windows 95";
        QTest::newRow("W311_Edit") << "W311_Edit"
                                   << "Windows 3.11";
        QTest::newRow("A_Edit") << "A_Edit"
                                << "Another";
        QTest::newRow("Sep_Edit") << "Sep_Edit"
                                  << ";";
        QTest::newRow("Edit1") << "Edit1"
                               << "None";
        QTest::newRow("Edit2") << "Edit2"
                               << "Install";
        QTest::newRow("Edit3") << "Edit3"
                               << "Uninstall";
        QTest::newRow("Edit4") << "Edit4"
                               << "Install and Uninstall";
        QTest::newRow("Edit5") << "Edit5"
                               << "Another";
    }
    void firstStartGivesDefaults() {
        QFETCH(QString, box);
        QFETCH(QString, expected);
        Boxes boxes;
        loadDialogTexts(zorvel, boxes.get(), boxes.set());
        QCOMPARE(boxes.texts.value(box), expected);
        // Reading creates no file.
        QVERIFY(!QFile::exists(iniPath()));
    }

    void firstStartKeepsDesignPlacement() {
        FakeWindow window;
        TFormInfo info(window);
        info.setCompany(QStringLiteral("Zorvel"));
        info.Loaded();
        QCOMPARE(QRect(window.x, window.y, window.w, window.h), QRect(256, 167, 696, 504));
        QCOMPARE(window.windowState, PlacementOwner::State::Normal);
        QCOMPARE(window.log, QStringList({"Width", "Height", "Left", "Top", "State"}));
    }

    void closeStoresPlacementAndTexts() {
        FakeWindow window;
        window.x = 10, window.y = 20, window.w = 700, window.h = 510;
        TFormInfo info(window);
        info.setCompany(QStringLiteral("Zorvel"));
        info.setAppName(QStringLiteral("Velmora"));
        info.Save();
        Boxes boxes;
        saveDialogTexts(zorvel, boxes.get());

        QSettings ini(iniPath(), QSettings::IniFormat);
        QCOMPARE(ini.childGroups(), QStringList({"Platforms", "_Form1"}));
        ini.beginGroup(QStringLiteral("_Form1"));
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
        QCOMPARE(ini.value("Uninst").toString(), QStringLiteral("Uninstall Only"));
        QCOMPARE(boxes.asked.size(), 14);
    }

    // "1" only for a window in its normal state; minimised and maximised both store "0".
    void storedWindowState_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("stored");
        QTest::newRow("normal") << int(PlacementOwner::State::Normal) << "1";
        QTest::newRow("minimised") << int(PlacementOwner::State::Minimized) << "0";
        QTest::newRow("maximised") << int(PlacementOwner::State::Maximized) << "0";
    }
    void storedWindowState() {
        QFETCH(int, state);
        QFETCH(QString, stored);
        FakeWindow window;
        window.windowState = PlacementOwner::State(state);
        TFormInfo info(window);
        info.setCompany(QStringLiteral("Zorvel"));
        info.setAppName(QStringLiteral("Velmora"));
        info.Save();
        QCOMPARE(zorvel.read("_Form1", "WindowState"), stored);
        // Written first, then the four numbers in their order.
        QCOMPARE(window.reads, QStringList({"State", "Top", "Left", "Width", "Height"}));
    }

    void textsSurviveRestart_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterRestart");
        QTest::newRow("emptied text gets its default") << "W98_Edit"
                                                       << ""
                                                       << "Windows 98";
        QTest::newRow("emptied separator") << "Sep_Edit"
                                           << ""
                                           << ";";
        QTest::newRow("separator keeps its blank") << "Sep_Edit"
                                                   << "; "
                                                   << "; ";
        QTest::newRow("blanks around") << "Edit1"
                                       << "  none  "
                                       << "  none  ";
        QTest::newRow("commas are no list") << "W95_Edit"
                                            << "Win 95, 98"
                                            << "Win 95, 98";
        QTest::newRow("leading at sign") << "L_Edit"
                                         << "@Variant(x)"
                                         << "@Variant(x)";
        QTest::newRow("platform Another") << "A_Edit"
                                          << "Other OS"
                                          << "Other OS";
        QTest::newRow("install Another") << "Edit5"
                                         << "Other way"
                                         << "Other way";
    }
    void textsSurviveRestart() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, afterRestart);
        Boxes before;
        before.texts[box] = typed;
        saveDialogTexts(zorvel, before.get());
        Boxes after;
        loadDialogTexts(zorvel, after.get(), after.set());
        QCOMPARE(after.texts.value(box), afterRestart);
        // The two "Another" texts no longer overwrite each other.
        QCOMPARE(after.texts.value("A_Edit"), before.texts.value("A_Edit"));
        QCOMPARE(after.texts.value("Edit5"), before.texts.value("Edit5"));
    }

    void olderSharedAnother_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("platformAnother");
        QTest::addColumn<QString>("installAnother");
        QTest::newRow("only the shared value")
            << QByteArray("[Platforms]\nAnother=Shared\n") << "Shared"
            << "Shared";
        QTest::newRow("both values")
            << QByteArray("[Platforms]\nAnother=Mine\nPlatformAnother=P\n") << "P"
            << "Mine";
        QTest::newRow("own value emptied")
            << QByteArray("[Platforms]\nAnother=Mine\nPlatformAnother=\n") << "Another"
            << "Mine";
        QTest::newRow("shared value emptied") << QByteArray("[Platforms]\nAnother=\n") << "Another"
                                              << "Another";
    }
    void olderSharedAnother() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, platformAnother);
        QFETCH(QString, installAnother);
        writeIni(ini);
        Boxes boxes;
        loadDialogTexts(zorvel, boxes.get(), boxes.set());
        QCOMPARE(boxes.texts.value("A_Edit"), platformAnother);
        QCOMPARE(boxes.texts.value("Edit5"), installAnother);
    }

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
        QTest::newRow("trailing blank") << QByteArray("\"0 \"") << normal << normal;
        QTest::newRow("empty") << QByteArray("") << normal << normal;
        QTest::newRow("not a number, design maximised")
            << QByteArray("x") << maximized << maximized;
        QTest::newRow("a list") << QByteArray("0, 0") << normal << normal;
    }
    void windowState() {
        QFETCH(QByteArray, stored);
        QFETCH(int, designState);
        QFETCH(int, expected);
        writeIni("[_Form1]\nWindowState=" + stored + "\n");
        FakeWindow window;
        window.windowState = PlacementOwner::State(designState);
        TFormInfo info(window);
        info.setCompany(QStringLiteral("Zorvel"));
        info.setAppName(QStringLiteral("Velmora"));
        info.Load();
        QCOMPARE(int(window.windowState), expected);
    }

    void eachNumberStandsAlone_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("height only") << QByteArray("Height=300\n") << QRect(256, 167, 696, 300);
        QTest::newRow("width not a number")
            << QByteArray("Width=7OO\nHeight=300\n") << QRect(256, 167, 696, 300);
        QTest::newRow("all four") << QByteArray("Left=-4\nTop=0\nWidth=800\nHeight=600\n")
                                  << QRect(-4, 0, 800, 600);
        QTest::newRow("position only") << QByteArray("Left=5\nTop=6\n") << QRect(5, 6, 696, 504);
        QTest::newRow("byte array width")
            << QByteArray("Width=@ByteArray(800)\nTop=1\n") << QRect(256, 1, 696, 504);
    }
    void eachNumberStandsAlone() {
        QFETCH(QByteArray, ini);
        QFETCH(QRect, expected);
        writeIni("[_Form1]\n" + ini);
        FakeWindow window;
        TFormInfo info(window);
        info.setCompany(QStringLiteral("Zorvel"));
        info.setAppName(QStringLiteral("Velmora"));
        info.Load();
        QCOMPARE(QRect(window.x, window.y, window.w, window.h), expected);
    }

    void keyNamesFallBack_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("section");
        QTest::newRow("Tool.exe") << "Tool.exe"
                                  << "Zorvel"
                                  << "_Form1"
                                  << "Zorvel/Tool.ini"
                                  << "_Form1";
        QTest::newRow("empty FormName") << "Tool.exe"
                                        << "Zorvel"
                                        << ""
                                        << "Zorvel/Tool.ini"
                                        << "MainWindow";
        QTest::newRow("empty Company") << "Tool.exe"
                                       << ""
                                       << "F"
                                       << "MyCompany/Tool.ini"
                                       << "F";
        QTest::newRow("four characters") << "a.go"
                                         << "Zorvel"
                                         << "F"
                                         << "Zorvel.ini"
                                         << "F";
    }
    void keyNamesFallBack() {
        QFETCH(QString, executable);
        QFETCH(QString, company);
        QFETCH(QString, formName);
        QFETCH(QString, file);
        QFETCH(QString, section);
        ProgramPaths::setOverride(m_dir->path(), executable);
        FakeWindow window;
        window.objectName = QStringLiteral("MainWindow");
        TFormInfo info(window);
        info.setCompany(company);
        info.setFormName(formName);
        QCOMPARE(info.AppName(), QString());
        info.Save();
        QSettings ini(m_dir->path() + QLatin1Char('/') + file, QSettings::IniFormat);
        QCOMPARE(ini.childGroups(), QStringList({section}));
        // The names found stay for the rest of the run.
        QCOMPARE(info.FormName(), section);
        QVERIFY(!info.Company().isEmpty());
    }

    void refusedWrite_data() {
        QTest::addColumn<bool>("placement");
        QTest::addColumn<QString>("message");
        QTest::newRow("placement") << true << "Failed to create key _Form1";
        QTest::newRow("dialog texts") << false << "Failed to create key Platforms";
    }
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
                info.setCompany(QStringLiteral("Zorvel"));
                info.setAppName(QStringLiteral("Velmora"));
                info.Save();
            } else {
                saveDialogTexts(zorvel, boxes.get());
            }
            QFAIL("the write was not refused");
        } catch (const SettingsError &e) {
            QCOMPARE(e.message(), message);
        }
        // The first refused write ends the run: nothing after it is even read.
        QCOMPARE(window.reads, placement ? QStringList{"State"} : QStringList());
        QCOMPARE(boxes.asked, placement ? QStringList() : QStringList{"L_Edit"});
        // Reads of such a location are no error: the defaults apply.
        QCOMPARE(readSetting("Zorvel", "Velmora", "Platforms", "Linux"), QString(""));
    }

#ifdef Q_OS_UNIX
    void refusedValueInExistingSection() {
        writeIni("[Platforms]\nLinux=L\n");
        // A file size limit refuses the longer file even to root.
        signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString message;
        try {
            zorvel.write("Platforms", "W98", QString(200, QLatin1Char('x')));
        } catch (const SettingsError &e) {
            message = e.message();
        }
        setrlimit(RLIMIT_FSIZE, &old);
        QCOMPARE(message, QStringLiteral("Failed to set data for 'W98'"));
        QCOMPARE(zorvel.read("Platforms", "Linux"), QStringLiteral("L"));
    }
#endif

    void valueOfWrongType_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("list") << QByteArray("Windows, 2000");
        QTest::newRow("byte array") << QByteArray("@ByteArray(Windows 2000)");
        QTest::newRow("variant") << QByteArray("@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)");
        QTest::newRow("invalid") << QByteArray("@Invalid()");
    }
    void valueOfWrongType() {
        QFETCH(QByteArray, stored);
        writeIni("[Platforms]\nLinux=Tux\nW2000=" + stored + "\nW98=Nine\n");
        Boxes boxes;
        try {
            loadDialogTexts(zorvel, boxes.get(), boxes.set());
            QFAIL("the value was read");
        } catch (const SettingsError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid data type for 'W2000'"));
        }
        // Rows before it are loaded; it and the rows after it keep their creation texts.
        const QMap<QString, QString> created = creationTexts();
        QCOMPARE(boxes.texts.value("L_Edit"), QStringLiteral("Tux"));
        QCOMPARE(boxes.texts.value("WNT35_Edit"), QStringLiteral("Windows NT 3.5"));
        for (const char *box : {"W2000_Edit", "W98_Edit", "Sep_Edit", "Edit2", "Edit5"})
            QCOMPARE(boxes.texts.value(box), created.value(box));
    }

    void readAndWriteOneValue() {
        QCOMPARE(readSetting("Zorvel", "Velmora", "Nowhere", "Nothing"), QString(""));
        writeSetting("Zorvel", "Velmora", "Platforms", "Sep", "");
        QVERIFY(zorvel.contains("Platforms", "Sep"));
        QCOMPARE(readSetting("Zorvel", "Velmora", "Platforms", "Sep"), QString(""));
        writeSetting("Zorvel", "Velmora", "Platforms", "Sep", " | ");
        QCOMPARE(readSetting("Zorvel", "Velmora", "Platforms", "Sep"), QStringLiteral(" | "));
        QCOMPARE(zorvel.keyPath(), QStringLiteral("Software\\Zorvel\\Velmora"));
        QCOMPARE(zorvel.fileName(), iniPath());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_storage_settings.moc"
