/*
 * Finds curves that repeat an earlier one, and closed curves too small to matter. A first pass
 * takes each curve's geometry, closed flag and area and files it in a grid by the lower-left
 * corner of its box. A second pass looks up the neighbouring cells, filters by box and area, and
 * leaves the costly GEOS relations to the few pairs that remain. The CurveShape records live
 * through both passes, so work done for one comparison serves the next.
 */
#include "model/EqualCurveSearch.h"

#include "geometry/GeosRelate.h"
#include "model/CGLCurve.h"

#include <geos/geom/Envelope.h>
#include <geos/geom/Geometry.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>

using geos::geom::Geometry;

namespace {

// Equal geometries have the same extremes but for rounding: boxes further apart differ.
constexpr double kEqualBoxTolerance = 1e-3;
// Cells of the grid over the boxes' lower-left corners; wider than the tolerance, so a
// match lies in the same cell or a neighbouring one.
constexpr double kEqualGridCell = 1.0;
constexpr double kEqualAreaTolerance = 1e-9;

// The tolerance scales with the larger area: at 1,000,000 a difference of 0.001 still passes. Two
// zero areas agree, and a NaN agrees with nothing.
bool AreasAgree(double a, double b) {
    return std::fabs(a - b) <= kEqualAreaTolerance * std::max(std::fabs(a), std::fabs(b));
}

bool BoxesAgree(const geos::geom::Envelope& a, const geos::geom::Envelope& b) {
    return std::fabs(a.getMinX() - b.getMinX()) <= kEqualBoxTolerance &&
           std::fabs(a.getMinY() - b.getMinY()) <= kEqualBoxTolerance &&
           std::fabs(a.getMaxX() - b.getMaxX()) <= kEqualBoxTolerance &&
           std::fabs(a.getMaxY() - b.getMaxY()) <= kEqualBoxTolerance;
}

// closed is part of the key, so a lookup cannot bring an open curve and a closed one together.
struct GridCell {
    long long x;
    long long y;
    bool closed;
    bool operator==(const GridCell&) const = default;
};

struct GridCellHash {
    size_t operator()(const GridCell& cell) const {
        const size_t h = std::hash<long long>()(cell.x) * 1000003u ^ std::hash<long long>()(cell.y);
        return cell.closed ? ~h : h;
    }
};

// Rounding down keeps the cells equally wide across zero: -0.5 goes to cell -1 and 0.5 to cell 0.
// Corners at 0.9996 and 1.0002 are within the box tolerance yet fall in cells 0 and 1, which is
// why the search also visits the neighbours.
long long CellOf(double v) {
    // Coordinates far past any film, or not numbers (a hostile file's), share the outermost
    // cells, which leave room for their neighbours within long long.
    constexpr double kOutermost = 4.0e18;
    const double cell = std::floor(v / kEqualGridCell);
    // Written as a negation so that NaN, which fails every ordered comparison, is caught here
    // before the cast, whose result would be undefined for it.
    if (!(cell > -kOutermost))
        return -static_cast<long long>(kOutermost);
    if (cell > kOutermost)
        return static_cast<long long>(kOutermost);
    return static_cast<long long>(cell);
}

// A curve's geometry and its relatable form, made once on first use.
struct CurveShape {
    Geometry* geometry = nullptr;
    bool closed = false;
    double area = 0.0;
    std::unique_ptr<Geometry> made;
    const Geometry* relatable = nullptr;
    // A separate flag, because null is a possible result and must not trigger another attempt at
    // each comparison.
    bool relatableDone = false;

    const Geometry* Relatable() {
        if (!relatableDone) {
            relatable = GeosRelatable(geometry, made);
            relatableDone = true;
        }
        return relatable;
    }
};

bool ShapesEqual(CurveShape& c, CurveShape& d) {
    // The cheap area test comes first, so differing rings never reach the GEOS calls.
    if (c.closed && d.closed && !AreasAgree(c.area, d.area))
        return false;
    const Geometry* first = c.Relatable();
    const Geometry* second = d.Relatable();
    return first && second && GeosCoversRelatable(*first, *second) && GeosEqualsRelatable(*first, *second);
}

CurveShape ShapeOf(CGLCurve& curve) {
    CurveShape shape;
    shape.geometry = curve.GetGoesGeom();
    shape.closed = curve.IsClosed();
    shape.area = curve.GetArea();
    return shape;
}

}  // namespace

// Compares one pair directly, without the box filter or the grid's split into open and closed
// curves.
bool EqualCurves(CGLCurve& c, CGLCurve& d) {
    CurveShape first = ShapeOf(c);
    CurveShape second = ShapeOf(d);
    return first.geometry && second.geometry && ShapesEqual(first, second);
}

EqualCurveList FindEqualCurves(const std::vector<CGLCurve*>& curves, double speckArea) {
    EqualCurveList list;
    std::vector<CurveShape> shapes(curves.size());
    std::vector<bool> indexed(curves.size(), false);
    std::unordered_map<GridCell, std::vector<size_t>, GridCellHash> grid;
    for (size_t k = 0; k < curves.size(); ++k) {
        shapes[k] = ShapeOf(*curves[k]);
        const CurveShape& shape = shapes[k];
        // Specks stay out of the grid: the second pass lists them as specks only, never also as
        // equals of another curve.
        if (!shape.geometry || (shape.closed && shape.area <= speckArea))
            continue;
        const geos::geom::Envelope* box = shape.geometry->getEnvelopeInternal();
        if (box->isNull())
            continue;
        indexed[k] = true;
        grid[GridCell{CellOf(box->getMinX()), CellOf(box->getMinY()), shape.closed}].push_back(k);
    }

    std::vector<size_t> candidates;
    for (size_t i = 0; i < curves.size(); ++i) {
        CurveShape& c = shapes[i];
        if (c.geometry && c.closed && c.area <= speckArea) {
            list.specks.push_back(i);
            continue;
        }
        if (!indexed[i])
            continue;
        const geos::geom::Envelope* box = c.geometry->getEnvelopeInternal();
        const long long cx = CellOf(box->getMinX());
        const long long cy = CellOf(box->getMinY());
        candidates.clear();
        for (long long x = cx - 1; x <= cx + 1; ++x) {
            for (long long y = cy - 1; y <= cy + 1; ++y) {
                const auto cell = grid.find(GridCell{x, y, c.closed});
                if (cell == grid.end())
                    continue;
                for (size_t j : cell->second) {
                    // Taking only later curves reports each pair once. With three equal curves 0,
                    // 1 and 2 the list becomes 1, 2, 2.
                    if (j > i && BoxesAgree(*box, *shapes[j].geometry->getEnvelopeInternal()))
                        candidates.push_back(j);
                }
            }
        }
        // The cells are visited by position, not by curve number, so the ascending order promised
        // to the caller has to be restored.
        std::sort(candidates.begin(), candidates.end());
        for (size_t j : candidates) {
            if (ShapesEqual(c, shapes[j]))
                list.equal.push_back(j);
        }
    }
    return list;
}
