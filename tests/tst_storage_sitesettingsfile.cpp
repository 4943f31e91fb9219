// LAYOUT.site beside a layout: missing is no settings, saved only when there are settings.
#include "storage/SiteSettingsFile.h"

#include "platform/Errors.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/TestFiles.h"

using namespace velmora;
using velmora::testing::putFile;
using velmora::testing::readBack;

// QtTest runs each private slot as a test and calls init() before every one, and before each row
// of a _data slot, so no test sees files left by another.
class TestSiteSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void fileFor_data();
    void fileFor();
    void saveAndLoad();
    void noSettingsWriteNoFile();
    void missingFileIsNoSettings();
    void warningsComeWithTheSettings();
    void notARegularFileIsRefused();

private:
    QString path(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSiteSettingsFile::init() {
    // Assigning the new folder destroys the previous QTemporaryDir, which removes its directory
    // with everything in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSiteSettingsFile::fileFor_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a layout") << "/x/sites/download-a.frm"
                              << "/x/sites/download-a.site";
    QTest::newRow("only the last suffix goes") << "/x/site.v2.frm"
                                               << "/x/site.v2.site";
    // With no suffix to replace, .site is added to the whole name.
    QTest::newRow("no suffix") << "/x/README"
                               << "/x/README.site";
    QTest::newRow("relative") << "sites/a.frm"
                              << "sites/a.site";
}

void TestSiteSettingsFile::fileFor() {
    QFETCH(QString, layout);
    QFETCH(QString, expected);
    QCOMPARE(SiteSettingsFile::fileFor(layout), expected);
}

void TestSiteSettingsFile::saveAndLoad() {
    SiteSettings settings;
    settings.lines = 12;
    settings.escape = SiteSettings::Escape::Json;
    settings.maxLength = {{51, 80}};
    const QString fileName = SiteSettingsFile::fileFor(path(QStringLiteral("a.frm")));
    // The older content must be gone after the save, which shows that the file is replaced and not
    // appended to.
    QVERIFY(putFile(fileName, "old"));
    QVERIFY(SiteSettingsFile::save(fileName, settings));
    QCOMPARE(readBack(fileName), QByteArray("lines=12\nescape=json\nmaxlength.51=80\n"));
    const SiteSettingsFile::Loaded loaded = SiteSettingsFile::load(fileName);
    QVERIFY(loaded.found);
    QCOMPARE(loaded.settings, settings);
    QVERIFY(loaded.warnings.isEmpty());
    // The folder "no" was not made, so the file cannot be created, and save throws instead of
    // returning false.
    QVERIFY_THROWS_EXCEPTION(FileCreateError,
                             SiteSettingsFile::save(path(QStringLiteral("no/a.site")), settings));
}

// A hand-written file with only comments is left as it is.
void TestSiteSettingsFile::noSettingsWriteNoFile() {
    const QString fileName = path(QStringLiteral("a.site"));
    // A false result means that there was nothing to save; a failure to write is an exception.
    QVERIFY(!SiteSettingsFile::save(fileName, SiteSettings()));
    QVERIFY(!QFileInfo::exists(fileName));
    QVERIFY(putFile(fileName, "# nothing yet\n"));
    QVERIFY(!SiteSettingsFile::save(fileName, SiteSettings()));
    QCOMPARE(readBack(fileName), QByteArray("# nothing yet\n"));
}

void TestSiteSettingsFile::missingFileIsNoSettings() {
    const SiteSettingsFile::Loaded loaded = SiteSettingsFile::load(path(QStringLiteral("b.site")));
    // found tells a missing file from one that is there but sets nothing, since both give empty
    // settings.
    QVERIFY(!loaded.found);
    QVERIFY(loaded.settings.isEmpty());
    QVERIFY(loaded.warnings.isEmpty());
}

void TestSiteSettingsFile::warningsComeWithTheSettings() {
    const QString fileName = path(QStringLiteral("a.site"));
    QVERIFY(putFile(fileName, "breaks=br\nfont=bold\n"));
    const SiteSettingsFile::Loaded loaded = SiteSettingsFile::load(fileName);
    QCOMPARE(loaded.settings.breaks, SiteSettings::Breaks::Br);
    QCOMPARE(loaded.warnings.size(), 1);
    QCOMPARE(loaded.warnings.at(0).text(),
             QStringLiteral("line 2: unknown setting 'font', ignored"));
}

void TestSiteSettingsFile::notARegularFileIsRefused() {
    // mkpath makes a folder with the name of a settings file. The path exists, so load must throw
    // and not report it as missing.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("c.site")));
    QVERIFY_THROWS_EXCEPTION(FileOpenError, SiteSettingsFile::load(path(QStringLiteral("c.site"))));
}

QTEST_GUILESS_MAIN(TestSiteSettingsFile)
#include "tst_storage_sitesettingsfile.moc"
