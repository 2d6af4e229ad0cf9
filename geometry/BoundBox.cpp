/*
 * Keeps an axis-aligned box as two corners and answers size, overlap, clipping and union questions
 * about it. Size queries and the & and + operators work with corners in either order, while
 * isContactsRect, encode and LineClip read first as the lower corner and second as the upper.
 * Overlap, clipping and area look at X and Y alone, and boxes newly computed by & or + lie at z 0.
 */
#include "geometry/BoundBox.h"

#include <algorithm>

namespace {

constexpr double kEmptyExtent = 1e-6;
constexpr double kNullExtent = 1e10;

float extent(float a, float b) {
    // The subtraction is done in double and rounded to float once, and the larger value comes
    // first, so the result is not negative.
    return static_cast<float>(static_cast<double>(std::max(a, b)) - std::min(a, b));
}

}  // namespace

BoundBox::BoundBox(const Position3D& a, const Position3D& b) : first(a), second(b) {}

BoundBox::BoundBox(double x1, double y1, double x2, double y2)
    : first(static_cast<float>(x1), static_cast<float>(y1), 0.0f, 1.0f),
      second(static_cast<float>(x2), static_cast<float>(y2), 0.0f, 1.0f) {}

BoundBox::BoundBox(const std::vector<Position3D>& pts) {
    if (pts.empty())
        return;
    // Both corners start at the first point, so the box holds real points only and the default
    // corners never widen it. An empty list leaves the default corners.
    first = second = pts[0];
    for (size_t i = 1; i < pts.size(); ++i) {
        first.minP(pts[i]);
        second.maxP(pts[i]);
    }
}

BoundBox::BoundBox(const std::vector<float>& xyz) {
    if (xyz.size() < 3)
        return;
    first = second = Position3D(xyz[0], xyz[1], xyz[2], 1.0f);
    for (size_t i = 3; i + 2 < xyz.size(); i += 3) {
        const Position3D p(xyz[i], xyz[i + 1], xyz[i + 2], 1.0f);
        first.minP(p);
        second.maxP(p);
    }
}

BoundBox::BoundBox(const Position3D& a, const Position3D& b, const Position3D& c, const Position3D& d)
    : BoundBox(std::vector<Position3D>{a, b, c, d}) {}

double BoundBox::getMinX() const {
    return std::min(first.X(), second.X());
}
double BoundBox::getMinY() const {
    return std::min(first.Y(), second.Y());
}
double BoundBox::getMinZ() const {
    return std::min(first.Z(), second.Z());
}
double BoundBox::getMaxX() const {
    return std::max(first.X(), second.X());
}
double BoundBox::getMaxY() const {
    return std::max(first.Y(), second.Y());
}
double BoundBox::getMaxZ() const {
    return std::max(first.Z(), second.Z());
}

float BoundBox::Width() const {
    return extent(first.X(), second.X());
}
float BoundBox::Length() const {
    return extent(first.Y(), second.Y());
}
float BoundBox::Height() const {
    return extent(first.Z(), second.Z());
}

bool BoundBox::isEmpty() const {
    return Width() <= kEmptyExtent && Length() <= kEmptyExtent && Height() <= kEmptyExtent;
}

bool BoundBox::isNull() const {
    return Width() > kNullExtent || Length() > kNullExtent || Height() > kNullExtent;
}

double BoundBox::getArea() const {
    return Width() * Length();
}

Position3D BoundBox::getCenterPt() const {
    // The centre is taken in the plane: corners (2, 0) and (6, 10) give (4, 5), with z set to 0
    // whatever the corners' heights.
    return Position3D((first.X() + second.X()) * 0.5f, (first.Y() + second.Y()) * 0.5f, 0.0f, 1.0f);
}

bool BoundBox::isInRect(const BoundBox& o) const {
    return first.isInRect(o.first, o.second) && second.isInRect(o.first, o.second);
}

bool BoundBox::isContactsRect(const BoundBox& o) const {
    // Touching counts as contact: X ranges 0 to 10 and 10 to 20 give 10 <= 10.
    return std::max(first.X(), o.first.X()) <= std::min(second.X(), o.second.X()) &&
           std::max(first.Y(), o.first.Y()) <= std::min(second.Y(), o.second.Y());
}

