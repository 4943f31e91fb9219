#include "dialogs/Unit2.h"
#include "tst_dialogs_common.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

using namespace velmora;
using namespace velmora::testing;

// The _data() functions fill tables and are not tests themselves. Qt Test runs the function of the
// same name once per row, with a fresh init() and cleanup() each time, so rows do not depend on
// one another.
class TestPlatformsDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void compose_data();
    void compose();
    void okDiscardsTypedText();
    void writesTheBoxAfterEachPiece_data();
    void writesTheBoxAfterEachPiece();
    void editBoxUnlocksItsText_data();
    void editBoxUnlocksItsText();
    void reopenKeepsTicksAndTextsAndResetsLocks();
    void showWhileShownResetsNothing();
    void closeRequestOnlyHides_data();
    void closeRequestOnlyHides();
    void escapeIsCancel_data();
    void escapeIsCancel();
    void textsOfAnyLength();
    void optionTextsInScreenOrder();
    void captionsAreTranslated();
    void centredFirstThenWhereLeft();
    void centredByTheRealFrame();
    void window();
    void rowGeometry_data();
    void rowGeometry();
    void separatorRowAndButtons();
    void pictures_data();
    void pictures();

private:
    // Both look a control up by its object name, so the tables can name controls in plain text.
    // They give null when no child of that type has the name.
    QCheckBox *box(const QString &name) { return m_dialog->findChild<QCheckBox *>(name); }
    QLineEdit *edit(const QString &name) { return m_dialog->findChild<QLineEdit *>(name); }
    // Returns once the window system has exposed the window, or false on a timeout. The placement
    // tests need this, as a window has no real frame before it is on the screen.
    [[nodiscard]] bool showDialog() {
        m_dialog->showDialog();
        return QTest::qWaitForWindowExposed(m_dialog);
    }

    // Must outlive m_dialog, which is built with its window and services; cleanup() keeps that
    // order.
    std::unique_ptr<MainWindowStandIn> m_main;
    std::unique_ptr<QWidget> m_unshownMain; // a main window that was never shown
    TForm2 *m_dialog = nullptr;
};

// The rows from top to bottom, with the separator last. optionTexts() and setOptionTexts() use the
// same order, so an index here is an index in their lists.
const QStringList kEditNames = {
    QStringLiteral("L_Edit"),     QStringLiteral("WNT4_Edit"), QStringLiteral("WNT35_Edit"),
    QStringLiteral("W2000_Edit"), QStringLiteral("W98_Edit"),  QStringLiteral("W95_Edit"),
    QStringLiteral("W311_Edit"),  QStringLiteral("A_Edit"),    QStringLiteral("Sep_Edit")};

// The dialog is left hidden, so tests can check it as built or set its texts before the first
// showing.
void TestPlatformsDialog::init() {
    m_main = std::make_unique<MainWindowStandIn>();
    m_dialog = new TForm2(&m_main->window, m_main->services);
    QVERIFY(m_main->receive(m_dialog));
}

// The dialog goes before either main window it may have been built on. m_unshownMain is empty
// after most tests, and resetting it then does nothing. The errors are copied before their owner
// goes and compared last, since a failed QCOMPARE returns at once.
void TestPlatformsDialog::cleanup() {
    delete m_dialog;
    m_unshownMain.reset();
    const QStringList errors = m_main->errors;
    m_main.reset();
    QCOMPARE(errors, QStringList());
}

