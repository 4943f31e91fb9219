/*
 * Turns a name into the key of a line by trying one source after another until one knows it: the
 * lines' own names and numbers, the categories in the facts, the other spellings of a catalogue
 * entry, that entry's own key, and last a free line. find does this for one name, with placeFor as
 * its last step. findAll repeats it over a list and writes new categories into its facts as it
 * goes, so the order of the names matters. keyOfLabel needs no facts and asks Placeholders, then
 * the field catalogue.
 */
#include "model/LineNames.h"

#include "model/Placeholders.h"
#include "platform/Errors.h"

namespace velmora::LineNames {

namespace {

bool isNumber(const QString &name) {
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int firstFreeLine(const Facts &facts) {
    for (int key = FieldCatalogue::FirstEditableKey; key <= FieldCatalogue::LineCount; ++key)
        if (isFree(facts, key))
            return key;
    return 0;
}

const Named *catalogueEntry(const QString &name, const Catalogue &catalogue) {
    const QString wanted = comparable(name);
    for (const Named &named : catalogue)
        for (const QString &n : named.names)
            if (comparable(n) == wanted)
                return &named;
    return nullptr;
}

} // namespace

QString comparable(const QString &name) {
    return name.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
}

int keyOfLabel(const QString &label) {
    if (const int key = Placeholders::keyOf(label.trimmed()))
        return key;
    const QString wanted = comparable(label);
    if (wanted.isEmpty())
        return 0;
    int found = 0;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        const Line &line = FieldCatalogue::line(key);
        const QString category = comparable(QString::fromLatin1(line.category));
        if (category.isEmpty())
            continue;
        const QString page =
            comparable(QString::fromLatin1(FieldCatalogue::page(line.page).caption));
        if (wanted == comparable(QString::fromLatin1(line.gridLabel)) ||
            wanted == page + QLatin1String(", ") + category)
            return key;
        // A category hit is only remembered, since a later line may have the same category, or
        // match by its grid label. A second hit makes the label ambiguous and gives 0.
        if (wanted == category) {
            if (found)
                return 0;
            found = key;
        }
    }
    return found;
}

int namedLine(const Facts &facts, const QStringList &names) {
    for (const QString &name : names) {
        const QString wanted = comparable(name);
        if (wanted.isEmpty() || wanted == QLatin1String("???"))
            continue;
        for (int key = FieldCatalogue::FirstEditableKey; key <= FieldCatalogue::LineCount; ++key)
            if (comparable(facts.category(key)) == wanted)
                return key;
    }
    return 0;
}

bool isFree(const Facts &facts, int key) {
    const QString category = facts.category(key).trimmed();
    return FieldCatalogue::hasEditableCategory(key) && facts.text(key).trimmed().isEmpty() &&
           (category.isEmpty() || category == QLatin1String("???"));
}

Place placeFor(const Facts &facts, const QStringList &names) {
    if (const int key = namedLine(facts, names))
        return {key, QString(), true};
    // With no free line left the key is 0 while known stays true, which lets findAll tell
    // NoFreeLineError from UnknownLineError.
    return {firstFreeLine(facts), names.isEmpty() ? QString() : names.constLast(), true};
}

Place find(const QString &name, const Facts &facts, const Catalogue &catalogue) {
    if (const int key = Placeholders::keyOf(name))
        return {key, QString(), true};
    // Digits that keyOf did not take end the search here, so a category made only of digits is not
    // found by its name.
    if (isNumber(name))
        return {};
    if (const int key = namedLine(facts, {name}))
        return {key, QString(), true};
    const Named *named = catalogueEntry(name, catalogue);
    if (!named)
        return {};
    if (const int key = namedLine(facts, named->names))
        return {key, QString(), true};
    if (named->key)
        return {named->key, QString(), true};
    return placeFor(facts, named->names);
}

bool mayName(const QString &name) {
    if (name.trimmed().isEmpty())
        return false;
    return !isNumber(name) || Placeholders::keyOf(name) != 0;
}

QList<Place> findAll(const QStringList &names, Facts facts, const Catalogue &catalogue) {
    QList<Place> places;
    for (const QString &name : names) {
        const Place place = find(name, facts, catalogue);
        if (!place.known)
            throw UnknownLineError(name);
        if (!place.key)
            throw NoFreeLineError(name);
        // Once named, the line is no longer free for the next find: the same name given again gets
        // this line, a different fact another one.
        if (!place.newName.isEmpty())
            facts.setCategory(place.key, place.newName);
        places << place;
    }
    return places;
}

QString beforeText(const QString &name) {
    QString text = name;
    // Only white space goes: "Bug_Tracker" keeps its underscore and gives "Bug_Tracker=".
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text + QLatin1Char('=');
}

} // namespace velmora::LineNames
