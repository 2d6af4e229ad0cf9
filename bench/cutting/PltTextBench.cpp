/*
 * Times the writing of a whole film's PLT text, with the pieces built beforehand so that only
 * WritePltTextOfFilm and its output string are measured. Each run registers the generators, fills
 * a Film, whose model rests on a frame and a surface window, and then writes that one model in
 * every iteration. The output size and the time per piece come out as counters.
 */
#include "cutting/PltDialectGenerators.h"
#include "cutting/PltTextEntry.h"

#include "drawframe/CGLDrawFrame.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "platform/gdi/WindowSurface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The remainder i % n brings the last point back to angle 0, so the ring closes exactly: n = 64
// gives 65 points, the last equal to the first.
CGLCurve Circle(float cx, float cy, float r, int n) {
    std::vector<float> xyz;
    for (int i = 0; i <= n; ++i) {
        const double a = 2.0 * 3.14159265358979 * (i % n) / n;
        xyz.insert(xyz.end(),
                   {cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a)), 0.0f});
    }
    return CGLCurve(GeomCurve(xyz));
}

// A film of pieces on a grid of 50 mm cells, each a 64-sided disc with a 32-sided hole.
struct Film {
    explicit Film(int pieces) {
        window = CreateSurfaceWindow(64, 64);
        frame = std::make_unique<CGLDrawFrame>(window);
        frame->Create();
        model = std::make_unique<CGLCurveModel>(frame.get());
        for (int i = 0; i < pieces; ++i) {
            // Columns of 25 pieces: piece 26 stands in column 1, row 1, at (-7400, -650). With
            // 7,500 pieces the centres run from -7450 to 7500 in x and from -700 to 500 in y.
            const float cx = -7450.0f + 50.0f * static_cast<float>(i / 25);
            const float cy = -700.0f + 50.0f * static_cast<float>(i % 25);
            CGLCurveDomain domain;
            domain.SetDomainOuterCurve(Circle(cx, cy, 20, 64), true);
            CGLCurve hole = Circle(cx, cy, 8, 32);
            domain.AddDomainInnerCurve(hole, false);
            CGLCurveGroup piece;
            piece.AddDomain2Group(domain);
            model->AddCurveGroup(piece, false);
        }
        model->segmentEnd = 1000;
    }
    ~Film() {
        // The model was built on the frame pointer and the frame on the window, so they go in the
        // reverse order.
        model.reset();
        frame.reset();
        DestroySurfaceWindow(window);
    }

    HWND window = nullptr;
    std::unique_ptr<CGLDrawFrame> frame;
    std::unique_ptr<CGLCurveModel> model;
};

void BM_PltTextOfFilm(benchmark::State& state) {
    RegisterPltGenerators();
    const int pieces = static_cast<int>(state.range(0));
    const double segment = static_cast<double>(state.range(1));
    Film film(pieces);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        WritePltTextOfFilm(film.model.get(), nullptr, 1, out, segment, 0.0, 0.0, 2, 1.0, 1.0);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["pieces"] = pieces;
    state.counters["bytes"] = static_cast<double>(bytes);
    // Iterations times pieces over the time, inverted: 100 pieces written in 2 ms per iteration
    // give 20 microseconds.
    state.counters["per_piece"] = benchmark::Counter(
        static_cast<double>(pieces), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

// Direct mode (segment 0) and segmented mode (500 mm) side by side at each size; per_piece
// is the time per piece. 7,500 pieces fill the film's grid.
BENCHMARK(BM_PltTextOfFilm)
    ->Args({100, 0})
    ->Args({500, 0})
    ->Args({500, 500})
    ->Args({2000, 0})
    ->Args({2000, 500})
    ->Args({7500, 0})
    ->Args({7500, 500})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
