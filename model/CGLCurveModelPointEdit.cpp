/*
 * Handles the mouse and arrow keys while single curve points are being edited. A press arms a
 * rotation, a point drag or a segment bend; moves carry it out step by step; the release records
 * it or is taken as a click or an area selection. The steps share the armed flags, pressPoint and
 * lastDragPoint. Moved points stay pending after the drag, with pointMovePending set, until a
 * later release or the end of point mode accepts them.
 */
#include "model/CGLCurveModel.h"

#include "drawframe/CGLDrawFrame.h"
#include "model/CurveHitFunctions.h"
#include "platform/ui/WinUser.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPointEditKeyTurn = 0.05;   // radians per Ctrl+arrow
constexpr float kSegmentPickPixels = 10.0f;  // a press this near a curve arms a segment bend
// In world units; a shorter segment can be picked but not bent.
constexpr double kMinSegmentLength = 0.005;
constexpr double kMoveEpsilon = 1e-6;
constexpr double kMinTurn = 1e-5;  // below it RotateCurvePt turns nothing
// Starting bound of the nearest-point searches in ClickPickCurvePt, so a hit must be closer than
// this.
constexpr double kClickReach = 1000.0;

// There is no tolerance: a press at (100, 100) with its release at (101, 100) counts as a drag,
// not a click.
bool SamePoint(const CPoint& a, const CPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// A curve without edit records doesn't count as selected. Only fully selected curves are rotated;
// partly selected ones can still be moved.
bool FullySelected(CGLCurve& curve) {
    return !curve.getGLCurveSegData().empty() && curve.GetUnSelectedCurveSegNum() == 0;
}

// The united box of the selected edit-point records of the fully selected curves; false
// when no curve qualifies.
bool SelectedRecordsBox(const std::vector<CGLCurve*>& curves, BoundBox& united) {
    bool any = false;
    for (CGLCurve* curve : curves) {
        if (!curve || curve->IsEmpty() || !FullySelected(*curve))
            continue;
        for (const GLCurveSegData& record : curve->getGLCurveSegData()) {
            if (!record.selected || record.points.size() < 3)
                continue;
            const BoundBox box(record.points);
            // The first box is taken alone, so the default-built one is not joined in.
            united = any ? united + box : box;
            any = true;
        }
    }
    return any;
}

// Z is set to 0 so that the turn stays in the drawing plane.
Position3D FlatCentre(const BoundBox& box) {
    const Position3D c = box.getCenterPt();
    return Position3D(c.X(), c.Y(), 0.0f, 1.0f);
}

}  // namespace

// Adds to out without clearing it, and covers curves with no selected point too.
// GetSelectedWaitCurves narrows this to the curves their group reports as waiting.
void CGLCurveModel::GetSelectedGroupCurves(std::vector<CGLCurve*>& out) {
    for (auto& [id, group] : groupMap) {
        if (group.IsSelected())
            group.GetAllCurve(out);
    }
}

void CGLCurveModel::GetSelectedWaitCurves(std::vector<CGLCurve*>& out) {
    for (auto& [id, group] : groupMap) {
        if (group.IsSelected())
            group.GetWaitOperationCurve(out);
    }
}

// Turns the points by the angle between the lines from the centre to the previous and to the
// current position. With the centre at (0, 0), going from (10, 0) to (0, 10) gives a cosine of 0
// and axisZ of 100, so a quarter turn counterclockwise; the way back gives -100 and a clockwise
// one. Returns true only if at least one curve was turned.
bool CGLCurveModel::RotateSelectedPoints(const Position3D& centre, const Position3D& previous,
                                         const Position3D& current) {
    if (previous.X() == current.X() && previous.Y() == current.Y() && previous.Z() == current.Z())
        return false;
    const double ax = previous.X() - centre.X(), ay = previous.Y() - centre.Y();
    const double bx = current.X() - centre.X(), by = current.Y() - centre.Y();
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    // A position on the centre has no direction, and the division below would be by zero.
    if (la == 0.0 || lb == 0.0)
        return false;
    // Rounding can push the quotient slightly past 1, where acos gives no number.
    const double cosine = std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0);
    double angle = std::acos(cosine);
    // The axis a x b is (0, 0, z); it points away from the viewer when z < 0, and the
    // points then turn clockwise.
    const double axisZ = ax * by - ay * bx;
    if (axisZ < 0.0)
        angle = -angle;
    // The caller moves lastDragPoint on only after true, so tiny turns add up until they pass the
    // limit instead of being lost.
    if (std::fabs(angle) < kMinTurn)
        return false;
    std::vector<CGLCurve*> waiting;
    GetSelectedWaitCurves(waiting);
    bool rotated = false;
    for (CGLCurve* curve : waiting) {
        if (!curve || curve->IsEmpty() || !FullySelected(*curve))
            continue;
        curve->RotateCurvePt(angle, centre);
        rotated = true;
    }
    return rotated;
}

