/*
 * Checks how form files are read, refused and written, by passing bytes through FormFile and
 * TextFile and comparing the cells, bytes, error messages and files that result. Grid-level tests
 * call read and write on a CellStore in memory. File-level tests use a fresh temporary folder with
 * readForm, save and the TextFile calls. Most tests are driven by tables: a slot ending in _data
 * lists the cases and the slot of the same name runs once for each. Each test builds its own grids
 * and folders, so the tests share no state and can run in any order or alone.
 */
#include "model/CellStore.h"
#include "platform/Errors.h"
#include "storage/FormFile.h"
#include "storage/TextFile.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/FileSizeLimit.h"
#include "tests/ReadOutcome.h"
#include "tests/TestFiles.h"

using namespace velmora;
using velmora::testing::putFile;
using velmora::testing::readBack;
using velmora::testing::readOutcome;

namespace {

// Goes by the column count, so a cell stored past the last column never shows up here. Tests that
// care about such cells ask for them directly with cell().
QStringList cellsOf(const CellStore &grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c)
        cells << grid.cell(c, row);
    return cells;
}

// Comparing two of these lists compares the row and column counts as well as the texts, since a
// missing row or cell changes the length of a list.
QList<QStringList> rowsOf(const CellStore &grid) {
    QList<QStringList> rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        rows << cellsOf(grid, r);
    return rows;
}

// A grid that is not the Line Order's store: the reader fills it a cell at a time.
class MapGrid : public GridCells {
public:
    int columnCount() const override { return m_columns; }
    int rowCount() const override { return m_rows; }
    // The counts are bare numbers, apart from the cells: lowering one drops no text and raising
    // one creates none. A cell outside the counts can be set and read back, which readsIntoAnyGrid
    // needs because it sets a cell before there are rows.
    void setColumnCount(int count) override { m_columns = count; }
    void setRowCount(int count) override { m_rows = count; }
    // A cell that was never set comes back as a null string, which compares equal to an empty one.
    QString cell(int column, int row) const override { return m_cells.value({column, row}); }
    void setCell(int column, int row, const QString &text) override {
        // The key is column first, then row, in the same order as the arguments. Swapping them in
        // only one of the two accessors would transpose the grid.
        m_cells[{column, row}] = text;
    }

private:
    int m_columns = 0;
    int m_rows = 0;
    QMap<QPair<int, int>, QString> m_cells;
};

} // namespace

