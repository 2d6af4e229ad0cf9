/*
 * Verifies the triangle mesh that a domain derives from its curves, and the picture drawn from it.
 * The mesh is a flat vertex list, an index list, a normal and a centre, and it goes stale when the
 * curves change until an update is called. Expected sizes follow from the point counts: a closed
 * rectangle has 5 points, and a polygon with n points and h holes gives n + 2h - 2 triangles. The
 * drawing tests build the mesh first, render one frame and read pixels back.
 */
#include "model/CGLCurveDomain.h"

#include "CurveShapes.h"
#include "tests/drawframe/FrameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <omp.h>

namespace {

// The nearest triangle centroid to c, scanned in order.
Position3D NearestCentroid(const CGLCurveDomain& domain, const Position3D& c) {
    // Vertices are packed as x, y, z, so vertex n starts at float 3n, and three consecutive
    // indices form a triangle.
    const std::vector<float>& v = domain.GetMeshVertices();
    const std::vector<int>& t = domain.GetTriIndices();
    float best = 1e9f;
    Position3D out(0, 0, 0, 1);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const float x = (v[3 * t[i]] + v[3 * t[i + 1]] + v[3 * t[i + 2]]) / 3.0f;
        const float y = (v[3 * t[i] + 1] + v[3 * t[i + 1] + 1] + v[3 * t[i + 2] + 1]) / 3.0f;
        const float d = std::sqrt((x - c.X()) * (x - c.X()) + (y - c.Y()) * (y - c.Y()));
        // The strict comparison lets the first of several equally near triangles win. A symmetric
        // ring can have such ties, so the order of the scan is part of the expected result.
        if (d < best) {
            best = d;
            out = Position3D(x, y, 0, 1);
        }
    }
    return out;
}

TEST(CGLCurveDomainMeshTest, SquareGetsItsPointsTrianglesNormalAndShiftedCentre) {
    CGLCurveDomain domain = DomainOf(Rect(0, 0, 100, 100));
    domain.UpdateDemainTriMesh(true);
    EXPECT_EQ(domain.GetMeshVertices(), domain.GetOuterCurve().GetGeomCurve().GetPolyLine());
    // Five points without a hole give 3 triangles, or 9 indices.
    EXPECT_EQ(domain.GetTriIndices().size(), 3u * (5 - 2));
    EXPECT_FLOAT_EQ(domain.GetMeshNormal().Z(), 1.0f);
    // The middle of the square is (50, 50); the expected centre lies 10 units to its left.
    EXPECT_TRUE(domain.GetGravityPt().isEqual(Position3D(40, 50, 0, 1)));

    const std::vector<int> first = domain.GetTriIndices();
    // A second update has to replace the triangles, not append to them.
    domain.UpdateDemainTriMesh(true);
    EXPECT_EQ(domain.GetTriIndices(), first);
}

TEST(CGLCurveDomainMeshTest, RingCentreIsTheNearestTriangleCentroidWhateverTheThreadCount) {
    CGLCurveDomain domain = DomainOf(Rect(0, 0, 100, 100), {Rect(30, 30, 70, 70)});
    // The thread count outlives the test, so it is saved here and put back after the loop.
    const int threads = omp_get_max_threads();
    Position3D centres[2];
    // One thread gives the plain sequential answer. With eight, a search that merged partial
    // results in arrival order could settle ties differently.
    const int counts[2] = {1, 8};
    for (int k = 0; k < 2; ++k) {
        omp_set_num_threads(counts[k]);
        domain.UpdateDemainTriMesh(true);
        centres[k] = domain.GetGravityPt();
    }
    omp_set_num_threads(threads);
    // Outline and hole bring 5 points each and the hole adds 2, so there are 10 triangles and 30
    // indices.
    EXPECT_EQ(domain.GetTriIndices().size(), 3u * (5 + 5 + 2 - 2));
    // The middle of the ring falls in the hole, so the centre is taken from the triangle closest
    // to it and lies on material.
    const Position3D expected = NearestCentroid(domain, Position3D(50, 50, 0, 1));
    EXPECT_TRUE(centres[0].isEqual(expected));
    EXPECT_TRUE(centres[1].isEqual(expected));
    EXPECT_FLOAT_EQ(centres[0].Z(), 0.0f);
}

