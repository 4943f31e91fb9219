#include "dialogs/Unit3.h"
#include "tst_dialogs_common.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

using namespace velmora;
using namespace velmora::testing;

class TestInstallSupportDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void pick_data();
    void pick();
    void emptiedOptionGivesEmptyText();
    void okDiscardsTypedText();
    void changesOfTheBox_data();
    void changesOfTheBox();
    void optionTextsInScreenOrder();
    void captionsAreTranslated();
    void editBoxUnlocksItsText_data();
    void editBoxUnlocksItsText();
    void reopenKeepsChoiceAndTextsAndResetsLocks();
    void showWhileShownResetsNothing();
    void keysMoveTheFocusOnly_data();
    void keysMoveTheFocusOnly();
    void closeRequestOnlyHides_data();
    void closeRequestOnlyHides();
    void escapeIsCancel_data();
    void escapeIsCancel();
    void textsOfAnyLength();
    void centredFirstThenWhereLeft();
    void centredByTheRealFrame();
    void window();
    void rowGeometry_data();
    void rowGeometry();

private:
    // Finds a button by its object name, so data rows can refer to it as plain text. A name that
    // no child bears gives null, which the callers pass on unchecked.
    QRadioButton *option(const QString &name) { return m_dialog->findChild<QRadioButton *>(name); }
    // Waits until the window system has exposed the dialog, because clicks and geometry checks
    // mean little before that. The result must be tested, so callers wrap it in QVERIFY.
    [[nodiscard]] bool showDialog() {
        m_dialog->showDialog();
        return QTest::qWaitForWindowExposed(m_dialog);
    }
    // In row order: index 0 is RB1 and index 4 is RB5. escapeIsCancel() relies on this when it
    // turns a row number into an index.
    QList<QRadioButton *> options() const {
        return {m_dialog->RB1, m_dialog->RB2, m_dialog->RB3, m_dialog->RB4, m_dialog->RB5};
    }
    // Same order as options(), so an option and its text share one index.
    QList<QLineEdit *> edits() const {
        return {m_dialog->Edit1, m_dialog->Edit2, m_dialog->Edit3, m_dialog->Edit4,
                m_dialog->Edit5};
    }

    // Must outlive m_dialog, which is built on its window and its services.
    std::unique_ptr<MainWindowStandIn> m_main;
    std::unique_ptr<QWidget> m_unshownMain; // a main window that was never shown
    // Owned by the test. The dialog also has a parent window, so it has to be deleted before that
    // window goes, or the parent would delete it first and leave this pointer dangling.
    TForm3 *m_dialog = nullptr;
};

// A failed check here keeps QtTest from running the test function itself. The dialog is created
// but not shown, so tests can still prepare the target or the option texts.
void TestInstallSupportDialog::init() {
    m_main = std::make_unique<MainWindowStandIn>();
    m_dialog = new TForm3(&m_main->window, m_main->services);
    QVERIFY(m_main->receive(m_dialog));
}

// The order matters: the dialog goes before both possible parent windows, and the errors are
// copied out before their holder is destroyed. The comparison comes last because a failing
// QCOMPARE returns at once and would skip the rest of the teardown.
void TestInstallSupportDialog::cleanup() {
    delete m_dialog;
    m_unshownMain.reset();
    const QStringList errors = m_main->errors;
    m_main.reset();
    QCOMPARE(errors, QStringList());
}

