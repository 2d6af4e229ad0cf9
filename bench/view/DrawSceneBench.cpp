// DrawScene's time per frame on a film covered with pieces that each have a hole, drawn
// filled and outlined, at 1920 x 1080.
#include "view/CGLDrawView.h"

#include "drawframe/CGLDrawFrame.h"

#include "geometry/GeomCurve.h"
#include "model/CGLCurveModel.h"
#include "platform/ui/WinUser.h"

#include <benchmark/benchmark.h>

namespace {
// Five x, y, z points at height 0; the last repeats the first to close the outline.
CGLCurve Square(float x0, float y0, float side) {
    return CGLCurve(GeomCurve(
        std::vector<float>{x0, y0, 0, x0 + side, y0, 0, x0 + side, y0 + side, 0, x0, y0 + side, 0, x0, y0, 0}));
}

LRESULT CALLBACK CanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void BM_DrawScene(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = &CanvasProc;
    wc.lpszClassName = L"DrawSceneBenchCanvas";
    RegisterClassExW(&wc);
    HWND canvas =
        CreateWindowExW(0, L"DrawSceneBenchCanvas", L"", 0, 0, 0, 1920, 1080, nullptr, nullptr, nullptr, nullptr);
    CGLDrawView view;
    view.InitOpenGL(canvas, false, true, true, false);
    view.ResizeOpenGL(1920, 1080);
    CGLDrawView::SetDrawTri(true);
    const int perRow = 50;
    for (int i = 0; i < pieces; ++i) {
        // Pieces fill a column of 50 along y before x advances. With 5000 pieces that makes 100
        // columns, x from -7400 to -4529 and y from -740 to 681. The pitch of 29 leaves a gap of 4
        // between squares of 25.
        const float x = -7400.0f + static_cast<float>(i / perRow) * 29.0f;
        const float y = -740.0f + static_cast<float>(i % perRow) * 29.0f;
        CGLCurveGroup piece;
        CGLCurveDomain domain;
        // The hole sits centred: 8 + 9 + 8 = 25.
        std::vector<CGLCurve> holes{Square(x + 8.0f, y + 8.0f, 9.0f)};
        domain.SetDomainCurve(Square(x, y, 25.0f), holes);
        // Meshing follows SetDomainCurve because it needs both the outline and the hole.
        domain.UpdateDemainTriMesh(true);
        piece.AddDomain2Group(domain);
        view.GetModel()->AddCurveGroup(piece, false);
    }
    view.UpdateViewRect(true);
    // Only DrawScene is timed; building the pieces, their meshes and the view lies outside the
    // loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(view.DrawScene());
    state.counters["pieces"] = pieces;
    // The OpenGL side is released while the window it was set up on still exists.
    view.DestroyOpenGL();
    DestroyWindow(canvas);
}
}  // namespace

// The argument arrives as state.range(0), the number of pieces.
BENCHMARK(BM_DrawScene)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
