/*
 * Reads a PAD or AppStream file into ImportedFacts, puts these into the form's Facts and words the
 * outcome for the user. Data passes from readFactsFile, which bounds the size, to readFacts, which
 * goes through the prepared text twice: once to check it, once to take the values. applyImport
 * then changes the Facts and records what it did. importNotes and importSummary need that record
 * together with the same ImportedFacts.
 */
#include "interchange/FactsImport.h"

#include "interchange/PadFormat.h"
#include "interchange/Readers.h"
#include "interchange/XmlInput.h"
#include "model/LineNames.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace velmora {

namespace {

// A file that names neither root anywhere is no file of ours, whatever broke first.
bool mentionsARoot(const QString &text) {
    // A plain substring search, so a name inside a comment or a text counts as well. The answer
    // only decides which error a broken file gets.
    return text.contains(QLatin1String("XML_DIZ_INFO")) ||
           text.contains(QLatin1String("<component"));
}

FactsFileError xmlError(const QXmlStreamReader &reader, const XmlInput::Text &text,
                        const QString &fileName) {
    return FactsFileError::badXml(fileName, reader.lineNumber(), reader.columnNumber(),
                                  text.restored(reader.errorString()));
}

} // namespace

ImportedFacts readFactsFile(const QString &fileName) {
    QFile file;
    if (!TextFile::openRegularFile(file, fileName))
        throw FileOpenError(fileName);
    if (file.size() > MaxFactsFileBytes)
        throw FactsFileError::tooLarge(fileName);
    // Never more than the limit is read, also from a file that grows meanwhile.
    const QByteArray bytes = file.read(MaxFactsFileBytes + 1);
    // A failed read returns whatever bytes it got, perhaps none, so the error state has to be
    // asked before they are parsed.
    if (file.error() != QFileDevice::NoError)
        throw FileOpenError(fileName);
    return readFacts(bytes, fileName);
}

namespace {

enum class Root { Pad, AppStream };

// Reads the whole document once before anything is taken from it: it must be well-formed, have
// one of our roots and keep its elements within a sane depth.
Root checkDocument(const XmlInput::Text &text, const QString &fileName) {
    QXmlStreamReader reader(text.text);
    XmlInput::setUp(reader);
    // Stays empty until the first start element, so the outermost element alone decides the
    // format.
    std::optional<Root> root;
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (!root) {
                if (reader.name() == QLatin1String("XML_DIZ_INFO"))
                    root = Root::Pad;
                else if (reader.name() == QLatin1String("component"))
                    root = Root::AppStream;
                else
                    throw FactsFileError::notFactsFile(fileName);
            }
            // The root counts as depth 1, and an element at exactly MaxDepth still passes.
            if (++depth > XmlInput::MaxDepth)
                throw FactsFileError::tooDeep(fileName, XmlInput::MaxDepth);
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // A file that breaks before its root gets the XML error only if its text names one of the
    // roots. Otherwise it falls through to notFactsFile, which tells the user more than a line and
    // column would.
    if (reader.hasError() && (root || mentionsARoot(text.text)))
        throw xmlError(reader, text, fileName);
    if (!root)
        throw FactsFileError::notFactsFile(fileName);
    return *root;
}

} // namespace

ImportedFacts readFacts(const QByteArray &bytes, const QString &fileNameForMessages) {
    const QString &fileName = fileNameForMessages;
    const XmlInput::Text text = XmlInput::prepare(bytes, fileName);
    const Root root = checkDocument(text, fileName);

    // A stream reader only moves forward and checkDocument used up its own, so the values need a
    // fresh one with the same setup.
    QXmlStreamReader reader(text.text);
    XmlInput::setUp(reader);
    // Stops on the root's start element, so that readPad or readAppStream takes over from there.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    ImportedFacts facts =
        root == Root::Pad ? Readers::readPad(reader, text) : Readers::readAppStream(reader, text);
    if (reader.hasError()) // checked already; a second reading breaks no differently
        throw xmlError(reader, text, fileName);
    facts.warnings = text.warnings + facts.warnings;
    return facts;
}

