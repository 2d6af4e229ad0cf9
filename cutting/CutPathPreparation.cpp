#include "cutting/CutPathPreparation.h"

#include "model/CGLCurve.h"
#include "model/CGLCurveModel.h"
#include "model/SegCurve.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

// Starting value of the nearest-path search; a path this far away is never picked.
constexpr double kFarDistance = 1e8;
// What FindLoopStartPt asks of a start vertex (millimetres, degrees).
constexpr double kMinStartSide = 6.0;
constexpr double kMaxStartTurn = 10.0;
// A longest side at most this long gives no midpoint start.
constexpr double kMinMidpointSide = 2.0;
// Where a start on the outgoing side lies, as a fraction of the side.
constexpr float kSideStartFraction = 0.3f;

double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

bool SameXYZ(const Position3D& a, const Position3D& b) {
    return a.X() == b.X() && a.Y() == b.Y() && a.Z() == b.Z();
}

Vector3D Side(const Position3D& from, const Position3D& to) {
    return to - from;
}

double Length(const Vector3D& v) {
    return std::sqrt(static_cast<double>(v.X()) * v.X() + static_cast<double>(v.Y()) * v.Y() +
                     static_cast<double>(v.Z()) * v.Z());
}

// The loop entered at start s: for result 2 through the new point p.
std::vector<Position3D> RotateLoop(const std::vector<Position3D>& loop, int s, int result, const Position3D& p) {
    const int n = static_cast<int>(loop.size());
    if (n <= 1)
        return loop;
    std::vector<Position3D> rotated;
    rotated.reserve(loop.size() + 1);
    if (result == 2) {
        rotated.push_back(p);
        for (int i = s + 1; i <= n - 2; ++i)
            rotated.push_back(loop[i]);
        for (int i = 0; i <= s; ++i)
            rotated.push_back(loop[i]);
        rotated.push_back(p);
        return rotated;
    }
    for (int i = s; i <= n - 2; ++i)
        rotated.push_back(loop[i]);
    for (int i = 0; i < s; ++i)
        rotated.push_back(loop[i]);
    rotated.push_back(loop[s]);
    return rotated;
}

}  // namespace

Vector3D CutUnitVector(const Vector3D& v) {
    const double q =
        static_cast<double>(v.X()) * v.X() + static_cast<double>(v.Y()) * v.Y() + static_cast<double>(v.Z()) * v.Z();
    if (std::fabs(q - 1.0) <= 1e-5 || std::fabs(q) <= 1e-5)
        return v;
    const float l = static_cast<float>(std::sqrt(q));
    return Vector3D(v.X() / l, v.Y() / l, v.Z() / l, 0.0f);
}

void CollectSegmentPaths(const CGLCurveModel& model, const std::vector<CGLCurve*>& curves,
                         const std::vector<BoxRecord>& entries, SegmentPathMap& out, double tolerance) {
    for (const BoxRecord& entry : entries) {
        if (entry.index < 0 || static_cast<size_t>(entry.index) >= curves.size())
            continue;
        const CGLCurve* curve = curves[static_cast<size_t>(entry.index)];
        if (!curve || curve->IsEmpty())
            continue;
        std::map<int, std::vector<SegCurve>> pieces;
        curve->GetSegmentCurve(model.segmentPositions, pieces, true, tolerance);
        for (const auto& [segment, list] : pieces) {
            for (const SegCurve& piece : list) {
                std::vector<Position3D> points;
                SegCurve2Pts(piece, curve, points);
                if (!points.empty())
                    out[segment].push_back(std::move(points));
            }
        }
    }
}

namespace {

// What FindLoopStartPt needs of a closed record's points, worked out once for each state of
// them, so that a pick costs a float dot product per side instead of an acos: the vertex
// walk's answer (from vertex 0 it reads no direction) and the sides' unit vectors and
// lengths; and the last answer's start.
struct CutLoopShape {
    bool built = false;
    std::vector<Vector3D> units;
    std::vector<double> lengths;
    int walkResult = 0;
    int walkStart = 0;
    Vector3D walkDirection;
    Position3D walkPoint{0.0f, 0.0f, 0.0f, 1.0f};
    int longestSide = -1;

