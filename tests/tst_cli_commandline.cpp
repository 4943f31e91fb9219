// The command line run as the built program, without a display: its files and standard output
// against the window's export of the same forms (worked out with the functions the window calls),
// its exit statuses and messages, and no half-written file when a write fails.
#include "document/FormDocument.h"
#include "document/ImportFacts.h"
#include "model/CellStore.h"
#include "model/Facts.h"
#include "model/LineOrder.h"
#include "model/SiteText.h"
#include "platform/Files.h"
#include "storage/CategoryFile.h"
#include "storage/FormFile.h"

#include "VelmoraVersion.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "cli/FactsFiles.h"
#include "interchange/FactsImport.h"
#include "interchange/PadExport.h"

#include "FormBuilders.h"
#include "tests/PreviewTexts.h"
#include "tests/TestFiles.h"
#include "tst_interchange_padform.h"

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace velmora;
using namespace Qt::StringLiterals;
using velmora::testing::entries;
using velmora::testing::formBytes;
using velmora::testing::putFile;
using velmora::testing::readBack;
using velmora::testing::readOrEmpty;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// How the program is run besides its arguments.
struct RunOptions {
    // Caps the files it may write (> 0), so a write fails part of the way.
    long fileSizeLimit = 0;
    // Standard input's bytes; standard input is closed after them (none: empty).
    QByteArray input;
    // Where standard output goes instead of the pipe the test reads (/dev/full).
    QString outputFile;
    // With a display: QT_QPA_PLATFORM=offscreen, so a window that starts stays up and the run
    // ends in the timeout, a failure (exit code -1).
    bool display = false;
    // As user and group 65534 (nobody) when run as root, through setpriv.
    bool asNobody = false;
    int timeoutMs = 60000;
    // DISPLAY for a run without a platform of its own (none: no DISPLAY).
    QString displayName;
    // More of the environment (VELMORA_LOCK_WAIT_MS, the stop in a batch, LD_PRELOAD).
    QMap<QString, QString> environment;
    // With a file size limit: the signal the system sends past it is left as the system sets
    // it, so the program's own handling of it is what is tested.
    bool keepSizeSignal = false;
};

// Runs the program in a folder; without a display at all unless asked for one. The C locale's
// messages, so that the system's reasons read in English.
Run runVelmora(const QString &folder, const QStringList &arguments,
               const RunOptions &options = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    if (!options.displayName.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), options.displayName);
    if (options.display) {
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":93"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    for (auto it = options.environment.cbegin(); it != options.environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    if (!options.outputFile.isEmpty())
        process.setStandardOutputFile(options.outputFile, QIODevice::Append);
    if (options.fileSizeLimit > 0) {
        const long fileSizeLimit = options.fileSizeLimit;
        const bool keepSizeSignal = options.keepSizeSignal;
        process.setChildProcessModifier([fileSizeLimit, keepSizeSignal] {
            if (!keepSizeSignal)
                std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    QString program = QStringLiteral(VELMORA_EXECUTABLE);
    QStringList programArguments = arguments;
    if (options.asNobody && ::geteuid() == 0) {
        programArguments = QStringList{QStringLiteral("--reuid=65534"),
                                       QStringLiteral("--regid=65534"),
                                       QStringLiteral("--clear-groups"), program} +
                           arguments;
        program = QStringLiteral("setpriv");
    }
    process.start(program, programArguments);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    process.write(options.input);
    process.closeWriteChannel();
    if (!process.waitForFinished(options.timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished(5000);
        run.err = "<no end within the timeout, or killed: " + process.readAllStandardError() + ">";
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The window's form after start-up, then opening a form, as Open File does it.
struct Window {
    Window() { doc.start(); }
    void open(const QString &formFile) { doc.open(formFile); }
    FormDocument doc;
};

// Open File, "Send Line Order to Preview", "Export to TextFile".
QByteArray windowExportOf(const QString &formFile) {
    Window window;
    window.open(formFile);
    return Preview::exportBytes(previewText(window.doc));
}

// With the facts form open: Apply Layout, then the preview (Modified is set, so the texts go into
// the grid first), then the export: the site text that Export for All Sites writes.
QByteArray windowSiteTextOf(const QString &factsFile, const QString &layoutFile) {
    Window window;
    window.open(factsFile);
    window.doc.applyLayout(layoutFile);
    window.doc.bringGridUpToDate();
    return Preview::exportBytes(previewText(window.doc));
}

// All 81 lines in the order of keys, each with its wrappers and a text of its own.
QStringList fullRows(const QString &before, const QString &after, const QString &text) {
    QStringList rows;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        rows << QStringLiteral("%1|L|%2%1=|%3 %1|%4").arg(key).arg(before, text, after);
    return rows;
}

// A PAD file whose version breaks its PAD rule.
QByteArray padFile() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>"
           "<Company_Info><Company_Name>Acme &amp; Sons</Company_Name></Company_Info>"
           "<Program_Info><Program_Name>Tool</Program_Name>"
           "<Program_Version>version two point one</Program_Version></Program_Info>"
           "<Web_Info><Application_URLs><Application_Order_URL>https://acme.example/buy"
           "</Application_Order_URL></Application_URLs></Web_Info></XML_DIZ_INFO>\n";
}

QStringList args(const char *line) {
    return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool isRunAsRoot() {
    return ::geteuid() == 0;
}

// Whether the runs as another user can be made (as root through setpriv, or as a normal user),
// and that user can read the file.
bool canRunAsNobody(const QString &file) {
    if (!isRunAsRoot())
        return true;
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return false;
    return QProcess::execute(QStringLiteral("setpriv"),
                             {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), QStringLiteral("test"),
                              QStringLiteral("-r"), file}) == 0;
}

bool isFifo(const QString &name) {
    struct stat info {};
    return ::lstat(QFile::encodeName(name).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

bool isCharacterDevice(const QString &name) {
    struct stat info {};
    return ::lstat(QFile::encodeName(name).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

// What the command line says of a form of fewer lines than 81, as the four-line rel.frm.
const QByteArray relShort = "velmora: rel.frm holds 4 of the 81 lines.\n";

// A facts form of four lines, with a download address that names the version, its category file,
// a layout of two rows (a.frm) whose site allows two characters for the version, and a layout
// that is no form (broken.frm).
struct ReleaseFolder {
    ReleaseFolder() {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sites")));
        QVERIFY(putFile(path("rel.frm"), form));
        QVERIFY(putFile(path("rel.col"), categories));
        QVERIFY(putFile(path("sites/a.frm"),
                        "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n"
                        "\"26\",\"V\",\"Version: \",\"x\",\"\"\r\n"
                        "\"37\",\"U\",\"Get: \",\"x\",\"\"\r\n"));
        QVERIFY(putFile(path("sites/a.site"), "maxlength.26=2\n"));
        QVERIFY(putFile(path("sites/broken.frm"), "not a form\n"));
        QVERIFY(putFile(path("installer.bin"), QByteArray(2048, 'x')));
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    static constexpr const char *form =
        "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n"
        "\"25\",\"Name\",\"AppName=\",\"Tool\",\";\"\r\n"
        "\"26\",\"Version\",\"AppVersion=\",\"1.0\",\";\"\r\n"
        "\"28\",\"Size\",\"AppSize=\",\"1 KB\",\";\"\r\n"
        "\"37\",\"Url\",\"AppHttpDownload1=\",\"https://x/tool-{{AppVersion}}.zip\",\";\"\r\n";
    static constexpr const char *categories = "Own category\r\n";
    QTemporaryDir dir;
};

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void version();
    void help_data();
    void help();
    void exportOfAForm_data();
    void exportOfAForm();
    void exportForAllSites();
    void oneSiteTextToStandardOutput_data();
    void oneSiteTextToStandardOutput();
    void failures_data();
    void failures();
    void aWriteFailingPartWayLeavesTheOldFile();
    void importAndPadCarryTheFacts();
    void commandLines_data();
    void commandLines();
    void helpFitsAndShowsUsageAndExample_data();
    void helpFitsAndShowsUsageAndExample();
    void fullStandardOutputFails_data();
    void fullStandardOutputFails();
    void standardInput_data();
    void standardInput();
    void outputIntoANamedPipe_data();
    void outputIntoANamedPipe();
    void outputIntoACharacterDevice_data();
    void outputIntoACharacterDevice();
    void devNullForANormalUser_data();
    void devNullForANormalUser();
    void reasonsForANormalUser();
    void neverWritesOverItsInput_data();
    void neverWritesOverItsInput();
    void importWritesBothOrNeither();
    void padStrict_data();
    void padStrict();
    void padStrictPassesAFormThatKeepsEveryRule();
    void appStreamAndWingetFromAForm();
    void problemsListsEachOnceWithItsLine();
    void quietSilencesWarnings();
    void fileNamesNotValidInTheEncoding();
    void setChangesLinesInPlace_data();
    void setChangesLinesInPlace();
    void setForOneRunLeavesTheFactsAlone();
    void releaseWritesEverySite();
    void releaseFindsTheInstallerOfTheSites();
    void aLineTheTransfersDoNotReachIsRefused();
    void releaseWithoutSites_data();
    void releaseWithoutSites();
    void oneWriterAtATime_data();
    void oneWriterAtATime();
    void aKilledReleaseIsFinishedOrUndone_data();
    void aKilledReleaseIsFinishedOrUndone();
    void aFileSizeLimitIsAnError();
    void aFormWithoutItsCategoryFileIsNamed();
    void importIntoAForm();
    void importNamesWhatItLeavesAsTheWindow_data();
    void importNamesWhatItLeavesAsTheWindow();
    void setByNameNumberAndCategory_data();
    void setByNameNumberAndCategory();
    void importsLabelAndNameLinesAsTheWindow_data();
    void importsLabelAndNameLinesAsTheWindow();
    void padOfAFormOnStandardInput();
    void checksOnStandardError_data();
    void checksOnStandardError();
    void placeholdersLeftAsTypedAreNamed_data();
    void placeholdersLeftAsTypedAreNamed();
    void windowWithoutADisplay_data();
    void windowWithoutADisplay();
    void pipesAreReadAsAnyInput_data();
    void pipesAreReadAsAnyInput();
    void pipedInputHasTheFilesLimits();
    void layoutFromASample_data();
    void layoutFromASample();

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestCommandLine::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Readable for the runs as another user.
    QVERIFY(QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) |
                                                    QFile::ReadOther | QFile::ExeOther |
                                                    QFile::ReadGroup | QFile::ExeGroup));
    QVERIFY(putFile(path(QStringLiteral("in.xml")), padFile()));
    // A full disk: a node of the full device made here by root, so that no run, however wrong,
    // can replace /dev/full itself; a normal user cannot replace it and links to it.
    const QByteArray full = QFile::encodeName(path(QStringLiteral("full")));
    if (isRunAsRoot())
        QCOMPARE(::mknod(full.constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
    else
        QCOMPARE(::symlink("/dev/full", full.constData()), 0);
    QStringList facts = fullRows(QStringLiteral("Fact"), QStringLiteral(";"),
                                 QString::fromUtf8("Zoë & Søn — 株式会社 😀\u00a0"));
    facts[51] = QStringLiteral("52|Descr.|Description=|First paragraph.\r\n\r\nSecond.|;");
    facts.move(0, 30);
    facts.append(QStringLiteral("7|L|late7=|repeated 7|!"));
    QVERIFY(putFile(path(QStringLiteral("facts.frm")), formBytes(facts)));
    QVERIFY(putFile(path(QStringLiteral("facts.col")), "Own category\r\n"));

    QStringList siteA = fullRows(QStringLiteral("A-"), QStringLiteral("."), QStringLiteral("x"));
    std::reverse(siteA.begin(), siteA.end());
    QVERIFY(putFile(path(QStringLiteral("siteA.frm")), formBytes(siteA)));
    QVERIFY(putFile(
        path(QStringLiteral("siteB.frm")),
        formBytes({QStringLiteral("52|D|<p>|x|</p>"), QStringLiteral("1|C|Name: |x|"),
                   QStringLiteral("32|E|Expires: |x|"), QStringLiteral("1|C|Again: |x|!")})));
    QVERIFY(putFile(path(QStringLiteral("short.frm")),
                    formBytes({QStringLiteral("3|x|a=|short|;"), QString(),
                               QStringLiteral("9|x|b=|after the gap|;")})));
    QVERIFY(putFile(path(QStringLiteral("bad.frm")),
                    formBytes({QStringLiteral("1|x|a=|t|;"), QStringLiteral("abc|x|b=|t|;")})));
    QVERIFY(putFile(path(QStringLiteral("notes.txt")), "just some notes\r\n"));
    // Windows-1252 bytes, as the old program wrote them.
    QVERIFY(putFile(path(QStringLiteral("ansi.frm")),
                    "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n"
                    "\"1\",\"x\",\"Name=\",\"Caf\xe9 \xa0M\xfcller\",\";\"\r\n"));
}

void TestCommandLine::version() {
    const Run run = runVelmora(m_dir.path(), {QStringLiteral("--version")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("Velmora " VELMORA_VERSION "\n"));
    QCOMPARE(run.err, QByteArray());
}

void TestCommandLine::help_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")}
                            << QByteArray("Example: velmora export ");
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")}
                        << QByteArray("  export --facts FACTS LAYOUT.frm... -o DIR [--strict]\n");
    QTest::newRow("export --help")
        << QStringList{QStringLiteral("export"), QStringLiteral("--help")}
        << QByteArray("Usage: velmora export FORM.frm -o OUT.txt [--set NAME=TEXT]...\n");
}

void TestCommandLine::help() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    const Run run = runVelmora(m_dir.path(), arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(expected), run.out.constData());
    QCOMPARE(run.err, QByteArray());
}

void TestCommandLine::exportOfAForm_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("a full form, reordered, with a repeated key") << QStringLiteral("facts.frm");
    QTest::newRow("a short form with an empty row") << QStringLiteral("short.frm");
    QTest::newRow("a Windows-1252 form") << QStringLiteral("ansi.frm");
}

void TestCommandLine::exportOfAForm() {
    QFETCH(QString, form);
    const QString out =
        QStringLiteral("own-") + QFileInfo(form).completeBaseName() + QStringLiteral(".txt");
    const Run run =
        runVelmora(m_dir.path(), {QStringLiteral("export"), form, QStringLiteral("-o"), out});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    const QByteArray expected = windowExportOf(path(form));
    QVERIFY(expected.endsWith("\r\n"));
    QCOMPARE(readBack(path(out)), expected);
}

void TestCommandLine::exportForAllSites() {
    QDir(path(QStringLiteral("sites"))).removeRecursively();
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sites")));
    const QStringList layouts{QStringLiteral("siteA.frm"), QStringLiteral("siteB.frm"),
                              QStringLiteral("short.frm"), QStringLiteral("facts.frm")};
    const Run run = runVelmora(
        m_dir.path(), QStringList{QStringLiteral("export"), QStringLiteral("--facts"),
                                  QStringLiteral("facts.frm")} +
                          layouts + QStringList{QStringLiteral("-o"), QStringLiteral("sites")});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QStringList written;
    for (const QString &layout : layouts) {
        const QString target = QFileInfo(layout).completeBaseName() + QStringLiteral(".txt");
        written << target;
        QCOMPARE(readBack(path(QStringLiteral("sites/") + target)),
                 windowSiteTextOf(path(QStringLiteral("facts.frm")), path(layout)));
    }
    written.sort();
    QCOMPARE(QDir(path(QStringLiteral("sites"))).entryList(QDir::Files | QDir::Hidden), written);
    // The facts' texts land in the other site's wrappers; its repeated key 1 takes the last
    // row's.
    QVERIFY(readBack(path(QStringLiteral("sites/siteB.txt")))
                .startsWith("<p>First paragraph.\r\n\r\nSecond.</p>\r\nAgain: "));
}

void TestCommandLine::oneSiteTextToStandardOutput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("facts");
    QTest::addColumn<QString>("form");
    QTest::newRow("a form's own") << QStringList{QStringLiteral("export"),
                                                 QStringLiteral("siteB.frm"), QStringLiteral("-o"),
                                                 QStringLiteral("-")}
                                  << QString() << QStringLiteral("siteB.frm");
    QTest::newRow("a layout with facts")
        << QStringList{QStringLiteral("export"),    QStringLiteral("-o"),
                       QStringLiteral("-"),         QStringLiteral("--facts"),
                       QStringLiteral("facts.frm"), QStringLiteral("siteA.frm")}
        << QStringLiteral("facts.frm") << QStringLiteral("siteA.frm");
}

void TestCommandLine::oneSiteTextToStandardOutput() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, facts);
    QFETCH(QString, form);
    const Run run = runVelmora(m_dir.path(), arguments);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, facts.isEmpty() ? windowExportOf(path(form))
                                      : windowSiteTextOf(path(facts), path(form)));
}

void TestCommandLine::failures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");
    // Files that must hold afterwards exactly what they held before ("" for none at all).
    QTest::addColumn<QStringList>("untouched");

    const QString e = QStringLiteral("export");
    const QString o = QStringLiteral("-o");
    const QString f = QStringLiteral("--facts");
    QTest::newRow("a missing form")
        << QStringList{e, QStringLiteral("missing.frm"), o, QStringLiteral("old.txt")} << 1
        << QByteArray("velmora: Cannot open file missing.frm: No such file or directory.\n")
        << QStringList{QStringLiteral("old.txt")};
    QTest::newRow("not a form") << QStringList{e, QStringLiteral("notes.txt"), o,
                                               QStringLiteral("old.txt")}
                                << 1 << QByteArray("velmora: 'notes.txt' is not a form file.\n")
                                << QStringList{QStringLiteral("old.txt")};
    QTest::newRow("a key that is not a number")
        << QStringList{e, QStringLiteral("bad.frm"), o, QStringLiteral("old.txt")} << 1
        << QByteArray("velmora: 'bad.frm', line 3: the key 'abc' is not a number.\n")
        << QStringList{QStringLiteral("old.txt")};
    QTest::newRow("an output that is a folder")
        << QStringList{e, QStringLiteral("siteB.frm"), o, QStringLiteral("folder")} << 1
        << QByteArray("velmora: Cannot create file folder: Is a directory.\n") << QStringList();
    QTest::newRow("the form as its own output")
        << QStringList{e, QStringLiteral("siteB.frm"), o, QStringLiteral("./siteB.frm")} << 1
        << QByteArray("velmora: ./siteB.frm is a file this run reads and is not written "
                      "over.\n")
        << QStringList{QStringLiteral("siteB.frm")};
    QTest::newRow("facts that cannot be read")
        << QStringList{e,
                       f,
                       QStringLiteral("missing.frm"),
                       QStringLiteral("siteA.frm"),
                       o,
                       QStringLiteral("out")}
        << 1 << QByteArray("velmora: Cannot open file missing.frm: No such file or directory.\n")
        << QStringList{QStringLiteral("out/siteA.txt")};
    QTest::newRow("one layout of three broken")
        << QStringList{e,
                       f,
                       QStringLiteral("facts.frm"),
                       QStringLiteral("siteA.frm"),
                       QStringLiteral("bad.frm"),
                       QStringLiteral("siteB.frm"),
                       o,
                       QStringLiteral("out")}
        << 1
        << QByteArray("velmora: 'bad.frm', line 3: the key 'abc' is not a number.\n"
                      "velmora: Nothing is written: every file is as it was.\n")
        << QStringList{QStringLiteral("out/bad.txt")};
    QTest::newRow("two layouts of one name")
        << QStringList{e,
                       f,
                       QStringLiteral("facts.frm"),
                       QStringLiteral("siteA.frm"),
                       QStringLiteral("copy/siteA.frm"),
                       o,
                       QStringLiteral("out")}
        << 1
        << QByteArray("velmora: out/siteA.txt gets the site text of siteA.frm already.\n"
                      "velmora: Nothing is written: every file is as it was.\n")
        << QStringList();
    QTest::newRow("no -o") << QStringList{e, QStringLiteral("siteA.frm")} << 2
                           << QByteArray("velmora: export needs -o with a file, a folder or - "
                                         "(standard output).\nTry 'velmora --help'.\n")
                           << QStringList();
    QTest::newRow("two forms without --facts")
        << QStringList{e, QStringLiteral("siteA.frm"), QStringLiteral("siteB.frm"), o,
                       QStringLiteral("old.txt")}
        << 2
        << QByteArray("velmora: Without --facts, export takes one form file.\n"
                      "Try 'velmora --help'.\n")
        << QStringList{QStringLiteral("old.txt")};
    // Usage errors are found before any file is read: the missing facts go unreported.
    QTest::newRow("-o - with two layouts")
        << QStringList{e,
                       f,
                       QStringLiteral("missing.frm"),
                       QStringLiteral("siteA.frm"),
                       QStringLiteral("siteB.frm"),
                       o,
                       QStringLiteral("-")}
        << 2
        << QByteArray("velmora: -o - writes one site text: give one layout.\n"
                      "Try 'velmora --help'.\n")
        << QStringList();
    QTest::newRow("an unknown option of export")
        << QStringList{e,
                       QStringLiteral("--fact"),
                       QStringLiteral("facts.frm"),
                       QStringLiteral("siteA.frm"),
                       o,
                       QStringLiteral("out")}
        << 2 << QByteArray("velmora: unknown option '--fact'.\nTry 'velmora --help'.\n")
        << QStringList{QStringLiteral("out/siteA.txt")};
    QTest::newRow("an unknown option")
        << QStringList{QStringLiteral("--facts"), QStringLiteral("facts.frm")} << 2
        << QByteArray("velmora: unknown option '--facts'.\nTry 'velmora --help'.\n")
        << QStringList();
}

void TestCommandLine::failures() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    QFETCH(QStringList, untouched);
    QDir work(m_dir.path());
    QDir(path(QStringLiteral("out"))).removeRecursively();
    QDir(path(QStringLiteral("copy"))).removeRecursively();
    QVERIFY(work.mkpath(QStringLiteral("out")) && work.mkpath(QStringLiteral("folder")) &&
            work.mkpath(QStringLiteral("copy")));
    QVERIFY(QFile::copy(path(QStringLiteral("siteB.frm")), path(QStringLiteral("copy/siteA.frm"))));
    QVERIFY(putFile(path(QStringLiteral("old.txt")), "the old export\r\n"));
    QMap<QString, QByteArray> before;
    for (const QString &name : untouched)
        before[name] = readBack(path(name));

    const Run run = runVelmora(m_dir.path(), arguments);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QByteArray());
    for (const QString &name : untouched)
        QCOMPARE(readBack(path(name)), before.value(name));
    // No temporary file is left anywhere.
    for (const QString &folder :
         {m_dir.path(), path(QStringLiteral("out")), path(QStringLiteral("folder"))}) {
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names)
            QVERIFY2(!name.contains(QLatin1String(".txt.")) &&
                         !name.contains(QLatin1String(".frm.")),
                     qPrintable(name));
    }
    // All or nothing: a layout that cannot be written keeps the others from being written.
    const QByteArray tag = QTest::currentDataTag();
    if (tag == "one layout of three broken" || tag == "two layouts of one name")
        QCOMPARE(QDir(path(QStringLiteral("out"))).entryList(QDir::Files), QStringList());
}