// Columns: the buttons to click in order, the one that must end up checked, and the text OK must
// put into the target.
void TestInstallSupportDialog::pick_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing picked") << QStringList() << QStringLiteral("") << QStringLiteral("");
    QTest::newRow("None") << QStringList{QStringLiteral("RB1")} << QStringLiteral("RB1")
                          << QStringLiteral("None");
    QTest::newRow("Install Only") << QStringList{QStringLiteral("RB2")} << QStringLiteral("RB2")
                                  << QStringLiteral("Install Only");
    QTest::newRow("Install / Uninstall gives the box text, not the caption")
        << QStringList{QStringLiteral("RB4")} << QStringLiteral("RB4")
        << QStringLiteral("Install and Uninstall");
    QTest::newRow("Another") << QStringList{QStringLiteral("RB5")} << QStringLiteral("RB5")
                             << QStringLiteral("Another");
    // RB1, RB5 and RB3 are clicked in turn. Only RB3 may remain checked, so the target gets the
    // text of row 3.
    QTest::newRow("a later pick clears the earlier")
        << QStringList{QStringLiteral("RB1"), QStringLiteral("RB5"), QStringLiteral("RB3")}
        << QStringLiteral("RB3") << QStringLiteral("Uninstall Only");
    QTest::newRow("picking the picked again changes nothing")
        << QStringList{QStringLiteral("RB2"), QStringLiteral("RB2")} << QStringLiteral("RB2")
        << QStringLiteral("Install Only");
}

// Checks the choice three ways: on the buttons before OK, through the target after OK, and on the
// buttons again after a second showing.
void TestInstallSupportDialog::pick() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, picked);
    QFETCH(QString, expected);
    QVERIFY(showDialog());
    for (const QString &name : clicks)
        clickIndicator(option(name));
    // One comparison covers both sides: the picked button must be checked and the others not. An
    // empty name matches no button, so the row without a pick demands five unchecked ones.
    for (QRadioButton *button : options())
        QCOMPARE(button->isChecked(), button->objectName() == picked);
    clickButton(m_dialog->OK_SB);
    QCOMPARE(m_main->target->text(), expected);
    QVERIFY(m_dialog->isHidden());
    // The choice stays for the next showing.
    QVERIFY(showDialog());
    for (QRadioButton *button : options())
        QCOMPARE(button->isChecked(), button->objectName() == picked);
}

// An option whose text was emptied is still a valid pick. The target starts as "before", so an
// empty result proves that OK wrote to it and did not skip the empty text.
void TestInstallSupportDialog::emptiedOptionGivesEmptyText() {
    m_main->target->setText(QStringLiteral("before"));
    QVERIFY(showDialog());
    // Unlocks Edit3 first; typing into a locked box would be ignored and the option would keep its
    // text.
    clickIndicator(m_dialog->CheckBox3);
    typeOver(m_dialog->Edit3, QStringLiteral(""));
    clickIndicator(m_dialog->RB3);
    clickButton(m_dialog->OK_SB);
    QCOMPARE(m_main->target->text(), QString());
}

// With no option picked, OK still writes: it replaces what the user typed into the target with
// empty text.
void TestInstallSupportDialog::okDiscardsTypedText() {
    typeOver(m_main->target, QStringLiteral("typed by hand"));
    QVERIFY(showDialog());
    clickButton(m_dialog->OK_SB);
    QCOMPARE(m_main->target->text(), QString());
}

// The last column lists the texts the target takes on, one entry per change, so it checks the
// steps on the way as well as the final text.
void TestInstallSupportDialog::changesOfTheBox_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QStringList>("changes");

    QTest::newRow("empty stays empty: no change")
        << QStringLiteral("") << QStringLiteral("") << QStringList();
    QTest::newRow("text cleared") << QStringLiteral("old") << QStringLiteral("")
                                  << QStringList{QStringLiteral("")};
    QTest::newRow("empty to option") << QStringLiteral("") << QStringLiteral("RB2")
                                     << QStringList{QStringLiteral("Install Only")};
    // From "None" to "None" two changes are expected, first empty and then "None": OK clears the
    // box before it writes. From an empty box the clearing changes nothing, which is why the row
    // above lists one text only.
    QTest::newRow("same text again still changes")
        << QStringLiteral("None") << QStringLiteral("RB1")
        << QStringList{QStringLiteral(""), QStringLiteral("None")};
}

void TestInstallSupportDialog::changesOfTheBox() {
    QFETCH(QString, before);
    QFETCH(QString, click);
    QFETCH(QStringList, changes);
    m_main->target->setText(before);
    // Forgets the change made by the setText() just above, so that only those caused by the dialog
    // are counted.
    m_main->changes->clear();
    QVERIFY(showDialog());
    if (!click.isEmpty())
        clickIndicator(option(click));
    clickButton(m_dialog->OK_SB);
    QCOMPARE(m_main->changedTexts(), changes);
}

