/*
 * Cuts a curve into pieces by vertical strips, strip k running from cuts[k] to cuts[k + 1], with
 * the cuts in ascending order. GetSegmentCurve first has AddSegCurve2Map gather the runs of
 * vertices inside each strip, kept as indices into the curve's points. It then joins runs of one
 * strip that meet across the index wrap, and looks in pairs of strips for an edge linking two
 * pieces. Where such an edge crosses a cut, the crossing point becomes the end of one piece and
 * the start of the other.
 */
#include "model/CGLCurve.h"

#include <cmath>

namespace {

// Half the height of a strip's box: far beyond any drawing.
constexpr float kStripHalfHeight = 300000.0f;
constexpr double kVerticalEdge = 1e-9;
constexpr double kVerticalEdgeLoose = 0.001;

void GiveStart(std::map<int, SegCurveAddPoint>& added, int k, const Position3D& p) {
    SegCurveAddPoint& record = added[k];
    record.hasStartPt = true;
    record.startPt = p;
}

void GiveEnd(std::map<int, SegCurveAddPoint>& added, int k, const Position3D& p) {
    SegCurveAddPoint& record = added[k];
    record.hasEndPt = true;
    record.endPt = p;
}

// A piece merged into another stays in its vector with all four indices at -1, because erasing it
// would shift the positions that the loops in GetSegmentCurve hold.
bool IsVoid(const SegCurve& piece) {
    return piece.before == -1 && piece.first == -1 && piece.last == -1 && piece.after == -1;
}

}  // namespace

// Only the ends of run matter, and run must not be empty. The neighbours wrap round the point
// list: with n = 5, the run 0, 1 gets before 4 and after 2.
SegCurve CGLCurve::GetSegCurve(const std::vector<Position3D>& points, const std::vector<int>& run) const {
    const int n = static_cast<int>(points.size());
    SegCurve piece;
    piece.first = run.front();
    piece.last = run.back();
    piece.before = piece.first == 0 ? n - 1 : piece.first - 1;
    piece.after = piece.last == n - 1 ? 0 : piece.last + 1;
    return piece;
}

bool CGLCurve::AddSegCurve2Map(const std::vector<double>& cuts, const std::vector<Position3D>& points,
                               std::map<int, std::vector<SegCurve>>& strips) const {
    if (cuts.size() < 2)
        return true;
    const BoundBox& box = GetGLCurveMinBox();
    for (int k = 0; k + 1 < static_cast<int>(cuts.size()); ++k) {
        const double lo = cuts[k];
        const double hi = cuts[k + 1];
        const Position3D stripLow(static_cast<float>(lo), -kStripHalfHeight, 0.0f, 1.0f);
        const Position3D stripHigh(static_cast<float>(hi), kStripHalfHeight, 0.0f, 1.0f);
        const BoundBox strip(stripLow, stripHigh);
        if (!box.isContactsRect(strip))
            continue;
        auto entry = strips.find(k);
        if (entry == strips.end())
            return false;
        std::vector<SegCurve>& pieces = entry->second;
        // With the curve's whole box in one strip nothing is cut, so the piece carries the points
        // themselves instead of indices. GetSegmentCurve skips pieces whose points are filled.
        if (box.getFirstPt().isInRect(stripLow, stripHigh) && box.getSecondPt().isInRect(stripLow, stripHigh)) {
            SegCurve whole;
            whole.points = points;
            pieces.push_back(std::move(whole));
            continue;
        }
        std::vector<int> run;
        for (int j = 0; j < static_cast<int>(points.size()); ++j) {
            const double x = points[j].X();
            // Half open, so a vertex on a cut belongs to the strip on its right: with cuts 0, 10,
            // 20, x = 10 falls in strip 1 and x = 20 in none.
            if (lo <= x && x < hi) {
                run.push_back(j);
                continue;
            }
            if (!run.empty()) {
                pieces.push_back(GetSegCurve(points, run));
                run.clear();
            }
        }
        if (!run.empty())
            pieces.push_back(GetSegCurve(points, run));
    }
    return true;
}

// The step from the last vertex on to the first (the way the piece indices wrap) is an
// edge only on a closed curve.
bool CGLCurve::isWrapOfOpenCurve(int from, int to) const {
    if (IsClosed())
        return false;
    const int n = static_cast<int>(m_geomCurve.GetPolyLine().size() / 3);
    return from == n - 1 && to == 0;
}

