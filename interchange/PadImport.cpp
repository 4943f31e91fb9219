#include "interchange/PadFormat.h"
#include "interchange/Readers.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

namespace velmora::Readers {

namespace {

using Pad::Part;

QString descriptionsPrefix() {
    return QLatin1String(Pad::DescriptionsName) + QLatin1Char('/');
}

QString lower(QStringView name) {
    return name.toString().toLower();
}

// The section an element of the root stands for, lower case: PAD's own name whatever its case,
// also as some editors spell it ("Program_Info_Ext", "Program_Description").
QString sectionOf(QStringView name) {
    QString section = lower(name);
    if (section.endsWith(QLatin1String("_ext")))
        section.chop(4);
    if (section == QLatin1String("program_description"))
        section = QStringLiteral("program_descriptions");
    return section;
}

// The elements the table reads, found by name: by their place below the root in any case, else
// by their name within their section wherever it stands there.
struct Wanted {
    QHash<QString, QString> byPath;           // lower-case path -> the table's path
    QHash<QString, QString> byName;           // lower-case "section/name" -> the table's path
    QHash<QString, QString> descriptionNames; // lower-case name -> the table's spelling
    Wanted() {
        const QString descriptions = descriptionsPrefix();
        for (const Pad::Element &e : Pad::elements()) {
            const QString path = QLatin1String(e.path);
            const QString name = path.section(QLatin1Char('/'), -1);
            if (path.startsWith(descriptions)) {
                descriptionNames.insert(name.toLower(), name);
                continue;
            }
            byPath.insert(path.toLower(), path);
            byName.insert(sectionOf(path.section(QLatin1Char('/'), 0, 0)) + QLatin1Char('/') +
                              name.toLower(),
                          path);
        }
    }
};

const Wanted &wanted() {
    static const Wanted w;
    return w;
}

void addOnce(QStringList &list, const QString &item) {
    if (!list.contains(item))
        list << item;
}

// A value and where it was found: 0 in its standard place, 1 elsewhere in its section.
struct Found {
    QString value;
    int place = 0;
};

// Keeps the first non-empty value, unless one in the standard place comes after one found
// elsewhere.
void keep(QHash<QString, Found> &values, const QString &key, const QString &value, int place) {
    const auto it = values.constFind(key);
    if (it == values.constEnd() || it->value.trimmed().isEmpty() ||
        (place < it->place && !value.trimmed().isEmpty()))
        values.insert(key, {value, place});
}

// What the elements of the file give.
struct Read {
    // The text of every wanted element by its path in the table. The descriptions come from
    // "English", else from the first language the file has, and are filed under "English" as
    // the table names them.
    QHash<QString, QString> values;
    // The descriptions of the other languages with text: language, element (the table's
    // spelling), text; in the order of the file's languages and PAD's order of the elements.
    struct Translation {
        QString language, element, text;
    };
    QList<Translation> translations;
};

// Reads every element up to the root's end. What else holds text goes to unread: its
// element's name.
Read readValues(QXmlStreamReader &reader, const XmlInput::Text &text, QStringList &unread) {
    QHash<QString, Found> values;
    QStringList languages;                              // as the file first spells each
    QHash<QString, QHash<QString, Found>> descriptions; // lower-case language -> element -> text
    QStringList path;
    QList<bool> holdsText; // of each open element not read: text of its own
    qsizetype collectingDepth = -1;
    QString collected, target, language; // the table's path, or the description's element
    int place = 0;

    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path << reader.name().toString();
            holdsText << false;
            if (collectingDepth >= 0 || path.size() < 2)
                continue;
            const QString section = sectionOf(path.constFirst());
            target.clear();
            if (section == QLatin1String("program_descriptions")) {
                target = wanted().descriptionNames.value(lower(path.constLast()));
                // Descriptions straight under the section are the ones in English.
                language =
                    path.size() >= 3 ? path.at(1) : QString::fromLatin1(Pad::DescriptionLanguage);
                place = path.size() == 3 &&
                                lower(path.constFirst()) == QLatin1String("program_descriptions")
                            ? 0
                            : 1;
            } else if (const auto exact =
                           wanted().byPath.constFind(lower(path.join(QLatin1Char('/'))));
                       exact != wanted().byPath.constEnd()) {
                target = *exact;
                place = 0;
            } else {
                target =
                    wanted().byName.value(section + QLatin1Char('/') + lower(path.constLast()));
                place = 1;
            }
            if (!target.isEmpty()) {
                collectingDepth = path.size();
                collected.clear();
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (collectingDepth >= 0)
                collected += reader.text();
            else if (!holdsText.isEmpty() && !reader.isWhitespace())
                holdsText.last() = true;
        } else if (token == QXmlStreamReader::EndElement) {
            if (path.isEmpty())
                break; // the root's end
            if (collectingDepth < 0 && holdsText.constLast() &&
                lower(path.constFirst()) != QLatin1String("master_pad_version_info"))
                addOnce(unread, path.constLast());
            holdsText.removeLast();
            if (path.size() == collectingDepth) {
                collectingDepth = -1;
                const QString value = text.restored(collected);
                if (sectionOf(path.constFirst()) == QLatin1String("program_descriptions")) {
                    bool known = false;
                    for (const QString &l : std::as_const(languages))
                        known = known || l.compare(language, Qt::CaseInsensitive) == 0;
                    if (!known)
                        languages << language;
                    keep(descriptions[language.toLower()], target, value, place);
                } else {
                    keep(values, target, value, place);
                }
            }
            path.removeLast();
        }
    }

