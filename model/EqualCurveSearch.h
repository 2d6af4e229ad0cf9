#pragma once

// The duplicate curves of a drawing. Two curves are equal when the first one's GEOS
// geometry covers the second's and the two are topologically equal; closed curves are
// compared only when their areas agree to a relative 1e-9 (a copy of a ring with an extra
// point on one of its sides has the same area but for rounding). Only curves whose boxes
// agree to 1e-3 mm are compared at all, found through a grid over the boxes' corners, and
// each geometry is made valid once for all its comparisons.

#include <cstddef>
#include <vector>

class CGLCurve;

struct EqualCurveList {
    // Indexes of the closed curves of at most the speck area, in list order.
    std::vector<size_t> specks;
    // For each curve in list order, the later curves equal to it in ascending order; a curve
    // equal to several earlier ones is listed once for each of them.
    std::vector<size_t> equal;
};

// Closed curves are compared with closed ones and open with open ones. Builds the GEOS
// geometry of every curve with points that has none.
EqualCurveList FindEqualCurves(const std::vector<CGLCurve*>& curves, double speckArea);

// c and d are equal in the sense above; false when either has no geometry.
bool EqualCurves(CGLCurve& c, CGLCurve& d);
