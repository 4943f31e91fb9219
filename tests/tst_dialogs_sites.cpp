/*
 * Runs the sites dialog as a user would, by mouse and by keyboard, with the answers of its file
 * dialogs prepared in advance. Each test gets a new temporary folder, services built on that
 * folder and a dialog built on those services. A test fills the dialog through setSites() or its
 * controls, then reads sites(), the note and the state of the Export button. An answer has to be
 * queued before the button that asks for it is pressed. After each test cleanup() checks that no
 * answer is left over, no file dialog went unanswered and no error was reported.
 */
#include "KeyboardSteps.h"
#include "TestServices.h"
#include "dialogs/SitesDialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velmora;
using KeyboardSteps::press;
using KeyboardSteps::tabTo;
using velmora::test::TestServices;

class TestSitesDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void exportGivesBackTheSites();
    void whenExportCanBePressed_data();
    void whenExportCanBePressed();
    void layoutsAddedAndRemovedByKeyboard();
    void browseFillsTheBoxes();
    void cancelledFileDialogsChangeNothing();
    void enterExportsAndEscapeCancels();

private:
    // open() returns at once, where exec() would block the test. Key presses and focus checks need
    // an active window, so callers wait for that and verify the result.
    [[nodiscard]] bool showDialog() {
        m_dialog->open();
        return QTest::qWaitForWindowActive(m_dialog.get());
    }
    QString path(const QString &name) const { return m_folder->path() + QLatin1Char('/') + name; }
    // Every path is a full one under the temporary folder, as the dialog wants them. Only the
    // names matter here: none of these files is created.
    Sites sampleSites() const {
        Sites sites;
        sites.folder = path(QStringLiteral("texts"));
        sites.padFile = path(QStringLiteral("texts/pad_file.xml"));
        sites.appStream = path(QStringLiteral("texts/example.zorvel.Tool.metainfo.xml"));
        sites.wingetFolder = path(QStringLiteral("manifests"));
        sites.layouts =
            QStringList{path(QStringLiteral("sites/a.frm")), path(QStringLiteral("sites/b.frm"))};
        return sites;
    }
    // Reads what the user sees in the list. The texts have native separators, while sites() gives
    // the paths with forward slashes, so the two are compared with different strings.
    QStringList listed() const {
        QStringList texts;
        for (int row = 0; row < m_dialog->layoutList()->count(); ++row)
            texts << m_dialog->layoutList()->item(row)->text();
        return texts;
    }

    // The order of these three matters: each is built from the one above it, and members are
    // destroyed from the last to the first.
    std::unique_ptr<QTemporaryDir> m_folder; // a fresh one for each test
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<SitesDialog> m_dialog;
};

// Runs before every test and every data row, so no row sees what an earlier one typed or picked.
void TestSitesDialog::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_services = std::make_unique<TestServices>(m_folder->path());
    m_dialog = std::make_unique<SitesDialog>(m_services->services());
}

// The dialog goes first because it was built on the services. The checks need the services alive,
// so those are released only afterwards, and the folder last.
void TestSitesDialog::cleanup() {
    m_dialog.reset();
    QVERIFY(!m_services->hasQueuedAnswers());
    QCOMPARE(m_services->unansweredDialogs(), 0);
    QCOMPARE(m_services->errors(), QStringList());
    m_services.reset();
    m_folder.reset();
}

void TestSitesDialog::exportGivesBackTheSites() {
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Export for All Sites"));
    const Sites sites = sampleSites();
    m_dialog->setSites(sites);
    QCOMPARE(listed(), (QStringList{QDir::toNativeSeparators(sites.layouts.at(0)),
                                    QDir::toNativeSeparators(sites.layouts.at(1))}));
    QVERIFY(showDialog());
    QVERIFY(m_dialog->exportButton()->isDefault());
    QVERIFY(m_dialog->exportButton()->isEnabled());
    // isVisibleTo() asks whether the note would show with its dialog, so a note hidden on purpose
    // is told apart from one whose dialog is not on the screen.
    QVERIFY(!m_dialog->note()->isVisibleTo(m_dialog.get()));
    QTest::mouseClick(m_dialog->exportButton(), Qt::LeftButton);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // sites() is read after the dialog has closed: accepting it keeps the contents.
    QCOMPARE(m_dialog->sites(), sites);
}

