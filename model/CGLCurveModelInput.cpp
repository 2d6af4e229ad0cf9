/*
 * Turns mouse and keyboard events into edits of the drawing. selectMode chooses between group mode
 * (0) and point mode (1). In group mode groupOperation says what a click means, with 0 for plain
 * selecting and dragging; in point mode addPointActive does so. A drag of pieces starts at the
 * press, which decides whether they are held, goes through moves that update the manipulator, and
 * takes effect at the release. Operations along a line gather their two clicks in
 * OperationLineClick and act on the second.
 */
#include "model/CGLCurveModel.h"

#include "drawframe/CGLDrawFrame.h"
#include "platform/ui/WinUser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kKeyTurn = 0.05;  // radians per Ctrl+arrow
// Holes of this area or more cannot be picked by a click; picking by area ignores the limit.
constexpr double kHoleAreaLimit = 9.0e9;
// Above this camera scale the wheel no longer enlarges the labels, and below the next one it no
// longer shrinks them.
constexpr double kWheelTopScale = 5000.0;
constexpr double kWheelBottomScale = 0.05;

// GetKeyState sets the top bit of its 16-bit result while a key is down, which makes the value
// negative.
bool Held(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

// The arrow codes are consecutive, in the order left, up, right, down.
bool IsArrow(unsigned key) {
    return key >= VK_LEFT && key <= VK_DOWN;
}

// A point on the border counts as inside, and z is ignored.
bool InsideXY(const BoundBox& box, const Position3D& p) {
    return p.X() >= box.getMinX() && p.X() <= box.getMaxX() && p.Y() >= box.getMinY() && p.Y() <= box.getMaxY();
}

}  // namespace

// Points are edited in the plane z = 0, so any depth from the unprojection is dropped. Without a
// frame the result is the origin.
Position3D CGLCurveModel::WorldPoint(const CPoint& point) {
    Position3D world(0.0f, 0.0f, 0.0f, 1.0f);
    if (frame)
        frame->ScreenToWorld(point, world, true);
    world.setZ(0.0f);
    return world;
}

// A centre set by a right click wins over the middle of the selection box.
Position3D CGLCurveModel::TurnCentre() const {
    if (rotationCentreSet)
        return rotationCentre;
    const Position3D c = selectionBox.getCenterPt();
    return Position3D(c.X(), c.Y(), 0.0f, 1.0f);
}

// ---- press, release and move ----

int CGLCurveModel::OnLButtonDown(unsigned flags, const CPoint& point) {
    markPoints.clear();
    jointPointLists.clear();
    leftButtonDown = true;
    // During a two-point operation pressPoint holds the first click, from which OperationLineClick
    // takes the locked coordinate. Overwriting it with the second click would undo the lock. A
    // paste does not start an area drag either.
    const bool lineRuns =
        (selectMode == 0 && groupOperation >= 1 && groupOperation <= 3) || (selectMode == 1 && addPointActive == 1);
    if (!lineRuns) {
        pressPoint = currentPoint = point;
        areaDragArmed = true;
        lassoPoints.clear();
    }
    if (selectMode == 0) {
        GroupModeLButton(flags, point, true);
    } else if (addPointActive == 1) {
        if (operationLine)
            operationLine->OnLButtonDown(0, point);
        // True only on the second click. A fresh line is then set up, so more points can be added
        // without entering the mode again.
        if (AddPointClick(point)) {
            AddHistory(0);
            NewOperationLine();
            ShowTip(L"CSM_AddPtTIPS");
        }
    } else {
        PointModeMouse(flags, point, MousePhase::Press, false);
    }
    return 0;
}

int CGLCurveModel::OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView*) {
    return OnLButtonDown(flags, point);
}

int CGLCurveModel::OnLButtonUp(unsigned flags, const CPoint& point) {
    const bool lineRuns =
        (selectMode == 0 && groupOperation >= 1 && groupOperation <= 3) || (selectMode == 1 && addPointActive == 1);
    if (!lineRuns)
        areaDragArmed = false;
    if (selectMode == 0) {
        if (groupOperation == 4) {
            // Coordinates are whole pixels, so a difference below 1 means the same pixel: that is
            // a click on one hole, and any movement makes it an area pick.
            if (std::abs(point.x - pressPoint.x) < 1 && std::abs(point.y - pressPoint.y) < 1)
                PickDelFeature(flags, false, point, point);
            else
                PickDelFeature(flags, true, pressPoint, point);
        } else if (groupOperation == 0) {
            GroupModeMouse(flags, point, MousePhase::Release, false);
        }
    } else if (addPointActive != 1) {
        PointModeMouse(flags, point, MousePhase::Release, false);
    }
    leftButtonDown = false;
    Repaint();
    return 0;
}

