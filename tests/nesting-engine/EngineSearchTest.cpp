// Runs with the improvement search through the exported header and libnxe.so: the search
// never loses to the constructive layout, keeps clear of the sheet's bars and defects (checked
// with Clipper on its own) and ends promptly on a stop.
#include "nesting-engine/nxe.h"

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kScale = 1000.0;   // Clipper units per millimetre
constexpr double kGap = 2.0;
constexpr double kWidth = 420.0;
constexpr double kLength = 9000.0;
constexpr double kBarInterval = 3000.0;   // four 20 mm bars, the first 3000 mm into the inner region
constexpr double kBarWidth = 20.0;
// Margins 0: the inner region reaches half the gap past every sheet edge.
const std::vector<nx_point> kDefect = {{600, 150}, {700, 150}, {700, 260}, {600, 260}};

using Ring = std::vector<nx_point>;

struct Shape {
    std::vector<Ring> rings;   // the outline, then the holes
    int quantity = 0;
};

struct SearchJob {
    nx_strip_with_hole sheet;
    std::vector<std::unique_ptr<nx_part>> owned;
    std::vector<nx_part*> parts;
    std::map<int, Shape> shapes;   // by part id

    SearchJob()
    {
        sheet.set_size(kWidth, kLength);
        sheet.bar_interval = kBarInterval;
        sheet.add_defect(new nx_contour{kDefect});
        const double sizes[9][2] = {{400, 300}, {250, 250}, {600, 120}, {180, 90}, {320, 400},
                                    {150, 390}, {90, 90}, {420, 210}, {260, 140}};
        for (int id = 0; id < 9; ++id) {
            const double w = sizes[id][0], h = sizes[id][1];
            Add(id, id % 3 == 0 ? 3 : 2, {{{0, 0}, {w, 0}, {w, h}, {0, h}}});
        }
        Add(9, 3, {{{0, 0}, {300, 0}, {300, 80}, {80, 80}, {80, 200}, {0, 200}},
                   {{120, 20}, {180, 20}, {180, 60}, {120, 60}}});
    }

    void Add(int id, int quantity, std::vector<Ring> rings)
    {
        auto part = std::make_unique<nx_part>();
        part->id = id;
        part->quantity = quantity;
        part->rotation = 2;
        part->outline = new nx_contour{rings[0]};
        for (size_t r = 1; r < rings.size(); ++r)
            part->holes.push_back(new nx_contour{rings[r]});
        shapes[id] = Shape{rings, quantity};
        parts.push_back(part.get());
        owned.push_back(std::move(part));
    }

    int CopyCount() const
    {
        int count = 0;
        for (const auto& [id, shape] : shapes)
            count += shape.quantity;
        return count;
    }
};

ClipperLib::Path ToPath(const Ring& ring)
{
    ClipperLib::Path path;
    for (const nx_point& p : ring)
        path.emplace_back(std::llround(p.x * kScale), std::llround(p.y * kScale));
    return path;
}

// The part's rings where the placement puts them: the placement's point is the centre of the
// outline's bounding box; rotate about it, mirror across x, then move.
ClipperLib::Paths Placed(const Shape& shape, const nx_placement& placement)
{
    double x0 = shape.rings[0][0].x, x1 = x0, y0 = shape.rings[0][0].y, y1 = y0;
    for (const nx_point& p : shape.rings[0]) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double c = std::cos(placement.angle), s = std::sin(placement.angle);
    ClipperLib::Paths paths;
    for (size_t r = 0; r < shape.rings.size(); ++r) {
        Ring moved;
        for (const nx_point& p : shape.rings[r]) {
            const double x = c * (p.x - cx) - s * (p.y - cy);
            double y = s * (p.x - cx) + c * (p.y - cy);
            if (placement.mirrored != 0)
                y = -y;
            moved.emplace_back(x + placement.x, y + placement.y);
        }
        ClipperLib::Path path = ToPath(moved);
        // Outline counter-clockwise, holes clockwise.
        if (ClipperLib::Orientation(path) != (r == 0))
            ClipperLib::ReversePath(path);
        paths.push_back(path);
    }
    return paths;
}

double CommonArea(const ClipperLib::Paths& a, const ClipperLib::Paths& b)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths common;
    clipper.Execute(ClipperLib::ctIntersection, common, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0.0;
    for (const auto& path : common)
        area += ClipperLib::Area(path);
    return area;
}

// The sheet's fixed obstacles in sheet coordinates: the bars across the inner region and the defect.
std::vector<ClipperLib::Paths> Obstacles()
{
    std::vector<ClipperLib::Paths> obstacles;
    const double innerLeft = -kGap / 2, innerBottom = -kGap / 2, innerTop = kWidth + kGap / 2;
    double start = innerLeft + kBarInterval;
    for (int k = 0; k < 4; ++k) {
        const double end = start + kBarWidth;
        obstacles.push_back({ToPath({{start, innerBottom}, {end, innerBottom}, {end, innerTop}, {start, innerTop}})});
        start += kBarInterval + kBarWidth;
    }
    obstacles.push_back({ToPath(kDefect)});
    return obstacles;
}

