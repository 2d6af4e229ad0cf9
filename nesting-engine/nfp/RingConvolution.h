#pragma once
// Reduced convolution of two integer rings and the trace of its outer boundary: the outer
// boundary of F ⊕ (-M), the positions of M's reference point at which M meets F.

#include "nesting-engine/geometry/ExactFraction.h"
#include "nesting-engine/geometry/IntPolygon.h"
#include "nesting-engine/geometry/PackedPoint.h"

#include <cstdint>
#include <vector>

// One segment of the convolution with its box and the segments it touches or crosses.
struct ConvSegment {
    PackedPoint start;
    PackedPoint end;
    int64_t minX = 0;
    int64_t maxX = 0;
    int64_t minY = 0;
    int64_t maxY = 0;
    std::vector<ConvSegment*> touching;  // not owned: segments of the same convolution
};

// How segment r meets segment t, seen from t.
enum class CrossingType {
    None,           // no usable meeting
    LeftAtEnd,      // r crosses to the left of t and t ends on r's line
    Right,          // r goes to the right of t
    Beyond,         // r is collinear with t and runs beyond t's end
    BeyondFromEnd,  // as Beyond, r starting at t's end
};

struct CrossingResult {
    CrossingType type = CrossingType::None;
    Fraction alongT;  // for LeftAtEnd and Right the meeting point; for the collinear types r's end
    Fraction alongR;  // for LeftAtEnd and Right the meeting point; for the collinear types t's end
};

CrossingResult ClassifyCrossing(const ConvSegment& t, const ConvSegment& r);

// Appends the outer boundary of fixed ⊕ (-moving), counter-clockwise, from its leftmost point.
void ConvolveRings(const PointList& fixed, const IntPolygon& moving, PointList& out);
