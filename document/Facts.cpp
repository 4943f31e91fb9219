/*
 * Keeps the texts of a form's lines and the categories an author may edit, both reached by line
 * key. A key out of range reads as empty and a write to it is dropped, so callers can loop over
 * all keys without asking first. Facts come from the catalogue's defaults, from the window's boxes
 * or from a form's grid; the last runs the window's own grid transfer through an adapter.
 */
#include "document/Facts.h"

#include "document/LineOrder.h"

namespace velmora {

namespace {

bool isLineKey(int key) {
    return key >= 1 && key <= FieldCatalogue::LineCount;
}

bool isEditableCategoryKey(int key) {
    return isLineKey(key) && FieldCatalogue::hasEditableCategory(key);
}

// The text boxes of the lines over a set of facts, for running the window's transfers on plain
// data. The before and after boxes are not facts: writes to them are dropped.
class TextBoxes : public LineBoxes {
public:
    // Keeps a reference, so the facts must outlive this object.
    explicit TextBoxes(Facts &facts) : m_facts(facts) {}
    QString text(int key, BoxColumn column) const override {
        return column == BoxColumn::Text ? m_facts.text(key) : QString();
    }
    void setText(int key, BoxColumn column, const QString &text) override {
        // A category written by the transfer is dropped too; fromForm sets the categories from its
        // own argument.
        if (column == BoxColumn::Text)
            m_facts.setText(key, text);
    }

private:
    Facts &m_facts;
};

// The Description box shows every line break as one and gives them all back as CR LF.
QString asDescriptionBoxGivesIt(QString text) {
    // CR LF has to be folded first, or its CR would become a line break of its own. "a\r\nb\rc"
    // turns into "a\nb\rc", then "a\nb\nc", and ends as "a\r\nb\r\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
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

Facts Facts::fromBoxes(const LineBoxes &boxes) {
    Facts facts;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        facts.setText(key, boxes.text(key, BoxColumn::Text));
        facts.setCategory(key, boxes.text(key, BoxColumn::Category));
    }
    return facts;
}

Facts Facts::fromForm(const GridCells &form, const QStringList &categories) {
    // Starting from the defaults leaves a line that the grid does not reach with its default text.
    Facts facts = defaults();
    TextBoxes boxes(facts);
    LineOrder::gridToFields(form, boxes);
    facts.setText(FieldCatalogue::DescriptionKey,
                  asDescriptionBoxGivesIt(facts.text(FieldCatalogue::DescriptionKey)));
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
    // Categories are stored from slot 0, so FirstEditableKey + 2 is slot 2; texts are indexed by
    // the key itself.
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

void Facts::setCategories(const QStringList &texts) {
    // A list that is too short empties the remaining categories, and surplus texts are ignored.
    for (std::size_t i = 0; i < m_categories.size(); ++i)
        m_categories[i] = texts.value(int(i));
}

bool Facts::operator==(const Facts &other) const {
    return m_texts == other.m_texts && m_categories == other.m_categories;
}

} // namespace velmora
