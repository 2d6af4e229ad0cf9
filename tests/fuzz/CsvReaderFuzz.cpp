// Comma-separated text read row by row, as the imports read it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "foundation/formats/CsvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    for (CsvIterator row(stream); row != CsvIterator(); ++row) {
        for (size_t field = 0; field <= row->Size(); ++field)
            (void)(*row)[field];  // the last: past the end
    }
    return 0;
}
