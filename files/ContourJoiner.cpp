/*
 * Links open contours whose ends nearly meet, then sorts the result into groups of one outer
 * contour and its holes. Join works in place, in passes of growing tolerance, and leaves its
 * verdict in each contour's status. Nest reads those statuses, so it belongs after Join: closed
 * contours are ranked by area and compared as GEOS polygons, open ones each form a group of their
 * own, and merged or dropped ones get none. Groups hold positions in the contour list, which must
 * therefore keep its order while they are in use.
 */
#include "files/ContourJoiner.h"

#include "files/ContourEndIndex.h"
#include "geometry/GeosBridge.h"
#include "geometry/GeosRelate.h"

#include <geos/geom/CoordinateArraySequence.h>
#include <geos/geom/Envelope.h>
#include <geos/geom/GeometryFactory.h>
#include <geos/geom/LinearRing.h>
#include <geos/geom/Polygon.h>
#include <geos/index/strtree/TemplateSTRtree.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <typeinfo>

namespace {

// How much the joining tolerance grows from one pass to the next.
constexpr double kToleranceStep = 0.005;
// The smallest ring is a triangle: three corners and the first one repeated.
constexpr size_t kMinRingCoordinates = 4;
// GEOS's own default.
constexpr size_t kTreeNodeCapacity = 10;

void ReportGeosError(const std::exception& e) {
    std::fprintf(stderr, "Caught %s\nType %s\n", e.what(), typeid(e).name());
}

// The area of the polygon of a closed contour's points (closed back to the first
// point), as GEOS gives it; -1 when the points make no ring.
double RingArea(const ImportPointList& points) {
    // Counts the coordinates of the closed ring: three distinct points count as four and pass, two
    // count as three and do not.
    size_t count = points.size();
    if (!points.empty() && (points.back().x != points.front().x || points.back().y != points.front().y))
        ++count;
    if (count < kMinRingCoordinates)
        return -1.0;
    // Shoelace about the first point, which keeps the products small.
    const double x0 = points.front().x;
    const double y0 = points.front().y;
    // The previous point starts as (0, 0), which is the first point after the shift, so the
    // closing edge would add nothing and needs no step. For the square (10,10), (12,10), (12,12),
    // (10,12) the terms are 0, 0, 4 and 4, which gives 8 and an area of 4.
    double twice = 0.0;
    double px = 0.0, py = 0.0;
    for (const ImportPoint& p : points) {
        const double x = p.x - x0;
        const double y = p.y - y0;
        twice += px * y - x * py;
        px = x;
        py = y;
    }
    const double area = std::fabs(twice) / 2.0;
    // Overflow and NaN become -1 as well, which also keeps NaN out of the sort in
    // BuildNestEntries.
    return std::isfinite(area) ? area : -1.0;
}

void CloseContour(ImportContour& c) {
    c.SetStatus(ImportContour::kClosed);
    c.RemoveDuplicatePoints();
}

// The too-short test and the close attempt every contour gets before it can take part.
// True when the contour is still open and can be joined.
bool PrepareForJoin(ImportContour& c, double t) {
    // Runs before the status test, so a closed contour no longer than the tolerance is dropped
    // too: at t = 0.01 one of length 0.008 goes.
    if (t >= c.GetLength())
        c.SetStatus(ImportContour::kDropped);
    if (c.GetStatus() != ImportContour::kOpen || c.IsEmpty())
        return false;
    // TryClose and Join take no tolerance argument, so the pass's value is set on the contour
    // first.
    c.SetTolerance(t);
    if (c.TryClose()) {
        CloseContour(c);
        return false;
    }
    return true;
}

}  // namespace

