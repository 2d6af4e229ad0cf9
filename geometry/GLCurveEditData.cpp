/*
 * Keeps an editable copy of a curve's points and cuts it into selected and unselected records.
 * DragSelectPt grows the selection region and calls UpdateSelectedPoints, which flags points by
 * that region, lets BuildSegments turn the flags into runs and stores the runs as records.
 * SetSelectedSegments takes finished records instead and joins the two that meet at the curve's
 * end point. Points are flat x, y, z floats, and the stored start and end points are derived from
 * them, so they must be refreshed before records are compared with them.
 */
#include "geometry/GLCurveEditData.h"

#include <geos/geom/Geometry.h>
#include <geos/geom/Polygon.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "geometry/GeosBridge.h"

namespace {

constexpr float kEditAgreeTol = 1e-6f;

// Compares per axis and includes z, so a point with another height does not agree even at the same
// x and y.
bool editAgree(const Position3D& a, const Position3D& b) {
    return std::fabs(a.X() - b.X()) <= kEditAgreeTol && std::fabs(a.Y() - b.Y()) <= kEditAgreeTol &&
           std::fabs(a.Z() - b.Z()) <= kEditAgreeTol;
}

// Both ends are tested because a record may run in either direction along the curve.
bool touches(const GLCurveSegData& r, const Position3D& p) {
    return editAgree(r.startPt, p) || editAgree(r.endPt, p);
}

}  // namespace

GLCurveEditData::GLCurveEditData() = default;

GLCurveEditData::GLCurveEditData(const GLCurveEditData& other)
    : m_points(other.m_points), m_box(other.m_box), m_startPt(other.m_startPt), m_endPt(other.m_endPt),
      m_open(other.m_open), m_segDatas(other.m_segDatas) {}

GLCurveEditData& GLCurveEditData::operator=(const GLCurveEditData& other) {
    if (this == &other)
        return *this;
    m_points = other.m_points;
    m_box = other.m_box;
    m_segDatas = other.m_segDatas;
    m_startPt = other.m_startPt;
    m_endPt = other.m_endPt;
    m_open = other.m_open;
    return *this;
}

// Defaulted here rather than in the header, where geos::geom::Geometry is only declared: the
// unique_ptr needs the full type to delete the region.
GLCurveEditData::GLCurveEditData(GLCurveEditData&&) noexcept = default;
GLCurveEditData& GLCurveEditData::operator=(GLCurveEditData&&) noexcept = default;
GLCurveEditData::~GLCurveEditData() = default;

// Replaces the points and the box only. Region, records and end points of an earlier curve stay
// until another call changes them.
void GLCurveEditData::Init(const std::vector<float>& points, const BoundBox& box) {
    try {
        m_points = points;
        m_box = box;
    } catch (const std::exception&) {
        // Out of memory while copying: the box stays as it was.
    }
}

// The box and the end points are left as they are, even with all.
void GLCurveEditData::Cancel(bool all) {
    m_selectRegion.reset();
    if (all) {
        m_points.clear();
        m_open = 0;
    }
    m_segDatas.clear();
}

// The whole united region is tested again on every call, so records are rebuilt rather than added
// to. A false result can still have changed the region, because it is stored before the points are
// tested.
bool GLCurveEditData::DragSelectPt(const std::vector<float>& region, bool add) {
    if (!add)
        m_selectRegion.reset();
    std::vector<CurveSegRun> runs;
    try {
        std::unique_ptr<geos::geom::Polygon> drag;
        CreateGeosPolygonPtr(drag, region, {});
        if (!drag)
            return false;
        // The union is computed before the assignment frees the old region, so if GEOS throws, the
        // earlier selection survives.
        if (m_selectRegion)
            m_selectRegion = drag->Union(m_selectRegion.get());
        else
            m_selectRegion = drag->Union(drag.get());
        UpdateSelectedPoints(runs);
    } catch (const std::exception&) {
        // GEOS refuses invalid or degenerate drags; keep what was reached.
    }
    return !runs.empty();
}

void GLCurveEditData::UpdateSelectedPoints(std::vector<CurveSegRun>& runs) {
    const int n = static_cast<int>(m_points.size() / 3);
    if (n == 0)
        return;
    const geos::geom::Geometry* region = m_selectRegion.get();
    const double minX = m_box.getMinX(), minY = m_box.getMinY();
    const double maxX = m_box.getMaxX(), maxY = m_box.getMaxY();
    std::vector<CurvePtEntry> entries;
    // When all four box corners lie in the region, the points are not tested one by one; entries
    // stays empty, which BuildSegments allows for a whole curve.
    bool whole = IsPointInGeos(minX, minY, region) && IsPointInGeos(minX, maxY, region) &&
                 IsPointInGeos(maxX, maxY, region) && IsPointInGeos(maxX, minY, region);
    if (!whole) {
        bool previousInside = false;
        bool anyInside = false;
        bool allInside = true;
        for (int i = 0; i < n; ++i) {
            const bool inside = IsPointInGeos(m_points[3 * i], m_points[3 * i + 1], region);
            if (!inside) {
                // Where the flag changes, the selected boundary point is also entered as
                // unselected, so neighbouring runs share it and no gap appears. With points 1 and
                // 2 of 0 to 4 inside, the runs are 0-1 unselected, 1-2 selected and 2-3-4
                // unselected.
                if (previousInside && i >= 1)
                    entries.push_back({false, i - 1});
                entries.push_back({false, i});
            } else {
                if (!previousInside && i >= 1)
                    entries.push_back({false, i});
                entries.push_back({true, i});
            }
            anyInside = anyInside || inside;
            allInside = allInside && inside;
            previousInside = inside;
        }
        // Without a hit the records of the previous selection stay and runs remains empty.
        if (!anyInside)
            return;
        whole = allInside;
    }
    BuildSegments(entries, whole, runs);
    m_segDatas.clear();
    for (const CurveSegRun& run : runs) {
        GLCurveSegData record;
        record.SetSegPoints(run.points);
        // Must come after SetSegPoints, which resets the record and with it the flag.
        record.selected = run.selected;
        m_segDatas.push_back(std::move(record));
    }
}

