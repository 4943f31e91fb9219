// A site's settings: the file read with its warnings and written back, a fact in its site form
// (breaks, escaping) and the checks of a site text.
#include "model/SiteSettings.h"

#include <QtTest>

using namespace velmora;

using Warnings = QList<SiteSettings::Warning>;
using Escape = SiteSettings::Escape;
using Breaks = SiteSettings::Breaks;

namespace {

SiteSettings::SiteLine siteLine(int key, const QString &fact) {
    SiteSettings::SiteLine line;
    line.key = key;
    line.before = Placeholders::nameOf(key) + QLatin1Char('=');
    line.fact = fact;
    line.after = QStringLiteral(";");
    line.category = QStringLiteral("???");
    return line;
}

QStringList strings(std::initializer_list<const char *> items) {
    QStringList result;
    for (const char *item : items)
        result << QString::fromUtf8(item);
    return result;
}

QStringList texts(const QList<SiteSettings::CheckBreak> &broken) {
    QStringList result;
    for (const SiteSettings::CheckBreak &each : broken)
        result << each.text();
    return result;
}

// Warnings are compared by their texts, so a failure prints readable sentences, and the line
// numbers in them are checked too.
QStringList texts(const Warnings &warnings) {
    QStringList result;
    for (const SiteSettings::Warning &each : warnings)
        result << each.text();
    return result;
}

} // namespace

// The tests follow a settings file from its bytes through parse() to the fields and back through
// toBytes(), then set fields by hand to check how a fact is written and which lines check()
// reports.
class TestSiteSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseAndWriteBack();
    void parseWarnings_data();
    void parseWarnings();
    void noSettingsWriteNothing();
    void siteFact_data();
    void siteFact();
    void factUnchangedWithoutSettings();
    void characterCount_data();
    void characterCount();
    void checks();
    void unnamed_data();
    void unnamed();
};

void TestSiteSettings::parseAndWriteBack() {
    QList<SiteSettings::Warning> warnings;
    // The input mixes what parse() has to accept without a warning: a byte order mark, CR LF
    // endings, comments on their own and after a value, blanks around the equals sign and after a
    // comma, and lines given by name or number.
    const SiteSettings settings =
        SiteSettings::parse("\xef\xbb\xbf# download-a: a Key: value site\r\n"
                            "required = 37, AppName,26\r\n"
                            "maxlength.AppShortDescription=80  # its form field\r\n"
                            "maxlength.25=40\r\n"
                            "\r\n"
                            "breaks=space\r\n"
                            "escape=html\r\n"
                            "lines=12\r\n",
                            &warnings);
    QCOMPARE(texts(warnings), QStringList());
    QCOMPARE(settings.lines, 12);
    QCOMPARE(settings.escape, Escape::Html);
    QCOMPARE(settings.breaks, Breaks::Space);
    QCOMPARE(settings.maxLength, (QMap<int, int>{{25, 40}, {51, 80}}));
    // Typed as 37, AppName, 26: names become numbers, and the list is put in ascending order.
    QCOMPARE(settings.required, (QList<int>{25, 26, 37}));
    const QByteArray written = settings.toBytes();
    // Comments and the typed order are gone: the settings are written in an order of their own,
    // with names as numbers and plain LF endings.
    QCOMPARE(written, QByteArray("lines=12\nescape=html\nbreaks=space\nmaxlength.25=40\n"
                                 "maxlength.51=80\nrequired=25,26,37\n"));
    QCOMPARE(SiteSettings::parse(written), settings);
}