    Read read;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        read.values.insert(it.key(), it->value);
    auto hasText = [&](const QString &l) {
        for (const Found &found : descriptions.value(l.toLower()))
            if (!found.value.trimmed().isEmpty())
                return true;
        return false;
    };
    const QString english = QLatin1String(Pad::DescriptionLanguage);
    QString chosen;
    if (hasText(english)) {
        chosen = english;
    } else {
        for (const QString &l : std::as_const(languages))
            if (hasText(l)) {
                chosen = l;
                break;
            }
    }
    const QString prefix = descriptionsPrefix() + english + QLatin1Char('/');
    const auto main = descriptions.value(chosen.toLower());
    for (auto it = main.constBegin(); it != main.constEnd(); ++it)
        read.values.insert(prefix + it.key(), it->value);
    for (const QString &l : std::as_const(languages)) {
        if (l.compare(chosen, Qt::CaseInsensitive) == 0)
            continue;
        const auto block = descriptions.value(l.toLower());
        for (const QString &element : Pad::descriptionElements())
            if (const QString value = block.value(element).value; !value.trimmed().isEmpty())
                read.translations.append({l, element, value});
    }
    return read;
}

// The text of the element of the given part, for the lines read from several elements.
QString partValue(const QHash<QString, QString> &values, Part part) {
    for (const Pad::Element &e : Pad::elements())
        if (e.part == part)
            return values.value(QLatin1String(e.path));
    return QString();
}

} // namespace

ImportedFacts readPad(QXmlStreamReader &reader, const XmlInput::Text &text) {
    ImportedFacts facts;
    facts.kind = FactsFileKind::Pad;
    const Read read = readValues(reader, text, facts.unread);
    const QHash<QString, QString> &values = read.values;

    QHash<int, int> rankOf; // of the element each line took its text from
    auto offer = [&](int key, int rank, const QString &value) {
        if (value.isEmpty())
            return;
        if (facts.lines.contains(key) && rankOf.value(key) <= rank)
            return;
        facts.lines.insert(key, value);
        rankOf.insert(key, rank);
    };

    // The lines first: an element sharing another's line needs to know what the line holds.
    for (const Pad::Element &e : Pad::elements()) {
        const QString value = values.value(QLatin1String(e.path));
        switch (e.part) {
        case Part::Fixed:
        case Part::Year:
        case Part::Month:
        case Part::Day:
        case Part::HasExpiry:
        case Part::ExpiryCount:
        case Part::ExpiryBasis:
            break; // read whole below
        case Part::Text:
        case Part::Platforms:
        case Part::InstallKind:
        case Part::Cost:
            if (!e.extra && e.read == Pad::Read::Line)
                offer(e.key, e.rank, Pad::oneLine(value));
            break;
        case Part::Description:
            offer(e.key, e.rank, Pad::withCrLf(value));
            break;
        case Part::Bytes:
        case Part::Kilobytes:
        case Part::Megabytes:
            offer(e.key, e.rank, Pad::sizeWithUnit(e.part, value));
            break;
        case Part::FtpOrOther: {
            const QString address = Pad::oneLine(value);
            const bool ftp = address.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive);
            offer(ftp ? e.key : e.otherKey, e.rank, address);
            break;
        }
        }
    }
    QString dateProblem;
    offer(35, 0,
          Pad::dateFromParts(partValue(values, Part::Year), partValue(values, Part::Month),
                             partValue(values, Part::Day), &dateProblem));
    if (!dateProblem.isEmpty())
        facts.warnings << dateProblem;
    offer(32, 0,
          Pad::expiryFromParts(partValue(values, Part::HasExpiry),
                               partValue(values, Part::ExpiryCount),
                               partValue(values, Part::ExpiryBasis)));

    // Then the facts without a line of their own, in the table's order.
    for (const Pad::Element &e : Pad::elements()) {
        const QString name = Pad::elementName(e.path);
        const QString fact = Pad::oneLine(values.value(QLatin1String(e.path)));
        if (fact.isEmpty() || e.part != Part::Text)
            continue;
        if (e.extra) {
            const QString extraName = QLatin1String(e.extra);
            const QStringList alsoNamed = LineNames::comparable(extraName) ==
                                                  LineNames::comparable(name)
                                              ? QStringList()
                                              : QStringList{name};
            facts.extras.append(ExtraFact{extraName, fact, alsoNamed});
            continue;
        }
        if (e.read == Pad::Read::Line)
            continue;
        // Written from the line when nothing else gives it: nothing to keep when the line holds
        // the same, or when it was free and takes the value.
        bool ownLine = false;
        for (const Pad::Element &row : Pad::elements())
            ownLine = ownLine || (qstrcmp(row.path, e.path) == 0 && row.read == Pad::Read::Line &&
                                  !row.extra && !values.value(QLatin1String(row.path)).isEmpty());
        if (ownLine)
            continue;
        const QString held = facts.lines.value(e.key);
        if (held == fact)
            continue;
        if (held.isEmpty() && e.read == Pad::Read::SharedOrEmpty) {
            facts.lines.insert(e.key, fact);
            continue;
        }
        // An element with several shared rows is kept once.
        bool kept = false;
        for (const ExtraFact &extra : std::as_const(facts.extras))
            kept = kept || extra.name == name;
        if (!kept)
            facts.extras.append(ExtraFact{name, fact});
    }
    // The descriptions of the other languages last, each on a line named after it.
    for (const Read::Translation &t : read.translations)
        facts.extras.append(
            ExtraFact{Pad::translatedName(t.element, t.language), Pad::oneLine(t.text)});
    facts.version =
        Pad::oneLine(values.value(QStringLiteral("MASTER_PAD_VERSION_INFO/MASTER_PAD_VERSION")));
    return facts;
}

} // namespace velmora::Readers
