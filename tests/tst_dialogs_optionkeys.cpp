#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "tst_dialogs_common.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>

using namespace velmora;
using namespace velmora::testing;

// The two option dialogs from the keyboard alone: Tab goes round the options and both buttons,
// Space ticks or picks, Enter presses the cross when it has the focus and the tick anywhere else,
// Esc is the cross. The mouse works as it always did (its own tests).
class TestOptionDialogKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls these round each test function, and round each row of one that has a _data()
    // partner, so no tick or typed text carries over.
    void init();
    void cleanup();

    void tabGoesRoundOptionsAndButtons_data();
    void tabGoesRoundOptionsAndButtons();
    void spaceTicksPlatforms();
    void spaceAndEnterRightAfterShowing_data();
    void spaceAndEnterRightAfterShowing();
    void spacePicksOneOption();
    void buttonsByKey_data();
    void buttonsByKey();
    void tabFromAnOptionText_data();
    void tabFromAnOptionText();
    void escapeCancelsAndEnterConfirms_data();
    void escapeCancelsAndEnterConfirms();

private:
    // Waits for the window to be active, not merely visible: without an active window
    // QApplication::focusWidget() gives nothing, and press() and focusName() would miss the
    // focused option.
    [[nodiscard]] bool show(OptionDialog *dialog) {
        dialog->showDialog();
        return QTest::qWaitForWindowActive(dialog);
    }
    // A key pressed where the focus is, or on the dialog when no control has it.
    static void press(OptionDialog *dialog, Qt::Key key,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Looked up afresh for each key, so a run of presses follows the focus from control to
        // control.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : dialog, key, modifiers);
    }
    // Empty when nothing has the focus. No expected name is empty, so a lost focus fails the
    // comparison.
    static QString focusName() {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }
    // Anything but "platforms" gives the install-support dialog. The cast gives both arms of the
    // ?: a common type.
    OptionDialog *dialog(const QString &which) {
        return which == QLatin1String("platforms") ? static_cast<OptionDialog *>(m_platforms)
                                                   : m_installSupport;
    }

    // Owned here, while the two dialogs are plain pointers that cleanup() deletes first: they were
    // built with this object's window and services.
    std::unique_ptr<MainWindowStandIn> m_main;
    TForm2 *m_platforms = nullptr;
    TForm3 *m_installSupport = nullptr;
};

// Builds both dialogs but shows neither, so a test chooses which to open. If a check fails here,
// Qt Test does not run the test function for that row.
void TestOptionDialogKeys::init() {
    m_main = std::make_unique<MainWindowStandIn>();
    m_platforms = new TForm2(&m_main->window, m_main->services);
    m_installSupport = new TForm3(&m_main->window, m_main->services);
    QVERIFY(m_main->receive(m_platforms));
    QVERIFY(m_main->receive(m_installSupport));
}

void TestOptionDialogKeys::cleanup() {
    delete m_platforms;
    delete m_installSupport;
    const QStringList errors = m_main->errors;
    m_main.reset();
    QCOMPARE(errors, QStringList());
}

// The options in order, then the cross and the tick. The option texts and their Edit boxes are not
// in the lists, so a Tab that stopped at one of them would fail the test.
void TestOptionDialogKeys::tabGoesRoundOptionsAndButtons_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("platforms") << QStringLiteral("platforms")
                               << QStringList{
                                      QStringLiteral("L_CB"),      QStringLiteral("WNT4_CB"),
                                      QStringLiteral("WNT35_CB"),  QStringLiteral("W2000_CB"),
                                      QStringLiteral("W98_CB"),    QStringLiteral("W95_CB"),
                                      QStringLiteral("W311_CB"),   QStringLiteral("A_CB"),
                                      QStringLiteral("Cancel_SB"), QStringLiteral("OK_SB")};
    QTest::newRow("install support")
        << QStringLiteral("install support")
        << QStringList{QStringLiteral("RB1"),  QStringLiteral("RB2"), QStringLiteral("RB3"),
                       QStringLiteral("RB4"),  QStringLiteral("RB5"), QStringLiteral("Cancel_SB"),
                       QStringLiteral("OK_SB")};
}

