// The stages a user waits for with a large drawing, each at 1,000, 10,000 and 100,000
// entities of the same generated DXF (closed light-weight polylines and lines that join
// into squares): reading the file (read, join, nest), placing the import into a drawing
// (the import dialog's placement with its duplicate removal) and opening the drawing saved
// as a project (read, duplicate removal, meshes). Compare a stage's sizes in one run.
#include <benchmark/benchmark.h>

#include "drawframe/CGLDrawFrame.h"
#include "files/CDrawingImport.h"
#include "model/CGLCurveModel.h"
#include "model/archive/ArchiveStream.h"
#include "view/ProjectStaging.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

void AppendLine(std::string& out, double x1, double y1, double x2, double y2) {
    out += "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n30\n0\n11\n" +
           std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n31\n0\n";
}

// entities: half closed light-weight polylines, half lines, four to a square; 10 mm
// squares on a 20 mm grid, all of one area.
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

// The generated files of this run, by size.
std::map<int, std::wstring>& DrawingFiles() {
    static std::map<int, std::wstring> files;
    return files;
}

// The generated file of that size, written once per run.
const std::wstring& DrawingFile(int entities) {
    std::map<int, std::wstring>& files = DrawingFiles();
    auto found = files.find(entities);
    if (found != files.end())
        return found->second;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("ardenix-stages-" + std::to_string(getpid()) + "-" + std::to_string(entities) + ".dxf");
    std::ofstream(path, std::ios::binary) << GeneratedDxf(entities);
    return files.emplace(entities, path.wstring()).first->second;
}

std::vector<ImportContour> ReadDrawing(int entities) {
    CDrawingImport import;
    std::vector<ImportContour> contours;
    import.ImportDxfFile(DrawingFile(entities), contours);
    return contours;
}

void BM_ReadDrawing(benchmark::State& state) {
    const int entities = static_cast<int>(state.range(0));
    DrawingFile(entities);
    size_t contours = 0;
    for (auto _ : state) {
        std::vector<ImportContour> list = ReadDrawing(entities);
        contours = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["entities"] = entities;
    state.counters["contours"] = static_cast<double>(contours);
}

void BM_PlaceImport(benchmark::State& state) {
    const int entities = static_cast<int>(state.range(0));
    CGLDrawFrame frame{nullptr};
    size_t groups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ImportContour> contours = ReadDrawing(entities);
        auto model = std::make_unique<CGLCurveModel>(&frame);
        state.ResumeTiming();
        CDrawingImport import;
        import.AddImportToModel(*model, contours, true);
        groups = model->GetGroupMap().size();
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["entities"] = entities;
    state.counters["groups"] = static_cast<double>(groups);
}

// The import placed and saved as a project, as the program writes it.
std::string ProjectBytes(int entities) {
    CGLDrawFrame frame{nullptr};
    CGLCurveModel model{&frame};
    std::vector<ImportContour> contours = ReadDrawing(entities);
    CDrawingImport import;
    import.AddImportToModel(model, contours, true);
    std::ostringstream out(std::ios::out | std::ios::binary);
    {
        ArchiveWriter writer(out);
        model.SaveArchive(writer);
    }
    return out.str();
}

void BM_OpenProject(benchmark::State& state) {
    const int entities = static_cast<int>(state.range(0));
    const std::string bytes = ProjectBytes(entities);
    size_t groups = 0;
    for (auto _ : state) {
        // As opening a project file does.
        auto staged = std::make_unique<StagedProject>();
        StageOptions options;
        options.removeEqualCurves = true;
        options.mesh = StagedMesh::Full;
        StageProject(bytes, options, *staged);
        groups = staged->model.GetGroupMap().size();
        state.PauseTiming();
        staged.reset();
        state.ResumeTiming();
    }
    state.counters["entities"] = entities;
    state.counters["groups"] = static_cast<double>(groups);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

}  // namespace

BENCHMARK(BM_ReadDrawing)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceImport)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [entities, path] : DrawingFiles())
        std::filesystem::remove(std::filesystem::path(path));
    return 0;
}
