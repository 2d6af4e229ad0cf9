#pragma once

#include "view/CClickShapeTool.h"

#include "geometry/Position3D.h"
#include "model/CGLCurve.h"

#include <memory>

class CGLDrawFrame;
class CGLDrawView;

// The circle tool: the centre, then a point on the circle; adds a closed circle and stays
// ready for the next one. UI thread only.
class CCreateCircle : public CClickShapeTool {
public:
    explicit CCreateCircle(CGLDrawFrame* frame);

    int OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* view) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;

private:
    Position3D centre{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D circlePt{0.0f, 0.0f, 0.0f, 1.0f};
};

std::unique_ptr<CCommand> MakeCircleTool(CGLDrawFrame* frame);
