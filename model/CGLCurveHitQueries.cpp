// The hit tests of CGLCurve: mouse positions in window pixels against the curve in
// world coordinates, through the drawing frame. A null frame answers "not hit".
#include "model/CGLCurve.h"

#include "model/CurveHitFunctions.h"

#include "drawframe/CGLDrawFrame.h"
#include "geometry/GeosBridge.h"

#include <geos/geom/Geometry.h>
#include <geos/geom/LineString.h>
#include <geos/geom/LinearRing.h>
#include <geos/geom/Polygon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Widens the screen box on each side. The comparison is strict, so a box from 100 to 200 admits 91
// to 209.
constexpr int kPickMarginPixels = 10;
constexpr int kVertexPickPixels = 6;
constexpr float kOutlinePixels = 10.0f;

// Gives null for a null pointer or another geometry type, which the callers take as "not hit".
const geos::geom::Polygon* AsPolygon(const geos::geom::Geometry* g) {
    return dynamic_cast<const geos::geom::Polygon*>(g);
}

// GEOS derives LinearRing from LineString, so a ring passes this cast too.
const geos::geom::LineString* AsLineString(const geos::geom::Geometry* g) {
    return dynamic_cast<const geos::geom::LineString*>(g);
}

// The polygon of a flat world ring; null when GEOS refuses it.
std::unique_ptr<geos::geom::Polygon> RingPolygon(const std::vector<float>& ring) {
    // The polygon takes over the ring, so the shell must not be used after the move.
    if (auto shell = CreateGeosLinearRing(ring))
        return CreateGeosPolygon({}, std::move(shell));
    return nullptr;
}

// Borders count as inside, and z is ignored.
bool InBox(double x, double y, const BoundBox& box) {
    return box.getMinX() <= x && x <= box.getMaxX() && box.getMinY() <= y && y <= box.getMaxY();
}

// Undecided means that the boxes overlap without settling the matter; the caller then looks at the
// vertices or the polygon.
enum class RectVerdict { Miss, Hit, Undecided };

// The steps the two rectangle tests of a closed curve share: the drag rectangle in world
// coordinates (ring and box), a miss when it does not meet the curve's box, a hit when it
// holds that box whole.
RectVerdict ClosedCurveRectVerdict(CGLDrawFrame* frame, const CPoint& a, const CPoint& b, const BoundBox& curveBox,
                                   std::vector<float>& ring, BoundBox& rectBox) {
    CGLCurve::ScreenRectPt2PtData(frame, a, b, ring);
    // The ring is empty when there is no frame. rectBox is set only past this point, so callers
    // may read it only after Undecided or Hit.
    if (ring.empty())
        return RectVerdict::Miss;
    rectBox = BoundBox(ring);
    if ((curveBox & rectBox).isEmpty())
        return RectVerdict::Miss;
    if (curveBox.getFirstPt().isInRect(rectBox.getFirstPt(), rectBox.getSecondPt()) &&
        curveBox.getSecondPt().isInRect(rectBox.getFirstPt(), rectBox.getSecondPt()))
        return RectVerdict::Hit;
    return RectVerdict::Undecided;
}

}  // namespace