int CGLCurveModel::OnMButtonDown(unsigned, const CPoint&) {
    return 0;
}

int CGLCurveModel::OnMButtonUp(unsigned, const CPoint&) {
    return 0;
}

// Returns -1 only when a rotation of the selection begins. During feature removal (operation 4)
// the right press runs DelFeatureOperation, and a history entry follows only if that reports
// success.
int CGLCurveModel::OnRButtonDown(unsigned flags, const CPoint& point) {
    if (selectMode == 1) {
        if (addPointActive == 1) {
            ExitAddCurvePt();
            return 0;
        }
        PointModeMouse(flags, point, MousePhase::Press, true);
        return 0;
    }
    if (groupOperation == 0) {
        pressPoint = point;
        if (selectionBox.isEmpty()) {
            groupDragActive = false;
            return 0;
        }
        groupDragActive = true;
        manipulator.BeginRotate(point);
        return -1;
    }
    if (groupOperation == 4 && DelFeatureOperation()) {
        UpadteAllGroupStatic();
        AddHistory(0);
    }
    return 0;
}

int CGLCurveModel::OnRButtonUp(unsigned flags, const CPoint& point) {
    pointRotateArmed = false;
    if (selectMode == 0 && groupOperation == 0)
        GroupModeMouse(flags, point, MousePhase::Release, true);
    else if (selectMode == 1 && addPointActive != 1)
        PointModeMouse(flags, point, MousePhase::Release, true);
    return 0;
}

int CGLCurveModel::OnMouseMove(unsigned flags, const CPoint& point) {
    TrackAreaDrag(point);
    if (leftButtonDown)
        currentPoint = point;
    if (selectMode == 0)
        GroupModeMouseMove(flags, point);
    else if (addPointActive == 1)
        MoveOperationLine(point);
    else
        PointModeMouse(flags, point, MousePhase::Move, pointRotateArmed);
    Repaint();
    return 0;
}

void CGLCurveModel::TrackAreaDrag(const CPoint& point) {
    if (!areaDragArmed || !leftButtonDown || (point.x == pressPoint.x && point.y == pressPoint.y))
        return;
    currentPoint = point;
    // A lasso gets a new point only when the cursor has changed pixel. A rectangle needs no path,
    // as pressPoint and currentPoint describe it.
    if (!rectSelect && (lassoPoints.empty() || lassoPoints.back().x != point.x || lassoPoints.back().y != point.y))
        lassoPoints.push_back(point);
}

void CGLCurveModel::MoveOperationLine(const CPoint& point) {
    if (!operationLine)
        return;
    // The line is told whether to keep to an axis, and the axis it settles on is read back, so the
    // second click is locked to the same axis.
    operationLine->SetPolarAxis(linePolarAxis);
    operationLine->OnMouseMove(0, point);
    lineHorAxis = operationLine->GetHorAxis();
}

// ---- group mode ----

int CGLCurveModel::GroupModeLButton(unsigned flags, const CPoint& point, bool press) {
    switch (groupOperation) {
    case 0:
        GroupModeMouse(flags, point, press ? MousePhase::Press : MousePhase::Release, false);
        return 0;
    case 1:
    case 3:
        if (!press)
            return 0;
        if (operationLine)
            operationLine->OnLButtonDown(0, point);
        // The click methods return true only for the second click, so a finished operation gets
        // one history entry and the first click none.
        if (groupOperation == 1 ? MirrorClick(point) : CutDomainClick(point)) {
            AddHistory(0);
            return 1;
        }
        return 0;
    case 2:
        if (press) {
            // The click only fixes the position; PasteSelectedGroup is run by Ctrl+V in OnKeyDown.
            pasteFixed = true;
            ShowTip(L"CSM_PasteOperationTIPS");
        }
        return 0;
    case 4:
        if (press)
            pressPoint = point;
        return 0;
    default:
        return 0;
    }
}

