// Outlines in millimetres with circular arcs, as the engine receives them from the caller.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

struct nx_contour;

struct PointD {
    double x = 0.0;
    double y = 0.0;
};

using PointDList = std::vector<PointD>;

struct BoxD {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
};

struct LineSegment {
    PointD start;
    PointD end;
    BoxD box;
    PointD direction;  // end - start
    double length = 0.0;

    LineSegment(PointD s, PointD e);
};

struct ArcSegment {
    bool ccw = true;  // the direction bit
    PointD start;
    PointD end;
    PointD centre;
    double radius = 0.0;
    BoxD box;

    // The arc from s through m to e; m must not be collinear with s and e.
    ArcSegment(PointD s, PointD m, PointD e);
    ArcSegment(bool counterClockwise, PointD s, PointD e, PointD c, double r);

    void UpdateBox();
    void Reverse();
    // Appends the arc's points without its end point: from outside for a counter-clockwise
    // arc, by chords for a clockwise one.
    void AppendPoints(PointDList& output) const;
};

using Segment = std::variant<LineSegment, ArcSegment>;

struct CurvePolygon {
    uint8_t kind = 0;               // 1 full circle, 0 segments
    PointD centre;                  // circle only
    double radius = 0.0;            // circle only
    std::vector<Segment> segments;  // counter-clockwise
    double area = 0.0;              // positive, mm²
    BoxD box;
};

// Closing segments are added when the ends differ by this much or more in x or y (mm).
constexpr double kCloseTolerance = 0.003;

CurvePolygon BuildCurvePolygon(const nx_contour& contour);

// Points of a polyline outside the circle that touches the arc from start to end (radians).
void AppendArcOutside(PointD centre, double radius, double startAngle, double endAngle, PointDList& output,
                      bool endFlag);

PointDList OutlinePoints(const CurvePolygon& polygon);

CurvePolygon RotateCurvePolygon(const CurvePolygon& polygon, double angle);
