#include "nesting-engine/job/PartType.h"

#include "nesting-engine/nxe.h"

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kScale = 1000;
constexpr int64_t kTypical = 50000;
constexpr int64_t kUsableWidth = 1500000;
constexpr int64_t kLargeTotal = 1000000000000000;

nx_contour* Contour(std::vector<nx_point> points) {
    auto* contour = new nx_contour;
    contour->points = std::move(points);
    return contour;
}

EngineShape Part(nx_contour* outline, int rotation, std::vector<nx_contour*> holes = {}) {
    nx_part part;
    part.id = 7;
    part.quantity = 3;
    part.rotation = rotation;
    part.outline = outline;
    part.holes = std::move(holes);
    return ConvertPart(part);
}

nx_contour* Rect(double w, double h) {
    return Contour({{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}});
}

// A w by h rectangle turned by angle about the origin.
nx_contour* TurnedRect(double w, double h, double angle) {
    std::vector<nx_point> points;
    const double c = std::cos(angle), s = std::sin(angle);
    for (auto [x, y] : {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}})
        points.emplace_back(x * c - y * s, x * s + y * c);
    return Contour(points);
}

nx_contour* LShape() {
    return Contour({{0, 0}, {70, 0}, {70, 20}, {20, 20}, {20, 120}, {0, 120}});
}

std::unique_ptr<PartType> Build(const EngineShape& shape, int64_t total = kLargeTotal, double halfGap = 1.0) {
    return BuildPartType(shape, 2, kScale, halfGap, kTypical, total, kUsableWidth);
}

}  // namespace

TEST(BuildPartType, AllowedOrientationsAfterSymmetryPruning) {
    struct Case {
        const char* name;
        nx_contour* outline;
        int rotation;
        std::vector<int32_t> orientations;
    };
    const Case cases[] = {
        {"rectangle, mode 0", Rect(100, 40), 0, {0}},
        {"rectangle, mode 1: half-turn symmetric", Rect(100, 40), 1, {0}},
        {"L, mode 1", LShape(), 1, {0, 2}},
        {"rectangle, mode 2: 2 symmetric, 3 dropped", Rect(100, 40), 2, {0, 1}},
        {"square, mode 2", Rect(60, 60), 2, {0}},
        {"L, mode 2", LShape(), 2, {0, 1, 2, 3}},
        {"circle, mode 2", Contour({{0, 0, false, 25}}), 2, {0}},
        {"unknown mode 7", LShape(), 7, {0}},
    };
    for (const Case& c : cases) {
        const auto type = Build(Part(c.outline, c.rotation));
        EXPECT_EQ(type->orientations, c.orientations) << c.name;
        for (int code = 0; code < 8; ++code) {
            const bool allowed = std::find(c.orientations.begin(), c.orientations.end(), code) != c.orientations.end();
            EXPECT_EQ(type->variants[code] != nullptr, allowed) << c.name << " code " << code;
            EXPECT_EQ(!type->contactRegions[code].rows.empty(), allowed) << c.name << " code " << code;
        }
    }
}

TEST(BuildPartType, ShapesAreGrownByHalfTheGapAndCentred) {
    // A 100 by 40 plate whose box centre is off the origin, with a 20 by 20 hole.
    const EngineShape part = Part(Contour({{10, 10}, {110, 10}, {110, 50}, {10, 50}}), 0,
                                  {Contour({{50, 20}, {70, 20}, {70, 40}, {50, 40}})});
    const auto type = Build(part, kLargeTotal, 2.0);
    EXPECT_EQ(type->clientId, 7);
    EXPECT_EQ(type->index, 2);
    EXPECT_EQ(type->quantity, 3);
    EXPECT_EQ(type->isObstacle, 0);
    EXPECT_DOUBLE_EQ(type->area, 4000 - 400);
    EXPECT_EQ(type->appliedRotation, 0.0);

    const IntPolygon& outline = type->shape->outline;
    // Half the gap on every side; straight edges on the grid need no rounding allowance.
    const int64_t a = 0;
    EXPECT_EQ(outline.minX, -52000 - a);
    EXPECT_EQ(outline.maxX, 52000 + a);
    EXPECT_EQ(outline.minY, -22000 - a);
    EXPECT_EQ(outline.maxY, 22000 + a);
    ASSERT_EQ(type->shape->holes.size(), 1u);
    EXPECT_EQ(type->shape->holes[0].area, -(16000 - 2 * a) * (16000 - 2 * a));
    EXPECT_EQ(type->centreShift, PackedPoint(0, 0));
    EXPECT_EQ(type->variants[0]->outline.points, outline.points);

    // Square joins chamfer the grown corners a little.
    EXPECT_NEAR(double(type->netArea), 104.0 * 44 * 1e6 - 256e6, 10e6);
    EXPECT_LE(type->netArea, 104LL * 44 * 1000000 - 256LL * 1000000);

    // The contact shape reaches a further typical size / 11.5 beyond the part.
    const int64_t reach = 2000 + kTypical * 10 / 115;
    EXPECT_NEAR(double(type->contactShape->outline.maxX), double(50000 + reach), 4);
    EXPECT_NEAR(double(type->contactShape->outline.minY), double(-20000 - reach), 4);
}

