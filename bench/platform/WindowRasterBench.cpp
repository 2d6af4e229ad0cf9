// A toolkit window's paint time at 1280 x 800 with 300 controls (texts, borders, a nine-patch
// image): the whole window, and one control invalidated. Reports milliseconds per frame.
#include "platform/ui/UIRender.h"
#include "platform/ui/UIWindowImplBase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// Hands over the layout's XML text itself where a skin file name is asked for. The window owns the
// string, so the pointer from c_str() stays valid as long as the window does.
class BenchWindow : public WindowImplBase {
public:
    explicit BenchWindow(std::wstring layout) : m_layout(std::move(layout)) {}

protected:
    CDuiString GetSkinFile() override { return m_layout.c_str(); }
    LPCTSTR GetWindowClassName() const override { return L"RasterBenchWnd"; }

private:
    std::wstring m_layout;
};

// 20 rows of 15 controls: buttons with text and border, labels, edits with a placeholder and
// panels with a nine-patch image.
std::wstring Layout() {
    std::wstring xml = LR"(<Window size="1280,800"><VerticalLayout bkcolor="#FFF0F0F0" inset="4,4,4,4">)";
    for (int row = 0; row < 20; ++row) {
        xml += LR"(<HorizontalLayout childpadding="4" inset="0,2,0,2">)";
        for (int col = 0; col < 15; ++col) {
            // Names run from c0 to c299 as row * 15 + col; BM_OneControlRepaint finds its control
            // by this name, so changing the numbering or the column count changes what it
            // measures.
            const std::wstring name = L"c" + std::to_wstring(row * 15 + col);
            // Fifteen columns over four kinds give each row 4 buttons, 4 labels, 4 edits and 3
            // panels, 300 controls in all.
            switch (col % 4) {
            case 0:
                xml += L"<Button name=\"" + name + L"\" text=\"Button " + name +
                       L"\" bkcolor=\"#FFE0E0E0\" bordersize=\"1\" bordercolor=\"#FF808080\" borderround=\"6,6\"/>";
                break;
            case 1:
                xml += L"<Label name=\"" + name + L"\" text=\"Label text " + name + L"\" endellipsis=\"true\"/>";
                break;
            case 2:
                xml += L"<Edit name=\"" + name +
                       L"\" tipvalue=\"Type here\" bkcolor=\"#FFFFFFFF\" bordersize=\"1\" "
                       L"bordercolor=\"#FFA0A0A0\"/>";
                break;
            default:
                // 'nine' is no file on disk but the name under which Fixture registers its bitmap.
                // Corners of 4 on a 12 x 12 image leave a 4 x 4 centre to stretch.
                xml += L"<Control name=\"" + name + L"\" bkimage=\"file='nine' corner='4,4,4,4'\"/>";
                break;
            }
        }
        xml += L"</HorizontalLayout>";
    }
    xml += L"</VerticalLayout></Window>";
    return xml;
}

// A shown window with its image in place, built anew by each benchmark function before its clock
// starts. The image is added before ShowWindow, so the first paint can already find it.
struct Fixture {
    BenchWindow window{Layout()};
    HWND hwnd = nullptr;
    Fixture() {
        hwnd = window.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 1280, 800);
        BYTE* bits = nullptr;
        HBITMAP nine = CRenderEngine::CreateARGB32Bitmap(nullptr, 12, 12, &bits);
        // Four bytes a pixel in the order blue, green, red, alpha. Blue wraps at 256 (pixel 37
        // gives 259, stored as 3), so the image is not one flat colour; alpha 0xFF makes it
        // opaque.
        for (int i = 0; i < 12 * 12; ++i) {
            bits[i * 4 + 0] = static_cast<BYTE>(i * 7);
            bits[i * 4 + 1] = 0x80;
            bits[i * 4 + 2] = 0xC0;
            bits[i * 4 + 3] = 0xFF;
        }
        window.GetPaintManagerUI()->AddImage(L"nine", nine, 12, 12, true);
        ::ShowWindow(hwnd, SW_SHOW);
        ::UpdateWindow(hwnd);
    }
    ~Fixture() { DestroyWindow(hwnd); }
};

// Milliseconds per frame, from the wall time the frames took.
void Report(benchmark::State& state, std::chrono::steady_clock::duration spent) {
    const double ms = std::chrono::duration<double, std::milli>(spent).count();
    // The average over all iterations; the check avoids a division by zero when none ran.
    state.counters["ms_per_frame"] = state.iterations() > 0 ? ms / static_cast<double>(state.iterations()) : 0.0;
}

void BM_FullRepaint(benchmark::State& state) {
    Fixture fixture;
    auto start = std::chrono::steady_clock::now();
    // A null rectangle invalidates the whole client area, and UpdateWindow paints before it
    // returns, so one iteration is one complete frame.
    for (auto _ : state) {
        ::InvalidateRect(fixture.hwnd, nullptr, FALSE);
        ::UpdateWindow(fixture.hwnd);
    }
    Report(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_OneControlRepaint(benchmark::State& state) {
    Fixture fixture;
    // Number 150 is row 10, column 0, hence a button with text and a border.
    CControlUI* control = fixture.window.GetPaintManagerUI()->FindControl(L"c150");
    bool flip = false;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The colour must differ from the previous one in each pass. The first pass sets
        // 0xFFFFC0C0 against the layout's 0xFFE0E0E0. The loop invalidates nothing itself, so
        // UpdateWindow has work only through what SetBkColor marks as dirty.
        flip = !flip;
        control->SetBkColor(flip ? 0xFFFFC0C0 : 0xFFE0E0E0);
        ::UpdateWindow(fixture.hwnd);
    }
    Report(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_OneControlRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
