/*
 * Splits a planar polygon with holes into triangles by sweeping over its vertices from left to
 * right. The points are projected to 2D along the dominant axis of the normal and linked into
 * rings; straight and repeated vertices are taken out and the rest sorted into columns of nearly
 * equal u. The sweep then clips or fans triangles off the leftmost vertices and relinks the rings
 * around what is left. The phases share the link arrays, in which a vertex that the boundary
 * passes twice gets copies that lead back to one base vertex.
 */
#include "geometry/PolygonTriangulator.h"

#include "geometry/Vector3D.h"

#include <algorithm>
#include <cmath>

namespace {

// Bound for differences of unit direction components and of angles in radians; kTwoPiLessEps
// catches the same closeness across a full turn.
constexpr double kDirectionEps = 1e-8;
constexpr double kTriangulatorTwoPi = 6.283185307179586;
constexpr double kTwoPiLessEps = 6.283185297179586;
constexpr double kTidyAreaEps = 1e-8;

// d / |d| when |d|^2 > 1e-16, else (0, 0); returns the length or 0.
double NormalizeDirection2D(double& x, double& y) {
    const double squared = x * x + y * y;
    if (squared > 1e-16) {
        const double length = std::sqrt(squared);
        x /= length;
        y /= length;
        return length;
    }
    x = 0.0;
    y = 0.0;
    return 0.0;
}

// The order of a, b and c sets the sign of the normal. A zero cross product has no direction, so
// the normal then becomes (0, 0, 1). plane[3] makes the plane equation zero at c.
void PlaneFromThreePoints(double plane[4], const Position3D& a, const Position3D& b, const Position3D& c) {
    const Vector3D ab(a.X() - b.X(), a.Y() - b.Y(), a.Z() - b.Z(), 0.0f);
    const Vector3D bc(b.X() - c.X(), b.Y() - c.Y(), b.Z() - c.Z(), 0.0f);
    Vector3D n = Vector3D::crossProduct(ab, bc);
    if (n.X() == 0.0f && n.Y() == 0.0f && n.Z() == 0.0f)
        n = Vector3D(0.0f, 0.0f, 1.0f, 0.0f);
    else
        n.normalize();
    plane[0] = n.X();
    plane[1] = n.Y();
    plane[2] = n.Z();
    plane[3] = -(c.X() * plane[0] + c.Y() * plane[1] + c.Z() * plane[2]);
}

}  // namespace

// The lowest of the leftmost points, m, is a convex corner of a simple ring, so the turn there
// gives the winding. Points equal to m are stepped over to find the neighbours p and n. The ring
// is clockwise when it leaves m along a steeper line than it came in by: for (0,0), (2,1), (1,2),
// n has slope 0.5 and p slope 2, so the answer is false. An empty ring, or one whose points all
// coincide, counts as clockwise.
bool IsRingClockwise(const double* uv, int count) {
    if (count <= 0)
        return true;
    auto u = [&](int i) { return uv[2 * i]; };
    auto v = [&](int i) { return uv[2 * i + 1]; };
    int m = 0;
    for (int i = 1; i < count; ++i)
        if (u(i) < u(m) || (u(i) == u(m) && v(i) < v(m)))
            m = i;
    auto differs = [&](int i) { return u(i) != u(m) || v(i) != v(m); };
    int p = -1;
    for (int step = 1; step < count; ++step) {
        const int i = (m - step + count) % count;
        if (differs(i)) {
            p = i;
            break;
        }
    }
    if (p < 0)
        return true;
    int n = -1;
    for (int step = 1; step < count; ++step) {
        const int i = (m + step) % count;
        if (differs(i)) {
            n = i;
            break;
        }
    }
    // m is the lowest point at its u, so a p straight above means the ring comes down its left
    // side, counter-clockwise; an n straight above means it goes up there.
    if (u(p) == u(m))
        return false;
    if (u(n) == u(m))
        return true;
    const double dpu = u(p) - u(m), dpv = v(p) - v(m);
    const double dnu = u(n) - u(m), dnv = v(n) - v(m);
    if (dpu <= 1e-10)
        return dpv <= 0.0;
    if (dnu <= 1e-10)
        return dnv > 0.0;
    return dnv / dnu > dpv / dpu;
}

// Uses the two ends of the widest extent and the point farthest from the line through them. Both
// calls at the end pass these corners against ring order (indices 0, 2, 5 go in as 0, 5, 2), so
// the normal points to the side from which the ring looks clockwise, and Triangulate's projection
// shows it clockwise too. Fewer than three points leave plane unwritten.
void ComputePolygonPlane(double plane[4], const std::vector<Position3D>& points) {
    const int n = static_cast<int>(points.size());
    if (n < 3)
        return;
    if (n == 3) {
        PlaneFromThreePoints(plane, points[0], points[2], points[1]);
        return;
    }
    int least[3] = {0, 0, 0}, greatest[3] = {0, 0, 0};
    double lo[3] = {points[0].X(), points[0].Y(), points[0].Z()};
    double hi[3] = {lo[0], lo[1], lo[2]};
    for (int i = 1; i < n; ++i) {
        const double c[3] = {points[i].X(), points[i].Y(), points[i].Z()};
        for (int axis = 0; axis < 3; ++axis) {
            if (c[axis] < lo[axis]) {
                lo[axis] = c[axis];
                least[axis] = i;
            } else if (c[axis] > hi[axis]) {
                hi[axis] = c[axis];
                greatest[axis] = i;
            }
        }
    }
    const double ex = hi[0] - lo[0], ey = hi[1] - lo[1], ez = hi[2] - lo[2];
    int axis = 2;
    if (ex > ey)
        axis = ex > ez ? 0 : 2;
    else if (ey > ez)
        axis = 1;
    const int a = least[axis], b = greatest[axis];
    double best = 0.0;
    // If no point lies off the line, c stays 0; when that is also a or b, the cross product is
    // zero and the normal becomes (0, 0, 1).
    int c = 0;
    for (int i = 0; i < n; ++i) {
        if (i == a || i == b)
            continue;
        const double d = points[i].PointLineDistance(points[a], points[b]);
        if (d > best) {
            best = d;
            c = i;
        }
    }
    const int low = std::min(a, b), high = std::max(a, b);
    if (low < c && c < high)
        PlaneFromThreePoints(plane, points[low], points[high], points[c]);
    else
        PlaneFromThreePoints(plane, points[low], points[c], points[high]);
}

// ---- context ----

void PolygonTriangulator::Reserve(int points, int triangles) {
    // Buffers only grow, so a context used again for polygons of similar size stops allocating.
    // Old triangles are not carried into a larger buffer. The link arrays hold three times the
    // points because copies take indices above the base vertices.
    if (triangles > triangleCapacity) {
        triangleBuffer = std::make_unique<std::int32_t[]>(3 * static_cast<std::size_t>(triangles));
        triangleCapacity = triangles;
    }
    triangleIndices = triangleBuffer.get();
    if (points > pointCapacity) {
        const std::size_t n = static_cast<std::size_t>(points);
        pointCapacity = points;
        columnLink.resize(3 * n);
        prevLink.resize(3 * n);
        nextLink.resize(3 * n);
        copyBase.resize(3 * n);
        coords2D.resize(2 * n);
        columnOfBase.resize(n);
        columnX.resize(n);
        columnHead.resize(n);
        positionToPoint.resize(n);
    }
}