    int start = 0;
    int result = 1;
    Position3D point{0.0f, 0.0f, 0.0f, 1.0f};
};

// What a pick reads of each record, kept together so that the scan touches one small entry
// per path: an open path's ends; for a closed loop the last start answer, kept with the
// direction it was asked with (the answer is a function of the points and that direction
// alone), the direction it leaves and the first point of the loop entered there.
struct CutPickEntry {
    bool closed = false;
    bool pickable = false;  // an open path of two points or more, or a closed loop
    bool known = false;
    Vector3D in;
    Vector3D out;
    Position3D front;
    Position3D back;
};

std::vector<CutPickEntry> PickEntries(const std::vector<CutPathRecord>& records) {
    std::vector<CutPickEntry> entries(records.size());
    for (size_t k = 0; k < records.size(); ++k) {
        entries[k].closed = records[k].closed;
        entries[k].pickable = records[k].closed || records[k].points.size() >= 2;
        if (!records[k].closed && entries[k].pickable) {
            entries[k].front = records[k].points.front();
            entries[k].back = records[k].points.back();
        }
    }
    return entries;
}

// The first side, in index order, strictly longer than all before it; -1 when none is.
int FirstLongestSide(const std::vector<double>& lengths) {
    double longest = 0.0;
    int side = -1;
    for (size_t k = 0; k < lengths.size(); ++k) {
        if (lengths[k] > longest) {
            longest = lengths[k];
            side = static_cast<int>(k);
        }
    }
    return side;
}

void BuildLoopShape(const std::vector<Position3D>& loop, CutLoopShape& shape) {
    const int n = static_cast<int>(loop.size());
    shape = CutLoopShape();
    shape.built = true;
    for (int k = 0; k + 1 < n; ++k) {
        const Vector3D side = Side(loop[k], loop[k + 1]);
        shape.units.push_back(CutUnitVector(side));
        shape.lengths.push_back(Length(side));
    }
    for (int k = 0; k < n - 1; ++k) {
        const Position3D& previous = loop[k == 0 ? n - 2 : k - 1];
        shape.walkResult = TestLoopStartVertex(previous, k, loop[k], loop[k + 1], kMinStartSide, kMaxStartTurn,
                                               shape.walkDirection, shape.walkPoint, shape.walkStart);
        if (shape.walkResult != 0)
            break;
    }
    shape.longestSide = FirstLongestSide(shape.lengths);
}

// The loop entered at vertex s (result 1) is the same loop: each vertex keeps its
// neighbours, so the walk answers as before from the new vertex 0, and the sides move round.
void RotateLoopShape(CutLoopShape& shape, int s) {
    std::rotate(shape.units.begin(), shape.units.begin() + s, shape.units.end());
    std::rotate(shape.lengths.begin(), shape.lengths.begin() + s, shape.lengths.end());
    if (shape.walkResult != 0)
        shape.walkStart = 0;
    shape.longestSide = FirstLongestSide(shape.lengths);
}

// FindLoopStartPt with start 0 on the loop that shape describes.
// Vector3D::dotProduct's arithmetic, in the same order, inlined for the scans over a loop's
// sides (the picks' hot loop).
inline float SideDot(const Vector3D& a, const Vector3D& b) {
    return a.X() * b.X() + a.Y() * b.Y() + a.Z() * b.Z();
}

int FindLoopStartFromShape(const std::vector<Position3D>& loop, const CutLoopShape& shape, int& start,
                           Vector3D& direction, Position3D& startPoint) {
    const int n = static_cast<int>(loop.size());
    start = 0;
    if (shape.walkResult != 0) {
        start = shape.walkStart;
        direction = shape.walkDirection;
        if (shape.walkResult == 2)
            startPoint = shape.walkPoint;
        return shape.walkResult;
    }
    if (n == 1)
        return 1;

    // The best-aligned side: AngleTo is acos(dot / |direction|), falling as the float dot
    // product rises, so only the sides whose dot product is near the largest can have the
    // smallest angle; those are measured as FindLoopStartPt measures them, in index order.
    double bestAngle = 180.0;
    int bestSide = -1;
    // A direction too short to measure gives every side the angle 0.
    const float directionLength = direction.length();
    const double reach = 1e-5 * static_cast<double>(directionLength);
    float largest = -std::numeric_limits<float>::infinity();
    bool unordered = !(directionLength > 1e-6f);
    for (const Vector3D& unit : shape.units) {
        const float dot = SideDot(direction, unit);
        if (std::isnan(dot))
            unordered = true;
        largest = std::max(largest, dot);
    }
    for (size_t k = 0; k < shape.units.size(); ++k) {
        if (!unordered &&
            static_cast<double>(SideDot(direction, shape.units[k])) < static_cast<double>(largest) - reach)
            continue;
        const double angle = Degrees(direction.AngleTo(shape.units[k]));
        if (angle < bestAngle) {
            bestAngle = angle;
            bestSide = static_cast<int>(k);
            start = bestSide;
        }
    }
    if (bestSide < 0)
        return 1;
    if (bestAngle < kMaxStartTurn) {
        direction = shape.units[static_cast<size_t>(bestSide)];
        return 1;
    }

    const int longestSide = shape.longestSide;
    if (longestSide < 0)
        return 1;
    const Vector3D side = Side(loop[longestSide], loop[longestSide + 1]);
    if (shape.lengths[static_cast<size_t>(longestSide)] > kMinMidpointSide) {
        startPoint = loop[longestSide] + side * 0.5f;
        startPoint.setZ(0.0f);
        startPoint.setW(1.0f);
        start = longestSide;
        direction = shape.units[static_cast<size_t>(longestSide)];
        return 2;
    }
    const Vector3D& sideUnit = shape.units[static_cast<size_t>(longestSide)];
    const Position3D& sideEnd = loop[longestSide + 1];
    const Vector3D toOrigin = CutUnitVector(Vector3D(-sideEnd.X(), -sideEnd.Y(), -sideEnd.Z(), 0.0f));
    const bool zeroSide = shape.lengths[static_cast<size_t>(longestSide)] == 0.0;
    const double angle = zeroSide ? 0.0 : Degrees(toOrigin.AngleTo(sideUnit));
    if (angle < kMaxStartTurn) {
        direction = toOrigin;
        start = longestSide;
    }
    return 1;
}

bool SameDirectionBits(const Vector3D& a, const Vector3D& b) {
    return std::bit_cast<std::uint32_t>(a.X()) == std::bit_cast<std::uint32_t>(b.X()) &&
           std::bit_cast<std::uint32_t>(a.Y()) == std::bit_cast<std::uint32_t>(b.Y()) &&
           std::bit_cast<std::uint32_t>(a.Z()) == std::bit_cast<std::uint32_t>(b.Z()) &&
           std::bit_cast<std::uint32_t>(a.W()) == std::bit_cast<std::uint32_t>(b.W());
}

// The first point of RotateLoop's loop, without building it.
const Position3D& RotatedLoopFront(const std::vector<Position3D>& loop, const CutLoopShape& shape) {
    if (loop.size() <= 1)
        return loop.front();
    return shape.result == 2 ? shape.point : loop[static_cast<size_t>(shape.start)];
}

// PickNextCutPath with the loop shapes and pick entries of the records kept between the
// picks of a segment (both run parallel to records; unused lists the records not picked).
bool PickNextCutPathCached(const Position3D& pen, Vector3D& direction, std::vector<CutPathRecord>& records,
                           std::vector<CutLoopShape>& shapes, std::vector<CutPickEntry>& entries,
                           std::vector<size_t>& unused, std::vector<Position3D>& points, Position3D& end) {
    double best = kFarDistance;
    CutPathRecord* chosen = nullptr;
    size_t chosenSlot = 0;
    bool reversed = false;
    Vector3D candidate = direction;
    // The direction of the record that is best so far: the one handed back.
    Vector3D chosenDirection = direction;
    // A point further than best along x or y is further than best: its distance need not
    // be taken (the margin covers the float rounding of distanceTo).
    auto beyond = [&](const Position3D& p) {
        const double reach = best * (1.0 + 1e-6);
        return std::fabs(static_cast<double>(p.X() - pen.X())) > reach ||
               std::fabs(static_cast<double>(p.Y() - pen.Y())) > reach;
    };
    for (size_t slot = 0; slot < unused.size(); ++slot) {
        CutPickEntry& entry = entries[unused[slot]];
        if (!entry.pickable)
            continue;
        if (!entry.closed) {
            if (beyond(entry.front) && beyond(entry.back))
                continue;
            const double dF = pen.distanceTo(entry.front);
            const double dL = pen.distanceTo(entry.back);
            CutPathRecord& record = records[unused[slot]];
            if (dL >= dF && dF < best) {
                chosen = &record;
                chosenSlot = slot;
                reversed = false;
                best = dF;
                candidate = CutUnitVector(Side(record.points[0], record.points[1]));
                chosenDirection = candidate;
            } else if (dL < dF && dL < best) {
                chosen = &record;
                chosenSlot = slot;
                reversed = true;
                best = dL;
                const size_t n = record.points.size();
                candidate = CutUnitVector(Side(record.points[n - 1], record.points[n - 2]));
                chosenDirection = candidate;
            }
            continue;
        }
        if (!entry.known || !SameDirectionBits(entry.in, candidate)) {
            const CutPathRecord& loop = records[unused[slot]];
            CutLoopShape& shape = shapes[unused[slot]];
            if (!shape.built)
                BuildLoopShape(loop.points, shape);
            entry.known = true;
            entry.in = candidate;
            entry.out = candidate;
            shape.point = Position3D(0.0f, 0.0f, 0.0f, 1.0f);
            shape.result = FindLoopStartFromShape(loop.points, shape, shape.start, entry.out, shape.point);
            entry.front = RotatedLoopFront(loop.points, shape);
        }
        candidate = entry.out;
        if (beyond(entry.front))
            continue;
        const double d = pen.distanceTo(entry.front);
        if (d < best) {
            CutPathRecord& record = records[unused[slot]];
            CutLoopShape& shape = shapes[unused[slot]];
            entry.known = false;
            chosen = &record;
            chosenSlot = slot;
            reversed = false;
            best = d;
            if (shape.result == 2 || record.points.size() <= 1) {
                record.points = RotateLoop(record.points, shape.start, shape.result, shape.point);
                shape.built = false;
            } else {
                // RotateLoop's loop for result 1, made in place.
                record.points.pop_back();
                std::rotate(record.points.begin(), record.points.begin() + shape.start, record.points.end());
                record.points.push_back(record.points.front());
                RotateLoopShape(shape, shape.start);
            }
            record.first = record.points.front();
            record.last = record.points.back();
            if (record.points.size() >= 2)
                candidate = CutUnitVector(Side(record.points[0], record.points[1]));
            chosenDirection = candidate;
        }
    }
    if (!chosen)
        return false;
    chosen->used = 1;
    unused.erase(unused.begin() + static_cast<std::ptrdiff_t>(chosenSlot));
    if (reversed) {
        points.assign(chosen->points.rbegin(), chosen->points.rend());
        end = chosen->first;
    } else {
        points = chosen->points;
        end = chosen->last;
    }
    direction = chosenDirection;
    return true;
}

}  // namespace

