/*
 * Gathers line and cubic elements into one pending subpath and files it in the shape when a move,
 * a close or the end of the data finishes it. All three go through FinishPath, which charges the
 * budget, settles the closing segment and then transforms the points. A subpath still pending is
 * lost unless the caller ends with Finish.
 */
#include "files/SvgPathBuilder.h"

#include <cmath>

namespace {
// A closed subpath whose last point lies this close to its start gets no closing segment.
constexpr double kClosedEndGap = 1e-9;
// An open subpath whose last point lies this close to its start is closed exactly.
constexpr double kOpenEndGap = 0.0001;

bool Finite(float x, float y) {
    return std::isfinite(x) && std::isfinite(y);
}
}  // namespace

SvgPathBuilder::SvgPathBuilder(const SvgTransform& t, SvgShape& s, ImportBudget* b)
    : transform(t), shape(s), budget(b) {}

void SvgPathBuilder::MoveTo(float x, float y) {
    FinishPath(false);
    current = SvgPath{};
    current.startX = x;
    current.startY = y;
}

void SvgPathBuilder::LineTo(float x, float y) {
    PathElt e;
    e.x = x;
    e.y = y;
    Append(e);
}

void SvgPathBuilder::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    PathElt e;
    e.type = PathElt::kCubic;
    e.x = x;
    e.y = y;
    e.c1x = c1x;
    e.c1y = c1y;
    e.c2x = c2x;
    e.c2y = c2y;
    Append(e);
}

bool SvgPathBuilder::Close() {
    if (current.elements.empty())
        return false;
    // Saved first because FinishPath empties the pending subpath; drawing that follows a close
    // without a move continues from this start.
    const float x = current.startX;
    const float y = current.startY;
    FinishPath(true);
    current = SvgPath{};
    current.startX = x;
    current.startY = y;
    return true;
}

void SvgPathBuilder::Finish() {
    FinishPath(false);
    current.elements.clear();
}

void SvgPathBuilder::Append(const PathElt& element) {
    if (budget && !budget->AddPoints(1))
        return;
    current.elements.push_back(element);
}

void SvgPathBuilder::FinishPath(bool closed) {
    if (current.elements.empty())
        return;
    // The start point and a closing element count too.
    if (budget && (!budget->AddContours(1) || !budget->AddPoints(2))) {
        current = SvgPath{};
        return;
    }
    SvgPath path = std::move(current);
    current = SvgPath{};
    const PathElt& last = path.elements.back();
    // Worked out before any push_back, which can move the elements and leave last dangling. The
    // gaps are in user space, ahead of the transform, so its scale does not affect the tolerances.
    const double gapX = std::fabs(static_cast<double>(last.x) - path.startX);
    const double gapY = std::fabs(static_cast<double>(last.y) - path.startY);
    if (closed) {
        // With the start at (0, 0) and the last point at (10, 0), the x gap of 10 adds a line back
        // to the start.
        if (gapX > kClosedEndGap || gapY > kClosedEndGap)
            path.elements.push_back(PathElt{PathElt::kLine, path.startX, path.startY});
    } else if (gapX < kOpenEndGap && gapY < kOpenEndGap) {
        // A last point at (0.00005, 0) with the start at (0, 0) gets this short line, so the ends
        // meet exactly.
        path.elements.push_back(PathElt{PathElt::kLine, path.startX, path.startY});
        closed = true;
    }
    path.closed = closed;
    transform.Apply(path.startX, path.startY);
    bool finite = Finite(path.startX, path.startY);
    for (PathElt& e : path.elements) {
        transform.Apply(e.x, e.y);
        finite = finite && Finite(e.x, e.y);
        if (e.type == PathElt::kCubic) {
            transform.Apply(e.c1x, e.c1y);
            transform.Apply(e.c2x, e.c2y);
            finite = finite && Finite(e.c1x, e.c1y) && Finite(e.c2x, e.c2y);
        }
    }
    // One non-finite point drops the whole subpath; the budget it used stays spent.
    if (!finite)
        return;
    shape.paths.push_back(std::move(path));
}
