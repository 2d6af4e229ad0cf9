/*
 * Does the arithmetic of directions and displacements: products, lengths, angles and transforms.
 * Plain rotation and scaling work on the components here, while the versions with a centre or a
 * mirror line copy the coordinates into a Position3D, let it do the work and take x, y and z back.
 * Position3D in turn hands its offsets to the plain versions, so the two classes lean on each
 * other without looping. Angle is the base of the rotation and of angleTo.
 */
#include "geometry/Vector3D.h"

#include <cmath>
#include <numbers>

#include "geometry/Matrix4D.h"

Vector3D::Vector3D(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

Vector3D::Vector3D(const Position3D& p) : x(p.X()), y(p.Y()), z(p.Z()), w(0.0f) {}

Vector3D::Vector3D(const Position3D& a, const Position3D& b) : Vector3D(b - a) {}

float Vector3D::dotProduct(const Vector3D& a, const Vector3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3D Vector3D::crossProduct(const Vector3D& a, const Vector3D& b) {
    return Vector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

// The cross product's length is |a| |b| sin of the angle, so the limit depends on the lengths as
// well as on the direction. A zero vector counts as parallel, and in IsOrthogonal as orthogonal,
// to any finite vector.
bool Vector3D::IsParallel(const Vector3D& a, const Vector3D& b) {
    return crossProduct(a, b).length() <= 1e-6f;
}

bool Vector3D::IsOrthogonal(const Vector3D& a, const Vector3D& b) {
    return std::fabs(dotProduct(a, b)) <= 1e-6f;
}

float Vector3D::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void Vector3D::normalize() {
    const double s = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
    // s is the squared length, so vectors shorter than about 0.003 keep their value here, while
    // normalized() returns the zero vector for them.
    if (std::fabs(s - 1.0) <= 1e-5 || std::fabs(s) <= 1e-5)
        return;
    const double l = std::sqrt(s);
    x = static_cast<float>(x / l);
    y = static_cast<float>(y / l);
    z = static_cast<float>(z / l);
}

Vector3D Vector3D::normalized() const {
    const double s = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
    if (std::fabs(s - 1.0) <= 1e-5)
        return *this;
    if (std::fabs(s) <= 1e-5)
        return Vector3D();
    const float l = static_cast<float>(std::sqrt(s));
    return Vector3D(x / l, y / l, z / l, 0.0f);
}

double Vector3D::Angle() const {
    const float len = length();
    if (len <= 1e-6f)
        return 0.0;
    const double c = static_cast<double>(x * 1.0f + y * 0.0f + z * 0.0f) / len;
    double a = 0.0;
    // Rounding can push c slightly past 1 or -1, where acos has no result; those cases are settled
    // as 0 and pi.
    if (c < 1.0)
        a = c <= -1.0 ? std::numbers::pi : std::acos(c);
    // acos covers only the upper half turn, so the sign of y picks the lower one: (0, -2) gives c
    // = 0, a = pi/2 and the result 3pi/2. A tiny negative y with c rounded to 1 gives 2pi itself.
    return y < 0.0f ? 2.0 * std::numbers::pi - a : a;
}

double Vector3D::angleTo(const Vector3D& v) const {
    return Vector3D(v.x - x, v.y - y, v.z - z, 0.0f).Angle();
}

// The result carries no sign, so it does not tell to which side v lies.
double Vector3D::AngleTo(const Vector3D& v) const {
    const float len = length();
    if (len <= 1e-6f)
        return 0.0;
    const double c = dotProduct(*this, v) / static_cast<double>(len);
    return c >= 1.0 ? 0.0 : std::acos(c);
}

Vector3D Vector3D::Translate(const Vector3D& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

Vector3D Vector3D::Translate(const Matrix4D& m) const {
    // With w = 1 the matrix's translation terms m[12] to m[14] act on the vector too, as they do
    // on a point.
    const Position3D p = Position3D(x, y, z, 1.0f) * m;
    return Vector3D(p.X(), p.Y(), p.Z(), 0.0f);
}

Vector3D Vector3D::Rotate(double angle) {
    // Length and angle must both be read before x is overwritten, since each is computed from the
    // current components.
    const float r = length();
    const double theta = Angle() + angle;
    x = static_cast<float>(std::cos(theta) * r);
    y = static_cast<float>(std::sin(theta) * r);
    return *this;
}

void Vector3D::takeXYZ(const Position3D& p) {
    x = p.X();
    y = p.Y();
    z = p.Z();
}

Vector3D Vector3D::Rotate(const Position3D& c, double angle) {
    Position3D p(x, y, z, 1.0f);
    p.Rotate(c, angle);
    takeXYZ(p);
    w = 0.0f;
    return *this;
}

Vector3D Vector3D::Scale(double sx, double sy, double sz) {
    x = static_cast<float>(x * sx);
    y = static_cast<float>(y * sy);
    z = static_cast<float>(z * sz);
    return *this;
}

Vector3D Vector3D::Scale(const Position3D& f) {
    // This changes the vector itself but leaves its w alone; only the returned copy is sure to
    // have w = 0.
    Scale(f.X(), f.Y(), f.Z());
    return Vector3D(x, y, z, 0.0f);
}

Vector3D Vector3D::Scale(const Position3D& c, double sx, double sy, double sz) {
    Position3D p(x, y, z, 1.0f);
    p.Scale(c, sx, sy, sz);
    takeXYZ(p);
    w = 0.0f;
    return *this;
}

Vector3D Vector3D::Scale(const Position3D& c, const Position3D& f) {
    return Scale(c, f.X(), f.Y(), f.Z());
}

Vector3D Vector3D::Mirror(const Position3D& p1, const Position3D& p2) {
    Position3D p = asPoint();
    p.Mirror(p1, p2);
    takeXYZ(p);
    return Vector3D(x, y, z, 0.0f);
}

Vector3D operator*(const Vector3D& v, float s) {
    return Vector3D(v.X() * s, v.Y() * s, v.Z() * s, 0.0f);
}

Vector3D operator*(float s, const Vector3D& v) {
    return Vector3D(s * v.X(), s * v.Y(), s * v.Z(), 0.0f);
}

Vector3D operator-(const Vector3D& a, const Vector3D& b) {
    return Vector3D(a.X() - b.X(), a.Y() - b.Y(), a.Z() - b.Z(), 0.0f);
}

Vector3D operator/(const Vector3D& v, float s) {
    return Vector3D(v.X() / s, v.Y() / s, v.Z() / s, 0.0f);
}
