/*
 * Turns the sheet into a box with its lower left corner at 0, 0, plus a list of obstacles to keep
 * parts off. BuildSheetModel moves the sheet's edges by margins and gap, adds bars and then
 * defects through BuildObstacle, and takes their areas off the usable area. NumberObstacles and
 * BuildEdgeBands work on the finished model: the first moves obstacle ids past those of the part
 * types, the second derives bands and distances from the box and sizeUnit.
 */
#include "nesting-engine/job/SheetModel.h"

#include "nesting-engine/geometry/IntGeometry.h"
#include "nesting-engine/geometry/PolygonOps.h"
#include "nesting-engine/log/EngineLog.h"

#include <cmath>

namespace {

// Bars are only made for intervals of this many millimetres or more.
constexpr double kSmallestBarInterval = 3000.0;
constexpr int kBarCount = 4;
constexpr int64_t kBarWidth = 20000;  // 20 mm

// Truncating at half scale and doubling gives an even number of units: half 500 and v 1.2345 make
// 617, then 1234. half * v has to fit 32 bits.
int64_t DoubledHalf(double half, double v) {
    return 2 * static_cast<int64_t>(static_cast<int32_t>(std::trunc(half * v)));
}

// The defects flattened and rounded at half scale, shrunk by the left margin there and doubled;
// vanished ones are dropped.
std::vector<PointList> DefectRings(const EngineShape& sheet, double half) {
    std::vector<PointList> rings;
    for (const auto& defect : sheet.holes) {
        PointList ring;
        for (const PointD& p : OutlinePoints(*defect))
            ring.emplace_back(static_cast<int32_t>(std::llround(half * p.x)),
                              static_cast<int32_t>(std::llround(half * p.y)));
        OffsetKeepLargest(ring, -half * sheet.margins[0]);
        if (ring.empty())
            continue;
        for (PackedPoint& p : ring)
            p = PackedPoint(2 * p.x, 2 * p.y);
        rings.push_back(std::move(ring));
    }
    return rings;
}

}  // namespace

