#pragma once

#include <string>
#include <string_view>

// dxflib sizes its arrays by the counts a file states (vertices of LWPOLYLINE and
// LEADER, knots, control and fit points of SPLINE, the loops and edges of HATCH).
// This rewrites the text so that those counts are the numbers of values that follow
// (or, for HATCH, at most the number of group pairs), and cuts lines that dxflib's
// line buffer would choke on. Real values that are not finite ("nan", "inf", 1e400)
// become one that dxflib reads as the largest double, which the reader refuses.
std::string LimitDxfGroupCounts(std::string_view text);
// False when LimitDxfGroupCounts would give the text back unchanged.
bool DxfGroupCountsNeedLimits(std::string_view text);
