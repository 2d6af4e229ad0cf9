// Triangulation of pattern-piece outlines with holes, from 100 to 100,000 points,
// to show how the cost grows with the outline size.
#include "geometry/PolygonTriangulator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Outline {
    std::vector<double> points;  // outer ring first, then the holes
    int outerCount = 0;
    std::vector<int> holeSizes;
};

// A wavy star of `total` points in all: the outer ring takes 80 percent, the rest
// go to 8-point holes on a grid inside it.
Outline MakeOutline(int total) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> wobble(-0.02, 0.02);
    Outline o;
    const int holes = std::max(1, total / 5 / 8);
    o.outerCount = total - 8 * holes;
    for (int i = 0; i < o.outerCount; ++i) {
        const double a = -2.0 * M_PI * i / o.outerCount;  // clockwise
        const double r = 10000.0 * (1.0 + 0.1 * std::sin(7.0 * a) + wobble(rng));
        o.points.insert(o.points.end(), {r * std::cos(a), r * std::sin(a), 0.0});
    }
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holes))));
    const double pitch = 10000.0 / side;
    for (int h = 0; h < holes; ++h) {
        const double cx = -5000.0 + pitch * (h % side + 0.5), cy = -5000.0 + pitch * (h / side + 0.5);
        const double r = pitch * 0.3;
        for (int i = 0; i < 8; ++i) {
            const double a = 2.0 * M_PI * i / 8 + 0.1;
            o.points.insert(o.points.end(), {cx + r * std::cos(a), cy + r * std::sin(a), 0.0});
        }
        o.holeSizes.push_back(8);
    }
    return o;
}

void BM_TriangulateWithHoles(benchmark::State& state) {
    const Outline outline = MakeOutline(static_cast<int>(state.range(0)));
    const double normal[3] = {0.0, 0.0, 1.0};
    for (auto _ : state) {
        PolygonTriangulator triangulator;
        triangulator.TriangulateWithHoles(outline.outerCount, outline.points.data(), normal,
                                          static_cast<int>(outline.holeSizes.size()), outline.holeSizes.data(), 1e-4);
        benchmark::DoNotOptimize(triangulator.triangleIndices);
    }
    state.counters["points"] = static_cast<double>(outline.points.size() / 3);
    state.counters["holes"] = static_cast<double>(outline.holeSizes.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TriangulateWithHoles)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
