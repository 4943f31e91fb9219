/*
 * Runs Qt tests over the import of a PAD file. Helpers build whole files as bytes, readFacts or
 * readFactsFile turns them into an ImportedFacts, and the tests compare its numbered lines, extra
 * facts, version, warnings and unread elements with exact expectations. Input that must be refused
 * is checked by the text of the exception. The later tests pass the result on to applyImport,
 * which writes it into a Facts, and to importSummary, which words the outcome. Reading comes
 * before applying throughout, and the helpers keep no state between tests.
 */
#include "interchange/FactsImport.h"
#include "interchange/PadFormat.h"
#include "tests/TestFiles.h"
#include "tst_interchange_padfiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace velmora;
using namespace velmora::testing;
using namespace Qt::StringLiterals;

namespace {

// A PAD file around the given elements.
QByteArray pad(const QByteArray &body, const QByteArray &version = "3.11") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>\n"
           "  <MASTER_PAD_VERSION_INFO><MASTER_PAD_VERSION>" +
           version + "</MASTER_PAD_VERSION></MASTER_PAD_VERSION_INFO>\n" + body +
           "\n</XML_DIZ_INFO>\n";
}

// "key=text" for each line, then "name=text" for each extra fact: a failure shows what differs.
QStringList rendered(const ImportedFacts &facts) {
    // Order counts as well as content: the numbered lines come first, in the order the container
    // gives them, then the extras in list order. An expected list therefore has its line numbers
    // ascending and its named facts last.
    QStringList out;
    // Iterators are used because a range-based loop over a Qt associative container gives the
    // values without their keys.
    for (auto it = facts.lines.constBegin(); it != facts.lines.constEnd(); ++it)
        out << QString::number(it.key()) + u'=' + it.value();
    for (const ExtraFact &extra : facts.extras)
        out << extra.name + u'=' + extra.value;
    return out;
}

// What kPad311 must read as: 34 numbered lines and then 13 named facts, 47 entries in all. The
// apply test compares its count of filled lines with the size of this list, so an entry added here
// also needs a place in that test.
const QStringList kPad311Lines = {
    u"1=Quill Works"_s,
    u"3=12 Harbour Road"_s, // Address_2 is empty, and so stays line 4
    u"5=PO1 2AB"_s,
    u"6=Hampshire"_s,
    u"7=United Kingdom"_s,
    u"9=+44 20 7946 0001"_s, // the company's telephone (line 8) stays the general one
    u"10=info@quill.example.org"_s,
    u"11=https://quill.example.org"_s,
    u"13=Ada"_s,
    u"14=Quill"_s,
    u"22=ada@quill.example.org"_s,
    u"25=Quill Notes"_s,
    u"26=2.4.1"_s,
    u"27=Win7 x64,Linux"_s,
    u"28=33000000 bytes"_s, // the exact count, not the rounded units
    u"29=4 GB RAM"_s,
    u"30=Shareware"_s,
    u"31=19.95"_s,
    u"32=30 Days"_s,
    u"33=Install and Uninstall"_s,
    u"34=help@quill.example.org"_s,
    u"35=2023-09-05"_s,
    u"37=https://quill.example.org/notes.exe"_s,
    u"38=https://mirror.example.net/notes.exe"_s,
    u"39=ftp://ftp.example.org/notes.zip"_s,
    u"42=https://third.example.com/notes.zip"_s,
    u"44=https://quill.example.org/icon.png"_s,
    u"45=https://quill.example.org/shot.png"_s,
    u"46=https://quill.example.org/notes"_s,
    u"49=Business::Office Suites & Tools"_s,
    u"50=Business"_s,
    u"51=Notes that fold and unfold"_s,
    u"52=First paragraph.\r\n\r\nSecond paragraph."_s,
    u"53=notes,outliner"_s,
    u"City_Town=Portsea"_s,
    // Not what the author's lines and the company's lines hold: kept on lines of their own.
    u"Contact_First_Name=Bob"_s,
    u"Contact_Last_Name=Other"_s,
    u"Contact_Email=bob@quill.example.org"_s,
    u"Sales_Email=sales@quill.example.org"_s,
    u"Sales_Phone=+44 20 7946 0000"_s,
    u"Program_Release_Status=Minor Update"_s,
    u"Languages=English,German"_s,
    u"Changes=Faster search"_s,
    u"Description (45)=Notes that fold"_s,
    u"Description (250)=Notes that fold and unfold, with search."_s,
    u"Order Page=https://quill.example.org/buy?id=7&q=1"_s,
    u"PAD File=https://quill.example.org/pad.xml"_s,
};

// The result starts with a two-byte byte order mark because of WriteBom. The row that tests a file
// without a mark cuts those two bytes off again.
QByteArray utf16(const QByteArray &utf8, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

// Entity declarations whose expansions double at each level.
QByteArray billionLaughs() {
    QByteArray dtd = "<!DOCTYPE XML_DIZ_INFO [\n<!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        dtd += "<!ENTITY lol" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            dtd += "&lol" + QByteArray::number(i - 1) + ';';
        dtd += "\">\n";
    }
    return "<?xml version=\"1.0\"?>\n" + dtd +
           "]>\n<XML_DIZ_INFO><Company_Info><Company_Name>&lol9;</Company_Name></Company_Info>"
           "</XML_DIZ_INFO>\n";
}

// One entity just within the reader's limit, referred to so often that the text it expands to
// would fill the memory.
QByteArray quadraticBlowup() {
    QByteArray file = "<?xml version=\"1.0\"?>\n<!DOCTYPE XML_DIZ_INFO [<!ENTITY big \"" +
                      QByteArray(4000, 'x') + "\">]>\n<XML_DIZ_INFO><Company_Info><Company_Name>";
    // 200000 references of five bytes make a file of about 1 MB, well under the size limit, yet
    // they stand for 800 million characters. A limit on the length of a single entity does not
    // catch this, because each reference alone yields just 4000.
    for (int i = 0; i < 200000; ++i)
        file += "&big;";
    return file + "</Company_Name></Company_Info></XML_DIZ_INFO>\n";
}