// The write runs into the file size limit part of the way: the old file stays whole and no
// temporary file is left beside it.
void TestCommandLine::aWriteFailingPartWayLeavesTheOldFile() {
    const QByteArray old = "the old export\r\n";
    QVERIFY(putFile(path(QStringLiteral("big.txt")), old));
    const QByteArray expected = windowExportOf(path(QStringLiteral("facts.frm")));
    QVERIFY(expected.size() > 2000);
    RunOptions limited;
    limited.fileSizeLimit = 1000;
    const Run run = runVelmora(m_dir.path(),
                               {QStringLiteral("export"), QStringLiteral("facts.frm"),
                                QStringLiteral("-o"), QStringLiteral("big.txt")},
                               limited);
    QCOMPARE(run.err, QByteArray("velmora: Cannot create file big.txt: File too large.\n"));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readBack(path(QStringLiteral("big.txt"))), old);
    const QStringList left =
        QDir(m_dir.path()).entryList({QStringLiteral("big.txt*")}, QDir::Files);
    QCOMPARE(left, QStringList{QStringLiteral("big.txt")});

    // Without the limit the same command writes it.
    const Run again =
        runVelmora(m_dir.path(), {QStringLiteral("export"), QStringLiteral("facts.frm"),
                                  QStringLiteral("-o"), QStringLiteral("big.txt")});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(readBack(path(QStringLiteral("big.txt"))), expected);
}




