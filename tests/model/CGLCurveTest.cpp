/*
 * Tests CGLCurve through construction, copying, clearing, transforms and its edit state. Besides
 * its points a curve keeps derived data: an area, a GEOS geometry and a GEOS minimum box, where an
 * area of -1 or a null pointer stands for a value that does not exist. Construction, SetGeomCurve
 * and the curve's own transforms bring this data up to date, while changes made through the
 * GetGeomCurve reference do not. The edit state holds its own copy of the points, is filled by
 * Init, and follows a translation but not a rotation.
 */
#include "model/CGLCurve.h"

#include <geos/geom/Envelope.h>
#include <geos/geom/Geometry.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Points are flat x, y, z triples, and the first corner is repeated as the fifth point to close
// the ring. The flag changes only the direction of travel, seen with y pointing up.
GeomCurve Square(float side, bool clockwise = false) {
    std::vector<float> pts = clockwise ? std::vector<float>{0, 0, 0, 0, side, 0, side, side, 0, side, 0, 0, 0, 0, 0}
                                       : std::vector<float>{0, 0, 0, side, 0, 0, side, side, 0, 0, side, 0, 0, 0, 0};
    return GeomCurve(pts);
}

GeomCurve OpenPolyline() {
    return GeomCurve(std::vector<float>{0, 0, 0, 10, 0, 0, 10, 5, 0, 20, 5, 0});
}

TEST(CGLCurveTest, DefaultCurveIsEmptyWithoutCaches) {
    CGLCurve curve;
    EXPECT_TRUE(curve.IsEmpty());
    EXPECT_EQ(curve.GetArea(), -1.0);
    EXPECT_EQ(curve.GetGoesGeom(), nullptr);
    EXPECT_EQ(curve.GetGoesGeomMinBox(), nullptr);
    EXPECT_FALSE(curve.IsCurveModify());
    EXPECT_FALSE(curve.IsVertexHover());
    const std::string& id = curve.GetCurveGuid();
    // The 36 characters of a GUID in text form plus the two brackets checked below make 38.
    ASSERT_EQ(id.size(), 38u);
    EXPECT_EQ(id.front(), '[');
    EXPECT_EQ(id.back(), ']');
    EXPECT_NE(CGLCurve().GetCurveGuid(), id);
}

TEST(CGLCurveTest, PointsWithAnEmptyBoxBuildNoCache) {
    // One point, or three in the same place, span a box without extent. Such a curve is not empty
    // and still has no geometry, so a false IsEmpty does not allow GetGoesGeom to be used without
    // a null check.
    for (const std::vector<float>& pts : {std::vector<float>{3, 4, 0}, std::vector<float>{3, 4, 0, 3, 4, 0, 3, 4, 0}}) {
        CGLCurve curve{GeomCurve(pts)};
        EXPECT_FALSE(curve.IsEmpty());
        EXPECT_EQ(curve.GetArea(), -1.0);
        EXPECT_EQ(curve.GetGoesGeom(), nullptr);
        EXPECT_EQ(curve.GetGoesGeomMinBox(), nullptr);
    }
}

TEST(CGLCurveTest, ClosedSquareIsAPolygonOfArea100EitherWayRound) {
    for (bool clockwise : {false, true}) {
        CGLCurve square{Square(10, clockwise)};
        ASSERT_TRUE(square.IsClosed());
        // The direction of travel does not give the area a sign.
        EXPECT_DOUBLE_EQ(square.GetArea(), 100.0);
        ASSERT_NE(square.GetGoesGeom(), nullptr);
        EXPECT_EQ(square.GetGoesGeom()->getGeometryTypeId(), geos::geom::GEOS_POLYGON);
        EXPECT_DOUBLE_EQ(square.GetGoesGeom()->getArea(), 100.0);
        ASSERT_NE(square.GetGoesGeomMinBox(), nullptr);
        EXPECT_DOUBLE_EQ(square.GetGoesGeomMinBox()->getArea(), 100.0);
    }
}