// Each pass lets every open contour, in list order, absorb others until it closes or finds no
// partner. Small tolerances go first, so that ends lying close together are linked before a wider
// tolerance could pair them with something farther off. The list must not change its length
// meanwhile, as the end index and the local references point into it. Absorbed contours stay in
// the list, marked as merged.
void ContourJoiner::Join(std::vector<ImportContour>& contours, double maximum) {
    const int n = static_cast<int>(contours.size());
    if (n == 0)
        return;
    // Candidates come from the end-point grid, taken in list order after the last
    // joined position, which is the order a full scan of the list would meet them in.
    ContourEndIndex ends(contours, maximum);
    std::vector<int> candidates;
    for (double t = tolerance; t <= maximum; t += kToleranceStep) {
        bool anyOpen = false;
        for (int i = 0; i < n; ++i) {
            ImportContour& c = contours[static_cast<size_t>(i)];
            if (!PrepareForJoin(c, t))
                continue;
            anyOpen = true;
            bool closed = false;
            // Position of the last contour absorbed in this turn. Candidates up to it are passed
            // over: once contour 5 has been joined, contour 3 is not tried again in this turn even
            // if it lies near the new end.
            int scanned = -1;
            bool joined = true;
            while (joined && !closed) {
                joined = false;
                // Every join moves an end of the contour, so the neighbours are looked up afresh
                // each time round.
                candidates.clear();
                ends.Query(c.GetFirstPoint(), t, candidates);
                ends.Query(c.GetLastPoint(), t, candidates);
                // The index answers unsorted and with repeats; sorting makes the choice among
                // several partners depend on list order alone.
                std::sort(candidates.begin(), candidates.end());
                candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
                for (int j : candidates) {
                    if (j <= scanned || j == i)
                        continue;
                    ImportContour& d = contours[static_cast<size_t>(j)];
                    // This can itself drop or close the candidate, which then no longer takes
                    // part.
                    if (!PrepareForJoin(d, t))
                        continue;
                    if (c.Join(d) == -1)
                        continue;
                    // The merged status keeps the absorbed contour from being joined again, and
                    // from getting a group in Nest.
                    d.SetStatus(ImportContour::kMerged);
                    // Files the new ends, so that contours handled later can find this one there.
                    ends.Insert(i);
                    scanned = j;
                    joined = true;
                    if (c.TryClose()) {
                        CloseContour(c);
                        closed = true;
                    }
                    // The candidates were gathered for the old ends, so the rest of them are given
                    // up and the search starts again.
                    break;
                }
            }
            if (!closed) {
                c.SetClosed(false);
                c.RemoveDuplicatePoints();
            }
        }
        // No contour was open at its turn, so wider tolerances would have nothing to join.
        if (!anyOpen)
            break;
    }
}

// Ranks the contours for Nest, largest area first, so that an outer comes before whatever lies
// inside it. Closed areas of 4 and 100, an open contour and a merged one are ordered 100, 4, 0,
// -1. A closed contour that makes no ring also gets -1.
bool ContourJoiner::BuildNestEntries(const std::vector<ImportContour>& contours,
                                     std::vector<NestEntry>& entries) const {
    entries.clear();
    if (contours.empty())
        return false;
    entries.reserve(contours.size());
    for (size_t i = 0; i < contours.size(); ++i) {
        const ImportContour& c = contours[i];
        NestEntry e;
        e.index = static_cast<int32_t>(i);
        if (c.GetStatus() == ImportContour::kClosed) {
            e.area = RingArea(c.GetPoints());
        } else if (c.GetStatus() == ImportContour::kOpen) {
            e.area = 0.0;
            e.flag = NestEntry::kOpen;
        } else {
            e.area = -1.0;
        }
        entries.push_back(e);
    }
    // Equal areas keep the list order.
    std::sort(entries.begin(), entries.end(), [](const NestEntry& a, const NestEntry& b) {
        return a.area > b.area || (a.area == b.area && a.index < b.index);
    });
    return true;
}

