#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace velmora {

// The program's small boxes: the error box, the questions and the closing summaries. A box sizes
// itself to its text, but the window manager draws the caption in its own, often bold, title font
// beside its own buttons, so a box with a short text would cut its caption off. Every box of the
// program is shown through here and is at least as wide as its caption needs.
namespace ProgramBox {

// The width a box needs for its caption: the caption in a bold title font, and room for the
// window's icon and its three buttons on either side of it.
int widthForCaption(const QString &caption);

// Makes a box at least as wide as its caption needs. Call it once the box has its text, its
// buttons and its caption.
void fitCaption(QMessageBox &box);

// Shows a modal box fitted to its caption and returns the button picked (the Escape button when
// the box is closed). The name is the box's object name.
QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                 const QString &text,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                 const QString &name = QString());

// A closing report with a Close button (the default) and one that leads on, such as the list of
// the form's problems: true when that one was picked. The name is the box's object name.
bool showLeadingOn(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                   const QString &text, const QString &leadingOn, const QString &name = QString());

// The icon of a report after its worst outcome: a warning when anything broke or failed.
inline QMessageBox::Icon iconFor(bool anythingBroken) {
    return anythingBroken ? QMessageBox::Warning : QMessageBox::Information;
}

} // namespace ProgramBox

} // namespace velmora
