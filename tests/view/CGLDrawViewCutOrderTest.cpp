/*
 * Checks the order in which the blade visits pieces and holes, the helpers for circles and
 * curvature, and the checks on pieces lying on the film. The probe forwards to the view's private
 * searches, which mark the chosen candidate as taken, rewrite its points so that cutting starts at
 * the entry vertex, and return the blade's new position. Repeated calls with the same candidate
 * list therefore walk through the pieces one by one. The search tests use a bare view, whereas the
 * film checks need an opened one with a model.
 */
#include "ViewDrawingHelpers.h"
#include "ViewSurfaceFixture.h"

#include "view/CircleThroughThreePoints.h"

#include <gtest/gtest.h>

#include <cmath>

// Reaches the view's private cutting-order operations.
struct CGLDrawViewProbe {
    using Domains = std::vector<std::pair<double, CGLCurveDomain*>>;

    // Candidates pair a taken flag with an index into domains, and index reports the one chosen.
    // The direction is a fresh local for each call, so nothing carries over from one search to the
    // next through it.
    static bool Nearest(CGLDrawView& view, const Position3D& from, std::vector<std::pair<bool, int>>& candidates,
                        Domains& domains, Position3D& out, int& index, Domains& nested) {
        Vector3D dir(0.0f, 1.0f, 0.0f, 0.0f);
        return view.getNearestCurve(from, dir, candidates, domains, out, index, nested);
    }
    // The same search over plain curves: here the list itself holds the curves, and index is the
    // position in it.
    static bool NearestInner(CGLDrawView& view, const Position3D& from, std::vector<std::pair<bool, CGLCurve*>>& curves,
                             Position3D& out, int& index) {
        Vector3D dir(0.0f, 1.0f, 0.0f, 0.0f);
        return view.getNearestInnerCurve(from, dir, curves, out, index);
    }
    static std::vector<float> Curvature(CGLDrawView& view, const std::vector<Position3D>& loop) {
        return view.CalcuteCurvature(loop);
    }
};

namespace {

using Points = std::vector<std::pair<float, float>>;

const Position3D kOrigin(0.0f, 0.0f, 0.0f, 1.0f);

Position3D At(float x, float y) {
    return Position3D(x, y, 0.0f, 1.0f);
}

// Marks nothing as taken, so each entry of the domain list is open to the first search.
std::vector<std::pair<bool, int>> AllCandidates(std::size_t n) {
    std::vector<std::pair<bool, int>> candidates;
    for (std::size_t i = 0; i < n; ++i)
        candidates.emplace_back(false, static_cast<int>(i));
    return candidates;
}

TEST(DrawViewCutOrder, NearestPieceTieKeepsTheEarlierAndItStartsAtItsEntry) {
    CGLDrawView view;
    // Both nearest vertices 10 from the blade.
    CGLCurveDomain a = DomainOf(Rect(10, 0, 20, 10));
    CGLCurveDomain b = DomainOf(Rect(0, 10, 10, 20));
    CGLCurveDomain empty;
    // The null and the empty domain stay in the list to show that they are skipped without
    // shifting the indices: a is still 2 and b is still 3. The number beside each real domain is
    // its left edge.
    std::vector<std::pair<double, CGLCurveDomain*>> domains{{0, nullptr}, {0, &empty}, {10, &a}, {0, &b}};
    auto candidates = AllCandidates(domains.size());
    Position3D out;
    int index = -1;
    std::vector<std::pair<double, CGLCurveDomain*>> nested;
    ASSERT_TRUE(CGLDrawViewProbe::Nearest(view, kOrigin, candidates, domains, out, index, nested));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(candidates[2].first);
    EXPECT_TRUE(out.isEqual(At(10, 0)));
    EXPECT_TRUE(nested.empty());
    // The blade now stands at (10, 0), where b's vertex (10, 10) is 10 away and (0, 10) about
    // 14.1, so b is entered at a different vertex than it would have been from the origin.
    ASSERT_TRUE(CGLDrawViewProbe::Nearest(view, out, candidates, domains, out, index, nested));
    EXPECT_EQ(index, 3);
    // b entered at (10, 10), its vertex 1 of (0,10) (10,10) (10,20) (0,20).
    EXPECT_EQ(PointsOf(b.GetOuterCurve()), (Points{{10, 10}, {10, 20}, {0, 20}, {0, 10}, {10, 10}}));
    // Entries 0 and 1 are still unmarked, but neither has a curve to cut, so the search ends with
    // false.
    EXPECT_FALSE(CGLDrawViewProbe::Nearest(view, out, candidates, domains, out, index, nested));
    std::vector<std::pair<bool, int>> none;
    EXPECT_FALSE(CGLDrawViewProbe::Nearest(view, out, none, domains, out, index, nested));
}

TEST(DrawViewCutOrder, OpenCurvesRunAwayFromTheBladeAndClosedOnesRestartAtTheirVertex) {
    CGLDrawView view;
    struct Case {
        const char* name;
        CGLCurve curve;
        Position3D from;
        Points after;
        Position3D end;
    };
    // From (10, 12) the last end is 2 away and the first about 15.6, so the line is turned round.
    // From (0, 10) both ends are 10 away and the direction stays. A closed curve ends where it was
    // entered, so its end equals its first point.
    const Case cases[] = {
        {"last end nearer: reversed",
         Polyline({{0, 0}, {10, 0}, {10, 10}}),
         At(10, 12),
         {{10, 10}, {10, 0}, {0, 0}},
         At(0, 0)},
        {"both ends as near: kept",
         Polyline({{0, 0}, {10, 0}, {10, 10}}),
         At(0, 10),
         {{0, 0}, {10, 0}, {10, 10}},
         At(10, 10)},
        {"closed square at vertex 2",
         Rect(0, 0, 10, 10),
         At(11, 11),
         {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}},
         At(10, 10)},
    };
    for (const Case& c : cases) {
        // The search rewrites the points in place, so it works on a copy and the table entry stays
        // as written.
        CGLCurve curve = c.curve;
        CGLCurve far = Rect(1000, 1000, 1010, 1010);
        // The null entry and the distant square come first, so index 2 proves that the choice goes
        // by distance and not by position.
        std::vector<std::pair<bool, CGLCurve*>> curves{{false, nullptr}, {false, &far}, {false, &curve}};
        Position3D out;
        int index = -1;
        ASSERT_TRUE(CGLDrawViewProbe::NearestInner(view, c.from, curves, out, index)) << c.name;
        EXPECT_EQ(index, 2) << c.name;
        EXPECT_EQ(PointsOf(curve), c.after) << c.name;
        EXPECT_TRUE(out.isEqual(c.end)) << c.name;
        EXPECT_TRUE(curves[2].first);
    }
    std::vector<std::pair<bool, CGLCurve*>> visited{{true, nullptr}};
    Position3D out;
    // Starts at 5 so that the reset to -1 on a failed search can be seen.
    int index = 5;
    EXPECT_FALSE(CGLDrawViewProbe::NearestInner(view, kOrigin, visited, out, index));
    EXPECT_EQ(index, -1);
}

