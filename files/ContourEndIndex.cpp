#include "files/ContourEndIndex.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Cell numbers are clamped so that far-away coordinates share edge cells instead of
// overflowing.
constexpr double kCellLimit = 1e15;

}  // namespace

ContourEndIndex::ContourEndIndex(const std::vector<ImportContour>& list, double cell)
    : contours(list), cellSize(std::max(cell, 1e-9)) {
    // A contour that closes by itself is never joined, so its ends are left out.
    size_t open = 0;
    for (const ImportContour& c : contours)
        open += c.ClosesAtAnyTolerance() ? 0 : 1;
    // Two ends a contour, and two more for each join; the ends of joining contours share
    // their cells.
    cells.Reserve(4 * open, open);
    for (int i = 0; i < static_cast<int>(contours.size()); ++i) {
        if (!contours[static_cast<size_t>(i)].ClosesAtAnyTolerance())
            Insert(i);
    }
}

int64_t ContourEndIndex::CellOf(double v) const {
    const double c = std::floor(v / cellSize);
    return static_cast<int64_t>(std::clamp(c, -kCellLimit, kCellLimit));
}

uint64_t ContourEndIndex::Key(int64_t cx, int64_t cy) {
    return static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cy);
}

void ContourEndIndex::Add(const ImportPoint& p, int i) {
    cells.Add(Key(CellOf(p.x), CellOf(p.y)), i);
}

void ContourEndIndex::Insert(int i) {
    const ImportContour& c = contours[static_cast<size_t>(i)];
    if (c.IsEmpty())
        return;
    Add(c.GetFirstPoint(), i);
    if (c.GetLastPoint() != c.GetFirstPoint())
        Add(c.GetLastPoint(), i);
}

void ContourEndIndex::Query(const ImportPoint& p, double tolerance, std::vector<int>& out) const {
    // The cells that the square within tolerance of p overlaps (widened past rounding),
    // which lie among the eight around p's own while tolerance is at most a cell.
    const auto span = [&](double v) {
        const double reach = tolerance + std::max(tolerance, std::fabs(v)) * 1e-12;
        const int64_t own = CellOf(v);
        return std::pair{std::max(CellOf(v - reach), own - 1), std::min(CellOf(v + reach), own + 1)};
    };
    const auto [x0, x1] = span(p.x);
    const auto [y0, y1] = span(p.y);
    for (int64_t cx = x0; cx <= x1; ++cx) {
        for (int64_t cy = y0; cy <= y1; ++cy) {
            cells.ForEach(Key(cx, cy), [&](int i) {
                const ImportContour& c = contours[static_cast<size_t>(i)];
                if (!c.IsEmpty() && (c.GetFirstPoint().IsNear(p, tolerance) || c.GetLastPoint().IsNear(p, tolerance)))
                    out.push_back(i);
                return true;
            });
        }
    }
}
