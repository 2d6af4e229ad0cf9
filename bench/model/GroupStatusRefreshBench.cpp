// The status refresh of the selected pieces (both parallel loops) over 200 pieces of
// 200 points each, on one thread against every OpenMP thread, to show what the
// parallel loops gain.
#include "drawframe/CGLDrawFrame.h"
#include "model/CGLCurveGroup.h"
#include "model/CurveModelServices.h"
#include "model/GroupStatusRefresh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <omp.h>
#include <random>
#include <vector>

namespace {

constexpr int kPieces = 200;
constexpr int kPointsPerPiece = 200;

// A wavy closed outline of kPointsPerPiece points around (cx, cy).
CGLCurve WavyOutline(float cx, float cy, float radius, std::mt19937& random) {
    std::uniform_real_distribution<float> wobble(-0.03f, 0.03f);
    std::vector<float> xyz;
    // Gives 199 distinct points; the copy of the first one after the loop makes 200 and closes the
    // outline.
    for (int i = 0; i + 1 < kPointsPerPiece; ++i) {
        const double a = 2.0 * M_PI * i / (kPointsPerPiece - 1);
        // Wave and wobble keep the radius within 13 percent: for 95 that is about 82.7 to 107.4.
        const float r = radius * (1.0f + 0.1f * float(std::sin(5.0 * a)) + wobble(random));
        xyz.insert(xyz.end(), {cx + r * float(std::cos(a)), cy + r * float(std::sin(a)), 0.0f});
    }
    xyz.insert(xyz.end(), {xyz[0], xyz[1], xyz[2]});
    return CGLCurve(GeomCurve(xyz));
}

// Pieces on a grid, close enough that neighbours sometimes overlap, over a film that
// some of them cross.
class BenchModel : public CurveModelServices {
public:
    // Lays the pieces out in 20 columns by 10 rows with centres 225 apart. Jitter can bring two
    // neighbours down to 175, less than two of the largest radii together (about 215), which is
    // how overlaps arise.
    BenchModel() {
        frame.carFilmRect = std::make_unique<CarFilmRect>();
        frame.carFilmRect->Set(1500.0, 3000.0);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> jitter(-25.0f, 25.0f);
        for (int i = 0; i < kPieces; ++i) {
            CGLCurveDomain domain;
            domain.SetDomainOuterCurve(WavyOutline(-2200.0f + 225.0f * float(i % 20) + jitter(random),
                                                   -1100.0f + 225.0f * float(i / 20) + jitter(random), 95.0f, random),
                                       true);
            CGLCurveGroup piece;
            piece.AddDomain2Group(domain);
            piece.SetSelected(true);
            groups.emplace(piece.GetGroupGuid(), piece);
        }
        // Points at the map's own copies, not at the local piece, which ends with each turn of the
        // loop above. The pointers hold only while groups keeps these entries.
        for (auto& [id, piece] : groups)
            selected.push_back(&piece);
    }

    GroupMap& GetGroupMap() override { return groups; }
    CGLDrawFrame* GetDrawFrame() override { return &frame; }
    // Does nothing, so a call to it adds no work to the measured time.
    void UpadteAllGroupStatic() override {}
    std::mutex& GetGroupMutex() override { return mutex; }

    GroupMap groups;
    std::vector<CGLCurveGroup*> selected;
    CGLDrawFrame frame{nullptr};
    std::mutex mutex;
};

void BM_SelectedStatusRefresh(benchmark::State& state) {
    // Built once, on the first run, and shared by the serial and the parallel one, so both refresh
    // the same pieces.
    static BenchModel model;
    const int threads = state.range(0) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(0));
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    for (auto _ : state) {
        // Every iteration starts from the normal status, not from the result of the one before;
        // this reset is part of the measured time.
        for (CGLCurveGroup* piece : model.selected)
            piece->SetGroupStatic(GroupStaticNormal);
        UpdateSelectedGroupStatusJoint(model.selected, &model);
        UpdateSelectedGroupStatusPairs(model.selected);
    }
    omp_set_num_threads(before);
    int conflicts = 0;
    // Adds 1 for each piece the last iteration left in conflict; equal counts in both runs show
    // that they found the same number.
    for (CGLCurveGroup* piece : model.selected)
        conflicts += piece->GetGroupStatic() == GroupStaticConflict;
    state.counters["threads"] = threads;
    state.counters["pieces"] = kPieces;
    state.counters["points"] = kPieces * kPointsPerPiece;
    state.counters["conflicts"] = conflicts;
}

}  // namespace

// 1: serial; 0: every processor.
BENCHMARK(BM_SelectedStatusRefresh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
