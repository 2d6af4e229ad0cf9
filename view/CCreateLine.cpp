/*
 * Turns two clicks into one straight segment. The first press stores firstPt, moves rebuild the
 * rubber curve from there to the cursor, and the second press fixes secondPt and passes the
 * segment to the drawing. clickCount, 0 or 1 between presses, tells the handlers which stage they
 * are in. The snap result comes from the last move, so a press relies on the move before it.
 */
#include "view/CCreateLine.h"

#include "drawframe/TipsText.h"
#include "view/CGLDrawView.h"
#include "view/ToolSupport.h"

#include "platform/ui/WinUser.h"

CCreateLine::CCreateLine(CGLDrawFrame* drawFrame) : CCommand(drawFrame) {
    snapState = false;
}

int CCreateLine::OnMouseMove(unsigned, const CPoint& point) {
    snapPoint = ToolWorldPoint(frame, point);
    if (useSnap)
        snapState = SnapPoint(5.0);
    if (clickCount == 1) {
        rubberCurve.ClearGLCurve();
        secondPt = snapPoint;
        if (!snapState && polarAxis)
            ConstrainToPolarAxis(firstPt, secondPt);
        rubberCurve = LineCurve(firstPt, secondPt);
    }
    RepaintTool(frame);
    return 0;
}

int CCreateLine::OnLButtonDown(unsigned, const CPoint& point, CGLDrawView* drawView) {
    if (!frame || !drawView)
        return 0;
    ++clickCount;
    if (clickCount == 1) {
        tipMess = GetTipsText(L"CSM_CREATELINETIPS2");
        rubberCurve.ClearGLCurve();
        firstPt = ToolWorldPoint(frame, point);
        // snapState can outlive a switch-off of useSnap, since moves then no longer update it, so
        // both are tested.
        if (snapState && useSnap)
            firstPt = snapPoint;
        RepaintTool(frame);
        return 0;
    }
    rubberCurve.ClearGLCurve();
    secondPt = ToolWorldPoint(frame, point);
    if (snapState && useSnap) {
        secondPt = snapPoint;
    } else if (polarAxis) {
        // The direction of the last move, not a fresh angle.
        if (horAxis)
            secondPt.setY(firstPt.Y());
        else
            secondPt.setX(firstPt.X());
    }
    rubberCurve = LineCurve(firstPt, secondPt);
    if (useSnap) {
        snapPointSet.emplace_back(firstPt.X(), firstPt.Y(), 0.0f, 1.0f);
        snapPointSet.emplace_back(secondPt.X(), secondPt.Y(), 0.0f, 1.0f);
    }
    clickCount = 0;
    const bool asked = AddAndJoinOpenCurve(*drawView, frame, CurvePoints(rubberCurve), snapPointSet);
    if (asked)
        ReportJointPoint();
    // Cleared only after the call above has read its points.
    rubberCurve.ClearGLCurve();
    snapState = false;
    tipMess = GetTipsText(L"CSM_CREATELINETIPS1");
    RepaintTool(frame);
    return asked ? -1 : 0;
}

// Counts the presses 0, 1, 0 without snapping, polar constraint or adding to the drawing; the
// curve is empty again after the second press.
int CCreateLine::OnLButtonDown(unsigned, const CPoint& point) {
    ++clickCount;
    if (clickCount == 1) {
        firstPt = ToolWorldPoint(frame, point);
    } else {
        secondPt = ToolWorldPoint(frame, point);
        rubberCurve = LineCurve(firstPt, secondPt);
        clickCount = 0;
        rubberCurve.ClearGLCurve();
    }
    RepaintTool(frame);
    return 0;
}

// Returns 1 when Esc dropped a started line, and 0 for other keys or when nothing was started.
// Snap points of earlier lines stay.
int CCreateLine::OnKeyDown(unsigned key, unsigned, unsigned) {
    if (key != VK_ESCAPE || (clickCount == 0 && rubberCurve.IsEmpty()))
        return 0;
    clickCount = 0;
    snapState = false;
    rubberCurve.ClearGLCurve();
    tipMess = GetTipsText(L"CSM_CREATELINETIPS1");
    RepaintTool(frame);
    return 1;
}

void CCreateLine::OnDraw(bool) {
    rubberCurve.DrawCurve(nullptr, false);
}

int CCreateLine::OnMButtonDown(unsigned, const CPoint&) {
    return 0;
}

int CCreateLine::OnMButtonUp(unsigned, const CPoint&) {
    return 0;
}

int CCreateLine::OnRButtonDown(unsigned, const CPoint&) {
    return 0;
}

int CCreateLine::OnRButtonUp(unsigned, const CPoint&) {
    return 0;
}

std::unique_ptr<CCommand> MakeLineTool(CGLDrawFrame* frame) {
    return std::make_unique<CCreateLine>(frame);
}
