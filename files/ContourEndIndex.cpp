#include "files/ContourEndIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// Cell numbers are clamped so that far-away coordinates share edge cells instead of
// overflowing.
constexpr double kCellLimit = 1e15;

}  // namespace

ContourEndIndex::ContourEndIndex(const std::vector<ImportContour>& list, double cell)
    : contours(list), cellSize(std::max(cell, 1e-9)) {
    cells.Reserve(2 * contours.size());
    for (int i = 0; i < static_cast<int>(contours.size()); ++i)
        Insert(i);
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
    const int64_t cx = CellOf(p.x);
    const int64_t cy = CellOf(p.y);
    for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
            cells.ForEach(Key(cx + dx, cy + dy), [&](int i) {
                const ImportContour& c = contours[static_cast<size_t>(i)];
                if (!c.IsEmpty() && (c.GetFirstPoint().IsNear(p, tolerance) || c.GetLastPoint().IsNear(p, tolerance)))
                    out.push_back(i);
                return true;
            });
        }
    }
}