// The rules behind the rows: ticked pieces are joined in a fixed order, Windows 3.11 first, then
// up the screen to LINUX, with Another at the very end. The order of ticking does not count. Each
// platform is followed by the separator, even the last one, while Another has none after it.
void TestPlatformsDialog::compose_data() {
    QTest::addColumn<QStringList>("ticked");
    // "box=text" pairs set as the main window's loading does.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing ticked") << QStringList() << QStringList() << QStringLiteral("");
    QTest::newRow("only Another, no separator")
        << QStringList{QStringLiteral("A_CB")} << QStringList() << QStringLiteral("Another");
    QTest::newRow("platforms end with the separator")
        << QStringList{QStringLiteral("W95_CB"), QStringLiteral("W98_CB"), QStringLiteral("L_CB")}
        << QStringList() << QStringLiteral("Windows 95; Windows 98; LINUX; ");
    // With ";" as the separator there is no blank between pieces: "Windows 95" + ";" + "Windows
    // 98" + ";" + "Linux" + ";".
    QTest::newRow("first-start texts")
        << QStringList{QStringLiteral("L_CB"), QStringLiteral("W98_CB"), QStringLiteral("W95_CB")}
        << QStringList{QStringLiteral("L_Edit=Linux"), QStringLiteral("Sep_Edit=;")}
        << QStringLiteral("Windows 95;Windows 98;Linux;");
    // Ticked from the top row down, the reverse of the composed order. The comma after LINUX is
    // its own separator, which is why BeOS follows one.
    QTest::newRow("all, reverse of the screen order, LINUX last, Another after")
        << QStringList{QStringLiteral("L_CB"),     QStringLiteral("WNT4_CB"),
                       QStringLiteral("WNT35_CB"), QStringLiteral("W2000_CB"),
                       QStringLiteral("W98_CB"),   QStringLiteral("W95_CB"),
                       QStringLiteral("W311_CB"),  QStringLiteral("A_CB")}
        << QStringList{QStringLiteral("Sep_Edit=,"), QStringLiteral("A_Edit=BeOS")}
        << QStringLiteral("Windows 3.11,Windows 95,Windows 98,Windows 2000,Windows NT 3.5,"
                          "Windows NT 4,LINUX,BeOS");
    // A ticked platform counts even with no text: "Windows 95" + "; " + nothing + "; ". Only the
    // tick decides whether its separator is written.
    QTest::newRow("emptied platform text leaves its separator")
        << QStringList{QStringLiteral("W95_CB"), QStringLiteral("W98_CB")}
        << QStringList{QStringLiteral("W98_Edit=")} << QStringLiteral("Windows 95; ; ");
    QTest::newRow("emptied separator runs pieces together")
        << QStringList{QStringLiteral("W311_CB"), QStringLiteral("L_CB"), QStringLiteral("A_CB")}
        << QStringList{QStringLiteral("Sep_Edit=")} << QStringLiteral("Windows 3.11LINUXAnother");
    // The separator belongs to LINUX, so it stays although nothing comes after it.
    QTest::newRow("emptied Another after a platform")
        << QStringList{QStringLiteral("L_CB"), QStringLiteral("A_CB")}
        << QStringList{QStringLiteral("A_Edit=")} << QStringLiteral("LINUX; ");
    // Nothing is trimmed or merged: " x " + "; " + " x " + "; ", which puts two blanks between the
    // first semicolon and the second x.
    QTest::newRow("texts used as they stand, repeats and blanks kept")
        << QStringList{QStringLiteral("W95_CB"), QStringLiteral("W98_CB")}
        << QStringList{QStringLiteral("W95_Edit= x "), QStringLiteral("W98_Edit= x ")}
        << QStringLiteral(" x ;  x ; ");
}

void TestPlatformsDialog::compose() {
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, texts);
    QFETCH(QString, expected);
    // The name is what stands before the first "=", the text all that follows it. "Sep_Edit=,"
    // sets a comma, and "W98_Edit=" empties the box.
    for (const QString &pair : texts)
        edit(pair.section(QLatin1Char('='), 0, 0))->setText(pair.section(QLatin1Char('='), 1));
    QVERIFY(showDialog());
    for (const QString &name : ticked)
        clickIndicator(box(name));
    clickButton(m_dialog->OK_SB);
    QCOMPARE(m_main->target->text(), expected);
    QVERIFY(m_dialog->isHidden());
}

// OK replaces the line and does not add to it: nothing of the typed text is left before "Windows
// NT 4; ".
void TestPlatformsDialog::okDiscardsTypedText() {
    typeOver(m_main->target, QStringLiteral("typed by hand"));
    QVERIFY(showDialog());
    clickIndicator(m_dialog->WNT4_CB);
    clickButton(m_dialog->OK_SB);
    QCOMPARE(m_main->target->text(), QStringLiteral("Windows NT 4; "));
}