// Qt Test finds the tests by their being private slots. Renaming one slot of a table-driven pair
// without the other leaves QFETCH with no data to fetch.
class TestFormFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsItems_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("blanks around commas")
            << QByteArray("a, b ,\"c\"")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        // A comma ends an item and does not open the next one. In "a,," the first comma ends "a"
        // and the second ends an empty item, which makes two items and not three.
        QTest::newRow("empty between commas")
            << QByteArray("a,,") << QStringList{QStringLiteral("a"), QStringLiteral("")};
        QTest::newRow("empty before comma")
            << QByteArray(",a") << QStringList{QStringLiteral(""), QStringLiteral("a")};
        // The closing quote ends the item by itself, with no comma needed, so the letters right
        // after it begin a second, plain item.
        QTest::newRow("text after closing quote")
            << QByteArray("\"ab\"cd") << QStringList{QStringLiteral("ab"), QStringLiteral("cd")};
        // An item whose closing quote is missing loses its last character, as if that character
        // stood where the quote belongs: "abc after an opening quote gives "ab".
        QTest::newRow("no closing quote")
            << QByteArray("\"abc") << QStringList{QStringLiteral("ab")};
        // Inside quotes a doubled quote stands for one quote. After the comma the same two
        // characters open and close an empty item, so the meaning depends on whether an item is
        // already open.
        QTest::newRow("doubled quotes") << QByteArray("\"x\"\"y\",\"\"")
                                        << QStringList{QStringLiteral("x\"y"), QStringLiteral("")};
        QTest::newRow("empty quoted") << QByteArray("\"\"") << QStringList{QStringLiteral("")};
        // Outside quotes a space or a tab separates items just as a comma does, so three items
        // come from a line without a comma.
        QTest::newRow("blank ends plain item")
            << QByteArray("a b\tc")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        // Blanks before the opening quote and after the closing one belong to no item; those
        // between the quotes are kept, and the comma there does not split.
        QTest::newRow("blanks inside quotes")
            << QByteArray("  \" a, b \" ") << QStringList{QStringLiteral(" a, b ")};
        QTest::newRow("trailing comma") << QByteArray("a,") << QStringList{QStringLiteral("a")};
        // With nothing after the opening quote there is no last character to drop, but the item
        // still counts and is empty.
        QTest::newRow("lone quote")
            << QByteArray("x,\"") << QStringList{QStringLiteral("x"), QStringLiteral("")};
        // Both rules at once: the pair turns into one quote, then the unclosed item loses its last
        // character, so a, quote, b, c becomes a, quote, b.
        QTest::newRow("unclosed with pair")
            << QByteArray("\"a\"\"bc") << QStringList{QStringLiteral("a\"b")};
        // The last character here takes two bytes in UTF-8. Dropping only one byte would leave
        // half a character behind the "x".
        QTest::newRow("unclosed loses a whole letter")
            << QByteArray("\"x\xc3\xa9") << QStringList{QStringLiteral("x")};
        // A quote opens a quoted item only where an item starts; in the middle of a plain item it
        // is ordinary text.
        QTest::newRow("quote inside plain item")
            << QByteArray("a\"b,c") << QStringList{QStringLiteral("a\"b"), QStringLiteral("c")};
        // The mark that opens a file is no text; one at the start of a later item is.
        QTest::newRow("byte-order mark")
            << QByteArray("\xef\xbb\xbf\"a\",\"\xef\xbb\xbf\xef\xbb\xbf\xc3\xa9\"")
            << QStringList{QStringLiteral("a"), QStringLiteral("\uFEFF\uFEFF\u00E9")};
    }
    void splitsItems() {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, items);
        CellStore grid;
        // The grid starts with no columns, and the read sets the count from the first line.
        // Comparing the cells below therefore also checks how many items were found.
        FormFile::read(line, grid);
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(cellsOf(grid, 0), items);
    }

    void lineWithoutItemsLeavesGrid_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("blanks only") << QByteArray(" \t ");
        // The first line decides: it has no items, so the second line is not read either, though
        // it holds two good ones.
        QTest::newRow("empty first line") << QByteArray("\r\n\"a\",\"b\"\r\n");
        // The length of 6 is given because a QByteArray made from a bare literal stops at the
        // first NUL and would be empty here, repeating the first case.
        QTest::newRow("NUL first") << QByteArray("\0\"a\"\r\n", 6);
    }
    void lineWithoutItemsLeavesGrid() {
        QFETCH(QByteArray, bytes);
        CellStore grid;
        // The counts and the cell start out filled, so a read that cleared or resized the grid
        // before finding items would show.
        grid.setColumnCount(5);
        grid.setRowCount(82);
        grid.setCell(3, 10, QStringLiteral("kept"));
        FormFile::read(bytes, grid);
        QCOMPARE(grid.columnCount(), 5);
        QCOMPARE(grid.rowCount(), 82);
        QCOMPARE(grid.cell(3, 10), QStringLiteral("kept"));
    }

    void splitsLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("firstCells");
        QTest::newRow("CR LF once")
            << QByteArray("a\r\nb\r\n") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("CR and LF alone")
            << QByteArray("a\rb\nc")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        // Only CR followed by LF counts as one line end. In the other order LF ends the first line
        // and CR ends an empty second one, so "b" lands in the third row.
        QTest::newRow("LF CR twice")
            << QByteArray("a\n\rb")
            << QStringList{QStringLiteral("a"), QStringLiteral(""), QStringLiteral("b")};
        // The first CR ends "a", then CR LF together end an empty line: three rows, not two or
        // four.
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb")
                                  << QStringList{QStringLiteral("a"), QStringLiteral(""),
                                                 QStringLiteral("b")};
        QTest::newRow("last line without end")
            << QByteArray("a\r\nb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // A line end closes the line before it and does not start a new one. One LF after "a"
        // gives one row, while the two LFs of the next case give a second, empty row.
        QTest::newRow("no line added at the end")
            << QByteArray("a\n") << QStringList{QStringLiteral("a")};
        QTest::newRow("empty last line")
            << QByteArray("a\n\n") << QStringList{QStringLiteral("a"), QStringLiteral("")};
        // The explicit length of 10 carries the bytes after the NUL into the array. The row "c"
        // there must not appear, since reading stops at the NUL.
        QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0\r\nc\r\n", 10)
                                           << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    }
    void splitsLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, firstCells);
        CellStore grid;
        FormFile::read(bytes, grid);
        // Only the first cell of each row is gathered, so the comparison shows where the lines
        // were split and how many there are.
        QStringList firsts;
        for (int r = 0; r < grid.rowCount(); ++r)
            firsts << grid.cell(0, r);
        QCOMPARE(firsts, firstCells);
    }

    void countsFollowTheFile() {
        CellStore grid;
        grid.setColumnCount(5);
        grid.setRowCount(82);
        // Row 1 is filled for seven columns though the grid has five, which puts "old5" and "old6"
        // past the column count.
        for (int c = 0; c < 7; ++c)
            grid.setCell(c, 1, QStringLiteral("old%1").arg(c));
        // The lines have five, two and seven items. The first line alone fixes the column count at
        // 5, and the number of lines brings the row count down from 82 to 3.
        FormFile::read("1,2,3,4,5\r\n\"x\",\"y\"\r\na,b,c,d,e,f,g\r\n", grid);
        QCOMPARE(grid.columnCount(), 5);
        QCOMPARE(grid.rowCount(), 3);
        // Fewer items keep the old cells; extra items are dropped.
        QCOMPARE(cellsOf(grid, 1),
                 (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("old2"),
                              QStringLiteral("old3"), QStringLiteral("old4")}));
        QCOMPARE(cellsOf(grid, 2),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("e")}));
        // The sixth item of the last line, "f", was dropped and not stored out of sight past the
        // column count.
        QCOMPARE(grid.cell(5, 2), QString());
        // The read does not clean up outside the counts either: this cell keeps the text it had
        // before.
        QCOMPARE(grid.cell(6, 1), QStringLiteral("old6"));
    }

    void writesQuotedItems_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QByteArray>("item");
        QTest::newRow("empty") << QStringLiteral("") << QByteArray("\"\"");
        QTest::newRow("Nr.") << QStringLiteral("Nr.") << QByteArray("\"Nr.\"");
        // One quote is doubled to two, and the item's own opening and closing quotes make four.
        QTest::newRow("one quote") << QStringLiteral("\"") << QByteArray("\"\"\"\"");
        // Only quotes are changed on writing. Commas, semicolons, equals signs and outer blanks go
        // out as they are, because the quotes around the item protect them.
        QTest::newRow("left alone") << QStringLiteral(" a,b;c=d ") << QByteArray("\" a,b;c=d \"");
        // The literal is split before the "e" because a hex escape takes in as many hex digits as
        // follow, and "e" is one of them.
        QTest::newRow("UTF-8") << QString::fromUtf8("Größe €")
                               << QByteArray("\"Gr\xc3\xb6\xc3\x9f"
                                             "e \xe2\x82\xac\"");
        // Cells of Latin-1 characters only are kept a byte each and written from those bytes;
        // eight plain bytes go at a time, so quotes and wide characters sit on both sides of
        // such a run.
        QTest::newRow("Latin-1") << QString::fromUtf8("café \"ÿ\" Größe")
                                 << QByteArray("\"caf\xc3\xa9 \"\"\xc3\xbf\"\" Gr\xc3\xb6\xc3\x9f"
                                               "e\"");
        // The stretches between quotes are 8, 8 and 9 characters long, so a quote comes right
        // after a full run of eight, and the last stretch is one run plus a single byte.
        QTest::newRow("long ASCII") << QStringLiteral("12345678\"abcdefgh\"\"ijklmnopq")
                                    << QByteArray("\"12345678\"\"abcdefgh\"\"\"\"ijklmnopq\"");
        // Seven plain letters come before the first wide character, so it is the last of the first
        // eight. After it come exactly eight plain letters and another wide one. Each wide
        // character turns into two bytes.
        QTest::newRow("Latin-1 run") << QString::fromUtf8("abcdefg\u00A0hijklmno\u00FF")
                                     << QByteArray("\"abcdefg\xc2\xa0hijklmno\xc3\xbf\"");
        // A NUL inside a cell is written like other text. The length of 3 keeps it and the closing
        // quote in the expected bytes.
        QTest::newRow("NUL") << QString(QChar(0)) << QByteArray("\"\0\"", 3);
        // The emoji is two UTF-16 units in the string but must come out as one character of four
        // bytes, with the quotes on both sides of it still doubled.
        QTest::newRow("pair") << QString::fromUtf8("a\"😀\"")
                              << QByteArray("\"a\"\"\xf0\x9f\x98\x80\"\"\"");
        // Half of a surrogate pair has no UTF-8 form, so the replacement character U+FFFD is
        // written for it. The quote that follows must not be taken for the other half: it is still
        // doubled.
        QTest::newRow("lone high half")
            << QString(QChar(0xD800)) + QStringLiteral("\"") << QByteArray("\"\xef\xbf\xbd\"\"\"");
        // The other half of a pair, this time as the last unit of the cell, where nothing follows
        // that could be examined with it.
        QTest::newRow("lone low half at end")
            << QStringLiteral("x") + QString(QChar(0xDC00)) << QByteArray("\"x\xef\xbf\xbd\"");
    }
    void writesQuotedItems() {
        QFETCH(QString, cell);
        QFETCH(QByteArray, item);
        CellStore grid;
        grid.setColumnCount(1);
        grid.setRowCount(1);
        grid.setCell(0, 0, cell);
        // The last row gets its CR LF too, so a grid of one cell gives the item plus a line end.
        QCOMPARE(FormFile::write(grid), item + "\r\n");
        // Another grid's cells, taken as strings, give the same bytes.
        MapGrid other;
        other.setColumnCount(1);
        other.setRowCount(1);
        other.setCell(0, 0, cell);
        QCOMPARE(FormFile::write(other), item + "\r\n");
    }

    // The writer goes by the counts and not by which cells exist: two cells are set, yet three
    // rows of three items come out.
    void writesCellsNeverWrittenAsEmpty() {
        CellStore grid;
        grid.setColumnCount(3);
        grid.setRowCount(3);
        grid.setCell(0, 0, QStringLiteral("a"));
        grid.setCell(1, 2, QString::fromUtf8("€"));
        QCOMPARE(FormFile::write(grid), QByteArray("\"a\",\"\",\"\"\r\n"
                                                   "\"\",\"\",\"\"\r\n"
                                                   "\"\",\"\xe2\x82\xac\",\"\"\r\n"));
    }

    void writesWorkedExample() {
        CellStore grid;
        grid.setColumnCount(5);
        grid.setRowCount(2);
        const QStringList header{QStringLiteral("Nr."), QStringLiteral(""),
                                 QStringLiteral("Before Text"), QStringLiteral("TEXT"),
                                 QStringLiteral("After Text")};
        // The fourth text holds both quotes and a comma: the quotes are doubled, and the comma
        // stays inside the item without splitting it.
        const QStringList line{QStringLiteral("1"), QStringLiteral("Comp. Name"),
                               QStringLiteral("CompanyName="),
                               QStringLiteral("Acme \"Tools\", Inc."), QStringLiteral(";")};
        for (int c = 0; c < 5; ++c) {
            grid.setCell(c, 0, header[c]);
            grid.setCell(c, 1, line[c]);
        }
        // Rows count from 0, so with two rows this cell lies just past the last one.
        grid.setCell(0, 2, QStringLiteral("beyond the row count, not written"));
        QCOMPARE(FormFile::write(grid),
                 QByteArray("\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n"
                            "\"1\",\"Comp. Name\",\"CompanyName=\",\"Acme \"\"Tools\"\", Inc.\","
                            "\";\"\r\n"));
    }

    void emptyGridWritesNothing_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("no rows") << 5 << 0;
        // Rows without columns must give no bytes at all, and not 82 bare line ends.
        QTest::newRow("no columns") << 0 << 82;
    }
    void emptyGridWritesNothing() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        CellStore grid;
        grid.setColumnCount(columns);
        grid.setRowCount(rows);
        QVERIFY(FormFile::write(grid).isEmpty());
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("empty.frm"));
        // Saving an empty grid returns without an error and creates no file, so a caller cannot
        // take a quiet return as proof that the file exists.
        FormFile::save(name, grid);
        QVERIFY(!QFile::exists(name));
    }

    void roundTripsWholeGrid() {
        CellStore grid;
        grid.setColumnCount(5);
        grid.setRowCount(82);
        // The samples hold what could confuse the reader: separators, quotes at either end, line
        // breaks inside and at the end of a text, and a text that begins with the byte-order
        // mark's character.
        const QStringList samples{QStringLiteral(""),
                                  QStringLiteral("a,b"),
                                  QStringLiteral("say \"hi\""),
                                  QStringLiteral("x;y"),
                                  QStringLiteral("Key=Value"),
                                  QStringLiteral("  blanks at both ends  "),
                                  QStringLiteral("\""),
                                  QString::fromUtf8("Größe, café, Ærø, 日本, 😀"),
                                  QStringLiteral("first paragraph.\r\n\r\nsecond, \"quoted\""),
                                  QStringLiteral("ends with quote\""),
                                  QStringLiteral("\"\r\n\""),
                                  QStringLiteral("trailing CR LF\r\n"),
                                  QStringLiteral("\uFEFF\uFEFFstarts with two U+FEFF")};
        // There are 13 samples, and the index moves on by 5 from row to row. As 5 and 13 share no
        // factor, each of the four text columns gets each sample within 13 rows: column 1 starts
        // with samples 1, 6, 11 and 3.
        for (int r = 0; r < 82; ++r) {
            grid.setCell(0, r, r == 0 ? QStringLiteral("Nr.") : QString::number(82 - r));
            for (int c = 1; c < 5; ++c)
                grid.setCell(c, r, samples[(r * 5 + c) % samples.size()]);
        }
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("form.frm"));
        FormFile::save(name, grid);
        CellStore back;
        // The way back goes through the file, so the comparison covers decoding as well as the
        // splitting into items.
        FormFile::read(TextFile::readFile(name), back);
        QCOMPARE(back.columnCount(), 5);
        QCOMPARE(back.rowCount(), 82);
        QCOMPARE(rowsOf(back), rowsOf(grid));
    }

    void lineBreaksJoinOnlyAtAClosedItem_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("closed at end of a later line")
            << QByteArray("\"1\",\"a\r\n\r\nb\"\r\n\"2\",\"c\"\r\n")
            << QList<QStringList>{{QStringLiteral("1"), QStringLiteral("a\r\n\r\nb")},
                                  {QStringLiteral("2"), QStringLiteral("c")}};
        // A quote on a later line closes the item when a comma or the end of the line comes after
        // it. Here a comma follows, so the line break becomes part of the text.
        QTest::newRow("closed before a comma")
            << QByteArray("\"1\",\"a\nb\",\"z\"\n")
            << QList<QStringList>{
                   {QStringLiteral("1"), QStringLiteral("a\nb"), QStringLiteral("z")}};
        // The next quote is followed by "2", so it closes nothing. The item ends with its own line
        // as an unclosed one, "abc" shrinks to "ab", and the second line stays a row of its own.
        QTest::newRow("closing quote followed by text")
            << QByteArray("\"1\",\"abc\r\n\"2\",\"x\"\r\n")
            << QList<QStringList>{{QStringLiteral("1"), QStringLiteral("ab")},
                                  {QStringLiteral("2"), QStringLiteral("x")}};
        QTest::newRow("never closed")
            << QByteArray("\"1\",\"abc\r\n2,x\r\n")
            << QList<QStringList>{{QStringLiteral("1"), QStringLiteral("ab")},
                                  {QStringLiteral("2"), QStringLiteral("x")}};
        // On the later line the first pair is a quote, "b" is text, and of the three quotes at the
        // end two make a pair and the third closes the item.
        QTest::newRow("pairs on the later line")
            << QByteArray("\"1\",\"a\r\n\"\"b\"\"\"\r\n")
            << QList<QStringList>{{QStringLiteral("1"), QStringLiteral("a\r\n\"b\"")}};
    }
    void lineBreaksJoinOnlyAtAClosedItem() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, rows);
        CellStore grid;
        FormFile::read(bytes, grid);
        // The row count is part of this comparison, so a line wrongly joined to the one before
        // fails even if the remaining cells match.
        QCOMPARE(rowsOf(grid), rows);
    }

    // Any grid gets the same cells as the Line Order's own store, old cells kept alike.
    void readsIntoAnyGrid() {
        // The four lines give five items, six items with a text over two lines, a single item, and
        // an unclosed item. The sixth item, "y", is one too many and must vanish.
        const QByteArray bytes =
            "\"Nr.\",\"\",\"Before\",\"TEXT\",\"After\"\r\n"
            "\"1\",\"a\"\"b\",\"c\r\nd\",\"Gr\xc3\xb6\xc3\x9f\xe2\x82\xac\",x,y\r\n"
            "\"2\"\r\n"
            "\"3\",\"unclosed\r\n";
        CellStore store;
        MapGrid other;
        // The casts give both pointers one type, which the braced list needs before the loop can
        // go over it.
        for (GridCells *grid :
             {static_cast<GridCells *>(&store), static_cast<GridCells *>(&other)}) {
            // Set before the read, when the grids have no rows. The third line of the bytes has
            // only one item, so this cell is never overwritten and must survive.
            grid->setCell(1, 2, QStringLiteral("old"));
            FormFile::read(bytes, *grid);
        }
        QCOMPARE(other.rowCount(), 4);
        QCOMPARE(other.columnCount(), 5);
        QCOMPARE(other.cell(2, 1), QStringLiteral("c\r\nd"));
        QCOMPARE(other.cell(3, 1), QString::fromUtf8("Gr\xc3\xb6\xc3\x9f\xe2\x82\xac"));
        QCOMPARE(other.cell(1, 3), QStringLiteral("unclose"));
        for (int r = 0; r < 4; ++r) {
            // One column more than the count of 5 is compared, to show that the dropped sixth item
            // is absent from both grids.
            for (int c = 0; c < 6; ++c)
                QCOMPARE(store.cell(c, r), other.cell(c, r));
        }
        QCOMPARE(store.cell(1, 2), QStringLiteral("old"));
    }

    void readsWindows1252() {
        CellStore grid;
        // A lone E9 byte before a quote is not valid UTF-8, so the bytes are taken as
        // Windows-1252. The bytes 93 and 94 then become curly quotes, which are text and do not
        // close the item.
        FormFile::read("\"Caf\xe9\",\"na\xefve \x80 \x93quoted\x94\"\r\n", grid);
        QCOMPARE(cellsOf(grid, 0),
                 (QStringList{QString::fromUtf8("Café"), QString::fromUtf8("naïve € “quoted”")}));
    }

    void readFileRaisesWhenUnreadable() {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(FileOpenError, TextFile::readFile(dir.path()));
        QVERIFY_THROWS_EXCEPTION(FileOpenError,
                                 TextFile::readFile(dir.filePath(QStringLiteral("missing.frm"))));
        // Called a second time because the macro above checks only the type of the exception, and
        // the message has to name the path.
        try {
            TextFile::readFile(dir.path());
        } catch (const FileOpenError &e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open file ") + dir.path());
        }
    }

    // The check that a file is a form, made on the whole file before anyone uses it.
    void readFormRefuses_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // %1 stands for the file name
        const QByteArray header = "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n";
        QByteArray letters = header;
        for (int key = 1; key <= 9; ++key)
            letters += "\"" + QByteArray::number(key) + "\",\"l\",\"b\",\"t\",\"a\"\r\n";
        letters += "\"abc\",\"l\",\"b\",\"t\",\"a\"\r\n";
        QTest::newRow("empty") << QByteArray()
                               << QStringLiteral("'%1' is not a form file: it is empty");
        QTest::newRow("NUL first")
            << QByteArray("\0\"1\"", 4) << QStringLiteral("'%1' is not a form file");
        QTest::newRow("exported text") << QByteArray("CompanyName=Acme;\r\nCompanyShortName=;\r\n")
                                       << QStringLiteral("'%1' is not a form file");
        QTest::newRow("three items") << QByteArray("\"a\",\"b\",\"c\"\r\n\"1\",\"x\",\"y\"\r\n")
                                     << QStringLiteral("'%1' is not a form file");
        QTest::newRow("header alone") << header << QStringLiteral("'%1' is not a form file");
        QTest::newRow("letters in line 11")
            << letters << QStringLiteral("'%1', line 11: the key 'abc' is not a number");
        // The key has digits only but is larger than 2147483647, the largest 32-bit signed number,
        // and is refused with the same message as letters.
        QTest::newRow("a key past the numbers")
            << header + "\"1\"\r\n\"12345678901\"\r\n"
            << QStringLiteral("'%1', line 3: the key '12345678901' is not a number");
        // A blank after the digits is refused, while blanks before them are accepted in the table
        // of readable forms further down.
        QTest::newRow("a key with a blank after it")
            << header + "\"1 \"\r\n"
            << QStringLiteral("'%1', line 2: the key '1 ' is not a number");
        // The message shows the key as decoded text, not as raw bytes: E9 appears as the accented
        // letter it is in Windows-1252.
        QTest::newRow("a key of another encoding")
            << header + "\"1\"\r\n\"\xe9\"\r\n"
            << QString::fromUtf8("'%1', line 3: the key '\xc3\xa9' is not a number");
        // Cut short by a full disk or a broken copy: the file stops inside a quoted text.
        const QString cutOff = QStringLiteral("'%1' is cut off: it ends inside a quoted text");
        // The last four bytes are the letter, its closing quote, CR and LF, so the file now ends
        // on an opening quote. The key "abc" in that row is no number either, yet the expected
        // message is the one about the cut.
        QTest::newRow("cut inside the last text") << letters.left(letters.size() - 4) << cutOff;
        // The searched text is ten bytes long, so adding 10 keeps it whole and cuts just before
        // the closing quote of the "b" in row 5.
        QTest::newRow("cut inside a middle row")
            << letters.left(letters.indexOf("\"5\",\"l\",\"b") + 10) << cutOff;
        QTest::newRow("cut inside a Description's second line")
            << header + "\"52\",\"d\",\"AppDescription=\",\"First\r\nSecond" << cutOff;
        QTest::newRow("cut after an opening quote") << header + "\"1\",\"" << cutOff;
        // The two quotes at the end are a pair and stand for one quote of text, so the item is
        // still open when the file stops.
        QTest::newRow("cut inside a doubled quote") << header + "\"1\",\"say \"\"" << cutOff;
        // The header has only four items by then, so the file is refused as no form at all before
        // the question of a cut matters.
        QTest::newRow("cut inside the header") << QByteArray("\"Nr.\",\"\",\"Before Text\",\"TE")
                                               << QStringLiteral("'%1' is not a form file");
    }
    void readFormRefuses() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("x.frm"));
        QVERIFY(putFile(name, bytes));
        try {
            // Reaching the next line means that no exception came, so the test fails there. An
            // exception of another type passes the handler and fails the test too.
            FormFile::readForm(name);
            QFAIL("the file was taken as a form");
        } catch (const FormFileError &e) {
            QCOMPARE(e.message(), message.arg(name));
        }
    }

    // A refused file changes nothing in the store it was read into: neither an empty one that
    // holds a cell past its row count nor one that holds rows.
    void refusedBytesLeaveTheStore_data() { readFormRefuses_data(); }
    void refusedBytesLeaveTheStore() {
        // The table is shared with readFormRefuses. Its message column is not fetched, because
        // this test looks only at the state left behind.
        QFETCH(QByteArray, bytes);
        CellStore empty;
        // Sets a cell without setting counts, so the store reports no rows and no columns and
        // still holds text. Restoring only what lies inside the counts would lose it.
        empty.setCell(6, 2, QStringLiteral("kept"));
        CellStore filled;
        filled.setColumnCount(2);
        filled.setRowCount(2);
        filled.setCell(0, 0, QStringLiteral("Nr."));
        filled.setCell(1, 1, QStringLiteral("x"));
        // Taken before the reads, as the state to compare with afterwards.
        const QList<QStringList> filledRows = rowsOf(filled);
        for (CellStore *store : {&empty, &filled}) {
            QVERIFY_THROWS_EXCEPTION(FormFileError,
                                     FormFile::readChecked(bytes, QStringLiteral("x.frm"), *store));
        }
        QCOMPARE(empty.rowCount(), 0);
        QCOMPARE(empty.columnCount(), 0);
        QCOMPARE(empty.cell(6, 2), QStringLiteral("kept"));
        QCOMPARE(filled.rowCount(), 2);
        QCOMPARE(filled.columnCount(), 2);
        QCOMPARE(rowsOf(filled), filledRows);
    }

    void readFormAcceptsWhatTheTransfersAccept_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rows");
        const QByteArray header = "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n";
        // Keys need not be in order or unique, and 0 is allowed. The header and four rows make the
        // five rows expected.
        QTest::newRow("keys 0, 99 and repeated")
            << header + "\"0\"\r\n\"99\"\r\n\"5\",\"a\"\r\n\"5\"\r\n"
            << 5;
        // The keys are checked from the top down to the first empty one, so "abc" after it is not
        // refused. The rows past that point are still read and counted: four in all.
        QTest::newRow("an empty key ends the walk") << header + "\"1\"\r\n\"\"\r\n\"abc\"\r\n" << 4;
        // The header's wording is not checked here, and more than five columns pass, while three
        // columns are refused in the table of refusals.
        QTest::newRow("six columns") << QByteArray("a,b,c,d,e,f\r\n1,x\r\n") << 2;
        // The largest 32-bit signed number still passes, as do leading zeros, leading blanks, a
        // minus sign and a dollar sign. Five keys and the header give six rows.
        QTest::newRow("keys of leading zeros, blanks and signs")
            << header + "\"007\"\r\n\"  12\"\r\n\"-3\"\r\n\"2147483647\"\r\n\"$1F\"\r\n"
            << 6;
        // The item's last character goes with its lost closing quote: the key is empty.
        QTest::newRow("an unclosed key ends the walk") << header + "\"1\"\r\n\"7\r\n\"abc\"\r\n"
                                                       << 4;
        // A line that ends its quoted item early, closed by a later line's quote, is no cut.
        QTest::newRow("a short row's unclosed item")
            << header + "\"1\",\"l\",\"b\",\"t\r\n\"2\",\"l\",\"b\",\"t\",\"a\"\r\n"
            << 3;
        QTest::newRow("no line end after the last row")
            << header + "\"1\",\"l\",\"b\",\"t\",\"a\"" << 2;
    }
    void readFormAcceptsWhatTheTransfersAccept() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, rows);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("x.frm"));
        QVERIFY(putFile(name, bytes));
        // A refusal would throw and fail the test, so the row count, header included, is the only
        // thing left to compare.
        QCOMPARE(FormFile::readForm(name).rowCount(), rows);
    }

    // A form read a few bytes at a time gives what the same bytes read whole give, cells and
    // refusals alike, wherever the pieces happen to end: inside a quoted item or a pair of
    // quotes, between CR and LF, inside a character, at a NUL, or with the encoding showing
    // itself only late in the file.
    void readingInPiecesMatchesReadingWhole_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray header = "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n";
        QByteArray rows;
        // Each row has pairs of quotes in its third item, one of them right before the closing
        // quote, so small pieces end at different places among the quotes from row to row.
        for (int key = 1; key <= 12; ++key)
            rows += "\"" + QByteArray::number(key) + "\",\"l\",\"say \"\"" +
                    QByteArray::number(key) + "\"\"\",\"t\",\"a\"\r\n";
        const QByteArray bom = "\xEF\xBB\xBF";
        QTest::newRow("plain rows") << header + rows;
        // The built rows end in LF alone and the two added ones in CR alone. A CR at the end of a
        // piece leaves open whether an LF follows until the next piece arrives.
        QTest::newRow("LF and CR alone")
            << QByteArray(header + rows).replace("\r\n", "\n") + "\"13\",\"x\"\r\"14\",\"y\"\r";
        QTest::newRow("a text over lines, closed later")
            << header + "\"1\",\"l\",\"First\r\n\r\nSecond \"\"q\"\"\",\"t\",\"a\"\r\n" + rows;
        // The quote after the line break is followed by "1" and closes nothing, so the first row's
        // item is unclosed. The stray quotes in the last row must not change that finding.
        QTest::newRow("never closed, a quote far later")
            << header + "\"1\",\"abc\r\n" + rows + "\"20\",\"x\"y\r\n";
        QTest::newRow("cut inside a text") << header + rows + "\"13\",\"cut";
        QTest::newRow("a key that is no number late") << header + rows + "\"1x\"\r\n";
        QTest::newRow("an empty key ends the walk") << header + "\"\"\r\n\"abc\"\r\n" + rows;
        // The length of 12 keeps the NUL and what follows it. The quoted text is open at the NUL,
        // and the quote behind the NUL must not close it.
        QTest::newRow("NUL late") << header + rows + QByteArray("\"13\",\"a\0\"b\r\n", 12);
        QTest::newRow("NUL after a row") << header + rows + QByteArray("\0\"13\",\"cut", 8);
        QTest::newRow("UTF-8 throughout")
            << header + "\"1\",\"Gr\xc3\xb6\xc3\x9f\xe2\x82\xac \xf0\x9f\x98\x80\"\r\n" + rows;
        QTest::newRow("a byte-order mark") << bom + header + rows;
        QTest::newRow("a byte-order mark, Windows-1252 late")
            << bom + header + rows + "\"13\",\"Caf\xe9\"\r\n";
        // Plain ASCII reads the same in both encodings, so nothing before the E9 byte shows which
        // one the file uses. The next case is harder, as its early letters have already been
        // readable as UTF-8.
        QTest::newRow("ASCII, then Windows-1252 late") << header + rows + "\"13\",\"Caf\xe9\"\r\n";
        QTest::newRow("UTF-8, then Windows-1252 late")
            << header + "\"1\",\"Gr\xc3\xb6\xc3\x9f\"\r\n" + rows + "\"13\",\"Caf\xe9\"\r\n";
        // The two bytes are the start of a three-byte character. With more bytes to come they
        // could still be completed; only the end of the file settles that they are not.
        QTest::newRow("a character cut short at the end") << header + rows + "\"13\",\"x\xe2\x82";
        // Found by the fuzzer: read as UTF-8, the first line is no header once the mark is taken
        // off; the whole file is Windows-1252, where the mark is text and the line is one.
        QTest::newRow("a byte-order mark, a refused header, Windows-1252 late")
            << bom + "\",\"D\"Nr0.\",\",eB\"\"foreipt\"first\r\n\r\ns\xefnd,\"fhrsy\r\n\r\n"
                     "sekond \"\r\nseko";
        // The byte 82 can only continue a character in UTF-8, and here no first byte comes before
        // it.
        QTest::newRow("a stray continuation byte") << header + rows + "\"13\",\"\x82\"\r\n";
        QTest::newRow("not a form") << QByteArray("a,b\r\n") + rows;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a mark alone") << bom;
    }
    void readingInPiecesMatchesReadingWhole() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("x.frm"));
        QVERIFY(putFile(name, bytes));
        // The outcome of the whole read is the yardstick. Both ways get the same file name, so
        // that messages naming the file can match word for word.
        const QString whole = readOutcome(
            [&](CellStore &grid) { FormFile::readChecked(TextFile::readFile(name), name, grid); });
        // One byte at a time puts a boundary at every position. The largest piece, 1048576 bytes,
        // is bigger than these samples, so there the file arrives in one go.
        for (qsizetype piece : {1, 2, 3, 4, 5, 7, 8, 13, 64, 1 << 20}) {
            // A new hash for each piece size, since a hash keeps adding to what it was given
            // before.
            QCryptographicHash hash(QCryptographicHash::Sha256);
            const QString inPieces = readOutcome(
                [&](CellStore &grid) { grid = FormFile::readForm(name, &hash, piece); });
            // A plain comparison would not say which piece size failed, so the message is put
            // together by hand.
            if (inPieces != whole)
                QFAIL(qPrintable(QStringLiteral("pieces of %1: %2\nwhole: %3")
                                     .arg(QString::number(piece), inPieces, whole)));
            // Every byte went into the hash once, those after a NUL too, when the file is a form.
            if (!inPieces.startsWith(QLatin1String("error")))
                QCOMPARE(hash.result(),
                         QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        }
    }

    // Random texts of the bytes that matter to the reader, read in random pieces.
    void readingInPiecesMatchesReadingWholeAtRandom() {
        // The bytes C3 and A9 make one character when they land side by side and are invalid UTF-8
        // when they do not, so chance also decides the encoding. The NUL is built by count because
        // a literal would give an empty array.
        const QByteArrayList parts{"\"",
                                   "\"\"",
                                   ",",
                                   "\r",
                                   "\n",
                                   "\r\n",
                                   " ",
                                   "1",
                                   "12",
                                   "abc",
                                   "\xc3",
                                   "\xa9",
                                   "\xe2\x82\xac",
                                   "\xe9",
                                   "\x82",
                                   "\xEF\xBB\xBF",
                                   QByteArray(1, '\0')};
        const QByteArray header = "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n";
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("x.frm"));
        // The fixed seed gives the same texts and piece sizes in each run, so a failure can be
        // repeated.
        QRandomGenerator random(33);
        for (int round = 0; round < 1500; ++round) {
            // About one text in four starts without the header. The others begin with a good one,
            // so the reading can get past the header to the rows.
            QByteArray bytes = random.bounded(4) == 0 ? QByteArray() : header;
            const int count = random.bounded(40);
            for (int i = 0; i < count; ++i) {
                // Mostly the bytes of ordinary rows, now and then one that is not UTF-8 or a NUL.
                const int pick = random.bounded(parts.size() + 6);
                // Of the 23 possible picks, 17 are entries of the list and the other 6 add the end
                // of one quoted item and the start of the next.
                bytes += pick < parts.size() ? parts.at(pick) : QByteArray("\",\"x");
            }
            QVERIFY(putFile(name, bytes));
            const QString whole = readOutcome([&](CellStore &grid) {
                FormFile::readChecked(TextFile::readFile(name), name, grid);
            });
            // Between 1 and 16 bytes, small enough for many texts to be split in several places.
            const qsizetype piece = 1 + random.bounded(16);
            const QString inPieces = readOutcome(
                [&](CellStore &grid) { grid = FormFile::readForm(name, nullptr, piece); });
            // The bytes are percent-encoded in the message, so NULs and invalid characters can be
            // read there and copied into a new case.
            if (inPieces != whole)
                QFAIL(qPrintable(QStringLiteral("bytes %1 in pieces of %2: %3\nwhole: %4")
                                     .arg(QString::fromLatin1(bytes.toPercentEncoding()),
                                          QString::number(piece), inPieces, whole)));
        }
    }

    void readFormOfMissingFileOrFolder() {
        QTemporaryDir dir;
        // A missing file and a folder are both reported as files that cannot be opened, and not as
        // files that are no form.
        for (const QString &name : {dir.filePath(QStringLiteral("missing.frm")), dir.path()}) {
            try {
                FormFile::readForm(name);
                QFAIL("no error raised");
            } catch (const FileOpenError &e) {
                QCOMPARE(e.message(), QStringLiteral("Cannot open file ") + name);
            }
        }
    }

    void failedCreateRaisesWithName() {
        QTemporaryDir dir;
        // An ordinary file stands where the path needs a folder. That makes creation fail whatever
        // rights the user running the test has.
        const QString notAFolder = dir.filePath(QStringLiteral("plain"));
        QVERIFY(putFile(notAFolder, "x"));
        const QString name = notAFolder + QStringLiteral("/form.frm");
        try {
            TextFile::writeFile(name, "data");
            QFAIL("no error raised");
        } catch (const FileCreateError &e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot create file ") + name);
        }
    }

    void failedSaveLeavesOldFileWhole() {
        // A file size limit makes the write fail even for root, whom permissions do not stop.
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("form.frm"));
        QVERIFY(putFile(name, "old contents\r\n"));
        bool raised = false;
        {
            // The inner block ends the limit's life before the checks below, so it covers little
            // more than the write itself.
            const testing::FileSizeLimit limit(64);
            QVERIFY(limit.active());
            try {
                // 4096 bytes against a limit of 64, so the write cannot complete.
                TextFile::writeFile(name, QByteArray(4096, 'n'));
            } catch (const FileCreateError &) {
                raised = true;
            }
        }
        QVERIFY(raised);
        // Both halves matter: the old text is intact, and the listing below has one name, so no
        // half-written file lies beside it.
        QCOMPARE(readBack(name), QByteArray("old contents\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("form.frm")});
    }

    // The save hands its bytes on in pieces from one reused buffer: together they are the bytes
    // of write, and no piece ends inside a character. A cell longer than a piece still goes whole.
    void piecesMakeTheSameBytes_data() {
        QTest::addColumn<int>("pieceSize");
        // Smaller than many of the rows below, so a row has to be spread over several pieces.
        QTest::newRow("small") << 24;
        QTest::newRow("odd") << 37;
        QTest::newRow("a few rows") << 200;
        QTest::newRow("the save's") << int(FormFile::PieceSize);
    }
    void piecesMakeTheSameBytes() {
        QFETCH(int, pieceSize);
        CellStore grid;
        grid.setColumnCount(3);
        grid.setRowCount(40);
        for (int r = 0; r < 40; ++r) {
            grid.setCell(0, r, QString::number(r));
            // The text is repeated 0 to 3 times depending on the row, so row lengths vary and the
            // piece ends fall at different places among characters of one to four bytes.
            grid.setCell(1, r, QString::fromUtf8("Größe \"€\" 😀").repeated(r % 4));
            // Each repeat takes 6 bytes, as the letter needs two and the quote is doubled. 30
            // repeats and the outer quotes make 182 bytes, more than the two smallest piece sizes.
            grid.setCell(2, r, r == 7 ? QString::fromUtf8("é\"\r\n").repeated(30) : QString());
        }
        QByteArray joined;
        QList<QByteArray> pieces;
        FormFile::writeTo(
            grid,
            [&](const char *data, qint64 size) {
                // The bytes are copied before returning, because the next piece reuses the buffer
                // and would overwrite what the pointer shows.
                pieces.append(QByteArray(data, size));
                joined.append(data, size);
                return true;
            },
            pieceSize);
        QCOMPARE(joined, FormFile::write(grid));
        // Guards the test itself: a single piece is accepted only if the piece size exceeds the
        // whole text. Otherwise nothing would have been split and the comparison would prove
        // little.
        QVERIFY(pieces.size() > 1 || pieceSize > joined.size());
        for (const QByteArray &piece : pieces) {
            // A character cut in two would not come back from its own piece.
            QCOMPARE(QString::fromUtf8(piece).toUtf8(), piece);
        }
    }

    // A save that fails after some of its pieces were written (the file size limit falls past
    // the first piece) tells why, leaves the old file whole and no temporary file behind.
    void saveFailingInThePiecesLeavesOldFile() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("form.frm"));
        QVERIFY(putFile(name, "old contents\r\n"));
        CellStore grid;
        grid.setColumnCount(2);
        // A row takes up to 92 bytes: five digits, 80 letters, four quotes, a comma and CR LF.
        // 40000 of them come to more than 3.5 million bytes.
        grid.setRowCount(40000);
        for (int r = 0; r < 40000; ++r) {
            grid.setCell(0, r, QString::number(r));
            grid.setCell(1, r, QStringLiteral("x").repeated(80));
        }
        // Makes sure that the text is much longer than the limit set below. If the piece size grew
        // past this, the save would succeed and the test would no longer reach the failing write.
        QVERIFY(FormFile::write(grid).size() > 3 * FormFile::PieceSize);
        QString message;
        QString reason;
        {
            // One and a half pieces: the first piece fits under the limit and the second runs into
            // it.
            const testing::FileSizeLimit limit(
                rlim_t(FormFile::PieceSize + FormFile::PieceSize / 2));
            QVERIFY(limit.active());
            try {
                FormFile::save(name, grid);
            } catch (const FileCreateError &e) {
                // The texts are copied out here and compared after the block, once the limit
                // object is gone. If the exception carried no reason, the string would stay empty
                // and fail the comparison.
                message = e.message();
                if (const auto *failure = dynamic_cast<const FileFailure *>(&e))
                    reason = failure->reason();
            }
        }
        QCOMPARE(message, QStringLiteral("Cannot create file ") + name);
        QCOMPARE(reason, QStringLiteral("File too large"));
        QCOMPARE(readBack(name), QByteArray("old contents\r\n"));
        // Hidden files are listed too, since a temporary file with a leading dot would otherwise
        // go unnoticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("form.frm")});
    }

    // The form and its category file both or neither: a category file that cannot be written
    // leaves the old form whole.
    void saveWithCategoriesWritesBothOrNeither() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("form.frm"));
        const QString categories = dir.filePath(QStringLiteral("form.col"));
        QVERIFY(putFile(name, "old form\r\n"));
        // A folder that already has the category file's name makes writing that file fail, while
        // the form itself could be written.
        QVERIFY(QDir().mkdir(categories));
        CellStore grid;
        FormFile::read("\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n\"1\",\"x\"\r\n",
                       grid);
        try {
            FormFile::saveWithCategories(name, grid, {QStringLiteral("Own")});
            QFAIL("no error raised");
        } catch (const FileCreateError &e) {
            // The message names the category file, not the form, although the caller passed only
            // the form's name.
            QCOMPARE(e.message(), QStringLiteral("Cannot create file ") + categories);
        }
        QCOMPARE(readBack(name), QByteArray("old form\r\n"));
        // Folders and hidden entries are included, so the list shows that the blocking folder is
        // still there and that no temporary file is left from either of the two writes.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("form.col"), QStringLiteral("form.frm")}));

        // With the folder gone the same call goes through, which shows that the folder alone
        // caused the refusal above.
        QVERIFY(QDir().rmdir(categories));
        FormFile::saveWithCategories(name, grid, {QStringLiteral("Own")});
        QCOMPARE(readBack(name), FormFile::write(grid));
        // Only the first line is checked: the category passed in comes first and ends with CR LF.
        QVERIFY(readBack(categories).startsWith("Own\r\n"));
    }

    void saveReplacesFile() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("form.frm"));
        // The old file is much longer than the new text, so writing over it without cutting it
        // would leave old bytes after "new".
        QVERIFY(putFile(name, QByteArray(1000, 'o')));
        TextFile::writeFile(name, "new");
        QCOMPARE(readBack(name), QByteArray("new"));
    }
};

// Runs the tests without a graphical application, so no display is needed. The include after it
// brings in the code that moc generates, which a Q_OBJECT class defined in a .cpp file needs in
// that same file.
QTEST_GUILESS_MAIN(TestFormFile)
#include "tst_storage_formfile.moc"
