/*
 * Checks that the place, size and state of a window pass through the stored settings and back.
 * design() names the window _Form1, which is also the section its numbers are stored under;
 * loadInto() applies what is stored before the window is shown, and Save() stores what a
 * WindowPlacement reads from the window. The stored numbers mean the outer frame, which is known
 * once the window system has decorated the window, so many checks wait for it.
 */
#include "storage/FormInfo.h"
#include "storage/Settings.h"
#include "widgets/WindowPlacement.h"

#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace velmora;

class TestWindowPlacement : public QObject {
    Q_OBJECT

private:
    // One folder lasts for a whole test row, so that the windows of that row share what is stored.
    QScopedPointer<QTemporaryDir> m_dir;
    // The program's settings key in this test's folder.
    Settings settings() const {
        // The names and the folder must match those given to TFormInfo in the tests, or the two
        // would not look in the same place.
        return Settings(QStringLiteral("Zorvel"), QStringLiteral("Velmora"), m_dir->path());
    }

    // A window like the main one: fixed size, design position.
    static void design(QWidget &window, bool fixed) {
        // The tests write and read their values under this name, so changing it here means
        // changing it there.
        window.setObjectName(QStringLiteral("_Form1"));
        if (fixed)
            window.setFixedSize(688, 477);
        else
            window.resize(688, 477);
        window.move(256, 167);
    }

    // The placement and the info are gone when this returns, before the window is first shown, so
    // whatever Loaded() asks for has to outlast them.
    void loadInto(QWidget &window) {
        WindowPlacement placement(&window);
        TFormInfo info(placement);
        info.setSettingsFolder(m_dir->path());
        info.setCompany(QStringLiteral("Zorvel"));
        info.setAppName(QStringLiteral("Velmora"));
        info.Loaded();
    }

private Q_SLOTS:
    void init() {
        // Qt Test calls init() before each test and each data row, so none starts with numbers
        // another has stored. Resetting the pointer also removes the folder before.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    // The stored numbers are the outer frame: it lands there once the window is shown.
    void storedPlacementApplied_data() {
        QTest::addColumn<bool>("fixed");
        QTest::newRow("fixed") << true;
        QTest::newRow("resizable") << false;
    }
    void storedPlacementApplied() {
        QFETCH(bool, fixed);
        // Each of these numbers differs from the design of 688 by 477 at 256,167, so a window that
        // ignored them could not pass.
        settings().write(QStringLiteral("_Form1"), QStringLiteral("Width"), QStringLiteral("700"));
        settings().write(QStringLiteral("_Form1"), QStringLiteral("Height"), QStringLiteral("300"));
        settings().write(QStringLiteral("_Form1"), QStringLiteral("Left"), QStringLiteral("5"));
        settings().write(QStringLiteral("_Form1"), QStringLiteral("Top"), QStringLiteral("6"));
        settings().write(QStringLiteral("_Form1"), QStringLiteral("WindowState"),
                         QStringLiteral("1"));
        QWidget window;
        design(window, fixed);
        loadInto(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Tried again for a while, as the window system may report the frame later than the
        // exposure.
        QTRY_COMPARE(window.frameGeometry(), QRect(5, 6, 700, 300));
        QVERIFY(window.size() != QSize(700, 300)); // the frame was taken off
        QVERIFY(!window.isMaximized());
        // A fixed window stays fixed for the user.
        QCOMPARE(window.minimumSize() == window.maximumSize(), fixed);
    }

    // A stored "0" maximises the window; while it is maximised the placement reads back the
    // normal placement it returns to, so a close then stores the same numbers again.
    void storedZeroMaximises() {
        const QStringList values = {QStringLiteral("Width=700"), QStringLiteral("Height=300"),
                                    QStringLiteral("Left=5"), QStringLiteral("Top=6")};
        // "Width=700" is split at the equals sign into the name Width and the value 700.
        for (const QString &value : values)
            settings().write(QStringLiteral("_Form1"), value.section(QLatin1Char('='), 0, 0),
                             value.section(QLatin1Char('='), 1));
        settings().write(QStringLiteral("_Form1"), QStringLiteral("WindowState"),
                         QStringLiteral("0"));
        QWidget window;
        design(window, true);
        loadInto(window);
        // The state is already set before show(), so the window need not appear in its normal size
        // first.
        QVERIFY(window.isMaximized());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.isMaximized());
        // A new placement, made while the window is maximised, must still find the normal numbers:
        // it shares nothing with the one in loadInto() but the window.
        WindowPlacement placement(&window);
        QCOMPARE(placement.state(), PlacementOwner::State::Maximized);
        QCOMPARE(QRect(placement.left(), placement.top(), placement.width(), placement.height()),
                 QRect(5, 6, 700, 300));
        // Back to normal it is at the stored place. It keeps the size it has: its normal
        // frame was never seen, and one worked out from a frame still changing could grow it.
        window.showNormal();
        QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(5, 6));
        QCOMPARE(window.size(), QSize(688, 477));
        // The same placement now reads the frame as it is, not the stored 700.
        QCOMPARE(placement.width(), window.frameGeometry().width());
    }

