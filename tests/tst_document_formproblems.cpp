// The problem list of a form: each kind of problem with its line, its box and its words, worked
// out from texts that keep every PAD rule, and the list following the document's texts.
#include "document/FormDocument.h"
#include "document/FormProblems.h"
#include "model/SiteSettings.h"
#include "storage/FormFile.h"
#include "storage/SiteSettingsFile.h"
#include "storage/SitesFile.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "FormBuilders.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// One change made to the texts of goodTexts() before the check runs. It is a plain aggregate, so
// that a data row can write it as {key, column, text}; the order of the fields is therefore part
// of every row below.
struct Edit {
    int key;
    // Its number ends each expected row: 0 is the category box, 1 the before text, 2 the text.
    BoxColumn column;
    QString text;
};

// Texts whose PAD file keeps every rule: the lines PAD requires filled in, and the facts PAD
// takes from lines of pages "Another" named for them.
LineTexts goodTexts() {
    LineTexts texts = LineTexts::defaults();
    const std::pair<int, const char *> facts[] = {
        {1, "Zorvel Group"},
        {7, "Germany"},
        {10, "sales@example.com"},
        {11, "https://example.com"},
        {13, "Ann"},
        {14, "Smith"},
        {22, "ann.smith@example.com"},
        {25, "Tool"},
        {26, "2.1"},
        {27, "Linux"},
        {28, "1234 bytes"},
        {30, "Freeware"},
        {33, "Install and Uninstall"},
        {35, "2026-12-16"},
        {37, "https://example.com/tool.zip"},
        {44, "https://example.com/icon.png"},
        {45, "https://example.com/shot.png"},
        {46, "https://example.com/tool"},
        {49, "Business::Other"},
        {51, "A tool for authors"},
    };
    for (const auto &[key, text] : facts)
        texts.setText(key, BoxColumn::Text, QString::fromUtf8(text));
    // These facts are found by the category typed in the line, not by a fixed key. Their order
    // counts: City_Town comes first and so gets key 58, which the rows below edit.
    const std::pair<const char *, const char *> named[] = {
        {"City_Town", "Springfield"},
        {"Program_Release_Status", "New Release"},
        {"Languages", "English"},
        {"PAD File", "https://example.com/pad.xml"},
    };
    // The four entries take keys 58 to 61, rows 1 to 4 of the free lines. The next free line is
    // then row 5, the one channelRules() expects for the missing licence.
    int key = FieldCatalogue::FirstEditableKey;
    for (const auto &[category, text] : named) {
        texts.setText(key, BoxColumn::Category, QString::fromUtf8(category));
        texts.setText(key, BoxColumn::Text, QString::fromUtf8(text));
        ++key;
    }
    return texts;
}

// A row in short: kind, line, found by, what is wrong; and a part of the mend.
QString shortRow(const FormProblem &p) {
    // Indexed by the number of the kind, so the names must stand in the order of
    // FormProblem::Kind, and a kind added there needs its name here.
    static const char *const kinds[] = {"pad",     "site",    "placeholder",
                                        "unnamed", "version", "channel"};
    // The first arg() call fills %1 to %4 in one pass; the column's number then goes into %5, the
    // marker left over.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QLatin1String(kinds[int(p.kind)]), p.lineName(), p.foundBy, p.problem)
        .arg(int(p.column));
}

} // namespace