// Turns a pixel distance into a world distance by mapping two screen points, so the radius follows
// the zoom. Where 100 pixels span 50 world units, 6 pixels give 3.
double CGLCurve::GetPickRadius(CGLDrawFrame* frame, int pixels, bool makeCurrent) {
    if (!frame)
        return 0.0;
    Position3D a, b;
    frame->ScreenToWorld(CPoint(0, 0), a, makeCurrent);
    frame->ScreenToWorld(CPoint(pixels, 0), b, makeCurrent);
    const float dx = b.X() - a.X(), dy = b.Y() - a.Y(), dz = b.Z() - a.Z();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Without a frame the two corners keep the values the caller gave them, so callers set them
// beforehand.
void CGLCurve::GetGLCurveScreenMinBox(CGLDrawFrame* frame, CPoint& lower, CPoint& upper) {
    if (!frame)
        return;
    const BoundBox& box = GetGLCurveMinBox();
    const Position3D least(static_cast<float>(box.getMinX()), static_cast<float>(box.getMinY()),
                           static_cast<float>(box.getMinZ()), 1.0f);
    const Position3D greatest(static_cast<float>(box.getMaxX()), static_cast<float>(box.getMaxY()),
                              static_cast<float>(box.getMaxZ()), 1.0f);
    frame->WorldToScreen(least, lower);
    frame->WorldToScreen(greatest, upper);
    // A curve so small that both corners fall on one pixel gets a box one pixel wide and high.
    if (lower == upper && !box.isEmpty()) {
        lower.x -= 1;
        lower.y -= 1;
    }
    // The least world corner need not be the least on screen, as the y axes may run in opposite
    // directions. Corners (100, 300) and (180, 220) become (100, 220) and (180, 300).
    if (lower.x > upper.x)
        std::swap(lower.x, upper.x);
    if (lower.y > upper.y)
        std::swap(lower.y, upper.y);
}

bool CGLCurve::IsPointNearScreenMinBox(CGLDrawFrame* frame, const CPoint& p) {
    if (!frame)
        return false;
    CPoint lower(0, 0), upper(0, 0);
    GetGLCurveScreenMinBox(frame, lower, upper);
    return lower.x - kPickMarginPixels < p.x && p.x < upper.x + kPickMarginPixels &&
           lower.y - kPickMarginPixels < p.y && p.y < upper.y + kPickMarginPixels;
}

bool CGLCurve::IsPointInGLCurveInner(CGLDrawFrame* frame, const CPoint& p) {
    // The cheap screen test rejects far clicks before any polygon is fetched. Its margin does not
    // widen the hit, because the polygon decides at the end.
    if (!frame || !IsClosed() || IsEmpty() || !IsPointNearScreenMinBox(frame, p))
        return false;
    Position3D world;
    frame->ScreenToWorld(p, world, true);
    const geos::geom::Polygon* polygon = AsPolygon(GetGoesGeom());
    if (!polygon)
        return false;
    return IsPointInGeos(world.X(), world.Y(), polygon);
}

bool CGLCurve::IsPointInGLCurveInner(const Position3D& p) {
    // This form takes world coordinates, so it needs no frame and its box test has no margin.
    if (!IsClosed() || IsEmpty() || !InBox(p.X(), p.Y(), GetGLCurveMinBox()))
        return false;
    const geos::geom::Polygon* polygon = AsPolygon(GetGoesGeom());
    if (!polygon)
        return false;
    return IsPointInGeos(p.X(), p.Y(), polygon);
}

bool CGLCurve::IsPointOnGLCurve(CGLDrawFrame* frame, const CPoint& p, float& dist) {
    // Tests the curve's own polyline and skips the box test, so a distant point still reaches the
    // distance calculation.
    return IsPointOnGLCurve(m_geomCurve.GetPolyLine(), frame, p, dist, false);
}

bool CGLCurve::IsPointOnGLCurve(const std::vector<float>& points, CGLDrawFrame* frame, const CPoint& p, float& dist,
                                bool boxTest) {
    if (!frame || points.empty())
        return false;
    // The box is that of this curve, even when the points passed in are others. On this early exit
    // dist is left untouched.
    if (boxTest && !IsPointNearScreenMinBox(frame, p))
        return false;
    std::vector<int> screen;
    frame->WorldPtsToScreen(points, screen);
    return IsPtNearScreenPolyline(p, screen, kOutlinePixels, dist) == 1;
}

bool CGLCurve::IsPointOnGLCurvePt(CGLDrawFrame* frame, const CPoint& p) {
    if (!frame || IsEmpty() || !IsPointNearScreenMinBox(frame, p))
        return false;
    // The search starts from the pick radius, so a vertex must lie strictly closer than that to be
    // found.
    double best = GetPickRadius(frame, kVertexPickPixels, true);
    int found = -1;
    Position3D click;
    frame->ScreenToWorld(p, click, true);
    const std::vector<float>& xyz = m_geomCurve.GetPolyLine();
    const int count = static_cast<int>(xyz.size() / 3);
    const double px = click.X(), py = click.Y(), pz = click.Z();
    // Each thread keeps its own nearest vertex; the nearest of those (ties to the lower
    // index) is merged under the critical section, so the answer does not depend on
    // the thread count.
#pragma omp parallel
    {
        // Reading best without a lock works because the omp for ends in a barrier: no thread can
        // write best before all have read it. A nowait on the loop would break this.
        double localBest = best;
        int localFound = -1;
#pragma omp for schedule(static)
        for (int i = 0; i < count; ++i) {
            const double dx = xyz[3 * i] - px;
            // A vertex farther off on one axis than the best distance cannot win, which saves the
            // square root.
            if (std::fabs(dx) > localBest)
                continue;
            const double dy = xyz[3 * i + 1] - py;
            if (std::fabs(dy) > localBest)
                continue;
            const double d = std::sqrt(dx * dx + dy * dy + pz * pz);
            if (d < localBest) {
                localBest = d;
                localFound = i;
            }
        }
#pragma omp critical
        {
            if (localFound >= 0 && (localBest < best || (localBest == best && localFound < found))) {
                best = localBest;
                found = localFound;
            }
        }
    }
    return found >= 0;
}

bool CGLCurve::IsRectInGLCurveInner(CGLDrawFrame* frame, const CPoint& a, const CPoint& b) {
    if (!frame || !IsClosed())
        return false;
    std::vector<float> ring;
    ScreenRectPt2PtData(frame, a, b, ring);
    if (ring.empty())
        return false;
    const BoundBox rectBox(ring);
    const BoundBox& box = GetGLCurveMinBox();
    // A rectangle that leaves the curve's box cannot lie inside the curve, so the polygons are
    // built only when both corners are within it.
    if (!rectBox.getFirstPt().isInRect(box.getFirstPt(), box.getSecondPt()) ||
        !rectBox.getSecondPt().isInRect(box.getFirstPt(), box.getSecondPt()))
        return false;
    const auto rect = RingPolygon(ring);
    const geos::geom::Polygon* polygon = AsPolygon(GetGoesGeom());
    if (!rect || !polygon)
        return false;
    return GeosCovers(polygon, rect.get());
}

// Compares boxes in window pixels first, then intersects the world rectangle with the line. Both
// callers have already checked the frame.
bool CGLCurve::OpenCurveTouchesRect(CGLDrawFrame* frame, const CPoint& a, const CPoint& b) {
    CPoint lower(0, 0), upper(0, 0);
    GetGLCurveScreenMinBox(frame, lower, upper);
    const BoundBox curveBox(lower.x, lower.y, upper.x, upper.y);
    // A drag can run in any direction, so its corners are sorted before the box is made.
    const BoundBox dragBox(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    if ((curveBox & dragBox).isEmpty())
        return false;
    std::vector<float> ring;
    ScreenRectPt2PtData(frame, a, b, ring);
    if (ring.empty())
        return false;
    const auto rect = RingPolygon(ring);
    if (!rect)
        return false;
    const geos::geom::LineString* line = AsLineString(GetGoesGeom());
    if (!line)
        return false;
    return GeosIntersectionNotEmpty(rect.get(), line);
}

// A closed curve is hit when the rectangle holds it, holds one of its vertices or meets its
// polygon. An open curve is hit on contact.
bool CGLCurve::IsRectIntersectionWithGLCurve(CGLDrawFrame* frame, const CPoint& a, const CPoint& b) {
    if (!frame || IsEmpty())
        return false;
    if (!IsClosed())
        return OpenCurveTouchesRect(frame, a, b);
    std::vector<float> ring;
    BoundBox rectBox;
    const RectVerdict verdict = ClosedCurveRectVerdict(frame, a, b, GetGLCurveMinBox(), ring, rectBox);
    if (verdict != RectVerdict::Undecided)
        return verdict == RectVerdict::Hit;
    const std::vector<float>& xyz = m_geomCurve.GetPolyLine();
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3)
        if (InBox(xyz[i], xyz[i + 1], rectBox))
            return true;
    // Needed when no vertex is inside. For the triangle (0,0), (10,0), (0,10) and a rectangle from
    // (4,-1) to (6,1), only this test finds the crossing edge.
    const auto rect = RingPolygon(ring);
    const geos::geom::Polygon* polygon = AsPolygon(GetGoesGeom());
    if (!rect || !polygon)
        return false;
    return GeosIntersects(rect.get(), polygon);
}

// Stricter than IsRectIntersectionWithGLCurve for closed curves, which must lie wholly in the
// rectangle; for open curves contact is enough in both.
bool CGLCurve::IsGLCurveInRect(CGLDrawFrame* frame, const CPoint& a, const CPoint& b) {
    if (!frame || IsEmpty())
        return false;
    if (!IsClosed())
        return OpenCurveTouchesRect(frame, a, b);
    std::vector<float> ring;
    BoundBox rectBox;
    const RectVerdict verdict = ClosedCurveRectVerdict(frame, a, b, GetGLCurveMinBox(), ring, rectBox);
    if (verdict != RectVerdict::Undecided)
        return verdict == RectVerdict::Hit;
    const std::vector<float>& xyz = m_geomCurve.GetPolyLine();
    // The rectangle is convex, so when all vertices are inside, the straight edges between them
    // are too.
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3)
        if (!InBox(xyz[i], xyz[i + 1], rectBox))
            return false;
    return true;
}

