#include "widgets/Panel.h"

#include "widgets/Look.h"

#include <QMouseEvent>
#include <QPainter>

namespace velmora {

namespace {

const QColor kHighlight(255, 255, 255);
const QColor kShadow = Look::grey();

// Draws `width` rings of a 3D frame and shrinks the rectangle past them.
void frame3D(QPainter &painter, QRect &rect, const QColor &topLeft, const QColor &bottomRight,
             int width) {
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(rect.left(), rect.bottom(), rect.left(), rect.top());
        painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
        painter.setPen(bottomRight);
        painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
        painter.drawLine(rect.right(), rect.bottom(), rect.left(), rect.bottom());
        rect.adjust(1, 1, -1, -1);
    }
}

void bevel(QPainter &painter, QRect &rect, TPanel::TBevelCut cut, int width) {
    if (cut == TPanel::bvRaised)
        frame3D(painter, rect, kHighlight, kShadow, width);
    else if (cut == TPanel::bvLowered)
        frame3D(painter, rect, kShadow, kHighlight, width);
}

} // namespace

TPanel::TPanel(QWidget *parent) : QWidget(parent) {
    // Every pixel is painted here, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::setBevelOuter(TBevelCut cut) {
    m_bevelOuter = cut;
    update();
}

void TPanel::setBevelInner(TBevelCut cut) {
    m_bevelInner = cut;
    update();
}

void TPanel::setBevelWidth(int width) {
    m_bevelWidth = qMax(1, width);
    update();
}

void TPanel::setBorderStyle(TBorderStyle style) {
    m_borderStyle = style;
    update();
}

void TPanel::setCaption(const QString &caption) {
    m_caption = caption;
    update();
}

void TPanel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

QColor TPanel::color() const {
    return m_colorFromPalette ? palette().color(QPalette::Button) : m_color;
}

void TPanel::setColor(const QColor &color) {
    m_color = color;
    m_colorFromPalette = false;
    update();
}

void TPanel::setColorFromPalette(bool fromPalette) {
    m_colorFromPalette = fromPalette;
    update();
}

void TPanel::setFontColor(const QColor &color) {
    m_fontColor = color;
    update();
}

int TPanel::edgeWidth() const {
    int edge = m_borderStyle == bsSingle ? 1 : 0;
    if (m_bevelOuter != bvNone)
        edge += m_bevelWidth;
    if (m_bevelInner != bvNone)
        edge += m_bevelWidth;
    return edge;
}

QRect TPanel::clientRect() const {
    const int edge = edgeWidth();
    return rect().adjusted(edge, edge, -edge, -edge);
}

void TPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QRect area = rect();
    if (m_borderStyle == bsSingle)
        frame3D(painter, area, Qt::black, Qt::black, 1);
    bevel(painter, area, m_bevelOuter, m_bevelWidth);
    bevel(painter, area, m_bevelInner, m_bevelWidth);
    painter.fillRect(area, color());
    if (m_caption.isEmpty())
        return;
    painter.setFont(font());
    painter.setPen(m_fontColor);
    Qt::Alignment align = m_alignment;
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignVCenter;
    // A pixel of margin keeps a left or right aligned caption off the bevel.
    painter.drawText(area.adjusted(1, 0, -1, 0), int(align) | Qt::TextSingleLine, m_caption);
}

// The mouse events stay unaccepted, so a panel remains see-through for its parents' own
// handling; Qt still brings the release to the panel that saw the press.
void TPanel::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    event->ignore();
}

void TPanel::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && m_leftPressed) {
        m_leftPressed = false;
        if (rect().contains(event->position().toPoint()))
            Q_EMIT clicked();
    }
    event->ignore();
}

// The second press of a double-click starts no click of its own: Qt sends press, release,
// double-click, release, and the first pair has already clicked.
void TPanel::mouseDoubleClickEvent(QMouseEvent *event) {
    m_leftPressed = false;
    event->ignore();
}

} // namespace velmora
