/*
 * Draws an axis-parallel rectangle from two clicks. The first click stores a corner, mouse moves
 * rebuild the preview towards the cursor, and the second click adds the closed outline to the
 * view. clickCount is 1 only between the two clicks and returns to 0 afterwards, which makes the
 * tool ready again.
 */
#include "view/CCreateRect.h"

#include "drawframe/TipsText.h"
#include "view/CGLDrawView.h"
#include "view/ToolSupport.h"

#include "platform/ui/WinUser.h"

namespace {
// (x1, y1), (x1, y2), (x2, y2), (x2, y1), (x1, y1): the turning direction follows the
// corner clicked first.
CGLCurve RectOutline(const Position3D& a, const Position3D& b) {
    // Corners (0, 0) and (10, 5) go up first and turn clockwise with y upwards; (0, 0) and (10,
    // -5) turn the other way. The repeated first point closes the outline.
    return PolylineCurve({Position3D(a.X(), a.Y(), 0.0f, 1.0f), Position3D(a.X(), b.Y(), 0.0f, 1.0f),
                          Position3D(b.X(), b.Y(), 0.0f, 1.0f), Position3D(b.X(), a.Y(), 0.0f, 1.0f),
                          Position3D(a.X(), a.Y(), 0.0f, 1.0f)});
}
}  // namespace

CCreateRect::CCreateRect(CGLDrawFrame* drawFrame) : CClickShapeTool(drawFrame, L"CSM_CREATERECTTIPS1", false) {}

int CCreateRect::OnLButtonDown(unsigned, const CPoint& point, CGLDrawView* drawView) {
    if (!frame || !drawView)
        return 0;
    ++clickCount;
    rubberCurve.ClearGLCurve();
    if (clickCount == 1) {
        firstPt = ToolWorldPoint(frame, point);
        tipMess = GetTipsText(L"CSM_CREATERECTTIPS2");
    } else {
        // The corner comes from the click itself, so it is right even when no mouse move came
        // before it.
        secondPt = ToolWorldPoint(frame, point);
        rubberCurve = RectOutline(firstPt, secondPt);
        clickCount = 0;
        drawView->AddGLCurve(CurvePoints(rubberCurve), true, false);
        rubberCurve.ClearGLCurve();
        tipMess = GetTipsText(L"CSM_CREATERECTTIPS1");
    }
    RepaintTool(frame);
    return 0;
}

int CCreateRect::OnMouseMove(unsigned, const CPoint& point) {
    if (clickCount == 1) {
        rubberCurve.ClearGLCurve();
        secondPt = ToolWorldPoint(frame, point);
        rubberCurve = RectOutline(firstPt, secondPt);
    }
    RepaintTool(frame);
    return 0;
}

std::unique_ptr<CCommand> MakeRectTool(CGLDrawFrame* frame) {
    return std::make_unique<CCreateRect>(frame);
}
