// Facts, layouts and site texts on plain data, checked against hand-worked texts and against the
// window's own steps run through the transfers on plain boxes.
#include "model/CellStore.h"
#include "model/Facts.h"
#include "model/LineBreaks.h"
#include "model/LineOrder.h"
#include "model/SiteText.h"
#include "platform/Errors.h"

#include <QRandomGenerator>
#include <QtTest>

#include <optional>

#include "FormBuilders.h"
#include "tests/PreviewTexts.h"

using namespace velmora;
using velmora::testing::formOf;

namespace {

// The texts of the lines, starting with the catalogue's defaults.
struct PlainBoxes : LineTexts {
    PlainBoxes() : LineTexts(LineTexts::defaults()) {}
};

// The window's document on plain data, driven by its commands' steps.
struct PlainWindow {
    PlainWindow() {
        grid.setColumnCount(GridColumn::Count);
        grid.setRowCount(LineOrder::GridRows);
        LineOrder::initLineOrder(grid, boxes);
    }
    // Open File: the form's rows, then GridToFields; Modified cleared.
    void open(const CellStore &form) {
        grid = form;
        LineOrder::gridToFields(grid, boxes);
        modified = false;
    }
    void type(int key, const QString &text) {
        boxes.setText(key, BoxColumn::Text, text);
        modified = true;
    }
    // "Send Line Order to Preview": with Modified set the boxes go into the grid first.
    QString preview(int rows = Preview::AllRows) {
        if (modified)
            LineOrder::fieldsToGrid(boxes, grid);
        return Preview::text(grid, rows);
    }
    PlainBoxes boxes;
    CellStore grid;
    bool modified = false;
};

// Every line's text is "fN" (N its key), with some lines set otherwise ("key=text").
Facts factsOf(const QStringList &overrides) {
    Facts facts = Facts::defaults();
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        facts.setText(key, QStringLiteral("f%1").arg(key));
    for (const QString &item : overrides) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        facts.setText(item.left(equals).toInt(), item.mid(equals + 1));
    }
    return facts;
}

// The 81 preview lines, the first ones given (a line may hold line breaks), the rest empty.
QString previewOf(QStringList firstLines) {
    while (firstLines.size() < FieldCatalogue::LineCount)
        firstLines << QString();
    return firstLines.join(QLatin1Char('\n'));
}

// The site text of a layout cut down to fewer rows than 81: its lines and nothing after them.
QString cutDownSiteOf(const QStringList &lines) {
    return lines.join(QLatin1Char('\n'));
}

// The full form of the window's default lines in catalogue order, rows 1 to 81.
QStringList fullLayoutRows() {
    QStringList rows;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        rows << QStringLiteral("%1|L%1|%2|own %1|;")
                    .arg(key)
                    .arg(FieldCatalogue::defaultText(key, BoxColumn::Before));
    return rows;
}

// The site text the window shows when the layout is opened as a form, the facts are typed into
// its text boxes and the preview is sent: the same as Apply Layout wherever no keyed row stands
// after an empty key. A site text of a layout cut down to fewer rows ends after them.
QString typedIntoOpenedLayout(const CellStore &layout, const Facts &facts) {
    PlainWindow window;
    window.open(layout);
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        window.type(key, facts.text(key));
    return window.preview(std::min(layout.rowCount() - 1, int(Preview::AllRows)));
}

