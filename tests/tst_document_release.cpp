// The use cases that write files, driven as both faces drive them: a request in, one report out,
// and the files on disk byte for byte. A release checks everything first and writes all or
// nothing; what it refuses leaves every file as it was.
#include "document/ExportForAllSites.h"
#include "document/FormDocument.h"
#include "document/ImportFacts.h"
#include "document/PadExport.h"
#include "document/Release.h"
#include "document/Report.h"
#include "platform/Files.h"
#include "storage/SitesFile.h"
#include "storage/TextFile.h"
#include "tests/FileSizeLimit.h"
#include "tests/PreviewTexts.h"
#include "tests/TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::UseCases;
using velmora::testing::putFile;
using velmora::testing::readBack;

namespace {

// Every entry below the folder with its bytes (a folder or a pipe by its kind): what "nothing
// changed" is held to.
QMap<QString, QByteArray> snapshot(const QString &folder) {
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(folder).relativeFilePath(name);
        entries[relative] = info.isDir()    ? QByteArray("<folder>")
                            : info.isFile() ? readBack(name)
                                            : QByteArray("<other>");
    }
    return entries;
}

const QByteArray formHead = "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n";

QByteArray formBytes(const QByteArray &size, const QByteArray &date) {
    return formHead + "\"25\",\"Name\",\"AppName=\",\"Tool\",\";\"\r\n" +
           "\"26\",\"Version\",\"AppVersion=\",\"1.0\",\";\"\r\n" +
           "\"28\",\"Size\",\"AppSize=\",\"" + size + "\",\";\"\r\n" +
           "\"35\",\"Date\",\"AppCreationDate=\",\"" + date + "\",\";\"\r\n" +
           "\"37\",\"Url\",\"AppHttpDownload1=\",\"https://x/tool-{{AppVersion}}.zip\",\";\"\r\n";
}

