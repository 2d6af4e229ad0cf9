/*
 * Turns millimetre shapes into integer shapes. Curves become points, the points are rounded to the
 * grid of a scale, and the rings are offset there, with outlines growing and holes shrinking by
 * the same distance. OffsetShape and CornerCutShape do this at half scale and then double the
 * thinned ring through ToFullScale. MakeIntPolygon builds the final polygons. GrowShape starts
 * from a shape that is already in integers, and ScaledOutline rounds without any offset.
 */
#include "nesting-engine/geometry/ShapeOffset.h"

#include "nesting-engine/geometry/ClipperPaths.h"
#include "nesting-engine/geometry/IntGeometry.h"
#include "nesting-engine/geometry/PolygonOps.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <optional>
#include <variant>

namespace {

// A circle whose offset radius is this or less (mm) vanishes.
constexpr double kSmallestCircle = 1.0;
// A coordinate this close to a grid point (in grid units) lies on the grid.
constexpr double kOnGrid = 1e-6;

// Rounds to the nearest unit: at scale 500, 1.2345 mm is 617.25 and becomes 617. The scaled value
// has to fit 32 bits.
PointList RoundPoints(const PointDList& points, double scale) {
    PointList rounded;
    rounded.reserve(points.size());
    for (const PointD& p : points)
        rounded.emplace_back(static_cast<int32_t>(std::llround(scale * p.x)),
                             static_cast<int32_t>(std::llround(scale * p.y)));
    return rounded;
}

// Coordinates must lie within 2^30 of zero, or the doubled value leaves the 32-bit range.
PointList Doubled(const PointList& points) {
    PointList doubled;
    doubled.reserve(points.size());
    for (const PackedPoint& p : points)
        doubled.emplace_back(2 * p.x, 2 * p.y);
    return doubled;
}

// Simplified at half scale (never cutting into the material), doubled to full scale and cleaned.
PointList ToFullScale(PointList halfScale, int holeFlag) {
    // The tolerance applies in half-scale units, so a distance of about 15 units here is about 30
    // after the doubling.
    SimplifyPolygon(halfScale, holeFlag);
    return CleanPolygon(Doubled(halfScale));
}

std::vector<IntPolygon> ShrunkHoles(const EngineShape& shape, double halfScale, double distance) {
    std::vector<IntPolygon> holes;
    for (const auto& hole : shape.holes) {
        // The distance is negated because a hole shrinks when the part grows. A hole that
        // vanishes, or has fewer than 3 points after cleaning, is left out.
        PointList ring = OffsetOutline(*hole, halfScale, -distance, 1);
        if (ring.empty())
            continue;
        ring = ToFullScale(std::move(ring), 1);
        if (ring.size() >= 3)
            holes.push_back(MakeIntPolygon(ring, 1));
    }
    return holes;
}

// At scale 500 the grid step is 0.002 mm, so 1.002 mm (501) is on the grid and 1.001 mm (500.5) is
// not. An empty list counts as on the grid.
bool PointsOnGrid(const PointDList& points, double scale) {
    return std::all_of(points.begin(), points.end(), [scale](const PointD& p) {
        return std::fabs(scale * p.x - std::round(scale * p.x)) < kOnGrid &&
               std::fabs(scale * p.y - std::round(scale * p.y)) < kOnGrid;
    });
}

// Circles and arcs are refused even if their end points are on the grid, since the curve between
// them is only approximated by points.
bool RingOnGrid(const CurvePolygon& polygon, double scale) {
    if (polygon.kind == 1)
        return false;
    for (const Segment& segment : polygon.segments) {
        if (std::holds_alternative<ArcSegment>(segment))
            return false;
    }
    return PointsOnGrid(OutlinePoints(polygon), scale);
}

}  // namespace

bool ShapeOnGrid(const EngineShape& shape, double scale) {
    if (!shape.outline || !RingOnGrid(*shape.outline, scale))
        return false;
    return std::all_of(shape.holes.begin(), shape.holes.end(),
                       [scale](const auto& hole) { return RingOnGrid(*hole, scale); });
}

