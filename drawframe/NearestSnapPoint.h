#pragma once

#include "geometry/Position3D.h"

#include <vector>

// The nearest point of a flat x, y, z list to r within best (which receives the
// distance found); result = (x, y, 0.05, 1) and found set on a hit. The point's own z
// is not used; of equally near points the lower index wins. The points are scanned in
// parallel and the answer is the serial one.
void FindNearestSnapPoint(const std::vector<float>& xyz, const float r[3], float& best, Position3D& result,
                          bool& found);