// QtTest runs the private slots as tests, and a slot whose name ends in _data fills the table for
// the slot named before it. The class has no fields: each test builds its own texts, context and
// files, so the tests do not depend on the order they run in.
class TestFormProblems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The ground the other tests stand on: they compare whole lists of rows, so a problem in the
    // unedited texts would turn up there as an extra row. The empty context means no sites, no
    // version before and no channel rules.
    void goodTextsHaveNoProblem() {
        QCOMPARE(FormProblems::find(goodTexts(), {}), QList<FormProblem>());
    }

    // Each row gives the edits to the good texts and the full list they must lead to. The edits
    // are kept so small that whatever appears comes from them alone.
    void eachKindWithItsLineAndWords_data() {
        QTest::addColumn<QList<Edit>>("edits");
        QTest::addColumn<QString>("versionBefore");
        // "kind|line|found by|problem|box column", one for each row expected, in order.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("mend"); // a part of the first row's mend

        // 41 characters is the shortest text that breaks the limit of 40.
        QTest::newRow("a text too long for its PAD element")
            << QList<Edit>{{25, BoxColumn::Text, QString(41, QLatin1Char('x'))}} << QString()
            << QStringList{u"pad|Application, Name|PAD file|Program_Name: 41 characters, at "
                           u"most 40.|2"_s}
            << u"Text string 1-40 characters"_s;
        QTest::newRow("a value not in PAD's list names the nearest")
            << QList<Edit>{{30, BoxColumn::Text, u"sharewar"_s}} << QString()
            << QStringList{u"pad|Application, Application Type|PAD file|Program_Type: "
                           u"\"sharewar\" is not in the list (nearest: Shareware, Freeware, "
                           u"Adware).|2"_s}
            << u"Alt+Down"_s;
        // The text is split at the commas and each value checked by itself. "Linux" is in the list
        // and goes unmentioned; the two wrong values share one row, each with its own three
        // nearest values.
        QTest::newRow("several values, each one not in the list")
            << QList<Edit>{{27, BoxColumn::Text, u"Linux,Win10,Amiga"_s}} << QString()
            << QStringList{u"pad|Application, Platforms|PAD file|Program_OS_Support: \"Win10\" "
                           u"is not in the list (nearest: Win98, WinXP, Linux); \"Amiga\" is "
                           u"not in the list (nearest: iPad, Java, Unix).|2"_s}
            << u"separated by \",\""_s;
        QTest::newRow("a download address lists the extensions PAD accepts")
            << QList<Edit>{{37, BoxColumn::Text, u"https://example.com/tool.7z"_s}} << QString()
            << QStringList{u"pad|URL, HTTP Download|PAD file|Primary_Download_URL: "
                           u"\"https://example.com/tool.7z\" breaks the rule: URL ftp or http or "
                           u"https:// + 2-120 characters with extension air, apk, app, bin, com, "
                           u"exe, dmg, hqx, gz, gzip, jar, msi, rar, sea, sh, sis, sit, sitx, "
                           u"tar, taz, tgx, tgz, uu, z or zip.|2"_s}
            << u"with extension air"_s;
        // One empty line leaves two PAD elements without a value, the author's first name and the
        // contact's. Only the author's is listed, since both are mended in the same box.
        QTest::newRow("the author's line is the contact's too: listed once")
            << QList<Edit>{{13, BoxColumn::Text, QString()}} << QString()
            << QStringList{u"pad|Author, First Name|PAD file|Author_First_Name: required, "
                           u"missing.|2"_s}
            << u"every PAD file holds it"_s;
        // The category City_Town stays, so the line is still known to belong to the element and
        // the row points at its text box, column 2.
        QTest::newRow("an element whose line is named but empty goes to that line")
            << QList<Edit>{{58, BoxColumn::Text, QString()}} << QString()
            << QStringList{u"pad|Another [1], City_Town|PAD file|City_Town: required, "
                           u"missing.|2"_s}
            << u"every PAD file holds it"_s;
        QTest::newRow("an element no line feeds goes to a free line's category")
            << QList<Edit>{{58, BoxColumn::Category, u"???"_s}, {58, BoxColumn::Text, QString()}}
            << QString()
            << QStringList{u"pad|Another [1], a free line (row 1)|PAD file|City_Town: required, "
                           u"missing.|0"_s}
            << u"Type City_Town as the category of a free line"_s;
        QTest::newRow("the country's line says that it holds the country")
            << QList<Edit>{{7, BoxColumn::Text, QString()}} << QString()
            << QStringList{u"pad|Company, State (the country)|PAD file|Country: required, "
                           u"missing.|2"_s}
            << u"every PAD file holds it"_s;
        QTest::newRow("a placeholder that names no line, once, in the line it is typed in")
            << QList<Edit>{{29, BoxColumn::Text, u"Needs {{Nope}}"_s},
                           {36, BoxColumn::Text, u"{{29}} and {{Nope}}"_s}}
            << QString()
            << QStringList{u"placeholder|Application, Requirements|Placeholders|{{Nope}} names no "
                           u"line.|2"_s,
                           u"placeholder|Application, App.|Placeholders|{{Nope}} names no "
                           u"line.|2"_s}
            << u"between the braces"_s;
        QTest::newRow("a placeholder inside another line's text belongs to that line")
            << QList<Edit>{{29, BoxColumn::Text, u"Needs {{Nope}}"_s},
                           {36, BoxColumn::Text, u"{{29}}"_s}}
            << QString()
            << QStringList{u"placeholder|Application, Requirements|Placeholders|{{Nope}} names "
                           u"no line.|2"_s}
            << u"between the braces"_s;
        // Before texts are searched for placeholders too; the row then ends in 1 and the line's
        // name says which box is meant.
        QTest::newRow("a misspelt name in a before text proposes the nearest")
            << QList<Edit>{{29, BoxColumn::Before, u"{{AppVerison}}:"_s}} << QString()
            << QStringList{u"placeholder|Application, Requirements, before "
                           u"text|Placeholders|{{AppVerison}} "
                           u"names no "
                           u"line.|1"_s}
            << u"{{AppVersion}}"_s;
        QTest::newRow("lines that name each other")
            << QList<Edit>{{29, BoxColumn::Text, u"{{36}}"_s}, {36, BoxColumn::Text, u"{{29}}"_s}}
            << QString()
            << QStringList{u"placeholder|Application, Requirements|Placeholders|{{36}} leads "
                           u"round in a circle.|2"_s,
                           u"placeholder|Application, App.|Placeholders|{{29}} leads round in a "
                           u"circle.|2"_s}
            << u"Type the text itself"_s;
        QTest::newRow("a category still ??? with a text")
            << QList<Edit>{{70, BoxColumn::Text, u"Mostly harmless"_s}} << QString()
            << QStringList{u"unnamed|Another [2], ???||The line has a text but its category is "
                           u"still \"???\".|0"_s}
            << u"category box"_s;
        QTest::newRow("a fact not filled in")
            << QList<Edit>{{29, BoxColumn::Text, u"??? MB of memory"_s}} << QString()
            << QStringList{u"unnamed|Application, Requirements||\"???\" stands in its text: a "
                           u"fact not filled in.|2"_s}
            << u"in place of"_s;
        QTest::newRow("lines still holding the version before")
            << QList<Edit>{{51, BoxColumn::Text, u"Tool 2.0 is out"_s},
                           {53, BoxColumn::Text, u"tool, 2.0.1, 12.0"_s}}
            << u"2.0"_s
            << QStringList{u"version|Description, Short Description|Release|It still holds the "
                           u"version "
                           u"before, 2.0.|2"_s}
            << u"Type the new version 2.1"_s;
        // The same text as in the row before, but with an empty version before there is nothing to
        // look for.
        QTest::newRow("no release, no version before")
            << QList<Edit>{{51, BoxColumn::Text, u"Tool 2.0 is out"_s}} << QString()
            << QStringList{} << QString();
    }
    void eachKindWithItsLineAndWords() {
        QFETCH(QList<Edit>, edits);
        QFETCH(QString, versionBefore);
        QFETCH(QStringList, rows);
        QFETCH(QString, mend);
        LineTexts texts = goodTexts();
        for (const Edit &edit : edits)
            texts.setText(edit.key, edit.column, edit.text);
        FormProblems::Context context;
        context.versionBefore = versionBefore;
        // Everything but the version before keeps its default, so no site or channel rows can mix
        // in.
        const QList<FormProblem> problems = FormProblems::find(texts, context);
        QStringList found;
        for (const FormProblem &problem : problems)
            found << shortRow(problem);
        // Compares the whole list, so an extra, missing or misplaced row fails as much as a wrong
        // word.
        QCOMPARE(found, rows);
        // The last data row expects no problems, and first() must not be called on an empty list.
        if (!problems.isEmpty()) {
            QVERIFY2(problems.first().mend.contains(mend), qPrintable(problems.first().mend));
            // The one-line text of a row has to carry the mend unshortened.
            QVERIFY(problems.first().text().contains(problems.first().mend));
        }
    }

    // On the command line a row's mend is in its own words, with the velmora set command that
    // mends it where setting a text does.
    void commandTextNamesTheSetCommand_data() {
        QTest::addColumn<QList<Edit>>("edits");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("mend"); // the first row's mend on the command line
        // The expected mend is matched against the end of the row, so the command must come last,
        // with nothing after it.
        QTest::newRow("a value of PAD's list: its values, not a key of the window")
            << QList<Edit>{{30, BoxColumn::Text, u"sharewar"_s}} << u"facts.frm"_s
            << u"Mend: Pick a value of PAD's list (Shareware, Freeware, Adware, Demo, "
               u"Commercial, Data Only). velmora set facts.frm AppType=TEXT"_s;
        QTest::newRow("a free line is named by set")
            << QList<Edit>{{58, BoxColumn::Category, u"???"_s}, {58, BoxColumn::Text, QString()}}
            << u"facts.frm"_s
            << u"Mend: Set the fact: a free line of pages Another is named City_Town for it. "
               u"velmora set facts.frm City_Town=TEXT"_s;
        QTest::newRow("the line named after the element, by that name")
            << QList<Edit>{{58, BoxColumn::Text, QString()}} << u"facts.frm"_s
            << u"velmora set facts.frm City_Town=TEXT"_s;
        // Without the quotes a shell would split the name at the blank and pass two arguments.
        QTest::newRow("a form name with a blank is quoted")
            << QList<Edit>{{29, BoxColumn::Text, u"??? MB"_s}} << u"my facts.frm"_s
            << u"velmora set 'my facts.frm' AppRequirements=TEXT"_s;
        // The mend ends with its example, as the command only sets the text box and could not mend
        // this one.
        QTest::newRow("a before text is no text set sets")
            << QList<Edit>{{29, BoxColumn::Before, u"{{AppVerison}}:"_s}} << u"facts.frm"_s
            << u"e.g. {{AppVersion}}."_s;
    }
    void commandTextNamesTheSetCommand() {
        QFETCH(QList<Edit>, edits);
        QFETCH(QString, form);
        QFETCH(QString, mend);
        LineTexts texts = goodTexts();
        for (const Edit &edit : edits)
            texts.setText(edit.key, edit.column, edit.text);
        const QList<FormProblem> problems = FormProblems::find(texts, {});
        QVERIFY(!problems.isEmpty());
        const QString row = problems.first().commandText(form);
        QVERIFY2(row.endsWith(mend), qPrintable(row));
        // Keys of the window mean nothing on the command line, whatever the kind of problem.
        QVERIFY2(!row.contains(u"Alt+Down"_s), qPrintable(row));
        // Holds both ways: a problem with a setName shows the command, and one without it must
        // not.
        QCOMPARE(row.contains(u"velmora set"_s), !problems.first().setName.isEmpty());
    }

    // A site's checks by its settings, in the lines its text holds; placeholders and "???" are
    // listed once, not once more for each site.
    void siteChecks() {
        LineTexts texts = goodTexts();
        texts.setText(29, BoxColumn::Text, u"{{Nope}}"_s);
        SiteSettings settings;
        settings.maxLength.insert(25, 3);
        // Three cases of a required line: 29 has a text and is in the layout, so no row; 34 is in
        // the layout but empty; 53 is not in the layout at all.
        settings.required = {29, 34, 53};
        const CellStore grid = testing::formOf(
            {u"25|App. Name|Name=|x|;"_s, u"29|App. Req|Req=|x|;"_s, u"34|App. Mail||x|"_s});
        FormProblems::Context context;
        // The 3 takes in all three rows of the grid; with fewer, the later lines would count as
        // not in the site's text.
        context.sites << FormProblems::siteOfGrid(u"download-a"_s, grid, 3, settings);
        QStringList found;
        for (const FormProblem &problem : FormProblems::find(texts, context))
            found << shortRow(problem);
        QCOMPARE(found, (QStringList{
                            u"site|Application, Name|download-a|4 characters, at most 3.|2"_s,
                            u"site|Application, e-mail|download-a|Empty, but the site requires "
                            u"it.|2"_s,
                            u"site|Description, Keywords|download-a|Not in the site text, but "
                            u"the site requires it.|2"_s,
                            u"placeholder|Application, Requirements|Placeholders|{{Nope}} names "
                            u"no line.|2"_s,
                        }));
    }

    // The rules of the AppStream file and the winget manifest count where the sites name them; a
    // fact both lack is one row naming both.
    void channelRules() {
        LineTexts texts = goodTexts();
        FormProblems::Context context;
        // With both channels off the good texts give no rows, though they lack a description and a
        // licence; the rows below come from the two flags and the edited version.
        QCOMPARE(FormProblems::find(texts, context), QList<FormProblem>());
        context.appStream = true;
        context.winget = true;
        // The slash makes this one text break a rule of PAD and one of winget, each with its own
        // row.
        texts.setText(26, BoxColumn::Text, u"2.1/beta"_s);
        QStringList found;
        for (const FormProblem &problem : FormProblems::find(texts, context))
            found << shortRow(problem);
        // The PAD file's rows first, as ever.
        QCOMPARE(found.takeFirst().left(34), u"pad|Application, Version|PAD file|"_s);
        QCOMPARE(found,
                 (QStringList{
                     u"channel|Description, Description|AppStream file|description: required, "
                     u"missing.|2"_s,
                     u"channel|Another [1], a free line (row 5)|AppStream file, winget manifest|"
                     u"project_license, License: required, missing.|0"_s,
                     u"channel|Application, Version|winget manifest|PackageVersion: "
                     u"\"2.1/beta\" breaks the rule.|2"_s,
                 }));
        // With winget off, the row for the licence stays but names only the AppStream file. It is
        // at index 2, after the PAD row and the description.
        context.winget = false;
        QCOMPARE(FormProblems::find(texts, context).at(2).foundBy, u"AppStream file"_s);
    }

    // The sites a form remembers are read from its files: which lines each layout's text holds
    // (its own lines= too), and a layout that cannot be read is a row of its own.
    void rememberedSitesAreReadFromFiles() {
        QTemporaryDir dir;
        const QString form = dir.filePath(u"facts.frm"_s);
        const QString layout = dir.filePath(u"site-a.frm"_s);
        // The layout holds two lines, 26 before 25; that order matters for the limit set next.
        FormFile::save(layout, testing::formOf({u"26|Version|V=||;"_s, u"25|Name|N=||;"_s}));
        SiteSettings settings;
        settings.lines = 1;
        settings.required = {25};
        SiteSettingsFile::save(SiteSettingsFile::fileFor(layout), settings);
        Sites sites;
        sites.folder = dir.path();
        // gone.frm is never written, so reading it has to fail, and that must not keep site-a from
        // being read.
        sites.layouts = {layout, dir.filePath(u"gone.frm"_s)};
        // Only the sites file beside the form is saved. The form itself does not exist here, and
        // its remembered sites are found all the same.
        SitesFile::save(SitesFile::fileFor(form), sites);

        const FormProblems::Context context = FormProblems::rememberedBy(form);
        QCOMPARE(context.sites.size(), 1);
        QCOMPARE(context.sites.first().name, u"site-a"_s);
        QCOMPARE(context.sites.first().keys, QList<int>{26});
        QCOMPARE(context.unreadable.size(), 1);
        QVERIFY(context.unreadable.first().startsWith(u"gone: "_s));

        const QList<FormProblem> problems = FormProblems::find(goodTexts(), context);
        QCOMPARE(problems.size(), 2);
        QCOMPARE(problems.at(0).foundBy, u"gone"_s);
        // Key 0 stands for no line, as the trouble lies in a file and not in a text of the form.
        QCOMPARE(problems.at(0).key, 0);
        QCOMPARE(problems.at(0).lineName(), u"no line"_s);
        QCOMPARE(problems.at(1).text(),
                 u"Application, Name: site-a: Not in the site text, but the site requires it. "
                 u"Mend: Put the line in the site's layout, or take it off the site's required "
                 u"lines."_s);
    }

    void valuesOfListedLines_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("firstValue");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("several");
        // The counts are the full lengths of the lists, so adding or removing a value in one means
        // changing its number here.
        QTest::newRow("Application Type") << 30 << QString() << u"Shareware"_s << 6 << false;
        QTest::newRow("Install Support")
            << 33 << QString() << u"Install and Uninstall"_s << 4 << false;
        QTest::newRow("Platforms") << 27 << QString() << u"Android"_s << 38 << true;
        QTest::newRow("category class")
            << 49 << QString() << u"Audio & Multimedia::Audio Encoders/Decoders"_s << 155 << false;
        QTest::newRow("specific category") << 50 << QString() << u"Audio"_s << 11 << false;
        // The name typed has small letters and blanks, yet it finds Program_Release_Status:
        // neither case nor blanks for underscores may matter.
        QTest::newRow("a line named for the release status")
            << 60 << u"program release status"_s << u"Major Update"_s << 6 << false;
        QTest::newRow("a line named Languages")
            << 75 << u"Languages"_s << u"Abkhazian"_s << 139 << true;
        QTest::newRow("a line of free text") << 25 << QString() << QString() << 0 << false;
        QTest::newRow("a line named for no list")
            << 60 << u"City_Town"_s << QString() << 0 << false;
    }
    void valuesOfListedLines() {
        QFETCH(int, key);
        QFETCH(QString, category);
        QFETCH(QString, firstValue);
        QFETCH(int, count);
        QFETCH(bool, several);
        LineTexts texts = LineTexts::defaults();
        // An empty category in the table means the line keeps its default one, as the lines with
        // fixed keys do.
        if (!category.isEmpty())
            texts.setText(key, BoxColumn::Category, category);
        const FormProblems::Values values = FormProblems::valuesFor(texts, key);
        // value(0) gives an empty string for an empty list, where at(0) would stop the test; the
        // free text lines rely on it.
        QCOMPARE(values.values.value(0), firstValue);
        QCOMPARE(values.values.size(), count);
        QCOMPARE(values.several, several);
    }

    // The list follows the document: a text typed is taken in once the moment's events are
    // handled, many changes at once are worked out once, and a release's version before counts.
    void listFollowsTheDocument() {
        FormDocument document;
        document.start();
        // Declared after the document it follows, so it is destroyed first and never outlives it.
        ProblemList list(document);
        const qsizetype atStart = list.problems().size();
        // Set up after the list has been worked out for the first time, so it counts only what the
        // changes below cause.
        QSignalSpy changed(&list, &ProblemList::changed);
        QVERIFY(atStart > 0); // a new form lacks what PAD requires

        // Two changes without a return to the event loop between them: an unknown placeholder and
        // a fact not filled in, which add two rows but must give one signal.
        document.setText(29, BoxColumn::Text, u"{{Nope}}"_s);
        document.setText(36, BoxColumn::Text, u"??? MB"_s);
        QVERIFY(changed.wait(1000));
        // Gives a second signal, if one were waiting, the chance to arrive before they are
        // counted.
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(list.problems().size(), atStart + 2);

        document.setText(29, BoxColumn::Text, u"{{AppName}}"_s);
        QVERIFY(changed.wait(1000));
        QCOMPARE(list.problems().size(), atStart + 1);

        document.setText(26, BoxColumn::Text, u"1.0"_s);
        document.setText(51, BoxColumn::Text, u"Version 1.0"_s);
        // What a release leaves: the new version, and the one it replaced.
        document.setText(26, BoxColumn::Text, u"1.1"_s);
        document.setVersionBefore(u"1.0"_s);
        QVERIFY(changed.wait(1000));
        bool oldVersion = false;
        // Looks for the one row instead of counting: the texts typed just now can also take away
        // rows for missing facts, so the total says little.
        for (const FormProblem &problem : list.problems())
            oldVersion =
                oldVersion || (problem.kind == FormProblem::Kind::OldVersion && problem.key == 51);
        QVERIFY(oldVersion);
        QCOMPARE(document.versionBefore(), u"1.0"_s);
        // Another form has no release before it.
        document.newForm();
        // The version before belongs to the form it was released from; if it stayed, texts of the
        // new form would be checked against it.
        QVERIFY(document.versionBefore().isEmpty());
    }

    // Worked out at every pause in typing: on a full form it must stay well below a key's time.
    void fastEnoughToFollowTyping() {
        LineTexts texts = goodTexts();
        // Fills the empty lines only, each with a placeholder, so that working out the texts costs
        // something on nearly every line.
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
            if (texts.text(key, BoxColumn::Text).isEmpty())
                texts.setText(key, BoxColumn::Text, u"Text of a line {{AppName}}"_s);
        SiteSettings settings;
        settings.maxLength.insert(51, 80);
        FormProblems::Context context;
        for (int i = 0; i < 10; ++i)
            context.sites << FormProblems::siteOfGrid(u"site"_s, testing::formOf({u"51|x|||"_s}), 1,
                                                      settings);
        // One run outside the timing, so that work done only on first use does not count.
        FormProblems::find(texts, context);
        QElapsedTimer timer;
        timer.start();
        constexpr int runs = 20;
        for (int i = 0; i < runs; ++i)
            FormProblems::find(texts, context);
        // Nanoseconds to milliseconds for one run: 400,000,000 ns in all, over 20 runs, is 20 ms
        // each.
        const double each = double(timer.nsecsElapsed()) / runs / 1e6;
        qInfo("problems of an 81-line form with 10 sites: %.2f ms", each);
        QVERIFY2(each < 200, qPrintable(QString::number(each)));
    }
};

// Starts a QCoreApplication without a GUI, so the tests run without a display. The application
// must be there, since listFollowsTheDocument() waits on its event loop.
QTEST_GUILESS_MAIN(TestFormProblems)
#include "tst_document_formproblems.moc"