PointList OffsetOutline(const CurvePolygon& polygon, double scale, double distance, int holeFlag) {
    // One more unit outwards of the material: rounding to the grid then never cuts the part.
    const double gridUnit = (holeFlag != 0 ? -1.0 : 1.0) / scale;
    if (polygon.kind == 1) {
        // A circle is offset through its radius before any points are made, and it takes the extra
        // unit in every case. A hole of radius 3 with distance -1 at scale 500 gets radius 1.998.
        const double radius = polygon.radius + distance + gridUnit;
        if (radius <= kSmallestCircle)
            return {};
        PointDList circle;
        AppendArcOutside(polygon.centre, radius, 0.0, 2.0 * std::numbers::pi, circle, false);
        PointList ring = RoundPoints(circle, scale);
        // Reversed when the sign of the area does not suit the flag: an outline has to be
        // positive, a hole negative.
        if ((PolygonArea(ring) > 0) == (holeFlag != 0))
            std::reverse(ring.begin(), ring.end());
        return ring;
    }
    const PointDList points = OutlinePoints(polygon);
    // The extra unit is added only if some point is off the grid. A distance of 2 mm at scale 500
    // is 1000 units for points on the grid and 1001 for others; for a hole, -1000 and -1001.
    return IntegerOffset(RoundPoints(points, scale),
                         std::llround(scale * (distance + (PointsOnGrid(points, scale) ? 0.0 : gridUnit))), holeFlag);
}

// Works at the scale given, without the halving and thinning of OffsetShape. A shape without an
// outline gives an empty outline ring.
ShapeRings ShapeOutlines(const EngineShape& shape, double scale, double distance) {
    ShapeRings rings;
    if (shape.outline)
        rings.outline = OffsetOutline(*shape.outline, scale, distance, 0);
    for (const auto& hole : shape.holes) {
        PointList ring = OffsetOutline(*hole, scale, -distance, 1);
        if (!ring.empty())
            rings.holes.push_back(std::move(ring));
    }
    return rings;
}

ScaledPoints ScaledOutline(const EngineShape& shape, double scale, double angle) {
    // Half the scale: rounding at b and then doubling makes the coordinates even. With b = 500,
    // 1.2345 mm gives 617 and so 1234.
    const double b = scale / 2.0;
    std::optional<EngineShape> turned;
    const EngineShape* source = &shape;
    if (std::fabs(angle) >= 1e-6) {
        turned.emplace(shape);
        if (turned->outline) {
            *turned->outline = RotateCurvePolygon(*turned->outline, angle);
            // The box is read again below, so it has to follow the turned outline.
            turned->box = turned->outline->box;
        }
        for (auto& hole : turned->holes)
            *hole = RotateCurvePolygon(*hole, angle);
        source = &*turned;
    }

    ScaledPoints scaled;
    for (const PointD& p : ShapePoints(*source).outline)
        scaled.points.emplace_back(static_cast<int32_t>(2 * std::llround(b * p.x)),
                                   static_cast<int32_t>(2 * std::llround(b * p.y)));
    const BoxD& box = source->box;
    // Truncated toward zero, where the points are rounded, and maxX is truncated after the
    // doubling, so it can be odd. With b = 500, 1.2395 mm gives 1238 as minX and 1239 as maxX.
    scaled.box = {
        2 * static_cast<int64_t>(std::trunc(b * box.minX)), static_cast<int64_t>(std::trunc(2 * b * box.maxX)),
        2 * static_cast<int64_t>(std::trunc(b * box.minY)), 2 * static_cast<int64_t>(std::trunc(b * box.maxY))};
    scaled.centre = PointD{b * (box.minX + box.maxX), b * (box.minY + box.maxY)};
    return scaled;
}

IntShape ShapeFromPoints(const PointList& points, double distance) {
    PointList ring = points;
    if (distance > 5e-4)
        OffsetKeepLargest(ring, distance);
    // Thinned in the units of the points as given, with no halving, so the tolerance is half as
    // wide as through ToFullScale.
    SimplifyPolygon(ring, 0);
    IntShape shape;
    shape.outline = MakeIntPolygon(CleanPolygon(ring), 0);
    return shape;
}

IntShape OffsetShape(const EngineShape& shape, double scale, double distance) {
    IntShape result;
    if (shape.outline) {
        // Only the scale is halved. The distance is in millimetres and stays as it is.
        PointList outline = OffsetOutline(*shape.outline, scale / 2.0, distance, 0);
        result.outline = MakeIntPolygon(ToFullScale(std::move(outline), 0), 0);
    }
    result.holes = ShrunkHoles(shape, scale / 2.0, distance);
    return result;
}