// import writes a form the window opens with the facts in its boxes; pad writes them back out and
// names the values a download site would reject, and export takes a PAD file as the facts.
void TestCommandLine::importAndPadCarryTheFacts() {
    QVERIFY(putFile(path(QStringLiteral("in.xml")),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>"
                    "<Company_Info><Company_Name>Acme &amp; Sons</Company_Name></Company_Info>"
                    "<Program_Info><Program_Name>Tool</Program_Name>"
                    "<Program_Version>version two point one</Program_Version></Program_Info>"
                    "<Web_Info><Application_URLs><Application_Order_URL>https://acme.example/buy"
                    "</Application_Order_URL></Application_URLs></Web_Info></XML_DIZ_INFO>\n"));
    Run run = runVelmora(m_dir.path(), {QStringLiteral("import"), QStringLiteral("in.xml"),
                                        QStringLiteral("-o"), QStringLiteral("imported.frm")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    Window window;
    window.open(path(QStringLiteral("imported.frm")));
    QCOMPARE(window.doc.text(1, BoxColumn::Text), QStringLiteral("Acme & Sons"));
    QCOMPARE(window.doc.text(26, BoxColumn::Text), QStringLiteral("version two point one"));
    QCOMPARE(window.doc.text(1, BoxColumn::Before), QStringLiteral("CompanyName="));
    QVERIFY(readBack(path(QStringLiteral("imported.col"))).startsWith("Order Page\r\n"));

    run = runVelmora(m_dir.path(), {QStringLiteral("pad"), QStringLiteral("imported.frm"),
                                    QStringLiteral("-o"), QStringLiteral("out.xml")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("velmora: out.xml: Program_Version (Application, Version): 21 "
                              "characters, at most 15.\n"),
             run.err.constData());
    const QByteArray pad = readBack(path(QStringLiteral("out.xml")));
    QVERIFY(pad.contains("<Company_Name>Acme &amp; Sons</Company_Name>"));
    QVERIFY(pad.contains("<Application_Order_URL>https://acme.example/buy</Application_Order_URL>"));

    QVERIFY(putFile(path(QStringLiteral("one.frm")),
                    formBytes({QStringLiteral("1|C|Name: |x|!"), QStringLiteral("25|P|App: |x|!")})));
    run = runVelmora(m_dir.path(), {QStringLiteral("export"), QStringLiteral("--facts"),
                                    QStringLiteral("out.xml"), QStringLiteral("one.frm"),
                                    QStringLiteral("-o"), QStringLiteral("-")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("Name: Acme & Sons!\r\nApp: Tool!\r\n"), run.out.constData());
}

// A table of command lines, run with a display: a window that starts stays up until the timeout
// kills it, a failure. The exit status and the first words of standard error and output.
void TestCommandLine::commandLines_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err"); // how standard error starts
    QTest::addColumn<QByteArray>("out"); // how standard output starts

    const QByteArray none;
    const QByteArray usage = "Usage: velmora";
    const QByteArray xml = padFile();
    const QByteArray form = readBack(path(QStringLiteral("siteB.frm")));
    // Words that are not commands, and what is no form file, never start the window.
    QTest::newRow("a mistyped command") << args("exprot siteB.frm -o x.txt") << none << 2
                                        << QByteArray("velmora: unknown command 'exprot'.\n"
                                                      "Try 'velmora --help'.\n")
                                        << none;
    QTest::newRow("a word") << args("frobnicate") << none << 2
                            << QByteArray("velmora: unknown command 'frobnicate'.") << none;
    QTest::newRow("- alone") << args("-") << none << 2
                             << QByteArray("velmora: unknown command '-'.") << none;
    QTest::newRow("help") << args("help") << none << 0 << QByteArray() << usage;
    QTest::newRow("help export") << args("help export") << none << 0 << QByteArray()
                                 << QByteArray("Usage: velmora export FORM.frm");
    QTest::newRow("help of no command") << args("help exprot") << none << 2
                                        << QByteArray("velmora: unknown command 'exprot'.")
                                        << none;
    QTest::newRow("version") << args("version") << none << 0 << QByteArray()
                             << QByteArray("Velmora " VELMORA_VERSION "\n");
    QTest::newRow("--version") << args("--version") << none << 0 << QByteArray()
                               << QByteArray("Velmora " VELMORA_VERSION "\n");
    QTest::newRow("--help") << args("--help") << none << 0 << QByteArray() << usage;
    QTest::newRow("--help before a command")
        << args("--help pad") << none << 0 << QByteArray() << QByteArray("Usage: velmora pad");
    QTest::newRow("pad --help") << args("pad --help") << none << 0 << QByteArray()
                                << QByteArray("Usage: velmora pad");
    QTest::newRow("--quiet alone") << args("--quiet") << none << 2
                                   << QByteArray("velmora: a command is missing.") << none;
    // Unknown options keep their dashes.
    QTest::newRow("an unknown option") << args("--frob") << none << 2
                                       << QByteArray("velmora: unknown option '--frob'.") << none;
    QTest::newRow("an unknown long option of a command")
        << args("pad facts.frm -o x.xml --frob=1") << none << 2
        << QByteArray("velmora: unknown option '--frob'.") << none;
    QTest::newRow("an unknown short option of a command")
        << args("import in.xml -x -o x.frm") << none << 2
        << QByteArray("velmora: unknown option '-x'.") << none;
    QTest::newRow("a missing value") << args("export siteB.frm -o") << none << 2
                                     << QByteArray("velmora: Missing value after '-o'.") << none;
    QTest::newRow("pad without -o") << args("pad facts.frm") << none << 2
                                    << QByteArray("velmora: pad needs one file and -o") << none;
    QTest::newRow("standard input twice")
        << args("export --facts - - -o -") << xml << 2
        << QByteArray("velmora: Standard input (-) is read once") << none;
    // The reason after each message.
    QTest::newRow("a missing form")
        << args("export nope.frm -o x.txt") << none << 1
        << QByteArray("velmora: Cannot open file nope.frm: No such file or directory.\n") << none;
    QTest::newRow("a folder as the form")
        << args("export folder -o x.txt") << none << 1
        << QByteArray("velmora: Cannot open file folder: Is a directory.\n") << none;
    QTest::newRow("a missing PAD file")
        << args("import nope.xml -o x.frm") << none << 1
        << QByteArray("velmora: Cannot open file nope.xml: No such file or directory.\n") << none;
    QTest::newRow("a folder as the output")
        << args("export siteB.frm -o folder") << none << 1
        << QByteArray("velmora: Cannot create file folder: Is a directory.\n") << none;
    QTest::newRow("a missing folder")
        << args("pad facts.frm -o nowhere/pad.xml") << none << 1
        << QByteArray("velmora: Cannot create file nowhere/pad.xml: No such file or directory.\n")
        << none;
    QTest::newRow("a file as the folder")
        << args("export siteB.frm -o notes.txt/x.txt") << none << 1
        << QByteArray("velmora: Cannot create file notes.txt/x.txt: Not a directory.\n") << none;
    QTest::newRow("a full disk") << args("export siteB.frm -o full") << none << 1
                                 << QByteArray("velmora: Cannot create file full: No space "
                                               "left on device.\n")
                                 << none;
    QTest::newRow("a layout that is missing")
        << args("export --facts facts.frm nope.frm -o out") << none << 1
        << QByteArray("velmora: Cannot open file nope.frm: No such file or directory.\n") << none;
    QTest::newRow("not a form from standard input")
        << args("export - -o -") << QByteArray("no form\n") << 1
        << QByteArray("velmora: '-' is not a form file.\n") << none;
    // Standard input and output.
    QTest::newRow("a form from standard input")
        << args("export - -o -") << form << 0 << QByteArray() << QByteArray("<p>");
    QTest::newRow("a PAD file from standard input")
        << args("pad - -o -") << xml << 0 << QByteArray("velmora: standard output: ")
        << QByteArray("<?xml");
    QTest::newRow("import to standard output")
        << args("import - -o -") << xml << 0 << QByteArray("velmora: standard output gets the form")
        << QByteArray("\"Nr.\"");
}

void TestCommandLine::commandLines() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, out);
    QDir work(m_dir.path());
    QVERIFY(work.mkpath(QStringLiteral("folder")) && work.mkpath(QStringLiteral("out")));
    if (!isFifo(path(QStringLiteral("fifo"))))
        QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0644), 0);
    const QStringList before = entries(m_dir.path());
    RunOptions options;
    options.display = true;
    options.input = input;
    options.timeoutMs = 20000;
    const Run run = runVelmora(m_dir.path(), arguments, options);
    QVERIFY2(run.err.startsWith(err), run.err.constData());
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.startsWith(out), run.out.left(200).constData());
    if (exitCode != 0)
        QCOMPARE(run.out, QByteArray());
    for (const QByteArray &line : run.err.split('\n'))
        QVERIFY2(!line.endsWith(".."), line.constData());
    // Nothing written but to standard output: no file named "-", no ".col", no temporary file.
    QCOMPARE(entries(m_dir.path()), before);
}

// Every help text fits 80 columns and shows its command's usage and an example.
void TestCommandLine::helpFitsAndShowsUsageAndExample_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("command");
    QTest::newRow("--help") << args("--help") << QString();
    QTest::newRow("help") << args("help") << QString();
    for (const char *command :
         {"export", "import", "pad", "appstream", "winget", "set", "release", "layout", "help",
          "version"}) {
        QTest::addRow("%s --help", command) << QStringList{QString::fromLatin1(command),
                                                           QStringLiteral("--help")}
                                            << QString::fromLatin1(command);
        QTest::addRow("help %s", command) << QStringList{QStringLiteral("help"),
                                                         QString::fromLatin1(command)}
                                          << QString::fromLatin1(command);
    }
}

void TestCommandLine::helpFitsAndShowsUsageAndExample() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, command);
    const Run run = runVelmora(m_dir.path(), arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QString text = QString::fromUtf8(run.out);
    for (const QString &line : text.split(QLatin1Char('\n')))
        QVERIFY2(line.size() <= 80, qPrintable(QStringLiteral("%1 columns: %2").arg(line.size()).arg(line)));
    const QString name = command.isEmpty() ? QString() : QLatin1Char(' ') + command;
    QVERIFY2(text.startsWith(QStringLiteral("Usage: velmora") + name), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Example: velmora") + name), qPrintable(text));
}

// Standard output that cannot take the text (a full disk) fails the command, help and version
// too.
void TestCommandLine::fullStandardOutputFails_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << args("--help");
    QTest::newRow("--version") << args("--version");
    QTest::newRow("pad --help") << args("pad --help");
    QTest::newRow("export -o -") << args("export siteB.frm -o -");
    QTest::newRow("pad -o -") << args("pad in.xml -o - --quiet");
    QTest::newRow("import -o -") << args("import in.xml -o - --quiet");
}

void TestCommandLine::fullStandardOutputFails() {
    QFETCH(QStringList, arguments);
    RunOptions options;
    options.outputFile = QStringLiteral("/dev/full");
    const Run run = runVelmora(m_dir.path(), arguments, options);
    QCOMPARE(run.err,
             QByteArray("velmora: Cannot write to standard output: No space left on device.\n"));
    QCOMPARE(run.exitCode, 1);
}

// "-" reads standard input as the file it stands for would be read.
void TestCommandLine::standardInput_data() {
    QTest::addColumn<QStringList>("fromInput");
    QTest::addColumn<QString>("inputFile");
    QTest::addColumn<QStringList>("fromFile");
    QTest::newRow("export a form") << args("export - -o -") << QStringLiteral("siteB.frm")
                                   << args("export siteB.frm -o -");
    QTest::newRow("the facts of a form") << args("export --facts - siteB.frm -o -")
                                         << QStringLiteral("short.frm")
                                         << args("export --facts short.frm siteB.frm -o -");
    QTest::newRow("the facts of a PAD file") << args("export --facts - siteB.frm -o -")
                                             << QStringLiteral("in.xml")
                                             << args("export --facts in.xml siteB.frm -o -");
    QTest::newRow("a layout") << args("export --facts in.xml - -o -")
                              << QStringLiteral("siteB.frm")
                              << args("export --facts in.xml siteB.frm -o -");
    QTest::newRow("pad of a PAD file") << args("pad - -o - --quiet") << QStringLiteral("in.xml")
                                       << args("pad in.xml -o - --quiet");
    QTest::newRow("pad of a form") << args("pad - -o - --quiet") << QStringLiteral("short.frm")
                                   << args("pad short.frm -o - --quiet");
    QTest::newRow("import") << args("import - -o - --quiet") << QStringLiteral("in.xml")
                            << args("import in.xml -o - --quiet");
}

void TestCommandLine::standardInput() {
    QFETCH(QStringList, fromInput);
    QFETCH(QString, inputFile);
    QFETCH(QStringList, fromFile);
    const Run expected = runVelmora(m_dir.path(), fromFile);
    QCOMPARE(expected.exitCode, 0);
    QVERIFY(!expected.out.isEmpty());
    RunOptions options;
    options.input = readBack(path(inputFile));
    const Run run = runVelmora(m_dir.path(), fromInput, options);
    // What the file says of itself (a short form's lines), standard input says under its name.
    QCOMPARE(run.err, QByteArray(expected.err).replace(inputFile.toUtf8(), "-"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected.out);
}

// -o onto a named pipe writes into it: the pipe stays a pipe, its reader gets the bytes that
// -o - gives, and no file is made beside it.
void TestCommandLine::outputIntoANamedPipe_data() {
    QTest::addColumn<QStringList>("arguments"); // -o follows
    QTest::newRow("export") << args("export siteB.frm");
    QTest::newRow("export --facts") << args("export --facts in.xml siteA.frm");
    QTest::newRow("pad") << args("pad facts.frm --quiet");
    QTest::newRow("import") << args("import in.xml --quiet");
}

void TestCommandLine::outputIntoANamedPipe() {
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const Run expected =
        runVelmora(m_dir.path(), arguments + QStringList{QStringLiteral("-o"), QStringLiteral("-")});
    QCOMPARE(expected.exitCode, 0);

    // The reader is there before the program starts, so the program's open does not wait; the
    // pipe holds the few kilobytes written until the program has ended.
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    RunOptions options;
    options.timeoutMs = 20000;
    const Run run =
        runVelmora(m_dir.path(), arguments + QStringList{QStringLiteral("-o"), pipe}, options);
    QByteArray received;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        received.append(buffer, got);
    ::close(fd);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(isFifo(pipe));
    QCOMPARE(received, expected.out);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("pipe")});
}

// -o onto a character device writes into it and never replaces it. A device node of the null
// device is made in the test's folder (by root only), so today's code could only replace that.
void TestCommandLine::outputIntoACharacterDevice_data() {
    QTest::addColumn<QStringList>("arguments"); // -o follows
    QTest::newRow("export") << args("export siteB.frm");
    QTest::newRow("pad") << args("pad facts.frm --quiet");
    QTest::newRow("import") << args("import in.xml --quiet");
}

void TestCommandLine::outputIntoACharacterDevice() {
    QFETCH(QStringList, arguments);
    if (!isRunAsRoot())
        QSKIP("making a device node needs root");
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("null"));
    QCOMPARE(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    const Run run =
        runVelmora(m_dir.path(), arguments + QStringList{QStringLiteral("-o"), device});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(isCharacterDevice(device));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("null")});
}

// /dev/null works for a user who may not make files in /dev.
void TestCommandLine::devNullForANormalUser_data() {
    outputIntoACharacterDevice_data();
    QTest::newRow("export --facts") << args("export --facts in.xml siteA.frm");
}

void TestCommandLine::devNullForANormalUser() {
    QFETCH(QStringList, arguments);
    if (!canRunAsNobody(path(QStringLiteral("in.xml"))))
        QSKIP("no setpriv to run as another user, or the test's folder is closed to that user");
    RunOptions options;
    options.asNobody = true;
    const Run run = runVelmora(
        m_dir.path(), arguments + QStringList{QStringLiteral("-o"), QStringLiteral("/dev/null")},
        options);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(isCharacterDevice(QStringLiteral("/dev/null")));
}

// Permissions stop a normal user: the reason says so.
void TestCommandLine::reasonsForANormalUser() {
    if (!canRunAsNobody(path(QStringLiteral("in.xml"))))
        QSKIP("no setpriv to run as another user, or the test's folder is closed to that user");
    QTemporaryDir dir;
    const QString closed = dir.filePath(QStringLiteral("closed"));
    QVERIFY(QDir().mkdir(closed));
    QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ReadOther |
                                                  QFile::ExeOther));
    // Closed to its owner too, for a run as a normal user.
    QVERIFY(QFile::setPermissions(closed, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther));
    const QString secret = dir.filePath(QStringLiteral("secret.frm"));
    QVERIFY(QFile::copy(path(QStringLiteral("siteB.frm")), secret));
    QVERIFY(QFile::setPermissions(secret, QFileDevice::Permissions()));
    RunOptions options;
    options.asNobody = true;
    Run run = runVelmora(m_dir.path(),
                         {QStringLiteral("export"), QStringLiteral("siteB.frm"),
                          QStringLiteral("-o"), closed + QStringLiteral("/x.txt")},
                         options);
    QCOMPARE(run.err, QByteArray("velmora: Cannot create file " + closed.toUtf8() +
                                 "/x.txt: Permission denied.\n"));
    QCOMPARE(run.exitCode, 1);
    run = runVelmora(m_dir.path(),
                     {QStringLiteral("export"), secret, QStringLiteral("-o"), QStringLiteral("-")},
                     options);
    QCOMPARE(run.err, QByteArray("velmora: Cannot open file " + secret.toUtf8() +
                                 ": Permission denied.\n"));
    QCOMPARE(run.exitCode, 1);
    // import into a folder the user may not write: neither file.
    run = runVelmora(m_dir.path(),
                     {QStringLiteral("import"), QStringLiteral("in.xml"), QStringLiteral("-o"),
                      closed + QStringLiteral("/f.frm")},
                     options);
    QVERIFY2(run.err.startsWith("velmora: Cannot create file " + closed.toUtf8()),
             run.err.constData());
    QVERIFY2(run.err.endsWith(": Permission denied.\n"), run.err.constData());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(entries(closed), QStringList());
}

