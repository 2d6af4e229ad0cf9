#pragma once

#include "files/ImportPoint.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The x, y and z axes, in world coordinates, of the object coordinate system of an
// extrusion direction (DXF's arbitrary-axis rule); none for the world's own.
using ObjectAxes = std::optional<std::array<ImportPoint, 3>>;
ObjectAxes ObjectAxesOf(const ImportPoint& normal);

// A drawing entity of a CAD file that turns itself into a polyline.
class CADObject {
public:
    // Entity kinds, kept in the contours.
    static constexpr int kLine = 2;
    static constexpr int kPolyline = 4;
    static constexpr int kBulgePolyline = 5;
    static constexpr int kSpline = 6;
    static constexpr int kCircle = 8;
    static constexpr int kArc = 9;
    static constexpr int kEllipse = 19;

    virtual ~CADObject() = default;
    // Fills points with the entity's polyline; the tolerance is a chord length.
    virtual void Discretize(double tolerance) = 0;

    // Drawn in an object coordinate system: its x, y and z axes in world coordinates.
    void SetObjectAxes(const ImportPoint& normal);
    // Turns the discretised points from object into world coordinates.
    void PointsToWorld();

    int32_t kind = 0;
    bool closed = false;
    std::vector<ImportPoint> points;
    ObjectAxes objectAxes;
    // Discretize stops soon after making more points than this (only a polyline's bulge arcs
    // can make many more points than the entity's data; the others are bounded per entity).
    std::size_t pointLimit = SIZE_MAX;
};

class LineObject : public CADObject {
public:
    LineObject(const ImportPoint& first, const ImportPoint& second);
    void Discretize(double tolerance) override;

    ImportPoint start;
    ImportPoint end;
};

// Its vertices stay in points; bulges are flattened by Discretize.
class PolylineObject : public CADObject {
public:
    PolylineObject(bool isClosed, int vertexCount);
    void AddVertex(const ImportPoint& vertex);
    void Discretize(double tolerance) override;
};