// What is kept between runs: the five texts, read and set while the dialog is hidden.
void TestInstallSupportDialog::optionTextsInScreenOrder() {
    QCOMPARE(m_dialog->optionTexts(),
             QStringList({QStringLiteral("None"), QStringLiteral("Install Only"),
                          QStringLiteral("Uninstall Only"), QStringLiteral("Install and Uninstall"),
                          QStringLiteral("Another")}));
    // All five differ from each other and from the defaults, so a swapped or skipped row shows up
    // in the comparison.
    const QStringList texts = {QStringLiteral("Nothing"), QStringLiteral("Install"),
                               QStringLiteral("Uninstall"), QStringLiteral("Both"),
                               QStringLiteral("Own")};
    m_dialog->setOptionTexts(texts);
    QVERIFY(m_dialog->isHidden());
    for (qsizetype i = 0; i < texts.size(); ++i)
        QCOMPARE(edits().at(i)->text(), texts.at(i));
    QCOMPARE(m_dialog->optionTexts(), texts);
    // A shorter list leaves the boxes after it alone.
    m_dialog->setOptionTexts({QStringLiteral("Nada")});
    // The one-entry list replaced row 1 only; rows 2 to 5 still hold the texts set before it.
    QCOMPARE(
        m_dialog->optionTexts(),
        QStringList({QStringLiteral("Nada"), QStringLiteral("Install"), QStringLiteral("Uninstall"),
                     QStringLiteral("Both"), QStringLiteral("Own")}));
    // OK takes the text set.
    QVERIFY(showDialog());
    clickIndicator(m_dialog->RB4);
    clickButton(m_dialog->OK_SB);
    QCOMPARE(m_main->target->text(), QStringLiteral("Both"));
}

// Every caption goes through tr(); the option texts, which go into the form, do not.
void TestInstallSupportDialog::captionsAreTranslated() {
    // The translator visibly marks what passes through it with square brackets, so a caption that
    // bypasses translation stands out by lacking them.
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Built while the translator is installed, since the captions are looked up during
    // construction. The translator is removed right afterwards so it cannot affect anything later
    // in the test.
    TForm3 dialog(&m_main->window, m_main->services);
    QCoreApplication::removeTranslator(&translator);
    const QStringList captions = captionsOf(&dialog);
    // The caption, three header cells, five options and five Edit boxes.
    QCOMPARE(captions.size(), 14);
    for (const QString &caption : captions)
        QVERIFY2(caption.startsWith(QLatin1Char('[')) && caption.endsWith(QLatin1Char(']')),
                 qPrintable(caption));
    QCOMPARE(dialog.RB4->text(), QStringLiteral("[Install / Uninstall]"));
    // m_dialog was built in init() without the translator. Equal texts therefore show that the
    // option texts came through unmarked.
    QCOMPARE(dialog.optionTexts(), m_dialog->optionTexts());
}

// The row number is enough as data: the test builds the names CheckBox1 and Edit1, up to CheckBox5
// and Edit5, from it.
void TestInstallSupportDialog::editBoxUnlocksItsText_data() {
    QTest::addColumn<int>("row");
    for (int row = 1; row <= 5; ++row)
        QTest::newRow(qPrintable(QStringLiteral("CheckBox%1").arg(row))) << row;
}

