#pragma once

#include "files/SvgPath.h"
#include "files/SvgTransform.h"

// Collects the subpaths of one element (its path data or basic shape) in the element's
// user space and files each finished one into the shape, transformed to document
// coordinates. Subpaths without elements are dropped, as are those that the transform
// takes out of the float range. Each element counts as a point of the budget and each
// subpath as a contour; once the budget is spent nothing more is taken.
class SvgPathBuilder {
public:
    SvgPathBuilder(const SvgTransform& transform, SvgShape& shape, ImportBudget* budget = nullptr);

    // Finishes the current subpath as open and starts one at (x, y).
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    // Finishes the current subpath as closed when it has elements and starts the next one
    // at its start point; false (nothing done) when it has none.
    bool Close();
    // Finishes the current subpath as open.
    void Finish();

    float StartX() const { return current.startX; }
    float StartY() const { return current.startY; }

private:
    void Append(const PathElt& element);
    void FinishPath(bool closed);

    SvgTransform transform;
    SvgShape& shape;
    ImportBudget* budget;  // not owned; may be null
    SvgPath current;
};