void GLCurveEditData::setEndsFromPoints() {
    const size_t n = m_points.size() / 3;
    if (n == 0)
        return;
    // z is set to 0 as in the runs cut by BuildSegments, since editAgree compares z as well.
    m_startPt = Position3D(m_points[0], m_points[1], 0.0f, 1.0f);
    m_endPt = Position3D(m_points[3 * (n - 1)], m_points[3 * (n - 1) + 1], 0.0f, 1.0f);
}

// Appends to runs without clearing it, so the result is also true when the caller passed runs in.
// The order of entries is changed on a closed curve.
bool GLCurveEditData::BuildSegments(std::vector<CurvePtEntry>& entries, bool whole, std::vector<CurveSegRun>& runs) {
    const int n = static_cast<int>(m_points.size() / 3);
    if (n == 0)
        return false;
    setEndsFromPoints();
    if (whole) {
        runs.push_back({true, m_points});
        return !runs.empty();
    }
    // On a closed curve the run crossing the first point becomes one run.
    if (editAgree(m_startPt, m_endPt) && entries.size() >= 2 && entries.front().selected == entries.back().selected) {
        const bool flag = entries.back().selected;
        size_t trailStart = entries.size();
        while (trailStart > 0 && entries[trailStart - 1].selected == flag)
            --trailStart;
        // Moves the trailing entries to the front. With points 0 to 5, where 5 repeats 0, and 0, 1
        // and 5 selected, the entry for 5 moves before 0; point 0 is then dropped as a repeat and
        // the selected run is 5-1.
        if (trailStart > 0)
            std::rotate(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(trailStart), entries.end());
    }
    if (entries.empty())
        return !runs.empty();
    bool flag = entries.front().selected;
    std::vector<float> list;
    for (const CurvePtEntry& e : entries) {
        // A change of flag closes the current run; the last run is closed after the loop.
        if (e.selected != flag) {
            if (!list.empty())
                runs.push_back({flag, list});
            list.clear();
            flag = e.selected;
        }
        if (e.index < 0 || e.index >= n)
            continue;
        const Position3D p(m_points[3 * e.index], m_points[3 * e.index + 1], 0.0f, 1.0f);
        if (!list.empty()) {
            const size_t last = list.size() - 3;
            if (editAgree(Position3D(list[last], list[last + 1], list[last + 2], 1.0f), p))
                continue;
        }
        list.push_back(p.X());
        list.push_back(p.Y());
        list.push_back(0.0f);
    }
    if (!list.empty())
        runs.push_back({flag, list});
    return !runs.empty();
}

void GLCurveEditData::SetSelectedSegments(const std::vector<GLCurveSegData>& records) {
    m_segDatas.clear();
    if (m_points.empty())
        return;
    // The merge below looks for records at m_endPt, so the end points must be current first.
    setEndsFromPoints();
    m_segDatas = records;
    MergeSegmentsAtEndPoint(m_segDatas, true);
}

void GLCurveEditData::MergeSegmentsAtEndPoint(std::vector<GLCurveSegData>& records, bool any) const {
    int a = -1, b = -1;
    for (int i = 0; i < static_cast<int>(records.size()) && b < 0; ++i) {
        if (!any && !records[i].selected)
            continue;
        if (!touches(records[i], m_endPt))
            continue;
        if (a < 0)
            a = i;
        else
            b = i;
    }
    if (b < 0)
        return;
    // a is smaller than b, so erasing b later does not shift the record that was extended.
    GLCurveSegData& first = records[a];
    GLCurveSegData& second = records[b];
    if (first.selected != second.selected)
        return;
    // The first record keeps its direction. The second is reversed when two equal ends meet, start
    // to start or end to end, so the joined points run on without jumping back.
    if (editAgree(first.endPt, second.startPt))
        first.AppendPoints(second.points, false);
    else if (editAgree(first.endPt, second.endPt))
        first.AppendPoints(second.points, true);
    else if (editAgree(first.startPt, second.startPt))
        first.PrependPoints(second.points, true);
    else if (editAgree(first.startPt, second.endPt))
        first.PrependPoints(second.points, false);
    second.Reset();
    records.erase(records.begin() + b);
}

void GLCurveEditData::Translate(const Vector3D& v) {
    const size_t n = m_points.size() / 3;
    if (n == 0)
        return;
    for (size_t i = 0; i < n; ++i) {
        Position3D p(m_points[3 * i], m_points[3 * i + 1], m_points[3 * i + 2], 1.0f);
        p.Translate(v);
        m_points[3 * i] = p.X();
        m_points[3 * i + 1] = p.Y();
        m_points[3 * i + 2] = p.Z();
    }
    // The end points are read again from the moved points, so they match them exactly.
    setEndsFromPoints();
    if (!m_box.isEmpty())
        m_box.Translate(v);
    for (GLCurveSegData& record : m_segDatas)
        record.Translate(v);
}