int BoundBox::encode(double x, double y) const {
    // One bit per side: 1 left, 2 right, 4 below, 8 above. In a box from 0 to 10, the point (-5,
    // 20) gets 1 + 8 = 9; a point on an edge gets 0.
    int code = 0;
    if (x < first.X())
        code = 1;
    else if (x > second.X())
        code = 2;
    if (y < first.Y())
        code += 4;
    else if (y > second.Y())
        code += 8;
    return code;
}

bool BoundBox::LineClip(double& x1, double& y1, double& x2, double& y2) const {
    const double xmin = first.X(), ymin = first.Y(), xmax = second.X(), ymax = second.Y();
    int c1 = encode(x1, y1);
    int c2 = encode(x2, y2);
    for (;;) {
        if (c1 == 0 && c2 == 0)
            return true;
        // A shared bit means both ends lie beyond the same side, so nothing is visible. Earlier
        // passes may already have moved an end by then, so the coordinates are not the original
        // ones after a false answer.
        if ((c1 & c2) != 0)
            return false;
        const int c = c1 != 0 ? c1 : c2;
        double x = 0.0, y = 0.0;
        if (c & 1) {
            x = xmin;
            // The other end lacks this bit, so the two ends differ in X and the divisor is not
            // zero; the same holds for the other sides. With a box from 0 to 10, the line (-5, 5)
            // to (15, 5) first becomes (0, 5) to (15, 5), then ends at (10, 5).
            y = y1 + (y2 - y1) * (xmin - x1) / (x2 - x1);
        } else if (c & 2) {
            x = xmax;
            y = y1 + (y2 - y1) * (xmax - x1) / (x2 - x1);
        } else if (c & 4) {
            y = ymin;
            x = x1 + (x2 - x1) * (ymin - y1) / (y2 - y1);
        } else {
            y = ymax;
            x = x1 + (x2 - x1) * (ymax - y1) / (y2 - y1);
        }
        if (c == c1) {
            x1 = x;
            y1 = y;
            c1 = encode(x1, y1);
        } else {
            x2 = x;
            y2 = y;
            c2 = encode(x2, y2);
        }
    }
}

BoundBox BoundBox::operator&(const BoundBox& o) const {
    if (isEmpty() || o.isEmpty())
        return BoundBox();
    const double loX = std::max(getMinX(), o.getMinX());
    const double loY = std::max(getMinY(), o.getMinY());
    const double hiX = std::min(getMaxX(), o.getMaxX());
    const double hiY = std::min(getMaxY(), o.getMaxY());
    // A shared edge still gives a box of zero width or height, while boxes meeting in just a
    // corner give the default box.
    if ((hiX > loX && hiY >= loY) || (hiX == loX && hiY > loY))
        return BoundBox(loX, loY, hiX, hiY);
    return BoundBox();
}

BoundBox& BoundBox::operator&=(const BoundBox& o) {
    *this = *this & o;
    return *this;
}

BoundBox BoundBox::operator+(const BoundBox& o) const {
    const bool thisEmpty = isEmpty();
    const bool otherEmpty = o.isEmpty();
    if (thisEmpty && !otherEmpty)
        return o;
    if (!thisEmpty && otherEmpty)
        return *this;
    // A box that is a single point in the plane adds nothing to the union, even when it has height
    // and so is not empty.
    if (o.first.X() == o.second.X() && o.first.Y() == o.second.Y())
        return *this;
    if (first.X() == second.X() && first.Y() == second.Y())
        return o;
    return BoundBox(std::min(getMinX(), o.getMinX()), std::min(getMinY(), o.getMinY()),
                    std::max(getMaxX(), o.getMaxX()), std::max(getMaxY(), o.getMaxY()));
}

BoundBox& BoundBox::operator+=(const BoundBox& o) {
    *this = *this + o;
    return *this;
}

void BoundBox::Translate(const Vector3D& v) {
    first.Translate(v);
    second.Translate(v);
}

void BoundBox::Translate(const Matrix4D& m) {
    first = first * m;
    second = second * m;
}

void BoundBox::Scale(const Position3D& f) {
    first.Scale(f);
    second.Scale(f);
}

void BoundBox::Scale(const Position3D& c, const Position3D& f) {
    first.Scale(c, f);
    second.Scale(c, f);
}
