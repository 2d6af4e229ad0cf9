/*
 * Maps integer shapes through rotations by an angle, and through quarter turns and mirrors about a
 * centre. The points are mapped first, then each ring is rebuilt by MakeIntPolygon, with 0 for the
 * outline and 1 for a hole, which sets its direction and start point afresh. The codes that
 * OrientationCodes lists are those OrientShape takes.
 */
#include "nesting-engine/geometry/IntShape.h"

#include "nesting-engine/geometry/IntGeometry.h"

#include <cmath>

IntShape CopyShape(const IntShape& shape) {
    return shape;
}

PointList RotateIntPolygon(const PointList& points, double cosine, double sine) {
    PointList turned;
    turned.reserve(points.size());
    for (const PackedPoint& p : points) {
        const double x = p.x * cosine - p.y * sine;
        const double y = p.x * sine + p.y * cosine;
        // Truncation goes toward zero, so a coordinate moves inward by less than 2 units: 7.9
        // becomes 6 and -7.9 becomes -6.
        turned.emplace_back(static_cast<int32_t>(2 * std::trunc(x / 2.0)),
                            static_cast<int32_t>(2 * std::trunc(y / 2.0)));
    }
    return turned;
}

IntShape RotateIntShape(const IntShape& shape, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    IntShape turned;
    turned.outline = MakeIntPolygon(RotateIntPolygon(shape.outline.points, c, s), 0);
    for (const IntPolygon& hole : shape.holes)
        turned.holes.push_back(MakeIntPolygon(RotateIntPolygon(hole.points, c, s), 1));
    return turned;
}

PackedPoint OrientPoint(PackedPoint p, int code, PackedPoint centre) {
    const int64_t a = centre.x, b = centre.y, x = p.x, y = p.y;
    int64_t rx = x, ry = y;
    switch (code) {
    case 1:
        // Worked in 64 bits, since a + b - y can leave the 32-bit range on the way. With centre
        // (10, 20) the point (13, 20) goes to (10, 23).
        rx = a + b - y;
        ry = b + x - a;
        break;
    case 2:
        rx = 2 * a - x;
        ry = 2 * b - y;
        break;
    case 3:
        rx = y + a - b;
        ry = a + b - x;
        break;
    case 4:
        rx = x;
        ry = 2 * b - y;
        break;
    case 5:
        rx = y + a - b;
        ry = b + x - a;
        break;
    case 6:
        rx = 2 * a - x;
        ry = y;
        break;
    case 7:
        rx = a + b - y;
        ry = a + b - x;
        break;
    default:
        break;
    }
    return PackedPoint(static_cast<int32_t>(rx), static_cast<int32_t>(ry));
}

PointList OrientPoints(const PointList& points, int code, PackedPoint centre) {
    PointList oriented;
    oriented.reserve(points.size());
    for (const PackedPoint& p : points)
        oriented.push_back(OrientPoint(p, code, centre));
    return oriented;
}

IntShape OrientShape(const IntShape& shape, int code, PackedPoint centre) {
    IntShape oriented;
    // Codes 4 to 7 mirror and so reverse the winding, which MakeIntPolygon sets right again.
    oriented.outline = MakeIntPolygon(OrientPoints(shape.outline.points, code, centre), 0);
    for (const IntPolygon& hole : shape.holes)
        oriented.holes.push_back(MakeIntPolygon(OrientPoints(hole.points, code, centre), 1));
    return oriented;
}

std::vector<int> OrientationCodes(int rotationMode) {
    switch (rotationMode) {
    case 1:
        return {0, 2};
    case 2:
    case 3:
        return {0, 1, 2, 3};
    default:
        return {0};
    }
}

// Works on the outline only. Rotating and orienting pass on just the points, so the pieces have to
// be made after them.
void DecomposeOutline(IntShape& shape) {
    SplitConcaveRing(shape.outline);
}