void OrderCutPaths(const CGLCurveModel&, Position3D& pen, SegmentPathMap& paths) {
    Vector3D direction(1.0f, 0.0f, 0.0f, 0.0f);
    for (auto& [segment, list] : paths) {
        std::vector<CutPathRecord> records;
        for (const std::vector<Position3D>& path : list) {
            if (path.empty())
                continue;
            CutPathRecord record;
            record.points = path;
            record.first = path.front();
            record.last = path.back();
            record.closed = SameXYZ(record.first, record.last);
            records.push_back(std::move(record));
        }
        std::vector<CutLoopShape> shapes(records.size());
        std::vector<CutPickEntry> entries = PickEntries(records);
        std::vector<size_t> unused(records.size());
        for (size_t k = 0; k < unused.size(); ++k)
            unused[k] = k;
        std::vector<std::vector<Position3D>> ordered;
        for (size_t i = 0; i < records.size(); ++i) {
            std::vector<Position3D> points;
            Position3D end(0.0f, 0.0f, 0.0f, 1.0f);
            if (PickNextCutPathCached(pen, direction, records, shapes, entries, unused, points, end)) {
                pen = end;
                ordered.push_back(std::move(points));
            }
        }
        if (ordered.size() == list.size())
            list = std::move(ordered);
    }
}

