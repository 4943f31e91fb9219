// Feeds any bytes to the reader of LAYOUT.site; the settings it takes must come back the same
// when written and read again, without a warning.

#include "model/SiteSettings.h"

#include <cstdint>
#include <cstdlib>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<SiteSettings::Warning> warnings;
    const SiteSettings settings = SiteSettings::parse(bytes, &warnings);
    for (const SiteSettings::Warning &warning : warnings) {
        if (warning.line < 0 || warning.text().isEmpty())
            std::abort();
    }
    const QByteArray written = settings.toBytes();
    if (settings.isEmpty() != written.isEmpty())
        std::abort();
    QList<SiteSettings::Warning> again;
    if (SiteSettings::parse(written, &again) != settings || !again.isEmpty())
        std::abort();
    return 0;
}
