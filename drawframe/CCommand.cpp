/*
 * Gives the input handlers neutral default answers and implements snapping and the polar-axis
 * constraint. A search starts from the world point already in snapPoint and overwrites it on a
 * hit. Two of the searches compare window pixels through the frame, while the curve search
 * compares world units and needs no GL. The pixel searches end with no GL context current, because
 * WorldToScreen releases it, so a caller in the middle of drawing must make its context current
 * again.
 */
#include "drawframe/CCommand.h"

#include "drawframe/CGLDrawFrame.h"
#include "drawframe/NearestSnapPoint.h"

#include "geometry/Vector3D.h"

#include <cmath>
#include <cstdlib>

namespace {

// Sector limits of the polar-axis constraint: pi/4, 3pi/4, 5pi/4, 7pi/4.
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kThreeQuarterPi = 2.356194490192345;
constexpr double kFiveQuarterPi = 3.9269908169872414;
constexpr double kSevenQuarterPi = 5.497787143782138;

// Both offsets strictly inside the square of half-width radius.
bool InsideSquare(const CPoint& a, const CPoint& b, double radius) {
    return radius > std::abs(a.x - b.x) && radius > std::abs(a.y - b.y);
}

}  // namespace

CCommand::CCommand() = default;

CCommand::CCommand(CGLDrawFrame* drawFrame) : frame(drawFrame) {}

CCommand::~CCommand() = default;

int CCommand::OnLButtonDown(unsigned, const CPoint&) {
    return 0;
}

int CCommand::OnLButtonDown(unsigned, const CPoint&, CGLDrawView*) {
    return 0;
}

int CCommand::OnLButtonUp(unsigned, const CPoint&) {
    return 0;
}

int CCommand::OnMouseMove(unsigned, const CPoint&) {
    return 0;
}

void CCommand::OnMouseWheel(short, const CPoint&) {}

int CCommand::OnKeyDown(unsigned, unsigned, unsigned) {
    return 0;
}

void CCommand::OnDraw(bool) {}

bool CCommand::GetSnapeState() {
    return snapState;
}

// out is written even when the answer is false, so the result must be checked before out is used.
bool CCommand::GetJointPt(Position3D& out) {
    out = jointPt;
    return hasJointPt;
}

void CCommand::ClearJointPt() {
    hasJointPt = false;
}

// viewSet turns true even for a null view: it records the call, not that a view exists.
void CCommand::SetGLDrawView(CGLDrawView* drawView) {
    view = drawView;
    viewSet = true;
}

bool CCommand::SnapPoint(double radius) {
    if (!frame)
        return false;
    CPoint mouse;
    frame->WorldToScreen(snapPoint, mouse);
    if (snapPointSet.empty())
        return false;
    const Position3D* taken = nullptr;
    for (const Position3D& target : snapPointSet) {
        CPoint s;
        frame->WorldToScreen(target, s);
        if (InsideSquare(mouse, s, radius)) {
            const double dx = mouse.x - s.x;
            const double dy = mouse.y - s.y;
            // A hit 3 and 4 pixels away leaves a radius of 5, so a later target needs both offsets
            // below 5. An exact hit leaves 0, and the strict test then admits nothing more.
            radius = std::sqrt(dx * dx + dy * dy);
            taken = &target;
        }
    }
    if (!taken)
        return false;
    snapPoint = *taken;
    return true;
}

bool CCommand::SnapPoint(const Position3D& target, double radius) {
    if (!frame)
        return false;
    CPoint mouse;
    CPoint s;
    frame->WorldToScreen(snapPoint, mouse);
    frame->WorldToScreen(target, s);
    if (!InsideSquare(mouse, s, radius))
        return false;
    snapPoint = target;
    return true;
}

bool CCommand::SnapPoint(const std::vector<std::pair<BoundBox, std::vector<float>>>& curves, double radius) {
    const double scale = frame && frame->camera ? frame->camera->scale : 1.0;
    // When zoomed out, a pixel covers more world units: radius 10 at scale 0.5 becomes 20. From
    // scale 1 upward the radius is used unchanged.
    const double t = scale < 1.0 ? radius / scale : radius;
    const float x = snapPoint.X();
    const float y = snapPoint.Y();
    const float r[3] = {x, y, 0.0f};
    float best = static_cast<float>(t);
    bool found = false;
    Position3D snapped = snapPoint;
    for (const auto& [box, points] : curves) {
        // The box widened by t rules out distant curves before their points are searched.
        const bool near =
            box.getMinX() - t < x && x < box.getMaxX() + t && box.getMinY() - t < y && y < box.getMaxY() + t;
        if (near)
            FindNearestSnapPoint(points, r, best, snapped, found);
    }
    if (found)
        snapPoint = snapped;
    return found;
}

void CCommand::ConstrainToPolarAxis(const Position3D& p1, Position3D& p2) {
    Vector3D v(p2.X() - p1.X(), p2.Y() - p1.Y(), 0.0f, 0.0f);
    v.normalize();
    const double theta = v.Angle();
    // From p1 (0, 0), a p2 of (10, 3) lies at about 0.29 and becomes (10, 0). A negative angle
    // would match no sector and fall to vertical, so this relies on Angle answering from 0 to 2
    // pi.
    horAxis = (theta >= 0.0 && theta <= kQuarterPi) || (theta > kThreeQuarterPi && theta <= kFiveQuarterPi) ||
              theta > kSevenQuarterPi;
    if (horAxis)
        p2.setY(p1.Y());
    else
        p2.setX(p1.X());
}
