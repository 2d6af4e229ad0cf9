// What the model editor draws in the scene and in the overlay.
#include "model/CGLCurveModel.h"

#include "drawframe/CGLDrawFrame.h"
#include "drawframe/GLDrawFunctions.h"
#include "model/SegmentLabels.h"

#include <GL/gl.h>

namespace {
// COLORREF keeps red in its low byte, so 255 is pure red and 0x8B4F43 has red 0x43, green 0x4F and
// blue 0x8B.
constexpr COLORREF kRed = 255;
constexpr COLORREF kCentreColour = 0x8B4F43;
constexpr COLORREF kDrawNameColour = 0x3C3C3C;
constexpr COLORREF kReferenceColour = 0x228B22;
// These heights lift helper graphics along z at draw time. The segment lines and reference lines
// get theirs from a translation, so their stored points don't change.
constexpr float kSegmentLinesZ = 200.0f;
constexpr float kReferenceZ = 150.0f;
constexpr float kBoxCornerZ = 10.0f;
constexpr int kSegmentFontHeight = -12;
constexpr int kMarkFontHeight = -18;

// Text in grey at a raster position, with a list font made for the frame's DC.
void DrawListText(CGLDrawFrame* frame, int height, const Position3D& at, const std::string& text) {
    if (!frame || text.empty())
        return;
    CGLListFont font;
    const unsigned int base = font.Create(height, frame->deviceContext);
    if (base == 0)
        return;
    // With lighting on, the raster colour would come from the material instead of glColor. The
    // colour must also be set before glRasterPos3f, which latches it for the text that follows.
    glDisable(GL_LIGHTING);
    glColor3f(0.17f, 0.17f, 0.17f);
    glRasterPos3f(at.X(), at.Y(), at.Z());
    glPushAttrib(GL_LIST_BIT);
    // The first list stands for the space, code 32, so each byte of the text picks its own list:
    // 'A', code 65, calls base + 33. The attribute push around it restores the caller's list base.
    glListBase(base - 32);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
    font.DeleteLists();
    font.Release();
    glEnable(GL_LIGHTING);
}
}  // namespace

// Never waits: false means the lock is held elsewhere and the caller must not touch the groups.
// Each true needs one UnlockGroups.
bool CGLCurveModel::TryLockGroups() {
    if (!groupMutex.try_lock())
        return false;
    groupLockOwner.store(std::this_thread::get_id());
    return true;
}

void CGLCurveModel::UnlockGroups() {
    // The owner is cleared while the mutex is still held. Done after the unlock, it could wipe the
    // id that the next owner has just stored.
    groupLockOwner.store(std::thread::id());
    groupMutex.unlock();
}

// Draws one of two passes. The overlay pass shows only the selection outline and returns; the
// scene pass draws labels, marks, groups and reference lines, then the aid that fits the current
// mode.
void CGLCurveModel::OnDraw(bool overlay) {
    if (overlay) {
        // In mode 1 a point or segment drag hides the outline, since the mouse is then moving
        // geometry and not marking an area.
        if (selectMode == 0 || (selectMode == 1 && !pointDragArmed && !segmentDragArmed)) {
            if (rectSelect)
                DrawSelectRect();
            else
                DrawSelectLasso();
        }
        return;
    }
    // The centre is that of the selection box, put on the z = 0 plane, unless a rotation centre
    // has been set, which is then used unchanged.
    Position3D centre = selectionBox.getCenterPt();
    centre.setZ(0.0f);
    if (rotationCentreSet)
        centre = rotationCentre;

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, kSegmentLinesZ);
    for (const SegmentLabel& label : SegmentLabels(segmentLinePoints, segmentStart, segmentEnd, segmentDistance)) {
        if (label.hasLine) {
            // A label with a line spans two neighbouring points, so lineIndex + 1 must also be a
            // valid index into segmentLinePoints.
            glColor3ub(255, 0, 0);
            glLineWidth(2.0f);
            GLDrawLine(segmentLinePoints[label.lineIndex], segmentLinePoints[label.lineIndex + 1]);
        }
        DrawListText(frame, kSegmentFontHeight, label.position, label.text);
    }
    glPopMatrix();

    DrawPendingFeatures();
    DrawMarkPoints();
    DrawGroups(centre);
    DrawReferencePolylines();
    // Mode 0 shows one aid at most: the selection box when idle, the operation line for operations
    // 1 and 3, or the clipboard preview for 2. Hole deletion, 4, adds none here, as its marks are
    // drawn above.
    if (selectMode == 0) {
        if (groupOperation == 0)
            DrawSelectionBox(centre);
        else if ((groupOperation == 1 || groupOperation == 3) && operationLine)
            operationLine->OnDraw(false);
        else if (groupOperation == 2)
            DrawClipboardGroup();
    } else if (selectMode == 1 && addPointActive && operationLine)
        operationLine->OnDraw(false);
}

void CGLCurveModel::DrawSelectRect() {
    if (!frame || !areaDragArmed || !frame->drawAreaOutline)
        return;
    // Until the mouse has left the press point there is no area to show, so a plain click draws no
    // rectangle.
    if (currentPoint.x == pressPoint.x && currentPoint.y == pressPoint.y)
        return;
    Position3D a, b;
    frame->ScreenRectToOverlay(pressPoint, currentPoint, a, b);
    frame->GLDrawSelectRect(a, b, selectMode == 0);
}

