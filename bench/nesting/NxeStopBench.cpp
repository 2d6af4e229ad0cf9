// How long the engine takes to end a large run after nx_stop: the time from nx_stop until
// nx_closed answers true, on three large jobs of squares. Each job runs N times, stopped after
// 1/N, 2/N .. N/N of its running time. Through the six exports loaded by name, like nxe_bench;
// the engine's own lines go to standard error, one tab-separated line per job to standard
// output: job, stops that met a live run, median ms, largest ms, smallest ms, runs that had
// ended by themselves before their stop.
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
    double runSeconds;  // before the last nx_stop
};

// The engine's robustness test runs the same jobs and checks only that the stop ends them.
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

// One stopped run: how long it ran and, when it was still running at nx_stop, how long it took
// from there to end.
struct StopResult {
    bool refused = false;
    bool stuck = false;
    bool endedFirst = false;  // the run ended by itself before nx_stop
    double stopSeconds = 0.0;
};

StopResult StopOnce(const NxeLibrary& engine, const StopJob& stopJob, double delay, unsigned threads) {
    StopResult result;
    Job job(stopJob);
    if (engine.init(&job.sheet, 0, &job.parts, 0.0) != NX_INIT_OK) {
        result.refused = true;
        return result;
    }
    engine.run(600, 600, threads);
    const Clock::time_point started = Clock::now();
    while (Since(started) < delay && !engine.closed())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    result.endedFirst = engine.closed();
    const Clock::time_point stopped = Clock::now();
    engine.stop();
    while (!engine.closed() && Since(stopped) < kGiveUpSeconds)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    result.stopSeconds = Since(stopped);
    result.stuck = !engine.closed();
    if (!result.stuck)
        engine.free();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::string engineFile = NXE_LIBRARY;
    int repeat = 5;
    unsigned threads = 4;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--short") {
            repeat = 2;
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
        int endedFirst = 0;
        for (int k = 0; k < repeat; ++k) {
            // The stops spread over the job's running time, the last one at its end.
            const double delay = job.runSeconds * double(k + 1) / double(repeat);
            const StopResult result = StopOnce(*engine, job, delay, threads);
            if (result.stuck) {
                std::fprintf(results, "%s\tFAIL the run did not end %.0f s after nx_stop\n", job.name, kGiveUpSeconds);
                std::fflush(results);
                std::_Exit(1);  // a live run thread would be torn down at exit
            }
            if (result.refused) {
                std::fprintf(results, "%s\tFAIL nx_init refused the job\n", job.name);
                std::fflush(results);
                return 1;
            }
            if (result.endedFirst)
                ++endedFirst;
            else
                times.push_back(result.stopSeconds * 1000.0);
        }
        std::sort(times.begin(), times.end());
        if (times.empty()) {
            std::fprintf(results, "%s\t0\t-\t-\t-\t%d\n", job.name, endedFirst);
        } else {
            std::fprintf(results, "%s\t%zu\t%.0f\t%.0f\t%.0f\t%d\n", job.name, times.size(), times[times.size() / 2],
                         times.back(), times.front(), endedFirst);
        }
        std::fflush(results);
    }
    return 0;
}
