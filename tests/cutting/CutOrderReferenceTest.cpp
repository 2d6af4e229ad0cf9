// The cutting order against the all-paths search it replaced, kept here as the reference:
// on random segments of fine circles, rectangles with points along their sides, jagged
// loops, tiny loops near the origin, repeated loops and open paths, every segment's paths,
// every point's bits and the pen come out the same.
#include "cutting/CutPathPreparation.h"

#include "model/CGLCurveModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Path = std::vector<Position3D>;

Vector3D UnitSide(const Position3D& from, const Position3D& to) {
    return CutUnitVector(to - from);
}

// Turns a closed loop, whose last point repeats its first, so that it starts at s. Result 2 puts p
// on the side from s to s + 1 and makes it both ends, one point more than before; any other result
// starts at vertex s and keeps the count. For a loop A B C D A, s = 0 with result 2 gives p B C D
// A p, and s = 1 with result 1 gives B C D A B.
Path ReferenceRotate(const Path& loop, int s, int result, const Position3D& p) {
    const int n = static_cast<int>(loop.size());
    if (n <= 1)
        return loop;
    Path rotated;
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

// Every record not yet used is measured, each closed loop's start searched afresh.
bool ReferencePick(const Position3D& pen, Vector3D& direction, std::vector<CutPathRecord>& records, Path& points,
                   Position3D& end) {
    // Distances must be strictly below this, so a path 1e8 away or farther is never picked, and of
    // equally near paths the earliest record stays.
    double best = 1e8;
    CutPathRecord* chosen = nullptr;
    bool reversed = false;
    // Two directions are kept apart. FindLoopStartPt may turn candidate for a loop that is then
    // not picked, and the next loop's search starts from that turned value; chosenDirection
    // changes only along with chosen. Merging them would hand a passed-over loop's direction to
    // the caller.
    Vector3D candidate = direction;
    Vector3D chosenDirection = direction;
    for (CutPathRecord& record : records) {
        if (record.used != 0)
            continue;
        if (!record.closed) {
            if (record.points.size() < 2)
                continue;
            const double dF = pen.distanceTo(record.points.front());
            const double dL = pen.distanceTo(record.points.back());
            // Equal ends go forwards: distances 10 and 10 meet this test, while 50 and 5 take the
            // path backwards at distance 5.
            if (dL >= dF && dF < best) {
                chosen = &record;
                reversed = false;
                best = dF;
                candidate = UnitSide(record.points[0], record.points[1]);
                chosenDirection = candidate;
            } else if (dL < dF && dL < best) {
                chosen = &record;
                reversed = true;
                best = dL;
                const size_t n = record.points.size();
                candidate = UnitSide(record.points[n - 1], record.points[n - 2]);
                chosenDirection = candidate;
            }
            continue;
        }
        int start = 0;
        Position3D startPoint(0.0f, 0.0f, 0.0f, 1.0f);
        const int result = FindLoopStartPt(record.points, start, candidate, startPoint);
        Path rotated = ReferenceRotate(record.points, start, result, startPoint);
        const double d = pen.distanceTo(rotated.front());
        if (d < best) {
            chosen = &record;
            reversed = false;
            best = d;
            // The rotated loop stays in the record even when a later record turns out nearer, so
            // the next pick searches the turned points, and a result 2 has added a point for good.
            // A faster search has to leave the same points behind.
            record.points = std::move(rotated);
            record.first = record.points.front();
            record.last = record.points.back();
            if (record.points.size() >= 2)
                candidate = UnitSide(record.points[0], record.points[1]);
            chosenDirection = candidate;
        }
    }
    // Records are rotated only where chosen is set, so on failure records, direction, points and
    // end are as they came in.
    if (!chosen)
        return false;
    chosen->used = 1;
    // The record keeps its own point order and only the output is reversed, so the pen ends at the
    // record's first point.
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

// Cuts the segments in the map's order. Pen and direction carry over from one segment to the next,
// so a changed choice in one list can alter the lists after it.
void ReferenceOrder(Position3D& pen, SegmentPathMap& paths) {
    Vector3D direction(1.0f, 0.0f, 0.0f, 0.0f);
    for (auto& [segment, list] : paths) {
        std::vector<CutPathRecord> records;
        for (const Path& path : list) {
            // front() needs a point. A skipped path also leaves ordered shorter than list, so that
            // segment keeps its old order.
            if (path.empty())
                continue;
            CutPathRecord record;
            record.points = path;
            record.first = path.front();
            record.last = path.back();
            const Position3D& a = record.first;
            const Position3D& b = record.last;
            record.closed = a.X() == b.X() && a.Y() == b.Y() && a.Z() == b.Z();
            records.push_back(std::move(record));
        }
        std::vector<Path> ordered;
        // One pick for each record is enough: a pick uses up one record, and a failed one changes
        // nothing, so those after it fail too.
        for (size_t i = 0; i < records.size(); ++i) {
            Path points;
            Position3D end(0.0f, 0.0f, 0.0f, 1.0f);
            if (ReferencePick(pen, direction, records, points, end)) {
                pen = end;
                ordered.push_back(std::move(points));
            }
        }
        // The list is replaced only if every path was picked, so none is lost; the pen stays where
        // the picks left it either way.
        if (ordered.size() == list.size())
            list = std::move(ordered);
    }
}

// Compares bytes instead of values, so 0.0 and -0.0 count as different.
bool SameBits(const Position3D& a, const Position3D& b) {
    const float fa[] = {a.X(), a.Y(), a.Z(), a.W()};
    const float fb[] = {b.X(), b.Y(), b.Z(), b.W()};
    return std::memcmp(fa, fb, sizeof fa) == 0;
}

// Random drawings from a fixed seed; uniform values from the generator's raw output so
// that the cases are the same with every standard library.
class RandomPaths {
public:
    explicit RandomPaths(unsigned seed) : gen(seed) {}

    double Uniform(double lo, double hi) { return lo + (hi - lo) * (gen() / 4294967296.0); }
    // n must be above 0, as it is the divisor; the result lies in 0 to n - 1.
    int Below(int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); }

    Position3D At(double x, double y) { return Position3D(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f); }

    // Gives n + 1 points. i % n makes the last angle exactly the first one, so both ends have
    // equal bits; with a full turn added, rounding could leave the ends apart and the loop would
    // count as open.
    Path Circle(double cx, double cy, double r, int n, double turn) {
        Path loop;
        for (int i = 0; i <= n; ++i) {
            const double a = turn + 2.0 * 3.14159265358979 * (i % n) / n;
            loop.push_back(At(cx + r * std::cos(a), cy + r * std::sin(a)));
        }
        return loop;
    }

    // Draws one of eight kinds of path around (cx, cy); the tiny loops and the grid loops choose
    // their own centre. None is empty, which lets callers take front() and back().
    Path Shape(double cx, double cy) {
        switch (Below(8)) {
        case 0:
            return Circle(cx, cy, Uniform(3, 30), 16 + Below(64), Uniform(0, 6.3));
        case 1: {
            // A rectangle with a point on its long sides: the walk starts it.
            const double w = Uniform(13, 60), h = Uniform(8, 40);
            return {At(cx, cy),     At(cx + w / 2, cy), At(cx + w, cy), At(cx + w, cy + h), At(cx + w / 3, cy + h),
                    At(cx, cy + h), At(cx, cy)};
        }
        case 2: {
            Path loop;
            const int n = 3 + Below(12);
            for (int i = 0; i < n; ++i) {
                const double a = 2.0 * 3.14159265358979 * i / n;
                const double r = Uniform(2, 25);
                loop.push_back(At(cx + r * std::cos(a), cy + r * std::sin(a)));
            }
            loop.push_back(loop.front());
            return loop;
        }
        case 3:
            // Tiny loops near the origin: the side fallback turns toward the origin.
            return Circle(Uniform(-3, 3), Uniform(-3, 3), Uniform(0.05, 0.6), 3 + Below(6), Uniform(0, 6.3));
        case 4: {
            const Position3D p = At(cx, cy);
            // One point, or the same point twice: both have equal ends and so are handled as
            // closed loops.
            return Below(2) ? Path{p} : Path{p, p};
        }
        case 5: {
            Path open;
            const int n = 1 + Below(5);
            for (int i = 0; i < n; ++i)
                open.push_back(At(cx + Uniform(-20, 20), cy + Uniform(-20, 20)));
            return open;
        }
        case 6: {
            // A rectangle whose long sides are divided finely: collinear runs.
            const double w = Uniform(20, 80), h = Uniform(10, 30);
            Path loop;
            // Ten steps of w / 10 along the bottom. The top points lie 0.01 down to 0.001 above cy
            // + h, so that run is only nearly straight, and the last side slants back to the
            // start.
            for (int i = 0; i < 10; ++i)
                loop.push_back(At(cx + w * i / 10, cy));
            loop.push_back(At(cx + w, cy + h));
            for (int i = 10; i > 0; --i)
                loop.push_back(At(cx + w * i / 10, cy + h + 1e-3 * i));
            loop.push_back(At(cx, cy));
            return loop;
        }
        default:
            // On a coarse grid, so that distances tie.
            return Circle(10.0 * Below(8), 10.0 * Below(8), 5.0, 4, 0.0);
        }
    }

    // The same segment number can come up again, and its list then grows further; a count of 0
    // leaves a segment with no paths.
    SegmentPathMap Map() {
        SegmentPathMap map;
        const int segments = 1 + Below(3);
        for (int s = 0; s < segments; ++s) {
            std::vector<Path>& list = map[Below(5)];
            const int count = Below(120);
            for (int i = 0; i < count; ++i) {
                // The empty test comes first, as Below(0) would divide by zero. Copies lie equally
                // far from the pen, so the order of the records has to settle the choice in both
                // searches.
                if (!list.empty() && Below(10) == 0)
                    list.push_back(list[static_cast<size_t>(Below(static_cast<int>(list.size())))]);
                else
                    list.push_back(Shape(Uniform(-200, 400), Uniform(-100, 300)));
            }
        }
        return map;
    }

private:
    std::mt19937 gen;
};

}  // namespace

