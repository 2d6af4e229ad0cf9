/*
 * Checks how a piece answers against the film rectangle, how its area is counted, when two pieces
 * overlap and which snap point is nearest. The film tests share a fixture whose frame has no
 * window but its own film record, and PieceOf turns plain outlines into the pieces they measure.
 * The overlap, thread and snap tests need no frame.
 */
#include "model/CGLCurveGroup.h"

#include "CurveShapes.h"
#include "drawframe/CGLDrawFrame.h"
#include "drawframe/NearestSnapPoint.h"
#include "model/GroupStatusRefresh.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CGLCurveGroup PieceOf(const std::vector<CGLCurve>& outers) {
    CGLCurveGroup piece;
    // Each outline becomes a domain of its own, so two outlines give two domains, not one with a
    // hole.
    for (const CGLCurve& outer : outers)
        piece.AddDomain2Group(DomainOf(outer));
    return piece;
}

// A frame without a window whose film box is x -100..100, y -50..50.
class GroupFilmTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.carFilmRect = std::make_unique<CarFilmRect>();
        frame.carFilmRect->Set(100.0, 200.0);
    }

    CGLDrawFrame frame{nullptr};
};

TEST_F(GroupFilmTest, FilmTestAnswers) {
    struct Case {
        const char* what;
        // The open curve runs up x = 150 and back along y = 100: its box spans the film, yet the
        // line stays outside it.
        std::vector<CGLCurve> outers;
        // 1 is wholly inside, 0 wholly outside, and -1 a crossed border or domains that disagree.
        int answer;
    } cases[] = {
        {"inside", {Rect(-10, -10, 10, 10)}, 1},
        {"far away", {Rect(500, 500, 510, 510)}, 0},
        {"straddling the border", {Rect(90, -10, 110, 10)}, -1},
        {"one domain in, one out", {Rect(-10, -10, 10, 10), Rect(150, 0, 160, 10)}, -1},
        {"open curve outside, box meeting the film's", {Polyline({{150, 0}, {150, 100}, {-150, 100}})}, 0},
        {"open curve crossing the border", {Polyline({{50, 0}, {150, 0}})}, -1},
    };
    for (Case& c : cases) {
        CGLCurveGroup piece = PieceOf(c.outers);
        EXPECT_EQ(piece.IsInCarFilmRect(&frame), c.answer) << c.what;
    }
}

TEST_F(GroupFilmTest, NoFilmAnswersZero) {
    CGLCurveGroup piece = PieceOf({Rect(-10, -10, 10, 10)});
    EXPECT_EQ(piece.IsInCarFilmRect(nullptr), 0);
    CGLDrawFrame noFilm(nullptr);
    EXPECT_EQ(piece.IsInCarFilmRect(&noFilm), 0);
    // A film of zero size counts as no film, so even a piece around the origin gets 0.
    frame.carFilmRect->Set(0.0, 0.0);
    EXPECT_EQ(piece.IsInCarFilmRect(&frame), 0);
}

TEST_F(GroupFilmTest, AreaCountsEmptyDomainsAsMinusOneAndTheFilmFlag) {
    EXPECT_EQ(CGLCurveGroup().GetArea(&frame, false), 0.0);
    CGLCurveGroup piece = PieceOf({Rect(0, 0, 10, 5)});
    // The 10 x 5 domain stays in the piece, so the total is 50 - 1 = 49.
    piece.SetGroupCurve({CGLCurveDomain()});
    EXPECT_DOUBLE_EQ(piece.GetArea(&frame, false), 49.0);
    EXPECT_DOUBLE_EQ(piece.GetArea(&frame, true), 49.0);

    // Half of this piece lies past x = 100. With the flag set it counts 0, not the 100 that is
    // inside.
    CGLCurveGroup partly = PieceOf({Rect(90, 0, 110, 10)});
    EXPECT_DOUBLE_EQ(partly.GetArea(&frame, false), 200.0);
    EXPECT_DOUBLE_EQ(partly.GetArea(&frame, true), 0.0);
}

TEST(GroupOverlapTest, BoxesMeetingIsNotEnough) {
    // The slanted sides lie on x + y = 10 and x + y = 11, so the boxes overlap while the triangles
    // stay apart.
    CGLCurveGroup lower = PieceOf({Polyline({{0, 0}, {10, 0}, {0, 10}, {0, 0}})});
    CGLCurveGroup upper = PieceOf({Polyline({{10, 10}, {1, 10}, {10, 1}, {10, 10}})});
    CGLCurveGroup crossing = PieceOf({Rect(2, 2, 20, 4)});
    EXPECT_FALSE(lower.IsGroupPartJoint(upper));
    EXPECT_FALSE(upper.IsGroupPartJoint(lower));
    EXPECT_TRUE(lower.IsGroupPartJoint(crossing));
    EXPECT_TRUE(crossing.IsGroupPartJoint(upper));
    EXPECT_FALSE(CGLCurveGroup().IsGroupPartJoint(lower));
}

TEST(GroupStatusThreadProcTest, NullArgumentOrSlotDoesNothing) {
    EXPECT_EQ(GroupStatusThreadProc(nullptr), 0u);
    CurveModelServices* slot = nullptr;
    EXPECT_EQ(GroupStatusThreadProc(&slot), 0u);
}

TEST(NearestSnapPointTest, NearestWinsAndTiesGoToTheLowerIndex) {
    // Packed x, y, z: the plan distances are 5, 3, 3 and 8. Height is left out, and the second
    // point wins the tie.
    const std::vector<float> points{5, 0, 9, -3, 0, 7, 3, 0, 1, 0, 8, 0};
    const float r[3] = {0, 0, 0};
    float best = 10.0f;
    Position3D result;
    bool found = false;
    FindNearestSnapPoint(points, r, best, result, found);
    ASSERT_TRUE(found);
    EXPECT_FLOAT_EQ(best, 3.0f);
    EXPECT_TRUE(result.isEqual(Position3D(-3, 0, 0.05f, 1)));

    // The incoming value is also the search limit, and the nearest point, at 3, is beyond 2.
    best = 2.0f;
    found = false;
    FindNearestSnapPoint(points, r, best, result, found);
    EXPECT_FALSE(found);
    EXPECT_FLOAT_EQ(best, 2.0f);
}

}  // namespace
