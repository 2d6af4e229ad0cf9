#pragma once

#include "geometry/Position3D.h"
#include "model/CGLCurve.h"

#include <map>
#include <string>
#include <vector>

// The open curves a drawing view has finished, keyed by identifier text, so that a new
// stroke can be joined with the curves whose ends it meets.
using OpenCurveMap = std::map<std::string, CGLCurve>;

// Inserts a copy of an open curve not yet in the map; closed curves are ignored.
void AddOpenCurveToMap(OpenCurveMap& map, const CGLCurve& curve);
// Builds in out's geometry the curve `id` joined with every other map curve that starts or
// ends at one of its two ends (the ends as they were before joining); the identifiers used,
// starting with `id`, are appended to joined. True when more than one curve took part.
bool JoinOpenCurves(const OpenCurveMap& map, const std::string& id, CGLCurve* out, std::vector<std::string>& joined);
void RemoveOpenCurvesFromMap(OpenCurveMap& map, const std::vector<std::string>& ids);
// Appends the start and then the end point of every curve, in map order.
void GetOpenCurveEndPoints(const OpenCurveMap& map, std::vector<Position3D>& out);
