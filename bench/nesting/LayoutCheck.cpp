/*
 * Checks a finished layout independently of the engine that made it, and measures its length and
 * density. CheckLayout first turns each placement into real coordinates and drops the ones that
 * name no valid copy. The remaining copies, shrunk by the tolerance, are then tested with Clipper
 * against the strip, the defects and each other. Lengths and areas come from the unshrunk rings,
 * so the tolerance affects only what counts as a violation.
 */
#include "bench/nesting/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

#include <clipper.hpp>

namespace nestbench {

namespace {

namespace cl = ClipperLib;

// Integer units per instance unit. At a 1520 mm roll a strip of some kilometres still
// fits easily in Clipper's 62-bit range.
constexpr double kScale = 10000.0;

struct Copy {
    std::string name;
    cl::Paths shrunk;  // the copy's outline shrunk by the tolerance (a neck may split it)
    // Taken from the outline before shrinking, so it is never too small and can rule out pairs
    // without losing an overlap.
    cl::IntRect box;
};

cl::Path ToPath(const BenchRing& ring) {
    cl::Path path;
    path.reserve(ring.size());
    for (const BenchPoint& point : ring)
        path.emplace_back(std::llround(point.x * kScale), std::llround(point.y * kScale));
    return path;
}

// The outline counter-clockwise, the holes clockwise, so that non-zero filling leaves the holes out.
cl::Paths Oriented(const cl::Path& outline, const std::vector<cl::Path>& holes) {
    // Clipper's offset and non-zero filling both go by orientation, while instance rings may run
    // either way and mirroring flips them.
    cl::Paths paths{outline};
    if (!cl::Orientation(paths[0]))
        cl::ReversePath(paths[0]);
    for (const cl::Path& hole : holes) {
        paths.push_back(hole);
        if (cl::Orientation(paths.back()))
            cl::ReversePath(paths.back());
    }
    return paths;
}

// A negative offset moves the outline inwards and widens the holes, so the material gets thinner
// on every side. The tolerance is in instance units: 0.01 becomes 100 integer units.
cl::Paths Shrunk(const cl::Paths& paths, double tolerance) {
    cl::ClipperOffset offset(2.0, 0.25);
    offset.AddPaths(paths, cl::jtMiter, cl::etClosedPolygon);
    cl::Paths result;
    offset.Execute(result, -tolerance * kScale);
    return result;
}

// top holds the smallest y and bottom the largest. An empty path leaves the box inside out, and
// BoxesMeet is then false for it.
cl::IntRect BoxOf(const cl::Path& path) {
    cl::IntRect box{std::numeric_limits<cl::cInt>::max(), std::numeric_limits<cl::cInt>::max(),
                    std::numeric_limits<cl::cInt>::min(), std::numeric_limits<cl::cInt>::min()};
    for (const cl::IntPoint& p : path) {
        box.left = std::min(box.left, p.X);
        box.top = std::min(box.top, p.Y);
        box.right = std::max(box.right, p.X);
        box.bottom = std::max(box.bottom, p.Y);
    }
    return box;
}

bool BoxesMeet(const cl::IntRect& a, const cl::IntRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Both axes carry kScale, so the area is divided by its square.
double AreaOf(const cl::Paths& paths) {
    double area = 0;
    for (const cl::Path& path : paths)
        area += cl::Area(path);  // holes count negative
    return area / (kScale * kScale);
}

// The part index must already have been checked, as it is used here to look up the id.
std::string Describe(const BenchInstance& instance, const BenchPlacement& placement) {
    return "part " + std::to_string(instance.parts[placement.part].id) + " copy " + std::to_string(placement.copy);
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

// With 3 of 5 copies placed and nothing else wrong this gives "FAIL unplaced 2, off-strip 0,
// overlaps 0: 2 of 5 copies not placed".
std::string LayoutReport::Summary() const {
    if (valid)
        return "ok";
    std::string text = "FAIL";
    if (placed < expected)
        text += " unplaced " + std::to_string(expected - placed) + ",";
    text += " off-strip " + std::to_string(offStrip) + ", overlaps " + std::to_string(overlaps);
    if (onDefects > 0)
        text += ", on defects " + std::to_string(onDefects);
    if (!problems.empty())
        text += ": " + problems.front();
    return text;
}

// Turns about the origin, then mirrors in y, then shifts; another order gives another place. With
// a quarter turn and mirroring, (1, 0) goes to (0, 1), then to (0, -1), and then moves by the
// placement's x and y. The angle is in radians.
BenchRing PlacedRing(const BenchRing& outline, const BenchPlacement& placement) {
    const double c = std::cos(placement.angle);
    const double s = std::sin(placement.angle);
    BenchRing ring;
    ring.reserve(outline.size());
    for (const BenchPoint& p : outline) {
        double x = c * p.x - s * p.y;
        double y = s * p.x + c * p.y;
        if (placement.mirrored)
            y = -y;
        ring.push_back({x + placement.x, y + placement.y});
    }
    return ring;
}

LayoutReport CheckLayout(const BenchInstance& instance, const std::vector<BenchPlacement>& placements,
                         const CheckOptions& options) {
    LayoutReport report;
    report.expected = instance.CopyCount();
    // Only the texts are capped; the counters in the report go on counting.
    auto problem = [&](const std::string& text) {
        if (report.problems.size() < options.maxProblems)
            report.problems.push_back(text);
    };

    std::map<std::pair<int, int>, int> seen;  // (part, copy) -> times placed
    std::vector<Copy> copies;
    double placedArea = 0;
    double maxX = 0;
    for (const BenchPlacement& placement : placements) {
        // Has to come before anything that indexes the parts, Describe included.
        if (placement.part < 0 || placement.part >= static_cast<int>(instance.parts.size())) {
            problem("placement names part index " + std::to_string(placement.part));
            continue;
        }
        const BenchPart& part = instance.parts[placement.part];
        if (!placement.placed)
            continue;
        const std::string name = Describe(instance, placement);
        if (placement.copy < 0 || placement.copy >= part.quantity) {
            problem(name + " does not exist");
            continue;
        }
        // The first placement of a copy stands and later ones are only reported, so placed counts
        // distinct copies and cannot exceed expected.
        if (++seen[{placement.part, placement.copy}] > 1) {
            problem(name + " placed twice");
            continue;
        }
        const BenchRing ring = PlacedRing(part.outline, placement);
        for (const BenchPoint& p : ring)
            maxX = std::max(maxX, p.x);
        placedArea += RingArea(ring);
        // Counted before shrinking, so a copy too thin to be tested for overlap is still a placed
        // one.
        ++report.placed;
        const cl::Path path = ToPath(ring);
        std::vector<cl::Path> holes;
        for (const BenchRing& hole : part.holes) {
            const BenchRing placedHole = PlacedRing(hole, placement);
            placedArea -= RingArea(placedHole);
            holes.push_back(ToPath(placedHole));
        }
        cl::Paths shrunk = Shrunk(Oriented(path, holes), options.tolerance);
        if (shrunk.empty())
            continue;  // thinner than the tolerance: cannot overlap
        copies.push_back({name, std::move(shrunk), BoxOf(path)});
    }
    if (report.placed < report.expected)
        problem(std::to_string(report.expected - report.placed) + " of " + std::to_string(report.expected) +
                " copies not placed");

    // Containment: nothing below x = 0 or outside 0 <= y <= height.
    const cl::cInt far = std::llround((maxX + 1) * kScale);
    // The strip reaches one unit beyond the rightmost point, so no copy can leave it on the right:
    // the length is a result here and not a limit.
    const cl::Path strip{
        {0, 0}, {far, 0}, {far, std::llround(instance.height * kScale)}, {0, std::llround(instance.height * kScale)}};
    for (const Copy& copy : copies) {
        cl::Clipper clipper;
        clipper.AddPaths(copy.shrunk, cl::ptSubject, true);
        clipper.AddPath(strip, cl::ptClip, true);
        cl::Paths outside;
        // What remains of the shrunk copy outside the strip. A copy that crosses the edge by less
        // than the tolerance leaves nothing.
        clipper.Execute(cl::ctDifference, outside, cl::pftNonZero, cl::pftNonZero);
        const double area = AreaOf(outside);
        if (area > 0) {
            ++report.offStrip;
            problem(copy.name + " leaves the strip (area " + Number(area) + ")");
        }
    }

    // Defects: no copy may cover any part of one.
    for (size_t d = 0; d < instance.defects.size(); ++d) {
        const cl::Path defect = ToPath(instance.defects[d]);
        const cl::IntRect defectBox = BoxOf(defect);
        for (const Copy& copy : copies) {
            if (!BoxesMeet(copy.box, defectBox))
                continue;
            cl::Clipper clipper;
            // Only the copy is shrunk, not the defect. A defect that lies within a copy's hole is
            // not covered, since the hole is no part of the filled area.
            clipper.AddPaths(copy.shrunk, cl::ptSubject, true);
            clipper.AddPath(defect, cl::ptClip, true);
            cl::Paths common;
            clipper.Execute(cl::ctIntersection, common, cl::pftNonZero, cl::pftNonZero);
            const double area = AreaOf(common);
            if (area > 0) {
                ++report.onDefects;
                problem(copy.name + " covers defect " + std::to_string(d) + " (area " + Number(area) + ")");
            }
        }
    }

    // Each pair is tested once. 99 copies make 4851 pairs, so the cheap box test goes before
    // Clipper. Both copies are shrunk, and one lying in another's hole shares no area with it.
    for (size_t i = 0; i < copies.size(); ++i) {
        for (size_t j = i + 1; j < copies.size(); ++j) {
            if (!BoxesMeet(copies[i].box, copies[j].box))
                continue;
            cl::Clipper clipper;
            clipper.AddPaths(copies[i].shrunk, cl::ptSubject, true);
            clipper.AddPaths(copies[j].shrunk, cl::ptClip, true);
            cl::Paths common;
            clipper.Execute(cl::ctIntersection, common, cl::pftNonZero, cl::pftNonZero);
            const double area = AreaOf(common);
            if (area > 0) {
                ++report.overlaps;
                problem(copies[i].name + " overlaps " + copies[j].name + " (area " + Number(area) + ")");
            }
        }
    }

    // Measured from x = 0 and not from the leftmost copy, so a gap at the start of the strip
    // counts as used length.
    report.length = maxX;
    // A fraction, not percent; it is 0 when no copy reaches beyond x = 0, which also avoids
    // dividing by zero.
    report.density = maxX > 0 ? placedArea / (instance.height * maxX) : 0;
    // Bad indices, unknown copies and duplicates have no counter of their own and make the layout
    // invalid through this list.
    report.valid = report.problems.empty();
    return report;
}

}  // namespace nestbench