// OK empties the line and then sets it again after each piece, with all the text so far. Setting a
// text the line already holds is no change, so it leaves no entry in the expected list.
void TestPlatformsDialog::writesTheBoxAfterEachPiece_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("another");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("changes");

    QTest::newRow("empty stays empty: no change")
        << QStringLiteral("") << QStringLiteral("Another") << QStringList() << QStringList();
    QTest::newRow("empty Another alone: no change")
        << QStringLiteral("") << QStringLiteral("") << QStringList{QStringLiteral("A_CB")}
        << QStringList();
    QTest::newRow("text cleared") << QStringLiteral("old") << QStringLiteral("Another")
                                  << QStringList() << QStringList{QStringLiteral("")};
    // Three ticks give three growing texts. LINUX is ticked first but still comes second.
    QTest::newRow("one write per piece")
        << QStringLiteral("") << QStringLiteral("Another")
        << QStringList{QStringLiteral("L_CB"), QStringLiteral("W95_CB"), QStringLiteral("A_CB")}
        << QStringList{QStringLiteral("Windows 95; "), QStringLiteral("Windows 95; LINUX; "),
                       QStringLiteral("Windows 95; LINUX; Another")};
    // The line ends as it began, yet two changes are seen: the clearing, and the piece written
    // after it.
    QTest::newRow("same text again still changes")
        << QStringLiteral("Windows 95; ") << QStringLiteral("Another")
        << QStringList{QStringLiteral("W95_CB")}
        << QStringList{QStringLiteral(""), QStringLiteral("Windows 95; ")};
}

void TestPlatformsDialog::writesTheBoxAfterEachPiece() {
    QFETCH(QString, before);
    QFETCH(QString, another);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, changes);
    m_main->target->setText(before);
    // Drops the change made by setting the starting text, so that the list holds just what the
    // dialog does.
    m_main->changes->clear();
    m_dialog->A_Edit->setText(another);
    QVERIFY(showDialog());
    for (const QString &name : ticked)
        clickIndicator(box(name));
    clickButton(m_dialog->OK_SB);
    QCOMPARE(m_main->changedTexts(), changes);
}

// Each row pairs an Edit box with the text it unlocks and a platform whose composed piece shows
// that text. The separator has no platform, so LINUX stands in: it is followed by the separator,
// which Another would not be.
void TestPlatformsDialog::editBoxUnlocksItsText_data() {
    QTest::addColumn<QString>("editBox");
    QTest::addColumn<QString>("optionEdit");
    QTest::addColumn<QString>("platform");
    const char *rows[][3] = {
        {"CheckBox15", "L_Edit", "L_CB"},         {"CheckBox14", "WNT4_Edit", "WNT4_CB"},
        {"CheckBox13", "WNT35_Edit", "WNT35_CB"}, {"CheckBox12", "W2000_Edit", "W2000_CB"},
        {"CheckBox11", "W98_Edit", "W98_CB"},     {"CheckBox10", "W95_Edit", "W95_CB"},
        {"CheckBox1", "W311_Edit", "W311_CB"},    {"CheckBox3", "A_Edit", "A_CB"},
        {"CheckBox16", "Sep_Edit", "L_CB"},
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1])
                              << QString::fromUtf8(row[2]);
}

// Takes one text through its whole cycle: locked and deaf to typing, unlocked with its text
// unchanged, typed over, then locked again with the new text kept.
void TestPlatformsDialog::editBoxUnlocksItsText() {
    QFETCH(QString, editBox);
    QFETCH(QString, optionEdit);
    QFETCH(QString, platform);
    QVERIFY(showDialog());
    QLineEdit *text = edit(optionEdit);
    const QString before = text->text();
    QVERIFY(isLocked(text));
    typeOver(text, QStringLiteral("ignored"));
    QCOMPARE(text->text(), before);

    // Set up while the text is locked, so it sees exactly two changes of state: unlocking, with
    // white, and locking, with the silver.
    EnabledChangeWatcher watcher(text);
    clickIndicator(box(editBox));
    QVERIFY(isUnlocked(text));
    QCOMPARE(text->text(), before);
    typeOver(text, QStringLiteral("XY"));
    QCOMPARE(text->text(), QStringLiteral("XY"));

    clickIndicator(box(editBox));
    QVERIFY(isLocked(text));
    QCOMPARE(text->text(), QStringLiteral("XY"));
    // The colour is already the new one when the enabled state changes.
    QCOMPARE(watcher.coloursSeen, (QList<QColor>{Qt::white, kSilver}));

    // A locked text is still what OK uses.
    clickIndicator(box(platform));
    clickButton(m_dialog->OK_SB);
    // contains() because the typed part sits differently by row: "XY; " for a platform, "XY" for
    // Another, "LINUXXY" for the separator.
    QVERIFY(m_main->target->text().contains(QStringLiteral("XY")));
}

