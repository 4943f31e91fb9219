// The command line run as the built program, without a display: its files and standard output
// against the window's export of the same forms (worked out with the functions the window calls),
// its exit statuses and messages, and no half-written file when a write fails.
#include "document/FormDocument.h"
#include "document/CellStore.h"
#include "document/Facts.h"
#include "document/LineOrder.h"
#include "document/SiteText.h"
#include "storage/FormFile.h"

#include "VelmoraVersion.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "FormBuilders.h"

#include <csignal>
#include <map>
#include <sys/resource.h>

using namespace velmora;
using velmora::testing::formBytes;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program in a folder with no display at all; fileSizeLimit > 0 caps the files it may
// write, so a write fails part of the way.
Run runVelmora(const QString &folder, const QStringList &arguments, long fileSizeLimit = 0) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    if (fileSizeLimit > 0) {
        process.setChildProcessModifier([fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(QStringLiteral(VELMORA_EXECUTABLE), arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QByteArray readBack(const QString &fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool putFile(const QString &fileName, const QByteArray &bytes) {
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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
    return Preview::exportBytes(window.doc.previewText());
}

// With the facts form open: Apply Layout, then the preview (Modified is set, so the texts go into
// the grid first), then the export: the site text that Export for All Sites writes.
QByteArray windowSiteTextOf(const QString &factsFile, const QString &layoutFile) {
    Window window;
    window.open(factsFile);
    window.doc.applyLayout(layoutFile);
    window.doc.bringGridUpToDate();
    return Preview::exportBytes(window.doc.previewText());
}

// All 81 lines in the order of keys, each with its wrappers and a text of its own.
QStringList fullRows(const QString &before, const QString &after, const QString &text) {
    QStringList rows;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        rows << QStringLiteral("%1|L|%2%1=|%3 %1|%4").arg(key).arg(before, text, after);
    return rows;
}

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

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestCommandLine::initTestCase() {
    QVERIFY(m_dir.isValid());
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
                        << QByteArray("  export --facts FACTS.frm LAYOUT.frm... -o DIR\n");
    QTest::newRow("export --help")
        << QStringList{QStringLiteral("export"), QStringLiteral("--help")}
        << QByteArray("Usage: velmora export FORM.frm -o OUT.txt\n");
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
        << QByteArray("velmora: Cannot open file missing.frm.\n")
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
        << QByteArray("velmora: Cannot create file folder.\n") << QStringList();
    QTest::newRow("the form as its own output")
        << QStringList{e, QStringLiteral("siteB.frm"), o, QStringLiteral("./siteB.frm")} << 1
        << QByteArray("velmora: ./siteB.frm is the file the text is made from and is not "
                      "written over.\n")
        << QStringList{QStringLiteral("siteB.frm")};
    QTest::newRow("facts that cannot be read")
        << QStringList{e,
                       f,
                       QStringLiteral("missing.frm"),
                       QStringLiteral("siteA.frm"),
                       o,
                       QStringLiteral("out")}
        << 1 << QByteArray("velmora: Cannot open file missing.frm.\n")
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
        << 1 << QByteArray("velmora: 'bad.frm', line 3: the key 'abc' is not a number.\n")
        << QStringList{QStringLiteral("out/bad.txt")};
    QTest::newRow("two layouts of one name")
        << QStringList{e,
                       f,
                       QStringLiteral("facts.frm"),
                       QStringLiteral("siteA.frm"),
                       QStringLiteral("copy/siteA.frm"),
                       o,
                       QStringLiteral("out")}
        << 1 << QByteArray("velmora: out/siteA.txt gets the site text of siteA.frm already.\n")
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
        << 2 << QByteArray("velmora: Unknown option 'fact'.\nTry 'velmora --help'.\n")
        << QStringList{QStringLiteral("out/siteA.txt")};
    QTest::newRow("an unknown option")
        << QStringList{QStringLiteral("--facts"), QStringLiteral("facts.frm")} << 2
        << QByteArray("velmora: Unknown option '--facts'.\nTry 'velmora --help'.\n")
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
    const QByteArray tag = QTest::currentDataTag();
    if (tag == "one layout of three broken") {
        QCOMPARE(QDir(path(QStringLiteral("out"))).entryList(QDir::Files),
                 (QStringList{QStringLiteral("siteA.txt"), QStringLiteral("siteB.txt")}));
        QCOMPARE(
            readBack(path(QStringLiteral("out/siteB.txt"))),
            windowSiteTextOf(path(QStringLiteral("facts.frm")), path(QStringLiteral("siteB.frm"))));
    }
    if (tag == "two layouts of one name")
        QCOMPARE(
            readBack(path(QStringLiteral("out/siteA.txt"))),
            windowSiteTextOf(path(QStringLiteral("facts.frm")), path(QStringLiteral("siteA.frm"))));
}

// The write runs into the file size limit part of the way: the old file stays whole and no
// temporary file is left beside it.
void TestCommandLine::aWriteFailingPartWayLeavesTheOldFile() {
    const QByteArray old = "the old export\r\n";
    QVERIFY(putFile(path(QStringLiteral("big.txt")), old));
    const QByteArray expected = windowExportOf(path(QStringLiteral("facts.frm")));
    QVERIFY(expected.size() > 2000);
    const Run run = runVelmora(m_dir.path(),
                               {QStringLiteral("export"), QStringLiteral("facts.frm"),
                                QStringLiteral("-o"), QStringLiteral("big.txt")},
                               1000);
    QCOMPARE(run.err, QByteArray("velmora: Cannot create file big.txt.\n"));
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
    QVERIFY2(run.err.contains("velmora: out.xml: Program_Version (line 26, Version): 21 "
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

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_cli_commandline.moc"
