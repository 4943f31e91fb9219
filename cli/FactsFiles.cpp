#include "cli/FactsFiles.h"

#include "interchange/FactsImport.h"
#include "storage/CategoryFile.h"
#include "storage/FileNoEx.h"
#include "storage/FormFile.h"

#include <QFileInfo>

namespace velmora::FactsFiles {

namespace {

struct Reader {
    const char *suffix; // lower case, without the dot
    Facts (*read)(const QString &fileName);
};

// One row per kind of facts file.
constexpr Reader readers[] = {
    {"frm", &FactsFiles::readForm},
    {"xml", &FactsFiles::readInterchange},
};

} // namespace

Facts readForm(const QString &fileName) {
    const CellStore form = FormFile::readForm(fileName);
    return Facts::fromForm(form, CategoryFile::load(categoryFileName(fileName)));
}

Facts readInterchange(const QString &fileName) {
    // Into the facts of a new form, as "Import Facts ..." right after New File.
    Facts facts = Facts::defaults();
    applyImport(readFactsFile(fileName), facts);
    return facts;
}

Facts read(const QString &fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const Reader &reader : readers) {
        if (suffix == QLatin1String(reader.suffix))
            return reader.read(fileName);
    }
    return readForm(fileName);
}

} // namespace velmora::FactsFiles
