#pragma once

class Vector3D;
class Matrix4D;

// A point of the drawing model: four floats, w = 1 for a point.
// In-place operations change the point and return a copy of it.
class Position3D {
public:
    Position3D() = default;
    Position3D(float x, float y, float z, float w);

    float X() const { return x; }
    float Y() const { return y; }
    float Z() const { return z; }
    float W() const { return w; }
    void setX(float v) { x = v; }
    void setY(float v) { y = v; }
    void setZ(float v) { z = v; }
    void setW(float v) { w = v; }

    void setPolar(double r, double angle);
    void getfv(float* out) const;

    double distanceTo(const Position3D& p) const;
    // x, y and z each within 1e-6; w is ignored.
    bool isEqual(const Position3D& p) const;
    // Inclusive, corners in either order, XY plane only.
    bool isInRect(const Position3D& a, const Position3D& b) const;
    Position3D minP(const Position3D& p);
    Position3D maxP(const Position3D& p);
    double PointLineDistance(const Position3D& a, const Position3D& b) const;

    Position3D Translate(const Matrix4D& m) const;
    Position3D Translate(const Vector3D& v);
    Position3D Rotate(double angle);
    Position3D Rotate(const Position3D& c, double angle);
    Position3D Scale(double sx, double sy, double sz);
    Position3D Scale(const Position3D& f);
    Position3D Scale(const Position3D& c, double sx, double sy, double sz);
    Position3D Scale(const Position3D& c, const Position3D& f);
    Position3D Mirror(const Position3D& p1, const Position3D& p2);

    Position3D operator+=(const Position3D& p);
    Position3D operator+=(const Vector3D& v);
    Position3D operator-=(const Vector3D& v);
    Position3D operator+(const Position3D& p) const;
    Position3D operator+(const Vector3D& v) const;
    Position3D operator-(const Vector3D& v) const;
    Vector3D operator-(const Position3D& p) const;

    // Row vector (x, y, z, 1) times m, divided by the resulting w.
    Position3D operator*(const Matrix4D& m) const;
    Position3D operator*=(const Matrix4D& m);

private:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};