struct Outcome {
    double value = 0.0;
    double length = 0.0;
    std::vector<nx_placement> placements;
    std::string printed;
};

class EngineSearch : public testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("ARDENIX_TEST_TMP");
        std::string pattern = std::string(base ? base : "/tmp") + "/nxe-runtime-XXXXXX";
        std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    }
    void TearDown() override
    {
        nx_stop();
        WaitClosed(30000);
        nx_free();
    }
    static bool WaitClosed(int milliseconds)
    {
        for (int k = 0; k < milliseconds / 10 && !nx_closed(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return nx_closed();
    }

    // A whole run with every type in the first group, so that searchTime bounds the search.
    static Outcome RunJob(SearchJob& job, double searchTime, double totalTime)
    {
        Outcome outcome;
        testing::internal::CaptureStdout();
        const int init = nx_init(&job.sheet, static_cast<int>(job.parts.size()), &job.parts, kGap);
        const bool started = init == NX_INIT_OK && nx_run(searchTime, totalTime, 4);
        const bool closed = started && WaitClosed(120000);
        outcome.placements.resize(static_cast<size_t>(job.CopyCount()));
        nx_result result{0, 0, outcome.placements.data(), 0.0, 10000000.0, job.CopyCount()};
        const bool queried = closed && nx_query(&result, false);
        nx_free();
        outcome.printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(init, NX_INIT_OK);
        EXPECT_TRUE(started);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(queried) << outcome.printed;
        outcome.value = result.value;
        outcome.length = result.length;
        return outcome;
    }
};

} // namespace

TEST_F(EngineSearch, NeverWorseThanTheConstructiveLayoutAndClearOfBarsAndDefects)
{
    SearchJob constructiveJob;
    const Outcome constructive = RunJob(constructiveJob, 0.0, 60.0);
    SearchJob searchedJob;
    const Outcome searched = RunJob(searchedJob, 3.0, 60.0);
    ASSERT_GT(constructive.value, 0.0) << constructive.printed;
    EXPECT_NE(searched.printed.find("thd 0 init end"), std::string::npos) << searched.printed;
    EXPECT_EQ(constructive.printed.find("init-util"), std::string::npos) << "no search time, no compaction";

    // Same value (every copy placed, or the same ones), and no longer.
    EXPECT_GE(searched.value, constructive.value - 1e-6);
    if (std::fabs(searched.value - constructive.value) <= 1e-6)
        EXPECT_LE(searched.length, constructive.length);

    const std::vector<ClipperLib::Paths> obstacles = Obstacles();
    std::vector<ClipperLib::Paths> grown;
    for (const nx_placement& placement : searched.placements) {
        if (placement.slot != 0)
            continue;
        const ClipperLib::Paths paths = Placed(searchedJob.shapes[placement.id >> 16], placement);
        // Inside the sheet, allowing the engine's rounding.
        for (const ClipperLib::IntPoint& p : paths[0]) {
            EXPECT_GE(p.X / kScale, -0.01) << placement.id;
            EXPECT_LE(p.X / kScale, kLength + 0.01) << placement.id;
            EXPECT_GE(p.Y / kScale, -0.01) << placement.id;
            EXPECT_LE(p.Y / kScale, kWidth + 0.01) << placement.id;
        }
        // Grown by a little under half the gap: two copies kept the gap apart do not meet, and a
        // copy half the gap from an obstacle does not reach it.
        ClipperLib::ClipperOffset offset;
        offset.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths out;
        offset.Execute(out, (kGap / 2 - 0.05) * kScale);
        for (size_t k = 0; k < obstacles.size(); ++k)
            EXPECT_LT(CommonArea(out, obstacles[k]), 1.0) << placement.id << " and obstacle " << k;
        grown.push_back(out);
    }
    EXPECT_EQ(grown.size(), searched.placements.size()) << "every copy placed";
    for (size_t a = 0; a < grown.size(); ++a) {
        for (size_t b = a + 1; b < grown.size(); ++b)
            EXPECT_LT(CommonArea(grown[a], grown[b]), 1.0) << a << " and " << b;
    }
}

TEST_F(EngineSearch, StopEndsASearchWithinASecond)
{
    SearchJob job;
    testing::internal::CaptureStdout();
    ASSERT_EQ(nx_init(&job.sheet, static_cast<int>(job.parts.size()), &job.parts, kGap), NX_INIT_OK);
    ASSERT_TRUE(nx_run(600, 600, 4));
    // Wait until the search threads are compacting (bounded), then stop.
    std::vector<nx_placement> placements(static_cast<size_t>(job.CopyCount()));
    bool searching = false;
    for (int k = 0; k < 6000 && !searching && !nx_closed(); ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        nx_result result{0, 0, placements.data(), 0.0, 10000000.0, job.CopyCount()};
        searching = nx_query(&result, false) && k > 100;
    }
    ASSERT_FALSE(nx_closed());
    const auto stopped = std::chrono::steady_clock::now();
    nx_stop();
    EXPECT_TRUE(WaitClosed(30000));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_LT(seconds, 1.0) << printed;
}