void TestSitesDialog::whenExportCanBePressed_data() {
    QTest::addColumn<int>("layouts");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pad");
    QTest::addColumn<QString>("note"); // empty: Export is enabled
    // Data functions run before init(), when there is no m_folder to build on. The system's
    // temporary folder gives a path that is full on every platform.
    const QString full = QDir::tempPath() + QStringLiteral("/texts");
    QTest::newRow("all given") << 2 << full << full + QStringLiteral("/pad.xml") << QString();
    QTest::newRow("no PAD file") << 1 << full << QString() << QString();
    // Blanks around a path are dropped, so the folder still counts as full; a path of blanks only
    // counts as none.
    QTest::newRow("a folder with a blank round it")
        << 1 << QStringLiteral("  ") + full + QStringLiteral(" ") << QString() << QString();
    QTest::newRow("no layout") << 0 << full << QString()
                               << QStringLiteral("Add the layout of at least one site.");
    QTest::newRow("no folder") << 2 << QString() << QString()
                               << QStringLiteral("Give the folder for the texts.");
    QTest::newRow("a blank folder") << 2 << QStringLiteral("   ") << QString()
                                    << QStringLiteral("Give the folder for the texts.");
    QTest::newRow("a relative folder") << 2 << QStringLiteral("texts") << QString()
                                       << QStringLiteral("Give the folder as a full path.");
    QTest::newRow("a relative PAD file")
        << 2 << full << QStringLiteral("pad.xml")
        << QStringLiteral("Give the PAD file as a full path, or leave it empty.");
}

void TestSitesDialog::whenExportCanBePressed() {
    QFETCH(int, layouts);
    QFETCH(QString, folder);
    QFETCH(QString, pad);
    QFETCH(QString, note);
    Sites sites = sampleSites();
    // Keeps the first 0, 1 or 2 of the two sample layouts, as the row asks.
    sites.layouts = sites.layouts.mid(0, layouts);
    m_dialog->setSites(sites);
    QVERIFY(showDialog());
    // Typed by the user: the boxes are checked as they change.
    m_dialog->folderEdit()->setFocus();
    // Select all and Delete empty the box of its sample path first. An empty column then types
    // nothing and leaves the box empty.
    QTest::keyClick(m_dialog->folderEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_dialog->folderEdit(), Qt::Key_Delete);
    QTest::keyClicks(m_dialog->folderEdit(), folder);
    QTest::keyClick(m_dialog->padEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_dialog->padEdit(), Qt::Key_Delete);
    QTest::keyClicks(m_dialog->padEdit(), pad);
    QCOMPARE(m_dialog->note()->text(), note);
    // The note and the button go together: a text means a visible note and a disabled Export, no
    // text means the opposite.
    QCOMPARE(m_dialog->note()->isVisibleTo(m_dialog.get()), !note.isEmpty());
    QCOMPARE(m_dialog->exportButton()->isEnabled(), note.isEmpty());
    if (note.isEmpty()) {
        const Sites taken = m_dialog->sites();
        // What is given back is trimmed and cleaned: "  /tmp/texts " becomes "/tmp/texts".
        QCOMPARE(taken.folder, QDir::cleanPath(folder.trimmed()));
        QCOMPARE(taken.padFile, pad.isEmpty() ? QString() : QDir::cleanPath(pad));
        QCOMPARE(taken.layouts, sites.layouts);
    }
}

void TestSitesDialog::layoutsAddedAndRemovedByKeyboard() {
    Sites sites = sampleSites();
    sites.layouts = QStringList{path(QStringLiteral("sites/a.frm"))};
    m_dialog->setSites(sites);
    QVERIFY(showDialog());
    // Two picked in the file dialog, one of them already listed: it is listed once.
    m_services->answerNext(
        QStringList{path(QStringLiteral("sites/c.frm")), path(QStringLiteral("sites/./a.frm"))});
    // The second path, sites/./a.frm, is sites/a.frm once cleaned, so the list grows from one
    // entry to two, not three.
    QVERIFY(tabTo(m_dialog->addButton()));
    press(Qt::Key_Space);
    QCOMPARE(m_dialog->sites().layouts, (QStringList{path(QStringLiteral("sites/a.frm")),
                                                     path(QStringLiteral("sites/c.frm"))}));
    // Enter on a button presses that button, not Export.
    m_services->answerNext(path(QStringLiteral("sites/d.frm")));
    // The keyboard has to be back on Add once the file dialog is done, or the Enter below would
    // reach another control.
    QCOMPARE(QApplication::focusWidget(), m_dialog->addButton());
    press(Qt::Key_Return);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->sites().layouts.size(), 3);

    // The list, then Remove: the current layout goes, the next one becomes current.
    QVERIFY(tabTo(m_dialog->layoutList()));
    // Home makes the first row, a.frm, current, so it is the one that Remove takes.
    press(Qt::Key_Home);
    QVERIFY(tabTo(m_dialog->removeButton()));
    press(Qt::Key_Space);
    QCOMPARE(m_dialog->sites().layouts, (QStringList{path(QStringLiteral("sites/c.frm")),
                                                     path(QStringLiteral("sites/d.frm"))}));
    // Two more presses without moving the focus take c.frm and then d.frm, so Remove must keep the
    // keyboard while the list has entries.
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    QCOMPARE(m_dialog->sites().layouts, QStringList());
    QVERIFY(!m_dialog->removeButton()->isEnabled());
    QVERIFY(!m_dialog->exportButton()->isEnabled());
    // Removing the last one leaves the keyboard on Add.
    QCOMPARE(QApplication::focusWidget(), m_dialog->addButton());
}

