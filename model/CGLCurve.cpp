/*
 * Keeps a curve's polyline in step with what is derived from it: a GEOS geometry of the outline, a
 * GEOS polygon of its bounding box, and the area. Each transform or replacement changes
 * m_geomCurve first and then calls buildCurveGoesGeom, which refills both caches and ends by
 * updating the area. The two GEOS getters build on demand when their cache is missing. Copies
 * build their own geometries from the copied polyline, so no GEOS object is shared between curves.
 */
#include "model/CGLCurve.h"

#include "foundation/text/GuidString.h"
#include "geometry/GeosBridge.h"

#include <geos/geom/Geometry.h>
#include <geos/geom/LineString.h>
#include <geos/geom/LinearRing.h>
#include <geos/geom/Polygon.h>

#include <exception>

namespace {
// IsCurveModify only asks whether a mark is present, not what it says.
const char* const kModifiedMark = "-1";
}

CGLCurve::CGLCurve() : m_curveGuid(CreateGuidStringBracket()) {
    m_editData.Cancel(true);
}

CGLCurve::CGLCurve(const GeomCurve& geometry) : m_curveGuid(CreateGuidStringBracket()), m_geomCurve(geometry) {
    m_editData.Cancel(true);
    buildCurveGoesGeom();
}

CGLCurve::CGLCurve(const CGLCurve& other) {
    *this = other;
}

CGLCurve& CGLCurve::operator=(const CGLCurve& other) {
    if (this == &other)
        return *this;
    removeCurveGoesGeom();
    m_geomCurve = other.m_geomCurve;
    buildCurveGoesGeom();
    m_curveGuid = other.m_curveGuid;
    // Must follow the rebuild, which computes an area of its own; the copy is to report the
    // source's value.
    m_area = other.m_area;
    m_editData = other.m_editData;
    m_clickedPtIndices.clear();
    m_modifyMarks = other.m_modifyMarks;
    m_vertexHover = other.m_vertexHover;
    m_drawMess = other.m_drawMess;
    return *this;
}

// Defined here because destroying the unique_ptr members needs the complete GEOS Geometry type,
// which the header only declares.
CGLCurve::~CGLCurve() {
    ClearGLCurve();
}

void CGLCurve::Translate(const Vector3D& v) {
    m_geomCurve.Translate(v);
    m_editData.Translate(v);
    buildCurveGoesGeom();
}

void CGLCurve::Translate(const Matrix4D& m) {
    m_geomCurve.Translate(m);
    buildCurveGoesGeom();
}

void CGLCurve::Rotate(const Position3D& centre, double angle) {
    m_geomCurve.Rotate(centre, angle);
    buildCurveGoesGeom();
}

void CGLCurve::Rotate(double angle) {
    m_geomCurve.Rotate(angle);
    buildCurveGoesGeom();
}

void CGLCurve::Scale(const Position3D& centre, const Position3D& factors) {
    m_geomCurve.Scale(centre, factors);
    buildCurveGoesGeom();
}

void CGLCurve::Scale(const Position3D& factors) {
    m_geomCurve.Scale(factors);
    buildCurveGoesGeom();
}

void CGLCurve::Mirror(const Position3D& p1, const Position3D& p2) {
    m_geomCurve.Mirror(p1, p2);
    buildCurveGoesGeom();
}

// Assignment and copying take over the source's guid, so a copy that is to count as a separate
// curve needs this call.
void CGLCurve::RenameCurveGuid() {
    m_curveGuid = CreateGuidStringBracket();
}

void CGLCurve::SetGeomCurve(const GeomCurve& geometry) {
    m_geomCurve = geometry;
    buildCurveGoesGeom();
}

void CGLCurve::ReducePoint() {
    m_geomCurve.ReducePoint();
    buildCurveGoesGeom();
}

void CGLCurve::GetOpenCurveSnapPt(std::vector<Position3D>& points) const {
    if (IsClosed() || IsEmpty())
        return;
    points.push_back(m_geomCurve.GetStartPt());
    points.push_back(m_geomCurve.GetEndPt());
}

