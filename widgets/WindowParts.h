#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QWidget;

namespace velmora {

class LineBox;
class TPanel;

// The small makings the main window's pages share: a widget's colours, a named panel, a named
// line box, the black status panel of the Line Order page.
namespace WindowParts {

// Base and text colours of a widget, the disabled base included.
void setColors(QWidget *widget, const QColor &base, const QColor &text);

TPanel *makePanel(QWidget *parent, const QString &name, const QRect &geometry);
LineBox *makeBox(QWidget *parent, const QString &name, const QRect &geometry);

// Black status panel with its caption centred in yellow.
TPanel *makeStatusPanel(QWidget *parent, const QString &name, const QRect &geometry);

} // namespace WindowParts

} // namespace velmora