void TestSitesDialog::browseFillsTheBoxes() {
    QVERIFY(showDialog());
    // The answer ends in a slash, yet the box and sites() both hold the folder without it.
    m_services->answerNext(path(QStringLiteral("out/")));
    QTest::mouseClick(m_dialog->folderBrowseButton(), Qt::LeftButton);
    QCOMPARE(m_dialog->folderEdit()->text(), QDir::toNativeSeparators(path(QStringLiteral("out"))));
    m_services->answerNext(path(QStringLiteral("out/pad.xml")));
    QVERIFY(tabTo(m_dialog->padBrowseButton()));
    press(Qt::Key_Space);
    QCOMPARE(m_dialog->padEdit()->text(),
             QDir::toNativeSeparators(path(QStringLiteral("out/pad.xml"))));
    m_services->answerNext(path(QStringLiteral("x.frm")));
    QTest::mouseClick(m_dialog->addButton(), Qt::LeftButton);
    const Sites sites = m_dialog->sites();
    QCOMPARE(sites.folder, path(QStringLiteral("out")));
    QCOMPARE(sites.padFile, path(QStringLiteral("out/pad.xml")));
    QCOMPARE(sites.layouts, QStringList{path(QStringLiteral("x.frm"))});
    // Nothing was set beforehand: a folder and one layout picked by browsing are enough for
    // Export.
    QVERIFY(m_dialog->exportButton()->isEnabled());

    // The files a release writes besides the texts: picked, and taken away again by clearing.
    m_services->answerNext(path(QStringLiteral("out/tool.metainfo.xml")));
    QVERIFY(tabTo(m_dialog->appStreamBrowseButton()));
    press(Qt::Key_Space);
    m_services->answerNext(path(QStringLiteral("manifests/")));
    QTest::mouseClick(m_dialog->wingetBrowseButton(), Qt::LeftButton);
    QCOMPARE(m_dialog->sites().appStream, path(QStringLiteral("out/tool.metainfo.xml")));
    QCOMPARE(m_dialog->sites().wingetFolder, path(QStringLiteral("manifests")));
    m_dialog->appStreamEdit()->clear();
    QCOMPARE(m_dialog->sites().appStream, QString());
    // setText() emits textChanged but not textEdited, so the check has to follow changes made by
    // code too. A relative path in this optional box blocks Export, where an empty one would not.
    m_dialog->wingetEdit()->setText(QStringLiteral("manifests"));
    QCOMPARE(m_dialog->note()->text(),
             QStringLiteral("Give the winget folder as a full path, or leave it empty."));
    QVERIFY(!m_dialog->exportButton()->isEnabled());
}

void TestSitesDialog::cancelledFileDialogsChangeNothing() {
    const Sites sites = sampleSites();
    m_dialog->setSites(sites);
    QVERIFY(showDialog());
    // One cancelled dialog for every button that opens one. The comparison at the end covers all
    // the fields, so a box emptied by a cancel would show.
    for (QPushButton *button :
         {m_dialog->addButton(), m_dialog->folderBrowseButton(), m_dialog->padBrowseButton(),
          m_dialog->appStreamBrowseButton(), m_dialog->wingetBrowseButton()}) {
        m_services->cancelNext();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->sites(), sites);
}

void TestSitesDialog::enterExportsAndEscapeCancels() {
    Sites sites = sampleSites();
    sites.folder.clear();
    m_dialog->setSites(sites);
    QVERIFY(showDialog());
    QVERIFY(tabTo(m_dialog->folderEdit()));
    // No folder yet: Enter does nothing.
    press(Qt::Key_Return);
    QVERIFY(m_dialog->isVisible());
    // The typed folder is the one sampleSites() has, so the result must equal the untouched
    // sample.
    QTest::keyClicks(m_dialog->folderEdit(), path(QStringLiteral("texts")));
    press(Qt::Key_Return);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_dialog->sites(), sampleSites());

    // The same dialog is opened again after it was accepted; Escape has to give Rejected this
    // time.
    QVERIFY(showDialog());
    press(Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestSitesDialog)
#include "tst_dialogs_sites.moc"