// Ticks and texts outlive a Cancel and the next showing, while the Edit boxes come back unticked
// and their texts locked.
void TestPlatformsDialog::reopenKeepsTicksAndTextsAndResetsLocks() {
    QVERIFY(showDialog());
    clickIndicator(m_dialog->W98_CB);
    clickIndicator(m_dialog->A_CB);
    QList<QCheckBox *> editBoxes = {
        m_dialog->CheckBox15, m_dialog->CheckBox14, m_dialog->CheckBox13,
        m_dialog->CheckBox12, m_dialog->CheckBox11, m_dialog->CheckBox10,
        m_dialog->CheckBox1,  m_dialog->CheckBox3,  m_dialog->CheckBox16};
    // All nine are unlocked first; a text that was never unlocked would be found locked on
    // reopening whether or not the dialog resets it.
    for (QCheckBox *editBox : editBoxes)
        clickIndicator(editBox);
    typeOver(m_dialog->W98_Edit, QStringLiteral("Win98SE"));
    typeOver(m_dialog->Sep_Edit, QStringLiteral(" | "));
    clickButton(m_dialog->Cancel_SB);
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_main->target->text(), QString());

    QVERIFY(showDialog());
    QVERIFY(m_dialog->W98_CB->isChecked());
    QVERIFY(m_dialog->A_CB->isChecked());
    QVERIFY(!m_dialog->L_CB->isChecked());
    for (QCheckBox *editBox : editBoxes)
        QVERIFY2(!editBox->isChecked(), qPrintable(editBox->objectName()));
    for (const QString &name : kEditNames)
        QVERIFY2(isLocked(edit(name)), qPrintable(name));
    QCOMPARE(m_dialog->W98_Edit->text(), QStringLiteral("Win98SE"));
    clickButton(m_dialog->OK_SB);
    // "Win98SE" + " | " + "Another": the text and the separator typed before the Cancel are both
    // used.
    QCOMPARE(m_main->target->text(), QStringLiteral("Win98SE | Another"));
}

// The locks are reset on going from hidden to shown, not on each call of showDialog(). A second
// call while the dialog is open must not lock a text that is being edited.
void TestPlatformsDialog::showWhileShownResetsNothing() {
    QVERIFY(showDialog());
    clickIndicator(m_dialog->CheckBox10);
    QVERIFY(isUnlocked(m_dialog->W95_Edit));
    m_dialog->showDialog();
    QVERIFY(m_dialog->isVisible());
    QVERIFY(m_dialog->CheckBox10->isChecked());
    QVERIFY(isUnlocked(m_dialog->W95_Edit));
}

void TestPlatformsDialog::closeRequestOnlyHides_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close button or close key") << QStringLiteral("close");
    QTest::newRow("Cancel") << QStringLiteral("cancel");
    QTest::newRow("reject from code") << QStringLiteral("reject");
}

// Three ways out with one result: the dialog is hidden but still exists, the line is untouched and
// the tick is there at the next showing.
void TestPlatformsDialog::closeRequestOnlyHides() {
    QFETCH(QString, how);
    m_main->target->setText(QStringLiteral("kept"));
    m_main->changes->clear();
    // Turns null if the dialog is destroyed, which the plain m_dialog pointer would not show. It
    // is checked before m_dialog is used again.
    QPointer<TForm2> dialog = m_dialog;
    QVERIFY(showDialog());
    clickIndicator(m_dialog->W95_CB);
    // close() gives false because the dialog refuses the close and hides instead; an accepted
    // close would give true.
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
    QVERIFY(m_dialog->W95_CB->isChecked());
}

void TestPlatformsDialog::escapeIsCancel_data() {
    QTest::addColumn<QString>("focus"); // where the key goes: the dialog or an option text box
    QTest::newRow("dialog") << QStringLiteral("");
    QTest::newRow("unlocked option text") << QStringLiteral("W95_Edit");
    QTest::newRow("unlocked separator") << QStringLiteral("Sep_Edit");
}

