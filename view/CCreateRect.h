#pragma once

#include "view/frame/CCommand.h"

#include "geometry/Position3D.h"
#include "model/CGLCurve.h"

#include <memory>

class CGLDrawFrame;
class CGLDrawView;

// The rectangle tool: two clicks at opposite corners give an axis-parallel closed
// rectangle, added to the drawing as a new curve; the tool stays ready for the next one.
// UI thread only.
class CCreateRect : public CCommand {
public:
    explicit CCreateRect(CGLDrawFrame* frame);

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
    Position3D firstPt{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D secondPt{0.0f, 0.0f, 0.0f, 1.0f};
    int clickCount = 0;
    CGLCurve rubberCurve;
};

std::unique_ptr<CCommand> MakeRectTool(CGLDrawFrame* frame);
