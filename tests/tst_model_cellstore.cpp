/*
 * Writes cells into a CellStore one by one or a whole row at once, then moves, shrinks, grows and
 * copies the rows and compares what cell() gives back with the expected texts. Cells are addressed
 * by column first and row second, while setRow takes its row first, followed by one joined text
 * and the places where its cells end. Each slot builds its own stores, so no state passes between
 * slots and they can run in any order. The checks concentrate on neighbouring cells, because a row
 * may change its length, its character width or the size of its cell ends when a single cell is
 * written.
 */
#include "model/CellStore.h"

#include <QtTest>

#include <limits>
#include <stdexcept>

using namespace velmora;

class TestCellStore : public QObject {
    Q_OBJECT

private:
    // Reads the cells from column 0 on. The number of columns is free of the store's own column
    // count, so a test can ask for one more cell than was written and see that the extra one is
    // empty.
    static QStringList row(const CellStore &store, int row, int columns) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << store.cell(c, row);
        return cells;
    }

private Q_SLOTS:
    void neverWrittenCellsReadEmpty() {
        CellStore store;
        store.setColumnCount(3);
        store.setRowCount(2);
        store.setCell(2, 1, QStringLiteral("c"));
        // Only column 2 was written, so columns 0 and 1 must be filled in as empty, and column 3,
        // past the column count, reads empty too. QString compares a null and an empty string as
        // equal, so these checks do not tell the two apart.
        QCOMPARE(row(store, 1, 4),
                 (QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("c"),
                              QStringLiteral("")}));
        QCOMPARE(row(store, 0, 3),
                 (QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("")}));
        // Row 7 lies past the row count of 2 and column -1 before the first cell; both reads give
        // an empty text instead of failing.
        QCOMPARE(store.cell(0, 7), QString());
        QCOMPARE(store.cell(-1, 0), QString());
        store.setCell(-1, 0, QStringLiteral("x")); // ignored
        QCOMPARE(row(store, 0, 1), QStringList{QStringLiteral("")});
    }

    void rewritingCellsKeepsNeighbours_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        // The three cases put the changed cell first, in the middle and last, so the texts after
        // it must shift right, shift left or not at all.
        QTest::newRow("first longer") << 0 << QStringLiteral("first cell grown");
        QTest::newRow("middle shorter") << 1 << QStringLiteral("");
        QTest::newRow("last longer") << 2 << QStringLiteral("a much longer last cell");
    }
    void rewritingCellsKeepsNeighbours() {
        QFETCH(int, column);
        QFETCH(QString, text);
        CellStore store;
        const QStringList before{QStringLiteral("one"), QStringLiteral("two"),
                                 QStringLiteral("three")};
        // No counts are set in this store: setCell takes cells outside them, and the row grows
        // with each write.
        for (int c = 0; c < 3; ++c)
            store.setCell(c, 0, before[c]);
        store.setCell(column, 0, text);
        QStringList expected = before;
        expected[column] = text;
        QCOMPARE(row(store, 0, 3), expected);
    }

    // Rows and columns shrink differently: lowering the row count discards the texts of the
    // dropped rows, while lowering the column count only changes the number and leaves the texts
    // in place.
    void shrinkingDropsRowsButKeepsColumns() {
        CellStore store;
        store.setColumnCount(5);
        store.setRowCount(5);
        store.setCell(4, 4, QStringLiteral("dropped with its row"));
        store.setCell(4, 1, QStringLiteral("kept beyond the column count"));
        store.setRowCount(2);
        store.setColumnCount(2);
        QCOMPARE(store.rowCount(), 2);
        QCOMPARE(store.columnCount(), 2);
        // A read past the count sees nothing of the dropped row.
        QCOMPARE(store.cell(4, 4), QString());
        // Growing back to 5 by 5 must not bring row 4 back. Cell (4, 1) is still there, because
        // its row 1 stayed below the row count of 2 and the column count never removed it.
        store.setRowCount(5);
        store.setColumnCount(5);
        QCOMPARE(store.cell(4, 4), QString());
        QCOMPARE(store.cell(4, 1), QStringLiteral("kept beyond the column count"));
        // A cell written past the count is kept until the rows are dropped again.
        store.setRowCount(2);
        store.setCell(3, 7, QStringLiteral("written past the count"));
        QCOMPARE(store.cell(3, 7), QStringLiteral("written past the count"));
        // A negative count is taken as 0. The drop also discards row 3, although that row already
        // lay past the count of 2 before the call.
        store.setRowCount(-3);
        QCOMPARE(store.rowCount(), 0);
        QCOMPARE(store.cell(3, 7), QString());
    }

    void moveRow_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        // The second number is the row where the moved row stands afterwards: r1 moved from 1 to 3
        // lets r2 and r3 go up by one.
        QTest::newRow("down") << 1 << 3
                              << QStringList{QStringLiteral("r0"), QStringLiteral("r2"),
                                             QStringLiteral("r3"), QStringLiteral("r1"),
                                             QStringLiteral("r4")};
        QTest::newRow("up") << 3 << 1
                            << QStringList{QStringLiteral("r0"), QStringLiteral("r3"),
                                           QStringLiteral("r1"), QStringLiteral("r2"),
                                           QStringLiteral("r4")};
        QTest::newRow("same") << 2 << 2
                              << QStringList{QStringLiteral("r0"), QStringLiteral("r1"),
                                             QStringLiteral("r2"), QStringLiteral("r3"),
                                             QStringLiteral("r4")};
        // Five rows are stored, and row 0 goes to row 6. r1 to r4 move up to rows 0 to 3, rows 4
        // and 5 read empty, and r0 stands in row 6.
        QTest::newRow("past stored rows")
            << 0 << 6
            << QStringList{QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3"),
                           QStringLiteral("r4"), QStringLiteral(""), QStringLiteral(""),
                           QStringLiteral("r0")};
    }
    void moveRow() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        CellStore store;
        for (int r = 0; r < 5; ++r) {
            store.setCell(0, r, QStringLiteral("r%1").arg(r));
            store.setCell(1, r, QStringLiteral("second of %1").arg(r));
        }
        store.moveRow(from, to);
        QStringList firsts;
        // The expected list may be longer than the five stored rows, so its size sets how far to
        // read. For a filled row, mid(1) cuts off the r, so "r3" must go with "second of 3".
        for (int r = 0; r < order.size(); ++r) {
            firsts << store.cell(0, r);
            if (!order[r].isEmpty()) // the whole row travels
                QCOMPARE(store.cell(1, r), QStringLiteral("second of ") + order[r].mid(1));
        }
        QCOMPARE(firsts, order);
    }

    // A row made at once, as a file fills the grid, reads as the same cells written one by one.
    void setRowWritesTheCellsInTurn() {
        const QString text = QStringLiteral("1Comp. NameCompanyName=");
        // Each number is the end of one cell in the joined text, and a cell starts where the one
        // before it ended. Here cell 0 is character 0, cell 1 is characters 1 to 10, cell 2 is
        // empty because 11 is repeated, and cell 3 is characters 11 to 22.
        const qsizetype ends[] = {1, 11, 11, 23};
        CellStore store;
        store.setColumnCount(5);
        store.setRowCount(3);
        store.setRow(1, text, ends, 4);
        QCOMPARE(row(store, 1, 5),
                 (QStringList{QStringLiteral("1"), QStringLiteral("Comp. Name"), QStringLiteral(""),
                              QStringLiteral("CompanyName="), QStringLiteral("")}));
        store.setRow(2, text, ends, 0); // no cells: nothing written
        QCOMPARE(row(store, 2, 2), (QStringList{QStringLiteral(""), QStringLiteral("")}));

        // A row holding more cells keeps the later ones; one holding fewer takes the new ones.
        for (int c = 0; c < 5; ++c)
            store.setCell(c, 0, QStringLiteral("old%1").arg(c));
        store.setRow(0, text, ends, 2);
        QCOMPARE(row(store, 0, 6),
                 (QStringList{QStringLiteral("1"), QStringLiteral("Comp. Name"),
                              QStringLiteral("old2"), QStringLiteral("old3"),
                              QStringLiteral("old4"), QStringLiteral("")}));
        // With a count of 1 only ends[0] is used, which is 1, so cell 0 becomes "a". The "b" lies
        // past the last end and goes into no cell.
        store.setRow(1, QStringLiteral("ab"), ends, 1);
        QCOMPARE(row(store, 1, 5),
                 (QStringList{QStringLiteral("a"), QStringLiteral("Comp. Name"), QStringLiteral(""),
                              QStringLiteral("CompanyName="), QStringLiteral("")}));
        // Past the stored rows and past the row count, as setCell does.
        store.setRow(6, text, ends, 1);
        QCOMPARE(store.cell(0, 6), QStringLiteral("1"));
        QCOMPARE(store.cell(0, 5), QString());
    }

    // Rows of Latin-1 text are kept a byte a character; any other character turns the row to
    // UTF-16 and back, the neighbours unchanged.
    void cellsKeepEveryCharacter() {
        CellStore store;
        // All of these characters fit in one byte; U+00FF is the highest that does.
        const QStringList latin1{QStringLiteral("Gr\u00F6\u00DFe"), QStringLiteral(""),
                                 QStringLiteral("\u00FF end")};
        for (int c = 0; c < 3; ++c)
            store.setCell(c, 0, latin1[c]);
        QCOMPARE(row(store, 0, 3), latin1);
        // Holds the first character past Latin-1, U+0100, and one outside the 16-bit range, which
        // takes two UTF-16 units.
        const QString wide = QString::fromUtf8("\u20AC \u0100 \xF0\x9F\x98\x80 \uFEFF");
        store.setCell(1, 0, wide);
        QCOMPARE(row(store, 0, 3), (QStringList{latin1[0], wide, latin1[2]}));
        // The row has three cells so far, so writing column 4 must also make an empty column 3.
        // The new text is Latin-1, but it joins a row that is already wide.
        store.setCell(4, 0, QStringLiteral("\u00E9"));
        QCOMPARE(row(store, 0, 5),
                 (QStringList{latin1[0], wide, latin1[2], QStringLiteral(""), QStringLiteral("\u00E9")}));
        // Replaces the only text that needed UTF-16. The accented letters on both sides must
        // survive the way back to single bytes.
        store.setCell(1, 0, QStringLiteral("plain"));
        QCOMPARE(row(store, 0, 5), (QStringList{latin1[0], QStringLiteral("plain"), latin1[2],
                                                QStringLiteral(""), QStringLiteral("\u00E9")}));

        const QString mixed = QStringLiteral("a\u00E9") + wide;
        // Ends count UTF-16 units, as QString::size() does, so the character that takes two units
        // counts twice.
        const qsizetype ends[] = {2, mixed.size()};
        store.setRow(1, mixed, ends, 2);
        QCOMPARE(row(store, 1, 2), (QStringList{QStringLiteral("a\u00E9"), wide}));
        store.setCell(0, 1, QStringLiteral("x"));
        QCOMPARE(row(store, 1, 2), (QStringList{QStringLiteral("x"), wide}));
    }

    // A row past 2^16 characters keeps its cells' ends in 32 bits, and a shorter one again in 16.
    void longRows() {
        CellStore store;
        // 70000 is more than 65535, the largest end that fits in 16 bits.
        const QString longText(70000, QLatin1Char('x'));
        store.setCell(0, 0, QStringLiteral("a"));
        store.setCell(2, 0, longText);
        store.setCell(3, 0, QStringLiteral("\u20AC"));
        QCOMPARE(row(store, 0, 4), (QStringList{QStringLiteral("a"), QStringLiteral(""), longText,
                                                QStringLiteral("\u20AC")}));
        // Adds one character before the long text, so the end of cell 2 goes from 70001 to 70002
        // and the last cell moves along with it.
        store.setCell(1, 0, QStringLiteral("b"));
        QCOMPARE(store.cell(2, 0), longText);
        QCOMPARE(store.cell(3, 0), QStringLiteral("\u20AC"));
        // The row is now 1 + 1 + 5 + 1 = 8 characters long, so its ends fit in 16 bits again.
        store.setCell(2, 0, QStringLiteral("short"));
        QCOMPARE(row(store, 0, 4), (QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                QStringLiteral("short"), QStringLiteral("\u20AC")}));
        const QString text = longText + QStringLiteral("yz");
        const qsizetype ends[] = {70000, 70001, 70002};
        store.setRow(1, text, ends, 3);
        QCOMPARE(row(store, 1, 3), (QStringList{longText, QStringLiteral("y"), QStringLiteral("z")}));
        // A row of 2^30 cells is refused before anything changes.
        for (int column : {(1 << 30) - 1, std::numeric_limits<int>::max()})
            QVERIFY_THROWS_EXCEPTION(std::length_error, store.setCell(column, 1, QStringLiteral("x")));
        // The first refused column, 2^30 - 1, would need exactly 2^30 cells; for the second, the
        // largest int, the number of cells does not even fit in an int. Neither attempt may leave
        // a trace in row 1.
        QCOMPARE(row(store, 1, 4), (QStringList{longText, QStringLiteral("y"), QStringLiteral("z"),
                                                QStringLiteral("")}));
    }

    // Copies share their rows until one of them writes: the other never sees it.
    void copiesAreIndependent() {
        CellStore store;
        store.setColumnCount(2);
        store.setRowCount(3);
        for (int r = 0; r < 3; ++r) {
            store.setCell(0, r, QStringLiteral("r%1").arg(r));
            store.setCell(1, r, QStringLiteral("\u20AC%1").arg(r));
        }
        CellStore copy = store;
        // Every kind of change is made to the copy. Its rows go from r0, changed, r2 to changed,
        // r2, r0 by the move, and the row count of 1 then leaves only the changed one.
        copy.setCell(0, 1, QStringLiteral("changed"));
        copy.setCell(1, 2, QStringLiteral("\u00E9"));
        copy.moveRow(0, 2);
        copy.setRowCount(1);
        QCOMPARE(row(store, 0, 2), (QStringList{QStringLiteral("r0"), QStringLiteral("\u20AC0")}));
        QCOMPARE(row(store, 1, 2), (QStringList{QStringLiteral("r1"), QStringLiteral("\u20AC1")}));
        QCOMPARE(row(store, 2, 2), (QStringList{QStringLiteral("r2"), QStringLiteral("\u20AC2")}));
        QCOMPARE(row(copy, 0, 2),
                 (QStringList{QStringLiteral("changed"), QStringLiteral("\u20AC1")}));

        CellStore assigned;
        assigned = store;
        // The opposite direction: here the source of the assignment is written to, and the
        // assigned store must keep the old text.
        store.setCell(0, 0, QStringLiteral("new"));
        QCOMPARE(assigned.cell(0, 0), QStringLiteral("r0"));
        CellStore moved = std::move(assigned);
        QCOMPARE(moved.cell(1, 2), QStringLiteral("\u20AC2"));
    }
};

// Makes a QCoreApplication only, so the test needs no display. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCellStore)
#include "tst_model_cellstore.moc"