void TestSiteSettings::parseWarnings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("warnings");
    // What toBytes() writes after the parse; a rejected value must leave no trace in it.
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("unknown key") << QByteArray("colour=red\nlines=3\n")
                                 << strings({"line 1: unknown setting 'colour', ignored"})
                                 << QByteArray("lines=3\n");
    QTest::newRow("no equals sign")
        << QByteArray("lines 3\n") << strings({"line 1: 'lines 3' is not key=value, ignored"})
        << QByteArray();
    QTest::newRow("lines out of range")
        << QByteArray("lines=0\nlines=82\nlines=-1\nlines=x\n")
        << strings({"line 1: lines must be a number from 1 to 81, not '0'",
                    "line 2: lines must be a number from 1 to 81, not '82'",
                    "line 3: lines must be a number from 1 to 81, not '-1'",
                    "line 4: lines must be a number from 1 to 81, not 'x'"})
        << QByteArray();
    QTest::newRow("set again") << QByteArray("lines=3\nlines=5\n")
                               << strings({"line 2: 'lines' is set again; this value counts"})
                               << QByteArray("lines=5\n");
    QTest::newRow("one line's limit by name and number")
        << QByteArray("maxlength.AppName=5\nmaxlength.25=9\nmaxlength.26=x\nmaxlength.26=3\n")
        << strings({"line 2: 'maxlength.25' is set again; this value counts",
                    "line 3: maxlength.26 must be a number of characters, not 'x'"})
        << QByteArray("maxlength.25=9\nmaxlength.26=3\n");
    QTest::newRow("bad escape") << QByteArray("escape=HTML\n")
                                << strings({"line 1: escape must be none, xml, html or json, "
                                            "not 'HTML'"})
                                << QByteArray();
    QTest::newRow("bad breaks") << QByteArray("breaks=tab\n")
                                << strings({"line 1: breaks must be keep, space or br, not 'tab'"})
                                << QByteArray();
    QTest::newRow("maxlength of no line")
        << QByteArray("maxlength.82=5\nmaxlength.Nope=5\nmaxlength.26=many\n")
        << strings({"line 1: '82' names no line, ignored", "line 2: 'Nope' names no line, ignored",
                    "line 3: maxlength.26 must be a number of characters, not 'many'"})
        << QByteArray();
    // Unlike a repeated lines setting, a second required line adds to the first without a warning.
    // The empty item between two commas is skipped silently, and the result is sorted: 25, 26.
    QTest::newRow("required, some of no line")
        << QByteArray("required=25,,Nope, 0\nrequired=26,25\n")
        << strings({"line 1: 'Nope' names no line, ignored", "line 1: '0' names no line, ignored"})
        << QByteArray("required=25,26\n");
    // The byte E9 followed by a line break is not valid UTF-8. The warning concerns the file as a
    // whole, so it has no line number, and the settings are still read.
    QTest::newRow("not UTF-8") << QByteArray("# caf\xe9\nlines=2\n")
                               << strings({"the file is not UTF-8; characters that are not were "
                                           "replaced"})
                               << QByteArray("lines=2\n");
    // Both values are the defaults, so there is nothing to write back.
    QTest::newRow("none, as a setting")
        << QByteArray("escape=none\nbreaks=keep\n") << QStringList{} << QByteArray();
}

void TestSiteSettings::parseWarnings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, warnings);
    QFETCH(QByteArray, kept);
    Warnings found;
    const SiteSettings settings = SiteSettings::parse(bytes, &found);
    QCOMPARE(texts(found), warnings);
    QCOMPARE(settings.toBytes(), kept);
}

void TestSiteSettings::noSettingsWriteNothing() {
    const SiteSettings none = SiteSettings::parse("# only a comment\n\n");
    QVERIFY(none.isEmpty());
    QCOMPARE(none.toBytes(), QByteArray());
    SiteSettings one;
    one.required = {51};
    QVERIFY(!one.isEmpty());
}

void TestSiteSettings::siteFact_data() {
    QTest::addColumn<int>("escape");
    QTest::addColumn<int>("breaks");
    QTest::addColumn<QString>("fact");
    QTest::addColumn<QString>("expected");
    const QString special = QStringLiteral("a & b <i>\"q\"</i> 'x'");
    QTest::newRow("xml") << int(Escape::Xml) << int(Breaks::Keep) << special
                         << "a &amp; b &lt;i&gt;\"q\"&lt;/i&gt; 'x'";
    // Html also escapes the double quotes, which Xml leaves alone; the single quotes stay in both.
    QTest::newRow("html") << int(Escape::Html) << int(Breaks::Keep) << special
                          << "a &amp; b &lt;i&gt;&quot;q&quot;&lt;/i&gt; 'x'";
    QTest::newRow("json") << int(Escape::Json) << int(Breaks::Keep)
                          << QStringLiteral("say \"hi\" C:\\x\r\nnext\ttab\x01 end /\u00fc")
                          << QString::fromUtf8(
                                 "say \\\"hi\\\" C:\\\\x\\r\\nnext\\ttab\\u0001 end /\xc3\xbc");
    QTest::newRow("json keeps an entity as typed")
        << int(Escape::Json) << int(Breaks::Keep) << "&amp; <b>"
        << "&amp; <b>";
    // The fact is taken as plain text, so the ampersand of a typed entity is escaped like any
    // other, but once: the ampersand that this adds is not escaped again.
    QTest::newRow("xml does not escape twice") << int(Escape::Xml) << int(Breaks::Keep) << "&amp;"
                                               << "&amp;amp;";
    QTest::newRow("keep") << int(Escape::None) << int(Breaks::Keep)
                          << QStringLiteral("one\r\ntwo\nthree") << "one\r\ntwo\nthree";
    QTest::newRow("space: CR LF, CR, LF, paragraph separator each one blank")
        << int(Escape::None) << int(Breaks::Space)
        << QStringLiteral("a\r\nb\rc\nd") + QChar::ParagraphSeparator + QStringLiteral("e")
        << "a b c d e";
    QTest::newRow("space: two breaks are two blanks")
        << int(Escape::None) << int(Breaks::Space) << QStringLiteral("a\r\n\r\nb") << "a  b";
    // CR LF is one break in that order only; with LF first there are two breaks, hence two blanks.
    QTest::newRow("space: LF CR is two breaks")
        << int(Escape::None) << int(Breaks::Space) << QStringLiteral("a\n\rb") << "a  b";
    QTest::newRow("br") << int(Escape::None) << int(Breaks::Br)
                        << QStringLiteral("one\r\ntwo\nthree\r") << "one<br>two<br>three<br>";
    // The angle brackets of the fact are escaped but those of the inserted br tag are not, so the
    // tag must not pass through the escaping.
    QTest::newRow("br with html: the break stays a tag")
        << int(Escape::Html) << int(Breaks::Br) << QStringLiteral("1 < 2\r\n2 > 1")
        << "1 &lt; 2<br>2 &gt; 1";
    QTest::newRow("space with json: no break left to escape")
        << int(Escape::Json) << int(Breaks::Space) << QStringLiteral("\"a\"\r\nb") << "\\\"a\\\" b";
    QTest::newRow("empty") << int(Escape::Json) << int(Breaks::Br) << QString() << QString();
}

