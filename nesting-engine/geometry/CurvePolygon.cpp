/*
 * Turns a caller's contour, whose points may be marked as the middle of an arc, into a closed ring
 * of line and arc segments, and turns that ring back into plain points. BuildCurvePolygon collects
 * the segments and hands them to FinishPolygon, which works out area and box and makes the ring
 * counter-clockwise. OutlinePoints relies on that order: counter-clockwise arcs bulge out and are
 * traced outside their circle, clockwise arcs cut in and are traced by chords, so the points
 * enclose the curved region either way. A full circle has no segments and is handled apart.
 */
#include "nesting-engine/geometry/CurvePolygon.h"

#include "nesting-engine/nxe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kThreeDegrees = kPi / 60.0;
constexpr double kFiveDegrees = kPi / 36.0;

// The centre is added after the rotation, so offset must be relative to it and not a position.
PointD Turn(PointD centre, PointD offset, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {centre.x + offset.x * c - offset.y * s, centre.y + offset.x * s + offset.y * c};
}

// Takes the cosine and sine ready-made, so a whole polygon is turned with one pair of values.
PointD RotateAboutOrigin(PointD p, double c, double s) {
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

BoxD PointBox(PointD a, PointD b) {
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

void Widen(BoxD& box, PointD p) {
    box.minX = std::min(box.minX, p.x);
    box.maxX = std::max(box.maxX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxY = std::max(box.maxY, p.y);
}

void Unite(BoxD& box, const BoxD& other) {
    box.minX = std::min(box.minX, other.minX);
    box.maxX = std::max(box.maxX, other.maxX);
    box.minY = std::min(box.minY, other.minY);
    box.maxY = std::max(box.maxY, other.maxY);
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, zero when the three are collinear.
double Cross(PointD o, PointD a, PointD b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

PointD SegmentStart(const Segment& segment) {
    return std::visit([](const auto& s) { return s.start; }, segment);
}

PointD SegmentEnd(const Segment& segment) {
    return std::visit([](const auto& s) { return s.end; }, segment);
}

// The reference points into the segment itself, so it lasts only as long as that segment stays in
// place.
const BoxD& SegmentBox(const Segment& segment) {
    return std::visit([](const auto& s) -> const BoxD& { return s.box; }, segment);
}

// Signed sweep of an arc about its centre, in (-2pi, 2pi).
double Sweep(const ArcSegment& arc) {
    const double a = std::atan2(arc.start.y - arc.centre.y, arc.start.x - arc.centre.x);
    const double e = std::atan2(arc.end.y - arc.centre.y, arc.end.x - arc.centre.x);
    // Angles from atan2 jump at 180 degrees, so the plain difference can have the wrong sign for
    // the arc's direction. Counter-clockwise from 170 to -170 degrees gives -340, and the added
    // full turn makes it 20.
    double sweep = e - a;
    if (arc.ccw && a > e)
        sweep += kTwoPi;
    else if (!arc.ccw && a < e)
        sweep -= kTwoPi;
    return sweep;
}

void FinishPolygon(CurvePolygon& polygon) {
    if (polygon.segments.empty())
        return;
    double twiceArea = 0.0;
    const size_t n = polygon.segments.size();
    for (size_t k = 0; k < n; ++k) {
        // Shoelace sum over the segment starts; arcs count as their chords here, and the modulus
        // joins the last start to the first.
        const PointD a = SegmentStart(polygon.segments[k]);
        const PointD b = SegmentStart(polygon.segments[(k + 1) % n]);
        twiceArea += a.x * b.y - b.x * a.y;
    }
    double area = twiceArea / 2.0;
    // Each arc adds its circular segment: the sector less the triangle of centre and chord.
    for (const Segment& segment : polygon.segments) {
        if (const ArcSegment* arc = std::get_if<ArcSegment>(&segment)) {
            // Both terms carry the arc's direction, so an arc that cuts in takes area away. A
            // counter-clockwise quarter of a unit circle adds 0.785 - 0.5 = 0.285.
            area += 0.5 * arc->radius * arc->radius * Sweep(*arc) - 0.5 * Cross(arc->centre, arc->start, arc->end);
        }
    }
    // Seeded from a real segment, because the default box of zeros would pull the origin into the
    // result.
    polygon.box = SegmentBox(polygon.segments.front());
    for (const Segment& segment : polygon.segments)
        Unite(polygon.box, SegmentBox(segment));

    // A negative area means the ring runs clockwise. The order of the segments and the ends of
    // each one are both swapped, otherwise neighbours would no longer meet. Lines are rebuilt so
    // that their direction turns round too.
    if (area < 0.0) {
        std::reverse(polygon.segments.begin(), polygon.segments.end());
        for (Segment& segment : polygon.segments) {
            if (LineSegment* line = std::get_if<LineSegment>(&segment))
                *line = LineSegment(line->end, line->start);
            else
                std::get<ArcSegment>(segment).Reverse();
        }
        area = -area;
    }
    polygon.area = area;
}

}  // namespace

LineSegment::LineSegment(PointD s, PointD e)
    : start(s), end(e), box(PointBox(s, e)), direction{e.x - s.x, e.y - s.y}, length(std::hypot(e.x - s.x, e.y - s.y)) {
}

ArcSegment::ArcSegment(PointD s, PointD m, PointD e) : start(s), end(e) {
    // Circumcentre, computed relative to s for precision.
    const double bx = m.x - s.x, by = m.y - s.y;
    const double cx = e.x - s.x, cy = e.y - s.y;
    // Zero when the points are collinear, which would leave no centre to divide out;
    // BuildCurvePolygon tests for that before choosing this constructor. For s (1,0), m (0,1), e
    // (-1,0) d is 4 and the centre comes out as (0,0).
    const double d = 2.0 * (bx * cy - by * cx);
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    centre = {s.x + (cy * b2 - by * c2) / d, s.y + (bx * c2 - cx * b2) / d};
    radius = std::hypot(s.x - centre.x, s.y - centre.y);
    ccw = Cross(s, m, e) > 0.0;
    UpdateBox();
}

ArcSegment::ArcSegment(bool counterClockwise, PointD s, PointD e, PointD c, double r)
    : ccw(counterClockwise), start(s), end(e), centre(c), radius(r) {
    UpdateBox();
}

// The chord cuts the circle in two, so the side on which an axis extreme lies tells whether the
// arc passes through it. Ends, centre, radius and direction must be set before the call.
void ArcSegment::UpdateBox() {
    box = PointBox(start, end);
    const PointD extremes[4] = {{centre.x + radius, centre.y},
                                {centre.x - radius, centre.y},
                                {centre.x, centre.y + radius},
                                {centre.x, centre.y - radius}};
    for (const PointD& p : extremes) {
        // A counter-clockwise arc lies to the right of its chord, a clockwise one to the left.
        const double side = Cross(start, end, p);
        if (ccw ? side < 0.0 : side > 0.0)
            Widen(box, p);
    }
}

// The curve covers the same points afterwards, so box, centre and radius stay valid.
void ArcSegment::Reverse() {
    std::swap(start, end);
    ccw = !ccw;
}

void ArcSegment::AppendPoints(PointDList& output) const {
    double a = std::atan2(start.y - centre.y, start.x - centre.x);
    double e = std::atan2(end.y - centre.y, end.x - centre.x);
    // Both angles are brought to [0, 2pi), then one is raised by a full turn where needed, so that
    // e - a has the sign of the arc's direction.
    if (a < 0.0)
        a += kTwoPi;
    if (e < 0.0)
        e += kTwoPi;
    if (ccw) {
        if (a > e)
            e += kTwoPi;
        AppendArcOutside(centre, radius, a, e, output, false);
        return;
    }
    if (a < e)
        a += kTwoPi;
    // Points on the circle about five degrees apart, with at least two steps so that the start is
    // written even for a tiny arc. A sweep of 92 degrees gives 18 steps and 17 points.
    const int steps = std::max(2, static_cast<int>(std::fabs(e - a) / kFiveDegrees));
    const double step = (e - a) / steps;
    // The last chord before the next segment's start spans two steps.
    for (int i = 0; i <= steps - 2; ++i) {
        const double theta = a + i * step;
        output.push_back({centre.x + radius * std::cos(theta), centre.y + radius * std::sin(theta)});
    }
}

CurvePolygon BuildCurvePolygon(const nx_contour& contour) {
    CurvePolygon polygon;
    const std::vector<nx_point>& p = contour.points;
    const size_t n = p.size();
    if (n == 0)
        return polygon;
    // A single point stands for a full circle with arc_value as its radius. Area and box are set
    // here because FinishPolygon works from segments.
    if (n == 1) {
        polygon.kind = 1;
        polygon.centre = {p[0].x, p[0].y};
        polygon.radius = p[0].arc_value;
        polygon.area = kPi * polygon.radius * polygon.radius;
        polygon.box = {p[0].x - polygon.radius, p[0].x + polygon.radius, p[0].y - polygon.radius,
                       p[0].y + polygon.radius};
        return polygon;
    }

    auto at = [&](size_t k) { return PointD{p[k % n].x, p[k % n].y}; };
    bool endsAtFirst = false;
    size_t j = 0;
    size_t i = 1;
    while (i < n) {
        if (!p[i].arc) {
            polygon.segments.emplace_back(LineSegment(at(j), at(i)));
            i += 1;
            j += 1;
            continue;
        }
        // An arc whose middle is the last point ends at the first point.
        const PointD s = at(j), m = at(i), e = at(i + 1);
        endsAtFirst = endsAtFirst || i + 1 >= n;
        if (Cross(s, m, e) == 0.0) {
            // Three collinear points make no circle: keep them as straight segments.
            polygon.segments.emplace_back(LineSegment(s, m));
            polygon.segments.emplace_back(LineSegment(m, e));
        } else {
            polygon.segments.emplace_back(ArcSegment(s, m, e));
        }
        i += 2;
        j += 2;
    }
    const PointD first = at(0), last = at(n - 1);
    // A contour that repeats its first point at the end, within the tolerance, gets no extra
    // sliver of a segment.
    if (!endsAtFirst &&
        (std::fabs(first.x - last.x) >= kCloseTolerance || std::fabs(first.y - last.y) >= kCloseTolerance))
        polygon.segments.emplace_back(LineSegment(last, first));

    FinishPolygon(polygon);
    return polygon;
}

void AppendArcOutside(PointD c, double radius, double a, double e, PointDList& output, bool endFlag) {
    // The slack keeps an end angle of exactly 2pi, as OutlinePoints passes for a full circle, from
    // being folded to 0, which would leave no sweep.
    constexpr double kUpper = 6.283195307179586;  // 2pi + 1e-5
    while (a > kUpper)
        a -= kTwoPi;
    while (a < -kTwoPi)
        a += kTwoPi;
    while (e > kUpper)
        e -= kTwoPi;
    while (e < -kTwoPi)
        e += kTwoPi;
    // Raises an end that was folded below the start: 350 to 370 degrees becomes 350 to 10 and then
    // 370 again, a sweep of 20.
    while (e < a)
        e += kTwoPi;
    const double w = e - a;

    const PointD radial = std::fabs(a) <= 1e-10 ? PointD{radius, 0.0} : Turn({0.0, 0.0}, {radius, 0.0}, a);
    const PointD s{c.x + radial.x, c.y + radial.y};

    // A short sweep gets three points whatever endFlag says: the start, a vertex halfway pushed
    // beyond the circle, and the end.
    if (w < kThreeDegrees) {
        output.push_back(s);
        const double grow = 1.0 / std::cos(w);
        output.push_back(Turn(c, {radial.x * grow, radial.y * grow}, w / 2.0));
        output.push_back(Turn(c, radial, w));
        return;
    }

    // m is the sweep in parts of three degrees, rounded up. A full circle gives 120 and so 64
    // steps of 5.625 degrees. The step count must stay even, so that the last vertex before the
    // end is an outside one.
    const int m = static_cast<int>((w + kThreeDegrees - 0.001) / kThreeDegrees);
    int steps = 4;
    if (m > 128)
        steps = 128;
    else if (m > 64)
        steps = 64;
    else if (m > 32)
        steps = 32;
    else if (m > 16)
        steps = 16;
    else if (m >= 9)
        steps = 8;
    else if (m < 5)
        steps = 2;
    const double step = w / steps;
    // Vertices alternate between the circle and the radius r / cos(step). Tangents at circle
    // points two steps apart meet at just that radius, so the edges touch the circle without
    // cutting it.
    const double grow = 1.0 / std::cos(step);
    const PointD outside{radial.x * grow, radial.y * grow};

    output.push_back(s);
    bool outsidePoint = true;
    // The slack of 0.01 radians ends the loop before the end angle despite rounding, which leaves
    // that point to endFlag.
    for (int k = 1; k * step < w - 0.01; ++k) {
        output.push_back(Turn(c, outsidePoint ? outside : radial, k * step));
        outsidePoint = !outsidePoint;
    }
    if (endFlag)
        output.push_back(Turn(c, radial, w));
}

PointDList OutlinePoints(const CurvePolygon& polygon) {
    PointDList points;
    if (polygon.kind == 1) {
        AppendArcOutside(polygon.centre, polygon.radius, 0.0, kTwoPi, points, false);
        return points;
    }
    for (const Segment& segment : polygon.segments) {
        if (const LineSegment* line = std::get_if<LineSegment>(&segment))
            points.push_back(line->start);
        else
            std::get<ArcSegment>(segment).AppendPoints(points);
    }
    // An arc leaves its end to the start of the next segment. The last one has no successor, so
    // its end is added here and repeats the first point when the ring closes exactly.
    if (!polygon.segments.empty() && std::holds_alternative<ArcSegment>(polygon.segments.back()))
        points.push_back(SegmentEnd(polygon.segments.back()));
    return points;
}

CurvePolygon RotateCurvePolygon(const CurvePolygon& polygon, double angle) {
    CurvePolygon turned = polygon;
    if (polygon.kind == 1 || polygon.segments.empty())
        return turned;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Lines are rebuilt to renew box and direction. An arc keeps its radius and direction bit
    // under rotation, and the area carries over from the copy.
    for (Segment& segment : turned.segments) {
        if (LineSegment* line = std::get_if<LineSegment>(&segment)) {
            *line = LineSegment(RotateAboutOrigin(line->start, c, s), RotateAboutOrigin(line->end, c, s));
        } else {
            ArcSegment& arc = std::get<ArcSegment>(segment);
            arc.start = RotateAboutOrigin(arc.start, c, s);
            arc.end = RotateAboutOrigin(arc.end, c, s);
            arc.centre = RotateAboutOrigin(arc.centre, c, s);
            arc.UpdateBox();
        }
    }
    // Taken afresh from the turned segments, since turning the old box would give only a loose
    // bound.
    turned.box = SegmentBox(turned.segments.front());
    for (const Segment& segment : turned.segments)
        Unite(turned.box, SegmentBox(segment));
    return turned;
}
