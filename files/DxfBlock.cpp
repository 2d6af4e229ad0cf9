#include "files/DxfBlock.h"

namespace {

// Chord tolerance of the discretisation, in drawing units.
constexpr double kDiscretizeTolerance = 2.0;

}  // namespace

void DxfBlock::Discretize() {
    polylines.resize(entities.size());
    for (size_t i = 0; i < entities.size(); ++i) {
        CADObject& entity = *entities[i];
        entity.Discretize(kDiscretizeTolerance);
        entity.PointsToWorld();
        polylines[i] = {entity.kind, entity.closed, std::move(entity.points)};
    }
    entities.clear();
}

void DxfBlock::AddEntity(std::unique_ptr<CADObject> entity) {
    entities.push_back(std::move(entity));
}

void DxfBlock::AddInsert(DxfInsert insert) {
    insert.position = entities.size();
    inserts.push_back(std::move(insert));
}
