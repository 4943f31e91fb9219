#pragma once

#include "widgets/Look.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace velmora {

// A flat panel with an outer and an inner bevel and an optional caption. It only paints: no
// layout, no child handling, so a window can carry a few hundred of them cheaply. Children are
// placed by the owner at fixed pixels.
class TPanel : public QWidget {
    Q_OBJECT
public:
    enum TBevelCut { bvNone, bvLowered, bvRaised };
    enum TBorderStyle { bsNone, bsSingle };

    explicit TPanel(QWidget *parent = nullptr);

    TBevelCut bevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TBevelCut cut);
    TBevelCut bevelInner() const { return m_bevelInner; }
    void setBevelInner(TBevelCut cut);
    int bevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int width);
    TBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle style);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // Horizontal and vertical placement of the caption inside the bevels.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // The fill colour: a colour of its own once set, or else, when asked for, the palette's
    // button colour (the platform's panel colour), which follows the palette.
    QColor color() const;
    void setColor(const QColor &color);
    bool colorFromPalette() const { return m_colorFromPalette; }
    void setColorFromPalette(bool fromPalette);
    // The caption is drawn in the widget's font, in this colour.
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);

    // The area inside the border and both bevels: where children and the caption go.
    QRect clientRect() const;

Q_SIGNALS:
    // The left button was pressed and released inside the panel (or a child that leaves the
    // mouse to it). A press dragged off the panel gives nothing; a double-click gives one.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int edgeWidth() const;

    bool m_leftPressed = false;
    TBevelCut m_bevelOuter = bvRaised;
    TBevelCut m_bevelInner = bvNone;
    int m_bevelWidth = 1;
    TBorderStyle m_borderStyle = bsNone;
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QColor m_color = Look::silver();
    bool m_colorFromPalette = false;
    QColor m_fontColor{Qt::black};
};

} // namespace velmora
