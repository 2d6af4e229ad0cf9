// Peer benchmark: libnest2d (as packaged by Debian) on the strip-packing instances.
// libnest2d packs into fixed bins, so the strip is searched for: a first run into a bin
// long enough for everything, then runs into ever shorter bins until the time is up.

#include <libnest2d/libnest2d.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/nesting/BenchInstance.h"
#include "bench/nesting/BenchOptions.h"
#include "bench/nesting/LayoutCheck.h"

namespace {

using namespace nestbench;
using Clock = std::chrono::steady_clock;

// libnest2d's coordinates: integers, here micrometres (1000 per millimetre).
constexpr double kUnits = 1000.0;

struct Copy {
    int part;
    int copy;
};

struct Attempt {
    std::vector<BenchPlacement> placements;
    double length = 0;  // used length, millimetres
};

// libnest2d's own no-fit polygons are right for convex shapes only (it leaves the others
// to a specialisation its users supply), so each part goes in as its convex hull. The
// hull shares the outline's frame, so the placement found for it places the outline.
libnest2d::Item ToItem(const BenchRing& outline) {
    ClipperLib::Path path;
    for (const BenchPoint& p : outline)
        path.emplace_back(std::llround(p.x * kUnits), std::llround(p.y * kUnits));
    path.push_back(path.front());
    path = libnest2d::shapelike::convexHull(path);
    if (ClipperLib::Orientation(path))
        std::reverse(path.begin(), path.end());  // wants clockwise
    if (path.front() != path.back())
        path.push_back(path.front());  // and closed
    return libnest2d::Item(path);
}

std::vector<libnest2d::Radians> Rotations(const BenchInstance& instance) {
    int mode = 2;
    for (const BenchPart& part : instance.parts)
        mode = std::min(mode, part.rotation);
    const double pi = libnest2d::Pi;
    if (mode == 0)
        return {0.0};
    if (mode == 1)
        return {0.0, pi};
    return {0.0, pi / 2, pi, 3 * pi / 2};
}

// One libnest2d run into a bin of the given length. Nothing when not all copies fit in
// the one bin or the run was stopped.
std::optional<Attempt> NestInto(const BenchInstance& instance, const std::vector<Copy>& copies, double length,
                                unsigned threads, const libnest2d::StopCondition& stop, std::string& error) {
    std::vector<libnest2d::Item> items;
    for (const Copy& copy : copies)
        items.push_back(ToItem(instance.parts[copy.part].outline));

    using Placer = libnest2d::NfpPlacer;
    using Alignment = Placer::Config::Alignment;
    libnest2d::NestConfig<Placer, libnest2d::FirstFitSelection> config;
    config.placer_config.rotations = Rotations(instance);
    config.placer_config.alignment = Alignment::BOTTOM_LEFT;
    config.placer_config.starting_point = Alignment::BOTTOM_LEFT;
    config.placer_config.parallel = threads > 1;
    // Strip packing: leftmost first, then lowest, and never taller than the strip (the
    // placer itself only compares the pile's size with the bin's once it has chosen).
    // The pile's box is taken before each placement; candidates are scored in parallel
    // but only read it.
    const double norm = length * kUnits;
    const double height = instance.height * kUnits;
    auto pile = std::make_shared<libnest2d::Box>();
    auto pileEmpty = std::make_shared<bool>(true);
    config.placer_config.before_packing =
        [pile, pileEmpty](const libnest2d::nfp::Shapes<libnest2d::PolygonImpl>& merged, const auto&, const auto&) {
            *pileEmpty = merged.empty();
            if (!merged.empty())
                *pile = libnest2d::shapelike::boundingBox(merged);
        };
    config.placer_config.object_function = [norm, height, pile, pileEmpty](const libnest2d::Item& item) {
        const libnest2d::Box box = item.boundingBox();
        if (*pileEmpty)
            return (box.maxCorner().X + 0.05 * box.maxCorner().Y) / norm;
        const double left = std::min(pile->minCorner().X, box.minCorner().X);
        const double right = std::max(pile->maxCorner().X, box.maxCorner().X);
        const double bottom = std::min(pile->minCorner().Y, box.minCorner().Y);
        const double top = std::max(pile->maxCorner().Y, box.maxCorner().Y);
        double score = (right - left + 0.1 * (box.maxCorner().X - left) + 0.05 * (box.maxCorner().Y - bottom)) / norm;
        if (top - bottom > height)
            score += 1 + (top - bottom - height) / norm;
        return score;
    };

    const libnest2d::Box bin({0, 0}, {std::llround(length * kUnits), std::llround(instance.height * kUnits)});
    size_t bins = 0;
    try {
        libnest2d::NestControl control(stop);
        bins = libnest2d::nest(items, bin, 0, config, control);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    if (bins != 1 || stop())
        return std::nullopt;

    Attempt attempt;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].binId() != 0)
            return std::nullopt;
        BenchPlacement placement;
        placement.part = copies[i].part;
        placement.copy = copies[i].copy;
        placement.placed = true;
        placement.x = items[i].translation().X / kUnits;
        placement.y = items[i].translation().Y / kUnits;
        placement.angle = static_cast<double>(items[i].rotation());
        attempt.placements.push_back(placement);
        attempt.length = std::max(attempt.length, items[i].boundingBox().maxCorner().X / kUnits);
    }
    return attempt;
}

std::string RunInstance(const BenchInstance& instance, const BenchOptions& options) {
    std::vector<Copy> copies;
    for (size_t p = 0; p < instance.parts.size(); ++p)
        for (int c = 0; c < instance.parts[p].quantity; ++c)
            copies.push_back({static_cast<int>(p), c});

    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    const libnest2d::StopCondition never = [] { return false; };
    const libnest2d::StopCondition timeUp = [deadline] { return Clock::now() >= deadline; };

    // The first run is never stopped, so there is always a layout to report.
    std::string error;
    std::optional<Attempt> best = NestInto(instance, copies, SideBySideLength(instance), options.threads, never, error);
    double step = 0.05;
    while (best && Clock::now() < deadline && step > 0.0005) {
        std::optional<Attempt> shorter =
            NestInto(instance, copies, best->length * (1 - step), options.threads, timeUp, error);
        if (shorter && shorter->length < best->length)
            best = std::move(shorter);
        else
            step /= 2;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!error.empty())
        std::cerr << instance.name << ": libnest2d: " << error << "\n";
    if (!best)
        return ResultLine(instance.name, 0, 0, seconds, "no layout: " + (error.empty() ? "did not fit" : error));

    const LayoutReport report = CheckLayout(instance, best->placements);
    for (const std::string& problem : report.problems)
        std::cerr << instance.name << ": " << problem << "\n";
    return ResultLine(instance.name, report.length, report.density, seconds, report.Summary());
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<BenchOptions> options = ParseBenchOptions(argc, argv, error);
    if (!options) {
        std::cerr << "nest2d_bench: " << error
                  << "\nusage: nest2d_bench [--short | --full | --time SECONDS] [--threads N] INSTANCE.json ...\n";
        return 2;
    }
    for (const std::string& file : options->files) {
        const std::optional<BenchInstance> instance = ReadBenchInstance(file, error);
        if (!instance) {
            std::cerr << "nest2d_bench: " << error << "\n";
            return 1;
        }
        std::cout << RunInstance(ScaledToHeight(*instance, kRollHeightMm), *options) << std::endl;
    }
    return 0;
}