// Grows piece i by later pieces that continue it at either end; false means piece i is void. On a
// closed curve of 10 points, runs 0 to 2 and 8 to 9 join, since before 9 and first 0 match last 9
// and after 0. The result has first 8, last 2, before 7 and after 3, so first may be greater than
// last.
bool CGLCurve::CheckSameDemainConnect(std::vector<SegCurve>& pieces, int i) const {
    SegCurve& piece = pieces[i];
    if (IsVoid(piece))
        return false;
    for (size_t t = static_cast<size_t>(i) + 1; t < pieces.size(); ++t) {
        SegCurve& other = pieces[t];
        if (IsVoid(other))
            continue;
        if (piece.last == other.before && piece.after == other.first && !isWrapOfOpenCurve(piece.last, piece.after)) {
            piece.last = other.last;
            piece.after = other.after;
        } else if (piece.before == other.last && piece.first == other.after &&
                   !isWrapOfOpenCurve(piece.before, piece.first)) {
            piece.before = other.before;
            piece.first = other.first;
        } else {
            continue;
        }
        other.before = other.first = other.last = other.after = -1;
        other.points.clear();
    }
    return true;
}

// Handles the edge that enters a from b, with a in the lower strip from and b in the higher strip
// to. True means the pieces share that edge, even when no point was added.
bool CGLCurve::CheckCurveStartIdConnectWithNextDemain(SegCurve& a, SegCurve& b, const std::vector<double>& cuts,
                                                      int from, int to, const std::vector<Position3D>& points,
                                                      std::map<int, SegCurveAddPoint>& added, bool exact,
                                                      double tolerance) const {
    if (a.before != b.last || a.first != b.after)
        return false;
    const int n = static_cast<int>(points.size());
    if (a.before < 0 || a.first < 0 || a.before >= n || a.first >= n || from >= to ||
        isWrapOfOpenCurve(a.before, a.first))
        return true;
    // cuts[k + 1] is the border between strips k and k + 1. The curve runs towards lower x here,
    // so it ends in strip k + 1 and starts in strip k.
    for (int k = from; k < to; ++k) {
        const double x = cuts[k + 1];
        Position3D p(0.0f, 0.0f, 0.0f, 1.0f);
        const int code = exact ? GetIntersectionPt(points[a.first], points[a.before], x, p, tolerance)
                               : GetIntersectionPt1(points[a.first], points[a.before], x, p, tolerance);
        // Code 1 says the vertex on b's side is already on the cut, so only strip k needs a point;
        // code 2 is the mirror case, and -1 adds nothing.
        if (code == 1) {
            GiveStart(added, k, p);
        } else if (code == 2) {
            GiveEnd(added, k + 1, p);
        } else if (code == 0) {
            GiveStart(added, k, p);
            GiveEnd(added, k + 1, p);
        }
    }
    return true;
}

// Mirror of the start check: the edge leaves a for b towards higher x. With cuts 0, 10, 20, 30 and
// an edge from x = 5 to x = 25, strip 0 gets an end at 10, strip 1 a start at 10 and an end at 20,
// and strip 2 a start at 20.
bool CGLCurve::CheckCurveEndIdConnectWithNextDemain(SegCurve& a, SegCurve& b, const std::vector<double>& cuts, int from,
                                                    int to, const std::vector<Position3D>& points,
                                                    std::map<int, SegCurveAddPoint>& added, bool exact,
                                                    double tolerance) const {
    if (a.last != b.before || a.after != b.first)
        return false;
    const int n = static_cast<int>(points.size());
    if (a.last < 0 || a.after < 0 || a.last >= n || a.after >= n || from >= to || isWrapOfOpenCurve(a.last, a.after))
        return true;
    for (int k = from; k < to; ++k) {
        const double x = cuts[k + 1];
        Position3D p(0.0f, 0.0f, 0.0f, 1.0f);
        const int code = exact ? GetIntersectionPt(points[a.after], points[a.last], x, p, tolerance)
                               : GetIntersectionPt1(points[a.after], points[a.last], x, p, tolerance);
        if (code == 1) {
            GiveStart(added, k + 1, p);
        } else if (code == 2) {
            GiveEnd(added, k, p);
        } else if (code == 0) {
            GiveStart(added, k + 1, p);
            GiveEnd(added, k, p);
        }
    }
    return true;
}

