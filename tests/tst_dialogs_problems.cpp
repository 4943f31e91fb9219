/*
 * Checks two static calculations, placeBeside() and clearOf(), on plain rectangles, so no dialog
 * is built and the real screen plays no part. Each slot ending in _data fills a table, and the
 * slot of the same name without it runs once for each row and fetches the columns by name. The
 * results are compared with worked rectangles and then held to the general rule: inside the
 * screen, and off the window or the box. The last test takes a screen where that rule cannot be
 * met in full.
 */
#include "dialogs/ProblemsDialog.h"

#include <QTest>

using namespace velmora;

// Where the list of problems goes: beside the window when the screen has room, and out of the
// way of the box it sends the author to.
class TestProblemsDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The main window's frame at its first place (256, 167), 688 by 477 plus a frame.
    void placeBeside_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("expected"); // a null rect: no side has room
        const QRect window(256, 167, 690, 500);
        // The window ends at 256 + 690 = 946, where the list starts; 946 + 860 = 1806 still fits
        // in 1920.
        QTest::newRow("wide screen: right, as tall as the window")
            << QRect(0, 0, 1920, 1080) << window << QRect(946, 167, 860, 500);
        // 1500 - 946 leaves 554: less than the 860 wanted, but more than the least width of 420.
        QTest::newRow("right narrowed to the room")
            << QRect(0, 0, 1500, 1000) << window << QRect(946, 167, 554, 500);
        QTest::newRow("window at the right edge: left")
            << QRect(0, 0, 1920, 1080) << QRect(1230, 100, 690, 500) << QRect(370, 100, 860, 500);
        // Both sides have 295, under the least width of 420, so the list goes to 100 + 500 = 600
        // with its own height of 300.
        QTest::newRow("below when no side has room")
            << QRect(0, 0, 1280, 1024) << QRect(295, 100, 690, 500) << QRect(295, 600, 860, 300);
        // Only 1024 - 1010 = 14 is left below. The 200 above is over the least height of 180, so
        // the list shrinks from 300 to 200.
        QTest::newRow("above, lowered to the room")
            << QRect(0, 0, 1280, 1024) << QRect(295, 200, 690, 810) << QRect(295, 0, 860, 200);
        // Right has 334 and left 256, both under 420; below has 133 and above 167, both under 180.
        QTest::newRow("1280 by 800 at the first place: none")
            << QRect(0, 0, 1280, 800) << window << QRect();
        QTest::newRow("a screen that does not start at 0")
            << QRect(1920, 0, 1920, 1080) << QRect(2000, 100, 690, 500)
            << QRect(2690, 100, 860, 500);
    }
    void placeBeside() {
        QFETCH(QRect, screen);
        QFETCH(QRect, window);
        QFETCH(QRect, expected);
        const std::optional<QRect> place =
            ProblemsDialog::placeBeside(window, QSize(860, 300), QSize(420, 180), screen);
        QCOMPARE(place.has_value(), !expected.isNull());
        if (!place)
            return;
        QCOMPARE(*place, expected);
        QVERIFY(screen.contains(*place));
        // Rectangles that only share an edge do not intersect, so a list starting at 946 passes.
        QVERIFY(!place->intersects(window));
    }

    void clearOf_data() {
        QTest::addColumn<QRect>("list");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QRect>("expected");
        const QRect list(200, 500, 860, 300);
        QTest::newRow("clear already: stays") << list << QRect(300, 200, 200, 22) << list;
        // Below, the list would end at 532 + 300 = 832, past 800; above, it starts at 510 - 300 =
        // 210.
        QTest::newRow("no room below the box: above it")
            << list << QRect(300, 510, 200, 22) << QRect(200, 210, 860, 300);
        QTest::newRow("room either way: the shorter move")
            << list << QRect(300, 700, 200, 22) << QRect(200, 400, 860, 300);
        QTest::newRow("no room above the box: below it")
            << QRect(200, 100, 860, 300) << QRect(300, 110, 200, 22) << QRect(200, 132, 860, 300);
        // The box takes the whole height of the screen, so the list moves sideways to the box's
        // right edge, 100 + 200 = 300.
        QTest::newRow("tall box, no room above or below: beside it")
            << QRect(0, 0, 400, 300) << QRect(100, 0, 200, 800) << QRect(300, 0, 400, 300);
    }
    void clearOf() {
        QFETCH(QRect, list);
        QFETCH(QRect, box);
        QFETCH(QRect, expected);
        const QRect screen(0, 0, 1280, 800);
        const QRect clear = ProblemsDialog::clearOf(list, box, screen);
        QCOMPARE(clear, expected);
        QVERIFY(!clear.intersects(box));
        QVERIFY(screen.contains(clear));
    }

    // A screen too small to free the box: the list covers as little of it as it can.
    void clearOfOnASmallScreen() {
        const QRect screen(0, 0, 800, 600);
        const QRect box(0, 250, 800, 100);
        // There are 250 free above the box and 250 below it. A list 300 high overlaps it by at
        // least 50 either way.
        const QRect clear = ProblemsDialog::clearOf(QRect(0, 200, 800, 300), box, screen);
        QVERIFY(screen.contains(clear));
        QCOMPARE(clear.intersected(box).height(), 50);
    }
};

QTEST_MAIN(TestProblemsDialog)
#include "tst_dialogs_problems.moc"
