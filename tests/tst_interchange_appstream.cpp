/*
 * Feeds AppStream MetaInfo XML to readFacts and checks what comes back: numbered lines, named
 * extras, a list of what was passed over, or a FactsFileError. Most cases are data rows, each
 * pairing the bytes of a file with the exact list expected, so both content and order count. The
 * later tests carry the result on through applyImport, which fills a Facts object, and
 * importSummary, which words the outcome. They check on which lines the extras land and what is
 * reported when the lines run out. Each test builds its own Facts, so the tests share only the
 * sample file and its expected lines.
 */
#include "interchange/FactsImport.h"

#include <QtTest>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// A MetaInfo file around the given elements.
QByteArray component(const QByteArray &body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<component type=\"desktop-application\">\n" +
           body + "\n</component>\n";
}

// Flattens an import into one list that QCOMPARE can check in a single step and print on failure.
// The numbered lines come first as "26=2.4.1", then the extras as "License=...".
QStringList rendered(const ImportedFacts &facts) {
    QStringList out;
    // The expected lists give the numbered lines by ascending number, so this relies on the
    // container handing out its keys in that order.
    for (auto it = facts.lines.constBegin(); it != facts.lines.constEnd(); ++it)
        out << QString::number(it.key()) + u'=' + it.value();
    // The extras keep the order in which the import stored them. That order is part of the check,
    // because it also decides which line each extra gets when the import is applied.
    for (const ExtraFact &extra : facts.extras)
        out << extra.name + u'=' + extra.value;
    // The unread list is left out here; whatIsNotReadIsNamed checks it.
    return out;
}

// A MetaInfo file with translations everywhere they may stand.
const char *const kMetaInfo = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Copyright 2024 Quill Works -->
<component type="desktop-application">
  <id>org.example.QuillNotes</id>
  <metadata_license>CC0-1.0</metadata_license>
  <project_license>GPL-3.0-or-later</project_license>
  <name>Quill Notes</name>
  <name xml:lang="de">Quill Notizen</name>
  <summary>Notes that fold   and unfold</summary>
  <summary xml:lang="de">Notizen, die sich falten</summary>
  <developer id="org.example">
    <name xml:lang="de">Quill Werke</name>
    <name>Quill Works</name>
  </developer>
  <description>
    <p>
      Quill Notes keeps your notes
      in an outline.
    </p>
    <p xml:lang="de">Quill Notizen hält Notizen in einer Gliederung.</p>
    <p>Features:</p>
    <ul>
      <li>Fold and <em>unfold</em></li>
      <li xml:lang="de">Falten</li>
      <li>Search   everything</li>
    </ul>
    <ol>
      <li>Numbered</li>
    </ol>
  </description>
  <launchable type="desktop-id">org.example.QuillNotes.desktop</launchable>
  <icon type="stock">quill</icon>
  <icon type="remote" width="64" height="64">https://quill.example.org/icon-64.png</icon>
  <icon type="remote" width="128" height="128">https://quill.example.org/icon-128.png</icon>
  <screenshots>
    <screenshot>
      <image>https://quill.example.org/second.png</image>
    </screenshot>
    <screenshot type="default">
      <caption>The main window</caption>
      <image type="thumbnail" width="224" height="126">https://quill.example.org/thumb.png</image>
      <image type="source" xml:lang="de">https://quill.example.org/main-de.png</image>
      <image type="source">https://quill.example.org/main.png</image>
    </screenshot>
  </screenshots>
  <url type="bugtracker">https://quill.example.org/issues</url>
  <url type="homepage">https://quill.example.org</url>
  <url type="help">https://quill.example.org/help</url>
  <url type="vcs-browser">https://git.example.org/quill</url>
  <url type="donation">https://quill.example.org/donate</url>
  <categories>
    <category>Office</category>
    <category>Utility</category>
    <category>TextEditor</category>
  </categories>
  <keywords>
    <keyword>notes</keyword>
    <keyword xml:lang="de">Notizen</keyword>
    <keyword>outliner</keyword>
  </keywords>
  <keywords xml:lang="fr">
    <keyword>notes</keyword>
  </keywords>
  <releases>
    <release version="2.4.0" date="2023-06-01">
      <description><p>Older</p></description>
    </release>
    <release version="2.5.0-beta" date="2024-02-01" type="development"/>
    <release version="2.4.1" date="2023-09-05T10:00:00Z"/>
    <release version="2.3.9" timestamp="1672531200"/>
  </releases>
  <content_rating type="oars-1.1"/>
</component>
)";

