// Pieces of a drawing nested through the real nxe and brought back by the job: checked with
// Clipper, independently of the engine, for overlaps, the gap, the film's margins and the
// piece that rides in another's hole.
#include "nesting/CNestJob.h"

#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "tests/model/CurveShapes.h"
#include "tests/nesting-engine/InterfaceTestSupport.h"
#include "tests/view/ViewSurfaceFixture.h"

#include <polyclipping/clipper.hpp>

#include <chrono>
#include <cmath>
#include <iostream>
#include <numbers>
#include <string>
#include <thread>

namespace {

using XY = std::vector<std::pair<float, float>>;

constexpr double kMargin = 10.0;
constexpr double kGap = 3.0;
constexpr double kTolerance = 0.01;  // mm
constexpr int kRunSeconds = 600;     // the run is stopped once every piece is placed

// The ring turned by degrees about (cx, cy), moved by (dx, dy) and closed.
XY Placed(XY ring, double degrees, float cx, float cy, float dx, float dy) {
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    for (auto& [x, y] : ring) {
        const double u = x - cx, v = y - cy;
        x = static_cast<float>(cx + c * u - s * v + dx);
        y = static_cast<float>(cy + s * u + c * v + dy);
    }
    ring.push_back(ring.front());
    return ring;
}

XY Rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

ClipperLib::Path PathOf(const std::vector<Position3D>& points, bool outer) {
    ClipperLib::Path path;
    for (const Position3D& p : points)
        path.emplace_back(std::llround(p.X() * nxetest::kScale), std::llround(p.Y() * nxetest::kScale));
    if (ClipperLib::Orientation(path) != outer)
        ClipperLib::ReversePath(path);
    return path;
}

// The material of a piece: its outline counter-clockwise, its closed holes clockwise.
ClipperLib::Paths MaterialOf(const BlockLoopWire& piece) {
    ClipperLib::Paths paths = {PathOf(piece.outerPts, true)};
    for (const auto& [closed, points] : piece.innerLoops) {
        if (closed)
            paths.push_back(PathOf(points, false));
    }
    return paths;
}

double OutsideArea(const ClipperLib::Paths& subject, const ClipperLib::Paths& region) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(region, ClipperLib::ptClip, true);
    ClipperLib::Paths rest;
    clipper.Execute(ClipperLib::ctDifference, rest, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return nxetest::Area(rest);
}

class NestEndToEnd : public ViewSurfaceFixture {
protected:
    // The engine's progress lines are shown only when the test fails.
    void SetUp() override {
        nxetest::UsePrivateRuntimeFolder();
        testing::internal::CaptureStdout();
        Open(320, 200);
        ASSERT_NE(view.GetModel(), nullptr);
    }
    void TearDown() override {
        const std::string printed = testing::internal::GetCapturedStdout();
        if (HasFailure())
            std::cerr << printed;
        ViewSurfaceFixture::TearDown();
    }

    void AddPiece(const XY& outer, const std::vector<XY>& holes = {}) {
        std::vector<CGLCurve> inner;
        for (const XY& hole : holes)
            inner.push_back(Polyline(hole));
        CGLCurveGroup group;
        group.AddDomain2Group(DomainOf(Polyline(outer), inner));
        group.SetSelected(true);
        ASSERT_TRUE(view.GetModel()->AddCurveGroup(group, false));
    }

    // Eight pieces, three with holes, and a small one in the hole of another; some slanted,
    // so that turning them to their minimum rectangle matters.
    void DrawPieces() {
        // A frame with a free hole (62500 mm², room for other parts).
        AddPiece(Placed(Rect(0, 0, 400, 400), 15, 200, 200, 0, 2000),
                 {Placed(Rect(75, 75, 325, 325), 15, 200, 200, 0, 2000)});
        // A frame whose small hole holds a piece: the piece travels with it.
        AddPiece(Placed(Rect(0, 0, 300, 300), -10, 150, 150, 600, 2000),
                 {Placed(Rect(90, 90, 210, 210), -10, 150, 150, 600, 2000)});
        AddPiece(Placed(Rect(120, 120, 180, 180), -10, 150, 150, 600, 2000));
        // An L with a small empty hole, marked taken.
        AddPiece(Placed({{0, 0}, {320, 0}, {320, 90}, {90, 90}, {90, 260}, {0, 260}}, 0, 0, 0, 1000, 2000),
                 {Placed(Rect(20, 20, 60, 60), 0, 0, 0, 1000, 2000)});
        AddPiece(Placed(Rect(0, 0, 350, 120), 33, 175, 60, 1500, 2000));
        AddPiece(Placed({{0, 0}, {300, 0}, {150, 200}}, 0, 0, 0, 2000, 2000));
        AddPiece(Placed({{0, 0}, {400, 0}, {400, 60}, {230, 60}, {230, 220}, {170, 220}, {170, 60}, {0, 60}}, 0, 0, 0,
                        2500, 2000));
        AddPiece(Placed(Rect(0, 0, 200, 150), 0, 0, 0, 3000, 2000));
        AddPiece(Placed({{0, 0}, {260, 0}, {260, 50}, {110, 50}, {110, 180}, {0, 180}}, -25, 130, 90, 3500, 2000));
    }

