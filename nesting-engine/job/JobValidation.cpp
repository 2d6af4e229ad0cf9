#include "nesting-engine/job/JobValidation.h"

#include "nesting-engine/geometry/ClipperPaths.h"
#include "nesting-engine/geometry/CurvePolygon.h"
#include "nesting-engine/nxe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <set>

namespace {

// An outline enclosing less than this (mm²) is degenerate.
constexpr double kSmallestArea = 1e-6;
// Units per mm of the shape tests below, and the area (share of the contour's, plus an
// absolute mm² part) by which a contour may differ from its simple form before it counts as
// crossing itself or leaving its outline: arcs and rounding leave slivers of that order.
constexpr double kTestScale = 1000.0;
constexpr double kShapeShare = 1e-4;
constexpr double kShapeSlack = 0.01;

JobCheck Refuse(std::string reason) {
    return {false, std::move(reason)};
}

bool InRange(double v) {
    return std::isfinite(v) && std::fabs(v) <= kLargestCoordinate;
}

struct ContourCheck {
    std::string problem;         // empty when the contour is usable
    double area = 0.0;           // mm², when usable
    ClipperLib::Paths region{};  // the enclosed region at kTestScale, when usable
};

double RegionArea(const ClipperLib::Paths& paths) {
    double area = 0.0;
    for (const ClipperLib::Path& path : paths)
        area += ClipperLib::Area(path);
    return std::fabs(area) / (kTestScale * kTestScale);
}

double ShapeSlack(double area) {
    return kShapeShare * area + kShapeSlack;
}

// The contour as a Clipper path and the region it encloses. A contour that crosses itself
// encloses lobes of opposite turn or a loop twice; its signed area then differs from the area
// it covers.
bool ContourRegion(const PointDList& points, ClipperLib::Paths& region) {
    ClipperLib::Path path;
    path.reserve(points.size());
    for (const PointD& p : points)
        path.emplace_back(std::llround(p.x * kTestScale), std::llround(p.y * kTestScale));
    region.clear();
    try {
        ClipperLib::Clipper clipper;
        clipper.AddPath(path, ClipperLib::ptSubject, true);
        clipper.Execute(ClipperLib::ctUnion, region, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (const std::bad_alloc&) {
        throw;  // not the contour's fault
    } catch (...) {
        return false;
    }
    const double signedArea = std::fabs(ClipperLib::Area(path)) / (kTestScale * kTestScale);
    return std::fabs(RegionArea(region) - signedArea) <= ShapeSlack(signedArea);
}

ContourCheck CheckContour(const nx_contour* contour) {
    if (contour == nullptr)
        return {"missing contour"};
    if (contour->points.empty())
        return {"empty contour"};
    for (const nx_point& p : contour->points) {
        if (!InRange(p.x) || !InRange(p.y))
            return {"coordinate out of range"};
    }
    if (contour->points.size() == 1) {
        const double radius = contour->points[0].arc_value;
        if (!std::isfinite(radius) || radius <= 0.0 || radius > kLargestCoordinate)
            return {"circle without a positive radius"};
    }
    // An arc through three points in range may still run round an enormous circle.
    const CurvePolygon polygon = BuildCurvePolygon(*contour);
    const BoxD& box = polygon.box;
    if (!InRange(box.minX) || !InRange(box.maxX) || !InRange(box.minY) || !InRange(box.maxY))
        return {"arc out of range"};
    for (const PointD& p : OutlinePoints(polygon)) {
        if (!InRange(p.x) || !InRange(p.y))
            return {"arc out of range"};
    }
    if (!std::isfinite(polygon.area) || polygon.area < kSmallestArea)
        return {"degenerate contour"};
    ContourCheck usable{{}, polygon.area, {}};
    if (!ContourRegion(OutlinePoints(polygon), usable.region))
        return {"contour crosses itself"};
    return usable;
}

}  // namespace

JobCheck ValidateJob(const nx_strip_with_hole* sheet, const std::vector<nx_part*>* parts, double gap) {
    if (sheet == nullptr)
        return Refuse("no sheet");
    if (parts == nullptr || parts->empty())
        return Refuse("no parts");
    if (!std::isfinite(gap) || gap < 0.0 || gap > kLargestCoordinate)
        return Refuse("gap must be 0 or more");

    if (!InRange(sheet->width) || !InRange(sheet->length) || sheet->width <= 0.0 || sheet->length <= 0.0)
        return Refuse("sheet size must be positive");
    const double margins[4] = {sheet->margin_left, sheet->margin_right, sheet->margin_bottom, sheet->margin_top};
    for (double margin : margins) {
        if (!InRange(margin) || margin < 0.0)
            return Refuse("margins must be 0 or more");
    }
    if (sheet->length - sheet->margin_left - sheet->margin_right + gap <= 0.0 ||
        sheet->width - sheet->margin_bottom - sheet->margin_top + gap <= 0.0)
        return Refuse("margins leave no room on the sheet");
    if (!std::isfinite(sheet->bar_interval) || sheet->bar_interval > kLargestCoordinate)
        return Refuse("bar interval out of range");
    // Half the gap widens the usable region on each side; a gap beyond the usable size leaves
    // no room for two copies and blows up the shapes the engine derives from the parts.
    if (gap > std::min(sheet->length - sheet->margin_left - sheet->margin_right,
                       sheet->width - sheet->margin_bottom - sheet->margin_top))
        return Refuse("gap larger than the sheet's usable size");
    for (const nx_contour* defect : sheet->defects) {
        const ContourCheck check = CheckContour(defect);
        if (!check.problem.empty())
            return Refuse("defect: " + check.problem);
    }

    int64_t copies = 0;
    std::set<int32_t> ids;
    for (size_t k = 0; k < parts->size(); ++k) {
        const nx_part* part = (*parts)[k];
        const std::string which = "part " + std::to_string(k) + ": ";
        if (part == nullptr)
            return Refuse(which + "missing");
        if (part->id < 0 || part->id > kLargestPartId)
            return Refuse(which + "id outside 0..65535");
        if (part->quantity > kMostCopies)
            return Refuse(which + "more than 65536 copies");
        const ContourCheck outline = CheckContour(part->outline);
        if (!outline.problem.empty())
            return Refuse(which + "outline: " + outline.problem);
        double material = outline.area;
        for (const nx_contour* hole : part->holes) {
            const ContourCheck check = CheckContour(hole);
            if (!check.problem.empty())
                return Refuse(which + "hole: " + check.problem);
            material -= check.area;
            // What of the hole lies outside the outline: a hole there would free sheet room
            // that the part itself covers.
            const double outside = RegionArea(nxe::BooleanOp(ClipperLib::ctDifference, check.region, outline.region));
            if (outside > ShapeSlack(check.area))
                return Refuse(which + "hole reaches outside the outline");
        }
        if (material < kSmallestArea)
            return Refuse(which + "holes cover the outline");
        if (part->quantity > 0) {
            // Placement ids are the part id and the copy number: two types may not share an id.
            if (!ids.insert(part->id).second)
                return Refuse(which + "id used by another part");
            copies += part->quantity;
        }
    }
    if (copies == 0)
        return Refuse("no copies to place");
    if (ids.size() + sheet->defects.size() > static_cast<size_t>(kMostShapes))
        return Refuse("more than " + std::to_string(kMostShapes) + " part types and defects");
    return {};
}
