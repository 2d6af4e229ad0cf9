/*
 * Holds one piece of a curve as flat x, y, z floats and extends it at either end with other
 * pieces, in their own direction or reversed. The helpers convert between floats and points and
 * drop a point repeated at a seam. SetSegPoints, AppendPoints, PrependPoints and Translate also
 * refresh startPt and endPt, while AppendJoinPoints and PrependJoinPoints change the points alone.
 */
#include "geometry/GLCurveSegData.h"

#include <cmath>

namespace {

constexpr float kAgreeTol = 1e-6f;
// Gap below which a joined piece's first point counts as a repeat of the record's last.
constexpr float kJoinRepeat = 0.01f;

Position3D pointAt(const std::vector<float>& xyz, size_t i) {
    return Position3D(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], 1.0f);
}

Position3D lastPoint(const std::vector<float>& xyz) {
    // Needs at least one whole point: with none, the unsigned subtraction wraps to a huge index.
    // Callers check the size first.
    return pointAt(xyz, xyz.size() / 3 - 1);
}

bool agree(const Position3D& a, const Position3D& b) {
    return std::fabs(a.X() - b.X()) <= kAgreeTol && std::fabs(a.Y() - b.Y()) <= kAgreeTol &&
           std::fabs(a.Z() - b.Z()) <= kAgreeTol;
}

void appendSegPoint(std::vector<float>& xyz, const Position3D& p) {
    xyz.push_back(p.X());
    xyz.push_back(p.Y());
    xyz.push_back(p.Z());
}

// The whole points of xyz, forward or from the last to the first.
std::vector<Position3D> ordered(const std::vector<float>& xyz, bool reversed) {
    const size_t n = xyz.size() / 3;
    std::vector<Position3D> out;
    out.reserve(n);
    for (size_t k = 0; k < n; ++k)
        out.push_back(pointAt(xyz, reversed ? n - 1 - k : k));
    return out;
}

// Appends the record's own points to list, dropping the record's first point when it
// repeats the last point of a list of at least two points.
void appendOwnPoints(std::vector<float>& list, const std::vector<float>& own) {
    const size_t n = own.size() / 3;
    for (size_t i = 0; i < n; ++i) {
        const Position3D p = pointAt(own, i);
        if (i == 0 && list.size() > 3 && agree(lastPoint(list), p))
            continue;
        appendSegPoint(list, p);
    }
}

}  // namespace

GLCurveSegData::~GLCurveSegData() {
    Reset();
}

// Returns the record to its empty state, with index -1 and no flag. SetSegPoints starts with this,
// so flag and index have to be set after it.
void GLCurveSegData::Reset() {
    selected = false;
    points.clear();
    startPt = Position3D();
    endPt = Position3D();
    index = -1;
    indexList.clear();
}

// pts must not be the record's own points, which are emptied before the copy. With fewer than
// three floats the record stays empty.
void GLCurveSegData::SetSegPoints(const std::vector<float>& pts) {
    Reset();
    if (pts.size() < 3)
        return;
    points = pts;
    startPt = pointAt(points, 0);
    endPt = lastPoint(points);
}

void GLCurveSegData::AppendPoints(const std::vector<float>& pts, bool reversed) {
    const std::vector<Position3D> taken = ordered(pts, reversed);
    for (size_t k = 0; k < taken.size(); ++k) {
        // A record A-B extended by B-C becomes A-B-C. A record of a single point skips this test
        // and keeps the repeat.
        if (k == 0 && points.size() > 3 && agree(lastPoint(points), taken[k]))
            continue;
        appendSegPoint(points, taken[k]);
    }
    if (points.size() >= 3) {
        startPt = pointAt(points, 0);
        endPt = lastPoint(points);
    }
}

void GLCurveSegData::PrependPoints(const std::vector<float>& pts, bool reversed) {
    std::vector<float> list;
    for (const Position3D& p : ordered(pts, reversed))
        appendSegPoint(list, p);
    // The piece comes first, so at a shared point its copy is kept and the record's own is
    // dropped.
    appendOwnPoints(list, points);
    points = std::move(list);
    if (points.size() >= 6) {
        startPt = pointAt(points, 0);
        endPt = lastPoint(points);
    }
}

void GLCurveSegData::AppendJoinPoints(const std::vector<float>& pts, bool reversed, bool dropEnds) {
    const size_t n = pts.size() / 3;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = reversed ? n - 1 - k : k;
        const Position3D p = pointAt(pts, i);
        if (dropEnds) {
            // i counts in the order of pts, so both of its ends are dropped in either direction:
            // five points add the middle three, two points add none.
            if (i == 0 || i == n - 1)
                continue;
        } else if (k == 0 && points.size() > 3) {
            const Position3D last = lastPoint(points);
            // The tolerance depends on the direction: a gap of 0.005 along x counts as a repeat
            // going forward, but not when reversed.
            const bool repeat = reversed ? agree(last, p) : last.distanceTo(p) < kJoinRepeat;
            if (repeat)
                continue;
        }
        appendSegPoint(points, p);
    }
}

void GLCurveSegData::PrependJoinPoints(const std::vector<float>& pts, bool reversed, bool dropEnds) {
    const size_t n = pts.size() / 3;
    std::vector<float> list;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = reversed ? n - 1 - k : k;
        if (dropEnds && (i == 0 || i == n - 1))
            continue;
        appendSegPoint(list, pointAt(pts, i));
    }
    appendOwnPoints(list, points);
    points = std::move(list);
}

void GLCurveSegData::Translate(const Vector3D& v) {
    const size_t n = points.size() / 3;
    if (n == 0)
        return;
    for (size_t i = 0; i < n; ++i) {
        Position3D p = pointAt(points, i);
        p.Translate(v);
        points[3 * i] = p.X();
        points[3 * i + 1] = p.Y();
        points[3 * i + 2] = p.Z();
    }
    // Reading the ends back from the moved points keeps them identical to the stored floats.
    startPt = pointAt(points, 0);
    endPt = lastPoint(points);
}

void GLCurveSegData::SetIndex(int i) {
    // A negative index is stored too, but leaves indexList unchanged; otherwise the list is
    // replaced by this one index.
    index = i;
    if (i >= 0)
        indexList = {i};
}
