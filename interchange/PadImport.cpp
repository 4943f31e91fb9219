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

// The paths below the root that the table reads, and the element names inside a language of
// the descriptions.
struct Wanted {
    QSet<QString> paths;
    QSet<QString> descriptionNames;
    Wanted() {
        const QString descriptions = descriptionsPrefix();
        for (const Pad::Element &e : Pad::elements()) {
            const QString path = QLatin1String(e.path);
            if (path.startsWith(descriptions))
                descriptionNames.insert(path.section(QLatin1Char('/'), -1));
            else
                paths.insert(path);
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

// The text of every wanted element by its path below the root: the first non-empty one where a
// file repeats an element. The descriptions come from "English", else from the first language
// the file has, and are filed under "English" as the table names them. What else holds text
// goes to unread: its element's name, or the language of descriptions not read.
QHash<QString, QString> readValues(QXmlStreamReader &reader, const XmlInput::Text &text,
                                   QStringList &unread) {
    QHash<QString, QString> values;
    QStringList languages;
    QHash<QString, QHash<QString, QString>> descriptions; // language -> element -> text
    QStringList path;
    QList<bool> holdsText; // of each open element not read: text of its own
    qsizetype collectingDepth = -1;
    QString collected;

    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path << reader.name().toString();
            holdsText << false;
            if (collectingDepth >= 0)
                continue;
            const bool isDescription = path.size() == 3 &&
                                       path[0] == QLatin1String(Pad::DescriptionsName) &&
                                       wanted().descriptionNames.contains(path[2]);
            if (isDescription || wanted().paths.contains(path.join(QLatin1Char('/')))) {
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
                path.constFirst() != QLatin1String("MASTER_PAD_VERSION_INFO"))
                addOnce(unread, path.constLast());
            holdsText.removeLast();
            if (path.size() == collectingDepth) {
                collectingDepth = -1;
                const QString value = text.restored(collected);
                if (path.size() == 3 && path[0] == QLatin1String(Pad::DescriptionsName)) {
                    if (!languages.contains(path[1]))
                        languages << path[1];
                    QString &slot = descriptions[path[1]][path[2]];
                    if (slot.trimmed().isEmpty())
                        slot = value;
                } else {
                    QString &slot = values[path.join(QLatin1Char('/'))];
                    if (slot.trimmed().isEmpty())
                        slot = value;
                }
            }
            path.removeLast();
        }
    }

    const QString english = QLatin1String(Pad::DescriptionLanguage);
    QString language;
    auto hasText = [&](const QString &l) {
        for (const QString &v : descriptions.value(l))
            if (!v.trimmed().isEmpty())
                return true;
        return false;
    };
    if (hasText(english)) {
        language = english;
    } else {
        for (const QString &l : languages)
            if (hasText(l)) {
                language = l;
                break;
            }
    }
    for (const QString &l : std::as_const(languages))
        if (l != language && hasText(l))
            addOnce(unread, QCoreApplication::translate("velmora::FactsImport",
                                                        "the descriptions in %1")
                                .arg(l));
    const QString prefix = descriptionsPrefix() + english + QLatin1Char('/');
    const auto chosen = descriptions.value(language);
    for (auto it = chosen.constBegin(); it != chosen.constEnd(); ++it)
        values.insert(prefix + it.key(), it.value());
    return values;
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
    const QHash<QString, QString> values = readValues(reader, text, facts.unread);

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
    offer(35, 0,
          Pad::dateFromParts(partValue(values, Part::Year), partValue(values, Part::Month),
                             partValue(values, Part::Day)));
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
    facts.version =
        Pad::oneLine(values.value(QStringLiteral("MASTER_PAD_VERSION_INFO/MASTER_PAD_VERSION")));
    return facts;
}

} // namespace velmora::Readers
