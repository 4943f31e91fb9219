#include "cli/FactsFiles.h"

#include "document/ImportFacts.h"

#include "interchange/FactsImport.h"
#include "storage/CategoryFile.h"
#include "storage/FileNoEx.h"
#include "storage/FormFile.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora::FactsFiles {

namespace {

using ReadFunction = Facts (*)(const QString &fileName, QStringList *warnings,
                               const QString &categoryFile);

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

QString missingCategoriesWarning(const QString &fileName) {
    const QString what =
        TextFile::isStandardStream(fileName)
            ? QCoreApplication::translate("velmora::FactsFiles", "the form on standard input")
            : QCoreApplication::translate("velmora::FactsFiles", "%1, read without %2,")
                  .arg(fileName, QFileInfo(categoryFileName(fileName)).fileName());
    return QCoreApplication::translate(
               "velmora::FactsFiles",
               "%1 comes without its categories, so its lines of pages \"Another\" are read "
               "without their names, and the PAD elements they hold (City_Town, "
               "Program_Release_Status, ...) are not read; give the category file with "
               "--categories FILE.")
        .arg(what);
}

Facts readForm(const QString &fileName, QStringList *warnings, const QString &categoryFile) {
    const CellStore form = FormFile::readForm(fileName);
    if (const QString shortForm = FormFile::shortFormWarning(fileName, form.rowCount());
        warnings && !shortForm.isEmpty())
        *warnings << shortForm;
    QStringList categories;
    if (!categoryFile.isEmpty()) {
        categories = CategoryFile::load(categoryFile);
    } else if (!TextFile::isStandardStream(fileName) &&
               QFileInfo(categoryFileName(fileName)).isFile()) {
        categories = CategoryFile::load(categoryFileName(fileName));
    } else {
        // No category file beside it (standard input, a pipe, a form copied alone): said once,
        // when a line of pages "Another" has a text whose name is lost.
        categories = CategoryFile::read(QByteArray());
        const Facts facts = Facts::fromForm(form, categories);
        bool named = false;
        for (int key = FieldCatalogue::FirstEditableKey; key <= FieldCatalogue::LineCount; ++key)
            named = named || !facts.text(key).trimmed().isEmpty();
        if (warnings && named)
            *warnings << missingCategoriesWarning(fileName);
    }
    return Facts::fromForm(form, categories);
}

AppliedImport importInto(const QString &fileName, Facts &facts, QStringList *warnings) {
    return UseCases::importInto(fileName, facts, warnings);
}

Facts readInterchange(const QString &fileName, QStringList *warnings, const QString &) {
    // Into the facts of a new form, as "Import Facts ..." right after New File.
    Facts facts = Facts::defaults();
    importInto(fileName, facts, warnings);
    return facts;
}

Facts read(const QString &fileName, QStringList *warnings, const QString &categoryFile) {
    return readerFor(fileName)(fileName, warnings, categoryFile);
}

QStringList filesRead(const QString &fileName, const QString &categoryFile) {
    QStringList files{fileName};
    if (!categoryFile.isEmpty())
        files << categoryFile;
    else if (!TextFile::isStandardStream(fileName) && readerFor(fileName) == &readForm)
        files << categoryFileName(fileName);
    return files;
}

} // namespace velmora::FactsFiles
