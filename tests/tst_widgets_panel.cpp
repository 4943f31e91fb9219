#include "widgets/Panel.h"

#include <QTest>

using namespace velmora;

class TestPanel : public QObject {
    Q_OBJECT

private slots:
    void bevels_data();
    void bevels();
    void caption();
};

namespace {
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
    QTest::addColumn<QList<QRgb>>("bottomRight");
    QTest::addColumn<int>("edge");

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
    QCOMPARE(panel.clientRect(), QRect(edge, edge, 40 - 2 * edge, 20 - 2 * edge));
    const QImage image = panel.grab().toImage();
    for (int i = 0; i < topLeft.size(); ++i) {
        QCOMPARE(image.pixel(i, i) & 0xffffff, topLeft[i] & 0xffffff);
        QCOMPARE(image.pixel(39 - i, 19 - i) & 0xffffff, bottomRight[i] & 0xffffff);
    }
}

void TestPanel::caption() {
    TPanel panel;
    panel.resize(60, 19);
    panel.setColor(Qt::black);
    panel.setFontColor(Qt::yellow);
    panel.setBevelOuter(TPanel::bvNone);
    QFont font("Arial");
    font.setPixelSize(11);
    panel.setFont(font);
    const auto yellowColumns = [&panel] {
        const QImage image = panel.grab().toImage();
        QList<int> columns;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qRed(image.pixel(x, y)) > 128 && qBlue(image.pixel(x, y)) < 100) {
                    columns << x;
                    break;
                }
        return columns;
    };
    QVERIFY(yellowColumns().isEmpty());
    panel.setCaption("Ab");
    panel.setAlignment(Qt::AlignLeft);
    const QList<int> left = yellowColumns();
    QVERIFY(!left.isEmpty());
    QVERIFY(left.first() < 6);
    panel.setAlignment(Qt::AlignRight);
    const QList<int> right = yellowColumns();
    QVERIFY(right.last() > 53);
    panel.setAlignment(Qt::AlignCenter);
    const QList<int> centre = yellowColumns();
    QVERIFY(qAbs((centre.first() + centre.last()) / 2 - 30) <= 2);
}

QTEST_MAIN(TestPanel)
#include "tst_widgets_panel.moc"