// Takes one row through locked, unlocked and locked again, then checks that OK uses the text typed
// in between.
void TestInstallSupportDialog::editBoxUnlocksItsText() {
    QFETCH(int, row);
    QVERIFY(showDialog());
    auto *editBox = m_dialog->findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(row));
    auto *text = m_dialog->findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(row));
    QVERIFY(editBox && text);
    const QString before = text->text();
    QVERIFY(isLocked(text));
    // The box is locked at this point, so the keys must have no effect.
    typeOver(text, QStringLiteral("ignored"));
    QCOMPARE(text->text(), before);

    // Created after the first lock check, so it sees just the two switches that follow. They must
    // give exactly two colours: white on unlocking, kSilver on locking.
    EnabledChangeWatcher watcher(text);
    clickIndicator(editBox);
    QVERIFY(isUnlocked(text));
    typeOver(text, QStringLiteral("Setup kit"));
    clickIndicator(editBox);
    QVERIFY(isLocked(text));
    QCOMPARE(watcher.coloursSeen, (QList<QColor>{Qt::white, kSilver}));

    // The text box is locked again by now. Locking stops further typing but must not bring back
    // the earlier text.
    clickIndicator(option(QStringLiteral("RB%1").arg(row)));
    clickButton(m_dialog->OK_SB);
    QCOMPARE(m_main->target->text(), QStringLiteral("Setup kit"));
}

// Separates what a new showing keeps, the picked option and the texts, from what it resets, the
// five Edit boxes and the locks they control.
void TestInstallSupportDialog::reopenKeepsChoiceAndTextsAndResetsLocks() {
    QVERIFY(showDialog());
    clickIndicator(m_dialog->RB5);
    // Ticks all five boxes, so the check after reopening fails if even one row is left out of the
    // reset.
    for (QCheckBox *editBox : {m_dialog->CheckBox1, m_dialog->CheckBox2, m_dialog->CheckBox3,
                               m_dialog->CheckBox4, m_dialog->CheckBox5})
        clickIndicator(editBox);
    typeOver(m_dialog->Edit5, QStringLiteral("Own installer"));
    clickButton(m_dialog->Cancel_SB);
    // Cancel wrote nothing to the target, yet the text typed into Edit5 is still expected at the
    // next showing.
    QCOMPARE(m_main->target->text(), QString());

    QVERIFY(showDialog());
    QVERIFY(m_dialog->RB5->isChecked());
    for (QCheckBox *editBox : {m_dialog->CheckBox1, m_dialog->CheckBox2, m_dialog->CheckBox3,
                               m_dialog->CheckBox4, m_dialog->CheckBox5})
        QVERIFY(!editBox->isChecked());
    for (QLineEdit *edit : edits())
        QVERIFY2(isLocked(edit), qPrintable(edit->objectName()));
    QCOMPARE(m_dialog->Edit5->text(), QStringLiteral("Own installer"));
    clickButton(m_dialog->OK_SB);
    QCOMPARE(m_main->target->text(), QStringLiteral("Own installer"));
}

// The counterpart of the reopening test: the locks are reset only when a hidden dialog is shown. A
// second call while it is visible must not lock a box the user is working in.
void TestInstallSupportDialog::showWhileShownResetsNothing() {
    QVERIFY(showDialog());
    clickIndicator(m_dialog->CheckBox4);
    // Calls the dialog directly because it is exposed already and there is nothing to wait for.
    m_dialog->showDialog();
    QVERIFY(m_dialog->CheckBox4->isChecked());
    QVERIFY(isUnlocked(m_dialog->Edit4));
}

// Each option button sits alone on its strip: Tab and Shift+Tab reach every option, picked or
// not, an arrow key moves the focus on as they would, and no key picks another option.
void TestInstallSupportDialog::keysMoveTheFocusOnly_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused");
    QTest::newRow("tab") << QStringLiteral("RB2") << int(Qt::Key_Tab) << QStringLiteral("RB3");
    QTest::newRow("shift+tab") << QStringLiteral("RB2") << int(Qt::Key_Backtab)
                               << QStringLiteral("RB1");
    QTest::newRow("down") << QStringLiteral("RB2") << int(Qt::Key_Down) << QStringLiteral("RB3");
    QTest::newRow("right") << QStringLiteral("RB2") << int(Qt::Key_Right) << QStringLiteral("RB3");
    QTest::newRow("up") << QStringLiteral("RB2") << int(Qt::Key_Up) << QStringLiteral("RB1");
    QTest::newRow("left") << QStringLiteral("RB2") << int(Qt::Key_Left) << QStringLiteral("RB1");
    // The order is a ring: going down from RB5 reaches RB1, and going left from RB1 reaches RB5.
    QTest::newRow("down from the last")
        << QStringLiteral("RB5") << int(Qt::Key_Down) << QStringLiteral("RB1");
    QTest::newRow("left from the first")
        << QStringLiteral("RB1") << int(Qt::Key_Left) << QStringLiteral("RB5");
}