void CGLCurveModel::GroupModeMouseMove(unsigned, const CPoint& point) {
    if (groupOperation == 2) {
        currentPoint = point;
    } else if (groupOperation == 1 || groupOperation == 3) {
        MoveOperationLine(point);
    } else if (groupOperation == 0 && (manipulator.translating || manipulator.rotating)) {
        manipulator.moved = 1;
        manipulator.dragPoint = point;
        manipulator.UpdateDrag(frame, TurnCentre());
    }
}

// groupDragActive links the phases: the press sets it when pieces are held, and the release reads
// it to choose between transforming and selecting. A release on the pixel of the press counts as a
// click.
void CGLCurveModel::GroupModeMouse(unsigned flags, const CPoint& point, MousePhase phase, bool right) {
    if (phase == MousePhase::Move) {
        if (manipulator.translating || manipulator.rotating) {
            manipulator.moved = 1;
            manipulator.dragPoint = point;
            manipulator.UpdateDrag(frame, TurnCentre());
        }
        return;
    }
    if (phase == MousePhase::Press) {
        if (right) {
            groupDragActive = !selectionBox.isEmpty();
            if (groupDragActive)
                manipulator.BeginRotate(point);
            return;
        }
        pressPoint = point;
        if (flags & (MK_SHIFT | MK_CONTROL)) {
            groupDragActive = false;  // the release selects
            return;
        }
        const Position3D world = WorldPoint(point);
        // A press outside the selection first selects what lies under the cursor, so a single
        // gesture can pick a piece and drag it.
        if (selectionBox.isEmpty() || !InsideXY(selectionBox, world)) {
            SelectGroupByMouse(flags, false, point, point);
            selectionBox = GetSelectedMinBox();
        }
        if (!selectionBox.isEmpty() && InsideXY(selectionBox, world)) {
            // Otherwise TrackAreaDrag would record a selection lasso while the pieces are being
            // moved.
            areaDragArmed = false;
            groupDragActive = true;
            manipulator.BeginTranslate(point);
        } else {
            groupDragActive = false;
        }
        return;
    }

    const bool onPress = point.x == pressPoint.x && point.y == pressPoint.y;
    if (!groupDragActive) {
        if (!right) {
            SelectGroupByMouse(flags, !onPress, pressPoint, point);
            selectionBox = GetSelectedMinBox();
        }
        return;
    }
    groupDragActive = false;
    if (right) {
        // A right click without movement sets the turning centre instead of rotating.
        if (onPress) {
            rotationCentreSet = true;
            rotationCentre = WorldPoint(point);
        }
        manipulator.EndRotate();
    } else {
        manipulator.EndTranslate();
    }
    // Nothing was dragged, so the click selects anew: without Shift or Ctrl, clicking one of
    // several selected pieces drops the others.
    if (onPress) {
        if (!right)
            SelectGroupByMouse(flags, false, point, point);
        selectionBox = GetSelectedMinBox();
        return;
    }
    // A drag whose transform is the identity changes no piece and gets no history entry.
    const bool applied = !manipulator.transform.isIdenticalMatrix();
    if (applied) {
        bool transformed = false;
        {
            // The lock ends with this block, so it is not held when StartStatusThread is called.
            GroupLock lock(*this);
            for (auto& [id, group] : groupMap) {
                if (!group.IsSelected())
                    continue;
                group.Translate(manipulator.transform);
                group.UpdateAllDemainTriMeshPtAndGravity();
                transformed = true;
            }
        }
        // The centre was set relative to the pieces, so it follows them, and a later rotation
        // turns them about the same spot.
        if (rotationCentreSet)
            rotationCentre = rotationCentre.Translate(manipulator.transform);
        if (transformed)
            StartStatusThread();
        manipulator.Reset();
    }
    // Has to come before AddHistory, because SaveArchive stores selectionBox as well.
    selectionBox = GetSelectedMinBox();
    if (applied)
        AddHistory(0);
}

