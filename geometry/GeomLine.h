#pragma once

#include "geometry/GeomCurve.h"

// A segment. Its start and end fields follow every transform except the matrix
// one, which the base applies to the point list alone.
class GeomLine : public GeomCurve {
public:
    GeomLine(const Position3D& start, const Position3D& end);

    std::unique_ptr<GeomCurve> Copy() const override;
    void Translate(const Vector3D& v) override;
    using GeomCurve::Translate;
    void Rotate(const Position3D& c, double angle) override;
    void Rotate(double angle) override;
    void Scale(const Position3D& c, const Position3D& f) override;
    void Scale(const Position3D& f) override;
    void Mirror(const Position3D& p1, const Position3D& p2) override;

    const Position3D& GetLineStart() const { return m_start; }
    const Position3D& GetLineEnd() const { return m_end; }

private:
    Position3D m_start;
    Position3D m_end;
};
