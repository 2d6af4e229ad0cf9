/*
 * Turns mouse drags into GL matrices and a committed transform. A Begin call stores the start
 * point and clears the old result; once the caller has set moved and dragPoint, UpdateDrag
 * rebuilds the matrix from the start point, so errors do not add up over mouse moves.
 * ApplyTransform draws with the running matrix, and the End call multiplies it into transform. The
 * next Begin call resets transform, so a finished drag has to be read before then.
 */
#include "model/CGLManipulator.h"

#include "drawframe/CGLDrawFrame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Smallest rotation worth applying, in degrees, and the axis length below which the
// axis is used as it is.
constexpr double kLeastAngleDegrees = 1e-5;
constexpr double kLeastAxisLength = 1e-6;

// With z forced to 0, drags stay in the xy plane and the rotation axis can only lie along z.
Position3D WorldAt(CGLDrawFrame* frame, const CPoint& point) {
    Position3D world(0.0f, 0.0f, 0.0f, 1.0f);
    frame->ScreenToWorld(point, world, true);
    world.setZ(0.0f);
    return world;
}

// Unsigned, from 0 to 180 degrees; the sense of the turn is in the sign of the axis from Cross.
// The clamp keeps rounding from handing acos a value just above 1, which would give NaN.
double AngleBetween(Vector3D a, Vector3D b) {
    a.normalize();
    b.normalize();
    const double dot = std::clamp(static_cast<double>(a.X() * b.X() + a.Y() * b.Y() + a.Z() * b.Z()), -1.0, 1.0);
    return std::acos(dot) * 180.0 / std::numbers::pi;
}

Vector3D Cross(const Vector3D& a, const Vector3D& b) {
    Vector3D axis(a.Y() * b.Z() - a.Z() * b.Y(), a.Z() * b.X() - a.X() * b.Z(), a.X() * b.Y() - a.Y() * b.X(), 0.0f);
    if (axis.length() > kLeastAxisLength)
        axis.normalize();
    return axis;
}

}  // namespace

CGLManipulator::CGLManipulator() {
    SetIdentity(translateMatrix);
    SetIdentity(rotateMatrix);
}

void CGLManipulator::BeginTranslate(const CPoint& point) {
    SetIdentity(translateMatrix);
    transform.setToIndentity();
    translating = 1;
    translateStart = point;
}

// translateMatrix keeps its value after the drag, so the translating check is what stops a second
// call from folding it in again.
int CGLManipulator::EndTranslate() {
    if (translating) {
        if (!IsIdentity(translateMatrix))
            transform = transform * Matrix4D(translateMatrix);
        translating = 0;
        moved = 0;
    }
    return 0;
}

void CGLManipulator::BeginRotate(const CPoint& point) {
    SetIdentity(rotateMatrix);
    transform.setToIndentity();
    rotating = 1;
    rotateStart = point;
}

void CGLManipulator::EndRotate() {
    if (!IsIdentity(rotateMatrix))
        transform = transform * Matrix4D(rotateMatrix);
    rotating = 0;
    moved = 0;
}

void CGLManipulator::Reset() {
    if (!translating)
        SetIdentity(translateMatrix);
    if (!rotating)
        SetIdentity(rotateMatrix);
    transform.setToIndentity();
}

void CGLManipulator::UpdateDrag(CGLDrawFrame* frame, const Position3D& centre) {
    if (!frame || !moved)
        return;
    if (translating) {
        const Vector3D v = GetDragVector(frame, translateStart, dragPoint, true, true);
        if (v.X() != 0.0f || v.Y() != 0.0f)
            StoreColumnOrder(Matrix4D::getTranslateMatrix(v.X(), v.Y(), 0.0f), translateMatrix);
    }
    if (rotating) {
        Vector3D axis;
        const double angle = GetDragRotation(frame, centre, rotateStart, dragPoint, true, true, axis);
        if (angle > kLeastAngleDegrees) {
            // For a column vector the rightmost factor acts first: the centre goes to the origin,
            // the turn is made there, and the centre goes back. With centre (10, 0) and 90 degrees
            // about +z, the point (12, 0) becomes (2, 0), then (0, 2), then (10, 2).
            const Matrix4D turn = Matrix4D::getTranslateMatrix(centre.X(), centre.Y(), 0.0f) *
                                  Matrix4D::getRotateMatrix(static_cast<float>(angle), axis) *
                                  Matrix4D::getTranslateMatrix(-centre.X(), -centre.Y(), 0.0f);
            StoreColumnOrder(turn, rotateMatrix);
        }
    }
}

