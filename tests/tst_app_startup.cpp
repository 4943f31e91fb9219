// The three windows as start-up makes them: the dialogs owned by the main window alone, their
// option texts loaded once all three exist and saved at close, and what they compose reaching
// the main window's boxes.
#include "app/Startup.h"
#include "app/Unit1.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "document/FormDocument.h"
#include "storage/Settings.h"
#include "widgets/ValueCompleter.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "tests/TestServices.h"

using namespace velmora;
using velmora::test::TestServices;

namespace {

const QStringList kPlatformDefaults = {QStringLiteral("Linux"),
                                       QStringLiteral("Windows NT 4"),
                                       QStringLiteral("Windows NT 3.5"),
                                       QStringLiteral("Windows 2000"),
                                       QStringLiteral("Windows 98"),
                                       QStringLiteral("Windows 95"),
                                       QStringLiteral("Windows 3.11"),
                                       QStringLiteral("Another"),
                                       QStringLiteral(";")};
const QStringList kInstallDefaults = {
    QStringLiteral("None"), QStringLiteral("Install"), QStringLiteral("Uninstall"),
    QStringLiteral("Install and Uninstall"), QStringLiteral("Another")};

// The texts the dialogs' boxes hold at creation.
const QStringList kPlatformCreation = {QStringLiteral("LINUX"),
                                       QStringLiteral("Windows NT 4"),
                                       QStringLiteral("Windows NT 3.5"),
                                       QStringLiteral("Windows 2000"),
                                       QStringLiteral("Windows 98"),
                                       QStringLiteral("Windows 95"),
                                       QStringLiteral("Windows 3.11"),
                                       QStringLiteral("Another"),
                                       QStringLiteral("; ")};
const QStringList kInstallCreation = {
    QStringLiteral("None"), QStringLiteral("Install Only"), QStringLiteral("Uninstall Only"),
    QStringLiteral("Install and Uninstall"), QStringLiteral("Another")};

// Clicks a platform check box or an option button on its indicator.
void clickIndicator(QWidget *button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestServices> m_services;

    // The program's settings key in this test's settings folder.
    Settings zorvel() const {
        return Settings(QStringLiteral("Zorvel"), QStringLiteral("Velmora"),
                        m_services->services().settingsFolder);
    }

    // Stores a settings file as an earlier run or another program might have left it; true when
    // written.
    bool writeIni(const QByteArray &content) const {
        if (!QDir().mkpath(QFileInfo(zorvel().fileName()).path()))
            return false;
        QFile file(zorvel().fileName());
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_services = std::make_unique<TestServices>(m_dir->path());
    }
    void cleanup() {
        m_services.reset();
        m_dir.reset();
    }

    void dialogTextsAtStart_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("platformTexts");
        QTest::addColumn<QStringList>("installTexts");
        QTest::addColumn<QString>("error");

        QTest::newRow("first start")
            << QByteArray() << kPlatformDefaults << kInstallDefaults << QString();
        QTest::newRow("stored texts")
            << QByteArray("[Platforms]\nLinux=Tux\nWNT4=NT4\nWNT35=NT35\nW2000=Win2k\nW98=Win98\n"
                          "W95=Win95\nW311=WfW\nPlatformAnother=BeOS\nSep=\" | \"\nNone=-\n"
                          "Install=Setup\nUninst=Remove\nAll=Both\nAnother=Own\n")
            << QStringList({QStringLiteral("Tux"), QStringLiteral("NT4"), QStringLiteral("NT35"),
                            QStringLiteral("Win2k"), QStringLiteral("Win98"),
                            QStringLiteral("Win95"), QStringLiteral("WfW"), QStringLiteral("BeOS"),
                            QStringLiteral(" | ")})
            << QStringList({QStringLiteral("-"), QStringLiteral("Setup"), QStringLiteral("Remove"),
                            QStringLiteral("Both"), QStringLiteral("Own")})
            << QString();
        QStringList sharedAnother = kPlatformDefaults;
        sharedAnother[7] = QStringLiteral("Shared");
        QStringList installShared = kInstallDefaults;
        installShared[4] = QStringLiteral("Shared");
        QTest::newRow("older shared Another") << QByteArray("[Platforms]\nAnother=Shared\n")
                                              << sharedAnother << installShared << QString();
        QStringList platformStopped = kPlatformCreation;
        platformStopped[0] = QStringLiteral("Tux");
        QTest::newRow("platform value that cannot be read")
            << QByteArray("[Platforms]\nLinux=Tux\nW2000=@ByteArray(2000)\nW98=Nine\nAll=Both\n")
            << platformStopped << kInstallCreation
            << QStringLiteral("Invalid data type for 'W2000'.");
        QStringList installStopped = kInstallCreation;
        installStopped[0] = QStringLiteral("None");
        installStopped[1] = QStringLiteral("Install");
        QTest::newRow("install-support value that cannot be read")
            << QByteArray("[Platforms]\nUninst=a, b\nAll=Both\n") << kPlatformDefaults
            << installStopped << QStringLiteral("Invalid data type for 'Uninst'.");
    }
    // The texts come from the settings once all three windows exist; a value that cannot be
    // read is reported, the rows from it on keep their creation texts, and start-up goes on.
    void dialogTextsAtStart() {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, platformTexts);
        QFETCH(QStringList, installTexts);
        QFETCH(QString, error);
        if (!ini.isEmpty())
            QVERIFY(writeIni(ini));
        ProgramWindows windows(m_services->services());
        QVERIFY(windows.form1 && windows.form2 && windows.form3);
        QCOMPARE(windows.form2->optionTexts(), platformTexts);
        QCOMPARE(windows.form3->optionTexts(), installTexts);
        QCOMPARE(m_services->errorCount(), error.isEmpty() ? 0 : 1);
        QCOMPARE(m_services->lastError(), error);
        QVERIFY(windows.form2->isHidden());
        QVERIFY(windows.form3->isHidden());
        // Loading changed nothing of the document.
        QVERIFY(!windows.form1->Modified());
    }

    void dialogsAreOwnedByTheMainWindowAlone() {
        QPointer<TForm2> form2;
        QPointer<TForm3> form3;
        {
            ProgramWindows windows(m_services->services());
            form2 = windows.form2;
            form3 = windows.form3;
            QCOMPARE(form2->parent(), windows.form1.get());
            QCOMPARE(form3->parent(), windows.form1.get());
            windows.form1->show();
            form2->showDialog();
            form3->showDialog();
            QVERIFY(QTest::qWaitForWindowExposed(form3));
        }
        // Gone with the main window, shown or not, and deleted once.
        QVERIFY(!form2);
        QVERIFY(!form3);
    }

    // Each write of a composition is a change of the box, as typing would be.
    void composedTextsReachTheBoxes() {
        ProgramWindows windows(m_services->services());
        T_Form1 &form = *windows.form1;
        form.show();
        QLineEdit *platforms = form.lineEdit(FieldCatalogue::PlatformsKey, BoxColumn::Text);
        QLineEdit *install = form.lineEdit(FieldCatalogue::InstallSupportKey, BoxColumn::Text);
        platforms->setText(QStringLiteral("typed"));
        QSignalSpy platformChanges(platforms, &QLineEdit::textChanged);
        QSignalSpy installChanges(install, &QLineEdit::textChanged);

        form.SelPlatf_SBClick();
        QVERIFY(QTest::qWaitForWindowExposed(windows.form2));
        clickIndicator(windows.form2->W95_CB);
        clickIndicator(windows.form2->L_CB);
        QTest::mouseClick(windows.form2->OK_SB, Qt::LeftButton);
        QStringList changes;
        for (const QList<QVariant> &change : platformChanges)
            changes << change.at(0).toString();
        QCOMPARE(changes, QStringList({QString(), QStringLiteral("Windows 95;"),
                                       QStringLiteral("Windows 95;Linux;")}));
        QVERIFY(form.Modified());

        form.InstallSup_SBClick();
        QVERIFY(QTest::qWaitForWindowExposed(windows.form3));
        clickIndicator(windows.form3->RB2);
        QTest::mouseClick(windows.form3->OK_SB, Qt::LeftButton);
        QCOMPARE(install->text(), QStringLiteral("Install"));
        QCOMPARE(installChanges.count(), 1);
        QVERIFY(windows.form3->isHidden());
    }

    // Only the page shown first gets its boxes before the first frame. Another page's boxes are
    // made when one of them is asked for or the page is shown, and show the form's texts and
    // value lists as if they had been there all along.
    void pagesNotShownAreFilledWhenNeeded() {
        ProgramWindows windows(m_services->services());
        T_Form1 &form = *windows.form1;
        QVERIFY(form.findChild<QLineEdit *>(QStringLiteral("Edit_010102")));
        QVERIFY(!form.findChild<QLineEdit *>(QStringLiteral("Edit_071202")));
        QVERIFY(!form.findChild<QWidget *>(QStringLiteral("RichEdit_050402")));

        // Texts the document holds before the boxes exist.
        form.document().setText(81, BoxColumn::Text, QStringLiteral("kept"));
        form.document().setText(52, BoxColumn::Text, QStringLiteral("one\r\ntwo"));
        QVERIFY(form.Modified());
        QLineEdit *last = form.lineEdit(81, BoxColumn::Text);
        QVERIFY(last);
        QCOMPARE(last->text(), QStringLiteral("kept"));
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("Edit_071202")), last);
        QCOMPARE(form.descriptionBox()->toPlainText(), QStringLiteral("one\ntwo"));
        QCOMPARE(form.text(52, BoxColumn::Text), QStringLiteral("one\r\ntwo"));
        QCOMPARE(form.document().text(81, BoxColumn::Text), QStringLiteral("kept"));

        // A line with a list of values offers it once its page has its boxes.
        QLineEdit *licence = form.lineEdit(30, BoxColumn::Text);
        QVERIFY(licence && licence->findChild<ValueCompleter *>());

        // A page shown in a window that is on the screen: its boxes are shown with it.
        form.show();
        QVERIFY(!form.findChild<QLineEdit *>(QStringLiteral("Edit_040101")));
        form.showPage(3);
        QLineEdit *shown = form.findChild<QLineEdit *>(QStringLiteral("Edit_040101"));
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
    }

    // What the first frame does not need is done after it: the other pages' boxes, the About
    // picture and the autosave's lock; the picture is there when the page is picked earlier.
    void workLeftForAfterTheFirstFrame() {
        ProgramWindows windows(m_services->services());
        T_Form1 &form = *windows.form1;
        const QString lock = m_dir->filePath(QStringLiteral("LastFile.lock"));
        auto *picture = form.findChild<QLabel *>(QStringLiteral("Image1"));
        QVERIFY(picture);
        QVERIFY(picture->pixmap().isNull());
        QVERIFY(!QFileInfo::exists(lock));
        QVERIFY(!form.startFinished());

        form.show();
        form.showPage(T_Form1::AboutPage);
        QVERIFY(!picture->pixmap().isNull());
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(form.startFinished());
        QVERIFY(QFileInfo::exists(lock));
        QCOMPARE(form.lastFileName(), m_dir->filePath(QStringLiteral("LastFile.frm")));
        for (const char *box : {"Edit_020101", "Edit_030101", "Edit_040101", "RichEdit_050402",
                                "Edit_060101", "Edit_071202"})
            QVERIFY2(form.findChild<QWidget *>(QLatin1String(box)), box);
    }

    // What the dialogs hold at close is what the next run's dialogs show.
    void closeSavesTheDialogTexts() {
        QStringList platformTexts;
        for (int i = 1; i <= 9; ++i)
            platformTexts << QStringLiteral("platform %1").arg(i);
        const QStringList installTexts = {QStringLiteral("a"), QString(), QStringLiteral("c"),
                                          QStringLiteral("d"), QStringLiteral("e")};
        {
            ProgramWindows windows(m_services->services());
            windows.form2->setOptionTexts(platformTexts);
            windows.form3->setOptionTexts(installTexts);
            windows.form1->show();
            QVERIFY(windows.form1->close());
        }
        QSettings ini(zorvel().fileName(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Platforms"));
        QCOMPARE(ini.value(QStringLiteral("Linux")).toString(), QStringLiteral("platform 1"));
        QCOMPARE(ini.value(QStringLiteral("PlatformAnother")).toString(),
                 QStringLiteral("platform 8"));
        QCOMPARE(ini.value(QStringLiteral("Sep")).toString(), QStringLiteral("platform 9"));
        QCOMPARE(ini.value(QStringLiteral("Install")).toString(), QString());
        QCOMPARE(ini.value(QStringLiteral("Another")).toString(), QStringLiteral("e"));

        ProgramWindows next(m_services->services());
        QCOMPARE(next.form2->optionTexts(), platformTexts);
        // The emptied text is back at its default.
        QCOMPARE(next.form3->optionTexts(),
                 QStringList({QStringLiteral("a"), QStringLiteral("Install"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("e")}));
        QCOMPARE(m_services->errorCount(), 0);
    }
};

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_startup.moc"
