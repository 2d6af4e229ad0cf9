// GLCurveEditData::OffsetCurve and its steps.
#include <geos/geom/Geometry.h>
#include <geos/geom/GeometryFactory.h>
#include <geos/geom/LineString.h>
#include <geos/geom/LinearRing.h>
#include <geos/geom/MultiPolygon.h>
#include <geos/geom/Polygon.h>
#include <geos/operation/buffer/BufferParameters.h>

#include <cmath>
#include <deque>
#include <exception>

#include "geometry/GLCurveEditData.h"
#include "geometry/GeosBridge.h"

using geos::geom::Geometry;
using geos::geom::LinearRing;
using geos::geom::LineString;
using geos::geom::Polygon;
using geos::operation::buffer::BufferParameters;

namespace {

// Round joins of the bands around a selected segment: two segments per quarter circle.
constexpr int kBandQuadrantSegments = 2;
// Half width of the thin band that splits a segment's band into its two sides.
constexpr double kSplitHalfWidth = 0.05;
// Half width of the band added to the chosen side before it meets the outline.
constexpr double kMergeHalfWidth = 0.055;
// Half width of the band added for a positive distance so that the split gives two parts.
constexpr double kOutsideHalfWidth = 0.07;
// Side areas closer than this count as equal; OffsetSegmentsByBands then skips the segment,
// because it cannot tell the inner side from the outer.
constexpr double kTie = 1e-6;
// Applied to each coordinate when matching unmoved junctions and testing closure. Joining moved
// pieces uses the much wider kJoinGap instead.
constexpr float kOffsetAgreeTol = 1e-6f;
// Greatest gap at which two pieces of a chain are joined.
constexpr double kJoinGap = 0.1;

bool offsetAgree(const Position3D& a, const Position3D& b) {
    return std::fabs(a.X() - b.X()) <= kOffsetAgreeTol && std::fabs(a.Y() - b.Y()) <= kOffsetAgreeTol &&
           std::fabs(a.Z() - b.Z()) <= kOffsetAgreeTol;
}

Position3D firstPoint(const std::vector<float>& xyz) {
    return Position3D(xyz[0], xyz[1], xyz[2], 1.0f);
}

// Nine floats give i = 2, the triple at 6, 7 and 8. The list must hold at least one triple: on an
// empty one the unsigned index would wrap round.
Position3D lastOffsetPoint(const std::vector<float>& xyz) {
    const size_t i = xyz.size() / 3 - 1;
    return Position3D(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], 1.0f);
}

void appendOffsetPoint(std::vector<float>& xyz, const Position3D& p) {
    xyz.push_back(p.X());
    xyz.push_back(p.Y());
    xyz.push_back(p.Z());
}

bool isEmptyOrNull(const std::unique_ptr<Geometry>& g) {
    return !g || g->isEmpty();
}

// Flat caps end the band exactly at the line's ends; square caps carry it on by halfWidth.
std::unique_ptr<Geometry> band(const LineString& line, double halfWidth, int capStyle) {
    return line.buffer(halfWidth, kBandQuadrantSegments, capStyle);
}

// Area of the polygon bounded by the component's exterior ring inside the outline.
double sideArea(const Geometry& component, const Geometry& outline) {
    const auto* poly = dynamic_cast<const Polygon*>(&component);
    if (!poly)
        return 0.0;
    // Taking the exterior ring alone fills any holes of the component. The ring is cloned because
    // the new polygon takes ownership of what it is given.
    std::unique_ptr<Polygon> shell = GetGeosFactory()->createPolygon(poly->getExteriorRing()->clone());
    return shell->intersection(&outline)->getArea();
}

// The exterior ring of a band, or of its largest component.
const LinearRing* outerRing(const Geometry& g) {
    // The returned ring belongs to g, so g must outlive every use of it.
    if (const auto* poly = dynamic_cast<const Polygon*>(&g))
        return poly->getExteriorRing();
    const auto* multi = dynamic_cast<const geos::geom::MultiPolygon*>(&g);
    if (!multi || multi->getNumGeometries() == 0)
        return nullptr;
    const Polygon* largest = nullptr;
    for (size_t k = 0; k < multi->getNumGeometries(); ++k) {
        const auto* part = dynamic_cast<const Polygon*>(multi->getGeometryN(k));
        if (part && (!largest || part->getArea() > largest->getArea()))
            largest = part;
    }
    return largest ? largest->getExteriorRing() : nullptr;
}

}  // namespace

