#pragma once

#include "files/CellChains.h"
#include "files/ImportContour.h"

#include <cstdint>
#include <vector>

// A grid of contour end points, so that the joining pass looks only at contours whose
// ends lie near a given point. Entries go stale when a contour's ends move; queries
// check every candidate against its current ends, so stale entries cost only time.
class ContourEndIndex {
public:
    // cell must be at least the largest tolerance queried. Contours that close at any
    // tolerance are never joined and are not filed.
    ContourEndIndex(const std::vector<ImportContour>& contours, double cell);

    // Adds the current ends of contour i.
    void Insert(int i);
    // Positions of contours with an end within tolerance (per axis) of p, unsorted,
    // possibly repeated.
    void Query(const ImportPoint& p, double tolerance, std::vector<int>& out) const;

private:
    int64_t CellOf(double v) const;
    void Add(const ImportPoint& p, int i);
    static uint64_t Key(int64_t cx, int64_t cy);

    const std::vector<ImportContour>& contours;
    double cellSize;
    CellChains cells;
};
