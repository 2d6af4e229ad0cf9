/*
 * Builds, edits and multiplies 4 by 4 matrices of doubles. Translations and rotations are filled
 * in a local array and handed to the private constructor with their kind, while the public array
 * constructors work the kind out from the values. setRow, setColumn and the scalar operators mark
 * the matrix general, since an identity mark left on changed values would make products skip it.
 * Products test the mark and not the values, so an identity marked general only costs the full
 * multiplication.
 */
#include "geometry/Matrix4D.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A bad index prints to stdout and the caller returns: column and row give a default Vector3D,
// setColumn and setRow leave the matrix as it is.
bool validIndex(int i) {
    if (i >= 0 && i <= 3)
        return true;
    std::fputs("Wrong Index!", stdout);
    return false;
}

}  // namespace

Matrix4D::Matrix4D() : kind(KindIdentity) {
    for (int i = 0; i < 16; ++i)
        m[i] = kIdentity[i];
}

Matrix4D::Matrix4D(const double* a) {
    for (int i = 0; i < 16; ++i)
        m[i] = a[i];
    markIdentityIfExact();
}

// The kind is taken as given, so KindIdentity belongs only with exact identity values.
Matrix4D::Matrix4D(const double* a, int kind) : kind(kind) {
    for (int i = 0; i < 16; ++i)
        m[i] = a[i];
}

Matrix4D::Matrix4D(const float* a) {
    for (int i = 0; i < 16; ++i)
        m[i] = a[i];
    markIdentityIfExact();
}

Matrix4D::Matrix4D(const Matrix4D& o) : kind(KindGeneral) {
    for (int i = 0; i < 16; ++i)
        m[i] = o.m[i];
}

Matrix4D& Matrix4D::operator=(const Matrix4D& o) {
    for (int i = 0; i < 16; ++i)
        m[i] = o.m[i];
    kind = o.kind;
    return *this;
}

// The w of a, b and c lands in the bottom row and that of d in m[15]; an affine matrix needs 0, 0,
// 0 and 1 there.
Matrix4D::Matrix4D(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Position3D& d) : kind(KindGeneral) {
    const float cols[4][4] = {{a.X(), a.Y(), a.Z(), a.W()},
                              {b.X(), b.Y(), b.Z(), b.W()},
                              {c.X(), c.Y(), c.Z(), c.W()},
                              {d.X(), d.Y(), d.Z(), d.W()}};
    for (int col = 0; col < 4; ++col)
        for (int r = 0; r < 4; ++r)
            m[4 * r + col] = cols[col][r];
}

// The comparison is exact: -0.0 still counts as 0, but 1e-17 in place of a zero, or a NaN, makes
// the matrix general.
void Matrix4D::markIdentityIfExact() {
    kind = KindIdentity;
    for (int i = 0; i < 16; ++i)
        if (m[i] != kIdentity[i])
            kind = KindGeneral;
}

void Matrix4D::setToIndentity() {
    for (int i = 0; i < 16; ++i)
        m[i] = kIdentity[i];
    kind = KindIdentity;
}

Matrix4D Matrix4D::getTranslateMatrix(float tx, float ty, float tz) {
    double v[16];
    for (int i = 0; i < 16; ++i)
        v[i] = kIdentity[i];
    v[3] = tx;
    v[7] = ty;
    v[11] = tz;
    return Matrix4D(v, KindTranslation);
}

Matrix4D Matrix4D::getTranslateMatrix(const Vector3D& t) {
    return getTranslateMatrix(t.X(), t.Y(), t.Z());
}