TEST(CGLCurveTest, OpenPolylineIsALineStringWithSnapPoints) {
    CGLCurve line{OpenPolyline()};
    EXPECT_FALSE(line.IsClosed());
    ASSERT_NE(line.GetGoesGeom(), nullptr);
    EXPECT_EQ(line.GetGoesGeom()->getGeometryTypeId(), geos::geom::GEOS_LINESTRING);
    // An open curve has a geometry but no area, so -1 alone does not mean that the geometry is
    // missing.
    EXPECT_EQ(line.GetArea(), -1.0);

    std::vector<Position3D> snaps{Position3D(9, 9, 9, 1)};  // not cleared first
    line.GetOpenCurveSnapPt(snaps);
    // The entry already present plus the two ends of the line make 3; the middle vertex is not a
    // snap point.
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_TRUE(snaps[1].isEqual(Position3D(0, 0, 0, 1)));
    EXPECT_TRUE(snaps[2].isEqual(Position3D(20, 5, 0, 1)));

    CGLCurve square{Square(10)};
    square.GetOpenCurveSnapPt(snaps);
    // A closed curve has no free ends and adds nothing, so the count stays at 3.
    EXPECT_EQ(snaps.size(), 3u);
}

TEST(CGLCurveTest, CopiesShareNothingButTheirValues) {
    auto original = std::make_unique<CGLCurve>(Square(10));
    original->SetCurveModify(true);
    original->SetDrawMess({L"A", L"膜"});
    // Clicked indices and operation points are filled in so that the checks below can show that
    // copy construction leaves them behind.
    original->GetClickedPtIndices() = {1, 2};
    original->GetOperationSegPts().push_back(Position3D(1, 1, 0, 1));
    original->GetEditData().Init(original->GetGeomCurve().GetPolyLine(), original->GetGLCurveMinBox());
    original->MouseMoveCurve(0, CPoint(0, 0), nullptr);

    CGLCurve copy(*original);
    EXPECT_EQ(copy.GetCurveGuid(), original->GetCurveGuid());
    EXPECT_EQ(copy.GetArea(), 100.0);
    EXPECT_EQ(copy.GetGeomCurve().GetPolyLine(), original->GetGeomCurve().GetPolyLine());
    EXPECT_EQ(copy.GetEditData().GetCurvePoints(), original->GetEditData().GetCurvePoints());
    EXPECT_TRUE(copy.IsCurveModify());
    EXPECT_EQ(copy.GetDrawMess(), original->GetDrawMess());
    EXPECT_TRUE(copy.GetClickedPtIndices().empty());
    EXPECT_TRUE(copy.GetOperationSegPts().empty());
    ASSERT_NE(copy.GetGoesGeom(), nullptr);
    // Different pointers show that the copy has its own geometry. If it were shared, destroying
    // the original further down would leave the copy with a dangling pointer.
    EXPECT_NE(copy.GetGoesGeom(), original->GetGoesGeom());
    EXPECT_NE(copy.GetGoesGeomMinBox(), original->GetGoesGeomMinBox());

    // Assignment keeps the target's operation points and takes the source's area.
    CGLCurve assigned{OpenPolyline()};
    assigned.GetOperationSegPts().push_back(Position3D(5, 5, 0, 1));
    assigned = *original;
    EXPECT_EQ(assigned.GetOperationSegPts().size(), 1u);
    EXPECT_EQ(assigned.GetArea(), 100.0);

    original.reset();
    EXPECT_DOUBLE_EQ(copy.GetGoesGeom()->getArea(), 100.0);  // still valid on its own
    EXPECT_DOUBLE_EQ(assigned.GetGoesGeom()->getArea(), 100.0);

    const geos::geom::Geometry* before = copy.GetGoesGeom();
    copy = copy;  // self-assignment changes nothing
    // The same pointer shows that the geometry was neither released nor cloned. Releasing the
    // target's geometry first would destroy the source here, as both are one object.
    EXPECT_EQ(copy.GetGoesGeom(), before);
    EXPECT_EQ(copy.GetArea(), 100.0);
}

TEST(CGLCurveTest, ModifyMarksAndClearing) {
    CGLCurve curve{Square(10)};
    curve.SetCurveModify(true);
    // Set twice and cleared once below: the mark is a flag, not a counter.
    curve.SetCurveModify(true);
    EXPECT_TRUE(curve.IsCurveModify());
    curve.SetCurveModify(false);
    EXPECT_FALSE(curve.IsCurveModify());

    curve.SetCurveModify(true);
    curve.SetDrawMess({L"x"});
    curve.ClearGLCurve();
    // Clearing drops the id as well, unlike default construction, which gives an empty curve with
    // an id.
    EXPECT_TRUE(curve.GetCurveGuid().empty());
    EXPECT_TRUE(curve.IsEmpty());
    EXPECT_EQ(curve.GetArea(), -1.0);
    EXPECT_EQ(curve.GetGoesGeom(), nullptr);
    EXPECT_TRUE(curve.GetDrawMess().empty());
    EXPECT_TRUE(curve.IsCurveModify());  // the mark survives clearing

    const std::string id = CGLCurve().GetCurveGuid();
    CGLCurve renamed{Square(1)};
    const std::string old = renamed.GetCurveGuid();
    renamed.RenameCurveGuid();
    EXPECT_NE(renamed.GetCurveGuid(), old);
    EXPECT_EQ(renamed.GetCurveGuid().size(), 38u);
}

