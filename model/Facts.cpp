/*
 * Keeps a form's line texts and editable categories in two arrays and fills them from the
 * catalogue's defaults, a LineTexts or a grid. The getters and setters check the key themselves,
 * so the fill loops run over every line key and setCategory drops those below the first editable
 * one.
 */
#include "model/Facts.h"

#include "model/LineOrder.h"

namespace velmora {

namespace {

bool isLineKey(int key) {
    return key >= 1 && key <= FieldCatalogue::LineCount;
}

// hasEditableCategory has no upper bound, so isLineKey must hold too: key 82 would give index 82 -
// 58 = 24, one past the last slot.
bool isEditableCategoryKey(int key) {
    return isLineKey(key) && FieldCatalogue::hasEditableCategory(key);
}

} // namespace

Facts Facts::defaults() {
    Facts facts;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        facts.setText(key, FieldCatalogue::defaultText(key, BoxColumn::Text));
        facts.setCategory(key, FieldCatalogue::defaultText(key, BoxColumn::Category));
    }
    return facts;
}

Facts Facts::fromTexts(const LineTexts &texts) {
    Facts facts;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        facts.setText(key, texts.text(key, BoxColumn::Text));
        facts.setCategory(key, texts.text(key, BoxColumn::Category));
    }
    return facts;
}

// The categories are set last because fromTexts has already filled them from the LineTexts.
Facts Facts::fromForm(const GridCells &form, const QStringList &categories) {
    LineTexts texts = LineTexts::defaults();
    LineOrder::gridToFields(form, texts);
    Facts facts = fromTexts(texts);
    facts.setCategories(categories);
    return facts;
}

QString Facts::text(int key) const {
    return isLineKey(key) ? m_texts[std::size_t(key)] : QString();
}

void Facts::setText(int key, const QString &text) {
    if (isLineKey(key))
        m_texts[std::size_t(key)] = text;
}

QString Facts::category(int key) const {
    return isEditableCategoryKey(key)
               ? m_categories[std::size_t(key - FieldCatalogue::FirstEditableKey)]
               : QString();
}

void Facts::setCategory(int key, const QString &text) {
    if (isEditableCategoryKey(key))
        m_categories[std::size_t(key - FieldCatalogue::FirstEditableKey)] = text;
}

QStringList Facts::categories() const {
    return QStringList(m_categories.begin(), m_categories.end());
}

// value() gives a null string past the list's end, so a short list clears the remaining slots;
// surplus entries are ignored.
void Facts::setCategories(const QStringList &texts) {
    for (std::size_t i = 0; i < m_categories.size(); ++i)
        m_categories[i] = texts.value(int(i));
}

bool Facts::operator==(const Facts &other) const {
    return m_texts == other.m_texts && m_categories == other.m_categories;
}

} // namespace velmora
