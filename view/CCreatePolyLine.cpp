/*
 * Builds a polyline click by click. The view sends mouse moves, which snap the cursor and keep a
 * floating last vertex in the preview, and left clicks, which turn the pointed position into a
 * placed vertex. The first clickCount entries of vertices are the placed ones, so the code that
 * changes one must keep the other in step. A right click drops the floating vertex and hands the
 * rest over to be added and joined.
 */
#include "view/CCreatePolyLine.h"

#include "drawframe/TipsText.h"
#include "view/CGLDrawView.h"
#include "view/ToolSupport.h"

#include "geometry/CanBuildGeosPolygon.h"
#include "platform/ui/WinUser.h"

CCreatePolyLine::CCreatePolyLine(CGLDrawFrame* drawFrame) : CCommand(drawFrame) {}

void CCreatePolyLine::DropFloatingVertex() {
    if (static_cast<int>(vertices.size()) > clickCount)
        vertices.pop_back();
}

int CCreatePolyLine::OnMouseMove(unsigned, const CPoint& point) {
    snapPoint = ToolWorldPoint(frame, point);
    if (useSnap) {
        snapState = SnapPoint(5.0);
        // Three placed vertices and the floating one: the outline may close on its start.
        if (!snapState && vertices.size() > 3)
            snapState = SnapPoint(vertices.front(), 5.0);
    }
    if (vertices.empty()) {
        RepaintTool(frame);
        return 0;
    }
    rubberCurve.ClearGLCurve();
    // A longer list than clickCount means the floating vertex exists and is only moved; otherwise
    // one is added, unless the cursor still lies on the last placed vertex.
    if (static_cast<int>(vertices.size()) > clickCount)
        vertices.back() = snapPoint;
    else if (!snapPoint.isEqual(vertices.back()))
        vertices.push_back(snapPoint);
    rubberCurve = PolylineCurve(vertices);
    RepaintTool(frame);
    return 0;
}

int CCreatePolyLine::OnLButtonDown(unsigned, const CPoint& point, CGLDrawView* drawView) {
    if (!frame || !drawView)
        return 0;
    targetView = drawView;
    rubberCurve.ClearGLCurve();
    Position3D pt = ToolWorldPoint(frame, point);
    // A snapped click takes the point left by the last mouse move, not its own position, so it
    // lands where the preview showed it.
    if (snapState && useSnap)
        pt = snapPoint;
    DropFloatingVertex();
    vertices.push_back(pt);
    ++clickCount;
    // Clicks A, B, A already count as closed. If the user declines a self-crossing outline, the
    // closing vertex and its count are taken back together.
    if (vertices.size() > 2 && vertices.front().isEqual(vertices.back())) {
        Position3D crossing;
        if (!CanBuildGeosPolygon(vertices, crossing) && !AskToolQuestion(frame, L"CSM_CURVESelf_intersecting2")) {
            vertices.pop_back();
            --clickCount;
            return 0;
        }
    }
    tipMess = NumberedTip(L"CSM_CREATEPOLYLINETIPS20", clickCount + 1, L"CSM_CREATEPOLYLINETIPS21");
    if (vertices.size() > 1)
        rubberCurve = PolylineCurve(vertices);
    RepaintTool(frame);
    return 0;
}

int CCreatePolyLine::OnRButtonDown(unsigned, const CPoint&) {
    if (!targetView)
        return 0;
    rubberCurve.ClearGLCurve();
    if (vertices.size() < 2) {
        clickCount = 0;
        RepaintTool(frame);
        return 0;
    }
    DropFloatingVertex();
    // One placed vertex plus the floating one passes the first size test with 2, but only 1 is
    // left here, so nothing is added.
    if (vertices.size() < 2) {
        RepaintTool(frame);
        clickCount = 0;
        return 0;
    }
    rubberCurve = PolylineCurve(vertices);
    const bool asked = AddAndJoinOpenCurve(*targetView, frame, CurvePoints(rubberCurve), snapPointSet);
    if (asked)
        ReportJointPoint();
    rubberCurve.ClearGLCurve();
    RepaintTool(frame);
    clickCount = 0;
    tipMess = GetTipsText(L"CSM_CREATEPOLYLINETIPS1");
    return asked ? -1 : 1;
}

int CCreatePolyLine::OnKeyDown(unsigned key, unsigned, unsigned) {
    // Returning 0 for Escape lets the view end the tool, so one Escape drops the outline and the
    // next leaves the tool.
    if (key != VK_ESCAPE || (clickCount == 0 && rubberCurve.IsEmpty()))
        return 0;
    vertices.clear();
    rubberCurve.ClearGLCurve();
    clickCount = 0;
    tipMess = GetTipsText(L"CSM_CREATEPOLYLINETIPS1");
    RepaintTool(frame);
    return 1;
}

void CCreatePolyLine::OnDraw(bool) {
    rubberCurve.DrawCurve(nullptr, false);
}

int CCreatePolyLine::OnMButtonDown(unsigned, const CPoint&) {
    return 0;
}

int CCreatePolyLine::OnMButtonUp(unsigned, const CPoint&) {
    return 0;
}

int CCreatePolyLine::OnRButtonUp(unsigned, const CPoint&) {
    return 0;
}

std::unique_ptr<CCommand> MakePolyLineTool(CGLDrawFrame* frame) {
    return std::make_unique<CCreatePolyLine>(frame);
}
