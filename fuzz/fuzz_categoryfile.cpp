// Feeds any bytes to the category file reader; it always gives 24 texts.

#include "storage/CategoryFile.h"

#include <cstdint>
#include <cstdlib>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (CategoryFile::read(bytes).size() != CategoryFile::Count)
        std::abort();
    return 0;
}