// Without keys the selection is replaced, Shift adds to it and Ctrl toggles. The callers recompute
// selectionBox afterwards.
void CGLCurveModel::SelectGroupByMouse(unsigned flags, bool area, const CPoint& a, const CPoint& b) {
    if (!frame)
        return;
    GroupLock lock(*this);
    if (!(flags & MK_CONTROL)) {
        if (!(flags & MK_SHIFT))
            UnSelectAllGroup();
        for (auto& [id, group] : groupMap)
            group.MouseSelectGroup(frame, area, a.x, a.y, b.x, b.y);
        return;
    }
    // For Ctrl everything is deselected first, so that the hit test alone shows which piece was
    // meant, and the others are then selected again. With A and B selected, Ctrl+click on B leaves
    // A, and on C gives A, B and C. If several are hit, the last in map order is the one toggled.
    std::vector<std::string> remembered;
    for (auto& [id, group] : groupMap) {
        if (group.IsSelected())
            remembered.push_back(id);
        group.SetSelected(false);
    }
    std::string toggled;
    for (auto& [id, group] : groupMap) {
        if (group.MouseSelectGroup(frame, area, a.x, a.y, b.x, b.y))
            toggled = id;
    }
    for (auto& [id, group] : groupMap)
        group.SetSelected(false);
    selectionBox = BoundBox();
    rotationCentreSet = false;
    const bool wasSelected = std::find(remembered.begin(), remembered.end(), toggled) != remembered.end();
    for (const std::string& id : remembered) {
        if (id != toggled)
            groupMap.at(id).SetSelected(true);
    }
    if (!toggled.empty() && !wasSelected)
        groupMap.at(toggled).SetSelected(true);
}

// ---- operation lines ----

bool CGLCurveModel::OperationLineClick(const CPoint& point, const wchar_t* firstTip, Position3D& start,
                                       Position3D& end) {
    // The first click is only stored. The second fills `start` and `end`, returns true and sets
    // the count back to 0 for the next line.
    if (operationLineClicks == 0) {
        pressPoint = point;
        pressWorldPoint = WorldPoint(point);
        ShowTip(firstTip);
        operationLineClicks = 1;
        return false;
    }
    CPoint endPoint = point;
    // Locked to an axis, the second click keeps only its free coordinate: after a first click at
    // (100, 200), a second at (180, 205) becomes (180, 200) on the horizontal axis.
    if (linePolarAxis) {
        if (lineHorAxis)
            endPoint.y = pressPoint.y;
        else
            endPoint.x = pressPoint.x;
    }
    start = pressWorldPoint;
    end = WorldPoint(endPoint);
    if (linePolarAxis) {
        // Exactly on the axis through the first click, whatever the unprojection rounds.
        if (lineHorAxis)
            end.setY(start.Y());
        else
            end.setX(start.X());
    }
    operationLineClicks = 0;
    return true;
}

bool CGLCurveModel::MirrorClick(const CPoint& point) {
    Position3D start, end;
    if (!OperationLineClick(point, L"CSM_MirrorTIPS1", start, end))
        return false;
    // The order matters, since MirrorSelectedGroup finds its pieces through the selection that is
    // dropped at the end.
    if (groupOperation == 1) {
        MirrorSelectedGroup(start, end);
        ExitOperation();
        UnSelectAllGroup();
    }
    return true;
}

bool CGLCurveModel::CutDomainClick(const CPoint& point) {
    Position3D start, end;
    if (!OperationLineClick(point, L"CSM_CutDomainTIPS1", start, end))
        return false;
    if (groupOperation == 3) {
        std::vector<CGLCurveDomain> pieces;
        CutCurveDomainByLine(start, end, pieces);
        for (CGLCurveDomain& piece : pieces)
            AddDomainAsGroup(piece, true);
        ExitOperation();
    }
    return true;
}

bool CGLCurveModel::AddPointClick(const CPoint& point) {
    Position3D start, end;
    if (!OperationLineClick(point, L"CSM_AddPtTIPS1", start, end))
        return false;
    if (addPointActive == 1) {
        AddCurvePtOnSelected(start, end);
        ShowTip(L"CSM_AddPtTIPS");
    }
    return true;
}

// ---- feature picking ----

