/*
 * Gives small dialogs a common look and builds their red note line and their captions.
 */
#include "dialogs/DialogLook.h"

#include "platform/ProgramBox.h"
#include "widgets/Look.h"

#include <QDialog>
#include <QLabel>

namespace velmora::DialogLook {

void apply(QDialog &dialog) {
    dialog.setFont(Look::arial(11));
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, Look::silver());
    palette.setColor(QPalette::Button, Look::silver());
    dialog.setPalette(palette);
    // The caption is read here once, so the window title has to be set before apply() is called.
    dialog.setMinimumWidth(ProgramBox::widthForCaption(dialog.windowTitle()));
}

QLabel *addNote(QWidget *parent) {
    auto *note = new QLabel(parent);
    note->setObjectName(QStringLiteral("Note"));
    note->setWordWrap(true);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(palette);
    note->hide();
    return note;
}

void setNote(QLabel *note, const QString &text) {
    note->setText(text);
    // A hidden label takes no room in a layout, so clearing the note also closes its gap.
    note->setVisible(!text.isEmpty());
}

QLabel *captionFor(const QString &text, QWidget *control) {
    auto *caption = new QLabel(text, control->parentWidget());
    caption->setBuddy(control);
    return caption;
}

} // namespace velmora::DialogLook
