#include "platform/Application.h"
#include "platform/KeyState.h"
#include "widgets/Cwstatus.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace velmora;

namespace {

// A window like the main one: a button with a hint, a label without one, and the bar on a
// bottom panel at the place the main window gives it.
struct Window {
    QWidget top;
    QWidget *hinted = new QWidget(&top);
    QToolButton *button = new QToolButton(&top);
    QToolButton *barred = new QToolButton(&top);
    QLabel *label = new QLabel(QStringLiteral("no hint"), &top);
    QLabel *inHinted = new QLabel(QStringLiteral("inside"), hinted);
    QWidget *panel3 = new QWidget(&top);
    TcwStatusBar *bar;

    Window() {
        top.setGeometry(100, 100, 688, 477);
        hinted->setStatusTip(QStringLiteral("Hinted area"));
        hinted->setGeometry(0, 200, 300, 100);
        inHinted->setGeometry(10, 10, 100, 30);
        button->setObjectName(QStringLiteral("New_SB"));
        button->setStatusTip(QStringLiteral("New File"));
        button->setGeometry(4, 4, 34, 34);
        barred->setStatusTip(QStringLiteral("Open|Open Last File"));
        barred->setGeometry(40, 4, 34, 34);
        label->setGeometry(100, 100, 100, 30);
        panel3->setGeometry(0, 448, 688, 29);
        bar = new TcwStatusBar(panel3);
        bar->setGeometry(1, 3, 686, 25);
    }
    QString text() const { return bar->StatusPanel->TextPanel->caption(); }
};

QWidget *pick(Window &w, const QString &name) {
    if (name == QLatin1String("button"))
        return w.button;
    if (name == QLatin1String("barred"))
        return w.barred;
    if (name == QLatin1String("inHinted"))
        return w.inHinted;
    return w.label;
}

} // namespace