// Rotation from a unit quaternion built of half the angle (radians) and a unit axis.
Matrix4D Matrix4D::rotationFromHalfAngle(float half, const Vector3D& axis) {
    const float c = std::cos(half);
    const float s = std::sin(half);
    const double qx = axis.X() * s;
    const double qy = axis.Y() * s;
    const double qz = axis.Z() * s;
    const double qw = c;
    // For 90 degrees about z, qz and qw are both 0.7071, so v[1] is -1 and v[4] is 1: (1, 0, 0)
    // turns into (0, 1, 0).
    const double v[16] = {
        1 - 2 * (qy * qy + qz * qz),
        2 * (qx * qy - qw * qz),
        2 * (qx * qz + qw * qy),
        0,
        2 * (qx * qy + qw * qz),
        1 - 2 * (qx * qx + qz * qz),
        2 * (qy * qz - qw * qx),
        0,
        2 * (qx * qz - qw * qy),
        2 * (qy * qz + qw * qx),
        1 - 2 * (qx * qx + qy * qy),
        0,
        0,
        0,
        0,
        1,
    };
    return Matrix4D(v, KindRotation);
}

namespace {

float halfAngleRadians(float degrees) {
    return static_cast<float>(static_cast<double>(degrees * 0.5f) * std::numbers::pi / 180.0);
}

}  // namespace

Matrix4D Matrix4D::getRotateMatrix(float angle, float x, float y, float z) {
    Vector3D axis(x, y, z, 0.0f);
    // rotationFromHalfAngle needs a unit axis; any other length scales the quaternion terms and
    // the result is no longer a rotation.
    axis.normalize();
    return rotationFromHalfAngle(halfAngleRadians(angle), axis);
}

Matrix4D Matrix4D::getRotateMatrix(float angle, const Vector3D& axis) {
    return rotationFromHalfAngle(halfAngleRadians(angle), axis.normalized());
}

// The signs are the transpose of those in getRotateMatrix: with b and c zero, row 1 is (0, cos a,
// sin a), where a turn by a about x there gives (0, cos a, -sin a).
void Matrix4D::Eular2Matrix(double a, double b, double c) {
    const double ca = std::cos(a), sa = std::sin(a);
    const double cb = std::cos(b), sb = std::sin(b);
    const double cc = std::cos(c), sc = std::sin(c);
    const double v[16] = {
        cb * cc,
        ca * sc + sa * sb * cc,
        sa * sc - ca * sb * cc,
        0,
        -(sc * cb),
        ca * cc - sa * sb * sc,
        ca * sb * sc + sa * cc,
        0,
        sb,
        -(sa * cb),
        ca * cb,
        0,
        0,
        0,
        0,
        1,
    };
    for (int i = 0; i < 16; ++i)
        m[i] = v[i];
    kind = KindGeneral;
}

Matrix4D Matrix4D::_Global2LocalCoord_RotateMat(const Matrix4D& m, const Position3D& p) {
    double v[16];
    for (int i = 0; i < 16; ++i)
        v[i] = m.m[i];
    const Position3D q = p * m;
    // The shift that m causes at p goes into the bottom row, not into m[3], m[7] and m[11] as in
    // getTranslateMatrix.
    v[12] = q.X() - p.X();
    v[13] = q.Y() - p.Y();
    v[14] = q.Z() - p.Z();
    return Matrix4D(v, KindGeneral);
}

Matrix4D Matrix4D::MatrixTransposed() const {
    double t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[4 * c + r] = m[4 * r + c];
    // This constructor looks at the values again, so the transpose of an identity is marked
    // identity even when this matrix was marked general.
    return Matrix4D(t);
}

Vector3D Matrix4D::column(int i) const {
    if (!validIndex(i))
        return Vector3D();
    return Vector3D(static_cast<float>(m[i]), static_cast<float>(m[4 + i]), static_cast<float>(m[8 + i]), 0.0f);
}

Vector3D Matrix4D::row(int i) const {
    if (!validIndex(i))
        return Vector3D();
    return Vector3D(static_cast<float>(m[4 * i]), static_cast<float>(m[4 * i + 1]), static_cast<float>(m[4 * i + 2]),
                    0.0f);
}