// A facts form with its categories, two layouts (a: the version and the address, b: the name
// and the size) and an installer of 2,048 bytes; the sites file is the case's own.
struct Folder {
    Folder() {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sites")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("dist")));
        QVERIFY(putFile(path("rel.frm"), formBytes("1 KB", "01.02.2026")));
        QVERIFY(putFile(path("rel.col"), "Own category\r\n"));
        QVERIFY(putFile(path("sites/a.frm"), formHead + "\"26\",\"V\",\"Version: \",\"x\",\"\"\r\n"
                                                        "\"37\",\"U\",\"Get: \",\"x\",\"\"\r\n"));
        QVERIFY(putFile(path("sites/b.frm"), formHead + "\"25\",\"N\",\"<\",\"x\",\">\"\r\n"
                                                        "\"28\",\"S\",\"(\",\"x\",\")\"\r\n"));
        QVERIFY(putFile(path("dist/tool-2.0.zip"), QByteArray(2048, 'z')));
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString path(const char *name) const { return path(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

const QByteArray allSites = "folder=out\npad=out/pad.xml\nlayout=sites/a.frm\nlayout=sites/b.frm\n";

} // namespace

class TestUseCases : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void releaseWritesEveryFile();
    void refusalsLeaveEveryFileAsItWas_data();
    void refusalsLeaveEveryFileAsItWas();
    void findingsWithoutStrict();
    void releaseWritesTheAppStreamFileAndTheWingetManifest();
    void exactSizes_data();
    void exactSizes();
    void exportForAllSitesAsksOnceAndKeepsTheSites();
    void padStrictFailsOnAPlaceholder();
    void aNewFormTakesTheReleaseAsTyping();
    void importAsksOnlyBeforeWritingOverText();
};

// The texts, the PAD file and the form with its categories, in one step; the date becomes
// today's in the line's own format, and the document is saved.
void TestUseCases::releaseWritesEveryFile() {
    const Folder folder;
    QVERIFY(putFile(folder.path("rel.sites"), allSites));
    FormDocument document;
    document.start();
    document.open(folder.path("rel.frm"));
    ReleaseRequest request;
    request.lines = {{QStringLiteral("AppVersion"), QStringLiteral("2.0")}};
    request.installer = folder.path("dist/tool-2.0.zip");
    request.today = QDate(2026, 12, 17);
    const Report report = release(document, request);
    QCOMPARE(reportText(report, {ReportLine::Kind::Failure, ReportLine::Kind::Done}),
             QStringLiteral("6 files written."));
    QCOMPARE(report.exitStatus(), 0);
    QCOMPARE(report.written,
             (QStringList{folder.path("rel.sites"), folder.path("out/a.txt"),
                          folder.path("out/b.txt"), folder.path("out/pad.xml"),
                          folder.path("rel.frm"), folder.path("rel.col")}));
    // The installer's exact size stays with the form; the rest of rel.sites as it was.
    QCOMPARE(readBack(folder.path("rel.sites")), allSites + "size=2048\n");
    QCOMPARE(readBack(folder.path("out/a.txt")),
             QByteArray("Version: 2.0\r\nGet: https://x/tool-2.0.zip\r\n"));
    QCOMPARE(readBack(folder.path("out/b.txt")), QByteArray("<Tool>\r\n(2.00 KB)\r\n"));
    QCOMPARE(readBack(folder.path("rel.frm")), QByteArray(formBytes("2.00 KB", "17.12.2026"))
                                                   .replace("\"1.0\"", "\"2.0\""));
    QVERIFY(readBack(folder.path("rel.col")).startsWith("Own category\r\n"));
    const QByteArray pad = readBack(folder.path("out/pad.xml"));
    QVERIFY2(pad.contains("<File_Size_Bytes>2048</File_Size_Bytes>"), pad.constData());
    QVERIFY(!document.status().modified());
    QCOMPARE(document.text(26, BoxColumn::Text), QStringLiteral("2.0"));
    // No temporary file is left beside any of them.
    QCOMPARE(QDir(folder.path("out")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"),
                          QStringLiteral("pad.xml")}));
}

void TestUseCases::refusalsLeaveEveryFileAsItWas_data() {
    QTest::addColumn<QByteArray>("sites");
    QTest::addColumn<QByteArray>("setup"); // what the case puts in the folder first
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("told"); // a line of the report

    const QStringList version{QStringLiteral("AppVersion=2.0")};
    QTest::newRow("--check of a release that would be written")
        << allSites << QByteArray() << version << false << true << 0
        << QStringLiteral("Checked; nothing is written, 4 files would be replaced.");
    QTest::newRow("--check of a release that would fail")
        << allSites << QByteArray("a.site") << version << true << true << 1
        << QStringLiteral("Nothing is written: a check broke, ");
    QTest::newRow("--strict and a broken check")
        << allSites << QByteArray("a.site") << version << true << false << 1
        << QStringLiteral("a: line 26 (Version): 3 characters, at most 2.");
    QTest::newRow("--strict and a placeholder left as typed")
        << allSites << QByteArray()
        << QStringList{QStringLiteral("AppVersion=2.0"),
                       QStringLiteral("37=https://x/{{AppVerison}}.zip")}
        << true << false << 1
        << QStringLiteral("line 37 (HTTP Download): {{AppVerison}} names no line.");
    QTest::newRow("--strict and a site setting not understood")
        << allSites << QByteArray("b.site") << version << true << false << 1
        << QStringLiteral("b: b.site, line 1: unknown setting 'colour', ignored");
    QTest::newRow("a layout that is no form")
        << QByteArray("folder=out\nlayout=sites/a.frm\nlayout=sites/broken.frm\n")
        << QByteArray("broken") << version << false << false << 1
        << QStringLiteral("Nothing is written: every file is as it was.");
    QTest::newRow("a target taken by a folder")
        << allSites << QByteArray("out/b.txt folder") << version << false << false << 1
        << QStringLiteral("Cannot create file %1/out/b.txt: Is a directory.");
    QTest::newRow("a named pipe in the output folder")
        << allSites << QByteArray("out/a.txt pipe") << version << false << false << 1
        << QStringLiteral("Cannot create file %1/out/a.txt: it is a named pipe, which is "
                          "written into, never replaced.");
    QTest::newRow("a folder that cannot be made")
        << QByteArray("folder=plain/texts\nlayout=sites/a.frm\n") << QByteArray("plain file")
        << version << false << false << 1
        << QStringLiteral("Cannot create file %1/plain/texts/a.txt: Not a directory.");
    QTest::newRow("the PAD file over a layout")
        << QByteArray("folder=out\npad=sites/a.frm\nlayout=sites/a.frm\n") << QByteArray()
        << version << false << false << 1
        << QStringLiteral("%1/sites/a.frm is a file this run reads and is not written over.");
    QTest::newRow("the PAD file over the sites file")
        << QByteArray("folder=out\npad=rel.sites\nlayout=sites/a.frm\n") << QByteArray()
        << version << false << false << 1
        << QStringLiteral("%1/rel.sites is a file this run reads and is not written over.");
    QTest::newRow("the PAD file over the installer")
        << QByteArray("folder=out\npad=dist/tool-2.0.zip\nlayout=sites/a.frm\n") << QByteArray()
        << QStringList{QStringLiteral("AppVersion=2.0"),
                       QStringLiteral("--installer=dist/tool-2.0.zip")}
        << false << false << 1
        << QStringLiteral("%1/dist/tool-2.0.zip is a file this run reads and is not written over.");
    QTest::newRow("the PAD file over the form it saves")
        << QByteArray("folder=out\npad=rel.frm\nlayout=sites/a.frm\n") << QByteArray() << version
        << false << false << 1
        << QStringLiteral("%1/rel.frm is written once already in this run.");
    QTest::newRow("an installer that is not there")
        << allSites << QByteArray()
        << QStringList{QStringLiteral("AppVersion=2.1"),
                       QStringLiteral("--installer=dist/tool-2.1.zip")}
        << false << false << 1
        << QStringLiteral("Cannot open file %1/dist/tool-2.1.zip: No such file or directory.");
    QTest::newRow("installer= names one that is not there")
        << QByteArray("folder=out\ninstaller=dist/tool-{{AppVersion}}.zip\nlayout=sites/a.frm\n")
        << QByteArray() << QStringList{QStringLiteral("AppVersion=2.1")} << false << false << 1
        << QStringLiteral("Cannot open file %1/dist/tool-2.1.zip: No such file or directory.");
    QTest::newRow("a full disk") << allSites << QByteArray("full disk") << version << false
                                 << false << 1 << QStringLiteral(": File too large.");
    QTest::newRow("a winget manifest without an installer")
        << QByteArray("folder=out\nwinget=manifests\nlayout=sites/a.frm\n") << QByteArray()
        << version << false << false << 1
        << QStringLiteral("The winget manifest needs the installer's checksum");
    QTest::newRow("an AppStream file there that is no metainfo file")
        << QByteArray("folder=out\nappstream=out/pad.xml\nlayout=sites/a.frm\n") << QByteArray()
        << version << false << false << 1
        << QStringLiteral("'%1/out/pad.xml'");
    QTest::newRow("--strict and an AppStream rule broken")
        << QByteArray("folder=out\nappstream=out/tool.metainfo.xml\nlayout=sites/a.frm\n")
        << QByteArray() << version << true << false << 1
        << QStringLiteral("AppStream or winget rule");
    QTest::newRow("no sites file") << QByteArray() << QByteArray() << version << false << false
                                   << 1 << QStringLiteral("%1/rel.sites is missing");
}

void TestUseCases::refusalsLeaveEveryFileAsItWas() {
    QFETCH(QByteArray, sites);
    QFETCH(QByteArray, setup);
    QFETCH(QStringList, lines);
    QFETCH(bool, strict);
    QFETCH(bool, check);
    QFETCH(int, exitStatus);
    QFETCH(QString, told);
    if (setup.endsWith(" pipe") && !Files::SystemCalls)
        QSKIP("Qt's file classes do not tell a named pipe from a device: it is refused as "
              "not a file");
    const Folder folder;
    const QDir dir(folder.dir.path());
    if (!sites.isEmpty())
        QVERIFY(putFile(folder.path("rel.sites"), sites));
    // The texts of a release before, to be replaced.
    QVERIFY(dir.mkpath(QStringLiteral("out")));
    QVERIFY(putFile(folder.path("out/pad.xml"), "the PAD file before"));
    QVERIFY(putFile(folder.path("out/b.txt"), "the text before"));
    if (setup == "a.site")
        QVERIFY(putFile(folder.path("sites/a.site"), "maxlength.26=2\n"));
    if (setup == "b.site")
        QVERIFY(putFile(folder.path("sites/b.site"), "colour=red\n"));
    if (setup == "broken")
        QVERIFY(putFile(folder.path("sites/broken.frm"), "not a form\n"));
    if (setup == "out/b.txt folder") {
        QVERIFY(QFile::remove(folder.path("out/b.txt")));
        QVERIFY(dir.mkpath(QStringLiteral("out/b.txt")));
    }
    if (setup == "out/a.txt pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(folder.path("out/a.txt")).constData(), 0644), 0);
    if (setup == "plain file")
        QVERIFY(putFile(folder.path("plain"), "a file where a folder would be made"));

    FormDocument document;
    document.start();
    document.open(folder.path("rel.frm"));
    ReleaseRequest request;
    for (const QString &line : std::as_const(lines)) {
        if (line.startsWith(QLatin1String("--installer=")))
            request.installer = folder.path(line.section(QLatin1Char('='), 1));
        else
            request.lines.append({line.section(QLatin1Char('='), 0, 0),
                                  line.section(QLatin1Char('='), 1)});
    }
    request.strict = strict;
    request.checkOnly = check;
    const QMap<QString, QByteArray> before = snapshot(folder.dir.path());
    Report report;
    {
        // The site texts are small; the PAD file is not.
        std::optional<testing::FileSizeLimit> full;
        if (setup == "full disk") {
            full.emplace(600);
            QVERIFY(full->active());
        }
        report = release(document, request);
    }
    const QString text = reportText(report);
    QVERIFY2(text.contains(told.arg(folder.dir.path())), qPrintable(text));
    QCOMPARE(report.exitStatus(), exitStatus);
    QCOMPARE(snapshot(folder.dir.path()), before);
    QCOMPARE(report.written, QStringList());
    // The document changes only with the files.
    QCOMPARE(document.text(26, BoxColumn::Text), QStringLiteral("1.0"));
    QVERIFY(!document.status().modified());
}

// The AppStream file and the winget manifest the sites name are written with the texts, from the
// same installer (its size in the PAD file, its checksum in the manifest); a metainfo file there
// gains the release and keeps the rest.
void TestUseCases::releaseWritesTheAppStreamFileAndTheWingetManifest() {
    const Folder folder;
    QVERIFY(putFile(folder.path("rel.sites"),
                    allSites + "appstream=out/tool.metainfo.xml\nwinget=manifests\n"));
    QVERIFY(putFile(folder.path("rel.frm"),
                    formBytes("1 KB", "01.02.2026") +
                        "\"1\",\"Comp\",\"CompanyName=\",\"Zorvel\",\";\"\r\n"
                        "\"58\",\"License\",\"License=\",\"MIT\",\";\"\r\n"));
    QVERIFY(putFile(folder.path("rel.col"), "License\r\n"));
    const QByteArray kept = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!-- kept -->\n<component type=\"desktop-application\">\n"
                            "  <id>example.zorvel.Tool</id>\n"
                            "  <name xml:lang=\"de\">Werkzeug</name>\n"
                            "  <releases>\n    <release version=\"1.0\" date=\"2026-02-01\"/>\n"
                            "  </releases>\n</component>\n";
    QVERIFY(QDir(folder.dir.path()).mkpath(QStringLiteral("out")));
    QVERIFY(putFile(folder.path("out/tool.metainfo.xml"), kept));
    FormDocument document;
    document.start();
    document.open(folder.path("rel.frm"));
    ReleaseRequest request;
    request.lines = {{QStringLiteral("AppVersion"), QStringLiteral("2.0")}};
    request.installer = folder.path("dist/tool-2.0.zip");
    request.today = QDate(2026, 12, 17);
    const Report report = release(document, request);
    QVERIFY2(report.exitStatus() == 0, qPrintable(reportText(report)));
    // Findings of its own (no summary, no description, ...), written all the same.
    QVERIFY(!report.formatRules.isEmpty());
    for (const char *file : {"out/tool.metainfo.xml", "manifests/Zorvel.Tool.yaml",
                             "manifests/Zorvel.Tool.installer.yaml",
                             "manifests/Zorvel.Tool.locale.en-US.yaml", "out/pad.xml", "rel.frm"})
        QVERIFY2(report.written.contains(folder.path(file)), file);
    QCOMPARE(readBack(folder.path("out/tool.metainfo.xml")),
             QByteArray(kept).replace("    <release version=\"1.0\"",
                                      "    <release version=\"2.0\" date=\"2026-12-17\"/>\n"
                                      "    <release version=\"1.0\""));
    const QByteArray sha =
        QCryptographicHash::hash(QByteArray(2048, 'z'), QCryptographicHash::Sha256).toHex().toUpper();
    const QByteArray installer = readBack(folder.path("manifests/Zorvel.Tool.installer.yaml"));
    QVERIFY2(installer.contains("InstallerSha256: " + sha + '\n'), installer.constData());
    QVERIFY2(installer.contains("InstallerUrl: https://x/tool-2.0.zip\n"), installer.constData());
    // A file of no kind an installer has: the manifest lacks its type, and the report says so.
    QVERIFY(!installer.contains("InstallerType"));
    QVERIFY(reportText(report).contains(QStringLiteral("InstallerType")));
    QVERIFY(readBack(folder.path("out/pad.xml")).contains("<File_Size_Bytes>2048</File_Size_Bytes>"));
}

// Without --strict a broken check, a placeholder and a setting not understood are named and
// the files are written all the same; the lines still holding the version before are named.
void TestUseCases::findingsWithoutStrict() {
    const Folder folder;
    QVERIFY(putFile(folder.path("rel.sites"), allSites));
    QVERIFY(putFile(folder.path("sites/a.site"), "maxlength.26=2\n"));
    QVERIFY(putFile(folder.path("sites/b.site"), "colour=red\n"));
    FormDocument document;
    document.start();
    document.open(folder.path("rel.frm"));
    ReleaseRequest request;
    request.lines = {{QStringLiteral("26"), QStringLiteral("2.0")},
                     {QStringLiteral("25"), QStringLiteral("Tool 1.0 {{Nope}}")}};
    const Report report = release(document, request);
    QCOMPARE(report.exitStatus(), 0);
    const QString told = reportText(report);
    for (const char *line :
         {"line 25 (Name): {{Nope}} names no line.",
          "a: line 26 (Version): 3 characters, at most 2.",
          "b: b.site, line 1: unknown setting 'colour', ignored",
          "These lines still hold the version before: line 25 (Name).",
          "5 files written."})
        QVERIFY2(told.split(QLatin1Char('\n')).contains(QString::fromUtf8(line)), qPrintable(told));
    QVERIFY(report.needsAttention());
    QCOMPARE(readBack(folder.path("out/b.txt")), QByteArray("<Tool 1.0 {{Nope}}>\r\n(1 KB)\r\n"));
}

void TestUseCases::exactSizes_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("given"); // the size line given with the release; empty: none
    QTest::addColumn<QByteArray>("line"); // the form's size line after it
    QTest::addColumn<QByteArray>("padBytes");
    QTest::addColumn<QByteArray>("padK");
    QTest::addColumn<QByteArray>("padMB");
    QTest::newRow("3,400,000 bytes") << qint64(3'400'000) << QString() << QByteArray("3320.31 KB")
                                     << QByteArray("3400000") << QByteArray("3320")
                                     << QByteArray("3.24");
    QTest::newRow("3,500,000 bytes in MB")
        << qint64(3'500'000) << QStringLiteral("0 MB") << QByteArray("3.34 MB")
        << QByteArray("3500000") << QByteArray("3418") << QByteArray("3.34");
    QTest::newRow("3,565,158 bytes, 3.40 MB to the byte")
        << qint64(3'565'158) << QStringLiteral("0 MB") << QByteArray("3.40 MB")
        << QByteArray("3565158") << QByteArray("3482") << QByteArray("3.40");
    QTest::newRow("a unit given in bytes wins")
        << qint64(3'400'000) << QStringLiteral("1 bytes") << QByteArray("3400000 bytes")
        << QByteArray("3400000") << QByteArray("3320") << QByteArray("3.24");
    QTest::newRow("1 byte") << qint64(1) << QString() << QByteArray("0.00 KB") << QByteArray("1")
                            << QByteArray("0") << QByteArray("0.00");
    QTest::newRow("an empty file") << qint64(0) << QString() << QByteArray("0.00 KB")
                                   << QByteArray("0") << QByteArray("0") << QByteArray("0.00");
}

// The PAD file takes the installer's own byte count and works K and MB out from it; the size
// line keeps the author's unit, or the one given with the release.
void TestUseCases::exactSizes() {
    QFETCH(qint64, bytes);
    QFETCH(QString, given);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, padBytes);
    QFETCH(QByteArray, padK);
    QFETCH(QByteArray, padMB);
    const Folder folder;
    QVERIFY(putFile(folder.path("rel.sites"), "folder=out\npad=out/pad.xml\nlayout=sites/b.frm\n"));
    QVERIFY(putFile(folder.path("dist/tool.zip"), QByteArray(bytes, 'z')));
    FormDocument document;
    document.start();
    document.open(folder.path("rel.frm"));
    ReleaseRequest request;
    request.installer = folder.path("dist/tool.zip");
    if (!given.isEmpty())
        request.lines = {{QStringLiteral("AppSize"), given}};
    const Report report = release(document, request);
    QCOMPARE(report.exitStatus(), 0);
    QVERIFY2(readBack(folder.path("rel.frm")).contains("\"AppSize=\",\"" + line + "\""),
             readBack(folder.path("rel.frm")).constData());
    QCOMPARE(readBack(folder.path("out/b.txt")), "<Tool>\r\n(" + line + ")\r\n");
    const QByteArray pad = readBack(folder.path("out/pad.xml"));
    QVERIFY2(pad.contains("<File_Size_Bytes>" + padBytes + "</File_Size_Bytes>"), pad.constData());
    QVERIFY2(pad.contains("<File_Size_K>" + padK + "</File_Size_K>"), pad.constData());
    QVERIFY2(pad.contains("<File_Size_MB>" + padMB + "</File_Size_MB>"), pad.constData());

