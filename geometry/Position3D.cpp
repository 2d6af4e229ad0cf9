/*
 * Does the arithmetic of points: distances, comparisons, and moving, turning, scaling and
 * mirroring. Subtracting two points gives a Vector3D with w = 0, and adding a vector to a point
 * gives a point with w = 1. The transforms about a centre rest on this: they take the offset from
 * the centre, change it as a vector and add it back. Rotation and mirroring go through a polar
 * angle in the XY plane. Matrices are applied in operator*, which the other matrix operations
 * call.
 */
#include "geometry/Position3D.h"

#include <algorithm>
#include <cmath>

#include "geometry/Matrix4D.h"
#include "geometry/Vector3D.h"

Position3D::Position3D(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

void Position3D::setPolar(double r, double angle) {
    x = static_cast<float>(std::cos(angle) * r);
    y = static_cast<float>(std::sin(angle) * r);
    z = 0.0f;
}

void Position3D::getfv(float* out) const {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

double Position3D::distanceTo(const Position3D& p) const {
    const float dx = p.x - x;
    const float dy = p.y - y;
    const float dz = p.z - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Between coordinates of 16 or more, neighbouring floats are already farther apart than kTol, so
// there the test amounts to exact equality.
bool Position3D::isEqual(const Position3D& p) const {
    constexpr double kTol = 1e-6;
    return std::fabs(static_cast<double>(x - p.x)) <= kTol && std::fabs(static_cast<double>(y - p.y)) <= kTol &&
           std::fabs(static_cast<double>(z - p.z)) <= kTol;
}

bool Position3D::isInRect(const Position3D& a, const Position3D& b) const {
    return std::min(a.x, b.x) <= x && x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= y && y <= std::max(a.y, b.y);
}

// Works per component, so the result can be neither of the two points: (1, 5) with (3, 2) becomes
// (1, 2).
Position3D Position3D::minP(const Position3D& p) {
    x = std::min(x, p.x);
    y = std::min(y, p.y);
    z = std::min(z, p.z);
    return *this;
}

Position3D Position3D::maxP(const Position3D& p) {
    x = std::max(x, p.x);
    y = std::max(y, p.y);
    z = std::max(z, p.z);
    return *this;
}

double Position3D::PointLineDistance(const Position3D& a, const Position3D& b) const {
    const Vector3D d = b - a;
    const float q = Vector3D::dotProduct(d, d);
    float t = 0.0f;
    // When a and b coincide there is no direction to project on; t stays 0 and the result is the
    // distance to a.
    if (q > 1e-16f || q < -1e-16f)
        t = Vector3D::dotProduct(*this - a, d) / q;
    // t is not limited to 0..1, so the line runs on past a and b. For a = (0, 0), b = (4, 0) and
    // the point (1, 3), q is 16, t is 4 / 16 = 0.25, the foot is (1, 0) and the distance 3.
    const Position3D foot = a + d * t;
    return (foot - *this).length();
}

// Unlike the overload for a vector, this leaves the point as it is; the moved point is only in the
// return value.
Position3D Position3D::Translate(const Matrix4D& m) const {
    return *this * m;
}

Position3D Position3D::Translate(const Vector3D& v) {
    x += v.X();
    y += v.Y();
    z += v.Z();
    return *this;
}

Position3D Position3D::Rotate(double angle) {
    const Vector3D radius(x, y, z, 0.0f);
    const float r = radius.length();
    const double theta = radius.Angle() + angle;
    x = static_cast<float>(std::cos(theta) * r);
    y = static_cast<float>(std::sin(theta) * r);
    return *this;
}

Position3D Position3D::Rotate(const Position3D& c, double angle) {
    Vector3D offset = *this - c;
    offset.Rotate(angle);
    *this = c + offset;
    return *this;
}

Position3D Position3D::Scale(double sx, double sy, double sz) {
    x = static_cast<float>(x * sx);
    y = static_cast<float>(y * sy);
    z = static_cast<float>(z * sz);
    return *this;
}

Position3D Position3D::Scale(const Position3D& f) {
    return Scale(f.x, f.y, f.z);
}

Position3D Position3D::Scale(const Position3D& c, double sx, double sy, double sz) {
    Vector3D offset = *this - c;
    // With c = (1, 1) and factors of 2, the point (3, 1) has the offset (2, 0), which grows to (4,
    // 0) and lands on (5, 1); c itself stays put.
    offset.Scale(sx, sy, sz);
    *this = c + offset;
    return *this;
}

Position3D Position3D::Scale(const Position3D& c, const Position3D& f) {
    return Scale(c, f.x, f.y, f.z);
}

Position3D Position3D::Mirror(const Position3D& p1, const Position3D& p2) {
    const double d1 = p1.distanceTo(*this);
    const double d2 = p2.distanceTo(*this);
    // A point on p1 or p2 lies on the mirror line and is its own image; on p1 it would also have
    // no direction to measure.
    if (d1 < 1e-6 || d2 < 1e-6)
        return *this;
    const double alpha = (*this - p1).Angle();
    const double beta = (p2 - p1).Angle();
    // This is 2 * beta - alpha, the direction reflected about the line. For p1 = (0, 0), p2 = (1,
    // 0) and the point (1, 1), alpha is pi/4 and beta 0, so gamma is -pi/4 and the image (1, -1).
    const double gamma = (beta - alpha) * 2.0 + alpha;
    x = static_cast<float>(p1.x + std::cos(gamma) * d1);
    y = static_cast<float>(p1.y + std::sin(gamma) * d1);
    z = p1.z;
    return *this;
}

Position3D Position3D::operator+=(const Position3D& p) {
    x += p.x;
    y += p.y;
    z += p.z;
    return *this;
}

Position3D Position3D::operator+=(const Vector3D& v) {
    return Translate(v);
}

Position3D Position3D::operator-=(const Vector3D& v) {
    x -= v.X();
    y -= v.Y();
    z -= v.Z();
    return *this;
}

Position3D Position3D::operator+(const Position3D& p) const {
    return Position3D(x + p.x, y + p.y, z + p.z, 1.0f);
}

Position3D Position3D::operator+(const Vector3D& v) const {
    return Position3D(x + v.X(), y + v.Y(), z + v.Z(), 1.0f);
}

Position3D Position3D::operator-(const Vector3D& v) const {
    return Position3D(x - v.X(), y - v.Y(), z - v.Z(), 1.0f);
}

Vector3D Position3D::operator-(const Position3D& p) const {
    return Vector3D(x - p.x, y - p.y, z - p.z, 0.0f);
}

Position3D Position3D::operator*(const Matrix4D& m) const {
    const double px = x, py = y, pz = z;
    const float wSum = static_cast<float>(px * m[3] + py * m[7] + pz * m[11] + m[15]);
    const float xSum = static_cast<float>(px * m[0] + py * m[4] + pz * m[8] + m[12]);
    const float ySum = static_cast<float>(px * m[1] + py * m[5] + pz * m[9] + m[13]);
    const float zSum = static_cast<float>(px * m[2] + py * m[6] + pz * m[10] + m[14]);
    return Position3D(xSum / wSum, ySum / wSum, zSum / wSum, 1.0f);
}

Position3D Position3D::operator*=(const Matrix4D& m) {
    const Position3D product = *this * m;
    // Copied by component so that w keeps its value; assigning the whole product would set it to
    // 1.
    x = product.x;
    y = product.y;
    z = product.z;
    return *this;
}
