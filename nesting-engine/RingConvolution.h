#pragma once
// Reduced convolution of two integer rings and the trace of its outer boundary: the outer
// boundary of F ⊕ (-M), the positions of M's reference point at which M meets F.

#include "nesting-engine/ExactFraction.h"
#include "nesting-engine/IntPolygon.h"
#include "nesting-engine/PackedPoint.h"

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
    std::vector<ConvSegment*> touching; // not owned: segments of the same convolution
};

// How segment r meets segment t, seen from t:
// 0 no usable meeting; 1 r crosses to the left of t and t ends on r's line; 2 r goes to the
// right of t; 3 r is collinear with t and runs beyond t's end; 4 as 3, r starting at t's end.
struct CrossingResult {
    int type = 0;
    Fraction alongT; // for 1 and 2 the meeting point; for 3 and 4 r's end
    Fraction alongR; // for 1 and 2 the meeting point; for 3 and 4 t's end
};

CrossingResult ClassifyCrossing(const ConvSegment& t, const ConvSegment& r);

// Appends the outer boundary of fixed ⊕ (-moving), counter-clockwise, from its leftmost point.
void ConvolveRings(const PointList& fixed, const IntPolygon& moving, PointList& out);
