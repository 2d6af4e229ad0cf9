#pragma once

#include "view/frame/CCommand.h"

#include "geometry/Position3D.h"
#include "model/CGLCurve.h"

#include <memory>

class CGLDrawFrame;
class CGLDrawView;

// The circle tool: the centre, then a point on the circle; adds a closed circle and stays
// ready for the next one. UI thread only.
class CCreateCircle : public CCommand {
public:
    explicit CCreateCircle(CGLDrawFrame* frame);

    int OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* view) override;
    int OnMButtonDown(unsigned flags, const CPoint& point) override;
    int OnMButtonUp(unsigned flags, const CPoint& point) override;
    int OnRButtonDown(unsigned flags, const CPoint& point) override;
    int OnRButtonUp(unsigned flags, const CPoint& point) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;
    int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void OnDraw(bool selectMode) override;

    int GetClickCount() const { return clickCount; }
    const CGLCurve& GetRubberCurve() const { return rubberCurve; }

private:
    Position3D centre{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D circlePt{0.0f, 0.0f, 0.0f, 1.0f};
    int clickCount = 0;
    CGLCurve rubberCurve;
};

std::unique_ptr<CCommand> MakeCircleTool(CGLDrawFrame* frame);
