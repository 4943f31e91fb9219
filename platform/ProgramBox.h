#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

class QWidget;

namespace velmora {

// A question the program asks in a box: the answer is one of its buttons.
struct Question {
    QMessageBox::Icon icon = QMessageBox::Question;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // The button Enter picks; NoButton: the box's own choice.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The answer of Esc and of the window's close button; NoButton: the only button, if the box
    // has one alone.
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    // The box's object name.
    QString name;
};

// A closing report or summary. With a leading-on text it has a Close button (the default and
// the Esc answer) and one that leads on, such as to the list of the form's problems; without,
// an OK button alone.
struct Report {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString caption;
    QString text;
    QString leadingOn;
    // The box's object name.
    QString name;
};

// The program's small boxes: the error box, the questions and the closing summaries. A box sizes
// itself to its text, but the window manager draws the caption in its own, often bold, title font
// beside its own buttons, so a box with a short text would cut its caption off. Every box of the
// program is made here and is at least as wide as its caption needs. The windows show them
// through their services (platform/Services.h), where a test answers in their place.
namespace ProgramBox {

// The width a box needs for its caption: the caption in a bold title font, and room for the
// window's icon and its three buttons on either side of it.
int widthForCaption(const QString &caption);

// Makes a box at least as wide as its caption needs. Call it once the box has its text, its
// buttons and its caption.
void fitCaption(QMessageBox &box);

// A box's caption: the command it serves and the program ("New Release – Velmora"), as the file
// dialogs are captioned with their command.
QString captionFor(const QString &command);

// The answer Esc gives to a question: its escape button, else its only button; NoButton when
// Esc does not answer it.
QMessageBox::StandardButton escapeAnswer(const Question &question);

// A question answered Yes or No, where No is the default and the answer of Esc.
Question yesNo(const QString &caption, const QString &text, const QString &name = QString());

// The boxes, made but not shown.
std::unique_ptr<QMessageBox> questionBox(const Question &question, QWidget *parent);
std::unique_ptr<QMessageBox> reportBox(const Report &report, QWidget *parent);
// The button of a report box that leads on; nullptr when it has none.
QAbstractButton *leadingOnButton(const QMessageBox &box);
// Whether the author left a report box by the button that leads on.
bool ledOn(const QMessageBox &box);

// Asks modally and returns the button picked (the escape answer when the box is closed).
QMessageBox::StandardButton ask(const Question &question, QWidget *parent);
// Shows a report modally: true when the author picked the button that leads on.
bool showReport(const Report &report, QWidget *parent);

// The icon of a report after its worst outcome: a warning when anything broke or failed.
inline QMessageBox::Icon iconFor(bool anythingBroken) {
    return anythingBroken ? QMessageBox::Warning : QMessageBox::Information;
}

} // namespace ProgramBox

} // namespace velmora
