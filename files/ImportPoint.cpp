/*
 * Does the arithmetic, comparison and angle measurement of contour points. Operator results come
 * from the constructor, so they are marked valid and carry no bulge; Rotated passes the bulge on
 * itself. Comparisons go axis by axis and ignore the bulge. Angle and Rotated both rest on
 * AngleTo.
 */
#include "files/ImportPoint.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kExactTolerance = 1e-20;
constexpr double kBulgeMin = 0.0001;
constexpr double kZeroLength = 1e-6;

}  // namespace

ImportPoint::ImportPoint(double px, double py, double pz, double pbulge)
    : x(px), y(py), z(pz), bulge(pbulge), valid(true) {}

ImportPoint& ImportPoint::operator=(const ImportPoint& other) {
    x = other.x;
    y = other.y;
    z = other.z;
    bulge = other.bulge;
    return *this;
}

bool ImportPoint::operator==(const ImportPoint& other) const {
    return IsNear(other, kExactTolerance);
}

// The tolerance bounds each axis, not the distance: with 1.0, (0, 0) and (1, 1) are near although
// 1.41 apart.
bool ImportPoint::IsNear(const ImportPoint& other, double tolerance) const {
    return std::fabs(x - other.x) <= tolerance && std::fabs(y - other.y) <= tolerance &&
           std::fabs(z - other.z) <= tolerance;
}

ImportPoint ImportPoint::operator+(const ImportPoint& o) const {
    return {x + o.x, y + o.y, z + o.z};
}
ImportPoint ImportPoint::operator-(const ImportPoint& o) const {
    return {x - o.x, y - o.y, z - o.z};
}
ImportPoint ImportPoint::operator-() const {
    return {-x, -y, -z};
}
ImportPoint ImportPoint::operator*(double f) const {
    return {x * f, y * f, z * f};
}
ImportPoint ImportPoint::operator/(double f) const {
    return {x / f, y / f, z / f};
}
double ImportPoint::Dot(const ImportPoint& o) const {
    return x * o.x + y * o.y + z * o.z;
}
double ImportPoint::Magnitude() const {
    return std::sqrt(Dot(*this));
}
double ImportPoint::Distance(const ImportPoint& o) const {
    return (*this - o).Magnitude();
}

bool ImportPoint::HasBulge() const {
    return std::fabs(bulge) >= kBulgeMin;
}

// Measured in the plane: a z of its own would tilt the angle (exact for flat drawings either way).
double ImportPoint::Angle() const {
    return ImportPoint(x, y, 0.0).AngleTo(ImportPoint(1.0, 0.0, 0.0));
}

// The arc cosine gives 0 to pi, and a negative y picks the other half turn. For (0, -2) against +X
// the ratio is 0, the arc cosine pi/2 and the result 3 pi/2.
double ImportPoint::AngleTo(const ImportPoint& direction) const {
    const double m = Magnitude();
    // Written as a negation so that a NaN length also returns 0.
    if (!(m > kZeroLength))
        return 0.0;
    const double ratio = Dot(direction) / m;
    double angle = 0.0;
    // Rounding can push the ratio just past 1 or -1, where acos would give NaN.
    if (ratio < 1.0)
        angle = std::acos(std::max(-1.0, ratio));
    if (y < 0.0)
        angle = kImportTwoPi - angle;
    return angle;
}

// Turns in polar form, using the length in the plane: (0, 2) has angle pi/2, so a quarter turn
// takes it to (-2, 0).
ImportPoint ImportPoint::Rotated(double angle) const {
    const double m = std::hypot(x, y);
    const double b = Angle();
    ImportPoint r(m * std::cos(b + angle), m * std::sin(b + angle), z, bulge);
    return r;
}

bool ImportPoint::IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(bulge);
}

void ImportPoint::Set(double px, double py, double pz) {
    x = px;
    y = py;
    z = pz;
}
