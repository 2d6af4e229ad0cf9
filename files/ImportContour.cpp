/*
 * Holds a polyline with its length and box, closes it, joins it to others end to end and
 * recognises copies of it. SetPoints derives the length and the box from the points; TryClose and
 * Join then update them without another pass over the points. The tolerance set on the contour
 * decides how far apart ends may lie, while fixed tolerances decide whether two contours are the
 * same piece. Join empties the contour it takes from but leaves that contour's status to the
 * caller.
 */
#include "files/ImportContour.h"

#include "files/ImportBox.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// DXF kinds that are closed by nature (circles and the like) and the closed kind.
constexpr int kKindClosedCircle = 8;
constexpr int kKindClosedSeven = 7;
// Point pairs of two halves that mirror each other within this count as one piece.
constexpr double kDuplicateHalfTolerance = 0.002;
constexpr double kSameContourTolerance = 0.0001;

double PolylineLength(const ImportPointList& pts) {
    double sum = 0.0;
    for (auto it = pts.begin(); it != pts.end() && std::next(it) != pts.end(); ++it)
        sum += it->Distance(*std::next(it));
    return sum;
}

ImportBox BoxOf(const ImportContour& c) {
    return ImportBox(c.GetBoxMin(), c.GetBoxMax());
}

}  // namespace

void ImportContour::Reset() {
    status = kOpen;
    closed = false;
    tolerance = 0.0;
    boxMinX = boxMinY = boxMaxX = boxMaxY = 0.0f;
    // Swapping with a temporary gives the memory back, which clearing the list would keep.
    ImportPointList().swap(points);
    kind = kKindUnset;
}

void ImportContour::SetPoints(const ImportPointList& pts) {
    if (pts.empty())
        return;
    points = pts;
    length = PolylineLength(points);
    UpdateBox();
}

void ImportContour::SetPoints(ImportPointList&& pts) {
    if (pts.empty())
        return;
    points = std::move(pts);
    length = PolylineLength(points);
    UpdateBox();
}

void ImportContour::UpdateBox() {
    if (points.empty())
        return;
    // Starts from the first point, since a default box would pull the origin into the result.
    ImportBox box(points.front(), points.front());
    for (const ImportPoint& p : points)
        box.Extend(p);
    SetBox(box);
}

void ImportContour::SetBox(const ImportBox& box) {
    boxMinX = box.minX;
    boxMinY = box.minY;
    boxMaxX = box.maxX;
    boxMaxY = box.maxY;
}

bool ImportContour::ClosesAtAnyTolerance() const {
    return kind == kKindClosedSeven || kind == kKindClosedCircle || kind == kKindClosed || (closed && !points.empty());
}

bool ImportContour::TryClose() {
    // A closed kind settles the matter before the points are looked at, so this succeeds even on
    // an empty contour.
    if (kind == kKindClosedSeven || kind == kKindClosedCircle || kind == kKindClosed)
        return true;
    if (points.empty())
        return false;
    // The closing side appended here counts in the length, as the points then run round it.
    if (closed) {
        // The flag closes the contour whatever the gap, without asking the tolerance. The first
        // point is repeated at the end only when the ends differ.
        if (points.back() != points.front()) {
            length += points.back().Distance(points.front());
            points.push_back(points.front());
        }
        kind = kKindClosed;
        return true;
    }
    const double d = points.front().Distance(points.back());
    // Ends that coincide need no extra point. A single point also lands here and counts as closed.
    if (d == 0.0) {
        kind = kKindClosed;
        closed = true;
        return true;
    }
    // Strictly less: with a tolerance of 0.5, a gap of 0.4 is bridged by a closing side and a gap
    // of 0.5 stays open.
    if (d < tolerance) {
        length += d;
        closed = true;
        points.push_back(points.front());
        kind = kKindClosed;
        return true;
    }
    return false;
}

