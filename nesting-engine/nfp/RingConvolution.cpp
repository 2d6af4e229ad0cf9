#include "nesting-engine/nfp/RingConvolution.h"

#include <algorithm>
#include <cmath>

namespace {

struct Vec {
    int64_t x;
    int64_t y;
};

int64_t X(PackedPoint p) {
    return p.x;
}
int64_t Y(PackedPoint p) {
    return p.y;
}

Vec Diff(PackedPoint a, PackedPoint b) {
    return Vec{X(a) - X(b), Y(a) - Y(b)};
}

int64_t Cross(const Vec& a, const Vec& b) {
    return a.x * b.y - a.y * b.x;
}

int Sign(int64_t v) {
    return (v > 0) - (v < 0);
}

Vec Direction(const ConvSegment& s) {
    return Diff(s.end, s.start);
}

ConvSegment MakeSegment(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    ConvSegment s;
    s.start = PackedPoint(static_cast<int32_t>(x0), static_cast<int32_t>(y0));
    s.end = PackedPoint(static_cast<int32_t>(x1), static_cast<int32_t>(y1));
    s.minX = std::min(x0, x1);
    s.maxX = std::max(x0, x1);
    s.minY = std::min(y0, y1);
    s.maxY = std::max(y0, y1);
    s.touching.reserve(8);
    return s;
}

// Edge vectors of a ring: e[0] = p[0] - p[n-1], e[i] = p[i] - p[i-1].
std::vector<Vec> EdgeVectors(const PointList& p) {
    std::vector<Vec> e(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        e[i] = Diff(p[i], p[i == 0 ? p.size() - 1 : i - 1]);
    }
    return e;
}

// Closed segments meet: each one's ends lie on opposite sides of, or on, the other's line.
bool SegmentsTouch(const ConvSegment& a, const ConvSegment& b) {
    const Vec da = Direction(a);
    const Vec db = Direction(b);
    const int s1 = Sign(Cross(da, Diff(b.start, a.start)));
    const int s2 = Sign(Cross(da, Diff(b.end, a.start)));
    if (s1 * s2 > 0) {
        return false;
    }
    const int s3 = Sign(Cross(db, Diff(a.start, b.start)));
    const int s4 = Sign(Cross(db, Diff(a.end, b.start)));
    return s3 * s4 <= 0;
}

PackedPoint PointAt(const ConvSegment& s, const Fraction& position) {
    const double f = FractionValue(position);
    const Vec d = Direction(s);
    // std::nearbyint rounds to nearest with ties to even in the default rounding mode.
    const double x = std::nearbyint(static_cast<double>(X(s.start)) + static_cast<double>(d.x) * f);
    const double y = std::nearbyint(static_cast<double>(Y(s.start)) + static_cast<double>(d.y) * f);
    return PackedPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

bool Collinear(PackedPoint a, PackedPoint b, PackedPoint c) {
    return Cross(Diff(b, a), Diff(c, b)) == 0;
}

}  // namespace

CrossingResult ClassifyCrossing(const ConvSegment& t, const ConvSegment& r) {
    CrossingResult result;
    const Vec dt = Direction(t);
    const Vec dr = Direction(r);
    const int64_t sideRStart = Cross(dt, Diff(r.start, t.start));
    const int64_t sideREnd = Cross(dt, Diff(r.end, t.start));
    const int64_t sideTStart = Cross(dr, Diff(t.start, r.start));
    const int64_t sideTEnd = Cross(dr, Diff(t.end, r.start));
    if (Sign(sideRStart) * Sign(sideREnd) > 0 || Sign(sideTStart) * Sign(sideTEnd) > 0) {
        return result;
    }

    if (sideRStart == 0 && sideREnd == 0) {
        // Collinear: positions along the axis on which the segment is not flat.
        const bool tFlat = dt.y == 0;
        const Fraction rEndAlongT =
            tFlat ? Fraction{X(r.end) - X(t.start), dt.x} : Fraction{Y(r.end) - Y(t.start), dt.y};
        if (CompareFractions(rEndAlongT, Fraction{1, 1}) > 0) {
            const bool rFlat = dr.y == 0;
            result.alongT = rEndAlongT;
            result.alongR = rFlat ? Fraction{X(t.end) - X(r.start), dr.x} : Fraction{Y(t.end) - Y(r.start), dr.y};
            result.type = (r.start == t.end) ? CrossingType::BeyondFromEnd : CrossingType::Beyond;
        }
        return result;
    }

    if (sideREnd == 0 || r.start == t.start) {
        return result;
    }
    if (sideREnd < 0) {
        result.type = CrossingType::Right;
    } else if (sideTEnd == 0) {
        result.type = CrossingType::LeftAtEnd;
    } else {
        return result;
    }

    // Exact intersection: t.start + dt * a = r.start + dr * b.
    int64_t denominator = Cross(dt, dr);
    const Vec w = Diff(r.start, t.start);
    int64_t numT = Cross(w, dr);
    int64_t numR = Cross(w, dt);
    if (denominator < 0) {
        denominator = -denominator;
        numT = -numT;
        numR = -numR;
    }
    result.alongT = Fraction{numT, denominator};
    result.alongR = Fraction{numR, denominator};
    return result;
}

namespace {

// Edges of the fixed ring at the moving ring's convex vertices, then the reflected edges of the
// moving ring at the fixed ring's convex vertices.
std::vector<ConvSegment> ConvolutionSegments(const PointList& f, const PointList& p) {
    const size_t n = p.size();
    const size_t m = f.size();
    const std::vector<Vec> eM = EdgeVectors(p);
    const std::vector<Vec> eF = EdgeVectors(f);

    std::vector<ConvSegment> segments;
    for (size_t step = 0; step < n; ++step) {
        const size_t o = (step + n - 1) % n;  // n-1, 0, 1, ..., n-2
        const Vec u = eM[o];
        const Vec v = eM[(o + 1) % n];
        if (Cross(u, v) <= 0) {
            continue;
        }
        for (size_t j = 0; j < m; ++j) {
            const Vec g{-eF[j].x, -eF[j].y};
            if (Cross(u, g) >= 0 && Cross(v, g) < 0) {
                const PackedPoint a = f[j == 0 ? m - 1 : j - 1];
                const PackedPoint b = f[j];
                segments.push_back(MakeSegment(X(a) - X(p[o]), Y(a) - Y(p[o]), X(b) - X(p[o]), Y(b) - Y(p[o])));
            }
        }
    }
    for (size_t step = 0; step < m; ++step) {
        const size_t k = (step + m - 1) % m;
        const Vec u = eF[k];
        const Vec v = eF[(k + 1) % m];
        if (Cross(u, v) <= 0) {
            continue;
        }
        for (size_t i = 0; i < n; ++i) {
            const Vec g{-eM[i].x, -eM[i].y};
            if (Cross(u, g) > 0 && Cross(v, g) <= 0) {
                const PackedPoint a = p[i == 0 ? n - 1 : i - 1];
                const PackedPoint b = p[i];
                segments.push_back(MakeSegment(X(f[k]) - X(a), Y(f[k]) - Y(a), X(f[k]) - X(b), Y(f[k]) - Y(b)));
            }
        }
    }
    return segments;
}

// Sorts the segments by their boxes and links every pair that touches; the links point into
// segments, which must not grow afterwards.
void SortAndLinkTouching(std::vector<ConvSegment>& segments) {
    std::stable_sort(segments.begin(), segments.end(), [](const ConvSegment& a, const ConvSegment& b) {
        if (a.minX != b.minX) {
            return a.minX < b.minX;
        }
        return a.maxY > b.maxY;
    });

    // Sweep in x: only segments whose x ranges overlap are tested.
    std::vector<ConvSegment*> active;
    for (ConvSegment& r : segments) {
        std::erase_if(active, [&r](const ConvSegment* s) { return s->maxX < r.minX; });
        for (ConvSegment* s : active) {
            if (s->maxY >= r.minY && r.maxY >= s->minY && !(s->end == r.end) && SegmentsTouch(*s, r)) {
                s->touching.push_back(&r);
                r.touching.push_back(s);
            }
        }
        active.push_back(&r);
    }
}

// A segment from the leftmost abscissa, the most clockwise of those that follow; null when no
// segment starts there.
const ConvSegment* StartSegment(const std::vector<ConvSegment>& segments) {
    const int64_t leftmost = segments.front().minX;
    size_t first = 0;
    while (first < segments.size() && X(segments[first].start) != leftmost) {
        ++first;
    }
    if (first == segments.size()) {
        return nullptr;
    }
    const ConvSegment* start = &segments[first];
    for (size_t k = first + 1; k < segments.size() && X(segments[k].start) == leftmost; ++k) {
        if (Cross(Direction(*start), Direction(segments[k])) < 0) {
            start = &segments[k];
        }
    }
    return start;
}

bool IsCollinearType(CrossingType type) {
    return type == CrossingType::Beyond || type == CrossingType::BeyondFromEnd;
}

// Where the trace goes on from a point of a segment: the segment and the position on it.
struct TraceStep {
    const ConvSegment* segment = nullptr;
    Fraction position;
};

// The continuation from position on current: the nearest crossing ahead (a crossing to the
// right before one where current turns left, then the more clockwise), unless it turns back and
// a collinear segment runs on beyond current's end. No segment when the trace cannot go on.
TraceStep NextStep(const ConvSegment& current, const ConvSegment* cameFrom, const Fraction& position) {
    const ConvSegment* best = nullptr;
    CrossingResult bestCrossing;
    bestCrossing.alongT = Fraction{2, 1};
    const ConvSegment* collinear = nullptr;
    CrossingResult collinearCrossing;
    for (const ConvSegment* r : current.touching) {
        if (r == cameFrom) {
            continue;
        }
        const CrossingResult c = ClassifyCrossing(current, *r);
        if (IsCollinearType(c.type)) {
            if (CompareFractions(c.alongT, Fraction{1, 1}) > 0 &&
                (collinear == nullptr || CompareFractions(c.alongT, collinearCrossing.alongT) > 0)) {
                collinear = r;
                collinearCrossing = c;
            }
        } else if (c.type != CrossingType::None) {
            if (CompareFractions(c.alongT, position) < 0) {
                continue;
            }
            const int order = CompareFractions(c.alongT, bestCrossing.alongT);
            if (order > 0) {
                continue;
            }
            bool take = order < 0;
            if (!take && best != nullptr) {
                take = (c.type == CrossingType::Right && bestCrossing.type == CrossingType::LeftAtEnd) ||
                       (c.type == bestCrossing.type && Cross(Direction(*r), Diff(best->end, r->end)) > 0);
            }
            if (take) {
                best = r;
                bestCrossing = c;
            }
        }
    }

    if (best != nullptr && Cross(Diff(best->end, current.start), Diff(current.end, best->end)) > 0) {
        return {best, bestCrossing.alongR};
    }
    if (collinear != nullptr) {
        return {collinear, collinearCrossing.alongR};
    }
    if (best != nullptr) {
        return {best, bestCrossing.alongR};
    }
    return {};  // no continuation: only for rings that are not closed simple rings
}

// Walks the outer boundary from start, appending its corners to out.
void TraceOuterBoundary(const std::vector<ConvSegment>& segments, const ConvSegment* start, PointList& out) {
    // A closed trace visits each piece of a segment once; the limit only stops a trace of
    // input that is not a pair of valid rings.
    size_t pairs = segments.size();
    for (const ConvSegment& s : segments) {
        pairs += s.touching.size();
    }
    const size_t stepLimit = 2 * pairs + 16;

    const size_t outStart = out.size();
    const ConvSegment* current = start;
    const ConvSegment* cameFrom = nullptr;
    Fraction position{0, 1};
    for (size_t stepCount = 0; stepCount < stepLimit; ++stepCount) {
        const PackedPoint point = PointAt(*current, position);
        const size_t count = out.size() - outStart;
        if (count >= 3 && point == out[outStart]) {
            break;
        }
        if (count >= 2 && Collinear(out[out.size() - 2], out.back(), point)) {
            out.pop_back();
        }
        out.push_back(point);

        const TraceStep next = NextStep(*current, cameFrom, position);
        if (next.segment == nullptr) {
            break;
        }
        cameFrom = current;
        current = next.segment;
        position = next.position;
        if (current == start && position.num == 0) {
            break;
        }
    }
}

// Seam: the last point, and then the first, may lie inside the straight run that closes the
// ring; the trace stops before it compares them with their neighbours.
void MendSeam(PointList& out, size_t outStart) {
    if (out.size() - outStart >= 4 && Collinear(out[out.size() - 2], out.back(), out[outStart])) {
        out.pop_back();
    }
    if (out.size() - outStart >= 3 && Collinear(out.back(), out[outStart], out[outStart + 1])) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(outStart));
    }
}

}  // namespace

void ConvolveRings(const PointList& fixed, const IntPolygon& moving, PointList& out) {
    if (moving.points.size() < 3 || fixed.size() < 3) {
        return;
    }
    std::vector<ConvSegment> segments = ConvolutionSegments(fixed, moving.points);
    if (segments.empty()) {
        return;
    }
    SortAndLinkTouching(segments);
    const ConvSegment* start = StartSegment(segments);
    if (start == nullptr) {
        return;
    }
    const size_t outStart = out.size();
    TraceOuterBoundary(segments, start, out);
    MendSeam(out, outStart);
}
