#pragma once

#include "model/FieldCatalogue.h"

#include <QString>

#include <array>

namespace velmora {

// The texts of the 81 lines by key and column: before, text and after of every line, and the
// category of the 24 lines whose category is typed. The Description's text keeps its line breaks
// as CR LF, the way its box gives them back, whatever breaks it was given.
class LineTexts {
public:
    // Every text as a new form shows it: the catalogue's defaults.
    static LineTexts defaults();

    // Empty for a key outside 1 to 81 and for the category of a line whose category is fixed.
    QString text(int key, BoxColumn column) const;
    // False when nothing changed: the key or column holds no text, or it holds this one already.
    bool setText(int key, BoxColumn column, const QString &text);

    bool operator==(const LineTexts &other) const { return m_texts == other.m_texts; }
    bool operator!=(const LineTexts &other) const { return !(*this == other); }

    // The Description's line breaks (CR LF, CR, LF, paragraph separator) as CR LF.
    static QString withDescriptionBreaks(QString text);

private:
    static bool holds(int key, BoxColumn column);
    std::array<std::array<QString, 4>, FieldCatalogue::LineCount + 1> m_texts;
};

} // namespace velmora
