// A layout made from a site's own text: the labels matched to lines, the before and after texts
// taken as written, the wrap patterns and the layout's grid.
#include "document/NewLayout.h"
#include "interchange/PadFormat.h"
#include "model/FieldCatalogue.h"
#include "model/LayoutSample.h"
#include "model/LineOrder.h"
#include "model/SiteText.h"
#include "storage/FormFile.h"
#include "storage/SiteSettingsFile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::LayoutSample;

namespace {

// Reads the literals as UTF-8 and keeps their order, so the result can be held directly against
// the ordered lists that rowsOf and problemsOf return.
QStringList L(std::initializer_list<const char *> texts) {
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// The table is built on the first call and then shared by reference. Reading a sample and listing
// its problems must go by the same names, so both are given this one.
const Names &names() {
    static const Names n(Pad::lineNames());
    return n;
}

// "key|before|after" for each label with a line, in the sample's order.
QStringList rowsOf(const QList<Label> &labels) {
    QStringList rows;
    for (const Label &label : labels)
        if (label.key)
            rows << QStringLiteral("%1|%2|%3").arg(label.key).arg(label.before, label.after);
    return rows;
}

// "N:kind" for each problem: N the sample line, kind none, several or taken.
QStringList problemsOf(const QList<Label> &labels) {
    QStringList out;
    for (const Problem &problem : problems(labels, names())) {
        // Any kind that is neither NoLine nor Several prints as "taken"; a kind added to Problem
        // would show up under that word too, until it gets a branch here.
        const char *kind = problem.kind == Problem::Kind::NoLine    ? "none"
                           : problem.kind == Problem::Kind::Several ? "several"
                                                                    : "taken";
        out << QStringLiteral("%1:%2").arg(problem.sampleLine).arg(QLatin1String(kind));
    }
    return out;
}

} // namespace

// Qt Test runs the private slots as test functions and calls a slot ending in _data first to fill
// the table for the one of the same name. A failing QCOMPARE or QVERIFY returns from its function,
// so a size or validity check placed first guards the indexing and dereferencing after it.
class TestLayoutSample : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void samplesGiveTheirRows_data() {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("problems");

