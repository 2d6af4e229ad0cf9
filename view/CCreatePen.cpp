/*
 * Edits paths of cubic Bezier spans with the mouse and turns them into sampled curves for the
 * drawing. A press picks a point or span and sets penMode, moves go through DragTo while the
 * button is held, and the release saves a snapshot for undo. Editing works on the path at
 * currentPath; the entries before it are finished and wait for the right button. sampledPoints is
 * derived from controlPoints by RebuildSampledPoints, and adding reads only the samples, so an
 * edit must be followed by a rebuild.
 */
#include "view/CCreatePen.h"

#include "drawframe/GLDrawFunctions.h"
#include "view/CGLDrawView.h"
#include "view/PenGeometry.h"
#include "view/ToolSupport.h"

#include "geometry/CurveSmoothing.h"
#include "model/CurveHitFunctions.h"
#include "platform/ui/WinUser.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {
// Control points are hit within 10 pixels, spans within 20.
constexpr int kPointPixels = 10;
constexpr int kSpanPixels = 20;
constexpr double kSnapPixels = 5.0;
// A handle-line end this near to the hovered point gets no marker of its own.
constexpr double kHoverMarkerGap = 0.001;
constexpr COLORREF kHandleColour = RGB(30, 144, 255);

// Control points run anchor, outgoing handle, incoming handle of the next anchor, so anchors sit
// at multiples of 3. An open path with anchors 0 and 3 has 5 points, the last being the outgoing
// handle of anchor 3; closing it adds the incoming handle of anchor 0 as point 5.
bool IsAnchor(int index) {
    return index >= 0 && index % 3 == 0;
}

Position3D Mirrored(const Position3D& centre, const Position3D& p) {
    return Position3D(2.0f * centre.X() - p.X(), 2.0f * centre.Y() - p.Y(), 0.0f, 1.0f);
}

Position3D Moved(const Position3D& p, float dx, float dy) {
    return Position3D(p.X() + dx, p.Y() + dy, p.Z(), p.W());
}

bool AltHeld() {
    // A held key sets the high bit, which makes the returned short negative. Mouse messages carry
    // a flag for Ctrl but none for Alt, so Alt is asked for here.
    return GetKeyState(VK_MENU) < 0;
}

// A red point of size small and a green one of size large at the same place, unlit.
void Marker(const Position3D& p, float small, float large) {
    glDisable(GL_LIGHT0);
    glPointSize(small);
    glColor3ub(255, 0, 0);
    glBegin(GL_POINTS);
    glVertex3f(p.X(), p.Y(), p.Z());
    glEnd();
    glPointSize(large);
    glColor3ub(0, 255, 0);
    glBegin(GL_POINTS);
    glVertex3f(p.X(), p.Y(), p.Z());
    glEnd();
    glEnable(GL_LIGHT0);
}

void SmoothMarker(const Position3D& p) {
    GLDrawPoint(p, RGB(255, 0, 0), 8.0f, true);
    GLDrawPoint(p, RGB(0, 255, 0), 10.0f, true);
}

void Polyline(const std::vector<Position3D>& points, COLORREF colour, float width) {
    if (points.size() < 2)
        return;
    glDisable(GL_LIGHT0);
    glLineWidth(width);
    glColor3ub(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    glBegin(GL_LINE_STRIP);
    for (const Position3D& p : points)
        glVertex3f(p.X(), p.Y(), p.Z());
    glEnd();
    glEnable(GL_LIGHT0);
}
}  // namespace

CCreatePen::CCreatePen(CGLDrawFrame* drawFrame) : CCommand(drawFrame), penHistory(std::make_unique<ModelHistory>()) {
    useSnap = false;
    snapState = false;
}

CCreatePen::~CCreatePen() = default;

