#pragma once

#include "model/BoxRecord.h"

#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"

#include <map>
#include <vector>

class CGLCurve;
class CGLCurveModel;

// Film segment index (ascending) to the point lists ("paths") to cut in that segment.
using SegmentPathMap = std::map<int, std::vector<std::vector<Position3D>>>;

// The working record of OrderCutPaths, one per non-empty path of a segment.
struct CutPathRecord {
    std::vector<Position3D> points;
    Position3D first;
    Position3D last;
    int used = 0;
    // First and last points exactly equal in x, y and z.
    bool closed = false;
};

// Cut-path preparation for segmented cutting: curves are split into paths per film
// segment, and each segment's paths put into a greedy nearest-first cutting order, open
// paths from their nearer end and closed loops from a smooth start point. Lengths are
// drawing millimetres; angles are compared in degrees. No state is kept between calls.

// Appends to out the paths of the curves of the cut entries, split at the model's film
// segment positions.
void CollectSegmentPaths(const CGLCurveModel& model, const std::vector<CGLCurve*>& curves,
                         const std::vector<BoxRecord>& entries, SegmentPathMap& out, double tolerance);

// Reorders each segment's paths from pen, which returns the end of the last path placed.
void OrderCutPaths(const CGLCurveModel& model, Position3D& pen, SegmentPathMap& paths);

// Picks the path to cut next from pen; false, with the outputs untouched, when none is left
// within reach. direction returns the direction of the first cut of the picked path.
bool PickNextCutPath(const CGLCurveModel& model, const Position3D& pen, Vector3D& direction,
                     std::vector<CutPathRecord>& records, std::vector<Position3D>& points, Position3D& end);

// The start of a closed loop (last point repeating the first), searched from vertex
// start: 1 cut from vertex start, 2 cut from startPoint on the side start..start+1.
int FindLoopStartPt(const std::vector<Position3D>& loop, int& start, Vector3D& direction, Position3D& startPoint);

// Whether the vertex current (with its neighbours) can start a cut: 0 no, 1 at the
// vertex, 2 at startPoint 30 % along the outgoing side.
int TestLoopStartVertex(const Position3D& previous, int index, const Position3D& current, const Position3D& next,
                        double minSide, double maxTurn, Vector3D& direction, Position3D& startPoint, int& startIndex);

// The unit vector the generators and the path preparation use: v unchanged when its
// squared length is within 1e-5 of 1 or of 0, else v divided by its length rounded to
// single precision.
Vector3D CutUnitVector(const Vector3D& v);