// Groups are one level deep: with closed contours of area 100, 50 and 10 each inside the one
// before, the first takes both others as holes, and the 10 does not become a piece within the 50.
// Contours that merely overlap stay separate. An empty list answers false and leaves groups as it
// was.
bool ContourJoiner::Nest(std::vector<ImportContour>& contours, std::vector<ImportGroup>& groups) {
    std::vector<NestEntry> entries;
    if (!BuildNestEntries(contours, entries))
        return false;
    for (ImportContour& c : contours)
        c.SetOuter(0);
    groups.clear();
    // At most a group a contour.
    groups.reserve(entries.size());

    // Candidates for holes come from a tree of the contours' boxes: a covered contour
    // lies inside the outer's box. They are taken in sorted order, as a scan would.
    const auto withArea = static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const NestEntry& e) { return e.area > 0.0; }));
    geos::index::strtree::TemplateSTRtree<size_t> boxes(kTreeNodeCapacity, withArea);
    for (size_t k = 0; k < entries.size(); ++k) {
        const ImportContour& c = contours[static_cast<size_t>(entries[k].index)];
        // The tree stores positions in the sorted entries, not in the contour list. Open contours
        // and those without a positive area stay out, so they cannot become holes.
        if (entries[k].area > 0.0)
            boxes.insert(geos::geom::Envelope(c.GetBoxMin().x, c.GetBoxMax().x, c.GetBoxMin().y, c.GetBoxMax().y), k);
    }
    // Each contour's polygon is built once, when it is first needed as outer or candidate,
    // and made valid then: a relate on a self-crossing or collapsed ring throws or errs.
    // The room for them is made when the first is built: many drawings nest nothing.
    std::vector<std::unique_ptr<geos::geom::Geometry>> polygons;
    // Kept apart from the pointers because a failed conversion is null too and should not be tried
    // again.
    std::vector<bool> built(entries.size(), false);
    const auto polygonOf = [&](size_t k) -> const geos::geom::Geometry* {
        if (polygons.empty())
            polygons.resize(entries.size());
        if (!built[k]) {
            polygons[k] =
                GeosMakeRelatable(ContourToPolygon(contours[static_cast<size_t>(entries[k].index)].GetPoints(), false));
            built[k] = true;
        }
        return polygons[k].get();
    };
    std::vector<size_t> later;
    std::vector<size_t> taken;
    for (size_t k = 0; k < entries.size(); ++k) {
        NestEntry& e = entries[k];
        // An open contour encloses nothing, so it stands alone and is not marked as an outer.
        if (e.flag == NestEntry::kOpen) {
            e.flag = NestEntry::kTaken;
            groups.push_back({e.index});
            continue;
        }
        // Passes over contours already used as holes, duplicates, and those without a ring. An
        // area of exactly 0 still gets a group.
        if (e.flag != NestEntry::kFree || e.area < 0.0)
            continue;
        e.flag = NestEntry::kTaken;
        ImportContour& outerContour = contours[static_cast<size_t>(e.index)];
        outerContour.SetOuter(1);
        ImportGroup group{e.index};
        {
            later.clear();
            // A little slack: the boxes are single precision.
            geos::geom::Envelope window(outerContour.GetBoxMin().x, outerContour.GetBoxMax().x,
                                        outerContour.GetBoxMin().y, outerContour.GetBoxMax().y);
            // The slack grows with the size: a box 500 wide and 200 high gains 0.5 on each side,
            // one smaller than 1 gains 0.001.
            window.expandBy(1e-3 * std::max(1.0, std::max(window.getWidth(), window.getHeight())));
            boxes.query(window, [&](size_t f) {
                // Entries after k are no larger than the outer; this also leaves out the outer
                // itself.
                if (f > k)
                    later.push_back(f);
            });
            // The tree answers in its own order. Sorting brings larger holes first and, of two
            // equal ones, keeps the one earlier in the list.
            std::sort(later.begin(), later.end());
            std::vector<const geos::geom::Geometry*> holes;
            const geos::geom::Geometry* outerPolygon = nullptr;
            for (size_t f : later) {
                NestEntry& candidate = entries[f];
                if (candidate.flag != NestEntry::kFree || !(candidate.area > 0.0))
                    continue;
                // The outer's polygon only once a candidate needs it.
                if (!outerPolygon)
                    outerPolygon = polygonOf(k);
                // Without a polygon for the outer nothing can be tested, and it forms a group
                // without holes.
                if (!outerPolygon)
                    break;
                const geos::geom::Geometry* polygon = polygonOf(f);
                // The candidate stays free and gets a group of its own when its turn comes.
                if (!polygon)
                    continue;
                try {
                    // A hole that touches the outer's edge from inside still counts as covered.
                    if (!outerPolygon->covers(polygon))
                        continue;
                    // The same outline drawn twice would otherwise be a hole as large as its
                    // piece; the copy gets no group at all.
                    if (outerPolygon->equals(polygon)) {
                        candidate.flag = NestEntry::kDuplicate;
                        continue;
                    }
                    const bool duplicateHole = std::any_of(holes.begin(), holes.end(), [&](const auto& hole) {
                        return hole->covers(polygon) && hole->equals(polygon);
                    });
                    if (duplicateHole) {
                        candidate.flag = NestEntry::kDuplicate;
                        continue;
                    }
                    candidate.flag = NestEntry::kTaken;
                    group.push_back(candidate.index);
                    holes.push_back(polygon);
                    taken.push_back(f);
                } catch (const std::exception& error) {
                    // A failed comparison costs only this pair: the candidate stays free for later
                    // outers or a group of its own.
                    ReportGeosError(error);
                }
            }
        }
        groups.push_back(std::move(group));
        // Neither the outer nor its holes are looked at again.
        if (!polygons.empty()) {
            // The raw pointers in holes are already out of scope here, so the polygons can be
            // freed early to limit memory.
            polygons[k].reset();
            for (size_t f : taken)
                polygons[f].reset();
        }
        taken.clear();
    }
    return true;
}