void CGLCurveModel::PickDelFeature(unsigned flags, bool area, const CPoint& a, const CPoint& b) {
    // Without keys new picks replace the old ones, Shift adds to them, and Ctrl takes back those
    // that are hit. Picks are copies held in pendingFeatures under the hole's id, so the drawing
    // itself does not change here.
    if (!frame)
        return;
    GroupLock lock(*this);
    if (flags & MK_CONTROL) {
        for (auto it = pendingFeatures.begin(); it != pendingFeatures.end();) {
            CGLCurve& outer = it->second.GetOuterCurve();
            const bool hit =
                area ? outer.IsRectIntersectionWithGLCurve(frame, a, b) || outer.IsRectInGLCurveInner(frame, a, b)
                     : outer.IsPointInGLCurveInner(frame, a);
            if (!hit) {
                ++it;
                continue;
            }
            it->second.ClearDomain();
            // erase returns the entry after the removed one, which is why only the other branch
            // advances the iterator.
            it = pendingFeatures.erase(it);
        }
        return;
    }
    if (!(flags & MK_SHIFT)) {
        for (auto& [id, domain] : pendingFeatures)
            domain.ClearDomain();
        pendingFeatures.clear();
    }
    // The hole becomes the outer curve of a domain of its own; the Ctrl branch relies on this when
    // it tests GetOuterCurve for a hit.
    auto pick = [this](const CGLCurve& hole) {
        CGLCurveDomain picked;
        picked.SetDomainOuterCurve(hole, true);
        picked.UpdateDemainTriMesh(true);
        pendingFeatures.emplace(hole.GetCurveGuid(), picked);
    };
    const CGLCurve* smallest = nullptr;
    for (auto& [id, group] : groupMap) {
        // Groups whose id starts with '#' offer no holes for picking.
        if (!id.empty() && id[0] == '#')
            continue;
        std::vector<CGLCurveDomain*> domains;
        group.GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains) {
            std::vector<CGLCurve*> holes;
            domain->GetHoleCurve(holes);
            for (CGLCurve* hole : holes) {
                if (pendingFeatures.count(hole->GetCurveGuid()))
                    continue;
                // An area pick takes each matching hole at once. A click takes only the smallest
                // hole under the cursor, known once all groups are seen: of two nested holes with
                // areas 400 and 25, it is the one with 25.
                if (area) {
                    if (hole->IsGLCurveInRect(frame, a, b))
                        pick(*hole);
                } else if (hole->IsPointInGLCurveInner(frame, a) && hole->GetArea() < kHoleAreaLimit &&
                           (!smallest || hole->GetArea() < smallest->GetArea())) {
                    smallest = hole;
                }
            }
        }
    }
    if (smallest)
        pick(*smallest);
}

// ---- wheel and keys ----

void CGLCurveModel::OnMouseWheel(short delta, const CPoint&) {
    // The wheel changes the label size, not the zoom. A delta of 120 gives the factor 1.1: size 50
    // becomes 55, but 5 becomes 5.5, is cut back to 5 and so gets one added. A delta of -120 takes
    // 5 to 4.5 and thus to 4.
    const double scale = frame && frame->camera ? frame->camera->scale : 1.0;
    double factor = 1.0 + delta * 0.1 / 120.0;
    if (delta > 0) {
        if (scale > kWheelTopScale)
            return;
        // A very large delta, such as 2400 with its factor of 3, falls back to 1, and the size
        // then grows by just one.
        if (factor >= 2.0)
            factor = 1.0;
        int grown = static_cast<int>(std::trunc(labelSize * factor));
        if (grown == labelSize)
            ++grown;
        labelSize = std::min(grown, 1500);
        return;
    }
    if (scale < kWheelBottomScale)
        return;
    // A delta of -2400 would give the factor -1 and a negative size; with 1 instead, the size
    // drops by one.
    if (factor <= 0.0)
        factor = 1.0;
    int shrunk = static_cast<int>(std::trunc(labelSize * factor));
    if (shrunk == labelSize)
        --shrunk;
    labelSize = std::max(shrunk, 2);
}

