/*
 * Edits the vertices of one curve: picking by click or drag, moving, rotating, deleting,
 * offsetting and inserting. Clicks are turned into world coordinates and matched to a vertex
 * index, and two indices cut the polyline into stretches that m_editData holds as selected or
 * unselected records. Moves and rotations change those records alone; the geometry stays as it was
 * until an Accept method gathers them and writes the result back, which ends the pass. Point lists
 * are flat x, y, z triples, so vertex i starts at float 3 * i.
 */
#include "model/CGLCurve.h"

#include "drawframe/CGLDrawFrame.h"
#include "geometry/GeosBridge.h"
#include "model/CurveHitFunctions.h"

#include <geos/geom/Geometry.h>
#include <geos/geom/Polygon.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

namespace {

// World units, since NearestVertex measures there; kScreenBoxMargin below is in screen units. The
// side click gets a huge radius because it may land far from the curve.
constexpr double kFirstClickRadius = 20.0;
constexpr double kSideClickRadius = 100000.0;
constexpr int kScreenBoxMargin = 10;
constexpr double kMinRotateAngle = 1e-5;
// Compared with squared distances, so 1e8 stands for 10000 units.
constexpr float kSideStartDistance = 1e8f;
constexpr float kSamePointTolerance = 1e-6f;

bool SameXYZ(const float* p, const float* q) {
    return std::fabs(p[0] - q[0]) <= kSamePointTolerance && std::fabs(p[1] - q[1]) <= kSamePointTolerance &&
           std::fabs(p[2] - q[2]) <= kSamePointTolerance;
}

// Appends the closing point (first x, first y, 0) unless the list already ends on its start.
void CloseFlatList(std::vector<float>& points) {
    if (points.size() < 3)
        return;
    const float* first = points.data();
    const float* last = points.data() + points.size() - 3;
    // The braces copy first[0] and first[1] before insert runs, so a reallocation that moves the
    // buffer under first does no harm.
    if (!SameXYZ(first, last))
        points.insert(points.end(), {first[0], first[1], 0.0f});
}

bool InsideWidened(const CPoint& p, const CPoint& lower, const CPoint& upper) {
    return p.x >= lower.x - kScreenBoxMargin && p.x <= upper.x + kScreenBoxMargin &&
           p.y >= lower.y - kScreenBoxMargin && p.y <= upper.y + kScreenBoxMargin;
}

// The vertex nearest to c within radius (vertices at z 0); -1 when none. Among equal
// distances the lower index wins, so the answer does not depend on the thread count.
int NearestVertex(const std::vector<float>& points, const Position3D& c, double& radius) {
    const int n = static_cast<int>(points.size() / 3);
    double best = radius;  // guarded by the critical section below
    int bestIndex = -1;    // guarded by the critical section below
#pragma omp parallel
    {
        double seen = radius;  // this thread's last view of the shared radius
#pragma omp for schedule(static)
        for (int i = 0; i < n; ++i) {
            const float x = points[3 * i];
            const float y = points[3 * i + 1];
            // seen may lag behind best, but best only shrinks, so a stale value skips too few
            // vertices and never the nearest one. It is refreshed inside the critical section
            // because best is shared.
            if (std::fabs(x - c.X()) > seen || std::fabs(y - c.Y()) > seen)
                continue;
            const float dx = x - c.X();
            const float dy = y - c.Y();
            const float dz = 0.0f - c.Z();
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
#pragma omp critical(CGLCurveNearestVertex)
            {
                // The first hit must be strictly inside the radius: at 20, a vertex exactly 20
                // away is refused. Equal distances are settled by index once there is a hit.
                if (d < best || (bestIndex >= 0 && d == best && i < bestIndex)) {
                    best = d;
                    bestIndex = i;
                }
                seen = best;
            }
        }
    }
    if (bestIndex >= 0)
        radius = best;
    return bestIndex;
}

}  // namespace

