// Importing a generated DXF of closed polylines and of lines that join into squares,
// next to dxflib's bare parse of the same text (an interface that does nothing). The
// import's counter x_dxflib is its processor time over the bare parse's, the two run in
// turn in every iteration so that a busy machine slows both alike.
#include <benchmark/benchmark.h>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <ctime>
#include <sstream>
#include <string>

#include "files/CDrawingImport.h"
#include "files/ContourJoiner.h"
#include "files/DxfReader.h"

namespace {

void AppendLine(std::string& out, double x1, double y1, double x2, double y2) {
    out += "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n30\n0\n11\n" +
           std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n31\n0\n";
}

// entities: half closed light-weight polylines, half lines, four to a square.
std::string GeneratedDxf(int entities) {
    std::string out = "0\nSECTION\n2\nENTITIES\n";
    const int polylines = entities / 2;
    for (int i = 0; i < polylines; ++i) {
        const double x = (i % 300) * 20.0;
        const double y = (i / 300) * 20.0;
        out += "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n";
        for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
            out += "10\n" + std::to_string(x + dx) + "\n20\n" + std::to_string(y + dy) + "\n";
    }
    for (int i = 0; i < (entities - polylines) / 4; ++i) {
        const double x = (i % 300) * 20.0;
        const double y = -20.0 - (i / 300) * 20.0;
        AppendLine(out, x, y, x + 10, y);
        AppendLine(out, x + 10, y + 10, x, y + 10);
        AppendLine(out, x + 10, y, x + 10, y + 10);
        AppendLine(out, x, y + 10, x, y);
    }
    out += "0\nENDSEC\n0\nEOF\n";
    return out;
}

void BareParse(const std::string& text) {
    DL_CreationAdapter nothing;
    DL_Dxf dxf;
    std::istringstream in(text);
    dxf.in(in, &nothing);
}

// Processor time of the process since start, which waiting on a busy machine leaves out.
double Seconds(std::clock_t start) {
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

void BM_DxfImport(benchmark::State& state) {
    const std::string text = GeneratedDxf(static_cast<int>(state.range(0)));
    size_t contours = 0;
    double importSeconds = 0.0;
    double bareSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::clock_t start = std::clock();
        BareParse(text);
        bareSeconds += Seconds(start);
        state.ResumeTiming();
        start = std::clock();
        auto blocks = ReadDxfText(text);
        DiscretizeDxfBlocks(*blocks);
        std::vector<ImportContour> list;
        CollectDxfContours(*blocks, list);
        // As the import does: the blocks go before joining.
        blocks.reset();
        JoinImportContours(list, CDrawingImport::kJoinTolerance);
        std::vector<ImportGroup> groups;
        NestImportContours(list, groups);
        contours = groups.size();
        benchmark::DoNotOptimize(contours);
        importSeconds += Seconds(start);
    }
    state.counters["groups"] = static_cast<double>(contours);
    state.counters["x_dxflib"] = bareSeconds > 0.0 ? importSeconds / bareSeconds : 0.0;
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(text.size()) * 1e-6 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DxfImport)->Arg(10000)->Arg(100000)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_DxflibBareParse(benchmark::State& state) {
    const std::string text = GeneratedDxf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        BareParse(text);
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(text.size()) * 1e-6 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DxflibBareParse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