// pad and import refuse to write over a file they read, as export does: the form, its category
// file, the PAD or AppStream file, by any name.
void TestCommandLine::neverWritesOverItsInput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QString>("input"); // the file that must stay as it was
    QTest::newRow("pad over its form")
        << args("pad own.frm -o own.frm")
        << QByteArray("velmora: own.frm is a file this run reads and is not written over.\n")
        << QStringLiteral("own.frm");
    QTest::newRow("pad over its form by another name")
        << args("pad own.frm -o ./own.frm")
        << QByteArray("velmora: ./own.frm is a file this run reads and is not written over.\n")
        << QStringLiteral("own.frm");
    QTest::newRow("pad over the form's category file")
        << args("pad own.frm -o own.col")
        << QByteArray("velmora: own.col is a file this run reads and is not written over.\n")
        << QStringLiteral("own.col");
    QTest::newRow("pad over a link to its form")
        << args("pad own.frm -o link.xml")
        << QByteArray("velmora: link.xml is a file this run reads and is not written over.\n")
        << QStringLiteral("own.frm");
    QTest::newRow("pad over a hard link to its form")
        << args("pad own.frm -o hard.xml")
        << QByteArray("velmora: hard.xml is a file this run reads and is not written over.\n")
        << QStringLiteral("own.frm");
    QTest::newRow("import --into a hard link to its PAD file")
        << args("import own.xml --into hard.frm")
        << QByteArray("velmora: hard.frm is a file this run reads and is not written over.\n")
        << QStringLiteral("own.xml");
    QTest::newRow("pad over its PAD file")
        << args("pad own.xml -o own.xml")
        << QByteArray("velmora: own.xml is a file this run reads and is not written over.\n")
        << QStringLiteral("own.xml");
    QTest::newRow("import over its PAD file")
        << args("import own.xml -o own.xml")
        << QByteArray("velmora: own.xml is a file this run reads and is not written over.\n")
        << QStringLiteral("own.xml");
    QTest::newRow("import over its PAD file as the category file")
        << args("import pair.col -o pair.frm")
        << QByteArray("velmora: " + QDir::current().filePath(QStringLiteral("pair.col")).toUtf8() +
                      " is a file this run reads and is not written over.\n")
        << QStringLiteral("pair.col");
}

void TestCommandLine::neverWritesOverItsInput() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);
    QFETCH(QString, input);
    if (!Files::SystemCalls && QByteArray(QTest::currentDataTag()).contains("hard link"))
        QSKIP("Qt's file classes cannot tell two names of one file apart");
    QTemporaryDir dir;
    const auto put = [&dir](const char *name, const QByteArray &bytes) {
        return putFile(dir.filePath(QString::fromLatin1(name)), bytes);
    };
    QVERIFY(put("own.frm", readBack(path(QStringLiteral("facts.frm")))));
    QVERIFY(put("own.col", "Own category\r\n"));
    QVERIFY(put("own.xml", padFile()));
    QVERIFY(put("pair.col", padFile()));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("own.frm")), dir.filePath(QStringLiteral("link.xml"))));
    // A second name of the same file: one for the form, one for the PAD file, as the row needs.
    const bool intoForm = arguments.contains(QStringLiteral("--into"));
    QCOMPARE(::link(QFile::encodeName(dir.filePath(intoForm ? QStringLiteral("own.xml")
                                                            : QStringLiteral("own.frm")))
                        .constData(),
                    QFile::encodeName(dir.filePath(intoForm ? QStringLiteral("hard.frm")
                                                            : QStringLiteral("hard.xml")))
                        .constData()),
             0);
    const QByteArray before = readBack(dir.filePath(input));
    const QStringList files = entries(dir.path());
    // The category file's name is made absolute: the row names it in the test's folder.
    err.replace(QDir::current().path().toUtf8(), dir.path().toUtf8());
    const Run run = runVelmora(dir.path(), arguments);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readBack(dir.filePath(input)), before);
    QCOMPARE(entries(dir.path()), files);
}

// import writes the form and its category file both or neither: a category file that cannot be
// written leaves the old form as it was.
void TestCommandLine::importWritesBothOrNeither() {
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("f.frm"));
    QVERIFY(putFile(form, "the old form\r\n"));
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("f.col")))); // its name taken by a folder
    Run run = runVelmora(dir.path(), args("import in.xml -o f.frm --quiet").replaceInStrings(
                                         QStringLiteral("in.xml"), path(QStringLiteral("in.xml"))));
    QCOMPARE(run.err, QByteArray("velmora: Cannot create file " +
                                 dir.filePath(QStringLiteral("f.col")).toUtf8() +
                                 ": Is a directory.\n"));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readBack(form), QByteArray("the old form\r\n"));
    QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("f.col"), QStringLiteral("f.frm")}));

    // With the folder gone both are written.
    QVERIFY(QDir().rmdir(dir.filePath(QStringLiteral("f.col"))));
    run = runVelmora(dir.path(), args("import in.xml -o f.frm --quiet").replaceInStrings(
                                     QStringLiteral("in.xml"), path(QStringLiteral("in.xml"))));
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readBack(form).startsWith("\"Nr.\""));
    QVERIFY(readBack(dir.filePath(QStringLiteral("f.col"))).startsWith("Order Page\r\n"));
}

// --strict: exit 1 when any PAD rule breaks, with each broken rule a line on standard error and
// the file written all the same; 0 when none does. The rules are those the PAD writer checks.
void TestCommandLine::padStrict_data() {
    QTest::addColumn<QString>("facts");
    QTest::addColumn<QString>("output");
    QTest::newRow("a PAD file whose version breaks its rule")
        << QStringLiteral("in.xml") << QStringLiteral("strict.xml");
    QTest::newRow("the same to standard output") << QStringLiteral("in.xml") << QStringLiteral("-");
    QTest::newRow("a form") << QStringLiteral("facts.frm") << QStringLiteral("strict.xml");
    QTest::newRow("a short form") << QStringLiteral("short.frm") << QStringLiteral("strict.xml");
}

void TestCommandLine::padStrict() {
    QFETCH(QString, facts);
    QFETCH(QString, output);
    QFile::remove(path(QStringLiteral("strict.xml")));
    const QList<RuleBreak> broken = checkPadRules(FactsFiles::read(path(facts)));
    if (facts == QLatin1String("in.xml"))
        QVERIFY(!broken.isEmpty());
    const QString name = output == QLatin1String("-") ? QStringLiteral("standard output") : output;
    QByteArray err;
    for (const RuleBreak &rule : broken)
        err += "velmora: " + name.toUtf8() + ": " + rule.message().toUtf8() + "\n";
    const QByteArray nonStrictErr = err;
    if (broken.size() == 1)
        err += "velmora: " + name.toUtf8() + " is written, but breaks a PAD rule (--strict).\n";
    else if (!broken.isEmpty())
        err += "velmora: " + name.toUtf8() + " is written, but breaks " +
               QByteArray::number(broken.size()) + " PAD rules (--strict).\n";

    // A form of fewer lines than 81 is a warning, left out by -q.
    const QByteArray shortForm = facts == QLatin1String("short.frm")
                                     ? QByteArray("velmora: short.frm holds 3 of the 81 lines.\n")
                                     : QByteArray();
    for (const QStringList &options : {QStringList{QStringLiteral("--strict")},
                                       QStringList{QStringLiteral("--strict"), QStringLiteral("-q")}}) {
        const Run run = runVelmora(m_dir.path(), QStringList{QStringLiteral("pad"), facts,
                                                             QStringLiteral("-o"), output} +
                                                     options);
        QCOMPARE(run.err, (options.size() == 1 ? shortForm : QByteArray()) + err);
        QCOMPARE(run.exitCode, broken.isEmpty() ? 0 : 1);
        const QByteArray written =
            output == QLatin1String("-") ? run.out : readBack(path(output));
        QVERIFY2(written.startsWith("<?xml"), written.left(100).constData());
    }
    // Without --strict the same lines are warnings, and the exit status 0.
    const Run run = runVelmora(m_dir.path(), {QStringLiteral("pad"), facts, QStringLiteral("-o"), output});
    QCOMPARE(run.err, shortForm + nonStrictErr);
    QCOMPARE(run.exitCode, 0);
}

// A form with every line a download site's PAD check asks for, and the elements no line feeds on
// "Another" lines named after them: --strict finds nothing to say.
void TestCommandLine::padStrictPassesAFormThatKeepsEveryRule() {
    const Facts facts = velmora::testing::passingPadForm();
    QVERIFY(putFile(path(QStringLiteral("pass.frm")), FormFile::write(SiteText::newForm(facts))));
    QVERIFY(putFile(path(QStringLiteral("pass.col")), CategoryFile::write(facts.categories())));
    const Run run = runVelmora(m_dir.path(), args("pad pass.frm -o pass.xml --strict"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readBack(path(QStringLiteral("pass.xml"))).contains("<Company_Name>Quill Works</Company_Name>"));
}

// velmora appstream and velmora winget write their files from a form's facts, lines set for the
// run by the names the files use; --into adds the release to a metainfo file there; an
// identifier that would name a file elsewhere writes nothing.
void TestCommandLine::appStreamAndWingetFromAForm() {
    const Facts facts = velmora::testing::passingPadForm();
    QVERIFY(putFile(path(QStringLiteral("pass.frm")), FormFile::write(SiteText::newForm(facts))));
    QVERIFY(putFile(path(QStringLiteral("pass.col")), CategoryFile::write(facts.categories())));
    QVERIFY(putFile(path(QStringLiteral("setup.exe")), "MZ" + QByteArray(1000, 'x')));
    const QStringList licence{QStringLiteral("--set"), QStringLiteral("License=MIT")};

    Run run = runVelmora(m_dir.path(), args("appstream pass.frm -o tool.metainfo.xml") + licence);
    QCOMPARE(run.exitCode, 0);
    const QByteArray written = readBack(path(QStringLiteral("tool.metainfo.xml")));
    QVERIFY2(written.contains("<project_license>MIT</project_license>"), written.constData());
    QVERIFY(written.contains("<release version=\"2.4.1\" date=\"2023-09-05\""));
    // The ID made from the home page and the name is told.
    QVERIFY2(run.err.contains("org.example.quill.QuillNotes"), run.err.constData());

    run = runVelmora(m_dir.path(), args("appstream pass.frm --into tool.metainfo.xml --set "
                                        "AppVersion=2.5 --set 35=2024-01-02") +
                                       licence);
    QCOMPARE(run.exitCode, 0);
    const QByteArray updated = readBack(path(QStringLiteral("tool.metainfo.xml")));
    QVERIFY(updated.indexOf("<release version=\"2.5\" date=\"2024-01-02\"") <
            updated.indexOf("<release version=\"2.4.1\""));
    QCOMPARE(updated.length() > written.length(), true);

    run = runVelmora(m_dir.path(),
                     args("winget pass.frm --installer setup.exe -o manifests") + licence);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(entries(path(QStringLiteral("manifests"))),
             (QStringList{QStringLiteral("QuillWorks.QuillNotes.installer.yaml"),
                          QStringLiteral("QuillWorks.QuillNotes.locale.en-US.yaml"),
                          QStringLiteral("QuillWorks.QuillNotes.yaml")}));
    const QByteArray installer =
        readBack(path(QStringLiteral("manifests/QuillWorks.QuillNotes.installer.yaml")));
    QVERIFY2(installer.contains("InstallerType: exe"), installer.constData());

    // Without an installer the command is wrong; with an identifier that is a path nothing is
    // written.
    run = runVelmora(m_dir.path(), args("winget pass.frm -o other"));
    QCOMPARE(run.exitCode, 2);
    run = runVelmora(m_dir.path(), args("winget pass.frm --installer setup.exe -o other --set") +
                                       QStringList{QStringLiteral("winget ID=../../escaped")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("cannot be named"), run.err.constData());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("other"))));
}