// The site text made the way the window's commands make it, one step after another: Apply
// Layout's grid, GridToFields, FieldsToGrid, then each row joined, its breaks as LF and split
// into lines. SiteText makes it straight from the layout's cells; the two must agree.
SiteText::Made madeStepByStep(const GridCells &grid, int rows, const Facts &facts,
                              const SiteSettings &settings) {
    SiteText::Made made;
    Placeholders::Expander expander(facts);
    QStringList lines;
    QList<SiteSettings::SiteLine> checked;
    for (int row = 1; row <= rows; ++row) {
        const std::optional<int> key = parseInt(grid.cell(GridColumn::Key, row));
        const bool isLine = key && *key >= 1 && *key <= FieldCatalogue::LineCount;
        QList<Placeholders::Problem> problems;
        const QString before = expander.expand(grid.cell(GridColumn::Before, row), &problems);
        const QString text = grid.cell(GridColumn::Text, row);
        const QString fact = isLine && text == facts.text(*key)
                                 ? expander.expandLine(*key, &problems)
                                 : expander.expand(text, &problems);
        const QString after = expander.expand(grid.cell(GridColumn::After, row), &problems);
        lines
            << LineBreaks::asLf(before + settings.siteFact(fact) + after).split(QLatin1Char('\n'));
        for (const Placeholders::Problem &problem : std::as_const(problems)) {
            if (!made.placeholders.contains(problem))
                made.placeholders << problem;
        }
        if (isLine)
            checked << SiteSettings::SiteLine{*key,    before, fact, after, facts.category(*key),
                                              problems};
    }
    made.text = lines.join(QLatin1Char('\n'));
    made.checks = settings.check(checked);
    return made;
}

SiteText::Made stepByStep(const CellStore &layout, const Facts &facts,
                          const SiteSettings &settings) {
    LineTexts texts;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        texts.setText(key, BoxColumn::Text, facts.text(key));
        texts.setText(key, BoxColumn::Category, facts.category(key));
    }
    SiteText::AppliedLayout applied = SiteText::applyLayout(layout, facts, texts);
    LineOrder::gridToFields(applied.grid, texts);
    LineOrder::fieldsToGrid(texts, applied.grid);
    return madeStepByStep(applied.grid, SiteText::siteLines(layout, settings), facts, settings);
}

// A text of pieces that each step treats on its own: line breaks of every kind (a CR at the end
// and an LF at the start of the next text), placeholders good and bad, "???".
QString randomText(QRandomGenerator &random) {
    static const QStringList pieces{
        QStringLiteral("plain"),       QStringLiteral(" "),
        QStringLiteral("\r"),          QStringLiteral("\n"),
        QStringLiteral("\r\n"),        QString(QChar::ParagraphSeparator),
        QStringLiteral("{{AppName}}"), QStringLiteral("{{26}}"),
        QStringLiteral("{{52}}"),      QStringLiteral("{{Nope}}"),
        QStringLiteral("{{{1}}}"),     QStringLiteral("???"),
        QStringLiteral("<&\"\t>"),     QString::fromUtf8("\xF0\x9F\x99\x82\xE2\x82\xAC"),
        QString(QChar(0xD800))};
    QString text;
    const int count = int(random.bounded(5));
    for (int i = 0; i < count; ++i)
        text += pieces.at(int(random.bounded(pieces.size())));
    return text;
}

QString randomKey(QRandomGenerator &random) {
    static const QStringList odd{QString(),
                                 QStringLiteral("0"),
                                 QStringLiteral("82"),
                                 QStringLiteral("-3"),
                                 QStringLiteral(" 5"),
                                 QStringLiteral("+7"),
                                 QStringLiteral("$1A"),
                                 QStringLiteral("x")};
    if (random.bounded(4) != 0)
        return QString::number(1 + random.bounded(FieldCatalogue::LineCount));
    return odd.at(int(random.bounded(odd.size())));
}

} // namespace

class TestSiteText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void siteText_data();
    void siteText();
    void applyLayoutLeavesTheTypedTextsAndTakesTheLayoutsWrappers();
    void factsFromForm_data();
    void factsFromForm();
    void formExportIsTheOpenedFormAsItStands();
    void aFormsOwnFactsInItsOwnLayoutGiveItsOwnExport();
    void siteTextIsTheTextOfTheCommandsStepByStep();
    void exportBytesEndEachLineWithCrLf();
};

