// Small literal shapes for the import tests.
#pragma once

#include "files/ImportContour.h"

#include <cmath>
#include <utility>
#include <vector>

inline ImportContour MakeContour(const std::vector<std::pair<double, double>>& xy, bool closed = false) {
    ImportPointList pts;
    for (const auto& [x, y] : xy)
        pts.emplace_back(x, y, 0.0);
    ImportContour c;
    c.SetPoints(pts);
    c.SetClosed(closed);
    return c;
}

// Counter-clockwise square with its corner at (x, y), closed by repeating the first point.
inline ImportContour Square(double x, double y, double side) {
    return MakeContour({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
}

// Shoelace area of a contour's points, closing side included.
inline double ContourArea(const ImportContour& c) {
    double sum = 0.0;
    const auto& pts = c.GetPoints();
    for (auto it = pts.begin(); it != pts.end(); ++it) {
        auto next = std::next(it) == pts.end() ? pts.begin() : std::next(it);
        sum += it->x * next->y - next->x * it->y;
    }
    return std::fabs(sum) / 2.0;
}
