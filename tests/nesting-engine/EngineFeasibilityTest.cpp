// What the header promises of every reported layout, checked with Clipper on the caller's own
// shapes with no tolerance beyond it: each copy shrunk by 1 µm lies inside the sheet's margins
// and meets no other copy. Exact fits stay placeable, long curved outlines stay feasible, and a
// job too large to search either places every copy or says so through nx_error.
#include "tests/nesting-engine/InterfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace nxetest;

namespace {

constexpr double kPromiseMm = 0.001;

ClipperLib::Paths Shrunk(const ClipperLib::Paths& paths) {
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    offset.Execute(out, -kPromiseMm * kScale);
    return out;
}

double OutsideArea(const ClipperLib::Paths& copy, const Region& region) {
    const ClipperLib::Path room{{std::llround(region.left * kScale), std::llround(region.bottom * kScale)},
                                {std::llround(region.right * kScale), std::llround(region.bottom * kScale)},
                                {std::llround(region.right * kScale), std::llround(region.top * kScale)},
                                {std::llround(region.left * kScale), std::llround(region.top * kScale)}};
    ClipperLib::Clipper clipper;
    clipper.AddPaths(copy, ClipperLib::ptSubject, true);
    clipper.AddPath(room, ClipperLib::ptClip, true);
    ClipperLib::Paths outside;
    clipper.Execute(ClipperLib::ctDifference, outside, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return std::fabs(Area(outside));
}

struct Verdict {
    int placed = 0;
    int outside = 0;      // copies reaching out of the region by more than 1 µm
    int overlapping = 0;  // pairs overlapping by more than 1 µm
};

// Gap 0: the copies may touch, and the caller's region is the margins' rectangle.
Verdict Judge(const TestJob& job, const nx_result& result, const Region& region) {
    Verdict verdict;
    std::vector<ClipperLib::Paths> copies;
    for (int k = 0; k < result.count; ++k) {
        const nx_placement& placement = result.placements[k];
        if (placement.slot != 0)
            continue;
        ++verdict.placed;
        copies.push_back(Shrunk(Placed(job.shapes.at(static_cast<int>(placement.id >> 16)), placement)));
        if (OutsideArea(copies.back(), region) > 0.0)
            ++verdict.outside;
    }
    for (size_t a = 0; a < copies.size(); ++a) {
        for (size_t b = a + 1; b < copies.size(); ++b)
            verdict.overlapping += CommonArea(copies[a], copies[b]) > 0.0 ? 1 : 0;
    }
    return verdict;
}

Ring Rectangle(double w, double h) {
    return {{0, 0}, {w, 0}, {w, h}, {0, h}};
}

// A smooth closed curve of the given vertex count around the origin, as car-film pattern pieces
// are: a radius varying with a few harmonics, stretched to w x h; star-shaped, so simple.
Ring CurvedOutline(std::mt19937& random, int vertices, double w, double h) {
    std::uniform_real_distribution<double> amplitude(0.0, 0.12), phase(0.0, 2 * std::numbers::pi);
    const double a2 = amplitude(random), a3 = amplitude(random), a5 = amplitude(random);
    const double p2 = phase(random), p3 = phase(random), p5 = phase(random);
    Ring ring;
    for (int k = 0; k < vertices; ++k) {
        const double t = 2 * std::numbers::pi * k / vertices;
        const double r = 1 + a2 * std::cos(2 * t + p2) + a3 * std::cos(3 * t + p3) + a5 * std::cos(5 * t + p5);
        ring.emplace_back(w / 2 * r * std::cos(t), h / 2 * r * std::sin(t));
    }
    return ring;
}

Ring Oval(double rx, double ry, int vertices) {
    Ring ring;
    for (int k = 0; k < vertices; ++k) {
        const double t = 2 * std::numbers::pi * k / vertices;
        ring.emplace_back(rx * std::cos(t), ry * std::sin(t));
    }
    return ring;
}

class EngineFeasibility : public testing::Test {
protected:
    void SetUp() override {
        UsePrivateRuntimeFolder();
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        nx_stop();
        nxetest::WaitClosed();
        nx_free();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (HasFailure())
            std::cerr << printed;
    }

    // Runs the job until its best layout places every copy, stops it and takes that layout,
    // finalized. Whatever the machine's speed, the verdict is on the whole layout.
    static bool RunAndQuery(TestJob& job, std::vector<nx_placement>& placements, nx_result& result) {
        if (nx_init(&job.sheet, 0, &job.parts, 0.0) != NX_INIT_OK)
            return false;
        const bool whole = RunUntilEveryCopyPlaced(job.CopyCount());
        placements.assign(static_cast<size_t>(job.CopyCount()), nx_placement{0, -1, 0, 0, 0, 0});
        result = Record(placements);
        return nx_query(&result, true) && whole;
    }
};

}  // namespace

// A part exactly as tall as the room, and squares that tile it exactly, are all placed and
// stay inside: the rounding allowance lies between parts, not against an exact fit.
TEST_F(EngineFeasibility, ExactFitsArePlaced) {
    struct Case {
        const char* name;
        double width, length;  // the sheet
        double margin;
        double partW, partH;
        int copies;
        int rotation;
    };
    const Case cases[] = {
        {"a part as tall as the roll", 1520, 5000, 0, 300, 1520, 2, 0},
        {"a part as tall as the room inside the margins", 1520, 5000, 10, 300, 1500, 2, 2},
        {"six 500 mm squares on 1000 x 1500", 1000, 1500, 0, 500, 500, 6, 2},
    };
    for (const Case& c : cases) {
        TestJob job;
        job.sheet.set_size(c.width, c.length);
        job.sheet.set_margins(c.margin, c.margin, c.margin, c.margin);
        job.Add(1, c.copies, {Rectangle(c.partW, c.partH)}, c.rotation);
        std::vector<nx_placement> placements;
        nx_result result{};
        ASSERT_TRUE(RunAndQuery(job, placements, result)) << c.name;
        const Verdict verdict = Judge(job, result, Region{c.margin, c.length - c.margin, c.margin, c.width - c.margin});
        EXPECT_EQ(verdict.placed, c.copies) << c.name;
        EXPECT_EQ(verdict.outside, 0) << c.name;
        EXPECT_EQ(verdict.overlapping, 0) << c.name;
        EXPECT_EQ(nx_error(), NX_ERROR_NONE) << c.name;
        nx_free();
    }
}

// Long curved outlines of hundreds of vertices, with holes, in the quarter turns and in rotation
// mode 3: the shapes the engine simplifies must still cover the parts.
TEST_F(EngineFeasibility, LongCurvedOutlinesStayWithinOneMicrometre) {
    for (int rotation : {2, 3}) {
        std::mt19937 random(7);
        TestJob job;
        job.sheet.set_size(1520, 20000);
        job.sheet.set_margins(5, 5, 5, 5);
        const double sizes[6][2] = {{620, 410}, {380, 300}, {900, 140}, {260, 240}, {520, 520}, {300, 120}};
        for (int id = 0; id < 6; ++id) {
            Ring outline = CurvedOutline(random, 300 + 120 * id, sizes[id][0], sizes[id][1]);
            if (id % 2 == 0)
                job.Add(id, 3, {outline, Oval(sizes[id][0] / 7, sizes[id][1] / 9, 40)}, rotation);
            else
                job.Add(id, 3, {outline}, rotation);
        }
        std::vector<nx_placement> placements;
        nx_result result{};
        ASSERT_TRUE(RunAndQuery(job, placements, result)) << rotation;
        const Verdict verdict = Judge(job, result, Region{5, 20000 - 5, 5, 1520 - 5});
        EXPECT_EQ(verdict.placed, job.CopyCount()) << rotation;
        EXPECT_EQ(verdict.outside, 0) << rotation;
        EXPECT_EQ(verdict.overlapping, 0) << rotation;
        EXPECT_EQ(nx_error(), NX_ERROR_NONE) << rotation;
        nx_free();
    }
}

// However soon a run ends (by its time, by nx_stop at once, with copies that cannot fit), what
// it reports holds: the placed copies are sound, and either every copy is placed with no error,
// or the ones left out come back with slot -1 and nx_error says so. With no layout at all
// every copy is left out.
TEST_F(EngineFeasibility, ARunEndedWithCopiesLeftOutSaysSo) {
    struct Case {
        const char* name;
        double width, length;
        int copies;
        bool stopAtOnce;
        bool allFit;  // whether the sheet can take every copy
    };
    const Case cases[] = {
        {"five squares where one fits, ended by its time", 100, 100, 5, false, false},
        {"five squares where one fits, stopped at once", 100, 100, 5, true, false},
        {"twelve squares on a roll, stopped at once", 1520, 5000, 12, true, true},
    };
    for (const Case& c : cases) {
        TestJob job;
        job.sheet.set_size(c.width, c.length);
        job.sheet.set_margins(0, 0, 0, 0);
        job.Add(1, c.copies, {Rectangle(60, 60)});
        ASSERT_EQ(nx_init(&job.sheet, 0, &job.parts, 0.0), NX_INIT_OK) << c.name;
        ASSERT_TRUE(c.stopAtOnce ? nx_run(600, 600, 2) : nx_run(0, 0, 2)) << c.name;
        if (c.stopAtOnce)
            nx_stop();
        ASSERT_TRUE(nxetest::WaitClosed()) << c.name;

        std::vector<nx_placement> placements(static_cast<size_t>(c.copies), nx_placement{0, 7, 0, 0, 0, 0});
        nx_result result = Record(placements);
        const bool laidOut = nx_query(&result, true);
        const Verdict verdict = laidOut ? Judge(job, result, Region{0, c.length, 0, c.width}) : Verdict{};
        EXPECT_EQ(verdict.outside, 0) << c.name;
        EXPECT_EQ(verdict.overlapping, 0) << c.name;
        if (laidOut) {
            EXPECT_EQ(result.count, c.copies) << c.name;
            for (const nx_placement& placement : placements)
                EXPECT_TRUE(placement.slot == 0 || placement.slot == -1) << c.name << " " << placement.slot;
        }
        if (!c.allFit) {
            EXPECT_LT(verdict.placed, c.copies) << c.name;
        }
        if (verdict.placed == c.copies) {
            EXPECT_EQ(nx_error(), NX_ERROR_NONE) << c.name;
        } else {
            EXPECT_EQ(nx_error(), NX_ERROR_UNPLACED) << c.name << ": " << verdict.placed << " placed";
        }
        nx_free();
    }
}

// 100 types of 100 squares on a roll with room: too many copies for the search's pair matrices,
// so what the constructive phase places is the layout. However the run ends (by its own short
// time, stopped at once, stopped at its first layout) it places every copy or says so through
// nx_error, and the query's records tell the copies placed; never a partial layout as success.
TEST_F(EngineFeasibility, LargeJobPlacesEveryCopyOrSaysSo) {
    enum class End { OwnTime, StopAtOnce, StopAtALayout };
    const std::pair<const char*, End> cases[] = {
        {"ended by its time", End::OwnTime},
        {"stopped at once", End::StopAtOnce},
        {"stopped at its first layout", End::StopAtALayout},
    };
    for (const auto& [name, end] : cases) {
        TestJob job;
        job.sheet.set_size(1520, 100000);
        job.sheet.set_margins(5, 5, 5, 5);
        for (int id = 0; id < 100; ++id)
            job.Add(id, 100, {Rectangle(20, 20)});
        ASSERT_EQ(nx_init(&job.sheet, 0, &job.parts, 0.0), NX_INIT_OK) << name;
        ASSERT_TRUE(end == End::OwnTime ? nx_run(3.0, 3.0, 2) : nx_run(600, 600, 2)) << name;
        if (end == End::StopAtOnce)
            nx_stop();
        if (end == End::StopAtALayout) {
            EXPECT_TRUE(nxetest::WaitForALayout(job.CopyCount())) << name;
            nx_stop();
        }
        ASSERT_TRUE(nxetest::WaitClosed()) << name;
        std::vector<nx_placement> placements(static_cast<size_t>(job.CopyCount()), nx_placement{0, -1, 0, 0, 0, 0});
        nx_result result = Record(placements);
        // A slow machine may end the run before it has a layout at all.
        const bool laidOut = nx_query(&result, false);
        const int placed = laidOut ? PlacedCount(result) : 0;
        if (laidOut) {
            EXPECT_EQ(result.count, job.CopyCount()) << name;
        }
        if (placed == job.CopyCount()) {
            EXPECT_EQ(nx_error(), NX_ERROR_NONE) << name;
        } else if (end == End::OwnTime) {
            EXPECT_EQ(nx_error(), NX_ERROR_OUT_OF_MEMORY) << name << ": " << placed << " placed";
        } else {
            EXPECT_EQ(nx_error(), NX_ERROR_UNPLACED) << name << ": " << placed << " placed";
        }
        nx_free();
    }
}
