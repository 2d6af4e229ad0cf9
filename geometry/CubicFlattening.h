#pragma once

#include <vector>

// A point of the drawing plane in double precision.
struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};

// Splits of one cubic allowed by FlattenCubic: at most 2^10 chords, enough for a control
// point 52 km off its chord at the import's 0.05 mm.
inline constexpr int kCubicFlatteningMaxDepth = 10;

// Appends the chord ends of the cubic Bezier p0, c1, c2, p3 (p0 itself left out): the
// curve is halved at its parameter midpoint (de Casteljau) while either control point lies
// farther than tolerance from the straight line through its ends, at most maxDepth times
// along any branch. A cubic whose ends coincide has no chord and is halved unless all four
// points coincide. False, with nothing appended, when a coordinate is not finite.
bool FlattenCubic(const PlanePoint& p0, const PlanePoint& c1, const PlanePoint& c2, const PlanePoint& p3,
                  double tolerance, int maxDepth, std::vector<PlanePoint>& out);
