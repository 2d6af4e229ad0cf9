#pragma once

#include "files/CADObject.h"

// centre + R(phi) (a cos t, b sin t) for t from startAngle to endAngle (radians),
// counter-clockwise unless reversed; a = |majorAxis|, b = a * ratio.
class EllipseObject : public CADObject {
public:
    EllipseObject(const ImportPoint& centrePoint, const ImportPoint& axis, double axisRatio, double start, double end);
    void Discretize(double tolerance) override;

    ImportPoint center;
    ImportPoint majorAxis;
    double ratio = 1.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool reversed = false;

protected:
    EllipseObject() = default;
};

class ArcObject : public EllipseObject {
public:
    // Angles in degrees.
    ArcObject(const ImportPoint& centrePoint, double radius, double startDegrees, double endDegrees, bool isReversed);
    // From first to second point about the centre (the bulge arcs of polylines).
    ArcObject(const ImportPoint& centrePoint, const ImportPoint& first, const ImportPoint& second, bool isReversed);
};

class CircleObject : public EllipseObject {
public:
    CircleObject(const ImportPoint& centrePoint, double radius);
};