void CGLCurveModel::PointModeMouse(unsigned flags, const CPoint& point, MousePhase phase, bool right) {
    GroupLock lock(*this);
    switch (phase) {
    case MousePhase::Press:
        PointModePress(flags, point, right);
        break;
    case MousePhase::Move:
        PointModeMove(point, right);
        break;
    case MousePhase::Release:
        // Only a left release that follows a left press does anything. Rotated points simply stay
        // pending when the right button goes up.
        if (!right && leftButtonDown)
            PointModeRelease(flags, point);
        break;
    }
}

// The right button arms a rotation about the centre of the selected points. The left button arms a
// point drag when curves are waiting, and otherwise a segment bend. pressPoint is set for both,
// since moves and releases are compared with it.
void CGLCurveModel::PointModePress(unsigned flags, const CPoint& point, bool right) {
    segmentDragIndex = -1;
    segmentDragCurve = nullptr;
    segmentDragPoints.clear();
    pressPoint = point;
    std::vector<CGLCurve*> waiting;
    GetSelectedWaitCurves(waiting);
    if (right) {
        BoundBox united;
        if (SelectedRecordsBox(waiting, united)) {
            lastDragPoint = WorldPoint(point);
            pointRotateArmed = true;
            pointRotateCentre = FlatCentre(united);
        }
        return;
    }
    leftButtonDown = true;
    segmentDragArmed = false;
    if (!waiting.empty()) {
        pointDragArmed = false;
        // With Shift no drag is armed, so the release goes on to extend the selection.
        if (flags & MK_SHIFT)
            return;
        // One hit is enough, because the drag moves the selected points of all waiting curves
        // together.
        for (CGLCurve* curve : waiting) {
            if (curve && curve->IsOnSelectCurvePt(point.x, point.y, frame)) {
                pointDragArmed = true;
                lastDragPoint = WorldPoint(point);
                return;
            }
        }
        return;
    }
    if (frame)
        ArmSegmentBend(point);
}

// Takes the first curve close enough to the press on screen, then looks for its nearest segment in
// world coordinates. The caller makes sure that frame is set.
void CGLCurveModel::ArmSegmentBend(const CPoint& point) {
    std::vector<CGLCurve*> curves;
    GetSelectedGroupCurves(curves);
    for (CGLCurve* curve : curves) {
        if (!curve || curve->IsEmpty())
            continue;
        std::vector<int> screen;
        frame->WorldPtsToScreen(curve->GetGeomCurve().GetPolyLine(), screen);
        float dist = 50.0f;
        if (IsPtNearScreenPolyline(point, screen, kSegmentPickPixels, dist) != 1)
            continue;
        segmentDragCurve = curve;
        // Armed before a segment is known, so a drag that starts near the curve never becomes an
        // area selection, even if no segment can be bent.
        segmentDragArmed = true;
        const std::vector<Position3D> polyline = curve->GetGeomCurve().GetPolyLine1();
        if (polyline.size() < 2)
            return;
        const Position3D w = WorldPoint(point);
        const double p[2] = {w.X(), w.Y()};
        double best = 1e8;
        for (size_t i = 0; i + 1 < polyline.size(); ++i) {
            const double a[2] = {polyline[i].X(), polyline[i].Y()};
            const double b[2] = {polyline[i + 1].X(), polyline[i + 1].Y()};
            double dist2 = 0.0, foot[2] = {0.0, 0.0};
            // Only segments whose band contains the point compete, and the smallest distance wins.
            // If there is none, segmentDragIndex stays -1.
            if (IsPtInSegmentBand(p, a, b, dist2, foot) == 1 && dist2 < best) {
                best = dist2;
                segmentDragIndex = static_cast<int>(i);
            }
        }
        if (segmentDragIndex >= 0) {
            const Position3D& a = polyline[segmentDragIndex];
            const Position3D& b = polyline[segmentDragIndex + 1];
            // Keeps the segment's start, the grabbed point and its end. Just the middle one
            // follows the mouse; for a segment that is too short the list stays empty and the move
            // does nothing.
            if (std::hypot(b.X() - a.X(), b.Y() - a.Y()) > kMinSegmentLength)
                segmentDragPoints = {a, w, b};
        }
        return;
    }
}

