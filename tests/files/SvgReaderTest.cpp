/*
 * Checks how SVG text and files become contours in millimetres with the y axis turned upwards.
 * Small documents are wrapped in a root element and read in memory, and the resulting boxes, point
 * counts or points are compared with worked values; fixture files go through CDrawingImport
 * instead. Further tests cover chaining of open pieces, units, transforms and reuse of elements.
 * The rest push numbers, nesting and sizes past their limits and expect a refusal with its reason,
 * or the excess left out.
 */
#include "files/SvgReader.h"

#include "ImportTestFiles.h"
#include "files/CDrawingImport.h"
#include "files/SvgDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Passed to ReadContours as the greatest distance allowed between a curve and its chords; the
// circle test below measures against it.
constexpr double kTolerance = 0.05;

// Corners in the imported axes, where y points up: an SVG rect of height 10 at y = 0 spans y0 =
// -10 to y1 = 0.
struct SvgBox {
    double x0, y0, x1, y1;
};

SvgBox SvgBoxOf(const ImportContour& c) {
    return {c.GetBoxMin().x, c.GetBoxMin().y, c.GetBoxMax().x, c.GetBoxMax().y};
}

SvgBox UnionOf(const std::vector<ImportContour>& contours) {
    // The box starts inside out, so the first contour replaces every side. With no contours it
    // stays infinite, and BoxNear then rejects it against any finite box.
    SvgBox box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const ImportContour& c : contours) {
        const SvgBox b = SvgBoxOf(c);
        box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
    }
    return box;
}

// Each side is compared on its own, the limit included. A NaN or an infinite difference fails the
// comparison, so a broken box never counts as near.
bool BoxNear(const SvgBox& a, const SvgBox& b, double tolerance) {
    return std::fabs(a.x0 - b.x0) <= tolerance && std::fabs(a.y0 - b.y0) <= tolerance &&
           std::fabs(a.x1 - b.x1) <= tolerance && std::fabs(a.y1 - b.y1) <= tolerance;
}

std::string Describe(const SvgBox& b) {
    std::ostringstream s;
    s << "(" << b.x0 << ", " << b.y0 << ") .. (" << b.x1 << ", " << b.y1 << ")";
    return s.str();
}

// The contours come back even when the reader reports failure; a caller that cares passes ok. The
// limits are the default ones, so tests of smaller budgets build their reader themselves.
std::vector<ImportContour> Read(const std::string& text, bool* ok = nullptr) {
    std::vector<ImportContour> out;
    const bool result = SvgReader::FromText(text).ReadContours(out, kTolerance);
    if (ok)
        *ok = result;
    return out;
}

// The body goes in unescaped, so callers can pass broken or nested markup. Without root attributes
// there is no view box, and one user unit is one millimetre.
std::string Svg(const std::string& body, const std::string& rootAttributes = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + ">" + body + "</svg>";
}

std::vector<ImportPoint> PointsOf(const ImportContour& c) {
    return {c.GetPoints().begin(), c.GetPoints().end()};
}

std::filesystem::path SvgFixtureDir() {
    return TestDataDir() / "svg";
}

}  // namespace

// Drawings written by cairo and svgwrite (tests/files/make_svg_fixtures.py): every outline
// the writer drew comes out once, at the size it drew it.
TEST(SvgReader, WritersDrawingsImportAtTheirDrawnSize) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SvgFixtureDir())) {
        if (entry.path().extension() != ".svg")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<SvgBox> expected;
        // The path is copied first because replace_extension changes the object it is called on.
        // The sidecar file holds four numbers per outline, in the order of the SvgBox fields.
        std::ifstream expect(std::filesystem::path(entry.path()).replace_extension(".expect"));
        ASSERT_TRUE(expect);
        for (SvgBox b; expect >> b.x0 >> b.y0 >> b.x1 >> b.y1;)
            expected.push_back(b);
        std::vector<ImportContour> contours;
        ASSERT_TRUE(CDrawingImport().ImportSvgFile(entry.path().wstring(), contours));
        ASSERT_EQ(contours.size(), expected.size());
        // Each contour can satisfy only one expected box. Together with the equal counts above,
        // this makes the match one to one in any order, so two outlines at the same place need two
        // entries.
        std::vector<bool> used(contours.size(), false);
        for (const SvgBox& want : expected) {
            bool found = false;
            for (std::size_t i = 0; i < contours.size() && !found; ++i) {
                if (!used[i] && BoxNear(SvgBoxOf(contours[i]), want, 0.06)) {
                    used[i] = true;
                    found = true;
                }
            }
            EXPECT_TRUE(found) << "no outline at " << Describe(want);
        }
        for (const ImportContour& c : contours) {
            const std::vector<ImportPoint> pts = PointsOf(c);
            // The reader marks a closed outline by repeating its first point, so the two must be
            // equal exactly and not just close.
            EXPECT_TRUE(pts.front() == pts.back()) << "open outline at " << Describe(SvgBoxOf(c));
        }
    }
    // The count guards against an empty or incomplete fixture folder, with which the loop above
    // would pass without testing enough.
    EXPECT_EQ(files, 5);
}

