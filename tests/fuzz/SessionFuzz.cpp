// A session text from the fuzz bytes, parsed into steps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/SessionPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ardenix::SessionStep> steps;
    std::string error;
    ardenix::ParseSession(std::string(reinterpret_cast<const char*>(data), size), steps, error);
    return 0;
}
