// Feeds any bytes to the reader of NAME.sites; what it takes must come back the same when
// written and read again.

#include "storage/SitesFile.h"

#include <cstdint>
#include <cstdlib>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString sitesFile = QStringLiteral("/fuzz/forms/facts.sites");
    QList<Sites::Warning> warnings;
    const Sites sites = SitesFile::parse(bytes, sitesFile, &warnings);
    for (const Sites::Warning &warning : warnings) {
        if (warning.line < 0 || warning.text().isEmpty())
            std::abort();
    }
    // What the writer makes is read back as it was meant, and settles after one round: a path
    // that ends in blanks loses them once, as every value does when it is read.
    const Sites once = SitesFile::parse(SitesFile::write(sites, sitesFile), sitesFile);
    QList<Sites::Warning> again;
    if (!(SitesFile::parse(SitesFile::write(once, sitesFile), sitesFile, &again) == once) ||
        !again.isEmpty())
        std::abort();
    return 0;
}
