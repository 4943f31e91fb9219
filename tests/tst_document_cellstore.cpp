/*
 * Checks how a CellStore reads, overwrites, drops and moves text cells, addressed by column first
 * and row second. Each test builds its own store, so no state passes between tests and their order
 * doesn't matter. The cases fix what a caller may rely on outside the set counts: reads there give
 * empty text, and writes at non-negative positions are kept. Qt Test runs a slot that has a
 * partner ending in _data once for each row that the partner adds.
 */
#include "document/CellStore.h"

#include <QtTest>

using namespace velmora;

class TestCellStore : public QObject {
    Q_OBJECT

private:
    // Reads through cell() without looking at columnCount(), so a caller may ask for more columns
    // than the store has and gets empty strings for the rest.
    static QStringList row(const CellStore &store, int row, int columns) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << store.cell(c, row);
        return cells;
    }

private slots:
    void neverWrittenCellsReadEmpty() {
        CellStore store;
        store.setColumnCount(3);
        store.setRowCount(2);
        store.setCell(2, 1, QStringLiteral("c"));
        QCOMPARE(row(store, 1, 4),
                 (QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("c"),
                              QStringLiteral("")}));
        QCOMPARE(row(store, 0, 3),
                 (QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("")}));
        // QString compares a null string equal to an empty one, so this and the next check accept
        // either.
        QCOMPARE(store.cell(0, 7), QString());
        QCOMPARE(store.cell(-1, 0), QString());
        store.setCell(-1, 0, QStringLiteral("x")); // ignored
        QCOMPARE(row(store, 0, 1), QStringList{QStringLiteral("")});
    }

    void rewritingCellsKeepsNeighbours_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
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
        // No counts are set first: writing alone must be enough to make the cells readable.
        for (int c = 0; c < 3; ++c)
            store.setCell(c, 0, before[c]);
        store.setCell(column, 0, text);
        QStringList expected = before;
        expected[column] = text;
        QCOMPARE(row(store, 0, 3), expected);
    }

    void shrinkingDropsRowsButKeepsColumns() {
        CellStore store;
        store.setColumnCount(5);
        store.setRowCount(5);
        store.setCell(4, 4, QStringLiteral("dropped with its row"));
        // Row 1 survives the cut to two rows, while column 4 falls outside the cut to two columns.
        // This cell therefore shows that narrowing hides nothing for good, unlike the one in row
        // 4.
        store.setCell(4, 1, QStringLiteral("kept beyond the column count"));
        store.setRowCount(2);
        store.setColumnCount(2);
        QCOMPARE(store.rowCount(), 2);
        QCOMPARE(store.columnCount(), 2);
        // A read past the count sees nothing of the dropped row.
        QCOMPARE(store.cell(4, 4), QString());
        // Growing again proves that row 4 was really discarded and not just put out of reach by
        // the smaller count.
        store.setRowCount(5);
        store.setColumnCount(5);
        QCOMPARE(store.cell(4, 4), QString());
        QCOMPARE(store.cell(4, 1), QStringLiteral("kept beyond the column count"));
        // A cell written past the count is kept until the rows are dropped again.
        store.setRowCount(2);
        store.setCell(3, 7, QStringLiteral("written past the count"));
        QCOMPARE(store.cell(3, 7), QStringLiteral("written past the count"));
        // A negative count acts as zero, and it also drops row 7, which was written beyond the
        // count of 2.
        store.setRowCount(-3);
        QCOMPARE(store.rowCount(), 0);
        QCOMPARE(store.cell(3, 7), QString());
    }

    void moveRow_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        // The target is the row's index after the move: taking r1 from 1 to 3 shifts r2 and r3 up
        // by one.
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
        // Only rows 0 to 4 are written. Moving r0 to 6 shifts r1 to r4 up into 0 to 3, leaves 4
        // and 5 empty, and makes the store reach row 6.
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
        // Runs over the expected order, not the five rows written, so the case that ends at row 6
        // is checked in full.
        for (int r = 0; r < order.size(); ++r) {
            firsts << store.cell(0, r);
            // Dropping the leading "r" gives the row's original number, so "r3" must still sit
            // beside "second of 3".
            if (!order[r].isEmpty()) // the whole row travels
                QCOMPARE(store.cell(1, r), QStringLiteral("second of ") + order[r].mid(1));
        }
        QCOMPARE(firsts, order);
    }

};

QTEST_GUILESS_MAIN(TestCellStore)
#include "tst_document_cellstore.moc"