void CGLCurveModel::DrawSelectLasso() {
    if (!frame || !areaDragArmed || lassoPoints.empty())
        return;
    if (currentPoint.x == pressPoint.x && currentPoint.y == pressPoint.y)
        return;
    std::vector<Position3D> points;
    // The lasso is stored in screen points and converted on each draw, so the outline uses the
    // view as it is now.
    frame->ScreenPtsToOverlay(lassoPoints, points);
    frame->GLDrawSelectPolyline(points);
}

void CGLCurveModel::DrawPendingFeatures() {
    for (auto& [id, domain] : pendingFeatures) {
        domain.DisplayDemain(frame, 0, kRed, kRed, domainColours, CGLCurveDomain::IsDrawTri(), 180, showDisplayNames,
                             kDrawNameColour, labelSize);
        domain.DrawDemainWireframe(frame, kRed);
    }
}

void CGLCurveModel::DrawMarkPoints() {
    for (std::size_t i = 0; i < markPoints.size(); ++i) {
        GLDrawPoint(markPoints[i], kRed, 10.0f, true);
        // Labels count from one, so markPoints[0] reads JOINT1.
        DrawListText(frame, kMarkFontHeight, markPoints[i], "JOINT" + std::to_string(i + 1));
    }
    // This return also protects the front() calls below, which need at least one list.
    if (jointPointLists.empty())
        return;
    glDisable(GL_LIGHTING);
    // Saves the blend state and the point size and smoothing, so the round, blended points don't
    // affect what is drawn afterwards.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_POINT_BIT);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glPointSize(10.0f);
    glColor3ub(255, 0, 0);
    glBegin(GL_POINTS);
    for (const auto& list : jointPointLists)
        for (const Position3D& p : list)
            glVertex3f(p.X(), p.Y(), p.Z());
    glEnd();
    glPopAttrib();
    glEnable(GL_LIGHTING);
    // Only the first point of the first list is labelled. If that list is empty there is no label,
    // even when later lists have points.
    if (!jointPointLists.front().empty())
        DrawListText(frame, kMarkFontHeight, jointPointLists.front().front(), "JOINTCURVE");
}

void CGLCurveModel::DrawGroups(const Position3D&) {
    // Selected pieces are drawn through the running drag, so they follow the mouse
    // before the release moves them; the drag's matrices already hold the centre.
    for (auto& [id, group] : groupMap) {
        // Read once, because ApplyTransform and the glPopMatrix after drawing must run as a pair;
        // one without the other would unbalance the matrix stack for the remaining groups.
        const bool selected = group.IsSelected();
        if (selected)
            manipulator.ApplyTransform();
        if (!showAllGroups) {
            // With showAllGroups off, only groups whose film test gives 1 are drawn, and those are
            // always filled.
            if (group.IsInCarFilmRect(frame) == 1)
                group.Display(frame, true, showDisplayNames, labelSize, domainColours);
        } else {
            // Outside mode 0 a selected group is drawn unfilled, while the unselected ones stay
            // filled.
            const bool filled = selectMode == 0 || !selected;
            group.Display(frame, filled, showDisplayNames, labelSize, domainColours);
        }
        if (selected)
            glPopMatrix();
    }
    if (showAllGroups && selectMode == 1 && pointRotateArmed)
        GLDrawPoint(Position3D(pointRotateCentre.X(), pointRotateCentre.Y(), pointRotateCentre.Z() + 20.0f, 1.0f),
                    kCentreColour, 6.0f, true);
}

void CGLCurveModel::DrawReferencePolylines() {
    if (referencePolylines.empty())
        return;
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, kReferenceZ);
    for (const std::vector<float>& line : referencePolylines) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0x3F07);
        // Each line is a flat run of x, y, z values, so nine floats make three points.
        GLDrawLineStrip(static_cast<int>(line.size() / 3), line.data(), kReferenceColour, 2.02f);
        glDisable(GL_LINE_STIPPLE);
    }
    glPopMatrix();
}

void CGLCurveModel::DrawSelectionBox(const Position3D& centre) {
    if (selectionBox.isEmpty())
        return;
    // The margin is a twentieth of the box's height and is used on all four sides. A box from (0,
    // 0) to (50, 200) gives d = 10 and corners from (-10, -10) to (60, 210).
    const float d = 0.05f * static_cast<float>(selectionBox.getMaxY() - selectionBox.getMinY());
    const float minX = static_cast<float>(selectionBox.getMinX()) - d;
    const float minY = static_cast<float>(selectionBox.getMinY()) - d;
    const float maxX = static_cast<float>(selectionBox.getMaxX()) + d;
    const float maxY = static_cast<float>(selectionBox.getMaxY()) + d;
    // The running drag is applied to the box too, so the frame and its centre point move with the
    // selected groups. The glPopMatrix at the end undoes it.
    manipulator.ApplyTransform();
    GLDrawPoint(centre, kCentreColour, 6.0f, true);
    GLDrawSelectBoxCorners(Position3D(minX, minY, kBoxCornerZ, 1.0f), Position3D(minX, maxY, kBoxCornerZ, 1.0f),
                           Position3D(maxX, maxY, kBoxCornerZ, 1.0f), Position3D(maxX, minY, kBoxCornerZ, 1.0f), 2.0f);
    glPopMatrix();
}
