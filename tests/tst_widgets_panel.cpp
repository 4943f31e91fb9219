/*
 * Checks a panel's bevel and border pixels, where its caption is drawn, and when it emits clicked.
 * The paint tests grab a panel that is never shown into an image and read its pixels. The click
 * tests show a LinkWindow, turn the name of a place into a point of the window with at() and send
 * the mouse input to the native window, so that Qt itself picks the label or the panel as
 * receiver. A slot ending in _data fills the table whose rows the slot of the same name runs
 * through.
 */
#include "widgets/Panel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace velmora;

class TestPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bevels_data();
    void bevels();
    void caption();
    void clicked_data();
    void clicked();
    void doubleClickAsQtSendsIt();
};

namespace {

// The mouse events a widget receives, by type, in order.
class MouseLog : public QObject {
public:
    // A log declared after the window it watches is destroyed first, and Qt drops the filter of a
    // destroyed object by itself.
    explicit MouseLog(QWidget *widget) { widget->installEventFilter(this); }
    QList<QEvent::Type> types;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Moves and other events are left out, so the list can be compared with an exact
            // sequence of button events.
            types << event->type();
            break;
        default:
            break;
        }
        // False lets the event go on to the widget; true would swallow it and the panel could not
        // click while it is logged.
        return false;
    }
};

// A window with a panel at 20,20 of 100 by 40 that holds a caption label, as the About page's
// link panels do.
struct LinkWindow {
    // The order of these members matters: the panel needs the window as its parent, and the label
    // needs the panel. The window deletes both as its children.
    QWidget window;
    TPanel *panel = new TPanel(&window);
    QLabel *label = new QLabel(QStringLiteral("https://example.org"), panel);
    LinkWindow() {
        window.resize(200, 120);
        panel->setGeometry(20, 20, 100, 40);
        label->setGeometry(10, 10, 80, 20);
        // Showing also creates the native window; before that windowHandle(), and with it input(),
        // would be null.
        window.show();
    }
    // Drives the window through the platform's input, as a pointer would.
    QWindow *input() const { return window.windowHandle(); }
    // Gives a point in window coordinates. The label's centre is 39,9 in the label, so 69,39 here;
    // the panel's point is 23,23, while the label starts at 30,30. Any word but "label" and
    // "outside" means the panel.
    QPoint at(const QString &where) const {
        if (where == QLatin1String("label"))
            return label->mapTo(&window, label->rect().center());
        if (where == QLatin1String("outside"))
            return QPoint(160, 100);
        return panel->geometry().topLeft() + QPoint(3, 3); // the panel's bevel, off the label
    }
};

const QRgb white = qRgb(255, 255, 255);
const QRgb grey = qRgb(128, 128, 128);
const QRgb silver = qRgb(192, 192, 192);
const QRgb black = qRgb(0, 0, 0);
} // namespace

void TestPanel::bevels_data() {
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("single");
    // Pixels along the top-left diagonal (0,0), (1,1), ... and then bottom-right ones.
    QTest::addColumn<QList<QRgb>>("topLeft");
    // Read from the outside in as well: in a panel of 40 by 20 the first entry is the corner pixel
    // 39,19.
    QTest::addColumn<QList<QRgb>>("bottomRight");
    // The inset of the client area on each side: the bevel width for each bevel that is not
    // bvNone, plus 1 for a single border. Two bevels of width 1 give 2, and so does one bevel
    // beside a border.
    QTest::addColumn<int>("edge");

    // A raised bevel is white at the top left and grey at the bottom right, a lowered one the
    // reverse. The last silver entry is the face of the panel inside the bevels.
    QTest::newRow("raised outer, lowered inner")
        << int(TPanel::bvRaised) << int(TPanel::bvLowered) << 1 << false
        << QList<QRgb>{white, grey, silver} << QList<QRgb>{grey, white, silver} << 2;
    QTest::newRow("no bevels") << int(TPanel::bvNone) << int(TPanel::bvNone) << 1 << false
                               << QList<QRgb>{silver} << QList<QRgb>{silver} << 0;
    QTest::newRow("lowered, two pixels")
        << int(TPanel::bvLowered) << int(TPanel::bvNone) << 2 << false
        << QList<QRgb>{grey, grey, silver} << QList<QRgb>{white, white, silver} << 2;
    QTest::newRow("single border outside a raised bevel")
        << int(TPanel::bvRaised) << int(TPanel::bvNone) << 1 << true
        << QList<QRgb>{black, white, silver} << QList<QRgb>{black, grey, silver} << 2;
}

void TestPanel::bevels() {
    QFETCH(int, outer);
    QFETCH(int, inner);
    QFETCH(int, width);
    QFETCH(bool, single);
    QFETCH(QList<QRgb>, topLeft);
    QFETCH(QList<QRgb>, bottomRight);
    QFETCH(int, edge);
    TPanel panel;
    panel.resize(40, 20);
    panel.setBevelOuter(TPanel::TBevelCut(outer));
    panel.setBevelInner(TPanel::TBevelCut(inner));
    panel.setBevelWidth(width);
    panel.setBorderStyle(single ? TPanel::bsSingle : TPanel::bsNone);
    // With an edge of 2 this expects a client area at 2,2 of 36 by 16.
    QCOMPARE(panel.clientRect(), QRect(edge, edge, 40 - 2 * edge, 20 - 2 * edge));
    const QImage image = panel.grab().toImage();
    // The length of topLeft bounds both lists, so a row must give bottomRight at least as many
    // pixels.
    for (int i = 0; i < topLeft.size(); ++i) {
        // The mask drops the alpha byte, so just red, green and blue are compared.
        QCOMPARE(image.pixel(i, i) & 0xffffff, topLeft[i] & 0xffffff);
        QCOMPARE(image.pixel(39 - i, 19 - i) & 0xffffff, bottomRight[i] & 0xffffff);
    }
}