void CGLCurve::InitEditCurve() {
    m_editData.Cancel(true);
    m_editData.Init(m_geomCurve.GetPolyLine(), m_geomCurve.getRect());
}

void CGLCurve::CancelEditCurve(bool all) {
    m_editData.Cancel(all);
}

void CGLCurve::CancelClickPt(bool keepSelection) {
    m_clickedPtIndices.clear();
    if (!keepSelection)
        m_editData.Cancel(false);
}

// True as soon as records exist, even if none of them is marked selected.
bool CGLCurve::IsCurvePtSelected() const {
    return !m_editData.GetSegDatas().empty();
}

int CGLCurve::ClickCurvePtNum() {
    return static_cast<int>(m_clickedPtIndices.size());
}

// An empty screen box also drops the current selection, so a failed lookup by ClickMinDistPt can
// change the edit data.
bool CGLCurve::screenBoxForClick(CGLDrawFrame* frame, CPoint& lower, CPoint& upper) {
    lower = CPoint();
    upper = CPoint();
    GetGLCurveScreenMinBox(frame, lower, upper);
    if (BoundBox(lower.x, lower.y, upper.x, upper.y).isEmpty()) {
        m_editData.Cancel(false);
        return false;
    }
    return true;
}

// distance is the search radius on entry and the found distance on success; with -1 it stays as it
// was.
int CGLCurve::ClickMinDistPt(const CPoint& point, CGLDrawFrame* frame, double& distance, bool checkBox) {
    CPoint lower, upper;
    if (!screenBoxForClick(frame, lower, upper))
        return -1;
    Position3D c(0.0f, 0.0f, 0.0f, 1.0f);
    frame->ScreenToWorld(point, c, true);
    if (checkBox && !InsideWidened(point, lower, upper))
        return -1;
    return NearestVertex(m_geomCurve.GetPolyLine(), c, distance);
}

void CGLCurve::installWholeSelection() {
    if (m_editData.GetCurvePoints().empty())
        InitEditCurve();
    m_clickedPtIndices.clear();
    GLCurveSegData whole;
    whole.SetSegPoints(m_geomCurve.GetPolyLine());
    whole.selected = true;
    m_editData.SetSelectedSegments({whole});
}

// If no records come out, the previous selection stays in place.
void CGLCurve::installStretch(int a, int b, bool inside) {
    std::vector<GLCurveSegData> records;
    if (SetGLCurveSegData(m_geomCurve.GetPolyLine(), a, b, inside, records)) {
        m_editData.Cancel(false);
        m_editData.SetSelectedSegments(records);
    }
}

// The steps build on each other: 0 selects the whole curve and stores one index, 1 selects the
// stretch between two clicks, and 2 keeps that stretch or switches to the rest, depending on the
// side clicked. Steps 1 and 2 need the index count left by the step before, or the selection is
// dropped.
bool CGLCurve::ClickSelectCurvePt(const CPoint& point, CGLDrawFrame* frame, int step) {
    auto fail = [this] {
        m_editData.Cancel(false);
        return false;
    };
    CPoint lower, upper;
    if (!screenBoxForClick(frame, lower, upper))
        return false;
    Position3D c(0.0f, 0.0f, 0.0f, 1.0f);
    frame->ScreenToWorld(point, c, true);
    if (step != 2 && !InsideWidened(point, lower, upper))
        return fail();
    double radius = kFirstClickRadius;
    if (step == 2) {
        if (m_clickedPtIndices.size() != 2)
            return fail();
        radius = kSideClickRadius;
    }
    // At step 2 the vertex found just shows that the click is in reach; the side is decided from
    // the click position.
    const int found = NearestVertex(m_geomCurve.GetPolyLine(), c, radius);
    if (found < 0)
        return fail();
    switch (step) {
    case 0:
        installWholeSelection();
        m_clickedPtIndices.assign(1, found);
        return true;
    case 1: {
        if (m_clickedPtIndices.size() != 1) {
            m_clickedPtIndices.clear();
            return fail();
        }
        const int a = std::min(m_clickedPtIndices[0], found);
        const int b = std::max(m_clickedPtIndices[0], found);
        installStretch(a, b, false);
        m_clickedPtIndices.push_back(found);
        return true;
    }
    case 2: {
        const int a = std::min(m_clickedPtIndices[0], m_clickedPtIndices[1]);
        const int b = std::max(m_clickedPtIndices[0], m_clickedPtIndices[1]);
        installStretch(a, b, IsChangeGLCurveSegDataSelect(c, m_geomCurve.GetPolyLine(), a, b));
        m_clickedPtIndices.clear();
        return true;
    }
    default:
        if (step < 0)
            m_clickedPtIndices.clear();
        return fail();
    }
}

