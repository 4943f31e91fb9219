/*
 * Tests the step that turns a program's numbered facts into the three YAML files of a winget
 * manifest, together with the reading of the installer file that supplies hash and type. Helpers
 * build a set of facts and a made-up installer; the main test passes both through the rule check,
 * writes the files to a temporary folder, has Python parse them and compares the result with the
 * facts. The other tests take the parts singly: hashing, telling the type from file content and
 * name, and the list of broken rules. The order version, installer, locale runs through the
 * writing and the reading, and the lookups by index rest on it.
 */
#include "interchange/PadFormat.h"
#include "interchange/WingetExport.h"
#include "platform/Errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace Qt::StringLiterals;

// Lets Facts travel inside a QVariant, which the Facts columns of the data tables and QFETCH
// depend on.
Q_DECLARE_METATYPE(velmora::Facts)

namespace {

// Sets texts by key, then gives each named line its own key, counting up from FirstEditableKey.
// QMap iterates in sorted order, so "Changes" gets the first key and "License" the next, whatever
// order the caller wrote. Tests look these lines up with Pad::anotherLine() instead of by number;
// those that add a line at key 70 need it to stay clear of the keys handed out here.
Facts makeFacts(const QMap<int, QString> &lines, const QMap<QString, QString> &named = {}) {
    Facts facts = Facts::defaults();
    for (auto it = lines.constBegin(); it != lines.constEnd(); ++it)
        facts.setText(it.key(), it.value());
    int key = FieldCatalogue::FirstEditableKey;
    for (auto it = named.constBegin(); it != named.constEnd(); ++it, ++key) {
        facts.setCategory(key, it.key());
        facts.setText(key, it.value());
    }
    return facts;
}

// The base that breaks no rule when paired with someInstaller(). The rule tests copy it and spoil
// one or two lines, so a new rule that this set breaks would upset nearly every row.
Facts plainFacts() {
    return makeFacts({{1, u"Zorvel Software"_s},
                      {11, u"https://zorvel.example/"_s},
                      {25, u"Tool Box"_s},
                      {26, u"2.1"_s},
                      {35, u"2026-12-18"_s},
                      {37, u"https://zorvel.example/files/toolbox-2.1.exe"_s},
                      {46, u"https://zorvel.example/toolbox"_s},
                      {51, u"Keeps your tools in order"_s},
                      {52, u"Tool Box keeps every tool in order."_s},
                      {53, u"tools, workshop, lending list"_s}},
                     {{u"License"_s, u"Freeware"_s}, {u"Changes"_s, u"Faster search"_s}});
}

// Stands for a file that was read, without touching the disk. The hash has 64 upper-case hex
// digits because checkSchema() accepts no other form.
Winget::Installer someInstaller() {
    return {u"0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"_s, u"exe"_s, 1000};
}

// The three files read by a YAML reader of its own (Python's), as JSON: a value that reads
// back as anything but a string (a number, a date, a truth value) shows as such, and a date
// cannot be made JSON at all.
QJsonArray readBack(const QStringList &files, QString *error) {
    QProcess python;
    // With -c the file names follow as sys.argv[1:], so the output array keeps the order of the
    // list passed in.
    python.start(u"python3"_s,
                 QStringList{u"-c"_s,
                             u"import json, sys, yaml\n"
                             u"print(json.dumps([yaml.safe_load(open(f, encoding='utf-8')) "
                             u"for f in sys.argv[1:]]))"_s}
                     << files);
    python.waitForFinished(60000);
    *error = QString::fromUtf8(python.readAllStandardError());
    // If Python fails, its output is no valid JSON and the array comes back empty. The caller
    // notices by the size and shows the error text, which holds Python's traceback.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

bool yamlReaderThere() {
    if (QStandardPaths::findExecutable(u"python3"_s).isEmpty())
        return false;
    // A missing module makes Python exit with a non-zero code, so having the interpreter alone is
    // not enough.
    return QProcess::execute(u"python3"_s, {u"-c"_s, u"import yaml"_s}) == 0;
}

// Returns full paths in the order version, installer, locale, or an empty list as soon as one file
// cannot be written, which the caller catches by counting to three. Each QFile is destroyed at the
// end of its pass, which flushes and closes it before Python opens it.
QStringList written(const QTemporaryDir &dir, const Winget::Manifest &manifest) {
    QStringList names;
    const QList<QPair<QString, QByteArray>> files{{manifest.versionName, manifest.version},
                                                  {manifest.installerName, manifest.installer},
                                                  {manifest.localeName, manifest.locale}};
    for (const auto &[name, bytes] : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        names << file.fileName();
    }
    return names;
}

// The manifest's rules for each file as the format's documentation gives them.
void checkSchema(const QJsonObject &version, const QJsonObject &installer,
                 const QJsonObject &locale) {
    // Three numbers from 0 to 65535 without leading zeros: 1.10.0 passes, while 1.10, 01.10.0 and
    // 1.65536.0 fail. These patterns end in \z because $ would also accept a line break after the
    // text.
    static const QRegularExpression manifestVersion(
        u"\\A(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|"
        u"6553[0-5])(\\.(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|"
        u"655[0-2][0-9]|6553[0-5])){2}\\z"_s);
    // Two to eight parts joined by dots, each of 1 to 32 characters. ZorvelSoftware.ToolBox has
    // parts of 14 and 7; letters beyond ASCII are fine, but a blank, a slash or an empty part is
    // not.
    static const QRegularExpression identifier(
        u"\\A[^.\\s\\\\/:*?\"<>|\\x{01}-\\x{1f}]{1,32}(\\.[^.\\s\\\\/:*?\"<>|\\x{01}-\\x{1f}]{1,32})"
        u"{1,7}\\z"_s);
    static const QRegularExpression packageVersion(u"\\A[^\\\\/:*?\"<>|\\x{01}-\\x{1f}]+\\z"_s);
    static const QRegularExpression localeTag(
        u"\\A([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*\\z"_s);
    static const QRegularExpression url(u"\\A[Hh][Tt][Tt][Pp][Ss]?://.+\\z"_s);
    static const QRegularExpression sha(u"\\A[A-F0-9]{64}\\z"_s);
    static const QRegularExpression isoDate(u"\\A\\d{4}-\\d{2}-\\d{2}\\z"_s);

    const QList<QPair<QJsonObject, QString>> files{
        {version, u"version"_s}, {installer, u"installer"_s}, {locale, u"defaultLocale"_s}};
    // A failed check macro returns from this helper only. The test is marked as failed, yet its
    // caller carries on with its own comparisons.
    for (const auto &[file, type] : files) {
        QCOMPARE(file.value(u"ManifestType"_s).toString(), type);
        const QString v = file.value(u"ManifestVersion"_s).toString();
        QVERIFY2(manifestVersion.match(v).hasMatch(), qPrintable(v));
        // Compared number by number, so 1.10.0 counts as newer than 1.9.0; as plain text it would
        // sort before it.
        QVERIFY(QVersionNumber::fromString(v) >= QVersionNumber(1, 10, 0));
        const QString id = file.value(u"PackageIdentifier"_s).toString();
        QVERIFY2(identifier.match(id).hasMatch() && id.size() <= 128, qPrintable(id));
        const QString pv = file.value(u"PackageVersion"_s).toString();
        QVERIFY2(packageVersion.match(pv).hasMatch() && pv.size() <= 128, qPrintable(pv));
        // The three files must name the same package and version. The first pass compares the
        // version file with itself; the next two do the real work.
        QCOMPARE(file.value(u"PackageIdentifier"_s), version.value(u"PackageIdentifier"_s));
        QCOMPARE(file.value(u"PackageVersion"_s), version.value(u"PackageVersion"_s));
        // Every value is text (or a list or map of them): nothing a reader took for another type.
        for (auto it = file.constBegin(); it != file.constEnd(); ++it)
            QVERIFY2(it->isString() || it->isArray(), qPrintable(it.key()));
    }
    QVERIFY(localeTag.match(version.value(u"DefaultLocale"_s).toString()).hasMatch());

    const QJsonArray installers = installer.value(u"Installers"_s).toArray();
    QCOMPARE(installers.size(), 1);
    const QJsonObject one = installers.first().toObject();
    QVERIFY(QStringList({u"x86"_s, u"x64"_s, u"arm"_s, u"arm64"_s, u"neutral"_s})
                .contains(one.value(u"Architecture"_s).toString()));
    QVERIFY(url.match(one.value(u"InstallerUrl"_s).toString()).hasMatch());
    QVERIFY(one.value(u"InstallerUrl"_s).toString().size() <= 2048);
    QVERIFY(sha.match(one.value(u"InstallerSha256"_s).toString()).hasMatch());
    // The type may stand at the top of the file or in the installer's entry. Joining the two
    // accepts either place, while a type in both gives something like "exeexe" and fails, as does
    // a type in neither.
    const QString type = installer.value(u"InstallerType"_s).toString() +
                         one.value(u"InstallerType"_s).toString();
    QVERIFY2(QStringList({u"msix"_s, u"msi"_s, u"appx"_s, u"exe"_s, u"zip"_s, u"inno"_s,
                          u"nullsoft"_s, u"wix"_s, u"burn"_s, u"pwa"_s, u"portable"_s, u"font"_s})
                 .contains(type),
             qPrintable(type));
    if (installer.contains(u"ReleaseDate"_s)) {
        const QString date = installer.value(u"ReleaseDate"_s).toString();
        QVERIFY(isoDate.match(date).hasMatch());
        // The pattern proves only the shape: 2026-02-30 matches it but is no day of the calendar.
        QVERIFY(QDate::fromString(date, Qt::ISODate).isValid());
    }

    QCOMPARE(locale.value(u"PackageLocale"_s), version.value(u"DefaultLocale"_s));
    // Key, least length, greatest length, and whether the key must be present. An optional key may
    // be absent, but once written it has to keep to its limits.
    const QList<std::tuple<const char16_t *, int, int, bool>> lengths{
        {u"Publisher", 2, 256, true},       {u"PackageName", 2, 256, true},
        {u"License", 3, 512, true},         {u"ShortDescription", 3, 256, true},
        {u"Description", 3, 10000, false},  {u"ReleaseNotes", 1, 10000, false}};
    for (const auto &[key, least, most, required] : lengths) {
        const QString name = QString::fromUtf16(key);
        QVERIFY2(!required || locale.contains(name), qPrintable(name));
        if (!locale.contains(name))
            continue;
        // Counts whole characters, not UTF-16 units, so a character stored as a surrogate pair
        // counts once.
        const qsizetype n = locale.value(name).toString().toUcs4().size();
        QVERIFY2(n >= least && n <= most, qPrintable(name));
    }
    for (const QString &name : {u"PublisherUrl"_s, u"PackageUrl"_s})
        if (locale.contains(name))
            QVERIFY(url.match(locale.value(name).toString()).hasMatch());
    const QJsonArray tags = locale.value(u"Tags"_s).toArray();
    QVERIFY(tags.size() <= 16);
    // toString() is empty for a number, a truth value or null, so a tag such as 2026 written
    // without quotes fails here too.
    for (const QJsonValue &tag : tags)
        QVERIFY(!tag.toString().isEmpty() && tag.toString().toUcs4().size() <= 40);
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestWingetExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void manifestReadsBackExactly_data() {
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<QString>("identifier");

        // There is no "winget ID" line here, so the identifier has to come from publisher and
        // program name with their blanks dropped.
        QTest::newRow("plain") << plainFacts() << u"ZorvelSoftware.ToolBox"_s;

        // Values YAML would read otherwise when written plain: numbers, truth values, nothing,
        // a date, its own marks, line breaks and blanks that open a line, non-ASCII.
        Facts tricky = makeFacts(
            {{1, u"Müller: Söhne #1"_s},
             {11, u"https://müller.example/#start"_s},
             {25, u"yes"_s},
             {26, u"1.10"_s},
             {35, u"5.1.2026"_s},
             {37, u"https://müller.example/get?file=tool:2&x=#y"_s},
             {51, u"- starts like a list item, has a : colon and a # hash"_s},
             {52, u"Line one: with a colon\r\n  two leading blanks # and a hash\r\n\r\n"
                  u"'quoted' \"twice\" & *star @at %percent !bang |pipe >gt\r\n日本語のテキスト"_s},
             {53, u"null, true, 2026, ~, tag with blanks"_s}},
            {{u"License"_s, u"Proprietary: see https://müller.example/eula"_s},
             {u"Changes"_s, u"- fixed: things\r\n- # not a comment"_s},
             {u"winget ID"_s, u"Müller.Zähler"_s},
             {u"Architecture"_s, u"ARM64"_s}});
        // The "winget ID" line wins over publisher and name. Version 1.10 is a telling case: read
        // as a number it would come back as 1.1.
        QTest::newRow("values that need quoting") << tricky << u"Müller.Zähler"_s;
    }

    void manifestReadsBackExactly() {
        QFETCH(Facts, facts);
        QFETCH(QString, identifier);
        const Winget::Installer installer = someInstaller();
        const QList<RuleBreak> rules = Winget::checkRules(facts, installer);
        // value(0) yields a default RuleBreak for an empty list, so the message can be built even
        // when no rule is broken.
        QVERIFY2(rules.isEmpty(), qPrintable(rules.value(0).message()));
        const Winget::Manifest manifest = Winget::write(facts, installer);
        QCOMPARE(manifest.identifier, identifier);
        QCOMPARE(manifest.versionName, identifier + u".yaml"_s);
        QCOMPARE(manifest.installerName, identifier + u".installer.yaml"_s);
        QCOMPARE(manifest.localeName, identifier + u".locale.en-US.yaml"_s);

        // Comes after the checks on identifier and file names, so those run even where Python is
        // missing.
        if (!yamlReaderThere())
            QSKIP("python3 with its yaml module is not installed (scripts/install-deps.sh "
                  "installs it)");
        QTemporaryDir dir;
        const QStringList files = written(dir, manifest);
        QCOMPARE(files.size(), 3);
        QString error;
        const QJsonArray read = readBack(files, &error);
        QVERIFY2(read.size() == 3, qPrintable(error));
        const QJsonObject version = read.at(0).toObject(), installerFile = read.at(1).toObject(),
                          locale = read.at(2).toObject();
        checkSchema(version, installerFile, locale);

        // Every value as the facts give it.
        const auto lf = [](QString text) { return text.trimmed().replace(u"\r\n"_s, u"\n"_s); };
        QCOMPARE(version.value(u"PackageIdentifier"_s).toString(), identifier);
        QCOMPARE(version.value(u"PackageVersion"_s).toString(), facts.text(26));
        QCOMPARE(locale.value(u"Publisher"_s).toString(), facts.text(1));
        QCOMPARE(locale.value(u"PublisherUrl"_s).toString(), facts.text(11));
        QCOMPARE(locale.value(u"PackageName"_s).toString(), facts.text(25));
        // A key left out of the file reads as an empty string, so this holds for an absent link
        // only if the fact is empty as well.
        QCOMPARE(locale.value(u"PackageUrl"_s).toString(), facts.text(46));
        QCOMPARE(locale.value(u"ShortDescription"_s).toString(), facts.text(51));
        // lf() trims the two ends of the whole text and turns CRLF into LF. Blanks that open a
        // line in the middle stay, so the two before "two leading blanks" must survive the trip
        // through YAML.
        QCOMPARE(locale.value(u"Description"_s).toString(), lf(facts.text(52)));
        QCOMPARE(locale.value(u"License"_s).toString(), facts.text(Pad::anotherLine(facts, u"License"_s)));
        QCOMPARE(locale.value(u"ReleaseNotes"_s).toString(),
                 lf(facts.text(Pad::anotherLine(facts, u"Changes"_s))));
        QStringList tags;
        for (const QJsonValue &tag : locale.value(u"Tags"_s).toArray())
            tags << tag.toString();
        QStringList expectedTags;
        // Expected tags are the keywords cut at commas, trimmed, with inner blanks made hyphens:
        // "lending list" becomes "lending-list". Order counts in the comparison.
        for (const QString &keyword : facts.text(53).split(u','))
            expectedTags << keyword.trimmed().replace(u' ', u'-');
        QCOMPARE(tags, expectedTags);
        const QJsonObject one = installerFile.value(u"Installers"_s).toArray().first().toObject();
        QCOMPARE(one.value(u"InstallerUrl"_s).toString(), facts.text(37));
        QCOMPARE(one.value(u"InstallerSha256"_s).toString(), installer.sha256);
        // A key of 0 means the facts have no such line, and x64 is then expected, as in the plain
        // row. The other row types ARM64 and must get arm64.
        const int arch = Pad::anotherLine(facts, u"Architecture"_s);
        QCOMPARE(one.value(u"Architecture"_s).toString(),
                 arch ? facts.text(arch).toLower() : u"x64"_s);
        // The facts may hold either date form, told apart by the hyphen: 5.1.2026 is read day
        // first and must come out as 2026-01-05.
        QCOMPARE(installerFile.value(u"ReleaseDate"_s).toString(),
                 QDate::fromString(facts.text(35), facts.text(35).contains(u'-') ? u"yyyy-MM-dd"_s
                                                                                  : u"d.M.yyyy"_s)
                     .toString(Qt::ISODate));
    }

    void hashMatchesSha256sum() {
        QTemporaryDir dir;
        // More than one piece of the read loop, and not a whole number of them.
        QByteArray bytes(3 * 1024 * 1024 + 4321, Qt::Uninitialized);
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator generator(41);
        for (char &byte : bytes)
            byte = char(generator.bounded(256));
        // These two bytes make the random data count as a program, which the check for type exe
        // below needs.
        bytes.replace(0, 2, "MZ");
        const QString name = dir.filePath(u"setup.exe"_s);
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        const Winget::Installer installer = Winget::readInstaller(name);
        QCOMPARE(installer.bytes, bytes.size());
        QCOMPARE(installer.fileType, u"exe"_s);
        if (QStandardPaths::findExecutable(u"sha256sum"_s).isEmpty())
            QSKIP("sha256sum is not installed");
        QProcess sum;
        sum.start(u"sha256sum"_s, {name});
        QVERIFY(sum.waitForFinished(60000));
        // The tool prints the hash as 64 lower-case digits followed by the file name, hence the
        // cut and the change to upper case.
        const QString expected =
            QString::fromLatin1(sum.readAllStandardOutput().left(64)).toUpper();
        QCOMPARE(installer.sha256, expected);

        // An empty file has a hash too; a missing one is refused with the system's reason.
        QFile empty(dir.filePath(u"empty.msi"_s));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // The well-known SHA-256 of no bytes at all, so this check needs no outside tool.
        QCOMPARE(Winget::readInstaller(empty.fileName()).sha256,
                 u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"_s);
        QVERIFY_THROWS_EXCEPTION(PlatformError, Winget::readInstaller(dir.filePath(u"gone.exe"_s)));
    }

    void installerTypeFromTheFile_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        // Puts the markers added below 5002 bytes into the data, so a search of only the first few
        // bytes would miss them. The sized constructor is needed because a string literal would
        // end at its first zero.
        const QByteArray stub = "MZ" + QByteArray(5000, '\0');
        QTest::newRow("msi") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" "rest") << u"a.msi"_s
                             << u"msi"_s;
        QTest::newRow("msix") << QByteArray("PK\x03\x04 ...") << u"a.msix"_s << u"msix"_s;
        // The three PK rows begin with the same bytes, so the ending of the name decides. The
        // mixed case here requires that ending to be matched without regard to case.
        QTest::newRow("appx bundle") << QByteArray("PK\x03\x04 ...") << u"a.AppxBundle"_s
                                     << u"appx"_s;
        QTest::newRow("zip") << QByteArray("PK\x03\x04 ...") << u"a.zip"_s << u"zip"_s;
        // This row and the next two share one file name, so only the marker in the content can
        // tell them apart; without one the answer is plain exe.
        QTest::newRow("nullsoft") << stub + "\xEF\xBE\xAD\xDENullsoftInst" << u"setup.exe"_s
                                  << u"nullsoft"_s;
        QTest::newRow("inno") << stub + "Inno Setup Setup Data (6.2.0)" << u"setup.exe"_s
                              << u"inno"_s;
        QTest::newRow("other program") << stub << u"setup.exe"_s << u"exe"_s;
        // An unknown file gives an empty type rather than an error. checkRules() then has to
        // report it, as the "type unknown" row further down expects.
        QTest::newRow("not an installer") << QByteArray("#!/bin/sh\n") << u"setup.sh"_s
                                          << QString();
    }

    void installerTypeFromTheFile() {
        QFETCH(QByteArray, head);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QCOMPARE(Winget::installerTypeOf(head, name), type);
    }

    void rulesNameWhatTheManifestLacks_data() {
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QStringList>("broken"); // element: key or line name

        Facts noLicense = plainFacts();
        // Only the text is emptied. The expected entry carries the line's name instead of a
        // number, so the rule has to report key 0 for a required line without text.
        noLicense.setText(Pad::anotherLine(noLicense, u"License"_s), QString());
        QTest::newRow("no licence") << noLicense << u"exe"_s << QStringList{u"License:License"_s};

        Facts badId = plainFacts();
        badId.setCategory(70, u"winget ID"_s);
        badId.setText(70, u"../../etc/passwd"_s);
        QTest::newRow("an identifier that is a path")
            << badId << u"exe"_s << QStringList{u"PackageIdentifier:70"_s};

        Facts oneWord = plainFacts();
        // One missing text breaks two rules: the publisher is required itself, and without it or a
        // "winget ID" line no identifier can be made.
        oneWord.setText(1, QString());
        QTest::newRow("no publisher to make the identifier")
            << oneWord << u"exe"_s
            << QStringList{u"PackageIdentifier:winget ID"_s, u"Publisher:1"_s};

        Facts noUrl = plainFacts();
        noUrl.setText(37, u"ftp://zorvel.example/toolbox.exe"_s);
        noUrl.setText(26, u"2.1/beta"_s);
        // The expected entries stand in the order checkRules() reports them, version before
        // download address, not the order in which the lines were spoiled.
        QTest::newRow("no web download, a version with a slash")
            << noUrl << u"exe"_s << QStringList{u"PackageVersion:26"_s, u"InstallerUrl:37"_s};

        Facts longTag = plainFacts();
        // The second tag has 42 characters against a limit of 40. The short one beside it is fine,
        // and the line is reported once, under its key.
        longTag.setText(53, u"a, thisTagIsFarLongerThanFortyCharactersInAll"_s);
        QTest::newRow("long tag") << longTag << u"exe"_s << QStringList{u"Tags:53"_s};

        Facts arch = plainFacts();
        arch.setCategory(70, u"Architecture"_s);
        arch.setText(70, u"amd64"_s);
        QTest::newRow("architecture not in the list")
            << arch << u"exe"_s << QStringList{u"Architecture:70"_s};

        // checkSchema() lists zip among the format's types, but checkRules() must still turn it
        // down here. The entry names a line rather than a key because these facts have no such
        // line to point at.
        QTest::newRow("zip") << plainFacts() << u"zip"_s << QStringList{u"InstallerType:Installer Type"_s};
        QTest::newRow("type unknown") << plainFacts() << QString()
                                      << QStringList{u"InstallerType:Installer Type"_s};

        Facts typed = plainFacts();
        typed.setCategory(70, u"Installer Type"_s);
        typed.setText(70, u"Burn"_s);
        QTest::newRow("type typed for a program") << typed << u"exe"_s << QStringList();
    }

    void rulesNameWhatTheManifestLacks() {
        QFETCH(Facts, facts);
        QFETCH(QString, fileType);
        QFETCH(QStringList, broken);
        Winget::Installer installer = someInstaller();
        installer.fileType = fileType;
        QStringList found;
        for (const RuleBreak &rule : Winget::checkRules(facts, installer)) {
            // Builds entries such as "Publisher:1" when the rule has a key and "License:License"
            // when it has only a line name. With neither, the entry ends in 0.
            found << rule.element + u':' +
                         (rule.key || rule.lineName.isEmpty() ? QString::number(rule.key)
                                                              : rule.lineName);
            QVERIFY(!rule.problem.isEmpty());
        }
        QCOMPARE(found, broken);
    }

    // A typed line may refine the general type exe, and its "Burn" comes back in lower case. Once
    // the file itself is known to be msi, the same line is passed over.
    void installerTypeTypedServesAProgram() {
        Facts facts = plainFacts();
        facts.setCategory(70, u"Installer Type"_s);
        facts.setText(70, u"Burn"_s);
        Winget::Installer installer = someInstaller();
        QCOMPARE(Winget::installerType(facts, installer), u"burn"_s);
        installer.fileType = u"msi"_s; // the file tells more than the line
        QCOMPARE(Winget::installerType(facts, installer), u"msi"_s);
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The .moc file has to be included
// after the class, since a Q_OBJECT class declared in a .cpp file gets its meta-object code that
// way.
QTEST_GUILESS_MAIN(TestWingetExport)
#include "tst_interchange_wingetexport.moc"