void TestSiteText::siteText_data() {
    QTest::addColumn<QStringList>("layoutRows");
    QTest::addColumn<QStringList>("facts");
    QTest::addColumn<QString>("expected");
    // Whether typing the facts into the opened layout gives the same text.
    QTest::addColumn<bool>("sameAsTyped");

    QTest::newRow("fewer rows than 82, the layout's own texts unused")
        << QStringList{QStringLiteral("13|Auth.|AuthorName=|old|;"),
                       QStringLiteral("1|Comp.|CompanyName=|old|;"), QStringLiteral("2|Addr.|||")}
        << QStringList{QStringLiteral("1=Acme \"Tools\", Inc.")}
        << cutDownSiteOf({QStringLiteral("AuthorName=f13;"),
                      QStringLiteral("CompanyName=Acme \"Tools\", Inc.;"), QStringLiteral("f2")})
        << true;

    QStringList longLayout = fullLayoutRows();
    for (int key = 1; key <= 8; ++key)
        longLayout << QStringLiteral("%1|late|late%1=|own|!").arg(key);
    QStringList longExpected;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        longExpected << (key <= 8 ? QStringLiteral("late%1=f%1!").arg(key)
                                  : QStringLiteral("%1f%2;")
                                        .arg(FieldCatalogue::defaultText(key, BoxColumn::Before))
                                        .arg(key));
    QTest::newRow("more rows than 82: rows past 81 give the wrappers of their keys")
        << longLayout << QStringList() << previewOf(longExpected) << true;

    QTest::newRow("a key repeated: every row of it gets the last row's wrappers")
        << QStringList{QStringLiteral("7|x|A=|one|;"), QStringLiteral("1|x|C=||;"),
                       QStringLiteral("7|x|B=|two|.")}
        << QStringList()
        << cutDownSiteOf({QStringLiteral("B=f7."), QStringLiteral("C=f1;"), QStringLiteral("B=f7.")})
        << true;

    QTest::newRow("keys outside 1 to 81 keep their rows")
        << QStringList{QStringLiteral("0|x|z=|own0|;"), QStringLiteral("82|x|y=|own82|;"),
                       QStringLiteral("-3|x|m=|own-3|;"), QStringLiteral("$1F|x|h=|hex|;"),
                       QStringLiteral("2|x|b=|x|;")}
        << QStringList()
        << cutDownSiteOf({QStringLiteral("z=own0;"), QStringLiteral("y=own82;"),
                      QStringLiteral("m=own-3;"), QStringLiteral("h=f31;"),
                      QStringLiteral("b=f2;")})
        << true;

    // The transfers end at the empty key; Apply Layout fills the keyed rows after it all the
    // same, and those rows keep their own wrappers.
    QTest::newRow("an empty key in the middle")
        << QStringList{QStringLiteral("5|x|p=|own|;"), QStringLiteral("1|x|a=|x|;"),
                       QStringLiteral("|x|e=|own|;"),  QStringLiteral("2|x|b=|y|;"),
                       QStringLiteral("5|x|q=|own|!"), QStringLiteral("abc|x|n=|ownN|;")}
        << QStringList()
        << cutDownSiteOf({QStringLiteral("p=f5;"), QStringLiteral("a=f1;"), QStringLiteral("e=own;"),
                      QStringLiteral("b=f2;"), QStringLiteral("q=f5!"), QStringLiteral("n=ownN;")})
        << false;

    QTest::newRow("a multi-line Description")
        << QStringList{QStringLiteral("52|Descr.|Description=|old|;"), QStringLiteral("1|x|C=||;")}
        << QStringList{QStringLiteral("52=First paragraph.\r\n\r\nSecond, last.")}
        << cutDownSiteOf({QStringLiteral("Description=First paragraph.\n\nSecond, last.;"),
                      QStringLiteral("C=f1;")})
        << true;

    QTest::newRow("a Description ending in a line break leaves its after text alone")
        << QStringList{QStringLiteral("52|Descr.|Description=|old|;")}
        << QStringList{QStringLiteral("52=One line.\r\n")}
        << cutDownSiteOf({QStringLiteral("Description=One line.\n;")}) << true;

    const QString company = QString::fromUtf8("Zoë & Søn — 株式会社 😀\u00a0Ltd\u2028x");
    QTest::newRow("Unicode in facts and wrappers")
        << QStringList{QString::fromUtf8("1|Firma|Fïrmä=|old|»"),
                       QString::fromUtf8("3|x|🙂|old|\u00a0")}
        << QStringList{QStringLiteral("1=") + company, QString::fromUtf8("3=€")}
        << cutDownSiteOf({QString::fromUtf8("Fïrmä=") + company + QString::fromUtf8("»"),
                      QString::fromUtf8("🙂€\u00a0")})
        << true;
}