// Takes an index found beforehand, as by ClickMinDistPt, so no screen box or radius test is made.
// The frame is needed at step 2 alone. Unlike the other overload it keeps both indices after step
// 2, so that step can be repeated with another click, and a failed step clears them.
bool CGLCurve::ClickSelectCurvePt(const CPoint& point, CGLDrawFrame* frame, int index, int step) {
    if (m_geomCurve.isEmpty())
        return false;
    auto fail = [this] {
        m_clickedPtIndices.clear();
        m_editData.Cancel(false);
        return false;
    };
    switch (step) {
    case 0:
        if (index < 0)
            return fail();
        installWholeSelection();
        m_clickedPtIndices.assign(1, index);
        return true;
    case 1: {
        if (index < 0 || m_clickedPtIndices.size() != 1)
            return fail();
        const int a = std::min(m_clickedPtIndices[0], index);
        const int b = std::max(m_clickedPtIndices[0], index);
        installStretch(a, b, false);
        m_clickedPtIndices.push_back(index);
        return true;
    }
    case 2: {
        if (m_clickedPtIndices.size() != 2 || !frame)
            return fail();
        Position3D c(0.0f, 0.0f, 0.0f, 1.0f);
        frame->ScreenToWorld(point, c, true);
        const int a = std::min(m_clickedPtIndices[0], m_clickedPtIndices[1]);
        const int b = std::max(m_clickedPtIndices[0], m_clickedPtIndices[1]);
        installStretch(a, b, IsChangeGLCurveSegDataSelect(c, m_geomCurve.GetPolyLine(), a, b));
        return true;
    }
    default:
        return fail();
    }
}

// Needs a <= b. The stretch from a to b gets the opposite of inside and the rest gets inside
// itself. Vertices a and b are entered twice so that neighbouring stretches share their boundary
// point: six vertices with a = 2 and b = 4 give 0 1 2, 2 3 4 and 4 5.
bool CGLCurve::SetGLCurveSegData(const std::vector<float>& points, int a, int b, bool inside,
                                 std::vector<GLCurveSegData>& records) {
    const int n = static_cast<int>(points.size() / 3);
    std::vector<CurvePtEntry> entries;
    for (int i = 0; i <= a; ++i)
        entries.push_back({inside, i});
    for (int i = a; i <= b; ++i)
        entries.push_back({!inside, i});
    for (int i = b; i < n; ++i)
        entries.push_back({inside, i});
    std::vector<CurveSegRun> runs;
    m_editData.BuildSegments(entries, false, runs);
    records.clear();
    for (const CurveSegRun& run : runs) {
        GLCurveSegData record;
        record.SetSegPoints(run.points);
        record.selected = run.selected;
        records.push_back(std::move(record));
    }
    return !records.empty();
}