// The real files of tests/data/drawings/svg/ against svgelements' extents (their README),
// y negated.
TEST(SvgReader, RealFilesMatchSvgelementsExtents) {
    struct Case {
        const char* file;
        // Both x values come first, then both y values, unlike the order in SvgBox. They are in
        // SVG axes, with y pointing down.
        double x0, x1, y0, y1;
    };
    const Case cases[] = {
        {"circle.svg", 50.0, 150.0, 50.0, 150.0},
        {"ellipse.svg", 50.0, 150.0, 50.0, 150.0},
        {"groups.svg", 14.0, 323.7650, 18.4525, 260.0},
        {"negative-scale.svg", 14.0, 46.0, 12.0, 40.0},
        {"polygons.svg", 0.0, 105.5, -100.0, 50.0},
        {"rects.svg", 0.0, 500.0, 0.0, 300.0},
        {"test.svg", 127.6783, 616.2093, 300.8087, 866.4941},
        {"transforms.svg", -25.0, 403.0, 1.0, 353.0},
        {"zero-radius-arcs.svg", 21.7712, 405.0, 45.0, 405.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<ImportContour> contours;
        ::testing::internal::CaptureStderr();
        const bool ok =
            CDrawingImport().ImportSvgFile((TestDataDir() / "drawings" / "svg" / c.file).wstring(), contours);
        ::testing::internal::GetCapturedStderr();
        // The assertion waits until the capture has ended, because a failing one returns from the
        // test and would leave stderr captured for the tests that follow.
        ASSERT_TRUE(ok);
        const SvgBox got = UnionOf(contours);
        // Turning y over also swaps its ends: 18.4525 to 260 becomes -260 to -18.4525. Only the
        // extent of the whole drawing is compared, not the single contours.
        EXPECT_TRUE(BoxNear(got, {c.x0, -c.y1, c.x1, -c.y0}, 0.1)) << Describe(got);
    }
}

TEST(SvgReader, RectOfTenMillimetresByOneInchIsAClosedLoopOfFivePoints) {
    const std::vector<ImportContour> contours = Read(Svg(R"svg(<rect x="0" y="0" width="10mm" height="1in"/>)svg"));
    ASSERT_EQ(contours.size(), 1u);
    const std::vector<ImportPoint> pts = PointsOf(contours[0]);
    // Four corners and the start once more. The inch gives 25.4 mm, which lies below zero once y
    // is turned over.
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_TRUE(pts.front() == pts.back());
    EXPECT_TRUE(BoxNear(SvgBoxOf(contours[0]), {0.0, -25.4, 10.0, 0.0}, 1e-5)) << Describe(SvgBoxOf(contours[0]));
    // The reader leaves status and kind unset even for a loop: closing shows only in the repeated
    // point, and it is the later joining step that builds pieces from it.
    EXPECT_EQ(contours[0].GetStatus(), ImportContour::kOpen);
    EXPECT_EQ(contours[0].GetKind(), ImportContour::kKindUnset);
    EXPECT_FALSE(contours[0].IsClosed());
}

TEST(SvgReader, PathsAndShapes) {
    struct Case {
        const char* name;
        std::string svg;
        std::vector<std::size_t> pointCounts;  // per contour, in output order; 0 for any count
    };
    // The length of pointCounts is the number of contours expected. Some counts need a word: a
    // loop counts its start twice, so a rect has 5 points; the numbers after an unknown letter are
    // dropped with it, or "K 4 4" would lengthen the line before it; and the path ending 0.00005
    // from its start keeps that point and gets the exact start added, 4 + 1 = 5.
    const Case cases[] = {
        {"compound path gives two loops", Svg(R"svg(<path d="M0 0 H10 V10 H0 Z M20 0 h10 v10 h-10 z"/>)svg"), {5, 5}},
        {"touching open paths are chained, the shared point once",
         Svg(R"svg(<path d="M0 0 L10 0"/><path d="M10.005 0 L10 10"/>)svg"),
         {3}},
        {"a straight cubic gives its end point only", Svg(R"svg(<path d="M0 0 C10 0 20 0 30 0"/>)svg"), {2}},
        {"hidden elements are imported", Svg(R"svg(<g style="display:none"><rect width="5" height="5"/></g>)svg"), {5}},
        {"a polyline is open, a polygon closed",
         Svg(R"svg(<polyline points="0,0 10,0 10,10"/><polygon points="20,0 30,0 30,10"/>)svg"),
         {4, 3}},  // the closed polygon is filed at once, the open polyline waits for more
        {"a line", Svg(R"svg(<line x1="0" y1="0" x2="0" y2="7"/>)svg"), {2}},
        {"nothing for an empty rect or a zero radius",
         Svg(R"svg(<rect width="0" height="5"/><circle r="0"/><ellipse rx="3" ry="0"/><rect width="-2" height="4"/><line x1="1" y1="1" x2="2" y2="2"/>)svg"),
         {2}},
        {"zero arc radius gives a straight segment", Svg(R"svg(<path d="M0 0 A0 5 0 0 1 10 0"/>)svg"), {2}},
        {"compact arc flags", Svg(R"svg(<path d="M0 0 a10 10 0 0010 10"/>)svg"), {0}},
        {"quadratic, smooth and arc commands",
         Svg(R"svg(<path d="M0 0 Q5 5 10 0 T20 0 S25 5 30 0 A5 5 0 1 1 40 0"/>)svg"),
         {0}},
        {"commands before the first move and unknown letters draw nothing",
         Svg(R"svg(<path d="L5 5 X 3 3 M0 0 L4 0 K 4 4 # 7"/>)svg"),
         {2}},
        {"an open path ending on its start is closed exactly",
         Svg(R"svg(<path d="M0 0 L5 0 L5 5 L0.00005 0"/>)svg"),
         {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ImportContour> contours = Read(c.svg);
        ASSERT_EQ(contours.size(), c.pointCounts.size());
        for (std::size_t i = 0; i < contours.size(); ++i) {
            // Curves are marked 0 because their number of points depends on the tolerance; for
            // them it is enough that one contour comes out.
            if (c.pointCounts[i] != 0) {
                EXPECT_EQ(contours[i].GetPoints().size(), c.pointCounts[i]) << "contour " << i;
            }
        }
    }
}

TEST(SvgReader, ChainedPiecesAndClosingPoints) {
    // Open pieces of consecutive paths join at whichever ends meet within 0.01.
    struct Case {
        const char* name;
        const char* paths;
        std::vector<std::pair<double, double>> points;
    };
    // The chain keeps the direction of the first path, and pieces that run the other way are
    // reversed. Where two ends meet, the point of the piece lying earlier in the finished chain
    // stays: "end on start" keeps 10,0 from the first path, while "start on end" keeps
    // 10.004,-0.004 from the second. The f suffixes match the float precision in which the reader
    // holds coordinates.
    const Case cases[] = {
        {"end on start", R"svg(<path d="M0 0 L10 0"/><path d="M10 0.005 L10 10"/>)svg", {{0, 0}, {10, 0}, {10, -10}}},
        {"end on end", R"svg(<path d="M0 0 L10 0"/><path d="M10 10 L10.003 0"/>)svg", {{0, 0}, {10, 0}, {10, -10}}},
        {"start on end",
         R"svg(<path d="M10 0 L20 0"/><path d="M0 0 L10.004 0.004"/>)svg",
         {{0, 0}, {10.004f, -0.004f}, {20, 0}}},
        {"start on start",
         R"svg(<path d="M10 0 L20 0"/><path d="M10 0.005 L0 0"/>)svg",
         {{0, 0}, {10, -0.005f}, {20, 0}}},
        {"three in a row, front and back",
         R"svg(<path d="M10 0 L20 0"/><path d="M0 0 L10 0"/><path d="M20 0 L30 0"/><path d="M-10 0 L0 0"/>)svg",
         {{-10, 0}, {0, 0}, {10, 0}, {20, 0}, {30, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ImportContour> contours = Read(Svg(c.paths));
        ASSERT_EQ(contours.size(), 1u);
        const std::vector<ImportPoint> pts = PointsOf(contours[0]);
        ASSERT_EQ(pts.size(), c.points.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(pts[i].x, c.points[i].first, 1e-6) << i;
            EXPECT_NEAR(pts[i].y, c.points[i].second, 1e-6) << i;
        }
    }

    // A path closing within 0.0001 of its start gets the exact start as its last point.
    std::vector<ImportContour> contours = Read(Svg(R"svg(<path d="M1 1 L5 1 L5 5 L1.00005 1.00005"/>)svg"));
    ASSERT_EQ(contours.size(), 1u);
    const std::vector<ImportPoint> pts = PointsOf(contours[0]);
    EXPECT_TRUE(pts.front() == pts.back());
    // The start is added after the nearly closing point and does not replace it, so the point
    // before the last still has the value from the path, rounded to float.
    EXPECT_DOUBLE_EQ(pts[pts.size() - 2].x, static_cast<double>(1.00005f));
}

TEST(SvgReader, ContoursComeByIdInByteOrderAndIdsAreBounded) {
    // Each shape's outline is filed when the next shape begins, under the previous shape's
    // entry when there is one, else under the new shape's; the last under the last id.
    const std::string longId(100, 'z');
    // The reader is kept in a variable because its filed entries are looked at after the read. The
    // third rect has no id of its own and goes by that of its group, which is longer than the
    // limit.
    SvgReader reader = SvgReader::FromText(
        Svg(R"svg(<rect id="b" width="2" height="2"/><rect id="a" x="10" width="3" height="3"/><g id=")svg" + longId +
            R"svg("><rect x="20" width="4" height="4"/></g><rect id="0" x="30" width="1" height="1"/>)svg"));
    std::vector<ImportContour> contours;
    ASSERT_TRUE(reader.ReadContours(contours, kTolerance));
    // Byte order puts the digit before the letters, the long id is cut to kMaxIdBytes, and "a"
    // gets no entry of its own.
    const std::vector<std::string> expectedKeys = {"0", "b", std::string(SvgShape::kMaxIdBytes, 'z')};
    std::vector<std::string> keys;
    for (const auto& [key, filed] : reader.GetPolylines())
        keys.push_back(key);
    EXPECT_EQ(keys, expectedKeys);
    std::vector<double> rightEdges;
    for (const ImportContour& c : contours)
        rightEdges.push_back(SvgBoxOf(c).x1);
    // Output follows the keys and not the document: the rect with id "0" is last in the text, but
    // its right edge 30 + 1 = 31 comes first. Four outlines under three keys mean that one entry
    // holds two.
    EXPECT_EQ(rightEdges, (std::vector<double>{31.0, 2.0, 13.0, 24.0}));
}

// Sizes: user units are millimetres whatever the view box says, unless the root's width and
// height carry physical units: then the view box is mapped onto them.
TEST(SvgReader, UnitsAndViewBoxMapping) {
    struct Case {
        const char* root;
        const char* body;
        SvgBox box;
    };
    // Worked sizes: 10000 units on 100 mm scale by 0.01. A 1pc root is 25.4 / 6 = 4.2333 mm. A
    // square view box on 200 x 100 mm takes the smaller scale, 1, and the spare 100 mm is halved,
    // giving 50 to 150; xMax moves it fully right, to 100 to 200; slice takes the larger scale, 2,
    // and the overflow is not clipped. Percentages refer to the view box, so 50% of 200 is 100.
    // With font size 10, 2em is 20 and 1ex is 5.2.
    const Case cases[] = {
        {R"svg(viewBox="0 0 10 10" width="500" height="500")svg",
         R"svg(<rect width="100" height="100"/>)svg",
         {0, -100, 100, 0}},
        {R"svg(viewBox="0 0 10 10" width="500px" height="500px")svg",
         R"svg(<rect width="100" height="100"/>)svg",
         {0, -100, 100, 0}},
        {R"svg(width="100%" height="100%" viewBox="0 0 200 100")svg",
         R"svg(<rect width="50%" height="50%"/>)svg",
         {0, -50, 100, 0}},
        {R"svg(viewBox="0 0 10000 5000" width="100mm" height="50mm")svg",
         R"svg(<rect width="10000" height="5000"/>)svg",
         {0, -50, 100, 0}},
        {R"svg(viewBox="-100 -200 1000 1000" width="10cm" height="10cm")svg",
         R"svg(<rect x="-100" y="-200" width="10" height="10"/>)svg",
         {0, -1, 1, 0}},
        {R"svg(viewBox="0 0 72 72" width="1in" height="72pt")svg",
         R"svg(<rect width="72" height="72"/>)svg",
         {0, -25.4, 25.4, 0}},
        {R"svg(viewBox="0 0 6 6" width="1pc" height="1pc")svg",
         R"svg(<rect width="6" height="6"/>)svg",
         {0, -4.233333, 4.233333, 0}},
        {R"svg(viewBox="0 0 100 100" width="200mm" height="100mm")svg",
         R"svg(<rect width="100" height="100"/>)svg",
         {50, -100, 150, 0}},
        {R"svg(viewBox="0 0 100 100" width="200mm" height="100mm" preserveAspectRatio="none")svg",
         R"svg(<rect width="100" height="100"/>)svg",
         {0, -100, 200, 0}},
        {R"svg(viewBox="0 0 100 100" width="200mm" height="100mm" preserveAspectRatio="xMinYMin slice")svg",
         R"svg(<rect width="100" height="100"/>)svg",
         {0, -200, 200, 0}},
        {R"svg(viewBox="0 0 100 100" width="200mm" height="100mm" preserveAspectRatio="xMaxYMax")svg",
         R"svg(<rect width="100" height="100"/>)svg",
         {100, -100, 200, 0}},
        {"", R"svg(<rect width="1in" height="72pt"/><rect x="30" width="3pc" height="2cm"/>)svg", {0, -25.4, 42.7, 0}},
        {"", R"svg(<g font-size="10"><rect width="2em" height="1ex"/></g>)svg", {0, -5.2, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + c.body);
        const std::vector<ImportContour> contours = Read(Svg(c.body, c.root));
        // Without this check an empty result would only show as a mismatch against an infinite
        // box.
        ASSERT_FALSE(contours.empty());
        EXPECT_TRUE(BoxNear(UnionOf(contours), c.box, 1e-4)) << Describe(UnionOf(contours));
    }
}

TEST(SvgReader, TransformsNestAsSvgDefinesThem) {
    struct Case {
        const char* body;
        SvgBox box;
    };
    // The outer transform acts last: scaling inside a translation gives 10 to 20, while the
    // translation inside the scaling gives (10 to 15) * 2 = 20 to 30. In the skew case x becomes x
    // + y, so 0 to 20, moved by 3 to 23. An unknown function is passed over and the ones after it
    // still apply: 5 + 10 * 2 = 25.
    const Case cases[] = {
        {R"svg(<g transform="translate(10 20)"><rect width="5" height="5" transform="scale(2)"/></g>)svg",
         {10, -30, 20, -20}},
        {R"svg(<g transform="scale(2)"><g transform="translate(10,20)"><rect width="5" height="5"/></g></g>)svg",
         {20, -50, 30, -40}},
        {R"svg(<rect width="10" height="10" transform="rotate(90 5 5)"/>)svg", {0, -10, 10, 0}},
        {R"svg(<rect width="10" height="10" transform="rotate(180)"/>)svg", {-10, 0, 0, 10}},
        {R"svg(<rect width="10" height="10" transform="matrix(1 0 0 1 3 4) skewX(45)"/>)svg", {3, -14, 23, -4}},
        {R"svg(<rect width="10" height="10" style="transform: translate(1,1)"/>)svg", {1, -11, 11, -1}},
        {R"svg(<rect width="10" height="10" transform="translate(5) bogus(1) scale(2,1)"/>)svg", {5, -10, 25, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::vector<ImportContour> contours = Read(Svg(c.body));
        ASSERT_EQ(contours.size(), 1u);
        EXPECT_TRUE(BoxNear(SvgBoxOf(contours[0]), c.box, 1e-4)) << Describe(SvgBoxOf(contours[0]));
    }
}

TEST(SvgReader, CurvesStayWithinTheToleranceOfTheCircle) {
    const std::vector<ImportContour> contours = Read(Svg(R"svg(<circle cx="0" cy="0" r="100"/>)svg"));
    ASSERT_EQ(contours.size(), 1u);
    const std::vector<ImportPoint> pts = PointsOf(contours[0]);
    // An upper bound on waste: 200 chords on this radius would sag by only about 0.012, far finer
    // than the tolerance asks for.
    EXPECT_LT(pts.size(), 200u);
    double worst = 0.0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        // The cubic arcs lie within 0.03 of the circle; the chords within the tolerance of them.
        EXPECT_NEAR(std::hypot(pts[i].x, pts[i].y), 100.0, 0.03);
        const double mx = (pts[i].x + pts[i + 1].x) / 2.0;
        const double my = (pts[i].y + pts[i + 1].y) / 2.0;
        // The middle of a chord is where it lies deepest inside the circle, so this measures the
        // largest sag.
        worst = std::max(worst, 100.0 - std::hypot(mx, my));
    }
    EXPECT_LT(worst, kTolerance + 0.03);
    // A sag above zero shows that real chords were measured, since worst also stays at zero when
    // the loop does not run.
    EXPECT_GT(worst, 0.0);
}

TEST(SvgReader, HostileInputIsBounded) {
    // A cubic thrown far out is split at most 2^10 times.
    std::vector<ImportContour> contours = Read(Svg(R"svg(<path d="M0 0 C 1e30 1e30 -1e30 1e30 10 0"/>)svg"));
    ASSERT_EQ(contours.size(), 1u);
    // 2^10 = 1024 chords and the start point make 1025.
    EXPECT_LE(contours[0].GetPoints().size(), 1025u);

    // Numbers beyond the float range are skipped; a transform that overflows drops its path.
    contours = Read(Svg(
        R"svg(<path d="M0 0 L1e39 5 L10 0 L10 10"/><rect width="1e30" height="1e30" transform="scale(1e30)"/>)svg"));
    ASSERT_EQ(contours.size(), 1u);
    // 1e39 is above the largest float, about 3.4e38, so that line loses a coordinate and is not
    // drawn. The start, 10,0 and 10,10 remain, and the rect scaled to 1e60 is gone.
    EXPECT_EQ(contours[0].GetPoints().size(), 3u);

    // 200 nested groups: the shapes past the attribute stack's depth are left out.
    std::string nested;
    // The small rect sits inside eleven groups and is kept, while the large one below sits inside
    // all 200. A right edge of 3 therefore proves that the deep one was left out.
    for (int i = 0; i < 200; ++i)
        nested += i == 10 ? R"svg(<g><rect width="3" height="3"/>)svg" : "<g>";
    nested += R"svg(<rect width="500" height="500"/>)svg";
    for (int i = 0; i < 200; ++i)
        nested += "</g>";
    contours = Read(Svg(nested));
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_DOUBLE_EQ(SvgBoxOf(contours[0]).x1, 3.0);

    // A long number is read by its first 63 characters.
    contours = Read(Svg("<path d=\"M0 0 L2." + std::string(80, '5') + " 3\"/>"));
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_NEAR(SvgBoxOf(contours[0]).x1, 2.5555555, 1e-6);
    // The y value is still 3: the digits past the limit are passed over as part of the same number
    // and not taken as the next coordinate.
    EXPECT_NEAR(SvgBoxOf(contours[0]).y0, -3.0, 1e-6);
}

// Failures and what was left out are told to the caller; nothing goes to the standard streams.
TEST(SvgReader, FailuresAreReportedAndEmpty) {
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    bool ok = true;
    SvgReader text = SvgReader::FromText(Svg("<text x=\"1\" y=\"1\">Hello</text>"));
    std::vector<ImportContour> contours;
    // Text alone leaves nothing to import, so the read fails. The image case below gives a notice
    // too but succeeds, because a rect remains beside it.
    EXPECT_FALSE(text.ReadContours(contours, kTolerance));
    EXPECT_EQ(text.Notice(), "Text element in SVG file, please convert it to path !");
    EXPECT_TRUE(contours.empty());

    SvgReader image =
        SvgReader::FromText(Svg(R"svg(<image href="a.png" width="5" height="5"/><rect width="1" height="1"/>)svg"));
    EXPECT_TRUE(image.ReadContours(contours, kTolerance));
    EXPECT_EQ(image.Notice(), "Image in SVG file, please vectorize and convert to path !");
    EXPECT_EQ(contours.size(), 1u);

    // Not well-formed XML, and shapes only inside defs.
    Read("<svg><rect width=\"1\" height=\"1\"></svg>", &ok);
    EXPECT_FALSE(ok);
    Read(
        Svg(R"svg(<defs><rect width="1" height="1"/><linearGradient id="g"><stop offset="0"/></linearGradient></defs>)svg"),
        &ok);
    EXPECT_FALSE(ok);

    CDrawingImport import;
    // The image case left a contour in the list, and the final check for emptiness is about the
    // refused files only.
    contours.clear();
    EXPECT_FALSE(import.ImportSvgFile(L"", contours));
    EXPECT_FALSE(import.ImportSvgFile(L"/nonexistent/drawing.svg", contours));
    EXPECT_EQ(import.FailureText(), "The file cannot be opened or read.");

    // A file above the size cap says so (a sparse file: no disk used).
    const char* tmp = std::getenv("ARDENIX_TEST_TMP");
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::path(tmp ? tmp : "/tmp") / ("svg-reader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path big = folder / "big.svg";
    {
        // The inner block closes the stream before the file is resized, so no buffered text is
        // written afterwards.
        std::ofstream out(big, std::ios::binary);
        out << Svg(R"svg(<rect width="1" height="1"/>)svg") << "<!--";
    }
    // One byte past the limit is the smallest size that must be refused.
    std::filesystem::resize_file(big, SvgDoc::kMaxFileBytes + 1);
    EXPECT_FALSE(import.ImportSvgFile(big.wstring(), contours));
    EXPECT_EQ(import.FailureText(), "The SVG file is larger than 64 MB; it cannot be imported.");
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(contours.empty());
    // The capture ends only here, so the refusals, the notices and the XML errors above are all
    // covered by the two checks for silence.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Each budget is counted while the file is parsed and its curves flattened, and the refusal
// names what it counted.
TEST(SvgReader, BudgetsNameWhatTheyCounted) {
    // Each text below is built to pass one budget while staying under the others, so that the
    // message can only name that one.
    const ImportLimits small{.fileBytes = 16 << 10, .points = 1000, .contours = 50};
    std::string lines, subpaths, circles;
    // About 8 KB of text for 1101 points, in a single contour.
    for (int i = 0; i < 1100; ++i)
        lines += " L" + std::to_string(i) + " " + std::to_string(i % 2);
    // Sixty loops of four points are 240 points, so only the 50 contours are exceeded.
    for (int i = 0; i < 60; ++i)
        subpaths += " M" + std::to_string(i * 3) + " 0 h1 v1 z";
    // Each circle flattens to a few dozen chords from its four cubics.
    for (int i = 0; i < 40; ++i)
        circles += "<circle cx='" + std::to_string(i * 300) + "' cy='0' r='100'/>";
    struct Case {
        const char* name;
        std::string text;
        std::string failure;
    };
    const std::vector<Case> cases{
        {"segments", Svg("<path d='M0 0" + lines + "'/>"),
         "The drawing has more than 1000 points; the file cannot be imported."},
        {"subpaths", Svg("<path d='" + subpaths + "'/>"),
         "The drawing has more than 50 contours; the file cannot be imported."},
        {"flattened", Svg(circles), "The drawing has more than 1000 points; the file cannot be imported."},
        {"bytes", Svg("<!--" + std::string(17 << 10, 'x') + "--><rect width='1' height='1'/>"),
         "The SVG file is larger than 16384 bytes; it cannot be imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SvgReader reader = SvgReader::FromText(c.text, small);
        std::vector<ImportContour> contours;
        EXPECT_FALSE(reader.ReadContours(contours, kTolerance));
        EXPECT_TRUE(contours.empty());
        EXPECT_EQ(reader.Failure(), c.failure);
        // The same text is accepted at the default limits, so it was the small budget that refused
        // it and not the content.
        EXPECT_TRUE(SvgReader::FromText(c.text).ReadContours(contours, kTolerance));
    }
    // The XML tree's size is bounded before it is built, at the shipped limits.
    std::string elements, attributes;
    // The bound is included in the loop, which makes one element more than allowed even before the
    // root is counted.
    for (std::size_t i = 0; i <= SvgDoc::kMaxElements; ++i)
        elements += "<g/>";
    // Every turn adds four attributes, so the loop ends just past the limit. The number in each
    // name keeps them distinct, as XML forbids repeating an attribute in one element.
    for (std::size_t i = 0; i * 4 <= SvgDoc::kMaxAttributeSigns; ++i)
        attributes += " a" + std::to_string(i) + "='' b" + std::to_string(i) + "='' c" + std::to_string(i) + "='' d" +
                      std::to_string(i) + "=''";
    SvgReader many = SvgReader::FromText(Svg(elements));
    std::vector<ImportContour> contours;
    EXPECT_FALSE(many.ReadContours(contours, kTolerance));
    EXPECT_EQ(many.Failure(), "The SVG file has more than 1000000 elements; it cannot be imported.");
    SvgReader wide = SvgReader::FromText(Svg("<g" + attributes + "/>"));
    EXPECT_FALSE(wide.ReadContours(contours, kTolerance));
    EXPECT_EQ(wide.Failure(), "The SVG file has more than 4000000 attributes; it cannot be imported.");
}

// The reader's contours go through the import's joining and nesting: a frame with a
// window becomes one piece with one hole, the path closed by its repeated start point.
TEST(SvgReader, ClosedOutlinesNestIntoPieces) {
    std::vector<ImportContour> contours =
        Read(Svg(R"svg(<path d="M0 0 H100 V60 H0 Z"/><rect x="20" y="20" width="30" height="20"/>)svg"));
    ASSERT_EQ(contours.size(), 2u);
    const std::vector<ImportLoop> loops = CDrawingImport().BuildImportLoops(contours, BoundBox());
    // The window must come out as the inner loop of the frame, at 20 to 50 by 20 to 40 within 100
    // by 60, and not as a second piece.
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].inner.size(), 1u);
}

namespace {

TEST(SvgReader, UseAndSymbolPlaceTheirContentOnlyWhereUsed) {
    // A symbol is not drawn where it is defined; its view box is fitted into the use's
    // width and height (here 10 units onto 20: the rect 1..9 becomes 2..18, then moved).
    const auto placed = Read(Svg("<symbol id='s' viewBox='0 0 10 10'><rect x='1' y='1' width='8' height='8'/></symbol>"
                                 "<use href='#s' x='100' y='0' width='20' height='20'/>"));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(BoxNear(SvgBoxOf(placed[0]), {102, -18, 118, -2}, 1e-4)) << Describe(SvgBoxOf(placed[0]));
    // A use of a use, each adding its offset.
    const auto chained = Read(Svg("<defs><rect id='r' width='1' height='1'/></defs><use id='u' href='#r' x='5'/>"
                                  "<use href='#u' x='10'/>"));
    // The content of defs is not drawn itself. The first use places the rect at 5 to 6, the second
    // adds its 10 to that 5 and gives 15 to 16, so together they span 5 to 16.
    ASSERT_EQ(chained.size(), 2u);
    EXPECT_TRUE(BoxNear(UnionOf(chained), {5, -1, 16, 0}, 1e-4)) << Describe(UnionOf(chained));
    // References to themselves or their ancestors draw nothing more.
    const auto cyclic = Read(Svg("<g id='g'><rect width='1' height='1'/><use href='#g' x='5'/></g>"
                                 "<use id='self' href='#self'/>"));
    // The one contour is the rect of the group, drawn in its own place. The use inside the group
    // points to its own ancestor and the last one to itself, so neither adds a copy.
    EXPECT_EQ(cyclic.size(), 1u);
}

TEST(SvgReader, UsesThatMultiplyStayBounded) {
    // Ten levels of ten uses each would be 10^10 rects.
    std::string body = "<defs><rect id='l0' width='1' height='1'/>";
    // Each group holds ten uses of the level below, so a short text multiplies by ten per level,
    // and the single use after defs sets it all off.
    for (int level = 1; level <= 10; ++level) {
        body += "<g id='l" + std::to_string(level) + "'>";
        for (int i = 0; i < 10; ++i)
            body += "<use href='#l" + std::to_string(level - 1) + "' x='" + std::to_string(i * 2) + "'/>";
        body += "</g>";
    }
    body += "</defs><use href='#l10'/>";
    SvgReader reader = SvgReader::FromText(Svg(body));
    std::vector<ImportContour> contours;
    // The drawing is refused as a whole, with no part of it handed over, and the message is
    // matched only by its fixed wording.
    EXPECT_FALSE(reader.ReadContours(contours, kTolerance));
    EXPECT_TRUE(contours.empty());
    EXPECT_NE(reader.Failure().find("<use> references expand"), std::string::npos) << reader.Failure();
}

}  // namespace