void TestSiteText::siteText() {
    QFETCH(QStringList, layoutRows);
    QFETCH(QStringList, facts);
    QFETCH(QString, expected);
    QFETCH(bool, sameAsTyped);
    const CellStore layout = formOf(layoutRows);
    const Facts theFacts = factsOf(facts);

    QCOMPARE(SiteText::previewText(layout, theFacts), expected);
    QByteArray bytes;
    for (const QString &line : expected.split(QLatin1Char('\n')))
        bytes += line.toUtf8() + "\r\n";
    QCOMPARE(SiteText::exportBytes(layout, theFacts), bytes);
    if (sameAsTyped)
        QCOMPARE(SiteText::previewText(layout, theFacts), typedIntoOpenedLayout(layout, theFacts));
    else
        QVERIFY(SiteText::previewText(layout, theFacts) != typedIntoOpenedLayout(layout, theFacts));
}

// The window takes the grid whole and runs GridToFields over its boxes.
void TestSiteText::applyLayoutLeavesTheTypedTextsAndTakesTheLayoutsWrappers() {
    PlainWindow window;
    window.open(formOf(fullLayoutRows()));
    window.type(1, QStringLiteral("typed, not yet in the grid"));
    window.boxes.setText(9, BoxColumn::Before, QStringLiteral("kept="));
    const PlainBoxes before = window.boxes;

    const CellStore layout =
        formOf({QStringLiteral("7|L7|A=|x|;"), QStringLiteral("1|L1|C=|x|."),
                QStringLiteral("7|L7|B=|y|!"), QStringLiteral("99|L99|Z=|z|?")});
    window.grid = SiteText::applyLayout(layout, Facts::fromTexts(window.boxes), window.boxes).grid;
    LineOrder::gridToFields(window.grid, window.boxes);

    // The layout's four rows, then the 79 lines it lacks, so that no line of the form is lost.
    QCOMPARE(window.grid.rowCount(), 5 + 79);
    QCOMPARE(window.grid.cell(GridColumn::Key, 5), QStringLiteral("2"));
    QCOMPARE(window.grid.cell(GridColumn::Label, 3), QStringLiteral("L7"));
    QCOMPARE(window.grid.cell(GridColumn::Text, 4), QStringLiteral("z"));
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        QCOMPARE(window.boxes.text(key, BoxColumn::Text), before.text(key, BoxColumn::Text));
    QCOMPARE(window.boxes.text(7, BoxColumn::Before), QStringLiteral("B="));
    QCOMPARE(window.boxes.text(7, BoxColumn::After), QStringLiteral("!"));
    QCOMPARE(window.boxes.text(1, BoxColumn::After), QStringLiteral("."));
    QCOMPARE(window.boxes.text(9, BoxColumn::Before), QStringLiteral("kept="));
    QCOMPARE(window.boxes.text(70, BoxColumn::Category), before.text(70, BoxColumn::Category));
}

void TestSiteText::factsFromForm_data() {
    QTest::addColumn<QStringList>("formRows");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    const QStringList repeated{QStringLiteral("7|x||first|"), QStringLiteral("7|x||last|")};
    QTest::newRow("the last row of a key") << repeated << 7 << QStringLiteral("last");
    QTest::newRow("a key in no row keeps its default")
        << repeated << 32 << FieldCatalogue::defaultText(32, BoxColumn::Text);
    const QStringList stopped{QStringLiteral("7|x||before the gap|"), QStringLiteral("|x||gap|"),
                              QStringLiteral("7|x||after the gap|"),
                              QStringLiteral("32|x||after the gap|")};
    QTest::newRow("rows after an empty key are not read")
        << stopped << 7 << QStringLiteral("before the gap");
    QTest::newRow("a key only after an empty key keeps its default")
        << stopped << 32 << FieldCatalogue::defaultText(32, BoxColumn::Text);
    QTest::newRow("the Description's breaks as its box gives them")
        << QStringList{QStringLiteral("52|x||a\nb\rc\r\nd|")} << 52
        << QStringLiteral("a\r\nb\r\nc\r\nd");
    QTest::newRow("an out-of-range key is no line")
        << QStringList{QStringLiteral("0|x||zero|"), QStringLiteral("82|x||big|")} << 1
        << QString();
}