void TestPanel::caption() {
    TPanel panel;
    panel.resize(60, 19);
    // Yellow on black lets the text be found by its colour alone, whatever the shapes of the
    // letters.
    panel.setColor(Qt::black);
    panel.setFontColor(Qt::yellow);
    panel.setBevelOuter(TPanel::bvNone);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    panel.setFont(font);
    // Lists, from left to right, the columns that hold a yellow pixel. Pure yellow has red 255 and
    // blue 0; the wide limits also take in the paler edges of smoothed letters, while white fails
    // on its blue.
    const auto yellowColumns = [&panel] {
        const QImage image = panel.grab().toImage();
        QList<int> columns;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qRed(image.pixel(x, y)) > 128 && qBlue(image.pixel(x, y)) < 100) {
                    columns << x;
                    // One hit is enough; going on would list the column again.
                    break;
                }
        return columns;
    };
    // With no caption nothing may count as yellow, or the columns found later would not be the
    // text's.
    QVERIFY(yellowColumns().isEmpty());
    panel.setCaption(QStringLiteral("Ab"));
    panel.setAlignment(Qt::AlignLeft);
    const QList<int> left = yellowColumns();
    QVERIFY(!left.isEmpty());
    QVERIFY(left.first() < 6);
    panel.setAlignment(Qt::AlignRight);
    const QList<int> right = yellowColumns();
    // The columns run from 0 to 59, so the text must end in the last six, as it had to begin in
    // the first six before.
    QVERIFY(right.last() > 53);
    panel.setAlignment(Qt::AlignCenter);
    const QList<int> centre = yellowColumns();
    // The middle of the text may be two pixels off 30: columns 23 to 36 give 29 and pass.
    QVERIFY(qAbs((centre.first() + centre.last()) / 2 - 30) <= 2);
}

void TestPanel::clicked_data() {
    // Steps: "press@place", "move@place", "release@place", with the left button unless "right".
    QTest::addColumn<QStringList>("steps");
    // In these rows a click is a left press on the panel or its label that is let go over either
    // of them, whatever way the pointer took in between.
    QTest::addColumn<int>("clicks");
    QTest::newRow("press and release on the panel")
        << QStringList{QStringLiteral("press@panel"), QStringLiteral("release@panel")} << 1;
    QTest::newRow("on its caption label")
        << QStringList{QStringLiteral("press@label"), QStringLiteral("release@label")} << 1;
    QTest::newRow("pressed on the label, released on the panel")
        << QStringList{QStringLiteral("press@label"), QStringLiteral("move@panel"),
                       QStringLiteral("release@panel")}
        << 1;
    QTest::newRow("dragged off the panel")
        << QStringList{QStringLiteral("press@panel"), QStringLiteral("move@outside"),
                       QStringLiteral("release@outside")}
        << 0;
    QTest::newRow("dragged off and back")
        << QStringList{QStringLiteral("press@label"), QStringLiteral("move@outside"),
                       QStringLiteral("move@label"), QStringLiteral("release@label")}
        << 1;
    QTest::newRow("pressed outside, released on the panel")
        << QStringList{QStringLiteral("press@outside"), QStringLiteral("move@panel"),
                       QStringLiteral("release@panel")}
        << 0;
    QTest::newRow("right button") << QStringList{QStringLiteral("right press@panel"),
                                                 QStringLiteral("right release@panel")}
                                  << 0;
    // The second press is 46 pixels to the right of the first and 16 below it, too far for Qt to
    // take the two for a double-click.
    QTest::newRow("two clicks apart")
        << QStringList{QStringLiteral("press@panel"), QStringLiteral("release@panel"),
                       QStringLiteral("move@label"), QStringLiteral("press@label"),
                       QStringLiteral("release@label")}
        << 2;
}

void TestPanel::clicked() {
    QFETCH(QStringList, steps);
    QFETCH(int, clicks);
    LinkWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QSignalSpy spy(w.panel, &TPanel::clicked);
    for (const QString &step : steps) {
        // "right press@panel" gives the action "right press" and the place "panel"; the start of
        // the action picks the button and its end the event.
        const QString action = step.section(QLatin1Char('@'), 0, 0);
        const QPoint pos = w.at(step.section(QLatin1Char('@'), 1));
        const Qt::MouseButton button =
            action.startsWith(QLatin1String("right")) ? Qt::RightButton : Qt::LeftButton;
        // A step that ends in neither word is played as a move.
        if (action.endsWith(QLatin1String("press")))
            QTest::mousePress(w.input(), button, Qt::NoModifier, pos);
        else if (action.endsWith(QLatin1String("release")))
            QTest::mouseRelease(w.input(), button, Qt::NoModifier, pos);
        else
            QTest::mouseMove(w.input(), pos);
    }
    QCOMPARE(spy.count(), clicks);
}

// Two quick clicks through the platform's input: Qt gives the widget press, release,
// double-click, release, and the panel clicks once.
void TestPanel::doubleClickAsQtSendsIt() {
    LinkWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QSignalSpy spy(w.panel, &TPanel::clicked);
    // The panel's point lies off the label, so the panel gets these events directly.
    MouseLog log(w.panel);
    QTest::mouseDClick(w.input(), Qt::LeftButton, Qt::NoModifier, w.at(QStringLiteral("panel")));
    QCOMPARE(log.types,
             (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}));
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestPanel)
#include "tst_widgets_panel.moc"