std::unique_ptr<SheetModel> BuildSheetModel(const EngineShape& sheet, double scale, double gap, int64_t typicalSize) {
    auto model = std::make_unique<SheetModel>();
    const double half = scale / 2.0;
    const int64_t halfGap = static_cast<int64_t>(std::trunc(half * gap));
    // An offset above 0 moves the edge outward. At scale 1000, a gap of 5 and a margin of 10 give
    // 2500 - 10000 = -7500, so the box starts 7.5 mm in; a part grown by 2.5 mm then has its own
    // outline at the 10 mm margin.
    for (int side = 0; side < 4; ++side)
        model->edgeOffsets[side] = std::llround(double(halfGap) - scale * sheet.margins[side]);
    model->sheetQuantity = sheet.quantity;
    model->sizeUnit = typicalSize * 5 / 4;

    // A circle is accepted without segments. Callers get null for a sheet with no outline, and
    // below for one whose edges leave no room.
    if (!sheet.outline || (sheet.outline->kind != 1 && sheet.outline->segments.empty()))
        return nullptr;
    // The outline is the sheet's rectangle, which its box holds; only the defects are flattened.
    const BoxD& box = sheet.box;
    const int64_t left = DoubledHalf(half, box.minX) - model->edgeOffsets[0];
    const int64_t right = DoubledHalf(half, box.maxX) + model->edgeOffsets[1];
    const int64_t bottom = DoubledHalf(half, box.minY) - model->edgeOffsets[2];
    const int64_t top = DoubledHalf(half, box.maxY) + model->edgeOffsets[3];
    if (right <= left || top <= bottom)
        return nullptr;
    std::vector<PointList> defectRings = DefectRings(sheet, half);

    const int32_t shiftX = static_cast<int32_t>(left), shiftY = static_cast<int32_t>(bottom);
    model->innerBox = {0, right - left, 0, top - bottom};
    const int32_t innerLength = static_cast<int32_t>(model->innerBox.x1);
    const int32_t innerWidth = static_cast<int32_t>(model->innerBox.y1);
    model->rectangle = {{0, 0}, {innerLength, 0}, {innerLength, innerWidth}, {0, innerWidth}};
    model->innerArea = std::llabs(PolygonArea(model->rectangle));

    // Ids follow the order of the obstacles list, bars first, because each id is taken together
    // with one push_back.
    int nextId = 0;
    int64_t barArea = 0;
    if (sheet.barInterval >= kSmallestBarInterval) {
        const int64_t interval = static_cast<int64_t>(std::trunc(scale * sheet.barInterval));
        int64_t m = 0;
        for (int k = 0; k < kBarCount; ++k) {
            // m is the end of the previous bar. With an interval of 3000000 the bars start at
            // 3000000, 6020000, 9040000 and 12060000.
            const int32_t x0 = static_cast<int32_t>(m + interval);
            const int32_t x1 = static_cast<int32_t>(m + interval + kBarWidth);
            const PointList bar{{x0, 0}, {x1, 0}, {x1, innerWidth}, {x0, innerWidth}};
            const int id = nextId++;
            model->obstacleCentres[id] =
                PackedPoint(static_cast<int32_t>(m + interval + kBarWidth / 2), innerWidth / 2);
            model->obstacles.push_back(BuildObstacle(bar, id, model->sizeUnit));
            barArea += model->obstacles.back()->netArea;
            // bars and defects only point at objects that obstacles owns; these stay put when the
            // vector grows, as it moves just the owning pointers.
            model->bars.push_back(model->obstacles.back().get());
            WriteEngineLine("Add Bar ", m, " ", barArea);
            m += interval + kBarWidth;
        }
    }

    int64_t defectArea = 0;
    for (PointList& ring : defectRings) {
        // Defects are still in sheet coordinates and need the shift that put the box's corner at
        // 0; bars were made in box coordinates.
        for (PackedPoint& p : ring)
            p = PackedPoint(p.x - shiftX, p.y - shiftY);
        const PointsBoxResult box = PointsBox(ring);
        const int id = nextId++;
        model->obstacleCentres[id] = PackedPoint(static_cast<int32_t>((box.left + box.right) / 2),
                                                 static_cast<int32_t>((box.bottom + box.top) / 2));
        model->obstacles.push_back(BuildObstacle(ring, id, model->sizeUnit));
        defectArea += model->obstacles.back()->netArea;
        model->defects.push_back(model->obstacles.back().get());
        // The ring is given away last, after its box and obstacle have been made from it.
        model->defectOutlines.push_back(std::move(ring));
    }
    model->usableArea = model->innerArea - defectArea - barArea;
    return model;
}

// A second map is filled because shifting keys in place could overwrite entries not yet moved.
// Each call adds partTypeCount again, so call it once per model. With 5 part types and 3 obstacles
// the ids become 5, 6 and 7, and 8 is returned.
int SheetModel::NumberObstacles(int partTypeCount) {
    std::unordered_map<int, PackedPoint> renumbered;
    for (const auto& [id, centre] : obstacleCentres)
        renumbered[id + partTypeCount] = centre;
    obstacleCentres = std::move(renumbered);
    for (const auto& obstacle : obstacles) {
        if (obstacle->isObstacle) {
            obstacle->index += partTypeCount;
            obstacle->clientId = obstacle->index;
        }
    }
    return partTypeCount + static_cast<int>(obstacles.size());
}

// The bands lie along the bottom, left, top and right edges, reach u / 12 into the box and extend
// beyond it. For a sizeUnit of 1200 the bands reach 100 in, sweepStep is 300, twoTenthsUnit 240
// and contactDistance 240 + 450 = 690.
void SheetModel::BuildEdgeBands() {
    const int64_t w = innerBox.y1;
    const int64_t lx = innerBox.x1;
    const int64_t u = sizeUnit;
    sweepStep = static_cast<int64_t>(std::trunc(double(u) * 0.25));
    const int64_t a = u / 12;
    edgeBands.rows = {
        {Box{-w, 100 * w, -w, a}},
        {Box{-w, a, a, w - a}},
        {Box{-w, 100 * w, w - a, 2 * w}},
        {Box{lx - a, lx + w, -w, 2 * w}},
    };
    twoTenthsUnit = u * 2 / 10;
    contactDistance = twoTenthsUnit + sweepStep * 3 / 2;
}
