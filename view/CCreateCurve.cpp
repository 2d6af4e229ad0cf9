/*
 * Draws a smooth curve through clicked control points and lets the points be adjusted before it is
 * added. While points are being placed, controlPoints holds clickCount placed ones plus at most
 * one that follows the mouse, and the handlers compare size and count to tell them apart. Enter
 * drops the floating point and switches presses and moves to picking and dragging. RebuildPreview
 * smooths the changed points again for display; the right button smooths the placed points once
 * more and passes the result to the view remembered from the last placing click.
 */
#include "view/CCreateCurve.h"

#include "drawframe/TipsText.h"
#include "view/CGLDrawView.h"
#include "view/ToolSupport.h"

#include "geometry/CanBuildGeosPolygon.h"
#include "geometry/CurveSmoothing.h"
#include "platform/ui/WinUser.h"

#include <GL/gl.h>

namespace {
// A press in edit mode picks the nearest control point within this many world units.
constexpr double kPickRadius = 20.0;
constexpr float kArrowStep = 1.0f;

std::vector<Position3D> Smooth(const std::vector<Position3D>& points) {
    std::vector<Position3D> smooth;
    SmoothCurveThroughPoints(points, smooth);
    return smooth;
}

// After the first click count is 1 and the tip gets 2, the number of the point to place next.
std::wstring PointTip(int count) {
    return NumberedTip(L"CSM_CREATECURVETIPS20", count + 1, L"CSM_CREATECURVETIPS21");
}
}  // namespace

CCreateCurve::CCreateCurve(CGLDrawFrame* drawFrame) : CCommand(drawFrame) {
    useSnap = false;
    snapState = false;
}

void CCreateCurve::RebuildPreview() {
    rubberCurve.ClearGLCurve();
    rubberCurve = PolylineCurve(Smooth(controlPoints));
}

// A size above clickCount marks the last point as floating: with three clicks and four points the
// fourth goes, and a second call changes nothing.
void CCreateCurve::DropFloatingPoint() {
    if (static_cast<int>(controlPoints.size()) > clickCount)
        controlPoints.pop_back();
}

// Esc empties controlPoints without touching selectedIndex, so the index has to be tested against
// the current size before it is used.
bool CCreateCurve::SelectedIsValid() const {
    return selectedIndex >= 0 && selectedIndex < static_cast<int>(controlPoints.size());
}

// Moves by the mouse's offset since the press, so a point at (10,10) grabbed at (12,11) and
// dragged to (15,11) goes to (13,10) instead of jumping under the mouse. The caller must have
// checked the index.
void CCreateCurve::DragSelectedTo(const Position3D& pt) {
    Position3D& moved = controlPoints[selectedIndex];
    moved.setX(dragOrigin.X() + (pt.X() - dragStart.X()));
    moved.setY(dragOrigin.Y() + (pt.Y() - dragStart.Y()));
}

int CCreateCurve::OnLButtonDown(unsigned, const CPoint& point, CGLDrawView* drawView) {
    if (!frame || !drawView)
        return 0;
    dragging = false;
    Position3D pt = ToolWorldPoint(frame, point);
    if (editMode) {
        int nearest = -1;
        double best = 0.0;
        for (int i = 0; i < static_cast<int>(controlPoints.size()); ++i) {
            const double d = controlPoints[i].distanceTo(pt);
            if (nearest < 0 || d < best) {
                nearest = i;
                best = d;
            }
        }
        // A press too far from every point selects none; among equally near points the first wins.
        if (nearest >= 0 && best > kPickRadius)
            nearest = -1;
        if (nearest == selectedIndex) {
            // A second press on the selected point starts dragging it.
            if (SelectedIsValid()) {
                dragOrigin = controlPoints[selectedIndex];
                dragStart = pt;
                dragging = true;
            }
            return 0;
        }
        selectedIndex = nearest;
        RepaintTool(frame);
        return 0;
    }
    // A snapped click takes the point stored by the mouse move, not the pressed position.
    if (snapState && useSnap)
        pt = snapPoint;
    DropFloatingPoint();
    controlPoints.push_back(pt);
    ++clickCount;
    // OnRButtonDown gets no view, so the one clicked in is kept for it.
    targetView = drawView;
    if (controlPoints.size() < 2) {
        rubberCurve.ClearGLCurve();
        tipMess = PointTip(clickCount);
        RepaintTool(frame);
        return 0;
    }
    const std::vector<Position3D> smooth = Smooth(controlPoints);
    // A closed curve that cannot form a polygon needs the user's consent; refusing takes the click
    // back, point and count together, so the two stay in step.
    if (controlPoints.size() > 2 && !smooth.empty() && smooth.front().isEqual(smooth.back())) {
        Position3D crossing;
        if (!CanBuildGeosPolygon(smooth, crossing) && !AskToolQuestion(frame, L"CSM_CURVESelf_intersecting")) {
            controlPoints.pop_back();
            --clickCount;
            return 0;
        }
    }
    RebuildPreview();
    tipMess = PointTip(clickCount);
    RepaintTool(frame);
    return 0;
}