// velmora problems prints the window's rows: each problem once, with its line and its mend; a
// form without problems prints nothing and exits 0.
void TestCommandLine::problemsListsEachOnceWithItsLine() {
    Facts facts = velmora::testing::passingPadForm();
    QVERIFY(putFile(path(QStringLiteral("good.frm")), FormFile::write(SiteText::newForm(facts))));
    QVERIFY(putFile(path(QStringLiteral("good.col")), CategoryFile::write(facts.categories())));
    Run run = runVelmora(m_dir.path(), args("problems good.frm"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.exitCode, 0);

    facts.setText(29, QStringLiteral("{{Nope}} of RAM"));
    facts.setText(36, QStringLiteral("{{29}}"));
    facts.setText(53, QStringLiteral("notes, 2.4"));
    QVERIFY(putFile(path(QStringLiteral("bad.frm")), FormFile::write(SiteText::newForm(facts))));
    QVERIFY(putFile(path(QStringLiteral("bad.col")), CategoryFile::write(facts.categories())));
    // A remembered site that requires the Keywords line, and cuts the Name short.
    QVERIFY(putFile(path(QStringLiteral("site-a.frm")), formBytes({QStringLiteral("25|N|N=||")})));
    QVERIFY(putFile(path(QStringLiteral("site-a.site")), "maxlength.25=5\nrequired=23\n"));
    QVERIFY(putFile(path(QStringLiteral("bad.sites")), "folder=texts\nlayout=site-a.frm\n"));
    run = runVelmora(m_dir.path(), args("problems bad.frm --version-before 2.4"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(QString::fromUtf8(run.out).split(QLatin1Char('\n')),
             (QStringList{
                 QStringLiteral("Application, Name: site-a: 11 characters, at most 5. Mend: "
                                "Shorten the text to 5 characters at most. "
                                "velmora set bad.frm AppName=TEXT"),
                 // A line the layout lacks is no text to set.
                 QStringLiteral("Author, Home Page: site-a: Not in the site text, but the site "
                                "requires it. Mend: Put the line in the site's layout, or take "
                                "it off the site's required lines."),
                 QStringLiteral("Application, Requirements: Placeholders: {{Nope}} names no "
                                "line. Mend: Name a line by its name or number between the "
                                "braces, e.g. {{AppName}}. velmora set bad.frm "
                                "AppRequirements=TEXT"),
                 QStringLiteral("Description, Keywords: Release: It still holds the version "
                                "before, 2.4. Mend: Type the new version 2.4.1 in its place, or "
                                "{{AppVersion}} so that it follows the Version line. "
                                "velmora set bad.frm AppKeywords=TEXT"),
                 QString(),
             }));
    QCOMPARE(run.exitCode, 1);

    run = runVelmora(m_dir.path(), args("problems"));
    QCOMPARE(run.exitCode, 2);
}

// --quiet silences warnings, before or after the command; errors stay, exit statuses too.
void TestCommandLine::quietSilencesWarnings() {
    Run run = runVelmora(m_dir.path(), args("pad in.xml -o quiet.xml"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.err.isEmpty());
    for (const QStringList &arguments :
         {args("pad in.xml -o quiet.xml --quiet"), args("--quiet pad in.xml -o quiet.xml"),
          args("pad -q in.xml -o quiet.xml")}) {
        run = runVelmora(m_dir.path(), arguments);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
    }
    // A PAD file that is not UTF-8 is read as Windows-1252, with a warning.
    QVERIFY(putFile(path(QStringLiteral("latin.xml")),
                    QByteArray(padFile()).replace("Tool", "T\xf6\xf6l")));
    run = runVelmora(m_dir.path(), args("import latin.xml -o latin.frm"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.startsWith("velmora: 'latin.xml' is not valid UTF-8"), run.err.constData());
    run = runVelmora(m_dir.path(), args("import -q latin.xml -o latin.frm"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    run = runVelmora(m_dir.path(), args("--quiet import nope.xml -o latin.frm"));
    QCOMPARE(run.err,
             QByteArray("velmora: Cannot open file nope.xml: No such file or directory.\n"));
    QCOMPARE(run.exitCode, 1);
}

// A name whose bytes are not UTF-8 (made in a Latin-1 locale) is read and written by its bytes.
void TestCommandLine::fileNamesNotValidInTheEncoding() {
    if (!Files::SystemCalls)
        QSKIP("Qt's file classes open names as UTF-8 only: a name in another encoding cannot be");
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    {
        QFile source(path(QStringLiteral("siteB.frm")));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        const int fd = ::open((folder + "/caf\xe9.frm").constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    // The names' bytes go through a shell, as they come from a terminal.
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("\"$0\" export \"$(printf 'caf\\351.frm')\" -o \"$(printf "
                                "'caf\\351.txt')\"; \"$0\" export \"$(printf 'n\\351.frm')\" -o -"),
                 QStringLiteral(VELMORA_EXECUTABLE)});
    QVERIFY(shell.waitForFinished(60000));
    // The message shows the name's own bytes.
    QCOMPARE(shell.readAllStandardError(),
             QByteArray("velmora: Cannot open file n\xe9.frm: No such file or directory.\n"));
    struct stat info {};
    QCOMPARE(::stat((folder + "/caf\xe9.txt").constData(), &info), 0);
    QVERIFY(S_ISREG(info.st_mode));
    // Nothing else is left: no temporary file, no stand-in name.
    QList<QByteArray> names;
    if (DIR *listing = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(listing)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        }
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end());
    QCOMPARE(names, (QList<QByteArray>{"caf\xe9.frm", "caf\xe9.txt"}));
    QFile written;
    const int fd = ::open((folder + "/caf\xe9.txt").constData(), O_RDONLY);
    QVERIFY(written.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(written.readAll(), windowExportOf(path(QStringLiteral("siteB.frm"))));
}

// set changes the named or numbered lines of the form file and nothing else; a name that names
// no line, or a line the form has no row for, changes nothing.
void TestCommandLine::setChangesLinesInPlace_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("form"); // empty: as it was

    const QByteArray head = "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n";
    const QByteArray name = "\"25\",\"Name\",\"AppName=\",\"Tool\",\";\"\r\n";
    const QByteArray size = "\"28\",\"Size\",\"AppSize=\",\"1 KB\",\";\"\r\n";
    const QByteArray url =
        "\"37\",\"Url\",\"AppHttpDownload1=\",\"https://x/tool-{{AppVersion}}.zip\",\";\"\r\n";
    QTest::newRow("by name") << args("set rel.frm AppVersion=2.1") << 0 << relShort
                             << head + name + "\"26\",\"Version\",\"AppVersion=\",\"2.1\",\";\"\r\n" +
                                    size + url;
    QTest::newRow("by number, a name in any case, a text with = and blanks")
        << QStringList{QStringLiteral("set"), QStringLiteral("rel.frm"), QStringLiteral("26=2.1"),
                       QStringLiteral("appname=Tool = Pro")}
        << 0 << relShort
        << head + "\"25\",\"Name\",\"AppName=\",\"Tool = Pro\",\";\"\r\n" +
               "\"26\",\"Version\",\"AppVersion=\",\"2.1\",\";\"\r\n" + size + url;
    QTest::newRow("the size from an installer of 2,048 bytes, in the line's unit")
        << args("set rel.frm --installer installer.bin") << 0 << relShort
        << head + name + "\"26\",\"Version\",\"AppVersion=\",\"1.0\",\";\"\r\n" +
               "\"28\",\"Size\",\"AppSize=\",\"2.00 KB\",\";\"\r\n" + url;
    QTest::newRow("an unknown name after a known one")
        << args("set rel.frm AppVersion=2.1 Nope=1") << 2
        << relShort + "velmora: 'Nope' names no line.\nTry 'velmora --help'.\n" << QByteArray();
    QTest::newRow("a word that is no NAME=TEXT")
        << args("set rel.frm AppVersion") << 2
        << QByteArray("velmora: 'AppVersion' is not NAME=TEXT.\nTry 'velmora --help'.\n")
        << QByteArray();
    QTest::newRow("nothing to set") << args("set rel.frm") << 2
                                    << QByteArray("velmora: set needs NAME=TEXT or --installer.\n"
                                                  "Try 'velmora --help'.\n")
                                    << QByteArray();
    QTest::newRow("a line the form has no row for")
        << args("set rel.frm AppVersion=2.1 35=2026-12-16") << 1
        << relShort + "velmora: rel.frm has no row for line 35 in its Line Order, so the line "
                      "cannot be kept there; nothing is changed.\n"
        << QByteArray();
    QTest::newRow("a missing installer")
        << args("set rel.frm AppVersion=2.1 --installer nope.zip") << 1
        << relShort + "velmora: Cannot open file nope.zip: No such file or directory.\n"
        << QByteArray();
}

void TestCommandLine::setChangesLinesInPlace() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, form);
    const ReleaseFolder folder;
    const Run run = runVelmora(folder.dir.path(), arguments);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(readBack(folder.path("rel.frm")),
             form.isEmpty() ? QByteArray(ReleaseFolder::form) : form);
    QCOMPARE(readBack(folder.path("rel.col")), QByteArray(ReleaseFolder::categories));
    QCOMPARE(entries(folder.dir.path()),
             (QStringList{QStringLiteral("installer.bin"), QStringLiteral("rel.col"),
                          QStringLiteral("rel.frm"), QStringLiteral("sites")}));
}

// --set and --installer on export and pad change the facts of that run; the facts file stays.
void TestCommandLine::setForOneRunLeavesTheFactsAlone() {
    const ReleaseFolder folder;
    Run run = runVelmora(folder.dir.path(), args("export --facts rel.frm sites/a.frm -o - "
                                                 "--set AppVersion=3.0 --set 25=Other"));
    QCOMPARE(run.err, relShort + "velmora: a: line 26 (Version): 3 characters, at most 2.\n");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("Version: 3.0\r\nGet: https://x/tool-3.0.zip\r\n"));

    run = runVelmora(folder.dir.path(), args("pad rel.frm -o pad.xml -q --set AppVersion=3.0 "
                                             "--installer installer.bin"));
    QCOMPARE(run.exitCode, 0);
    const QByteArray pad = readBack(folder.path("pad.xml"));
    QVERIFY2(pad.contains("<Program_Version>3.0</Program_Version>"), pad.constData());
    QVERIFY2(pad.contains("<File_Size_Bytes>2048</File_Size_Bytes>"), pad.constData());
    // The PAD file takes the address with the version put in.
    QVERIFY2(pad.contains("https://x/tool-3.0.zip"), pad.constData());

    // A form's own text takes them too, and its site settings (rel.site) as the window does.
    QVERIFY(putFile(folder.path("rel.site"), "lines=2\n"));
    run = runVelmora(folder.dir.path(), args("export rel.frm -o - --set AppVersion=3.0"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("AppName=Tool;\r\nAppVersion=3.0;\r\n"));
    QVERIFY(QFile::remove(folder.path("rel.site")));

    // A name that names no line, nor a category of these facts, is a usage error everywhere.
    // (pad reads the form for its facts, so it says first that the form is short; export reads
    // it as the site's layout, where a short form is the usual.)
    const QByteArray unknown = "velmora: 'Nope' names no line.\nTry 'velmora --help'.\n";
    run = runVelmora(folder.dir.path(), args("pad rel.frm -o pad.xml --set Nope=1"));
    QCOMPARE(run.err, relShort + unknown);
    QCOMPARE(run.exitCode, 2);
    run = runVelmora(folder.dir.path(), args("export rel.frm -o - --set Nope=1"));
    QCOMPARE(run.err, unknown);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(readBack(folder.path("rel.frm")), QByteArray(ReleaseFolder::form));
    QCOMPARE(readBack(folder.path("rel.col")), QByteArray(ReleaseFolder::categories));
}

// release: everything checked first, then the site texts, the PAD file and the form written
// all or nothing. A layout that is no form writes nothing; without it every file is written, the
// check a warning; --strict fails on it and writes nothing; --check writes nothing either way.
void TestCommandLine::releaseWritesEverySite() {
    const ReleaseFolder folder;
    QVERIFY(putFile(folder.path("rel.sites"), "# the sites of the tool\n"
                                              "folder=out/texts\n"
                                              "pad=out/pad/pad_file.xml\n"
                                              "layout=sites/broken.frm\n"
                                              "layout=sites/a.frm\n"));
    Run run = runVelmora(folder.dir.path(),
                         args("release rel.frm AppVersion=2.1 --installer installer.bin"));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith(relShort + "velmora: '" + QFile::encodeName(folder.path("sites/broken.frm")) +
                                "' is not a form file.\n"),
             run.err.constData());
    QVERIFY2(run.err.contains("velmora: a: line 26 (Version): 3 characters, at most 2.\n"),
             run.err.constData());
    // The PAD rules the facts break are named, as pad names them.
    QVERIFY2(run.err.contains("/out/pad/pad_file.xml: Company_Name (Company, Name): "
                              "required, missing.\n"),
             run.err.constData());
    QVERIFY2(run.err.endsWith("velmora: Nothing is written: every file is as it was.\n"),
             run.err.constData());
    QVERIFY(!QFileInfo::exists(folder.path("out")));
    QCOMPARE(readBack(folder.path("rel.frm")), QByteArray(ReleaseFolder::form));
    QCOMPARE(readBack(folder.path("rel.col")), QByteArray(ReleaseFolder::categories));

    // With the broken layout gone: --check and --strict write nothing, a release writes all.
    QVERIFY(putFile(folder.path("rel.sites"),
                    "folder=out/texts\npad=out/pad/pad_file.xml\nlayout=sites/a.frm\n"));
    run = runVelmora(folder.dir.path(), args("release rel.frm AppVersion=2.1 -q --check"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    run = runVelmora(folder.dir.path(), args("release rel.frm AppVersion=2.1 -q --strict --check"));
    QCOMPARE(run.exitCode, 1);
    run = runVelmora(folder.dir.path(), args("release rel.frm AppVersion=2.1 -q --strict"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith("velmora: a: line 26 (Version): 3 characters, at most 2.\n"),
             run.err.constData());
    QVERIFY2(run.err.contains("velmora: Nothing is written: a check broke, ") &&
                 run.err.endsWith(" PAD rules are broken (--strict).\n"),
             run.err.constData());
    QVERIFY(!QFileInfo::exists(folder.path("out")));
    QCOMPARE(readBack(folder.path("rel.frm")), QByteArray(ReleaseFolder::form));

    // A full disk part of the way: nothing is written, and the reason is named.
    RunOptions full;
    full.fileSizeLimit = 600;
    run = runVelmora(folder.dir.path(), args("release rel.frm AppVersion=2.1 -q"), full);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("/out/pad/pad_file.xml: File too large.\n"), run.err.constData());
    QVERIFY(!QFileInfo::exists(folder.path("out")));
    QCOMPARE(readBack(folder.path("rel.frm")), QByteArray(ReleaseFolder::form));

    // --check says what it would do.
    run = runVelmora(folder.dir.path(), args("release rel.frm AppVersion=2.1 --check"));
    QVERIFY2(run.err.endsWith("velmora: Checked; nothing is written, 2 files would be "
                              "replaced.\n"),
             run.err.constData());
    QCOMPARE(run.exitCode, 0);

    run = runVelmora(folder.dir.path(),
                     args("release rel.frm AppVersion=2.1 --installer installer.bin -q"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readBack(folder.path("out/texts/a.txt")),
             QByteArray("Version: 2.1\r\nGet: https://x/tool-2.1.zip\r\n"));
    QCOMPARE(entries(folder.path("out/texts")), QStringList{QStringLiteral("a.txt")});
    const QByteArray pad = readBack(folder.path("out/pad/pad_file.xml"));
    QVERIFY2(pad.contains("<Program_Version>2.1</Program_Version>"), pad.constData());
    QVERIFY2(pad.contains("<File_Size_Bytes>2048</File_Size_Bytes>"), pad.constData());
    QCOMPARE(readBack(folder.path("rel.frm")),
             QByteArray("\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n"
                        "\"25\",\"Name\",\"AppName=\",\"Tool\",\";\"\r\n"
                        "\"26\",\"Version\",\"AppVersion=\",\"2.1\",\";\"\r\n"
                        "\"28\",\"Size\",\"AppSize=\",\"2.00 KB\",\";\"\r\n"
                        "\"37\",\"Url\",\"AppHttpDownload1=\",\"https://x/tool-{{AppVersion}}.zip\","
                        "\";\"\r\n"));
    QCOMPARE(readBack(folder.path("rel.col")).left(14), QByteArray("Own category\r\n"));
}

// installer= in rel.sites finds the installer from the version alone; the size line keeps its
// unit, a size given on the same command line gives its own; a named installer that is not
// there names its path and the system's reason and changes nothing.
void TestCommandLine::releaseFindsTheInstallerOfTheSites() {
    const ReleaseFolder folder;
    QVERIFY(QDir(folder.dir.path()).mkpath(QStringLiteral("dist")));
    QVERIFY(putFile(folder.path("dist/tool-2.1.zip"), QByteArray(3'400'000, 'z')));
    QVERIFY(putFile(folder.path("rel.sites"), "folder=out\npad=out/pad.xml\n"
                                              "installer=dist/tool-{{AppVersion}}.zip\n"
                                              "layout=sites/a.frm\n"));
    Run run = runVelmora(folder.dir.path(), args("release rel.frm AppVersion=2.2 -q"));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "velmora: Cannot open file " +
                          QFile::encodeName(folder.path("dist/tool-2.2.zip")) +
                          ": No such file or directory.\n");
    QVERIFY(!QFileInfo::exists(folder.path("out")));

    run = runVelmora(folder.dir.path(), args("release rel.frm AppVersion=2.1 -q"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readBack(folder.path("rel.frm")).contains("\"AppSize=\",\"3320.31 KB\""));
    QVERIFY(readBack(folder.path("out/pad.xml")).contains("<File_Size_Bytes>3400000</File_Size_Bytes>"));

    run = runVelmora(folder.dir.path(), args("release rel.frm AppVersion=2.1 -q") +
                                            QStringList{QStringLiteral("AppSize=1 MB")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readBack(folder.path("rel.frm")).contains("\"AppSize=\",\"3.24 MB\""));
    QVERIFY(readBack(folder.path("out/pad.xml")).contains("<File_Size_Bytes>3400000</File_Size_Bytes>"));
}

// set and release reach a line as the transfers do: a row after an empty key is named, and
// nothing changes.
void TestCommandLine::aLineTheTransfersDoNotReachIsRefused() {
    const ReleaseFolder folder;
    const QByteArray gap = "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n"
                           "\"25\",\"Name\",\"AppName=\",\"Tool\",\";\"\r\n"
                           "\"\",\"\",\"\",\"\",\"\"\r\n"
                           "\"26\",\"Version\",\"AppVersion=\",\"1.0\",\";\"\r\n";
    QVERIFY(putFile(folder.path("gap.frm"), gap));
    QVERIFY(putFile(folder.path("gap.sites"), "folder=out\nlayout=sites/a.frm\n"));
    const QByteArray refused = "velmora: gap.frm holds line 26 in row 3 of its Line Order, after "
                               "the empty key of row 2 where the Line Order ends, so the line "
                               "cannot be kept there; nothing is changed.\n";
    for (const char *line : {"set gap.frm AppVersion=2.0", "release gap.frm AppVersion=3.0"}) {
        const Run run = runVelmora(folder.dir.path(), args(line));
        QCOMPARE(run.err, "velmora: gap.frm holds 3 of the 81 lines.\n" + refused);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(readBack(folder.path("gap.frm")), gap);
        QVERIFY(!QFileInfo::exists(folder.path("out")));
    }
}

void TestCommandLine::releaseWithoutSites_data() {
    QTest::addColumn<QByteArray>("sites"); // the bytes of rel.sites; empty: no file
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("no rel.sites") << QByteArray() << QByteArray("rel.sites is missing");
    QTest::newRow("no layout") << QByteArray("folder=out\n# layout=sites/a.frm\n")
                               << QByteArray("rel.sites names no layout");
    QTest::newRow("no folder") << QByteArray("layout=sites/a.frm\n")
                               << QByteArray("rel.sites names no folder");
}

// A folder for a release of 3 sites and a PAD file, each site text still of version 1.0.
struct ThreeSites : ReleaseFolder {
    ThreeSites() {
        QVERIFY(QFile::remove(path("sites/a.site")));
        QVERIFY(putFile(path("rel.sites"), "folder=out\npad=out/pad.xml\nlayout=sites/a.frm\n"
                                           "layout=sites/b.frm\nlayout=sites/c.frm\n"));
        for (const char *site : {"sites/b.frm", "sites/c.frm"})
            QVERIFY(QFile::copy(path("sites/a.frm"), path(site)));
        const Run run = runVelmora(dir.path(), args("release rel.frm AppVersion=1.0 -q"));
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
    }
    // Every file a release writes, with its bytes.
    QMap<QString, QByteArray> files() const {
        QMap<QString, QByteArray> bytes;
        for (const char *name : {"rel.frm", "rel.col", "out/a.txt", "out/b.txt", "out/c.txt",
                                 "out/pad.xml"})
            bytes.insert(QString::fromUtf8(name), readBack(path(name)));
        return bytes;
    }
    // Names under the folder that a run left behind: temporary files and journals.
    QStringList leftBehind() const {
        QStringList left;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = it.next();
            if (name.contains(QLatin1String(".velmora-")) || name.endsWith(QLatin1String(".journal")) ||
                name.endsWith(QLatin1String(".lock")))
                left << name;
        }
        return left;
    }
};

// The process's state letter in /proc (T: stopped).
char processState(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
}

// A second run on a form another run is changing waits a short time, then fails naming the
// holder and changes nothing; the first run ends as if alone.
void TestCommandLine::oneWriterAtATime_data() {
    QTest::addColumn<QString>("second");
    QTest::newRow("set") << "set rel.frm AppVersion=9.0";
    QTest::newRow("release") << "release rel.frm AppVersion=8.0 -q";
    QTest::newRow("import --into") << "import other.xml --into rel.frm";
}

void TestCommandLine::oneWriterAtATime() {
    QFETCH(QString, second);
    if (!Files::SystemCalls)
        QSKIP("The run is stopped at the rename of its own temporary files, which Qt's file "
              "classes name themselves");
    const ThreeSites folder;
    QVERIFY(putFile(folder.path("other.xml"), padFile()));
    // The first run: a release, stopped just before it puts its files in place.
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELMORA_STOP_IN_BATCH));
    environment.insert(QStringLiteral("VELMORA_TEST_PAUSE_AT_RENAME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
    first.setProcessEnvironment(environment);
    first.setWorkingDirectory(folder.dir.path());
    first.start(QStringLiteral(VELMORA_EXECUTABLE), args("release rel.frm AppVersion=7.0 -q"));
    QVERIFY(first.waitForStarted(10000));
    QTRY_COMPARE_WITH_TIMEOUT(processState(first.processId()), 'T', 20000);
    const QMap<QString, QByteArray> before = folder.files();

    RunOptions options;
    options.environment.insert(QStringLiteral("VELMORA_LOCK_WAIT_MS"), QStringLiteral("200"));
    const Run run = runVelmora(folder.dir.path(), second.split(QLatin1Char(' ')), options);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("velmora: rel.frm is being changed by another run of Velmora "
                              "(process " + QByteArray::number(first.processId()) + " on "),
             run.err.constData());
    QVERIFY2(run.err.contains("nothing was written"), run.err.constData());
    QCOMPARE(folder.files(), before);

    ::kill(pid_t(first.processId()), SIGCONT);
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
    // Every file of the first run is of 7.0, and nothing is left behind.
    const QMap<QString, QByteArray> after = folder.files();
    QVERIFY(after.value(QStringLiteral("rel.frm")).contains("\"7.0\""));
    for (const char *text : {"out/a.txt", "out/b.txt", "out/c.txt"})
        QCOMPARE(after.value(QString::fromUtf8(text)).left(14), QByteArray("Version: 7.0\r\n"));
    QVERIFY(after.value(QStringLiteral("out/pad.xml")).contains("<Program_Version>7.0<"));
    QCOMPARE(folder.leftBehind(), QStringList());
}

// A release killed while it stages its files is undone by the next run, one killed while it
// puts them in place is finished: never some texts new and some old, nothing left behind.
// release --check only names it, with exit 1.
void TestCommandLine::aKilledReleaseIsFinishedOrUndone_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("finished");
    QTest::newRow("at the wait for the disk") << "VELMORA_TEST_KILL_AT_SYNC" << "1" << false;
    QTest::newRow("before the first rename") << "VELMORA_TEST_KILL_AT_RENAME" << "0" << true;
    QTest::newRow("after two renames") << "VELMORA_TEST_KILL_AT_RENAME" << "2" << true;
    QTest::newRow("before the last rename") << "VELMORA_TEST_KILL_AT_RENAME" << "5" << true;
}

void TestCommandLine::aKilledReleaseIsFinishedOrUndone() {
    QFETCH(QString, setting);
    QFETCH(QString, value);
    QFETCH(bool, finished);
    if (!Files::SystemCalls)
        QSKIP("Qt's file classes put each file in place as they commit it: no journal");
    const ThreeSites folder;
    const QMap<QString, QByteArray> old = folder.files();
    RunOptions killed;
    killed.environment.insert(QStringLiteral("LD_PRELOAD"),
                              QStringLiteral(VELMORA_STOP_IN_BATCH));
    killed.environment.insert(QStringLiteral("ASAN_OPTIONS"),
                              qEnvironmentVariable("ASAN_OPTIONS") +
                                  QStringLiteral(":verify_asan_link_order=0"));
    killed.environment.insert(setting, value);
    Run run = runVelmora(folder.dir.path(), args("release rel.frm AppVersion=2.0 -q"), killed);
    QCOMPARE(run.exitCode, -1); // killed
    QVERIFY(!folder.leftBehind().isEmpty());

    run = runVelmora(folder.dir.path(), args("release rel.frm AppVersion=2.0 --check"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("velmora: A run that wrote the files of rel.frm was stopped "),
             run.err.constData());

    // The next run that opens the form puts it right, and says so.
    run = runVelmora(folder.dir.path(), args("set rel.frm AppName=Tool"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(finished ? "it is finished now" : "every file is as it was"),
             run.err.constData());
    QCOMPARE(folder.leftBehind(), QStringList());
    const QMap<QString, QByteArray> now = folder.files();
    if (!finished) {
        QCOMPARE(now, old);
        return;
    }
    QVERIFY(now.value(QStringLiteral("rel.frm")).contains("\"2.0\""));
    for (const char *text : {"out/a.txt", "out/b.txt", "out/c.txt"})
        QCOMPARE(now.value(QString::fromUtf8(text)).left(14), QByteArray("Version: 2.0\r\n"));
    QVERIFY(now.value(QStringLiteral("out/pad.xml")).contains("<Program_Version>2.0<"));
}

// Past the file size limit a write fails with its reason: no signal ends the program, nothing
// changes, no piece of a file is left.
void TestCommandLine::aFileSizeLimitIsAnError() {
    const ThreeSites folder;
    const QMap<QString, QByteArray> old = folder.files();
    RunOptions limited;
    limited.fileSizeLimit = 100;
    limited.keepSizeSignal = true;
    for (const char *command : {"set rel.frm AppVersion=3.0", "release rel.frm AppVersion=3.0"}) {
        const Run run = runVelmora(folder.dir.path(), args(command), limited);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("File too large"), run.err.constData());
        QCOMPARE(folder.files(), old);
        QCOMPARE(folder.leftBehind(), QStringList());
    }
}

// A form copied without its category file reads its lines of pages "Another" without their
// names: said once, on every path a form is read by.
void TestCommandLine::aFormWithoutItsCategoryFileIsNamed() {
    const ReleaseFolder folder;
    QVERIFY(putFile(folder.path("lone.frm"),
                    "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n"
                    "\"25\",\"Name\",\"AppName=\",\"Tool\",\"\"\r\n"
                    "\"58\",\"City\",\"City=\",\"Lyon\",\"\"\r\n"));
    Run run = runVelmora(folder.dir.path(), args("pad lone.frm -o lone.xml"));
    QVERIFY2(run.err.contains("velmora: lone.frm, read without lone.col, comes without its "
                              "categories"),
             run.err.constData());
    QCOMPARE(run.err.count("comes without its categories"), 1);
    RunOptions input;
    input.input = readBack(folder.path("lone.frm"));
    run = runVelmora(folder.dir.path(), args("pad - -o -"), input);
    QVERIFY2(run.err.contains("velmora: the form on standard input comes without its categories"),
             run.err.constData());
    // --strict writes no PAD file without them.
    QVERIFY(QFile::remove(folder.path("lone.xml")));
    run = runVelmora(folder.dir.path(), args("pad lone.frm -o lone.xml --strict"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.endsWith("velmora: Nothing is written: the form's categories are missing "
                              "(--strict).\n"),
             run.err.constData());
    QVERIFY(!QFileInfo::exists(folder.path("lone.xml")));
    // With the category file beside it, nothing is said.
    QVERIFY(putFile(folder.path("lone.col"), "City\r\n"));
    run = runVelmora(folder.dir.path(), args("pad lone.frm -o lone.xml"));
    QVERIFY2(!run.err.contains("without its categories"), run.err.constData());
}

// Without sites to write, release fails before the form is changed.
void TestCommandLine::releaseWithoutSites() {
    QFETCH(QByteArray, sites);
    QFETCH(QByteArray, err);
    const ReleaseFolder folder;
    if (!sites.isEmpty())
        QVERIFY(putFile(folder.path("rel.sites"), sites));
    const Run run = runVelmora(folder.dir.path(), args("release rel.frm AppVersion=2.1"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith("velmora: ") && run.err.contains(err), run.err.constData());
    QCOMPARE(readBack(folder.path("rel.frm")), QByteArray(ReleaseFolder::form));
}

// import --into fills the lines the PAD file has and keeps the others; the form and its
// categories are saved.
void TestCommandLine::importIntoAForm() {
    const ReleaseFolder folder;
    QVERIFY(putFile(folder.path("in.xml"),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO><Program_Info>"
                    "<Program_Name>Merged</Program_Name></Program_Info></XML_DIZ_INFO>\n"));
    Run run = runVelmora(folder.dir.path(), args("import in.xml --into rel.frm"));
    // The text written over is named, old and new; nobody is asked on the command line.
    QCOMPARE(run.err, relShort + "velmora: replaced Application, Name: \"Tool\" \xE2\x86\x92 "
                                 "\"Merged\".\n");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readBack(folder.path("rel.frm")),
             QByteArray("\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n"
                        "\"25\",\"Name\",\"AppName=\",\"Merged\",\";\"\r\n"
                        "\"26\",\"Version\",\"AppVersion=\",\"1.0\",\";\"\r\n"
                        "\"28\",\"Size\",\"AppSize=\",\"1 KB\",\";\"\r\n"
                        "\"37\",\"Url\",\"AppHttpDownload1=\",\"https://x/tool-{{AppVersion}}.zip\","
                        "\";\"\r\n"));
    QVERIFY(readBack(folder.path("rel.col")).startsWith("Own category\r\n"));

    run = runVelmora(folder.dir.path(), args("import in.xml --into rel.frm -o x.frm"));
    QCOMPARE(run.exitCode, 2);
    run = runVelmora(folder.dir.path(), args("import in.xml --into nope.frm"));
    QCOMPARE(run.err,
             QByteArray("velmora: Cannot open file nope.frm: No such file or directory.\n"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFileInfo::exists(folder.path("nope.frm")));
}

// The command line names what an import leaves, sentence for sentence as the window's box does
// after the count of the lines filled.
void TestCommandLine::importNamesWhatItLeavesAsTheWindow_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("notes");
    QTest::newRow("AppStream: other releases and screenshots")
        << QByteArray("<component><name>Tides</name><screenshots><screenshot><image>a.png"
                      "</image></screenshot><screenshot><image>b.png</image></screenshot>"
                      "</screenshots><releases><release version=\"2\" date=\"2024-01-01\"/>"
                      "<release version=\"1\" date=\"2023-01-01\"/></releases></component>")
        << QStringList{u"'in.xml' holds what no line of the form holds, which is not read: 1 more "
                       "screenshot, the other releases (1)."_s};
    QTest::newRow("PAD: a month no year has, an element no line holds")
        << QByteArray("<XML_DIZ_INFO><PROGRAM_INFO><PROGRAM_RELEASE_YEAR>2023"
                      "</PROGRAM_RELEASE_YEAR><PROGRAM_RELEASE_MONTH>13</PROGRAM_RELEASE_MONTH>"
                      "</PROGRAM_INFO><Permissions><EULA>Be nice</EULA></Permissions>"
                      "</XML_DIZ_INFO>")
        << QStringList{u"The release date 2023-13 names month 13, which no year has; the date "
                       "line holds it as written."_s,
                       u"'in.xml' holds what no line of the form holds, which is not read: "
                       "EULA."_s};
}
void TestCommandLine::importNamesWhatItLeavesAsTheWindow() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, notes);
    QTemporaryDir dir;
    QVERIFY(putFile(dir.filePath(u"in.xml"_s), file));
    const Run run = runVelmora(dir.path(), args("import in.xml -o f.frm"));
    QCOMPARE(run.exitCode, 0);
    QByteArray expected;
    for (const QString &note : notes)
        expected += "velmora: " + note.toUtf8() + '\n';
    QCOMPARE(run.err, expected);

    // The window's Import Facts, right after it starts: the count, then the same sentences.
    Window window;
    const QString current = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const UseCases::Report report = UseCases::importFacts(window.doc, {u"in.xml"_s, false, {}});
    QDir::setCurrent(current);
    QStringList summary = report.summary.split(u'\n');
    QVERIFY2(summary.takeFirst().startsWith(u"Lines filled from 'in.xml': "_s),
             qPrintable(report.summary));
    QCOMPARE(summary, notes);
}

// A full form with a line named "Order Page", as import -o makes it from this PAD file.
constexpr const char *kOrderPagePad =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO><Program_Info>"
    "<Program_Name>Tool</Program_Name><Program_Version>1.0</Program_Version></Program_Info>"
    "<Web_Info><Application_URLs><Application_Order_URL>https://x/buy</Application_Order_URL>"
    "</Application_URLs></Web_Info></XML_DIZ_INFO>\n";

// The line as the form file and its category file hold it: key|category|before|text|label.
QString lineOf(const QString &formFile, int key) {
    FormDocument document;
    document.start();
    document.open(formFile);
    QString label;
    for (int row = 1; row < document.grid().rowCount(); ++row)
        if (document.grid().cell(GridColumn::Key, row) == QString::number(key))
            label = document.grid().cell(GridColumn::Label, row);
    return QStringList{QString::number(key), document.text(key, BoxColumn::Category),
                       document.text(key, BoxColumn::Before), document.text(key, BoxColumn::Text),
                       label}
        .join(QLatin1Char('|'));
}

// set takes a line's name, its number, the category of a line of pages "Another" (as Export PAD
// matches it), or a PAD element's name, which names a free line the first time.
void TestCommandLine::setByNameNumberAndCategory_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QStringList>("lines"); // key|category|before|text|label after the run
    const QString order = QStringLiteral("58|Order Page|OrderPage=|https://x/buy|Order Page");
    QTest::newRow("a line's name") << args("set f.frm AppVersion=2.0") << 0 << QByteArray()
                                   << QStringList{QStringLiteral("26||AppVersion=|2.0|App. Version")};
    QTest::newRow("a line's number") << args("set f.frm 26=2.0") << 0 << QByteArray()
                                     << QStringList{QStringLiteral("26||AppVersion=|2.0|App. Version")};
    QTest::newRow("a PAD element its line feeds")
        << args("set f.frm program_version=2.0") << 0 << QByteArray()
        << QStringList{QStringLiteral("26||AppVersion=|2.0|App. Version")};
    QTest::newRow("a category, case and _ alike")
        << args("set f.frm order_PAGE=https://x/shop") << 0 << QByteArray()
        << QStringList{QStringLiteral("58|Order Page|OrderPage=|https://x/shop|Order Page")};
    QTest::newRow("the element of a named line")
        << args("set f.frm Application_Order_URL=https://x/shop") << 0 << QByteArray()
        << QStringList{QStringLiteral("58|Order Page|OrderPage=|https://x/shop|Order Page")};
    QTest::newRow("an element no line holds: the first free line, named")
        << args("set f.frm City_Town=Bristol") << 0 << QByteArray()
        << QStringList{order, QStringLiteral("59|City_Town|City_Town=|Bristol|City_Town"),
                       QStringLiteral("60|???|||???")};
    QTest::newRow("made once, then found by its name")
        << args("set f.frm City_Town=Bath city_town=Bristol Program_Release_Status=Beta")
        << 0 << QByteArray()
        << QStringList{QStringLiteral("59|City_Town|City_Town=|Bristol|City_Town"),
                       QStringLiteral(
                           "60|Program_Release_Status|Program_Release_Status=|Beta|"
                           "Program_Release_Status")};
    QTest::newRow("the sales e-mail is not the company's line")
        << args("set f.frm Sales_Email=shop@x.example") << 0 << QByteArray()
        << QStringList{QStringLiteral("10||Companye-mail=||Comp. e-mail"),
                       QStringLiteral("59|Sales_Email|Sales_Email=|shop@x.example|Sales_Email")};
    QTest::newRow("an unknown name")
        << args("set f.frm AppVersion=2.0 Nope=1") << 2
        << QByteArray("velmora: 'Nope' names no line.\nTry 'velmora --help'.\n")
        << QStringList{QStringLiteral("26||AppVersion=|1.0|App. Version"), order,
                       QStringLiteral("59|???|||???")};
    QTest::newRow("a number that is no line's")
        << args("set f.frm 82=1") << 2
        << QByteArray("velmora: '82' names no line.\nTry 'velmora --help'.\n")
        << QStringList{QStringLiteral("26||AppVersion=|1.0|App. Version")};
}

void TestCommandLine::setByNameNumberAndCategory() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    QVERIFY(putFile(dir.filePath(QStringLiteral("in.xml")), kOrderPagePad));
    QCOMPARE(runVelmora(dir.path(), args("import in.xml -o f.frm")).exitCode, 0);
    const QByteArray before = readBack(dir.filePath(QStringLiteral("f.frm")));
    const Run run = runVelmora(dir.path(), arguments);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode != 0)
        QCOMPARE(readBack(dir.filePath(QStringLiteral("f.frm"))), before);
    for (const QString &line : lines)
        QCOMPARE(lineOf(dir.filePath(QStringLiteral("f.frm")), line.section(u'|', 0, 0).toInt()),
                 line);
}

// import -o and import --into name and label the lines they fill as "Import Facts ..." does in
// the window (right after it starts, then the import): the category name as the grid label, never "???", and
// "NAME=" as the before text of an imported extra.
void TestCommandLine::importsLabelAndNameLinesAsTheWindow_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("PAD") << QByteArray(kOrderPagePad)
                         << QStringList{QStringLiteral("25||AppName=|Tool|App. Name"),
                                        QStringLiteral("58|Order Page|OrderPage=|https://x/buy|"
                                                       "Order Page")};
    QTest::newRow("AppStream")
        << QByteArray("<?xml version=\"1.0\"?>\n<component><id>x.tool</id><name>Tool</name>"
                      "<project_license>MIT</project_license>"
                      "<url type=\"bugtracker\">https://x/bugs</url></component>\n")
        << QStringList{QStringLiteral("58|License|License=|MIT|License"),
                       QStringLiteral("59|Bug Tracker|BugTracker=|https://x/bugs|Bug Tracker"),
                       QStringLiteral("60|AppStream ID|AppStreamID=|x.tool|AppStream ID"),
                       QStringLiteral("61|???|||???")};
}

