// The Line Order document model under Qt's own model checker, through the changes the window
// makes: loads, row moves, row count changes and cell writes.
#include "model/LineOrder.h"
#include "model/LineOrderModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace velmora;

namespace {

// A form of the given number of grid rows, as a load fills the store.
CellStore formOf(int rows) {
    // The number of rows includes the header, so formOf(6) gives five lines. Key, label and text
    // are made from the row number: row 3 holds "3", "L3", "b", "t3" and "a". A moved row can thus
    // be recognised, and a row whose cells got separated would show.
    CellStore store;
    {
        store.setColumnCount(GridColumn::Count);
        store.setRowCount(rows);
        const QStringList header{QStringLiteral("Nr."), QString(), QStringLiteral("Before Text"),
                                 QStringLiteral("TEXT"), QStringLiteral("After Text")};
        for (int c = 0; c < GridColumn::Count; ++c)
            store.setCell(c, 0, header[c]);
        for (int r = 1; r < rows; ++r) {
            const QString n = QString::number(r);
            const QStringList row{n, QLatin1Char('L') + n, QStringLiteral("b"),
                                  QLatin1Char('t') + n, QStringLiteral("a")};
            for (int c = 0; c < GridColumn::Count; ++c)
                store.setCell(c, r, row[c]);
        }
    }
    return store;
}

// The keys from top to bottom without the header row, which gives the order of the lines as one
// short list.
QStringList keys(const LineOrderModel &model) {
    QStringList result;
    for (int r = 1; r < model.cells().rowCount(); ++r)
        result << model.cells().cell(GridColumn::Key, r);
    return result;
}

} // namespace

class TestLineOrderModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holdsUpUnderTheModelChecker() {
        LineOrderModel model;
        // The tester is attached before the first change, so it follows every signal from the
        // empty model on. In this mode it reports a broken rule as a failure of the running test,
        // which is why the steps below need few checks of their own.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // 82 grid rows with the header make 81 table rows.
        model.setCells(formOf(82));
        QCOMPARE(model.rowCount(), 81);
        QCOMPARE(model.columnCount(), 5);
        QVERIFY(model.moveGridRow(1, 5));
        QVERIFY(model.moveGridRow(81, 2));
        // Shrinks the table, then grows it past its first size, so rows are both removed and
        // inserted under the checker.
        model.setRowCount(3);
        model.setRowCount(90);
        // Row 89 is the last of 90 grid rows.
        model.setCell(GridColumn::Text, 89, QStringLiteral("new"));
        model.setColumnCount(6);
        model.setCells(formOf(4));
        // With no rows at all even the header row is gone; the next call has to grow the table
        // from nothing.
        model.setRowCount(0);
        model.setRowCount(82);
    }

    void tableIsTheGridLessItsHeaderRow() {
        LineOrderModel model;
        model.setCells(formOf(4));
        // The column headings are read from grid row 0, so table row 0 is grid row 1.
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("TEXT"));
        QCOMPARE(model.data(model.index(0, GridColumn::Text)).toString(), QStringLiteral("t1"));
        // Section 2 is grid row 3. Its heading joins the key and the label with a tab.
        QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("3\tL3"));
        // A table cell shows one line, so the display text has a single blank for the CR LF pair.
        // TextRole gives the text with its break unchanged.
        model.setCell(GridColumn::Text, 1, QStringLiteral("one\r\ntwo"));
        QCOMPARE(model.data(model.index(0, GridColumn::Text)).toString(),
                 QStringLiteral("one two"));
        QCOMPARE(model.data(model.index(0, GridColumn::Text), LineOrderModel::TextRole).toString(),
                 QStringLiteral("one\r\ntwo"));
    }

    void moveGridRow_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("order");
        // Both numbers are grid rows, and the second is the place where the row stands afterwards:
        // key 1 ends in row 3.
        QTest::newRow("down") << 1 << 3 << true << QStringLiteral("2,3,1,4,5");
        QTest::newRow("up") << 5 << 2 << true << QStringLiteral("1,5,2,3,4");
        QTest::newRow("same place") << 2 << 2 << false << QStringLiteral("1,2,3,4,5");
        // Row 0 is the header and may not be moved. With six grid rows the last one is 5, so a
        // move to row 6 is refused as well.
        QTest::newRow("the header row stays") << 0 << 2 << false << QStringLiteral("1,2,3,4,5");
        QTest::newRow("past the last row") << 2 << 6 << false << QStringLiteral("1,2,3,4,5");
    }
    void moveGridRow() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, moved);
        QFETCH(QString, order);
        LineOrderModel model;
        model.setCells(formOf(6));
        // A refused move must also stay silent, so the number of signals is checked along with the
        // result.
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QCOMPARE(model.moveGridRow(from, to), moved);
        QCOMPARE(moves.count(), moved ? 1 : 0);
        QCOMPARE(keys(model).join(QLatin1Char(',')), order);
    }

    // Qt's own move names the row before which the moved row lands, in table rows.
    void moveRow_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("order");
        // Table row 0 goes before table row 3, counted before the move, and so lands in table row
        // 2. This is the same move as grid row 1 to grid row 3 in the test above.
        QTest::newRow("down") << 0 << 3 << true << QStringLiteral("2,3,1,4,5");
        // 5 is the number of table rows: going before the row after the last one means going to
        // the end.
        QTest::newRow("to the end") << 1 << 5 << true << QStringLiteral("1,3,4,5,2");
        QTest::newRow("up") << 4 << 1 << true << QStringLiteral("1,5,2,3,4");
        // Before itself and before the next row both leave the order as it is. Qt's beginMoveRows
        // does not accept such a move, so the model must answer false.
        QTest::newRow("before itself") << 2 << 2 << false << QStringLiteral("1,2,3,4,5");
        QTest::newRow("before the next row") << 2 << 3 << false << QStringLiteral("1,2,3,4,5");
        QTest::newRow("past the end") << 1 << 6 << false << QStringLiteral("1,2,3,4,5");
    }
    void moveRow() {
        QFETCH(int, source);
        QFETCH(int, before);
        QFETCH(bool, moved);
        QFETCH(QString, order);
        LineOrderModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCells(formOf(6));
        QCOMPARE(model.moveRow(QModelIndex(), source, QModelIndex(), before), moved);
        QCOMPARE(keys(model).join(QLatin1Char(',')), order);
    }

    // A block of rows moves whole, with one announcement, under the model checker.
    void moveBlock_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("order");
        // Rows 0 and 1 go before row 4: keys 3 and 4 move up by two, and key 5 stays last.
        QTest::newRow("two down") << 0 << 2 << 4 << true << QStringLiteral("3,4,1,2,5");
        QTest::newRow("three to the end") << 1 << 3 << 5 << true << QStringLiteral("1,5,2,3,4");
        QTest::newRow("two up to the top") << 3 << 2 << 0 << true << QStringLiteral("4,5,1,2,3");
        QTest::newRow("inside itself") << 1 << 3 << 2 << false << QStringLiteral("1,2,3,4,5");
        // The block covers rows 1 and 2, so row 3 is the place right behind it and nothing would
        // change.
        QTest::newRow("just after itself") << 1 << 2 << 3 << false << QStringLiteral("1,2,3,4,5");
        // The block would cover rows 3 to 5, but the last table row is 4. It is refused as a
        // whole, not shortened.
        QTest::newRow("past the last row") << 3 << 3 << 0 << false << QStringLiteral("1,2,3,4,5");
    }
    void moveBlock() {
        QFETCH(int, source);
        QFETCH(int, count);
        QFETCH(int, before);
        QFETCH(bool, moved);
        QFETCH(QString, order);
        LineOrderModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCells(formOf(6));
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        // The empty parent indexes stand for the table itself, which has no nested rows.
        QCOMPARE(model.moveRows(QModelIndex(), source, count, QModelIndex(), before), moved);
        QCOMPARE(moves.count(), moved ? 1 : 0);
        QCOMPARE(keys(model).join(QLatin1Char(',')), order);
        // Every row travels whole: its label and text still name its key.
        for (int r = 1; r < model.cells().rowCount(); ++r)
            QCOMPARE(model.cells().cell(GridColumn::Text, r),
                     QLatin1Char('t') + model.cells().cell(GridColumn::Key, r));
    }

    // Several rows at once, in grid rows: gathered at a place, or each moved one place.
    void severalRows_data() {
        QTest::addColumn<QString>("how"); // "gather N" or "shift S"
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("order");
        const QString same = QStringLiteral("1,2,3,4,5,6,7,8");
        // For gather, the number is the grid row where the first of the rows stands afterwards.
        // Rows 4, 5 and 6 then fill rows 1 to 3, and the others close up below them.
        QTest::newRow("block to the top")
            << "gather 1" << QList<int>{4, 5, 6} << true << QStringLiteral("4,5,6,1,2,3,7,8");
        QTest::newRow("block to the bottom")
            << "gather 6" << QList<int>{2, 3, 4} << true << QStringLiteral("1,5,6,7,8,2,3,4");
        // The rows are listed as 1, 8, 3 but end up as 1, 3, 8: they keep their order in the grid,
        // whatever the order of the list.
        QTest::newRow("gaps gathered in the middle")
            << "gather 4" << QList<int>{1, 8, 3} << true << QStringLiteral("2,4,5,1,3,8,6,7");
        QTest::newRow("gaps gathered at the top")
            << "gather 1" << QList<int>{2, 5, 7} << true << QStringLiteral("2,5,7,1,3,4,6,8");
        QTest::newRow("gaps gathered at the bottom")
            << "gather 6" << QList<int>{1, 4, 6} << true << QStringLiteral("2,3,5,7,8,1,4,6");
        QTest::newRow("block where it stands") << "gather 3" << QList<int>{3, 4} << false << same;
        // Three rows from row 7 on would need row 9, but the last one is 8.
        QTest::newRow("no room past the end") << "gather 7" << QList<int>{1, 2, 3} << false << same;
        QTest::newRow("the header row stays") << "gather 2" << QList<int>{0, 1} << false << same;
        // Rows 2 and 3 pass row 1 together, and row 6 passes row 5. The gap between the chosen
        // rows stays.
        QTest::newRow("gaps up one")
            << "shift -1" << QList<int>{2, 3, 6} << true << QStringLiteral("2,3,1,4,6,5,7,8");
        // Row 1 passes row 2, rows 3 and 4 pass row 5 as a block, and row 7 passes row 8.
        QTest::newRow("gaps down one")
            << "shift 1" << QList<int>{1, 3, 4, 7} << true << QStringLiteral("2,1,5,3,4,6,8,7");
        QTest::newRow("neighbours of one gap down")
            << "shift 1" << QList<int>{1, 3} << true << QStringLiteral("2,1,4,3,5,6,7,8");
        // One row at the edge stops the whole call: row 4 has room to go up but stays where it is.
        QTest::newRow("top row cannot go up") << "shift -1" << QList<int>{1, 4} << false << same;
        QTest::newRow("last row cannot go down") << "shift 1" << QList<int>{5, 8} << false << same;
    }
    void severalRows() {
        QFETCH(QString, how);
        QFETCH(QList<int>, rows);
        QFETCH(bool, moved);
        QFETCH(QString, order);
        LineOrderModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCells(formOf(9));
        // Takes what follows the blank as a number with its sign, so "shift -1" gives -1.
        const int n = how.section(QLatin1Char(' '), 1).toInt();
        const bool result = how.startsWith(QLatin1String("gather")) ? model.gatherGridRows(rows, n)
                                                                    : model.shiftGridRows(rows, n);
        QCOMPARE(result, moved);
        QCOMPARE(keys(model).join(QLatin1Char(',')), order);
        for (int r = 1; r < model.cells().rowCount(); ++r)
            QCOMPARE(model.cells().cell(GridColumn::Text, r),
                     QLatin1Char('t') + model.cells().cell(GridColumn::Key, r));
    }

    void writesAnnounceOnlyWhatChanged() {
        LineOrderModel model;
        model.setCells(formOf(4));
        // The spies are made after the load, so nothing the load announces is counted.
        QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
        model.setCell(GridColumn::Text, 2, QStringLiteral("t2")); // the same text
        QCOMPARE(data.count(), 0);
        model.setCell(GridColumn::Text, 2, QStringLiteral("other"));
        QCOMPARE(data.count(), 1);
        // The label is part of the row heading, so this write must announce the heading as well as
        // the row's data.
        model.setCell(GridColumn::Label, 2, QStringLiteral("label"));
        QCOMPARE(headers.count(), 1);
        // A cell past the row count is kept, not shown.
        model.setCell(GridColumn::Text, 40, QStringLiteral("kept"));
        QCOMPARE(data.count(), 2); // the label's row, once
        // The model still has four grid rows, so no view could show row 40, but the store
        // underneath keeps its text.
        QCOMPARE(model.cells().cell(GridColumn::Text, 40), QStringLiteral("kept"));
    }
};

// Item models belong to Qt Core, so the checker and the signals work without a GUI application.
QTEST_GUILESS_MAIN(TestLineOrderModel)
#include "tst_model_lineordermodel.moc"
