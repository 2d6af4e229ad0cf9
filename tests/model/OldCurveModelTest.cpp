#include "model/OldCurveModel.h"

#include "model/ArchiveStream.h"
#include "model/CGLCurve.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

struct LegacyCurve {
    std::vector<float> points;
    bool closed;
    double area;
};

LegacyCurve Square(float x0, float y0, float side, double area) {
    const float x1 = x0 + side, y1 = y0 + side;
    return {{x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0, x0, y0, 0}, true, area};
}

// A legacy archive of one group whose one domain holds the curves, written field by field
// from the older layout.
std::string LegacyArchive(const std::vector<LegacyCurve>& curves) {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    ArchiveWriter out(stream);
    out.Count(1);
    out.Text("{group}");
    out.Count(1);  // domains
    out.Text("{domain}");
    out.Count(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const LegacyCurve& c = curves[i];
        out.Text("{curve-" + std::to_string(i) + "}");
        out.Int32(0x3C3C3C);
        out.Int32(0);
        out.Text("{curve-" + std::to_string(i) + "}");
        out.Int32(0);
        out.Int32(2);
        out.Floats(c.points);
        const BoundBox box(c.points);
        out.Point(box.getFirstPt());
        out.Point(box.getSecondPt());
        out.Byte(c.closed);
        out.Float64(c.area);
    }
    out.Text("{domain}");
    out.Text("");
    out.Int32(0);
    out.Text("{group}");
    out.Count(0);  // group points
    out.Byte(false);
    out.Point(Position3D());
    out.Point(Position3D());
    out.Byte(false);
    return stream.str();
}

std::vector<std::size_t> CurveCounts(std::vector<CGLCurveDomain>& domains) {
    std::vector<std::size_t> counts;
    for (CGLCurveDomain& d : domains) {
        std::vector<CGLCurve*> curves;
        d.GetAllCurve(curves);
        counts.push_back(curves.size());
    }
    std::sort(counts.begin(), counts.end());
    return counts;
}

TEST(OldCurveModelTest, RebuildsOuterCurvesAndHolesFromTheGeometry) {
    struct Case {
        const char* what;
        std::vector<LegacyCurve> curves;
        std::vector<std::size_t> curvesPerDomain;
    } cases[] = {
        {"one curve", {Square(0, 0, 10, 100)}, {1}},
        {"nested squares", {Square(2, 2, 5, 25), Square(0, 0, 10, 100)}, {2}},
        {"three nested squares", {Square(0, 0, 30, 900), Square(5, 5, 20, 400), Square(10, 10, 10, 100)}, {1, 2}},
        {"two disjoint curves", {Square(0, 0, 10, 100), Square(20, 0, 10, 100)}, {1, 1}},
        {"a hole sorted before its outer curve", {Square(2, 2, 5, 500), Square(0, 0, 10, 100)}, {1, 1}},
        {"an open curve inside a closed one", {Square(0, 0, 10, 100), {{2, 2, 0, 5, 5, 0}, false, -1.0}}, {2}},
        {"a stored NaN area sorts last", {Square(2, 2, 5, std::nan("")), Square(0, 0, 10, 100)}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldCurveModel model;
        std::vector<CGLCurveDomain> domains;
        ASSERT_TRUE(LoadOldProjectString(&model, LegacyArchive(c.curves), domains));
        EXPECT_EQ(CurveCounts(domains), c.curvesPerDomain);
    }
}

TEST(OldCurveModelTest, NestedSquaresGiveTheInnerOneAsHole) {
    OldCurveModel model;
    std::vector<CGLCurveDomain> domains;
    ASSERT_TRUE(LoadOldProjectString(&model, LegacyArchive({Square(2, 2, 5, 25), Square(0, 0, 10, 100)}), domains));
    ASSERT_EQ(domains.size(), 1u);
    EXPECT_NEAR(domains[0].GetOuterCurve().GetGeomCurve().getRect().getMaxX(), 10.0, 1e-6);
    EXPECT_TRUE(domains[0].GetOuterCurve().IsClosed());
    EXPECT_NE(domains[0].GetOuterCurve().GetCurveGuid(), "{curve-1}");  // new ids
}

TEST(OldCurveModelTest, DamagedOrMissingInputFailsAndAppendsNothing) {
    const std::string whole = LegacyArchive({Square(0, 0, 10, 100), Square(20, 0, 10, 100)});
    std::vector<CGLCurveDomain> domains;
    OldCurveModel model;
    EXPECT_FALSE(LoadOldProjectString(&model, whole.substr(0, whole.size() - 30), domains));
    EXPECT_FALSE(LoadOldProjectString(&model, "", domains));
    EXPECT_FALSE(LoadOldProjectString(nullptr, whole, domains));
    EXPECT_FALSE(LoadOldProjectString(&model, std::string(8, '\xff') + "abc", domains));
    EXPECT_TRUE(domains.empty());

    TestFolder folder;
    EXPECT_FALSE(LoadOldProjectFile(&model, (folder.path() / "missing.quorla").string(), domains));
    const std::string empty = (folder.path() / "empty.quorla").string();
    std::ofstream(empty).close();
    EXPECT_FALSE(LoadOldProjectFile(&model, empty, domains));
    const std::string good = (folder.path() / "old.quorla").string();
    std::ofstream(good, std::ios::binary) << whole;
    EXPECT_TRUE(LoadOldProjectFile(&model, good, domains));
    EXPECT_EQ(domains.size(), 2u);
}

}  // namespace
