/*
 * Collects the entities dxflib reports and files them in the block that is open, or in the default
 * block outside any definition. Lines, arcs, circles and ellipses are turned into points at once
 * by AddComplete. Polylines and splines arrive in pieces, so they become the current entity, take
 * the vertices, control points or knots that follow, and are discretised when SetCurrentEntity is
 * next called. One still current when the read ends stays in its block's entities for
 * DxfBlock::Discretize. Both paths count against the same budget.
 */
#include "files/DXFInterface.h"

#include "files/DxfReader.h"

#include "files/EllipseObject.h"
#include "files/SplineObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

constexpr int kColourByLayer = 256;
constexpr int kColourByBlock = 0;
constexpr int kWidthByLayer = -1;
constexpr int kWidthByBlock = -2;
constexpr int kWidthDefault = -3;
// POLYLINE flags of the kinds whose vertices are world coordinates.
constexpr int kPolyline3d = 8;
constexpr int kPolygonMesh = 16;
constexpr int kPolyfaceMesh = 64;

// dxflib reads a number too large for a double as the largest double.
bool AllFinite(std::initializer_list<double> values) {
    for (double v : values) {
        // The second test catches what the first lets through: 1e999 arrives as the largest
        // double, which is finite. fabs covers its negative too.
        if (!std::isfinite(v) || std::fabs(v) >= std::numeric_limits<double>::max())
            return false;
    }
    return true;
}

std::string ColourText(int colour) {
    if (colour == kColourByLayer)
        return "BYLAYER";
    if (colour == kColourByBlock)
        return "BYBLOCK";
    return std::to_string(colour);
}

std::string WidthText(int width) {
    if (width == kWidthByLayer)
        return "BYLAYER";
    if (width == kWidthByBlock)
        return "BYBLOCK";
    if (width == kWidthDefault)
        return "DEFAULT";
    return std::to_string(width);
}

}  // namespace

DXFInterface::DXFInterface(DxfBlockList* blockList, const ImportLimits& limits) : blocks(blockList), budget(limits) {}

DXFInterface::~DXFInterface() {
    currentBlock = nullptr;
    currentEntity = nullptr;
}

// The choice is kept in currentBlock, so the search by name runs again only after addBlock or
// endBlock has cleared it. The default block is made on first need; a drawing with no loose
// entities or references gets none.
DxfBlock& DXFInterface::ReceivingBlock() {
    if (currentBlock)
        return *currentBlock;
    for (const auto& block : *blocks) {
        if (block->name == kDefaultBlockName) {
            currentBlock = block.get();
            return *currentBlock;
        }
    }
    auto block = std::make_unique<DxfBlock>();
    block->name = kDefaultBlockName;
    currentBlock = block.get();
    blocks->push_back(std::move(block));
    return *currentBlock;
}

void DXFInterface::SetCurrentEntity(std::unique_ptr<CADObject> entity, bool inObjectCoordinates) {
    // The entity before it takes no more data: it is discretised and freed now; its data
    // was counted as it came, the points it makes beyond that are counted here.
    if (currentEntity) {
        // The limit allows for the data already counted, the points left and one more, so that an
        // overrun shows. With 10 vertices counted and 100 points left it is 111; if the polyline
        // makes 50 points, 40 more are counted, and if it makes 8, none.
        const size_t made =
            currentEntityBlock->Complete(currentEntityIndex, currentEntityData + budget.PointsLeft() + 1);
        budget.AddPoints(made > currentEntityData ? made - currentEntityData : 0);
    }
    // Taken before the move below hands ownership to the block; the object itself stays where it
    // is.
    currentEntity = entity.get();
    currentEntityBlock = nullptr;
    currentEntityData = 0;
    // A null entity just ends the one before it and uses up no contour. When the contour is
    // refused, the entity is freed on return, and the null pointer makes the vertices or knots
    // that follow fall away.
    if (!entity || !budget.AddContours(1)) {
        currentEntity = nullptr;
        return;
    }
    if (inObjectCoordinates)
        PlaceInObjectCoordinates(*entity);
    currentEntityBlock = &ReceivingBlock();
    currentEntityBlock->AddEntity(std::move(entity));
    // The index stays right while later entities join the block, since finished ones leave a null
    // slot instead of shortening the list.
    currentEntityIndex = currentEntityBlock->entities.size() - 1;
}

