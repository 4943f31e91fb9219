/*
 * Tests the dialog that collects a release's version, date, installer path and whether site texts
 * are written. A test fills it with setRelease(), opens it, works it mostly by keyboard and reads
 * the outcome from result() and release(). File dialogs are answered from a queue in the test
 * services, so an answer has to be queued before the key press that asks for it. After each test
 * the queue must be empty, with no dialog left unanswered and no error reported.
 */
#include "KeyboardSteps.h"
#include "TestServices.h"
#include "dialogs/NewReleaseDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace velmora;
using KeyboardSteps::press;
using KeyboardSteps::tabTo;
using velmora::test::TestServices;

class TestNewReleaseDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void prefilledAndGivenBack();
    void writeSitesOnlyWithSites_data();
    void writeSitesOnlyWithSites();
    void installerChecked_data();
    void installerChecked();
    void browsePicksTheInstaller();
    void escapeCancels();

private:
    // open() returns at once, where exec() would block the test. The wait is for the active window
    // and not mere exposure, because the key helpers act on whichever widget has the focus.
    [[nodiscard]] bool showDialog() {
        m_dialog->open();
        return QTest::qWaitForWindowActive(m_dialog.get());
    }
    // Replaces the focused box's text as the user does.
    static void typeOver(const QString &text) {
        // Works on the focused widget, so the caller must have the focus in the right box. Select
        // all and Delete come first, so nothing of the old text remains.
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Full path of a name inside this test's folder; it does not create or check anything.
    QString path(const QString &name) const { return m_folder->path() + QLatin1Char('/') + name; }

    std::unique_ptr<QTemporaryDir> m_folder; // a fresh one for each test
    std::unique_ptr<TestServices> m_services;
    // Declared after the services it was built with, so even default destruction removes the
    // dialog first.
    std::unique_ptr<NewReleaseDialog> m_dialog;
};

// Each step needs the one before: the services work on the folder, and the dialog takes the
// services.
void TestNewReleaseDialog::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_services = std::make_unique<TestServices>(m_folder->path());
    m_dialog = std::make_unique<NewReleaseDialog>(m_services->services());
}

// Tears down in the reverse order of init(). The services are questioned before they are
// destroyed; an answer still queued would mean that the dialog never asked for a file.
void TestNewReleaseDialog::cleanup() {
    m_dialog.reset();
    QVERIFY(!m_services->hasQueuedAnswers());
    QCOMPARE(m_services->unansweredDialogs(), 0);
    QCOMPARE(m_services->errors(), QStringList());
    m_services.reset();
    m_folder.reset();
}

// The caller's proposal is shown; the user types over the version by keyboard alone and confirms
// with Enter.
void TestNewReleaseDialog::prefilledAndGivenBack() {
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("New Release"));
    // The second argument says that sites are available; without it the proposed tick would not be
    // shown.
    m_dialog->setRelease({QStringLiteral("1.2.3"), QStringLiteral("2024-05-01"), QString(), true},
                         true);
    QCOMPARE(m_dialog->versionEdit()->text(), QStringLiteral("1.2.3"));
    QCOMPARE(m_dialog->dateEdit()->text(), QStringLiteral("2024-05-01"));
    QVERIFY(m_dialog->writeSitesBox()->isChecked());
    // Three site texts and the PAD file exist already, and the note has to put both into words.
    m_dialog->setReplaced(3, true);
    QVERIFY(showDialog());
    QCOMPARE(QApplication::focusWidget(), m_dialog->versionEdit());
    // The version is selected: what is typed replaces it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1.3.0"));
    QVERIFY(m_dialog->replacedNote()->isVisible());
    QCOMPARE(m_dialog->replacedNote()->text(),
             QStringLiteral("It replaces the 3 site texts and the PAD file already there."));
    // Goes to the box by Tab, so this also shows that the keyboard can reach it. Space then takes
    // the tick away.
    QVERIFY(tabTo(m_dialog->writeSitesBox()));
    press(Qt::Key_Space);
    QVERIFY(!m_dialog->writeSitesBox()->isChecked());
    // Nothing is replaced when no texts are written.
    QVERIFY(!m_dialog->replacedNote()->isVisible());
    QVERIFY(tabTo(m_dialog->dateEdit()));
    // Enter in a text box confirms the whole dialog, with no need to go to OK first.
    press(Qt::Key_Return);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // The result mixes what was typed with what was proposed: the new version, the date unchanged,
    // no installer, and false for the box just unticked.
    QCOMPARE(m_dialog->release(),
             (NewRelease{QStringLiteral("1.3.0"), QStringLiteral("2024-05-01"), QString(), false}));
}

// All four combinations of two flags. The box is ticked only when it was proposed and sites are
// available; a proposal without sites is dropped.
void TestNewReleaseDialog::writeSitesOnlyWithSites_data() {
    QTest::addColumn<bool>("proposed");
    QTest::addColumn<bool>("sitesAvailable");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("sites, proposed") << true << true << true;
    QTest::newRow("sites, not proposed") << false << true << false;
    QTest::newRow("no sites, proposed") << true << false << false;
    QTest::newRow("no sites") << false << false << false;
}