// Returns 2 when p1 is on the cut within tolerance, 1 when p2 is, 0 for an interpolated point, and
// -1 for an almost vertical edge, leaving out as it was. From (5, 0) to (25, 40), x = 10 gives y =
// 0 + 5 * 40 / 20 = 10.
int CGLCurve::GetIntersectionPt(const Position3D& p1, const Position3D& p2, double x, Position3D& out,
                                double tolerance) const {
    if (std::fabs(p1.X() - x) < tolerance) {
        out = p1;
        return 2;
    }
    if (std::fabs(p2.X() - x) < tolerance) {
        out = p2;
        return 1;
    }
    const float dx = p2.X() - p1.X();
    if (std::fabs(dx) < kVerticalEdge)
        return -1;
    const double y = p1.Y() + (x - p1.X()) * (p2.Y() - p1.Y()) / dx;
    out = Position3D(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f);
    return 0;
}

// Gives vertices near the cut no special code: the answer is 0 in every case, so both sides of the
// border get the point. An almost vertical edge yields p1, which avoids dividing by a tiny dx.
int CGLCurve::GetIntersectionPt1(const Position3D& p1, const Position3D& p2, double x, Position3D& out,
                                 double /*tolerance*/) const {
    const double dx = static_cast<double>(p2.X()) - p1.X();
    if (std::fabs(dx) < kVerticalEdgeLoose) {
        out = p1;
        return 0;
    }
    const double y = p1.Y() + (x - p1.X()) * (p2.Y() - p1.Y()) / dx;
    out = Position3D(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f);
    return 0;
}

bool CGLCurve::GetSegmentCurve(const std::vector<double>& cuts, std::map<int, std::vector<SegCurve>>& pieces,
                               bool exact, double tolerance) const {
    for (int k = 0; k + 1 < static_cast<int>(cuts.size()); ++k)
        pieces.try_emplace(k);
    const std::vector<Position3D> points = m_geomCurve.GetPolyLine1();
    AddSegCurve2Map(cuts, points, pieces);
    if (pieces.empty())
        return true;
    // A border piece for a strip that an edge only passes through.
    auto passPiece = [](const SegCurveAddPoint& added) {
        SegCurve piece;
        piece.hasStartPt = added.hasStartPt;
        piece.startPt = added.startPt;
        piece.hasEndPt = added.hasEndPt;
        piece.endPt = added.endPt;
        return piece;
    };
    for (auto e = pieces.begin(); e != pieces.end(); ++e) {
        const int kE = e->first;
        for (size_t i = 0; i < e->second.size(); ++i) {
            if (!e->second[i].points.empty() || !CheckSameDemainConnect(e->second, static_cast<int>(i)))
                continue;
            for (auto f = std::next(e); f != pieces.end(); ++f) {
                const int kF = f->first;
                for (size_t j = 0; j < f->second.size(); ++j) {
                    if (!CheckSameDemainConnect(f->second, static_cast<int>(j)))
                        continue;
                    std::map<int, SegCurveAddPoint> added;
                    CheckCurveEndIdConnectWithNextDemain(e->second[i], f->second[j], cuts, kE, kF, points, added, exact,
                                                         tolerance);
                    for (const auto& [k, a] : added) {
                        if (k == kE && a.hasEndPt) {
                            e->second[i].hasEndPt = true;
                            e->second[i].endPt = a.endPt;
                        } else if (k == kF && a.hasStartPt) {
                            f->second[j].hasStartPt = true;
                            f->second[j].startPt = a.startPt;
                        } else if (k != kE && k != kF) {
                            // k is neither kE nor kF, so growing this vector cannot move the two
                            // pieces being worked on.
                            pieces[k].push_back(passPiece(a));
                        }
                    }
                    // Two pieces can be linked at both ends, so the other direction is checked
                    // too. Records left from the first check would add its passing pieces a second
                    // time.
                    added.clear();
                    CheckCurveStartIdConnectWithNextDemain(e->second[i], f->second[j], cuts, kE, kF, points, added,
                                                           exact, tolerance);
                    for (const auto& [k, a] : added) {
                        if (k == kE && a.hasStartPt) {
                            e->second[i].hasStartPt = true;
                            e->second[i].startPt = a.startPt;
                        } else if (k == kF && a.hasEndPt) {
                            f->second[j].hasEndPt = true;
                            f->second[j].endPt = a.endPt;
                        } else if (k != kE && k != kF) {
                            pieces[k].push_back(passPiece(a));
                        }
                    }
                }
            }
        }
    }
    return true;
}