void TestOptionDialogKeys::tabGoesRoundOptionsAndButtons() {
    QFETCH(QString, which);
    QFETCH(QStringList, order);
    OptionDialog *d = dialog(which);
    QVERIFY(show(d));
    // Both dialogs open on their first option.
    QStringList visited;
    // The starting focus is noted before the first Tab, so visited is one longer than order: the
    // ten stops of the platforms give eleven names, from L_CB through OK_SB to L_CB again.
    visited << focusName();
    for (qsizetype i = 0; i < order.size(); ++i) {
        press(d, Qt::Key_Tab);
        visited << focusName();
    }
    QCOMPARE(visited, order + QStringList{order.constFirst()});
    // The way forward ended on the first option, so the first Shift+Tab must wrap to OK_SB and the
    // last must land on the first option: the list exactly reversed.
    QStringList back;
    for (qsizetype i = 0; i < order.size(); ++i) {
        press(d, Qt::Key_Tab, Qt::ShiftModifier);
        back << focusName();
    }
    QStringList reversed = order;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(back, reversed);
    // Going round picks nothing and writes nothing.
    QCOMPARE(m_main->changes->count(), 0);
    // Takes in the Edit boxes and the tick and cross too, as they are QAbstractButtons as well.
    for (QAbstractButton *option : d->findChildren<QAbstractButton *>())
        QVERIFY(!option->isChecked());
}

void TestOptionDialogKeys::spaceTicksPlatforms() {
    QVERIFY(show(m_platforms));
    for (int i = 0; i < 5; ++i) // from LINUX to Windows 95
        press(m_platforms, Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("W95_CB"));
    press(m_platforms, Qt::Key_Space);
    QVERIFY(m_platforms->W95_CB->isChecked());
    // One step back is Windows 98. It is ticked and unticked again, so it must be missing from the
    // text at the end.
    press(m_platforms, Qt::Key_Tab, Qt::ShiftModifier);
    press(m_platforms, Qt::Key_Space);
    press(m_platforms, Qt::Key_Space);
    QVERIFY(!m_platforms->W98_CB->isChecked());
    // Four steps up from Windows 98: Windows 2000, NT 3.5, NT 4, LINUX.
    press(m_platforms, Qt::Key_Tab, Qt::ShiftModifier);
    press(m_platforms, Qt::Key_Tab, Qt::ShiftModifier);
    press(m_platforms, Qt::Key_Tab, Qt::ShiftModifier);
    press(m_platforms, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("L_CB"));
    press(m_platforms, Qt::Key_Space);
    // To the tick and press it.
    press(m_platforms, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("OK_SB"));
    press(m_platforms, Qt::Key_Return);
    QVERIFY(m_platforms->isHidden());
    // LINUX is the first option on the Tab round but comes after Windows 95 here: the text takes
    // the platforms in its own order, from the last rows to the first.
    QCOMPARE(m_main->target->text(), QStringLiteral("Windows 95; LINUX; "));
}

// A dialog opened from the window (F4) takes Space and Enter at once: the first option, or the
// one picked, is focused, so nothing needs a Tab first.
void TestOptionDialogKeys::spaceAndEnterRightAfterShowing_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("option");
    // Holds the expected line itself for the platforms, but the name of the edit with the expected
    // text for install support.
    QTest::addColumn<QString>("composed");
    QTest::newRow("platforms") << QStringLiteral("platforms") << QStringLiteral("L_CB")
                               << QStringLiteral("LINUX; ");
    QTest::newRow("install support")
        << QStringLiteral("install support") << QStringLiteral("RB1") << QStringLiteral("Edit1");
}

void TestOptionDialogKeys::spaceAndEnterRightAfterShowing() {
    QFETCH(QString, which);
    QFETCH(QString, option);
    // Replaced below by the text of the edit it names, if there is one. No edit is called "LINUX;
    // ", so that one stays as it is.
    QFETCH(QString, composed);
    OptionDialog *d = dialog(which);
    QVERIFY(show(d));
    QCOMPARE(focusName(), option);
    press(d, Qt::Key_Space);
    press(d, Qt::Key_Return);
    QVERIFY(d->isHidden());
    // The install-support dialog writes the picked option's text.
    if (const auto *edit = d->findChild<QLineEdit *>(composed))
        composed = edit->text();
    // Without this, two empty texts would match and the test would pass with nothing written.
    QVERIFY(!composed.isEmpty());
    QCOMPARE(m_main->target->text(), composed);
}

