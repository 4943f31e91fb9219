/*
 * Keeps the form's line texts in a fixed table, with one rule deciding which cells may carry text:
 * reading a refused cell gives an empty string, and writing to one does nothing. The defaults go
 * through the same setter as later edits, so both obey that rule and the Description's line breaks
 * come out uniform either way.
 */
#include "model/LineTexts.h"

#include "model/LineBreaks.h"

namespace velmora {

LineTexts LineTexts::defaults() {
    LineTexts texts;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        for (BoxColumn column :
             {BoxColumn::Category, BoxColumn::Before, BoxColumn::Text, BoxColumn::After})
            texts.setText(key, column, FieldCatalogue::defaultText(key, column));
    }
    return texts;
}

bool LineTexts::holds(int key, BoxColumn column) {
    if (key < 1 || key > FieldCatalogue::LineCount)
        return false;
    return column != BoxColumn::Category || FieldCatalogue::hasEditableCategory(key);
}

QString LineTexts::text(int key, BoxColumn column) const {
    return holds(key, column) ? m_texts[std::size_t(key)][std::size_t(column)] : QString();
}

bool LineTexts::setText(int key, BoxColumn column, const QString &text) {
    if (!holds(key, column))
        return false;
    QString &held = m_texts[std::size_t(key)][std::size_t(column)];
    if (key == FieldCatalogue::DescriptionKey && column == BoxColumn::Text) {
        QString broken = withDescriptionBreaks(text);
        // Compared after the conversion, so giving the same text again with LF breaks counts as no
        // change.
        if (held == broken)
            return false;
        held = std::move(broken);
        return true;
    }
    if (held == text)
        return false;
    held = text;
    return true;
}

QString LineTexts::withDescriptionBreaks(QString text) {
    return LineBreaks::asCrLf(std::move(text));
}

} // namespace velmora