bool CGLCurve::IsOnSelectCurvePt(int x, int y, CGLDrawFrame* frame) {
    const std::vector<GLCurveSegData>& records = m_editData.GetSegDatas();
    if (records.empty() || !frame)
        return false;
    for (const GLCurveSegData& record : records) {
        // Only segments marked as selected and holding points can be hit; the first one near the
        // mouse ends the search.
        if (record.points.empty() || !record.selected)
            continue;
        std::vector<int> screen;
        frame->WorldPtsToScreen(record.points, screen);
        float dist = 0.0f;
        if (IsPtNearScreenPolyline(CPoint(x, y), screen, kOutlinePixels, dist) == 1)
            return true;
    }
    return false;
}

// Action 1 refreshes the hover flag from the vertex test and returns 1 on a vertex. Action 0
// clears the flag, and other values leave it as it is; both return 0.
int CGLCurve::MouseMoveCurve(int action, const CPoint& point, CGLDrawFrame* frame) {
    if (action == 1) {
        m_vertexHover = false;
        if (IsPointOnGLCurvePt(frame, point)) {
            m_vertexHover = true;
            return 1;
        }
        return 0;
    }
    if (action == 0)
        m_vertexHover = false;
    return 0;
}

void CGLCurve::ScreenRectPt2PtData(CGLDrawFrame* frame, const CPoint& a, const CPoint& b,
                                   std::vector<Position3D>& out) {
    if (!frame)
        return;
    Position3D wa(0.0f, 0.0f, 0.0f, 1.0f), wb(0.0f, 0.0f, 0.0f, 1.0f);
    frame->ScreenToWorld(a, wa, true);
    frame->ScreenToWorld(b, wb, true);
    // Sorting makes the ring the same for any drag direction. World corners (5,1) and (2,4) give
    // (2,1), (2,4), (5,4), (5,1), (2,1).
    const float xl = std::min(wa.X(), wb.X()), xh = std::max(wa.X(), wb.X());
    const float yl = std::min(wa.Y(), wb.Y()), yh = std::max(wa.Y(), wb.Y());
    out.emplace_back(xl, yl, 0.0f, 1.0f);
    out.emplace_back(xl, yh, 0.0f, 1.0f);
    out.emplace_back(xh, yh, 0.0f, 1.0f);
    out.emplace_back(xh, yl, 0.0f, 1.0f);
    // The first corner is repeated because a GEOS ring must end where it starts.
    out.emplace_back(xl, yl, 0.0f, 1.0f);
}