// At least doubles the arrays, so a long run of copies stays cheap. New slots start in no column
// (-2) and on no ring (0).
void PolygonTriangulator::EnsureVertexCapacity(int needed) {
    const std::size_t n = static_cast<std::size_t>(needed);
    if (n <= columnLink.size())
        return;
    const std::size_t grown = std::max(n, 2 * columnLink.size());
    columnLink.resize(grown, -2);
    prevLink.resize(grown, 0);
    nextLink.resize(grown, 0);
    copyBase.resize(grown, 0);
}

// Hands out consecutive indices and returns the first. The arrays may move here, so callers keep
// indices, not references into them.
int PolygonTriangulator::NewCopies(int count, int base) {
    const int first = vertexCount;
    EnsureVertexCapacity(vertexCount + count);
    for (int i = 0; i < count; ++i) {
        copyBase[static_cast<std::size_t>(first + i)] = base;
        prevLink[static_cast<std::size_t>(first + i)] = 0;
        nextLink[static_cast<std::size_t>(first + i)] = 0;
        columnLink[static_cast<std::size_t>(first + i)] = -2;
    }
    vertexCount += count;
    return first;
}

// A copy is followed down to an index below baseCount. The guard ends a chain that loops; such a
// chain or a negative index gives 0, which is also a valid vertex, so callers test for a missing
// link first.
int PolygonTriangulator::Base(int w) const {
    if (w < 0)
        return 0;
    int guard = vertexCount;
    while (w >= baseCount && guard-- > 0)
        w = copyBase[static_cast<std::size_t>(w)];
    return w < baseCount ? w : 0;
}

// Height of the line at x, measured between column positions so that vertices of one column share
// one x. From height 1 at x 0 to height 3 at x 4, x 1 gives 1 + 2 * 1 / 4 = 1.5. Within one column
// the answer is from's own height.
double PolygonTriangulator::LineAt(int from, int to, double x) const {
    const double x0 = columnX[static_cast<std::size_t>(Col(from))];
    const double x1 = columnX[static_cast<std::size_t>(Col(to))];
    if (x1 == x0)
        return V(from);
    return V(from) + (V(to) - V(from)) * (x - x0) / (x1 - x0);
}

// Height of the unit vector along the line taken left to right, comparable with the second
// component from EdgeDirections: a slope of 0.75 gives 0.75 / 1.25 = 0.6. Two vertices of one
// column give 1 or -1.
double PolygonTriangulator::LineSine(int from, int to) const {
    const double x0 = columnX[static_cast<std::size_t>(Col(from))];
    const double x1 = columnX[static_cast<std::size_t>(Col(to))];
    if (x1 == x0)
        return V(to) >= V(from) ? 1.0 : -1.0;
    const double slope = (V(to) - V(from)) / (x1 - x0);
    return slope / std::sqrt(slope * slope + 1.0);
}

void PolygonTriangulator::TriangulateWithHoles(int outerCount, const double* points, const double* normal,
                                               int holeCount, const int* holeSizes, double tolerance) {
    if (!holeSizes)
        holeCount = 0;
    int total = outerCount;
    for (int h = 0; h < holeCount; ++h)
        total += holeSizes[h];
    triangleCount = 0;
    // A polygon of n points and h holes needs n + 2h - 2 triangles: a square with a square hole, 8
    // + 2 - 2 = 8. Triangulate gets the same number from its ring count.
    Reserve(total, total + 2 * (holeCount - 1));
    for (int i = 0; i < total; ++i)
        positionToPoint[static_cast<std::size_t>(i)] = i;
    std::vector<int> ringStarts{0, outerCount};
    for (int h = 0; h < holeCount; ++h)
        ringStarts.push_back(ringStarts.back() + holeSizes[h]);
    baseCount = total;
    vertexCount = total;
    Triangulate(ringStarts.data(), holeCount + 1, points, normal, tolerance);
}

void PolygonTriangulator::Triangulate(const int* ringStarts, int ringCount, const double* points, const double* normal,
                                      double tolerance) {
    if (ringCount < 1 || ringStarts[1] - ringStarts[0] < 3)
        return;
    const int total = ringStarts[ringCount];
    triangleLimit = total + 2 * ringCount - 4;
    tol_ = tolerance;
    // The caller reserved; make sure anyway, so that nothing below writes past a buffer.
    if (pointCapacity < total || triangleCapacity < triangleLimit) {
        const int keepCount = triangleCount;
        Reserve(total, triangleLimit);
        triangleCount = keepCount;
    }
    triangleIndices = triangleBuffer.get();

    // Projection frame from the dominant component of the normal.
    const double a = normal[0], b = normal[1], c = normal[2];
    int axis;
    double component;
    if (std::fabs(a) > std::fabs(b)) {
        axis = std::fabs(a) > std::fabs(c) ? 0 : 2;
    } else {
        axis = std::fabs(b) > std::fabs(c) ? 1 : 2;
    }
    component = axis == 0 ? a : (axis == 1 ? b : c);
    const bool positive = component > 0.0;
    // The two axes kept follow in cyclic order (y z, z x or x y), and v is negated unless the
    // component is positive, so a ring that runs counter-clockwise about the normal does so in (u,
    // v) as well. Another choice would flip the windings that the later phases rely on.
    for (int i = 0; i < total; ++i) {
        const double* p = points + 3 * static_cast<std::size_t>(positionToPoint[static_cast<std::size_t>(i)]);
        double u = 0.0, v = 0.0;
        switch (axis) {
        case 0:
            u = p[1];
            v = positive ? p[2] : -p[2];
            break;
        case 1:
            u = p[2];
            v = positive ? p[0] : -p[0];
            break;
        default:
            u = p[0];
            v = positive ? p[1] : -p[1];
            break;
        }
        coords2D[2 * static_cast<std::size_t>(i)] = u;
        coords2D[2 * static_cast<std::size_t>(i) + 1] = v;
    }
    const double u0 = coords2D[0], v0 = coords2D[1];
    for (int i = 0; i < total; ++i) {
        coords2D[2 * static_cast<std::size_t>(i)] -= u0;
        coords2D[2 * static_cast<std::size_t>(i) + 1] -= v0;
    }

    if (ringCount > 1) {
        // Holes must wind against the outer ring. A hole of one point has no winding and is left
        // alone.
        const bool outerClockwise = IsRingClockwise(coords2D.data(), ringStarts[1] - ringStarts[0]);
        for (int r = 1; r < ringCount; ++r) {
            const int first = ringStarts[r], count = ringStarts[r + 1] - ringStarts[r];
            if (count < 2 ||
                IsRingClockwise(coords2D.data() + 2 * static_cast<std::size_t>(first), count) != outerClockwise)
                continue;
            // Coordinates and positionToPoint swap together, so a position still leads to the
            // caller's point when the corners are translated below.
            for (int i = first, j = first + count - 1; i < j; ++i, --j) {
                std::swap(coords2D[2 * static_cast<std::size_t>(i)], coords2D[2 * static_cast<std::size_t>(j)]);
                std::swap(coords2D[2 * static_cast<std::size_t>(i) + 1], coords2D[2 * static_cast<std::size_t>(j) + 1]);
                std::swap(positionToPoint[static_cast<std::size_t>(i)], positionToPoint[static_cast<std::size_t>(j)]);
            }
        }
    }

    TriangulateProjected(ringStarts, ringCount, tolerance);

    for (int i = 0; i < 3 * triangleLimit; ++i)
        triangleIndices[i] = positionToPoint[static_cast<std::size_t>(triangleIndices[i])];
}