void TestInstallSupportDialog::keysMoveTheFocusOnly() {
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, focused);
    QVERIFY(showDialog());
    // The click picks the option and also gives it the focus. The next line confirms the focus,
    // without which the key test would start from the wrong place.
    clickIndicator(option(start));
    QCOMPARE(QApplication::focusWidget(), option(start));
    QTest::keyClick(option(start), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), option(focused));
    for (QRadioButton *button : options())
        QCOMPARE(button->isChecked(), button->objectName() == start);
    clickButton(m_dialog->OK_SB);
    // Takes the digit from the name: "RB2" gives 2, so index 1, the text of Edit2. OK thus uses
    // the option clicked at the start, not the one the focus moved to.
    QCOMPARE(m_main->target->text(), edits().at(start.mid(2).toInt() - 1)->text());
}

void TestInstallSupportDialog::closeRequestOnlyHides_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close button or close key") << QStringLiteral("close");
    QTest::newRow("Cancel") << QStringLiteral("cancel");
    QTest::newRow("reject from code") << QStringLiteral("reject");
}

// Three ways of leaving without OK must act alike: the dialog is hidden but still exists, the
// target sees no change, and the pick is there at the next showing.
void TestInstallSupportDialog::closeRequestOnlyHides() {
    QFETCH(QString, how);
    m_main->target->setText(QStringLiteral("kept"));
    m_main->changes->clear();
    // Becomes null by itself if the dialog is deleted, so the later check can tell a hidden dialog
    // from a destroyed one without touching freed memory.
    QPointer<TForm3> dialog = m_dialog;
    QVERIFY(showDialog());
    clickIndicator(m_dialog->RB2);
    // close() returns false when the close event is refused. That is expected here, although the
    // dialog disappears: it hides itself and does not let the close go through.
    if (how == QLatin1String("close"))
        QVERIFY(!m_dialog->close());
    else if (how == QLatin1String("reject"))
        m_dialog->reject();
    else
        clickButton(m_dialog->Cancel_SB);
    QVERIFY(dialog);
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_main->target->text(), QStringLiteral("kept"));
    QCOMPARE(m_main->changes->count(), 0);
    QVERIFY(showDialog());
    QVERIFY(m_dialog->RB2->isChecked());
}

void TestInstallSupportDialog::escapeIsCancel_data() {
    QTest::addColumn<int>("row"); // 0: the key goes to the dialog, else to that row's text box
    QTest::newRow("dialog") << 0;
    QTest::newRow("unlocked option text") << 3;
    QTest::newRow("unlocked Another text") << 5;
}

// Sends Esc either to the dialog or to an unlocked text box. The text box case matters because a
// focused editor gets the key first and must not swallow it.
void TestInstallSupportDialog::escapeIsCancel() {
    QFETCH(int, row);
    m_main->target->setText(QStringLiteral("kept"));
    m_main->changes->clear();
    QVERIFY(showDialog());
    QWidget *receiver = m_dialog;
    QLineEdit *text = row > 0 ? edits().at(row - 1) : nullptr;
    if (text) {
        // Unlocks the row, so that the typing takes effect and the box can hold the focus.
        clickIndicator(m_dialog->findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(row)));
        typeOver(text, QStringLiteral("typed"));
        receiver = text;
        QCOMPARE(QApplication::focusWidget(), receiver);
    }
    // Row 0 picks index 1, which is RB2 and explains the "Install Only" expected at the end; row 3
    // picks index 2, RB3. This click may move the focus, but keyClick() below delivers to the
    // widget it is given.
    clickIndicator(options().at(row > 0 ? row - 1 : 1));
    // Shift+Esc is no Esc; Esc leaves as Cancel does.
    QTest::keyClick(receiver, Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(m_dialog->isVisible());
    QTest::keyClick(receiver, Qt::Key_Escape);
    QVERIFY(m_dialog->isHidden());
    QVERIFY(options().at(row > 0 ? row - 1 : 1)->isChecked());
    if (text) {
        QCOMPARE(text->text(), QStringLiteral("typed"));
    }
    QCOMPARE(m_main->changes->count(), 0);
    // The next showing keeps what was picked and typed, and OK takes it.
    QVERIFY(showDialog());
    clickButton(m_dialog->OK_SB);
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_main->target->text(),
             text ? QStringLiteral("typed") : QStringLiteral("Install Only"));
}

