// Feeds the bytes to every reader of a web-service answer. A reader must take any text
// without throwing or reading out of bounds.
#include "service/LoginAnswers.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadServiceAnswer(text);
    ReadLoginAnswer(text);
    ReadRefreshTokenAnswer(text);
    ReadLoginOutAnswer(text);
    return 0;
}