    // With the installer gone, a later Export PAD and Export for All Sites of the form keep the
    // exact size its release kept beside it...
    QVERIFY(QFile::remove(folder.path("dist/tool.zip")));
    PadRequest padRequest;
    padRequest.facts = document.facts();
    padRequest.output = folder.path("later.xml");
    padRequest.factsFiles = {folder.path("rel.frm"), folder.path("rel.col")};
    QCOMPARE(exportPad(padRequest).exitStatus(), 0);
    QVERIFY2(readBack(folder.path("later.xml"))
                 .contains("<File_Size_Bytes>" + padBytes + "</File_Size_Bytes>"),
             readBack(folder.path("later.xml")).constData());
    SitesExportRequest sitesRequest;
    sitesRequest.sites = SitesFile::load(folder.path("rel.sites")).sites;
    sitesRequest.sites.installerBytes = -1; // as a dialog that knows nothing of it fills it
    sitesRequest.facts = document.facts();
    sitesRequest.sitesFile = folder.path("rel.sites");
    QCOMPARE(exportForAllSites(sitesRequest).exitStatus(), 0);
    QVERIFY(readBack(folder.path("out/pad.xml"))
                .contains("<File_Size_Bytes>" + padBytes + "</File_Size_Bytes>"));
    QVERIFY(readBack(folder.path("rel.sites")).contains("size=" + padBytes + "\n"));
    // ... until the size line says something else.
    padRequest.facts.setText(28, QStringLiteral("9.99 MB"));
    QCOMPARE(exportPad(padRequest).exitStatus(), 0);
    QVERIFY(!readBack(folder.path("later.xml"))
                 .contains("<File_Size_Bytes>" + padBytes + "</File_Size_Bytes>"));
}