TEST(BuildPartType, ContactShapeLosesItsCornersBeyondTheShape) {
    const auto type = Build(Part(Rect(100, 40), 0));
    const IntPolygon& shape = type->shape->outline;
    for (const PackedPoint& p : type->contactShape->outline.points) {
        const bool beyondX = p.x < shape.minX || p.x > shape.maxX;
        const bool beyondY = p.y < shape.minY || p.y > shape.maxY;
        EXPECT_FALSE(beyondX && beyondY) << p.x << "," << p.y;
    }
}

TEST(BuildPartType, ModeThreeTurnsToTheMinimumRectangleOrAlongTheStrip) {
    const double turn = 30 * std::numbers::pi / 180;
    auto extent = [](const PartType& type) {
        const IntPolygon& o = type.variants[0]->outline;
        return std::pair{double(o.maxX - o.minX), double(o.maxY - o.minY)};
    };

    // Short against the job: the minimum-area rectangle, edges along the axes either way.
    const auto small = Build(Part(TurnedRect(100, 20, turn), 3));
    auto [w, h] = extent(*small);
    EXPECT_NEAR(std::max(w, h), 102000, 200);
    EXPECT_NEAR(std::min(w, h), 22000, 200);
    // The hull of the rounded outline sets the angle to within a few microradians.
    EXPECT_NEAR(std::fmod(small->appliedRotation + turn, std::numbers::pi / 2), 0, 1e-4);
    EXPECT_EQ(small->orientations, (std::vector<int32_t>{0, 1}));

    // Long and alone: 2000 mm fits only along the strip.
    const auto along = Build(Part(TurnedRect(2000, 20, turn), 3), 40000000000);
    std::tie(w, h) = extent(*along);
    EXPECT_NEAR(w, 2002000, 400);
    EXPECT_NEAR(h, 22000, 400);

    // 1000 mm fits across the 1500 mm strip: the shortest extent along the strip wins.
    const auto across = Build(Part(TurnedRect(1000, 20, turn), 3), 20000000000);
    std::tie(w, h) = extent(*across);
    EXPECT_NEAR(w, 22000, 400);
    EXPECT_NEAR(h, 1002000, 400);

    // Other modes never pre-rotate.
    EXPECT_EQ(Build(Part(TurnedRect(100, 20, turn), 2))->appliedRotation, 0.0);
}

TEST(BuildPartType, VariantsAreTheReferenceShapeInEachOrientation) {
    const auto type = Build(Part(LShape(), 2));
    const IntPolygon& base = type->variants[0]->outline;
    EXPECT_EQ((base.minX + base.maxX) / 2, 0);
    EXPECT_EQ((base.minY + base.maxY) / 2, 0);
    const IntPolygon& quarter = type->variants[1]->outline;
    EXPECT_EQ(quarter.maxX - quarter.minX, base.maxY - base.minY);
    EXPECT_EQ(quarter.area, base.area);

    // Built on demand for a code the type does not use, once.
    const auto plain = Build(Part(LShape(), 0));
    const IntShape& made = plain->EnsureVariant(2);
    EXPECT_EQ(&made, &plain->EnsureVariant(2));
    EXPECT_EQ(made.outline.maxX, -plain->variants[0]->outline.minX);
}

TEST(BuildObstacle, OneOrientationCentredWithItsContactRegion) {
    const PointList bar{{3000000, 0}, {3020000, 0}, {3020000, 984000}, {3000000, 984000}};
    const auto obstacle = BuildObstacle(bar, 1, 62500);
    EXPECT_EQ(obstacle->orientations, (std::vector<int32_t>{0}));
    EXPECT_EQ(obstacle->quantity, 1);
    EXPECT_EQ(obstacle->isObstacle, 1);
    EXPECT_EQ(obstacle->index, 1);
    EXPECT_EQ(obstacle->centreShift, PackedPoint(0, 0));
    EXPECT_EQ(obstacle->netArea, 20000LL * 984000);
    const IntPolygon& outline = obstacle->shape->outline;
    EXPECT_EQ(outline.minX, -10000);
    EXPECT_EQ(outline.maxY, 492000);
    EXPECT_EQ(obstacle->contactShape->outline.maxX, 10000 + 62500 * 10 / 115);
    EXPECT_FALSE(obstacle->contactRegions[0].rows.empty());
    ASSERT_NE(obstacle->variants[0], nullptr);
    for (int code = 1; code < 8; ++code)
        EXPECT_EQ(obstacle->variants[code], nullptr);
}

