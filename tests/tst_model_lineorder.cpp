// The field catalogue and the transfers between the line boxes and the Line Order grid, on plain
// data: a map of box texts and a cell store.
#include "model/CellStore.h"
#include "model/LineOrder.h"
#include "platform/Errors.h"
#include "tests/PreviewTexts.h"

#include <QMap>
#include <QtTest>

using namespace velmora;

namespace {

// The texts of the 81 lines, starting with the defaults of the catalogue.
struct PlainBoxes : LineTexts {
    // Starts from a copy of the defaults, so a text that differs from the default after a transfer
    // must have come from the grid.
    PlainBoxes() : LineTexts(LineTexts::defaults()) {}
};

// Sets the size first, then lets initLineOrder write the header row, the keys and the labels. The
// before, text and after columns are still empty afterwards; a test fills them with fieldsToGrid
// or by hand.
CellStore freshGrid(const LineTexts &boxes) {
    CellStore grid;
    grid.setColumnCount(GridColumn::Count);
    grid.setRowCount(LineOrder::GridRows);
    LineOrder::initLineOrder(grid, boxes);
    return grid;
}

} // namespace

// Grid row 0 holds the headings and rows 1 to 81 hold one line each. The number in a row's Key
// cell, not the row's position, says which boxes belong to it, and many of the tests move rows or
// spoil keys to hold the transfers to that rule.
class TestLineOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogueBoxNames_data();
    void catalogueBoxNames();
    void catalogueDefaults();
    void editableCategoryOrder();
    void initLineOrderWritesHeaderKeysAndLabels();
    void fieldsToGridRoutesByKey();
    void roundTripWithReorderedRows();
    void walkStopsAtEmptyKeyAndSkipsOutOfRange_data();
    void walkStopsAtEmptyKeyAndSkipsOutOfRange();
    void repeatedKey();
    void badKeyStopsWithEarlierWritesKept();
    void descriptionKeepsLineBreaks();
    void previewFollowsGridOrder();
    void previewReadsRowsBeyondRowCount();
    void exportBytes_data();
    void exportBytes();
};

// A box name is made of three pairs of digits: page, row on the page and column, where 00 is the
// category, 01 the before text, 02 the text and 03 the after text. Key 33 is page 3, row 9, so its
// text box is Edit_030902.
void TestLineOrder::catalogueBoxNames_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::newRow("1") << 1 << QStringLiteral("Edit_010100")
                       << QStringLiteral("Edit_010101")
                       << QStringLiteral("Edit_010102")
                       << QStringLiteral("Edit_010103");
    QTest::newRow("33") << 33 << QStringLiteral("Edit_030900")
                        << QStringLiteral("Edit_030901")
                        << QStringLiteral("Edit_030902")
                        << QStringLiteral("Edit_030903");
    // The text box of key 52 has the prefix RichEdit, while the other three boxes of that line
    // keep Edit.
    QTest::newRow("52") << 52 << QStringLiteral("Edit_050400")
                        << QStringLiteral("Edit_050401")
                        << QStringLiteral("RichEdit_050402")
                        << QStringLiteral("Edit_050403");
    QTest::newRow("70") << 70 << QStringLiteral("Edit_070100")
                        << QStringLiteral("Edit_070101")
                        << QStringLiteral("Edit_070102")
                        << QStringLiteral("Edit_070103");
    QTest::newRow("81") << 81 << QStringLiteral("Edit_071200")
                        << QStringLiteral("Edit_071201")
                        << QStringLiteral("Edit_071202")
                        << QStringLiteral("Edit_071203");
}

void TestLineOrder::catalogueBoxNames() {
    QFETCH(int, key);
    QFETCH(QString, category);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QCOMPARE(FieldCatalogue::boxName(key, BoxColumn::Category), category);
    QCOMPARE(FieldCatalogue::boxName(key, BoxColumn::Before), before);
    QCOMPARE(FieldCatalogue::boxName(key, BoxColumn::Text), text);
    QCOMPARE(FieldCatalogue::boxName(key, BoxColumn::After), after);
}