void TestPlatformsDialog::escapeIsCancel() {
    QFETCH(QString, focus);
    m_main->target->setText(QStringLiteral("kept"));
    m_main->changes->clear();
    QVERIFY(showDialog());
    clickIndicator(m_dialog->W95_CB);
    QWidget *receiver = m_dialog;
    if (!focus.isEmpty()) {
        // Both texts are unlocked whichever one the row types into, so the same steps serve both
        // rows.
        clickIndicator(m_dialog->CheckBox10);
        clickIndicator(m_dialog->CheckBox16);
        typeOver(edit(focus), QStringLiteral("typed"));
        // The key goes to the text box itself and must still reach the dialog from there.
        receiver = edit(focus);
        QCOMPARE(QApplication::focusWidget(), receiver);
    }
    // Shift+Esc is no Esc; Esc leaves as Cancel does.
    QTest::keyClick(receiver, Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(m_dialog->isVisible());
    QTest::keyClick(receiver, Qt::Key_Escape);
    QVERIFY(m_dialog->isHidden());
    QVERIFY(m_dialog->W95_CB->isChecked());
    if (!focus.isEmpty()) {
        QCOMPARE(edit(focus)->text(), QStringLiteral("typed"));
    }
    QCOMPARE(m_main->changes->count(), 0);
    // The next showing keeps what was picked and typed, and OK takes it.
    QVERIFY(showDialog());
    clickButton(m_dialog->OK_SB);
    QVERIFY(m_dialog->isHidden());
    // Typed into W95_Edit, the line begins "typed; ". Typed as the separator, it begins "Windows
    // 95typed", so the start is still the platform's own text.
    QVERIFY(m_main->target->text().startsWith(focus == QLatin1String("W95_Edit")
                                                  ? QStringLiteral("typed")
                                                  : QStringLiteral("Windows 95")));
}

// QLineEdit cuts a text at its maxLength, 32767 characters unless it is raised. The dialog's nine
// edits have it raised to the largest int, checked at the end, so neither setText() nor typing
// loses anything.
void TestPlatformsDialog::textsOfAnyLength() {
    const QString text = longText();
    m_dialog->A_Edit->setText(text);
    QCOMPARE(m_dialog->A_Edit->text().size(), text.size());
    QVERIFY(showDialog());
    // Typed onto the end of a long text, too.
    clickIndicator(m_dialog->CheckBox3);
    // The click gives the box the focus, and End moves the cursor behind the last character
    // wherever the click had put it.
    QTest::mouseClick(m_dialog->A_Edit, Qt::LeftButton);
    QTest::keyClick(m_dialog->A_Edit, Qt::Key_End);
    QTest::keyClicks(m_dialog->A_Edit, QStringLiteral("!"));
    QCOMPARE(m_dialog->A_Edit->text(), text + QLatin1Char('!'));
    clickIndicator(m_dialog->A_CB);
    clickButton(m_dialog->OK_SB);
    QCOMPARE(m_main->target->text(), text + QLatin1Char('!'));
    for (const QString &name : kEditNames)
        QVERIFY2(edit(name)->maxLength() == std::numeric_limits<int>::max(), qPrintable(name));
}

// What is kept between runs: the nine texts, read and set while the dialog is hidden.
void TestPlatformsDialog::optionTextsInScreenOrder() {
    QCOMPARE(m_dialog->optionTexts(),
             QStringList({QStringLiteral("LINUX"), QStringLiteral("Windows NT 4"),
                          QStringLiteral("Windows NT 3.5"), QStringLiteral("Windows 2000"),
                          QStringLiteral("Windows 98"), QStringLiteral("Windows 95"),
                          QStringLiteral("Windows 3.11"), QStringLiteral("Another"),
                          QStringLiteral("; ")}));
    // Each box gets a text made from its own name, so two texts in swapped places would be
    // noticed.
    QStringList texts;
    for (const QString &name : kEditNames)
        texts << name + QStringLiteral(" text");
    m_dialog->setOptionTexts(texts);
    QVERIFY(m_dialog->isHidden());
    for (qsizetype i = 0; i < kEditNames.size(); ++i)
        QCOMPARE(edit(kEditNames.at(i))->text(), texts.at(i));
    QCOMPARE(m_dialog->optionTexts(), texts);
    // A shorter list leaves the boxes after it alone.
    m_dialog->setOptionTexts({QStringLiteral("Tux")});
    QCOMPARE(m_dialog->L_Edit->text(), QStringLiteral("Tux"));
    QCOMPARE(m_dialog->Sep_Edit->text(), QStringLiteral("Sep_Edit text"));
    // OK composes from the texts set.
    QVERIFY(showDialog());
    clickIndicator(m_dialog->L_CB);
    clickIndicator(m_dialog->A_CB);
    clickButton(m_dialog->OK_SB);
    // "Tux", then the separator, which is now "Sep_Edit text", then "A_Edit text". There is no
    // blank at the joins because none was set.
    QCOMPARE(m_main->target->text(), QStringLiteral("TuxSep_Edit textA_Edit text"));
}

// Every caption goes through tr(); the option texts, which go into the form, do not.
void TestPlatformsDialog::captionsAreTranslated() {
    // Installed just while a second dialog is built, so that dialog gets marked captions. m_dialog
    // was built in init() without the translator, which makes its option texts the unmarked ones
    // to compare with.
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    TForm2 dialog(&m_main->window, m_main->services);
    QCoreApplication::removeTranslator(&translator);
    const QStringList captions = captionsOf(&dialog);
    // The caption, three header cells, eight platforms, nine Edit boxes and the separator label.
    QCOMPARE(captions.size(), 22);
    for (const QString &caption : captions)
        QVERIFY2(caption.startsWith(QLatin1Char('[')) && caption.endsWith(QLatin1Char(']')),
                 qPrintable(caption));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("[Select Platforms]"));
    QCOMPARE(dialog.optionTexts(), m_dialog->optionTexts());
}

