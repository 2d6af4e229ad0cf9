/*
 * Loads archives in the older layout and checks that domains are rebuilt from the curves' geometry
 * and stored areas. LegacyArchive writes the bytes, the loader appends the rebuilt domains to the
 * caller's vector, and the tests count curves per domain or look at the outer curve. The same
 * bytes are also loaded from disk, and damaged or missing input must leave the vector as it was.
 */
#include "model/OldCurveModel.h"

#include "LegacyArchive.h"

#include "model/CGLCurve.h"
#include "model/archive/ArchiveStream.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Counts the outer curve together with its holes, so 2 means one outline with one inner curve.
// Sorting makes the comparison independent of the order in which domains are rebuilt.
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
    // Larger stored areas come first, and a later curve inside an outer one becomes its inner
    // curve. Of three nested squares 400 goes into 900, while 100 starts a domain of its own,
    // giving {1, 2}. The stored area rules the order even against the geometry: a side-5 square
    // stored as 500 precedes the 100 one around it and so is no hole.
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
    // The square reaching x = 10 was stored second, so the outer curve follows from size and not
    // from file order.
    EXPECT_NEAR(domains[0].GetOuterCurve().GetGeomCurve().getRect().getMaxX(), 10.0, 1e-6);
    EXPECT_TRUE(domains[0].GetOuterCurve().IsClosed());
    EXPECT_NE(domains[0].GetOuterCurve().GetCurveGuid(), "{curve-1}");  // new ids
}

TEST(OldCurveModelTest, DamagedOrMissingInputFailsAndAppendsNothing) {
    const std::string whole = LegacyArchive({Square(0, 0, 10, 100), Square(20, 0, 10, 100)});
    // One vector serves all the failing calls, so a single check at the end shows that none of
    // them left anything behind.
    std::vector<CGLCurveDomain> domains;
    OldCurveModel model;
    EXPECT_FALSE(LoadOldProjectString(&model, whole.substr(0, whole.size() - 30), domains));
    EXPECT_FALSE(LoadOldProjectString(&model, "", domains));
    EXPECT_FALSE(LoadOldProjectString(nullptr, whole, domains));
    // Eight 0xff bytes read as a group count give the largest 64-bit number, which must fail and
    // not be used to reserve or loop.
    EXPECT_FALSE(LoadOldProjectString(&model, std::string(8, '\xff') + "abc", domains));
    EXPECT_TRUE(domains.empty());

    TestFolder folder;
    EXPECT_FALSE(LoadOldProjectFile(&model, (folder.path() / "missing.quorla").string(), domains));
    const std::string empty = (folder.path() / "empty.quorla").string();
    std::ofstream(empty).close();
    EXPECT_FALSE(LoadOldProjectFile(&model, empty, domains));
    const std::string good = (folder.path() / "old.quorla").string();
    // The temporary stream closes at the end of the statement, so the whole archive is on disk
    // before it is loaded.
    std::ofstream(good, std::ios::binary) << whole;
    EXPECT_TRUE(LoadOldProjectFile(&model, good, domains));
    EXPECT_EQ(domains.size(), 2u);
}

}  // namespace
