#pragma once

#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace velmora {

// A flat toolbar button that draws its picture at the picture's own size, centred, as a speed
// button does: the style would shrink a 32-pixel picture to the button's inner frame, and the
// shrunken picture is blurred at every scale.
class PictureButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.icon = QIcon(); // the style draws the frame only
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        QRect target(QPoint(0, 0), iconSize());
        target.moveCenter(rect().center());
        icon().paint(&painter, target, Qt::AlignCenter,
                     isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
};

} // namespace velmora
