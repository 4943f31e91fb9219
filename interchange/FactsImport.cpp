#include "interchange/FactsImport.h"

#include "interchange/Readers.h"
#include "interchange/XmlInput.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace velmora {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("velmora::FactsImport", text);
}

// A file that names neither root anywhere is no file of ours, whatever broke first.
bool mentionsARoot(const QString &text) {
    return text.contains(QLatin1String("XML_DIZ_INFO")) ||
           text.contains(QLatin1String("<component"));
}

FactsFileError xmlError(const QXmlStreamReader &reader, const XmlInput::Text &text,
                        const QString &fileName) {
    return FactsFileError::badXml(fileName, reader.lineNumber(), reader.columnNumber(),
                                  text.restored(reader.errorString()));
}

bool isFreeAnotherLine(const Facts &facts, int key) {
    const QString category = facts.category(key).trimmed();
    return facts.text(key).trimmed().isEmpty() &&
           (category.isEmpty() || category == QLatin1String("???"));
}

} // namespace

FactsFileError FactsFileError::notFactsFile(const QString &fileName) {
    return FactsFileError(tr("'%1' is neither a PAD nor an AppStream file").arg(fileName));
}

FactsFileError FactsFileError::badXml(const QString &fileName, qint64 line, qint64 column,
                                      const QString &error) {
    return FactsFileError(
        tr("'%1', line %2, column %3: %4").arg(fileName).arg(line).arg(column).arg(error));
}

FactsFileError FactsFileError::tooLarge(const QString &fileName) {
    return FactsFileError(tr("'%1' is larger than %2 MB, too large for a PAD or AppStream file")
                              .arg(fileName)
                              .arg(MaxFactsFileBytes / (1024 * 1024)));
}

FactsFileError FactsFileError::unknownEncoding(const QString &fileName, const QString &encoding) {
    return FactsFileError(
        tr("'%1' is written in the encoding '%2', which cannot be read").arg(fileName, encoding));
}

FactsFileError FactsFileError::tooMuchEntityText(const QString &fileName) {
    return FactsFileError(
        tr("'%1' defines entities that expand to more text than a PAD or AppStream file holds")
            .arg(fileName));
}

ImportedFacts readFactsFile(const QString &fileName) {
    QFile file;
    if (!TextFile::openRegularFile(file, fileName))
        throw FileOpenError(fileName);
    if (file.size() > MaxFactsFileBytes)
        throw FactsFileError::tooLarge(fileName);
    // Never more than the limit is read, also from a file that grows meanwhile.
    const QByteArray bytes = file.read(MaxFactsFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileOpenError(fileName);
    return readFacts(bytes, fileName);
}

ImportedFacts readFacts(const QByteArray &bytes, const QString &fileNameForMessages) {
    const QString &fileName = fileNameForMessages;
    const XmlInput::Text text = XmlInput::prepare(bytes, fileName);
    QXmlStreamReader reader(text.text);
    XmlInput::setUp(reader);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    if (!reader.isStartElement()) {
        if (!reader.hasError() || !mentionsARoot(text.text))
            throw FactsFileError::notFactsFile(fileName);
        throw xmlError(reader, text, fileName);
    }

    ImportedFacts facts;
    if (reader.name() == QLatin1String("XML_DIZ_INFO"))
        facts = Readers::readPad(reader, text);
    else if (reader.name() == QLatin1String("component"))
        facts = Readers::readAppStream(reader, text);
    else
        throw FactsFileError::notFactsFile(fileName);

    // The whole document is checked before anything is used.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        throw xmlError(reader, text, fileName);
    facts.warnings = text.warnings + facts.warnings;
    return facts;
}

AppliedImport applyImport(const ImportedFacts &imported, Facts &facts) {
    AppliedImport applied;
    for (auto it = imported.lines.constBegin(); it != imported.lines.constEnd(); ++it) {
        if (it.value().isEmpty())
            continue;
        facts.setText(it.key(), it.value());
        applied.filledKeys << it.key();
    }
    const int firstAnother = FieldCatalogue::page(6).firstKey;
    const int lastAnother1 = firstAnother + FieldCatalogue::page(6).rows - 1;
    for (const ExtraFact &extra : imported.extras) {
        if (extra.value.isEmpty())
            continue;
        int target = 0;
        for (int key = firstAnother; key <= FieldCatalogue::LineCount && !target; ++key)
            if (facts.category(key).trimmed().compare(extra.name, Qt::CaseInsensitive) == 0)
                target = key;
        if (!target) {
            for (int key = firstAnother; key <= lastAnother1 && !target; ++key)
                if (isFreeAnotherLine(facts, key))
                    target = key;
            if (!target) {
                applied.unplaced << extra.name;
                continue;
            }
            facts.setCategory(target, extra.name);
            applied.categoryKeys << target;
        }
        facts.setText(target, extra.value);
        applied.filledKeys << target;
    }
    std::sort(applied.filledKeys.begin(), applied.filledKeys.end());
    applied.filledKeys.erase(std::unique(applied.filledKeys.begin(), applied.filledKeys.end()),
                             applied.filledKeys.end());
    std::sort(applied.categoryKeys.begin(), applied.categoryKeys.end());
    return applied;
}

QString importSummary(const QString &fileName, const ImportedFacts &imported,
                      const AppliedImport &applied) {
    QStringList lines;
    lines << tr("Lines filled from '%1': %2.").arg(fileName).arg(applied.filledCount());
    lines << imported.warnings;
    if (!applied.unplaced.isEmpty())
        lines << tr("No free line on page \"Another [1]\" was left for: %1.")
                     .arg(applied.unplaced.join(QLatin1String(", ")));
    return lines.join(QLatin1Char('\n'));
}

} // namespace velmora
