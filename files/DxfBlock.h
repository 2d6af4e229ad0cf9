#pragma once

#include "files/CADObject.h"
#include "files/ImportContour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The discretised form of one entity.
struct DxfBlockPolyline {
    int32_t kind = 0;
    bool closed = false;
    std::vector<ImportPoint> points;
};

// A reference to a block (INSERT), placed among the entities of its block.
struct DxfInsert {
    std::string name;
    ImportPoint insertPoint{0.0, 0.0, 0.0};
    double scale[3] = {1.0, 1.0, 1.0};
    double angle = 0.0;  // degrees
    // The axes of the reference's object coordinate system when it is tilted.
    ObjectAxes objectAxes;
    // An array of copies: columns along the rotated x axis, rows along the rotated y axis.
    int columns = 1;
    int rows = 1;
    double columnSpacing = 0.0;
    double rowSpacing = 0.0;
    // Number of entities of the block that come before this reference.
    size_t position = 0;
};

// One DXF block, or the default block of the entities outside every block definition.
class DxfBlock {
public:
    // Turns every entity into a polyline (chord tolerance 2.0) and frees the entities; an
    // entity stops soon after the block's polylines pass pointLimit points in all.
    void Discretize(size_t pointLimit = SIZE_MAX);
    void AddEntity(std::unique_ptr<CADObject> entity);
    // An entity that takes no further data (a line, arc, circle or ellipse): discretised
    // now, its points taken; the entity itself is not kept. Gives the number of points.
    size_t AddCompleteEntity(CADObject& entity);
    // Discretises entity i, which takes no more data, and frees it; it stops soon after
    // making more than pointLimit points. Gives the number of points.
    size_t Complete(size_t i, size_t pointLimit = SIZE_MAX);
    void AddInsert(DxfInsert insert);

    // Null where the entity was completed and went into polylines.
    std::vector<std::unique_ptr<CADObject>> entities;
    std::vector<DxfBlockPolyline> polylines;
    std::vector<DxfInsert> inserts;
    std::string name;
    ImportPoint basePoint{0.0, 0.0, 0.0};
    // Points held by the polylines.
    size_t pointCount = 0;
};

using DxfBlockList = std::vector<std::unique_ptr<DxfBlock>>;

// The name of the block that collects entities outside every block definition.
inline constexpr const char* kDefaultBlockName = "CustomizeUninitializedBlock";
