// Loop records, pieces and drawing queries shared by the view's drawing tests.
#pragma once

#include "../model/CurveShapes.h"

#include "model/BlockLoopWire.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"

#include <string>
#include <vector>

// Rectangles serve as the test shapes here, as a point list, a loop record or a meshed piece, and
// two queries read groups and domains back from a model. The point list has five points, the first
// repeated at the end, which closes the loop.
inline std::vector<Position3D> RectPoints(float x0, float y0, float x1, float y1) {
    return {Position3D(x0, y0, 0, 1), Position3D(x1, y0, 0, 1), Position3D(x1, y1, 0, 1), Position3D(x0, y1, 0, 1),
            Position3D(x0, y0, 0, 1)};
}

// Fills only the outer loop; the colour and the inner loops keep the record's defaults.
inline BlockLoopWire RectRecord(float x0, float y0, float x1, float y1) {
    BlockLoopWire record;
    record.outerPts = RectPoints(x0, y0, x1, y1);
    return record;
}

// A one-domain piece over the rectangle, with the given holes.
inline CGLCurveGroup RectPiece(float x0, float y0, float x1, float y1, const std::vector<CGLCurve>& holes = {}) {
    CGLCurveGroup piece;
    CGLCurveDomain domain = DomainOf(Rect(x0, y0, x1, y1), holes);
    domain.UpdateDemainTriMesh(true);
    piece.AddDomain2Group(domain);
    return piece;
}

inline std::vector<CGLCurveGroup*> GroupsOf(CGLCurveModel& model) {
    std::vector<CGLCurveGroup*> groups;
    model.GetAllGroup(groups);
    return groups;
}

// Sums over the groups, so a model without groups gives 0.
inline std::size_t DomainCount(CGLCurveModel& model) {
    std::size_t count = 0;
    for (CGLCurveGroup* group : GroupsOf(model))
        count += group->DomainCount();
    return count;
}
