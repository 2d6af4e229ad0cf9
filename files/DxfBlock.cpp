#include "files/DxfBlock.h"

namespace {

// Chord tolerance of the discretisation, in drawing units.
constexpr double kDiscretizeTolerance = 2.0;

DxfBlockPolyline Discretized(CADObject& entity) {
    entity.Discretize(kDiscretizeTolerance);
    entity.PointsToWorld();
    return {entity.kind, entity.closed, std::move(entity.points)};
}

}  // namespace

void DxfBlock::Discretize() {
    polylines.resize(entities.size());
    for (size_t i = 0; i < entities.size(); ++i) {
        if (entities[i])
            polylines[i] = Discretized(*entities[i]);
    }
    entities.clear();
}

void DxfBlock::AddEntity(std::unique_ptr<CADObject> entity) {
    entities.push_back(std::move(entity));
}

void DxfBlock::AddCompleteEntity(CADObject& entity) {
    // The slots of the entities before it that are still waiting for their data.
    polylines.resize(entities.size());
    polylines.push_back(Discretized(entity));
    entities.push_back(nullptr);
}

void DxfBlock::Complete(size_t i) {
    if (i >= entities.size() || !entities[i])
        return;
    if (polylines.size() <= i)
        polylines.resize(i + 1);
    polylines[i] = Discretized(*entities[i]);
    entities[i].reset();
}

void DxfBlock::AddInsert(DxfInsert insert) {
    insert.position = entities.size();
    inserts.push_back(std::move(insert));
}
