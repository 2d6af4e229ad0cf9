/*
 * Holds a curve as a flat float list, three floats per point, with a bounding box and a closed
 * flag derived from it. Neither follows a write to m_points by itself: setRect and updateClosed
 * have to be called. The transforms move the points in parallel and then rebuild the box, while
 * the closed flag is worked out when points are set or joined. Subclasses move their own
 * parameters first and then call these base transforms for the points.
 */
#include "geometry/GeomCurve.h"

#include <cmath>

namespace {

// Largest gap allowed on each axis separately, not a distance, for the first and last point to
// count as the same.
constexpr float kClosedTol = 1e-6f;
// Distance below which a point counts as lying on the chord in ReducePoint.
constexpr float kReduceTol = 0.008f;

Position3D pointAt(const std::vector<float>& xyz, int i) {
    return Position3D(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], 1.0f);
}

void storeAt(std::vector<float>& xyz, int i, const Position3D& p) {
    xyz[3 * i] = p.X();
    xyz[3 * i + 1] = p.Y();
    xyz[3 * i + 2] = p.Z();
}

void appendPoint(std::vector<float>& xyz, const Position3D& p) {
    xyz.push_back(p.X());
    xyz.push_back(p.Y());
    xyz.push_back(p.Z());
}

// Applies op to every whole point in place, in parallel, one block of points per thread.
template <typename Op> void transformPoints(std::vector<float>& xyz, Op op) {
    // Integer division keeps one or two stray trailing floats out of the loop, so they stay as
    // they were.
    const int n = static_cast<int>(xyz.size() / 3);
#pragma omp parallel for schedule(static)
    // An iteration touches only its own three floats, so no lock is needed; op is shared by the
    // threads and must not change what it captures.
    for (int i = 0; i < n; ++i) {
        Position3D p = pointAt(xyz, i);
        op(p);
        storeAt(xyz, i, p);
    }
}

}  // namespace

GeomCurve::GeomCurve(const std::vector<float>& xyz) {
    SetGeomCurve(xyz);
}

GeomCurve::GeomCurve(const std::vector<Position3D>& pts) {
    SetGeomCurve(pts);
}

std::unique_ptr<GeomCurve> GeomCurve::Copy() const {
    return std::make_unique<GeomCurve>(m_points);
}

void GeomCurve::Translate(const Vector3D& v) {
    transformPoints(m_points, [&v](Position3D& p) { p.Translate(v); });
    setRect();
}

void GeomCurve::Translate(const Matrix4D& m) {
    transformPoints(m_points, [&m](Position3D& p) { p = p.Translate(m); });
    setRect();
}

void GeomCurve::Rotate(const Position3D& c, double angle) {
    transformPoints(m_points, [&c, angle](Position3D& p) { p.Rotate(c, angle); });
    setRect();
}

void GeomCurve::Rotate(double angle) {
    transformPoints(m_points, [angle](Position3D& p) { p.Rotate(angle); });
    setRect();
}

void GeomCurve::Scale(const Position3D& c, const Position3D& f) {
    transformPoints(m_points, [&c, &f](Position3D& p) { p.Scale(c, f); });
    setRect();
}

void GeomCurve::Scale(const Position3D& f) {
    transformPoints(m_points, [&f](Position3D& p) { p.Scale(f); });
    setRect();
}

void GeomCurve::Mirror(const Position3D& p1, const Position3D& p2) {
    const int n = pointCount();
    std::vector<float> mirrored(m_points.size());
#pragma omp parallel for schedule(static)
    // Point i goes to slot n - 1 - i, so the first of three points lands last. Writing in place
    // would overwrite points that other iterations have yet to read, hence the second buffer.
    for (int i = 0; i < n; ++i) {
        Position3D p = pointAt(m_points, i);
        p.Mirror(p1, p2);
        storeAt(mirrored, n - 1 - i, p);
    }
    m_points = std::move(mirrored);
    setRect();
}

std::vector<Position3D> GeomCurve::GetPolyLine1() const {
    std::vector<Position3D> pts;
    const int n = pointCount();
    pts.reserve(n);
    for (int i = 0; i < n; ++i)
        pts.push_back(pointAt(m_points, i));
    return pts;
}

Position3D GeomCurve::GetStartPt() const {
    if (m_points.size() < 3)
        return Position3D();
    return pointAt(m_points, 0);
}

Position3D GeomCurve::GetEndPt() const {
    const size_t n = m_points.size();
    if (n < 3)
        return Position3D();
    return Position3D(m_points[n - 3], m_points[n - 2], m_points[n - 1], 1.0f);
}

void GeomCurve::updateClosed() {
    if (pointCount() == 0) {
        m_closed = false;
        return;
    }
    const Position3D first = GetStartPt();
    // Found by whole points, so stray trailing floats do not enter the test. A single finite point
    // is compared with itself and counts as closed.
    const Position3D last = pointAt(m_points, pointCount() - 1);
    m_closed = std::fabs(first.X() - last.X()) <= kClosedTol && std::fabs(first.Y() - last.Y()) <= kClosedTol &&
               std::fabs(first.Z() - last.Z()) <= kClosedTol;
}