int CCreateCurve::OnMouseMove(unsigned, const CPoint& point) {
    if (editMode) {
        if (!dragging)
            return 0;
        if (SelectedIsValid()) {
            DragSelectedTo(ToolWorldPoint(frame, point));
            RebuildPreview();
            RepaintTool(frame);
        }
        return 0;
    }
    snapPoint = ToolWorldPoint(frame, point);
    if (useSnap) {
        snapState = SnapPoint(5.0);
        // With more than three points, the floating one included, the first point is tried too, so
        // that the curve can be closed on it.
        if (!snapState && controlPoints.size() > 3)
            snapState = SnapPoint(controlPoints.front(), 5.0);
    }
    if (controlPoints.empty())
        return 0;
    // The first move after a click appends the floating point; later moves overwrite it.
    if (static_cast<int>(controlPoints.size()) > clickCount)
        controlPoints.back() = snapPoint;
    else
        controlPoints.push_back(snapPoint);
    RebuildPreview();
    RepaintTool(frame);
    return 0;
}

int CCreateCurve::OnLButtonUp(unsigned, const CPoint& point) {
    if (editMode && dragging && SelectedIsValid()) {
        DragSelectedTo(ToolWorldPoint(frame, point));
        dragOrigin = controlPoints[selectedIndex];
        RebuildPreview();
        RepaintTool(frame);
    }
    dragging = false;
    return 0;
}

int CCreateCurve::OnRButtonDown(unsigned, const CPoint&) {
    if (!targetView)
        return 0;
    rubberCurve.ClearGLCurve();
    if (controlPoints.size() < 2) {
        clickCount = 0;
        RepaintTool(frame);
        return 0;
    }
    // Only placed points go into the curve; one click plus a floating point leaves too few and
    // adds nothing.
    DropFloatingPoint();
    if (controlPoints.size() < 2) {
        RepaintTool(frame);
        clickCount = 0;
        return 0;
    }
    const std::vector<Position3D> smooth = Smooth(controlPoints);
    rubberCurve = PolylineCurve(smooth);
    const bool asked = AddAndJoinOpenCurve(*targetView, frame, smooth, snapPointSet);
    if (asked)
        ReportJointPoint();
    rubberCurve.ClearGLCurve();
    RepaintTool(frame);
    clickCount = 0;
    tipMess = GetTipsText(L"CSM_CREATECURVETIPS1");
    editMode = false;
    return asked ? -1 : 1;
}

int CCreateCurve::OnKeyDown(unsigned key, unsigned, unsigned) {
    switch (key) {
    case VK_ESCAPE:
        if (rubberCurve.IsEmpty() && clickCount == 0)
            return 0;
        controlPoints.clear();
        rubberCurve.ClearGLCurve();
        clickCount = 0;
        editMode = false;
        tipMess = GetTipsText(L"CSM_CREATECURVETIPS1");
        RepaintTool(frame);
        return 1;
    case VK_RETURN:
        if (controlPoints.size() < 2)
            return 0;
        editMode = true;
        DropFloatingPoint();
        if (controlPoints.size() < 2) {
            RepaintTool(frame);
            clickCount = 0;
            return 0;
        }
        RebuildPreview();
        RepaintTool(frame);
        return 1;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT: {
        // Only a press in edit mode sets selectedIndex, so the arrows answer 0 until a point has
        // been picked.
        if (!SelectedIsValid())
            return 0;
        Position3D& moved = controlPoints[selectedIndex];
        if (key == VK_UP)
            moved.setY(moved.Y() + kArrowStep);
        else if (key == VK_DOWN)
            moved.setY(moved.Y() - kArrowStep);
        else if (key == VK_LEFT)
            moved.setX(moved.X() - kArrowStep);
        else
            moved.setX(moved.X() + kArrowStep);
        RebuildPreview();
        RepaintTool(frame);
        return 1;
    }
    default:
        return 0;
    }
}

void CCreateCurve::OnDraw(bool) {
    rubberCurve.DrawCurve(nullptr, false);
    for (int i = 0; i < static_cast<int>(controlPoints.size()); ++i) {
        const Position3D& p = controlPoints[i];
        const bool selected = i == selectedIndex;
        // glPointSize is not allowed between glBegin and glEnd, so each point gets its own pair.
        glPointSize(selected ? 7.0f : 4.0f);
        if (selected)
            glColor3ub(225, 0, 0);
        else
            glColor3ub(0, 0, 255);
        glBegin(GL_POINTS);
        glVertex3f(p.X(), p.Y(), p.Z() + 0.5f);
        glEnd();
    }
}

int CCreateCurve::OnMButtonDown(unsigned, const CPoint&) {
    return 0;
}

int CCreateCurve::OnMButtonUp(unsigned, const CPoint&) {
    return 0;
}

int CCreateCurve::OnRButtonUp(unsigned, const CPoint&) {
    return 0;
}

std::unique_ptr<CCommand> MakeCurveTool(CGLDrawFrame* frame) {
    return std::make_unique<CCreateCurve>(frame);
}
