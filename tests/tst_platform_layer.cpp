// The thin platform layer: number conversion, the error box's text and guard, hints, the file
// dialog's filters and the real services.
#include "platform/Application.h"
#include "platform/Display.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/FileDialog.h"
#include "platform/FileWatcher.h"
#include "platform/ProgramBox.h"
#include "platform/Services.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace velmora;

// Tests the helpers between the program and Qt: reading numbers, guarding calls, message boxes,
// file dialogs, the search for a display and the file watcher. Failures travel as exceptions,
// which guarded() turns into a call of a report function, so a test can collect the texts instead
// of showing a box. Boxes and dialogs that need an answer are opened with open(), which returns at
// once, and are then driven by clicks and key presses. For file dialogs, prepare() sets up Qt's
// dialog before it is shown and take() carries the choice back. A real Application object must
// exist before any widget is made, which is why main() builds it first.
class TestPlatformLayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toIntReadsWholeNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << QStringLiteral("81") << 81;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("negative") << QStringLiteral("-3") << -3;
        QTest::newRow("plus sign") << QStringLiteral("+7") << 7;
        // Blanks are forgiven only in front: "12 " with one behind is among the rejected texts
        // below.
        QTest::newRow("leading blanks") << QStringLiteral("  12") << 12;
        // A dollar sign marks hexadecimal digits: $1F is 1 * 16 + 15 = 31.
        QTest::newRow("hexadecimal") << QStringLiteral("$1F") << 31;
    }
    void toIntReadsWholeNumbers() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(toInt(text), value);
    }

    void toIntRejects_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("trailing blank") << QStringLiteral("12 ");
        QTest::newRow("fraction") << QStringLiteral("1.5");
        QTest::newRow("sign only") << QStringLiteral("-");
        // An int ends at 2147483647. A number beyond it has to be an error and not a wrapped or
        // clipped value.
        QTest::newRow("too large") << QStringLiteral("99999999999");
        QTest::newRow("digits then letters") << QStringLiteral("7a");
    }
    void toIntRejects() {
        QFETCH(QString, text);
        try {
            toInt(text);
            // Reached only when toInt() did not throw. QFAIL records the failure and returns from
            // the test.
            QFAIL("no conversion error");
        } catch (const ConvertError &e) {
            // The message quotes the text as it was given, blanks included: '12 ' keeps its blank
            // inside the quotes.
            QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }

    // None of these messages ends in a full stop. The sentence is finished only when the error is
    // reported, so code that compares messages has to expect them bare.
    void errorMessages() {
        QCOMPARE(FileCreateError(QStringLiteral("/x/a.frm")).message(),
                 QStringLiteral("Cannot create file /x/a.frm"));
        QCOMPARE(FileOpenError(QStringLiteral("a.frm")).message(),
                 QStringLiteral("Cannot open file a.frm"));
        QCOMPARE(StreamError().message(), QStringLiteral("Failed to Save Stream"));
        QCOMPARE(SettingsError::cannotSetData(QStringLiteral("Top")).message(),
                 QStringLiteral("Failed to set data for 'Top'"));
    }

    void guardShowsTheErrorBoxAndGoesOn() {
        Services services;
        QStringList shown;
        // Takes the place of the real box, so nothing waits for a click. Caption and text are
        // joined with a bar to check both in one string.
        services.showError = [&](const QString &caption, const QString &text) {
            shown << caption + QLatin1Char('|') + text;
        };
        const ErrorReport report = services.errorReport();
        bool after = false;
        // guarded() answers false when the function threw and true when it ran to its end, so a
        // caller can tell whether to go on with work that depends on it.
        QVERIFY(!guarded(report, [] { throw ConvertError(QStringLiteral("abc")); }));
        QVERIFY(guarded(report, [&] { after = true; }));
        QVERIFY(after);
        // An exception from outside the program's own classes is shown by its what() text.
        QVERIFY(!guarded(report, [] { throw std::runtime_error("plain failure"); }));
        // A thrown int has no text at all; it must still be caught and gets the general "Unknown
        // failure".
        QVERIFY(!guarded(report, [] { throw 42; }));
        // A message that already ends in a full stop gets no second one.
        QVERIFY(!guarded(report, [] { throw PlatformError(QStringLiteral("Done.")); }));
        // Five calls, four entries: the one that succeeded reported nothing. The caption comes
        // from the services, the full stop from the report.
        QCOMPARE(shown, QStringList({
                            QStringLiteral("Velmora by Zorvel Group|'abc' is not a valid integer "
                                           "value."),
                            QStringLiteral("Velmora by Zorvel Group|plain failure."),
                            QStringLiteral("Velmora by Zorvel Group|Unknown failure."),
                            QStringLiteral("Velmora by Zorvel Group|Done."),
                        }));
    }

    // A connected handler that fails reports through the services it was connected with.
    void connectGuardedReportsThroughItsServices() {
        QStringList shown;
        const ErrorReport report = [&](const QString &message) { shown << message; };
        QLineEdit edit;
        int length = 0;
        // Qt does not support exceptions that leave a slot, so the guard has to sit around the
        // handler itself, inside the connection. The edit is both the sender and the context
        // object, so the connection ends with it.
        connectGuarded(report, &edit, &QLineEdit::textChanged, &edit, [&](const QString &text) {
            length = int(text.size());
            throw PlatformError(QStringLiteral("Cannot open file ") + text);
        });
        edit.setText(QStringLiteral("x.frm"));
        // The length is set before the throw, so 5 for "x.frm" proves that the handler really ran.
        QCOMPARE(length, 5);
        // No caption and no full stop here: this report function gets the bare message, and
        // dressing it up is left to the report that the services make.
        QCOMPARE(shown, QStringList({QStringLiteral("Cannot open file x.frm")}));
        // The program goes on: the next change is handled and reported again.
        edit.setText(QStringLiteral("y.frm"));
        QCOMPARE(shown.size(), 2);
    }

    void realErrorBoxShowsTitleAndCriticalIcon() {
        const Services services;
        // The error box goes through the same builder as the questions, so the rule about width
        // for the caption holds for it too.
        const std::unique_ptr<QMessageBox> box = ProgramBox::questionBox(
            ErrorBox::box(services.title,
                          ErrorBox::textFor(QStringLiteral("Cannot open file a.frm"))),
            nullptr);
        box->show();
        QCOMPARE(box->windowTitle(), QStringLiteral("Velmora by Zorvel Group"));
        // The message had no full stop; textFor() added it.
        QCOMPARE(box->text(), QStringLiteral("Cannot open file a.frm."));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY2(box->width() >= ProgramBox::widthForCaption(box->windowTitle()),
                 qPrintable(QString::number(box->width())));
    }

    // A box with a short text is still wide enough for its caption, which a window manager draws
    // in a bold title font beside its own buttons; the answer and the default button are kept.
    void boxesAreWideEnoughForTheirCaption_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answer");
        QTest::newRow("summary") << QStringLiteral("3 files written.") << int(QMessageBox::Yes);
        QTest::newRow("question") << QStringLiteral("Replace 3 existing files?")
                                  << int(QMessageBox::No);
        // An empty text asks for no room at all, so the width can only come from the caption.
        QTest::newRow("empty text") << QString() << int(QMessageBox::Yes);
    }
    void boxesAreWideEnoughForTheirCaption() {
        QFETCH(QString, text);
        QFETCH(int, answer);
        const QString caption = QStringLiteral("Velmora by Zorvel Group");
        // Qt keeps fonts by class name, and this one is for title bars. Where none is set, the
        // application's own font comes back.
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        // The caption's bare width would not be enough, since buttons share the title bar with it.
        // The comparison is therefore strict.
        QVERIFY(ProgramBox::widthForCaption(caption) >
                QFontMetrics(titleFont).horizontalAdvance(caption));
        Question question;
        question.caption = caption;
        question.text = text;
        question.buttons = QMessageBox::Yes | QMessageBox::No;
        question.defaultButton = QMessageBox::No;
        question.name = QStringLiteral("Asked");
        const std::unique_ptr<QMessageBox> box = ProgramBox::questionBox(question, nullptr);
        QSignalSpy finished(box.get(), &QDialog::finished);
        box->open();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // Read after the box is exposed, when its layout is done, and before the click that closes
        // it.
        const int width = box->width();
        QCOMPARE(box->objectName(), QStringLiteral("Asked"));
        // The cast gives both sides one pointer type, which QCOMPARE needs: defaultButton()
        // returns a QPushButton, button() a QAbstractButton.
        QCOMPARE(static_cast<QAbstractButton *>(box->defaultButton()),
                 box->button(QMessageBox::No));
        box->button(QMessageBox::StandardButton(answer))->click();
        QCOMPARE(finished.size(), 1);
        // For a standard button, the number that finished() carries is the button's own value, so
        // it can be compared with the answer directly.
        QCOMPARE(finished.at(0).at(0).toInt(), answer);
        QVERIFY2(width >= ProgramBox::widthForCaption(caption),
                 qPrintable(QStringLiteral("%1 < %2").arg(width).arg(
                     ProgramBox::widthForCaption(caption))));
    }

    // Esc answers a question with its escape answer, the one the services' answer for Esc
    // names too; Enter picks the default. Save and Discard carry their Alt keys.
    void questionBoxAnswersEscAndEnter_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("escapeButton");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        const int saveDiscardCancel =
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
        const int yesNo = QMessageBox::Yes | QMessageBox::No;
        QTest::newRow("unsaved work, Esc")
            << saveDiscardCancel << int(QMessageBox::Save) << int(QMessageBox::Cancel)
            << int(Qt::Key_Escape) << int(QMessageBox::Cancel);
        QTest::newRow("unsaved work, Enter")
            << saveDiscardCancel << int(QMessageBox::Save) << int(QMessageBox::Cancel)
            << int(Qt::Key_Return) << int(QMessageBox::Save);
        QTest::newRow("yes or no, Esc") << yesNo << int(QMessageBox::No) << int(QMessageBox::No)
                                        << int(Qt::Key_Escape) << int(QMessageBox::No);
        // Yes comes first in the set but No is the default, so Enter must answer No: the key
        // follows the default and not the order of the buttons.
        QTest::newRow("yes or no, Enter") << yesNo << int(QMessageBox::No) << int(QMessageBox::No)
                                          << int(Qt::Key_Return) << int(QMessageBox::No);
        // Neither a default nor an escape answer is named. With a single button there is only one
        // answer left, so Esc has to mean OK.
        QTest::newRow("OK alone, Esc")
            << int(QMessageBox::Ok) << int(QMessageBox::NoButton) << int(QMessageBox::NoButton)
            << int(Qt::Key_Escape) << int(QMessageBox::Ok);
    }
    void questionBoxAnswersEscAndEnter() {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, escapeButton);
        QFETCH(int, key);
        QFETCH(int, answer);
        Question question;
        question.caption = QStringLiteral("Velmora by Zorvel Group");
        question.text = QStringLiteral("Go on?");
        question.buttons = QMessageBox::StandardButtons(buttons);
        question.defaultButton = QMessageBox::StandardButton(defaultButton);
        question.escapeButton = QMessageBox::StandardButton(escapeButton);
        // escapeAnswer() works from the question alone, without a box. It has to agree with what
        // the real box does below, or code that answers for the user would differ from the user's
        // own Esc.
        if (key == Qt::Key_Escape)
            QCOMPARE(int(ProgramBox::escapeAnswer(question)), answer);
        const std::unique_ptr<QMessageBox> box = ProgramBox::questionBox(question, nullptr);
        QSignalSpy finished(box.get(), &QDialog::finished);
        box->open();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QTest::keyClick(box.get(), Qt::Key(key));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), answer);
        // button() returns null for a button the box does not have, so the label checks apply only
        // to the rows with Save and Discard.
        if (QAbstractButton *save = box->button(QMessageBox::Save))
            QCOMPARE(save->text(), QStringLiteral("&Save"));
        if (QAbstractButton *discard = box->button(QMessageBox::Discard))
            QCOMPARE(discard->text(), QStringLiteral("&Discard"));
    }

    // A report that leads on has Close (the default, and Esc) beside its own button; only that
    // button leads on. One that does not lead on has OK alone.
    void reportBoxLeadsOnOnlyByItsButton_data() {
        // The label of the extra button. An empty one makes a plain report that leads nowhere.
        QTest::addColumn<QString>("leadingOn");
        QTest::addColumn<QString>("how"); // a key, or "lead on"
        QTest::addColumn<bool>("ledOn");
        const QString problems = QStringLiteral("&Problems ...");
        QTest::newRow("leading on, its button") << problems << QStringLiteral("lead on") << true;
        QTest::newRow("leading on, Esc") << problems << QStringLiteral("Esc") << false;
        QTest::newRow("leading on, Enter") << problems << QStringLiteral("Enter") << false;
        QTest::newRow("plain, Esc") << QString() << QStringLiteral("Esc") << false;
        QTest::newRow("plain, Enter") << QString() << QStringLiteral("Enter") << false;
    }
    void reportBoxLeadsOnOnlyByItsButton() {
        QFETCH(QString, leadingOn);
        QFETCH(QString, how);
        QFETCH(bool, ledOn);
        Report report;
        report.icon = QMessageBox::Warning;
        report.caption = QStringLiteral("Velmora by Zorvel Group");
        report.text = QStringLiteral("3 files written.");
        report.leadingOn = leadingOn;
        report.name = QStringLiteral("SitesReport");
        const std::unique_ptr<QMessageBox> box = ProgramBox::reportBox(report, nullptr);
        QCOMPARE(box->objectName(), QStringLiteral("SitesReport"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        // The one button that only closes the box: OK when there is nothing to lead on to, Close
        // beside the extra button.
        const QMessageBox::StandardButton plain =
            leadingOn.isEmpty() ? QMessageBox::Ok : QMessageBox::Close;
        // The extra button carries a label of its own and is not a standard button, so it must not
        // show up in this set.
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(plain));
        // Null for a plain report. The click further down is safe from that because only a row
        // with a label asks to lead on.
        QCOMPARE(ProgramBox::leadingOnButton(*box) != nullptr, !leadingOn.isEmpty());
        QSignalSpy finished(box.get(), &QDialog::finished);
        box->open();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QCOMPARE(static_cast<QAbstractButton *>(box->defaultButton()), box->button(plain));
        if (how == QLatin1String("lead on"))
            ProgramBox::leadingOnButton(*box)->click();
        else
            QTest::keyClick(box.get(),
                            how == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_Return);
        QCOMPARE(finished.size(), 1);
        // Asked after the box has closed, so the object must be kept until the answer has been
        // read.
        QCOMPARE(ProgramBox::ledOn(*box), ledOn);
        // Esc and Enter count as a press of the plain button too, so clickedButton() names it and
        // is not null.
        if (!ledOn)
            QCOMPARE(box->clickedButton(), box->button(plain));
    }

    void programFolderOfTheServices_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        // An empty folder stands for the one the program runs from. applicationDirPath() has no
        // slash at its end, so one is expected after it.
        QTest::newRow("running program")
            << QString() << QCoreApplication::applicationDirPath() + QLatin1Char('/');
        QTest::newRow("without slash") << QStringLiteral("/opt/v") << QStringLiteral("/opt/v/");
        // A slash that is already there is not doubled, so file names can be appended to the
        // result as they are.
        QTest::newRow("with slash") << QStringLiteral("/opt/v/") << QStringLiteral("/opt/v/");
    }
    void programFolderOfTheServices() {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        Services services;
        services.programFolder = given;
        QCOMPARE(services.programFolderPath(), expected);
    }

    void hintOfTheWidgetOrItsParent() {
        QWidget window;
        window.setStatusTip(QStringLiteral("Window hint"));
        auto *plain = new QLabel(&window);
        auto *own = new QLabel(&window);
        // The bar parts a short hint from a long one, and hintOf() gives the part behind it.
        own->setStatusTip(QStringLiteral("Short|Long hint"));
        // This label has no tip of its own, so its parent's is used. A null widget, two lines on,
        // simply has an empty hint.
        QCOMPARE(hintOf(plain), QStringLiteral("Window hint"));
        QCOMPARE(hintOf(own), QStringLiteral("Long hint"));
        QCOMPARE(hintOf(nullptr), QString());
        // Without a bar the whole text serves as the long hint.
        QCOMPARE(Application::longHint(QStringLiteral("no bar")), QStringLiteral("no bar"));
    }

    void fileDialogFilters() {
        // Names and patterns come in pairs parted by bars, and Qt wants each pair as "name
        // (pattern)". The pattern *.* becomes a plain *, since read literally it would hide names
        // without a dot.
        QCOMPARE(FileDialog::qtFilters(
                     QStringLiteral("Form Files ( *.frm )|*.frm|All Files ( *.* )|*.*")),
                 QStringList({QStringLiteral("Form Files ( *.frm ) (*.frm)"),
                              QStringLiteral("All Files ( *.* ) (*)")}));
    }

    // The dialog's filter box shows each filter's name exactly as written, and the filter
    // picked is still told apart by its place.
    void fileDialogShowsFilterNamesOnly_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        // The default extension is added to a typed name that has none, even with All Files
        // picked: site becomes site.frm.
        QTest::newRow("form files")
            << QStringLiteral("Form Files ( *.frm )|*.frm|All Files ( *.* )|*.*")
            << QStringList{QStringLiteral("Form Files ( *.frm )"),
                           QStringLiteral("All Files ( *.* )")}
            << QStringLiteral("site") << QStringLiteral("site.frm");
        // A name that brings its own extension is left alone: out.txt does not become out.txt.frm.
        QTest::newRow("text files, name with its own extension")
            << QStringLiteral("Text Files ( *.txt )|*.txt|All Files ( *.* )|*.*")
            << QStringList{QStringLiteral("Text Files ( *.txt )"),
                           QStringLiteral("All Files ( *.* )")}
            << QStringLiteral("out.txt") << QStringLiteral("out.txt");
    }
    void fileDialogShowsFilterNamesOnly() {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        FileDialog dialog(FileDialog::Mode::Save, filter, QStringLiteral("*.frm"), false);
        // The start name also fixes the folder, so a bare name typed later ends up in the
        // temporary folder.
        dialog.setFileName(dir.filePath(QStringLiteral("start")));
        QStringList seen;
        QString pickedFilter;
        {
            // The dialog as execute shows it, opened without a modal loop of its own.
            QFileDialog box;
            dialog.prepare(box);
            box.open();
            // These object names belong to the widgets of Qt's own file dialog. The desktop's
            // dialog has no such children, so the checks for null guard against getting that one.
            auto *filters = box.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            QVERIFY(filters);
            for (int i = 0; i < filters->count(); ++i)
                seen << filters->itemText(i);
            // The user picks the second entry, types a name and presses Enter.
            filters->setFocus();
            // One step down from the first entry selects the second, All Files.
            QTest::keyClick(filters, Qt::Key_Down);
            pickedFilter = box.selectedNameFilter();
            auto *name = box.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
            QVERIFY(!box.isVisible());
            QCOMPARE(box.result(), int(QDialog::Accepted));
            // Carries the file name and the filter over into the FileDialog. The box is destroyed
            // at the end of this block, and the checks after it rely on the copy alone.
            QVERIFY(dialog.take(box));
        }
        QCOMPARE(seen, shown);
        // Extra blanks are ignored here; what matters is that the filter Qt reports has no pattern
        // added behind its name.
        QCOMPARE(pickedFilter.simplified(), shown.at(1));
        // Filters are counted from one, so the second entry is 2 and not 1.
        QCOMPARE(dialog.filterIndex(), 2);
        QCOMPARE(dialog.fileName(), dir.filePath(chosen));

        // The next showing starts with the filter picked last; Esc leaves the names and the
        // filter as they were.
        QFileDialog again;
        // The same FileDialog prepares a second box, which is how the filter picked last gets into
        // it.
        dialog.prepare(again);
        again.open();
        const QString current =
            again.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->currentText();
        QTest::keyClick(&again, Qt::Key_Escape);
        QVERIFY(!again.isVisible());
        QCOMPARE(again.result(), int(QDialog::Rejected));
        QCOMPARE(current, shown.at(1));
        QCOMPARE(dialog.filterIndex(), 2);
        QCOMPARE(dialog.fileName(), dir.filePath(chosen));
    }

    // The desktop's own dialog leaves the picked name behind, with the default extension added.
    // (The real services run it with its modal loop; the end-to-end test answers that one with
    // real keys.)
    void fileDialogLeavesThePickedName() {
        QTemporaryDir dir;
        FileDialog dialog(FileDialog::Mode::Save, QStringLiteral("Text Files ( *.txt )|*.txt"),
                          QStringLiteral("*.txt"), true);
        dialog.setFileName(dir.filePath(QStringLiteral("start")));
        QFileDialog box;
        dialog.prepare(box);
        box.open();
        QVERIFY(box.isVisible());
        auto *name = box.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // Typed without an extension: "*.txt" is the default one, so the result is picked.txt in
        // the folder of the start name.
        name->setText(QStringLiteral("picked"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(dialog.take(box));
        QCOMPARE(dialog.fileName(), dir.filePath(QStringLiteral("picked.txt")));
        // The list holds the same single name, so callers may read either one after saving.
        QCOMPARE(dialog.fileNames(), QStringList({dir.filePath(QStringLiteral("picked.txt"))}));
    }

    // The X display a DISPLAY names: a local socket or a host's TCP port.
    void xDisplayAddresses_data() {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("socket");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<int>("port");
        QTest::newRow(":0") << QByteArray(":0") << QByteArray("/tmp/.X11-unix/X0") << QByteArray()
                            << 0;
        // The number behind the dot is the screen and has no part in the address: :93.1 is display
        // 93, socket X93.
        QTest::newRow(":93.1") << QByteArray(":93.1") << QByteArray("/tmp/.X11-unix/X93")
                               << QByteArray() << 0;
        QTest::newRow("unix:2") << QByteArray("unix:2") << QByteArray("/tmp/.X11-unix/X2")
                                << QByteArray() << 0;
        // TCP ports for X start at 6000, so display 10 on a host is 6000 + 10 = 6010.
        QTest::newRow("localhost:10.0")
            << QByteArray("localhost:10.0") << QByteArray() << QByteArray("localhost") << 6010;
        // The brackets only keep the colons of an IPv6 address apart from the one before the
        // display number; the host comes back without them.
        QTest::newRow("[::1]:1") << QByteArray("[::1]:1") << QByteArray() << QByteArray("::1")
                                 << 6001;
        QTest::newRow("a socket's path")
            << QByteArray("/run/x/display") << QByteArray("/run/x/display") << QByteArray() << 0;
        // A text that names no display gives empty fields and port 0. Local sockets have port 0 as
        // well, so the port alone does not tell a bad name from a good one.
        QTest::newRow("no number") << QByteArray("host") << QByteArray() << QByteArray() << 0;
        QTest::newRow("not a number") << QByteArray(":x") << QByteArray() << QByteArray() << 0;
    }
    void xDisplayAddresses() {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, socket);
        QFETCH(QByteArray, host);
        QFETCH(int, port);
        const Display::XAddress address = Display::xAddressOf(display);
        QCOMPARE(address.socketPath, socket);
        QCOMPARE(address.host, host);
        QCOMPARE(address.port, port);
    }

    // Only the window systems that need a display are looked for; a platform of its own (the
    // tests' offscreen one) needs none.
    void whichPlatformsNeedADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<bool>("needsOne");
        // With no platform named, Qt picks one for the desktop, so a display has to be there.
        QTest::newRow("Qt's own choice")
            << QStringList{QStringLiteral("velmora")} << QByteArray() << true;
        QTest::newRow("xcb") << QStringList{QStringLiteral("velmora")} << QByteArray("xcb") << true;
        // Qt tries the platforms of such a list in turn. Both of these need a display.
        QTest::newRow("wayland, then xcb")
            << QStringList{QStringLiteral("velmora")} << QByteArray("wayland;xcb") << true;
        QTest::newRow("offscreen")
            << QStringList{QStringLiteral("velmora")} << QByteArray("offscreen") << false;
        // The command line wins over the environment: xcb is set there, yet no display is needed.
        QTest::newRow("-platform offscreen over xcb")
            << QStringList{QStringLiteral("velmora"), QStringLiteral("-platform"),
                           QStringLiteral("offscreen")}
            << QByteArray("xcb") << false;
    }
    void whichPlatformsNeedADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, platform);
        QFETCH(bool, needsOne);
        // The environment is handed in as a function, so the process's own variables are neither
        // read nor changed. Any name but QT_QPA_PLATFORM comes back empty, which also means that
        // no display is named.
        const auto environment = [&](const char *name) {
            return qstrcmp(name, "QT_QPA_PLATFORM") == 0 ? platform : QByteArray();
        };
        // whyNone() gives a reason when a needed display cannot be found and an empty text
        // otherwise. As this environment names no display, a reason appears just for the platforms
        // that need one.
        QCOMPARE(!Display::whyNone(arguments, environment).isEmpty(), needsOne);
    }

    // The file system's watcher loses a file replaced by a rename; it watches it again, so the
    // next change is told too.
    void fileWatcherFollowsAFileReplacedByARename() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("facts.frm"));
        // Writes a second file beside the first and renames it over, as programs do that save
        // safely. The comma expression lets close() stand in the chain, and it has to come before
        // the rename so that buffered bytes reach the file. std::rename is used because
        // QFile::rename will not replace an existing file.
        const auto replace = [&](const QByteArray &bytes) {
            QFile next(file + QStringLiteral(".new"));
            return next.open(QIODevice::WriteOnly) && next.write(bytes) == bytes.size() &&
                   (next.close(), true) &&
                   std::rename(QFile::encodeName(next.fileName()).constData(),
                               QFile::encodeName(file).constData()) == 0;
        };
        QVERIFY(replace("first"));
        const std::unique_ptr<FileWatcher> watcher = FileWatcher::create();
        QSignalSpy changed(watcher.get(), &FileWatcher::fileChanged);
        // facts.col does not exist yet. It is named already now so that its creation at the end of
        // the test can be told.
        watcher->watch({file, dir.filePath(QStringLiteral("facts.col"))});
        QVERIFY(replace("second"));
        // Notifications arrive through the event loop. QTRY_VERIFY keeps it running until the
        // signal is there or its time is up, where a plain check would look too early.
        QTRY_VERIFY(changed.count() > 0);
        QVERIFY(changed.at(0).at(0).toString() == file);
        // Once the watcher has had its events, a second replacement is told again.
        QTest::qWait(100);
        // Cleared after the wait and not before it, so late signals of the second replacement are
        // not taken for the third.
        changed.clear();
        QVERIFY(replace("third"));
        QTRY_VERIFY(changed.count() > 0);
        // A file made where there was none is told.
        changed.clear();
        QFile categories(dir.filePath(QStringLiteral("facts.col")));
        QVERIFY(categories.open(QIODevice::WriteOnly));
        categories.write("Colour\r\n");
        categories.close();
        // Looks for this path anywhere among the signals, since a late one for facts.frm could
        // come first.
        QTRY_VERIFY(changed.contains(QVariantList{dir.filePath(QStringLiteral("facts.col"))}));
    }
};

// Written out instead of using a Qt Test macro, because the tests need the program's own
// Application class. The number of failed tests becomes the exit code.
int main(int argc, char **argv) {
    Application app(argc, argv);
    TestPlatformLayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform_layer.moc"