void CGLManipulator::ApplyTransform() {
    // The push happens even with no drag running, so the caller can pop without a check. GL
    // multiplies from the right, so vertices are turned first and moved second.
    glPushMatrix();
    ApplyTranslate();
    ApplyRotate();
}

bool CGLManipulator::ApplyTranslate() {
    if (!translating || !moved)
        return false;
    glMultMatrixd(translateMatrix);
    return true;
}

bool CGLManipulator::ApplyRotate() {
    if (!rotating || !moved)
        return false;
    glMultMatrixd(rotateMatrix);
    return true;
}

Vector3D CGLManipulator::GetDragVector(CGLDrawFrame* frame, const CPoint& start, const CPoint& current, bool active,
                                       bool moved) {
    if (!frame || !active || !moved)
        return Vector3D(0.0f, 0.0f, 0.0f, 1.0f);
    const Position3D a = WorldAt(frame, start);
    const Position3D b = WorldAt(frame, current);
    return Vector3D(b.X() - a.X(), b.Y() - a.Y(), 0.0f, 1.0f);
}

double CGLManipulator::GetDragRotation(CGLDrawFrame* frame, const Position3D& centre, const CPoint& start,
                                       const CPoint& current, bool active, bool moved, Vector3D& axis) {
    axis = Vector3D(0.0f, 0.0f, 1.0f, 0.0f);
    if (!frame || !active || !moved)
        return 0.0;
    const Position3D s = WorldAt(frame, start);
    const Position3D c = WorldAt(frame, current);
    const Vector3D a(s.X() - centre.X(), s.Y() - centre.Y(), 0.0f, 0.0f);
    const Vector3D b(c.X() - centre.X(), c.Y() - centre.Y(), 0.0f, 0.0f);
    axis = Cross(a, b);
    return AngleBetween(a, b);
}

// Angle and axis come from different pairs of vectors: the angle is measured from the start of the
// drag, while the sign of the axis follows the latest mouse step.
double CGLManipulator::GetDragRotationFrom(CGLDrawFrame* frame, const Position3D& centre, const CPoint& start,
                                           const CPoint& current, const CPoint& previous, bool active, bool moved,
                                           Vector3D& axis) {
    axis = Vector3D(0.0f, 0.0f, 1.0f, 0.0f);
    if (!frame || !active || !moved)
        return 0.0;
    const Position3D s = WorldAt(frame, start);
    const Position3D c = WorldAt(frame, current);
    const Position3D p = WorldAt(frame, previous);
    const Vector3D a(s.X() - centre.X(), s.Y() - centre.Y(), 0.0f, 0.0f);
    const Vector3D b(c.X() - centre.X(), c.Y() - centre.Y(), 0.0f, 0.0f);
    const Vector3D before(p.X() - centre.X(), p.Y() - centre.Y(), 0.0f, 0.0f);
    axis = Cross(before, b);
    return AngleBetween(a, b);
}

void CGLManipulator::SetIdentity(double m[16]) {
    // Multiples of 5 are the diagonal, in row order and column order alike.
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0 : 0.0;
}

// Exact comparison is enough, since it has to spot a matrix left as SetIdentity wrote it.
bool CGLManipulator::IsIdentity(const double m[16]) {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != (i % 5 == 0 ? 1.0 : 0.0))
            return false;
    }
    return true;
}

void CGLManipulator::StoreColumnOrder(const Matrix4D& from, double to[16]) {
    const std::unique_ptr<double[]> columns = from.Datas();
    for (int i = 0; i < 16; ++i)
        to[i] = columns[i];
}