TEST(CGLCurveTest, TransformsRebuildTheCacheAndOnlyTranslationMovesTheEditState) {
    CGLCurve curve{Square(10)};
    curve.GetEditData().Init(curve.GetGeomCurve().GetPolyLine(), curve.GetGLCurveMinBox());

    curve.Translate(Vector3D(5, -3, 0, 0));
    // The envelope belongs to the cached geometry, so this pointer must not be used once a later
    // transform has rebuilt the cache.
    const geos::geom::Envelope* moved = curve.GetGoesGeom()->getEnvelopeInternal();
    EXPECT_DOUBLE_EQ(moved->getMinX(), 5.0);
    EXPECT_DOUBLE_EQ(moved->getMinY(), -3.0);
    EXPECT_FLOAT_EQ(curve.GetEditData().GetCurvePoints()[0], 5.0f);
    EXPECT_FLOAT_EQ(curve.GetEditData().GetCurvePoints()[1], -3.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(curve.GetEditData().GetBox().getMinX()), 5.0f);

    curve.Rotate(Position3D(5, -3, 0, 1), M_PI / 2);
    EXPECT_NEAR(curve.GetArea(), 100.0, 1e-3);
    // A quarter turn about (5, -3) takes an offset (dx, dy) to (-dy, dx). The square reached 10
    // above the pivot, so its smallest x becomes 5 - 10 = -5. The tolerance allows for rounding in
    // the turned points.
    EXPECT_NEAR(curve.GetGoesGeom()->getEnvelopeInternal()->getMinX(), -5.0, 1e-4);
    EXPECT_FLOAT_EQ(curve.GetEditData().GetCurvePoints()[3], 15.0f);  // (15, -3): not rotated

    curve.Scale(Position3D(2, 3, 1, 1));
    // Factors 2 in x and 3 in y multiply the area of 100 by 6; the z factor plays no part.
    EXPECT_NEAR(curve.GetArea(), 600.0, 1e-2);
    curve.Mirror(Position3D(0, 0, 0, 1), Position3D(1, 0, 0, 1));
    // Mirroring reverses the direction of travel, yet the area stays positive.
    EXPECT_NEAR(curve.GetArea(), 600.0, 1e-2);

    // A change through the geometry reference leaves the cache stale until SetGeomCurve.
    curve.GetGeomCurve().SetGeomCurve(Square(1).GetPolyLine());
    EXPECT_NEAR(curve.GetArea(), 600.0, 1e-2);
    curve.SetGeomCurve(Square(2));
    EXPECT_DOUBLE_EQ(curve.GetArea(), 4.0);
}

TEST(CGLCurveTest, SegmentRecordsOfTheEditState) {
    CGLCurve curve{OpenPolyline()};
    std::vector<float> points{7};
    // Without segment records the call returns false and also empties the vector, so the 7 put in
    // beforehand is gone.
    EXPECT_FALSE(curve.GetGLCurveSegData(points));
    EXPECT_TRUE(points.empty());
    EXPECT_FALSE(curve.IsCurveSegSelected());

    curve.GetEditData().Init(curve.GetGeomCurve().GetPolyLine(), curve.GetGLCurveMinBox());
    GLCurveSegData first, second;
    first.SetSegPoints({0, 0, 0, 10, 0, 0});
    second.SetSegPoints({10, 0, 0, 10, 5, 0, 20, 5, 0});
    second.selected = true;
    curve.GetEditData().SetSelectedSegments({first, second});
    EXPECT_TRUE(curve.IsCurveSegSelected());
    ASSERT_TRUE(curve.GetGLCurveSegData(points));
    // The records hold 6 and 9 floats and are joined end to end, 15 in total, so the shared vertex
    // (10, 0) appears twice. The first record is not marked selected and is included all the same.
    EXPECT_EQ(points.size(), 15u);
}

}  // namespace