namespace {

// Miter limit of GrowShape: corners down to about 40 degrees keep a single point.
constexpr double kGrowMiterLimit = 3.0;

// Takes a positive amount and lets holeFlag decide the sign: 20 units grow an outline by 20 and
// shrink a hole by 20. The ring of largest area is kept, and an empty list means that nothing was
// left or that the offset failed.
PointList GrownRing(const PointList& ring, int64_t units, int holeFlag) {
    ClipperLib::Paths result;
    try {
        ClipperLib::ClipperOffset offsetter(kGrowMiterLimit, nxe::kOffsetArcTolerance);
        offsetter.AddPath(nxe::ToPath(ring), ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        offsetter.Execute(result, holeFlag != 0 ? -double(units) : double(units));
    } catch (const std::bad_alloc&) {
        // This handler has to come first, as bad_alloc is itself a std::exception and would be
        // caught below.
        throw;  // an empty ring would read as a shape that vanished
    } catch (const std::exception&) {
        return {};
    }
    const ClipperLib::Path* largest = nullptr;
    double largestArea = 0.0;
    for (const ClipperLib::Path& path : result) {
        const double area = std::fabs(ClipperLib::Area(path));
        if (largest == nullptr || area > largestArea) {
            largest = &path;
            largestArea = area;
        }
    }
    if (largest == nullptr || largestArea == 0.0)
        return {};
    PointList grown = CleanPolygon(nxe::FromPath(*largest));
    OrientPolygon(grown, holeFlag);
    return grown;
}

}  // namespace

void GrowShape(IntShape& shape, int64_t units) {
    if (units <= 0)
        return;
    PointList outline = GrownRing(shape.outline.points, units, 0);
    // An unusable result is treated differently for the two: the outline keeps its old points,
    // while a hole is dropped as closed up.
    if (outline.size() >= 3)
        shape.outline = MakeIntPolygon(outline, 0);
    std::vector<IntPolygon> holes;
    for (const IntPolygon& hole : shape.holes) {
        PointList ring = GrownRing(hole.points, units, 1);
        if (ring.size() >= 3)
            holes.push_back(MakeIntPolygon(ring, 1));
    }
    shape.holes = std::move(holes);
}

IntShape CornerCutShape(const EngineShape& shape, double scale, double distance, const Box& box) {
    IntShape result;
    if (shape.outline) {
        const PointList outline = ToFullScale(OffsetOutline(*shape.outline, scale / 2.0, distance, 0), 0);
        // The box is in full-scale units like the outline, so the side is too: 2.5 mm at scale
        // 1000 gives 2500.
        const int64_t t = static_cast<int64_t>(std::trunc(scale * distance));
        auto square = [](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
            return ClipperLib::Path{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        };
        // Each square touches the box only at one corner, so nothing inside the box is cut. For a
        // box from (0, 0) to (100, 50) and t = 10, the first one spans (-10, -10) to (0, 0).
        const ClipperLib::Paths corners{
            square(box.x0 - t, box.y0 - t, box.x0, box.y0), square(box.x1, box.y0 - t, box.x1 + t, box.y0),
            square(box.x1, box.y1, box.x1 + t, box.y1 + t), square(box.x0 - t, box.y1, box.x0, box.y1 + t)};
        const ClipperLib::Paths pieces = nxe::BooleanOp(ClipperLib::ctDifference, {nxe::ToPath(outline)}, corners);
        const ClipperLib::Path* largest = nullptr;
        double largestArea = 0.0;
        for (const ClipperLib::Path& piece : pieces) {
            // The sign is kept here, since Clipper gives inner rings a negative area and they
            // should not win over an outer one.
            const double area = ClipperLib::Area(piece);
            if (largest == nullptr || area > largestArea) {
                largest = &piece;
                largestArea = area;
            }
        }
        if (largest != nullptr)
            result.outline = MakeIntPolygon(nxe::FromPath(*largest), 0);
    }
    result.holes = ShrunkHoles(shape, scale / 2.0, distance);
    return result;
}