// Parameter entities declare their text again and again inside the document type declaration.
QByteArray parameterBlowup() {
    QByteArray file =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE XML_DIZ_INFO [<!ENTITY % p \"<!ENTITY q '" +
        QByteArray(4000, 'x') + "'>\">";
    // Each reference takes three bytes and stands for a whole declaration of q with 4000
    // characters of text, so about 300 KB of file become some 400 million characters. The root
    // element stays empty: all the cost lies in the document type declaration, before any element
    // is read.
    for (int i = 0; i < 100000; ++i)
        file += "%p;";
    return file + "]>\n<XML_DIZ_INFO/>\n";
}

// An attribute list whose defaults the reader would add to every tag it names.
QByteArray attributeListBlowup() {
    QByteArray file = "<?xml version=\"1.0\"?>\n<!DOCTYPE XML_DIZ_INFO [<!ATTLIST Company_Name";
    // 100000 defaults for each of the 100 tags below would make ten million attributes. The tags
    // themselves carry none, so counting the attributes written in a tag does not reveal the cost;
    // the declaration has to be refused.
    for (int i = 0; i < 100000; ++i)
        file += " a" + QByteArray::number(i) + " CDATA 'v'";
    file += ">]>\n<XML_DIZ_INFO><Company_Info>";
    for (int i = 0; i < 100; ++i)
        file += "<Company_Name>Q</Company_Name>";
    return file + "</Company_Info></XML_DIZ_INFO>\n";
}

// A root with the given number of attributes; a quote or '>' in a value does not end the tag.
QByteArray manyAttributes(int count) {
    // The two attributes written here count too, so the root has count + 2 of them. A scan that
    // took the '>' inside q, or the single quote inside p, for the end of a tag or value would
    // miscount everything after it.
    QByteArray file = "<XML_DIZ_INFO q='>' p=\"'\"";
    file.reserve(count * 8);
    for (int i = 0; i < count; ++i)
        file += " a" + QByteArray::number(i) + "=''";
    return file + "/>";
}

// Start tags inside each other.
QByteArray deepNesting(int depth) {
    // The root is one level itself, so the nesting is depth + 1. No tag is closed: a caller that
    // wants a well-formed file adds the end tags, and the refusal test leaves them out.
    QByteArray file = "<XML_DIZ_INFO>";
    file.reserve(depth * 3 + 20);
    for (int i = 0; i < depth; ++i)
        file += "<a>";
    return file;
}

// A valid PAD file of about the given size: a company name, then filler elements.
QByteArray largePad(qint64 size) {
    QByteArray file = pad("<Company_Info><Company_Name>Big</Company_Name></Company_Info>");
    // One filler element is 1018 bytes with its tags and line break. It stands outside every
    // section and has a name no line knows, so it adds size without adding a fact.
    const QByteArray filler = "<Filler>" + QByteArray(1000, 'f') + "</Filler>\n";
    QByteArray body;
    body.reserve(size + filler.size());
    // Whole fillers are added until the size is reached, so the body overshoots by less than one
    // filler and the finished file is always larger than the size asked for. A caller that must
    // stay under a limit has to leave room for this.
    while (body.size() < size)
        body += filler;
    // The search runs while the file is still small, and the filler then goes in front of the
    // root's end tag in one insertion, which keeps the file well-formed.
    file.insert(file.indexOf("</XML_DIZ_INFO>"), body);
    return file;
}

Facts someFacts() {
    Facts facts = Facts::defaults();
    facts.setText(1, u"Old Company"_s);
    facts.setText(25, u"Old Program"_s);
    facts.setText(60, u"typed by the user"_s);
    facts.setCategory(60, u"Forum"_s);
    return facts;
}

} // namespace

