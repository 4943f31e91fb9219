/*
 * Checks how a form of facts becomes a PAD file and which rules of the PAD format it breaks. A
 * test takes a form that is empty, full, passing every rule or imported from a file, sets a few
 * lines by key, and compares the elements written or the messages of the rule check. The
 * round-trip tests go on from there: they read the written file and apply it to the same facts
 * again, where no line may move and no text change. The helpers at the top reduce a file to
 * "path=value" strings or a map, so most expectations do not depend on indents.
 */
#include "interchange/FactsImport.h"
#include "interchange/PadExport.h"
#include "interchange/PadFormat.h"
#include "tests/TestFiles.h"
#include "tst_interchange_padfiles.h"
#include "tst_interchange_padform.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace velmora;
using namespace velmora::testing;
using namespace Qt::StringLiterals;

namespace {

// Puts a body inside PAD's root element. The body goes in as it is, so text in it must already be
// escaped for XML.
QByteArray pad(const QByteArray &body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>\n" + body +
           "\n</XML_DIZ_INFO>\n";
}

// The facts with nothing in them, not even the expiry's default.
Facts emptyFacts() {
    Facts facts = Facts::defaults();
    facts.setText(32, QString());
    return facts;
}

// "path=value" of every element below the root with text, in the file's order.
QStringList elementsOf(const QByteArray &file) {
    // Keeps the names of the open elements as a stack and drops the root with mid(1): the name
    // inside Program_Info gives "Program_Info/Program_Name=Notes". Elements without text do not
    // show up at all.
    QXmlStreamReader reader(file);
    QStringList path, out;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path << reader.name().toString();
        } else if (token == QXmlStreamReader::EndElement) {
            path.removeLast();
        } else if (token == QXmlStreamReader::Characters && !reader.isWhitespace()) {
            out << path.mid(1).join(u'/') + u'=' + reader.text().toString();
        }
    }
    // A reading error becomes the last entry, so a broken file can never equal an expected list.
    if (reader.hasError())
        out << u"error: "_s + reader.errorString();
    return out;
}

// The written elements without the fixed version group.
QStringList writtenFacts(const Facts &facts) {
    // Gives "element=value" without the groups, for tests that care about the value and the order
    // but not about the nesting. Use elementsOf where the group matters.
    QStringList out;
    for (const QString &element : elementsOf(writePad(facts))) {
        // Splits at the first "=", so an address such as "notes.zip?a=1&b=2" keeps its own. The
        // group names are then cut from the path alone, which leaves the slashes of the value
        // untouched.
        const qsizetype equals = element.indexOf(u'=');
        const QString path = element.left(equals);
        if (!path.startsWith(u"MASTER_PAD_VERSION_INFO/"))
            out << path.section(u'/', -1) + element.mid(equals);
    }
    return out;
}

// The file with the program's version in the editor's name left out.
QString withoutVersion(const QByteArray &file) {
    // Takes digits and dots up to the "<" of the end tag, so the expected texts in this file stay
    // valid when the program's version number goes up.
    static const QRegularExpression version(u"Velmora [0-9.]+<"_s);
    return QString::fromUtf8(file).replace(version, u"Velmora VERSION<"_s);
}

// The element inside its groups, "A/B" giving <A><B>...</B></A>.
QByteArray nested(const QByteArray &groups, const QByteArray &element) {
    // Start tags are appended and end tags put in front, so the groups close in the reverse of the
    // order in which they open.
    QByteArray open, close;
    for (const QByteArray &group : groups.split('/')) {
        open += '<' + group + '>';
        close.prepend("</" + group + '>');
    }
    return open + element + close;
}

// Keeps the order of the breaks, so a comparison with a list checks the order in which the
// elements are reported as well.
QStringList messages(const QList<RuleBreak> &breaks) {
    QStringList out;
    for (const RuleBreak &b : breaks)
        out << b.message();
    return out;
}

// The messages of the values written that break their rule, without the elements left out.
QStringList brokenValues(const Facts &facts) {
    // Meant for forms filled only in part, where the many required elements left out would hide
    // the one value under test.
    QStringList out;
    for (const RuleBreak &b : checkPadRules(facts))
        if (!b.isMissing())
            out << b.message();
    return out;
}

// The trimmed text of every element below the root that holds text, by its path.
QMap<QString, QString> valuesOf(const QByteArray &file) {
    // Unlike elementsOf it joins the pieces of a text and trims it, so files with different
    // layouts can be compared by path. The text is cleared at each start and end tag, which keeps
    // the indents between the children of a group out of it. If a path comes twice, the later
    // value is kept.
    QXmlStreamReader reader(file);
    QStringList path;
    QString text;
    QMap<QString, QString> out;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path << reader.name().toString();
            text.clear();
        } else if (token == QXmlStreamReader::Characters) {
            text += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (!text.trimmed().isEmpty())
                out.insert(path.mid(1).join(u'/'), text.trimmed());
            text.clear();
            path.removeLast();
        }
    }
    return out;
}

// The paths of the elements a form holds: every one the table reads and writes.
QStringList coveredPaths() {
    // The table may list a path more than once; here it appears once, at its first place. Entries
    // of the part Fixed are left out because they do not come from the form.
    QStringList paths;
    for (const Pad::Element &e : Pad::elements())
        if (e.part != Pad::Part::Fixed && !paths.contains(QLatin1String(e.path)))
            paths << QLatin1String(e.path);
    return paths;
}

// Reads and applies a file to a new default form in one go. What applyImport reports is dropped,
// so tests that need the unplaced extras or the filled lines do the two steps themselves.
Facts imported(const QByteArray &file) {
    Facts facts = Facts::defaults();
    applyImport(readFacts(file, u"x.xml"_s), facts);
    return facts;
}

// The Another lines as an import places these extras, in the order of PAD's table.
void setExtras(Facts &facts, const QList<QPair<QString, QString>> &extras) {
    // Lines are filled from key 58 upwards without a gap. For a round trip the list must be in the
    // order the import uses, because texts and categories are compared line by line afterwards.
    int key = 58;
    for (const auto &[name, value] : extras) {
        facts.setCategory(key, name);
        facts.setText(key++, value);
    }
}

// A line for every element Export PAD writes, each in a form it writes and reads back as is.
Facts everyFact() {
    // The texts are already in the form that comes back: the date as year-month-day, the price
    // with two decimals, the size in bytes with its unit, the expiry with its basis in PAD's
    // capitals. "&", "<", quotes, an accent, empty lines and a tab are there to test escaping and
    // line breaks. A value in another form, such as "2023-9-5", would be written correctly but not
    // come back as typed.
    Facts facts = Facts::defaults();
    const QList<QPair<int, QString>> lines = {
        {1, u"Quill & Sons <Ltd>"_s},
        {3, u"12 Harbour Road"_s},
        {4, u"Suite 4"_s},
        {5, u"PO1 2AB"_s},
        {6, u"Hampshire"_s},
        {7, u"United Kingdom"_s},
        {8, u"+44 20 7946 0000"_s},
        {9, u"+44 20 7946 0001"_s},
        {10, u"info@quill.example.org"_s},
        {11, u"https://quill.example.org"_s},
        {13, u"Ada"_s},
        {14, u"Quill"_s},
        {22, u"ada@quill.example.org"_s},
        {25, u"Quill Notes"_s},
        {26, u"2.4.1"_s},
        {27, u"Win7 x64,Linux"_s},
        {28, u"33000000 bytes"_s},
        {29, u"4 GB RAM, \"fast\" disk"_s},
        {30, u"Shareware"_s},
        {31, u"19.95"_s},
        {32, u"30 Days"_s},
        {33, u"Install and Uninstall"_s},
        {34, u"help@quill.example.org"_s},
        {35, u"2023-09-05"_s},
        {37, u"https://quill.example.org/notes.exe"_s},
        {38, u"https://mirror.example.net/notes.exe"_s},
        {39, u"ftp://ftp.example.org/notes.zip"_s},
        {42, u"https://third.example.com/notes.zip?a=1&b=2"_s},
        {44, u"https://quill.example.org/icon.png"_s},
        {45, u"https://quill.example.org/shot.png"_s},
        {46, u"https://quill.example.org/notes"_s},
        {49, u"Business::Office Suites & Tools"_s},
        {50, u"Business"_s},
        {51, u"Notes that fold and unfold"_s},
        {52, u"Caf\u00e9 notes.\r\n\r\n- one\r\n- two\r\n\tindented"_s},
        {53, u"notes,outliner"_s},
    };
    for (const auto &[key, text] : lines)
        facts.setText(key, text);
    setExtras(facts, {{u"Languages"_s, u"English,German"_s},
                      {u"Changes"_s, u"Faster search"_s},
                      {u"Description (45)"_s, u"Notes that fold"_s},
                      {u"Description (250)"_s, u"Notes that fold and unfold, with search."_s},
                      {u"Description (450)"_s, u"Notes that fold and unfold, with search."_s},
                      {u"Order Page"_s, u"https://quill.example.org/buy?id=7&q=1"_s},
                      {u"PAD File"_s, u"https://quill.example.org/pad.xml"_s}});
    return facts;
}

} // namespace