// The order matters: the cleaning steps work on the rings before columns exist, columns take only
// vertices still linked, and columns can shift until BuildColumns ends, so Col is usable only from
// NumberColumns on. The tolerance argument is ignored in favour of tol_.
void PolygonTriangulator::TriangulateProjected(const int* ringStarts, int ringCount, double) {
    columnCount = 0;
    triangleCount = 0;
    LinkRings(ringStarts, ringCount);
    RemoveStraightPoints(ringStarts, ringCount);
    RemoveExactRepeats(ringStarts, ringCount);
    BuildColumns(ringCount);
    NumberColumns();
    Sweep();
    FinishResult();
}

// ---- phases ----

void PolygonTriangulator::LinkRings(const int* ringStarts, int ringCount) {
    const int total = ringStarts[ringCount];
    EnsureVertexCapacity(total);
    for (int i = 0; i < total; ++i) {
        Unlink(i);
        columnLink[static_cast<std::size_t>(i)] = -2;
        copyBase[static_cast<std::size_t>(i)] = i;
    }
    for (int r = 0; r < ringCount; ++r) {
        const int first = ringStarts[r], last = ringStarts[r + 1] - 1;
        if (last - first + 1 < 2)
            continue;
        for (int i = first; i <= last; ++i) {
            SetNext(i, i == last ? first : i + 1);
            SetPrev(i, i == first ? last : i - 1);
        }
    }
}

// Slides a window pre, mid, cur around the ring, starting across its closing edge so that the last
// point is tested too. When the directions into and out of mid agree or are opposite, mid is
// unlinked and the flat triangle pre, mid, cur is stored, which keeps the point in the output. pre
// stays where it is: with (0,0), (1,0), (2,0), (3,0) in a row, first the second point goes, then
// the third.
void PolygonTriangulator::RemoveStraightPoints(const int* ringStarts, int ringCount) {
    for (int r = 0; r < ringCount; ++r) {
        const int first = ringStarts[r], last = ringStarts[r + 1] - 1;
        if (last - first + 1 < 2)
            continue;
        auto nextWithLink = [&](int from) {
            for (int i = from + 1; i <= last; ++i)
                if (nextLink[static_cast<std::size_t>(i)] != 0)
                    return i;
            return last + 1;
        };
        int pre = last - 1, mid = last, cur = first;
        double dpx = U(mid) - U(pre), dpy = V(mid) - V(pre);
        NormalizeDirection2D(dpx, dpy);
        while (cur <= last) {
            double dx = U(cur) - U(mid), dy = V(cur) - V(mid);
            NormalizeDirection2D(dx, dy);
            // A single repeated point gives the direction (0, 0), which matches no unit direction,
            // so it passes through to RemoveExactRepeats.
            const bool straight = std::fabs(dx - dpx) < kDirectionEps && std::fabs(dy - dpy) < kDirectionEps;
            const bool turningBack = std::fabs(dx + dpx) < kDirectionEps && std::fabs(dy + dpy) < kDirectionEps;
            if (straight || turningBack) {
                prevLink[static_cast<std::size_t>(cur)] = prevLink[static_cast<std::size_t>(mid)];
                nextLink[static_cast<std::size_t>(pre)] = nextLink[static_cast<std::size_t>(mid)];
                Unlink(mid);
                if (cur == pre) {
                    Unlink(cur);
                    break;
                }
                AppendDirect(pre, mid, cur);
                const int oldCur = cur;
                mid = oldCur;
                cur = nextWithLink(oldCur);
                dpx = U(oldCur) - U(pre);
                dpy = V(oldCur) - V(pre);
                NormalizeDirection2D(dpx, dpy);
            } else {
                pre = mid;
                mid = cur;
                cur = nextWithLink(cur);
                dpx = dx;
                dpy = dy;
            }
        }
    }
}

// Compares a vertex with its neighbour in the array, not in the ring, and only for equal
// coordinates; points merely within tol_ meet in BuildColumns. If just one other vertex would
// remain in the ring, it is dropped as well.
void PolygonTriangulator::RemoveExactRepeats(const int* ringStarts, int ringCount) {
    for (int r = 0; r < ringCount; ++r) {
        const int first = ringStarts[r], last = ringStarts[r + 1] - 1;
        if (last < first)
            continue;
        for (int i = first; i <= last; ++i) {
            const int before = i == first ? last : i - 1;
            if (before == i || U(i) != U(before) || V(i) != V(before) || !Linked(i))
                continue;
            const int p = Prev(i), n = Next(i);
            SetNext(p, n);
            SetPrev(n, p);
            if (p == n)
                Unlink(p);
            else
                AppendDirect(p, i, n);
            Unlink(i);
        }
    }
}

// Puts the linked vertices into columns, lists rising in v whose members lie within tol_ of the u
// that opened the column. With tol_ 0.01 and columns at 0 and 1, u = 0.5 stops the search at k =
// 1, does not reach column 0 and opens a column in between, while 0.995 and 1.005 run past the end
// and join the column at 1.
void PolygonTriangulator::BuildColumns(int ringCount) {
    const int total = baseCount;
    for (int v = 0; v < total; ++v) {
        if (!Linked(v))
            continue;
        const double uv = U(v);
        // Columns ascend in x: the first with x - t >= u is found by bisection.
        const auto first = columnX.begin();
        const int k = static_cast<int>(
            std::partition_point(first, first + columnCount, [&](double x) { return !(x - tol_ >= uv); }) - first);
        if (k < columnCount) {
            if (k > 0 && uv < columnX[static_cast<std::size_t>(k - 1)] + tol_) {
                JoinColumn(k - 1, v);
                continue;
            }
            for (int j = columnCount; j > k; --j) {
                columnX[static_cast<std::size_t>(j)] = columnX[static_cast<std::size_t>(j - 1)];
                columnHead[static_cast<std::size_t>(j)] = columnHead[static_cast<std::size_t>(j - 1)];
            }
            columnX[static_cast<std::size_t>(k)] = uv;
            columnHead[static_cast<std::size_t>(k)] = v;
            columnLink[static_cast<std::size_t>(v)] = -1;
            ++columnCount;
            continue;
        }
        if (columnCount > 0 && uv < columnX[static_cast<std::size_t>(columnCount - 1)] + tol_) {
            JoinLastColumn(v, ringCount);
            continue;
        }
        columnX[static_cast<std::size_t>(columnCount)] = uv;
        columnHead[static_cast<std::size_t>(columnCount)] = v;
        columnLink[static_cast<std::size_t>(v)] = -1;
        ++columnCount;
    }
}