TEST(DrawViewCutOrder, PieceInAHoleIsCutFirstAndHolesAreWalkedInCuttingOrder) {
    CGLDrawView view;
    // Holes 2 (left), 1 (middle), 3 (right); the blade starts right of hole 3, and a
    // piece lies in hole 3 near its left side, so the blade goes 3, then 1, then 2.
    CGLCurveDomain frame = DomainOf(Rect(0, 0, 300, 100));
    // From the blade at (300, 50) the nearest corners are about 41 away for hole 3, 160 for hole 1
    // and 270 for hole 2.
    CGLCurve hole1 = Rect(120, 40, 140, 60);
    CGLCurve hole2 = Rect(10, 40, 30, 60);
    CGLCurve hole3 = Rect(200, 10, 290, 90);
    for (CGLCurve* hole : {&hole1, &hole2, &hole3})
        frame.AddDomainInnerCurve(*hole, false);
    CGLCurveDomain inner = DomainOf(Rect(205, 45, 215, 55));
    CGLCurveDomain apart = DomainOf(Rect(1000, 0, 1010, 10));
    std::vector<std::pair<double, CGLCurveDomain*>> domains{{0, &frame}, {205, &inner}, {1000, &apart}};
    auto candidates = AllCandidates(domains.size());
    // The hole ids in walking order are noted before the search, to be compared with the order
    // after it.
    std::vector<std::string> holeOrder;
    {
        std::vector<CGLCurve*> holes;
        frame.GetHoleCurve(holes);
        for (CGLCurve* hole : holes)
            holeOrder.push_back(hole->GetCurveGuid());
    }
    Position3D out;
    int index = -1;
    std::vector<std::pair<double, CGLCurveDomain*>> nested;
    const Position3D blade = At(300, 50);
    ASSERT_TRUE(CGLDrawViewProbe::Nearest(view, blade, candidates, domains, out, index, nested));
    EXPECT_EQ(index, 0);
    // The piece inside hole 3 is handed back in nested and marked as taken, so a later search
    // cannot choose it again. The piece at x = 1000 lies in no hole and stays available.
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].second, &inner);
    EXPECT_TRUE(candidates[1].first);
    EXPECT_FALSE(candidates[2].first);

    // Walked in map order, the holes now carry the points of holes 3, 1, 2; ids stay.
    std::vector<CGLCurve*> holes;
    frame.GetHoleCurve(holes);
    ASSERT_EQ(holes.size(), 3u);
    std::vector<std::string> ids;
    // The left edges 200, 120 and 10 tell the holes apart by their points, since the ids stay in
    // their old places. A CGLCurve pointer taken before the search may thus show another hole's
    // points afterwards.
    std::vector<float> minX;
    for (CGLCurve* hole : holes) {
        ids.push_back(hole->GetCurveGuid());
        minX.push_back(static_cast<float>(hole->GetGLCurveMinBox().getMinX()));
    }
    EXPECT_EQ(ids, holeOrder);
    EXPECT_EQ(minX, (std::vector<float>{200, 120, 10}));
    // The piece in the hole was entered at its vertex nearest the blade.
    EXPECT_TRUE(inner.GetOuterCurve().GetGeomCurve().GetStartPt().isEqual(At(215, 45)));
    // The outer curve is entered at the vertex nearest the blade's start, not at the
    // blade's position after the holes: (300, 0) before (300, 100) on the tie.
    EXPECT_EQ(PointsOf(frame.GetOuterCurve()), (Points{{300, 0}, {300, 100}, {0, 100}, {0, 0}, {300, 0}}));
    EXPECT_TRUE(out.isEqual(At(300, 0)));
}

