// Feeds any bytes to the facts reader, seeded with PAD files: it refuses them with a message or
// gives facts whose PAD file reads back to the same facts after one round.

#include "FactsRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (const auto imported = velmora::fuzz::readOrRefuse(data, size))
        velmora::fuzz::checkImported(*imported);
    return 0;
}