TEST(CutOrderReference, SameOrderStartsAndPenAsTheAllPathsSearch) {
    const CGLCurveModel model;
    RandomPaths random(20261219);
    size_t paths = 0;
    for (int round = 0; round < 150; ++round) {
        SegmentPathMap expected = random.Map();
        SegmentPathMap found = expected;
        Position3D pen = random.At(random.Uniform(-50, 300), random.Uniform(-50, 200));
        Position3D referencePen = pen;
        ReferenceOrder(referencePen, expected);
        OrderCutPaths(model, pen, found);
        ASSERT_TRUE(SameBits(pen, referencePen)) << "round " << round;
        ASSERT_EQ(found.size(), expected.size());
        for (const auto& [segment, list] : expected) {
            const std::vector<Path>& got = found[segment];
            ASSERT_EQ(got.size(), list.size()) << "round " << round;
            for (size_t i = 0; i < list.size(); ++i) {
                ASSERT_EQ(got[i].size(), list[i].size()) << "round " << round << " path " << i;
                for (size_t k = 0; k < list[i].size(); ++k)
                    ASSERT_TRUE(SameBits(got[i][k], list[i][k]))
                        << "round " << round << " path " << i << " point " << k;
            }
            paths += list.size();
        }
    }
    // A list gets 59.5 paths on average and a round two such draws, so about 17,850 are expected;
    // the limit catches a generator that has stopped giving real cases.
    EXPECT_GT(paths, 5000u);
}