// Picks are exclusive: RB3 is picked first and must give way once Space is pressed on RB4.
void TestOptionDialogKeys::spacePicksOneOption() {
    QVERIFY(show(m_installSupport));
    QCOMPARE(focusName(), QStringLiteral("RB1"));
    press(m_installSupport, Qt::Key_Tab);
    press(m_installSupport, Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("RB3"));
    press(m_installSupport, Qt::Key_Space);
    QVERIFY(m_installSupport->RB3->isChecked());
    // Space on the picked option keeps it picked.
    press(m_installSupport, Qt::Key_Space);
    QVERIFY(m_installSupport->RB3->isChecked());
    press(m_installSupport, Qt::Key_Tab);
    press(m_installSupport, Qt::Key_Space);
    // Each button's state must equal whether it is RB4, which checks the one pick and the four
    // others in one go.
    for (QRadioButton *option :
         {m_installSupport->RB1, m_installSupport->RB2, m_installSupport->RB3,
          m_installSupport->RB4, m_installSupport->RB5})
        QCOMPARE(option->isChecked(), option == m_installSupport->RB4);
    // RB5, the cross, the tick.
    press(m_installSupport, Qt::Key_Tab);
    press(m_installSupport, Qt::Key_Tab);
    press(m_installSupport, Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("OK_SB"));
    // The keypad's Enter is Qt::Key_Enter with the keypad modifier, a different key from
    // Qt::Key_Return, and must confirm just the same.
    press(m_installSupport, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(m_installSupport->isHidden());
    QCOMPARE(m_main->target->text(), QStringLiteral("Install and Uninstall"));
}

void TestOptionDialogKeys::buttonsByKey_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("written");
    // Four rows for each dialog. The outcome depends on the focused button alone: Enter and Space
    // do the same on it.
    for (const char *which : {"platforms", "install support"}) {
        const QString name = QString::fromLatin1(which);
        QTest::addRow("%s, Enter on the tick", which)
            << name << QStringLiteral("OK_SB") << int(Qt::Key_Return) << true;
        QTest::addRow("%s, Space on the tick", which)
            << name << QStringLiteral("OK_SB") << int(Qt::Key_Space) << true;
        QTest::addRow("%s, Enter on the cross", which)
            << name << QStringLiteral("Cancel_SB") << int(Qt::Key_Return) << false;
        QTest::addRow("%s, Space on the cross", which)
            << name << QStringLiteral("Cancel_SB") << int(Qt::Key_Space) << false;
    }
}

void TestOptionDialogKeys::buttonsByKey() {
    QFETCH(QString, which);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, written);
    // A text already in the line tells the outcomes apart: the tick replaces it, the cross leaves
    // it.
    m_main->target->setText(QStringLiteral("kept"));
    m_main->changes->clear();
    OptionDialog *d = dialog(which);
    QVERIFY(show(d));
    press(d, Qt::Key_Space); // the first option, focused on showing: LINUX, or None
    // The limit is above the longest round, ten stops, so a button that is never reached ends the
    // loop and fails the next check instead of hanging. From the first option the tick is nine
    // Tabs away among the platforms and six in install support.
    for (int i = 0; i < 12 && focusName() != button; ++i)
        press(d, Qt::Key_Tab);
    QCOMPARE(focusName(), button);
    press(d, Qt::Key(key));
    QVERIFY(d->isHidden());
    QCOMPARE(m_main->target->text(),
             written ? d == m_platforms ? QStringLiteral("LINUX; ") : QStringLiteral("None")
                     : QStringLiteral("kept"));
}

// Shift+Tab goes to the option of the text's own row: from WNT35_Edit back to WNT35_CB, not to the
// row above. The separator has no option of its own, so its way back is A_CB, the last platform.
void TestOptionDialogKeys::tabFromAnOptionText_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("editBox");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("previous");
    QTest::newRow("a platform") << QStringLiteral("platforms") << QStringLiteral("CheckBox13")
                                << QStringLiteral("WNT35_Edit") << QStringLiteral("W2000_CB")
                                << QStringLiteral("WNT35_CB");
    QTest::newRow("the separator")
        << QStringLiteral("platforms") << QStringLiteral("CheckBox16") << QStringLiteral("Sep_Edit")
        << QStringLiteral("Cancel_SB") << QStringLiteral("A_CB");
    QTest::newRow("the last option")
        << QStringLiteral("install support") << QStringLiteral("CheckBox5")
        << QStringLiteral("Edit5") << QStringLiteral("Cancel_SB") << QStringLiteral("RB5");
}