TEST(DrawViewCutOrder, CircleAndCurvatureOfALoop) {
    // The centre and radius start with values that no case yields, so a result that was not
    // written would show up.
    Position3D centre = At(7, 7);
    double radius = -1.0;
    CircleThroughThreePoints(At(1, 0), At(0, 1), At(-1, 0), centre, radius);
    EXPECT_NEAR(centre.X(), 0.0, 1e-6);
    EXPECT_NEAR(centre.Y(), 0.0, 1e-6);
    EXPECT_NEAR(radius, 1.0, 1e-6);
    // Collinear: infinite, centre left alone; two equal points: nothing written.
    CircleThroughThreePoints(At(0, 0), At(1, 1), At(2, 2), centre, radius);
    EXPECT_TRUE(std::isinf(radius));
    EXPECT_NEAR(centre.X(), 0.0, 1e-6);
    // The previous call left infinity here; a known 3.0 shows that two equal points leave the
    // radius untouched.
    radius = 3.0;
    CircleThroughThreePoints(At(0, 0), At(0, 0), At(2, 2), centre, radius);
    EXPECT_EQ(radius, 3.0);

    CGLDrawView view;
    // The loop repeats its first point, so there is one radius per point and the last equals the
    // first. At the seam the neighbours have to be (0, -1) and (0, 1), because a triple holding
    // (1, 0) twice defines no circle.
    const std::vector<float> radii =
        CGLDrawViewProbe::Curvature(view, {At(1, 0), At(0, 1), At(-1, 0), At(0, -1), At(1, 0)});
    ASSERT_EQ(radii.size(), 5u);
    EXPECT_EQ(radii.back(), radii.front());
    for (float r : radii)
        EXPECT_NEAR(r, 1.0, 1e-3);
    // Two points cannot form a circle, so each gets 0.
    EXPECT_EQ(CGLDrawViewProbe::Curvature(view, {At(0, 0), At(1, 0)}), (std::vector<float>{0.0f, 0.0f}));
}

class DrawViewFilmChecksTest : public ViewSurfaceFixture {
protected:
    // The film checks read the model and the film, which a bare view does not have set up.
    void SetUp() override { Open(400, 300); }
    CGLCurveModel& Model() { return *view.GetModel(); }
};

TEST_F(DrawViewFilmChecksTest, OutlineMustEncloseEveryPieceWithClearance) {
    EXPECT_FALSE(view.hasFilmLineGroupIntersection());
    EXPECT_FALSE(view.HasGroupInCarFilm());
    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(0, 0, 100, 100, {Rect(40, 40, 60, 60)}), false));
    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(200, 0, 300, 100), false));
    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(9000, 0, 9100, 100), false));  // off the film
    EXPECT_TRUE(view.HasGroupInCarFilm());
    EXPECT_FALSE(view.hasFilmLineGroupIntersection());  // no outline

    // This outline leaves 10 mm around the first two pieces and passes, although the piece at x =
    // 9000 lies far outside it: pieces off the film are not counted.
    Model().outlineDomains = {DomainOf(Rect(-10, -10, 310, 110))};
    EXPECT_FALSE(view.hasFilmLineGroupIntersection());
    // The right edge at 250 now cuts through the second piece, which spans 200 to 300.
    Model().outlineDomains = {DomainOf(Rect(-10, -10, 250, 110))};
    EXPECT_TRUE(view.hasFilmLineGroupIntersection());
    // The pieces themselves are apart, so a conflict with the outline does not count as an overlap
    // between pieces.
    EXPECT_FALSE(view.hasOverlap());
}

}  // namespace