namespace {
// Inserts v into a column between `below` (-1: at the head) and `above`.
void InsertInColumn(std::vector<std::int32_t>& columnLink, std::vector<std::int32_t>& columnHead, int column, int below,
                    int v, int above) {
    if (below < 0)
        columnHead[static_cast<std::size_t>(column)] = v;
    else
        columnLink[static_cast<std::size_t>(below)] = v;
    columnLink[static_cast<std::size_t>(v)] = above;
}
}  // namespace

// Climbs past entries at least tol_ below v. The first one left is either within tol_, so that v
// counts as the same place and goes to ApplyCoincidence, or lies above, and v goes in beneath it.
void PolygonTriangulator::JoinColumn(int column, int v) {
    int below = -1;
    int w = columnHead[static_cast<std::size_t>(column)];
    while (w >= 0 && V(v) >= V(w) + tol_) {
        below = w;
        w = columnLink[static_cast<std::size_t>(w)];
    }
    if (w >= 0 && V(v) > V(w) - tol_) {
        ApplyCoincidence(column, v, w, below);
        return;
    }
    InsertInColumn(columnLink, columnHead, column, below, v, w);
}

// In the column that is last so far, only a spike in a polygon without holes is resolved; any
// other v is entered beneath w even when both lie at the same place.
void PolygonTriangulator::JoinLastColumn(int v, int ringCount) {
    const int column = columnCount - 1;
    int below = -1;
    int w = columnHead[static_cast<std::size_t>(column)];
    while (w >= 0 && V(v) >= V(w) + tol_) {
        below = w;
        w = columnLink[static_cast<std::size_t>(w)];
    }
    if (w >= 0 && V(v) > V(w) - tol_ && ringCount == 1 && w == v - 2 &&
        columnLink[static_cast<std::size_t>(v - 1)] != -2) {
        // A spike w -> v-1 -> v back onto w: cut it.
        const int spike = v - 1;
        const int n = Next(v);
        SetPrev(n, w);
        // RemoveFromColumns reads the spike's own link as the replacement, so that link may be
        // cleared only afterwards.
        RemoveFromColumns(spike);
        columnLink[static_cast<std::size_t>(spike)] = -2;
        SetNext(w, n);
        Unlink(v);
        Unlink(spike);
        return;
    }
    InsertInColumn(columnLink, columnHead, column, below, v, w);
}

// v has landed on q, which already stands in the column. Ring neighbours merge by dropping v. If
// an edge at v runs back over an edge at q, the two cancel and the loose ends are joined, which
// may split the ring in two. Otherwise the directions of the four edges decide: a shared direction
// can cancel a pair too, and two passes that merely touch get one copy each, because a vertex
// holds a single prev and next link.
void PolygonTriangulator::ApplyCoincidence(int column, int v, int q, int below) {
    if (!Linked(q)) {
        InsertInColumn(columnLink, columnHead, column, below, v, q);
        return;
    }
    const int p = Prev(v), n = Next(v), qp = Prev(q), qn = Next(q);
    auto near = [&](int x, int y) { return std::fabs(U(x) - U(y)) < tol_ && std::fabs(V(x) - V(y)) < tol_; };
    auto dropVertex = [&](int x) {
        Unlink(x);
        if (x != v)  // v itself was never placed
            RemoveFromColumns(x);
        columnLink[static_cast<std::size_t>(x)] = -2;
    };
    if (p == q && qn == v) {
        SetNext(q, n);
        SetPrev(n, q);
        dropVertex(v);
        return;
    }
    if (qp == v && n == q) {
        SetNext(p, q);
        SetPrev(q, p);
        AppendDirect(p, v, q);
        dropVertex(v);
        return;
    }
    // The edge from p to v and the edge from q to qn cover each other, so the new links leave both
    // out. If p and qn are one vertex, it was the tip of a spike and goes too.
    if (near(p, qn)) {
        SetNext(q, n);
        SetPrev(n, q);
        SetNext(p, qn);
        SetPrev(qn, p);
        if (p == qn)
            dropVertex(p);
        dropVertex(v);
        FixNestedRingOrientation(q, qn);
        return;
    }
    if (near(n, qp)) {
        SetNext(p, q);
        SetPrev(q, p);
        SetNext(qp, n);
        SetPrev(n, qp);
        if (qp == n)
            dropVertex(qp);
        dropVertex(v);
        FixNestedRingOrientation(q, n);
        return;
    }
    if (v >= baseCount || q >= baseCount) {
        InsertInColumn(columnLink, columnHead, column, below, v, q);
        return;
    }
    double vp[2], vn[2], qpd[2], qnd[2];
    EdgeDirections(v, vp, vn);
    EdgeDirections(q, qpd, qnd);
    // Angles count counter-clockwise from the edge towards p; adding a full turn to the smaller
    // ones makes the other three comparable with aP and with each other.
    const double aP = std::atan2(vp[1], vp[0]);
    double aN = std::atan2(vn[1], vn[0]);
    double bP = std::atan2(qpd[1], qpd[0]);
    double bN = std::atan2(qnd[1], qnd[0]);
    if (aN < aP)
        aN += kTriangulatorTwoPi;
    if (bN < aP)
        bN += kTriangulatorTwoPi;
    if (bP < aP)
        bP += kTriangulatorTwoPi;
    auto sameAngle = [](double d) {
        d = std::fabs(d);
        return d < kDirectionEps || d > kTwoPiLessEps;
    };
    if (sameAngle(aN - bP)) {
        SetNext(qp, n);
        SetPrev(n, qp);
        SetNext(p, q);
        SetPrev(q, p);
    } else if (sameAngle(bN - aP)) {
        SetNext(p, qn);
        SetPrev(qn, p);
        SetNext(q, n);
        SetPrev(n, q);
    } else if (std::fabs(bP - aP) >= kDirectionEps && std::fabs(bN - aN) >= kDirectionEps) {
        // The passes are joined so that they do not cross. With p at 0, n at 180, qp at 270 and qn
        // at 90 degrees, bN is below aN, so p goes on to qn and qp to n. The copies take q's place
        // in the column, d below d + 1.
        const int d = NewCopies(2, Base(v));
        auto chain = [&](int from, int copy, int to) {
            SetNext(from, copy);
            SetPrev(copy, from);
            SetNext(copy, to);
            SetPrev(to, copy);
        };
        if (bN > aN) {
            chain(p, d, n);
            chain(qp, d + 1, qn);
        } else {
            chain(p, d, qn);
            chain(qp, d + 1, n);
        }
        Unlink(q);
        InsertInColumn(columnLink, columnHead, column, below, d, d + 1);
        columnLink[static_cast<std::size_t>(d + 1)] = columnLink[static_cast<std::size_t>(q)];
        columnLink[static_cast<std::size_t>(q)] = -2;
    } else {
        SetNext(p, n);
        SetPrev(n, p);
    }
    Unlink(v);
}