// Goes over all pages and rows, both counted from 1, and checks that keyAt and line agree in both
// directions. Since each line must name its own page and row, no two places can share a key, and
// the total then shows that the pages together hold exactly LineCount lines.
void TestLineOrder::catalogueDefaults() {
    int keysChecked = 0;
    for (int page = 1; page <= FieldCatalogue::PageCount; ++page) {
        for (int row = 1; row <= FieldCatalogue::page(page).rows; ++row) {
            const int key = FieldCatalogue::keyAt(page, row);
            const Line &line = FieldCatalogue::line(key);
            QCOMPARE(line.key, key);
            QCOMPARE(line.page, page);
            QCOMPARE(line.row, row);
            QCOMPARE(FieldCatalogue::defaultText(key, BoxColumn::After), QStringLiteral(";"));
            ++keysChecked;
        }
    }
    QCOMPARE(keysChecked, FieldCatalogue::LineCount);
    QCOMPARE(FieldCatalogue::defaultText(32, BoxColumn::Text), QStringLiteral("Never expires"));
    // These lines have no default before text. While their text is empty too, the preview shows
    // nothing of them but the after text.
    for (int key : {24, 36, 47, 48, 54, 55, 56, 57, 58, 81})
        QVERIFY(FieldCatalogue::defaultText(key, BoxColumn::Before).isEmpty());
    // Keys 47 and 48 share a label, so a label cannot identify a line. The blank at the end of
    // "Aut. " is part of the label.
    QCOMPARE(FieldCatalogue::fixedGridLabel(47), QStringLiteral("URL"));
    QCOMPARE(FieldCatalogue::fixedGridLabel(48), QStringLiteral("URL"));
    QCOMPARE(FieldCatalogue::fixedGridLabel(24), QStringLiteral("Aut. "));
    QCOMPARE(FieldCatalogue::fixedGridLabel(36), QStringLiteral("App."));
    QCOMPARE(FieldCatalogue::fixedGridLabel(1), QStringLiteral("Comp. Name"));
    // The category and the grid label of a line are separate texts: key 1 has the category "Name"
    // but the label "Comp. Name". The category is a narrow string and is converted before the
    // comparison.
    QCOMPARE(QString::fromLatin1(FieldCatalogue::line(1).category), QStringLiteral("Name"));
}

void TestLineOrder::editableCategoryOrder() {
    // The category file's order: the boxes of pages 6 and 7, row by row.
    QStringList names;
    for (int key : FieldCatalogue::editableCategoryKeys())
        names << FieldCatalogue::boxName(key, BoxColumn::Category);
    // Two pages of twelve rows each: index 11 is the last box of page 6 and index 12 the first of
    // page 7.
    QCOMPARE(names.size(), 24);
    QCOMPARE(names.first(), QStringLiteral("Edit_060100"));
    QCOMPARE(names.at(11), QStringLiteral("Edit_061200"));
    QCOMPARE(names.at(12), QStringLiteral("Edit_070100"));
    QCOMPARE(names.last(), QStringLiteral("Edit_071200"));
}

void TestLineOrder::initLineOrderWritesHeaderKeysAndLabels() {
    PlainBoxes boxes;
    boxes.setText(58, BoxColumn(0), QStringLiteral("License"));
    boxes.setText(81, BoxColumn(0), QStringLiteral("Last one"));
    CellStore grid;
    grid.setColumnCount(5);
    grid.setRowCount(82);
    // Written before the call, to show that initLineOrder does not clear the columns it does not
    // fill.
    grid.setCell(GridColumn::Text, 5, QStringLiteral("kept"));
    LineOrder::initLineOrder(grid, boxes);

    const QStringList header = {QStringLiteral("Nr."), QStringLiteral(""),
                                QStringLiteral("Before Text"), QStringLiteral("TEXT"),
                                QStringLiteral("After Text")};
    for (int c = 0; c < 5; ++c)
        QCOMPARE(grid.cell(c, 0), header[c]);
    // Keys are kept as decimal text, and at the start each row's key equals its row number.
    for (int row = 1; row <= 81; ++row)
        QCOMPARE(grid.cell(GridColumn::Key, row), QString::number(row));
    QCOMPARE(grid.cell(GridColumn::Label, 1), QStringLiteral("Comp. Name"));
    QCOMPARE(grid.cell(GridColumn::Label, 58), QStringLiteral("License"));
    QCOMPARE(grid.cell(GridColumn::Label, 70), QStringLiteral("???"));
    QCOMPARE(grid.cell(GridColumn::Label, 81), QStringLiteral("Last one"));
    // Columns 2 to 4 and the row count stay as they were.
    QCOMPARE(grid.cell(GridColumn::Text, 5), QStringLiteral("kept"));
    QCOMPARE(grid.rowCount(), 82);
}

