/*
 * Turns the entities of a block into polylines, either one at a time as their data is complete or
 * in a final pass. entities and polylines share one index, so a finished entity leaves a null
 * slot, which keeps the drawing order and the positions of inserts.
 */
#include "files/DxfBlock.h"

namespace {

// Chord tolerance of the discretisation, in drawing units.
constexpr double kDiscretizeTolerance = 2.0;

DxfBlockPolyline Discretized(CADObject& entity, size_t pointLimit) {
    entity.pointLimit = pointLimit;
    entity.Discretize(kDiscretizeTolerance);
    entity.PointsToWorld();
    return {entity.kind, entity.closed, std::move(entity.points)};
}

}  // namespace

void DxfBlock::Discretize(size_t pointLimit) {
    polylines.resize(entities.size());
    for (size_t i = 0; i < entities.size(); ++i) {
        if (!entities[i])
            continue;
        // The entity gets what is left of the block's limit: 10 with 90 of 100 points held, and 0
        // rather than a wrapped value once past it.
        polylines[i] = Discretized(*entities[i], pointLimit > pointCount ? pointLimit - pointCount : 0);
        pointCount += polylines[i].points.size();
    }
    entities.clear();
}

void DxfBlock::AddEntity(std::unique_ptr<CADObject> entity) {
    entities.push_back(std::move(entity));
}

size_t DxfBlock::AddCompleteEntity(CADObject& entity) {
    // The slots of the entities before it that are still waiting for their data.
    polylines.resize(entities.size());
    polylines.push_back(Discretized(entity, SIZE_MAX));
    entities.push_back(nullptr);
    pointCount += polylines.back().points.size();
    return polylines.back().points.size();
}

size_t DxfBlock::Complete(size_t i, size_t pointLimit) {
    if (i >= entities.size() || !entities[i])
        return 0;
    if (polylines.size() <= i)
        polylines.resize(i + 1);
    polylines[i] = Discretized(*entities[i], pointLimit);
    entities[i].reset();
    pointCount += polylines[i].points.size();
    return polylines[i].points.size();
}

void DxfBlock::AddInsert(DxfInsert insert) {
    // After three entities, finished or not, the position is 3.
    insert.position = entities.size();
    inserts.push_back(std::move(insert));
}