// Copies are recorded under their base vertex. A base vertex in no column keeps -1, which
// ReplaceInColumn tests for.
void PolygonTriangulator::NumberColumns() {
    for (int i = 0; i < baseCount; ++i)
        columnOfBase[static_cast<std::size_t>(i)] = -1;
    for (int k = 0; k < columnCount; ++k) {
        int guard = vertexCount + 1;
        for (int w = columnHead[static_cast<std::size_t>(k)]; w >= 0 && guard-- > 0;
             w = columnLink[static_cast<std::size_t>(w)])
            columnOfBase[static_cast<std::size_t>(Base(w))] = k;
    }
}

// Goes up each column in turn, from left to right, and takes off vertices whose neighbours lie in
// the same column or further right. A vertex next to its neighbours is clipped as one triangle;
// otherwise it gets a fan along a path from p to n that bends around vertices in between. A
// neighbour to the left means that the part already swept was not closed, and the sweep ends;
// FinishResult then fills the slots that remain.
void PolygonTriangulator::Sweep() {
    bool stop = false;
    std::vector<int> path;
    for (int k = 0; k < columnCount && !stop; ++k) {
        int guard = 4 * vertexCount + 16;
        for (int v = columnHead[static_cast<std::size_t>(k)]; v >= 0 && !stop && guard-- > 0;
             v = columnLink[static_cast<std::size_t>(v)]) {
            const int p = Prev(v), n = Next(v);
            if (n < 0 || p < 0 || n == p || Next(p) != v || Prev(n) != v)
                continue;
            const int cv = Col(v), cp = Col(p), cn = Col(n);
            if (cp < cv || cn < cv)
                return;
            const bool neighboursP =
                columnLink[static_cast<std::size_t>(v)] == p || columnLink[static_cast<std::size_t>(p)] == v;
            const bool neighboursN =
                columnLink[static_cast<std::size_t>(v)] == n || columnLink[static_cast<std::size_t>(n)] == v;
            if (cp == cv && cn == cv) {
                Clip(v);
            } else if (cp == cv && cn == cv + 1 && neighboursP) {
                Clip(v);
            } else if (cp == cv) {
                // p is in v's column, but not next to v or with n more than one column away: the
                // sweep stops here.
                stop = true;
            } else if (cp > cv && cn > cv) {
                if (FindFanPath(p, v, n, path))
                    Fan(v, path);
            } else if (cn == cv) {
                if (cp == cv + 1 && neighboursN) {
                    Clip(v);
                } else {
                    // The trace runs from n on the left to p on the right and is turned round,
                    // because Fan expects a path from p to n.
                    TracePathBackward(p, v, n, path);
                    std::reverse(path.begin(), path.end());
                    Fan(v, path);
                }
            }
        }
    }
}

// The ring is closed over v first. If the triangle is refused and p and n stand for one base
// vertex, the edge left between them has no length, so n is taken out as well.
void PolygonTriangulator::Clip(int v) {
    const int p = Prev(v), n = Next(v);
    SetNext(p, n);
    SetPrev(n, p);
    Unlink(v);
    if (!AddTriangle(p, v, n) && Base(p) == Base(n)) {
        const int after = Next(n);
        SetNext(p, after);
        if (after >= 0)
            SetPrev(after, p);
        Unlink(n);
    }
}

// TidyFanPath returns how many entries count, and the rest are cut off. SpliceFanPath may swap
// entries for copies, which EmitFan resolves to the same base vertices. With fewer than two
// entries the apex and the rings stay as they are.
void PolygonTriangulator::Fan(int apex, std::vector<int>& path) {
    const int k = TidyFanPath(apex, path);
    path.resize(static_cast<std::size_t>(std::max(k, 0)));
    if (k >= 2) {
        SpliceFanPath(apex, path);
        EmitFan(apex, path);
    }
}

// Pads the list to triangleLimit with the triangle 0, 0, 0, so the count depends on the points and
// rings alone. Copies become their base vertices, since positionToPoint has no entry for a copy.
void PolygonTriangulator::FinishResult() {
    while (triangleCount < triangleLimit) {
        std::int32_t* slot = triangleIndices + 3 * static_cast<std::size_t>(triangleCount);
        slot[0] = slot[1] = slot[2] = 0;
        ++triangleCount;
    }
    triangleCount = triangleLimit;
    for (int i = 0; i < 3 * triangleLimit; ++i) {
        std::int32_t& corner = triangleIndices[i];
        if (corner < 0)
            corner = 0;
        else if (corner >= baseCount)
            corner = corner < vertexCount ? Base(corner) : 0;
    }
}

// ---- triangles ----

void PolygonTriangulator::AppendDirect(int a, int b, int c) {
    if (triangleCount < 0 || triangleCount >= triangleLimit)
        return;
    std::int32_t* slot = triangleIndices + 3 * static_cast<std::size_t>(triangleCount);
    slot[0] = a;
    slot[1] = b;
    slot[2] = c;
    ++triangleCount;
}

// Refuses a triangle in which two corners are one index, one base vertex or one exact position.
// The slot is filled before the later tests, but the count moves only on success, so the next
// triangle overwrites a refused one.
bool PolygonTriangulator::AddTriangle(int a, int b, int c) {
    if (triangleCount < 0 || triangleCount >= triangleLimit || a == b || b == c || a == c)
        return false;
    const int ba = Base(a), bb = Base(b), bc = Base(c);
    std::int32_t* slot = triangleIndices + 3 * static_cast<std::size_t>(triangleCount);
    slot[0] = ba;
    slot[1] = bb;
    slot[2] = bc;
    auto samePlace = [&](int x, int y) { return U(x) == U(y) && V(x) == V(y); };
    if (ba == bb || bb == bc || ba == bc || samePlace(ba, bb) || samePlace(bb, bc) || samePlace(ba, bc))
        return false;
    ++triangleCount;
    return true;
}

// Corners go in the order previous entry, apex, next entry, the same as p, v, n in Clip; k entries
// give at most k - 1 triangles.
void PolygonTriangulator::EmitFan(int apex, const std::vector<int>& path) {
    for (std::size_t i = 1; i < path.size(); ++i)
        AddTriangle(path[i - 1], apex, path[i]);
}

// ---- paths ----