void TestLineOrder::fieldsToGridRoutesByKey() {
    PlainBoxes boxes;
    CellStore grid = freshGrid(boxes);
    // The boxes change after the grid was made, so the new texts can reach it only through
    // fieldsToGrid.
    boxes.setText(1, BoxColumn::Text, QStringLiteral("Acme"));
    boxes.setText(67, BoxColumn::Before, QStringLiteral("Before67="));
    grid.moveRow(1, 5); // key 1 now stands in row 5, keys 2 to 5 in rows 1 to 4
    QCOMPARE(grid.cell(GridColumn::Key, 5), QStringLiteral("1"));
    QCOMPARE(grid.cell(GridColumn::Key, 1), QStringLiteral("2"));

    // Each row is filled from the boxes its key names. Row 5 gets the texts of key 1 and row 1
    // those of key 2, while row 67 lies outside the move and still has key 67.
    LineOrder::fieldsToGrid(boxes, grid);
    QCOMPARE(grid.cell(GridColumn::Before, 5), QStringLiteral("CompanyName="));
    QCOMPARE(grid.cell(GridColumn::Text, 5), QStringLiteral("Acme"));
    QCOMPARE(grid.cell(GridColumn::After, 5), QStringLiteral(";"));
    QCOMPARE(grid.cell(GridColumn::Before, 1), QStringLiteral("CompanyShortName="));
    QCOMPARE(grid.cell(GridColumn::Before, 67), QStringLiteral("Before67="));
    QCOMPARE(grid.cell(GridColumn::Text, 32), QStringLiteral("Never expires"));
    // Keys and labels are not touched.
    QCOMPARE(grid.cell(GridColumn::Label, 5), QStringLiteral("Comp. Name"));
}

void TestLineOrder::roundTripWithReorderedRows() {
    PlainBoxes boxes;
    for (int key = 1; key <= 81; ++key)
        boxes.setText(key, BoxColumn::Text, QStringLiteral("text %1").arg(key));
    CellStore grid = freshGrid(boxes);
    grid.moveRow(1, 5);
    // The moves add up: after the first the keys run 2, 3, 4, 5, 1, 6, and after the second 2, 80,
    // 3, 4, 5, 1, 6, so key 1 ends in row 6.
    grid.moveRow(80, 2);
    LineOrder::fieldsToGrid(boxes, grid);

    // The copy starts with the same default before and after texts as the source, so it is the
    // numbered texts that prove the transfer; the other two columns show that nothing was mixed up
    // on the way.
    PlainBoxes copy;
    LineOrder::gridToFields(grid, copy);
    for (int key = 1; key <= 81; ++key) {
        for (BoxColumn c : {BoxColumn::Before, BoxColumn::Text, BoxColumn::After})
            QCOMPARE(copy.text(key, c), boxes.text(key, c));
    }
}

// An empty key ends the walk, so nothing from that row on is transferred. A number outside 1 to 81
// makes the walk skip that one row and go on to the last.
void TestLineOrder::walkStopsAtEmptyKeyAndSkipsOutOfRange_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("lastKeyTransferred");
    QTest::newRow("empty key in row 10") << 10 << QStringLiteral("") << 9;
    QTest::newRow("key 0") << 10 << QStringLiteral("0") << 81;
    QTest::newRow("key 99") << 10 << QStringLiteral("99") << 81;
    QTest::newRow("key -3") << 10 << QStringLiteral("-3") << 81;
}