void CGLCurveModel::PointModeMove(const CPoint& point, bool right) {
    // A move event at the press position itself must not start a drag.
    const bool away = !SamePoint(point, pressPoint);
    if (right) {
        if (!away)
            return;
        const Position3D w = WorldPoint(point);
        if (RotateSelectedPoints(pointRotateCentre, lastDragPoint, w)) {
            pointMovePending = true;
            lastDragPoint = w;
        }
        return;
    }
    if (pointDragArmed && leftButtonDown && away) {
        std::vector<CGLCurve*> waiting;
        GetSelectedWaitCurves(waiting);
        if (waiting.empty())
            return;
        const Position3D w = WorldPoint(point);
        // Measured from the last handled position, not from the press, so only the increment is
        // applied: going from x 10 to 12 to 15 moves the points by 2 and then 3, and pointMoveX
        // grows by 5.
        const double dx = w.X() - lastDragPoint.X(), dy = w.Y() - lastDragPoint.Y();
        // lastDragPoint is not moved on here, so very small steps add up until they count.
        if (std::fabs(dx) <= kMoveEpsilon && std::fabs(dy) <= kMoveEpsilon &&
            std::fabs(w.Z() - lastDragPoint.Z()) <= kMoveEpsilon)
            return;
        pointMoveX += dx;
        pointMoveY += dy;
        for (CGLCurve* curve : waiting) {
            if (curve)
                curve->MoveCurvePt(dx, dy);
        }
        pointMovePending = true;
        lastDragPoint = w;
        ShowTip(L"CSM_ClickCurvePt1");
        return;
    }
    if (segmentDragArmed && leftButtonDown && away) {
        if (segmentDragCurve && segmentDragPoints.size() > 2) {
            // Only the preview points change during the drag; the curve's own polyline is rebuilt
            // in CommitSegmentBend.
            segmentDragPoints[1] = WorldPoint(point);
            segmentDragCurve->SetOperationCurveSegPt(segmentDragPoints.front(), segmentDragPoints.back(),
                                                     segmentDragPoints[1]);
        }
        return;
    }
    if (leftButtonDown)
        return;  // the area drag is tracked on its own
    UpdateSnapState(point);
}

// Sets 1 when the mouse is over an edit point, 2 over a curve and 0 over neither. The first curve
// that is hit decides, and its points are tried before its line.
void CGLCurveModel::UpdateSnapState(const CPoint& point) {
    snapCurvePtState = 0;
    std::vector<CGLCurve*> curves;
    GetSelectedGroupCurves(curves);
    for (CGLCurve* curve : curves) {
        if (!curve)
            continue;
        // Works on a copy, because the geometry is replaced by the current edit points, which may
        // differ from the stored polyline while a move is pending.
        CGLCurve probe(*curve);
        if (!probe.getGLCurveSegData().empty()) {
            std::vector<float> selectedPoints;
            probe.GetGLCurveSegData(selectedPoints);
            probe.SetGeomCurve(GeomCurve(selectedPoints));
        }
        if (probe.IsEmpty())
            continue;
        if (probe.IsPointOnGLCurvePt(frame, point)) {
            snapCurvePtState = 1;
            return;
        }
        float dist = 1000.0f;
        if (probe.IsPointOnGLCurve(frame, point, dist)) {
            snapCurvePtState = 2;
            return;
        }
    }
}

// Decides in a fixed order: end of a point drag, acceptance of older pending moves, end of a
// segment bend, click, area selection. The first and third return early, so the same release
// doesn't also change the selection.
void CGLCurveModel::PointModeRelease(unsigned flags, const CPoint& point) {
    const bool onPress = SamePoint(point, pressPoint);
    if (pointMovePending) {
        if (pointDragArmed && !onPress) {
            // The end of a point drag: the moved points stay pending until the next click.
            AddHistory(0);
            pointDragArmed = false;
            pointClickCurve = -1;
            pointClickCount = 0;
            leftButtonDown = false;
            return;
        }
        // Pending moves are settled before the click or area changes which points are selected.
        // The flag is cleared separately because the call returns early when no curve is waiting.
        AcceptWaitingPointMoves();
        pointMovePending = false;
    }
    if (segmentDragArmed && !onPress) {
        CommitSegmentBend();
        leftButtonDown = false;
        return;
    }
    const bool shift = (flags & MK_SHIFT) != 0;
    std::vector<CGLCurve*> curves;
    GetSelectedGroupCurves(curves);
    if (onPress) {
        ClickPickCurvePt(shift, point, curves);
    } else {
        for (CGLCurve* curve : curves) {
            if (!curve || curve->IsEmpty())
                continue;
            // The lasso is used unless rectangle mode is on and no lasso points exist; then the
            // press and release positions span the rectangle.
            if (!rectSelect || !lassoPoints.empty())
                curve->DragSelectCurvePt(lassoPoints, frame, shift);
            else
                curve->DragSelectCurvePt(pressPoint, point, frame, shift);
        }
        // Without Shift the selection starts afresh, so a click sequence begun earlier must not go
        // on.
        if (!shift) {
            pointClickHit = 0;
            pointClickCurve = -1;
            pointClickCount = 0;
        }
    }
    leftButtonDown = false;
}