void TestSiteSettings::siteFact() {
    QFETCH(int, escape);
    QFETCH(int, breaks);
    QFETCH(QString, fact);
    QFETCH(QString, expected);
    SiteSettings settings;
    settings.escape = Escape(escape);
    settings.breaks = Breaks(breaks);
    QCOMPARE(settings.siteFact(fact), expected);
}

void TestSiteSettings::factUnchangedWithoutSettings() {
    const QString fact = QStringLiteral("a & b\r\n<c>");
    SiteSettings settings;
    settings.lines = 12; // lines, limits and required lines leave the facts as they are
    settings.required = {25};
    // The fact holds characters and a break that other settings would change. Equal addresses show
    // that the same string data is returned, not just an equal copy.
    QCOMPARE(settings.siteFact(fact).constData(), fact.constData());
}

void TestSiteSettings::characterCount_data() {
    QTest::addColumn<QString>("fact");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("plain") << "abc" << 3;
    QTest::newRow("CR LF is one") << "a\r\nb" << 3;
    QTest::newRow("lone CR and LF") << "a\rb\nc" << 5;
    QTest::newRow("LF CR is two") << "\n\r" << 2;
    // The emoji takes two QChars, so size() would give 3; a surrogate pair counts as one
    // character.
    QTest::newRow("outside the basic plane") << QString::fromUtf8("a\xf0\x9f\x98\x80") << 2;
    // Counted before escaping: with Html the same fact would be written in 13 characters.
    QTest::newRow("not escaped") << "<&>" << 3;
}

void TestSiteSettings::characterCount() {
    QFETCH(QString, fact);
    QFETCH(int, count);
    QCOMPARE(SiteSettings::characterCount(fact), count);
}

void TestSiteSettings::checks() {
    SiteSettings settings;
    settings.maxLength = {{51, 80}, {25, 7}};
    settings.required = {25, 26, 37, 53};
    QList<SiteSettings::SiteLine> lines{
        siteLine(25, QStringLiteral("Velmora")), // 7: at the limit
        siteLine(51, QString(258, QLatin1Char('x'))),
        siteLine(26, QStringLiteral(" \r\n ")),
        siteLine(37, QStringLiteral("https://x.org/{{Nope}}")),
        siteLine(58, QStringLiteral("value")),
        siteLine(51, QString(300, QLatin1Char('x'))), // a repeated line is checked once
        siteLine(24, QStringLiteral("???")),
    };
    lines[3].placeholders = {{QStringLiteral("{{Nope}}"), Placeholders::Problem::Reason::Unknown}};
    lines[4].before = QStringLiteral("???: ");
    QCOMPARE(texts(settings.check(lines)),
             (strings({"line 51 (Short Description): 258 characters, at most 80.",
                       "line 26 (Version): empty, but the site requires it.",
                       "line 37 (HTTP Download): {{Nope}} names no line.",
                       "line 58 (?\?\?): \"???\" in its text, a category or a fact not filled in.",
                       "line 24: \"???\" in its text, a category or a fact not filled in.",
                       "line 53 (Keywords): not in the site text, but the site requires it."})));
    QCOMPARE(SiteSettings().check(lines).size(), 3); // without settings: placeholders and "???"
}

void TestSiteSettings::unnamed_data() {
    QTest::addColumn<QString>("fact");
    QTest::addColumn<bool>("broken");
    QTest::newRow("none") << QStringLiteral("Velmora") << false;
    QTest::newRow("two") << QStringLiteral("Why?? Because") << false;
    // Four question marks, but no three side by side, so counting them would give the wrong
    // answer.
    QTest::newRow("apart") << QStringLiteral("?a??b?") << false;
    QTest::newRow("three") << QStringLiteral("???") << true;
    QTest::newRow("after others") << QStringLiteral("? ?? x????") << true;
    QTest::newRow("at the end") << QStringLiteral("ends ???") << true;
}

// "???" anywhere in the fact, however many question marks stand elsewhere.
void TestSiteSettings::unnamed() {
    QFETCH(QString, fact);
    QFETCH(bool, broken);
    SiteSettings::SiteLine line = siteLine(25, fact);
    // Emptied so that the fact alone can hold three question marks; the parts before and after it
    // have none.
    line.category.clear();
    QCOMPARE(SiteSettings().check({line}).size(), broken ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestSiteSettings)
#include "tst_model_sitesettings.moc"