TEST(CGLCurveDomainMeshTest, OpenOuterCurveEmptiesTheTrianglesOnly) {
    CGLCurveDomain domain = DomainOf(Rect(0, 0, 100, 100));
    domain.UpdateDemainTriMesh(true);
    const std::vector<float> vertices = domain.GetMeshVertices();
    const Position3D centre = domain.GetGravityPt();
    CGLCurve open = Polyline({{0, 0}, {100, 0}, {100, 100}});
    domain.SetDomainOuterCurve(open, false);  // the open curve becomes the outer one
    domain.UpdateDemainTriMesh(true);
    EXPECT_TRUE(domain.GetTriIndices().empty());
    // Vertices and centre still describe the old square. An empty index list is the sign that they
    // no longer form a mesh.
    EXPECT_EQ(domain.GetMeshVertices(), vertices);
    EXPECT_TRUE(domain.GetGravityPt().isEqual(centre));

    // The single value shows that a failed call leaves the output as it was; the area of 7 below
    // serves the same purpose for the record.
    std::vector<float> flat{1.0f};
    std::vector<Position3D> points;
    EXPECT_FALSE(domain.GetTriMeshVert(flat));
    EXPECT_FALSE(domain.GetTriMeshVert(points));
    EXPECT_EQ(flat.size(), 1u);
    DemainTriMesh record;
    record.area = 7.0;
    domain.GetDemainTriMesh(record);
    EXPECT_EQ(record.area, 7.0);
    EXPECT_TRUE(record.vertices.empty());
}

TEST(CGLCurveDomainMeshTest, OpenInnerCurvesAddNoVerticesSoIndicesStayAligned) {
    CGLCurveDomain domain = DomainOf(
        Rect(0, 0, 100, 100), {Rect(10, 10, 20, 20), Rect(60, 60, 80, 80), Polyline({{30, 30}, {40, 40}, {50, 30}})});
    domain.UpdateDemainTriMesh(true);
    // Three closed rectangles give 15 points. The 3 points of the open line are left out, because
    // they would shift the numbering of whatever followed them.
    EXPECT_EQ(domain.GetMeshVertices().size(), 3u * 15);
    // With two holes, 15 + 4 - 2 makes 17 triangles.
    EXPECT_EQ(domain.GetTriIndices().size(), 3u * (15 + 4 - 2));
    std::vector<Position3D> points;
    ASSERT_TRUE(domain.GetTriMeshVert(points));
    ASSERT_EQ(points.size(), 15u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_FLOAT_EQ(points[i].X(), domain.GetMeshVertices()[3 * i]);

    DemainTriMesh record;
    domain.GetDemainTriMesh(record);
    EXPECT_EQ(record.vertices.size(), 15u);
    EXPECT_EQ(record.indices, domain.GetTriIndices());
    // The two closed holes are subtracted, leaving 9500; the open line takes nothing away.
    EXPECT_DOUBLE_EQ(record.area, 10000.0 - 100.0 - 400.0);
    EXPECT_FLOAT_EQ(record.normal.Z(), 1.0f);
}

TEST(CGLCurveDomainMeshTest, VerticesWithoutCentreKeepTheCentre) {
    CGLCurveDomain domain = DomainOf(Rect(0, 0, 100, 100));
    domain.UpdateDemainTriMesh(true);
    domain.Translate(Vector3D(1000, 0, 0, 0));
    // Passing false refreshes the vertices from the moved curves but skips the centre, so the two
    // disagree until a full update: the first vertex is at x = 1000 and the centre still at x =
    // 40.
    domain.UpdateDemainTriMeshPtAndGravity(false);
    EXPECT_FLOAT_EQ(domain.GetMeshVertices()[0], 1000.0f);
    EXPECT_TRUE(domain.GetGravityPt().isEqual(Position3D(40, 50, 0, 1)));
}

TEST(CGLCurveDomainMeshTest, SetDomainCurveBuildsTheMesh) {
    CGLCurveDomain domain;
    domain.SetDamainDisplayName(L"a", L"b");
    std::vector<CGLCurve> holes{Rect(30, 30, 70, 70)};
    domain.SetDomainCurve(Rect(0, 0, 100, 100), holes);
    // Setting the curves is enough to get the 10 triangles; no separate update is called.
    EXPECT_EQ(domain.GetTriIndices().size(), 3u * 10);
    std::wstring name, second;
    domain.GetDamainDisplayName(name, second);
    EXPECT_TRUE(name.empty());
}

}  // namespace