int ImportContour::Join(ImportContour& other) {
    if (points.empty() || other.points.empty())
        return -1;
    const double t = tolerance;
    const ImportPoint fa = points.front();
    const ImportPoint la = points.back();
    const ImportPoint fb = other.points.front();
    const ImportPoint lb = other.points.back();

    // Cases 1 to 4 join at one pair of near ends, provided the other pair does not coincide. Cases
    // 5 and 6 are therefore reached only when both pairs coincide, so the result is a ring.
    int joinCase = -1;
    if (fa.IsNear(lb, t) && la != fb)
        joinCase = 1;
    else if (fa.IsNear(fb, t) && la != lb)
        joinCase = 2;
    else if (la.IsNear(fb, t) && fa != lb)
        joinCase = 3;
    else if (la.IsNear(lb, t) && fa != fb)
        joinCase = 4;
    else if (fa.IsNear(lb, t) && la.IsNear(fb, t))
        joinCase = 5;
    else if (fa.IsNear(fb, t) && la.IsNear(lb, t))
        joinCase = 6;
    if (joinCase == -1)
        return -1;

    // Two halves of a ring share both ends but differ between them; a piece drawn twice matches at
    // every point. Case 5 compares against the reverse order, as the two run in opposite
    // directions. Equal sizes keep std::equal within the other list.
    if ((joinCase == 5 || joinCase == 6) && points.size() == other.points.size()) {
        // The two may be one piece drawn twice.
        bool same = true;
        if (joinCase == 5)
            same = std::equal(
                points.begin(), points.end(), other.points.rbegin(),
                [](const ImportPoint& a, const ImportPoint& b) { return a.IsNear(b, kDuplicateHalfTolerance); });
        else
            same = std::equal(
                points.begin(), points.end(), other.points.begin(),
                [](const ImportPoint& a, const ImportPoint& b) { return a.IsNear(b, kDuplicateHalfTolerance); });
        if (same)
            return -1;
    }

    const bool reverseOther = joinCase == 2 || joinCase == 4 || joinCase == 6;
    const bool otherFirst = joinCase == 1 || joinCase == 2 || joinCase == 5 || joinCase == 6;
    // When this has 2 points and other has 500, the lists trade places and only 2 are copied. The
    // end is then the opposite one: with otherFirst, the list now held is the other's, so this
    // contour's own points go after it. A reversed run has to be copied, so it never takes this
    // path.
    if (!reverseOther && other.points.size() > points.size()) {
        // The shorter run is the one copied.
        std::swap(points, other.points);
        if (otherFirst)
            points.append(other.points.begin(), other.points.end());
        else
            points.prepend(other.points.begin(), other.points.end());
    } else if (otherFirst) {
        if (reverseOther)
            points.prepend(other.points.rbegin(), other.points.rend());
        else
            points.prepend(other.points.begin(), other.points.end());
    } else {
        if (reverseOther)
            points.append(other.points.rbegin(), other.points.rend());
        else
            points.append(other.points.begin(), other.points.end());
    }
    ImportPointList().swap(other.points);
    length += other.length;
    kind = kKindJoined;
    // Only the points have moved; both contours still hold their former boxes, so their union
    // covers the joined run.
    const ImportBox box = BoxOf(*this).Union(BoxOf(other));
    SetBox(box);
    return joinCase;
}

bool ImportContour::IsSameContour(const ImportContour& other) const {
    if (points.size() != other.points.size())
        return false;
    // The box test turns most differing contours away before the points are walked.
    if (!GetBoxMin().IsNear(other.GetBoxMin(), kSameContourTolerance) ||
        !GetBoxMax().IsNear(other.GetBoxMax(), kSameContourTolerance))
        return false;
    const auto near = [](const ImportPoint& a, const ImportPoint& b) { return a.IsNear(b, kSameContourTolerance); };
    // Points must match one to one from an end, forwards here and backwards below.
    if (std::equal(points.begin(), points.end(), other.points.begin(), near))
        return true;
    return std::equal(points.begin(), points.end(), other.points.rbegin(), near);
}

void ImportContour::RemoveDuplicatePoints() {
    // Only neighbours are compared, so a closing point equal to the first survives when others lie
    // between them.
    points.unique([](const ImportPoint& a, const ImportPoint& b) { return a == b; });
}

ImportPoint ImportContour::GetFirstPoint() const {
    return points.empty() ? ImportPoint() : points.front();
}

ImportPoint ImportContour::GetLastPoint() const {
    return points.empty() ? ImportPoint() : points.back();
}