class TestCwstatus : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        KeyState::clearOverrides();
        Application::setOnHint(nullptr);
    }

    void creation() {
        QWidget parent;
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(11);
        parent.setFont(arial);
        TcwStatusBar bar(&parent);
        QCOMPARE(bar.height(), 25);
        QVERIFY(bar.FTimer->isActive());
        QCOMPARE(bar.FTimer->interval(), 250);
        TStatusPanel *row = bar.StatusPanel;
        QCOMPARE(row->bevelOuter(), TPanel::bvRaised);
        QCOMPARE(row->caption(), QString());
        // Created in this order, each lowered twice, left-justified, in the parent's font.
        const QList<TPanel *> panels = row->findChildren<TPanel *>(Qt::FindDirectChildrenOnly);
        QStringList names;
        for (TPanel *panel : panels) {
            names << panel->objectName();
            QCOMPARE(panel->bevelOuter(), TPanel::bvLowered);
            QCOMPARE(panel->bevelInner(), TPanel::bvLowered);
            QCOMPARE(panel->bevelWidth(), 1);
            QVERIFY(panel->alignment() & Qt::AlignLeft);
            QCOMPARE(panel->font().pixelSize(), 11);
            QCOMPARE(panel->font().family(), QStringLiteral("Arial"));
        }
        QCOMPARE(names,
                 QStringList({"TimePanel", "ScrollPanel", "NumPanel", "CapsPanel", "TextPanel"}));
        // The first refresh replaces the creation captions.
        for (const char *caption : {"Status Panel", "Caps", "Num", "Scroll", "Time"}) {
            for (TPanel *panel : panels)
                QVERIFY(panel->caption() != QLatin1String(caption));
        }
        QVERIFY(bar.Visible_Caps() && bar.Visible_Num() && bar.Visible_Scroll() &&
                bar.Visible_Time());
    }

    void hintUnderMouse_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("barHoldsHandler");
        QTest::addColumn<QString>("expected");
        QTest::newRow("button, handler") << "button" << true << " New File";
        QTest::newRow("button, timer only") << "button" << false << " New File";
        QTest::newRow("part after the bar") << "barred" << false << " Open Last File";
        QTest::newRow("parent's hint") << "inHinted" << false << " Hinted area";
        QTest::newRow("no hint, handler") << "label" << true << " ";
        QTest::newRow("no hint, timer only") << "label" << false << " ";
    }
    void hintUnderMouse() {
        QFETCH(QString, target);
        QFETCH(bool, barHoldsHandler);
        QFETCH(QString, expected);
        Window w;
        if (!barHoldsHandler)
            Application::setOnHint([] {}); // the main window takes the notification over
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        // Start from another hint so that a change is seen.
        QTest::mouseMove(target == QLatin1String("button") ? w.barred : w.button);
        QTRY_VERIFY(w.text() != expected);
        QWidget *widget = pick(w, target);
        QTest::mouseMove(widget);
        QTRY_COMPARE_WITH_TIMEOUT(w.text(), expected, 400);
    }

    void lockIndicators_data() {
        QTest::addColumn<bool>("caps");
        QTest::addColumn<bool>("num");
        QTest::addColumn<bool>("scroll");
        QTest::newRow("all off") << false << false << false;
        QTest::newRow("caps") << true << false << false;
        QTest::newRow("num") << false << true << false;
        QTest::newRow("scroll") << false << false << true;
        QTest::newRow("all on") << true << true << true;
    }
    void lockIndicators() {
        QFETCH(bool, caps);
        QFETCH(bool, num);
        QFETCH(bool, scroll);
        TcwStatusBar bar;
        // Hidden panels are refreshed all the same.
        bar.setVisible_Num(false);
        KeyState::setOverride(LockKey::CapsLock, caps);
        KeyState::setOverride(LockKey::NumLock, num);
        KeyState::setOverride(LockKey::ScrollLock, scroll);
        bar.RefreshStatus();
        QCOMPARE(bar.StatusPanel->CapsPanel->caption(), caps ? " CAPS" : "");
        QCOMPARE(bar.StatusPanel->NumPanel->caption(), num ? " NUM" : "");
        QCOMPARE(bar.StatusPanel->ScrollPanel->caption(), scroll ? " SCRL" : "");
    }

    void platformWithoutIndicators() {
        // Offscreen the platform reports no lock state: every indicator is off.
        TcwStatusBar bar;
        QCOMPARE(bar.StatusPanel->CapsPanel->caption(), QString());
        QCOMPARE(bar.StatusPanel->NumPanel->caption(), QString());
        QCOMPARE(bar.StatusPanel->ScrollPanel->caption(), QString());
    }

    void panelLayout_data() {
        QTest::addColumn<QList<bool>>("visible"); // caps, num, scroll, time
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<QList<int>>("lefts"); // caps, num, scroll, time; -1 hidden
        QTest::newRow("all") << QList<bool>{true, true, true, true} << 494
                             << QList<int>{495, 535, 575, 615};
        QTest::newRow("num hidden")
            << QList<bool>{true, false, true, true} << 534 << QList<int>{535, -1, 575, 615};
        QTest::newRow("main window")
            << QList<bool>{false, false, false, true} << 614 << QList<int>{-1, -1, -1, 615};
        QTest::newRow("time hidden")
            << QList<bool>{true, true, true, false} << 564 << QList<int>{565, 605, 645, -1};
        QTest::newRow("none") << QList<bool>{false, false, false, false} << 684
                              << QList<int>{-1, -1, -1, -1};
    }
    void panelLayout() {
        QFETCH(QList<bool>, visible);
        QFETCH(int, textWidth);
        QFETCH(QList<int>, lefts);
        Window w;
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        w.bar->setVisible_Caps(visible[0]);
        w.bar->setVisible_Num(visible[1]);
        w.bar->setVisible_Scroll(visible[2]);
        w.bar->setVisible_Time(visible[3]);
        TStatusPanel *row = w.bar->StatusPanel;
        QCOMPARE(row->geometry(), QRect(0, 0, 686, 25));
        // Inside the row's raised bevel.
        QCOMPARE(row->TextPanel->geometry(), QRect(1, 1, textWidth, 23));
        const QList<TPanel *> right = {row->CapsPanel, row->NumPanel, row->ScrollPanel,
                                       row->TimePanel};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(right[i]->isVisible(), lefts[i] >= 0);
            if (lefts[i] >= 0)
                QCOMPARE(right[i]->geometry(), QRect(lefts[i], 1, i == 3 ? 70 : 40, 23));
        }
        QCOMPARE(w.bar->Visible_Num(), visible[1]);
    }

    void setPanelText_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("panel"); // empty: the index is refused
        QTest::newRow("0") << 0 << "TextPanel";
        QTest::newRow("1") << 1 << "CapsPanel";
        QTest::newRow("2") << 2 << "NumPanel";
        QTest::newRow("3") << 3 << "ScrollPanel";
        QTest::newRow("4") << 4 << "TimePanel";
        QTest::newRow("5") << 5 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void setPanelText() {
        QFETCH(int, index);
        QFETCH(QString, panel);
        TcwStatusBar bar;
        bar.FTimer->stop();
        const QList<TPanel *> panels = bar.StatusPanel->findChildren<TPanel *>();
        QStringList before;
        for (TPanel *p : panels)
            before << p->caption();

        QString boxText;
        QMessageBox::StandardButtons boxButtons;
        QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxText = box->text();
            boxButtons = box->standardButtons();
            boxIcon = box->icon();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        bar.SetPanelText(index, QStringLiteral("changed"));
        QTest::qWait(10);

        for (int i = 0; i < panels.size(); ++i) {
            const bool target = panels[i]->objectName() == panel;
            QCOMPARE(panels[i]->caption(), target ? QStringLiteral("changed") : before[i]);
        }
        if (panel.isEmpty()) {
            QCOMPARE(boxText, QStringLiteral("Invalid Index Value"));
            QCOMPARE(boxButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(boxIcon, QMessageBox::Warning);
        } else {
            QCOMPARE(boxText, QString());
        }
    }

    void timePanel() {
        TcwStatusBar bar;
        const QTime now = QTime::currentTime();
        bar.RefreshStatus();
        const QString text = bar.StatusPanel->TimePanel->caption();
        QVERIFY(text.startsWith(QLatin1Char(' ')));
        const QTime shown = QLocale::system().toTime(text.mid(1), TcwStatusBar::longTimeFormat());
        QVERIFY2(shown.isValid(), qPrintable(text));
        QVERIFY(qAbs(now.secsTo(shown)) <= 2 || qAbs(now.secsTo(shown)) >= 86398);
        const QString zone = QDateTime::currentDateTime().timeZoneAbbreviation();
        if (!zone.isEmpty())
            QVERIFY2(!text.contains(zone), qPrintable(text));
    }

    void timeFormatWithoutZone_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zone last") << "HH:mm:ss t"
                                   << "HH:mm:ss";
        QTest::newRow("twelve hours") << "h:mm:ss AP t"
                                      << "h:mm:ss AP";
        QTest::newRow("zone first") << "t HH:mm:ss"
                                    << "HH:mm:ss";
        QTest::newRow("long zone") << "HH:mm:ss tttt"
                                   << "HH:mm:ss";
        QTest::newRow("no zone") << "HH:mm:ss"
                                 << "HH:mm:ss";
        QTest::newRow("quoted t kept") << "H 'Uhr' mm 'time' t"
                                       << "H 'Uhr' mm 'time'";
        QTest::newRow("zone in the middle") << "HH:mm t ss"
                                            << "HH:mm ss";
    }
    void timeFormatWithoutZone() {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(TcwStatusBar::withoutTimeZone(format), expected);
    }

    void destroyedBarLetsGoOfHint() {
        Window w;
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        delete w.bar;
        // The hint changes after the bar that held the handler is gone.
        QTest::mouseMove(w.button);
        QTRY_COMPARE(Application::hint(), QStringLiteral("New File"));
        QTest::mouseMove(w.label);
        QTRY_COMPARE(Application::hint(), QString());
    }
};

int main(int argc, char **argv) {
    // The hint under the mouse is kept by the program's own application object.
    Application app(argc, argv);
    QTEST_DISABLE_KEYPAD_NAVIGATION
    TestCwstatus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_widgets_cwstatus.moc"
