#pragma once

#include "view/CClickShapeTool.h"

#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"
#include "model/CGLCurve.h"

#include <memory>

class CGLDrawFrame;
class CGLDrawView;

// The ellipse tool: the two ends of one axis, then a point whose distance from that axis
// gives the other semi-axis; adds a closed ellipse and stays ready for the next one.
// UI thread only.
class CCreateEllipse : public CClickShapeTool {
public:
    explicit CCreateEllipse(CGLDrawFrame* frame);

    int OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* view) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;

    // Distance of (x, y) from the line through the first two clicks.
    double DistanceFromAxis(double x, double y) const;

    const Position3D& GetSecondPt() const { return secondPt; }

private:
    void DropShape() override { axisPending = false; }
    // The ellipse for a third point at distance d from the axis; fixes the major axis on
    // the first call after the second click.
    CGLCurve EllipseFor(double d);

    bool axisPending = false;
    Vector3D majorAxis{0.0f, 0.0f, 0.0f, 0.0f};
    Position3D firstPt{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D secondPt{0.0f, 0.0f, 0.0f, 1.0f};
};

std::unique_ptr<CCommand> MakeEllipseTool(CGLDrawFrame* frame);