const QStringList kMetaInfoLines = {
    u"1=Quill Works"_s,
    u"25=Quill Notes"_s,
    u"26=2.4.1"_s,
    u"35=2023-09-05"_s,
    u"44=https://quill.example.org/icon-64.png"_s,
    u"45=https://quill.example.org/main.png"_s,
    u"46=https://quill.example.org"_s,
    u"49=Office"_s,
    u"50=Utility"_s,
    u"51=Notes that fold and unfold"_s,
    u"52=Quill Notes keeps your notes in an outline.\r\n\r\nFeatures:\r\n\r\n"
    "- Fold and unfold\r\n- Search everything\r\n\r\n- Numbered"_s,
    u"53=notes, outliner"_s,
    u"License=GPL-3.0-or-later"_s,
    u"Bug Tracker=https://quill.example.org/issues"_s,
    u"Help=https://quill.example.org/help"_s,
    u"Source Code=https://git.example.org/quill"_s,
    u"AppStream ID=org.example.QuillNotes"_s,
    u"Donation=https://quill.example.org/donate"_s,
    // The translations, by language in the file's order.
    u"Name [de]=Quill Notizen"_s,
    u"Summary [de]=Notizen, die sich falten"_s,
    u"Description [de]=Quill Notizen hält Notizen in einer Gliederung. - Falten"_s,
    u"Keywords [de]=Notizen"_s,
    u"Keywords [fr]=notes"_s,
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it builds
// the table for the slot of the same name, which then runs once per row.
class TestAppStreamImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The column names and types must match the QFETCH calls in readsLines, since they are looked
    // up by name at run time and not checked by the compiler.
    void readsLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");

        // The one row that uses the full sample; the rows after it use small files that each pin
        // down a rule or two.
        QTest::newRow("every element, translations by their language")
            << QByteArray(kMetaInfo) << kMetaInfoLines;

        // The translation stands first, so taking simply the first element would give "Werke".
        QTest::newRow("developer_name when there is no developer/name")
            << component("<developer_name xml:lang=\"de\">Werke</developer_name>"
                         "<developer_name>Works</developer_name>")
            << QStringList{u"1=Works"_s};
        // The older element comes first in the file, so the result shows a preference and not just
        // the first or the last match.
        QTest::newRow("developer/name wins, wherever it stands")
            << component("<developer_name>Old</developer_name>"
                         "<developer><name>New</name></developer>")
            << QStringList{u"1=New"_s};

        // The newest release stands in the middle, so neither the first nor the last one would
        // pass.
        QTest::newRow("releases: newest by date in any order")
            << component("<releases><release version=\"1.0\" date=\"2020-01-01\"/>"
                         "<release version=\"1.2\" date=\"2021-03-04\"/>"
                         "<release version=\"1.1\" date=\"2020-06-01\"/></releases>")
            << QStringList{u"26=1.2"_s, u"35=2021-03-04"_s};
        // 1700000000 seconds after the epoch is 2023-11-14 22:13:20 UTC. The expected day is the
        // UTC one; in a zone two hours ahead it would already be the 15th.
        QTest::newRow("releases: a timestamp is a date")
            << component("<releases><release version=\"1.0\" date=\"2020-01-01\"/>"
                         "<release version=\"1.1\" timestamp=\"1700000000\"/></releases>")
            << QStringList{u"26=1.1"_s, u"35=2023-11-14"_s};
        QTest::newRow("releases: without dates, the highest version")
            << component("<releases><release version=\"1.9\"/><release version=\"1.10\"/>"
                         "<release version=\"1.2\"/></releases>")
            << QStringList{u"26=1.10"_s};
        // A date outweighs the version number: 9.0 without a date loses to 1.0 from 2001.
        QTest::newRow("releases: a dated release is newer than an undated one")
            << component("<releases><release version=\"9.0\"/>"
                         "<release version=\"1.0\" date=\"2001-01-01\"/></releases>")
            << QStringList{u"26=1.0"_s, u"35=2001-01-01"_s};
        // The development release is newer both by date and by version, and still gives way to the
        // stable one.
        QTest::newRow("releases: development ones only when there is nothing else")
            << component("<releases><release version=\"2.0~rc1\" date=\"2024-01-01\" "
                         "type=\"development\"/><release version=\"1.5\" date=\"2023-01-01\" "
                         "type=\"stable\"/></releases>")
            << QStringList{u"26=1.5"_s, u"35=2023-01-01"_s};
        // With no other release to take, the development one is used with its version and date
        // unchanged.
        QTest::newRow("releases: all development")
            << component("<releases><release version=\"2.0~rc1\" date=\"2024-01-01\" "
                         "type=\"development\"/></releases>")
            << QStringList{u"26=2.0~rc1"_s, u"35=2024-01-01"_s};
        QTest::newRow("releases: a date that cannot be read is kept as written")
            << component("<releases><release version=\"3\" date=\"spring 2022\"/></releases>")
            << QStringList{u"26=3"_s, u"35=spring 2022"_s};

        // Text outside a paragraph becomes a paragraph of its own. The empty p and li leave
        // nothing behind, not even a blank line or a dash, and runs of blanks and line breaks
        // shrink to one blank. Paragraphs are parted by an empty line, and list items start with
        // "- ".
        QTest::newRow("description: loose text, inline markup, empty paragraphs")
            << component("<description>Loose  text <p></p><p>One <code>two</code>\n"
                         "three</p>more loose<ul><li/><li>  item\n one </li></ul></description>")
            << QStringList{u"52=Loose text\r\n\r\nOne two three\r\n\r\nmore loose\r\n\r\n"
                           "- item one"_s};
        QTest::newRow("description: a translated description is kept by its language")
            << component("<description xml:lang=\"de\"><p>Deutsch</p><p>Mehr</p></description>"
                         "<description><p>English</p></description>")
            << QStringList{u"52=English"_s, u"Description [de]=Deutsch Mehr"_s};
        // "Dois" is dropped because pt_BR already has a name. The tag "a b]" has a blank and a
        // bracket in it, so it cannot stand in a name like "Summary [..]", and that summary gives
        // no extra.
        QTest::newRow("translations: the first of a language wins; a tag that names no line")
            << component("<name>N</name><name xml:lang=\"pt_BR\">Um</name>"
                         "<name xml:lang=\"pt_BR\">Dois</name>"
                         "<summary xml:lang=\"a b]\">Odd</summary>")
            << QStringList{u"25=N"_s, u"Name [pt_BR]=Um"_s};

        // The first screenshot is chosen before its images are looked at, so its lone thumbnail is
        // used although the second one has a full image.
        QTest::newRow("screenshots: the first when none is the default; a thumbnail alone")
            << component("<screenshots><screenshot><image type=\"thumbnail\">https://t.png"
                         "</image></screenshot><screenshot><image>https://s.png</image>"
                         "</screenshot></screenshots>")
            << QStringList{u"45=https://t.png"_s};

        QTest::newRow("one category; keywords over several lists")
            << component("<categories><category>Game</category></categories>"
                         "<keywords><keyword>a</keyword></keywords>"
                         "<keywords><keyword>b</keyword></keywords>")
            << QStringList{u"49=Game"_s, u"53=a, b"_s};

        // Markup inside CDATA is plain text, so "<More>" stays as part of the name.
        QTest::newRow("CDATA and entities")
            << component("<name><![CDATA[Notes & <More>]]></name>"
                         "<summary>Caf&#233; &amp; &lt;bar&gt;</summary>")
            << QStringList{u"25=Notes & <More>"_s, u"51=Café & <bar>"_s};

        // A bare ampersand is not well-formed XML, yet it is expected to come through as written.
        // In the address, "&id=2" looks like the start of an entity but has no closing semicolon.
        QTest::newRow("bare ampersands")
            << component("<name>Security & Privacy</name>"
                         "<url type=\"homepage\">https://x.example/?a=1&id=2</url>")
            << QStringList{u"25=Security & Privacy"_s, u"46=https://x.example/?a=1&id=2"_s};

        // Attribute values need the same leniency as element text, hence a row of their own.
        QTest::newRow("a bare ampersand in an attribute")
            << component("<releases><release version=\"1 & 2\"/></releases>")
            << QStringList{u"26=1 & 2"_s};

        // The breaks are written as character references because an XML parser turns literal ones
        // in an attribute into blanks by itself, while referenced ones survive. The pair inside
        // the version becomes one blank, and those around the date are trimmed.
        QTest::newRow("line breaks in attribute values are blanks")
            << component("<releases><release version=\"1&#13;&#10;.0\" date=\" 2020-01-02&#13;\"/>"
                         "</releases>")
            << QStringList{u"26=1 .0"_s, u"35=2020-01-02"_s};

        // Built by hand because component() declares UTF-8. In Windows-1252 the byte E9 is é and
        // 80 is €, and neither byte is valid UTF-8 where it stands here.
        QTest::newRow("Windows-1252 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                          "<component><name>Caf\xe9 \x80</name></component>")
            << QStringList{u"25=Café €"_s};

        // A root without children is a valid file that yields nothing, not an error.
        QTest::newRow("missing elements") << QByteArray("<component/>") << QStringList{};

        QTest::newRow("icons that are not remote are not addresses")
            << component("<icon type=\"stock\">quill</icon><icon type=\"cached\">q.png</icon>")
            << QStringList{};

        QTest::newRow("elements of other parents are not ours; a release's description is")
            << component("<releases><release version=\"1\"><description><p>Rel</p>"
                         "</description><url>https://rel.example</url></release></releases>"
                         "<provides><id>other.id</id><name>Other</name></provides>")
            << QStringList{u"26=1"_s, u"Changes=Rel"_s};
        // "Old" belongs to a release that was not chosen, and the German paragraph gives no extra
        // here, unlike one in the main description.
        QTest::newRow("releases: the newest one's description, on one line, is the changes")
            << component("<releases><release version=\"1.0\" date=\"2020-01-01\">"
                         "<description><p>Old</p></description></release>"
                         "<release version=\"1.1\" date=\"2021-01-01\"><description>"
                         "<p xml:lang=\"de\">Neu</p><p>Faster.</p><ul><li>Fix A</li>"
                         "<li>Fix B</li></ul></description></release></releases>")
            << QStringList{u"26=1.1"_s, u"35=2021-01-01"_s, u"Changes=Faster. - Fix A - Fix B"_s};
    }
    // Runs once per row. The kind and the empty version are checked for each row, so even a file
    // without facts must be recognised as AppStream.
    void readsLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        const ImportedFacts facts = readFacts(bytes, u"app.metainfo.xml"_s);
        QCOMPARE(facts.kind, FactsFileKind::AppStream);
        QCOMPARE(facts.version, QString());
        QCOMPARE(rendered(facts), expected);
    }

    // Both rows check the whole message, so the file name, line, column and wording are all fixed.
    void badFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("truncated")
            << QByteArray(kMetaInfo).left(QByteArray(kMetaInfo).indexOf("</description>"))
            << u"'a.xml', line 30, column 2: Premature end of document."_s;
        QTest::newRow("a stray end tag in the description")
            << component("<description><p>x</ul></description>")
            << u"'a.xml', line 3, column 22: Opening and ending tag mismatch."_s;
    }
    // If readFacts throws nothing, the string stays empty and the comparison fails, so no separate
    // check for a missing exception is needed.
    void badFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QString thrown;
        try {
            readFacts(bytes, u"a.xml"_s);
        } catch (const FactsFileError &e) {
            // Only the text is kept, so that the comparison runs after the try block.
            thrown = e.message();
        }
        QCOMPARE(thrown, message);
    }

    // What the reader passes over is named, as the PAD reader names it.
    void whatIsNotReadIsNamed_data() {
        // Here the expected column lists what was passed over, while the facts that were read are
        // left to readsLines.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("unread");
        // The sample has two screenshots and four releases, and one of each is used. The three
        // releases left are listed as they stand in the file, not by date.
        QTest::newRow("the other releases, in the file's order; the other screenshots")
            << QByteArray(kMetaInfo)
            << QStringList{u"1 more screenshot"_s, u"the other releases (2.4.0, 2.5.0-beta, "
                                                   "2.3.9)"_s};
        // Four screenshots, less the empty one and the one that is used, leave two.
        QTest::newRow("screenshots without an image do not count")
            << component("<screenshots><screenshot><image>a.png</image></screenshot>"
                         "<screenshot><image>b.png</image></screenshot><screenshot>"
                         "<image>c.png</image></screenshot><screenshot/></screenshots>")
            << QStringList{u"2 more screenshots"_s};
        QTest::newRow("one release, one screenshot: nothing passed over")
            << component("<screenshots><screenshot><image>a.png</image></screenshot>"
                         "</screenshots><releases><release version=\"1\"/></releases>")
            << QStringList{};
        // The release that is used has the later date. The other has no version, so its date
        // stands in for it in the brackets.
        QTest::newRow("a release without a version is named by its date")
            << component("<releases><release version=\"2\" date=\"2022-01-01\"/>"
                         "<release date=\"2021-05-06\"/></releases>")
            << QStringList{u"the other releases (2021-05-06)"_s};
        // The entity makes the language "a<b". Such a translation is reported by this general
        // remark, without its text or its tag.
        QTest::newRow("a translation whose language names no line")
            << component("<name xml:lang=\"a&lt;b\">X</name>")
            << QStringList{u"translations in a language not named by a plain tag"_s};
    }
    // Checks the list itself and then that it reaches the user through the summary.
    void whatIsNotReadIsNamed() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, unread);
        const ImportedFacts imported = readFacts(bytes, u"a.xml"_s);
        QCOMPARE(imported.unread, unread);
        Facts facts = Facts::defaults();
        // applyImport changes facts and returns what it did, which importSummary needs along with
        // the import.
        const QString summary = importSummary(u"a.xml"_s, imported, applyImport(imported, facts));
        // The entries are joined into one sentence, so the sample's ends in "1 more screenshot,
        // the other releases (2.4.0, 2.5.0-beta, 2.3.9).". With nothing unread there is no such
        // sentence to look for.
        if (!unread.isEmpty())
            QVERIFY2(summary.contains(u"'a.xml' holds what no line of the form holds, which is "
                                      "not read: "_s +
                                      unread.join(u", "_s) + u'.'),
                     qPrintable(summary));
    }

    // Translations beyond the room of pages "Another" are named, not dropped.
    void translationsWithoutRoomAreNamed() {
        // Thirty names in the languages l0 to l29, six more than there are lines to hold them.
        QByteArray names;
        for (int i = 0; i < 30; ++i)
            names += "<name xml:lang=\"l" + QByteArray::number(i) + "\">N" + QByteArray::number(i) +
                     "</name>";
        const ImportedFacts imported = readFacts(component("<name>N</name>" + names), u"a.xml"_s);
        Facts facts = Facts::defaults();
        const AppliedImport applied = applyImport(imported, facts);
        QCOMPARE(facts.category(58), u"Name [l0]"_s);
        QCOMPARE(facts.text(81), u"N23"_s);
        QStringList left;
        // So l24 to l29 are left over, and they must be reported in the file's order.
        for (int i = 24; i < 30; ++i)
            left << u"Name [l%1]"_s.arg(i);
        QCOMPARE(applied.unplaced, left);
        QVERIFY(importSummary(u"a.xml"_s, imported, applied)
                    .contains(u"No free line on pages \"Another\" was left for: "_s +
                              left.join(u", "_s)));
    }

    // The developer's name is the company's.
    void theDeveloperFillsTheCompany() {
        Facts facts = Facts::defaults();
        const AppliedImport applied = applyImport(
            readFacts(component("<developer id=\"x\"><name>Quill Works</name></developer>"),
                      u"a.xml"_s),
            facts);
        QCOMPARE(facts.text(1), u"Quill Works"_s);
        // Only keys filled from the file are listed; values that Facts::defaults brings along do
        // not count.
        QCOMPARE(applied.filledKeys, QList<int>{1});
    }

    void appliesExtrasToPageAnother() {
        Facts facts = Facts::defaults();
        const AppliedImport applied = applyImport(readFacts(kMetaInfo, u"a.xml"_s), facts);
        // Numbered lines and extras both count, so the total is 12 + 11 = 23, the size of the
        // expected list.
        QCOMPARE(applied.filledCount(), kMetaInfoLines.size());
        // These are the lines whose category was set to the name of an extra. Adding an extra to
        // the sample shifts the ones behind it, and with them the numbers below.
        QCOMPARE(applied.categoryKeys, (QList<int>{58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68}));
        QCOMPARE(facts.category(58), u"License"_s);
        QCOMPARE(facts.text(58), u"GPL-3.0-or-later"_s);
        QCOMPARE(facts.category(62), u"AppStream ID"_s);
        QCOMPARE(facts.text(62), u"org.example.QuillNotes"_s);
        QCOMPARE(facts.text(32), u"Never expires"_s); // not in the file: kept
        // Each named line gets its name, without blanks, as the key of its before text.
        QCOMPARE(applied.beforeTexts, (QMap<int, QString>{{58, u"License="_s},
                                                          {59, u"BugTracker="_s},
                                                          {60, u"Help="_s},
                                                          {61, u"SourceCode="_s},
                                                          {62, u"AppStreamID="_s},
                                                          {63, u"Donation="_s},
                                                          {64, u"Name[de]="_s},
                                                          {65, u"Summary[de]="_s},
                                                          {66, u"Description[de]="_s},
                                                          {67, u"Keywords[de]="_s},
                                                          {68, u"Keywords[fr]="_s}}));
        QCOMPARE(facts.text(66), u"Quill Notizen hält Notizen in einer Gliederung. - Falten"_s);
    }
};

// The tests need no window system, so this main creates a QCoreApplication. The moc file is
// included after it because the class is defined in a source file, and the generated code needs
// the full definition above it.
QTEST_GUILESS_MAIN(TestAppStreamImport)
#include "tst_interchange_appstream.moc"
