// Conversions between the engine's point lists and Clipper paths, and the Clipper settings
// the engine uses everywhere.
#pragma once

#include "nesting-engine/geometry/PackedPoint.h"

#include <polyclipping/clipper.hpp>

namespace nxe {

constexpr double kOffsetMiterLimit = 2.0;
constexpr double kOffsetArcTolerance = 0.25;

ClipperLib::Path ToPath(const PointList& points);
PointList FromPath(const ClipperLib::Path& path);

// Offsets one closed path with square joins; Clipper's exceptions end as an empty result.
ClipperLib::Paths OffsetClosed(const PointList& points, double delta);

// subject <op> clip with even-odd filling, both closed; empty on a Clipper exception.
ClipperLib::Paths BooleanOp(ClipperLib::ClipType op, const ClipperLib::Paths& subject, const ClipperLib::Paths& clip);

// Bounding-box area of a path as a double (0 for an empty path).
double PathBoxArea(const ClipperLib::Path& path);

}  // namespace nxe
