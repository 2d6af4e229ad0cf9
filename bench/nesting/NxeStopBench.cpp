// How long the engine takes to end a large run after nx_stop: the time from nx_stop until
// nx_closed answers true, on three large jobs of squares, each stopped after running a while.
// Through the six exports loaded by name, like nxe_bench; the engine's own lines go to
// standard error, one tab-separated line per job to standard output:
//   job, runs, median ms, largest ms, smallest ms.
//
//   nxe_stop_bench [--short | --full | --repeat N] [--threads N] [--engine LIBRARY]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/nesting/NxeLibrary.h"
#include "nesting-engine/nxe.h"

namespace {

using namespace nestbench;
using Clock = std::chrono::steady_clock;

struct StopJob {
    const char* name;
    int types;
    int copies;
    double runSeconds;  // before nx_stop
};

// The engine's robustness test runs the same jobs and bounds their stop loosely.
constexpr StopJob kJobs[] = {
    {"10000 copies of one square", 1, 10000, 2.0},
    {"100 types x 100 copies", 100, 100, 2.0},
    {"2000 types, stopped in preprocessing", 2000, 1, 1.0},
};

// How long a stopped run may take before the benchmark gives up on it.
constexpr double kGiveUpSeconds = 120.0;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Squares of 20 mm on a roll 1520 mm wide and 100 m long with 5 mm margins, gap 0.
struct Job {
    nx_strip_with_hole sheet;
    std::vector<std::unique_ptr<nx_part>> owned;
    std::vector<nx_part*> parts;

    explicit Job(const StopJob& job) {
        sheet.set_size(1520, 100000);
        sheet.set_margins(5, 5, 5, 5);
        for (int id = 0; id < job.types; ++id) {
            auto part = std::make_unique<nx_part>();
            part->id = id;
            part->quantity = job.copies;
            part->rotation = 2;
            part->outline = new nx_contour{{{0, 0}, {20, 0}, {20, 20}, {0, 20}}};
            parts.push_back(part.get());
            owned.push_back(std::move(part));
        }
    }
};

// Seconds from nx_stop to nx_closed; nothing when nx_init refused or the run did not end.
std::optional<double> StopOnce(const NxeLibrary& engine, const StopJob& stopJob, unsigned threads, bool& stuck) {
    Job job(stopJob);
    if (engine.init(&job.sheet, 0, &job.parts, 0.0) != NX_INIT_OK)
        return std::nullopt;
    engine.run(600, 600, threads);
    const Clock::time_point started = Clock::now();
    while (Since(started) < stopJob.runSeconds && !engine.closed())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const Clock::time_point stopped = Clock::now();
    engine.stop();
    while (!engine.closed() && Since(stopped) < kGiveUpSeconds)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double seconds = Since(stopped);
    if (!engine.closed()) {
        stuck = true;
        return std::nullopt;
    }
    engine.free();
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    std::string engineFile = NXE_LIBRARY;
    int repeat = 5;
    unsigned threads = 4;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--short") {
            repeat = 1;
        } else if (arg == "--full") {
            repeat = 5;
        } else if ((arg == "--repeat" || arg == "--threads" || arg == "--engine") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--engine") {
                engineFile = value;
                continue;
            }
            const int number = std::atoi(value.c_str());
            if (number < 1 || std::to_string(number) != value) {
                std::cerr << "nxe_stop_bench: " << arg << " needs a positive whole number\n";
                return 2;
            }
            if (arg == "--repeat")
                repeat = number;
            else
                threads = static_cast<unsigned>(number);
        } else {
            std::cerr << "usage: nxe_stop_bench [--short | --full | --repeat N] [--threads N] [--engine LIBRARY]\n";
            return 2;
        }
    }
    FILE* results = KeepResultsStream();
    if (!results) {
        std::cerr << "nxe_stop_bench: cannot keep standard output\n";
        return 1;
    }
    std::string error;
    const std::optional<NxeLibrary> engine = LoadNxeLibrary(engineFile, error);
    if (!engine) {
        std::cerr << "nxe_stop_bench: cannot load the engine " << engineFile << ": " << error << "\n";
        return 1;
    }
    for (const StopJob& job : kJobs) {
        std::vector<double> times;
        for (int k = 0; k < repeat; ++k) {
            bool stuck = false;
            const std::optional<double> seconds = StopOnce(*engine, job, threads, stuck);
            if (stuck) {
                std::fprintf(results, "%s\tFAIL the run did not end %.0f s after nx_stop\n", job.name, kGiveUpSeconds);
                std::fflush(results);
                std::_Exit(1);  // a live run thread would be torn down at exit
            }
            if (!seconds) {
                std::fprintf(results, "%s\tFAIL nx_init refused the job\n", job.name);
                std::fflush(results);
                return 1;
            }
            times.push_back(*seconds * 1000.0);
        }
        std::sort(times.begin(), times.end());
        std::fprintf(results, "%s\t%d\t%.0f\t%.0f\t%.0f\n", job.name, repeat, times[times.size() / 2], times.back(),
                     times.front());
        std::fflush(results);
    }
    return 0;
}
