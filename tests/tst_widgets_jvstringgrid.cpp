#include "widgets/jvStringGrid.h"

#include "platform/Errors.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/GridTestSupport.h"

#include <memory>

using namespace velmora;
using velmora::test::cellCentre;

namespace {

constexpr int Rows = 9; // header and eight lines

// A grid set up as the main window does, with keys 1 to 8 and texts that name their key, so a
// row that travels whole can be told from one that was torn apart.
std::unique_ptr<TjvStringGrid> makeGrid(int rows = Rows) {
    auto grid = std::make_unique<TjvStringGrid>();
    grid->setColumnCount(5);
    grid->setRowCount(rows);
    const int widths[] = {0, 130, 110, 300, 110};
    for (int c = 0; c < 5; ++c)
        grid->setColumnWidth(c, widths[c]);
    const QStringList header{"Nr.", "", "Before Text", "TEXT", "After Text"};
    for (int c = 0; c < 5; ++c)
        grid->setCell(c, 0, header[c]);
    for (int r = 1; r < rows; ++r) {
        const QString key = QString::number(r);
        grid->setCell(0, r, key);
        grid->setCell(1, r, "L" + key);
        grid->setCell(2, r, "b" + key);
        grid->setCell(3, r, "t" + key);
        grid->setCell(4, r, "a" + key);
    }
    grid->resize(678, 347);
    grid->show();
    if (!QTest::qWaitForWindowExposed(grid.get()))
        qWarning("grid window not exposed");
    return grid;
}

// The keys of rows 1 and up, in row order.
QString keys(const TjvStringGrid &grid) {
    QStringList list;
    for (int r = 1; r < grid.rowCount(); ++r)
        list << grid.cell(0, r);
    return list.join(' ');
}

// True when every row's five cells still belong to the key in its column 0.
bool rowsWhole(const TjvStringGrid &grid) {
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString key = grid.cell(0, r);
        if (grid.cell(1, r) != "L" + key || grid.cell(2, r) != "b" + key ||
            grid.cell(3, r) != "t" + key || grid.cell(4, r) != "a" + key)
            return false;
    }
    return true;
}

// Sends mouse events as a user's pointer would: the press goes to whatever part of the grid lies
// under the point, and that part keeps the mouse until the release.
class Pointer {
public:
    explicit Pointer(TjvStringGrid &grid) : m_grid(grid) {}

    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint local = at + m_grid.contentsRect().topLeft();
        m_target = m_grid.childAt(local);
        QVERIFY(m_target);
        QTest::mousePress(m_target, button, modifiers, local_(at));
    }
    void move(QPoint to) { QTest::mouseMove(m_target, local_(to)); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(m_target, button, Qt::NoModifier, local_(at));
    }
    void drag(QPoint from, QPoint to) {
        press(from);
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i)
            move(from + step * i);
        move(to);
        release(to);
    }
    QWidget *target() const { return m_target; }

private:
    QPoint local_(QPoint at) const {
        return m_target->mapFrom(&m_grid, at + m_grid.contentsRect().topLeft());
    }

    TjvStringGrid &m_grid;
    QWidget *m_target = nullptr;
};

} // namespace

class TestJvStringGrid : public QObject {
    Q_OBJECT

private slots:
    void rowDrag_data() {
        QTest::addColumn<int>("pressColumn");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to"); // -1: below the last row
        QTest::addColumn<QString>("keysAfter");
        QTest::addColumn<bool>("moved");

        const QString unchanged = "1 2 3 4 5 6 7 8";
        QTest::newRow("down 1 to 5") << 1 << 1 << 5 << "2 3 4 5 1 6 7 8" << true;
        QTest::newRow("up 7 to 2") << 1 << 7 << 2 << "1 7 2 3 4 5 6 8" << true;
        QTest::newRow("to the last row") << 1 << 3 << 8 << "1 2 4 5 6 7 8 3" << true;
        QTest::newRow("same row") << 1 << 4 << 4 << unchanged << false;
        QTest::newRow("released on header") << 1 << 3 << 0 << unchanged << false;
        QTest::newRow("released below last row") << 1 << 3 << -1 << unchanged << false;
        QTest::newRow("header pressed") << 1 << 0 << 3 << unchanged << false;
        QTest::newRow("text column pressed") << 3 << 2 << 5 << unchanged << false;
        QTest::newRow("before column pressed") << 2 << 6 << 1 << unchanged << false;
    }
    void rowDrag() {
        QFETCH(int, pressColumn);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, keysAfter);
        QFETCH(bool, moved);