void JoinImportContours(std::vector<ImportContour>& contours, double maximum) {
    ContourJoiner().Join(contours, maximum);
}

bool NestImportContours(std::vector<ImportContour>& contours, std::vector<ImportGroup>& groups) {
    return ContourJoiner().Nest(contours, groups);
}

// Builds a ring that repeats its first point at the end, or null on too few points or an error.
// The minimum is tested before the final closing: three distinct points pass with close set, as
// that makes four coordinates, but give null without it.
std::unique_ptr<geos::geom::LinearRing> ContourToLinearRing(const ImportPointList& points, bool close) {
    try {
        const auto* factory = GetGeosFactory();
        auto coordinates = std::make_unique<geos::geom::CoordinateArraySequence>();
        for (const ImportPoint& p : points)
            coordinates->add(geos::geom::Coordinate(p.x, p.y));
        if (close && !points.empty())
            coordinates->add(geos::geom::Coordinate(points.front().x, points.front().y));
        if (coordinates->size() < kMinRingCoordinates)
            return nullptr;
        // A copy, not a reference, because adding a coordinate may move the sequence's storage.
        const geos::geom::Coordinate first = coordinates->getAt(0);
        const geos::geom::Coordinate& last = coordinates->getAt(coordinates->size() - 1);
        if (last.x != first.x || last.y != first.y)
            coordinates->add(first);
        return factory->createLinearRing(std::unique_ptr<geos::geom::CoordinateSequence>(std::move(coordinates)));
    } catch (const std::exception& error) {
        ReportGeosError(error);
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

// The polygon takes over the ring; a null ring or an exception gives null, so callers must test
// the result.
std::unique_ptr<geos::geom::Polygon> ContourToPolygon(const ImportPointList& points, bool close) {
    auto ring = ContourToLinearRing(points, close);
    if (!ring)
        return nullptr;
    try {
        return GetGeosFactory()->createPolygon(std::move(ring));
    } catch (const std::exception& error) {
        ReportGeosError(error);
        return nullptr;
    }
}
