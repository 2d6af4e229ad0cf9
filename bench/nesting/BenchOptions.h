#pragma once
// Command line shared by the benchmark programs:
//   PROGRAM [--short | --full | --time SECONDS] [--threads N] [--mode3] INSTANCE.json ...

#include <optional>
#include <string>
#include <vector>

namespace nestbench {

struct BenchOptions {
    double seconds = 30;  // time limit per instance
    unsigned threads = 4;
    // Parts that may take the quarter turns are first turned to their minimum bounding
    // rectangle (the engine's rotation mode 3, the nesting dialog's choice).
    bool minimumRectangle = false;
    std::vector<std::string> files;
};

constexpr double kShortSeconds = 2;
constexpr double kFullSeconds = 30;

// Returns nothing and says why in error when the arguments are not understood.
std::optional<BenchOptions> ParseBenchOptions(int argc, char** argv, std::string& error);

// One tab-separated result line: instance, length, density, seconds, check.
std::string ResultLine(const std::string& instance, double length, double density, double seconds,
                       const std::string& check);

}  // namespace nestbench