void CGLCurve::ClearGLCurve() {
    // The curve is left without an identity; a guid comes back only through RenameCurveGuid or an
    // assignment.
    m_curveGuid.clear();
    m_area = -1.0;
    removeCurveGoesGeom();
    m_geomCurve.SetGeomCurve(std::vector<float>{});
    m_clickedPtIndices.clear();
    m_drawMess.clear();
}

geos::geom::Geometry* CGLCurve::GetGoesGeom() {
    // A failed build leaves the cache null, so the next call tries again. The curve owns the
    // returned geometry, and the next rebuild or clear destroys it.
    if (!m_goesGeom && !IsEmpty())
        buildCurveGoesGeom();
    return m_goesGeom.get();
}

geos::geom::Geometry* CGLCurve::GetGoesGeomMinBox() {
    if (GetGLCurveMinBox().isEmpty())
        return nullptr;
    if (!m_goesGeomMinBox)
        buildCurveGoesGeom();
    return m_goesGeomMinBox.get();
}

void CGLCurve::buildCurveGoesGeom() {
    const BoundBox& box = GetGLCurveMinBox();
    if (IsEmpty() || box.isEmpty())
        return;
    removeCurveGoesGeom();
    const float x0 = static_cast<float>(box.getMinX()), x1 = static_cast<float>(box.getMaxX());
    const float y0 = static_cast<float>(box.getMinY()), y1 = static_cast<float>(box.getMaxY());
    // Five x, y, z triples, the first corner repeated to close the ring: a box from (0, 0) to (4,
    // 2) gives (0, 0), (0, 2), (4, 2), (4, 0), (0, 0).
    const std::vector<float> boxRing{x0, y0, 0, x0, y1, 0, x1, y1, 0, x1, y0, 0, x0, y0, 0};
    // GEOS refusals leave a cache empty: nothing is thrown out of the curve model.
    if (auto ring = CreateGeosLinearRing(boxRing))
        m_goesGeomMinBox = CreateGeosPolygon({}, std::move(ring));
    try {
        const std::vector<float>& points = m_geomCurve.GetPolyLine();
        if (IsClosed()) {
            if (auto ring = CreateGeosLinearRing(points))
                m_goesGeom = CreateGeosPolygon({}, std::move(ring));
        } else {
            m_goesGeom = CreateGeosLineString(points);
        }
    } catch (const std::exception&) {
        // Only the outline is dropped; the box polygon built above stays usable.
        m_goesGeom.reset();
    }
    // Comes last because a closed curve's area is read from the polygon just built: 8 for a 4 by 2
    // rectangle.
    UpdateCurveArea();
}

void CGLCurve::removeCurveGoesGeom() {
    m_goesGeom.reset();
    m_goesGeomMinBox.reset();
}

void CGLCurve::UpdateCurveArea() {
    if (!IsClosed()) {
        m_area = -1.0;
        return;
    }
    if (m_goesGeom)
        m_area = m_goesGeom->getArea();
}

void CGLCurve::SetCurveModify(bool modified) {
    // Clearing first keeps the list at one mark at most, however often the curve is marked.
    m_modifyMarks.clear();
    if (modified)
        m_modifyMarks.emplace_back(kModifiedMark);
}

bool CGLCurve::IsCurveSegSelected() {
    // A record flagged as selected but holding no points does not count as a selection.
    for (const GLCurveSegData& record : m_editData.GetSegDatas())
        if (record.selected && record.PointCount() >= 1)
            return true;
    return false;
}

bool CGLCurve::GetGLCurveSegData(std::vector<float>& points) {
    points.clear();
    // Joins selected and unselected records alike, in their stored order and with nothing to show
    // where one ends.
    for (const GLCurveSegData& record : m_editData.GetSegDatas())
        points.insert(points.end(), record.points.begin(), record.points.end());
    return !points.empty();
}