// The caller turns its outline about its own origin and puts the centre of the turned
// outline's box on the reported point, which is the engine's position less the reference
// point. At position 0 that must cover entry 0 of the variants, grown by half the gap.
TEST(BuildPartType, ModeThreeReferencePointFollowsThePreRotation) {
    const double halfGap = 1.0;
    for (const double slant : {0.4, 1.1, 2.5, -0.7}) {
        SCOPED_TRACE(slant);
        // An L turned by slant about a point off its box centre.
        std::vector<nx_point> points;
        const double c = std::cos(slant), s = std::sin(slant);
        for (auto [x, y] : {std::pair{0.0, 0.0}, {70.0, 0.0}, {70.0, 20.0}, {20.0, 20.0}, {20.0, 120.0}, {0.0, 120.0}})
            points.emplace_back(10 + x * c - y * s, -30 + x * s + y * c);
        const auto type = Build(Part(Contour(points), 3), kLargeTotal, halfGap);
        ASSERT_GT(std::fabs(type->appliedRotation), 1e-3);

        const double tc = std::cos(type->appliedRotation), ts = std::sin(type->appliedRotation);
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const nx_point& p : points) {
            const double x = (p.x * tc - p.y * ts) * kScale, y = (p.x * ts + p.y * tc) * kScale;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        const double dx = -type->centreShift.x - (x0 + x1) / 2, dy = -type->centreShift.y - (y0 + y1) / 2;
        const IntPolygon& variant = type->variants[0]->outline;
        const double grown = halfGap * kScale, slack = 20;  // units
        EXPECT_NEAR(double(variant.minX), x0 + dx - grown, slack);
        EXPECT_NEAR(double(variant.maxX), x1 + dx + grown, slack);
        EXPECT_NEAR(double(variant.minY), y0 + dy - grown, slack);
        EXPECT_NEAR(double(variant.maxY), y1 + dy + grown, slack);
    }
}

// Whatever the engine simplifies, rounds or turns, its reference shape covers the part as the
// caller places it (the caller's box centre lands on the reference point), to within the 1 µm
// the header promises: off-grid corners, long curved outlines and mode 3 turns alike.
TEST(BuildPartType, ReferenceShapeCoversThePart) {
    std::vector<nx_point> oval;
    for (int k = 0; k < 700; ++k) {
        const double t = 2 * std::numbers::pi * k / 700;
        const double r = 1 + 0.2 * std::cos(3 * t + 0.4) + 0.1 * std::cos(5 * t);
        oval.emplace_back(301.3 * r * std::cos(t) + 0.12345, 122.7 * r * std::sin(t) - 0.0777);
    }
    struct Case {
        const char* name;
        std::vector<nx_point> outline;
        int rotation;
    };
    const std::unique_ptr<nx_contour> turned(TurnedRect(300, 80, 0.3));
    const Case cases[] = {
        {"off-grid rectangle", {{0.0003, 0.0001}, {100.0007, 0.0001}, {100.0007, 40.0009}, {0.0003, 40.0009}}, 2},
        {"long curved outline", oval, 2},
        {"long curved outline turned to its minimum rectangle", oval, 3},
        {"turned rectangle", turned->points, 3},
    };
    for (const Case& c : cases) {
        const auto type = Build(Part(Contour(c.outline), c.rotation), kLargeTotal, 0.0);
        const double turn = type->appliedRotation, cs = std::cos(turn), sn = std::sin(turn);
        ClipperLib::Path part;
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const nx_point& p : c.outline) {
            const double x = p.x * cs - p.y * sn, y = p.x * sn + p.y * cs;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        // Ten sub-units per engine unit, so that the 1 µm shrink is resolved.
        for (const nx_point& p : c.outline) {
            const double x = p.x * cs - p.y * sn, y = p.x * sn + p.y * cs;
            part.emplace_back(std::llround(10 * ((x - (x0 + x1) / 2) * kScale - type->centreShift.x)),
                              std::llround(10 * ((y - (y0 + y1) / 2) * kScale - type->centreShift.y)));
        }
        ClipperLib::ClipperOffset offset;
        offset.AddPath(part, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths shrunk;
        offset.Execute(shrunk, -10.0);
        ClipperLib::Path reference;
        for (const PackedPoint& p : type->variants[0]->outline.points)
            reference.emplace_back(10 * int64_t(p.x), 10 * int64_t(p.y));
        ClipperLib::Clipper clipper;
        clipper.AddPaths(shrunk, ClipperLib::ptSubject, true);
        clipper.AddPath(reference, ClipperLib::ptClip, true);
        ClipperLib::Paths outside;
        clipper.Execute(ClipperLib::ctDifference, outside, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        double area = 0;
        for (const ClipperLib::Path& path : outside)
            area += std::fabs(ClipperLib::Area(path));
        EXPECT_EQ(area, 0.0) << c.name;
    }
}
