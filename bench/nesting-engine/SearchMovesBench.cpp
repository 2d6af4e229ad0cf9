// The improvement search's inner loop on jobs of 20, 60 and 150 parts piled at random into a
// strip: line moves and window moves per second in passes with penalty updates between them,
// as the solves run them, and whole solves of a pile that fits. Line moves also on 30 copies of
// smooth outlines of 300 vertices, as car-film pieces are, whose no-fit polygons are long.

#include "tests/nesting-engine/SearchTestJob.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

namespace {

using searchtest::SearchJob;

// Rectangles, L shapes and notched plates of 40 to 300 mm, free to turn, on a 1520 mm roll.
SearchJob MakeJob(int partCount) {
    std::mt19937_64 random(static_cast<uint64_t>(partCount));
    std::uniform_real_distribution<double> size(40, 300);
    std::vector<nx_part*> parts;
    for (int id = 0; id < partCount; ++id) {
        const double w = size(random), h = size(random);
        auto* part = new nx_part;
        part->id = id;
        part->quantity = 1;
        part->rotation = 2;
        switch (id % 3) {
        case 0:
            part->outline = new nx_contour{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
            break;
        case 1:
            part->outline = new nx_contour{{{0, 0}, {w, 0}, {w, h / 3}, {w / 3, h / 3}, {w / 3, h}, {0, h}}};
            break;
        default:
            part->outline = new nx_contour{
                {{0, 0}, {w, 0}, {w, h}, {w * 0.6, h}, {w * 0.6, h * 0.5}, {w * 0.4, h * 0.5}, {w * 0.4, h}, {0, h}}};
            break;
        }
        parts.push_back(part);
    }
    return SearchJob(std::move(parts), 1520, 20000);
}

// Ten types of lobed blobs of 300 vertices and 80 to 400 mm, three copies each, half turn.
SearchJob MakeCurvedJob(int partCount) {
    std::mt19937_64 random(static_cast<uint64_t>(partCount) + 1);
    std::uniform_real_distribution<double> size(40, 200), phase(0, 2 * M_PI);
    std::vector<nx_part*> parts;
    const int types = std::max(1, partCount / 3);
    for (int id = 0; id < types; ++id) {
        const double rx = size(random), ry = size(random), a = phase(random), b = phase(random);
        auto* part = new nx_part;
        part->id = id;
        part->quantity = partCount / types;
        part->rotation = 1;
        part->outline = new nx_contour;
        constexpr int kVertices = 300;
        for (int k = 0; k < kVertices; ++k) {
            const double t = 2 * M_PI * k / kVertices;
            const double r = 1 + 0.25 * std::sin(3 * t + a) + 0.1 * std::sin(7 * t + b);
            part->outline->points.push_back({rx * r * std::cos(t), ry * r * std::sin(t)});
        }
        parts.push_back(part);
    }
    return SearchJob(std::move(parts), 1520, 20000);
}

// A worker with every part at a random place in a strip whose area is the parts' box area over
// fill: the layout overlaps and the moves have work to do.
std::unique_ptr<SearchWorkerInternals> PiledWorker(SearchJob& job, double fill, int64_t& length) {
    std::unique_ptr<SearchWorkerInternals> worker = job.Worker();
    double boxArea = 0.0;
    for (const PartInstance* part : worker->parts)
        boxArea += double(part->x1 - part->x0) * double(part->y1 - part->y0);
    const int64_t height = worker->stripY1 - worker->stripY0;
    length = std::max(worker->lowerBound + 1, static_cast<int64_t>(boxArea / fill / double(height)));
    std::mt19937_64 random(7);
    for (PartInstance* part : worker->parts) {
        std::uniform_int_distribution<int64_t> x(0, std::max<int64_t>(0, length - (part->x1 - part->x0)));
        std::uniform_int_distribution<int64_t> y(0, std::max<int64_t>(0, height - (part->y1 - part->y0)));
        part->MoveTo(0, static_cast<int32_t>(part->x + worker->stripX0 + x(random) - part->x0),
                     static_cast<int32_t>(part->y + worker->stripY0 + y(random) - part->y0));
        part->sheetIndex = worker->occupancy->sheetIndex;
    }
    worker->CollectItems();
    worker->PrepareSearch();
    worker->FitStrip(length);
    worker->snapshot.CaptureFrom(worker->parts);
    return worker;
}

// Moves of one kind in passes: overlaps measured, a pass of moves, the penalties raised; the
// pile comes back whenever nothing overlaps.
template <typename Move> void RunMoves(benchmark::State& state, Move move, bool curved = false) {
    std::ostringstream quiet;
    std::streambuf* console = std::cout.rdbuf(quiet.rdbuf());
    {
        SearchJob job =
            curved ? MakeCurvedJob(static_cast<int>(state.range(0))) : MakeJob(static_cast<int>(state.range(0)));
        int64_t length = 0;
        std::unique_ptr<SearchWorkerInternals> worker = PiledWorker(job, 0.85, length);
        worker->ComputeOverlaps();
        const uint32_t pass = std::max<uint32_t>(1, worker->movesPerPass);
        uint32_t inPass = 0;
        int64_t moved = 0;
        for (auto _ : state) {
            int item = worker->PickOverlappingItem();
            if (item < 0) {
                worker->snapshot.ApplyTo(worker->parts);
                worker->ComputeOverlaps();
                item = worker->PickOverlappingItem();
            }
            moved += move(*worker, item) ? 1 : 0;
            if (++inPass == pass) {
                worker->UpdatePenalties();
                worker->ComputeOverlaps();
                inPass = 0;
            }
        }
        state.counters["items"] = static_cast<double>(worker->ItemCount());
        state.counters["moves_per_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["moved"] = static_cast<double>(moved) / static_cast<double>(state.iterations());
    }
    std::cout.rdbuf(console);
}

void BM_LineMove(benchmark::State& state) {
    RunMoves(state,
             [](SearchWorkerInternals& worker, int item) { return worker.LineMoveX(item) || worker.LineMoveY(item); });
}

void BM_LineMoveCurved(benchmark::State& state) {
    RunMoves(
        state, [](SearchWorkerInternals& worker, int item) { return worker.LineMoveX(item) || worker.LineMoveY(item); },
        true);
}

void BM_WindowMove(benchmark::State& state) {
    RunMoves(state,
             [](SearchWorkerInternals& worker, int item) { return worker.WindowMove(item, worker.windowRadius / 2); });
}

// One solve of a pile in a strip of the parts' box area over 0.7, a few seconds at most.
void BM_SolveAtLength(benchmark::State& state) {
    std::ostringstream quiet;
    std::streambuf* console = std::cout.rdbuf(quiet.rdbuf());
    {
        SearchJob job = MakeJob(static_cast<int>(state.range(0)));
        int64_t length = 0;
        std::unique_ptr<SearchWorkerInternals> worker = PiledWorker(job, 0.7, length);
        int solved = 0;
        for (auto _ : state) {
            worker->snapshot.ApplyTo(worker->parts);
            solved += worker->SolveAtLength(length, 5.0) ? 1 : 0;
        }
        state.counters["items"] = static_cast<double>(worker->ItemCount());
        state.counters["solved"] = static_cast<double>(solved) / static_cast<double>(state.iterations());
    }
    std::cout.rdbuf(console);
}

}  // namespace

BENCHMARK(BM_LineMove)->Arg(20)->Arg(60)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineMoveCurved)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowMove)->Arg(20)->Arg(60)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolveAtLength)->Arg(20)->Arg(60)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
