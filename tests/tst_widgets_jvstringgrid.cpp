/*
 * Drives the grid widget with simulated mouse and keyboard input and checks what it shows, reports
 * and stores. A helper builds an eight-line grid whose cell texts name their row's key, so one
 * string of keys gives the row order and a second check shows whether rows stayed whole. A pointer
 * helper plays presses, moves and releases, and a recorder turns the grid's signals into short
 * texts that can be compared. Cells are addressed as column, row with the header at row 0, while
 * the model counts lines from 0, so grid row 5 is model row 4.
 */
#include "widgets/jvStringGrid.h"

#include "platform/Errors.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/GridTestSupport.h"

#include <memory>

using namespace velmora;
using velmora::test::cellCentre;

namespace {

constexpr int Rows = 9; // header and eight lines

// A grid set up as the main window does, with keys 1 to 8 and texts that name their key, so a
// row that travels whole can be told from one that was torn apart. It shows the model given, or
// one of its own.
std::unique_ptr<TjvStringGrid> makeGrid(int rows = Rows, LineOrderModel *model = nullptr) {
    auto grid = std::make_unique<TjvStringGrid>(model);
    grid->setColumnCount(5);
    grid->setRowCount(rows);
    // The key column has width 0, so the label column starts at x 0. Its 130 pixels are followed
    // by the text columns at 130, 240 and 540, which end at 650; tests further down press at these
    // positions.
    const int widths[] = {0, 130, 110, 300, 110};
    for (int c = 0; c < 5; ++c)
        grid->setColumnWidth(c, widths[c]);
    const QStringList header{QStringLiteral("Nr."), QStringLiteral(""),
                             QStringLiteral("Before Text"), QStringLiteral("TEXT"),
                             QStringLiteral("After Text")};
    for (int c = 0; c < 5; ++c)
        grid->setCell(c, 0, header[c]);
    // Row 0 holds the headings, so the lines start at 1 and the key equals the row number. Tests
    // rely on that to tell where a row came from after it has moved.
    for (int r = 1; r < rows; ++r) {
        const QString key = QString::number(r);
        grid->setCell(0, r, key);
        grid->setCell(1, r, QStringLiteral("L") + key);
        grid->setCell(2, r, QStringLiteral("b") + key);
        grid->setCell(3, r, QStringLiteral("t") + key);
        grid->setCell(4, r, QStringLiteral("a") + key);
    }
    // The size leaves empty space on both sides of the default content: the columns end at 650 of
    // 678 pixels, and nine rows of 16 end at 144 of 347. Tests press in those strips. With 200 or
    // more rows the content no longer fits and the vertical bar has room to scroll.
    grid->resize(678, 347);
    grid->show();
    // A window that is not exposed in time gives a warning and the grid is still returned, so the
    // test goes on and its own checks decide.
    if (!QTest::qWaitForWindowExposed(grid.get()))
        qWarning("grid window not exposed");
    return grid;
}

// The keys of rows 1 and up, in row order.
QString keys(const TjvStringGrid &grid) {
    QStringList list;
    for (int r = 1; r < grid.rowCount(); ++r)
        list << grid.cell(0, r);
    return list.join(QLatin1Char(' '));
}

// True when every row's five cells still belong to the key in its column 0.
bool rowsWhole(const TjvStringGrid &grid) {
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString key = grid.cell(0, r);
        if (grid.cell(1, r) != QStringLiteral("L") + key ||
            grid.cell(2, r) != QStringLiteral("b") + key ||
            grid.cell(3, r) != QStringLiteral("t") + key ||
            grid.cell(4, r) != QStringLiteral("a") + key)
            return false;
    }
    return true;
}

// Sends mouse events as a user's pointer would: the press goes to whatever part of the grid lies
// under the point, and that part keeps the mouse until the release.
class Pointer {
public:
    explicit Pointer(TjvStringGrid &grid) : m_grid(grid) {}

    // Has to come before move and release, because it picks the child widget that they send their
    // events to. Points are counted from the grid's contents rectangle, inside the frame, whereas
    // childAt wants them from the widget's corner; hence the added offset.
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint local = at + m_grid.contentsRect().topLeft();
        m_target = m_grid.childAt(local);
        QVERIFY(m_target);
        QTest::mousePress(m_target, button, modifiers, local_(at));
    }
    // Goes to the widget that was pressed even when the point lies elsewhere, as with a grabbed
    // mouse. A drag from a label to a spot below the grid thus reaches the side header with a y
    // beyond its height.
    void move(QPoint to) { QTest::mouseMove(m_target, local_(to)); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(m_target, button, Qt::NoModifier, local_(at));
    }
    // Plays a drag in quarter steps so that the grid sees motion between press and release. From
    // row 1 to row 5 is 64 pixels, so the moves land on rows 2, 3 and 4 and then on the end point.
    // The last move uses the end point itself, so rounding of the step cannot shift where the row
    // is dropped.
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
    // Turns a point counted from the contents rectangle into the pressed widget's own coordinates.
    // The result may be negative or past the widget's size, which is what drags out of the grid
    // need.
    QPoint local_(QPoint at) const {
        return m_target->mapFrom(&m_grid, at + m_grid.contentsRect().topLeft());
    }

    TjvStringGrid &m_grid;
    QWidget *m_target = nullptr;
};