void TestNewReleaseDialog::writeSitesOnlyWithSites() {
    QFETCH(bool, proposed);
    QFETCH(bool, sitesAvailable);
    QFETCH(bool, ticked);
    m_dialog->setRelease({QStringLiteral("2"), QStringLiteral("d"), QString(), proposed},
                         sitesAvailable);
    QVERIFY(showDialog());
    QCOMPARE(m_dialog->writeSitesBox()->isEnabled(), sitesAvailable);
    QCOMPARE(m_dialog->writeSitesBox()->isChecked(), ticked);
    // A box that cannot be ticked says why, in words on the dialog.
    QCOMPARE(m_dialog->replacedNote()->isVisible(), !sitesAvailable);
    if (!sitesAvailable)
        QVERIFY2(m_dialog->replacedNote()->text().contains(QLatin1String("remembers no sites")),
                 qPrintable(m_dialog->replacedNote()->text()));
    // A disabled box cannot be ticked: a click on it changes nothing.
    QTest::mouseClick(m_dialog->writeSitesBox(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    // With sites the click turns the state round, so a box that was ticked now gives false.
    // Without sites the result is false whatever was proposed.
    QCOMPARE(m_dialog->release().writeSites, sitesAvailable ? !ticked : false);
}

// The accepted cases leave the note empty. A link counts as the file it points to, while a folder
// and a pipe exist but are still refused.
void TestNewReleaseDialog::installerChecked_data() {
    QTest::addColumn<QString>("installer"); // relative to the test's folder; "" for none
    QTest::addColumn<QString>("note");      // empty: OK closes; %1 is the installer's path
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("a file") << QStringLiteral("setup.exe") << QString();
    QTest::newRow("a link to a file") << QStringLiteral("link.exe") << QString();
    QTest::newRow("missing") << QStringLiteral("gone.exe")
                             << QStringLiteral("There is no file %1.");
    QTest::newRow("a folder") << QStringLiteral("folder")
                              << QStringLiteral("%1 is not a regular file.");
    QTest::newRow("a pipe") << QStringLiteral("pipe")
                            << QStringLiteral("%1 is not a regular file.");
}

// Types a path and presses Enter. A good path closes the dialog; a bad one keeps it open with a
// note, and the test then corrects the path and confirms again.
void TestNewReleaseDialog::installerChecked() {
    QFETCH(QString, installer);
    QFETCH(QString, note);
    // The file, link, folder and pipe are made for every data row, so the rows differ only in the
    // path typed.
    QFile setup(path(QStringLiteral("setup.exe")));
    QVERIFY(setup.open(QIODevice::WriteOnly));
    QCOMPARE(setup.write("12345"), qint64(5));
    setup.close();
    QVERIFY(QFile::link(path(QStringLiteral("setup.exe")), path(QStringLiteral("link.exe"))));
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("folder")));
    // mkfifo() returns 0 on success. Opening a pipe to read normally waits for a writer, so a
    // check that tried to open it could hang here.
    QCOMPARE(mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600), 0);

    // For "none" the text stays empty; path() would turn an empty name into the folder itself with
    // a slash behind it.
    const QString full = installer.isEmpty() ? QString() : path(installer);
    m_dialog->setRelease({QStringLiteral("2.0"), QStringLiteral("2024-05-01"), QString(), false},
                         false);
    QVERIFY(showDialog());
    QVERIFY(tabTo(m_dialog->installerEdit()));
    QTest::keyClicks(m_dialog->installerEdit(), full);
    press(Qt::Key_Return);
    // The dialog must still be open exactly when a note is expected.
    QCOMPARE(m_dialog->isVisible(), !note.isEmpty());
    if (note.isEmpty()) {
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(m_dialog->release().installer, full);
        return;
    }
    // The note shows the path with the platform's separators, so the expected text is converted in
    // the same way.
    QCOMPARE(m_dialog->note()->text(), note.arg(QDir::toNativeSeparators(full)));
    QVERIFY(m_dialog->note()->isVisibleTo(m_dialog.get()));
    // The keyboard is back in the box, its text selected to be typed over.
    QCOMPARE(QApplication::focusWidget(), m_dialog->installerEdit());
    QCOMPARE(m_dialog->installerEdit()->selectedText(), m_dialog->installerEdit()->text());
    // Relies on the focus checked above, as typeOver() writes into the focused box. The note must
    // go as soon as the text is edited, before OK is tried again.
    typeOver(path(QStringLiteral("setup.exe")));
    QVERIFY(!m_dialog->note()->isVisibleTo(m_dialog.get()));
    QTest::mouseClick(m_dialog->okButton(), Qt::LeftButton);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_dialog->release().installer, path(QStringLiteral("setup.exe")));
}

// Cancelling the file dialog keeps the old path, and choosing a file replaces it. Neither file
// exists on disk, so browsing alone does not check the path.
void TestNewReleaseDialog::browsePicksTheInstaller() {
    m_dialog->setRelease({QStringLiteral("2.0"), QStringLiteral("2024-05-01"),
                          path(QStringLiteral("old.exe")), false},
                         true);
    QVERIFY(showDialog());
    QVERIFY(tabTo(m_dialog->browseButton()));
    // Queued before Space is pressed, because the file dialog is asked for while that key press is
    // handled.
    m_services->cancelNext();
    press(Qt::Key_Space);
    QCOMPARE(m_dialog->installerEdit()->text(),
             QDir::toNativeSeparators(path(QStringLiteral("old.exe"))));
    // The focus is still on the Browse button, so a second Space opens the file dialog again
    // without another round of Tab.
    m_services->answerNext(path(QStringLiteral("new.exe")));
    press(Qt::Key_Space);
    QCOMPARE(m_dialog->installerEdit()->text(),
             QDir::toNativeSeparators(path(QStringLiteral("new.exe"))));
    QVERIFY(m_dialog->isVisible());
}

// Edits the box that has the focus on opening, then leaves with Esc. The edit must not stand in
// the way: the dialog closes at once as rejected.
void TestNewReleaseDialog::escapeCancels() {
    m_dialog->setRelease({QStringLiteral("2.0"), QStringLiteral("2024-05-01"), QString(), true},
                         true);
    QVERIFY(showDialog());
    typeOver(QStringLiteral("9"));
    press(Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestNewReleaseDialog)
#include "tst_dialogs_newrelease.moc"
