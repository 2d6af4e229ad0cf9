/*
 * Approximates a shape's interior by laying a grid over its box and keeping the cells that are
 * mostly covered. BuildInnerRects samples each row on three horizontal lines, using crossings from
 * the slab index, and joins neighbouring kept cells into wider boxes. A row with no such cell gets
 * one centred box of the mean covered width, and successive rows with the same columns merge into
 * taller ones. The index must have been built from the same shape.
 */
#include "nesting-engine/geometry/InnerRects.h"

#include <algorithm>

namespace {

struct Span {
    int64_t lo;
    int64_t hi;
};

// Most cells along one axis: a shape far larger than the step (a tiny part with a wide gap)
// gets wider cells instead of millions of them.
constexpr int64_t kMostCells = 512;

// Equal cells of about step along [lo, hi], at least five and at most kMostCells; a last cell
// narrower than a third of the others joins its neighbour.
std::vector<Span> Cells(int64_t lo, int64_t hi, int64_t step) {
    std::vector<Span> cells;
    const int64_t extent = hi - lo;
    if (extent <= 0)
        return cells;
    // The rounded-up division enforces the cell limit. An extent of 100000 with step 100 gets
    // width 196, which makes 511 cells; the last is only 40 wide, less than 65, so it joins its
    // neighbour and 510 remain.
    int64_t width = std::max<int64_t>({1, step, (extent + kMostCells - 1) / kMostCells});
    if (extent / width < 5)
        width = std::max<int64_t>(1, extent / 5);
    for (int64_t start = lo; start < hi; start += width)
        cells.push_back({start, std::min(hi, start + width)});
    if (cells.size() > 1 && cells.back().hi - cells.back().lo < width / 3) {
        cells.pop_back();
        cells.back().hi = hi;
    }
    return cells;
}

// Inside intervals on one horizontal line, from the boundary crossings taken in pairs.
std::vector<std::pair<double, double>> InsideOn(const SlabIndex& index, int64_t y) {
    // The pairing holds only for crossings in ascending order; an unpaired last one is dropped.
    const std::vector<double> xs = index.CrossingsAt(y);
    std::vector<std::pair<double, double>> inside;
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
        inside.emplace_back(xs[k], xs[k + 1]);
    return inside;
}

// Length of [lo, hi] that lies inside. An interval that misses the range would give a negative
// overlap, hence the clamp to zero.
double Covered(const std::vector<std::pair<double, double>>& inside, double lo, double hi) {
    double total = 0.0;
    for (const auto& [a, b] : inside)
        total += std::max(0.0, std::min(b, hi) - std::max(a, lo));
    return total;
}

}  // namespace

BoxList BuildInnerRects(const IntShape& shape, const SlabIndex& index, int64_t step) {
    BoxList list;
    const IntPolygon& outline = shape.outline;
    const std::vector<Span> columns = Cells(outline.minX, outline.maxX, step);
    const std::vector<Span> rows = Cells(outline.minY, outline.maxY, step);
    const int64_t middleX = (outline.minX + outline.maxX) / 2;

    for (const Span& row : rows) {
        const int64_t height = row.hi - row.lo;
        // The lines run through the middles of three equal bands of the row: at 10, 30 and 50 for
        // a height of 60.
        const std::vector<std::pair<double, double>> lines[3] = {InsideOn(index, row.lo + height / 6),
                                                                 InsideOn(index, row.lo + height / 2),
                                                                 InsideOn(index, row.lo + 5 * height / 6)};

        std::vector<Box> boxes;
        for (const Span& column : columns) {
            double total = 0.0;
            for (const auto& line : lines)
                total += Covered(line, double(column.lo), double(column.hi));
            // Full cover on three lines gives about 9 thirds, and a cell needs at least 5 to be
            // kept. A column 30 wide thus needs 50 of its 90 units covered. The lower limit of 1
            // avoids dividing by zero in very narrow columns.
            const int64_t third = std::max<int64_t>(1, (column.hi - column.lo) / 3);
            if (static_cast<int64_t>(total) / third <= 4)
                continue;
            if (!boxes.empty() && boxes.back().x1 == column.lo)
                boxes.back().x1 = column.hi;
            else
                boxes.push_back({column.lo, column.hi, row.lo, row.hi});
        }
        // Thin shapes may fill no cell well enough. Covered lengths of 10, 12 and 14 give a box 12
        // wide about the middle of the outline's box, wherever the shape lies in that row.
        if (boxes.empty()) {
            double mean = 0.0;
            for (const auto& line : lines)
                mean += Covered(line, double(outline.minX), double(outline.maxX));
            const int64_t width = static_cast<int64_t>(mean / 3.0);
            if (width <= 0)
                continue;  // nothing of the shape on this row's lines
            boxes.push_back({middleX - width / 2, middleX - width / 2 + width, row.lo, row.hi});
        }

        if (!list.rows.empty()) {
            std::vector<Box>& previous = list.rows.back();
            // The sizes are compared first because this form of std::equal does not check the
            // second length.
            const bool sameColumns =
                previous.size() == boxes.size() &&
                std::equal(previous.begin(), previous.end(), boxes.begin(),
                           [](const Box& a, const Box& b) { return a.x0 == b.x0 && a.x1 == b.x1; });
            // A skipped row leaves a gap in y, and boxes must not be stretched across it. Stored
            // rows are not empty, so front() is valid.
            if (sameColumns && previous.front().y1 == row.lo) {
                for (Box& box : previous)
                    box.y1 = row.hi;
                continue;
            }
        }
        list.rows.push_back(std::move(boxes));
    }
    return list;
}

void PartInnerRects(const IntShape& shape, int64_t size, BoxList& list) {
    const SlabIndex index = BuildSlabIndex(shape);
    // The index is needed only during this call. The lower limit keeps the step positive for sizes
    // below 4.
    list = BuildInnerRects(shape, index, std::max<int64_t>(1, size / 4));
}