    // Closing minimised or maximised stores the placement of the normal window, so the next
    // start gives the window the size it had, not one grown by a frame.
    void closeInAnyStateComesBackTheSame_data() {
        QTest::addColumn<int>("stateAtClose");
        QTest::addColumn<QString>("storedState");
        // The stored state tells normal from the rest: "1" is normal, and both minimised and
        // maximised are stored as "0".
        QTest::newRow("normal") << int(Qt::WindowNoState) << QStringLiteral("1");
        QTest::newRow("minimised") << int(Qt::WindowMinimized) << QStringLiteral("0");
        QTest::newRow("maximised") << int(Qt::WindowMaximized) << QStringLiteral("0");
    }
    void closeInAnyStateComesBackTheSame() {
        QFETCH(int, stateAtClose);
        QFETCH(QString, storedState);
        QRect normalFrame;
        QSize clientSize;
        // The first run has nothing stored and sets the measure. The second and third each load
        // what the run before saved, so a size that grew by a frame at each start would show.
        for (int run = 1; run <= 3; ++run) {
            QWidget window;
            design(window, true);
            loadInto(window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // After a close with "0" stored, the next run starts maximised; it is brought back to
            // normal to be compared with the first.
            if (window.windowState() != Qt::WindowNoState)
                window.showNormal();
            // Until the window is decorated its frame equals its client area, and a normalFrame
            // taken then would be too small. The test therefore needs a window system that draws
            // frames.
            QTRY_VERIFY(window.frameGeometry().size() != window.size());
            if (run == 1) {
                normalFrame = window.frameGeometry();
                clientSize = window.size();
                QCOMPARE(clientSize, QSize(688, 477));
            } else {
                QTRY_COMPARE(window.frameGeometry(), normalFrame);
                QCOMPARE(window.size(), clientSize);
            }
            window.setWindowState(Qt::WindowStates(stateAtClose));
            // The state may change with a delay, and saving before it has would test the normal
            // state again.
            QTRY_COMPARE(int(window.windowState()), stateAtClose);
            WindowPlacement placement(&window);
            TFormInfo info(placement);
            info.setSettingsFolder(m_dir->path());
            info.setCompany(QStringLiteral("Zorvel"));
            info.setAppName(QStringLiteral("Velmora"));
            info.Save();
            QCOMPARE(settings().read(QStringLiteral("_Form1"), QStringLiteral("WindowState")),
                     storedState);
            // Whatever the state at the close, these four must describe the normal outer frame,
            // not the screen-filling or the minimised one.
            QCOMPARE(
                QRect(settings().read(QStringLiteral("_Form1"), QStringLiteral("Left")).toInt(),
                      settings().read(QStringLiteral("_Form1"), QStringLiteral("Top")).toInt(),
                      settings().read(QStringLiteral("_Form1"), QStringLiteral("Width")).toInt(),
                      settings().read(QStringLiteral("_Form1"), QStringLiteral("Height")).toInt()),
                normalFrame);
        }
    }

    void nothingStoredKeepsDesign() {
        QWidget window;
        design(window, true);
        loadInto(window);
        // The window is never shown here, so its geometry is still exactly what design() set.
        QCOMPARE(window.geometry(), QRect(256, 167, 688, 477));
        QVERIFY(!window.isMaximized() && !window.isMinimized());
    }

    void savedPlacementComesBack() {
        QWidget first;
        design(first, true);
        // Moved away from the design position, which the second window also starts from, so that
        // the second can come to 40,50 just through the stored numbers.
        first.move(40, 50);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        WindowPlacement placement(&first);
        TFormInfo info(placement);
        info.setSettingsFolder(m_dir->path());
        info.setCompany(QStringLiteral("Zorvel"));
        info.setAppName(QStringLiteral("Velmora"));
        info.Save();
        // The width stored is that of the frame, not the client width of 688.
        QCOMPARE(settings().read(QStringLiteral("_Form1"), QStringLiteral("Width")).toInt(),
                 first.frameGeometry().width());
        QCOMPARE(settings().read(QStringLiteral("_Form1"), QStringLiteral("WindowState")),
                 QStringLiteral("1"));

        QWidget second;
        design(second, true);
        loadInto(second);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QCOMPARE(second.frameGeometry(), first.frameGeometry());
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_widgets_windowplacement.moc"