// What the window's boxes hold after opening the form at start-up.
void TestSiteText::factsFromForm() {
    QFETCH(QStringList, formRows);
    QFETCH(int, key);
    QFETCH(QString, expected);
    const CellStore form = formOf(formRows);
    QStringList categories;
    for (int i = 0; i < FieldCatalogue::EditableCategoryCount; ++i)
        categories << QStringLiteral("Category %1").arg(i);

    const Facts facts = Facts::fromForm(form, categories);
    QCOMPARE(facts.text(key), expected);
    QCOMPARE(facts.categories(), categories);

    PlainWindow window;
    window.open(form);
    const auto keys = FieldCatalogue::editableCategoryKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        window.boxes.setText(keys[i], BoxColumn::Category, categories.at(int(i)));
    QCOMPARE(facts, Facts::fromTexts(window.boxes));
}

// Opening clears Modified, so the export shows each row as the file has it, a repeated key's
// rows with their own texts.
void TestSiteText::formExportIsTheOpenedFormAsItStands() {
    const CellStore form = formOf({QStringLiteral("7|x|A=|one|;"), QStringLiteral("7|x|B=|two|."),
                                   QStringLiteral("|x|e=|gap|;")});
    QByteArray expected = "A=one;\r\nB=two.\r\ne=gap;\r\n";
    for (int line = 4; line <= FieldCatalogue::LineCount; ++line)
        expected += "\r\n";
    QCOMPARE(SiteText::formExportBytes(form), expected);

    PlainWindow window;
    window.open(form);
    QCOMPARE(SiteText::formExportBytes(form), Preview::exportBytes(window.preview()));
}

void TestSiteText::aFormsOwnFactsInItsOwnLayoutGiveItsOwnExport() {
    QStringList rows = fullLayoutRows();
    rows.move(0, 40);
    rows[51] = QStringLiteral("52|Descr.|Description=|Two\r\nlines|;");
    const CellStore form = formOf(rows);
    const Facts facts = Facts::fromForm(form, QStringList());
    QCOMPARE(SiteText::exportBytes(form, facts), SiteText::formExportBytes(form));
    QVERIFY(SiteText::exportBytes(form, facts).contains("CompanyName=own 1;\r\n"));
}

