#include "platform/Application.h"
#include "platform/KeyState.h"
#include "widgets/Cwstatus.h"

#include <QLabel>
#include <QMessageBox>
#include <QProcess>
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
    TPanel *panel3 = new TPanel(&top);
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
        bar->setGeometry(1, 3, 686, 25); // the design values, which its alignment keeps
    }
    QString text() const { return bar->StatusPanel->TextPanel->caption(); }
};

// Pixels inside a panel's bevels that differ from its fill colour: the drawn caption.
int inkPixels(TPanel *panel) {
    const QImage image = panel->grab().toImage();
    const QRect inside = panel->clientRect();
    const QRgb fill = panel->color().rgb() & 0xffffff;
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != fill)
                ++ink;
    return ink;
}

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

private Q_SLOTS:
    void cleanup() { Application::setOnHint(nullptr); }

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
        QCOMPARE(names, QStringList({QStringLiteral("TimePanel"), QStringLiteral("ScrollPanel"),
                                     QStringLiteral("NumPanel"), QStringLiteral("CapsPanel"),
                                     QStringLiteral("TextPanel")}));
        // The first refresh replaces the creation captions.
        for (const char *caption : {"Status Panel", "Caps", "Num", "Scroll", "Time"}) {
            for (TPanel *panel : panels)
                QVERIFY(panel->caption() != QLatin1String(caption));
        }
        QVERIFY(bar.Visible_Caps() && bar.Visible_Num() && bar.Visible_Scroll() &&
                bar.Visible_Time());
    }

    // Each row lets one way of refreshing work: the hint-change handler alone (the timer
    // stopped), the timer alone (the handler taken over, as the main window does), or neither,
    // when the text must stay.
    void hintUnderMouse_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<bool>("timer");
        QTest::addColumn<QString>("expected"); // empty: the text stays as it was
        QTest::newRow("button, handler alone")
            << QStringLiteral("button") << true << false << QStringLiteral(" New File");
        QTest::newRow("button, timer alone")
            << QStringLiteral("button") << false << true << QStringLiteral(" New File");
        QTest::newRow("part after the bar, timer alone")
            << QStringLiteral("barred") << false << true << QStringLiteral(" Open Last File");
        QTest::newRow("parent's hint, handler alone")
            << QStringLiteral("inHinted") << true << false << QStringLiteral(" Hinted area");
        QTest::newRow("no hint, handler alone")
            << QStringLiteral("label") << true << false << QStringLiteral(" ");
        QTest::newRow("no hint, timer alone")
            << QStringLiteral("label") << false << true << QStringLiteral(" ");
        QTest::newRow("button, neither")
            << QStringLiteral("button") << false << false << QStringLiteral("");
    }
    void hintUnderMouse() {
        QFETCH(QString, target);
        QFETCH(bool, handler);
        QFETCH(bool, timer);
        QFETCH(QString, expected);
        Window w;
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        // Start from another hint, shown while both ways still work.
        QWidget *start = target == QLatin1String("barred") ? w.button : w.barred;
        QTest::mouseMove(start);
        const QString startText = QLatin1Char(' ') + Application::longHint(start->statusTip());
        QTRY_COMPARE(w.text(), startText);
        if (!timer)
            w.bar->FTimer->stop();
        if (!handler)
            Application::setOnHint([] {}); // the main window takes the notification over
        QTest::mouseMove(pick(w, target));
        if (expected.isEmpty()) {
            QTest::qWait(600);
            QCOMPARE(w.text(), startText);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(w.text(), expected, 400);
        }
    }

    // A message shows while no control under the mouse has a hint, and gives way to one.
    void messageWhereNoHintIs() {
        Window w;
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        QTest::mouseMove(w.label);
        QTRY_COMPARE(w.text(), QStringLiteral(" "));
        w.bar->setMessage(QStringLiteral("cut.frm holds 39 of the 81 lines."));
        QCOMPARE(w.text(), QStringLiteral(" cut.frm holds 39 of the 81 lines."));
        QTest::mouseMove(w.button);
        QTRY_COMPARE_WITH_TIMEOUT(w.text(), QStringLiteral(" New File"), 400);
        QTest::mouseMove(w.label);
        QTRY_COMPARE_WITH_TIMEOUT(w.text(), QStringLiteral(" cut.frm holds 39 of the 81 lines."),
                                  400);
        w.bar->setMessage(QString());
        QCOMPARE(w.text(), QStringLiteral(" "));
    }

    // A message of the program stands in for the hint of the control under the mouse when it
    // was given, and gives way to any other control's hint; it ends after its time.
    void messageOverTheHintItWasGivenUnder() {
        Window w;
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        QTest::mouseMove(w.button);
        QTRY_COMPARE(w.text(), QStringLiteral(" New File"));
        w.bar->showMessage(QStringLiteral("Opened LastFile-2.frm"), 60000);
        QCOMPARE(w.text(), QStringLiteral(" Opened LastFile-2.frm"));
        QTest::mouseMove(w.barred);
        QTRY_COMPARE(w.text(), QStringLiteral(" Open Last File"));
        QTest::mouseMove(w.label);
        QTRY_COMPARE(w.text(), QStringLiteral(" Opened LastFile-2.frm"));
        w.bar->showMessage(QStringLiteral("short"), 0);
        QTRY_COMPARE(w.text(), QStringLiteral(" "));
        QCOMPARE(w.bar->message(), QString());
    }

    // A command's report stays under every hint until the next command or message.
    void reportStandsUntilTheNextCommand() {
        Window w;
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        QTest::mouseMove(w.label);
        const QString report = QStringLiteral("Release 2.0: 6 files written: a.txt, b.txt.");
        w.bar->showReport(report);
        QCOMPARE(w.text(), QLatin1Char(' ') + report);
        QCOMPARE(w.bar->StatusPanel->TextPanel->toolTip(), report);
        QTest::mouseMove(w.button);
        QTRY_COMPARE_WITH_TIMEOUT(Application::hint(), QStringLiteral("New File"), 400);
        QTest::qWait(300);
        QCOMPARE(w.text(), QLatin1Char(' ') + report);
        w.bar->commandStarted();
        QCOMPARE(w.bar->message(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(w.text(), QStringLiteral(" New File"), 400);
        QCOMPARE(w.bar->StatusPanel->TextPanel->toolTip(), QString());
        // A message after it is a message like any other: a hint takes its place again.
        QTest::mouseMove(w.label);
        QTRY_COMPARE_WITH_TIMEOUT(Application::hint(), QString(), 400);
        w.bar->showReport(report);
        w.bar->setMessage(QStringLiteral("cut.frm holds 39 of the 81 lines."));
        QTest::mouseMove(w.button);
        QTRY_COMPARE_WITH_TIMEOUT(w.text(), QStringLiteral(" New File"), 400);
        // A command with no report before it changes nothing.
        w.bar->commandStarted();
        QCOMPARE(w.bar->message(), QStringLiteral("cut.frm holds 39 of the 81 lines."));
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
        bar.setLockKeyState([&](LockKey key) {
            return key == LockKey::CapsLock ? caps : key == LockKey::NumLock ? num : scroll;
        });
        bar.RefreshStatus();
        QCOMPARE(bar.StatusPanel->CapsPanel->caption(),
                 caps ? QStringLiteral(" CAPS") : QStringLiteral(""));
        QCOMPARE(bar.StatusPanel->NumPanel->caption(),
                 num ? QStringLiteral(" NUM") : QStringLiteral(""));
        QCOMPARE(bar.StatusPanel->ScrollPanel->caption(),
                 scroll ? QStringLiteral(" SCRL") : QStringLiteral(""));
    }

    // The real keyboard state on an X server: the end-to-end test runs this on its virtual
    // screen, where a helper locks Caps Lock through XKB (a synthetic key event would not).
    void x11LockIndicators() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server; the end-to-end test runs it on its own");
        const QString helper = qEnvironmentVariable("VELMORA_XKB_LOCK");
        if (helper.isEmpty())
            QSKIP("VELMORA_XKB_LOCK names no lock helper");
        const auto lockCaps = [&helper](bool on) {
            QProcess process;
            process.start(helper, {QStringLiteral("caps"),
                                   on ? QStringLiteral("on") : QStringLiteral("off")});
            return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit &&
                   process.exitCode() == 0;
        };
        const auto unlockAtEnd = qScopeGuard([&] { lockCaps(false); });
        QVERIFY(lockCaps(false));
        Window w;
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        TPanel *caps = w.bar->StatusPanel->CapsPanel;
        QTRY_COMPARE(caps->caption(), QString());
        const int emptyInk = inkPixels(caps);

        QVERIFY(lockCaps(true));
        QTRY_COMPARE_WITH_TIMEOUT(caps->caption(), QStringLiteral(" CAPS"), 1000);
        QVERIFY(inkPixels(caps) > emptyInk + 10);
        QCOMPARE(w.bar->StatusPanel->NumPanel->caption(), QString());

        QVERIFY(lockCaps(false));
        QTRY_COMPARE_WITH_TIMEOUT(caps->caption(), QString(), 1000);
        QCOMPARE(inkPixels(caps), emptyInk);
    }

    void platformWithoutIndicators() {
        // Offscreen the platform reports no lock state: every indicator is off.
        TcwStatusBar bar;
        QCOMPARE(bar.StatusPanel->CapsPanel->caption(), QString());
        QCOMPARE(bar.StatusPanel->NumPanel->caption(), QString());
        QCOMPARE(bar.StatusPanel->ScrollPanel->caption(), QString());
    }

    // Aligned at creation to the bottom of the parent's client area, full width, and kept
    // there when the parent's size changes.
    void alignsToTheBottomOfItsParent_data() {
        QTest::addColumn<bool>("bevelledParent");
        QTest::addColumn<QSize>("parentSize");
        QTest::addColumn<QRect>("created");
        QTest::addColumn<QSize>("resizedTo");
        QTest::addColumn<QRect>("afterResize");
        // The main window's bottom panel: 688 by 29 with a bevel of one pixel.
        QTest::newRow("the main window's bottom panel")
            << true << QSize(688, 29) << QRect(1, 3, 686, 25) << QSize(700, 40)
            << QRect(1, 14, 698, 25);
        QTest::newRow("plain parent") << false << QSize(300, 100) << QRect(0, 75, 300, 25)
                                      << QSize(200, 60) << QRect(0, 35, 200, 25);
    }
    void alignsToTheBottomOfItsParent() {
        QFETCH(bool, bevelledParent);
        QFETCH(QSize, parentSize);
        QFETCH(QRect, created);
        QFETCH(QSize, resizedTo);
        QFETCH(QRect, afterResize);
        std::unique_ptr<QWidget> parent(bevelledParent ? new TPanel : new QWidget);
        parent->resize(parentSize);
        TcwStatusBar bar(parent.get());
        QCOMPARE(bar.geometry(), created);
        parent->show(); // a hidden widget hears of its new size only when shown
        QVERIFY(QTest::qWaitForWindowExposed(parent.get()));
        QCOMPARE(bar.Align(), TcwStatusBar::alBottom);
        QCOMPARE(bar.geometry(), created);
        QCOMPARE(bar.StatusPanel->geometry(), QRect(QPoint(), created.size()));
        parent->resize(resizedTo);
        QCOMPARE(bar.geometry(), afterResize);
        // Alignment off: the bar stays where it is.
        bar.setAlign(TcwStatusBar::alNone);
        parent->resize(parentSize);
        QCOMPARE(bar.geometry(), afterResize);
        bar.setAlign(TcwStatusBar::alBottom);
        QCOMPARE(bar.geometry(), created);
    }

    void alignsInANewParent() {
        QWidget first, second;
        first.resize(100, 50);
        second.resize(400, 90);
        first.show();
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        auto *bar = new TcwStatusBar(&first);
        QCOMPARE(bar->geometry(), QRect(0, 25, 100, 25));
        bar->setParent(&second);
        QCOMPARE(bar->geometry(), QRect(0, 65, 400, 25));
        first.resize(300, 300); // the old parent no longer moves it
        QCOMPARE(bar->geometry(), QRect(0, 65, 400, 25));
        second.resize(400, 100);
        QCOMPARE(bar->geometry(), QRect(0, 75, 400, 25));
    }

    // The row and its five panels are filled with the palette's button colour, which the main
    // window makes silver, and follow a later change of the palette.
    void panelsTakeTheButtonColour() {
        Window w;
        const QColor silver(192, 192, 192);
        const QColor other(10, 120, 200);
        QList<TPanel *> panels = w.bar->StatusPanel->findChildren<TPanel *>();
        panels << w.bar->StatusPanel;
        QCOMPARE(panels.size(), 6);
        for (const QColor &colour : {silver, other}) {
            QPalette palette = w.top.palette();
            palette.setColor(QPalette::Button, colour);
            w.top.setPalette(palette);
            w.bar->RefreshStatus();
            for (TPanel *panel : panels) {
                QCOMPARE(panel->color(), colour);
                // A pixel inside the bevels, above the caption text; the row itself is all
                // covered by its panels.
                if (panel == w.bar->StatusPanel)
                    continue;
                const QImage image = panel->grab().toImage();
                const QPoint inside = panel->clientRect().topLeft();
                QCOMPARE(QColor(image.pixel(inside)), colour);
            }
        }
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
        QTest::newRow("0") << 0 << QStringLiteral("TextPanel");
        QTest::newRow("1") << 1 << QStringLiteral("CapsPanel");
        QTest::newRow("2") << 2 << QStringLiteral("NumPanel");
        QTest::newRow("3") << 3 << QStringLiteral("ScrollPanel");
        QTest::newRow("4") << 4 << QStringLiteral("TimePanel");
        QTest::newRow("5") << 5 << QStringLiteral("");
        QTest::newRow("-1") << -1 << QStringLiteral("");
    }
    void setPanelText() {
        QFETCH(int, index);
        QFETCH(QString, panel);
        TcwStatusBar bar;
        // Nothing but SetPanelText writes the panels here: no tick and no hint change.
        bar.FTimer->stop();
        Application::setOnHint([] {});
        const QList<TPanel *> panels = bar.StatusPanel->findChildren<TPanel *>();
        QStringList before;
        for (TPanel *p : panels)
            before << p->caption();

        QString boxText;
        QMessageBox::StandardButtons boxButtons;
        QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
        bar.setShowReport([&](const Report &report, QWidget *) {
            boxText = report.text;
            // A report that does not lead on has an OK button alone.
            boxButtons = report.leadingOn.isEmpty() ? QMessageBox::Ok : QMessageBox::Close;
            boxIcon = report.icon;
            return false;
        });
        bar.SetPanelText(index, QStringLiteral("changed"));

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
        QTest::newRow("zone last") << QStringLiteral("HH:mm:ss t") << QStringLiteral("HH:mm:ss");
        QTest::newRow("twelve hours")
            << QStringLiteral("h:mm:ss AP t") << QStringLiteral("h:mm:ss AP");
        QTest::newRow("zone first") << QStringLiteral("t HH:mm:ss") << QStringLiteral("HH:mm:ss");
        QTest::newRow("long zone") << QStringLiteral("HH:mm:ss tttt") << QStringLiteral("HH:mm:ss");
        QTest::newRow("no zone") << QStringLiteral("HH:mm:ss") << QStringLiteral("HH:mm:ss");
        QTest::newRow("quoted t kept")
            << QStringLiteral("H 'Uhr' mm 'time' t") << QStringLiteral("H 'Uhr' mm 'time'");
        QTest::newRow("zone in the middle")
            << QStringLiteral("HH:mm t ss") << QStringLiteral("HH:mm ss");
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
