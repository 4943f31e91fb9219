#include "cli/FactsFiles.h"

#include "interchange/FactsImport.h"
#include "storage/CategoryFile.h"
#include "storage/FileNoEx.h"
#include "storage/FormFile.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora::FactsFiles {

namespace {

using ReadFunction = Facts (*)(const QString &fileName, QStringList *warnings);

struct Reader {
    const char *suffix; // lower case, without the dot
    ReadFunction read;
};

// One row per kind of facts file.
constexpr Reader readers[] = {
    {"frm", &FactsFiles::readForm},
    {"xml", &FactsFiles::readInterchange},
};

// Standard input is XML when its first text, after a byte-order mark and blanks, is a '<' (a form
// starts with a quote or a key), or when it is UTF-16 or UTF-32, which forms never are.
bool startsAsXml(const QByteArray &head) {
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") ||
        (head.size() >= 2 && (head.at(0) == '\0' || head.at(1) == '\0')))
        return true;
    qsizetype i = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < head.size() && (head.at(i) == ' ' || head.at(i) == '\t' || head.at(i) == '\r' ||
                               head.at(i) == '\n'))
        ++i;
    return i < head.size() && head.at(i) == '<';
}

ReadFunction readerFor(const QString &fileName) {
    if (TextFile::isStandardStream(fileName))
        return startsAsXml(TextFile::readStandardInput(256)) ? &readInterchange : &readForm;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const Reader &reader : readers) {
        if (suffix == QLatin1String(reader.suffix))
            return reader.read;
    }
    // A pipe without a suffix of its own (/dev/stdin, /dev/fd/63) says what it is as "-" does.
    if (TextFile::StreamInputs::allowed() && TextFile::isStreamInput(fileName))
        return startsAsXml(TextFile::readFile(fileName, 256)) ? &readInterchange : &readForm;
    return &readForm;
}

} // namespace

Facts readForm(const QString &fileName, QStringList *) {
    const CellStore form = FormFile::readForm(fileName);
    // Standard input has no category file beside it.
    const QStringList categories = TextFile::isStandardStream(fileName)
                                       ? CategoryFile::read(QByteArray())
                                       : CategoryFile::load(categoryFileName(fileName));
    return Facts::fromForm(form, categories);
}

AppliedImport importInto(const QString &fileName, Facts &facts, QStringList *warnings) {
    // Read here rather than by readFactsFile, so that standard input reads as a file does and a
    // failure keeps its reason; never more than the reader's limit is read.
    const QByteArray bytes = TextFile::readFile(fileName, MaxFactsFileBytes + 1);
    const ImportedFacts imported = readFacts(bytes, fileName);
    const AppliedImport applied = applyImport(imported, facts);
    if (warnings) {
        *warnings << imported.warnings;
        if (!applied.unplaced.isEmpty())
            *warnings << fileName + QStringLiteral(": ") +
                             QCoreApplication::translate(
                                 "velmora::FactsImport",
                                 "No free line on page \"Another [1]\" was left for: %1.")
                                 .arg(applied.unplaced.join(QLatin1String(", ")));
    }
    return applied;
}

Facts readInterchange(const QString &fileName, QStringList *warnings) {
    // Into the facts of a new form, as "Import Facts ..." right after New File.
    Facts facts = Facts::defaults();
    importInto(fileName, facts, warnings);
    return facts;
}

Facts read(const QString &fileName, QStringList *warnings) {
    return readerFor(fileName)(fileName, warnings);
}

QStringList filesRead(const QString &fileName) {
    if (!TextFile::isStandardStream(fileName) && readerFor(fileName) == &readForm)
        return {fileName, categoryFileName(fileName)};
    return {fileName};
}

} // namespace velmora::FactsFiles