        auto grid = makeGrid();
        QSignalSpy spy(grid.get(), &TjvStringGrid::OnRowMoved);
        const QPoint start = cellCentre(*grid, pressColumn, from);
        const QPoint end =
            to < 0 ? QPoint(start.x(), grid->horizontalHeader()->height() + (Rows - 1) * 16 + 30)
                   : cellCentre(*grid, pressColumn, to);
        Pointer(*grid).drag(start, end);

        QCOMPARE(keys(*grid), keysAfter);
        QVERIFY(rowsWhole(*grid));
        QCOMPARE(grid->cell(3, 0), QString("TEXT"));
        if (moved) {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.first(), (QVariantList{from, to}));
        } else {
            QCOMPARE(spy.count(), 0);
        }
    }

    void dropPositionShownWhileDragging() {
        auto grid = makeGrid();
        auto *line = grid->findChild<QWidget *>("dropLine");
        QVERIFY(line);
        Pointer pointer(*grid);
        pointer.press(cellCentre(*grid, 1, 2));
        pointer.move(cellCentre(*grid, 1, 2));
        QVERIFY(!line->isVisible()); // still over its own row
        pointer.move(cellCentre(*grid, 1, 6));
        QVERIFY(line->isVisible());
        // A row dragged down goes in below the target row.
        const int rowBottom = grid->horizontalHeader()->height() + 6 * 16;
        QVERIFY(qAbs(line->geometry().center().y() - grid->contentsRect().top() - rowBottom) <= 1);
        pointer.release(cellCentre(*grid, 1, 6));
        QVERIFY(!line->isVisible());
    }

    void dragBelowViewScrollsAndMovesFar() {
        auto grid = makeGrid(200);
        QSignalSpy spy(grid.get(), &TjvStringGrid::OnRowMoved);
        Pointer pointer(*grid);
        pointer.press(cellCentre(*grid, 1, 1));
        const int below = grid->contentsRect().height() + 5;
        pointer.move(QPoint(60, below));
        QTRY_VERIFY(grid->verticalScrollBar()->value() >= 30);
        // Back into the rows: the target is whatever row now lies there.
        const QPoint inside(60, grid->horizontalHeader()->height() + 5 * 16 + 8);
        pointer.move(inside);
        int col, row;
        grid->MouseToCell(inside.x(), inside.y(), col, row);
        QVERIFY(row > 30);
        pointer.release(inside);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first(), (QVariantList{1, row}));
        QCOMPARE(grid->cell(0, row), QString("1"));
    }

    void mouseToCell_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("label of row 1") << QPoint(5, 17) << 1 << 1;
        QTest::newRow("text of row 3") << QPoint(130 + 110 + 5, 16 + 2 * 16 + 1) << 3 << 3;
        QTest::newRow("after text, last row") << QPoint(130 + 410 + 5, 16 + 7 * 16 + 15) << 4 << 8;
        QTest::newRow("header over text") << QPoint(300, 3) << 3 << 0;
        QTest::newRow("header over label") << QPoint(20, 3) << 1 << 0;
        QTest::newRow("right of last column") << QPoint(130 + 520 + 4, 40) << -1 << -1;
        QTest::newRow("header right of last column") << QPoint(130 + 520 + 4, 3) << -1 << -1;
        QTest::newRow("below last row") << QPoint(300, 16 + 8 * 16 + 2) << -1 << -1;
        QTest::newRow("left of the grid") << QPoint(-3, 40) << -1 << -1;
    }
    void mouseToCell() {
        QFETCH(QPoint, point);
        QFETCH(int, column);
        QFETCH(int, row);
        auto grid = makeGrid();
        int col = 99, r = 99;
        grid->MouseToCell(point.x(), point.y(), col, r);
        QCOMPARE(col, column);
        QCOMPARE(r, row);
    }

    void fixedCellsStayInViewWhenScrolled() {
        auto grid = makeGrid(300);
        grid->setColumnWidth(3, 1500);
        grid->verticalScrollBar()->setValue(100);
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        int col, row;
        grid->MouseToCell(20, 5, col, row);
        QCOMPARE(row, 0);
        QCOMPARE(col, 1);
        grid->MouseToCell(20, 16 + 8, col, row);
        QCOMPARE(row, 101); // the first row in view
        QCOMPARE(col, 1);
        grid->MouseToCell(130 + 5, 16 + 8, col, row);
        QVERIFY(col >= 3); // the scrolled part starts after the fixed columns
    }

    void mouseEventsCarryGridCoordinates_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("button");
        QTest::newRow("text cell, left") << 3 << 2 << int(Qt::LeftButton);
        QTest::newRow("label cell, right") << 1 << 4 << int(Qt::RightButton);
        QTest::newRow("header, left") << 2 << 0 << int(Qt::LeftButton);
        QTest::newRow("header over label") << 1 << 0 << int(Qt::LeftButton);
    }
    void mouseEventsCarryGridCoordinates() {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, button);
        auto grid = makeGrid();
        QSignalSpy down(grid.get(), &TjvStringGrid::OnMouseDown);
        QSignalSpy up(grid.get(), &TjvStringGrid::OnMouseUp);
        QSignalSpy moves(grid.get(), &TjvStringGrid::OnMouseMove);
        const QPoint at = cellCentre(*grid, column, row);

        Pointer pointer(*grid);
        QTest::mouseMove(grid->window(),
                         grid->mapTo(grid->window(), at + grid->contentsRect().topLeft()));
        QTRY_VERIFY(!moves.isEmpty());
        const QList<QVariant> move = moves.last();
        QCOMPARE(move.at(0).value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::NoButton));
        QCOMPARE(QPoint(move.at(2).toInt(), move.at(3).toInt()), at);

        pointer.press(at, Qt::MouseButton(button));
        pointer.release(at, Qt::MouseButton(button));
        QCOMPARE(down.count(), 1);
        QCOMPARE(up.count(), 1);
        for (const QSignalSpy *spy : {&down, &up}) {
            const QList<QVariant> args = spy->first();
            QCOMPARE(args.at(0).value<Qt::MouseButton>(), Qt::MouseButton(button));
            int col, r;
            grid->MouseToCell(args.at(2).toInt(), args.at(3).toInt(), col, r);
            QCOMPARE(col, column);
            QCOMPARE(r, row);
        }
    }

    void keptCellsBeyondShrunkenRowCount() {
        auto grid = makeGrid();
        grid->setRowCount(4);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->cell(3, 7), QString("t7"));
        QCOMPARE(grid->cell(3, 50), QString()); // never written
        grid->setRowCount(12);
        QCOMPARE(grid->model()->rowCount(), 11);
        QCOMPARE(grid->model()->index(6, 3).data().toString(), QString("t7"));
        QCOMPARE(grid->model()->index(10, 3).data().toString(), QString());
    }

    void writesShowInTheView() {
        auto grid = makeGrid();
        QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy headers(grid->model(), &QAbstractItemModel::headerDataChanged);
        grid->setCell(3, 2, "new text");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(grid->model()->index(1, 3).data().toString(), QString("new text"));
        grid->setCell(3, 2, "new text"); // same text: nothing to redraw
        QCOMPARE(changed.count(), 1);
        grid->setCell(2, 0, "Before");
        grid->setCell(1, 5, "Label");
        QCOMPARE(headers.count(), 2);
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QString("Before"));
        QCOMPARE(grid->model()->headerData(4, Qt::Vertical).toString(), QString("Label"));

        grid->bulkEdit([](CellStore &store) {
            store.setRowCount(3);
            store.setCell(4, 2, "bulk");
        });
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->index(1, 4).data().toString(), QString("bulk"));
    }

    void arrowKeysSelectOneRow_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("selected");
        QTest::newRow("down") << QList<int>{Qt::Key_Down} << 4;
        QTest::newRow("down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 5;
        QTest::newRow("up to the first row") << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << 1;
        QTest::newRow("shift does not widen")
            << QList<int>{int(Qt::Key_Down) | int(Qt::ShiftModifier)} << 4;
    }
    void arrowKeysSelectOneRow() {
        QFETCH(QList<int>, keys);
        QFETCH(int, selected);
        auto grid = makeGrid();
        Pointer pointer(*grid);
        pointer.press(cellCentre(*grid, 3, 3));
        pointer.release(cellCentre(*grid, 3, 3));
        QCOMPARE(grid->selectedRow(), 3);
        for (int key : keys)
            QTest::keyClick(grid.get(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        QCOMPARE(grid->selectedRow(), selected);
        QCOMPARE(grid->selectionModel()->selectedRows().count(), 1);
    }

    void pressOutsideCellsKeepsSelection() {
        auto grid = makeGrid();
        grid->setSelectedRow(4);
        Pointer pointer(*grid);
        for (const QPoint at : {QPoint(300, 16 + 8 * 16 + 20), QPoint(130 + 520 + 5, 40)}) {
            pointer.press(at);
            pointer.release(at);
            QCOMPARE(grid->selectedRow(), 4);
        }
        // A press on a label cell starts a drag, it does not select.
        pointer.press(cellCentre(*grid, 1, 2));
        pointer.release(cellCentre(*grid, 1, 2));
        QCOMPARE(grid->selectedRow(), 4);
    }

    void cellsCannotBeEdited() {
        auto grid = makeGrid();
        const QPoint at = cellCentre(*grid, 3, 2);
        QWidget *cells = grid->viewport();
        const QPoint local = cells->mapFrom(grid.get(), at + grid->contentsRect().topLeft());
        QTest::mouseDClick(cells, Qt::LeftButton, Qt::NoModifier, local);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        QTest::keyClicks(grid.get(), "typed");
        QTest::keyClick(grid.get(), Qt::Key_Return);
        QVERIFY(grid->viewport()->findChildren<QWidget *>().isEmpty()); // no editor opened
        QCOMPARE(grid->cell(3, 2), QString("t2"));
        QVERIFY(!(grid->model()->flags(grid->model()->index(1, 3)) & Qt::ItemIsEditable));
    }

    void onlyTextColumnsResize_data() {
        QTest::addColumn<int>("border"); // x of the border pressed in the header row
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("widthAfter");
        QTest::newRow("before text") << 130 + 110 - 1 << 2 << 150;
        QTest::newRow("text") << 130 + 410 - 1 << 3 << 340;
        QTest::newRow("label") << 130 - 1 << 1 << 130;
    }
    void onlyTextColumnsResize() {
        QFETCH(int, border);
        QFETCH(int, column);
        QFETCH(int, widthAfter);
        auto grid = makeGrid();
        Pointer pointer(*grid);
        const QPoint start(border, 8);
        pointer.press(start);
        pointer.move(start + QPoint(20, 0));
        pointer.move(start + QPoint(40, 0));
        pointer.release(start + QPoint(40, 0));
        QCOMPARE(grid->columnWidth(column), widthAfter);
        QCOMPARE(grid->columnWidth(0), 0);
        QCOMPARE(grid->verticalHeader()->width(), 130);
    }

    void rowsAreSixteenHigh() {
        auto grid = makeGrid(1000);
        QCOMPARE(grid->horizontalHeader()->height(), 16);
        QCOMPARE(grid->verticalHeader()->sectionSize(0), 16);
        QCOMPARE(grid->verticalHeader()->sectionSize(998), 16);
        QCOMPARE(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    }

    void gridCursorShowsOverCells() {
        auto grid = makeGrid();
        grid->setCursor(Qt::DragMoveCursor);
        QCOMPARE(grid->viewport()->cursor().shape(), Qt::DragMoveCursor);
        QCOMPARE(grid->verticalHeader()->viewport()->cursor().shape(), Qt::DragMoveCursor);
        grid->setCursor(Qt::ArrowCursor);
        QCOMPARE(grid->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    void fileRoundTrip() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath("form.frm");
        auto grid = makeGrid();
        grid->setCell(3, 2, "with \"quotes\", commas");
        Pointer(*grid).drag(cellCentre(*grid, 1, 1), cellCentre(*grid, 1, 4));
        grid->SaveToFile(name);

        TjvStringGrid loaded;
        loaded.setColumnCount(2);
        loaded.setRowCount(1);
        loaded.LoadFromFile(name);
        QCOMPARE(loaded.columnCount(), 5);
        QCOMPARE(loaded.rowCount(), Rows);
        QCOMPARE(loaded.model()->rowCount(), Rows - 1);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < 5; ++c)
                QCOMPARE(loaded.cell(c, r), grid->cell(c, r));
        QVERIFY(loaded.horizontalHeader()->isSectionHidden(1));
    }

    void emptyGridWritesNoFile() {
        QTemporaryDir dir;
        const QString name = dir.filePath("empty.frm");
        TjvStringGrid grid;
        grid.setColumnCount(5);
        grid.SaveToFile(name);
        QVERIFY(!QFile::exists(name));
    }

    void unreadableFileLeavesGrid() {
        QTemporaryDir dir;
        auto grid = makeGrid();
        QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
        QVERIFY_THROWS_EXCEPTION(FileOpenError, grid->LoadFromFile(dir.filePath("missing.frm")));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(keys(*grid), QString("1 2 3 4 5 6 7 8"));
    }
};

QTEST_MAIN(TestJvStringGrid)
#include "tst_widgets_jvstringgrid.moc"