// A QLineEdit cuts text at its maximum length, 32767 characters unless changed. Setting, typing
// and OK must all carry the long text without loss.
void TestInstallSupportDialog::textsOfAnyLength() {
    const QString text = longText();
    m_dialog->Edit5->setText(text);
    QCOMPARE(m_dialog->Edit5->text().size(), text.size());
    QVERIFY(showDialog());
    clickIndicator(m_dialog->CheckBox5);
    QTest::mouseClick(m_dialog->Edit5, Qt::LeftButton);
    // The click puts the cursor somewhere inside the text; End moves it behind the last character,
    // so the "!" is appended.
    QTest::keyClick(m_dialog->Edit5, Qt::Key_End);
    QTest::keyClicks(m_dialog->Edit5, QStringLiteral("!"));
    QCOMPARE(m_dialog->Edit5->text(), text + QLatin1Char('!'));
    clickIndicator(m_dialog->RB5);
    clickButton(m_dialog->OK_SB);
    QCOMPARE(m_main->target->text(), text + QLatin1Char('!'));
    // The long text went through row 5 only, so the limit itself is checked on all five rows.
    for (QLineEdit *edit : edits())
        QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
}

void TestInstallSupportDialog::centredFirstThenWhereLeft() {
    QVERIFY(showDialog());
    // The window system has framed it: a window placed by its client area alone would be off
    // by half the frame.
    QVERIFY(m_dialog->frameGeometry().size() != m_dialog->size());
    const QPoint offCentre = frameOffCentreInHalfPixels(m_dialog);
    QVERIFY2(centred(offCentre),
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    // Moves the dialog away from the centre by an offset large enough that centring it again at
    // the next showing could not go unnoticed.
    const QPoint left = m_dialog->pos() + QPoint(120, 60);
    m_dialog->move(left);
    clickButton(m_dialog->OK_SB);
    QVERIFY(showDialog());
    QCOMPARE(m_dialog->pos(), left);
}

// With no main window shown there is no frame to go by at the first showing: the dialog is put
// right once its own frame is known.
void TestInstallSupportDialog::centredByTheRealFrame() {
    // The dialog from init() belongs to a shown main window, so it is replaced by one whose parent
    // was never shown. cleanup() deletes the replacement before that parent.
    delete m_dialog;
    m_unshownMain = std::make_unique<QWidget>();
    m_dialog = new TForm3(m_unshownMain.get(), m_main->services);
    QVERIFY(showDialog());
    // Polls for a while instead of checking once, because the corrected position may arrive only
    // after the window has been exposed.
    QTRY_VERIFY(centred(frameOffCentreInHalfPixels(m_dialog)));
}

void TestInstallSupportDialog::window() {
    QCOMPARE(m_dialog->objectName(), QStringLiteral("Form3"));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Install and Uninstall Suport"));
    QCOMPARE(m_dialog->size(), QSize(293, 226));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
    const Qt::WindowFlags flags = m_dialog->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Above all ordinary windows, not only above the main window.
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(!m_dialog->isModal());
    QCOMPARE(m_dialog->font().family(), QStringLiteral("Arial"));
    QCOMPARE(m_dialog->font().pixelSize(), 11);
    // The checks on windowHandle() need a native window, which is there once the dialog has been
    // shown.
    QVERIFY(showDialog());
    QCOMPARE(m_dialog->windowHandle()->transientParent(), m_main->window.windowHandle());
    QVERIFY(m_dialog->windowHandle()->flags() & Qt::WindowStaysOnTopHint);

    // Gives a widget's rectangle in dialog coordinates, however deeply it is nested.
    const auto at = [&](QWidget *w) { return QRect(w->mapTo(m_dialog, QPoint()), w->size()); };
    // Both buttons are 25 pixels square. Cancel ends at x 257, leaving 7 pixels before OK at 264,
    // which ends at 289, 4 short of the dialog's width of 293.
    QCOMPARE(at(m_dialog->Cancel_SB), QRect(232, 198, 25, 25));
    QCOMPARE(at(m_dialog->OK_SB), QRect(264, 198, 25, 25));
    for (QToolButton *button : {m_dialog->Cancel_SB, m_dialog->OK_SB}) {
        QVERIFY(!button->icon().isNull());
        // Without focus the two buttons stay out of the Tab order, and clicking them does not take
        // the focus from an option or a text box.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    }
}

void TestInstallSupportDialog::rowGeometry_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // Each pair is the caption on the button and the text in the box beside it. They differ in the
    // fourth row only, so that row shows a mix-up of the two.
    const char *rows[][2] = {{"None", "None"},
                             {"Install Only", "Install Only"},
                             {"Uninstall Only", "Uninstall Only"},
                             {"Install / Uninstall", "Install and Uninstall"},
                             {"Another", "Another"}};
    for (int i = 0; i < 5; ++i)
        QTest::newRow(rows[i][0]) << i + 1 << QString::fromUtf8(rows[i][0])
                                  << QString::fromUtf8(rows[i][1]);
}

// Checks one row as it is before any showing: positions, texts, lock state, focus rules and font.
void TestInstallSupportDialog::rowGeometry() {
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    const auto at = [&](QWidget *w) { return QRect(w->mapTo(m_dialog, QPoint()), w->size()); };
    QRadioButton *button = option(QStringLiteral("RB%1").arg(row));
    auto *edit = m_dialog->findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(row));
    auto *editBox = m_dialog->findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(row));
    QVERIFY(button && edit && editBox);
    // The strips are 35 pixels high and the first starts at 21. Row 3 starts at 21 + 70 = 91, and
    // row 5 at 161, ending at 196, just above the buttons at 198.
    const int top = 21 + 35 * (row - 1);
    QCOMPARE(at(button->parentWidget()), QRect(2, top, 289, 35));
    QCOMPARE(at(button), QRect(10, top + 8, 105, 17));
    QCOMPARE(at(edit), QRect(118, top + 6, 121, 22));
    QCOMPARE(at(editBox), QRect(246, top + 8, 37, 17));
    QCOMPARE(button->text(), caption);
    QCOMPARE(edit->text(), text);
    QCOMPARE(editBox->text(), QStringLiteral("Edit"));
    // Qt's automatic exclusion works among buttons with the same parent, and each of these has a
    // strip to itself. Clearing the other options is therefore the dialog's own work, which pick()
    // checks.
    QVERIFY(!button->autoExclusive());
    QVERIFY(!button->isChecked());
    QVERIFY(isLocked(edit));
    // Neither the Edit box nor the text box can be reached by Tab, which is why Tab goes from
    // option to option in keysMoveTheFocusOnly().
    QCOMPARE(editBox->focusPolicy(), Qt::NoFocus);
    QCOMPARE(edit->focusPolicy(), Qt::ClickFocus);
    // The casts give the list a single element type, which the loop needs. Only the widgets of row
    // 5 are bold.
    for (QWidget *w : {static_cast<QWidget *>(button), static_cast<QWidget *>(edit),
                       static_cast<QWidget *>(editBox)})
        QCOMPARE(w->font().bold(), row == 5);
}

QTEST_MAIN(TestInstallSupportDialog)
#include "tst_dialogs_installsupport.moc"
