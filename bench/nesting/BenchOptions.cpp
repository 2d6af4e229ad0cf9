/*
 * Turns the command line of the benchmark programs into BenchOptions and formats their result
 * lines. Arguments are taken from left to right, so among --short, --full and --time the last one
 * wins, and whatever does not start with a dash is an instance file.
 */
#include "bench/nesting/BenchOptions.h"

#include <cstdio>
#include <cstdlib>

namespace nestbench {

std::optional<BenchOptions> ParseBenchOptions(int argc, char** argv, std::string& error) {
    BenchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as a number and moves i past it, so the loop does not see it
        // again as a file. The whole text must be numeric: "a.json" stops at its first letter and
        // is refused. Writing the test as !(number > 0) turns NaN away too.
        auto value = [&]() -> std::optional<double> {
            if (i + 1 >= argc)
                return std::nullopt;
            char* end = nullptr;
            const double number = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(number > 0))
                return std::nullopt;
            return number;
        };
        if (arg == "--short") {
            options.seconds = kShortSeconds;
        } else if (arg == "--full") {
            options.seconds = kFullSeconds;
        } else if (arg == "--time") {
            const std::optional<double> seconds = value();
            if (!seconds) {
                error = "--time needs a positive number of seconds";
                return std::nullopt;
            }
            options.seconds = *seconds;
        } else if (arg == "--threads") {
            const std::optional<double> threads = value();
            // The cast drops the fraction, so 2.5 is compared with 2 and refused.
            if (!threads || *threads != static_cast<unsigned>(*threads)) {
                error = "--threads needs a positive whole number";
                return std::nullopt;
            }
            options.threads = static_cast<unsigned>(*threads);
        } else if (arg == "--mode3") {
            options.minimumRectangle = true;
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.files.empty()) {
        error = "no instance files given";
        return std::nullopt;
    }
    return options;
}

std::string ResultLine(const std::string& instance, double length, double density, double seconds,
                       const std::string& check) {
    char numbers[96];
    // Density comes in as a fraction and is printed as percent: 0.86361 becomes 86.36.
    std::snprintf(numbers, sizeof numbers, "\t%.1f\t%.2f\t%.1f\t", length, density * 100, seconds);
    return instance + numbers + check;
}

}  // namespace nestbench