// The first showing centres the dialog; later ones leave it where it was when it was hidden.
void TestPlatformsDialog::centredFirstThenWhereLeft() {
    QVERIFY(showDialog());
    // The window system has framed it: a window placed by its client area alone would be off
    // by half the frame.
    QVERIFY(m_dialog->frameGeometry().size() != m_dialog->size());
    const QPoint offCentre = frameOffCentreInHalfPixels(m_dialog);
    QVERIFY2(centred(offCentre),
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    // Moved far enough for a second centring to show up in the position.
    const QPoint left = m_dialog->pos() - QPoint(100, 50);
    m_dialog->move(left);
    clickButton(m_dialog->Cancel_SB);
    QVERIFY(showDialog());
    QCOMPARE(m_dialog->pos(), left);
}

// With no main window shown there is no frame to go by at the first showing: the dialog is put
// right once its own frame is known.
void TestPlatformsDialog::centredByTheRealFrame() {
    delete m_dialog;
    m_unshownMain = std::make_unique<QWidget>();
    m_dialog = new TForm2(m_unshownMain.get(), m_main->services);
    QVERIFY(showDialog());
    // Polled rather than checked once, since the correction may come some time after the window is
    // exposed.
    QTRY_VERIFY(centred(frameOffCentreInHalfPixels(m_dialog)));
}

// Most of this is checked while the dialog is hidden, as built. The end needs it shown, because
// windowHandle() is null until the native window has been created.
void TestPlatformsDialog::window() {
    QCOMPARE(m_dialog->objectName(), QStringLiteral("Form2"));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Select Platforms"));
    QCOMPARE(m_dialog->size(), QSize(295, 370));
    // Minimum and maximum equal to the size keep the user from resizing the dialog.
    QCOMPARE(m_dialog->minimumSize(), QSize(295, 370));
    QCOMPARE(m_dialog->maximumSize(), QSize(295, 370));
    const Qt::WindowFlags flags = m_dialog->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Above all ordinary windows, not only above the main window.
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(!m_dialog->isModal());
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_dialog->font().family(), QStringLiteral("Arial"));
    QCOMPARE(m_dialog->font().pixelSize(), 11);
    QCOMPARE(m_dialog->palette().color(QPalette::Window), QColor(192, 192, 192));
    auto *header = m_dialog->findChild<TPanel *>(QStringLiteral("Header_Panel"));
    QVERIFY(header);
    // Two bevel pixels on each side of the 295 leave 291 for the strip.
    QCOMPARE(QRect(header->mapTo(m_dialog, QPoint()), header->size()), QRect(2, 2, 291, 19));
    const QList<TPanel *> cells = header->findChildren<TPanel *>();
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells[0]->caption(), QStringLiteral("Select Platforms"));
    QCOMPARE(cells[1]->caption(), QStringLiteral("Text to Insert"));
    QCOMPARE(cells[2]->caption(), QStringLiteral("Edit Text"));
    // The three cells fill the strip inside its bevels, left to right.
    QCOMPARE(cells[0]->width(), 115);
    QCOMPARE(cells[2]->width(), 53);
    // QRect::right() is the last pixel inside, x + width - 1, so the next cell starts one further
    // on. The middle cell has no width of its own here: it must fill what the other two leave.
    QCOMPARE(cells[0]->geometry().right() + 1, cells[1]->x());
    QCOMPARE(cells[1]->geometry().right() + 1, cells[2]->x());
    QCOMPARE(cells[2]->geometry().right(), header->clientRect().right());
    for (TPanel *cell : cells) {
        QCOMPARE(cell->color(), QColor(Qt::black));
        QCOMPARE(cell->fontColor(), QColor(Qt::yellow));
        QCOMPARE(cell->bevelOuter(), TPanel::bvRaised);
    }
    QVERIFY(showDialog());
    // Kept above the main window by the window system as its transient.
    QCOMPARE(m_dialog->windowHandle()->transientParent(), m_main->window.windowHandle());
    QVERIFY(m_dialog->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    // The main window stays usable.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestPlatformsDialog::rowGeometry_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("optionEdit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("editBox");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("bold");
    const char *rows[][5] = {
        {"L_CB", "LINUX", "L_Edit", "LINUX", "CheckBox15"},
        {"WNT4_CB", "Windows NT 4", "WNT4_Edit", "Windows NT 4", "CheckBox14"},
        {"WNT35_CB", "Windows NT 3.5", "WNT35_Edit", "Windows NT 3.5", "CheckBox13"},
        {"W2000_CB", "Windows 2000", "W2000_Edit", "Windows 2000", "CheckBox12"},
        {"W98_CB", "Windows 98", "W98_Edit", "Windows 98", "CheckBox11"},
        {"W95_CB", "Windows 95", "W95_Edit", "Windows 95", "CheckBox10"},
        {"W311_CB", "Windows 3.11", "W311_Edit", "Windows 3.11", "CheckBox1"},
        {"A_CB", "Another :", "A_Edit", "Another", "CheckBox3"},
    };
    // The first row starts right under the header strip, 2 + 19 = 21, and each is 35 high. The
    // eighth, Another, is at 21 + 7 * 35 = 266 and is the one in bold.
    int top = 21;
    for (const auto &row : rows) {
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1])
                              << QString::fromUtf8(row[2]) << QString::fromUtf8(row[3])
                              << QString::fromUtf8(row[4]) << top << (top == 266);
        top += 35;
    }
}

