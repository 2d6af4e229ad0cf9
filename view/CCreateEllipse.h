#pragma once

#include "view/frame/CCommand.h"

#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"
#include "model/CGLCurve.h"

#include <memory>

class CGLDrawFrame;
class CGLDrawView;

// The ellipse tool: the two ends of one axis, then a point whose distance from that axis
// gives the other semi-axis; adds a closed ellipse and stays ready for the next one.
// UI thread only.
class CCreateEllipse : public CCommand {
public:
    explicit CCreateEllipse(CGLDrawFrame* frame);

    int OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* view) override;
    int OnMButtonDown(unsigned flags, const CPoint& point) override;
    int OnMButtonUp(unsigned flags, const CPoint& point) override;
    int OnRButtonDown(unsigned flags, const CPoint& point) override;
    int OnRButtonUp(unsigned flags, const CPoint& point) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;
    int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void OnDraw(bool selectMode) override;

    // Distance of (x, y) from the line through the first two clicks.
    double DistanceFromAxis(double x, double y) const;

    int GetClickCount() const { return clickCount; }
    const CGLCurve& GetRubberCurve() const { return rubberCurve; }
    const Position3D& GetSecondPt() const { return secondPt; }

private:
    // The ellipse for a third point at distance d from the axis; fixes the major axis on
    // the first call after the second click.
    CGLCurve EllipseFor(double d);

    bool axisPending = false;
    Vector3D majorAxis{0.0f, 0.0f, 0.0f, 0.0f};
    Position3D firstPt{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D secondPt{0.0f, 0.0f, 0.0f, 1.0f};
    int clickCount = 0;
    CGLCurve rubberCurve;
};

std::unique_ptr<CCommand> MakeEllipseTool(CGLDrawFrame* frame);