bool PickNextCutPath(const CGLCurveModel&, const Position3D& pen, Vector3D& direction,
                     std::vector<CutPathRecord>& records, std::vector<Position3D>& points, Position3D& end) {
    std::vector<CutLoopShape> shapes(records.size());
    std::vector<size_t> unused;
    for (size_t k = 0; k < records.size(); ++k) {
        if (records[k].used == 0)
            unused.push_back(k);
    }
    std::vector<CutPickEntry> entries = PickEntries(records);
    return PickNextCutPathCached(pen, direction, records, shapes, entries, unused, points, end);
}

int TestLoopStartVertex(const Position3D& previous, int index, const Position3D& current, const Position3D& next,
                        double minSide, double maxTurn, Vector3D& direction, Position3D& startPoint, int& startIndex) {
    const Vector3D incoming = Side(previous, current);
    const Vector3D outgoing = Side(current, next);
    const double a = Length(incoming);
    const double b = Length(outgoing);
    if (a > minSide && b > minSide) {
        const Vector3D unitB = CutUnitVector(outgoing);
        if (Degrees(CutUnitVector(incoming).AngleTo(unitB)) >= maxTurn)
            return 0;
        startIndex = index;
        direction = unitB;
        return 1;
    }
    if (b >= minSide) {
        startPoint = current + outgoing * kSideStartFraction;
        startPoint.setZ(0.0f);
        startPoint.setW(1.0f);
        startIndex = index;
        direction = CutUnitVector(outgoing);
        return 2;
    }
    return 0;
}