// Tells whether the click is nearer to the rest of the curve than to the stretch from a to b.
// Squared distances order the same way as distances, so 9 against 4 gives true; a tie gives false
// and leaves the stretch selected.
bool CGLCurve::IsChangeGLCurveSegDataSelect(const Position3D& click, const std::vector<float>& points, int a, int b) {
    const int n = static_cast<int>(points.size() / 3);
    const float p[3] = {click.X(), click.Y(), click.Z()};
    auto vertex = [&](int i) { return points.data() + 3 * i; };
    auto edge = [&](int i) { return PointSegmentDistanceSquared(p, vertex(i), vertex(i + 1)); };
    auto point = [&](int i) { return PointSegmentDistanceSquared(p, vertex(i), vertex(i)); };
    if (n == 0 || a < 0 || b >= n)
        return false;
    float inner = kSideStartDistance;
    float outer = kSideStartDistance;
    if (a == b)
        inner = point(a);
    for (int i = a; i < b; ++i)
        inner = std::min(inner, edge(i));
    // With no edge beyond an end of the list, the end vertex stands in for the outer side.
    if (b == n - 1)
        outer = std::min(outer, point(n - 1));
    for (int i = b; i <= n - 2; ++i)
        outer = std::min(outer, edge(i));
    if (a == 0)
        outer = std::min(outer, point(0));
    for (int i = 0; i < a; ++i)
        outer = std::min(outer, edge(i));
    return inner > outer;
}

// The box test rejects far curves cheaply before makeOutline runs. A miss keeps the selection and
// returns true when adding, and clears it otherwise.
bool CGLCurve::dragSelect(const BoundBox& dragBox, const std::function<void(std::vector<float>&)>& makeOutline,
                          CGLDrawFrame* frame, bool add) {
    m_clickedPtIndices.clear();
    CPoint lower, upper;
    if (!screenBoxForClick(frame, lower, upper))
        return false;
    const BoundBox screenBox(lower.x, lower.y, upper.x, upper.y);
    if ((dragBox & screenBox).isEmpty()) {
        if (add)
            return true;
        m_editData.Cancel(false);
        return false;
    }
    std::vector<float> outline;
    makeOutline(outline);
    if (!outline.empty()) {
        // InitEditCurve cancels the whole edit state, so it runs only when no points are loaded;
        // otherwise an added drag would lose the selection it extends.
        if (m_editData.GetCurvePoints().empty())
            InitEditCurve();
        if (m_editData.DragSelectPt(outline, add))
            return true;
    }
    m_editData.Cancel(false);
    return false;
}

