/*
 * Builds triangle meshes from small square outlines and holes and checks their size, facing,
 * winding and appending. Ring turns x, y pairs into points, and BuildOf passes the outer outline,
 * then the holes, then asks for the mesh, so a fresh builder serves each call. The indices that
 * come back count points in the order they were appended, which lets the tests look corners up
 * again in the input outline.
 */
#include "model/DomainMeshBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<Position3D> Ring(const std::vector<std::pair<float, float>>& xy) {
    std::vector<Position3D> out;
    for (const auto& [x, y] : xy)
        out.emplace_back(x, y, 0.0f, 1.0f);
    return out;
}

const std::vector<Position3D> kSquareCcw = Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
const std::vector<Position3D> kSquareCw = Ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}});

struct Built {
    std::vector<Vector3D> normals;
    std::vector<int> indices;
};

Built BuildOf(const std::vector<Position3D>& outer, const std::vector<std::vector<Position3D>>& holes = {}) {
    DomainMeshBuilder builder;
    builder.AppendOuter(outer);
    for (const auto& hole : holes)
        builder.AppendHole(hole);
    Built out;
    builder.Build(out.normals, out.indices);
    return out;
}

// Joining a hole to the outline adds two corners besides its own points, and a polygon of n
// corners splits into n - 2 triangles. With hole1 that is 4 + 4 + 2 - 2 = 8 triangles, or 24
// indices; with both holes 13 + 4 - 2 = 15. Normals stay one per input point, so the joining
// corners must reuse existing indices.
TEST(DomainMeshBuilderTest, TriangleCountIsPointsPlusTwicePerHoleLessTwo) {
    const std::vector<Position3D> big = Ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const std::vector<Position3D> hole1 = Ring({{10, 10}, {10, 20}, {20, 20}, {20, 10}});
    const std::vector<Position3D> hole2 = Ring({{50, 50}, {50, 70}, {60, 75}, {70, 70}, {70, 50}});
    struct Case {
        std::vector<std::vector<Position3D>> holes;
        size_t triangles;
        int points;
    } cases[] = {
        {{}, 4 - 2, 4},
        {{hole1}, 4 + 4 + 2 - 2, 8},
        {{hole1, hole2}, 4 + 4 + 5 + 4 - 2, 13},
    };
    for (const Case& c : cases) {
        const Built built = BuildOf(big, c.holes);
        EXPECT_EQ(built.indices.size(), 3 * c.triangles) << c.holes.size() << " holes";
        EXPECT_EQ(built.normals.size(), static_cast<size_t>(c.points));
        for (int index : built.indices) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, c.points);
        }
    }
}

TEST(DomainMeshBuilderTest, NormalPointsToTheSideTheOutlineRunsAnticlockwise) {
    const Built ccw = BuildOf(kSquareCcw);
    const Built cw = BuildOf(kSquareCw);
    ASSERT_FALSE(ccw.normals.empty());
    ASSERT_FALSE(cw.normals.empty());
    // The normal is looked up through the first index, so it belongs to a point that a triangle
    // really uses.
    EXPECT_FLOAT_EQ(ccw.normals[ccw.indices[0]].Z(), 1.0f);
    EXPECT_FLOAT_EQ(cw.normals[cw.indices[0]].Z(), -1.0f);
    EXPECT_FLOAT_EQ(ccw.normals[ccw.indices[0]].W(), 0.0f);
}

TEST(DomainMeshBuilderTest, TrianglesCoverTheSquareInItsOwnTurningSense) {
    const Built built = BuildOf(kSquareCcw);
    double area = 0.0;
    for (size_t t = 0; t + 2 < built.indices.size(); t += 3) {
        const Position3D& a = kSquareCcw[built.indices[t]];
        const Position3D& b = kSquareCcw[built.indices[t + 1]];
        const Position3D& c = kSquareCcw[built.indices[t + 2]];
        // Twice the signed area of the triangle: negative would mean it turns against the outline.
        // Overlaps or gaps would move the sum away from 10 x 10 = 100.
        const double cross = (b.X() - a.X()) * (c.Y() - a.Y()) - (b.Y() - a.Y()) * (c.X() - a.X());
        EXPECT_GE(cross, 0.0);
        area += cross / 2.0;
    }
    EXPECT_NEAR(area, 100.0, 1e-9);
}

TEST(DomainMeshBuilderTest, RepeatedClosingPointGivesADegenerateTriangleAndAppendsAfterExisting) {
    std::vector<Position3D> closed = kSquareCcw;
    closed.push_back(kSquareCcw.front());
    DomainMeshBuilder builder;
    builder.AppendOuter(closed);
    std::vector<Vector3D> normals;
    // Build must keep what the index list already holds. Five points give 5 - 2 = 3 triangles, so
    // 9 indices follow the three sevens.
    std::vector<int> indices{7, 7, 7};
    builder.Build(normals, indices);
    ASSERT_EQ(indices.size(), 3u + 3u * (5 - 2));
    EXPECT_EQ(indices[0], 7);
    bool degenerate = false;
    // Starts at 3 because the sevens are no corners of this outline, which has only points 0 to 4.
    for (size_t t = 3; t + 2 < indices.size(); t += 3) {
        const Position3D& a = closed[indices[t]];
        const Position3D& b = closed[indices[t + 1]];
        const Position3D& c = closed[indices[t + 2]];
        degenerate = degenerate || ((b.X() - a.X()) * (c.Y() - a.Y()) - (b.Y() - a.Y()) * (c.X() - a.X())) == 0.0;
    }
    EXPECT_TRUE(degenerate);
}

}  // namespace