void DXFInterface::PlaceInObjectCoordinates(CADObject& entity) {
    if (const DL_Extrusion* extrusion = getExtrusion()) {
        const double* d = extrusion->getDirection();
        entity.SetObjectAxes(ImportPoint(d[0], d[1], d[2]));
    }
}

void DXFInterface::AddComplete(CADObject& entity) {
    // Each of these makes a bounded number of points (at most a few thousand).
    if (budget.IsOver() || !budget.AddContours(1))
        return;
    // Points are counted after they are made, so one entity may carry the total past the limit;
    // the next call then stops at IsOver.
    budget.AddPoints(ReceivingBlock().AddCompleteEntity(entity));
}

bool DXFInterface::TakeEntityData() {
    if (!budget.AddPoints(1))
        return false;
    ++currentEntityData;
    return true;
}

bool DXFInterface::TooManyBlocks() const {
    return blocksAndReferences > kMaxDxfBlockVisits;
}

void DXFInterface::addBlock(const DL_BlockData& data) {
    SetCurrentEntity(nullptr, false);
    currentBlock = nullptr;
    if (++blocksAndReferences > kMaxDxfBlockVisits)
        return;  // its entities go to the default block, and the read stops
    auto block = std::make_unique<DxfBlock>();
    block->name = data.name;
    if (AllFinite({data.bpx, data.bpy, data.bpz}))
        block->basePoint = ImportPoint(data.bpx, data.bpy, data.bpz);
    currentBlock = block.get();
    blocks->push_back(std::move(block));
}

void DXFInterface::endBlock() {
    SetCurrentEntity(nullptr, false);
    currentBlock = nullptr;
}

void DXFInterface::addLine(const DL_LineData& data) {
    if (!AllFinite({data.x1, data.y1, data.z1, data.x2, data.y2, data.z2}))
        return;
    LineObject line(ImportPoint(data.x1, data.y1, data.z1), ImportPoint(data.x2, data.y2, data.z2));
    AddComplete(line);
}

void DXFInterface::addArc(const DL_ArcData& data) {
    if (!AllFinite({data.cx, data.cy, data.cz, data.radius, data.angle1, data.angle2}))
        return;
    // Degrees come into range before they are turned into radians.
    ArcObject arc(ImportPoint(data.cx, data.cy, data.cz), data.radius, std::fmod(data.angle1, 360.0),
                  std::fmod(data.angle2, 360.0), false);
    // fmod keeps the sign: 725 degrees became 5 and -450 became -90.
    PlaceInObjectCoordinates(arc);
    AddComplete(arc);
}

void DXFInterface::addCircle(const DL_CircleData& data) {
    if (!AllFinite({data.cx, data.cy, data.cz, data.radius}))
        return;
    CircleObject circle(ImportPoint(data.cx, data.cy, data.cz), data.radius);
    PlaceInObjectCoordinates(circle);
    AddComplete(circle);
}

void DXFInterface::addEllipse(const DL_EllipseData& data) {
    if (!AllFinite({data.cx, data.cy, data.cz, data.mx, data.my, data.mz, data.ratio, data.angle1, data.angle2}))
        return;
    EllipseObject ellipse(ImportPoint(data.cx, data.cy, data.cz), ImportPoint(data.mx, data.my, data.mz), data.ratio,
                          data.angle1, data.angle2);
    AddComplete(ellipse);
}

void DXFInterface::addPolyline(const DL_PolylineData& data) {
    if (data.flags & (kPolygonMesh | kPolyfaceMesh)) {
        // Its vertices and faces are dropped with it.
        SetCurrentEntity(nullptr, false);
        ++skippedMeshes;
        return;
    }
    // Bit 1 marks a closed polyline: 9 is a closed 3D one, 8 an open one.
    const bool isClosed = data.flags > 0 && data.flags % 2 == 1;
    // Replacing the elevation here cannot disturb the previous polyline, whose vertices already
    // carry their z. The vertex count below is capped at 1048576, which keeps the cast to int in
    // range.
    polylineElevation = std::isfinite(data.elevation) ? data.elevation : 0.0;
    // 3D polylines are drawn in world coordinates.
    SetCurrentEntity(std::make_unique<PolylineObject>(isClosed, static_cast<int>(std::min(data.number, 1u << 20))),
                     (data.flags & kPolyline3d) == 0);
}