// One pick with the direction and the rotated records it leaves, from every unused state.
TEST(CutOrderReference, PickLeavesTheSameDirectionAndRecords) {
    const CGLCurveModel model;
    RandomPaths random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<CutPathRecord> records;
        for (int i = 0, n = 1 + random.Below(30); i < n; ++i) {
            CutPathRecord record;
            record.points = random.Shape(random.Uniform(-100, 100), random.Uniform(-100, 100));
            record.first = record.points.front();
            record.last = record.points.back();
            record.closed = record.first.X() == record.last.X() && record.first.Y() == record.last.Y();
            // About a quarter start out used; they have to be passed over and stay as they are.
            record.used = random.Below(4) == 0 ? 1 : 0;
            records.push_back(std::move(record));
        }
        std::vector<CutPathRecord> reference = records;
        const double a = random.Uniform(0, 6.3);
        Vector3D direction(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0.0f, 0.0f);
        Vector3D referenceDirection = direction;
        const Position3D pen = random.At(random.Uniform(-100, 100), random.Uniform(-100, 100));
        Path points, referencePoints;
        Position3D end, referenceEnd;
        const bool picked = PickNextCutPath(model, pen, direction, records, points, end);
        ASSERT_EQ(picked, ReferencePick(pen, referenceDirection, reference, referencePoints, referenceEnd));
        EXPECT_EQ(std::memcmp(&direction, &referenceDirection, sizeof direction), 0) << round;
        ASSERT_EQ(points.size(), referencePoints.size());
        // All records are compared, the unpicked too, because a loop that was nearest for a while
        // keeps its rotation for the next pick.
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].used, reference[i].used);
            ASSERT_EQ(records[i].points.size(), reference[i].points.size()) << round << ' ' << i;
            for (size_t k = 0; k < records[i].points.size(); ++k)
                EXPECT_TRUE(SameBits(records[i].points[k], reference[i].points[k]));
        }
    }
}