void TestLineOrder::walkStopsAtEmptyKeyAndSkipsOutOfRange() {
    QFETCH(int, row);
    QFETCH(QString, key);
    QFETCH(int, lastKeyTransferred);
    PlainBoxes boxes;
    CellStore grid = freshGrid(boxes);
    for (int r = 1; r <= 81; ++r)
        grid.setCell(GridColumn::Text, r, QStringLiteral("grid %1").arg(r));
    // The key is replaced after the texts were written, so every row has a text to give and only
    // the key decides whether it is taken.
    grid.setCell(GridColumn::Key, row, key);

    PlainBoxes target;
    LineOrder::gridToFields(grid, target);
    for (int k = 1; k <= 81; ++k) {
        // Key 10 is never transferred, because no row carries it any more. With the empty key the
        // limit is 9, so keys 11 to 81 keep their defaults as well.
        const bool transferred = k != row && k <= lastKeyTransferred;
        QCOMPARE(target.text(k, BoxColumn::Text),
                 transferred ? QStringLiteral("grid %1").arg(k)
                             : FieldCatalogue::defaultText(k, BoxColumn::Text));
    }

    // FieldsToGrid walks the rows the same way.
    CellStore copy = grid;
    // Keys 9 and 11 stand just before and just after the changed row 10: the first must arrive in
    // every case, the second only if the walk goes on.
    boxes.setText(9, BoxColumn::Text, QStringLiteral("nine"));
    boxes.setText(11, BoxColumn::Text, QStringLiteral("eleven"));
    LineOrder::fieldsToGrid(boxes, copy);
    QCOMPARE(copy.cell(GridColumn::Text, 9), QStringLiteral("nine"));
    QCOMPARE(copy.cell(GridColumn::Text, 11),
             lastKeyTransferred >= 11 ? QStringLiteral("eleven") : QStringLiteral("grid 11"));
    // The changed row belongs to no line, so its own text stays as it was, whether the walk
    // stopped there or skipped it.
    QCOMPARE(copy.cell(GridColumn::Text, row), QStringLiteral("grid %1").arg(row));
}

void TestLineOrder::repeatedKey() {
    PlainBoxes boxes;
    CellStore grid = freshGrid(boxes);
    // Rows 7 and 20 now both carry key 7, and no row carries key 20.
    grid.setCell(GridColumn::Key, 20, QStringLiteral("7"));
    grid.setCell(GridColumn::Text, 7, QStringLiteral("upper"));
    grid.setCell(GridColumn::Text, 20, QStringLiteral("lower"));
    PlainBoxes target;
    LineOrder::gridToFields(grid, target);
    // Rows are read from top to bottom, so the lower one overwrites what the upper one wrote.
    QCOMPARE(target.text(7, BoxColumn::Text), QStringLiteral("lower"));

    boxes.setText(7, BoxColumn::Text, QStringLiteral("seven"));
    LineOrder::fieldsToGrid(boxes, grid);
    QCOMPARE(grid.cell(GridColumn::Text, 7), QStringLiteral("seven"));
    QCOMPARE(grid.cell(GridColumn::Text, 20), QStringLiteral("seven"));
}

void TestLineOrder::badKeyStopsWithEarlierWritesKept() {
    PlainBoxes boxes;
    CellStore grid = freshGrid(boxes);
    // Letters are neither an empty key nor a number out of range: they raise ConvertError instead
    // of ending the walk or skipping the row.
    grid.setCell(GridColumn::Key, 4, QStringLiteral("abc"));
    for (int r = 1; r <= 81; ++r)
        grid.setCell(GridColumn::Before, r, QStringLiteral("b%1").arg(r));

    PlainBoxes target;
    try {
        LineOrder::gridToFields(grid, target);
        QFAIL("a key of letters must raise the conversion error");
    } catch (const ConvertError &e) {
        QCOMPARE(e.message(), QStringLiteral("'abc' is not a valid integer value"));
    }
    // Rows 1 to 3 of the first pass were written; nothing after that.
    QCOMPARE(target.text(3, BoxColumn::Before), QStringLiteral("b3"));
    // Row 5 comes after the bad key, so its box still has the default. The boxes written before
    // the error are not put back.
    QCOMPARE(target.text(5, BoxColumn::Before), FieldCatalogue::defaultText(5, BoxColumn::Before));
    QCOMPARE(target.text(1, BoxColumn::Before), QStringLiteral("b1"));
    QCOMPARE(target.text(4, BoxColumn::Before), FieldCatalogue::defaultText(4, BoxColumn::Before));
}