bool CGLCurve::DragSelectCurvePt(const CPoint& a, const CPoint& b, CGLDrawFrame* frame, bool add) {
    // Sorting the corners makes the drag direction irrelevant: (50, 80) to (10, 20) gives the box
    // 10, 20, 50, 80.
    const BoundBox dragBox(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    return dragSelect(
        dragBox, [&](std::vector<float>& outline) { ScreenRectPt2PtData(frame, a, b, outline); }, frame, add);
}

bool CGLCurve::DragSelectCurvePt(const std::vector<CPoint>& polygon, CGLDrawFrame* frame, bool add) {
    BoundBox dragBox(0.0, 0.0, 0.0, 0.0);
    if (!polygon.empty()) {
        int minX = polygon[0].x, maxX = polygon[0].x, minY = polygon[0].y, maxY = polygon[0].y;
        for (const CPoint& p : polygon) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        dragBox = BoundBox(minX, minY, maxX, maxY);
    }
    return dragSelect(
        dragBox, [&](std::vector<float>& outline) { ScreenRectPt2PtData(frame, polygon, outline); }, frame, add);
}

// Offsets add up: two calls with dx = 5 shift the selected records by 10. A neighbouring
// unselected record keeps the old copy of the shared boundary vertex, which GetCurveEditPoint
// later drops in favour of the moved one.
void CGLCurve::MoveCurvePt(double dx, double dy) {
    std::vector<GLCurveSegData>& records = m_editData.GetSegDatas();
    if (!records.empty())
        m_clickedPtIndices.clear();
    for (GLCurveSegData& record : records) {
        if (!record.selected)
            continue;
        for (size_t i = 0; i + 2 < record.points.size(); i += 3) {
            record.points[i] = static_cast<float>(record.points[i] + dx);
            record.points[i + 1] = static_cast<float>(record.points[i + 1] + dy);
        }
    }
}

// Turns the curve only as a whole: a single unselected record makes the call do nothing. Angles
// below kMinRotateAngle are dropped, not saved up for the next call.
void CGLCurve::RotateCurvePt(double angle, const Position3D& centre) {
    if (std::fabs(angle) < kMinRotateAngle)
        return;
    std::vector<GLCurveSegData>& records = m_editData.GetSegDatas();
    for (const GLCurveSegData& record : records)
        if (!record.selected)
            return;
    if (!records.empty())
        m_clickedPtIndices.clear();
    for (GLCurveSegData& record : records) {
        for (size_t i = 0; i + 2 < record.points.size(); i += 3) {
            Position3D p(record.points[i], record.points[i + 1], 0.0f, 1.0f);
            const Position3D r = p.Rotate(centre, angle);
            record.points[i] = r.X();
            record.points[i + 1] = r.Y();
        }
    }
}

// Writes the gathered points back: geometry, caches, end of the pass, modify mark.
void CGLCurve::commitEditPoints(const std::vector<float>& points) {
    m_geomCurve.SetGeomCurve(points);
    buildCurveGoesGeom();
    m_editData.Cancel(true);
    SetCurveModify(true);
}

bool CGLCurve::AcceptMoveCurvePt() {
    m_clickedPtIndices.clear();
    std::vector<float> points;
    if (!GetCurveEditPoint(true, points))
        return false;
    if (IsClosed())
        CloseFlatList(points);
    commitEditPoints(points);
    return true;
}

// With the whole curve selected, GetCurveEditPoint returns true and no points, so an empty curve
// is committed.
bool CGLCurve::AcceptDeleteCurvePt() {
    std::vector<float> points;
    if (!GetCurveEditPoint(false, points))
        return false;
    if (IsClosed())
        CloseFlatList(points);
    try {
        commitEditPoints(points);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Works when exactly one unselected stretch remains, which then becomes the curve with both its
// boundary points and without an added closing point. Otherwise it returns false and changes
// nothing, and the overload with pieces can take several stretches.
bool CGLCurve::AcceptDeleteCurveSeg() {
    const std::vector<GLCurveSegData>& records = m_editData.GetSegDatas();
    if (records.empty())
        return false;
    const GLCurveSegData* kept = nullptr;
    int unselected = 0;
    for (const GLCurveSegData& record : records) {
        if (!record.selected) {
            ++unselected;
            kept = &record;
        }
    }
    if (unselected != 1)
        return false;
    const std::vector<float> points = kept->points;
    commitEditPoints(points);
    return true;
}

bool CGLCurve::AcceptDeleteCurveSeg(std::vector<CGLCurve>& pieces) {
    const std::vector<GLCurveSegData>& records = m_editData.GetSegDatas();
    if (std::none_of(records.begin(), records.end(), [](const GLCurveSegData& r) { return !r.selected; }))
        return false;
    // The pieces must be copied before Cancel(true), because records refers to the edit data
    // itself.
    for (const GLCurveSegData& record : records)
        if (!record.selected)
            pieces.emplace_back(GeomCurve(record.points));
    m_editData.Cancel(true);
    ClearGLCurve();
    SetCurveModify(true);
    return true;
}

// Results other than 1 are passed on with the geometry unchanged; OffsetCurveOperation counts
// them. A whole offset loads fresh edit data, while a partial one relies on the records already
// selected.
int CGLCurve::AcceptOffsetCurve(double distance, bool whole) {
    if (whole)
        InitEditCurve();
    std::vector<float> points;
    const int result = m_editData.OffsetCurve(distance, points, whole);
    if (result != 1)
        return result;
    commitEditPoints(points);
    return 1;
}

// Inserts a vertex wherever the segment from a to b crosses an edge. A square stored as five
// points, closing point included, and cut right across two sides ends up with seven. Clicked
// indices are dropped at the start, since insertion shifts the numbering.
bool CGLCurve::AddCurvePt(const Position3D& a, const Position3D& b) {
    m_clickedPtIndices.clear();
    const BoundBox segmentBox(std::min(a.X(), b.X()), std::min(a.Y(), b.Y()), std::max(a.X(), b.X()),
                              std::max(a.Y(), b.Y()));
    const BoundBox& curveBox = GetGLCurveMinBox();
    if (segmentBox.isEmpty() || curveBox.isEmpty() || (segmentBox & curveBox).isEmpty())
        return false;
    if (IsClosed()) {
        const geos::geom::Geometry* geometry = GetGoesGeom();
        if (dynamic_cast<const geos::geom::Polygon*>(geometry) && IsPointInGeos(a.X(), a.Y(), geometry) &&
            IsPointInGeos(b.X(), b.Y(), geometry))
            return false;
    }
    const std::vector<Position3D> points = m_geomCurve.GetPolyLine1();
    if (points.size() < 2)
        return false;
    const double sa[2] = {a.X(), a.Y()};
    const double sb[2] = {b.X(), b.Y()};
    std::vector<Position3D> added{points[0]};
    bool crossed = false;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double pc[2] = {points[i].X(), points[i].Y()};
        const double pd[2] = {points[i + 1].X(), points[i + 1].Y()};
        double hit[2] = {0.0, 0.0};
        if (IntersectSegments2D(sa, sb, pc, pd, hit) == 1) {
            added.emplace_back(static_cast<float>(hit[0]), static_cast<float>(hit[1]), 0.0f, 1.0f);
            crossed = true;
        }
        added.push_back(points[i + 1]);
    }
    if (!crossed)
        return false;
    if (IsClosed() && !added.back().isEqual(added.front()))
        added.push_back(added.front());
    m_geomCurve.ClearData();
    m_geomCurve.SetGeomCurve(added);
    m_editData.Cancel(true);
    m_editData.Init(m_geomCurve.GetPolyLine(), m_geomCurve.getRect());
    // The caches, the area and the modify mark follow the new points, as after every
    // accepted edit, so the change is not lost to saving.
    buildCurveGoesGeom();
    SetCurveModify(true);
    return true;
}

// Gathers the records into one point list. For an open curve of six vertices with 2 to 4 selected,
// includeSelected gives 0 1, the three edited points and 5; without it 0 1 5 remain.
bool CGLCurve::GetCurveEditPoint(bool includeSelected, std::vector<float>& points) {
    const std::vector<GLCurveSegData>& records = m_editData.GetSegDatas();
    if (records.empty())
        return false;
    if (records.size() == 1 && records[0].selected && !includeSelected)
        return true;
    const bool closed = IsClosed();
    const size_t last = records.size() - 1;
    for (size_t i = 0; i < records.size(); ++i) {
        const GLCurveSegData& record = records[i];
        if (record.selected) {
            if (includeSelected)
                points.insert(points.end(), record.points.begin(), record.points.end());
            continue;
        }
        // The boundary points a record shares with its neighbours are dropped; an open
        // curve keeps its own two ends (a single record keeps only its first).
        const bool keepFirst = !closed && i == 0;
        const bool keepLast = !closed && i == last && records.size() > 1;
        const size_t drop = (keepFirst ? 0 : 1) + (keepLast ? 0 : 1);
        // A record with fewer points than it has to give up is skipped, which keeps the iterators
        // below in range.
        if (record.points.size() < 3 * drop)
            continue;
        if (drop == 0) {
            points.insert(points.end(), record.points.begin(), record.points.end());
            continue;
        }
        const auto begin = record.points.begin() + (keepFirst ? 0 : 3);
        const auto end = record.points.end() - (keepLast ? 0 : 3);
        if (begin < end)
            points.insert(points.end(), begin, end);
    }
    if (closed) {
        // Six floats are two points, which enclose no area, so the list is emptied and the result
        // is false. Three distinct points pass and get a closing fourth.
        if (points.size() <= 6)
            points.clear();
        else
            CloseFlatList(points);
    }
    return !points.empty();
}