int FindLoopStartPt(const std::vector<Position3D>& loop, int& start, Vector3D& direction, Position3D& startPoint) {
    const int n = static_cast<int>(loop.size());
    if (start < 0 || start >= n)
        return 1;
    auto test = [&](int k) {
        const Position3D& previous = loop[k == 0 ? n - 2 : k - 1];
        return TestLoopStartVertex(previous, k, loop[k], loop[k + 1], kMinStartSide, kMaxStartTurn, direction,
                                   startPoint, start);
    };
    for (int i = start, j = start - 1; i < n - 1 || j >= 0; ++i, --j) {
        if (i < n - 1) {
            if (const int result = test(i))
                return result;
        }
        if (j >= 0) {
            if (const int result = test(j))
                return result;
        }
    }
    if (n == 1)
        return 1;

    double bestAngle = 180.0;
    int bestSide = -1;
    Vector3D bestUnit;
    for (int k = 0; k + 1 < n; ++k) {
        const Vector3D unit = CutUnitVector(Side(loop[k], loop[k + 1]));
        const double angle = Degrees(direction.AngleTo(unit));
        if (angle < bestAngle) {
            bestAngle = angle;
            bestSide = k;
            bestUnit = unit;
            start = k;
        }
    }
    if (bestSide < 0)
        return 1;
    if (bestAngle < kMaxStartTurn) {
        direction = bestUnit;
        return 1;
    }

    double longest = 0.0;
    int longestSide = -1;
    for (int k = 0; k + 1 < n; ++k) {
        const double length = Length(Side(loop[k], loop[k + 1]));
        if (length > longest) {
            longest = length;
            longestSide = k;
        }
    }
    if (longestSide < 0)
        return 1;
    const Vector3D side = Side(loop[longestSide], loop[longestSide + 1]);
    if (longest > kMinMidpointSide) {
        startPoint = loop[longestSide] + side * 0.5f;
        startPoint.setZ(0.0f);
        startPoint.setW(1.0f);
        start = longestSide;
        direction = CutUnitVector(side);
        return 2;
    }
    const Vector3D sideUnit = CutUnitVector(side);
    const Position3D& sideEnd = loop[longestSide + 1];
    const Vector3D toOrigin = CutUnitVector(Vector3D(-sideEnd.X(), -sideEnd.Y(), -sideEnd.Z(), 0.0f));
    const bool zeroSide = Length(side) == 0.0;
    const double angle = zeroSide ? 0.0 : Degrees(toOrigin.AngleTo(sideUnit));
    if (angle < kMaxStartTurn) {
        direction = toOrigin;
        start = longestSide;
    }
    return 1;
}
