#pragma once

#include "geometry/Position3D.h"

#include <cstdint>
#include <memory>
#include <vector>

// Cuts one planar polygon (an outer ring and hole rings, points in space) into
// triangles over its own points. It works in a 2D frame chosen from the polygon's
// normal, cleans the rings of collinear and coincident points, groups the points into
// columns of nearly equal x and sweeps the columns from left to right, cutting off ears
// and fans. A run always returns exactly points + 2 x rings - 4 triangles: degenerate
// triangles that record removed points, and all-zero triangles where the sweep ended
// early, are part of that count.
//
// The caller allocates a context, reserves, runs one entry point and reads
// `triangleIndices[0 .. 3 * triangleCount)`. A context can be reused; it holds no
// shared state, so different contexts may run on different threads.
class PolygonTriangulator {
public:
    // Grows the triangle buffer (freed, not copied) and the work arrays; never shrinks.
    void Reserve(int points, int triangles);

    // ringStarts has ringCount + 1 entries; ring 0 is the outer ring. The caller has
    // reserved, zeroed triangleCount, filled positionToPoint with 0, 1, 2 ... and set
    // baseCount and vertexCount to the point total. An outer ring below 3 points
    // leaves the count at 0.
    void Triangulate(const int* ringStarts, int ringCount, const double* points, const double* normal,
                     double tolerance);
    // Does the preparation above itself; a null holeSizes counts as no holes.
    void TriangulateWithHoles(int outerCount, const double* points, const double* normal, int holeCount,
                              const int* holeSizes, double tolerance);

    int triangleCount = 0;
    std::unique_ptr<std::int32_t[]> triangleBuffer;
    int triangleCapacity = 0;
    std::int32_t* triangleIndices = nullptr;  // into triangleBuffer
    int baseCount = 0;
    int vertexCount = 0;
    int pointCapacity = 0;
    // Vertex-indexed arrays, 3 entries per reserved point; they grow when the copies
    // made by splitting need more.
    std::vector<std::int32_t> columnLink;  // next vertex above in the column; -1 end, -2 in no column
    std::vector<std::int32_t> prevLink;    // ~previous vertex; 0 no link
    std::vector<std::int32_t> nextLink;    // next vertex + 1; 0 no link
    std::vector<std::int32_t> copyBase;    // the base vertex a copy stands for
    // Base-indexed arrays, 1 or 2 entries per reserved point.
    std::vector<double> coords2D;  // u, v of each base vertex
    std::vector<std::int32_t> columnOfBase;
    std::vector<double> columnX;
    std::vector<std::int32_t> columnHead;
    std::vector<std::int32_t> positionToPoint;
    int columnCount = 0;
    int triangleLimit = 0;

private:
    void TriangulateProjected(const int* ringStarts, int ringCount, double tolerance);
    void LinkRings(const int* ringStarts, int ringCount);
    void RemoveStraightPoints(const int* ringStarts, int ringCount);
    void RemoveExactRepeats(const int* ringStarts, int ringCount);
    void BuildColumns(int ringCount);
    void JoinColumn(int column, int v);
    void JoinLastColumn(int v, int ringCount);
    void ApplyCoincidence(int column, int v, int q, int below);
    void NumberColumns();
    void Sweep();
    void Clip(int v);
    void Fan(int apex, std::vector<int>& path);
    void FinishResult();

    bool AddTriangle(int a, int b, int c);
    void AppendDirect(int a, int b, int c);
    void EmitFan(int apex, const std::vector<int>& path);
    void SpliceFanPath(int apex, std::vector<int>& path);
    int TidyFanPath(int apex, std::vector<int>& path);
    bool FindFanPath(int p, int v, int n, std::vector<int>& path);
    void TracePathBackward(int a, int b, int c, std::vector<int>& out);
    void TracePathForward(int a, int b, int c, std::vector<int>& out);
    int PickCopyForDirection(int w);
    bool EdgeDirections(int w, double dirPrev[2], double dirNext[2]);
    int NextInColumnSkippingCopies(int w) const;
    void RemoveFromColumns(int w);
    void ReplaceInColumn(int w, int replacement);
    void ColumnBetween(int from, int to, std::vector<int>& out) const;
    void ReverseRing(int w);
    void RingBounds(int w, double bounds[4]);
    void MakeRingCounterClockwise(int w);
    void FixNestedRingOrientation(int a, int b);
    double HeronArea(int a, int b, int c) const;

    int NewCopies(int count, int base);
    void EnsureVertexCapacity(int needed);
    int Base(int w) const;
    double U(int w) const { return coords2D[2 * static_cast<std::size_t>(Base(w))]; }
    double V(int w) const { return coords2D[2 * static_cast<std::size_t>(Base(w)) + 1]; }
    int Col(int w) const { return columnOfBase[static_cast<std::size_t>(Base(w))]; }
    double LineAt(int from, int to, double x) const;
    double LineSine(int from, int to) const;
    int Next(int w) const { return nextLink[static_cast<std::size_t>(w)] - 1; }
    int Prev(int w) const { return ~prevLink[static_cast<std::size_t>(w)]; }
    void SetNext(int w, int n) { nextLink[static_cast<std::size_t>(w)] = n + 1; }
    void SetPrev(int w, int p) { prevLink[static_cast<std::size_t>(w)] = ~p; }
    bool Linked(int w) const {
        return prevLink[static_cast<std::size_t>(w)] != 0 && nextLink[static_cast<std::size_t>(w)] != 0;
    }
    void Unlink(int w) { prevLink[static_cast<std::size_t>(w)] = nextLink[static_cast<std::size_t>(w)] = 0; }

    double tol_ = 1e-4;
};

// The plane of a point list: unit normal (a, b, c) and d with a x + b y + c z + d = 0.
// Writes nothing for fewer than 3 points.
void ComputePolygonPlane(double plane[4], const std::vector<Position3D>& points);

// True for a clockwise ring of (u, v) pairs with v pointing up (negative signed area).
bool IsRingClockwise(const double* uv, int count);