int PolygonTriangulator::NextInColumnSkippingCopies(int w) const {
    if (w < baseCount)
        return columnLink[static_cast<std::size_t>(w)];
    const int base = Base(w);
    int x = columnLink[static_cast<std::size_t>(w)];
    int guard = vertexCount + 1;
    while (x >= baseCount && Base(x) == base && guard-- > 0)
        x = columnLink[static_cast<std::size_t>(x)];
    return x;
}

void PolygonTriangulator::ColumnBetween(int from, int to, std::vector<int>& out) const {
    // Base vertices strictly between `from` and `to`, walking up the column; nothing
    // when `to` does not lie above `from`.
    std::vector<int> between;
    int guard = vertexCount + 1;
    for (int w = columnLink[static_cast<std::size_t>(from)]; w >= 0 && guard-- > 0;
         w = columnLink[static_cast<std::size_t>(w)]) {
        if (w == to) {
            out.insert(out.end(), between.begin(), between.end());
            return;
        }
        if (w < baseCount)
            between.push_back(w);
    }
}

// Finds the line from p to n on which v's fan ends, so as to keep other vertices out of its
// triangles. On a clockwise ring the leftmost vertex has p below and n above, and the search looks
// between those edges for the first column with a vertex inside; c1 is the lowest there and c2 the
// highest. The path goes from p to c1, up to c2 and on to n. If p has the steeper edge, the path
// is just p and n.
bool PolygonTriangulator::FindFanPath(int p, int v, int n, std::vector<int>& path) {
    path.clear();
    if (Base(p) == Base(n))
        return false;
    const double xv = columnX[static_cast<std::size_t>(Col(v))];
    const double sP = (V(p) - V(v)) / (columnX[static_cast<std::size_t>(Col(p))] - xv);
    const double sN = (V(n) - V(v)) / (columnX[static_cast<std::size_t>(Col(n))] - xv);
    if (sP > sN) {
        path = {p, n};
        return true;
    }
    int c1 = -1, c2 = -1;
    const int end = std::min(Col(p), Col(n));
    for (int k = Col(v) + 1; k < end && c1 < 0; ++k) {
        const double x = columnX[static_cast<std::size_t>(k)];
        const double lineP = LineAt(v, p, x), lineN = LineAt(v, n, x);
        int guard = vertexCount + 1;
        for (int w = columnHead[static_cast<std::size_t>(k)]; w >= 0 && guard-- > 0;
             w = NextInColumnSkippingCopies(w)) {
            if (V(w) > lineN + tol_)
                break;
            if (w >= baseCount)
                continue;
            if (!Linked(w) || V(w) < lineP + tol_ || V(w) > lineN - tol_)
                continue;
            if (c1 < 0)
                c1 = w;
            c2 = w;
        }
    }
    std::vector<int> part;
    // Nothing lies inside, so only the stretch between the nearer and the farther neighbour needs
    // tracing, with the nearer one as its left end.
    if (c1 < 0) {
        if (Col(p) > Col(n)) {
            TracePathBackward(p, v, n, path);
            std::reverse(path.begin(), path.end());
        } else if (Col(p) < Col(n)) {
            TracePathForward(p, v, n, path);
        } else {
            path.push_back(p);
            ColumnBetween(p, n, path);
            path.push_back(n);
        }
        return !path.empty();
    }
    TracePathBackward(p, v, c1, path);
    std::reverse(path.begin(), path.end());
    if (c1 == c2) {
        TracePathForward(c1, v, n, part);
        path.insert(path.end(), part.begin() + 1, part.end());
        return true;
    }
    if (NextInColumnSkippingCopies(c1) >= 0 && Base(NextInColumnSkippingCopies(c1)) != Base(c2))
        ColumnBetween(c1, c2, path);
    TracePathForward(c2, v, n, part);
    path.insert(path.end(), part.begin(), part.end());
    return true;
}

// Walks from c on the left to a on the right, below the line c-a and above the apex's edge b-a.
// Each step takes the lowest fitting vertex of the first column that has one and goes on from
// there. With b (0,0), a (4,0), c (1,3) and a vertex (2,1), the line c-a has height 2 at u = 2,
// and 0 < 1 < 2 takes the vertex. out holds both ends.
void PolygonTriangulator::TracePathBackward(int a, int b, int c, std::vector<int>& out) {
    out.clear();
    out.push_back(c);
    // Each step adds one vertex; a path never needs more than every vertex once.
    for (int steps = 0; steps <= vertexCount; ++steps) {
        int candidate = -1;
        if (Col(c) < Col(a)) {
            const double sine = LineSine(b, a);
            for (int k = Col(c); k < Col(a) && candidate < 0; ++k) {
                const double x = columnX[static_cast<std::size_t>(k)];
                const double top = LineAt(c, a, x), bottom = LineAt(b, a, x);
                int guard = vertexCount + 1;
                for (int w = columnHead[static_cast<std::size_t>(k)]; w >= 0 && guard-- > 0;
                     w = columnLink[static_cast<std::size_t>(w)]) {
                    const double vw = V(w);
                    if (vw <= bottom - tol_ || Base(w) == Base(c) || Base(w) == Base(b))
                        continue;
                    if (vw >= top + tol_)
                        break;
                    if (w >= baseCount) {
                        if (bottom + tol_ <= vw && vw <= top - tol_) {
                            candidate = PickCopyForDirection(w);
                            break;
                        }
                        continue;
                    }
                    if (!Linked(w))
                        continue;
                    bool take;
                    // On the line c-a itself a vertex counts only beyond c's own column, where
                    // that line starts.
                    if (vw > top - tol_) {
                        take = k != Col(c);
                    } else if (vw < bottom + tol_) {
                        // A vertex on the apex's edge is taken only if one of its own edges rises
                        // more steeply than that edge.
                        double dp[2], dn[2];
                        take = EdgeDirections(w, dp, dn) && (dp[1] > sine || dn[1] > sine);
                    } else {
                        take = true;
                    }
                    if (take) {
                        candidate = w;
                        break;
                    }
                }
            }
        }
        if (candidate < 0)
            break;
        out.push_back(candidate);
        c = candidate;
    }
    out.push_back(a);
}

// The mirror of TracePathBackward, with a on the left and c on the right: the apex's edge b-c is
// now above and the line a-c below, so the highest fitting vertex of the first column wins. Copies
// are passed over here. out runs from a to c.
void PolygonTriangulator::TracePathForward(int a, int b, int c, std::vector<int>& out) {
    out.clear();
    out.push_back(a);
    for (int steps = 0; steps <= vertexCount; ++steps) {
        int candidate = -1;
        if (Col(a) < Col(c)) {
            const double sine = LineSine(b, c);
            for (int k = Col(a); k < Col(c) && candidate < 0; ++k) {
                const double x = columnX[static_cast<std::size_t>(k)];
                const double lower = LineAt(a, c, x), upper = LineAt(b, c, x);
                int guard = vertexCount + 1;
                for (int w = columnHead[static_cast<std::size_t>(k)]; w >= 0 && guard-- > 0;
                     w = columnLink[static_cast<std::size_t>(w)]) {
                    const double vw = V(w);
                    if (vw <= lower - tol_ || Base(w) == Base(a) || Base(w) == Base(b))
                        continue;
                    if (vw >= upper + tol_)
                        break;
                    if (w >= baseCount)
                        continue;
                    bool take;
                    if (vw < lower + tol_) {
                        take = k != Col(a);
                    } else if (vw > upper - tol_) {
                        double dp[2], dn[2];
                        take = EdgeDirections(w, dp, dn) && (sine > dp[1] || sine > dn[1]);
                    } else {
                        take = true;
                    }
                    if (take)
                        candidate = w;  // the highest candidate of the column wins
                }
            }
        }
        if (candidate < 0)
            break;
        out.push_back(candidate);
        a = candidate;
    }
    out.push_back(c);
}

