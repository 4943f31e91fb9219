/*
 * Checks writing a program's facts as an AppStream metainfo file, and adding one release to a
 * metainfo file that already exists. Facts are built as numbered and named lines, handed to
 * AppStream, and the bytes that come out are judged by reading them back, by comparing them with
 * the bytes that went in, and by the appstreamcli validator. Slots ending in _data fill the rows
 * for the slot of the same name. Where the validator is used it comes last, because QSKIP ends a
 * row at that point and the comparisons before it must already have run.
 */
#include "interchange/AppStreamExport.h"
#include "interchange/FactsImport.h"
#include "interchange/PadFormat.h"
#include "platform/Errors.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

using namespace velmora;
using namespace Qt::StringLiterals;

// QTest keeps the values of a column by their meta-type; this declares Facts as one for
// addColumn<Facts> and QFETCH below. The macro specialises a template of Qt's own, so it has to
// stand outside the velmora and anonymous namespaces.
Q_DECLARE_METATYPE(velmora::Facts)

namespace {

// One line of the pages whose category can be typed: the name given to the line and its text. Its
// place in the list decides which key it gets.
struct Named {
    QString category;
    QString text;
};

// Starts from the default form, sets the numbered lines, then gives the named ones consecutive
// keys from the first editable line on. The order of the named list therefore matters: in
// fullFacts License lands on 58 and Changes on 59, and tests below change the licence through key
// 58.
Facts makeFacts(const QMap<int, QString> &lines, const QList<Named> &named = {}) {
    Facts facts = Facts::defaults();
    for (auto it = lines.constBegin(); it != lines.constEnd(); ++it)
        facts.setText(it.key(), it.value());
    int key = FieldCatalogue::FirstEditableKey;
    for (const Named &n : named) {
        facts.setCategory(key, n.category);
        facts.setText(key, n.text);
        ++key;
    }
    return facts;
}

// The facts of a small program, every fact the file takes given.
Facts fullFacts() {
    return makeFacts({{1, u"Zorvel Software"_s},
                      {11, u"https://www.zorvel.example/"_s},
                      {25, u"Tool Box"_s},
                      {26, u"2.1"_s},
                      {35, u"2026-12-18"_s},
                      {45, u"https://zorvel.example/shot.png"_s},
                      {46, u"https://zorvel.example/toolbox"_s},
                      {51, u"Keeps your tools in order"_s},
                      {52, u"Tool Box keeps every tool of a workshop in order, finds the one you "
                           u"need and tells you when one is lent out.\r\n\r\nFeatures:\r\n\r\n"
                           u"- Search everything\r\n- Lend and return"_s}},
                     {{u"License"_s, u"GPL-3.0-or-later"_s},
                      {u"Changes"_s, u"Faster search.\r\n- Lending list"_s},
                      {u"Bug Tracker"_s, u"https://zorvel.example/bugs"_s},
                      {u"Help"_s, u"https://zorvel.example/help"_s},
                      {u"Donation"_s, u"https://zorvel.example/give"_s}});
}

// Gives an empty string when appstreamcli is not on the PATH, which the tests take as the sign to
// skip their last part.
QString validator() {
    return QStandardPaths::findExecutable(u"appstreamcli"_s);
}

// A file passes when the exit code is 0 and errorsAndWarnings finds nothing in the output.
struct Validation {
    int exitCode = -1;
    QString output;
};

// Runs the validator on one file and returns its exit code with standard output followed by
// standard error. Call it only after validator() gave a path.
Validation validate(const QString &file, bool pedantic = false) {
    QProcess process;
    // Without the network the made-up example addresses are not looked up, and without colours a
    // line really begins with "E:" or "W:", which errorsAndWarnings depends on.
    QStringList arguments{u"validate"_s, u"--no-net"_s, u"--no-color"_s};
    if (pedantic)
        arguments << u"--pedantic"_s;
    process.start(validator(), arguments << file);
    process.waitForFinished(60000);
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

// The lines of the validator's output that are errors or warnings.
QStringList errorsAndWarnings(const QString &output) {
    // Only the start of a line counts, so hints and pedantic remarks, which carry other letters,
    // are passed over.
    QStringList found;
    for (const QString &line : output.split(u'\n'))
        if (line.startsWith(u"E:"_s) || line.startsWith(u"W:"_s))
            found << line;
    return found;
}

// The file in a folder of its own, named after its ID as software centres expect.
QString saved(const QTemporaryDir &dir, const QByteArray &bytes, const Facts &facts) {
    // Returns an empty name when the file cannot be opened or not all bytes are taken. The folder
    // goes when dir is destroyed, so the caller must keep dir alive while the validator reads the
    // file.
    QString id = AppStream::componentId(facts);
    if (id.isEmpty())
        id = u"unnamed"_s;
    const QString name = dir.filePath(id + u".metainfo.xml"_s);
    // The file is closed, and so flushed, when this function returns; the validator starts after
    // that and sees the whole content.
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return name;
}

// A metainfo file as projects keep them: comments, translations, screenshots and releases.
const char *const kKept = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Copyright 2025 Zorvel Software -->
<component type="desktop-application">
  <id>example.zorvel.ToolBox</id>
  <metadata_license>CC0-1.0</metadata_license>
  <project_license>GPL-3.0-or-later</project_license>
  <name>Tool Box</name>
  <name xml:lang="de">Werkzeugkiste</name>
  <summary>Keeps your tools in order</summary>
  <summary xml:lang="fr">Range vos outils — bien</summary>
  <description>
    <p>Tool Box keeps every tool of a workshop in order, finds the one you need and tells you when one is lent out.</p>
    <p xml:lang="de">Die Werkzeugkiste hält jedes Werkzeug in Ordnung.</p>
  </description>
  <launchable type="desktop-id">example.zorvel.ToolBox.desktop</launchable>
  <screenshots>
    <screenshot type="default">
      <caption>The main window</caption>
      <image>https://zorvel.example/shot.png</image>
    </screenshot>
  </screenshots>
  <releases>
    <!-- newest first -->
    <release version="2.0" date="2026-06-01">
      <description>
        <p>Lending.</p>
      </description>
    </release>
    <release version="1.0" date="2025-01-10"/>
  </releases>
  <content_rating type="oars-1.1"/>
</component>
)";

// The bytes without the <releases> element: what must stay as it was.
QByteArray withoutReleases(const QByteArray &bytes) {
    // Matches the empty tag or everything from the start tag to the end tag, with the indent
    // before it and one LF after it. A file that had no element thus compares equal to the same
    // file with one inserted. After CR LF the line end stays behind, on both sides of the
    // comparison alike.
    static const QRegularExpression releases(
        u"[ \\t]*<releases(?:/>|>.*</releases>)\\n?"_s,
        QRegularExpression::DotMatchesEverythingOption);
    QString text = QString::fromUtf8(bytes);
    text.remove(releases);
    return text.toUtf8();
}

struct ReleaseSeen {
    QString version, date, description;
};

// Lists the releases in the file's order. A file that is not well-formed gives an empty list, so
// comparing the versions fails instead of passing on the part read before the error.
QList<ReleaseSeen> releasesOf(const QByteArray &bytes) {
    QList<ReleaseSeen> out;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement ||
            reader.name() != u"release"_s)
            continue;
        ReleaseSeen seen{reader.attributes().value(u"version"_s).toString(),
                         reader.attributes().value(u"date"_s).toString(), QString()};
        // Text of child elements is gathered too, and simplified() folds the indents and line
        // breaks between them: a paragraph "Faster search." and an item "Lending list" become
        // "Faster search. Lending list". Reading also moves past the end tag of the release, so
        // the loop goes on behind it.
        seen.description = reader.readElementText(QXmlStreamReader::IncludeChildElements)
                               .simplified();
        out << seen;
    }
    return reader.hasError() ? QList<ReleaseSeen>{} : out;
}

} // namespace

