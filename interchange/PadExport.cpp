/*
 * Turns the facts into a PAD XML document and works out which PAD rules that document breaks. Both
 * halves start from Pad::values: writePad builds nested elements out of its paths, while
 * checkPadRules indexes the same values by path and walks the whole element table, so that
 * elements left out show up too. PadRules decides whether a value keeps its rule; the helpers here
 * only put a break into words. A broken rule does not stop the writing: writePadFile writes first
 * and returns the breaks, which padExportSummary joins into one text.
 */
#include "interchange/PadExport.h"

#include <QCoreApplication>

#include "interchange/PadFormat.h"
#include "interchange/PadRules.h"
#include "storage/TextFile.h"

#include <QHash>
#include <QXmlStreamWriter>

#include <algorithm>

namespace velmora {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("velmora::PadExport", text);
}

// A value shown in a message: one line, shortened when long.
QString quoted(const QString &value) {
    // Counts without the two quotation marks: a value of 100 characters shows its first 57 and
    // "...".
    constexpr qsizetype longest = 60;
    QString shown = Pad::oneLine(value);
    if (shown.size() > longest)
        shown = shown.left(longest - 3) + QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString counted(qsizetype count, bool digits) {
    if (digits)
        return count == 1 ? tr("1 digit") : tr("%1 digits").arg(count);
    return count == 1 ? tr("1 character") : tr("%1 characters").arg(count);
}

// White space could not be told apart between quotation marks, so it is named in words.
QString characterName(char32_t c) {
    switch (c) {
    case U'\n':
    case U'\r':
        return tr("a line break");
    case U'\t':
        return tr("a tab");
    case U' ':
        return tr("a blank");
    default:
        return QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"');
    }
}

// What is wrong with a value that breaks the rule, in the author's words.
QString problemOf(const PadRules::Rule &rule, const QString &value) {
    // A value whose items are all in the list can still break the rule; it falls through to the
    // length check and the general sentence below.
    if (const QStringList allowed = PadRules::allowedValues(rule); !allowed.isEmpty()) {
        QStringList items{value};
        if (PadRules::allowsSeveral(rule)) {
            items.clear();
            for (const QString &item : value.split(QLatin1Char(',')))
                if (!item.trimmed().isEmpty())
                    items << item.trimmed();
        }
        // Each value not in the list, with the values nearest to it.
        QStringList unknown;
        for (const QString &item : items)
            if (!allowed.contains(item))
                unknown << tr("%1 is not in the list (nearest: %2)")
                               .arg(quoted(item), PadRules::nearestValues(allowed, item)
                                                      .join(QLatin1String(", ")));
        if (!unknown.isEmpty())
            return unknown.join(QLatin1String("; ")) + QLatin1Char('.');
    }
    // With a negative most, neither the length nor the single characters are looked at.
    if (const PadRules::Length length = PadRules::lengthOf(rule); length.most >= 0) {
        // Counted in code points, so a character outside the basic plane, two units in a QString,
        // counts as one.
        const QList<uint> characters = value.toUcs4();
        const bool digits = rule.words.endsWith(QLatin1String("digits"));
        if (characters.size() > length.most)
            return tr("%1, at most %2.")
                .arg(counted(characters.size(), digits), QString::number(length.most));
        if (characters.size() < length.least)
            return tr("%1, at least %2.")
                .arg(counted(characters.size(), digits), QString::number(length.least));
        // The first character the rule refuses in a text of the length it allows.
        for (const uint code : characters) {
            const char32_t c = code;
            QString probe;
            // The character is repeated up to the least length, or the rule would refuse the probe
            // for being too short: with a least length of 3, "a" is tried as "aaa". The 1 keeps
            // the probe from being empty when the least length is 0.
            for (int i = 0; i < std::max(length.least, 1); ++i)
                probe += QString::fromUcs4(&c, 1);
            if (!PadRules::keeps(rule, probe))
                return tr("%1 is not allowed (%2).").arg(characterName(c), rule.words);
        }
    }
    // Reached when each character passes by itself and only their arrangement breaks the rule, or
    // when the rule has no length to check.
    return tr("%1 breaks the rule: %2.").arg(quoted(value), rule.words);
}

RuleBreak sizeBreak(const Pad::SizeParts &size, const QString &text, const Facts &facts) {
    constexpr int sizeKey = 28;
    const QString path = QStringLiteral("Program_Info/File_Info");
    QString problem;
    switch (size.fault) {
    case Pad::SizeParts::Fault::NoUnit:
        problem = tr("%1 has no unit; give the size in bytes, KB, MB or GB.");
        break;
    case Pad::SizeParts::Fault::TooLarge:
        problem = tr("%1 is more than PAD counts (16 digits of bytes).");
        break;
    case Pad::SizeParts::Fault::NotASize:
    // The caller asks only when there is a fault; None is here to complete the switch.
    case Pad::SizeParts::Fault::None:
        problem = tr("%1 is not a size; give a number and bytes, KB, MB or GB.");
        break;
    }
    return {QStringLiteral("File_Info"),
            path,
            Pad::oneLine(text),
            tr("The size in bytes, K and MB, from a number with its unit"),
            lineSourceOf(facts, sizeKey),
            problem.arg(quoted(text)),
            sizeKey,
            QString()};
}

bool isSizeElement(const Pad::Element &e) {
    return e.part == Pad::Part::Bytes || e.part == Pad::Part::Kilobytes ||
           e.part == Pad::Part::Megabytes;
}

} // namespace