// Export for All Sites asks once, counting every file it would replace (the PAD file too);
// declined, nothing is written and the sites are not kept; done, they are kept with the texts.
void TestUseCases::exportForAllSitesAsksOnceAndKeepsTheSites() {
    const Folder folder;
    QVERIFY(QDir(folder.dir.path()).mkpath(QStringLiteral("out")));
    QVERIFY(putFile(folder.path("out/a.txt"), "before"));
    QVERIFY(putFile(folder.path("out/pad.xml"), "before"));
    SitesExportRequest request;
    request.sites.folder = folder.path("out");
    request.sites.padFile = folder.path("out/pad.xml");
    request.sites.layouts = {folder.path("sites/a.frm"), folder.path("sites/b.frm")};
    request.facts = Facts::defaults();
    request.sitesFile = folder.path("rel.sites");
    QStringList asked;
    request.confirm = [&asked](const QStringList &replaced) {
        asked = replaced;
        return false;
    };
    const QMap<QString, QByteArray> before = snapshot(folder.dir.path());
    Report report = exportForAllSites(request);
    QCOMPARE(asked, (QStringList{folder.path("out/a.txt"), folder.path("out/pad.xml")}));
    QVERIFY(report.declined);
    QCOMPARE(reportText(report, {ReportLine::Kind::Failure, ReportLine::Kind::Done}), QString());
    QCOMPARE(snapshot(folder.dir.path()), before);

    request.confirm = [](const QStringList &) { return true; };
    report = exportForAllSites(request);
    QCOMPARE(report.written.size(), 4);
    QCOMPARE(readBack(folder.path("rel.sites")),
             QByteArray("folder=out\npad=out/pad.xml\nlayout=sites/a.frm\nlayout=sites/b.frm\n"));
    QCOMPARE(readBack(folder.path("out/a.txt")), QByteArray("Version: \r\nGet: \r\n"));
}

