#pragma once

#include <QString>

class QDialog;
class QLabel;
class QWidget;

namespace velmora::DialogLook {

// The program's look on a small modal dialog: Arial of the window's size on silver, and at least
// as wide as the window manager needs for its caption.
void apply(QDialog &dialog);

// A line of red text in the dialog that says why it cannot be confirmed yet; hidden while empty.
QLabel *addNote(QWidget *parent);
void setNote(QLabel *note, const QString &text);

// A caption whose "&" key takes the keyboard to the control it names.
QLabel *captionFor(const QString &text, QWidget *control);

} // namespace velmora::DialogLook