// Unit vectors from w to its two ring neighbours. A next neighbour that is missing or shares w's
// base gives no direction and counts as straight up. Without a prev link both vectors are zero and
// the result is false.
bool PolygonTriangulator::EdgeDirections(int w, double dirPrev[2], double dirNext[2]) {
    dirPrev[0] = dirPrev[1] = dirNext[0] = dirNext[1] = 0.0;
    if (prevLink[static_cast<std::size_t>(w)] == 0)
        return false;
    const int p = Prev(w);
    dirPrev[0] = U(p) - U(w);
    dirPrev[1] = V(p) - V(w);
    NormalizeDirection2D(dirPrev[0], dirPrev[1]);
    const int n = Next(w);
    if (n < 0 || Base(n) == Base(w)) {
        dirNext[0] = 0.0;
        dirNext[1] = 1.0;
    } else {
        dirNext[0] = U(n) - U(w);
        dirNext[1] = V(n) - V(w);
        NormalizeDirection2D(dirNext[0], dirNext[1]);
    }
    return true;
}

int PolygonTriangulator::PickCopyForDirection(int w) {
    double wp[2], wn[2];
    EdgeDirections(w, wp, wn);
    int choice = w;
    double threshold = wn[1];
    double lastPrevY = wp[1], lastNextY = wp[1];
    const int base = Base(w);
    int guard = vertexCount + 1;
    for (int x = columnLink[static_cast<std::size_t>(w)]; x >= baseCount && Base(x) == base && guard-- > 0;
         x = columnLink[static_cast<std::size_t>(x)]) {
        double xp[2], xn[2];
        if (EdgeDirections(x, xp, xn)) {
            lastPrevY = xp[1];
            const int n = Next(x);
            lastNextY = (n >= 0 && Base(n) == base) ? 1.0 : xn[1];
        }
        if (lastPrevY >= threshold && threshold >= lastNextY) {
            choice = x;
            threshold = lastNextY;
        }
    }
    return choice;
}

// ---- fan paths ----

int PolygonTriangulator::TidyFanPath(int apex, std::vector<int>& path) {
    auto removeAt = [&](std::size_t i) { path.erase(path.begin() + static_cast<std::ptrdiff_t>(i)); };
    // 1. drop vertices that bulge out of the triangle of their neighbours
    for (std::size_t i = 0; i + 2 < path.size();) {
        // The parts add up to more than the whole when path[i + 1] lies beyond the chord of its
        // neighbours. From an apex at (0,0), the path (2,0), (2,2), (0,2) gives 2 + 2 against 2
        // and the middle goes; (0.5,0.5) in the middle gives 0.5 + 0.5 and stays.
        const double a0 = HeronArea(apex, path[i], path[i + 2]);
        const double a1 = HeronArea(apex, path[i], path[i + 1]);
        const double a2 = HeronArea(apex, path[i + 1], path[i + 2]);
        if (a1 + a2 - a0 > kTidyAreaEps * a0) {
            removeAt(i + 1);
            i = 0;
        } else {
            ++i;
        }
    }
    // 2. ring edges that the path runs along
    for (std::size_t j = 1; j < path.size();) {
        // SpliceFanPath cancels ring edges that run against the path; one that already runs along
        // it is taken out here. If the ring goes on to an earlier path vertex only the first end
        // goes, otherwise both do.
        if (Next(path[j - 1]) == path[j]) {
            const int after = Next(path[j]);
            const bool seen = std::find(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(j), after) !=
                              path.begin() + static_cast<std::ptrdiff_t>(j);
            if (!seen) {
                removeAt(j);
                removeAt(j - 1);
            } else {
                removeAt(j - 1);
            }
        } else {
            ++j;
        }
    }
    // 3. interior entries off every boundary
    for (std::size_t i = 1; i + 1 < path.size();) {
        if (prevLink[static_cast<std::size_t>(path[i])] == 0 && nextLink[static_cast<std::size_t>(path[i])] == 0)
            removeAt(i);
        else
            ++i;
    }
    // 4. and 5. entries next to the ends that stand for the apex or the end itself
    while (path.size() >= 3 && (Base(path[1]) == Base(apex) || Base(path[1]) == Base(path[0])))
        removeAt(1);
    while (path.size() >= 3 &&
           (Base(path[path.size() - 2]) == Base(apex) || Base(path[path.size() - 2]) == Base(path.back())))
        removeAt(path.size() - 2);
    // 6.
    const int k = static_cast<int>(path.size());
    // The ends can still double back: p, x, n, n keeps three entries, p, n, x, n keeps two, and p,
    // x, p, n loses its first two.
    if (k >= 2 && path[k - 2] == path[k - 1])
        return k - 1;
    if (k < 4)
        return k;
    if (path[k - 3] == path[k - 1])
        return k - 2;
    if (path[0] != path[2])
        return k;
    path.erase(path.begin(), path.begin() + 2);
    return k - 2;
}

// Only the entry leading to w changes; w keeps its own link, which SpliceFanPath still needs to
// join the replacement to the rest of the column.
void PolygonTriangulator::ReplaceInColumn(int w, int replacement) {
    const int column = Col(w);
    if (column < 0)
        return;
    if (columnHead[static_cast<std::size_t>(column)] == w) {
        columnHead[static_cast<std::size_t>(column)] = replacement;
        return;
    }
    int guard = vertexCount + 1;
    for (int x = columnHead[static_cast<std::size_t>(column)]; x >= 0 && guard-- > 0;
         x = columnLink[static_cast<std::size_t>(x)]) {
        if (columnLink[static_cast<std::size_t>(x)] == w) {
            columnLink[static_cast<std::size_t>(x)] = replacement;
            return;
        }
    }
}

