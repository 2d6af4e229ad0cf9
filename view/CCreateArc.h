#pragma once

#include "view/CClickShapeTool.h"

#include "geometry/Position3D.h"
#include "model/CGLCurve.h"

#include <memory>
#include <vector>

class CGLDrawFrame;
class CGLDrawView;

// The arc tool: start point, end point, then a point the arc passes through; adds an open
// arc of 20 points and stays ready for the next one. It shows no tip. UI thread only.
class CCreateArc : public CClickShapeTool {
public:
    explicit CCreateArc(CGLDrawFrame* frame);

    int OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* view) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;

    const std::vector<Position3D>& GetArcPoints() const { return arcPoints; }

private:
    // The arc through the third point; a failed computation keeps the last arc.
    void ComputeArc();

    Position3D firstPt{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D secondPt{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D thirdPt{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<Position3D> arcPoints;
};

std::unique_ptr<CCommand> MakeArcTool(CGLDrawFrame* frame);
