#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The program's look in one place: the colours and fonts every window and widget draws with.
namespace velmora::Look {

inline QColor silver() {
    return QColor(192, 192, 192);
}
inline QColor grey() {
    return QColor(128, 128, 128);
}
inline QColor teal() {
    return QColor(0, 128, 128);
}

// "Arial" at a pixel size; fontconfig gives its metric twin where Arial itself is missing.
inline QFont arial(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A monospace font of a given character height, for the preview and the help text.
inline QFont fixedFont(int pixelSize) {
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace velmora::Look