// The class has no members: each row builds its facts anew, so a row can be added, or run alone,
// without regard to the others.
class TestAppStreamExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writtenFilesPassTheValidatorAndReadBack_data() {
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("license"); // as read back

        // No line gives an ID here, so the expected one is made up: the host's labels in reverse,
        // without "www", then the program's name with its blank taken out.
        QTest::newRow("every fact") << fullFacts() << u"example.zorvel.ToolBox"_s
                                    << u"GPL-3.0-or-later"_s;

        // Only what the file needs, with an ID of its own and text that XML must escape.
        QTest::newRow("needed facts, escaped text")
            << makeFacts({{25, u"A&B <Tools>"_s},
                          {26, u"0.9-beta"_s},
                          {35, u"18.12.2026"_s},
                          {51, u"Tools for \"quoted\" & <marked> work"_s},
                          {52, u"A & B keeps <tools> and \"things\" apart, in one list for every "
                               u"workshop there is."_s}},
                         {{u"AppStream ID"_s, u"org.example.a_b.Tools"_s},
                          {u"License"_s, u"MIT OR (Apache-2.0 WITH LLVM-exception)"_s}})
            << u"org.example.a_b.Tools"_s << u"MIT OR (Apache-2.0 WITH LLVM-exception)"_s;

        // The host goes through its ASCII form and the hyphens become underscores, while the name
        // just loses its "ä" and its blank, giving Zhler3000. The row also covers a category in
        // small letters, a date with one-digit parts, "*" as list mark, and a licence in words
        // that comes back as LicenseRef-proprietary.
        QTest::newRow("non-ASCII, a host with a hyphen and digits")
            << makeFacts({{1, u"Müller & Söhne GmbH"_s},
                          {11, u"http://www.müller-söhne.example/"_s},
                          {25, u"Zähler 3000"_s},
                          {26, u"3.0"_s},
                          {35, u"2026-1-5"_s},
                          {51, u"Zählt Dinge — schnell"_s},
                          {52, u"Zähler zählt alles, was gezählt werden will: Schrauben, Muttern, "
                               u"Kisten und Tage.\r\n* schnell\r\n* genau"_s}},
                         {{u"license"_s, u"Freeware"_s}})
            << u"example."_s + QString::fromLatin1(QUrl::toAce(u"müller-söhne"_s)).replace(u'-', u'_') +
                   u".Zhler3000"_s
            << u"LicenseRef-proprietary"_s;
    }

    void writtenFilesPassTheValidatorAndReadBack() {
        QFETCH(Facts, facts);
        QFETCH(QString, id);
        QFETCH(QString, license);
        QCOMPARE(AppStream::componentId(facts), id);
        // value(0) gives a default break when the list is empty, where taking the first element
        // would need one to be there.
        QVERIFY2(AppStream::checkRules(facts).isEmpty(),
                 qPrintable(AppStream::checkRules(facts).value(0).message()));
        const QByteArray bytes = AppStream::write(facts);

        // Read back with the import, the facts are the same.
        const ImportedFacts imported = readFacts(bytes, u"written.xml"_s);
        // Starts from defaults and not from a copy of facts, so a fact equal to the original can
        // only have come through the file.
        Facts back = Facts::defaults();
        applyImport(imported, back);
        for (int key : {1, 25, 26, 45, 46, 51})
            QCOMPARE(back.text(key), facts.text(key).trimmed());
        // The date is compared with what releaseDate makes of the line and not with the text
        // typed, since "18.12.2026" is not written as it stands.
        QCOMPARE(back.text(35), AppStream::releaseDate(facts));
        // Each line of the Description is a paragraph, read back with an empty line between.
        QString description = facts.text(52);
        // Brings the typed text into the shape the import returns: empty lines go, and "*" as a
        // list mark becomes "-".
        description.replace(u"\r\n\r\n"_s, u"\r\n"_s).replace(u"* "_s, u"- "_s);
        QStringList blocks;
        for (const QString &line : description.split(u"\r\n"_s)) {
            // Neighbouring list lines stay together in one block, and every other line is a block
            // of its own. In the third row the sentence is one block and "- schnell" with "-
            // genau" the second, so a single empty line stands between them.
            if (line.startsWith(u"- "_s) && !blocks.isEmpty() && blocks.last().startsWith(u"- "_s))
                blocks.last() += u"\r\n"_s + line;
            else
                blocks << line;
        }
        QCOMPARE(back.text(52), blocks.join(u"\r\n\r\n"_s));
        QMap<QString, QString> extras;
        for (const ExtraFact &extra : imported.extras)
            extras.insert(extra.name, extra.value);
        QCOMPARE(extras.value(u"AppStream ID"_s), id);
        QCOMPARE(extras.value(u"License"_s), license);
        for (const QString &name : {u"Bug Tracker"_s, u"Help"_s, u"Donation"_s}) {
            // anotherLine gives 0 when no line has that name; the file must then hold no such link
            // either, so an empty value is expected.
            const int key = Pad::anotherLine(facts, name);
            QCOMPARE(extras.value(name), key ? facts.text(key) : QString());
        }

        if (validator().isEmpty())
            QSKIP("appstreamcli is not installed (scripts/install-deps.sh installs it)");
        QTemporaryDir dir;
        const QString file = saved(dir, bytes, facts);
        QVERIFY(!file.isEmpty());
        const Validation result = validate(file);
        QVERIFY2(result.exitCode == 0 && errorsAndWarnings(result.output).isEmpty(),
                 qPrintable(result.output + QString::fromUtf8(bytes)));
        // What a pedantic check adds is told, not failed: hints on style, not refusals.
        const Validation pedantic = validate(file, true);
        QCOMPARE(errorsAndWarnings(pedantic.output), QStringList());
        qInfo().noquote() << "pedantic:" << pedantic.output.simplified();
    }

    // Each row breaks chosen facts of a form that is otherwise complete, so the breaks listed are
    // the only ones that may be found, in this order.
    void rulesNameWhatTheFileLacks_data() {
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<QString>("metadataLicense");
        QTest::addColumn<QStringList>("broken"); // element: key or line name

        Facts noLicense = fullFacts();
        // The line loses its name as well as its text. With no License line left the break has no
        // key to point to and tells the name such a line needs.
        noLicense.setCategory(58, u"???"_s);
        noLicense.setText(58, QString());
        QTest::newRow("no licence") << noLicense << AppStream::defaultMetadataLicense()
                                    << QStringList{u"project_license:License"_s};

        // Here the line is still there, so the break points to its key, 58.
        Facts notSpdx = fullFacts();
        notSpdx.setText(58, u"GNU General Public License v3"_s);
        QTest::newRow("licence in words") << notSpdx << AppStream::defaultMetadataLicense()
                                          << QStringList{u"project_license:58"_s};

        // This value comes from the options and from no line of the form, hence key 0 and no name.
        QTest::newRow("metadata licence not taken")
            << fullFacts() << u"GPL-3.0-or-later"_s << QStringList{u"metadata_license:0"_s};

        // The element "release" is listed twice because version and date are reported apart, each
        // with the line that lacks its text.
        Facts bare = makeFacts({});
        QTest::newRow("nothing typed")
            << bare << AppStream::defaultMetadataLicense()
            << QStringList{u"id:AppStream ID"_s,     u"name:25"_s,
                           u"summary:51"_s,          u"description:52"_s,
                           u"project_license:License"_s, u"release:26"_s,
                           u"release:35"_s};

        Facts badIdAndDate = fullFacts();
        badIdAndDate.setCategory(70, u"AppStream ID"_s);
        badIdAndDate.setText(70, u"toolbox"_s);
        badIdAndDate.setText(35, u"December 2026"_s);
        QTest::newRow("an ID that is no reverse-DNS name, a date in words")
            << badIdAndDate << AppStream::defaultMetadataLicense()
            << QStringList{u"id:70"_s, u"release:35"_s};
    }

    void rulesNameWhatTheFileLacks() {
        QFETCH(Facts, facts);
        QFETCH(QString, metadataLicense);
        QFETCH(QStringList, broken);
        AppStream::Options options;
        options.metadataLicense = metadataLicense;
        QStringList found;
        for (const RuleBreak &rule : AppStream::checkRules(facts, options)) {
            // Writes the key if there is one, else the line's name, else 0: "name:25",
            // "id:AppStream ID", "metadata_license:0".
            found << rule.element + u':' +
                         (rule.key || rule.lineName.isEmpty() ? QString::number(rule.key)
                                                              : rule.lineName);
            QVERIFY(!rule.problem.isEmpty());
        }
        QCOMPARE(found, broken);
    }

    // An ID made up from the other facts gives one note that quotes it. With a line named
    // AppStream ID the note is gone and the typed ID is taken as it is.
    void madeUpIdIsNoted() {
        QCOMPARE(AppStream::notes(fullFacts()).size(), 1);
        QVERIFY(AppStream::notes(fullFacts()).constFirst().contains(u"example.zorvel.ToolBox"_s));
        Facts own = fullFacts();
        own.setCategory(70, u"AppStream ID"_s);
        own.setText(70, u"example.zorvel.Tools"_s);
        QCOMPARE(AppStream::notes(own), QStringList());
        QCOMPARE(AppStream::componentId(own), u"example.zorvel.Tools"_s);
    }

    void addReleaseKeepsEveryOtherByte_data() {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("versions"); // after the update, top first

        const QByteArray kept(kKept);
        QTest::newRow("releases there") << kept << u"2.1"_s
                                        << QStringList{u"2.1"_s, u"2.0"_s, u"1.0"_s};
        // The old entry of that version is replaced and its place follows from the version: 1.0
        // stays below 2.0, and 1.5 in the next row goes between the two.
        QTest::newRow("the same version again, not first")
            << kept << u"1.0"_s << QStringList{u"2.0"_s, u"1.0"_s};
        QTest::newRow("an older version") << kept << u"1.5"_s
                                          << QStringList{u"2.0"_s, u"1.5"_s, u"1.0"_s};
        QTest::newRow("the same version again, first")
            << kept << u"2.0"_s << QStringList{u"2.0"_s, u"1.0"_s};

        QByteArray tabs = kept;
        tabs.replace("\n    ", "\n\t\t").replace("\n      ", "\n\t\t\t").replace("\n  ", "\n\t");
        QTest::newRow("tabs") << tabs << u"2.1"_s << QStringList{u"2.1"_s, u"2.0"_s, u"1.0"_s};

        QByteArray none = kept;
        // Cuts from the indent of the start tag to the end of the closing line; 12 is the length
        // of "</releases>" with its LF, 11 + 1.
        none.remove(none.indexOf("  <releases>"),
                    none.indexOf("</releases>\n") + 12 - none.indexOf("  <releases>"));
        QTest::newRow("no releases") << none << u"2.1"_s << QStringList{u"2.1"_s};

        QByteArray empty = none;
        empty.replace("  <content_rating", "  <releases/>\n  <content_rating");
        QTest::newRow("empty releases tag") << empty << u"2.1"_s << QStringList{u"2.1"_s};

        QByteArray crlf = kept;
        crlf.replace("\n", "\r\n");
        QTest::newRow("CR LF line ends") << crlf << u"2.1"_s
                                         << QStringList{u"2.1"_s, u"2.0"_s, u"1.0"_s};

        QByteArray bom = "\xEF\xBB\xBF" + kept;
        QTest::newRow("byte-order mark") << bom << u"2.1"_s
                                         << QStringList{u"2.1"_s, u"2.0"_s, u"1.0"_s};
    }

    void addReleaseKeepsEveryOtherByte() {
        QFETCH(QByteArray, existing);
        QFETCH(QString, version);
        QFETCH(QStringList, versions);
        // Only the version differs from row to row, so the release added has the same date and the
        // same text in each of them.
        Facts facts = fullFacts();
        facts.setText(26, version);
        bool replaced = false;
        const QByteArray updated = AppStream::addRelease(existing, u"kept.xml"_s, facts, &replaced);

        QCOMPARE(withoutReleases(updated), withoutReleases(existing));
        // No line break of another kind comes in.
        QCOMPARE(updated.count("\r\n") > 0, existing.count("\r\n") > 0);
        // Counts the LF that have no CR before them: a CR LF file must not gain one, and an LF
        // file must not lose its kind of line end.
        QCOMPARE(updated.count('\n') - updated.count("\r\n") > 0,
                 existing.count('\n') - existing.count("\r\n") > 0);
        // The XML declaration reads version="1.0" too, so a row that adds 1.0 needs a file with a
        // release 1.0 in it for this expectation to hold.
        QCOMPARE(replaced, existing.contains("version=\"" + version.toUtf8() + '"'));
        const QList<ReleaseSeen> releases = releasesOf(updated);
        QStringList seen;
        for (const ReleaseSeen &release : releases)
            seen << release.version;
        QCOMPARE(seen, versions);
        // The versions seen were just found equal to the expected list, so a position in one is
        // valid in the other.
        const ReleaseSeen added = releases.at(versions.indexOf(version));
        QCOMPARE(added.date, u"2026-12-18"_s);
        QCOMPARE(added.description, u"Faster search. Lending list"_s);
        // The releases kept are the bytes they were; one of the same version is gone.
        const QByteArray older = "<release version=\"1.0\" date=\"2025-01-10\"/>";
        // The release 1.0 must stand there letter for letter, except in the row that writes 1.0
        // again, where the new entry has taken its place.
        QCOMPARE(updated.contains(older), existing.contains(older) && version != u"1.0"_s);
        QCOMPARE(updated.contains("<!-- newest first -->"),
                 existing.contains("<!-- newest first -->"));

        if (validator().isEmpty())
            QSKIP("appstreamcli is not installed (scripts/install-deps.sh installs it)");
        QTemporaryDir dir;
        const QString file = saved(dir, updated, facts);
        const Validation result = validate(file);
        QVERIFY2(result.exitCode == 0 && errorsAndWarnings(result.output).isEmpty(),
                 qPrintable(result.output + QString::fromUtf8(updated)));
    }

    // Each input must be refused as a whole: a Latin-1 byte in a file that declares no encoding
    // and so counts as UTF-8, a tag left open, the root element of a PAD file, and no bytes at
    // all.
    void addReleaseRefusesWhatItCannotKeep_data() {
        QTest::addColumn<QByteArray>("existing");
        QTest::newRow("not UTF-8") << QByteArray("<?xml version=\"1.0\"?>\n<component>"
                                                 "<name>Z\xE4hler</name></component>\n");
        QTest::newRow("not well-formed") << QByteArray("<component><releases></component>");
        QTest::newRow("no metainfo file") << QByteArray("<XML_DIZ_INFO/>");
        QTest::newRow("empty") << QByteArray();
    }

    void addReleaseRefusesWhatItCannotKeep() {
        QFETCH(QByteArray, existing);
        QVERIFY_THROWS_EXCEPTION(PlatformError,
                                 AppStream::addRelease(existing, u"x.xml"_s, fullFacts()));
    }
};

// A core application without a display is enough for QProcess. The .moc has to be included after
// this because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestAppStreamExport)
#include "tst_interchange_appstreamexport.moc"