// The grid's reports in order, each with the cell its point lies on, as the main window reads
// them: "down 1 2 3" is a press of button 1 on column 2, row 3. Consecutive equal reports count
// once, as a status text shows them.
class Reports {
public:
    // Recording starts with construction, so a test creates this after it has set up selection and
    // scroll position; reports caused by the setup then stay out of the list.
    explicit Reports(TjvStringGrid &grid) : m_grid(grid) {
        QObject::connect(&grid, &TjvStringGrid::OnMouseDown, &m_context,
                         [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                             add("down", int(button), x, y);
                         });
        QObject::connect(&grid, &TjvStringGrid::OnMouseUp, &m_context,
                         [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                             add("up", int(button), x, y);
                         });
        // A move carries the set of held buttons rather than one button, so the number is 0 for
        // plain hovering and 1 while the left button is down.
        QObject::connect(&grid, &TjvStringGrid::OnMouseMove, &m_context,
                         [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
                             add("move", int(buttons), x, y);
                         });
        // Row moves are appended directly, past the check for repeats, so two equal moves in a row
        // would show as two entries.
        QObject::connect(&grid, &TjvStringGrid::OnRowMoved, &m_context, [this](int from, int to) {
            list << QStringLiteral("rowMoved %1 %2").arg(from).arg(to);
        });
    }
    QStringList list;

private:
    // The cell is looked up at the moment the signal arrives, with the scroll position of that
    // moment. A grid that scrolled before or after reporting would therefore give a different
    // text.
    void add(const char *what, int buttons, int x, int y) {
        int col, row;
        m_grid.MouseToCell(x, y, col, row);
        const QString report =
            QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(what)).arg(buttons).arg(col).arg(row);
        // The comparison is with the last entry alone, so a report that returns after a different
        // one is listed again.
        if (list.isEmpty() || list.last() != report)
            list << report;
    }
    TjvStringGrid &m_grid;
    // Receiver of the connections, whose lambdas hold a pointer to this object. As the last member
    // it is destroyed first, which cuts the connections before the list goes away.
    QObject m_context;
};

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per table row and reads its values with QFETCH. The class
// has no members, and the tests build their own grids, so none depends on what another left
// behind.
class TestJvStringGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The dragged row is taken out and put back so that it ends up with the target's row number.
    // Down from 1 to 5, keys 2 to 5 close up by one and key 1 lands in row 5; up from 7 to 2, keys
    // 2 to 6 make room below it. A press on the header or on a text column starts no move, and
    // neither a drop on the header nor one below the last row has a target.
    void rowDrag_data() {
        QTest::addColumn<int>("pressColumn");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to"); // -1: below the last row
        QTest::addColumn<QString>("keysAfter");
        QTest::addColumn<bool>("moved");

        const QString unchanged = QStringLiteral("1 2 3 4 5 6 7 8");
        QTest::newRow("down 1 to 5") << 1 << 1 << 5 << QStringLiteral("2 3 4 5 1 6 7 8") << true;
        QTest::newRow("up 7 to 2") << 1 << 7 << 2 << QStringLiteral("1 7 2 3 4 5 6 8") << true;
        QTest::newRow("to the last row")
            << 1 << 3 << 8 << QStringLiteral("1 2 4 5 6 7 8 3") << true;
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
        // Row -1 has no cell to aim at, so the point is worked out: 16 for the header, 8 times 16
        // for the lines and 30 more give y 174, which is under the last row but still inside the
        // grid.
        const QPoint end =
            to < 0 ? QPoint(start.x(), grid->horizontalHeader()->height() +
                                           (Rows - 1) * TjvStringGrid::DefaultRowHeight + 30)
                   : cellCentre(*grid, pressColumn, to);
        Pointer(*grid).drag(start, end);

        QCOMPARE(keys(*grid), keysAfter);
        QVERIFY(rowsWhole(*grid));
        // Moving lines must leave row 0 alone, and neither check above looks at it.
        QCOMPARE(grid->cell(3, 0), QStringLiteral("TEXT"));
        if (moved) {
            QCOMPARE(spy.count(), 1);
            // The report names grid rows, counted with the header. The extra parentheses keep the
            // comma inside the braces from being read as a macro argument separator.
            QCOMPARE(spy.first(), (QVariantList{from, to}));
        } else {
            QCOMPARE(spy.count(), 0);
        }
    }

    // While a row is dragged, a line marks where it would go in: below the target row when
    // dragged down, above it when dragged up; nothing over its own row or the header.
    void dropPositionShownWhileDragging_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("over");   // 0: the header row
        QTest::addColumn<int>("marked"); // the drop row, or -1
        QTest::addColumn<bool>("lineBelow");
        QTest::newRow("down, below the target") << 2 << 6 << 6 << true;
        QTest::newRow("up, above the target") << 6 << 2 << 2 << false;
        QTest::newRow("one place down") << 3 << 4 << 4 << true;
        QTest::newRow("over its own row") << 4 << 4 << -1 << false;
        QTest::newRow("over the header") << 4 << 0 << -1 << false;
    }
    void dropPositionShownWhileDragging() {
        QFETCH(int, from);
        QFETCH(int, over);
        QFETCH(int, marked);
        QFETCH(bool, lineBelow);
        auto grid = makeGrid();
        // The marker is found by its object name, so renaming it in the widget makes this test
        // fail at the next line.
        auto *line = grid->findChild<QWidget *>(QStringLiteral("dropLine"));
        QVERIFY(line);
        Pointer pointer(*grid);
        pointer.press(cellCentre(*grid, 1, from));
        // A press alone sets no target; that takes a move onto another row.
        QCOMPARE(grid->dropRow(), -1);
        pointer.move(cellCentre(*grid, 1, over));
        QCOMPARE(grid->dropRow(), marked);
        QCOMPARE(line->isVisible(), marked >= 1);
        if (marked >= 1) {
            // Marked row 6 starts at 16 + 5 * 16 = 96. Dragged down, the line belongs at its lower
            // edge, 112; dragged up onto row 2, it belongs at that row's upper edge, 32.
            const int rowTop =
                grid->horizontalHeader()->height() + (marked - 1) * TjvStringGrid::DefaultRowHeight;
            const int expected = lineBelow ? rowTop + TjvStringGrid::DefaultRowHeight : rowTop;
            // The line's geometry includes the grid's frame while the expected value starts inside
            // it, so the frame is taken off. One pixel of slack below allows for the line's
            // thickness when its centre is rounded.
            const int lineY = line->geometry().center().y() - grid->contentsRect().top();
            QVERIFY2(qAbs(lineY - expected) <= 1, qPrintable(QString::number(lineY)));
            // It shows across the label and the text columns, on top of the cells.
            const QImage shot = grid->grab().toImage();
            // Column 1 is painted by the side header and column 3 by the cell area, which are
            // separate widgets. Sampling both proves that the line crosses from one to the other
            // and is covered by neither.
            for (int column : {1, 3}) {
                const QPoint at(cellCentre(*grid, column, marked).x(),
                                line->geometry().top() - grid->contentsRect().top());
                QCOMPARE(QColor(shot.pixel(at + grid->contentsRect().topLeft())),
                         QColor(Qt::black));
            }
        }
        // Letting go ends the drag whether or not there was a target, so line and drop row must be
        // cleared in both cases.
        pointer.release(cellCentre(*grid, 1, over));
        QVERIFY(!line->isVisible());
        QCOMPARE(grid->dropRow(), -1);
    }

    // The rows stay put while the scroll thumb is dragged and follow it when it is let go.
    void thumbDragScrollsOnRelease() {
        auto grid = makeGrid(300);
        QScrollBar *bar = grid->verticalScrollBar();
        QVERIFY(bar->isVisible());
        // Without tracking, a scroll bar changes its slider position during a drag but keeps its
        // value until the release. The rows follow the value, and that is what holds them still.
        QVERIFY(!bar->hasTracking());
        // The scroll bar's own method for filling a style option is protected, so the fields are
        // copied by hand. The style needs the range, page step and position to work out where the
        // thumb lies; with them missing, the press could miss it.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                         QStyle::SC_ScrollBarSlider, bar);
        QVERIFY(thumb.isValid());
        const QPoint start = thumb.center();
        const QPoint end = start + QPoint(0, bar->height() / 3);
        // Probes one pixel inside the rows, just under the header, to learn which row is at the
        // top.
        const auto firstRowInView = [&grid] {
            int col, row;
            grid->MouseToCell(1, grid->horizontalHeader()->height() + 1, col, row);
            return row;
        };
        QCOMPARE(firstRowInView(), 1);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(bar, start + (end - start) * i / 4);
        // Proves that the press caught the thumb and not the groove beside it; otherwise the
        // checks that follow would say nothing about dragging.
        QVERIFY(bar->isSliderDown());
        QVERIFY(bar->sliderPosition() > 0); // the thumb follows the mouse
        QCOMPARE(bar->value(), 0);
        QCOMPARE(firstRowInView(), 1);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, end);
        QVERIFY(bar->value() > 0);
        // The bar counts in rows from 0 and the first line is grid row 1, so a value of 50 puts
        // row 51 at the top.
        QCOMPARE(firstRowInView(), bar->value() + 1);
    }

    // Holding a dragged row near the top or bottom edge of the rows scrolls the grid, one row
    // per tick, and the row then under the pointer is where it goes in.
    void dragHeldNearAnEdgeScrolls_data() {
        QTest::addColumn<QString>("edge");
        QTest::addColumn<int>("offset"); // pixels from the edge, into the rows (negative: beyond)
        QTest::newRow("near the bottom edge")
            << QStringLiteral("bottom") << TjvStringGrid::AutoScrollMargin / 2;
        QTest::newRow("below the rows") << QStringLiteral("bottom") << -5;
        QTest::newRow("near the top edge")
            << QStringLiteral("top") << TjvStringGrid::AutoScrollMargin / 2;
        QTest::newRow("on the header row")
            << QStringLiteral("top") << -TjvStringGrid::DefaultRowHeight / 2;
    }
    void dragHeldNearAnEdgeScrolls() {
        QFETCH(QString, edge);
        QFETCH(int, offset);
        auto grid = makeGrid(200);
        QScrollBar *bar = grid->verticalScrollBar();
        const bool down = edge == QLatin1String("bottom");
        if (!down)
            bar->setValue(bar->maximum()); // room to scroll up
        const int startValue = bar->value();
        const int rowsTop = grid->horizontalHeader()->height();
        const int rowsBottom = rowsTop + grid->viewport()->height();
        // With the bar at value v, row v + 1 is at the top. Scrolling down starts from the third
        // row in view, and scrolling up from the thirteenth, so that neither the press nor the
        // first move comes near the edge being tested.
        const int from = startValue + 3 + (down ? 0 : 10); // a row in view, away from the edge
        Pointer pointer(*grid);
        pointer.press(cellCentre(*grid, 1, from));
        pointer.move(cellCentre(*grid, 1, from + 1));
        QCOMPARE(bar->value(), startValue); // not near an edge: no scrolling
        // A positive offset lies within the rows and a negative one past their edge: -5 at the
        // bottom gives a point 4 pixels below the rows' end, and half a row height negative at the
        // top gives the middle of the header.
        const QPoint held(cellCentre(*grid, 1, from).x(),
                          down ? rowsBottom - 1 - offset : rowsTop + offset);
        pointer.move(held);
        const int rowsToGo = 10;
        // No further mouse event is sent here. The wait runs the event loop, so the scrolling has
        // to come from the grid's own timer. The distance is checked without its sign, and the
        // next line checks the direction.
        QTRY_VERIFY(qAbs(bar->value() - startValue) >= rowsToGo);
        QCOMPARE(bar->value() > startValue, down);
        // Back away from the edge, onto a row: the scrolling stops and that row is the target.
        const QPoint inside(held.x(), rowsTop + 5 * TjvStringGrid::DefaultRowHeight + 2);
        pointer.move(inside);
        const int stopped = bar->value();
        // Three tick lengths are enough for a timer that kept running to show itself as a changed
        // value.
        QTest::qWait(3 * TjvStringGrid::AutoScrollInterval);
        QCOMPARE(bar->value(), stopped);
        int col, target;
        // The target is asked for after the scrolling has stopped, since how many rows went by
        // depends on timing and cannot be written down beforehand.
        grid->MouseToCell(inside.x(), inside.y(), col, target);
        QCOMPARE(grid->dropRow(), target);
        QSignalSpy moved(grid.get(), &TjvStringGrid::OnRowMoved);
        pointer.release(inside);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first(), (QVariantList{from, target}));
        // Keys matched row numbers before the drag, so the row that was picked up is recognised by
        // its old number.
        QCOMPARE(grid->cell(0, target), QString::number(from));
        QVERIFY(rowsWhole(*grid));
    }

    void dragBelowViewScrollsAndMovesFar() {
        auto grid = makeGrid(200);
        QSignalSpy spy(grid.get(), &TjvStringGrid::OnRowMoved);
        Pointer pointer(*grid);
        pointer.press(cellCentre(*grid, 1, 1));
        // Five pixels below the whole contents area, not just below the rows, so the pointer has
        // left the grid while the button is still held.
        const int below = grid->contentsRect().height() + 5;
        pointer.move(QPoint(60, below));
        QTRY_VERIFY(grid->verticalScrollBar()->value() >= 30);
        // Back into the rows: the target is whatever row now lies there.
        const QPoint inside(60, grid->horizontalHeader()->height() +
                                    5 * TjvStringGrid::DefaultRowHeight + 8);
        pointer.move(inside);
        int col, row;
        grid->MouseToCell(inside.x(), inside.y(), col, row);
        // With the bar at 30 the sixth row in view is row 36, so the target must be past 30.
        // Anything lower would mean that the row was looked up without the scrolling.
        QVERIFY(row > 30);
        pointer.release(inside);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first(), (QVariantList{1, row}));
        QCOMPARE(grid->cell(0, row), QStringLiteral("1"));
    }

    // A row let go outside the grid goes nowhere, and no cell is reported under the release.
    void dragLetGoOutsideTheGridMovesNothing_data() {
        QTest::addColumn<QPoint>("outside"); // in grid coordinates, relative to the grid's size
        QTest::newRow("right of it") << QPoint(40, 0);
        QTest::newRow("left of it") << QPoint(-40, 0);
        QTest::newRow("below it") << QPoint(0, 40);
    }
    void dragLetGoOutsideTheGridMovesNothing() {
        QFETCH(QPoint, outside);
        auto grid = makeGrid();
        QSignalSpy moved(grid.get(), &TjvStringGrid::OnRowMoved);
        QSignalSpy released(grid.get(), &TjvStringGrid::OnMouseUp);
        Pointer pointer(*grid);
        const QPoint start = cellCentre(*grid, 1, 2);
        const QSize size = grid->contentsRect().size();
        // The sign picks the side: a positive x is added to the width, a negative one is used as
        // it stands, and 0 keeps the x of the press. When the point leaves sideways, y stays level
        // with row 4, so the column side alone makes it fall outside.
        QPoint end(outside.x() > 0   ? size.width() + outside.x()
                   : outside.x() < 0 ? outside.x()
                                     : start.x(),
                   outside.y() > 0 ? size.height() + outside.y() : cellCentre(*grid, 1, 4).y());
        pointer.press(start);
        // The drag first passes over a valid target. Leaving the grid must then cancel that
        // target, which going straight outside would not show.
        pointer.move(cellCentre(*grid, 1, 4));
        pointer.move(end);
        pointer.release(end);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(released.count(), 0);
        QCOMPARE(grid->cell(0, 2), QStringLiteral("2"));
        QVERIFY(rowsWhole(*grid));
    }

    // Alt+Up and Alt+Down move the selected row one place with the very reports that a drag of
    // its label by one place gives: the main window's status texts and Modified follow them.
    void altArrowsMoveLikeAOnePlaceDrag_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to"); // -1: nothing moves
        QTest::newRow("down") << Rows << 3 << int(Qt::Key_Down) << 4;
        QTest::newRow("up") << Rows << 5 << int(Qt::Key_Up) << 4;
        QTest::newRow("up from the first row") << Rows << 1 << int(Qt::Key_Up) << -1;
        QTest::newRow("down from the last row") << Rows << Rows - 1 << int(Qt::Key_Down) << -1;
        QTest::newRow("no row selected") << Rows << -1 << int(Qt::Key_Down) << -1;
        QTest::newRow("a row out of view") << 200 << 150 << int(Qt::Key_Up) << 149;
    }
    void altArrowsMoveLikeAOnePlaceDrag() {
        QFETCH(int, rows);
        QFETCH(int, selected);
        QFETCH(int, key);
        QFETCH(int, to);
        auto byKey = makeGrid(rows);
        byKey->setSelectedRow(selected);
        // Set back to the top after the selection, so that row 150 is out of view when the key
        // arrives, whatever selecting it did to the scroll position.
        byKey->verticalScrollBar()->setValue(0);
        byKey->setFocus();
        Reports keyReports(*byKey);
        QTest::keyClick(byKey.get(), Qt::Key(key), Qt::AltModifier);

        if (to < 0) {
            QVERIFY(keyReports.list.isEmpty());
            // A freshly built grid supplies the untouched order, which suits both row counts in
            // the table.
            QCOMPARE(keys(*byKey), keys(*makeGrid(rows)));
            QCOMPARE(byKey->selectedRow(), selected);
            return;
        }
        // The same move made with the mouse on a grid like it, scrolled alike.
        const int scrolled = byKey->verticalScrollBar()->value();
        byKey->hide(); // out of the pointer's way
        auto byMouse = makeGrid(rows);
        byMouse->verticalScrollBar()->setValue(scrolled);
        Reports mouseReports(*byMouse);
        Pointer pointer(*byMouse);
        // The pointer first hovers over the label with no button held, because the key's reports
        // begin with such a move. It is sent straight to the side header, as the pointer helper
        // has no target before a press.
        QTest::mouseMove(byMouse->verticalHeader()->viewport(),
                         byMouse->verticalHeader()->viewport()->mapFrom(
                             byMouse.get(), cellCentre(*byMouse, 1, selected) +
                                                byMouse->contentsRect().topLeft()));
        pointer.press(cellCentre(*byMouse, 1, selected));
        pointer.move(cellCentre(*byMouse, 1, to));
        pointer.release(cellCentre(*byMouse, 1, to));

        QCOMPARE(keyReports.list, mouseReports.list);
        // For row 3 to row 4 the five are a move over row 3, the press, a move over row 4, the
        // row's move and the release. The row's move therefore comes before the release, and the
        // main window sees the new order when the button goes up.
        QCOMPARE(keyReports.list.size(), 5);
        QCOMPARE(keyReports.list.at(3), QStringLiteral("rowMoved %1 %2").arg(selected).arg(to));
        QCOMPARE(keys(*byKey), keys(*byMouse));
        QCOMPARE(byKey->cell(0, to), QString::number(selected));
        QVERIFY(rowsWhole(*byKey));
        // The selection goes along with the row, in view, ready for the next press.
        QCOMPARE(byKey->selectedRow(), to);
        // Sections of the side header are model rows, one less than grid rows. Both edges are
        // checked, so a row that is half cut off at the bottom does not count as in view.
        const int top = byKey->verticalHeader()->sectionViewportPosition(to - 1);
        QVERIFY(top >= 0);
        QVERIFY(top + TjvStringGrid::DefaultRowHeight <= byKey->viewport()->height());
    }

    void altArrowsRepeated() {
        auto grid = makeGrid();
        grid->setSelectedRow(2);
        grid->setFocus();
        QSignalSpy moved(grid.get(), &TjvStringGrid::OnRowMoved);
        // Key 2 goes from row 2 down to row 5, and the single step up brings it back to row 4.
        // This works only if the selection follows the row after each key press.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(grid.get(), Qt::Key_Down, Qt::AltModifier);
        // Some platforms add the keypad modifier to arrow keys, so it must not keep the
        // combination from being recognised.
        QTest::keyClick(grid.get(), Qt::Key_Up, Qt::AltModifier | Qt::KeypadModifier);
        QCOMPARE(keys(*grid), QStringLiteral("1 3 4 2 5 6 7 8"));
        QCOMPARE(grid->selectedRow(), 4);
        QCOMPARE(moved.count(), 4);
        // Without Alt the arrows only select.
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->selectedRow(), 5);
        QCOMPARE(keys(*grid), QStringLiteral("1 3 4 2 5 6 7 8"));
        QCOMPARE(moved.count(), 4);
    }

    // Several selected rows move together by keys, each key one step; the selection goes with
    // them, and every move is reported once.
    void severalRowsMoveByKeys_data() {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("keys"); // "up", "down", "home", "end", "to N", "to N esc"
        QTest::addColumn<QString>("keysAfter");
        QTest::addColumn<QList<int>>("selectedAfter");
        QTest::newRow("Alt+Down keeps the gaps")
            << QList<int>{2, 3, 5} << "down" << QStringLiteral("1 4 2 3 6 5 7 8")
            << QList<int>{3, 4, 6};
        QTest::newRow("Alt+Up, twice")
            << QList<int>{4, 6} << "up up" << QStringLiteral("1 4 2 6 3 5 7 8") << QList<int>{2, 4};
        QTest::newRow("Alt+Up at the top moves nothing")
            << QList<int>{1, 3} << "up" << QStringLiteral("1 2 3 4 5 6 7 8") << QList<int>{1, 3};
        QTest::newRow("Alt+Home gathers at the top")
            << QList<int>{3, 7} << "home" << QStringLiteral("3 7 1 2 4 5 6 8") << QList<int>{1, 2};
        QTest::newRow("Alt+End gathers at the bottom")
            << QList<int>{1, 2, 5} << "end" << QStringLiteral("3 4 6 7 8 1 2 5")
            << QList<int>{6, 7, 8};
        QTest::newRow("Alt+End moves one row too")
            << QList<int>{2} << "end" << QStringLiteral("1 3 4 5 6 7 8 2") << QList<int>{8};
        QTest::newRow("Ctrl+M and a place")
            << QList<int>{6, 8} << "to 2" << QStringLiteral("1 6 8 2 3 4 5 7") << QList<int>{2, 3};
        // Two rows that end at the last line must start at row 7, so 40 is brought down to 7.
        QTest::newRow("a place past the end is the last there is room for")
            << QList<int>{1, 2} << "to 40" << QStringLiteral("3 4 5 6 7 8 1 2") << QList<int>{7, 8};
        QTest::newRow("Esc moves nothing") << QList<int>{6, 8} << "to 2 esc"
                                           << QStringLiteral("1 2 3 4 5 6 7 8") << QList<int>{6, 8};
    }
    void severalRowsMoveByKeys() {
        QFETCH(QList<int>, selected);
        QFETCH(QString, keys);
        QFETCH(QString, keysAfter);
        QFETCH(QList<int>, selectedAfter);
        auto grid = makeGrid();
        grid->setSelectedRows(selected);
        QCOMPARE(grid->selectedRows(), selected);
        grid->setFocus();
        QSignalSpy moved(grid.get(), &TjvStringGrid::OnRowMoved);
        // The key text is split into words, one per step. The word "to" uses up the next word as
        // the place to type and also a following "esc", which is why the loop index is advanced
        // inside the body.
        const QStringList steps = keys.split(QLatin1Char(' '));
        int moves = 0;
        for (int i = 0; i < steps.size(); ++i) {
            const QString &step = steps.at(i);
            if (step == QLatin1String("to")) {
                QTest::keyClick(grid.get(), Qt::Key_M, Qt::ControlModifier);
                QLineEdit *box = grid->moveToBox();
                QVERIFY(box->isVisible());
                QVERIFY(box->hasFocus());
                QTest::keyClicks(box, steps.at(++i));
                const bool cancel = i + 1 < steps.size() && steps.at(i + 1) == QLatin1String("esc");
                QTest::keyClick(box, cancel ? Qt::Key_Escape : Qt::Key_Return);
                QVERIFY(box->isHidden());
                // Focus has to come back to the grid, or the next key of the sequence would go to
                // the hidden box.
                QVERIFY(grid->hasFocus());
                if (cancel)
                    ++i;
                else
                    ++moves;
                continue;
            }
            const Qt::Key key = step == QLatin1String("up")     ? Qt::Key_Up
                                : step == QLatin1String("down") ? Qt::Key_Down
                                : step == QLatin1String("home") ? Qt::Key_Home
                                                                : Qt::Key_End;
            // Words other than up, down and home count as end, so a misspelt step in the table
            // would run as Alt+End.
            QTest::keyClick(grid.get(), key, Qt::AltModifier);
            ++moves;
        }
        // Spelled out cell by cell because the fetched variable named keys hides the helper
        // function of that name here.
        QCOMPARE(grid->cell(0, 1) + QLatin1Char(' ') + grid->cell(0, 2) + QLatin1Char(' ') +
                     grid->cell(0, 3) + QLatin1Char(' ') + grid->cell(0, 4) + QLatin1Char(' ') +
                     grid->cell(0, 5) + QLatin1Char(' ') + grid->cell(0, 6) + QLatin1Char(' ') +
                     grid->cell(0, 7) + QLatin1Char(' ') + grid->cell(0, 8),
                 keysAfter);
        QVERIFY(rowsWhole(*grid));
        QCOMPARE(grid->selectedRows(), selectedAfter);
        const bool anyMove = keysAfter != QStringLiteral("1 2 3 4 5 6 7 8");
        // Steps are counted whether or not they changed anything, and an unchanged order is taken
        // to mean no reports. A table row should therefore have steps that all move something or
        // none that do.
        QCOMPARE(moved.count(), anyMove ? moves : 0);
    }

    // A drag of one of several selected rows takes them all: their first to a row higher up,
    // their last to a row further down. A row outside the selection goes alone.
    void severalRowsMoveByDrag_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("keysAfter");
        // With 2, 3 and 5 selected and a drag down to row 7, the last of them lands on 7 and the
        // group fills rows 5 to 7. Dragged up to row 1, the first lands on 1 and the group fills
        // rows 1 to 3. It closes up in both cases, unlike with Alt and an arrow.
        QTest::newRow("down") << 3 << 7 << QStringLiteral("1 4 6 7 2 3 5 8");
        QTest::newRow("up") << 5 << 1 << QStringLiteral("2 3 5 1 4 6 7 8");
        QTest::newRow("an unselected row alone") << 8 << 1 << QStringLiteral("8 1 2 3 4 5 6 7");
    }
    void severalRowsMoveByDrag() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, keysAfter);
        auto grid = makeGrid();
        grid->setSelectedRows({2, 3, 5});
        QSignalSpy moved(grid.get(), &TjvStringGrid::OnRowMoved);
        Pointer(*grid).drag(cellCentre(*grid, 1, from), cellCentre(*grid, 1, to));
        QCOMPARE(keys(*grid), keysAfter);
        QVERIFY(rowsWhole(*grid));
        // The whole group gives one report, not one for each row.
        QCOMPARE(moved.count(), 1);
    }

    // Row r covers y from 16 * r to 16 * r + 15, with the header as row 0. The text cell of row 3
    // is hit at x 245, y 49, and y 143 is the last pixel of row 8. Outside the cells both results
    // are -1, even when just one of the two directions is out of range.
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
        // Starts from values that no case expects, so a call that leaves its results unset is
        // noticed.
        int col = 99, r = 99;
        grid->MouseToCell(point.x(), point.y(), col, r);
        QCOMPARE(col, column);
        QCOMPARE(r, row);
    }

    void fixedCellsStayInViewWhenScrolled() {
        auto grid = makeGrid(300);
        // Wide enough to give the horizontal bar something to scroll; the usual widths fit the
        // window.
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
        // Five pixels right of the label column. At the far end of the scroll range column 2 has
        // gone out of view, so the cell found here must be in column 3 or later, while the label
        // and header checked above have stayed in place.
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
        // Sent to the window with no button pressed, so that Qt itself finds the child under the
        // pointer. Hovering must be reported too, not just moves during a drag.
        QTest::mouseMove(grid->window(),
                         grid->mapTo(grid->window(), at + grid->contentsRect().topLeft()));
        // The move may arrive through the event loop, so the test waits for it and does not expect
        // it at once.
        QTRY_VERIFY(!moves.isEmpty());
        const QList<QVariant> move = moves.last();
        QCOMPARE(move.at(0).value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::NoButton));
        QCOMPARE(QPoint(move.at(2).toInt(), move.at(3).toInt()), at);

        pointer.press(at, Qt::MouseButton(button));
        pointer.release(at, Qt::MouseButton(button));
        QCOMPARE(down.count(), 1);
        QCOMPARE(up.count(), 1);
        // Arguments are button, modifiers, x and y. Feeding x and y back into MouseToCell shows
        // that the header, the labels and the cells report in one shared coordinate system rather
        // than in that of the child pressed.
        for (const QSignalSpy *spy : {&down, &up}) {
            const QList<QVariant> args = spy->first();
            QCOMPARE(args.at(0).value<Qt::MouseButton>(), Qt::MouseButton(button));
            int col, r;
            grid->MouseToCell(args.at(2).toInt(), args.at(3).toInt(), col, r);
            QCOMPARE(col, column);
            QCOMPARE(r, row);
        }
    }

    // Rows dropped by a smaller row count take their cells with them, so a grow shows them
    // empty; the rows kept keep theirs, and a cell written past the row count shows once the
    // grid has grown to it.
    void droppedRowsComeBackEmpty() {
        auto grid = makeGrid();
        grid->setRowCount(4);
        QCOMPARE(grid->model()->rowCount(), 3);
        // Row 7 lies past the new count of 4 and reads as empty, with no error.
        QCOMPARE(grid->cell(3, 7), QString());
        QCOMPARE(grid->cell(3, 3), QStringLiteral("t3"));
        grid->setCell(3, 10, QStringLiteral("written later"));
        grid->setRowCount(12);
        QCOMPARE(grid->model()->rowCount(), 11);
        QCOMPARE(grid->model()->index(2, 3).data().toString(), QStringLiteral("t3"));
        // Model row 6 is grid row 7, which held t7 before the count was lowered. An old text here
        // would mean that the cells had merely been hidden.
        QCOMPARE(grid->model()->index(6, 3).data().toString(), QString());
        // The side of a grown row: key and label, both empty.
        QCOMPARE(grid->model()->headerData(6, Qt::Vertical).toString().split(QLatin1Char('\t')),
                 QStringList({QString(), QString()}));
        QCOMPARE(grid->model()->index(9, 3).data().toString(), QStringLiteral("written later"));
    }

    // The side header paints the key and label of each row itself: a row moved in the model,
    // whoever moved it, is painted there again.
    void sideHeaderIsPaintedAgainAfterAMove() {
        auto grid = makeGrid();
        QWidget *side = grid->verticalHeader()->viewport();
        // Lets paints that are still waiting happen before the filter is installed; they would
        // otherwise be counted as the repaint after the move.
        QCoreApplication::processEvents();
        struct Painted : QObject {
            QRegion region;
            bool eventFilter(QObject *, QEvent *event) override {
                // The area is added up, as the repaint may be spread over several events.
                // Returning false lets the header go on to paint as usual.
                if (event->type() == QEvent::Paint)
                    region += static_cast<QPaintEvent *>(event)->region();
                return false;
            }
        } painted;
        side->installEventFilter(&painted);
        QVERIFY(qobject_cast<LineOrderModel *>(grid->model())->moveGridRow(1, 3));
        // The sections of the three rows that changed places.
        const QHeaderView *header = grid->verticalHeader();
        // Moving row 1 to row 3 changes grid rows 1 to 3, which are sections 0 to 2: a strip 48
        // pixels high over the full width of the header.
        const QRect moved(0, header->sectionViewportPosition(0), side->width(),
                          3 * header->sectionSize(0));
        QTRY_VERIFY(painted.region.contains(moved));
        QCOMPARE(grid->model()->index(2, 1).data().toString(), QStringLiteral("L1"));
    }

    void writesShowInTheView() {
        auto grid = makeGrid();
        QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy headers(grid->model(), &QAbstractItemModel::headerDataChanged);
        // The grid takes column then row, and the model takes row then column without the header,
        // so cell 3, 2 is read back as index 1, 3.
        grid->setCell(3, 2, QStringLiteral("new text"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(grid->model()->index(1, 3).data().toString(), QStringLiteral("new text"));
        grid->setCell(3, 2, QStringLiteral("new text")); // same text: nothing to redraw
        QCOMPARE(changed.count(), 1);
        grid->setCell(2, 0, QStringLiteral("Before"));
        grid->setCell(1, 5, QStringLiteral("Label"));
        // Header row and label column are not shown as ordinary cells, so writing one of each
        // gives two header changes: one for the top header and one for the side.
        QCOMPARE(headers.count(), 2);
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Before"));
        QCOMPARE(grid->model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("5\tLabel"));

        CellStore bulk;
        bulk.setColumnCount(grid->columnCount());
        bulk.setRowCount(3);
        bulk.setCell(4, 2, QStringLiteral("bulk"));
        qobject_cast<LineOrderModel *>(grid->model())->setCells(std::move(bulk));
        // The new cells replace the old ones together with their row count: three rows including
        // the header leave two model rows.
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->index(1, 4).data().toString(), QStringLiteral("bulk"));
    }

    // The arrows select one row; with Shift they take the rows on the way too, so several rows
    // can be moved at once.
    void arrowKeysSelectOneRow_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("down") << QList<int>{Qt::Key_Down} << 4 << QList<int>{4};
        QTest::newRow("down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 5 << QList<int>{5};
        QTest::newRow("up to the first row")
            << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << 1 << QList<int>{1};
        QTest::newRow("shift widens") << QList<int>{int(Qt::Key_Down) | int(Qt::ShiftModifier),
                                                    int(Qt::Key_Down) | int(Qt::ShiftModifier)}
                                      << 5 << QList<int>{3, 4, 5};
    }
    void arrowKeysSelectOneRow() {
        QFETCH(QList<int>, keys);
        QFETCH(int, selected);
        QFETCH(QList<int>, rows);
        auto grid = makeGrid();
        Pointer pointer(*grid);
        pointer.press(cellCentre(*grid, 3, 3));
        pointer.release(cellCentre(*grid, 3, 3));
        // The click on a text cell gives the arrow keys a known starting row, and the signal spy
        // is made afterwards so that the click is not counted.
        QCOMPARE(grid->selectedRow(), 3);
        QSignalSpy reported(grid.get(), &TjvStringGrid::selectedRowChanged);
        for (int key : keys)
            QTest::keyClick(grid.get(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        QCOMPARE(grid->selectedRows(), rows);
        // The rows the keys select are reported, the last one being the row the keys went to.
        QVERIFY(!reported.isEmpty());
        QCOMPARE(reported.last().at(0).toInt(), selected);
    }

    void pressOutsideCellsKeepsSelection() {
        auto grid = makeGrid();
        grid->setSelectedRow(4);
        Pointer pointer(*grid);
        // The first point has y 164, under the last row's end at 144; the second has x 655, right
        // of the last column's end at 650. A press on such empty space must not clear the
        // selection.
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
        // Double click, F2 and plain typing are the usual ways to open an editor in a Qt item
        // view. An open editor would be a child of the viewport, which is what is looked for
        // afterwards.
        QTest::mouseDClick(cells, Qt::LeftButton, Qt::NoModifier, local);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        QTest::keyClicks(grid.get(), QStringLiteral("typed"));
        QTest::keyClick(grid.get(), Qt::Key_Return);
        QVERIFY(grid->viewport()->findChildren<QWidget *>().isEmpty()); // no editor opened
        QCOMPARE(grid->cell(3, 2), QStringLiteral("t2"));
        QVERIFY(!(grid->model()->flags(grid->model()->index(1, 3)) & Qt::ItemIsEditable));
    }

    void onlyTextColumnsResize_data() {
        QTest::addColumn<int>("border"); // x of the border pressed in the header row
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("widthAfter");
        // The handle is the last pixel of the column: x 239 for column 2 and x 539 for column 3. A
        // pull of 40 pixels gives 110 + 40 = 150 and 300 + 40 = 340, while the label column keeps
        // its 130.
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
        // The key column must stay at width 0 and the side header at the label's width, whichever
        // border was pulled.
        QCOMPARE(grid->columnWidth(0), 0);
        QCOMPARE(grid->verticalHeader()->width(), 130);
    }

    void rowsAreSixteenHigh() {
        auto grid = makeGrid(1000);
        QCOMPARE(grid->horizontalHeader()->height(), 16);
        QCOMPARE(grid->verticalHeader()->sectionSize(0), 16);
        // A grid of 1000 rows has 999 side sections, so 998 is the last one.
        QCOMPARE(grid->verticalHeader()->sectionSize(998), 16);
        QCOMPARE(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    }

    void gridCursorShowsOverCells() {
        auto grid = makeGrid();
        grid->setCursor(Qt::DragMoveCursor);
        // Cells and labels are separate child widgets, and a cursor set on the grid has to reach
        // both of them.
        QCOMPARE(grid->viewport()->cursor().shape(), Qt::DragMoveCursor);
        QCOMPARE(grid->verticalHeader()->viewport()->cursor().shape(), Qt::DragMoveCursor);
        grid->setCursor(Qt::ArrowCursor);
        QCOMPARE(grid->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    void fileRoundTrip() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(QStringLiteral("form.frm"));
        auto grid = makeGrid();
        // Quotes and a comma would upset a careless separated format. The drag that follows makes
        // the file depend on the current row order and not on the order in which the cells were
        // written.
        grid->setCell(3, 2, QStringLiteral("with \"quotes\", commas"));
        Pointer(*grid).drag(cellCentre(*grid, 1, 1), cellCentre(*grid, 1, 4));
        grid->SaveToFile(name);

        TjvStringGrid loaded;
        // A size that differs from the file's, so the test shows that loading replaces both counts
        // and does not just fill the cells that exist.
        loaded.setColumnCount(2);
        loaded.setRowCount(1);
        loaded.LoadFromFile(name);
        QCOMPARE(loaded.columnCount(), 5);
        QCOMPARE(loaded.rowCount(), Rows);
        QCOMPARE(loaded.model()->rowCount(), Rows - 1);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < 5; ++c)
                QCOMPARE(loaded.cell(c, r), grid->cell(c, r));
        // The label column is shown by the side header, so its section in the top header must also
        // be hidden after a load that changed the number of columns.
        QVERIFY(loaded.horizontalHeader()->isSectionHidden(1));
    }

    void emptyGridWritesNoFile() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("empty.frm"));
        TjvStringGrid grid;
        // Columns alone are no content: with no rows set, saving returns without creating a file.
        grid.setColumnCount(5);
        grid.SaveToFile(name);
        QVERIFY(!QFile::exists(name));
    }

    void unreadableFileLeavesGrid() {
        QTemporaryDir dir;
        auto grid = makeGrid();
        QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
        // The open error is thrown before the model is touched. With no reset seen and the keys
        // unchanged, the document that was shown survives a failed load.
        QVERIFY_THROWS_EXCEPTION(FileOpenError,
                                 grid->LoadFromFile(dir.filePath(QStringLiteral("missing.frm"))));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(keys(*grid), QStringLiteral("1 2 3 4 5 6 7 8"));
    }

    // The grid's model under Qt's model checker, changed only through the grid's own calls:
    // loads of longer and shorter forms, rows dragged with the mouse, new row and column counts.
    // The view keeps up: one side section per row, the header row while there are rows.
    void modelHoldsUpThroughTheGridsCalls_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("first");  // rows of the form loaded, row dragged, or row count
        QTest::addColumn<int>("second"); // row dropped on, or a second row count (-1: none)
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QString>("keysAfter");
        const QString eight = QStringLiteral("1 2 3 4 5 6 7 8");
        QTest::newRow("load a longer form") << QStringLiteral("load") << 12 << -1 << 12
                                            << QStringLiteral("1 2 3 4 5 6 7 8 9 10 11");
        QTest::newRow("load a shorter form")
            << QStringLiteral("load") << 4 << -1 << 4 << QStringLiteral("1 2 3");
        QTest::newRow("load into an empty grid")
            << QStringLiteral("load empty") << 6 << -1 << 6 << QStringLiteral("1 2 3 4 5");
        QTest::newRow("drag a row down")
            << QStringLiteral("drag") << 1 << 5 << Rows << QStringLiteral("2 3 4 5 1 6 7 8");
        QTest::newRow("drag a row up")
            << QStringLiteral("drag") << 7 << 2 << Rows << QStringLiteral("1 7 2 3 4 5 6 8");
        QTest::newRow("fewer rows")
            << QStringLiteral("rows") << 4 << -1 << 4 << QStringLiteral("1 2 3");
        // The keys of the new rows are empty.
        QTest::newRow("more rows")
            << QStringLiteral("rows") << 11 << -1 << 11 << eight + QStringLiteral("  ");
        QTest::newRow("the header row alone")
            << QStringLiteral("rows") << 1 << -1 << 1 << QString();
        QTest::newRow("no rows") << QStringLiteral("rows") << 0 << -1 << 0 << QString();
        // Going through 0 rows drops the cells, so the eight lines that come back are empty and
        // seven separators are left.
        QTest::newRow("no rows, then rows again")
            << QStringLiteral("rows") << 0 << Rows << Rows << QStringLiteral("       ");
        QTest::newRow("more columns") << QStringLiteral("columns") << 6 << -1 << Rows << eight;
    }
    void modelHoldsUpThroughTheGridsCalls() {
        QFETCH(QString, step);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, rowsAfter);
        QFETCH(QString, keysAfter);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString form = dir.filePath(QStringLiteral("form.frm"));
        const bool load = step.startsWith(QLatin1String("load"));
        if (load) {
            // The form is written by a separate grid, which is gone before the model under test
            // exists.
            auto source = makeGrid(first);
            source->SaveToFile(form);
        }

        LineOrderModel model;
        // Attached before the grid fills the model, so the signals of the setup are checked as
        // well. Model, tester and grid are destroyed in reverse order, and the grid lets go before
        // the model it shows disappears.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto grid = makeGrid(Rows, &model);
        QCOMPARE(grid->model(), &model);
        QSignalSpy moved(grid.get(), &TjvStringGrid::OnRowMoved);
        if (load) {
            if (step == QLatin1String("load empty")) {
                grid->setRowCount(0);
                grid->setColumnCount(0);
            }
            grid->LoadFromFile(form);
        } else if (step == QLatin1String("drag")) {
            Pointer(*grid).drag(cellCentre(*grid, 1, first), cellCentre(*grid, 1, second));
            QCOMPARE(moved.count(), 1);
            QCOMPARE(moved.first(), (QVariantList{first, second}));
        } else if (step == QLatin1String("rows")) {
            grid->setRowCount(first);
            if (second >= 0)
                grid->setRowCount(second);
        } else {
            grid->setColumnCount(first);
            QCOMPARE(model.columnCount(), first);
        }
        // The checker records its failures while signals are being sent and cannot leave this
        // function by itself. Stopping here keeps later mismatches from burying its message.
        if (QTest::currentTestFailed())
            return; // the model checker has spoken

        QCOMPARE(grid->rowCount(), rowsAfter);
        // The header row is not a model row. With 0 grid rows the subtraction would give -1, so
        // the expected count is held at 0.
        QCOMPARE(model.rowCount(), std::max(0, rowsAfter - 1));
        QCOMPARE(grid->verticalHeader()->count(), model.rowCount());
        QCOMPARE(grid->horizontalHeader()->isVisible(), rowsAfter > 0);
        QCOMPARE(keys(*grid), keysAfter);
        if (load || step == QLatin1String("drag"))
            QVERIFY(rowsWhole(*grid));
        // The fixed columns stay in the side header, the text columns keep their widths.
        for (int column = 0; column < grid->columnCount(); ++column) {
            QCOMPARE(grid->horizontalHeader()->isSectionHidden(column),
                     column < TjvStringGrid::FixedColumns);
            if (column >= TjvStringGrid::FixedColumns)
                QCOMPARE(grid->horizontalHeader()->sectionSize(column), grid->columnWidth(column));
        }
    }

    // Changes made on the model itself, not through the grid, show in the grid just the same.
    void viewFollowsChangesMadeOnTheModel_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QString>("keysAfter");
        QTest::newRow("a row moved")
            << QStringLiteral("move") << Rows << QStringLiteral("1 3 4 5 6 2 7 8");
        QTest::newRow("a cell written")
            << QStringLiteral("write") << Rows << QStringLiteral("1 2 3 4 5 6 7 8");
        QTest::newRow("all rows dropped") << QStringLiteral("drop") << 0 << QString();
        QTest::newRow("a bulk change") << QStringLiteral("bulk") << 4 << QStringLiteral("3 2 1");
    }
    void viewFollowsChangesMadeOnTheModel() {
        QFETCH(QString, change);
        QFETCH(int, rowsAfter);
        QFETCH(QString, keysAfter);
        LineOrderModel model;
        auto grid = makeGrid(Rows, &model);
        QSignalSpy moved(grid.get(), &TjvStringGrid::OnRowMoved);
        if (change == QLatin1String("move")) {
            QVERIFY(model.moveGridRow(2, 6));
        } else if (change == QLatin1String("write")) {
            model.setCell(3, 2, QStringLiteral("from the model"));
            QCOMPARE(grid->cell(3, 2), QStringLiteral("from the model"));
            QCOMPARE(grid->model()->index(1, 3).data().toString(),
                     QStringLiteral("from the model"));
        } else if (change == QLatin1String("drop")) {
            model.setRowCount(0);
        } else {
            // Works on a copy of the cells: cut down to the header and three lines, given the keys
            // 3, 2 and 1, and handed over in one go.
            CellStore store = model.cells();
            store.setRowCount(4);
            for (int row = 1; row < 4; ++row)
                store.setCell(0, row, QString::number(4 - row));
            model.setCells(std::move(store));
        }
        QCOMPARE(moved.count(), 0); // only the grid's own moves are the grid's to report
        QCOMPARE(grid->rowCount(), rowsAfter);
        QCOMPARE(grid->verticalHeader()->count(), model.rowCount());
        QCOMPARE(grid->horizontalHeader()->isVisible(), rowsAfter > 0);
        QCOMPARE(keys(*grid), keysAfter);
        // A bulk change or an emptied model must not bring the fixed columns back into the top
        // header or lose the width of the text column.
        for (int column = 0; column < grid->columnCount(); ++column)
            QCOMPARE(grid->horizontalHeader()->isSectionHidden(column),
                     column < TjvStringGrid::FixedColumns);
        QCOMPARE(grid->horizontalHeader()->sectionSize(3), grid->columnWidth(3));
    }

    // The cells live in the model alone: two grids over one model show one document, and a grid
    // going away leaves the model and the other grid as they were. A grid given no model owns
    // one.
    void gridsOverOneModelShowOneDocument() {
        LineOrderModel model;
        auto dragged = makeGrid(Rows, &model);
        // Building the second grid writes the same texts into the shared model again, so both
        // start from the same eight lines.
        auto other = makeGrid(Rows, &model);
        // A model passed in gets no parent, so the grid does not delete it. The grid's own model
        // at the end has the grid as its parent and goes away with it.
        QCOMPARE(model.parent(), nullptr);
        Pointer(*dragged).drag(cellCentre(*dragged, 1, 1), cellCentre(*dragged, 1, 5));
        QCOMPARE(keys(*other), QStringLiteral("2 3 4 5 1 6 7 8"));
        // Key 1 was dropped on grid row 5, which is model row 4, and its text has come along in
        // the grid that was not touched.
        QCOMPARE(other->model()->index(4, 3).data().toString(), QStringLiteral("t1"));
        dragged.reset();
        other->setCell(3, 5, QStringLiteral("still shown"));
        QCOMPARE(model.cells().cell(3, 5), QStringLiteral("still shown"));
        QCOMPARE(other->verticalHeader()->count(), Rows - 1);

        TjvStringGrid own;
        QVERIFY(qobject_cast<LineOrderModel *>(own.model()));
        QCOMPARE(own.model()->parent(), &own);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestJvStringGrid)
#include "tst_widgets_jvstringgrid.moc"
