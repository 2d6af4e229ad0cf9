#pragma once

#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"

#include <utility>
#include <vector>

// Collects a domain's outer curve and holes for one mesh update and triangulates them.
// The outer curve comes first, so its points are numbered 0 .. n - 1 and the holes'
// points follow in the order they were added.
class DomainMeshBuilder {
public:
    // Called first, on an empty builder.
    void AppendOuter(const std::vector<Position3D>& points);
    void AppendHole(const std::vector<Position3D>& points);
    int OuterCount() const { return m_outerEnd - m_outerFirst; }

    // Appends three corner indices per triangle to indices (existing entries stay) and
    // sets normals to one entry per point. Always yields points + 2 x holes - 2
    // triangles, degenerate ones included. Needs an outer range of at least 3 points.
    void Build(std::vector<Vector3D>& normals, std::vector<int>& indices) const;

private:
    void appendPoints(const std::vector<Position3D>& points);

    std::vector<double> m_points;  // x, y, z per point
    int m_outerFirst = 0;
    int m_outerEnd = 0;
    std::vector<std::pair<int, int>> m_holeRanges;  // first, end
};
