/*
 * Turns one domain's outer curve and holes into an indexed triangle mesh with a normal per point.
 * The append calls flatten the curves into one coordinate array and note the range each takes.
 * Build then fits a plane, lets PolygonTriangulator cut the area and maps its corner numbers back
 * to point numbers. The triangulator reads the array from its start, so the outer curve has to be
 * appended before the holes.
 */
#include "model/DomainMeshBuilder.h"

#include "geometry/PolygonTriangulator.h"

namespace {

// The triangulator's tolerance for coincident and collinear points.
constexpr double kMeshTolerance = 1e-4;

}  // namespace

void DomainMeshBuilder::appendPoints(const std::vector<Position3D>& points) {
    for (const Position3D& p : points)
        m_points.insert(m_points.end(), {double(p.X()), double(p.Y()), double(p.Z())});
}

void DomainMeshBuilder::AppendOuter(const std::vector<Position3D>& points) {
    m_outerFirst = static_cast<int>(m_points.size() / 3);
    appendPoints(points);
    m_outerEnd = static_cast<int>(m_points.size() / 3);
}

void DomainMeshBuilder::AppendHole(const std::vector<Position3D>& points) {
    const int first = static_cast<int>(m_points.size() / 3);
    appendPoints(points);
    // The range is half open: after an outer curve of 4 points, a hole of 3 points is noted as (4,
    // 7).
    m_holeRanges.emplace_back(first, static_cast<int>(m_points.size() / 3));
}

void DomainMeshBuilder::Build(std::vector<Vector3D>& normals, std::vector<int>& indices) const {
    // Ring order: the outer range, then each hole range. With the outer curve first and
    // the holes after it this is the identity, kept explicit for the index mapping.
    std::vector<int> ringOrder;
    for (int i = m_outerFirst; i < m_outerEnd; ++i)
        ringOrder.push_back(i);
    std::vector<int> holeSizes;
    for (const auto& [first, end] : m_holeRanges) {
        for (int i = first; i < end; ++i)
            ringOrder.push_back(i);
        holeSizes.push_back(end - first);
    }

    const int pointCount = static_cast<int>(m_points.size() / 3);
    std::vector<Position3D> asPositions;
    asPositions.reserve(static_cast<size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i)
        asPositions.emplace_back(float(m_points[3 * i]), float(m_points[3 * i + 1]), float(m_points[3 * i + 2]), 1.0f);
    double plane[4] = {0.0, 0.0, 0.0, 0.0};
    ComputePolygonPlane(plane, asPositions);
    // Rounded to float here so that the triangulator and the stored mesh normal work from the same
    // values.
    const double normal[3] = {double(float(plane[0])), double(float(plane[1])), double(float(plane[2]))};

    const int outerCount = OuterCount();
    PolygonTriangulator triangulator;
    if (!holeSizes.empty()) {
        triangulator.TriangulateWithHoles(outerCount, m_points.data(), normal, static_cast<int>(holeSizes.size()),
                                          holeSizes.data(), kMeshTolerance);
    } else {
        // Without holes the triangulator's state is filled in by hand: one ring, with each
        // position standing for its own point. A ring of n points gives n - 2 triangles, so 5
        // points reserve room for 3.
        triangulator.triangleCount = 0;
        triangulator.Reserve(outerCount, outerCount - 2);
        for (int i = 0; i < outerCount; ++i)
            triangulator.positionToPoint[static_cast<size_t>(i)] = i;
        const int ringStarts[2] = {0, outerCount};
        triangulator.baseCount = outerCount;
        triangulator.vertexCount = outerCount;
        triangulator.Triangulate(ringStarts, 1, m_points.data(), normal, kMeshTolerance);
    }

    // The mesh normal points against the fitted plane's normal. Points that no triangle uses keep
    // the zero normal set below.
    const Vector3D meshNormal(float(-normal[0]), float(-normal[1]), float(-normal[2]), 0.0f);
    normals.assign(static_cast<size_t>(pointCount), Vector3D(0.0f, 0.0f, 0.0f, 0.0f));
    const int corners = 3 * triangulator.triangleCount;
    indices.reserve(indices.size() + static_cast<size_t>(corners));
    for (int k = 0; k < corners; ++k) {
        const int point = ringOrder[static_cast<size_t>(triangulator.triangleIndices[k])];
        indices.push_back(point);
        normals[static_cast<size_t>(point)] = meshNormal;
    }
}