// Moves the selected segments by distance, outward when positive and inward when negative. Returns
// 1 with the new outline in out, 0 when there is nothing to make one from or a step throws, and -1
// when the whole curve cannot be buffered or the curve is open.
int GLCurveEditData::OffsetCurve(double distance, std::vector<float>& out, bool whole) const {
    try {
        // Working copy: unselected records also take the junction points of their
        // selected neighbours, where the moved runs are reconnected.
        std::vector<GLCurveSegData> work;
        const size_t count = m_segDatas.size();
        for (size_t i = 0; i < count; ++i) {
            const GLCurveSegData& record = m_segDatas[i];
            GLCurveSegData copy;
            if (record.selected) {
                copy.SetSegPoints(record.points);
                copy.selected = true;
            } else {
                // Neighbours wrap round the closed curve: with five records, record 0 has record 4
                // before it. Adding count first keeps the unsigned index from going below zero.
                const GLCurveSegData& before = m_segDatas[(i + count - 1) % count];
                const GLCurveSegData& after = m_segDatas[(i + 1) % count];
                std::vector<float> pts;
                if (before.selected && before.points.size() >= 3)
                    appendOffsetPoint(pts, lastOffsetPoint(before.points));
                pts.insert(pts.end(), record.points.begin(), record.points.end());
                if (after.selected && after.points.size() >= 3)
                    appendOffsetPoint(pts, firstPoint(after.points));
                copy.SetSegPoints(pts);
            }
            work.push_back(std::move(copy));
        }

        // A single selected record has no neighbours to be reconnected with, so it is buffered
        // like a whole curve.
        if (whole || (work.size() == 1 && work[0].selected && !work[0].points.empty())) {
            std::vector<std::vector<float>> rings;
            if (!BufferWholeCurve(distance, rings))
                return -1;
            // BufferWholeCurve puts an exterior ring first; further rings, such as holes or
            // separate parts, are not returned.
            out = rings.front();
            return 1;
        }

        if (work.empty())
            return 0;
        // An open curve has no inside, so the sign of distance could not choose a side.
        if (!m_startPt.isEqual(m_endPt))
            return -1;
        const std::unique_ptr<Polygon> outline = CreateGeosPolygon({}, CreateGeosLinearRing(m_points));
        if (!outline)
            return 0;
        MergeSegmentsAtEndPoint(work, false);
        // ChainSegments collects the records' index lists and JoinSegmentChains uses those numbers
        // as positions in work. The numbering therefore follows the merge, and the order of work
        // must stay fixed until the join.
        for (size_t i = 0; i < work.size(); ++i)
            work[i].SetIndex(static_cast<int>(i));

        // The band method gives the complete outline in one record. When it returns false, the
        // records are still in place for the slower route of moving each segment and joining the
        // pieces.
        if (!OffsetSegmentsByBands(work, *outline, distance)) {
            std::vector<std::vector<int>> chains;
            // Chains are found before anything moves, because they depend on junction points
            // agreeing within 1e-6, which moved segments no longer do.
            ChainSegments(work, chains);
            OffsetSelectedSegments(work, *outline, distance);
            std::vector<GLCurveSegData> joined;
            JoinSegmentChains(work, chains, joined);
            work = std::move(joined);
        }

        // The first record that has a point becomes the outline, and later ones are left out.
        for (const GLCurveSegData& record : work) {
            if (record.points.size() < 3)
                continue;
            out = record.points;
            const Position3D first = firstPoint(out);
            const Position3D last = lastOffsetPoint(out);
            // Closes the ring by repeating its first point at z 0. Only X and Y are compared, so
            // ends that differ just in height count as closed.
            if (std::fabs(last.X() - first.X()) > kOffsetAgreeTol || std::fabs(last.Y() - first.Y()) > kOffsetAgreeTol)
                appendOffsetPoint(out, Position3D(first.X(), first.Y(), 0.0f, 1.0f));
            return 1;
        }
        // Nothing left to make an outline of.
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Adds, for each polygon of the buffered outline, the exterior ring and then its holes. The answer
// depends on rings not being empty, so the caller must pass an empty list. A negative distance may
// shrink the outline to nothing, which gives false.
bool GLCurveEditData::BufferWholeCurve(double distance, std::vector<std::vector<float>>& rings) const {
    std::unique_ptr<Polygon> outline;
    CreateGeosPolygonPtr(outline, m_points, {});
    if (!outline)
        return false;
    try {
        const std::unique_ptr<Geometry> grown = outline->buffer(distance);
        for (size_t k = 0; k < grown->getNumGeometries(); ++k) {
            const auto* poly = dynamic_cast<const Polygon*>(grown->getGeometryN(k));
            if (!poly || poly->getExteriorRing()->getNumPoints() == 0)
                continue;
            rings.push_back(GetGeosPoints(*poly->getExteriorRing()));
            for (size_t h = 0; h < poly->getNumInteriorRing(); ++h)
                if (poly->getInteriorRingN(h)->getNumPoints() > 0)
                    rings.push_back(GetGeosPoints(*poly->getInteriorRingN(h)));
        }
    } catch (const std::exception&) {
        // Keep the rings gathered so far.
    }
    return !rings.empty();
}

// Moves each selected segment by adding a strip to the outline or cutting one from it. cur carries
// the changes from one segment to the next, and a segment whose strip cannot be worked out is
// skipped. work is replaced only after success, as the caller's other route needs it intact.
bool GLCurveEditData::OffsetSegmentsByBands(std::vector<GLCurveSegData>& work, const Polygon& outline,
                                            double distance) const {
    try {
        std::unique_ptr<Geometry> cur = outline.clone();
        std::unique_ptr<Geometry> acc;
        const double width = std::fabs(distance);
        for (const GLCurveSegData& record : work) {
            if (!record.selected)
                continue;
            std::unique_ptr<LineString> line;
            CreateGeosLineStringPtr(line, record.points);
            if (!line)
                continue;
            std::unique_ptr<Geometry> sides = band(*line, width, BufferParameters::CAP_FLAT);
            if (isEmptyOrNull(sides))
                continue;
            if (distance > 0) {
                // For an outward move this removes the part of the band inside the outline. The
                // added inner band reaches 0.07 to each side and the split takes 0.05, so a sliver
                // 0.02 wide remains inside as the second of the two parts needed below.
                sides = sides->difference(sides->intersection(cur.get()).get());
                const std::unique_ptr<Geometry> inner = band(*line, kOutsideHalfWidth, BufferParameters::CAP_FLAT);
                if (isEmptyOrNull(inner))
                    continue;
                sides = sides->Union(inner.get());
            }
            const std::unique_ptr<Geometry> split = band(*line, kSplitHalfWidth, BufferParameters::CAP_FLAT);
            if (isEmptyOrNull(split))
                continue;
            const std::unique_ptr<Geometry> parts = sides->difference(split.get());
            // Any other count means that the split did not give one part per side, for example
            // where the band closes round on itself.
            if (parts->getNumGeometries() != 2)
                continue;
            // Areas are measured against cur, which includes earlier moves. With areas 30 and 0, a
            // negative distance picks the first part and a positive one the second.
            const double a0 = sideArea(*parts->getGeometryN(0), *cur);
            const double a1 = sideArea(*parts->getGeometryN(1), *cur);
            if (std::fabs(a0 - a1) < kTie)
                continue;
            // Inward: the side inside the outline; outward: the side outside it.
            const bool takeFirst = distance < 0 ? a0 > a1 : a0 < a1;
            const Geometry* side = parts->getGeometryN(takeFirst ? 0 : 1);
            // The chosen side starts 0.05 from the line, where the split band ended. A seam of
            // 0.055 bridges that gap and overlaps the side by 0.005, so their union is one piece
            // that reaches across the old edge.
            const std::unique_ptr<Geometry> seam = band(*line, kMergeHalfWidth, BufferParameters::CAP_FLAT);
            if (!side || side->isEmpty() || isEmptyOrNull(seam))
                continue;
            const std::unique_ptr<Geometry> moved = side->Union(seam.get());
            if (isEmptyOrNull(moved))
                continue;
            acc = distance < 0 ? cur->difference(moved.get()) : cur->Union(moved.get());
            // Several parts or none cannot be held as one outline, so the whole method gives up.
            if (acc->isEmpty() || !dynamic_cast<const Polygon*>(acc.get()))
                return false;
            cur = acc->clone();
        }
        // acc is still null when every selected segment was skipped; the cast then gives null and
        // the answer is false.
        const auto* result = dynamic_cast<const Polygon*>(acc.get());
        if (!result || result->getExteriorRing()->getNumPoints() == 0)
            return false;
        GLCurveSegData joined;
        joined.SetSegPoints(GetGeosPoints(*result->getExteriorRing()));
        work.clear();
        work.push_back(std::move(joined));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Orders the records into runs that share end points, following them backwards where needed.
// Records A-B [0], B-C [1] and C-A [2] become the one chain [2, 0, 1]: record 1 fits the end of
// record 0, then record 2 fits its start.
void GLCurveEditData::ChainSegments(const std::vector<GLCurveSegData>& work,
                                    std::vector<std::vector<int>>& chains) const {
    struct Link {
        Position3D start, end;
        std::vector<int> positions;
    };
    const auto validPositions = [](const std::vector<int>& list) {
        std::vector<int> out;
        for (int p : list)
            if (p >= 0)
                out.push_back(p);
        return out;
    };
    std::deque<Link> queue;
    for (const GLCurveSegData& record : work)
        queue.push_back({record.startPt, record.endPt, record.indexList});

    while (!queue.empty()) {
        Link c = std::move(queue.front());
        queue.pop_front();
        bool joined = false;
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            const std::vector<int> theirs = validPositions(it->positions);
            if (offsetAgree(it->start, c.end)) {
                c.positions.insert(c.positions.end(), theirs.begin(), theirs.end());
                c.end = it->end;
            } else if (offsetAgree(it->end, c.end)) {
                // This link is followed from its end to its start, so its positions go in reversed
                // and its start becomes the new end.
                c.positions.insert(c.positions.end(), theirs.rbegin(), theirs.rend());
                c.end = it->start;
            } else {
                continue;
            }
            // Erasing invalidates the iterator, so the link's data is taken first and the loop is
            // left at once.
            queue.erase(it);
            joined = true;
            break;
        }
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            const std::vector<int> theirs = validPositions(it->positions);
            if (offsetAgree(it->start, c.start)) {
                // Here the link's start touches the chain's start, so it is walked backwards and
                // its positions are put in front in reverse order.
                c.positions.insert(c.positions.begin(), theirs.rbegin(), theirs.rend());
                c.start = it->end;
            } else if (offsetAgree(it->end, c.start)) {
                c.positions.insert(c.positions.begin(), theirs.begin(), theirs.end());
                c.start = it->start;
            } else {
                continue;
            }
            queue.erase(it);
            joined = true;
            break;
        }
        // A grown link goes to the back of the queue to be tried again with its new ends. Each
        // join removes one link, so the loop finishes; a link that finds no partner is a complete
        // chain.
        if (joined)
            queue.push_back(std::move(c));
        else
            chains.push_back(std::move(c.positions));
    }
}

// Replaces each selected record's points with the stretch of its band's boundary on the wanted
// side. A record for which this fails, by an early exit or an exception, keeps its points, and the
// others are still handled.
void GLCurveEditData::OffsetSelectedSegments(std::vector<GLCurveSegData>& work, const Polygon& outline,
                                             double distance) const {
    const double width = std::fabs(distance);
    for (GLCurveSegData& record : work) {
        if (!record.selected)
            continue;
        try {
            std::unique_ptr<LineString> line;
            CreateGeosLineStringPtr(line, record.points);
            if (!line)
                continue;
            const std::unique_ptr<Geometry> sides = band(*line, width, BufferParameters::CAP_FLAT);
            // ring points into sides, so sides must stay alive until the difference below has been
            // taken.
            const LinearRing* ring = sides ? outerRing(*sides) : nullptr;
            if (!ring || ring->getNumPoints() == 0)
                continue;
            // Square caps carry the split band 0.05 past the segment's ends, so it cuts through
            // the flat ends of the wider band and parts its boundary into one line per side.
            const std::unique_ptr<Geometry> split = band(*line, kSplitHalfWidth, BufferParameters::CAP_SQUARE);
            if (isEmptyOrNull(split))
                continue;
            const std::unique_ptr<Geometry> pieces = ring->difference(split.get());
            if (pieces->getNumGeometries() < 2)
                continue;

            const auto makePiece = [&record](const std::vector<float>& pts) {
                GLCurveSegData piece;
                piece.SetSegPoints(pts);
                piece.selected = true;
                // The piece takes over the index because it will replace the record at the same
                // position in work.
                piece.SetIndex(record.index);
                return piece;
            };
            std::vector<std::vector<float>> components;
            for (size_t k = 0; k < pieces->getNumGeometries(); ++k)
                components.push_back(GetGeosPoints(*pieces->getGeometryN(k)));

            std::vector<GLCurveSegData> kept;
            for (const std::vector<float>& pts : components) {
                const size_t n = pts.size() / 3;
                if (n < 2)
                    continue;
                const Position3D first = firstPoint(pts), last = lastOffsetPoint(pts);
                // Three points that return to their start just run out and back, so they are no
                // usable side.
                if (n == 3 && std::fabs(first.X() - last.X()) <= kOffsetAgreeTol &&
                    std::fabs(first.Y() - last.Y()) <= kOffsetAgreeTol)
                    continue;
                // Only the two end points decide. With distance 3 a piece is kept when both lie
                // outside the outline; with -3 it is kept when at least one lies inside. Zero
                // keeps every usable piece.
                const bool bothOutside =
                    !IsPointInGeos(first.X(), first.Y(), &outline) && !IsPointInGeos(last.X(), last.Y(), &outline);
                if (bothOutside ? distance >= 0 : distance <= 0)
                    kept.push_back(makePiece(pts));
            }
            // When no piece passes as a whole, each is reduced to its points on the wanted side,
            // and at least two points (six floats) must remain.
            if (kept.empty()) {
                for (const std::vector<float>& pts : components) {
                    std::vector<float> side;
                    for (size_t i = 0; i + 2 < pts.size(); i += 3) {
                        const bool inside = IsPointInGeos(pts[i], pts[i + 1], &outline);
                        if (distance == 0 || (distance > 0 ? !inside : inside))
                            side.insert(side.end(), pts.begin() + i, pts.begin() + i + 3);
                    }
                    if (side.size() >= 6)
                        kept.push_back(makePiece(side));
                }
            }

            if (kept.size() == 1) {
                record = kept.front();
            } else if (kept.size() == 2) {
                for (int k = 0; k < 2; ++k) {
                    // The two pieces are renumbered as positions in kept, which is the list passed
                    // to the chaining and joining below. They are unselected for the moment
                    // because JoinSegmentChains passes selected on as dropEnds.
                    kept[k].SetIndex(k);
                    kept[k].selected = false;
                }
                std::vector<std::vector<int>> chains;
                ChainSegments(kept, chains);
                std::vector<GLCurveSegData> joined;
                JoinSegmentChains(kept, chains, joined);
                // Two results mean that the pieces did not meet; the record then keeps its old
                // points.
                if (joined.size() == 1) {
                    record = joined.front();
                    record.selected = true;
                }
            }
        } catch (const std::exception&) {
            // This record keeps its points.
        }
    }
}

// Builds one record per chain by attaching each listed record to whichever end of the growing run
// lies within 0.1. The end is tried before the start, and positions outside work are skipped.
void GLCurveEditData::JoinSegmentChains(const std::vector<GLCurveSegData>& work,
                                        const std::vector<std::vector<int>>& chains,
                                        std::vector<GLCurveSegData>& joined) const {
    for (const std::vector<int>& chain : chains) {
        GLCurveSegData acc;
        bool first = true;
        for (int position : chain) {
            if (position < 0 || position >= static_cast<int>(work.size()))
                continue;
            const GLCurveSegData& g = work[position];
            const bool dropEnds = g.selected;
            if (first) {
                acc.AppendJoinPoints(g.points, false, dropEnds);
                // The ends come from the record itself, so the gap tests below do not depend on
                // which points were dropped.
                acc.startPt = g.startPt;
                acc.endPt = g.endPt;
                first = false;
            } else if (acc.endPt.distanceTo(g.startPt) <= kJoinGap) {
                acc.AppendJoinPoints(g.points, false, dropEnds);
                acc.endPt = g.endPt;
            } else if (acc.endPt.distanceTo(g.endPt) <= kJoinGap) {
                // The record meets the run with its end, so it is added backwards: a run ending at
                // (10, 0) and a record from (20, 0) to (10, 0.05) give a run ending at (20, 0).
                acc.AppendJoinPoints(g.points, true, dropEnds);
                acc.endPt = g.startPt;
            } else if (acc.startPt.distanceTo(g.startPt) <= kJoinGap) {
                acc.PrependJoinPoints(g.points, true, dropEnds);
                acc.startPt = g.endPt;
            } else if (acc.startPt.distanceTo(g.endPt) <= kJoinGap) {
                acc.PrependJoinPoints(g.points, false, dropEnds);
                acc.startPt = g.startPt;
            } else {
                // A record too far from both ends becomes a result of its own, and the run goes on
                // without it.
                joined.push_back(g);
            }
        }
        // A chain with no usable position still adds a record without joined points; OffsetCurve
        // passes over records that have fewer than three floats.
        joined.push_back(std::move(acc));
    }
}
