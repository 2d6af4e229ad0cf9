#pragma once

#include "files/ImportContour.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace geos::geom {
class LinearRing;
class Polygon;
}  // namespace geos::geom

// One contour's place in the nesting pass.
struct NestEntry {
    static constexpr int kFree = 0;
    static constexpr int kTaken = 1;
    static constexpr int kOpen = -1;
    static constexpr int kDuplicate = -2;

    double area = 0.0;
    int32_t index = 0;
    int32_t flag = kFree;
};

// Contour positions of one group, its outer contour first.
using ImportGroup = std::vector<int32_t>;

// The working object of the joining and the nesting pass; each pass makes its own.
class ContourJoiner {
public:
    // Closes contours whose ends meet and chains open ones, with a tolerance growing
    // from 1e-6 in steps of 0.005 up to maximum.
    void Join(std::vector<ImportContour>& contours, double maximum);
    // Groups the closed contours by containment, largest first; open contours get a
    // group each. False for an empty list.
    bool Nest(std::vector<ImportContour>& contours, std::vector<ImportGroup>& groups);
    // One entry per contour, sorted by area, largest first.
    bool BuildNestEntries(const std::vector<ImportContour>& contours, std::vector<NestEntry>& entries) const;

private:
    double tolerance = 1e-6;
};

void JoinImportContours(std::vector<ImportContour>& contours, double maximum);
bool NestImportContours(std::vector<ImportContour>& contours, std::vector<ImportGroup>& groups);
// Null with fewer than four coordinates or when GEOS refuses the ring (reported on stderr).
std::unique_ptr<geos::geom::LinearRing> ContourToLinearRing(const ImportPointList& points, bool close);
std::unique_ptr<geos::geom::Polygon> ContourToPolygon(const ImportPointList& points, bool close);