void TestLineOrder::descriptionKeepsLineBreaks() {
    PlainBoxes boxes;
    CellStore grid = freshGrid(boxes);
    const QString twoParagraphs = QStringLiteral("First paragraph.\r\nSecond paragraph.");
    boxes.setText(52, BoxColumn::Text, twoParagraphs);
    LineOrder::fieldsToGrid(boxes, grid);
    // The grid cell keeps the CR and LF as they are; the text is split only when the preview is
    // made.
    QCOMPARE(grid.cell(GridColumn::Text, 52), twoParagraphs);

    const QStringList lines = Preview::lines(grid);
    // 81 lines and one more for the second paragraph. The before text joins the first piece and
    // the after text the last one, so the semicolon stands after "Second paragraph.".
    QCOMPARE(lines.size(), 82);
    QCOMPARE(lines.at(51), QStringLiteral("AppDescription=First paragraph."));
    QCOMPARE(lines.at(52), QStringLiteral("Second paragraph.;"));

    // A lone CR, a lone LF and a paragraph separator each start a new line too.
    grid.setCell(GridColumn::Text, 1, QStringLiteral("a\rb\nc") + QChar::ParagraphSeparator +
                                          QStringLiteral("d"));
    const QStringList split = Preview::lines(grid);
    QCOMPARE(split.size(), 85);
    QCOMPARE(split.mid(0, 4), QStringList({QStringLiteral("CompanyName=a"), QStringLiteral("b"),
                                           QStringLiteral("c"), QStringLiteral("d;")}));
}

void TestLineOrder::previewFollowsGridOrder() {
    PlainBoxes boxes;
    boxes.setText(1, BoxColumn::Text, QStringLiteral("Acme"));
    CellStore grid = freshGrid(boxes);
    grid.moveRow(1, 5);
    LineOrder::fieldsToGrid(boxes, grid);
    const QStringList lines = Preview::lines(grid);
    QCOMPARE(lines.size(), 81);
    // The list leaves out the header row, so index 4 is grid row 5, where key 1 now stands. Index
    // 0 is key 2, whose text is empty.
    QCOMPARE(lines.at(4), QStringLiteral("CompanyName=Acme;"));
    QCOMPARE(lines.at(0), QStringLiteral("CompanyShortName=;"));
    // A line with an empty text still joins its before and after texts.
    QCOMPARE(lines.at(23), QStringLiteral(";"));
}

void TestLineOrder::previewReadsRowsBeyondRowCount() {
    CellStore grid;
    grid.setColumnCount(5);
    grid.setRowCount(82);
    // This grid never got any keys, so the preview has to read row by row without looking at them.
    grid.setCell(GridColumn::Text, 70, QStringLiteral("of an earlier form"));
    grid.setRowCount(3);
    // Rows dropped from the grid are read as empty; a cell written past the count is read.
    grid.setCell(GridColumn::Text, 75, QStringLiteral("written past the count"));
    const QStringList lines = Preview::lines(grid);
    // There are 81 lines although the row count is 3. Index 69 is row 70, dropped and therefore
    // empty; index 74 is row 75, written after the drop and therefore shown.
    QCOMPARE(lines.size(), 81);
    QCOMPARE(lines.at(69), QString());
    QCOMPARE(lines.at(74), QStringLiteral("written past the count"));
    QVERIFY(lines.at(80).isEmpty());
}

void TestLineOrder::exportBytes_data() {
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("81 empty lines")
        << QString(80, QLatin1Char('\n')) << QByteArray("\r\n").repeated(81);
    // The last line gets a CR LF too, although the preview text has no break after it.
    QTest::newRow("two lines") << QStringLiteral("a=1;\nb;") << QByteArray("a=1;\r\nb;\r\n");
    // The accented letter becomes the two bytes C3 A9, and no byte order mark is put in front.
    QTest::newRow("non-ASCII in UTF-8")
        << QStringLiteral("Caf\u00e9;") << QByteArray("Caf\xc3\xa9;\r\n");
}

void TestLineOrder::exportBytes() {
    QFETCH(QString, preview);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Preview::exportBytes(preview), bytes);
}

// The tests work on plain data without windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestLineOrder)
#include "tst_model_lineorder.moc"