// Qt Test calls each private slot as a test function. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per row, so the two names must change
// together. The table is built before the first row runs, so the large inputs of a table are in
// memory at the same time.
class TestPadImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs the bytes of a file with the complete rendered result. Since the whole list
    // is compared, a row also proves that nothing else was read, and an empty list means that no
    // fact may come out at all.
    void readsLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("PAD 3.11, every element") << QByteArray(kPad311) << kPad311Lines;

        QTest::newRow("PAD 4.0 without an author: the contact")
            << pad("<Company_Info><Contact_Info>"
                   "<Contact_First_Name>Bob</Contact_First_Name>"
                   "<Contact_Last_Name>Other</Contact_Last_Name>"
                   "<Contact_Email>bob@example.org</Contact_Email>"
                   "</Contact_Info></Company_Info>",
                   "4.0")
            << QStringList{u"13=Bob"_s, u"14=Other"_s, u"22=bob@example.org"_s};

        QTest::newRow("an empty author element gives way to the contact")
            << pad("<Company_Info><Contact_Info><Author_First_Name />"
                   "<Contact_First_Name>Bob</Contact_First_Name></Contact_Info></Company_Info>")
            << QStringList{u"13=Bob"_s};

        QTest::newRow("lines of their own: City_Town, sales and support; Char_Desc_45, 450")
            << pad("<Company_Info><Address_2></Address_2><City_Town>Springfield</City_Town>"
                   "<Support_Info><Support_Email>s@example.org</Support_Email>"
                   "<Support_Phone>555-0100</Support_Phone><Sales_Phone>555-0199</Sales_Phone>"
                   "</Support_Info></Company_Info>"
                   "<Program_Descriptions><English><Char_Desc_45>Short</Char_Desc_45>"
                   "<Char_Desc_250>Two fifty</Char_Desc_250><Char_Desc_450>Four "
                   "fifty</Char_Desc_450>"
                   "</English></Program_Descriptions>")
            << QStringList{u"34=s@example.org"_s,
                           u"51=Short"_s,
                           u"52=Four fifty"_s,
                           u"City_Town=Springfield"_s,
                           u"Sales_Phone=555-0199"_s,
                           u"Support_Phone=555-0100"_s,
                           u"Description (45)=Short"_s,
                           u"Description (250)=Two fifty"_s,
                           u"Description (450)=Four fifty"_s};

        // A sales or support value is kept by its name if it differs from the company's general
        // one. Here all of them are equal, so five elements come down to two lines.
        QTest::newRow("sales and support as the company's: nothing more to keep")
            << pad("<Company_Info><Support_Info><Sales_Email>i@example.org</Sales_Email>"
                   "<General_Email>i@example.org</General_Email>"
                   "<Sales_Phone>555-0100</Sales_Phone><Support_Phone>555-0100</Support_Phone>"
                   "<General_Phone>555-0100</General_Phone></Support_Info></Company_Info>")
            << QStringList{u"8=555-0100"_s, u"10=i@example.org"_s};

        QTest::newRow("a contact like the author: nothing more to keep")
            << pad("<Company_Info><Contact_Info><Author_First_Name>Ada</Author_First_Name>"
                   "<Contact_First_Name>Ada</Contact_First_Name></Contact_Info></Company_Info>",
                   "4.0")
            << QStringList{u"13=Ada"_s};

        QTest::newRow("the cost in another currency")
            << pad("<Program_Info><Program_Cost_Dollars>19.95</Program_Cost_Dollars>"
                   "<Program_Cost_Other_Code>EUR</Program_Cost_Other_Code>"
                   "<Program_Cost_Other>17.95</Program_Cost_Other></Program_Info>")
            << QStringList{u"31=19.95"_s, u"Program_Cost_Other_Code=EUR"_s,
                           u"Program_Cost_Other=17.95"_s};

        QTest::newRow("Char_Desc_250 when 2000 and 450 are missing")
            << pad("<Program_Descriptions><English><Char_Desc_250>Two fifty</Char_Desc_250>"
                   "</English></Program_Descriptions>")
            << QStringList{u"52=Two fifty"_s, u"Description (250)=Two fifty"_s};

        QTest::newRow("descriptions of the first language when English is missing")
            << pad("<Program_Descriptions><German><Keywords>Notizen</Keywords></German>"
                   "<French><Keywords>notes</Keywords></French></Program_Descriptions>")
            << QStringList{u"53=Notizen"_s, u"Keywords [French]=notes"_s};

        QTest::newRow("English wins over a language before it, which is kept by its name")
            << pad("<Program_Descriptions><German><Keywords>Notizen</Keywords>"
                   "<Char_Desc_2000>Erste Zeile.\nZweite Zeile.</Char_Desc_2000></German>"
                   "<English><Keywords>notes</Keywords></English></Program_Descriptions>")
            << QStringList{u"53=notes"_s, u"Keywords [German]=Notizen"_s,
                           u"Description (2000) [German]=Erste Zeile. Zweite Zeile."_s};

        // The exact count of bytes is preferred to the rounded kilobytes, and the empty megabytes
        // element counts as missing.
        QTest::newRow("sizes: bytes when MB is missing")
            << pad("<Program_Info><File_Info><File_Size_Bytes>123456</File_Size_Bytes>"
                   "<File_Size_K>121</File_Size_K><File_Size_MB /></File_Info></Program_Info>")
            << QStringList{u"28=123456 bytes"_s};
        QTest::newRow("sizes: kilobytes when nothing else is there")
            << pad("<Program_Info><File_Info><File_Size_K>850</File_Size_K></File_Info>"
                   "</Program_Info>")
            << QStringList{u"28=850 KB"_s};
        // The text already ends in a unit, so none is added; otherwise the result would be "2.5 MB
        // MB".
        QTest::newRow("sizes: a unit already written is not doubled")
            << pad("<Program_Info><File_Info><File_Size_MB>2.5 MB</File_Size_MB></File_Info>"
                   "</Program_Info>")
            << QStringList{u"28=2.5 MB"_s};

        // The flag is recognised in lower case as well, and it overrules the count: 30 and Days
        // are present but do not reach the line.
        QTest::newRow("expiry N, whatever the count")
            << pad("<Program_Info><Expire_Info><Has_Expire_Info>n</Has_Expire_Info>"
                   "<Expire_Count>30</Expire_Count><Expire_Based_On>Days</Expire_Based_On>"
                   "</Expire_Info></Program_Info>")
            << QStringList{u"32=Never expires"_s};
        QTest::newRow("expiry by uses, no flag")
            << pad("<Program_Info><Expire_Info><Expire_Count>10</Expire_Count>"
                   "<Expire_Based_On>Uses</Expire_Based_On></Expire_Info></Program_Info>")
            << QStringList{u"32=10 Uses"_s};

        // The date is built from the year downwards and stops at the first part that is missing,
        // so month 12 of 2021 gives 2021-12 with no day made up.
        QTest::newRow("date without a day; year alone")
            << pad("<Program_Info><Program_Release_Month>12</Program_Release_Month>"
                   "<Program_Release_Year>2021</Program_Release_Year></Program_Info>")
            << QStringList{u"35=2021-12"_s};
        // Without a year the line is not filled at all. The table of warnings below checks that
        // the user is told of a month or day dropped this way.
        QTest::newRow("date without a year is no date")
            << pad("<Program_Info><Program_Release_Month>12</Program_Release_Month>"
                   "<Program_Release_Day>1</Program_Release_Day></Program_Info>")
            << QStringList{};

        QTest::newRow("additional downloads by scheme")
            << pad("<Web_Info><Download_URLs>"
                   "<Additional_Download_URL_1>https://a.example/x.zip</Additional_Download_URL_1>"
                   "<Additional_Download_URL_2>FTP://b.example/x.zip</Additional_Download_URL_2>"
                   "</Download_URLs></Web_Info>")
            << QStringList{u"40=FTP://b.example/x.zip"_s, u"41=https://a.example/x.zip"_s};

        // The two kinds of text are cleaned differently. In a name, any run of blanks and line
        // breaks becomes one blank. The long description is trimmed at its ends only, so the two
        // blanks that indent its second line are still there.
        QTest::newRow("untidy: values wrapped in line breaks and blanks")
            << pad("<Company_Info><Company_Name>\n\t\t  Quill\n\t\t  Works  \n\t</Company_Name>"
                   "</Company_Info><Program_Descriptions><English><Char_Desc_2000>\n"
                   "  Line one\n  Line two\r\n\n</Char_Desc_2000></English></Program_Descriptions>")
            << QStringList{u"1=Quill Works"_s, u"52=Line one\r\n  Line two"_s};

        // An XML parser turns the line breaks of the file itself into LF, but a CR written as
        // &#13; reaches the program. The text therefore arrives with LF, CR LF and a lone CR, and
        // each of the three must become exactly one CR LF.
        QTest::newRow("line breaks of the description kept as CR LF, also written as &#13;")
            << pad("<Program_Descriptions><English><Char_Desc_2000>a\nb&#13;&#10;c&#13;d"
                   "</Char_Desc_2000></English></Program_Descriptions>")
            << QStringList{u"52=a\r\nb\r\nc\r\nd"_s};

        QTest::newRow("CDATA")
            << pad("<Program_Info><Program_Name><![CDATA[Notes <Pro> & more]]></Program_Name>"
                   "</Program_Info>")
            << QStringList{u"25=Notes <Pro> & more"_s};

        // The entity full refers to maker, whose own text holds an escaped ampersand, so two
        // levels must be expanded. The limits on entities must leave modest declarations like
        // these readable.
        QTest::newRow("entities: predefined, characters, declared")
            << QByteArray(
                   "<?xml version=\"1.0\"?>\n<!DOCTYPE XML_DIZ_INFO [\n"
                   "<!ENTITY maker \"Quill &amp; Sons\">\n<!ENTITY full \"&maker; Ltd\">\n]>\n"
                   "<XML_DIZ_INFO><Company_Info><Company_Name>&full;</Company_Name>"
                   "<Address_1>&lt;1&gt; &quot;Caf&#233;&quot; &#x2013; &apos;x&apos;"
                   "</Address_1></Company_Info></XML_DIZ_INFO>")
            << QStringList{u"1=Quill & Sons Ltd"_s, u"3=<1> \"Café\" – 'x'"_s};

        // Three cases meet in one address: &id=2 is no reference because no semicolon ends the
        // name, &amp; is a real one and becomes '&', and &nbsp; has the form of a reference but is
        // not declared in this file, so it stays as its six characters.
        QTest::newRow("bare ampersands read as themselves")
            << pad("<Program_Info><Program_Category_Class>Security & Privacy::Other"
                   "</Program_Category_Class></Program_Info><Web_Info><Application_URLs>"
                   "<Application_Info_URL>https://x.example/?a=1&id=2&amp;b=3&nbsp;</"
                   "Application_Info_URL>"
                   "</Application_URLs></Web_Info>")
            << QStringList{u"46=https://x.example/?a=1&id=2&b=3&nbsp;"_s,
                           u"49=Security & Privacy::Other"_s};

        QTest::newRow("the first non-empty of a repeated element")
            << pad("<Program_Info><Program_Name></Program_Name><Program_Name>First</Program_Name>"
                   "<Program_Name>Second</Program_Name></Program_Info>")
            << QStringList{u"25=First"_s};

        // Company_Name stands directly under the root and is ignored. Program_Name is inside its
        // section, though one level deeper than usual, and is read.
        QTest::newRow("outside every section an element is not ours; inside, wherever it stands")
            << pad("<Company_Name>Loose</Company_Name><Program_Info><Extra><Program_Name>Deep"
                   "</Program_Name></Extra></Program_Info>")
            << QStringList{u"25=Deep"_s};

        // Shapes of PAD files that PAD editors and authors write.
        QTest::newRow("sections and elements in capitals, an empty author e-mail")
            << readOrEmpty(QFINDTESTDATA("../fuzz/corpus/padimport/capitals.xml"))
            << QStringList{u"1=Harbour Soft"_s,
                           u"7=Norway"_s,
                           u"11=https://harbour.example.no"_s,
                           u"13=Ingrid"_s,
                           u"14=Berg"_s,
                           u"22=ingrid@harbour.example.no"_s, // the contact's, the author's empty
                           u"25=Tide Tables"_s,
                           u"26=1.2"_s,
                           u"28=266752 bytes"_s,
                           u"34=support@harbour.example.no"_s,
                           u"35=2024-03-14"_s,
                           u"37=https://harbour.example.no/tides.zip"_s,
                           u"46=https://harbour.example.no/tides"_s,
                           u"51=Tide tables for the coast"_s,
                           u"53=tides,sea"_s};
        // The file declares no encoding, and its bytes are not valid UTF-8; the table of warnings
        // runs the same file to check that this is reported. The expected date shows the month's
        // name turned into a number and both parts padded to two digits.
        QTest::newRow("one line, no declaration, Latin-1, loose sections, a month by name")
            << readOrEmpty(QFINDTESTDATA("../fuzz/corpus/padimport/loose-sections.xml"))
            << QStringList{u"1=Société Marée"_s,
                           u"13=Luc"_s,
                           u"14=Martin"_s,
                           u"22=luc@maree.example.fr"_s,
                           u"25=Marées"_s,
                           u"26=3.0"_s,
                           u"28=1.2 MB"_s,
                           u"34=aide@maree.example.fr"_s,
                           u"35=2023-09-05"_s,
                           u"37=https://maree.example.fr/marees.zip"_s,
                           u"51=Tide tables for the French coast"_s,
                           u"Keywords [German]=Gezeiten,Meer"_s,
                           u"Description (450) [German]=Gezeitentafeln für die Küste"_s};
        // Two kinds of wrong place are covered: the right section but the wrong parent, and a
        // section with another name. In both the stray value comes first, so simply taking the
        // first one found would give the wrong answer.
        QTest::newRow("an element in its own place wins over one found elsewhere before it")
            << pad("<Company_Info><Author_First_Name>Loose</Author_First_Name>"
                   "<Contact_Info><Author_First_Name>Placed</Author_First_Name></Contact_Info>"
                   "</Company_Info><Program_Info_Ext><Program_Name>Ext</Program_Name>"
                   "</Program_Info_Ext><Program_Info><Program_Name>Own</Program_Name>"
                   "</Program_Info>")
            << QStringList{u"13=Placed"_s, u"25=Own"_s};
        // Being filled counts for more than standing in the right place: the empty Author_Email
        // inside Contact_Info does not hide the address outside it.
        QTest::newRow("an empty element in its place gives way to a filled one elsewhere")
            << pad("<Company_Info><Contact_Info><Author_Email/></Contact_Info>"
                   "<Author_Email>a@example.org</Author_Email></Company_Info>")
            << QStringList{u"22=a@example.org"_s};
        // Text with no language element around it is taken as the main description, so the German
        // block becomes a translation and is kept with its language in the name.
        QTest::newRow("descriptions straight under their section are the English ones")
            << pad("<Program_Descriptions><Char_Desc_80>Short</Char_Desc_80>"
                   "<German><Char_Desc_80>Kurz</Char_Desc_80></German></Program_Descriptions>")
            << QStringList{u"51=Short"_s, u"Description (80) [German]=Kurz"_s};

        // A single point followed by three digits is read as a grouping mark, so 1.234 kilobytes
        // are 1234 KB. In the row further up, 2.5 keeps its point because just one digit follows.
        QTest::newRow("sizes: thousands grouped, decimal comma, unit in any case")
            << pad("<Program_Info><File_Info><File_Size_K>1.234</File_Size_K></File_Info>"
                   "</Program_Info>")
            << QStringList{u"28=1234 KB"_s};
        QTest::newRow("sizes: bytes grouped by points")
            << pad("<Program_Info><File_Info><File_Size_Bytes>1.234.567</File_Size_Bytes>"
                   "</File_Info></Program_Info>")
            << QStringList{u"28=1234567 bytes"_s};
        // The blank groups thousands and the comma marks the decimals, so "1 234,5" becomes
        // 1234.5. The unit is recognised in lower case, is not followed by a second one, and keeps
        // the way it was written.
        QTest::newRow("sizes: grouped and with a decimal comma")
            << pad("<Program_Info><File_Info><File_Size_MB>1 234,5 mb</File_Size_MB>"
                   "</File_Info></Program_Info>")
            << QStringList{u"28=1234.5 mb"_s};
        // The text cannot be read as a number, so it is not rewritten. It names no unit either, so
        // the one that belongs to the element is added.
        QTest::newRow("sizes: what is no number stays as written")
            << pad("<Program_Info><File_Info><File_Size_MB>about 2</File_Size_MB>"
                   "</File_Info></Program_Info>")
            << QStringList{u"28=about 2 MB"_s};

        QTest::newRow("dates: a month by its name, in capitals")
            << pad("<Program_Info><Program_Release_Month>DECEMBER</Program_Release_Month>"
                   "<Program_Release_Day>24</Program_Release_Day>"
                   "<Program_Release_Year>2022</Program_Release_Year></Program_Info>")
            << QStringList{u"35=2022-12-24"_s};
        // The year element may hold a whole date in the order day, month, year. It is taken apart
        // and written year first, like a date from three separate elements.
        QTest::newRow("dates: the whole date in the year")
            << pad("<Program_Info><Program_Release_Year>24.12.2022</Program_Release_Year>"
                   "</Program_Info>")
            << QStringList{u"35=2022-12-24"_s};
        // Month and day are not exchanged, although 27 and 5 would make a real date the other way
        // round. The parts are padded and kept in their places, and a warning tells the user,
        // which the next table checks.
        QTest::newRow("dates: a month of 27 is kept as written")
            << pad("<Program_Info><Program_Release_Month>27</Program_Release_Month>"
                   "<Program_Release_Day>5</Program_Release_Day>"
                   "<Program_Release_Year>2023</Program_Release_Year></Program_Info>")
            << QStringList{u"35=2023-27-05"_s};

        QTest::newRow("missing elements: nothing but the root")
            << QByteArray("<XML_DIZ_INFO/>") << QStringList{};

        // Bytes 80 and 96 are the euro sign and the en dash in Windows-1252 but control characters
        // in ISO-8859-1. Expecting the same text from both rows below shows that a file declared
        // as ISO-8859-1 is decoded with the Windows table.
        const QByteArray latin = "<Company_Info><Company_Name>Caf\xe9 \x80 \x96</Company_Name>"
                                 "</Company_Info>";
        const QStringList cafe{u"1=Café € –"_s};
        QTest::newRow("Windows-1252 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<XML_DIZ_INFO>" +
                          latin + "</XML_DIZ_INFO>")
            << cafe;
        QTest::newRow("ISO-8859-1 declared, read as its Windows superset")
            << QByteArray("<?xml version='1.0' encoding='ISO-8859-1' ?>\n<XML_DIZ_INFO>" + latin +
                          "</XML_DIZ_INFO>")
            << cafe;
        const QByteArray utf8 = pad("<Company_Info><Company_Name>Café € – 日本</Company_Name>"
                                    "</Company_Info>");
        const QStringList cafeUtf8{u"1=Café € – 日本"_s};
        QTest::newRow("UTF-8 with a byte order mark")
            << QByteArray("\xef\xbb\xbf" + utf8) << cafeUtf8;
        // The declaration has to name the encoding the bytes really have, so it is changed before
        // encoding; otherwise the rows would test a contradiction between the two.
        QByteArray utf16Declared = utf8;
        utf16Declared.replace("UTF-8", "UTF-16");
        QTest::newRow("UTF-16 little endian")
            << utf16(utf16Declared, QStringConverter::Utf16LE) << cafeUtf8;
        QTest::newRow("UTF-16 big endian")
            << utf16(utf16Declared, QStringConverter::Utf16BE) << cafeUtf8;
        // Dropping the mark leaves just the pattern of the bytes to show that this is UTF-16,
        // since the declaration cannot be read before the encoding is known.
        QByteArray noBom = utf16(utf16Declared, QStringConverter::Utf16LE).mid(2);
        QTest::newRow("UTF-16 without a byte order mark") << noBom << cafeUtf8;

        // Both limits are met exactly and must still pass. The root has 98 + 2 attributes; the
        // levels are the root, 98 nested elements and Company_Name, 100 in all. The replacement
        // turns the root into an open tag, and mid(14) drops the second root tag that deepNesting
        // writes. The name lies outside every section, so nothing is expected from it.
        QTest::newRow("the most attributes and the deepest nesting")
            << QByteArray(manyAttributes(98).replace("/>", ">") + deepNesting(98).mid(14) +
                          "<Company_Name>Deep</Company_Name>" + QByteArray("</a>").repeated(98) +
                          "</XML_DIZ_INFO>")
            << QStringList{};
    }
    // The name given to readFacts is not opened as a file here; it serves the messages, which
    // quote it, so the other tests can expect 'x.xml' in their texts.
    void readsLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        const ImportedFacts facts = readFacts(bytes, u"x.xml"_s);
        QCOMPARE(facts.kind, FactsFileKind::Pad);
        QCOMPARE(rendered(facts), expected);
    }

    // These rows cover input that is read in spite of a fault. The warnings are compared as a
    // whole list, so an unexpected one fails a row just as a missing one does, and their order
    // counts: the one about markup comes before the one about encoding.
    void versionAndWarnings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("warnings");
        const QString notWellFormed = u"'x.xml' is not well-formed XML: each '&' that starts no "
                                      "entity reference was read as the character itself."_s;
        const QString not8 = u"'x.xml' is not valid UTF-8: it was read as Windows-1252."_s;
        QTest::newRow("clean 4.0") << pad("", "4.0") << u"4.0"_s << QStringList{};
        QTest::newRow("bare ampersand")
            << pad("<Company_Info><Company_Name>A & B</Company_Name></Company_Info>") << u"3.11"_s
            << QStringList{notWellFormed};
        QTest::newRow("an ampersand in CDATA or a comment is no fault")
            << pad("<!-- a & b --><Company_Info><Company_Name><![CDATA[A & B]]></Company_Name>"
                   "</Company_Info>")
            << u"3.11"_s << QStringList{};
        // Byte E9 would start a longer sequence in UTF-8, but a blank follows it, so the declared
        // encoding cannot be right. The bare ampersand adds the second fault, and both have to be
        // reported.
        QTest::newRow("UTF-8 declared, Windows-1252 written")
            << pad("<Company_Info><Company_Name>Caf\xe9 & Co</Company_Name></Company_Info>")
            << u"3.11"_s << QStringList{notWellFormed, not8};
        QTest::newRow("no declaration, Latin-1 written")
            << readOrEmpty(QFINDTESTDATA("../fuzz/corpus/padimport/loose-sections.xml")) << u"4.0"_s
            << QStringList{u"'x.xml' is not valid UTF-8: it was read as Windows-1252."_s};
        // The three elements are always written, also when a part is empty, so a row without a
        // year tests an empty element rather than a missing one.
        auto date = [](const QByteArray &year, const QByteArray &month, const QByteArray &day) {
            return pad("<Program_Info><Program_Release_Month>" + month +
                       "</Program_Release_Month><Program_Release_Day>" + day +
                       "</Program_Release_Day><Program_Release_Year>" + year +
                       "</Program_Release_Year></Program_Info>");
        };
        QTest::newRow("a month no year has")
            << date("2023", "27", "5") << u"3.11"_s
            << QStringList{u"The release date 2023-27-05 names month 27, which no year has; the "
                           "date line holds it as written."_s};
        QTest::newRow("a day the month does not have")
            << date("2023", "2", "29") << u"3.11"_s
            << QStringList{u"The release date 2023-02-29 names day 29, which that month does "
                           "not have; the date line holds it as written."_s};
        // This is the counterpart of the row above: day 29 of month 2 draws a warning for 2023 and
        // none for 2024, so the length of the month has to be worked out with the year.
        QTest::newRow("the 29th of February of a leap year is a day")
            << date("2024", "2", "29") << u"3.11"_s << QStringList{};
        // Zero is a number like any other here: it is padded to 00 and reported as a day the month
        // lacks, not treated as if the day were missing.
        QTest::newRow("day 0") << date("2024", "1", "0") << u"3.11"_s
                               << QStringList{u"The release date 2024-01-00 names day 0, which "
                                              "that month does not have; the date line holds "
                                              "it as written."_s};
        QTest::newRow("a month and day without a year")
            << date("", "2", "3") << u"3.11"_s
            << QStringList{u"The release date has a month or day but no year, so it is not "
                           "read."_s};
    }
    void versionAndWarnings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, version);
        QFETCH(QStringList, warnings);
        const ImportedFacts facts = readFacts(bytes, u"x.xml"_s);
        QCOMPARE(facts.version, version);
        QCOMPARE(facts.warnings, warnings);
    }

    // Every row must end in a FactsFileError with exactly this message. Where a message names a
    // line and column, they come from the parser, so a change to the helper or sample that builds
    // the bytes can move them.
    void badFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString neither = u"'x.xml' is neither a PAD nor an AppStream file"_s;
        QTest::newRow("empty") << QByteArray() << neither;
        QTest::newRow("not XML") << QByteArray("Name=Quill\r\nVersion=2\r\n") << neither;
        // The length is given because the bytes contain zeros; without it the array would end at
        // the first of them. The four groups of four bytes make 16.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << neither;
        // The name of the PAD root appears in the text of this page. The kind must be decided by
        // the root element and not by a search for the name.
        QTest::newRow("XML of another kind")
            << QByteArray("<?xml version=\"1.0\"?><html><body>XML_DIZ_INFO</body></html>")
            << neither;
        QTest::newRow("an AppStream collection, not one component")
            << QByteArray("<components><component><name>X</name></component></components>")
            << neither;
        // The cut falls before the program's section, so the company's values are complete and
        // readable by then. They must not be returned as a partial result.
        QTest::newRow("truncated after good values")
            << QByteArray(kPad311).left(QByteArray(kPad311).indexOf("<Program_Info>"))
            << u"'x.xml', line 34, column 1: Premature end of document."_s;
        QTest::newRow("tags that do not match")
            << pad("<Company_Info><Company_Name>Q</Company_Info>")
            << u"'x.xml', line 4, column 44: Opening and ending tag mismatch."_s;
        // In XML two hyphens inside a comment may only be followed by '>'. They stand in columns 8
        // and 9 of the second line, so the blank in column 10 is what the parser rejects.
        QTest::newRow("broken before the root")
            << QByteArray("<?xml version=\"1.0\"?>\n<!-- - -- ->\n<XML_DIZ_INFO/>")
            << u"'x.xml', line 2, column 10: Expected '>', but got ' '."_s;
        QTest::newRow("a second root")
            << QByteArray("<XML_DIZ_INFO/>\n<XML_DIZ_INFO/>")
            << u"'x.xml', line 2, column 15: Extra content at end of document."_s;
        QTest::newRow("undeclared encoding")
            << QByteArray("<?xml version=\"1.0\" encoding=\"KOI8-R\"?><XML_DIZ_INFO/>")
            << u"'x.xml' is written in the encoding 'koi8-r', which cannot be read"_s;
        // The three start tags before the reference take 42 columns and &lol9; six more, which
        // gives column 48. The refusal comes from the parser itself, at the reference, before the
        // text is expanded.
        QTest::newRow("billion laughs")
            << billionLaughs()
            << u"'x.xml', line 14, column 48: Entity expands to more characters than the entity "
               "expansion limit."_s;
        const QString tooMuch = u"'x.xml' defines entities that expand to more text than a PAD "
                                "or AppStream file holds"_s;
        QTest::newRow("one long entity referred to very often") << quadraticBlowup() << tooMuch;
        const QString declarations = u"'x.xml' declares attribute lists or parameter entities, "
                                     "which PAD and AppStream files do not use"_s;
        QTest::newRow("parameter entities referred to very often")
            << parameterBlowup() << declarations;
        QTest::newRow("an attribute list, whose defaults go to every tag")
            << attributeListBlowup() << declarations;
        // The file is a little over 5 MB, below the size limit, so it is the number of attributes
        // that gets it refused and not its length.
        QTest::newRow("a tag with too many attributes")
            << manyAttributes(500000) << u"'x.xml' has an element with more than 100 attributes"_s;
        // The depth is chosen to stay under the size limit: each tag takes three bytes, so the
        // hundred tags left out save 300 bytes, more than the 14 of the root tag. The file also
        // has no end tags, but the message about nesting must come first.
        QTest::newRow("elements nested too deeply")
            << deepNesting(MaxFactsFileBytes / 3 - 100)
            << u"'x.xml' nests its elements more than 100 deep"_s;
        QTest::newRow("50 MB")
            << largePad(50 * 1024 * 1024)
            << u"'x.xml' is larger than 8 MB, too large for a PAD or AppStream file"_s;
    }
    void badFilesAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QElapsedTimer timer;
        // The clock starts after the row is fetched, so the time spent building the input is not
        // counted, just the reading.
        timer.start();
        QString thrown;
        try {
            readFacts(bytes, u"x.xml"_s);
        } catch (const FactsFileError &e) {
            // If nothing is thrown, the text stays empty and the comparison below fails, so a file
            // that is accepted by mistake cannot pass.
            thrown = e.message();
        }
        QCOMPARE(thrown, message);
        // Without the limits these inputs take hours or all memory; refused, they take seconds
        // at most, also in a sanitizer build on a busy machine.
        QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
    }

    // A file below the limit is read whole in a reasonable time.
    void readsALargeFile() {
        // One megabyte of room is left because largePad adds the wrapper and up to one filler
        // beyond the size it is given. The next check proves that the file is still below the
        // limit, so a failure to read it would not be due to its size.
        const QByteArray bytes = largePad(MaxFactsFileBytes - 1024 * 1024);
        QVERIFY(bytes.size() < MaxFactsFileBytes);
        QElapsedTimer timer;
        timer.start();
        const ImportedFacts facts = readFacts(bytes, u"x.xml"_s);
        QCOMPARE(rendered(facts), QStringList{u"1=Big"_s});
        QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
    }

    void readsFiles() {
        QTemporaryDir dir;
        const QString name = dir.filePath(u"pad_file.xml"_s);
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kPad311);
        // Closing writes out what QFile still holds in its buffer. Without it readFactsFile could
        // find a file that is empty or cut short.
        file.close();
        QCOMPARE(rendered(readFactsFile(name)), kPad311Lines);
    }

    // The rows hold just the kind, because the path lies in a temporary folder that does not exist
    // until the test itself runs.
    void filesThatCannotBeOpened_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << u"missing"_s;
        QTest::newRow("folder") << u"folder"_s;