// Replaces the content of out, unlike the point form, which appends. The five corners become 15
// floats; without a frame out ends up empty, which the callers test for.
void CGLCurve::ScreenRectPt2PtData(CGLDrawFrame* frame, const CPoint& a, const CPoint& b, std::vector<float>& out) {
    std::vector<Position3D> ring;
    ScreenRectPt2PtData(frame, a, b, ring);
    out.resize(3 * ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        out[3 * i] = ring[i].X();
        out[3 * i + 1] = ring[i].Y();
        out[3 * i + 2] = ring[i].Z();
    }
}

void CGLCurve::ScreenRectPt2PtData(CGLDrawFrame* frame, const std::vector<CPoint>& pts, std::vector<Position3D>& out) {
    if (!frame)
        return;
    frame->ScreenPtsToWorld(pts, out);
    // Closes the outline only when its ends differ, so a polygon that is already closed gets no
    // duplicate point.
    if (!out.empty() && !out.back().isEqual(out.front()))
        out.push_back(out.front());
}

void CGLCurve::ScreenRectPt2PtData(CGLDrawFrame* frame, const std::vector<CPoint>& pts, std::vector<float>& out) {
    std::vector<Position3D> ring;
    ScreenRectPt2PtData(frame, pts, ring);
    out.resize(3 * ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        out[3 * i] = ring[i].X();
        out[3 * i + 1] = ring[i].Y();
        // The outline is flattened to z 0, whatever height the conversion gave, to match the plane
        // of the rectangle form.
        out[3 * i + 2] = 0.0f;
    }
}
