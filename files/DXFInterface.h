#pragma once

#include "files/DxfBlock.h"
#include "files/ImportLimits.h"

#include <dxflib/dl_creationadapter.h>

// Turns dxflib's callbacks into CAD objects sorted into blocks. Entities with a
// coordinate that is not finite are refused. The points and contours made count against
// the limits; once past them, nothing more is taken and the read should stop.
class DXFInterface : public DL_CreationAdapter {
public:
    explicit DXFInterface(DxfBlockList* blockList, const ImportLimits& limits = {});
    ~DXFInterface() override;

    void addBlock(const DL_BlockData& data) override;
    void endBlock() override;
    void addLine(const DL_LineData& data) override;
    void addArc(const DL_ArcData& data) override;
    void addCircle(const DL_CircleData& data) override;
    void addEllipse(const DL_EllipseData& data) override;
    void addPolyline(const DL_PolylineData& data) override;
    void addVertex(const DL_VertexData& data) override;
    void addSpline(const DL_SplineData& data) override;
    void addControlPoint(const DL_ControlPointData& data) override;
    void addKnot(const DL_KnotData& data) override;
    void addInsert(const DL_InsertData& data) override;
    void add3dFace(const DL_3dFaceData& data) override;

    // Polygon and polyface meshes left out: they are surfaces, not lines to cut.
    size_t SkippedMeshes() const { return skippedMeshes; }
    // Vertices, control points and knots taken, and the points their entities made beyond
    // them; one contour per entity.
    const ImportBudget& Budget() const { return budget; }
    // Blocks defined and references made; past kMaxDxfBlockVisits nothing more is taken.
    size_t BlocksAndReferences() const { return blocksAndReferences; }
    bool TooManyBlocks() const;
    // Set once a budget is spent: the read should stop.
    bool Full() const { return budget.IsOver() || TooManyBlocks(); }

private:
    DxfBlock& ReceivingBlock();
    // An entity that takes no vertices, control points or knots after it.
    void AddComplete(CADObject& entity);
    // Arcs, circles and polylines lie in the plane of the entity's extrusion direction.
    void PlaceInObjectCoordinates(CADObject& entity);
    // The entity that the vertices, control points and knots that follow go to (none: null).
    void SetCurrentEntity(std::unique_ptr<CADObject> entity, bool inObjectCoordinates);
    // Counts one value of the current entity's data; false when the budget is spent.
    bool TakeEntityData();

    DxfBlockList* blocks = nullptr;      // not owned
    DxfBlock* currentBlock = nullptr;    // into blocks
    CADObject* currentEntity = nullptr;  // into currentEntityBlock's entities
    DxfBlock* currentEntityBlock = nullptr;
    size_t currentEntityIndex = 0;
    double polylineElevation = 0.0;  // of the polyline receiving vertices
    size_t skippedMeshes = 0;
    ImportBudget budget;
    size_t currentEntityData = 0;  // vertices, control points and knots of currentEntity
    size_t blocksAndReferences = 0;
};