#ifdef Q_OS_UNIX
        QTest::newRow("named pipe, never waited on") << u"pipe"_s;
#endif
    }
    void filesThatCannotBeOpened() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString name = dir.filePath(u"x.xml"_s);
        // The folder takes the very name that is read afterwards, so the path exists but is no
        // file. For the kind "missing" neither branch applies and nothing is created.
        if (kind == u"folder")
            QVERIFY(QDir(dir.path()).mkdir(u"x.xml"_s));
#ifdef Q_OS_UNIX
        // Opening a named pipe to read normally waits until another process opens it to write, and
        // none does here, so a reader that did not look at the type first would hang the test.
        // Mode 0600 lets the owner read it, so the refusal cannot come from missing permission.
        if (kind == u"pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
#endif
        QString thrown;
        try {
            readFactsFile(name);
        } catch (const FileOpenError &e) {
            thrown = e.message();
        }
        QCOMPARE(thrown, u"Cannot open file "_s + name);
    }

    void aLargeFileIsNotReadWhole() {
        QTemporaryDir dir;
        const QString name = dir.filePath(u"big.xml"_s);
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The wrapper and the company name come on top of the filler, so a complete write returns
        // more than 50 MB. A full disk fails here instead of leaving a smaller file that might be
        // accepted.
        QVERIFY(file.write(largePad(50 * 1024 * 1024)) > 50 * 1024 * 1024);
        file.close();
        QString thrown;
        try {
            readFactsFile(name);
        } catch (const FactsFileError &e) {
            thrown = e.message();
        }
        // A file read from disk is named by its full path in the message, as it was passed in.
        QCOMPARE(thrown,
                 u"'%1' is larger than 8 MB, too large for a PAD or AppStream file"_s.arg(name));
    }

    // The window reads before it applies anything: a bad file leaves the boxes as they were.
    void aBadFileChangesNothing() {
        Facts facts = someFacts();
        const Facts before = facts;
        // Half of the sample still holds complete values at its start, so a reader that handed
        // them over one by one would already have changed something before it met the end.
        const QByteArray truncated = QByteArray(kPad311).left(QByteArray(kPad311).size() / 2);
        bool refused = false;
        try {
            // readFacts is an argument and so has to finish before applyImport is entered. When it
            // throws, applyImport never runs and the facts stay untouched. Code that applied
            // values while still reading would lose this.
            applyImport(readFacts(truncated, u"x.xml"_s), facts);
        } catch (const FactsFileError &) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(facts, before);
    }

    void applyFillsLinesAndExtras() {
        Facts facts = someFacts();
        facts.setText(58, u"taken"_s);          // text typed: not free
        facts.setCategory(59, u"  "_s);         // blank category: free
        facts.setCategory(61, u"My own"_s);     // a category of the user's: not free
        // A name already in use wins over a free line, and the comparison ignores case: "Order
        // Page" from the file finds "order page" here. The line gets the new address and keeps the
        // user's spelling.
        facts.setText(75, u"old order page"_s); // a line that already holds the order page
        facts.setCategory(75, u"order page"_s);
        const ImportedFacts imported = readFacts(kPad311, u"x.xml"_s);
        const AppliedImport applied = applyImport(imported, facts);

        QCOMPARE(facts.text(1), u"Quill Works"_s);
        QCOMPARE(facts.text(2), QString()); // not in the file: kept
        QCOMPARE(facts.text(52), u"First paragraph.\r\n\r\nSecond paragraph."_s);
        QCOMPARE(facts.text(58), u"taken"_s);
        QCOMPARE(facts.category(58), u"???"_s);
        QCOMPARE(facts.text(75), u"https://quill.example.org/buy?id=7&q=1"_s);
        QCOMPARE(facts.category(75), u"order page"_s);
        const QList<QPair<QString, QString>> placed = {
            {u"City_Town"_s, u"Portsea"_s},
            {u"Contact_First_Name"_s, u"Bob"_s},
            {u"Contact_Last_Name"_s, u"Other"_s},
            {u"Contact_Email"_s, u"bob@quill.example.org"_s},
            {u"Sales_Email"_s, u"sales@quill.example.org"_s},
            {u"Sales_Phone"_s, u"+44 20 7946 0000"_s},
            {u"Program_Release_Status"_s, u"Minor Update"_s},
            {u"Languages"_s, u"English,German"_s},
            {u"Changes"_s, u"Faster search"_s},
            {u"Description (45)"_s, u"Notes that fold"_s},
            {u"Description (250)"_s, u"Notes that fold and unfold, with search."_s},
            {u"PAD File"_s, u"https://quill.example.org/pad.xml"_s},
        };
        // Page "Another [1]" full, the import goes on to page "Another [2]".
        const QList<int> keys = {59, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72};
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(facts.category(keys[i]), placed[i].first);
            QCOMPARE(facts.text(keys[i]), placed[i].second);
        }
        // A line named by the import gets the name as its key; the line that already held
        // the order page keeps its own.
        QMap<int, QString> beforeTexts;
        for (int i = 0; i < keys.size(); ++i)
            beforeTexts.insert(keys[i], QString(placed[i].first).remove(u' ') + u'=');
        QCOMPARE(applied.beforeTexts, beforeTexts);
        QCOMPARE(facts.text(60), u"typed by the user"_s);
        QCOMPARE(facts.text(61), QString());
        QCOMPARE(applied.categoryKeys, keys);
        QCOMPARE(applied.filledCount(), kPad311Lines.size());
        QVERIFY(applied.filledKeys.contains(75));
        QVERIFY(applied.unplaced.isEmpty());
    }

    // The second run finds the 13 names the first one wrote and fills those lines again. If it
    // looked for free lines instead, it would need 26 of the 24 there are, and every import would
    // add duplicates.
    void applyTwiceRefreshesTheSameLines() {
        Facts facts = Facts::defaults();
        const ImportedFacts imported = readFacts(kPad311, u"x.xml"_s);
        applyImport(imported, facts);
        const Facts once = facts;
        const AppliedImport again = applyImport(imported, facts);
        QCOMPARE(facts, once);
        QVERIFY(again.categoryKeys.isEmpty());
    }

    void extrasWithoutAFreeLineAreNamed() {
        Facts facts = Facts::defaults();
        for (int key = 58; key <= 80; ++key)
            facts.setText(key, u"full"_s);
        ImportedFacts imported;
        imported.lines.insert(25, u"Name"_s);
        imported.extras = {{u"License"_s, u"MIT"_s},
                           {u"Help"_s, u"https://h.example"_s},
                           {u"Languages"_s, u"English"_s}};
        const AppliedImport applied = applyImport(imported, facts);
        QCOMPARE(applied.filledKeys, (QList<int>{25, 81})); // the last line left
        QCOMPARE(facts.category(81), u"License"_s);
        QCOMPARE(applied.unplaced, (QStringList{u"Help"_s, u"Languages"_s}));
        QCOMPARE(importSummary(u"a.xml"_s, imported, applied),
                 u"Lines filled from 'a.xml': 2.\nNo free line on pages \"Another\" was left "
                 "for: Help, Languages."_s);
    }

    // Descriptions in more languages than pages "Another" have room for: those left are named.
    void translationsWithoutRoomAreNamed() {
        // Each element holds the name of its language as its text, so the checks below can tell
        // whose description landed on a line.
        QByteArray blocks;
        const QList<QByteArray> languages = {"German", "French", "Italian", "Spanish", "Dutch"};
        for (const QByteArray &language : languages) {
            blocks += '<' + language + '>';
            for (const QString &element : Pad::descriptionElements())
                blocks +=
                    '<' + element.toLatin1() + '>' + language + "</" + element.toLatin1() + '>';
            blocks += "</" + language + '>';
        }
        // The English keywords matter: they make English the main language, so all five others are
        // translations. Without them German would fill the ordinary lines and fewer extra facts
        // would be left.
        const ImportedFacts imported =
            readFacts(pad("<Program_Descriptions><English><Keywords>en</Keywords></English>" +
                          blocks + "</Program_Descriptions>"),
                      u"d.xml"_s);
        // Five languages with six description elements each. Another element in
        // descriptionElements changes this number and also which language is the last to fit.
        QCOMPARE(imported.extras.size(), 30);
        Facts facts = Facts::defaults();
        const AppliedImport applied = applyImport(imported, facts);
        // 24 lines on pages "Another": German to Spanish fill them, Dutch finds no room.
        QCOMPARE(facts.category(58), u"Keywords [German]"_s);
        QCOMPARE(facts.text(58), u"German"_s);
        QCOMPARE(facts.category(81), u"Description (2000) [Spanish]"_s);
        QStringList dutch;
        for (const QString &element : Pad::descriptionElements())
            dutch << Pad::translatedName(element, u"Dutch"_s);
        QCOMPARE(applied.unplaced, dutch);
        QVERIFY(importSummary(u"d.xml"_s, imported, applied)
                    .contains(u"No free line on pages \"Another\" was left for: Keywords "
                              "[Dutch], Description (45) [Dutch]"_s));
    }

    // A warning from reading has to reach the user even when every fact found its line: the
    // summary puts it on a line of its own below the count.
    void summaryNamesWarnings() {
        Facts facts = Facts::defaults();
        const ImportedFacts imported = readFacts(
            pad("<Company_Info><Company_Name>A & B</Company_Name></Company_Info>"), u"b.xml"_s);
        const AppliedImport applied = applyImport(imported, facts);
        QCOMPARE(importSummary(u"b.xml"_s, imported, applied),
                 u"Lines filled from 'b.xml': 1.\n'b.xml' is not well-formed XML: each '&' that "
                 "starts no entity reference was read as the character itself."_s);
    }

    // What no line holds is named, never dropped without a word; empty elements are not.
    void whatNoLineHoldsIsNamed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("unread");
        QTest::newRow("every element known or empty") << QByteArray(kPad311) << QStringList{};
        // The names come in the order of the file. The French Keywords element is empty and so not
        // reported, and the Italian text does not appear because it is read as a translation.
        QTest::newRow("permissions, other expiry; other languages are read")
            << pad("<Program_Info><Expire_Info><Expire_Other_Info>After a year"
                   "</Expire_Other_Info></Expire_Info></Program_Info>"
                   "<Program_Descriptions><English><Keywords>notes</Keywords></English>"
                   "<German><Keywords>Notizen</Keywords></German><French><Keywords />"
                   "</French><Italian><Char_Desc_80>Note</Char_Desc_80></Italian>"
                   "</Program_Descriptions>"
                   "<Permissions><Distribution_Permissions>Free to share"
                   "</Distribution_Permissions><EULA>Be nice</EULA></Permissions>"
                   "<Affiliates><Affiliates_FORM>Y</Affiliates_FORM></Affiliates>")
            << QStringList{u"Expire_Other_Info"_s, u"Distribution_Permissions"_s, u"EULA"_s,
                           u"Affiliates_FORM"_s};
        // Known elements are matched whatever their case, so COMPANY_NAME is read and not listed.
        // Unknown ones are reported as the file spells them.
        QTest::newRow("elements in capitals that no line holds")
            << pad("<PERMISSIONS><EULA>Be nice</EULA></PERMISSIONS>"
                   "<COMPANY_INFO><COMPANY_NAME>Q</COMPANY_NAME><LOGO>q.png</LOGO></COMPANY_INFO>")
            << QStringList{u"EULA"_s, u"LOGO"_s};
    }
    void whatNoLineHoldsIsNamed() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, unread);
        const ImportedFacts imported = readFacts(bytes, u"c.xml"_s);
        QCOMPARE(imported.unread, unread);
        Facts facts = Facts::defaults();
        // The same names must also get through to the text the user sees. When there are none, the
        // sentence about them has to be missing altogether, not end in an empty list.
        const QString summary = importSummary(u"c.xml"_s, imported, applyImport(imported, facts));
        if (unread.isEmpty())
            QVERIFY(!summary.contains(u"not read"_s));
        else
            QVERIFY2(summary.contains(u"'c.xml' holds what no line of the form holds, which is "
                                      "not read: "_s +
                                      unread.join(u", "_s) + u'.'),
                     qPrintable(summary));
    }
};

// This main function sets up a QCoreApplication, so the tests run without a display. The include
// after it brings in the moc output, which a class with Q_OBJECT needs when it is defined in a
// source file; without it the program does not link.
QTEST_GUILESS_MAIN(TestPadImport)
#include "tst_interchange_padimport.moc"