void GeomCurve::SetGeomCurve(const std::vector<float>& xyz) {
    m_points = xyz;
    if (m_points.empty())
        return;
    setRect();
    updateClosed();
}

void GeomCurve::SetGeomCurve(const std::vector<Position3D>& pts) {
    // An empty list is ignored here and the curve keeps its points, whereas the float form above
    // empties the curve.
    if (pts.empty())
        return;
    m_points.clear();
    m_points.reserve(pts.size() * 3);
    for (const Position3D& p : pts)
        appendPoint(m_points, p);
    setRect();
    updateClosed();
}

void GeomCurve::setRect() {
    if (m_points.empty())
        return;
    const int n = pointCount();
    if (n == 0) {
        // No whole point: the inverted box of the coordinate range.
        m_rect = BoundBox(Position3D(1e7f, 1e7f, 1e7f, 1.0f), Position3D(-1e7f, -1e7f, -1e7f, 1.0f));
        return;
    }
    // Start from the first point so that coordinates beyond any fixed range are boxed too.
    Position3D lo = pointAt(m_points, 0);
    Position3D hi = lo;
    for (int i = 1; i < n; ++i) {
        const Position3D p = pointAt(m_points, i);
        lo.minP(p);
        hi.maxP(p);
    }
    m_rect = BoundBox(lo, hi);
}

void GeomCurve::ClearData() {
    m_points.clear();
    m_rect = BoundBox();
}

// Stretches a chord from the last kept point (the anchor) to each later point until a point in
// between lies too far off, then keeps the point before. For (0,0), (1,0), (2,0), (2,1) the chord
// to (2,1) misses (1,0) by about 0.45, so (2,0) is kept and (1,0) dropped. Distances use x and y
// only. The first and last points stay, so the closed flag is not affected.
void GeomCurve::ReducePoint() {
    if (m_points.size() <= 9)
        return;
    const std::vector<Position3D> pts = GetPolyLine1();
    const int m = static_cast<int>(pts.size());
    std::vector<float> kept;
    appendPoint(kept, pts[0]);
    int anchor = 0;
    for (int j = 2; j < m; ++j) {
        const Position3D& a = pts[anchor];
        const Position3D& b = pts[j];
        // Coefficients of the line ca * x + cb * y + cc = 0 through a and b; dividing by the chord
        // length below turns its value into a perpendicular distance.
        const float ca = b.Y() - a.Y();
        const float cb = a.X() - b.X();
        const float cc = b.X() * a.Y() - b.Y() * a.X();
        const float chord = std::sqrt(ca * ca + cb * cb);
        bool far = false;
        for (int k = anchor + 1; k < j && !far; ++k) {
            const Position3D& p = pts[k];
            float distance = 0.0f;
            if (chord > 0.0f) {
                distance = std::fabs(ca * p.X() + cb * p.Y() + cc) / chord;
            } else {
                // The chord's ends coincide: measure from its start, so a spike keeps its apex.
                const float dx = p.X() - a.X();
                const float dy = p.Y() - a.Y();
                distance = std::sqrt(dx * dx + dy * dy);
            }
            far = distance >= kReduceTol;
        }
        // The chord to j - 1 had passed, so j - 1 becomes the new anchor. The next chord ends at j
        // + 1 and tests point j.
        if (far) {
            appendPoint(kept, pts[j - 1]);
            anchor = j - 1;
        }
        if (j == m - 1)
            appendPoint(kept, pts[j]);
    }
    m_points = std::move(kept);
}

// mode 1: pts starts where this curve starts; 2: pts ends where it starts;
// 3: pts starts where this curve ends; 4: pts ends where it ends.
void GeomCurve::AddPointArray(const std::vector<Position3D>& pts, int mode) {
    // Whether the ends really meet is not checked: one point of the pair is dropped however far
    // apart they are. Modes 1 and 2 keep the shared point from pts, modes 3 and 4 the one from
    // this curve.
    if (pts.size() < 2 || mode < 1 || mode > 4)
        return;
    const std::vector<float> old = m_points;
    const auto oldWithoutFirst = [&old](std::vector<float>& out) {
        if (old.size() >= 3)
            out.insert(out.end(), old.begin() + 3, old.end());
    };
    std::vector<float> joined;
    joined.reserve(old.size() + pts.size() * 3);
    switch (mode) {
    case 1:
        for (auto it = pts.rbegin(); it != pts.rend(); ++it)
            appendPoint(joined, *it);
        oldWithoutFirst(joined);
        break;
    case 2:
        for (const Position3D& p : pts)
            appendPoint(joined, p);
        oldWithoutFirst(joined);
        break;
    case 3:
        joined = old;
        for (size_t i = 1; i < pts.size(); ++i)
            appendPoint(joined, pts[i]);
        break;
    case 4:
        joined = old;
        // The test lowers i before the body runs, so the last point, the shared one, is skipped:
        // with three points, i is 1 and then 0.
        for (size_t i = pts.size() - 1; i-- > 0;)
            appendPoint(joined, pts[i]);
        break;
    }
    m_points = std::move(joined);
    if (!m_points.empty()) {
        setRect();
        updateClosed();
    }
}