int CGLCurveModel::OnKeyDown(unsigned key, unsigned, unsigned) {
    // Stays 1 even for keys that do nothing here. Delete, undo and redo report their own outcome,
    // so the 2 for a left point mode reaches the caller.
    int result = 1;
    // GetAsyncKeyState gives the key's state at this moment, GetKeyState its state as of the
    // messages already taken from the queue.
    const bool ctrl = selectMode == 0 && groupOperation == 0 ? GetAsyncKeyState(VK_CONTROL) < 0 : Held(VK_CONTROL);
    if (key == VK_DELETE) {
        result = RemoveSelectedGroup(true) ? 1 : 0;
    } else if (key == VK_ESCAPE) {
        if (selectMode == 1) {
            if (addPointActive == 1)
                ExitAddCurvePt();
            else
                CancelPointSelection();
        } else if (groupOperation == 0) {
            UnSelectAllGroup();
        } else if (groupOperation == 1 || groupOperation == 3) {
            if (operationLine)
                operationLine->OnKeyDown(VK_ESCAPE, 0, 0);
            ExitOperation();
        } else if (groupOperation == 2) {
            ExitClipboardOperation(true);
        } else if (groupOperation == 4) {
            ExitDelFeatureOperation();
        }
    } else if (IsArrow(key)) {
        OnArrowKey(key);
    } else if (ctrl && (key == 'Z' || key == 'Y')) {
        // In group mode undo and redo are ignored while an operation is running.
        if (selectMode == 1 || groupOperation == 0)
            result = key == 'Z' ? UnDo() : ReDo();
    } else if (key == 'A' && selectMode == 1 && !ctrl) {
        EnterAddCurvePt();
    } else if (ctrl && selectMode == 0 && groupOperation == 0 && key == 'A') {
        {
            GroupLock lock(*this);
            for (auto& [id, group] : groupMap)
                group.SetSelected(true);
        }
        selectionBox = GetSelectedMinBox();  // the arrows move what is selected now
    } else if (ctrl && selectMode == 0 && groupOperation == 0 && key == 'X') {
        CutSelectedGroup();
    } else if (ctrl && selectMode == 0 && groupOperation == 0 && key == 'H') {
        EnterDelFeatureOperation();
    } else if (ctrl && selectMode == 0 && groupOperation == 2 && key == 'V') {
        PasteSelectedGroup();
    }
    Repaint();
    return result;
}

bool CGLCurveModel::OnArrowKey(unsigned key) {
    if (!IsArrow(key))
        return false;
    if (selectMode == 1)
        return PointModeArrowKey(key);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    // Without a selection to move, the arrows change the label size in steps of 2, between 1 and
    // 1200, and false is returned.
    if (selected.empty() || selectionBox.isEmpty()) {
        if (key == VK_RIGHT || key == VK_UP)
            labelSize = std::min(labelSize + 2, 1200);
        else
            labelSize = std::max(labelSize - 2, 1);
        Repaint();
        return false;
    }
    // For turning, left and up mean a positive angle, right and down a negative one.
    const bool positive = key == VK_LEFT || key == VK_UP;
    {
        GroupLock lock(*this);
        if (Held(VK_CONTROL) || Held(VK_MENU)) {
            // Ctrl turns by 0.05 radians, about 2.9 degrees, and Alt by a quarter turn; Ctrl wins
            // when both are held.
            const double turn = Held(VK_CONTROL) ? kKeyTurn : std::numbers::pi / 2.0;
            // Taken once before the loop, so all selected pieces turn about one point and keep
            // their places relative to each other.
            const Position3D centre = TurnCentre();
            for (CGLCurveGroup* group : selected) {
                group->Rotate(centre, positive ? turn : -turn);
                group->UpdateAllDemainTriMeshPtAndGravity();
            }
        } else {
            const float step = static_cast<float>(keyMoveStep);
            const Vector3D move(key == VK_LEFT    ? -step
                                : key == VK_RIGHT ? step
                                                  : 0.0f,
                                key == VK_UP     ? step
                                : key == VK_DOWN ? -step
                                                 : 0.0f,
                                0.0f, 0.0f);
            for (CGLCurveGroup* group : selected) {
                if (group->isEmpty())
                    continue;
                group->Translate(move);
                group->UpdateAllDemainTriMeshPtAndGravity();
            }
        }
    }
    FinishArrowStep();
    return true;
}

void CGLCurveModel::FinishArrowStep() {
    // Holding an arrow down repeats OnKeyDown, so the history entry waits for OnKeyUp, which
    // writes one for the whole move.
    keyMovePending = true;
    selectionBox = GetSelectedMinBox();
    // The thread is started without holding the lock, as after a drag; only the direct update
    // takes it.
    if (statusOnThread) {
        StartStatusThread();
    } else {
        GroupLock lock(*this);
        UpadteAllGroupStatic();
    }
}

int CGLCurveModel::OnKeyUp(unsigned key, unsigned, unsigned) {
    if (!IsArrow(key) || !keyMovePending)
        return 0;
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    if (selected.empty())
        return 0;
    AddHistory(0);
    keyMovePending = false;
    return 1;
}
