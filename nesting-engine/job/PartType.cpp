/*
 * Prepares parts and obstacles for placement as integer shapes centred on 0. BuildPartType grows
 * the part's shape by half the gap, makes a wider contact shape beside it, applies the
 * pre-rotation to both and keeps the orientations that its symmetry tests do not find redundant.
 * BuildObstacle takes a shorter path for a ring of points, with a single orientation. Entry 0 of
 * the variants is the source of the others, so it has to be filled before EnsureVariant is called
 * and kept until ReleasePartType.
 */
#include "nesting-engine/job/PartType.h"

#include "nesting-engine/geometry/InnerRects.h"
#include "nesting-engine/geometry/IntGeometry.h"
#include "nesting-engine/geometry/PolygonOps.h"
#include "nesting-engine/geometry/ShapeOffset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

namespace {

// The contact shape reaches this fraction of the typical size beyond the part.
constexpr double kContactDivisor = 11.5;
// Units a pre-rotated shape grows by: its turned points are truncated to whole units.
constexpr int64_t kTurnAllowance = 2;
// A pre-rotation this small is not applied.
constexpr double kSmallestRotation = 1e-5;
// Share of the strip a long part may fill before it is laid along the strip.
constexpr double kStripShare = 0.65;
// Relative area of the symmetric difference under which an orientation is a symmetry.
constexpr double kSymmetryTolerance = 1e-6;

// One candidate turn: the cosine and sine of the rotation that lays a hull edge on +x, and the
// size of the hull's box after it, width along the strip and height across it.
struct Direction {
    double cosine = 1.0;
    double sine = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The pre-rotation of rotation mode 3: a hull edge turned onto +x, either the edge of the
// minimum-area rectangle or, for a long part, the shortest one that still fits across.
double ChoosePreRotation(const PointList& outline, int64_t totalArea, int64_t usableWidth) {
    const PointList hull = ConvexHull(CleanPolygon(outline));
    if (hull.size() < 2)
        return 0.0;

    Direction minArea, fitting;
    double smallestArea = std::numeric_limits<double>::max();
    double smallestFittingWidth = std::numeric_limits<double>::max();
    bool haveMinArea = false, haveFitting = false;
    const size_t n = hull.size();
    for (size_t k = 0; k < n; ++k) {
        const PackedPoint& from = hull[(k + n - 1) % n];
        const PackedPoint& to = hull[k];
        const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
        const double length = std::hypot(dx, dy);
        // Two equal neighbouring points give no direction and would divide by zero.
        if (length == 0.0)
            continue;
        // The sine is negated because the edge is turned back by its own angle. An edge going
        // straight up, (0, 10), gives cosine 0 and sine -1; then u = y, so the edge lies along +x.
        Direction d{dx / length, -dy / length, 0.0, 0.0};
        double minU = std::numeric_limits<double>::max(), maxU = std::numeric_limits<double>::lowest();
        double minV = minU, maxV = maxU;
        for (const PackedPoint& p : hull) {
            const double u = p.x * d.cosine - p.y * d.sine;
            const double v = p.y * d.cosine + p.x * d.sine;
            minU = std::min(minU, u);
            maxU = std::max(maxU, u);
            minV = std::min(minV, v);
            maxV = std::max(maxV, v);
        }
        d.width = maxU - minU;
        d.height = maxV - minV;
        if (d.width * d.height < smallestArea) {
            smallestArea = d.width * d.height;
            minArea = d;
            haveMinArea = true;
        }
        // The height must stay below the strip's width; among such directions the one taking the
        // least length of strip wins.
        if (d.height < double(usableWidth) && d.width < smallestFittingWidth) {
            smallestFittingWidth = d.width;
            fitting = d;
            haveFitting = true;
        }
    }
    if (!haveMinArea)
        return 0.0;

    const double strip = double(usableWidth);
    // Width times strip is the stretch of strip the part takes up; when 0.65 of it exceeds
    // totalArea, the direction shortest along the strip is wanted. With a strip of 1000 and a
    // totalArea of 260000 that means a width above 400. The second test asks the same of the
    // height, when the box is too high to fit across.
    const bool wantFitting = strip * minArea.width * kStripShare > double(totalArea) ||
                             (minArea.height > strip && strip * minArea.height * kStripShare > double(totalArea));
    // A part that fits across in no direction keeps the minimum-area direction.
    const Direction& chosen = (wantFitting && haveFitting) ? fitting : minArea;
    // acos only gives 0 to pi, so the sign of the sine picks the half: cosine 0 with sine -1
    // becomes 2 pi - pi / 2. The clamp keeps a cosine rounded just past 1 from giving NaN.
    const double angle = std::acos(std::clamp(chosen.cosine, -1.0, 1.0));
    return chosen.sine < 0.0 ? 2.0 * std::numbers::pi - angle : angle;
}

// Hole areas count by size, whatever their sign: an outline of 1000000 with a hole of -90000
// leaves 910000.
int64_t NetArea(const IntShape& shape, const IntShape& reference) {
    int64_t area = shape.outline.area;
    for (const IntPolygon& hole : reference.holes)
        area -= std::llabs(hole.area);
    return area;
}

}  // namespace

// The division cuts toward zero, so centring can be half a unit off: a box from 1 to 4 has centre
// 2 and runs from -1 to 2 once moved.
PackedPoint BoxCentre(const IntPolygon& ring) {
    return PackedPoint(static_cast<int32_t>((ring.minX + ring.maxX) / 2),
                       static_cast<int32_t>((ring.minY + ring.maxY) / 2));
}

// The pieces are point lists of their own and have to move with the ring. The area is left alone,
// as a move does not change it.
void TranslateShape(IntShape& shape, PackedPoint offset) {
    auto move = [&](IntPolygon& ring) {
        for (PackedPoint& p : ring.points) {
            p.x += offset.x;
            p.y += offset.y;
        }
        for (PointList& piece : ring.pieces) {
            for (PackedPoint& p : piece) {
                p.x += offset.x;
                p.y += offset.y;
            }
        }
        ring.minX += offset.x;
        ring.maxX += offset.x;
        ring.minY += offset.y;
        ring.maxY += offset.y;
    };
    move(shape.outline);
    for (IntPolygon& hole : shape.holes)
        move(hole);
}

// The lock is held while the shape is built, so threads asking for the same code build it once. A
// filled entry is not replaced here, so the reference outlives the lock, until ReleasePartType.
// Only the low three bits of code count: 9 gives entry 1.
const IntShape& PartType::EnsureVariant(int code) {
    std::lock_guard<std::mutex> lock(variantMutex);
    std::unique_ptr<IntShape>& entry = variants[static_cast<size_t>(code & 7)];
    if (!entry)
        entry = std::make_unique<IntShape>(OrientShape(*variants[0], code & 7, PackedPoint(0, 0)));
    return *entry;
}

// halfGap is in mm and scale in units per mm, while typicalSize and usableWidth are in units and
// totalArea in units².
std::unique_ptr<PartType> BuildPartType(const EngineShape& part, int index, double scale, double halfGap,
                                        int64_t typicalSize, int64_t totalArea, int64_t usableWidth) {
    auto type = std::make_unique<PartType>();
    type->area = part.area;
    type->clientId = part.id;
    type->quantity = part.quantity;
    type->index = index;
    const bool circle = part.outline && part.outline->kind == 1;

    double preRotation = 0.0;
    // A circle looks the same at every angle, so it gets no pre-rotation.
    if (part.rotationMode == 3 && !circle)
        preRotation = ChoosePreRotation(ScaledOutline(part, scale, 0.0).points, totalArea, usableWidth);

    const ScaledPoints turned = ScaledOutline(part, scale, preRotation);
    type->shape = std::make_unique<IntShape>(OffsetShape(part, scale, halfGap));
    // A shape the half-scale grid leaves exact needs no allowance: exact fits stay exact.
    const bool exact = ShapeOnGrid(part, scale / 2.0) && std::fabs(preRotation) <= kSmallestRotation;
    GrowShape(*type->shape, exact ? 0 : kRoundingAllowance);
    const IntPolygon& base = type->shape->outline;
    // The box is copied now, because base refers into the shape and moves with it in
    // TranslateShape below.
    const Box shapeBox{base.minX, base.maxX, base.minY, base.maxY};
    // Dividing by scale brings the reach to mm: a typicalSize of 1150000 at 1000 units per mm
    // gives 100 mm, and a halfGap of 2 makes it 102.
    const double contactDistance = halfGap + double(typicalSize) / kContactDivisor / scale;
    type->contactShape = std::make_unique<IntShape>(CornerCutShape(part, scale, contactDistance, shapeBox));

    // The reference point takes the caller's outline box centre to the shape's origin, rounded
    // once: the truncated boxes would leave up to 2 units between the two.
    const PackedPoint centre = BoxCentre(base);
    type->centreShift = PackedPoint(static_cast<int32_t>(std::llround(double(centre.x) - turned.centre.x)),
                                    static_cast<int32_t>(std::llround(double(centre.y) - turned.centre.y)));

    // Both shapes move by the centre of the grown shape, not each by its own, so the contact shape
    // keeps its place around the part.
    const PackedPoint toOrigin(-centre.x, -centre.y);
    TranslateShape(*type->shape, toOrigin);
    TranslateShape(*type->contactShape, toOrigin);

    PointList outline = turned.points;
    // The outline is turned too, because the symmetry tests below must see the part at the angle
    // variants[0] has. Under the threshold appliedRotation stays 0 and the shapes are plain
    // copies.
    if (std::fabs(preRotation) > kSmallestRotation) {
        const double c = std::cos(preRotation), s = std::sin(preRotation);
        for (PackedPoint& p : outline) {
            const double x = p.x * c - p.y * s, y = p.y * c + p.x * s;
            p = PackedPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
        type->appliedRotation = preRotation;
        type->variants[0] = std::make_unique<IntShape>(RotateIntShape(*type->shape, preRotation));
        // The turned points are truncated to the grid: grown back over what that cut off.
        GrowShape(*type->variants[0], kTurnAllowance);
        type->contactShapeOriented = std::make_unique<IntShape>(RotateIntShape(*type->contactShape, preRotation));
        const PackedPoint variantCentre = BoxCentre(type->variants[0]->outline);
        const PackedPoint back(-variantCentre.x, -variantCentre.y);
        // Turning and truncating can move the box centre off 0, so both shapes are centred again,
        // by one common offset as before.
        TranslateShape(*type->variants[0], back);
        TranslateShape(*type->contactShapeOriented, back);
        // The reference point is the centre of the offset shape as turned, not as given: the
        // caller turns its outline about its own origin before it moves it.
        const double turnedX = centre.x * c - centre.y * s + variantCentre.x;
        const double turnedY = centre.y * c + centre.x * s + variantCentre.y;
        // The shape was moved by -centre, turned, then moved by -variantCentre, so its origin lies
        // at the turned centre plus variantCentre. With centre (100, 0), a quarter turn and
        // variantCentre (0, 1), that is (0, 101).
        type->centreShift = PackedPoint(static_cast<int32_t>(std::llround(turnedX - turned.centre.x)),
                                        static_cast<int32_t>(std::llround(turnedY - turned.centre.y)));
    } else {
        type->variants[0] = std::make_unique<IntShape>(CopyShape(*type->shape));
        type->contactShapeOriented = std::make_unique<IntShape>(CopyShape(*type->contactShape));
    }
    PartInnerRects(*type->contactShapeOriented, typicalSize, type->contactRegions[0]);
    DecomposeOutline(*type->variants[0]);

    const PointsBoxResult outlineBox = PointsBox(outline);
    const int64_t outlineArea = AbsArea(outline);
    const PackedPoint outlineCentre(static_cast<int32_t>((outlineBox.left + outlineBox.right) / 2),
                                    static_cast<int32_t>((outlineBox.bottom + outlineBox.top) / 2));

    std::vector<int> codes = circle ? std::vector<int>{0} : OrientationCodes(part.rotationMode);
    const bool squareBox = turned.box.x1 - turned.box.x0 == turned.box.y1 - turned.box.y0;
    bool halfTurnSymmetric = false;
    for (int code = 1; code < 8; ++code) {
        auto found = std::find(codes.begin(), codes.end(), code);
        if (found == codes.end() || (code % 2 == 1 && !squareBox))
            continue;
        const int64_t difference = XorArea(OrientPoints(outline, code, outlineCentre), outline);
        // The limit scales with the part: an outline of 40000000000 units² allows a difference
        // below 40000. The loop runs over code numbers and searches the list anew each time, so
        // erasing does not disturb it.
        if (double(outlineArea) * kSymmetryTolerance > double(difference)) {
            codes.erase(found);
            halfTurnSymmetric = halfTurnSymmetric || code == 2;
        }
    }
    const bool hasOne = std::find(codes.begin(), codes.end(), 1) != codes.end();
    auto three = std::find(codes.begin(), codes.end(), 3);
    // When a half turn changes nothing, codes 1 and 3 give the same outline and one is enough. A
    // 200 by 100 rectangle with codes 0 to 3 loses 2 in the loop and 3 here, leaving 0 and 1.
    if (halfTurnSymmetric && hasOne && three != codes.end())
        codes.erase(three);

    for (int code : codes) {
        // Entry 0 and its contact regions were made above.
        if (code == 0)
            continue;
        type->variants[code] = std::make_unique<IntShape>(OrientShape(*type->variants[0], code, PackedPoint(0, 0)));
        DecomposeOutline(*type->variants[code]);
        const IntShape contact = OrientShape(*type->contactShapeOriented, code, PackedPoint(0, 0));
        PartInnerRects(contact, typicalSize, type->contactRegions[code]);
    }
    std::sort(codes.begin(), codes.end());
    type->orientations.assign(codes.begin(), codes.end());
    type->netArea = NetArea(*type->shape, *type->variants[0]);
    return type;
}

// The shapes end up centred on 0, so the ring's position is lost here; BuildSheetModel records it
// in obstacleCentres.
std::unique_ptr<Obstacle> BuildObstacle(const PointList& points, int index, int64_t contactSize) {
    auto type = std::make_unique<Obstacle>();
    type->shape = std::make_unique<IntShape>(ShapeFromPoints(points, 0.0));
    // The reach is cut to whole units: a contactSize of 1000000 gives 86956.
    type->contactShape =
        std::make_unique<IntShape>(ShapeFromPoints(points, std::trunc(double(contactSize) / kContactDivisor)));
    const PackedPoint centre = BoxCentre(type->shape->outline);
    const PackedPoint toOrigin(-centre.x, -centre.y);
    TranslateShape(*type->shape, toOrigin);
    TranslateShape(*type->contactShape, toOrigin);

    type->contactShapeOriented = std::make_unique<IntShape>(CopyShape(*type->contactShape));
    PartInnerRects(*type->contactShapeOriented, contactSize, type->contactRegions[0]);
    type->variants[0] = std::make_unique<IntShape>(CopyShape(*type->shape));

    type->orientations = {0};
    type->quantity = 1;
    type->index = index;
    type->clientId = index;
    type->isObstacle = 1;
    type->centreShift = PackedPoint(0, 0);
    type->netArea = NetArea(*type->shape, *type->variants[0]);
    // Turns units² into mm² at a fixed 1000 units per mm: a square of 20000 by 20000 units is 400
    // mm².
    type->area = double(type->netArea) / 1e6;
    return type;
}

// References returned by EnsureVariant end here, and variantMutex is not taken, so no thread may
// still be using the type. Ids, areas and quantity stay readable, but EnsureVariant has no entry 0
// to build from afterwards.
void ReleasePartType(PartType& type) {
    for (auto& variant : type.variants)
        variant.reset();
    type.contactShapeOriented.reset();
    type.contactShape.reset();
    type.shape.reset();
    type.orientations.clear();
    for (BoxList& regions : type.contactRegions)
        regions.rows.clear();
}