// Export PAD under strict fails on a placeholder left as typed, and on a rule; the file is
// written all the same.
void TestUseCases::padStrictFailsOnAPlaceholder() {
    const Folder folder;
    PadRequest request;
    request.facts = Facts::defaults();
    request.facts.setText(37, QStringLiteral("https://x/tool-{{AppVerison}}.zip"));
    request.output = folder.path("pad.xml");
    request.outputName = QStringLiteral("pad.xml");
    request.strict = true;
    const Report report = exportPad(request);
    QCOMPARE(report.exitStatus(), 1);
    const QString text = reportText(report);
    QVERIFY2(text.contains(QLatin1String("line 37 (HTTP Download): {{AppVerison}} names no line.")),
             qPrintable(text));
    QVERIFY2(text.contains(QLatin1String(" PAD rules and leaves a placeholder as typed (--strict).")),
             qPrintable(text));
    QVERIFY(readBack(folder.path("pad.xml")).startsWith("<?xml"));
}

// A form without a file has no sites and nothing to save: the release sets the version, the
// date and the size in the unit the size line uses as typing would, and names the lines that
// still hold the version before; a missing installer changes nothing.
void TestUseCases::aNewFormTakesTheReleaseAsTyping() {
    const Folder folder;
    FormDocument document;
    document.start();
    document.setText(26, BoxColumn::Text, QStringLiteral("1.0"));
    document.setText(28, BoxColumn::Text, QStringLiteral("3 bytes"));
    document.setText(37, BoxColumn::Text, QStringLiteral("https://acme.example/tool-1.0.zip"));
    document.setText(38, BoxColumn::Text, QStringLiteral("https://acme.example/tool-{{26}}.zip"));
    QSignalSpy changed(&document, &FormDocument::textChanged);
    ReleaseRequest request;
    request.lines = {{QStringLiteral("26"), QStringLiteral("1.1")},
                     {QStringLiteral("35"), QStringLiteral("2026-12-16")}};
    request.installer = folder.path("dist/tool-2.0.zip");
    request.writeSites = false;
    Report report = release(document, request);
    QCOMPARE(report.exitStatus(), 0);
    QCOMPARE(document.text(26, BoxColumn::Text), QStringLiteral("1.1"));
    QCOMPARE(document.text(35, BoxColumn::Text), QStringLiteral("2026-12-16"));
    QCOMPARE(document.text(28, BoxColumn::Text), QStringLiteral("2048 bytes"));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(report.oldVersion.size(), 1);
    QCOMPARE(report.oldVersion.constFirst().key, 37);
    QVERIFY(document.status().unsaved());
    // The address that names the version by placeholder follows it.
    QVERIFY(previewText(document).contains(QStringLiteral("tool-1.1.zip")));

    request.lines = {{QStringLiteral("26"), QStringLiteral("1.2")}};
    request.installer = folder.path("dist/nope.zip");
    report = release(document, request);
    QCOMPARE(report.exitStatus(), 1);
    QCOMPARE(document.text(26, BoxColumn::Text), QStringLiteral("1.1"));
}

