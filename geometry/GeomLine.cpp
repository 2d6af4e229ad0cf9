/*
 * Keeps a segment's ends twice, as two positions and as the two points of the inherited list. The
 * transforms here move the positions and then call the base version, which moves the list and
 * rebuilds the box; leaving out either half would let the two drift apart.
 */
#include "geometry/GeomLine.h"

GeomLine::GeomLine(const Position3D& start, const Position3D& end) : m_start(start), m_end(end) {
    m_type = GeomTypeLine;
    m_points = {start.X(), start.Y(), start.Z(), end.X(), end.Y(), end.Z()};
    setRect();
}

std::unique_ptr<GeomCurve> GeomLine::Copy() const {
    return std::make_unique<GeomLine>(m_start, m_end);
}

void GeomLine::Translate(const Vector3D& v) {
    m_start.Translate(v);
    m_end.Translate(v);
    GeomCurve::Translate(v);
}

void GeomLine::Rotate(const Position3D& c, double angle) {
    m_start.Rotate(c, angle);
    m_end.Rotate(c, angle);
    GeomCurve::Rotate(c, angle);
}

void GeomLine::Rotate(double angle) {
    m_start.Rotate(angle);
    m_end.Rotate(angle);
    GeomCurve::Rotate(angle);
}

void GeomLine::Scale(const Position3D& c, const Position3D& f) {
    m_start.Scale(c, f);
    m_end.Scale(c, f);
    GeomCurve::Scale(c, f);
}

void GeomLine::Scale(const Position3D& f) {
    m_start.Scale(f);
    m_end.Scale(f);
    GeomCurve::Scale(f);
}

void GeomLine::Mirror(const Position3D& p1, const Position3D& p2) {
    m_start.Mirror(p1, p2);
    m_end.Mirror(p1, p2);
    // The base also reverses the list, so it now begins with the mirrored m_end.
    GeomCurve::Mirror(p1, p2);
}