// Replaces the two ends of the picked segment by the bend's points. For a polyline A B C D with
// index 1 and a bend B X C, the bend goes in at B, C is skipped, and the result is A B X C D.
void CGLCurveModel::CommitSegmentBend() {
    CGLCurve* curve = segmentDragCurve;
    if (curve && segmentDragIndex >= 0 && !curve->GetOperationCurveSegPt().empty()) {
        const std::vector<Position3D> polyline = curve->GetGeomCurve().GetPolyLine1();
        const std::vector<Position3D>& bend = curve->GetOperationCurveSegPt();
        std::vector<Position3D> rebuilt;
        rebuilt.reserve(polyline.size() + bend.size());
        for (size_t i = 0; i < polyline.size(); ++i) {
            if (static_cast<int>(i) == segmentDragIndex)
                rebuilt.insert(rebuilt.end(), bend.begin(), bend.end());
            else if (static_cast<int>(i) != segmentDragIndex + 1)
                rebuilt.push_back(polyline[i]);
        }
        curve->SetGeomCurve(GeomCurve(rebuilt));
        // The edit data is set up again from the new geometry before the history entry is made.
        curve->InitEditCurve();
        AddHistory(0);
        curve->ClearOperationCurveSegPt();
    }
    // The drag state is dropped even if nothing was rebuilt, so no pointer to the curve outlives
    // the drag.
    segmentDragArmed = false;
    segmentDragCurve = nullptr;
    segmentDragIndex = -1;
    segmentDragPoints.clear();
}

// Handles a sequence of up to three clicks on one curve, counted in pointClickCount. The first two
// each pick a point, and the third goes to ClickSelectCurvePt with 2 as its step. pointClickCurve
// is an index into curves, so it only holds between clicks while the list keeps its order.
void CGLCurveModel::ClickPickCurvePt(bool shift, const CPoint& point, const std::vector<CGLCurve*>& curves) {
    const int count = static_cast<int>(curves.size());
    auto usable = [&](int i) { return i >= 0 && i < count && curves[i] && !curves[i]->IsEmpty(); };

    int candidate = -1;
    int vertex = -1;
    // For the third click the nearest point of any curve is sought, without the click having to
    // lie on a curve.
    if (pointClickCount == 2) {
        double best = kClickReach;
        for (int i = 0; i < count; ++i) {
            if (!usable(i))
                continue;
            double dist = best;
            const int found = curves[i]->ClickMinDistPt(point, frame, dist, false);
            if (found >= 0 && dist < best) {
                best = dist;
                candidate = i;
                vertex = found;
            }
        }
    }
    if (candidate < 0) {
        float bestHit = static_cast<float>(kClickReach);
        // For the first two clicks a point must lie within the pick radius; for the third the wide
        // reach applies.
        double bestVertex = pointClickCount == 2 ? kClickReach : CGLCurve::GetPickRadius(frame, 6, true);
        for (int i = 0; i < count; ++i) {
            if (!usable(i))
                continue;
            float dist = static_cast<float>(kClickReach);
            // To replace the candidate, a curve must be closer to the click than those hit before
            // it and also offer a closer point.
            if (!curves[i]->IsPointOnGLCurve(frame, point, dist) || dist >= bestHit)
                continue;
            bestHit = dist;
            double vertexDist = bestVertex;
            const int found = curves[i]->ClickMinDistPt(point, frame, vertexDist, pointClickCount != 2);
            if (found >= 0 && vertexDist < bestVertex) {
                bestVertex = vertexDist;
                candidate = i;
                vertex = found;
            }
        }
    }

    // A third click on another curve gives up the old pair and counts as a first click there: with
    // two clicks on curve 0, a click on curve 1 clears curve 0, makes 1 the current curve and ends
    // with a count of 1.
    if (candidate >= 0 && pointClickCurve >= 0 && candidate != pointClickCurve && pointClickCount == 2) {
        pointClickCount = 0;
        if (usable(pointClickCurve))
            curves[pointClickCurve]->CancelClickPt(true);
    }

    if (pointClickCount < 2) {
        if (candidate >= 0 && pointClickCurve < 0) {
            pointClickCurve = candidate;
            pointClickCount = 0;
            ShowTip(L"CSM_ClickCurvePt2");
        } else if (candidate != pointClickCurve) {
            pointClickCurve = candidate;
            pointClickCount = 0;
            ShowTip(L"CSM_ClickCurvePt1");
        } else {
            ShowTip(L"CSM_ClickCurvePt3");
        }
        pointClickHit = 0;
        // The count is passed before it is raised, so the curve gets 0 for the first point and 1
        // for the second.
        if (usable(pointClickCurve) &&
            curves[pointClickCurve]->ClickSelectCurvePt(point, frame, vertex, pointClickCount)) {
            ++pointClickCount;
            pointClickHit = 1;
        }
        // A hit with Shift keeps every other selection. A hit without it cancels all curves but
        // the one hit, and a miss cancels all of them, with or without Shift.
        if (!pointClickHit || !shift) {
            for (int i = 0; i < count; ++i) {
                if (curves[i] && (!pointClickHit || i != pointClickCurve))
                    curves[i]->GetEditData().Cancel(false);
            }
        }
        if (!pointClickHit) {
            pointClickCount = 0;
            pointClickCurve = -1;
        }
        return;
    }

    // The third click must land on the curve of the first two. On success the count stays at 2, so
    // a further click on that curve chooses again; on failure the sequence starts over.
    pointClickHit = 0;
    if (candidate == pointClickCurve && usable(pointClickCurve) &&
        curves[pointClickCurve]->ClickSelectCurvePt(point, frame, -1, 2))
        pointClickHit = 1;
    if (!pointClickHit) {
        if (usable(pointClickCurve))
            curves[pointClickCurve]->CancelClickPt(false);
        pointClickCount = 0;
        pointClickCurve = -1;
        ShowTip(L"CSM_ClickCurvePt1");
    }
}

