// Benchmark of the nesting engine `nxe` on the strip-packing instances, through its six
// exported functions, loaded by name from the shared library as the main program does.
// The engine writes its progress lines to standard output; they are sent to standard
// error here so that standard output carries only the result lines.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/nesting/BenchInstance.h"
#include "bench/nesting/BenchOptions.h"
#include "bench/nesting/LayoutCheck.h"
#include "bench/nesting/NxeLibrary.h"
#include "nesting-engine/nxe.h"

namespace {

using namespace nestbench;
using Clock = std::chrono::steady_clock;

using Engine = NxeLibrary;

// The job builder hands the engine parts centred on their bounding box.
BenchInstance Centred(const BenchInstance& instance) {
    BenchInstance centred = instance;
    for (BenchPart& part : centred.parts) {
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (const BenchPoint& p : part.outline) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        auto centre = [&](BenchRing& ring) {
            for (BenchPoint& p : ring) {
                p.x -= (minX + maxX) / 2;
                p.y -= (minY + maxY) / 2;
            }
        };
        centre(part.outline);
        for (BenchRing& hole : part.holes)
            centre(hole);
    }
    return centred;
}

// The engine's largest coordinate (mm): a longer sheet is refused.
constexpr double kLongestSheet = 100000.0;

// A sheet long enough for every copy side by side, with room to spare, within the engine's range.
double SheetLength(const BenchInstance& instance) {
    return std::min(SideBySideLength(instance) * 1.1, kLongestSheet);
}

struct Job {
    std::unique_ptr<nx_strip_with_hole> sheet = std::make_unique<nx_strip_with_hole>();
    std::vector<std::unique_ptr<nx_part>> owned;
    std::vector<nx_part*> parts;  // what nx_init reads; owned holds them
};

// Rotation mode of the engine's records: 3 for the quarter turns after the turn to the
// minimum bounding rectangle.
constexpr int kQuarterTurns = 2;
constexpr int kMinimumRectangle = 3;

nx_contour* Contour(const BenchRing& ring) {
    auto* contour = new nx_contour;
    for (const BenchPoint& p : ring)
        contour->points.emplace_back(p.x, p.y);
    return contour;
}

Job BuildJob(const BenchInstance& instance, bool minimumRectangle) {
    Job job;
    job.sheet->set_size(instance.height, SheetLength(instance));
    for (const BenchRing& defect : instance.defects)
        job.sheet->add_defect(Contour(defect));
    for (const BenchPart& benchPart : instance.parts) {
        auto part = std::make_unique<nx_part>();
        part->id = benchPart.id;
        part->quantity = benchPart.quantity;
        part->rotation =
            minimumRectangle && benchPart.rotation == kQuarterTurns ? kMinimumRectangle : benchPart.rotation;
        part->outline = Contour(benchPart.outline);  // owned by the part
        for (const BenchRing& hole : benchPart.holes)
            part->holes.push_back(Contour(hole));
        job.parts.push_back(part.get());
        job.owned.push_back(std::move(part));
    }
    return job;
}

// The checker's placement of a copy from the engine's, as the main program applies it: the
// outline turned about its own origin (then mirrored), moved so that the centre of the
// turned outline's bounding box lands on the engine's point.
BenchPlacement AsPlacedByTheProgram(const BenchPart& part, int partIndex, const nx_placement& placed) {
    BenchPlacement placement{
        partIndex, static_cast<int>(placed.id & 0xffff), placed.slot != -1, 0, 0, placed.angle, placed.mirrored != 0};
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const BenchPoint& p : PlacedRing(part.outline, placement)) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    placement.x = placed.x - (minX + maxX) / 2;
    placement.y = placed.y - (minY + maxY) / 2;
    return placement;
}

// How long the run may take to end after nx_stop before the benchmark gives up on it.
constexpr double kStopGraceSeconds = 30;