int CCreatePen::HitControlPoint(const CPoint& point, double tolerance) {
    const std::vector<Position3D>& cp = Current().controlPoints;
    if (cp.empty())
        return -1;
    const Position3D p = ToolWorldPoint(frame, point);
    if (cp.size() == 2) {
        if (p.distanceTo(cp[0]) < tolerance)
            return 0;
        return p.distanceTo(cp[1]) < tolerance ? 1 : -1;
    }
    int best = -1;
    double bestDistance = tolerance;
    // A click without a drag leaves the handles on their anchor. Around anchor 3, handle 2 is
    // found first, the tie rule hands over to 3, and handle 4 at the same distance cannot take it
    // back.
    for (int i = 0; i < static_cast<int>(cp.size()); ++i) {
        const double d = p.distanceTo(cp[i]);
        // An anchor also takes a tie with an earlier point; a handle must be nearer.
        if (d < bestDistance || (IsAnchor(i) && best >= 0 && d == bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int CCreatePen::HitSegment(const CPoint& point, double tolerance, std::vector<Position3D>& out, bool split) {
    const PenPath& path = Current();
    const std::vector<Position3D>& cp = path.controlPoints;
    if (cp.size() < 3)
        return -1;
    const Position3D p = ToolWorldPoint(frame, point);
    const double pxy[2] = {p.X(), p.Y()};
    const int n = static_cast<int>(cp.size());
    // A closed path has one span per anchor, the last ending at point 0: 6 points give 2. In an
    // open path the last outgoing handle shapes no span yet: 5 points give (5 - 1) / 3 = 1.
    const int spans = path.closed ? n / 3 : (n - 1) / 3;
    int result = -1;
    double best = tolerance;
    for (int k = 0; k < spans; ++k) {
        const int s = 3 * k;
        const Position3D& end = s + 3 < n ? cp[s + 3] : cp[0];
        std::vector<Position3D> samples;
        SmoothPenStroke({cp[s], cp[s + 1], cp[s + 2], end}, samples);
        for (std::size_t j = 0; j + 1 < samples.size(); ++j) {
            const double a[2] = {samples[j].X(), samples[j].Y()};
            const double b[2] = {samples[j + 1].X(), samples[j + 1].Y()};
            double dist2 = 0.0;
            double foot[2] = {0.0, 0.0};
            if (!IsPtInSegmentBand(pxy, a, b, dist2, foot))
                continue;
            const double distance = std::sqrt(dist2);
            if (!(distance < best))
                continue;
            best = distance;
            result = s;
            out.clear();
            const Position3D footPt(static_cast<float>(foot[0]), static_cast<float>(foot[1]), 0.0f, 1.0f);
            // Both forms keep the foot at index 2, where OnDraw reads it: as the third of the five
            // split points, or through the three copies.
            if (split)
                SplitBezierAt(footPt, cp[s], cp[s + 1], cp[s + 2], end, out);
            else
                out.insert(out.end(), 3, footPt);
        }
        // Spans are searched in path order and the first one in reach is taken, even if a later
        // one is nearer.
        if (result >= 0)
            break;
    }
    return result;
}

void CCreatePen::RebuildSampledPoints() {
    PenPath& path = Current();
    // Cleared before the size check, so a path cut down to one anchor keeps no old curve for the
    // right button to add.
    path.sampledPoints.clear();
    const std::size_t n = path.controlPoints.size();
    if (n < 3)
        return;
    std::vector<Position3D> chain;
    if (path.closed) {
        chain = path.controlPoints;
        chain.push_back(path.controlPoints.front());
    } else {
        // Up to the last anchor.
        chain.assign(path.controlPoints.begin(), path.controlPoints.begin() + std::min(n, 3 * (n / 3) + 1));
    }
    // Open with 8 points: min(8, 3 * 2 + 1) = 7 drops the last outgoing handle. Closed with 6: the
    // repeated first point makes 7. Both chains then hold two full spans.
    SmoothPenStroke(chain, path.sampledPoints);
}

// Removes an anchor with its handles and keeps the pattern of three. A closed path A0 O0 I1 A1 O1
// I0 losing A0 first drops I0, then A0 and O0, and rotates I1 A1 O1 into A1 O1 I1, a loop on one
// anchor. In an open path of 8 points, deleting anchor 3 erases points 2 to 4.
void CCreatePen::DeleteAnchor(PenPath& path, int index) {
    std::vector<Position3D>& cp = path.controlPoints;
    const int n = static_cast<int>(cp.size());
    if (index < 0 || index >= n)
        return;
    if (index == 0 && path.closed) {
        // A1 becomes the first anchor and its incoming handle the closing handle.
        cp.pop_back();
        cp.erase(cp.begin(), cp.begin() + std::min(2, static_cast<int>(cp.size())));
        if (!cp.empty())
            std::rotate(cp.begin(), cp.begin() + 1, cp.end());
        // Deleting the only anchor of a loop empties the path; if it stayed closed, OnLButtonDown
        // would refuse new anchors.
        if (cp.size() < 3)
            path.closed = false;
        return;
    }
    // Never more than the path has: a two-point path loses its two points.
    const int first = index > 0 ? index - 1 : 0;
    cp.erase(cp.begin() + first, cp.begin() + std::min(n, first + 3));
}

int CCreatePen::OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* drawView) {
    if (!frame || !drawView)
        return 0;
    // Kept because the right button, which adds the paths, is not given a view.
    targetView = drawView;
    Position3D pt = ToolWorldPoint(frame, point);
    if (snapState && useSnap)
        pt = snapPoint;
    pressPt = pt;
    pressPixel = point;
    smoothLink = false;
    pickedIndex = HitControlPoint(point, PixelsToWorld(frame, kPointPixels));
    segmentHitPoints.clear();
    PenPath& path = Current();
    std::vector<Position3D>& cp = path.controlPoints;
    const int n = static_cast<int>(cp.size());
    if (flags & MK_CONTROL) {
        penMode = MovePoint;
        // smoothLink is decided once, at the press: the opposite handle follows the drag only if
        // both handles lay in line with their anchor. Outgoing handle i has its anchor at i - 1
        // and its partner at i - 2; incoming handle i has them at i + 1 and i + 2. In a closed
        // path handle 1 and the last point are partners around anchor 0.
        if (pickedIndex >= 0 && pickedIndex % 3 == 1) {
            if (pickedIndex >= 2)
                smoothLink = AreHandlesCollinear(cp[pickedIndex], cp[pickedIndex - 1], cp[pickedIndex - 2]);
            else if (path.closed)
                smoothLink = AreHandlesCollinear(cp[1], cp[0], cp[n - 1]);
        } else if (pickedIndex >= 0 && pickedIndex % 3 == 2) {
            if (pickedIndex + 2 < n)
                smoothLink = AreHandlesCollinear(cp[pickedIndex], cp[pickedIndex + 1], cp[pickedIndex + 2]);
            else if (path.closed && pickedIndex == n - 1)
                smoothLink = AreHandlesCollinear(cp[pickedIndex], cp[0], cp[1]);
        }
    } else if (AltHeld()) {
        penMode = AdjustPoint;
    } else {
        if (!IsAnchor(pickedIndex))
            pickedIndex = -1;
        if (pickedIndex < 0)
            hoverSegment = HitSegment(point, PixelsToWorld(frame, kSpanPixels), segmentHitPoints, true);
        else
            hoverSegment = -1;
        // A closed path takes no further anchors. Returning before mouseDown is set means the
        // release saves no snapshot.
        if (path.closed && pickedIndex < 0 && hoverSegment < 0) {
            RepaintTool(frame);
            return 0;
        }
        penMode = ShapeHandles;
        if (hoverSegment >= 0 && segmentHitPoints.size() == 5) {
            // P0, Q0, R0, foot, R1, Q2, P3: the foot becomes the new anchor.
            const int s = hoverSegment;
            // The old handles are replaced first, then three points go between them. With s = 0
            // the foot lands at index 3, a valid anchor place, and P3 moves from 3 to 6.
            cp[s + 1] = segmentHitPoints[0];
            cp[s + 2] = segmentHitPoints[4];
            cp.insert(cp.begin() + s + 2, {segmentHitPoints[1], segmentHitPoints[2], segmentHitPoints[3]});
            pickedIndex = s + 3;
            mouseDown = true;
            RepaintTool(frame);
            return 0;
        }
        if (pickedIndex >= 0) {
            // The first anchor closes the path once a second one exists; with a single anchor the
            // same click deletes it. The added closing handle mirrors handle 1, so both lie in
            // line with the anchor.
            if (pickedIndex == 0 && n >= 3 && !path.closed) {
                cp.push_back(Mirrored(cp[0], cp[1]));
                pickedIndex = 0;
                path.closed = true;
            } else {
                DeleteAnchor(path, pickedIndex);
            }
            mouseDown = true;
            RepaintTool(frame);
            return 0;
        }
        // The first anchor has no incoming handle, so it adds two points and later ones add three,
        // all on one spot. Sizes go 2, 5, 8, and 3 * (size / 3) gives the new anchors 0, 3, 6,
        // ready for the drag.
        if (!cp.empty() || pathStarted)
            cp.push_back(pt);
        cp.push_back(pt);
        cp.push_back(pt);
        pickedIndex = 3 * (static_cast<int>(cp.size()) / 3);
    }
    mouseDown = true;
    RepaintTool(frame);
    return 0;
}

// Applies one mouse step to the picked point, in the mode fixed at the press. The index is checked
// because nothing may be picked, or the press may have deleted points.
void CCreatePen::DragTo(const Position3D& m) {
    PenPath& path = Current();
    std::vector<Position3D>& cp = path.controlPoints;
    const int n = static_cast<int>(cp.size());
    const int i = pickedIndex;
    if (i < 0 || i >= n)
        return;
    if (penMode == ShapeHandles) {
        if (!IsAnchor(i))
            return;
        // Anchor 0 gets only its outgoing handle. A later one gets both, the incoming mirrored
        // about pressPt, where a newly placed anchor lies: pressPt (10, 10) and m (14, 12) give
        // (6, 8).
        if (i == 0) {
            if (n > 1)
                cp[1] = m;
        } else if (i + 1 < n) {
            cp[i + 1] = m;
            cp[i - 1] = Mirrored(pressPt, m);
        }
    } else if (penMode == MovePoint) {
        if (IsAnchor(i))
            MoveAnchor(m);
        else if (i % 3 == 1)
            MoveOutHandle(m);
        else
            MoveInHandle(m);
    } else if (penMode == AdjustPoint) {
        if (!IsAnchor(i)) {
            cp[i] = m;
            return;
        }
        // Symmetric handles out of the anchor make it smooth again.
        const Position3D anchor = cp[i];
        if (i + 1 < n)
            cp[i + 1] = m;
        if (i >= 1)
            cp[i - 1] = Mirrored(anchor, m);
        else if (path.closed)
            cp[n - 1] = Mirrored(anchor, m);
    }
}

void CCreatePen::MoveAnchor(const Position3D& m) {
    PenPath& path = Current();
    std::vector<Position3D>& cp = path.controlPoints;
    const int n = static_cast<int>(cp.size());
    const int i = pickedIndex;
    const float dx = m.X() - pressPt.X();
    const float dy = m.Y() - pressPt.Y();
    cp[i] = Moved(cp[i], dx, dy);
    if (i >= 1)
        cp[i - 1] = Moved(cp[i - 1], dx, dy);
    if (i + 1 < n)
        cp[i + 1] = Moved(cp[i + 1], dx, dy);
    if (i == 0 && path.closed)
        cp[n - 1] = Moved(cp[n - 1], dx, dy);
    // The next step is measured from here. From x = 0, moves to 2 and then 5 shift by 2 and 3, in
    // total 5; with the old pressPt it would be 2 + 5 = 7.
    pressPt = m;
}

void CCreatePen::MoveOutHandle(const Position3D& m) {
    PenPath& path = Current();
    std::vector<Position3D>& cp = path.controlPoints;
    const int n = static_cast<int>(cp.size());
    const int i = pickedIndex;
    if (smoothLink) {
        const int opposite = i >= 2 ? i - 2 : (path.closed ? n - 1 : -1);
        // Must run before cp[i] is overwritten, as it takes both the old and the new handle
        // position.
        if (opposite >= 0)
            cp[opposite] = ScaleOppositeHandle(m, cp[i], cp[i - 1], cp[opposite]);
    }
    cp[i] = m;
}

void CCreatePen::MoveInHandle(const Position3D& m) {
    PenPath& path = Current();
    std::vector<Position3D>& cp = path.controlPoints;
    const int n = static_cast<int>(cp.size());
    const int i = pickedIndex;
    if (smoothLink) {
        // The last point of a closed path leads into anchor 0, so the indices wrap there.
        const bool closing = path.closed && i == n - 1;
        const int anchor = closing ? 0 : i + 1;
        const int opposite = closing ? 1 : i + 2;
        if (opposite < n)
            cp[opposite] = ScaleOppositeHandle(m, cp[i], cp[anchor], cp[opposite]);
    }
    cp[i] = m;
}

int CCreatePen::OnMouseMove(unsigned flags, const CPoint& point) {
    previewPoints.clear();
    segmentHitPoints.clear();
    snapPoint = ToolWorldPoint(frame, point);
    if (useSnap) {
        snapState = SnapPoint(kSnapPixels);
        // The tool's own paths are not in the drawing yet, so the ends of finished open ones are
        // tried here.
        for (int k = 0; !snapState && k < currentPath; ++k) {
            const PenPath& finished = paths[k];
            if (finished.closed || finished.sampledPoints.empty())
                continue;
            snapState = SnapPoint(finished.sampledPoints.front(), kSnapPixels) ||
                        SnapPoint(finished.sampledPoints.back(), kSnapPixels);
        }
    }
    const bool ctrl = (flags & MK_CONTROL) != 0;
    const bool alt = AltHeld();
    hoverIndex = HitControlPoint(point, PixelsToWorld(frame, kPointPixels));
    if (hoverIndex < 0) {
        hoverSegment = HitSegment(point, PixelsToWorld(frame, kSpanPixels), segmentHitPoints, false);
    } else {
        hoverSegment = -1;
        if (!alt && !ctrl && !IsAnchor(hoverIndex))
            hoverIndex = -1;
    }
    const PenPath& path = Current();
    const std::vector<Position3D>& cp = path.controlPoints;
    const Position3D m = ToolWorldPoint(frame, point);
    // The preview runs from the last anchor, at size - 2, along its outgoing handle to the cursor.
    // It is left out over a span or a later anchor, where a plain click would insert or delete
    // instead of extending the path.
    if (!alt && !ctrl && !mouseDown && hoverSegment < 0 && (hoverIndex <= 0 || !IsAnchor(hoverIndex)) && !path.closed &&
        cp.size() >= 2)
        SmoothPenStroke({cp[cp.size() - 2], cp.back(), m, m}, previewPoints);
    if (!mouseDown) {
        RepaintTool(frame);
        return 0;
    }
    // A move message can arrive without a change of position; ignoring it keeps the handles of a
    // plain click on their anchor.
    if (point.x != pressPixel.x || point.y != pressPixel.y)
        DragTo(m);
    RebuildSampledPoints();
    RepaintTool(frame);
    return 0;
}

int CCreatePen::OnLButtonUp(unsigned, const CPoint&) {
    if (!frame || !mouseDown)
        return 0;
    // A press can add, insert or delete points with no move after it, so the curve is rebuilt
    // here. Ctrl and Alt change points only in moves, which rebuild by themselves.
    if (penMode == ShapeHandles)
        RebuildSampledPoints();
    mouseDown = false;
    smoothLink = false;
    penMode = ShapeHandles;
    pathStarted = true;
    PenPath& path = Current();
    if (path.controlPoints.empty()) {
        path = PenPath{};
        pathStarted = false;
    }
    SaveSnapshot();
    RepaintTool(frame);
    return 0;
}

void CCreatePen::SaveSnapshot() {
    const std::string snapshot = SavePenPaths(paths, currentPath);
    if (!snapshot.empty())
        penHistory->AddEntry(0, snapshot);
}

int CCreatePen::Restore(const HistoryEntry& entry) {
    // Snapshots are stored under 0, so an entry with another number is refused. The picked and
    // hovered indices are not restored, which is why drawing checks their range.
    if (entry.first != 0 || !LoadPenPaths(entry.second, paths, currentPath))
        return 0;
    RepaintTool(frame);
    return 1;
}

int CCreatePen::Undo() {
    return Restore(penHistory->StepBack());
}

int CCreatePen::Redo() {
    return Restore(penHistory->StepForward());
}

void CCreatePen::ResetPaths() {
    // One empty path must remain, because Current() indexes paths without a check.
    paths.assign(1, PenPath{});
    currentPath = 0;
    pathStarted = false;
    pickedIndex = -1;
    hoverIndex = -1;
    hoverSegment = -1;
    previewPoints.clear();
    segmentHitPoints.clear();
}

// Adds the finished paths and the current one, then starts over. A lone anchor has no samples and
// is dropped. The result is -1 if AddAndJoinOpenCurve returned true for at least one path.
int CCreatePen::OnRButtonDown(unsigned, const CPoint&) {
    if (!targetView)
        return 0;
    bool asked = false;
    for (int k = 0; k <= currentPath && k < static_cast<int>(paths.size()); ++k) {
        const PenPath& path = paths[k];
        if (path.sampledPoints.empty())
            continue;
        if (path.closed)
            targetView->AddGLCurve(path.sampledPoints, true, true);
        else if (AddAndJoinOpenCurve(*targetView, frame, path.sampledPoints, snapPointSet))
            asked = true;  // the other paths are added whatever the answer
    }
    if (asked)
        ReportJointPoint();
    ResetPaths();
    RepaintTool(frame);
    return asked ? -1 : 0;
}

int CCreatePen::OnKeyDown(unsigned key, unsigned, unsigned) {
    if (key == VK_RETURN) {
        // Index and list must grow together. Enter on an empty path leaves an empty entry behind,
        // which drawing and adding skip.
        ++currentPath;
        paths.emplace_back();
        pathStarted = false;
        RepaintTool(frame);
        return 1;
    }
    if (key == VK_ESCAPE) {
        if (!pathStarted && paths.size() == 1 && paths[0].controlPoints.empty())
            return 0;
        ResetPaths();
        RepaintTool(frame);
        return 1;
    }
    return 0;
}

void CCreatePen::DrawHandleLines(const PenPath& path) {
    const std::vector<Position3D>& cp = path.controlPoints;
    const int n = static_cast<int>(cp.size());
    const int i = pickedIndex;
    if (i < 0 || i >= n)
        return;
    // The handle lines of the anchor a: incoming and outgoing.
    std::vector<std::pair<int, int>> lines;
    auto anchorLines = [&](int a) {
        if (a >= 1)
            lines.emplace_back(a, a - 1);
        else if (path.closed && n > 1)
            lines.emplace_back(0, n - 1);
        if (a + 1 < n)
            lines.emplace_back(a, a + 1);
    };
    if (IsAnchor(i)) {
        anchorLines(i);
        // The outgoing handle of the previous anchor is shown too, since it shapes the span ending
        // at i.
        if (i >= 3)
            lines.emplace_back(i - 3, i - 2);
    } else if (i % 3 == 1) {
        anchorLines(i - 1);
    } else {
        anchorLines(path.closed && i == n - 1 ? 0 : i + 1);
    }
    const Position3D* hovered = hoverIndex >= 0 && hoverIndex < n ? &cp[hoverIndex] : nullptr;
    for (const auto& [a, b] : lines) {
        if (cp[a].isEqual(cp[b]))
            continue;
        Polyline({cp[a], cp[b]}, kHandleColour, 1.0f);
        for (const Position3D& end : {cp[a], cp[b]})
            if (!hovered || end.distanceTo(*hovered) > kHoverMarkerGap)
                SmoothMarker(end);
    }
}

void CCreatePen::OnDraw(bool) {
    for (int k = 0; k < currentPath && k < static_cast<int>(paths.size()); ++k) {
        const PenPath& path = paths[k];
        if (path.sampledPoints.empty())
            continue;
        Polyline(path.sampledPoints, RGB(0, 0, 255), 2.0f);
        Marker(path.sampledPoints.front(), 4.0f, 6.0f);
        if (!path.closed)
            Marker(path.sampledPoints.back(), 4.0f, 6.0f);
    }
    const PenPath& path = Current();
    const std::vector<Position3D>& cp = path.controlPoints;
    const int n = static_cast<int>(cp.size());
    if (n == 0)
        return;
    DrawHandleLines(path);
    if (pickedIndex >= 0 && pickedIndex < n)
        Marker(cp[pickedIndex], 8.0f, 10.0f);
    if (hoverIndex >= 0 && hoverIndex < n)
        Marker(cp[hoverIndex], 8.0f, 10.0f);
    Polyline(previewPoints, kHandleColour, 1.0f);
    if (hoverSegment >= 0 && hoverSegment < n && segmentHitPoints.size() >= 3)
        SmoothMarker(segmentHitPoints[2]);
    if (n == 2) {
        Marker(cp[0], 4.0f, 6.0f);
        return;
    }
    // The loop bound: closed with 6 points gives 5 and marks 0 and 3; open with 8 gives 7 and
    // marks 0, 3 and 6.
    const int lastAnchor = path.closed ? 3 * (n / 3) - 1 : 3 * (n / 3) + 1;
    for (int a = 0; a < std::min(n, lastAnchor); a += 3)
        Marker(cp[a], 4.0f, 6.0f);
    Polyline(path.sampledPoints, RGB(0, 0, 255), 2.0f);
}

int CCreatePen::OnMButtonDown(unsigned, const CPoint&) {
    return 0;
}

int CCreatePen::OnMButtonUp(unsigned, const CPoint&) {
    return 0;
}

int CCreatePen::OnRButtonUp(unsigned, const CPoint&) {
    return 0;
}

std::unique_ptr<CCommand> MakePenTool(CGLDrawFrame* frame) {
    return std::make_unique<CCreatePen>(frame);
}