// Returns false when no curve is waiting, or when Ctrl is held and no fully selected curve can be
// turned. Otherwise the points have moved and the move is pending.
bool CGLCurveModel::PointModeArrowKey(unsigned key) {
    bool handled = false;
    {
        // The inner block releases this lock before FinishArrowStep is called.
        GroupLock lock(*this);
        std::vector<CGLCurve*> waiting;
        GetSelectedWaitCurves(waiting);
        if (waiting.empty())
            return false;
        // A negative key state means that Ctrl is held down.
        if (GetKeyState(VK_CONTROL) < 0) {
            BoundBox united;
            if (SelectedRecordsBox(waiting, united)) {
                // The centre is taken anew from the current points at each key press.
                pointRotateCentre = FlatCentre(united);
                // Left and Up turn counterclockwise, Right and Down clockwise. Ten presses of Left
                // add up to 0.5 radians.
                const double turn = key == VK_LEFT || key == VK_UP ? kPointEditKeyTurn : -kPointEditKeyTurn;
                for (CGLCurve* curve : waiting) {
                    if (!curve || curve->IsEmpty() || !FullySelected(*curve))
                        continue;
                    curve->RotateCurvePt(turn, pointRotateCentre);
                    handled = true;
                }
            }
            if (handled)
                pointMovePending = true;
        } else {
            // World y grows upwards: with a step of 2, Left gives (-2, 0) and Up gives (0, 2).
            const double dx = key == VK_LEFT ? -keyMoveStep : key == VK_RIGHT ? keyMoveStep : 0.0;
            const double dy = key == VK_UP ? keyMoveStep : key == VK_DOWN ? -keyMoveStep : 0.0;
            for (CGLCurve* curve : waiting) {
                if (curve)
                    curve->MoveCurvePt(dx, dy);
            }
            pointMoveX += dx;
            pointMoveY += dy;
            pointMovePending = true;
            handled = true;
        }
    }
    if (handled)
        FinishArrowStep();
    return handled;
}

void CGLCurveModel::CancelPointSelection() {
    GroupLock lock(*this);
    // The count and index here and the click points kept in the curves describe one sequence, so
    // they are reset together.
    pointClickCount = 0;
    pointClickCurve = -1;
    std::vector<CGLCurve*> curves;
    GetSelectedGroupCurves(curves);
    for (CGLCurve* curve : curves) {
        if (!curve || curve->IsEmpty())
            continue;
        curve->CancelEditCurve(true);
        curve->CancelClickPt(true);
    }
}
