#pragma once

#include "view/CClickShapeTool.h"

#include "geometry/Position3D.h"
#include "model/CGLCurve.h"

#include <memory>

class CGLDrawFrame;
class CGLDrawView;

// The rectangle tool: two clicks at opposite corners give an axis-parallel closed
// rectangle, added to the drawing as a new curve; the tool stays ready for the next one.
// UI thread only.
class CCreateRect : public CClickShapeTool {
public:
    explicit CCreateRect(CGLDrawFrame* frame);

    int OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* view) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;

private:
    Position3D firstPt{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D secondPt{0.0f, 0.0f, 0.0f, 1.0f};
};

std::unique_ptr<CCommand> MakeRectTool(CGLDrawFrame* frame);
