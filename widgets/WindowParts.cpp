/*
 * Stateless helpers that build or recolour widgets for a caller. The makers create a widget with
 * new under the given parent, name it and place it, then return the pointer; the status panel is
 * an ordinary panel from makePanel with its look set on top.
 */
#include "widgets/WindowParts.h"

#include "widgets/LineBox.h"
#include "widgets/Look.h"
#include "widgets/Panel.h"

namespace velmora::WindowParts {

void setColors(QWidget *widget, const QColor &base, const QColor &text) {
    // A copy, so the widget keeps its old colours until setPalette at the end; roles not set below
    // carry over.
    QPalette palette = widget->palette();
    // Without a colour group, setColor covers active, inactive and disabled alike, so the text
    // colour below also holds while the widget is disabled.
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Disabled, QPalette::Base, base);
    widget->setPalette(palette);
}

TPanel *makePanel(QWidget *parent, const QString &name, const QRect &geometry) {
    auto *panel = new TPanel(parent);
    panel->setObjectName(name);
    // Relative to the parent's top left corner, not the screen.
    panel->setGeometry(geometry);
    return panel;
}

LineBox *makeBox(QWidget *parent, const QString &name, const QRect &geometry) {
    auto *box = new LineBox(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

TPanel *makeStatusPanel(QWidget *parent, const QString &name, const QRect &geometry) {
    TPanel *panel = makePanel(parent, name, geometry);
    panel->setBevelOuter(TPanel::bvNone);
    panel->setBevelInner(TPanel::bvNone);
    panel->setBorderStyle(TPanel::bsSingle);
    panel->setColor(Qt::black);
    panel->setFontColor(Qt::yellow);
    panel->setFont(Look::arial(13, true));
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

} // namespace velmora::WindowParts