// Import Facts asks, with the lines named, only when it would write over a line that holds text;
// declined, the form stays as it was. A line given the text it holds is no change; a script
// (no question) writes, and the report names each line changed.
void TestUseCases::importAsksOnlyBeforeWritingOverText() {
    const Folder folder;
    QVERIFY(putFile(folder.path("facts.xml"),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>"
                    "<Company_Info><Company_Name>Acme</Company_Name></Company_Info>"
                    "<Program_Info><Program_Name>Tool</Program_Name>"
                    "<Program_Version>2.1</Program_Version></Program_Info></XML_DIZ_INFO>\n"));
    FormDocument document;
    document.start();
    document.setText(25, BoxColumn::Text, QStringLiteral("Old tool"));
    document.setText(26, BoxColumn::Text, QStringLiteral("2.1"));
    const Facts before = document.facts();
    QSignalSpy changed(&document, &FormDocument::textChanged);

    ImportRequest request{folder.path("facts.xml"), false, {}};
    QList<QStringList> asked;
    request.confirm = [&asked](const QStringList &overwritten) {
        asked << overwritten;
        return false;
    };
    Report report = importFacts(document, request);
    QCOMPARE(asked, QList<QStringList>{QStringList{QStringLiteral("Application, Name")}});
    QVERIFY(report.declined);
    QVERIFY(document.facts() == before);
    QCOMPARE(changed.count(), 0);

    // A script writes without a question.
    report = importFacts(document, {folder.path("facts.xml"), false, {}});
    QVERIFY(!report.declined);
    QCOMPARE(document.text(1, BoxColumn::Text), QStringLiteral("Acme"));
    QCOMPARE(document.text(25, BoxColumn::Text), QStringLiteral("Tool"));
    QCOMPARE(report.changedLines,
             (QStringList{QStringLiteral("Company, Name"), QStringLiteral("Application, Name")}));
    QVERIFY2(reportText(report, {ReportLine::Kind::Done})
                 .endsWith(QLatin1String("Lines changed: Company, Name; Application, Name.")),
             qPrintable(reportText(report)));

    // The same file again writes over nothing: no question, no line changed.
    asked.clear();
    report = importFacts(document, request);
    QVERIFY(asked.isEmpty());
    QVERIFY(!report.declined);
    QVERIFY(report.changedLines.isEmpty());
}

QTEST_GUILESS_MAIN(TestUseCases)
#include "tst_document_release.moc"
