#pragma once

#include <vector>

#include "geometry/Matrix4D.h"
#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"

// Axis-aligned box given by two corners. The boxes the kernel computes have the
// minimum first; transforms move the corners without reordering them, so most
// queries take the per-axis minimum and maximum of the two.
class BoundBox {
public:
    BoundBox() = default;
    BoundBox(const Position3D& a, const Position3D& b);
    BoundBox(double x1, double y1, double x2, double y2);
    explicit BoundBox(const std::vector<Position3D>& pts);
    // x, y, z triples; a trailing partial triple is ignored.
    explicit BoundBox(const std::vector<float>& xyz);
    BoundBox(const Position3D& a, const Position3D& b, const Position3D& c, const Position3D& d);

    const Position3D& getFirstPt() const { return first; }
    const Position3D& getSecondPt() const { return second; }

    double getMinX() const;
    double getMinY() const;
    double getMinZ() const;
    double getMaxX() const;
    double getMaxY() const;
    double getMaxZ() const;
    float Width() const;
    float Length() const;
    float Height() const;
    // Every extent at most 1e-6.
    bool isEmpty() const;
    // Some extent above 1e10.
    bool isNull() const;
    double getArea() const;
    Position3D getCenterPt() const;
    bool isInRect(const BoundBox& o) const;
    bool isContactsRect(const BoundBox& o) const;
    // Cohen-Sutherland clipping in place; false when nothing is visible.
    bool LineClip(double& x1, double& y1, double& x2, double& y2) const;

    BoundBox operator&(const BoundBox& o) const;
    BoundBox& operator&=(const BoundBox& o);
    BoundBox operator+(const BoundBox& o) const;
    BoundBox& operator+=(const BoundBox& o);

    void Translate(const Vector3D& v);
    void Translate(const Matrix4D& m);
    void Scale(const Position3D& f);
    void Scale(const Position3D& c, const Position3D& f);

private:
    int encode(double x, double y) const;

    Position3D first;
    Position3D second;
};
