#pragma once

#include "geometry/GeomCurve.h"

// A circle, ellipse or elliptic arc, sampled into the point list from its parameters.
// Angles are radians except in the circle-arc constructor, which takes degrees.
class GeomEllipse : public GeomCurve {
public:
    GeomEllipse();
    GeomEllipse(const Position3D& c, double r);
    GeomEllipse(const Position3D& c, double r, double startDeg, double endDeg, bool reverse);
    GeomEllipse(const Position3D& c, const Vector3D& axis, double ratio, double start, double end);
    GeomEllipse(const Position3D& c, const Vector3D& axis, double ratio);
    GeomEllipse(const GeomEllipse&) = default;
    // Takes the arc's parameters and points, not the type, closed flag or further lists.
    GeomEllipse& operator=(const GeomEllipse& o);

    // Replaces the points by a sampling of the arc with chords of about step.
    void Create(double step);

    std::unique_ptr<GeomCurve> Copy() const override;
    void Translate(const Vector3D& v) override;
    // The points move; centre and axis stay.
    void Translate(const Matrix4D& m) override;
    void Rotate(const Position3D& c, double angle) override;
    void Rotate(double angle) override;
    void Scale(const Position3D& c, const Position3D& f) override;
    void Scale(const Position3D& f) override;
    void Mirror(const Position3D& p1, const Position3D& p2) override;

    const Position3D& GetCenter() const { return m_center; }
    const Vector3D& GetMajorAxis() const { return m_majorAxis; }
    double GetRatio() const { return m_ratio; }
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }
    bool IsReverse() const { return m_reverse; }

private:
    void initialise();

    Position3D m_center;
    Vector3D m_majorAxis;  // length a, direction the ellipse's rotation
    double m_ratio = 1.0;  // b = a * ratio
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
    bool m_reverse = false;  // true: clockwise from start to end
};