// stuck is set when the run did not end after nx_stop; the engine cannot be freed then.
std::string RunInstance(const Engine& engine, const BenchInstance& original, const BenchOptions& options, bool& stuck) {
    const BenchInstance instance = Centred(original);
    std::map<int, int> partIndex;  // part id -> index
    for (size_t i = 0; i < instance.parts.size(); ++i)
        partIndex[instance.parts[i].id] = static_cast<int>(i);

    Job job = BuildJob(instance, options.minimumRectangle);
    const Clock::time_point start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    const int initResult = engine.init(job.sheet.get(), 0, &job.parts, 0.0);
    if (initResult != 0)
        return ResultLine(instance.name, 0, 0, elapsed(), "no layout: nx_init gave " + std::to_string(initResult));
    job = Job();  // the engine keeps no pointer into the job

    std::vector<nx_placement> placements(instance.CopyCount() + 1);
    nx_result result{};
    result.placements = placements.data();
    result.capacity = static_cast<int32_t>(placements.size());
    result.value = -1;
    engine.run(options.seconds, options.seconds, options.threads);
    auto placedCount = [&] {
        int placed = 0;
        for (int i = 0; i < result.count; ++i)
            placed += placements[static_cast<size_t>(i)].slot != -1 ? 1 : 0;
        return placed;
    };
    double wholeAt = -1;  // when a layout first placed every copy
    // Poll as the nesting dialog's timer does, only more often, so the stop is on time.
    while (!engine.closed() && elapsed() < options.seconds) {
        if (engine.query(&result, false) && wholeAt < 0 && placedCount() == instance.CopyCount())
            wholeAt = elapsed();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    engine.stop();
    const double stopped = elapsed();
    while (!engine.closed() && elapsed() < stopped + kStopGraceSeconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const double seconds = elapsed();
    if (!engine.closed()) {
        stuck = true;
        return ResultLine(instance.name, 0, 0, seconds, "FAIL the run did not end after nx_stop");
    }
    result.value = -1;  // take the best layout again, compacted
    const bool got = engine.query(&result, true);
    const int placed = got ? placedCount() : 0;
    if (got && wholeAt < 0 && placed == instance.CopyCount())
        wholeAt = seconds;
    // For the large jobs' table: copies placed, when the layout was whole, why it was not.
    std::cerr << "whole\t" << instance.name << "\t" << placed << "\t" << instance.CopyCount() << "\t"
              << (wholeAt < 0 ? std::string("-") : std::to_string(wholeAt)) << "\t" << engine.error() << "\n";
    engine.free();
    if (!got)
        return ResultLine(instance.name, 0, 0, seconds, "no layout: nx_query gave nothing");

    std::vector<BenchPlacement> benchPlacements;
    for (int i = 0; i < result.count; ++i) {
        const nx_placement& placed = placements[i];
        const auto part = partIndex.find(static_cast<int>(placed.id >> 16));
        if (part == partIndex.end())
            return ResultLine(instance.name, 0, 0, seconds, "FAIL unknown id " + std::to_string(placed.id));
        benchPlacements.push_back(AsPlacedByTheProgram(instance.parts[part->second], part->second, placed));
    }
    const LayoutReport report = CheckLayout(instance, benchPlacements);
    for (const std::string& problem : report.problems)
        std::cerr << instance.name << ": " << problem << "\n";
    return ResultLine(instance.name, report.length, report.density, seconds, report.Summary());
}

}  // namespace

int main(int argc, char** argv) {
    std::string engineFile = NXE_LIBRARY;  // the build's own engine unless --engine says otherwise
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--engine" && i + 1 < argc)
            engineFile = argv[++i];
        else
            args.push_back(argv[i]);
    }
    std::string error;
    const std::optional<BenchOptions> options = ParseBenchOptions(static_cast<int>(args.size()), args.data(), error);
    if (!options) {
        std::cerr
            << "nxe_bench: " << error
            << "\nusage: nxe_bench [--short | --full | --time SECONDS] [--threads N] [--mode3] [--engine LIBRARY] "
               "INSTANCE.json ...\n";
        return 2;
    }
    // Results go to the real standard output; the engine's own lines go to standard error.
    FILE* results = KeepResultsStream();
    if (!results) {
        std::cerr << "nxe_bench: cannot keep standard output\n";
        return 1;
    }
    const std::optional<Engine> engine = LoadNxeLibrary(engineFile, error);
    if (!engine) {
        std::cerr << "nxe_bench: cannot load the engine " << engineFile << ": " << error << "\n";
        return 1;
    }
    for (const std::string& file : options->files) {
        const std::optional<BenchInstance> instance = ReadBenchInstance(file, error);
        if (!instance) {
            std::cerr << "nxe_bench: " << error << "\n";
            return 1;
        }
        bool stuck = false;
        const std::string line = RunInstance(*engine, ScaledToHeight(*instance, kRollHeightMm), *options, stuck);
        std::fprintf(results, "%s\n", line.c_str());
        std::fflush(results);
        if (stuck) {
            std::cerr << "nxe_bench: " << instance->name << ": the run did not end; giving up\n";
            std::_Exit(1);  // a live run thread would be torn down at exit
        }
    }
    return 0;
}
