/*
 * Draws a triangle from three clicks. clickCount tells which corner comes next: moves after the
 * first click preview a line, moves after the second preview the closed triangle, and the third
 * click adds it to the view and sets the count back to 0. The corners stay in members between
 * events, so each preview is rebuilt from them.
 */
#include "view/CCreateTriangle.h"

#include "drawframe/TipsText.h"
#include "view/CGLDrawView.h"
#include "view/ToolSupport.h"

#include "platform/ui/WinUser.h"

namespace {
// Drops the height, so (3, 4, 7) becomes (3, 4, 0), and the outline lies in the drawing plane.
Position3D Flat(const Position3D& p) {
    return Position3D(p.X(), p.Y(), 0.0f, 1.0f);
}
}  // namespace

CCreateTriangle::CCreateTriangle(CGLDrawFrame* drawFrame) : CClickShapeTool(drawFrame, L"CSM_CREATETRITIPS1", false) {}

int CCreateTriangle::OnLButtonDown(unsigned, const CPoint& point, CGLDrawView* drawView) {
    if (!frame || !drawView)
        return 0;
    ++clickCount;
    rubberCurve.ClearGLCurve();
    const Position3D pt = ToolWorldPoint(frame, point);
    if (clickCount == 1) {
        firstPt = pt;
        // The later corners start on the first one, so no corner of an earlier triangle lingers.
        secondPt = firstPt;
        thirdPt = firstPt;
        tipMess = GetTipsText(L"CSM_CREATETRITIPS2");
    } else if (clickCount == 2) {
        secondPt = pt;
        thirdPt = secondPt;
        rubberCurve = PolylineCurve({Flat(firstPt), Flat(secondPt)});
        tipMess = GetTipsText(L"CSM_CREATETRITIPS3");
    } else {
        thirdPt = pt;
        // Four points for three corners: the first is repeated to close the outline.
        rubberCurve = PolylineCurve({Flat(firstPt), Flat(secondPt), Flat(thirdPt), Flat(firstPt)});
        clickCount = 0;
        tipMess = GetTipsText(L"CSM_CREATETRITIPS1");
        // The curve goes to the view before the preview is cleared, because its points are read
        // from rubberCurve.
        drawView->AddGLCurve(CurvePoints(rubberCurve), true, false);
        rubberCurve.ClearGLCurve();
    }
    RepaintTool(frame);
    return 0;
}

int CCreateTriangle::OnMouseMove(unsigned, const CPoint& point) {
    // Before the first click there is no corner to draw from, so the move does not even repaint.
    if (clickCount == 0)
        return 0;
    rubberCurve.ClearGLCurve();
    if (clickCount == 1) {
        secondPt = ToolWorldPoint(frame, point);
        rubberCurve = PolylineCurve({Flat(firstPt), Flat(secondPt)});
    } else {
        thirdPt = ToolWorldPoint(frame, point);
        rubberCurve = PolylineCurve({Flat(firstPt), Flat(secondPt), Flat(thirdPt), Flat(firstPt)});
    }
    RepaintTool(frame);
    return 0;
}

std::unique_ptr<CCommand> MakeTriangleTool(CGLDrawFrame* frame) {
    return std::make_unique<CCreateTriangle>(frame);
}