// The w of v goes into the bottom row. column passes 0 for it, so writing back what column(3)
// returned turns an m[15] of 1 into 0.
void Matrix4D::setColumn(int i, const Vector3D& v) {
    if (!validIndex(i))
        return;
    m[i] = v.X();
    m[4 + i] = v.Y();
    m[8 + i] = v.Z();
    m[12 + i] = v.W();
    kind = KindGeneral;
}

void Matrix4D::setRow(int i, const Vector3D& v) {
    if (!validIndex(i))
        return;
    m[4 * i] = v.X();
    m[4 * i + 1] = v.Y();
    m[4 * i + 2] = v.Z();
    m[4 * i + 3] = v.W();
    kind = KindGeneral;
}

std::unique_ptr<double[]> Matrix4D::Datas() const {
    auto out = std::make_unique<double[]>(16);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * c + r] = m[4 * r + c];
    return out;
}

std::unique_ptr<double[]> Matrix4D::Datas0() const {
    auto out = std::make_unique<double[]>(16);
    for (int i = 0; i < 16; ++i)
        out[i] = m[i];
    return out;
}

bool Matrix4D::operator==(const Matrix4D& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i])
            return false;
    return true;
}

Matrix4D& Matrix4D::operator+=(const Matrix4D& o) {
    for (int i = 0; i < 16; ++i)
        m[i] += o.m[i];
    kind = KindGeneral;
    return *this;
}

Matrix4D& Matrix4D::operator-=(const Matrix4D& o) {
    for (int i = 0; i < 16; ++i)
        m[i] -= o.m[i];
    kind = KindGeneral;
    return *this;
}

Matrix4D& Matrix4D::operator*=(float s) {
    for (int i = 0; i < 16; ++i)
        m[i] *= static_cast<double>(s);
    kind = KindGeneral;
    return *this;
}

Matrix4D& Matrix4D::operator/=(float s) {
    for (int i = 0; i < 16; ++i)
        m[i] /= static_cast<double>(s);
    kind = KindGeneral;
    return *this;
}

Matrix4D& Matrix4D::operator*=(const Matrix4D& o) {
    // An identity on either side needs no arithmetic. The assignment keeps o's kind, whereas the
    // full product comes back general.
    if (kind == KindIdentity)
        *this = o;
    else if (o.kind != KindIdentity)
        *this = *this * o;
    return *this;
}

// Entries are narrowed to float before the sums. The bottom row is left out and the result's w is
// set to 1.
Position3D Matrix4D::operator*(const Position3D& p) const {
    float f[12];
    for (int i = 0; i < 12; ++i)
        f[i] = static_cast<float>(m[i]);
    const float x = p.X(), y = p.Y(), z = p.Z(), w = p.W();
    return Position3D(f[0] * x + f[1] * y + f[2] * z + f[3] * w, f[4] * x + f[5] * y + f[6] * z + f[7] * w,
                      f[8] * x + f[9] * y + f[10] * z + f[11] * w, 1.0f);
}

Matrix4D operator*(const Matrix4D& a, const Matrix4D& b) {
    double r[16];
    if (a.isIdenticalMatrix()) {
        for (int i = 0; i < 16; ++i)
            r[i] = b[i];
    } else if (b.isIdenticalMatrix()) {
        for (int i = 0; i < 16; ++i)
            r[i] = a[i];
    } else {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k)
                    sum += a[4 * i + k] * b[4 * k + j];
                r[4 * i + j] = sum;
            }
    }
    // A product is always marked general, even when its values are the identity.
    return Matrix4D(r, Matrix4D::KindGeneral);
}

// m[3], m[7] and m[11] are left out, so a translation does not change a direction.
Vector3D operator*(const Matrix4D& m, const Vector3D& v) {
    float f[11];
    for (int i = 0; i < 11; ++i)
        f[i] = static_cast<float>(m[i]);
    const float x = v.X(), y = v.Y(), z = v.Z();
    return Vector3D(f[0] * x + f[1] * y + f[2] * z, f[4] * x + f[5] * y + f[6] * z, f[8] * x + f[9] * y + f[10] * z,
                    0.0f);
}
