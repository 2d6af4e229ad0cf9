/*
 * Fills the inherited point list from positions, three floats each and in order; Copy turns the
 * list back into positions and passes them through the constructor.
 */
#include "geometry/GeomPolyLine.h"

GeomPolyLine::GeomPolyLine(const std::vector<Position3D>& pts) {
    m_type = GeomTypePolyLine;
    SetPolyLine(pts);
}

std::unique_ptr<GeomCurve> GeomPolyLine::Copy() const {
    return std::make_unique<GeomPolyLine>(GetPolyLine1());
}

void GeomPolyLine::SetPolyLine(const std::vector<Position3D>& pts) {
    m_points.clear();
    m_points.reserve(pts.size() * 3);
    for (const Position3D& p : pts) {
        m_points.push_back(p.X());
        m_points.push_back(p.Y());
        m_points.push_back(p.Z());
    }
}