    // Nests the pieces until the engine has placed every one (a budget no machine uses up, a
    // safety cap on the wait), stops, and returns the last layout the job brought back.
    std::vector<BlockLoopWire> Nest(const std::vector<BlockLoopWire>& pieces, bool rotate) {
        CNestJob job;
        const int code =
            job.BuildJob(rotate, static_cast<int>(pieces.size()), kMargin, kGap, kRunSeconds, film, pieces, 0, {});
        EXPECT_EQ(code, NEST_JOB_TAKEN);
        if (code != NEST_JOB_TAKEN)
            return {};
        EXPECT_TRUE(job.Run());
        std::vector<BlockLoopWire> shown;
        double used = 0.0;
        bool any = false;
        const auto giveUp =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(nxetest::kEventCapMilliseconds);
        while (nxetest::PlacedCount(job.Result()) < static_cast<int>(pieces.size()) && !job.EngineApi().IsClosed() &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            any = job.QueryLayout(shown, used) || any;
        }
        job.Stop();
        EXPECT_TRUE(nxetest::WaitClosed());
        any = job.QueryLayout(shown, used) || any;
        EXPECT_EQ(job.RunOutcome().end, NestRunEnd::Whole);
        job.Reset();
        EXPECT_TRUE(any);
        EXPECT_GT(used, 0.0);
        EXPECT_LE(used, kFilmLength + kTolerance);
        return shown;
    }

    static constexpr float kFilmX = 100, kFilmY = -400, kFilmLength = 1600, kFilmWidth = 800;
    std::vector<Position3D> film = {{kFilmX, kFilmY, 0, 1},
                                    {kFilmX, kFilmY + kFilmWidth, 0, 1},
                                    {kFilmX + kFilmLength, kFilmY + kFilmWidth, 0, 1},
                                    {kFilmX + kFilmLength, kFilmY, 0, 1},
                                    {kFilmX, kFilmY, 0, 1}};
};

TEST_F(NestEndToEnd, LayoutsLandOnThePiecesApartInsideTheFilm) {
    DrawPieces();
    std::vector<BlockLoopWire> pieces;
    ASSERT_TRUE(view.GetModel()->GetAllSelectdGLCurve(pieces, true));
    ASSERT_EQ(pieces.size(), 8u);
    int withHoles = 0, riders = 0;
    for (const BlockLoopWire& piece : pieces) {
        withHoles += piece.innerLoops.empty() ? 0 : 1;
        for (const auto& [hole, inside] : piece.children)
            riders += static_cast<int>(inside.size());
    }
    ASSERT_EQ(withHoles, 3);
    ASSERT_EQ(riders, 1);

    for (bool rotate : {false, true}) {
        SCOPED_TRACE(rotate ? "rotation mode 3" : "rotation mode 2");
        const std::vector<BlockLoopWire> laid = Nest(pieces, rotate);
        ASSERT_EQ(laid.size(), pieces.size());

        // Every piece and rider grown by half the gap, with the index of the rider's parent.
        std::vector<ClipperLib::Paths> grown;
        std::vector<size_t> parentOf;
        for (const BlockLoopWire& piece : laid) {
            grown.push_back(nxetest::GrownByHalfGap(MaterialOf(piece), kGap));
            parentOf.push_back(laid.size());
        }
        for (size_t i = 0; i < laid.size(); ++i) {
            const BlockLoopWire& piece = laid[i];
            ASSERT_EQ(piece.outerPts.size(), pieces[i].outerPts.size()) << i;
            // Inside the film, off its long edges by the margin.
            for (const Position3D& p : piece.outerPts) {
                EXPECT_GE(p.X(), kFilmX - kTolerance) << i;
                EXPECT_LE(p.X(), kFilmX + kFilmLength + kTolerance) << i;
                EXPECT_GE(p.Y(), kFilmY + kMargin - kTolerance) << i;
                EXPECT_LE(p.Y(), kFilmY + kFilmWidth - kMargin + kTolerance) << i;
            }
            // The rider stays in its parent's hole.
            for (const auto& [hole, inside] : piece.children) {
                ClipperLib::ClipperOffset offset;
                offset.AddPath(PathOf(piece.innerLoops[static_cast<size_t>(hole)].second, true), ClipperLib::jtMiter,
                               ClipperLib::etClosedPolygon);
                ClipperLib::Paths holeRegion;
                offset.Execute(holeRegion, kTolerance * nxetest::kScale);
                for (const BlockLoopWire& rider : inside) {
                    EXPECT_LT(OutsideArea({PathOf(rider.outerPts, true)}, holeRegion), 1.0) << i;
                    grown.push_back(nxetest::GrownByHalfGap(MaterialOf(rider), kGap));
                    parentOf.push_back(i);
                }
            }
        }
        // No two pieces closer than the gap (a rider is checked against every piece but its
        // parent, whose hole holds it).
        for (size_t a = 0; a < grown.size(); ++a) {
            for (size_t b = a + 1; b < grown.size(); ++b) {
                if (parentOf[b] != a) {
                    EXPECT_LT(nxetest::CommonArea(grown[a], grown[b]), 1.0) << a << " and " << b;
                }
            }
        }
    }
}

}  // namespace
