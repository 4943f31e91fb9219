#pragma once

// What both facts readers' fuzz targets check: any file either is refused with a message or
// gives facts whose PAD file reads back; after one such round the facts no longer change.

#include "interchange/FactsImport.h"
#include "interchange/PadExport.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace velmora::fuzz {

inline std::optional<ImportedFacts> readOrRefuse(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        return readFacts(bytes, QStringLiteral("fuzz.xml"));
    } catch (const PlatformError &e) {
        if (e.message().isEmpty())
            std::abort();
        return std::nullopt;
    }
}

// The facts of the PAD file written from these facts; our own file is never refused.
inline Facts throughPad(const Facts &facts) {
    Facts back = Facts::defaults();
    try {
        applyImport(readFacts(writePad(facts), QStringLiteral("pad.xml")), back);
    } catch (const PlatformError &) {
        std::abort();
    }
    return back;
}

inline void checkImported(const ImportedFacts &imported) {
    for (auto it = imported.lines.constBegin(); it != imported.lines.constEnd(); ++it) {
        if (it.key() < 1 || it.key() > FieldCatalogue::LineCount || it.value().isEmpty())
            std::abort();
        // Only the Description holds line breaks.
        if (it.key() != FieldCatalogue::DescriptionKey &&
            (it.value().contains(QLatin1Char('\n')) || it.value().contains(QLatin1Char('\r'))))
            std::abort();
    }
    Facts facts = Facts::defaults();
    applyImport(imported, facts);
    checkPadRules(facts);
    const Facts once = throughPad(facts);
    if (throughPad(once) != once)
        std::abort();
}

} // namespace velmora::fuzz