        // The separator belongs to the before text, even a tab, while the "..." standing for the
        // value is dropped. "Version = ..." gives key 26, before "Version = " and an empty after
        // text.
        QTest::newRow("colon, equals, tab")
            << QStringLiteral("Program Name: ...\nVersion = ...\nFile Size\t...\n")
            << L({"25|Program Name: |", "26|Version = |", "28|File Size\t|"}) << QStringList();
        // What follows the separator is an example value and must not end up in the layout. The
        // second line ends in a carriage return and line feed, and the carriage return must not
        // become after text either.
        QTest::newRow("example values are not the after text")
            << QStringLiteral("Software Title: My Editor\nRelease Date: 2026-12-01\r\n")
            << L({"25|Software Title: |", "35|Release Date: |"}) << QStringList();
        // Only the markup behind the value is after text: the address in the second line goes, its
        // <br> stays. The first label has no colon, so the closing tag and the space end its
        // before text.
        QTest::newRow("html bold and line break")
            << QStringLiteral(
                   "<b>Download URL</b> ...<br>\n<b>Homepage:</b> https://x.example/<br>")
            << L({"37|<b>Download URL</b> |<br>", "46|<b>Homepage:</b> |<br>"}) << QStringList();
        // The value may be missing altogether: for "<dd></dd>" the split falls between the two
        // tags. The lines holding just <dl> and </dl> give neither a row nor a problem.
        QTest::newRow("html definition list")
            << QStringLiteral(
                   "<dl>\n<dt>Title</dt><dd>...</dd>\n<dt>Publisher</dt><dd></dd>\n</dl>")
            << L({"25|<dt>Title</dt><dd>|</dd>", "1|<dt>Publisher</dt><dd>|</dd>"})
            << QStringList();
        QTest::newRow("bbcode") << QStringLiteral(
                                       "[b]Version:[/b] 1.0\n[b]Operating Systems:[/b] ...[br]")
                                << L({"26|[b]Version:[/b] |", "27|[b]Operating Systems:[/b] |[br]"})
                                << QStringList();
        // The table's own bars run into the bars of the row format. "26|| Version | | |" reads as
        // key 26, before "| Version | " and after " |".
        QTest::newRow("markdown table, heading and rule skipped")
            << QStringLiteral(
                   "| Field | Value |\n|---|---|\n| Version | ... |\n| Short Description | ... |")
            << L({"26|| Version | | |", "51|| Short Description | | |"}) << QStringList();
        QTest::newRow("blank and comment lines")
            << QStringLiteral(
                   "# the site's form\n\n   \n// fields\n; more\n<!-- x -->\nVersion: ...")
            << L({"26|Version: |"}) << QStringList();
        // Case, hyphens, underscores, the asterisk and "(required)" do not hinder the match, yet
        // the before text keeps them exactly as the site wrote them.
        QTest::newRow("other case and punctuation")
            << QStringLiteral("PROGRAM-NAME: ...\nfile_size: ...\nDownload url* (required): ...")
            << L({"25|PROGRAM-NAME: |", "28|file_size: |", "37|Download url* (required): |"})
            << QStringList();
        // Three sorts of names lead to a line here. The rows follow the sample and not the line
        // numbers, which is why 31 stands before 30.
        QTest::newRow("line names, grid labels, PAD names")
            << QStringLiteral("AppVersion=...\nApp. Size: ...\nProgram_Cost_Dollars: "
                              "...\nApplication Type: ...")
            << L({"26|AppVersion=|", "28|App. Size: |", "31|Program_Cost_Dollars: |",
                  "30|Application Type: |"})
            << QStringList();
        QTest::newRow("two labels for one line: the first keeps it")
            << QStringLiteral("Title: ...\nProgram Name: ...\nVersion: ...")
            << L({"25|Title: |", "26|Version: |"}) << L({"2:taken"});
        // An ambiguous label and an unknown one both stay without a line but are told apart in the
        // problems. Neither stops the Version label between them from matching.
        QTest::newRow("a label of two lines, an unknown label")
            << QStringLiteral("Name: ...\nVersion: ...\nFavourite Colour: ...")
            << L({"26|Version: |"}) << L({"1:several", "3:none"});
        QTest::newRow("markup only and nothing")
            << QStringLiteral("<form>\n<br>\n</form>") << QStringList() << QStringList();
    }
    void samplesGiveTheirRows() {
        QFETCH(QString, sample);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, problems);
        const QList<Label> labels = read(sample, names());
        QCOMPARE(rowsOf(labels), rows);
        QCOMPARE(problemsOf(labels), problems);
    }

    void problemsNameTheNearestLines() {
        // One sample brings out each kind of problem: a misspelt name, a name shared by two lines,
        // and a label given twice. The problems come in the order of the sample.
        const QList<Label> labels =
            read(QStringLiteral("Progam Nmae: ...\nTelephone: ...\nVersion:\nVersion:"), names());
        const QList<Problem> found = problems(labels, names());
        QCOMPARE(found.size(), 3);
        QCOMPARE(found[0].kind, Problem::Kind::NoLine);
        // The right guess must come first among the nearest lines. The other two captions are
        // taken from the result itself below, so this test fixes the wording around them but not
        // which lines they are.
        QCOMPARE(found[0].keys.value(0), 25);
        QCOMPARE(found[0].text(),
                 QStringLiteral("line 1, \"Progam Nmae\": names no line; nearest: line 25 (App. "
                                "Name), ") +
                     lineCaption(found[0].keys.value(1)) + QStringLiteral(", ") +
                     lineCaption(found[0].keys.value(2)));
        QCOMPARE(found[1].text(), QStringLiteral("line 2, \"Telephone\": names 2 lines: line 8 "
                                                 "(Comp. Telephone), line 20 (Aut. Telephone)"));
        QCOMPARE(found[2].text(), QStringLiteral("line 4, \"Version\": line 26 (App. Version) is "
                                                 "given already by line 3"));
    }

    void aPickedLineCountsAndTwoPicksOfOneLineDoNot() {
        QList<Label> labels = read(QStringLiteral("Name: ...\nEmail: ...\nMail: ..."), names());
        QCOMPARE(labels.size(), 3);
        // The candidates stay in keys while key is 0, so that a caller can offer them and set key
        // to the one picked.
        QCOMPARE(labels[0].keys, (QList<int>{1, 25}));
        // Setting key by hand settles the ambiguity: problems() no longer reports "Name", although
        // its two candidates are still listed. The next two picks collide on purpose.
        labels[0].key = 25;
        labels[1].key = 22;
        labels[2].key = 22;
        const QList<Problem> found = problems(labels, names());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].kind, Problem::Kind::TakenBy);
        QCOMPARE(found[0].earlierLine, 2);
        const Layout layout = layoutOf(labels);
        QCOMPARE(layout.lines, 2);
        QCOMPARE(layout.grid.cell(GridColumn::Key, 1), QStringLiteral("25"));
        QCOMPARE(layout.grid.cell(GridColumn::Key, 2), QStringLiteral("22"));
        QCOMPARE(layout.grid.cell(GridColumn::Key, 3), QStringLiteral("1"));
    }

    void wrapPatterns_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Without {value} the whole pattern is before text and the after text is empty. Qt Test
        // turns the plain literals streamed here into QString, which matches the column type.
        QTest::newRow("label and colon") << "{label}: "
                                         << "Program Name: "
                                         << "";
        QTest::newRow("value marks the after text") << "<b>{label}</b> {value}<br>"
                                                    << "<b>Program Name</b> "
                                                    << "<br>";
        // Doubled braces are placeholders of the layout and are copied untouched; only the
        // single-braced {label} and {value} count. So {{label}} survives next to a {label} that is
        // replaced.
        QTest::newRow("placeholders kept") << "{{label}} {label} ({{AppVersion}}): {value};"
                                           << "{{label}} Program Name ({{AppVersion}}): "
                                           << ";";
        // The pattern splits at the single-braced {value}. Were {{value}} counted as well, there
        // would be two values and the pattern would be refused.
        QTest::newRow("a placeholder named value is no value") << "{{value}}{label}={value}"
                                                               << "{{value}}Program Name="
                                                               << "";
        QTest::newRow("label twice") << "{label}|{value}|{label}"
                                     << "Program Name|"
                                     << "|Program Name";
    }
    void wrapPatterns() {
        QFETCH(QString, pattern);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const std::optional<Wrap> wrap = Wrap::parse(pattern);
        QVERIFY(wrap);
        QCOMPARE(wrap->beforeFor(QStringLiteral("Program Name")), before);
        QCOMPARE(wrap->afterFor(QStringLiteral("Program Name")), after);
    }

    void aPatternWithTwoValuesIsRefused() {
        QString error;
        // A refused pattern gives an empty optional, and the reason, with the number of times
        // found, goes to the string passed in.
        QVERIFY(!Wrap::parse(QStringLiteral("{value} and {value}"), &error));
        QVERIFY(error.contains(QStringLiteral("2 times")));
    }

    // The layout's rows in the sample's order with the sample's label, then every other line;
    // its site text holds the sample's rows alone.
    void theLayoutHoldsTheSampleRowsThenTheOthers() {
        const QList<Label> labels = read(
            QStringLiteral("<b>Version</b> ...<br>\nProgram Name: ...\nKeywords: ..."), names());
        const Layout plain = layoutOf(labels);
        QCOMPARE(plain.lines, 3);
        QCOMPARE(plain.grid.rowCount(), LineOrder::GridRows);
        QCOMPARE(plain.grid.cell(GridColumn::Before, 0), QStringLiteral("Before Text"));
        QCOMPARE(plain.grid.cell(GridColumn::Label, 1), QStringLiteral("Version"));
        QCOMPARE(plain.grid.cell(GridColumn::Label, 2), QStringLiteral("Program Name"));
        QCOMPARE(plain.grid.cell(GridColumn::Key, 4), QStringLiteral("1"));
        QCOMPARE(plain.grid.cell(GridColumn::Before, 4), QStringLiteral("CompanyName="));
        QCOMPARE(plain.grid.cell(GridColumn::Key, 81), QStringLiteral("81"));
        // The set drops repeats: a line placed twice, once from the sample and once among the
        // others, would leave fewer keys than LineCount.
        QSet<QString> keys;
        for (int row = 1; row < plain.grid.rowCount(); ++row)
            keys.insert(plain.grid.cell(GridColumn::Key, row));
        QCOMPARE(keys.size(), FieldCatalogue::LineCount);

        Facts facts = Facts::defaults();
        facts.setText(25, QStringLiteral("Editor"));
        facts.setText(26, QStringLiteral("2.1"));
        facts.setText(53, QStringLiteral("text, edit"));
        SiteSettings settings;
        // The grid holds the other lines too, and forLayout is given just the grid, so the count
        // must be passed on through the settings for the text to end after the sample's three
        // rows.
        settings.lines = plain.lines;
        QCOMPARE(
            SiteText::forLayout(plain.grid, facts, settings).text,
            QStringLiteral("<b>Version</b> 2.1<br>\nProgram Name: Editor\nKeywords: text, edit"));

        // With a pattern, the before and after texts come from it and the sample's markup is
        // dropped: "<b>Version</b> ...<br>" becomes "Version = " and ";". The label itself carries
        // no tags, so none get into the result.
        const Layout wrapped = layoutOf(labels, Wrap::parse(QStringLiteral("{label} = {value};")));
        QCOMPARE(SiteText::forLayout(wrapped.grid, facts, settings).text,
                 QStringLiteral("Version = 2.1;\nProgram Name = Editor;\nKeywords = text, edit;"));
    }

    // Each ready-made shape is a layout of its own kind: a new layout made from it gives the site
    // text of that kind, and keeps the site's own settings where it has them.
    void readyMadeShapes_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("firstLines");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("key-value") << "key-value"
                                   << "Key: value"
                                   << "Program Name: Tool\nVersion: 2.1"
                                   << "Keywords: a, b";
        QTest::newRow("html") << "html-definition-list"
                              << "HTML definition list"
                              << "<dl>\n<dt>Program Name</dt><dd>Tool</dd>"
                              << "</dl>";
        QTest::newRow("bbcode") << "bbcode"
                                << "BBCode"
                                << "[b]Program Name:[/b] Tool"
                                << "[b]Keywords:[/b] a, b";
        QTest::newRow("markdown") << "markdown-table"
                                  << "Markdown table"
                                  << "| Fact | Value |\n|---|---|\n| Program Name | Tool |"
                                  << "| Keywords | a, b |";
    }
    void readyMadeShapes() {
        QFETCH(QString, shape);
        QFETCH(QString, name);
        QFETCH(QString, firstLines);
        QFETCH(QString, lastLine);
        // VELMORA_SHAPES has to be a string literal, since it is joined to "/" at compile time.
        const QString file = QStringLiteral(VELMORA_SHAPES "/") + shape + QStringLiteral(".frm");
        QCOMPARE(UseCases::shapeName(file), name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        UseCases::NewLayoutRequest request;
        request.shape = file;
        request.output = dir.filePath(QStringLiteral("site.frm"));
        const UseCases::Report report = UseCases::newLayout(request);
        QVERIFY2(!report.failed(), qPrintable(UseCases::reportText(report)));
        // The two files are the form and the settings beside it, site.site. Both are read back
        // below, so the text is made from what was stored and not from values still in memory.
        QCOMPARE(report.written.size(), 2);

        Facts facts = Facts::defaults();
        facts.setText(25, QStringLiteral("Tool"));
        facts.setText(26, QStringLiteral("2.1"));
        facts.setText(53, QStringLiteral("a, b"));
        const SiteSettings settings =
            SiteSettingsFile::load(dir.filePath(QStringLiteral("site.site"))).settings;
        const QString text =
            SiteText::forLayout(FormFile::readForm(request.output), facts, settings).text;
        QVERIFY2(text.startsWith(firstLines), qPrintable(text));
        // The last line is compared whole: a line break at the end of the text would leave an
        // empty last piece and fail here.
        QCOMPARE(text.split(QLatin1Char('\n')).constLast(), lastLine);
        QCOMPARE(text.count(QStringLiteral("Tool")), 1);
    }

    // The layout and its settings are written both or neither; the site's own settings stay.
    void aLayoutKeepsTheSitesSettings() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString site = dir.filePath(QStringLiteral("site.site"));
        QFile old(site);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("escape=xml\nmaxlength.51=80\n");
        // QFile buffers what it writes, so the file is closed before newLayout reads the settings
        // from it.
        old.close();
        UseCases::NewLayoutRequest request;
        request.labels = read(QStringLiteral("Version: 1\nShort Description: x"), names());
        request.output = dir.filePath(QStringLiteral("site.frm"));
        const UseCases::Report report = UseCases::newLayout(request);
        QVERIFY2(!report.failed(), qPrintable(UseCases::reportText(report)));
        QCOMPARE(report.summary,
                 request.output + QStringLiteral(" holds 2 lines of the sample; its site text "
                                                 "ends after them (site.site)."));
        const SiteSettings settings = SiteSettingsFile::load(site).settings;
        QCOMPARE(settings.lines, 2);
        QCOMPARE(settings.escape, SiteSettings::Escape::Xml);
        QCOMPARE(settings.maxLength.value(51), 80);

        // A folder in the way of the settings: neither file is written.
        QVERIFY(QFile::remove(site));
        // The settings file takes its name from the form, so a folder called other.site blocks the
        // settings of other.frm while the form's own path is free. Finding no form afterwards
        // shows that it was not written on its own.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("other.site")));
        request.output = dir.filePath(QStringLiteral("other.frm"));
        const UseCases::Report refused = UseCases::newLayout(request);
        QVERIFY(refused.failed());
        QVERIFY(!QFile::exists(request.output));
    }
};

// These tests need no windows, so this main sets up a QCoreApplication. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLayoutSample)
#include "tst_document_layoutsample.moc"