// No state is shared between the tests; each one builds its form from a helper above or from the
// form that passes every rule.
class TestPadExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Compares a whole file, layout included, so that indents, group order and the escaping of "&"
    // and "<" are fixed in one place. A change in how files are laid out shows up here first.
    void writesAPad40File() {
        Facts facts = Facts::defaults();
        facts.setText(1, u"Caf\u00e9 & <Sons>"_s);
        // Blanks around a text are dropped, the one-digit month and day below are filled up to
        // "09" and "05", and the CR LF in the description becomes a plain LF.
        facts.setText(25, u"  Notes  "_s);
        facts.setText(35, u"2023-9-5"_s);
        facts.setText(52, u"One\r\nTwo"_s);
        facts.setText(44, u"https://x.example/icon.png"_s);
        const QByteArray expected =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<XML_DIZ_INFO>\n"
            "\t<MASTER_PAD_VERSION_INFO>\n"
            "\t\t<MASTER_PAD_VERSION>4.0</MASTER_PAD_VERSION>\n"
            "\t\t<MASTER_PAD_EDITOR>Velmora VERSION</MASTER_PAD_EDITOR>\n"
            "\t\t<MASTER_PAD_INFO>Portable Application Description, or PAD for short: the facts "
            "about a program that its author gives to download sites.</MASTER_PAD_INFO>\n"
            "\t</MASTER_PAD_VERSION_INFO>\n"
            "\t<Company_Info>\n"
            "\t\t<Company_Name>Caf\xc3\xa9 &amp; &lt;Sons&gt;</Company_Name>\n"
            "\t</Company_Info>\n"
            "\t<Program_Info>\n"
            "\t\t<Program_Name>Notes</Program_Name>\n"
            "\t\t<Program_Release_Month>09</Program_Release_Month>\n"
            "\t\t<Program_Release_Day>05</Program_Release_Day>\n"
            "\t\t<Program_Release_Year>2023</Program_Release_Year>\n"
            "\t\t<Expire_Info>\n"
            "\t\t\t<Has_Expire_Info>N</Has_Expire_Info>\n"
            "\t\t</Expire_Info>\n"
            "\t</Program_Info>\n"
            "\t<Program_Descriptions>\n"
            "\t\t<English>\n"
            "\t\t\t<Char_Desc_2000>One\nTwo</Char_Desc_2000>\n"
            "\t\t</English>\n"
            "\t</Program_Descriptions>\n"
            "\t<Web_Info>\n"
            "\t\t<Application_URLs>\n"
            "\t\t\t<Application_Icon_URL>https://x.example/icon.png</Application_Icon_URL>\n"
            "\t\t</Application_URLs>\n"
            "\t</Web_Info>\n"
            "</XML_DIZ_INFO>\n";
        const QByteArray written = writePad(facts);
        QVERIFY(written.contains("Caf\xc3\xa9")); // UTF-8
        QCOMPARE(withoutVersion(written), QString::fromUtf8(expected));
    }

    void nothingButTheVersionForEmptyFacts() {
        // The version is taken out before the bytes are split into elements, so that the editor's
        // name can be compared as a fixed text.
        QCOMPARE(elementsOf(withoutVersion(writePad(emptyFacts())).toUtf8()),
                 (QStringList{u"MASTER_PAD_VERSION_INFO/MASTER_PAD_VERSION=4.0"_s,
                              u"MASTER_PAD_VERSION_INFO/MASTER_PAD_EDITOR=Velmora VERSION"_s,
                              u"MASTER_PAD_VERSION_INFO/MASTER_PAD_INFO=Portable Application "
                              "Description, or PAD for short: the facts about a program that its "
                              "author gives to download sites."_s}));
    }

    // Each element that must be in every file and is left out is named, with the line that
    // feeds it or the name of the "Another" line that gives it.
    void everyRequiredElementLeftOutIsNamed() {
        // The form is the default one, so every break must be of the missing kind; a value that
        // broke a rule here would mean that a new form starts out wrong.
        const QList<RuleBreak> breaks = checkPadRules(Facts::defaults());
        for (const RuleBreak &b : breaks)
            QVERIFY2(b.isMissing(), qPrintable(b.message()));
        const QString missing = u": required, missing."_s;
        // The list is in the order of the check. One line may stand behind several elements: the
        // author's first name behind Author_First_Name and Contact_First_Name, the creation date
        // and the size behind three each. Elements without a line of their own tell which category
        // a line of the pages "Another" must have. The words in brackets are the labels as the
        // form spells them, so they change only together with it.
        QStringList expected;
        for (const char *element :
             {"Company_Name (Company, Name)",
              "City_Town (a line of page Another [1] or Another [2] with the category City_Town)",
              "Country (Company, State, the country)",
              "Company_WebSite_URL (Company, Home Page)",
              "Author_First_Name (Author, First Name)",
              "Author_Last_Name (Author, Last Name)",
              "Author_Email (Author, e-mail)",
              "Contact_First_Name (Author, First Name)",
              "Contact_Last_Name (Author, Last Name)",
              "Contact_Email (Author, e-mail)",
              "Sales_Email (Company, e-mail)",
              "Support_Email (Application, e-mail)",
              "General_Email (Company, e-mail)",
              "Program_Name (Application, Name)",
              "Program_Version (Application, Version)",
              "Program_Release_Month (Application, Creation Date)",
              "Program_Release_Day (Application, Creation Date)",
              "Program_Release_Year (Application, Creation Date)",
              "Program_Type (Application, Application Type)",
              "Program_Release_Status (a line of page Another [1] or Another [2] with the category "
              "Program_Release_Status)",
              "Program_Install_Support (Application, Install Suport)",
              "Program_OS_Support (Application, Platforms)",
              "Program_Language (a line of page Another [1] or Another [2] with the category "
              "Languages)",
              "Program_Category_Class (Description, App Main Category)",
              "File_Size_Bytes (Application, Size)",
              "File_Size_K (Application, Size)",
              "File_Size_MB (Application, Size)",
              "Application_Info_URL (URL, App`s Home Page)",
              "Application_Screenshot_URL (URL, Screenshot)",
              "Application_Icon_URL (URL, Program Icon)",
              "Application_XML_File_URL (a line of page Another [1] or Another [2] with the "
              "category PAD File)",
              "Primary_Download_URL (URL, HTTP Download)"})
            expected << QString::fromUtf8(element) + missing;
        QCOMPARE(messages(breaks), expected);
    }

    // The form used here is the base of ruleCheck and sizes: as it breaks nothing itself, the
    // breaks they find come from the one line they change. If this test fails, look here before
    // looking at those two.
    void aFullFormKeepsEveryRule() {
        const Facts facts = passingPadForm();
        QCOMPARE(messages(checkPadRules(facts)), QStringList{});
        const QStringList written = writtenFacts(facts);
        // The dialogs' texts in PAD's words; the company's e-mail and telephone serve sales and
        // support; the named "Another" lines go into their elements.
        for (const QString &element :
             {u"Program_OS_Support=Win98,Linux"_s, u"Program_Install_Support=Install Only"_s,
              u"Sales_Email=info@quill.example.org"_s, u"Support_Email=help@quill.example.org"_s,
              u"Sales_Phone=+44 20 7946 0000"_s, u"Support_Phone=+44 20 7946 0000"_s,
              u"City_Town=Portsea"_s, u"Program_Release_Status=New Release"_s})
            QVERIFY2(written.contains(element), qPrintable(element));
    }

    // Every element missing from the PAD file of an AppStream import is named.
    void anAppStreamImportNamesWhatItLacks() {
        // Gives what a metainfo file can tell: name, summary, developer, version, date,
        // description and home page. The elements these feed must not be in the list below.
        const QByteArray metaInfo =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<component type=\"desktop-application\">\n"
            "  <id>org.example.QuillNotes</id>\n"
            "  <name>Quill Notes</name>\n"
            "  <summary>Notes that fold and unfold</summary>\n"
            "  <developer_name>Quill Works</developer_name>\n"
            "  <project_license>GPL-3.0-or-later</project_license>\n"
            "  <description><p>Notes in an outline.</p></description>\n"
            "  <url type=\"homepage\">https://quill.example.org</url>\n"
            "  <releases><release version=\"2.4.1\" date=\"2023-09-05\"/></releases>\n"
            "</component>\n";
        // The developer is enough for Company_Name, the release date for month, day and year, and
        // the home page for Application_Info_URL. That page does not count as the company's, so
        // Company_WebSite_URL is still missing, and the licence does not give a Program_Type.
        const QList<RuleBreak> breaks = checkPadRules(imported(metaInfo));
        QStringList missing, broken;
        // Sorts the breaks into two lists: an imported value that breaks its rule would land in
        // broken, which has to stay empty.
        for (const RuleBreak &b : breaks)
            (b.isMissing() ? missing : broken) << b.element;
        QCOMPARE(broken, QStringList{});
        QCOMPARE(missing, (QStringList{u"City_Town"_s,
                                       u"Country"_s,
                                       u"Company_WebSite_URL"_s,
                                       u"Author_First_Name"_s,
                                       u"Author_Last_Name"_s,
                                       u"Author_Email"_s,
                                       u"Contact_First_Name"_s,
                                       u"Contact_Last_Name"_s,
                                       u"Contact_Email"_s,
                                       u"Sales_Email"_s,
                                       u"Support_Email"_s,
                                       u"General_Email"_s,
                                       u"Program_Type"_s,
                                       u"Program_Release_Status"_s,
                                       u"Program_Install_Support"_s,
                                       u"Program_OS_Support"_s,
                                       u"Program_Language"_s,
                                       u"Program_Category_Class"_s,
                                       u"File_Size_Bytes"_s,
                                       u"File_Size_K"_s,
                                       u"File_Size_MB"_s,
                                       u"Application_Screenshot_URL"_s,
                                       u"Application_Icon_URL"_s,
                                       u"Application_XML_File_URL"_s,
                                       u"Primary_Download_URL"_s}));
    }

    // How one line's text goes out.
    void elementFormats_data() {
        // Each row sets one line in an empty form, so the column "written" is the complete output
        // and an element too many fails as well as one missing.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("written");
        auto row = [](const char *name, int key, const QString &text, const QStringList &written) {
            QTest::newRow(name) << key << text << written;
        };
        row("date", 35, u"2023-09-05"_s,
            {u"Program_Release_Month=09"_s, u"Program_Release_Day=05"_s,
             u"Program_Release_Year=2023"_s});
        row("date with one-digit parts", 35, u"2023/9/5"_s,
            {u"Program_Release_Month=09"_s, u"Program_Release_Day=05"_s,
             u"Program_Release_Year=2023"_s});
        // With dots the day comes first: "5.9.2023" is 5 September.
        row("date day first", 35, u"5.9.2023"_s,
            {u"Program_Release_Month=09"_s, u"Program_Release_Day=05"_s,
             u"Program_Release_Year=2023"_s});
        // With only year and month there is no day to write, and no element is made up for it.
        row("year and month", 35, u"2023-11"_s,
            {u"Program_Release_Month=11"_s, u"Program_Release_Year=2023"_s});
        // The ways a date line is written, also by a new release in the author's format.
        const QStringList september5{u"Program_Release_Month=09"_s, u"Program_Release_Day=05"_s,
                                     u"Program_Release_Year=2023"_s};
        // With slashes the month comes first, so "09/05/2023" is 5 September. The next row turns
        // this round, because 25 cannot be a month. With dashes and the year last the day comes
        // first again.
        row("date month first with slashes", 35, u"09/05/2023"_s, september5);
        row("date with slashes, day first when the first is no month", 35, u"25/09/2023"_s,
            {u"Program_Release_Month=09"_s, u"Program_Release_Day=25"_s,
             u"Program_Release_Year=2023"_s});
        row("date day first with dashes", 35, u"05-09-2023"_s, september5);
        row("date with the month's name", 35, u"5 September 2023"_s, september5);
        row("date with the month's short name first", 35, u"Sep 5, 2023"_s, september5);
        // Month names are read in full or shortened, "sept" with four letters included, and the
        // name may stand first, in the middle or after the day.
        row("date year, month's name, day", 35, u"2023-sept-05"_s, september5);
        row("ISO date with a time", 35, u"2023-09-05T10:00:00Z"_s, september5);
        row("month's name and year", 35, u"September 2023"_s,
            {u"Program_Release_Month=09"_s, u"Program_Release_Year=2023"_s});
        // A date that is not understood is neither dropped nor guessed at: the whole text goes
        // into the year, where the rule check then finds it. "Smarch" must not be taken for March.
        row("a word that is no month goes to the year", 35, u"5 Smarch 2023"_s,
            {u"Program_Release_Year=5 Smarch 2023"_s});
        row("a date that cannot be read goes to the year", 35, u"next spring"_s,
            {u"Program_Release_Year=next spring"_s});
        // Any line that begins by saying never gives a plain "N", with no count and no basis.
        // Other texts give "Y" followed by whichever of the two could be read.
        row("never expires", 32, u"Never expires"_s, {u"Has_Expire_Info=N"_s});
        row("never, in other words", 32, u"never"_s, {u"Has_Expire_Info=N"_s});
        row("expires after days", 32, u"30 days"_s,
            {u"Has_Expire_Info=Y"_s, u"Expire_Count=30"_s, u"Expire_Based_On=Days"_s});
        row("expires after uses", 32, u"10 Uses"_s,
            {u"Has_Expire_Info=Y"_s, u"Expire_Count=10"_s, u"Expire_Based_On=Uses"_s});
        // The basis is written with PAD's own capitals, however it was typed.
        row("expires either way", 32, u"5 either/or"_s,
            {u"Has_Expire_Info=Y"_s, u"Expire_Count=5"_s, u"Expire_Based_On=Either/Or"_s});
        row("expiry basis alone", 32, u"Days"_s,
            {u"Has_Expire_Info=Y"_s, u"Expire_Based_On=Days"_s});
        // As with dates, a text that cannot be split is kept whole, here in the count.
        row("an expiry that cannot be read goes to the count", 32, u"after a month"_s,
            {u"Has_Expire_Info=Y"_s, u"Expire_Count=after a month"_s});
        // An empty line writes no Has_Expire_Info at all, which is different from the "N" of a
        // program that never expires.
        row("no expiry at all", 32, QString(), {});
        // The currency goes, a decimal comma becomes a point and one decimal is filled up to two,
        // so "19.9" is written as 19.90. Words stay as typed and are left to the rule check.
        row("price with a dollar sign", 31, u"$19.95"_s, {u"Program_Cost_Dollars=19.95"_s});
        row("price with a decimal comma and USD", 31, u"19,95 USD"_s,
            {u"Program_Cost_Dollars=19.95"_s});
        row("price with one decimal", 31, u"19.9"_s, {u"Program_Cost_Dollars=19.90"_s});
        row("price in words", 31, u"Free"_s, {u"Program_Cost_Dollars=Free"_s});
        // CR LF and a lone CR each become one LF: "a", an empty line, "b" and "c" keep their four
        // lines.
        row("description line breaks as LF", 52, u"a\r\n\r\nb\rc"_s,
            {u"Char_Desc_2000=a\n\nb\nc"_s});
        // The second address line does not move up when the first is empty.
        row("address 2 only as Address_2", 4, u"Springfield"_s, {u"Address_2=Springfield"_s});
        row("the author is also the contact", 13, u"Ada"_s,
            {u"Author_First_Name=Ada"_s, u"Contact_First_Name=Ada"_s});
        row("the second FTP line as the second additional download", 40, u"ftp://f.example/a.zip"_s,
            {u"Additional_Download_URL_2=ftp://f.example/a.zip"_s});
        row("a third additional location fills a free element", 43, u"https://c.example/a.zip"_s,
            {u"Additional_Download_URL_1=https://c.example/a.zip"_s});
        row("blanks only are empty", 25, u"   "_s, {});
        // Names of the dialog become PAD's, "Windows 98" turning into Win98, and the list is
        // joined with commas without a blank or a separator at the end.
        row("platforms of the dialog, separator after each", 27,
            u"Windows 98;Windows 2000;LINUX;"_s, {u"Program_OS_Support=Win98,Win2000,Linux"_s});
        row("one platform of the dialog", 27, u"Linux;"_s, {u"Program_OS_Support=Linux"_s});
        // A name without a PAD word for it stays in the list as typed, so the check can point to
        // it; the names around it are still turned into PAD's.
        row("a platform PAD has no name for goes out as typed", 27, u"Windows 95; Linux;"_s,
            {u"Program_OS_Support=Windows 95,Linux"_s});
        // A list that already keeps the rule is not touched, not even the blank after its comma.
        row("platforms that keep the rule go out as typed", 27, u"Win7 x64, Linux Gnome"_s,
            {u"Program_OS_Support=Win7 x64, Linux Gnome"_s});
        // These three rows cover the dialog's words for the install support: two have a
        // counterpart in PAD, and "Another" has none and goes out unchanged.
        row("install support: the dialog's None", 33, u"None"_s,
            {u"Program_Install_Support=No Install Support"_s});
        row("install support: the dialog's Uninstall", 33, u"Uninstall"_s,
            {u"Program_Install_Support=Uninstall Only"_s});
        row("install support: the dialog's Another goes out as typed", 33, u"Another"_s,
            {u"Program_Install_Support=Another"_s});
        // One line fills three elements, and the file has them in the order sales, support,
        // general.
        row("the company's e-mail serves sales and support", 10, u"info@q.example.org"_s,
            {u"Sales_Email=info@q.example.org"_s, u"Support_Email=info@q.example.org"_s,
             u"General_Email=info@q.example.org"_s});
        row("the company's telephone serves sales and support", 8, u"555-0100 22"_s,
            {u"Sales_Phone=555-0100 22"_s, u"Support_Phone=555-0100 22"_s,
             u"General_Phone=555-0100 22"_s});
    }
    void elementFormats() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QStringList, written);
        // Starts from emptyFacts and not from the defaults, or each row would have to list
        // Has_Expire_Info too.
        Facts facts = emptyFacts();
        facts.setText(key, text);
        QCOMPARE(writtenFacts(facts), written);
    }

    // The size line in its three elements, 1 KB being 1,024 bytes; a size that cannot be told is
    // written in none of them and named once.
    void sizes_data() {
        // A row gives the text of the size line, the elements expected in the file and the
        // messages of the check. Sizes that cannot be told have no elements and one message under
        // the group's name, File_Info.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("breaks");
        // The text is also the row's name, so each size may be listed only once.
        auto row = [](const char *text, const QStringList &written,
                      const QStringList &breaks = {}) {
            QTest::newRow(text) << QString::fromUtf8(text) << written << breaks;
        };
        // Builds the three elements from bytes, KB and MB, in the order they have in the file.
        auto three = [](const char *bytes, const char *k, const char *mb) {
            return QStringList{u"File_Size_Bytes="_s + QLatin1String(bytes),
                               u"File_Size_K="_s + QLatin1String(k),
                               u"File_Size_MB="_s + QLatin1String(mb)};
        };
        // 512344 / 1024 is 500.3 and gives 500; 512344 / 1048576 is 0.489 and gives 0.49. The next
        // three rows write the same number with a comma, a point and a blank between the
        // thousands: before "bytes" a group of three digits is never a fraction.
        row("512344 bytes", three("512344", "500", "0.49"));
        row("512,344 bytes", three("512344", "500", "0.49"));
        row("512.344 bytes", three("512344", "500", "0.49"));
        row("512 344 bytes", three("512344", "500", "0.49"));
        // The thousands may also be set apart by no-break spaces. 1234567 / 1024 is 1205.6, which
        // rounds up to 1206.
        row("1\u00a0234\u00a0567 B", three("1234567", "1206", "1.18"));
        row("33000000 Bytes", three("33000000", "32227", "31.47"));
        // Leading zeros are dropped. 12345 bytes are 12.06 KB and 0.0118 MB, written as 12 and
        // 0.01.
        row("0012345 bytes", three("12345", "12", "0.01"));
        // Sixteen digits of bytes are the most that is counted. The values are written all the
        // same, and it is the KB and MB elements whose rules they break.
        row("9999999999999999 bytes", three("9999999999999999", "9765625000000", "9536743164.06"),
            {u"File_Size_K (Application, Size): 13 digits, at most 12."_s,
             u"File_Size_MB (Application, Size): 13 digits, at most 8."_s});
        row("500 KB", three("512000", "500", "0.49"));
        row("500K", three("512000", "500", "0.49"));
        // 1.5 times 1024 is 1536 bytes. Taken back to KB that is 1.5 again, and a half rounds up
        // to 2; in MB it is 0.0015, written as 0.00.
        row("1.5 KiB", three("1536", "2", "0.00"));
        // 31.47 times 1048576 is 32998686.72, rounded to 32998687 bytes. KB and MB are then worked
        // out from the bytes: 32998687 / 1024 is 32225.3.
        row("31.47 MB", three("32998687", "32225", "31.47"));
        // A comma works as decimal sign before KB, MB and GB, and the unit needs no blank before
        // it.
        row("2,5MB", three("2621440", "2560", "2.50"));
        row("12 M", three("12582912", "12288", "12.00"));
        row("7 MiB", three("7340032", "7168", "7.00"));
        row("1.5 GB", three("1610612736", "1572864", "1536.00"));
        // The value is written although it is too short, because only a size that cannot be told
        // is left out.
        row("1 byte", three("1", "0", "0.00"),
            {u"File_Size_Bytes (Application, Size): 1 digit, at least 3."_s});
        // A bare number is not taken for bytes; without a unit the size could be any of four, so
        // nothing is written and the author is asked.
        row("512344", {},
            {u"File_Info (Application, Size): \"512344\" has no unit; give the size in bytes, KB, "
             u"MB "
             "or GB."_s});
        row("512,344", {},
            {u"File_Info (Application, Size): \"512,344\" has no unit; give the size in bytes, KB, "
             "MB or GB."_s});
        row("about 3 MB", {},
            {u"File_Info (Application, Size): \"about 3 MB\" is not a size; give a number and "
             "bytes, KB, MB or GB."_s});
        // With a comma and a point of different meaning the number could be read in two ways, so
        // it counts as no size.
        row("1,234.567 bytes", {},
            {u"File_Info (Application, Size): \"1,234.567 bytes\" is not a size; give a number and "
             "bytes, KB, MB or GB."_s});
        // 99999999 times 1073741824 is about 1.07 times 10 to the 17th, a number of 18 digits and
        // so over the limit of 16. The next row passes the limit with 17 digits typed directly.
        row("99999999 GB", {},
            {u"File_Info (Application, Size): \"99999999 GB\" is more than PAD counts (16 digits "
             u"of "
             "bytes)."_s});
        row("12345678901234567 bytes", {},
            {u"File_Info (Application, Size): \"12345678901234567 bytes\" is more than PAD counts "
             "(16 digits of bytes)."_s});
    }
    void sizes() {
        QFETCH(QString, text);
        QFETCH(QStringList, written);
        QFETCH(QStringList, breaks);
        Facts facts = passingPadForm();
        facts.setText(28, text);
        QStringList sizes;
        for (const QString &element : writtenFacts(facts))
            if (element.startsWith(u"File_Size_"))
                sizes << element;
        QCOMPARE(sizes, written);
        QCOMPARE(messages(checkPadRules(facts)), breaks);
    }

    void additionalDownloadsKeepTheirPlaces() {
        Facts facts = emptyFacts();
        facts.setText(39, u"ftp://a.example/a.zip"_s);
        facts.setText(41, u"https://b.example/b.zip"_s);
        facts.setText(42, u"https://c.example/c.zip"_s);
        QCOMPARE(writtenFacts(facts),
                 (QStringList{u"Additional_Download_URL_1=ftp://a.example/a.zip"_s,
                              u"Additional_Download_URL_2=https://c.example/c.zip"_s}));
    }

    void extrasGoOutByTheirCategory() {
        Facts facts = emptyFacts();
        facts.setCategory(58, u"order page"_s);
        facts.setText(58, QString()); // an empty line of that name is passed over
        facts.setCategory(75, u" Order Page "_s);
        facts.setText(75, u"https://shop.example/buy"_s);
        facts.setCategory(60, u"Languages"_s);
        facts.setText(60, u"English"_s);
        facts.setCategory(61, u"Something else"_s);
        facts.setText(61, u"not written"_s);
        // The order is PAD's, the language before the order address, although it would be the same
        // here by key; the category that names no element leaves no trace.
        QCOMPARE(writtenFacts(facts),
                 (QStringList{u"Program_Language=English"_s,
                              u"Application_Order_URL=https://shop.example/buy"_s}));
    }

    // The descriptions in other languages go into their language's block after English, each
    // block where its first line stands, the elements in PAD's order.
    void translatedDescriptionsGoIntoTheirBlock() {
        Facts facts = emptyFacts();
        facts.setText(53, u"notes"_s);
        facts.setText(46, u"https://q.example"_s);
        // The lines get the keys 58 to 64. German comes before French because its first line
        // stands higher, and within German the keywords go before the long description as PAD has
        // them, although they were typed later. Double blanks and small letters in "keywords
        // [german]" do no harm. A line for English in brackets is passed over, since the form's
        // own lines give English.
        setExtras(facts, {{u"Description (450) [German]"_s, u"Lang"_s},
                          {u"Keywords [French]"_s, u"notes fr"_s},
                          {u"keywords  [german]"_s, u"Notizen"_s},
                          {u"Description (80) [German]"_s, QString()}, // empty: left out
                          {u"Keywords [English]"_s, u"the lines give English"_s},
                          {u"Keywords [a<b>]"_s, u"no element name"_s},
                          {u"Description (999) [German]"_s, u"no such element"_s}});
        QStringList descriptions;
        for (const QString &element : elementsOf(writePad(facts)))
            if (!element.startsWith(u"MASTER_PAD_VERSION_INFO/"_s) &&
                !element.startsWith(u"Program_Info/Expire"_s))
                descriptions << element;
        QCOMPARE(
            descriptions,
            (QStringList{u"Program_Descriptions/English/Keywords=notes"_s,
                         u"Program_Descriptions/German/Keywords=Notizen"_s,
                         u"Program_Descriptions/German/Char_Desc_450=Lang"_s,
                         u"Program_Descriptions/French/Keywords=notes fr"_s,
                         u"Web_Info/Application_URLs/Application_Info_URL=https://q.example"_s}));
    }

    // Files of other shapes come back in PAD's own: every element they fill is written, in its
    // place and its element's format.
    void otherShapesComeBackInPadsShape_data() {
        // The files are read from the fuzz corpus of the import, so a change to one of them there
        // may need a change here. Only the elements listed are checked; others may be in the
        // written file.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected"); // path=value, each of them in the written file
        // The contact is written with the author's name and e-mail. 266752 bytes are exactly 260.5
        // KB, which rounds up to 261, and 0.254 MB, which gives 0.25.
        QTest::newRow("capitals")
            << readOrEmpty(QFINDTESTDATA("../fuzz/corpus/padimport/capitals.xml"))
            << QStringList{
                   u"Company_Info/Company_Name=Harbour Soft"_s,
                   u"Company_Info/Country=Norway"_s,
                   u"Company_Info/Company_WebSite_URL=https://harbour.example.no"_s,
                   u"Company_Info/Contact_Info/Author_First_Name=Ingrid"_s,
                   u"Company_Info/Contact_Info/Author_Last_Name=Berg"_s,
                   u"Company_Info/Contact_Info/Author_Email=ingrid@harbour.example.no"_s,
                   u"Company_Info/Contact_Info/Contact_First_Name=Ingrid"_s,
                   u"Company_Info/Contact_Info/Contact_Last_Name=Berg"_s,
                   u"Company_Info/Contact_Info/Contact_Email=ingrid@harbour.example.no"_s,
                   u"Company_Info/Support_Info/Support_Email=support@harbour.example.no"_s,
                   u"Program_Info/Program_Name=Tide Tables"_s,
                   u"Program_Info/Program_Version=1.2"_s,
                   u"Program_Info/Program_Release_Month=03"_s,
                   u"Program_Info/Program_Release_Day=14"_s,
                   u"Program_Info/Program_Release_Year=2024"_s,
                   u"Program_Info/File_Info/File_Size_Bytes=266752"_s,
                   u"Program_Info/File_Info/File_Size_K=261"_s,
                   u"Program_Info/File_Info/File_Size_MB=0.25"_s,
                   u"Program_Descriptions/English/Keywords=tides,sea"_s,
                   u"Program_Descriptions/English/Char_Desc_80=Tide tables for the coast"_s,
                   u"Web_Info/Application_URLs/Application_Info_URL=https://harbour.example.no/tides"_s,
                   u"Web_Info/Download_URLs/Primary_Download_URL=https://harbour.example.no/tides.zip"_s,
               };
        // The accents must come through although the written file is UTF-8. The descriptions in
        // German keep their own block, and 1258291 / 1048576 is just under 1.2, written with two
        // decimals as 1.20.
        QTest::newRow("loose sections, Latin-1, descriptions in German")
            << readOrEmpty(QFINDTESTDATA("../fuzz/corpus/padimport/loose-sections.xml"))
            << QStringList{
                   u"Company_Info/Company_Name=Société Marée"_s,
                   // A contact without an author: written as both.
                   u"Company_Info/Contact_Info/Author_First_Name=Luc"_s,
                   u"Company_Info/Contact_Info/Author_Last_Name=Martin"_s,
                   u"Company_Info/Contact_Info/Author_Email=luc@maree.example.fr"_s,
                   u"Company_Info/Contact_Info/Contact_First_Name=Luc"_s,
                   u"Company_Info/Contact_Info/Contact_Last_Name=Martin"_s,
                   u"Company_Info/Contact_Info/Contact_Email=luc@maree.example.fr"_s,
                   u"Company_Info/Support_Info/Support_Email=aide@maree.example.fr"_s,
                   u"Program_Info/Program_Name=Marées"_s,
                   u"Program_Info/Program_Version=3.0"_s,
                   u"Program_Info/Program_Release_Month=09"_s,
                   u"Program_Info/Program_Release_Day=05"_s,
                   u"Program_Info/Program_Release_Year=2023"_s,
                   u"Program_Info/File_Info/File_Size_Bytes=1258291"_s,
                   u"Program_Info/File_Info/File_Size_MB=1.20"_s,
                   u"Program_Descriptions/English/Char_Desc_80=Tide tables for the French coast"_s,
                   u"Program_Descriptions/German/Keywords=Gezeiten,Meer"_s,
                   u"Program_Descriptions/German/Char_Desc_450=Gezeitentafeln für die Küste"_s,
                   u"Web_Info/Download_URLs/Primary_Download_URL=https://maree.example.fr/marees.zip"_s,
               };
    }
    void otherShapesComeBackInPadsShape() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        // A corpus file that could not be read leaves the column empty; this stops the row with a
        // clear reason before the import sees it.
        QVERIFY(!file.isEmpty());
        const ImportedFacts first = readFacts(file, u"x.xml"_s);
        Facts facts = Facts::defaults();
        // Every extra the import found must have got a line; one left unplaced would be lost in
        // the written file.
        QVERIFY(applyImport(first, facts).unplaced.isEmpty());
        const QByteArray written = writePad(facts);
        const QMap<QString, QString> after = valuesOf(written);
        for (const QString &element : expected) {
            // Path and value are split at the first "=" only, so a value may contain more of them.
            const QString path = element.section(u'=', 0, 0);
            QVERIFY2(after.value(path) == element.section(u'=', 1),
                     qPrintable(path + u": "_s + after.value(path)));
        }
        // Read again, the written file gives what the first reading gave.
        const ImportedFacts second = readFacts(written, u"pad.xml"_s);
        QCOMPARE(second.unread, QStringList{});
        // The second import goes into a copy of the same form, not into a new one. It must find
        // each value on the line it already has: no line may get a new category, and the facts
        // must stay equal.
        Facts again = facts;
        QCOMPARE(applyImport(second, again).categoryKeys, QList<int>{});
        QCOMPARE(again, facts);
    }

    // A line of pages "Another" named after an element goes into it, before any line feeding it.
    void elementsByTheirName() {
        Facts facts = emptyFacts();
        facts.setText(10, u"info@q.example.org"_s);
        // The name may be typed in small letters and with a blank for the underscore. The language
        // is found under its element's name here, as it is under "Languages" in other tests.
        const QList<QPair<QString, QString>> named = {
            {u"city_town"_s, u"Portsea"_s},
            {u"Sales Email"_s, u"sales@q.example.org"_s},
            {u"Program_Release_Status"_s, u"Beta"_s},
            {u"Program_Language"_s, u"German"_s},
        };
        // The keys run from 70 to 73, which puts the sales e-mail on 71, the line changed further
        // down.
        int key = 70;
        for (const auto &[name, text] : named) {
            facts.setCategory(key, name);
            facts.setText(key++, text);
        }
        QCOMPARE(writtenFacts(facts),
                 (QStringList{u"City_Town=Portsea"_s, u"Sales_Email=sales@q.example.org"_s,
                              u"Support_Email=info@q.example.org"_s,
                              u"General_Email=info@q.example.org"_s,
                              u"Program_Release_Status=Beta"_s, u"Program_Language=German"_s}));
        // The message must name the line that gave the value, by its page and by the name the
        // author typed, and not the company's e-mail that would feed the element otherwise.
        facts.setText(71, u"sales at q"_s);
        QCOMPARE(brokenValues(facts),
                 QStringList{u"Sales_Email (Another [2], Sales Email): \"sales at q\" breaks the "
                             "rule: Email address 2-30@2-63.2-20 characters."_s});
    }

    void charactersXmlCannotHoldAreLeftOut() {
        Facts facts = emptyFacts();
        // A control character and half of a surrogate pair, neither of which XML 1.0 allows even
        // as a reference. They are taken out one by one and the text around them stays, blanks
        // included.
        facts.setText(25, u"Bell\u0007 and \xd800half"_s);
        QCOMPARE(writtenFacts(facts), QStringList{u"Program_Name=Bell and half"_s});
    }

    void roundTripOfEveryFact() {
        // Every fact goes out, comes back into a default form and is written again. This holds
        // only because everyFact uses the written forms.
        const Facts facts = everyFact();
        const QByteArray file = writePad(facts);
        // Values that break their rule go out all the same.
        QCOMPARE(brokenValues(facts).size(), 2);
        const ImportedFacts back = readFacts(file, u"pad.xml"_s);
        QVERIFY(back.warnings.isEmpty());
        QCOMPARE(back.version, u"4.0"_s);
        Facts again = Facts::defaults();
        applyImport(back, again);
        // Goes through all lines, empty ones included, and compares the category too, so a fact
        // that came back on a neighbouring line is noticed.
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
            QCOMPARE(again.text(key), facts.text(key));
            QCOMPARE(again.category(key), facts.category(key));
        }
        // The second file must be the same to the byte, which also covers the order of the
        // elements.
        QCOMPARE(writePad(again), file);
    }

    // What a PAD file holds comes back from the file Export PAD writes of it.
    void roundTripOfAnImportedFile() {
        // Chosen for its gaps: a month of one digit and no day, an expiry with a count but no
        // basis, a German description without an English one, and additional downloads of two
        // kinds.
        const QByteArray original = pad(
            "<Company_Info><Company_Name>Quill</Company_Name><City_Town>Portsea</City_Town>"
            "<Support_Info><Sales_Email>s@example.org</Sales_Email></Support_Info></Company_Info>"
            "<Program_Info><Program_Release_Month>9</Program_Release_Month>"
            "<Program_Release_Year>2023</Program_Release_Year>"
            "<File_Info><File_Size_Bytes>1234</File_Size_Bytes></File_Info>"
            "<Expire_Info><Has_Expire_Info>Y</Has_Expire_Info><Expire_Count>14</Expire_Count>"
            "</Expire_Info></Program_Info>"
            "<Program_Descriptions><German><Char_Desc_45>Kurz</Char_Desc_45>"
            "<Char_Desc_450>Lang\nund mehr</Char_Desc_450></German></Program_Descriptions>"
            "<Web_Info><Download_URLs>"
            "<Additional_Download_URL_1>https://a.example/x.zip</Additional_Download_URL_1>"
            "<Additional_Download_URL_2>ftp://b.example/x.zip</Additional_Download_URL_2>"
            "</Download_URLs></Web_Info>");
        const ImportedFacts first = readFacts(original, u"x.xml"_s);
        const Facts facts = imported(original);
        const ImportedFacts second = readFacts(writePad(facts), u"pad.xml"_s);
        // Compares what the two readings give and not the files, because the written file may put
        // a value in another form, such as "09" for "9".
        QCOMPARE(second.lines, first.lines);
        QCOMPARE(second.extras, first.extras);
        // Once written by the export, a file has reached its final form: importing and writing it
        // a second time changes nothing more.
        QCOMPARE(imported(writePad(imported(writePad(facts)))), imported(writePad(facts)));
    }

    // A PAD file comes back as it went in: imported into a new form and written again, every
    // element the form holds has the value it had (in the form PAD's rules give it), and a
    // second import of the written file into that form moves no line and changes nothing.
    void aPadFileComesBackAsItWentIn_data() {
        // The last column lists just the values that are expected to differ from the file's own.
        // For every other element the written value must equal the one read.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("full");          // every element the form holds is in the file
        QTest::addColumn<QStringList>("changed"); // path=value as the written file gives it
        // The month gets its leading zero. The size in KB is worked out anew and rounded to the
        // nearest, 33000000 / 1024 being 32226.6, where a file may give it cut off.
        QTest::newRow("PAD 3.11 as editors write it")
            << QByteArray(kPad311) << false
            << QStringList{u"Program_Info/Program_Release_Month=09"_s,
                           u"Program_Info/File_Info/File_Size_K=32227"_s};
        // With full set, a path of the table that is not in the file fails the test. Who adds an
        // element to the table must therefore add it to these two files as well.
        QTest::newRow("every element, PAD 3.11") << QByteArray(kFullPad311) << true
                                                 << QStringList{};
        QTest::newRow("every element, PAD 4.0") << QByteArray(kFullPad40) << true
                                                << QStringList{};
        QTest::newRow("PAD 3.11 without a general e-mail and telephone")
            << readOrEmpty(QFINDTESTDATA("../fuzz/corpus/padimport/pad311.xml")) << false
            << QStringList{u"Program_Info/Program_Release_Month=09"_s,
                           u"Program_Info/File_Info/File_Size_K=32227"_s};
        QTest::newRow("PAD 4.0 with a contact alone")
            << readOrEmpty(QFINDTESTDATA("../fuzz/corpus/padimport/pad40-contact.xml")) << false
            << QStringList{};
        QTest::newRow("PAD 3.11 with entities")
            << readOrEmpty(QFINDTESTDATA("../fuzz/corpus/padimport/entities.xml")) << false
            << QStringList{};
    }
    void aPadFileComesBackAsItWentIn() {
        QFETCH(QByteArray, file);
        QFETCH(bool, full);
        QFETCH(QStringList, changed);
        QVERIFY(!file.isEmpty());
        const ImportedFacts first = readFacts(file, u"x.xml"_s);
        Facts facts = Facts::defaults();
        QVERIFY(applyImport(first, facts).unplaced.isEmpty());
        const QByteArray written = writePad(facts);

        const QMap<QString, QString> before = valuesOf(file);
        const QMap<QString, QString> after = valuesOf(written);
        // Starts from the values of the file itself and overwrites the few that are known to
        // change, so a row needs no full list.
        QMap<QString, QString> expected = before;
        for (const QString &change : changed)
            expected.insert(change.section(u'=', 0, 0), change.section(u'=', 1));
        int compared = 0;
        // Goes by the table's paths: elements of the file that the form has no place for are not
        // looked at.
        for (const QString &path : coveredPaths()) {
            if (!before.contains(path)) {
                QVERIFY2(!full, qPrintable(path + u" is missing from the full file"_s));
                continue;
            }
            ++compared;
            QVERIFY2(after.value(path) == expected.value(path),
                     qPrintable(path + u": "_s + after.value(path) + u" written for "_s +
                                expected.value(path)));
        }
        // Without this a row would pass if no path matched, for instance after a change in how
        // paths are built.
        QVERIFY(compared > 0);

        const ImportedFacts second = readFacts(written, u"pad.xml"_s);
        QCOMPARE(second.unread, QStringList{});
        // Imports into the form the file was written from. Texts and categories are compared line
        // by line, so a failure stops at the first key that differs, and the bytes written from
        // the result must be the same again.
        Facts again = facts;
        const AppliedImport applied = applyImport(second, again);
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
            QCOMPARE(again.text(key), facts.text(key));
            QCOMPARE(again.category(key), facts.category(key));
        }
        QCOMPARE(applied.categoryKeys, QList<int>{});
        QCOMPARE(writePad(again), written);
    }

    // A form made from an AppStream file, given facts no line holds by name as `velmora set`
    // does, takes its own PAD file back without a line moving.
    void anAppStreamFormTakesItsPadFileBack_data() {
        QTest::addColumn<QString>("name");
        // The row is called by the short name, while the column holds the path that was found,
        // since the test reads the file itself.
        for (const char *name : {"metainfo.xml", "old-style.xml", "line-breaks.xml", "latin1.xml"})
            QTest::newRow(name) << QFINDTESTDATA(u"../fuzz/corpus/appstreamimport/"_s +
                                                 QLatin1String(name));
    }
    void anAppStreamFormTakesItsPadFileBack() {
        QFETCH(QString, name);
        Facts facts = Facts::defaults();
        applyImport(readFacts(readOrEmpty(name), name), facts);
        const QStringList names{u"City_Town"_s, u"Program_Release_Status"_s, u"sales email"_s};
        const QStringList texts{u"Bristol"_s, u"New Release"_s, u"shop@example.org"_s};
        // All names are looked up in one call, and the places come back in the order of the names,
        // so texts[i] belongs to places[i].
        const QList<LineNames::Place> places = LineNames::findAll(names, facts, Pad::lineNames());
        for (int i = 0; i < places.size(); ++i) {
            // A new name means that no line stands for the element yet and a free one is offered.
            // The line has to be given that name before its text counts for the element.
            QVERIFY(!places[i].newName.isEmpty());
            facts.setCategory(places[i].key, places[i].newName);
            facts.setText(places[i].key, texts[i]);
        }
        Facts again = facts;
        const AppliedImport applied = applyImport(readFacts(writePad(facts), u"pad.xml"_s), again);
        QCOMPARE(again, facts);
        QCOMPARE(applied.categoryKeys, QList<int>{});
        // Equal facts alone would not show that the import found these lines, because they were
        // filled beforehand. The keys must also be among those it filled.
        for (const LineNames::Place &place : places)
            QVERIFY(applied.filledKeys.contains(place.key));
    }

    // A value that keeps its element's rule in an imported file keeps it in the file Export PAD
    // writes: the same value, or (when PAD has two forms of it) the value in the written form.
    void valuesThatKeepTheirRuleKeepIt_data() {
        // One element to a row, alone in its file, so that its value cannot be worked out from a
        // neighbour.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("writtenElement");
        QTest::addColumn<QString>("writtenValue");
        // The value is put into the file as XML and expected back as text. The last two arguments
        // are needed only where these differ, or where PAD writes the value in another form.
        auto row = [](const char *group, const char *element, const QByteArray &value,
                      const char *writtenElement = nullptr, const char *writtenValue = nullptr) {
            const QByteArray tag(element);
            QTest::newRow(element)
                << pad(nested(group, '<' + tag + '>' + value + "</" + tag + '>'))
                << QString::fromLatin1(writtenElement ? writtenElement : element)
                << QString::fromUtf8(writtenValue ? QByteArray(writtenValue) : value);
        };
        // The three parts of a date share one line of the form, so month and day are tested inside
        // a whole date. They need rows of their own because the lambda below writes a single
        // element.
        for (const char *part : {"Month", "Day"})
            QTest::newRow(part) << pad(nested("Program_Info",
                                              "<Program_Release_Year>2023</Program_Release_Year>"
                                              "<Program_Release_Month>09</Program_Release_Month>"
                                              "<Program_Release_Day>05</Program_Release_Day>"))
                                << u"Program_Release_"_s + QLatin1String(part)
                                << (part == QByteArrayView("Month") ? u"09"_s : u"05"_s);
        row("Company_Info", "Company_Name", "Quill Works");
        row("Company_Info", "Address_1", "12 Harbour Road");
        row("Company_Info", "Address_2", "Suite 4");
        row("Company_Info", "City_Town", "Portsea");
        row("Company_Info", "State_Province", "Hampshire");
        row("Company_Info", "Zip_Postal_Code", "PO1 2AB");
        row("Company_Info", "Country", "United Kingdom");
        row("Company_Info", "Company_WebSite_URL", "https://quill.example.org");
        row("Program_Info", "Program_Name", "Quill Notes");
        row("Program_Info", "Program_Version", "2.4.1-beta");
        row("Program_Info", "Program_Release_Year", "2023");
        row("Program_Info", "Program_Cost_Dollars", "19.95");
        row("Program_Info", "Program_Type", "Data Only");
        row("Program_Info", "Program_Install_Support", "Install Only");
        row("Program_Info", "Program_OS_Support", "Win7 x64, Linux Gnome");
        row("Program_Info", "Program_Language", "English,German");
        row("Program_Info", "Program_Change_Info", "Faster search");
        row("Program_Info", "Program_Specific_Category", "Home/Hobby");
        // The only value with an entity: in the file it reads "&amp;", in the form and in the
        // comparison "&".
        row("Program_Info", "Program_Category_Class", "Security &amp; Privacy::Other",
            "Program_Category_Class", "Security & Privacy::Other");
        row("Program_Info", "Program_System_Requirements", "4 GB RAM");
        row("Program_Descriptions/English", "Keywords", "notes, outliner");
        row("Program_Descriptions/English", "Char_Desc_45", "Short");
        row("Program_Descriptions/English", "Char_Desc_80", "Notes that fold");
        row("Program_Descriptions/English", "Char_Desc_250", "Notes that fold and more");
        row("Program_Descriptions/English", "Char_Desc_450", "Notes that fold and much more");
        row("Program_Descriptions/English", "Char_Desc_2000", "One\n\nTwo");
        row("Web_Info/Application_URLs", "Application_Info_URL", "https://q.example/notes");
        row("Web_Info/Application_URLs", "Application_Order_URL", "https://q.example/buy");
        row("Web_Info/Application_URLs", "Application_Screenshot_URL", "https://q.example/s.jpg");
        row("Web_Info/Application_URLs", "Application_Icon_URL", "https://q.example/i.gif");
        row("Web_Info/Application_URLs", "Application_XML_File_URL", "https://q.example/pad.xml");
        row("Web_Info/Download_URLs", "Primary_Download_URL", "https://q.example/setup.exe");
        row("Web_Info/Download_URLs", "Secondary_Download_URL", "ftp://q.example/setup.zip");
        row("Web_Info/Download_URLs", "Additional_Download_URL_1", "https://q.example/a.dmg");
        row("Web_Info/Download_URLs", "Additional_Download_URL_2", "ftp://q.example/b.tgz");
        // Each size stands alone, so the line is made from just that one. 32226 KB are 32999424
        // bytes and give 32226 again, where a size computed from 33000000 bytes would give 32227.
        row("Program_Info/File_Info", "File_Size_Bytes", "33000000");
        row("Program_Info/File_Info", "File_Size_K", "32226");
        row("Program_Info/File_Info", "File_Size_MB", "31.47");
        // The small letter is accepted when reading and written as a capital.
        row("Program_Info/Expire_Info", "Has_Expire_Info", "n", "Has_Expire_Info", "N");
        row("Program_Info/Expire_Info", "Expire_Count", "30");
        row("Program_Info/Expire_Info", "Expire_Based_On", "Either/Or");
        row("Company_Info/Contact_Info", "Author_First_Name", "Ada");
        row("Company_Info/Contact_Info", "Author_Last_Name", "Quill");
        row("Company_Info/Contact_Info", "Author_Email", "ada@quill.example.org");
        // A contact without an author is written in the author's elements too; the test looks only
        // at the element of the row, so the copy does not disturb it.
        row("Company_Info/Contact_Info", "Contact_First_Name", "Bob");
        row("Company_Info/Contact_Info", "Contact_Last_Name", "Other");
        row("Company_Info/Contact_Info", "Contact_Email", "bob@quill.example.org");
        row("Company_Info/Support_Info", "Sales_Email", "sales@quill.example.org");
        row("Company_Info/Support_Info", "Support_Email", "help@quill.example.org");
        row("Company_Info/Support_Info", "General_Email", "info@quill.example.org");
        row("Company_Info/Support_Info", "Sales_Phone", "+1 (555) 010-0000");
        row("Company_Info/Support_Info", "Support_Phone", "555-0100 #2");
        row("Company_Info/Support_Info", "General_Phone", "+44 20 7946 0000");
        row("Company_Info/Support_Info", "Fax_Phone", "+44 20 7946 0001");
    }
    void valuesThatKeepTheirRuleKeepIt() {
        QFETCH(QByteArray, file);
        QFETCH(QString, writtenElement);
        QFETCH(QString, writtenValue);
        const Facts facts = imported(file);
        QVERIFY(readFacts(file, u"x.xml"_s).warnings.isEmpty());
        QStringList values;
        // Compares the element's full name, not a beginning, so Additional_Download_URL_1 and its
        // neighbours are kept apart.
        for (const QString &element : writtenFacts(facts))
            if (element.section(u'=', 0, 0) == writtenElement)
                values << element.section(u'=', 1);
        // Exactly one entry is expected: the element written twice would fail, like one not
        // written.
        QCOMPARE(values, writtenValue.isEmpty() ? QStringList{} : QStringList{writtenValue});
        // Looks at all values written and not only at the row's own, so a copy in a second element
        // has to keep that element's rule as well.
        QCOMPARE(brokenValues(facts), QStringList{});
    }

    // One line changed in a form that keeps every rule: the rules it breaks, in the author's
    // words.
    void ruleCheck_data() {
        // Each row changes one line of the passing form. The breaks are the complete list, and an
        // empty one means that the new text is fine too.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("breaks");
        auto row = [](const char *name, int key, const QString &text, const QStringList &breaks) {
            QTest::newRow(name) << key << text << breaks;
        };
        row("version keeps its rule", 26, u"2.4.1-beta_2"_s, {});
        row("version with a blank", 26, u"2.4 beta"_s,
            {u"Program_Version (Application, Version): a blank is not allowed (Alphanumeric with "
             "punctuations (allowed: ._-) 1-15 characters)."_s});
        // Nine digits and eight points make 17 characters.
        row("version too long", 26, u"1.2.3.4.5.6.7.8.9"_s,
            {u"Program_Version (Application, Version): 17 characters, at most 15."_s});
        // A required element with no text counts as missing, whatever its rule says about length.
        row("version left empty", 26, QString(),
            {u"Program_Version (Application, Version): required, missing."_s});
        row("company name of one letter", 1, u"Q"_s,
            {u"Company_Name (Company, Name): 1 character, at least 2."_s});
        row("company name with markup", 1, u"Quill <Ltd>"_s,
            {u"Company_Name (Company, Name): \"<\" is not allowed (Text string 2-40 "
             "characters)."_s});
        // Texts may use the letters of Latin-1, such as "ß" and "ü". The next row has one from
        // beyond it, and the message names that letter.
        row("address with letters of Latin-1", 3, u"Stra\u00dfe 5, M\u00fcnchen"_s, {});
        row("address with a letter beyond Latin-1", 3, u"ul. \u0141\u00f3dzka 5"_s,
            {u"Address_1 (Company, Adress [Line 1]): \"\u0141\" is not allowed (Text string "
             "0-40 characters)."_s});
        // One line feeds the author's and the contact's e-mail, and each element is reported with
        // the same line as its source.
        row("author e-mail, written twice", 22, u"ada at example"_s,
            {u"Author_Email (Author, e-mail): \"ada at example\" breaks the rule: Email "
             "address 2-30@2-63.2-20 characters."_s,
             u"Contact_Email (Author, e-mail): \"ada at example\" breaks the rule: Email "
             "address 2-30@2-63.2-20 characters."_s});
        // The part that is the same in all three messages. Only the first character that is not
        // allowed is named, here the "c" of "call".
        const QString phone = u" (Company, Telephone): \"c\" is not allowed (Numeric with "
                              "punctuations (allowed: #*()-/_) 7-40 characters)."_s;
        row("phone with letters, for sales and support too", 8, u"call 555"_s,
            {u"Sales_Phone"_s + phone, u"Support_Phone"_s + phone, u"General_Phone"_s + phone});
        // The date is still split into its parts, so the break falls on the month alone and not on
        // day and year.
        row("month 13", 35, u"2023-13-01"_s,
            {u"Program_Release_Month (Application, Creation Date): \"13\" breaks the rule: 2 "
             u"digits "
             "01-12."_s});
        // The whole text went into the year. Month and day are therefore missing, and the year
        // breaks its rule with the text as typed.
        row("a date that cannot be read", 35, u"yesterday"_s,
            {u"Program_Release_Month (Application, Creation Date): required, missing."_s,
             u"Program_Release_Day (Application, Creation Date): required, missing."_s,
             u"Program_Release_Year (Application, Creation Date): \"yesterday\" breaks the rule: 4 "
             "digits 1900-2199."_s});
        row("an expiry that cannot be read", 32, u"after a month"_s,
            {u"Expire_Count (Application, Expiration): \"a\" is not allowed (Numerical 0-15 "
             "digits)."_s});
        row("price in words", 31, u"Free"_s,
            {u"Program_Cost_Dollars (Application, Cost): \"Free\" breaks the rule: Numeric with "
             "\".\" as decimal separator."_s});
        // For a list the message offers the three entries nearest to the text, even where none of
        // them is close.
        row("program type not from the list", 30, u"Open Source"_s,
            {u"Program_Type (Application, Application Type): \"Open Source\" is not in the "
             "list (nearest: Freeware, Shareware, Adware)."_s});
        // A blank after the comma is fine in this list but not among the languages further down.
        row("operating systems from the list", 27, u"Linux, Mac OS X,Win7 x64"_s, {});
        row("operating systems of the dialog", 27, u"Windows 2000;LINUX;"_s, {});
        // Two entries that are not in the list share one message, each with its own suggestions;
        // Linux between them is not mentioned.
        row("operating systems PAD has no name for", 27, u"Windows 95;Linux;Haiku"_s,
            {u"Program_OS_Support (Application, Platforms): \"Windows 95\" is not in the "
             "list (nearest: Windows 8, Windows RT, Win98); \"Haiku\" is not in the list "
             "(nearest: Java, Linux, Palm)."_s});
        row("install support of the dialog", 33, u"Install / Uninstall"_s, {});
        row("install support not from the list", 33, u"Portable"_s,
            {u"Program_Install_Support (Application, Install Suport): \"Portable\" is not in the "
             "list (nearest: Install Only, Uninstall Only, No Install Support)."_s});
        row("category class from the list", 49, u"Development::C / C++ / C#"_s, {});
        row("category class not from the list", 49, u"Office"_s,
            {u"Program_Category_Class (Description, App Main Category): \"Office\" is not in the "
             "list (nearest: Business::Office Suites & Tools, Desktop::Icons, "
             "Desktop::Other)."_s});
        row("screenshot in WebP", 45, u"https://x.example/shot.webp"_s,
            {u"Application_Screenshot_URL (URL, Screenshot): \"https://x.example/shot.webp\" "
             "breaks the rule: URL http or https:// + 2-120 characters with extension gif, jpg, "
             "or png."_s});
        row("short description of 258 characters", 51, QString(258, u'x'),
            {u"Char_Desc_80 (Description, Short Description): 258 characters, at most 80."_s});
        row("description with markup", 52, u"<b>Bold</b>"_s,
            {u"Char_Desc_2000 (Description, Description): \"<\" is not allowed (Multiple lines (no "
             "HTML) text string 0-2000 characters)."_s});
        // The length is counted with the line break as the one LF that is written: 999 + 1 + 1000
        // is 2000, just within the limit. Counted as CR LF it would be 2001.
        row("description of 2000 characters with line breaks", 52,
            QString(999, u'x') + u"\r\n"_s + QString(1000, u'y'), {});
        row("download that is no file", 37, u"https://x.example/download"_s,
            {u"Primary_Download_URL (URL, HTTP Download): \"https://x.example/download\" "
             "breaks the rule: URL ftp or http or https:// + 2-120 characters with extension "
             "air, apk, app, bin, com, exe, dmg, hqx, gz, gzip, jar, msi, rar, sea, sh, sis, sit, sitx, tar, taz, tgx, tgz, uu, z or zip."_s});
        row("a long value is shortened", 37, u"https://x.example/"_s + QString(80, u'a'),
            {u"Primary_Download_URL (URL, HTTP Download): \"https://x.example/"_s +
             QString(39, u'a') +
             u"...\" breaks the rule: URL ftp or http or https:// + 2-120 characters with "
             "extension air, apk, app, bin, com, exe, dmg, hqx, gz, gzip, jar, msi, rar, sea, sh, sis, sit, sitx, tar, taz, tgx, tgz, uu, z or zip."_s});
        // Every entry is in the list, so it is the blank after the comma that breaks the rule, and
        // the message gives the rule and no suggestions.
        row("languages from the list with a blank", 60, u"English, German"_s,
            {u"Program_Language (Another [1], Languages): \"English, German\" breaks the rule: "
             "Language identifiers, must be selected from list."_s});
        row("a language not from the list", 60, u"English,Klingon"_s,
            {u"Program_Language (Another [1], Languages): \"Klingon\" is not in the list "
             "(nearest: Lingala, Albanian, Breton)."_s});
        // Once the line is empty the message no longer points to it but tells which category a
        // line must have.
        row("release status left empty", 59, QString(),
            {u"Program_Release_Status (a line of page Another [1] or Another [2] with the category "
             u"Program_Release_Status): "
             "required, missing."_s});
    }
    void ruleCheck() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QStringList, breaks);
        Facts facts = passingPadForm();
        // Only the text changes. A named line keeps the category it has in the passing form, which
        // the rows for 59 and 60 rely on.
        facts.setText(key, text);
        QCOMPARE(messages(checkPadRules(facts)), breaks);
    }

    void writesAFile() {
        QTemporaryDir dir;
        const QString name = dir.filePath(u"pad.xml"_s);
        Facts facts = everyFact();
        // Breaks the rule for versions on purpose: the file must be written all the same and the
        // break returned to the caller.
        facts.setText(26, u"2.4 beta"_s);
        const QList<RuleBreak> breaks = writePadFile(name, facts);
        QCOMPARE(messages(breaks), messages(checkPadRules(facts)));
        const auto version = std::find_if(breaks.begin(), breaks.end(), [](const RuleBreak &b) {
            return b.element == u"Program_Version";
        });
        // Must come before the iterator is used, because without such a break it points past the
        // end.
        QVERIFY(version != breaks.end());
        QCOMPARE(version->message(),
                 u"Program_Version (Application, Version): a blank is not allowed "
                 "(Alphanumeric with punctuations (allowed: ._-) 1-15 "
                 "characters)."_s);
        // The path gives the element with its group, while the element's name alone is what the
        // message shows.
        QCOMPARE(version->path, u"Program_Info/Program_Version"_s);
        QCOMPARE(version->value, u"2.4 beta"_s);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file must hold exactly the bytes of writePad, with no line end changed on the way to
        // the disk.
        QCOMPARE(file.readAll(), writePad(facts));

        QString thrown;
        // The folder does not exist and is not made, so creating the file must fail. If nothing is
        // thrown, the text stays empty and the comparison below fails.
        const QString impossible = dir.filePath(u"missing/folder/pad.xml"_s);
        try {
            writePadFile(impossible, facts);
        } catch (const FileCreateError &e) {
            thrown = e.message();
        }
        QCOMPARE(thrown, u"Cannot create file "_s + impossible);
    }
};

QTEST_GUILESS_MAIN(TestPadExport)
#include "tst_interchange_padexport.moc"
