#pragma once

#include "geometry/Position3D.h"

class Matrix4D;

// A direction or displacement: four floats, w = 0 for a vector.
// The transforms that take a centre or a mirror line treat the vector as a position.
class Vector3D {
public:
    Vector3D() = default;
    Vector3D(float x, float y, float z, float w);
    explicit Vector3D(const Position3D& p);
    // b - a
    Vector3D(const Position3D& a, const Position3D& b);

    float X() const { return x; }
    float Y() const { return y; }
    float Z() const { return z; }
    float W() const { return w; }
    void setX(float v) { x = v; }
    void setY(float v) { y = v; }
    void setZ(float v) { z = v; }
    void setW(float v) { w = v; }

    static float dotProduct(const Vector3D& a, const Vector3D& b);
    static Vector3D crossProduct(const Vector3D& a, const Vector3D& b);
    static bool IsParallel(const Vector3D& a, const Vector3D& b);
    static bool IsOrthogonal(const Vector3D& a, const Vector3D& b);

    float length() const;
    void normalize();
    Vector3D normalized() const;

    // Direction in the XY plane, in [0, 2pi].
    double Angle() const;
    // Direction from this (as a point) to v.
    double angleTo(const Vector3D& v) const;
    // Angle between this and v; v is taken as a unit vector.
    double AngleTo(const Vector3D& v) const;

    Vector3D Translate(const Vector3D& v);
    Vector3D Translate(const Matrix4D& m) const;
    Vector3D Rotate(double angle);
    Vector3D Rotate(const Position3D& c, double angle);
    Vector3D Scale(double sx, double sy, double sz);
    Vector3D Scale(const Position3D& f);
    Vector3D Scale(const Position3D& c, double sx, double sy, double sz);
    Vector3D Scale(const Position3D& c, const Position3D& f);
    Vector3D Mirror(const Position3D& p1, const Position3D& p2);

private:
    Position3D asPoint() const { return Position3D(x, y, z, w); }
    void takeXYZ(const Position3D& p);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

Vector3D operator*(const Vector3D& v, float s);
Vector3D operator*(float s, const Vector3D& v);
Vector3D operator-(const Vector3D& a, const Vector3D& b);
Vector3D operator/(const Vector3D& v, float s);
