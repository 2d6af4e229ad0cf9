// Point transforms of a 100,000-point polyline, on one thread and on the OpenMP team.
// Argument: the number of OpenMP threads (1 = serial).
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <functional>

#include "geometry/GeomCurve.h"

namespace {

constexpr int kPoints = 100000;

GeomCurve makePolyline() {
    std::vector<float> xyz;
    xyz.reserve(3 * kPoints);
    for (int i = 0; i < kPoints; ++i) {
        xyz.push_back(static_cast<float>(i) * 0.01f);
        xyz.push_back(static_cast<float>(std::sin(i * 0.001) * 500.0));
        xyz.push_back(0.0f);
    }
    return GeomCurve(xyz);
}

// Applies one transform to the same curve in every iteration, so its effects add up over a run;
// building the curve is not timed. The thread count is set for this run and put back afterwards,
// so it does not carry over to the next benchmark.
void runTransform(benchmark::State& state, const std::function<void(GeomCurve&)>& transform) {
    const int saved = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(0)));
    GeomCurve curve = makePolyline();
    for (auto _ : state) {
        transform(curve);
        benchmark::DoNotOptimize(curve.GetPolyLine().data());
    }
    omp_set_num_threads(saved);
    state.counters["points"] = kPoints;
    state.counters["threads"] = static_cast<double>(state.range(0));
    // Counts points, so the reported rate is in points per second.
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_TranslateVector(benchmark::State& state) {
    runTransform(state, [](GeomCurve& c) { c.Translate(Vector3D(0.5f, -0.5f, 0, 0)); });
}

void BM_TranslateMatrix(benchmark::State& state) {
    const Matrix4D m = Matrix4D::getRotateMatrix(0.5f, 0, 0, 1);
    runTransform(state, [&m](GeomCurve& c) { c.Translate(m); });
}

void BM_RotateAboutCentre(benchmark::State& state) {
    runTransform(state, [](GeomCurve& c) { c.Rotate(Position3D(10, 10, 0, 1), 0.01); });
}

void BM_ScaleAboutCentre(benchmark::State& state) {
    bool grow = true;
    runTransform(state, [&grow](GeomCurve& c) {
        // Grows and shrinks in turn, because the curve is carried from one iteration to the next:
        // growing by 1.001 each time would leave the float range within 100,000 iterations.
        const float f = grow ? 1.001f : 1.0f / 1.001f;
        c.Scale(Position3D(10, 10, 0, 1), Position3D(f, f, 1, 1));
        grow = !grow;
    });
}

void BM_Mirror(benchmark::State& state) {
    runTransform(state, [](GeomCurve& c) { c.Mirror(Position3D(0, 0, 0, 1), Position3D(1, 1, 0, 1)); });
}

// Registers a serial run and, where OpenMP offers more than one thread, a run on the full team;
// with a single thread the serial run is not registered twice.
void threadCounts(benchmark::internal::Benchmark* b) {
    b->Arg(1);
    const int team = omp_get_max_threads();
    if (team > 1)
        b->Arg(team);
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_TranslateVector)->Apply(threadCounts);
BENCHMARK(BM_TranslateMatrix)->Apply(threadCounts);
BENCHMARK(BM_RotateAboutCentre)->Apply(threadCounts);
BENCHMARK(BM_ScaleAboutCentre)->Apply(threadCounts);
BENCHMARK(BM_Mirror)->Apply(threadCounts);

BENCHMARK_MAIN();