namespace {

// One pixel is 2.5 units, origin at pixel (200, 200), y down.
class DomainDisplayTest : public FrameFixture {
protected:
    Rgb Draw(CGLCurveDomain& domain, int colourMode, const std::vector<unsigned long>& palette, int x, int y) {
        BeginScene();
        frame->ApplyWorldTransform();
        domain.DisplayDemain(frame.get(), colourMode, RGB(0, 0, 250), RGB(250, 250, 250), palette, true, 255, false, 0,
                             12);
        // Nothing in this helper pushes a matrix directly, so this pop relies on one pushed by the
        // calls above.
        glPopMatrix();
        EndScene();
        return At(x, y);
    }
};

TEST_F(DomainDisplayTest, PaletteOfFiveColoursPicksTheFillByColourText) {
    CGLCurveDomain domain = DomainOf(Rect(-100, -100, 100, 100));
    domain.UpdateDemainTriMesh(true);
    domain.SetDomainClr(std::string("3"));
    const std::vector<unsigned long> five{RGB(250, 0, 0), RGB(0, 250, 0), RGB(250, 250, 0), RGB(0, 250, 250),
                                          RGB(250, 0, 250)};
    // The text counts from one, so "3" takes the third entry, which is yellow: high red and green
    // with little blue.
    const Rgb third = Draw(domain, 1, five, 200, 200);
    EXPECT_GT(third.r, 150);
    EXPECT_GT(third.g, 150);
    EXPECT_LT(third.b, 60);
    // Four colours are too few for the lookup. The yellow entry is still present but must not be
    // used, and the result has to be strong in blue with little red.
    const Rgb four = Draw(domain, 1, {five.begin(), five.begin() + 4}, 200, 200);
    EXPECT_GT(four.b, 150);
    EXPECT_LT(four.r, 60);
    const Rgb modeZero = Draw(domain, 0, five, 200, 200);
    EXPECT_GT(modeZero.b, 150);
}

TEST_F(DomainDisplayTest, ModifiedCurvesAreOutlinedInTheirOwnColour) {
    CGLCurve outline = Rect(-100, -100, 100, 100);
    outline.SetCurveModify(true);
    CGLCurveDomain domain = DomainOf(outline);
    domain.UpdateDemainTriMesh(true);
    Draw(domain, 0, {}, 0, 0);
    bool modifiedEdge = false, passedEdge = false;
    // The edge is expected in column 200 - 100 / 2.5 = 160. Five columns on either side allow for
    // line width and smoothing.
    for (int x = 155; x <= 165; ++x)  // across the left edge, x = -100
    {
        const Rgb c = At(x, 200);
        // Red has to be more than twice green, with green and blue nearly equal, which excludes
        // both the blue fill and the near-white edge colour passed in.
        modifiedEdge = modifiedEdge || (c.r > 60 && c.r > 2 * c.g && std::abs(c.g - c.b) < 20);
        passedEdge = passedEdge || (c.r > 200 && c.g > 200);
    }
    EXPECT_TRUE(modifiedEdge);
    EXPECT_FALSE(passedEdge);
}

}  // namespace
