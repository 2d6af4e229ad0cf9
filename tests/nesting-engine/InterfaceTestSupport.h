#pragma once
// What the tests of the exported interface share: a job of caller shapes, where a placement
// puts them (checked with Clipper, independently of the engine), a private runtime folder for
// the engine marker, and waiting for a run to end.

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
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace nxetest {

constexpr double kScale = 1000.0;  // Clipper units per millimetre

// The safety cap of every wait for something a run will do (a layout, its end after nx_stop):
// only a run that never gets there reaches it, however slow or loaded the machine.
constexpr int kEventCapMilliseconds = 120000;

using Ring = std::vector<nx_point>;

struct Shape {
    std::vector<Ring> rings;  // the outline, then the holes
    int quantity = 0;
};

// The caller's records of a job and the shapes behind them, by part id.
struct TestJob {
    nx_strip_with_hole sheet;
    std::vector<std::unique_ptr<nx_part>> owned;
    std::vector<nx_part*> parts;
    std::map<int, Shape> shapes;

    void Add(int id, int quantity, std::vector<Ring> rings, int rotation = 2) {
        auto part = std::make_unique<nx_part>();
        part->id = id;
        part->quantity = quantity;
        part->rotation = rotation;
        part->outline = new nx_contour{rings[0]};
        for (size_t r = 1; r < rings.size(); ++r)
            part->holes.push_back(new nx_contour{rings[r]});
        shapes[id] = Shape{rings, quantity};
        parts.push_back(part.get());
        owned.push_back(std::move(part));
    }

    int CopyCount() const {
        int count = 0;
        for (const auto& [id, shape] : shapes)
            count += shape.quantity;
        return count;
    }
};

inline ClipperLib::Path ToPath(const Ring& ring) {
    ClipperLib::Path path;
    for (const nx_point& p : ring)
        path.emplace_back(std::llround(p.x * kScale), std::llround(p.y * kScale));
    return path;
}

// The part's rings where the placement puts them, as the job's owner applies a placement:
// turn the rings about the origin of the part's own frame (then mirror across x), and move
// them so that the centre of the turned outline's bounding box lands on the placement's point.
// Outline counter-clockwise, holes clockwise.
inline ClipperLib::Paths Placed(const Shape& shape, const nx_placement& placement) {
    const double c = std::cos(placement.angle), s = std::sin(placement.angle);
    std::vector<Ring> turned;
    for (const Ring& ring : shape.rings) {
        Ring moved;
        for (const nx_point& p : ring) {
            const double x = c * p.x - s * p.y;
            const double y = s * p.x + c * p.y;
            moved.emplace_back(x, placement.mirrored != 0 ? -y : y);
        }
        turned.push_back(moved);
    }
    double x0 = turned[0][0].x, x1 = x0, y0 = turned[0][0].y, y1 = y0;
    for (const nx_point& p : turned[0]) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double dx = placement.x - (x0 + x1) / 2, dy = placement.y - (y0 + y1) / 2;
    ClipperLib::Paths paths;
    for (size_t r = 0; r < turned.size(); ++r) {
        for (nx_point& p : turned[r]) {
            p.x += dx;
            p.y += dy;
        }
        ClipperLib::Path path = ToPath(turned[r]);
        if (ClipperLib::Orientation(path) != (r == 0))
            ClipperLib::ReversePath(path);
        paths.push_back(path);
    }
    return paths;
}

inline double Area(const ClipperLib::Paths& paths) {
    double area = 0.0;
    for (const auto& path : paths)
        area += ClipperLib::Area(path);
    return area;
}

inline double CommonArea(const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths common;
    clipper.Execute(ClipperLib::ctIntersection, common, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return Area(common);
}

// Grown by a little under half the gap: two copies kept the gap apart do not meet, and a copy
// half the gap from an obstacle does not reach it. Round corners: a mitred corner reaches
// further than half the gap and would meet a slanted neighbour the gap away.
inline ClipperLib::Paths GrownByHalfGap(const ClipperLib::Paths& paths, double gap) {
    ClipperLib::ClipperOffset offset;
    offset.AddPaths(paths, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    offset.Execute(out, (gap / 2 - 0.05) * kScale);
    return out;
}

// The rectangle a placed outline keeps inside, in millimetres.
struct Region {
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
};

// Every copy placed on the sheet (slot 0) inside region and clear of the obstacles, and no two
// copies closer than the gap: checked by Clipper on the caller's own shapes, allowing the
// engine's rounding. Returns the largest right edge of the placed outlines (mm).
inline double ExpectPlacedApart(const TestJob& job, const nx_placement* placements, int count, double gap,
                                const Region& region, const std::vector<ClipperLib::Paths>& obstacles = {}) {
    const double eps = 0.01;
    double right = 0.0;
    std::vector<ClipperLib::Paths> grown;
    std::vector<int32_t> ids;
    for (int k = 0; k < count; ++k) {
        const nx_placement& placement = placements[k];
        if (placement.slot != 0)
            continue;
        const ClipperLib::Paths paths = Placed(job.shapes.at(placement.id >> 16), placement);
        for (const ClipperLib::IntPoint& p : paths[0]) {
            EXPECT_GE(p.X / kScale, region.left - eps) << placement.id;
            EXPECT_LE(p.X / kScale, region.right + eps) << placement.id;
            EXPECT_GE(p.Y / kScale, region.bottom - eps) << placement.id;
            EXPECT_LE(p.Y / kScale, region.top + eps) << placement.id;
            right = std::max(right, p.X / kScale);
        }
        grown.push_back(GrownByHalfGap(paths, gap));
        for (size_t o = 0; o < obstacles.size(); ++o)
            EXPECT_LT(CommonArea(grown.back(), obstacles[o]), 1.0) << placement.id << " and obstacle " << o;
        ids.push_back(placement.id);
    }
    for (size_t a = 0; a < grown.size(); ++a) {
        for (size_t b = a + 1; b < grown.size(); ++b)
            EXPECT_LT(CommonArea(grown[a], grown[b]), 1.0) << ids[a] << " and " << ids[b];
    }
    return right;
}

// The runtime folders a test program made, removed when it ends.
class RuntimeFolders {
public:
    ~RuntimeFolders() {
        for (const std::string& folder : folders) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
    void Add(std::string folder) { folders.push_back(std::move(folder)); }

private:
    std::vector<std::string> folders;  // the test's thread only
};

// A runtime folder of the test's own, so parallel test processes do not share the marker.
inline void UsePrivateRuntimeFolder() {
    static RuntimeFolders made;
    const char* base = std::getenv("ARDENIX_TEST_TMP");
    std::string pattern = std::string(base ? base : "/tmp") + "/nxe-runtime-XXXXXX";
    std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    made.Add(pattern);
}

inline bool WaitClosed(int milliseconds = kEventCapMilliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!nx_closed() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return nx_closed();
}

inline nx_result Record(std::vector<nx_placement>& placements) {
    return nx_result{0, 0, placements.data(), 0.0, 10000000.0, static_cast<int32_t>(placements.size())};
}

inline int PlacedCount(const nx_result& result) {
    int placed = 0;
    for (int k = 0; result.placements != nullptr && k < result.count; ++k)
        placed += result.placements[k].slot == 0 ? 1 : 0;
    return placed;
}

// Waits until the engine's best layout places all `copies` copies of the job, the run has ended
// or the cap has passed; true when such a layout exists. A layout placing more area is better
// and the best layout only improves, so once whole it stays whole.
inline bool WaitForEveryCopyPlaced(int copies, int milliseconds = kEventCapMilliseconds) {
    std::vector<nx_placement> placements(static_cast<size_t>(copies));
    nx_result result = Record(placements);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const bool ended = nx_closed();  // before the query: a run ended leaves its last layout
        nx_query(&result, false);
        if (PlacedCount(result) == copies)
            return true;
        if (ended || std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Waits until the engine has a layout placing at least one of the job's `copies` copies, the run
// has ended or the cap has passed; true when there is one.
inline bool WaitForALayout(int copies, int milliseconds = kEventCapMilliseconds) {
    std::vector<nx_placement> placements(static_cast<size_t>(copies));
    nx_result result = Record(placements);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const bool ended = nx_closed();
        nx_query(&result, false);
        if (PlacedCount(result) > 0)
            return true;
        if (ended || std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Runs the engine's job (already given to nx_init) with a budget no machine uses up, until its
// best layout places every copy, then stops it and waits for its end: what a test then sees
// depends on the layout, not on how far a slow machine got in a time. True when every copy was
// placed and the run has ended.
inline bool RunUntilEveryCopyPlaced(int copies, unsigned threads = 2) {
    if (!nx_run(600, 600, threads))
        return false;
    const bool whole = WaitForEveryCopyPlaced(copies);
    nx_stop();
    return WaitClosed() && whole;
}

// The engine's lines gathered while it is alive, for tests that wait for a line (the event)
// or look at what was written.
class EngineLines {
public:
    EngineLines() { nx_set_log(&EngineLines::Take, this); }
    ~EngineLines() { nx_set_log(nullptr, nullptr); }
    EngineLines(const EngineLines&) = delete;
    EngineLines& operator=(const EngineLines&) = delete;

    std::string Text() const {
        std::lock_guard<std::mutex> lock(mutex);
        return text;
    }
    bool Has(const std::string& piece) const { return Text().find(piece) != std::string::npos; }
    // True once a line holding piece has come; false when the run ended or the cap passed first.
    bool WaitFor(const std::string& piece, int milliseconds = kEventCapMilliseconds) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            const bool ended = nx_closed();
            if (Has(piece))
                return true;
            if (ended || std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    static void Take(void* context, const char* line) {
        auto* lines = static_cast<EngineLines*>(context);
        std::lock_guard<std::mutex> lock(lines->mutex);
        lines->text += line;
        lines->text += '\n';
    }
    mutable std::mutex mutex;  // guards text: the engine's threads write, the test reads
    std::string text;
};

}  // namespace nxetest