// The line in its author's words: its page and the label its row shows there (the typed
// category on pages "Another", the grid label where the row shows none).
QString lineSourceOf(const Facts &facts, int key) {
    const Line &line = FieldCatalogue::line(key);
    QString label = FieldCatalogue::hasEditableCategory(key) ? facts.category(key).trimmed()
                                                             : QString::fromLatin1(line.category);
    if (label.isEmpty())
        label = QString::fromLatin1(line.gridLabel).trimmed();
    const QString meaning = Pad::lineMeaning(key);
    if (!meaning.isEmpty())
        label = tr("%1, %2").arg(label, meaning);
    // Both texts go into one arg call, so a "%2" typed into a category stays as it is.
    return tr("%1, %2").arg(tr(FieldCatalogue::page(line.page).caption), label);
}

QString namedLineSource(const QString &name) {
    return tr("a line of page Another [1] or Another [2] with the category %1").arg(name);
}

QString RuleBreak::message() const {
    // The source is empty for a value no line gives, such as the fixed version elements.
    if (source.isEmpty())
        return element + QLatin1String(": ") + problem;
    return element + QLatin1String(" (") + source + QLatin1String("): ") + problem;
}

QByteArray writePad(const Facts &facts) {
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(-1); // one tab per level, as PAD files are usually laid out
    writer.writeStartDocument();
    writer.writeStartElement(QLatin1String(Pad::RootName));
    // The groups open now, below the root.
    QStringList open;
    for (const Pad::Value &value : Pad::values(facts)) {
        const QStringList parts = value.path.split(QLatin1Char('/'));
        const QStringList groups = parts.mid(0, parts.size() - 1);
        // How many leading groups this value shares with the one before. From
        // Company_Info/Contact_Info/Contact_Email to Company_Info/Support_Info/Sales_Email it is
        // 1: Contact_Info is closed, Support_Info opened, Company_Info stays open. Values of one
        // group must therefore follow each other, or the group would be written twice.
        qsizetype common = 0;
        while (common < open.size() && common < groups.size() && open[common] == groups[common])
            ++common;
        // Must come before the opening below: writeEndElement closes the innermost element, and
        // open has to mirror the writer's nesting.
        while (open.size() > common) {
            writer.writeEndElement();
            open.removeLast();
        }
        for (qsizetype i = common; i < groups.size(); ++i) {
            writer.writeStartElement(groups[i]);
            open << groups[i];
        }
        writer.writeTextElement(parts.last(), value.text);
    }
    writer.writeEndDocument(); // closes every open element
    return bytes;
}

QList<RuleBreak> checkPadRules(const Facts &facts) {
    QHash<QString, Pad::Value> written;
    for (const Pad::Value &value : Pad::values(facts))
        written.insert(value.path, value);
    const Pad::SizeParts size = Pad::sizeParts(facts.text(28));
    bool sizeReported = false;

    QList<RuleBreak> breaks;
    QString previous;
    for (const Pad::Element &e : Pad::elements()) {
        const QString path = QLatin1String(e.path);
        // Comparing with the previous path is enough because the rows of one element stand
        // together in the table.
        if (path == previous)
            continue; // the element's other rows
        previous = path;
        const PadRules::Rule *rule = PadRules::ruleFor(path);
        if (!rule)
            continue;
        const QString element = Pad::elementName(e.path);
        if (const auto found = written.constFind(path); found != written.constEnd()) {
            if (PadRules::keeps(*rule, found->text))
                continue;
            const QString source = found->key ? lineSourceOf(facts, found->key) : QString();
            breaks.append({element, path, found->text, rule->words, source,
                           problemOf(*rule, found->text), found->key, QString()});
        } else if (isSizeElement(e) && size.fault != Pad::SizeParts::Fault::None) {
            // "1500" without a unit leaves out bytes, K and MB alike; the first of them adds the
            // break and the others pass silently, even where they are required. An empty size line
            // has no fault and is handled as missing below.
            if (!sizeReported)
                breaks.append(sizeBreak(size, facts.text(28), facts));
            sizeReported = true;
        } else if (PadRules::required(*rule)) {
            // The source has either a line's key or, with key 0, the category a line of pages
            // "Another" would need; lineName is filled only in the second case. The empty value is
            // what makes isMissing() true.
            const Pad::Source source = Pad::sourceOf(path);
            breaks.append({element, path, QString(), rule->words,
                           source.key ? lineSourceOf(facts, source.key) : namedLineSource(source.name),
                           tr("required, missing."), source.key,
                           source.key ? QString() : source.name});
        }
    }
    return breaks;
}

QList<RuleBreak> writePadFile(const QString &fileName, const Facts &facts) {
    // If the writing throws, the caller gets no list of breaks.
    TextFile::writeFile(fileName, writePad(facts));
    return checkPadRules(facts);
}

QString padExportSummary(const QString &fileName, const QList<RuleBreak> &broken) {
    QString text =
        QCoreApplication::translate("PadExport", "The PAD file %1 is written.").arg(fileName);
    if (!broken.isEmpty()) {
        text += QLatin1String("\n\n") +
                QCoreApplication::translate(
                    "PadExport", "A download site's PAD check would refuse it for these:") +
                QLatin1Char('\n');
        // Each message brings its own line break in front, so together with the one ending the
        // heading a blank line sets the list apart.
        for (const RuleBreak &rule : broken)
            text += QLatin1Char('\n') + rule.message();
    }
    return text;
}

} // namespace velmora