void TestCommandLine::importsLabelAndNameLinesAsTheWindow() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.xml"));
    QVERIFY(putFile(input, file));

    // The window: started, "Import Facts ...", Save File.
    FormDocument window;
    window.start();
    Facts facts = window.facts();
    const AppliedImport applied = FactsFiles::importInto(input, facts);
    window.takeFacts(facts, applied.filledKeys, applied.categoryKeys, applied.beforeTexts);
    window.save(dir.filePath(QStringLiteral("window.frm")));

    // A form as the window starts with it, every line's texts in the grid.
    FormDocument empty;
    empty.start();
    empty.update();
    empty.save(dir.filePath(QStringLiteral("into.frm")));
    QCOMPARE(runVelmora(dir.path(), args("import in.xml -o new.frm")).exitCode, 0);
    QCOMPARE(runVelmora(dir.path(), args("import in.xml --into into.frm")).exitCode, 0);

    for (const char *name : {"window", "new", "into"}) {
        const QString form = dir.filePath(QLatin1String(name) + QStringLiteral(".frm"));
        for (const QString &line : lines)
            QCOMPARE(lineOf(form, line.section(u'|', 0, 0).toInt()), line);
    }
    const QByteArray windowForm = readBack(dir.filePath(QStringLiteral("window.frm")));
    QCOMPARE(readBack(dir.filePath(QStringLiteral("new.frm"))), windowForm);
    QCOMPARE(readBack(dir.filePath(QStringLiteral("into.frm"))), windowForm);
    QCOMPARE(readBack(dir.filePath(QStringLiteral("new.col"))),
             readBack(dir.filePath(QStringLiteral("window.col"))));
}