// All places are in the dialog's coordinates, though the controls sit in a row panel. The row at
// 56, for example, has its platform box at (10, 64), its text at (118, 62) and its Edit box at
// (246, 64).
void TestPlatformsDialog::rowGeometry() {
    QFETCH(QString, platform);
    QFETCH(QString, caption);
    QFETCH(QString, optionEdit);
    QFETCH(QString, text);
    QFETCH(QString, editBox);
    QFETCH(int, top);
    QFETCH(bool, bold);
    // Rows start inside the frame's two bevel pixels.
    const auto at = [&](QWidget *w) { return QRect(w->mapTo(m_dialog, QPoint()), w->size()); };
    QCheckBox *platformBox = box(platform);
    QCheckBox *edit = box(editBox);
    // this-> is needed because the local edit, the row's Edit box, hides the member function of
    // that name.
    QLineEdit *optionText = this->edit(optionEdit);
    QVERIFY(platformBox && edit && optionText);
    QCOMPARE(at(platformBox->parentWidget()), QRect(2, top, 291, 35));
    QCOMPARE(at(platformBox), QRect(2 + 8, top + 8, 105, 17));
    QCOMPARE(at(optionText), QRect(2 + 116, top + 6, 121, 22));
    QCOMPARE(at(edit), QRect(2 + 244, top + 8, 37, 17));
    QCOMPARE(platformBox->text(), caption);
    QCOMPARE(optionText->text(), text);
    QCOMPARE(edit->text(), QStringLiteral("Edit"));
    // Right to left puts the indicator on the right of the word.
    QCOMPARE(edit->layoutDirection(), Qt::RightToLeft);
    QVERIFY(isLocked(optionText));
    QVERIFY(!platformBox->isChecked());
    // NoFocus keeps a click on a box from taking the focus and leaves the box out of Qt's own Tab
    // chain. The casts are needed because a braced list in a range-for must hold a single type.
    for (QWidget *w : {static_cast<QWidget *>(platformBox), static_cast<QWidget *>(edit)})
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    // The text can be clicked into for editing, but Qt's Tab chain passes it by.
    QCOMPARE(optionText->focusPolicy(), Qt::ClickFocus);
    for (QWidget *w : {static_cast<QWidget *>(platformBox), static_cast<QWidget *>(edit),
                       static_cast<QWidget *>(optionText)}) {
        QCOMPARE(w->font().pixelSize(), 11);
        QCOMPARE(w->font().bold(), bold);
    }
}

