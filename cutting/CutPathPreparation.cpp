#include "cutting/CutPathPreparation.h"

#include "model/CGLCurve.h"
#include "model/CGLCurveModel.h"
#include "model/SegCurve.h"

#include <cmath>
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

void OrderCutPaths(const CGLCurveModel& model, Position3D& pen, SegmentPathMap& paths) {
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
        std::vector<std::vector<Position3D>> ordered;
        for (size_t i = 0; i < records.size(); ++i) {
            std::vector<Position3D> points;
            Position3D end(0.0f, 0.0f, 0.0f, 1.0f);
            if (PickNextCutPath(model, pen, direction, records, points, end)) {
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
    double best = kFarDistance;
    CutPathRecord* chosen = nullptr;
    bool reversed = false;
    Vector3D candidate = direction;
    // The direction of the record that is best so far: the one handed back.
    Vector3D chosenDirection = direction;
    for (CutPathRecord& record : records) {
        if (record.used != 0)
            continue;
        if (!record.closed) {
            if (record.points.size() < 2)
                continue;
            const double dF = pen.distanceTo(record.points.front());
            const double dL = pen.distanceTo(record.points.back());
            if (dL >= dF && dF < best) {
                chosen = &record;
                reversed = false;
                best = dF;
                candidate = CutUnitVector(Side(record.points[0], record.points[1]));
                chosenDirection = candidate;
            } else if (dL < dF && dL < best) {
                chosen = &record;
                reversed = true;
                best = dL;
                const size_t n = record.points.size();
                candidate = CutUnitVector(Side(record.points[n - 1], record.points[n - 2]));
                chosenDirection = candidate;
            }
            continue;
        }
        int start = 0;
        Position3D startPoint(0.0f, 0.0f, 0.0f, 1.0f);
        const int result = FindLoopStartPt(record.points, start, candidate, startPoint);
        std::vector<Position3D> rotated = RotateLoop(record.points, start, result, startPoint);
        const double d = pen.distanceTo(rotated.front());
        if (d < best) {
            chosen = &record;
            reversed = false;
            best = d;
            record.points = std::move(rotated);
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