// A form on standard input has no category file beside it: said once, and --categories gives it.
void TestCommandLine::padOfAFormOnStandardInput() {
    QTemporaryDir dir;
    QVERIFY(putFile(dir.filePath(QStringLiteral("in.xml")), kOrderPagePad));
    QCOMPARE(runVelmora(dir.path(), args("import in.xml -o f.frm")).exitCode, 0);
    const QByteArray fromFile = runVelmora(dir.path(), args("pad f.frm -o -")).out;
    QVERIFY(fromFile.contains("<Application_Order_URL>https://x/buy<"));

    RunOptions options;
    options.input = readBack(dir.filePath(QStringLiteral("f.frm")));
    Run run = runVelmora(dir.path(), args("pad - -o -"), options);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.out.contains("Application_Order_URL"));
    QCOMPARE(run.err.count("without its categories"), 1);
    QVERIFY2(run.err.contains("give the category file with --categories FILE"),
             run.err.constData());

    run = runVelmora(dir.path(), args("pad - -o - --categories f.col"), options);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, fromFile);
    QVERIFY2(!run.err.contains("without its categories"), run.err.constData());

    run = runVelmora(dir.path(), args("pad - -o - --set Nope=1"), options);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.endsWith("velmora: 'Nope' names no line.\nTry 'velmora --help'.\n"),
             run.err.constData());
}

// export --facts into a folder that is not there yet: made with its parents; each broken check
// on standard error, the texts written all the same; --strict fails on them and writes nothing.
void TestCommandLine::checksOnStandardError_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");
    const QByteArray check = "velmora: a: line 26 (Version): 3 characters, at most 2.\n";
    QTest::newRow("without --strict") << QStringList() << 0 << relShort + check;
    QTest::newRow("--quiet") << QStringList{QStringLiteral("-q")} << 0 << QByteArray();
    QTest::newRow("--strict")
        << QStringList{QStringLiteral("--strict")} << 1
        << relShort + check + "velmora: Nothing is written: a check broke (--strict).\n";
    QTest::newRow("--strict --quiet")
        << QStringList{QStringLiteral("--strict"), QStringLiteral("-q")} << 1
        << check + "velmora: Nothing is written: a check broke (--strict).\n";
}