// The separator row follows the eight platforms at 266 + 35 = 301 and keeps their offsets: 8 down
// for the label and Edit box, 6 down for the text, which gives 309 and 307.
void TestPlatformsDialog::separatorRowAndButtons() {
    const auto at = [&](QWidget *w) { return QRect(w->mapTo(m_dialog, QPoint()), w->size()); };
    QCOMPARE(at(m_dialog->Label1), QRect(10, 309, 71, 16));
    QCOMPARE(m_dialog->Label1->text(), QStringLiteral("Separator :"));
    QCOMPARE(m_dialog->Label1->font().pixelSize(), 13);
    QVERIFY(m_dialog->Label1->font().bold());
    QCOMPARE(m_dialog->Label1->palette().color(QPalette::Active, QPalette::WindowText),
             QColor(Qt::red));
    QCOMPARE(at(m_dialog->Sep_Edit), QRect(118, 307, 121, 22));
    QCOMPARE(m_dialog->Sep_Edit->text(), QStringLiteral("; "));
    QCOMPARE(at(m_dialog->CheckBox16), QRect(246, 309, 37, 17));
    for (QWidget *w : {static_cast<QWidget *>(m_dialog->Sep_Edit),
                       static_cast<QWidget *>(m_dialog->CheckBox16)}) {
        QVERIFY(w->font().bold());
        QCOMPARE(w->font().pixelSize(), 11);
    }
    // The Active group is named because a palette holds a colour for each state, and the text is
    // locked here.
    QCOMPARE(m_dialog->Sep_Edit->palette().color(QPalette::Active, QPalette::Text),
             QColor(Qt::red));

    // The buttons stand side by side in the lower right corner: the tick ends at 264 + 25 = 289,
    // six pixels short of the right edge.
    QCOMPARE(at(m_dialog->Cancel_SB), QRect(232, 340, 25, 25));
    QCOMPARE(at(m_dialog->OK_SB), QRect(264, 340, 25, 25));
    for (QToolButton *button : {m_dialog->Cancel_SB, m_dialog->OK_SB}) {
        QVERIFY(button->autoRaise());
        // A button may carry a text as long as it is never drawn beside the picture.
        QVERIFY(button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly);
        QVERIFY(button->toolTip().isEmpty());
        QVERIFY(button->statusTip().isEmpty());
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    }
}

void TestPlatformsDialog::pictures_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("tick") << QStringLiteral(":/pictures/tick.xpm");
    QTest::newRow("cross") << QStringLiteral(":/pictures/cross.xpm");
}

void TestPlatformsDialog::pictures() {
    QFETCH(QString, file);
    // One known format, so that pixel() gives plain colours with their alpha. A picture that
    // cannot be loaded has no size and fails the next line.
    const QImage picture = QImage(file).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), QSize(23, 23));
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(picture.pixel(0, 22)), 0);
    // A set counts different values, so all the see-through pixels must share one value to leave
    // room for just two colours more.
    QSet<QRgb> colours;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 23; ++x)
            colours.insert(picture.pixel(x, y));
    // A black symbol with a grey shadow on the see-through background.
    QCOMPARE(colours.size(), 3);
    // qRgb() gives full alpha, so both colours must be there as opaque pixels.
    QVERIFY(colours.contains(qRgb(0, 0, 0)));
    QVERIFY(colours.contains(qRgb(128, 128, 128)));
}

// Brings its own main(), so these tests build into a program of their own. The moc output is
// included since the Q_OBJECT class has no header.
QTEST_MAIN(TestPlatformsDialog)
#include "tst_dialogs_platforms.moc"
