#include "nesting-engine/search/LayoutInvariant.h"

#include "tests/nesting-engine/SearchTestJob.h"

#include <gtest/gtest.h>

#include <string>

using namespace searchtest;

namespace {

Box StripOf(const SearchWorkerInternals& worker, int64_t length) {
    return Box{worker.stripX0, worker.stripX0 + length, worker.stripY0, worker.stripY1};
}

}  // namespace

// Copies placed by hand: apart or touching holds; an overlap between copies or with a defect, or
// a copy past the strip's end or top, is named.
TEST(LayoutInvariant, NamesTheFirstOverlapOrCopyOutsideTheStrip) {
    struct Case {
        const char* name;
        int64_t secondLeft, secondBottom;  // mm; the first copy sits at (0, 0)
        int64_t length;                    // mm
        const char* fault;                 // part of the text, or null when the layout holds
    };
    // Boxes are 102 x 52 mm (the gap grows each side by 1 mm); the defect covers (600..650, 0..50).
    const Case cases[] = {
        {"apart", 300, 0, 1000, nullptr},
        {"touching", 102, 0, 1000, nullptr},
        {"stacked", 0, 52, 1000, nullptr},
        {"overlapping", 90, 10, 1000, "overlap"},
        {"on the defect", 560, 0, 1000, "overlap"},
        {"past the strip's end", 300, 0, 401, "outside the strip"},
        {"above the strip", 300, 160, 1000, "outside the strip"},
    };
    for (const Case& c : cases) {
        SearchJob job({RectPart(1, 2, 100, 50)}, 200, 2000, {Square(600, 0, 50)});
        ASSERT_TRUE(job.engine);
        auto worker = job.Worker();
        PlaceAt(*worker, *worker->parts[0], 0, 0);
        PlaceAt(*worker, *worker->parts[1], c.secondLeft * kUnit, c.secondBottom * kUnit);
        worker->CollectItems();
        worker->PrepareSearch();
        const std::string fault =
            LayoutInvariantFault(*job.engine->nfpGenerator, worker->items, StripOf(*worker, c.length * kUnit));
        if (c.fault)
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
        else
            EXPECT_EQ(fault, "") << c.name;
    }
}

// What the solver accepts as overlap-free holds the invariant: a pile of copies on top of each
// other and of a defect, separated.
TEST(LayoutInvariant, HoldsForTheLayoutASolveAccepts) {
    SearchJob job({RectPart(1, 6, 100, 50, 2)}, 200, 2000, {Square(50, 50, 40)});
    ASSERT_TRUE(job.engine);
    auto worker = job.Worker();
    for (PartInstance* part : worker->parts)
        PlaceAt(*worker, *part, 20 * kUnit, 20 * kUnit);
    Ready(*worker, 700 * kUnit);
    ASSERT_GT(worker->totalOverlap, 0);
    ASSERT_TRUE(worker->SolveAtLength(700 * kUnit, 120.0));
    EXPECT_EQ(LayoutInvariantFault(*job.engine->nfpGenerator, worker->items, StripOf(*worker, 700 * kUnit)), "");
}
