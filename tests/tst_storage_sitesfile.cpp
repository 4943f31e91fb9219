// NAME.sites beside a facts form: read with absolute paths out, written back with paths relative
// to it, missing layouts reported but kept.
#include "storage/SitesFile.h"

#include "platform/Errors.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/TestFiles.h"

using namespace velmora;
using velmora::testing::putFile;
using velmora::testing::readBack;

namespace {

// Takes the message of each warning in order, so that a test can compare the whole list at once
// and a surplus or misplaced warning fails it.
QStringList texts(const QList<Sites::Warning> &warnings) {
    QStringList result;
    for (const Sites::Warning &each : warnings)
        result << each.text();
    return result;
}

} // namespace

// parse and write work on bytes and a file name, so their tests can use invented paths such as
// /base. load and save go to disk and use the temporary folder that init() prepares.
class TestSitesFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void fileFor();
    void read();
    void warnings();
    void writeRelativePaths();
    void saveAndLoadAgain();
    void missingFileIsNoSites();
    void notARegularFileIsRefused();
    void colonNamesAFileInTheFolder();

private:
    QString path(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSitesFile::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("forms/sites")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("shared")));
    // The content is not a valid form. That is enough here, because load reports whether a layout
    // is there and does not complain about what it holds.
    QVERIFY(putFile(path(QStringLiteral("forms/sites/a.frm")), "a"));
    QVERIFY(putFile(path(QStringLiteral("shared/b.frm")), "b"));
}

void TestSitesFile::fileFor() {
    QCOMPARE(SitesFile::fileFor(QStringLiteral("/x/forms/facts.frm")),
             QStringLiteral("/x/forms/facts.sites"));
    // The name has two dots, and just the part after the last one is replaced.
    QCOMPARE(SitesFile::fileFor(QStringLiteral("/x/my.facts.frm")),
             QStringLiteral("/x/my.facts.sites"));
}

// Paths are relative to the .sites file, not to the working folder; the layouts keep their
// order, a missing one included.
void TestSitesFile::read() {
    const QString sitesFile = path(QStringLiteral("forms/facts.sites"));
    // CR LF line ends, a comment, a blank line and blanks around the equals sign are all accepted
    // without a warning.
    QVERIFY(putFile(sitesFile, "# the three sites\r\n"
                               "folder=texts\r\n"
                               "pad = texts/pad_file.xml\r\n"
                               "\r\n"
                               "layout=sites/a.frm\r\n"
                               "layout=sites/gone.frm\r\n"
                               "layout=../shared/b.frm\r\n"));
    const SitesFile::Loaded loaded = SitesFile::load(sitesFile);
    QVERIFY(loaded.found);
    // sites/gone.frm does not exist, yet it causes no warning: missing layouts are reported in
    // their own list below.
    QCOMPARE(texts(loaded.warnings), QStringList());
    // The folder forms/texts was not created. It is still taken as given, as an output folder may
    // come later.
    QCOMPARE(loaded.sites.folder, path(QStringLiteral("forms/texts")));
    QCOMPARE(loaded.sites.padFile, path(QStringLiteral("forms/texts/pad_file.xml")));
    // "../shared/b.frm" starts from forms, and the ".." is resolved away, so the result is a plain
    // path that can be compared with others.
    QCOMPARE(loaded.sites.layouts, (QStringList{path(QStringLiteral("forms/sites/a.frm")),
                                                path(QStringLiteral("forms/sites/gone.frm")),
                                                path(QStringLiteral("shared/b.frm"))}));
    QCOMPARE(loaded.missingLayouts, QStringList{path(QStringLiteral("forms/sites/gone.frm"))});
}

void TestSitesFile::warnings() {
    QList<Sites::Warning> warnings;
    // The second argument after the bytes gives the folder that relative paths start from; /base
    // does not have to exist.
    const Sites sites = SitesFile::parse("colour=red\n"
                                         "layout a.frm\n"
                                         "layout=\n"
                                         "layout=a.frm\n"
                                         "layout=./a.frm\n"
                                         "folder=one\n"
                                         "folder=two\n"
                                         "# layout=commented.frm\n"
                                         "layout=/abs/c#1.frm\n",
                                         QStringLiteral("/base/facts.sites"), &warnings);
    QCOMPARE(texts(warnings),
             (QStringList{QStringLiteral("line 1: unknown setting 'colour', ignored"),
                          QStringLiteral("line 2: 'layout a.frm' is not key=value, ignored"),
                          QStringLiteral("line 3: layout names no file, ignored"),
                          QStringLiteral("line 5: the layout ./a.frm is named again, ignored"),
                          QStringLiteral("line 7: 'folder' is set again; this value counts")}));
    // For a repeated folder the later value wins, while for a repeated layout the first place in
    // the list stays.
    QCOMPARE(sites.folder, QStringLiteral("/base/two"));
    QCOMPARE(sites.padFile, QString());
    // An absolute path is kept as it is, and the # inside it does not start a comment; that takes
    // a # at the start of the line.
    QCOMPARE(sites.layouts,
             (QStringList{QStringLiteral("/base/a.frm"), QStringLiteral("/abs/c#1.frm")}));
}

