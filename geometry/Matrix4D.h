#pragma once

#include <memory>

#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"

// 4 by 4 matrix of doubles, row-major: value 4*r + c is row r, column c.
// The kind is a hint: only "identity" is read, to skip work in products.
class Matrix4D {
public:
    enum Kind : int {
        KindIdentity = 1,
        KindGeneral = 2,
        KindTranslation = 4,
        KindRotation = 16,
    };

    Matrix4D();
    explicit Matrix4D(const double* a);
    explicit Matrix4D(const float* a);
    // A copy is always marked general; assignment keeps the source's kind.
    Matrix4D(const Matrix4D& o);
    Matrix4D& operator=(const Matrix4D& o);
    // Columns a, b, c, d with all four components each.
    Matrix4D(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Position3D& d);

    void setToIndentity();
    // Translation in m3, m7, m11 (matches the column-vector product).
    static Matrix4D getTranslateMatrix(float tx, float ty, float tz);
    static Matrix4D getTranslateMatrix(const Vector3D& t);
    // Angle in degrees; counter-clockwise about the axis under the column-vector product.
    static Matrix4D getRotateMatrix(float angle, float x, float y, float z);
    static Matrix4D getRotateMatrix(float angle, const Vector3D& axis);
    // Sets this matrix to the rotation of three angles in radians.
    void Eular2Matrix(double a, double b, double c);
    static Matrix4D _Global2LocalCoord_RotateMat(const Matrix4D& m, const Position3D& p);

    bool isIdenticalMatrix() const { return kind == KindIdentity; }
    int getKind() const { return kind; }
    double operator[](int i) const { return m[i]; }

    Matrix4D MatrixTransposed() const;
    Vector3D column(int i) const;
    Vector3D row(int i) const;
    void setColumn(int i, const Vector3D& v);
    void setRow(int i, const Vector3D& v);
    // Column-major copy (the transpose), as OpenGL takes it.
    std::unique_ptr<double[]> Datas() const;
    // Copy in storage order.
    std::unique_ptr<double[]> Datas0() const;

    bool operator==(const Matrix4D& o) const;
    bool operator!=(const Matrix4D& o) const { return !(*this == o); }

    Matrix4D& operator+=(const Matrix4D& o);
    Matrix4D& operator-=(const Matrix4D& o);
    Matrix4D& operator*=(float s);
    Matrix4D& operator/=(float s);
    Matrix4D& operator*=(const Matrix4D& o);
    // Column-vector product: the point's own w takes part, no division.
    Position3D operator*(const Position3D& p) const;

private:
    friend Matrix4D operator*(const Matrix4D& a, const Matrix4D& b);
    // Results are returned as prvalues built here, so no copy resets their kind.
    Matrix4D(const double* a, int kind);
    static Matrix4D rotationFromHalfAngle(float half, const Vector3D& axis);
    void markIdentityIfExact();

    double m[16];
    int kind;
};

Matrix4D operator*(const Matrix4D& a, const Matrix4D& b);
// Rotation part only.
Vector3D operator*(const Matrix4D& m, const Vector3D& v);
