#include "cutting/transport/SystemVersion.h"

namespace {
// Set by tests before the code under test runs; read on the main thread.
bool overridden = false;
std::optional<SystemVersion> overrideAnswer;
}  // namespace

std::optional<SystemVersion> QuerySystemVersion() {
    if (overridden)
        return overrideAnswer;
    return SystemVersion{10, 0, VER_PLATFORM_WIN32_NT};
}

void SetSystemVersionForTests(std::optional<SystemVersion> answer) {
    overridden = true;
    overrideAnswer = answer;
}

void ResetSystemVersion() {
    overridden = false;
    overrideAnswer.reset();
}
