// The point store against std::deque, over a fixed random mix of growth at both ends,
// reversal, removal of repeats, copies and moves.
#include "files/ImportPointList.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <utility>
#include <vector>

namespace {

// Puts an ImportPointList and a std::deque through the same 2000 random steps and compares the two
// after each one. The deque serves as the plain model of what the store should hold, so every
// change to one must be made to the other. The generator has a fixed seed, so a failing step
// number comes up again on the next run.
void ExpectSame(const ImportPointList& store, const std::deque<ImportPoint>& model, int step) {
    // The sizes must agree before the loop, which indexes the model by the store's position. A
    // failed ASSERT leaves only this function; the test goes on with its next step.
    ASSERT_EQ(store.size(), model.size()) << "step " << step;
    ASSERT_EQ(store.empty(), model.empty());
    size_t i = 0;
    for (const ImportPoint& p : store) {
        EXPECT_EQ(p.x, model[i].x) << "step " << step << " point " << i;
        EXPECT_EQ(p.valid, model[i].valid) << "step " << step << " point " << i;
        ++i;
    }
    if (!model.empty()) {
        EXPECT_EQ(store.front().x, model.front().x);
        EXPECT_EQ(store.back().x, model.back().x);
    }
}

}  // namespace

TEST(ImportPointList, MatchesADequeThroughGrowthAtBothEnds) {
    std::mt19937 random(62);
    ImportPointList store;
    std::deque<ImportPoint> model;
    double next = 0.0;
    // The counter is captured by reference, so x values keep rising from step to step, and a run
    // may begin with the last value of the run before.
    const auto run = [&](size_t count) {
        std::vector<ImportPoint> points;
        for (size_t k = 0; k < count; ++k) {
            // Runs of repeats for unique, and points of either validity.
            ImportPoint p(random() % 4 == 0 ? next : ++next, 0.0, 0.0);
            p.valid = random() % 3 != 0;
            points.push_back(p);
        }
        return points;
    };
    for (int step = 0; step < 2000; ++step) {
        const unsigned what = random() % 10;
        // About a third of the runs have up to 199 points, the rest 0 to 3, so empty ranges are
        // tried too.
        const std::vector<ImportPoint> points = run(random() % 3 == 0 ? random() % 200 : random() % 4);
        if (what < 3) {
            store.prepend(points.begin(), points.end());
            model.insert(model.begin(), points.begin(), points.end());
        } else if (what < 5) {
            // With points 1, 2, 3 the front becomes 3, 2, 1.
            store.prepend(points.rbegin(), points.rend());
            model.insert(model.begin(), points.rbegin(), points.rend());
        } else if (what < 7) {
            store.append(points.begin(), points.end());
            model.insert(model.end(), points.begin(), points.end());
        } else if (what == 7) {
            store.reverse();
            std::deque<ImportPoint> reversed(model.rbegin(), model.rend());
            model.swap(reversed);
        } else if (what == 8) {
            const auto same = [](const ImportPoint& a, const ImportPoint& b) { return a.x == b.x; };
            store.unique(same);
            std::deque<ImportPoint> kept;
            for (const ImportPoint& p : model) {
                // Only neighbours are compared: x values 1, 1, 2, 1 become 1, 2, 1. The first of a
                // run stays, which shows in its valid flag, since that is not part of the
                // comparison.
                if (kept.empty() || !same(kept.back(), p))
                    kept.push_back(p);
            }
            model.swap(kept);
        } else {
            // A copy, then the copy moved back: the store survives both.
            ImportPointList copy(store);
            ImportPointList moved(std::move(copy));
            // The test demands an empty source after a move, so a changed move constructor must
            // keep that.
            EXPECT_TRUE(copy.empty());
            store = ImportPointList();
            store = std::move(moved);
        }
        ExpectSame(store, model, step);
        // The limit keeps the full comparison after each step short, and clearing makes later
        // steps grow from an emptied store.
        if (model.size() > 5000) {
            store.clear();
            model.clear();
        }
    }
}
