/*
 * Turns imported drawing objects into plain point lists. Constructors and AddVertex collect the
 * geometry, Discretize converts it, with a polyline's bulges becoming arcs, and PointsToWorld
 * rotates the result when SetObjectAxes has found a tilted normal. The axes stay set afterwards,
 * so a second PointsToWorld would rotate the points again.
 */
#include "files/CADObject.h"

#include "files/EllipseObject.h"

#include <algorithm>
#include <cmath>

namespace {

// Room reserved up front is bounded; a file's count is no promise of vertices.
constexpr int kMaxReservedVertices = 1 << 16;
// Past this a bulge's arc centre runs off towards infinity; the arc is all but a full
// circle of unbounded radius either way.
constexpr double kMaxBulge = 1e6;

void AppendUnlessRepeated(std::vector<ImportPoint>& out, const ImportPoint& p) {
    if (out.empty() || out.back() != p)
        out.push_back(p);
}

// The DXF arbitrary-axis rule: below this the normal counts as near the world z axis.
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;

ImportPoint Cross(const ImportPoint& a, const ImportPoint& b) {
    return ImportPoint(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

}  // namespace

ObjectAxes ObjectAxesOf(const ImportPoint& normal) {
    const double length = normal.Magnitude();
    // Written as a negation so that a NaN length is rejected too.
    if (!(length > 0.0) || !normal.IsFinite())
        return std::nullopt;
    const ImportPoint n = normal / length;
    if (n.IsNear(ImportPoint(0.0, 0.0, 1.0), 1e-12))
        return std::nullopt;
    const bool nearZ = std::fabs(n.x) < kArbitraryAxisLimit && std::fabs(n.y) < kArbitraryAxisLimit;
    // Near the z axis the y axis is used instead, because the product with z would almost vanish.
    // A normal of (0, 0, -1) gives ax = (-1, 0, 0) and ay = (0, 1, 0), which mirrors x.
    ImportPoint ax = Cross(nearZ ? ImportPoint(0.0, 1.0, 0.0) : ImportPoint(0.0, 0.0, 1.0), n);
    ax = ax / ax.Magnitude();
    const ImportPoint ay = Cross(n, ax);
    return std::array<ImportPoint, 3>{ax, ay / ay.Magnitude(), n};
}

void CADObject::SetObjectAxes(const ImportPoint& normal) {
    objectAxes = ObjectAxesOf(normal);
}

void CADObject::PointsToWorld() {
    if (!objectAxes)
        return;
    const auto& [ax, ay, az] = *objectAxes;
    for (ImportPoint& p : points) {
        const ImportPoint w = ax * p.x + ay * p.y + az * p.z;
        p.Set(w.x, w.y, w.z);
    }
}

LineObject::LineObject(const ImportPoint& first, const ImportPoint& second) : start(first), end(second) {
    kind = kLine;
    closed = false;
}

void LineObject::Discretize(double) {
    points.reserve(2);
    points.push_back(start);
    points.push_back(end);
}

PolylineObject::PolylineObject(bool isClosed, int vertexCount) {
    kind = kPolyline;
    closed = isClosed;
    if (vertexCount >= 1)
        points.reserve(static_cast<size_t>(std::min(vertexCount, kMaxReservedVertices)));
}

void PolylineObject::AddVertex(const ImportPoint& vertex) {
    // One bulged vertex marks the whole polyline; Discretize leaves the points of an unmarked one
    // as they are.
    if (vertex.HasBulge())
        kind = kBulgePolyline;
    if (!points.empty() && points.back() == vertex)
        return;
    points.push_back(vertex);
}

void PolylineObject::Discretize(double tolerance) {
    if (kind != kBulgePolyline)
        return;
    // Moved aside because points is both the source and the result.
    const std::vector<ImportPoint> vertices = std::move(points);
    points.clear();
    const size_t n = vertices.size();
    for (size_t i = 0; i < n && points.size() <= pointLimit; ++i) {
        const ImportPoint& p = vertices[i];
        if (i + 1 == n && !closed) {
            AppendUnlessRepeated(points, p);
            break;
        }
        // Wraps to the first vertex, so the closing side of a closed polyline can be an arc too.
        const ImportPoint& q = vertices[(i + 1) % n];
        if (!p.HasBulge()) {
            AppendUnlessRepeated(points, p);
            continue;
        }
        const double g = std::clamp(p.bulge, -kMaxBulge, kMaxBulge);
        // The centre's signed distance from the chord's middle, in half chords. For p (0, 0), q
        // (2, 0) and bulge 0.4142, a quarter circle, k is 1 and the centre (1, 1). Bulge 1, a half
        // circle, gives k = 0 and the midpoint.
        const double k = 0.5 * (1.0 / g - g);
        const ImportPoint centre(0.5 * ((p.x + q.x) - (q.y - p.y) * k), 0.5 * ((p.y + q.y) + (q.x - p.x) * k), p.z);
        ArcObject arc(centre, p, q, g < 0.0);
        arc.Discretize(tolerance);
        for (const ImportPoint& a : arc.points)
            AppendUnlessRepeated(points, a);
    }
}