// Layouts of every shape (no rows, a header alone, fewer or more rows than 82, empty keys, keys
// that are no line or no number, repeated keys) with facts and settings of every kind.
void TestSiteText::siteTextIsTheTextOfTheCommandsStepByStep() {
    constexpr int Rounds = 2000;
    QRandomGenerator random(20240611);
    int thrown = 0;
    for (int round = 0; round < Rounds; ++round) {
        CellStore layout;
        layout.setColumnCount(GridColumn::Count);
        const int rows = int(random.bounded(4) == 0 ? random.bounded(3) : random.bounded(110));
        layout.setRowCount(rows);
        for (int row = 0; row < rows; ++row) {
            layout.setCell(GridColumn::Key, row,
                           row == 0 ? QStringLiteral("Nr.") : randomKey(random));
            layout.setCell(GridColumn::Label, row, QStringLiteral("L"));
            // Now and then a row with fewer cells than the columns.
            if (random.bounded(20) == 0)
                continue;
            layout.setCell(GridColumn::Before, row, randomText(random));
            layout.setCell(GridColumn::Text, row, randomText(random));
            layout.setCell(GridColumn::After, row, randomText(random));
        }
        Facts facts = Facts::defaults();
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
            if (random.bounded(3) == 0)
                facts.setText(key, randomText(random));
            if (random.bounded(5) == 0)
                facts.setCategory(key, randomText(random));
        }
        SiteSettings settings;
        if (random.bounded(2) == 0) {
            settings.lines = int(random.bounded(3) == 0 ? 0 : 1 + random.bounded(81));
            settings.escape = SiteSettings::Escape(random.bounded(4));
            settings.breaks = SiteSettings::Breaks(random.bounded(3));
            for (int i = 0; i < 3; ++i) {
                settings.maxLength.insert(1 + int(random.bounded(81)), int(random.bounded(20)));
                const int key = 1 + int(random.bounded(81));
                if (!settings.required.contains(key))
                    settings.required << key;
            }
            std::sort(settings.required.begin(), settings.required.end());
        }

        std::optional<SiteText::Made> expected;
        QString expectedError;
        try {
            expected = stepByStep(layout, facts, settings);
        } catch (const ConvertError &error) {
            expectedError = error.message();
        }
        if (!expected) {
            ++thrown;
            try {
                SiteText::siteText(layout, facts, settings);
                QFAIL("no ConvertError");
            } catch (const ConvertError &error) {
                QCOMPARE(error.message(), expectedError);
            }
            continue;
        }
        const SiteText::Made made = SiteText::siteText(layout, facts, settings);
        QCOMPARE(made.text, expected->text);
        QCOMPARE(made.placeholders, expected->placeholders);
        QCOMPARE(made.checks, expected->checks);
        const SiteText::Made skipped =
            SiteText::siteText(layout, facts, settings, SiteText::Checks::Skip);
        QCOMPARE(skipped.text, expected->text);
        QCOMPARE(skipped.placeholders, expected->placeholders);
        QVERIFY(skipped.checks.isEmpty());
        QCOMPARE(SiteText::exportBytes(layout, facts, settings),
                 Preview::exportBytes(expected->text));

        // A grid's own text (an opened form) over its rows as they stand.
        const int lines = SiteText::siteLines(layout, settings);
        const SiteText::Made own = SiteText::make(layout, lines, facts, settings);
        const SiteText::Made ownExpected = madeStepByStep(layout, lines, facts, settings);
        QCOMPARE(own.text, ownExpected.text);
        QCOMPARE(own.placeholders, ownExpected.placeholders);
        QCOMPARE(own.checks, ownExpected.checks);
    }
    // Some layouts are refused for a key that is not a number, most are not.
    QVERIFY(thrown > 0);
    QVERIFY(thrown < Rounds / 2);
}

// Each line of the text in UTF-8 followed by CR LF, lone surrogates and all, as the lines
// encoded one by one give it.
void TestSiteText::exportBytesEndEachLineWithCrLf() {
    const QChar high(0xD800);
    const QChar low(0xDC00);
    const QStringList texts{QString(),
                            QStringLiteral("\n"),
                            QStringLiteral("\n\n"),
                            QStringLiteral("one\ntwo"),
                            QStringLiteral("ends\n"),
                            QString::fromUtf8("\xC3\xA4\n\xF0\x9F\x99\x82\n\xE2\x82\xAC"),
                            QString(high) + QLatin1Char('\n') + low + QLatin1Char('x'),
                            QLatin1String("a") + high,
                            QString(low),
                            QString(high) + low + QLatin1Char('\n'),
                            QStringLiteral("\r\r\n\n")};
    for (const QString &text : texts) {
        QByteArray lineByLine;
        for (const QString &line : text.split(QLatin1Char('\n')))
            lineByLine += line.toUtf8() + "\r\n";
        QCOMPARE(Preview::exportBytes(text), lineByLine);
    }
    QCOMPARE(Preview::exportBytes(QStringLiteral("a\nb")), QByteArray("a\r\nb\r\n"));
}

QTEST_GUILESS_MAIN(TestSiteText)
#include "tst_model_sitetext.moc"
