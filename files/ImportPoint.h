#pragma once

// One point of an imported contour, in millimetres (or the DXF file's units before
// placement). The bulge belongs to the segment that starts here.
class ImportPoint {
public:
    ImportPoint() = default;
    ImportPoint(double px, double py, double pz, double pbulge = 0.0);
    ImportPoint(const ImportPoint& other) = default;
    // Copies coordinates and bulge; the target keeps its own validity.
    ImportPoint& operator=(const ImportPoint& other);

    // Within 1e-20 per axis.
    bool operator==(const ImportPoint& other) const;
    bool operator!=(const ImportPoint& other) const { return !(*this == other); }
    bool IsNear(const ImportPoint& other, double tolerance) const;

    ImportPoint operator+(const ImportPoint& o) const;
    ImportPoint operator-(const ImportPoint& o) const;
    ImportPoint operator-() const;
    ImportPoint operator*(double f) const;
    ImportPoint operator/(double f) const;
    double Dot(const ImportPoint& o) const;
    double Magnitude() const;
    double Distance(const ImportPoint& o) const;

    bool HasBulge() const;
    // Angle in [0, 2 pi) against +X, or against the given unit direction.
    double Angle() const;
    double AngleTo(const ImportPoint& direction) const;
    // Rotated about the origin; z and bulge stay.
    ImportPoint Rotated(double angle) const;
    bool IsFinite() const;

    void SetX(double value) { x = value; }
    void SetZ(double value) { z = value; }
    void Set(double px, double py, double pz);

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double bulge = 0.0;
    bool valid = false;
};

// The file formats' value of 2 pi, kept as the angle arithmetic uses it.
inline constexpr double kImportTwoPi = 6.28318530717958;
inline constexpr double kImportPi = 3.14159265358979;