void DXFInterface::addVertex(const DL_VertexData& data) {
    // The kind test is what makes the static_cast below valid. Vertices after a skipped mesh or a
    // refused polyline find no current entity and end here.
    if (!currentEntity ||
        (currentEntity->kind != CADObject::kPolyline && currentEntity->kind != CADObject::kBulgePolyline))
        return;
    if (!AllFinite({data.x, data.y, data.z, data.bulge}))
        return;
    if (!TakeEntityData())
        return;
    // Vertices of a flat polyline lie at its elevation.
    const double z = data.z == 0.0 ? polylineElevation : data.z;
    // With elevation 5 a vertex at z 0 is placed at 5 and one at z 3 stays at 3; the bulge travels
    // as the point's fourth value.
    static_cast<PolylineObject*>(currentEntity)->AddVertex(ImportPoint(data.x, data.y, z, data.bulge));
}

void DXFInterface::addSpline(const DL_SplineData& data) {
    SetCurrentEntity(std::make_unique<SplineObject>(data.degree, data.nKnots, data.nControl, data.flags), false);
}

void DXFInterface::addControlPoint(const DL_ControlPointData& data) {
    if (!currentEntity || currentEntity->kind != CADObject::kSpline)
        return;
    if (!TakeEntityData())
        return;
    auto* spline = static_cast<SplineObject*>(currentEntity);
    // A refused point still holds its place, so the knot count stays consistent;
    // the spline then has no usable knots and falls back to uniform ones.
    if (!AllFinite({data.x, data.y, data.z})) {
        spline->knots.clear();
        return;
    }
    spline->AddControlPoint(ImportPoint(data.x, data.y, data.z), data.w);
}

void DXFInterface::addKnot(const DL_KnotData& data) {
    if (!currentEntity || currentEntity->kind != CADObject::kSpline || !TakeEntityData())
        return;
    static_cast<SplineObject*>(currentEntity)->AddKnot(data.k);
}

void DXFInterface::addInsert(const DL_InsertData& data) {
    if (++blocksAndReferences > kMaxDxfBlockVisits)
        return;
    if (!AllFinite({data.ipx, data.ipy, data.ipz, data.sx, data.sy, data.sz, data.angle}))
        return;
    DxfInsert insert;
    insert.name = data.name;
    insert.insertPoint = ImportPoint(data.ipx, data.ipy, data.ipz);
    insert.scale[0] = data.sx;
    insert.scale[1] = data.sy;
    insert.scale[2] = data.sz;
    insert.angle = std::fmod(data.angle, 360.0);
    // A plain reference keeps the defaults of one column and one row. In an array, 3 columns with
    // 0 rows become 3 by 1, and the spacings are checked only here because a single copy does not
    // set them.
    if (data.cols > 1 || data.rows > 1) {
        if (!AllFinite({data.colSp, data.rowSp}))
            return;
        insert.columns = std::max(data.cols, 1);
        insert.rows = std::max(data.rows, 1);
        insert.columnSpacing = data.colSp;
        insert.rowSpacing = data.rowSp;
    }
    if (const DL_Extrusion* extrusion = getExtrusion()) {
        const double* d = extrusion->getDirection();
        insert.objectAxes = ObjectAxesOf(ImportPoint(d[0], d[1], d[2]));
    }
    ReceivingBlock().AddInsert(std::move(insert));
}

// Faces are only printed: they enter no block and use none of the budget.
void DXFInterface::add3dFace(const DL_3dFaceData& data) {
    std::printf("3DFACE\n");
    for (int i = 0; i < 4; ++i)
        std::printf("   corner %d: %6.3f %6.3f %6.3f\n", i, data.x[i], data.y[i], data.z[i]);
    const DL_Attributes& attributes = getAttributes();
    std::printf("  Attributes: Layer: %s, ", attributes.getLayer().c_str());
    std::printf(" Color: %s", ColourText(attributes.getColor()).c_str());
    std::printf(" Width: %s", WidthText(attributes.getWidth()).c_str());
    std::printf(" Type: %s\n", attributes.getLinetype().c_str());
}