AppliedImport applyImport(const ImportedFacts &imported, Facts &facts) {
    AppliedImport applied;
    for (auto it = imported.lines.constBegin(); it != imported.lines.constEnd(); ++it) {
        // An empty value counts as no value: the line keeps its text and is not reported as
        // filled.
        if (it.value().isEmpty())
            continue;
        int key = it.key();
        // The line the PAD file is written from: one named after the element, if the form has it.
        for (const LineNames::Named &named : Pad::lineNames())
            if (named.key == it.key())
                if (const int namedKey = LineNames::namedLine(facts, named.names)) {
                    // The first matching name wins. From here on the value, the comparison and the
                    // recorded key all concern the named line, and the element's usual line stays
                    // as it was.
                    key = namedKey;
                    break;
                }
        // "850 KB" stays when the file says 870400 bytes: the PAD file is the same.
        if (!Pad::writesTheSame(facts, key, it.value()))
            facts.setText(key, it.value());
        // Recorded even when the old text was kept. Two elements can end up at the same line, so a
        // key may appear twice until the list is cleaned up below.
        applied.filledKeys << key;
    }
    for (const ExtraFact &extra : imported.extras) {
        if (extra.value.isEmpty())
            continue;
        // Searches the facts as earlier extras left them, so a line just taken no longer counts as
        // free.
        const LineNames::Place place =
            LineNames::placeFor(facts, extra.alsoNamed + QStringList{extra.name});
        if (!place.key) {
            applied.unplaced << extra.name;
            continue;
        }
        // An empty newName means the line already carries one of the fact's names; then only its
        // text is refreshed.
        if (!place.newName.isEmpty()) {
            facts.setCategory(place.key, place.newName);
            applied.categoryKeys << place.key;
            applied.beforeTexts.insert(place.key, LineNames::beforeText(place.newName));
        }
        facts.setText(place.key, extra.value);
        applied.filledKeys << place.key;
    }
    std::sort(applied.filledKeys.begin(), applied.filledKeys.end());
    // std::unique drops only neighbouring duplicates, so the sort must come first: 12, 7, 12
    // becomes 7, 12, 12 and then 7, 12. Without this step filledCount would count a line twice.
    applied.filledKeys.erase(std::unique(applied.filledKeys.begin(), applied.filledKeys.end()),
                             applied.filledKeys.end());
    std::sort(applied.categoryKeys.begin(), applied.categoryKeys.end());
    return applied;
}

QStringList importNotes(const QString &fileName, const ImportedFacts &imported,
                        const AppliedImport &applied) {
    QStringList lines = imported.warnings;
    if (!imported.unread.isEmpty())
        lines << QCoreApplication::translate("velmora::FactsImport",
                                             "'%1' holds what no line of the form holds, which "
                                             "is not read: %2.")
                     .arg(fileName, imported.unread.join(QLatin1String(", ")));
    if (!applied.unplaced.isEmpty())
        lines << QCoreApplication::translate(
                     "velmora::FactsImport",
                     "No free line on pages \"Another\" was left for: %1.")
                     .arg(applied.unplaced.join(QLatin1String(", ")));
    // Empty when there were no warnings and everything found a line.
    return lines;
}

QString importSummary(const QString &fileName, const ImportedFacts &imported,
                      const AppliedImport &applied) {
    QStringList lines;
    // The number counts distinct lines, not values read, and is given even when it is 0.
    lines << QCoreApplication::translate("velmora::FactsImport", "Lines filled from '%1': %2.")
                 .arg(fileName, QString::number(applied.filledCount()));
    lines << importNotes(fileName, imported, applied);
    return lines.join(QLatin1Char('\n'));
}

} // namespace velmora
