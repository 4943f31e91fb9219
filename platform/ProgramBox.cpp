#include "platform/ProgramBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

#include <utility>

namespace velmora {

int ProgramBox::widthForCaption(const QString &caption) {
    // Window managers draw titles in a bold face of about the application's size.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // A title bar button is about as wide as the bar is high: the line and a margin above and
    // below. The icon and three buttons, and a margin at each end.
    const int button = metrics.height() + 8;
    constexpr int ButtonsAndIcon = 4;
    return metrics.horizontalAdvance(caption) + ButtonsAndIcon * button + 2 * metrics.height();
}

void ProgramBox::fitCaption(QMessageBox &box) {
    // The box fixes its own size from its layout's least width whenever it lays itself out, so a
    // row as wide as the caption needs goes into that layout.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = widthForCaption(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox::StandardButton ProgramBox::show(QWidget *parent, QMessageBox::Icon icon,
                                             const QString &caption, const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton,
                                             const QString &name) {
    QMessageBox box(icon, caption, text, buttons, parent);
    if (!name.isEmpty())
        box.setObjectName(name);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // Save and Discard answer to Alt+S and Alt+D, as Yes and No do to Alt+Y and Alt+N.
    const std::pair<QMessageBox::StandardButton, const char *> keyed[] = {
        {QMessageBox::Save, QT_TRANSLATE_NOOP("velmora::ProgramBox", "&Save")},
        {QMessageBox::Discard, QT_TRANSLATE_NOOP("velmora::ProgramBox", "&Discard")},
    };
    for (const auto &[button, label] : keyed) {
        if (QAbstractButton *b = box.button(button))
            b->setText(QCoreApplication::translate("velmora::ProgramBox", label));
    }
    fitCaption(box);
    return QMessageBox::StandardButton(box.exec());
}

bool ProgramBox::showLeadingOn(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                               const QString &text, const QString &leadingOn, const QString &name) {
    QMessageBox box(icon, caption, text, QMessageBox::Close, parent);
    if (!name.isEmpty())
        box.setObjectName(name);
    QPushButton *button = box.addButton(leadingOn, QMessageBox::ActionRole);
    button->setObjectName(QStringLiteral("LeadingOn"));
    box.setDefaultButton(QMessageBox::Close);
    fitCaption(box);
    box.exec();
    return box.clickedButton() == button;
}

} // namespace velmora
