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
    QScopedPointer<QTemporaryDir> m_dir;
    const Settings m_settings{QStringLiteral("Zorvel"), QStringLiteral("Velmora")};

    // A window like the main one: fixed size, design position.
    static void design(QWidget &window, bool fixed) {
        window.setObjectName(QStringLiteral("_Form1"));
        if (fixed)
            window.setFixedSize(688, 477);
        else
            window.resize(688, 477);
        window.move(256, 167);
    }

    void loadInto(QWidget &window) {
        WindowPlacement placement(&window);
        TFormInfo info(placement);
        info.setCompany(QStringLiteral("Zorvel"));
        info.setAppName(QStringLiteral("Velmora"));
        info.Loaded();
    }

private slots:
    void init() {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        Settings::setLocation(m_dir->path());
    }
    void cleanup() { Settings::setLocation(QString()); }

    void storedPlacementApplied_data() {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("fixed, normal") << true << "1" << false;
        QTest::newRow("fixed, maximised") << true << "0" << true;
        QTest::newRow("resizable, normal") << false << "1" << false;
    }
    void storedPlacementApplied() {
        QFETCH(bool, fixed);
        QFETCH(QString, state);
        QFETCH(bool, maximized);
        m_settings.write("_Form1", "Width", "700");
        m_settings.write("_Form1", "Height", "300");
        m_settings.write("_Form1", "Left", "5");
        m_settings.write("_Form1", "Top", "6");
        m_settings.write("_Form1", "WindowState", state);
        QWidget window;
        design(window, fixed);
        loadInto(window);
        QCOMPARE(window.size(), QSize(700, 300));
        QCOMPARE(window.pos(), QPoint(5, 6));
        QCOMPARE(window.isMaximized(), maximized);
        // A fixed window stays fixed for the user.
        QCOMPARE(window.minimumSize() == window.maximumSize(), fixed);
    }

    void nothingStoredKeepsDesign() {
        QWidget window;
        design(window, true);
        loadInto(window);
        QCOMPARE(window.geometry(), QRect(256, 167, 688, 477));
        QVERIFY(!window.isMaximized() && !window.isMinimized());
    }

    void savedPlacementComesBack() {
        QWidget first;
        design(first, true);
        first.move(40, 50);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        WindowPlacement placement(&first);
        TFormInfo info(placement);
        info.setCompany(QStringLiteral("Zorvel"));
        info.setAppName(QStringLiteral("Velmora"));
        info.Save();
        QCOMPARE(m_settings.read("_Form1", "Width").toInt(), first.frameGeometry().width());
        QCOMPARE(m_settings.read("_Form1", "WindowState"), QStringLiteral("1"));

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