void TestCommandLine::checksOnStandardError() {
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    const ReleaseFolder folder;
    QVERIFY(putFile(folder.path("sites/b.frm"),
                    "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n"
                    "\"25\",\"N\",\"<\",\"x\",\">\"\r\n"));
    const Run run = runVelmora(folder.dir.path(),
                               args("export --facts rel.frm sites/a.frm sites/b.frm -o new/texts") +
                                   options);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode != 0) {
        // Under --strict a broken check writes nothing, not even the folder.
        QVERIFY(!QFileInfo::exists(folder.path("new")));
        return;
    }
    QCOMPARE(readBack(folder.path("new/texts/a.txt")),
             QByteArray("Version: 1.0\r\nGet: https://x/tool-1.0.zip\r\n"));
    QCOMPARE(readBack(folder.path("new/texts/b.txt")), QByteArray("<Tool>\r\n"));
}

// A placeholder left as typed in what export, pad or release writes is named once, with its
// line, never again as a site's broken check; the exit status stays.
void TestCommandLine::placeholdersLeftAsTypedAreNamed_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");
    // Facts read from a form of two lines say so first; each placeholder is named in the line it
    // stands in.
    const QByteArray loopShort = "velmora: loop.frm holds 2 of the 81 lines.\n";
    const QByteArray nope = "velmora: line 25 (Name): {{Nope}} names no line.\n";
    const QByteArray withLines =
        nope + "velmora: line 26 (Version): {{AppVersion}} leads round in a circle.\n";
    QTest::newRow("a form's own text") << args("export loop.frm -o loop.txt") << withLines;
    QTest::newRow("site texts in a folder")
        << args("export --facts loop.frm sites/a.frm -o texts") << loopShort + withLines;
    QTest::newRow("one site text")
        << args("export --facts loop.frm sites/a.frm -o one.txt") << loopShort + withLines;
    QTest::newRow("a PAD file") << args("pad loop.frm -o loop.xml") << loopShort + withLines;
    // The release gives line 26 a version of its own.
    QTest::newRow("a release") << args("release loop.frm AppVersion=2.0") << loopShort + nope;
}

void TestCommandLine::placeholdersLeftAsTypedAreNamed() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);
    const ReleaseFolder folder;
    QVERIFY(putFile(folder.path("loop.frm"),
                    "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n"
                    "\"25\",\"Name\",\"AppName=\",\"Tool {{Nope}}\",\";\"\r\n"
                    "\"26\",\"Version\",\"AppVersion=\",\"{{AppVersion}}\",\";\"\r\n"));
    QVERIFY(putFile(folder.path("loop.sites"), "folder=out\nlayout=sites/a.frm\n"));
    const Run run = runVelmora(folder.dir.path(), arguments + QStringList{QStringLiteral("-q")});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const Run told = runVelmora(folder.dir.path(), arguments);
    QVERIFY2(told.err.startsWith(err), told.err.constData());
    QCOMPARE(told.err.count("{{Nope}}"), 1);
    QVERIFY2(told.err.count("{{AppVersion}}") <= 1, told.err.constData());
    QCOMPARE(told.exitCode, 0);
}

// The window without a display ends at once: exit 1 and one line of our own that says so and
// points to the commands, never an abort or the window system's own text.
void TestCommandLine::windowWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("no display set") << QStringList() << QString()
                                    << QByteArray("no display is set (DISPLAY or WAYLAND_DISPLAY)");
    QTest::newRow("no display set, a form named")
        << QStringList{QStringLiteral("facts.frm")} << QString()
        << QByteArray("no display is set (DISPLAY or WAYLAND_DISPLAY)");
    QTest::newRow("a display that refuses the connection")
        << QStringList{QStringLiteral("facts.frm")} << QStringLiteral("127.0.0.1:93")
        << QByteArray("the display 127.0.0.1:93 cannot be reached (Connection refused)");
    QTest::newRow("a display with no server")
        << QStringList() << QStringLiteral(":93")
        << QByteArray("the display :93 cannot be reached (No such file or directory)");
}

void TestCommandLine::windowWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QByteArray, why);
    if (display == QLatin1String(":93") && QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X93")))
        QSKIP("an X server runs as :93 here");
    RunOptions options;
    options.displayName = display;
    options.timeoutMs = 20000;
    const Run run = runVelmora(m_dir.path(), arguments, options);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "velmora: cannot show the window: " + why +
                          "; the commands need no display (velmora --help).\n");
    QCOMPARE(run.out, QByteArray());
}

// A named pipe, /dev/stdin and a process substitution are read as the file itself is.
void TestCommandLine::pipesAreReadAsAnyInput_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    for (const char *how : {"a named pipe", "/dev/stdin", "a process substitution"}) {
        QTest::addRow("export, %s", how)
            << QString::fromLatin1(how) << QStringLiteral("export") << QStringLiteral("facts.frm");
        QTest::addRow("pad of a form, %s", how)
            << QString::fromLatin1(how) << QStringLiteral("pad") << QStringLiteral("siteB.frm");
        QTest::addRow("pad of a PAD file, %s", how)
            << QString::fromLatin1(how) << QStringLiteral("pad") << QStringLiteral("in.xml");
    }
}

void TestCommandLine::pipesAreReadAsAnyInput() {
    QFETCH(QString, how);
    QFETCH(QString, command);
    QFETCH(QString, file);
    // The output of the file itself, named as a file; no category file goes with a pipe.
    QTemporaryDir alone;
    QVERIFY(QFile::copy(path(file), alone.filePath(file)));
    const Run expected = runVelmora(alone.path(), {command, file, QStringLiteral("-o"),
                                                   QStringLiteral("-"), QStringLiteral("-q")});
    QCOMPARE(expected.exitCode, 0);

    QProcess run;
    run.setWorkingDirectory(m_dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    run.setProcessEnvironment(environment);
    const QStringList tail{QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("-q")};
    QProcess writer;
    if (how == QLatin1String("a named pipe")) {
        const QString pipe = path(QStringLiteral("input-pipe"));
        if (!isFifo(pipe))
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        writer.setWorkingDirectory(m_dir.path());
        writer.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"), QStringLiteral("cat \"$0\" > input-pipe"), file});
        run.start(QStringLiteral(VELMORA_EXECUTABLE),
                  QStringList{command, QStringLiteral("input-pipe")} + tail);
    } else if (how == QLatin1String("/dev/stdin")) {
        // Through a pipe, not the file itself: cat feeds it.
        writer.setWorkingDirectory(m_dir.path());
        writer.setStandardOutputProcess(&run);
        writer.start(QStringLiteral("cat"), {file});
        run.start(QStringLiteral(VELMORA_EXECUTABLE),
                  QStringList{command, QStringLiteral("/dev/stdin")} + tail);
    } else {
        run.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"),
                   QStringLiteral("\"$0\" %1 <(cat %2) -o - -q").arg(command, file),
                   QStringLiteral(VELMORA_EXECUTABLE)});
    }
    const bool finished = run.waitForFinished(30000);
    if (!finished)
        run.kill();
    writer.waitForFinished(5000);
    if (writer.state() != QProcess::NotRunning)
        writer.kill();
    QVERIFY(finished);
    QCOMPARE(run.readAllStandardError(), QByteArray());
    QCOMPARE(run.exitCode(), 0);
    const QByteArray out = run.readAllStandardOutput();
    QVERIFY(!out.isEmpty());
    QCOMPARE(out, expected.out);
}

// A PAD file too large to read is refused through a pipe as it is from a file.
void TestCommandLine::pipedInputHasTheFilesLimits() {
    const QByteArray big = "<?xml version=\"1.0\"?>\n<XML_DIZ_INFO>" +
                           QByteArray(MaxFactsFileBytes, ' ') + "</XML_DIZ_INFO>\n";
    QVERIFY(putFile(path(QStringLiteral("big.xml")), big));
    const Run fromFile = runVelmora(m_dir.path(), args("pad big.xml -o -"));
    RunOptions options;
    options.input = big;
    const Run fromPipe = runVelmora(m_dir.path(), args("pad /dev/stdin -o -"), options);
    QFile::remove(path(QStringLiteral("big.xml")));
    QCOMPARE(fromFile.exitCode, 1);
    QCOMPARE(fromPipe.exitCode, 1);
    QVERIFY2(fromFile.err.contains("too large"), fromFile.err.constData());
    QCOMPARE(fromPipe.err, QByteArray(fromFile.err).replace("big.xml", "/dev/stdin"));
}

// A layout from a site's text, then the site text of the facts in it: the rows in the sample's
// order with its labels and separators, the lines it does not name left out.
void TestCommandLine::layoutFromASample_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");    // standard input
    QTest::addColumn<QByteArray>("sample");   // site.txt; empty: none
    QTest::addColumn<QByteArray>("settings"); // an existing out.site; empty: none
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("stderrHolds");
    QTest::addColumn<QByteArray>("siteText"); // the export of facts.frm in out.frm; empty: none
    QTest::addColumn<QByteArray>("siteFile"); // out.site afterwards

    const QByteArray sample = "# the site's form\n"
                              "<b>Software Title:</b> ...<br>\n"
                              "<b>Version</b> ...<br>\n"
                              "\n"
                              "<b>Licence Code:</b> ...<br>\n"
                              "<b>Size</b> ...<br>\n";
    const QByteArray text = "<b>Software Title:</b> Fact 25<br>\r\n<b>Version</b> Fact 26<br>\r\n"
                            "<b>Size</b> Fact 28<br>\r\n";
    const QStringList unknown{QStringLiteral("velmora: line 5, \"Licence Code\": names no line; "
                                             "nearest: line 30 (App. Type), ")};
    QTest::newRow("a sample file, an unknown label named")
        << args("layout site.txt -o out.frm") << QByteArray() << sample << QByteArray() << 0
        << unknown << text << QByteArray("lines=3\n");
    QTest::newRow("standard input, separators as typed")
        << args("layout - -o out.frm") << QByteArray("Version = 1\r\nFile Size\t...\r\n")
        << QByteArray() << QByteArray() << 0 << QStringList()
        << QByteArray("Version = Fact 26\r\nFile Size\tFact 28\r\n") << QByteArray("lines=2\n");
    QTest::newRow("the site's other settings stay")
        << args("layout - -o out.frm") << QByteArray("Title: x\n") << QByteArray()
        << QByteArray("lines=40\nescape=html\n") << 0 << QStringList()
        << QByteArray("Title: Fact 25\r\n") << QByteArray("lines=1\nescape=html\n");
    QStringList strict = unknown;
    strict << QStringLiteral("Nothing is written: a label of the sample has no line of its own");
    QTest::newRow("strict writes nothing")
        << args("layout site.txt -o out.frm --strict") << QByteArray() << sample << QByteArray()
        << 1 << strict << QByteArray() << QByteArray();
    QTest::newRow("a wrap pattern")
        << QStringList{QStringLiteral("layout"), QStringLiteral("-"),
                       QStringLiteral("-o"),     QStringLiteral("out.frm"),
                       QStringLiteral("--wrap"), QStringLiteral("[b]{label}[/b] {value}[br]")}
        << QByteArray("Program Name: ...\nHomepage: ...\n") << QByteArray() << QByteArray() << 0
        << QStringList()
        << QByteArray("[b]Program Name[/b] Fact 25[br]\r\n[b]Homepage[/b] Fact 46[br]\r\n")
        << QByteArray("lines=2\n");
    QTest::newRow("two labels of one line, a label of two")
        << args("layout - -o out.frm") << QByteArray("Title: a\nProgram Name: b\nName: c\n")
        << QByteArray() << QByteArray() << 0
        << QStringList{QStringLiteral("line 2, \"Program Name\": line 25 (App. Name) is given "
                                      "already by line 1"),
                       QStringLiteral("line 3, \"Name\": names 2 lines: line 1 (Comp. Name), "
                                      "line 25 (App. Name)")}
        << QByteArray("Title: Fact 25\r\n") << QByteArray("lines=1\n");
    QTest::newRow("a sample that names no line writes nothing")
        << args("layout - -o out.frm") << QByteArray("<p>Hello</p>\n") << QByteArray()
        << QByteArray() << 1
        << QStringList{QStringLiteral("No label of the sample names a line: nothing is written")}
        << QByteArray() << QByteArray();
    QTest::newRow("not over the sample")
        << args("layout site.txt -o site.txt") << QByteArray() << sample << QByteArray() << 1
        << QStringList{QStringLiteral("site.txt is a file this run reads and is not written over")}
        << QByteArray() << QByteArray();
    QTest::newRow("no layout to standard output")
        << args("layout site.txt -o -") << QByteArray() << sample << QByteArray() << 2
        << QStringList{QStringLiteral("give -o a file name")} << QByteArray() << QByteArray();
    QTest::newRow("a pattern with two values")
        << args("layout site.txt -o out.frm --wrap {value}{value}") << QByteArray() << sample
        << QByteArray() << 2 << QStringList{QStringLiteral("{value} 2 times")} << QByteArray()
        << QByteArray();
}

void TestCommandLine::layoutFromASample() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, sample);
    QFETCH(QByteArray, settings);
    QFETCH(int, exitCode);
    QFETCH(QStringList, stderrHolds);
    QFETCH(QByteArray, siteText);
    QFETCH(QByteArray, siteFile);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(putFile(
        dir.filePath(QStringLiteral("facts.frm")),
        formBytes(fullRows(QStringLiteral("Fact"), QStringLiteral(";"), QStringLiteral("x")))));
    if (!sample.isEmpty())
        QVERIFY(putFile(dir.filePath(QStringLiteral("site.txt")), sample));
    if (!settings.isEmpty())
        QVERIFY(putFile(dir.filePath(QStringLiteral("out.site")), settings));
    RunOptions options;
    options.input = input;
    const Run run = runVelmora(dir.path(), arguments, options);
    QCOMPARE(run.exitCode, exitCode);
    for (const QString &held : stderrHolds)
        QVERIFY2(QString::fromUtf8(run.err).contains(held), run.err.constData());
    if (stderrHolds.isEmpty())
        QCOMPARE(run.err, QByteArray());
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("out.frm"))), !siteText.isEmpty());
    QCOMPARE(readOrEmpty(dir.filePath(QStringLiteral("out.site"))),
             siteFile.isEmpty() ? settings : siteFile);
    if (siteText.isEmpty())
        return;
    const Run exported = runVelmora(dir.path(), args("export --facts facts.frm out.frm -o -"));
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.out, siteText);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_cli_commandline.moc"
