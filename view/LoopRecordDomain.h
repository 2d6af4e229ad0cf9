#pragma once

#include "model/BlockLoopWire.h"
#include "model/CGLCurve.h"
#include "model/CGLCurveDomain.h"

#include <vector>

// A curve of the points (fresh id); an empty list gives an empty curve.
CGLCurve CurveOfPoints(const std::vector<Position3D>& points);

// The record's outer curve with its holes (the geometry decides whether a hole is
// closed), the mesh rebuilt; names and colour are not taken.
CGLCurveDomain DomainOfRecord(const BlockLoopWire& record);