void TestSitesFile::writeRelativePaths() {
    Sites sites;
    sites.folder = QStringLiteral("/home/u/forms");
    sites.padFile = QStringLiteral("/home/u/forms/texts/pad_file.xml");
    // One layout below the .sites file's folder, one beside it and one in another tree, to cover
    // the ways a relative path can run.
    sites.layouts =
        QStringList{QStringLiteral("/home/u/forms/sites/a.frm"),
                    QStringLiteral("/home/u/shared/b.frm"), QStringLiteral("/srv/c.frm")};
    const QString sitesFile = QStringLiteral("/home/u/forms/facts.sites");
    const QByteArray bytes = SitesFile::write(sites, sitesFile);
    // The folder is the one the file lies in, so it is written as "." and not as an empty value.
    // /srv/c.frm needs three steps up, out of forms, u and home, before it goes down again.
    QCOMPARE(bytes, QByteArray("folder=.\n"
                               "pad=texts/pad_file.xml\n"
                               "layout=sites/a.frm\n"
                               "layout=../shared/b.frm\n"
                               "layout=../../../srv/c.frm\n"));
    // Reading back what was written gives an equal value, so saving and loading again does not
    // drift.
    QCOMPARE(SitesFile::parse(bytes, sitesFile), sites);
    // Without a pad file and layouts, only the folder.
    QCOMPARE(SitesFile::write(
                 Sites{QStringLiteral("/home/u/out"), QString(), {}, QString(), QString(), QString()},
                 sitesFile),
             QByteArray("folder=../out\n"));
    // The installer keeps its placeholders, relative to the file like the others.
    sites.installer = QStringLiteral("/home/u/dist/tool-{{AppVersion}}.zip");
    // The braces must come through as they are, without escaping and without a value put in for
    // the version.
    const QByteArray withInstaller = SitesFile::write(sites, sitesFile);
    // The line break before the name makes sure that the setting starts a line. On failure
    // QVERIFY2 prints the whole text.
    QVERIFY2(withInstaller.contains("\ninstaller=../dist/tool-{{AppVersion}}.zip\n"),
             withInstaller.constData());
    QCOMPARE(SitesFile::parse(withInstaller, sitesFile), sites);
    // The AppStream file and the winget folder a release writes, the same way.
    sites.appStream = QStringLiteral("/home/u/forms/texts/example.zorvel.Tool.metainfo.xml");
    sites.wingetFolder = QStringLiteral("/home/u/manifests");
    const QByteArray withChannels = SitesFile::write(sites, sitesFile);
    // Both settings are in one string, so this also fixes their order: winget directly after
    // appstream.
    QVERIFY2(withChannels.contains("\nappstream=texts/example.zorvel.Tool.metainfo.xml\n"
                                   "winget=../manifests\n"),
             withChannels.constData());
    QCOMPARE(SitesFile::parse(withChannels, sitesFile), sites);
}

// Saved and read again from another working folder: the same absolute paths.
void TestSitesFile::saveAndLoadAgain() {
    Sites sites;
    sites.folder = path(QStringLiteral("forms/texts"));
    sites.layouts = QStringList{path(QStringLiteral("shared/b.frm")),
                                path(QStringLiteral("forms/sites/a.frm"))};
    const QString sitesFile = path(QStringLiteral("forms/facts.sites"));
    SitesFile::save(sitesFile, sites);
    // b.frm was given before a.frm and stays first; the list is not sorted.
    QCOMPARE(readBack(sitesFile),
             QByteArray("folder=texts\nlayout=../shared/b.frm\nlayout=sites/a.frm\n"));
    // The working folder belongs to the whole process, so it is put back straight after the load.
    // A failed comparison returns from the test at once and would otherwise leave the later tests
    // in shared.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(path(QStringLiteral("shared"))));
    const SitesFile::Loaded loaded = SitesFile::load(sitesFile);
    QVERIFY(QDir::setCurrent(before));
    // From the working folder shared, "sites/a.frm" would become shared/sites/a.frm, so this fails
    // if load resolves against anything but the file's own folder.
    QCOMPARE(loaded.sites, sites);
    QCOMPARE(loaded.missingLayouts, QStringList());
    // A folder that cannot be written to: the old file stays whole.
    QVERIFY_THROWS_EXCEPTION(FileCreateError,
                             SitesFile::save(path(QStringLiteral("no/such/folder.sites")), sites));
}

void TestSitesFile::missingFileIsNoSites() {
    const SitesFile::Loaded loaded = SitesFile::load(path(QStringLiteral("forms/none.sites")));
    // A missing file is an ordinary case for a facts form without sites: found is false and
    // nothing is thrown.
    QVERIFY(!loaded.found);
    QCOMPARE(loaded.sites, Sites());
    QVERIFY(loaded.warnings.isEmpty());
}

void TestSitesFile::notARegularFileIsRefused() {
    // The path exists but is a folder, so it must not pass for a missing file and come back as an
    // empty set of sites.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("folder.sites")));
    QVERIFY_THROWS_EXCEPTION(FileOpenError, SitesFile::load(path(QStringLiteral("folder.sites"))));
}

// Qt reads a name that starts with ":" as one of the program's built-in resources; in NAME.sites
// it is a file in the folder like any other, and it is written back so.
void TestSitesFile::colonNamesAFileInTheFolder() {
    const QString sitesFile = path(QStringLiteral("forms/facts.sites"));
    // An ordinary QDir lookup would take ":texts" as absolute and leave it without the folder in
    // front.
    const Sites sites = SitesFile::parse("folder=:texts\nlayout=:a.frm\n", sitesFile);
    QCOMPARE(sites.folder, path(QStringLiteral("forms/:texts")));
    QCOMPARE(sites.layouts, QStringList{path(QStringLiteral("forms/:a.frm"))});
    // The written form must again be read as a name in the folder, so both directions have to
    // treat the colon alike.
    QCOMPARE(SitesFile::parse(SitesFile::write(sites, sitesFile), sitesFile), sites);
}

QTEST_GUILESS_MAIN(TestSitesFile)
#include "tst_storage_sitesfile.moc"
