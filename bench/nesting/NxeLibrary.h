#pragma once
// The engine's exports, loaded by name from the shared library as the main program imports them.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "nesting-engine/nxe.h"

namespace nestbench {

struct NxeLibrary {
    int (*init)(nx_strip_with_hole*, int, std::vector<nx_part*>*, double) = nullptr;
    bool (*run)(double, double, unsigned) = nullptr;
    bool (*query)(nx_result*, bool) = nullptr;
    void (*stop)() = nullptr;
    bool (*closed)() = nullptr;
    void (*free)() = nullptr;
    int (*error)() = nullptr;
};

// Nothing, with the reason in error, when the library or one of the seven does not load. The
// library stays loaded for the rest of the process.
std::optional<NxeLibrary> LoadNxeLibrary(const std::string& path, std::string& error);

// Sends the engine's progress lines (standard output) to standard error and returns a stream
// on the real standard output for the results; null when that cannot be kept.
FILE* KeepResultsStream();

}  // namespace nestbench