// A text clicked into to be edited is left by Tab for the option after it on the screen.
void TestOptionDialogKeys::tabFromAnOptionText() {
    QFETCH(QString, which);
    QFETCH(QString, editBox);
    QFETCH(QString, text);
    QFETCH(QString, next);
    QFETCH(QString, previous);
    OptionDialog *d = dialog(which);
    QVERIFY(show(d));
    auto *edit = d->findChild<QLineEdit *>(text);
    // Both directions use the same showing. The click that opens a pass unlocks the text and the
    // one that ends it locks it again; without the second, the next pass would begin by locking
    // it.
    for (const QString &key : {QStringLiteral("forward"), QStringLiteral("back")}) {
        clickIndicator(d->findChild<QCheckBox *>(editBox));
        typeOver(edit, QStringLiteral("typed"));
        QCOMPARE(QApplication::focusWidget(), edit);
        press(d, Qt::Key_Tab, key == QLatin1String("back") ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(focusName(), key == QLatin1String("back") ? previous : next);
        clickIndicator(d->findChild<QCheckBox *>(editBox));
    }
    QCOMPARE(edit->text(), QStringLiteral("typed"));
}

void TestOptionDialogKeys::escapeCancelsAndEnterConfirms_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("written");
    // Seven rows for each dialog: Esc and Enter at three places, and the keypad Enter once.
    for (const char *which : {"platforms", "install support"}) {
        for (const char *focus : {"option", "option text", "tick"}) {
            QTest::addRow("%s, Esc on the %s", which, focus)
                << QString::fromLatin1(which) << QString::fromLatin1(focus)
                << int(Qt::Key_Escape) << false;
            QTest::addRow("%s, Enter on the %s", which, focus)
                << QString::fromLatin1(which) << QString::fromLatin1(focus)
                << int(Qt::Key_Return) << true;
        }
        QTest::addRow("%s, keypad Enter on the option", which)
            << QString::fromLatin1(which) << QStringLiteral("option") << int(Qt::Key_Enter)
            << true;
    }
}

// Esc leaves the dialog as Cancel does: the line keeps its text and a text typed in an option
// stays for the next showing. Enter takes the options as OK does, wherever the focus is.
void TestOptionDialogKeys::escapeCancelsAndEnterConfirms() {
    QFETCH(QString, which);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, written);
    m_main->target->setText(QStringLiteral("kept"));
    m_main->changes->clear();
    OptionDialog *d = dialog(which);
    QVERIFY(show(d));
    press(d, Qt::Key_Space); // the first option, focused on showing: LINUX, or None
    // The text and Edit box of the option just ticked, so that what is typed there reaches the
    // line when the dialog is confirmed.
    QLineEdit *text = d->findChild<QLineEdit *>(
        d == m_platforms ? QStringLiteral("L_Edit") : QStringLiteral("Edit1"));
    QVERIFY(text);
    if (focus == QLatin1String("option text")) {
        clickIndicator(d->findChild<QCheckBox *>(d == m_platforms ? QStringLiteral("CheckBox15")
                                                                  : QStringLiteral("CheckBox1")));
        typeOver(text, QStringLiteral("typed"));
        QCOMPARE(QApplication::focusWidget(), text);
    } else if (focus == QLatin1String("tick")) {
        // Shift+Tab from the first option wraps straight to the tick, where Esc must still cancel.
        press(d, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusName(), QStringLiteral("OK_SB"));
    }
    press(d, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(d->isHidden());
    // Enter in the text gives "typed; " for the platforms but plain "typed" for install support,
    // which writes its one option without a separator.
    const QString option = focus == QLatin1String("option text")
                               ? QStringLiteral("typed")
                               : (d == m_platforms ? QStringLiteral("LINUX") : QStringLiteral("None"));
    QCOMPARE(m_main->target->text(),
             written ? (d == m_platforms ? option + QStringLiteral("; ") : option)
                     : QStringLiteral("kept"));
    // Stricter than comparing the text: clearing the line and putting "kept" back would be
    // counted.
    if (!written)
        QCOMPARE(m_main->changes->count(), 0);
    if (focus == QLatin1String("option text"))
        QCOMPARE(text->text(), QStringLiteral("typed"));
}

// Supplies a main() that makes the QApplication and runs the class. The moc output is included
// because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TestOptionDialogKeys)
#include "tst_dialogs_optionkeys.moc"
