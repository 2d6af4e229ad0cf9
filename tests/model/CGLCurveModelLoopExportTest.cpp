#include "model/CGLCurveModel.h"

#include "ModelFixture.h"

#include <cmath>

namespace {

class CGLCurveModelLoopExportTest : public ModelFixture {
protected:
    std::string AddDomains(const std::vector<CGLCurveDomain>& domains, bool selected = true,
                           const std::string& id = "") {
        CGLCurveGroup piece;
        if (!id.empty())
            piece.SetGroupGuid(id);
        for (const CGLCurveDomain& domain : domains)
            piece.AddDomain2Group(domain);
        piece.SetSelected(selected);
        EXPECT_TRUE(model->AddCurveGroup(piece, false));
        return piece.GetGroupGuid();
    }
};

// A 1000 x 1000 piece with a 400 x 250 hole (area 100000), and a 100 x 100 piece inside it.
CGLCurveDomain BigFrame() {
    return DomainOf(Rect(0, 0, 1000, 1000), {Rect(100, 100, 500, 350)});
}
CGLCurveDomain SmallInHole() {
    return DomainOf(Rect(200, 200, 300, 300));
}

TEST_F(CGLCurveModelLoopExportTest, SmallEmptyHoleIsMarkedTakenForNestingOnly) {
    AddDomains({DomainOf(Rect(0, 0, 400, 400), {Rect(50, 50, 150, 250)})});  // hole area 20000
    std::vector<BlockLoopWire> nesting;
    ASSERT_TRUE(model->GetAllSelectdGLCurve(nesting, true));
    ASSERT_EQ(nesting.size(), 1u);
    ASSERT_EQ(nesting[0].innerLoops.size(), 1u);
    ASSERT_EQ(nesting[0].children.size(), 1u);
    EXPECT_EQ(nesting[0].children.begin()->first, 0);
    EXPECT_TRUE(nesting[0].children.begin()->second.empty());
    EXPECT_EQ(nesting[0].outerPts.size(), 5u);
    EXPECT_NEAR(nesting[0].area, 160000.0, 1e-6);

    std::vector<BlockLoopWire> plain;
    ASSERT_TRUE(model->GetAllSelectdGLCurve(plain, false));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_TRUE(plain[0].children.empty());
    EXPECT_TRUE(plain[0].innerLoops[0].first);
}

TEST_F(CGLCurveModelLoopExportTest, PieceInALargeMostlyEmptyHoleTravelsOnlyWhenGrouped) {
    AddDomains({BigFrame()});
    AddDomains({SmallInHole()});
    std::vector<BlockLoopWire> apart;
    ASSERT_TRUE(model->GetAllSelectdGLCurve(apart, true));
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_TRUE(apart[0].children.empty());
    EXPECT_NEAR(apart[0].area, 1e6, 1e-3);
    EXPECT_NEAR(apart[1].area, 10000.0, 1e-3);

    model->ClearModel();
    AddDomains({BigFrame(), SmallInHole()});
    std::vector<BlockLoopWire> grouped;
    ASSERT_TRUE(model->GetAllSelectdGLCurve(grouped, true));
    ASSERT_EQ(grouped.size(), 1u);
    ASSERT_EQ(grouped[0].children.count(0), 1u);
    ASSERT_EQ(grouped[0].children.at(0).size(), 1u);
    EXPECT_NEAR(grouped[0].children.at(0)[0].area, 10000.0, 1e-3);
}

TEST_F(CGLCurveModelLoopExportTest, SelfCrossingPieceFailsWithTheFaultMarked) {
    AddDomains({DomainOf(Polyline({{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}}))});
    std::vector<BlockLoopWire> out;
    EXPECT_FALSE(model->GetAllSelectdGLCurve(out, true));
    ASSERT_EQ(model->markPoints.size(), 1u);
    EXPECT_NEAR(model->markPoints[0].X(), 50.0, 1e-3);
    EXPECT_NEAR(model->markPoints[0].Y(), 50.0, 1e-3);
    EXPECT_TRUE(out.empty());
}

TEST_F(CGLCurveModelLoopExportTest, CarTypeExportIsCentredAndTurnedWhileTheDrawingStays) {
    std::map<std::string, std::vector<BlockLoopWire>> out;
    model->GetCarTypeCurveGroup(out);
    EXPECT_TRUE(out.empty());  // no car-type group

    const std::string f = AddDomains({DomainOf(Rect(100, 0, 200, 50))}, false, "#0000000A00000000#F");
    const std::string l = AddDomains({DomainOf(Rect(300, 0, 400, 50))}, false, "#0000000A00000000#L");
    model->GetCarTypeCurveGroup(out);
    ASSERT_EQ(out.size(), 2u);
    // The union box (100, 0)..(400, 50) has its centre at (250, 25); (100, 0) becomes
    // (-150, -25), turned by a quarter turn (25, -150).
    const Position3D first = out.at(f).at(0).outerPts.front();
    EXPECT_NEAR(first.X(), 25.0, 1e-3);
    EXPECT_NEAR(first.Y(), -150.0, 1e-3);
    const BoundBox lBox(out.at(l).at(0).outerPts);
    EXPECT_NEAR(lBox.getMinX(), -25.0, 1e-3);
    EXPECT_NEAR(lBox.getMaxY(), 150.0, 1e-3);
    EXPECT_FLOAT_EQ(static_cast<float>(Piece(f).GetGroupMinBox().getMinX()), 100.0f);

    // An entry already present stays.
    out.at(f).clear();
    model->GetCarTypeCurveGroup(out);
    EXPECT_TRUE(out.at(f).empty());
}

}  // namespace