// Moves the boundary from p, apex, n onto the path. A step from a to b either meets a ring edge
// from b to a, which is cut, or becomes a new edge from a to b. state tells how a was entered:
// with no new edge at either side it leaves the ring, with one it keeps one old link, and with two
// the boundary passes it twice. A new edge sets only a's next link at once; b's prev link follows
// when b is handled.
void PolygonTriangulator::SpliceFanPath(int apex, std::vector<int>& path) {
    enum class State { Start, AfterCut, AfterNew };
    State state = State::Start;
    int pending = -1;
    const std::size_t k = path.size();
    for (std::size_t i = 0; i + 1 < k; ++i) {
        const int a = path[i], b = path[i + 1];
        const int before = pending >= 0 ? pending : (i > 0 ? path[i - 1] : -1);
        if (b == Prev(a)) {
            if (state == State::AfterNew && before >= 0)
                SetPrev(a, before);
            else
                Unlink(a);
            state = State::AfterCut;
            pending = -1;
        } else if (state != State::AfterNew) {
            SetNext(a, b);
            state = State::AfterNew;
            pending = -1;
        } else {
            // a is entered and left by new edges: the boundary passes it twice.
            const int oldPrev = Prev(a), oldNext = Next(a);
            const bool isCopy = a >= baseCount;
            // d takes the pass from the old prev to b. A base vertex hands the other pass, from
            // the path to the old next, to d + 1 and leaves the ring; a vertex that is already a
            // copy keeps that pass itself.
            const int d = NewCopies(isCopy ? 1 : 2, Base(a));
            ReplaceInColumn(a, d);
            SetPrev(d, oldPrev);
            if (oldPrev >= 0)
                SetNext(oldPrev, d);
            SetNext(d, b);
            SetPrev(a, before);
            if (isCopy) {
                columnLink[static_cast<std::size_t>(d)] = a;
            } else {
                columnLink[static_cast<std::size_t>(d)] = d + 1;
                columnLink[static_cast<std::size_t>(d + 1)] = columnLink[static_cast<std::size_t>(a)];
                columnLink[static_cast<std::size_t>(a)] = -1;
                SetNext(d + 1, oldNext);
                if (oldNext >= 0)
                    SetPrev(oldNext, d + 1);
                SetPrev(d + 1, before);
                if (before >= 0)
                    SetNext(before, d + 1);
                Unlink(a);
                path[i] = d + 1;
            }
            pending = d;
            state = State::AfterNew;
        }
    }
    // The last vertex loses its edge from the apex in any case; if its path edge was cut too,
    // nothing holds it in the ring.
    const int last = path[k - 1];
    if (state == State::AfterCut)
        Unlink(last);
    else if (state == State::AfterNew)
        SetPrev(last, pending >= 0 ? pending : path[k - 2]);

    // Splicing can link a base vertex directly to its own copy. That edge has no length, so the
    // base vertex is dropped and the copy takes over its other link.
    for (std::size_t i = 0; i < k; ++i) {
        int x = Base(path[i]);
        if (!Linked(x))
            continue;
        const int p = Prev(x);
        if (p >= 0 && Base(p) == Base(x)) {
            const int n = Next(x);
            SetNext(p, n);
            if (n >= 0)
                SetPrev(n, p);
            Unlink(x);
            x = p;
        }
        if (!Linked(x))
            continue;
        const int n = Next(x);
        if (n >= 0 && Base(n) == Base(x) && n != x) {
            const int px = Prev(x);
            SetPrev(n, px);
            if (px >= 0)
                SetNext(px, n);
            Unlink(x);
        }
    }
    Unlink(apex);
}

// ---- rings ----

void PolygonTriangulator::RemoveFromColumns(int w) {
    // Searches all columns and links, because columns have no numbers yet while BuildColumns runs.
    // If w was the only entry, the head becomes -1 and the column stays, empty.
    const std::int32_t replacement = columnLink[static_cast<std::size_t>(w)];
    for (int k = 0; k < columnCount; ++k)
        if (columnHead[static_cast<std::size_t>(k)] == w)
            columnHead[static_cast<std::size_t>(k)] = replacement;
    for (int x = 0; x < vertexCount; ++x)
        if (x != w && columnLink[static_cast<std::size_t>(x)] == w)
            columnLink[static_cast<std::size_t>(x)] = replacement;
}

// The old next is read before the links are swapped, so the walk keeps its direction until it is
// back at w.
void PolygonTriangulator::ReverseRing(int w) {
    int x = w;
    for (int steps = 0; steps < vertexCount && x >= 0; ++steps) {
        const int n = Next(x), p = Prev(x);
        SetNext(x, p);
        SetPrev(x, n);
        x = n;
        if (x == w)
            break;
    }
}

void PolygonTriangulator::RingBounds(int w, double bounds[4]) {
    bounds[0] = bounds[2] = U(w);
    bounds[1] = bounds[3] = V(w);
    int x = w;
    for (int steps = 0; steps < vertexCount && x >= 0; ++steps) {
        bounds[0] = std::min(bounds[0], U(x));
        bounds[1] = std::min(bounds[1], V(x));
        bounds[2] = std::max(bounds[2], U(x));
        bounds[3] = std::max(bounds[3], V(x));
        x = Next(x);
        if (x == w)
            break;
    }
}

void PolygonTriangulator::MakeRingCounterClockwise(int w) {
    std::vector<double> ring;
    int x = w;
    for (int steps = 0; steps < vertexCount && x >= 0; ++steps) {
        ring.push_back(U(x));
        ring.push_back(V(x));
        x = Next(x);
        if (x == w)
            break;
    }
    if (IsRingClockwise(ring.data(), static_cast<int>(ring.size() / 2)))
        ReverseRing(w);
}

// Runs after a ring may have split in two. A loop whose box lies inside the other's is treated as
// its hole and made counter-clockwise, against a clockwise outer ring; otherwise both stay as they
// are. With equal boxes b is the one turned.
void PolygonTriangulator::FixNestedRingOrientation(int a, int b) {
    double ba[4], bb[4];
    RingBounds(a, ba);
    RingBounds(b, bb);
    auto inside = [](const double* in, const double* out) {
        return in[0] >= out[0] && in[1] >= out[1] && in[2] <= out[2] && in[3] <= out[3];
    };
    if (inside(bb, ba))
        MakeRingCounterClockwise(b);
    else if (inside(ba, bb))
        MakeRingCounterClockwise(a);
}

// Heron's formula: q is the squared area, 6 * 3 * 2 * 1 = 36 for sides 3, 4 and 5. Rounding can
// make a flat triangle's q negative, which gives 0 instead of a NaN root. A q within 1e-11 of a
// whole number is snapped to it, which removes noise before TidyFanPath compares areas.
double PolygonTriangulator::HeronArea(int a, int b, int c) const {
    const double sa = std::hypot(U(a) - U(b), V(a) - V(b));
    const double sb = std::hypot(U(b) - U(c), V(b) - V(c));
    const double sc = std::hypot(U(c) - U(a), V(c) - V(a));
    const double s = (sa + sb + sc) / 2.0;
    const double q = s * (s - sa) * (s - sb) * (s - sc);
    if (q <= 0.0)
        return 0.0;
    const double r = std::floor(q + 0.5);
    return std::fabs(q - r) < 1e-11 ? std::sqrt(r) : std::sqrt(q);
}
