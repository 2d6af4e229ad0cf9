/*
 * Reads SVG path data and replays it on a builder as moves, lines, cubics and closes. Read splits
 * the text into letters and numbers; a letter selects the command, and Argument collects numbers
 * until the command has its full set, then Execute draws it. Quadratics and arcs are converted to
 * cubics on the way. The current point, the last control point and the kind of the previous
 * segment carry over between commands, since relative coordinates and the smooth curves depend on
 * them.
 */
#include "files/SvgPathData.h"

#include "files/SvgTokens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A quadratic's control point lies at 2/3 of the way from either end to a cubic's.
constexpr double kQuadToCubic = 2.0 / 3.0;
constexpr double kQuarterTurn = std::numbers::pi / 2.0;

// Gives -1 for a letter that is no path command, which keeps it apart from the 0 of a close.
int ArgumentCount(char command) {
    switch (command) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'T':
    case 't':
        return 2;
    case 'H':
    case 'h':
    case 'V':
    case 'v':
        return 1;
    case 'C':
    case 'c':
        return 6;
    case 'S':
    case 's':
    case 'Q':
    case 'q':
        return 4;
    case 'A':
    case 'a':
        return 7;
    case 'Z':
    case 'z':
        return 0;
    default:
        return -1;
    }
}

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Narrowing happens only on the way to the builder; the current point stays in double, so long
// runs of relative commands do not pile up float rounding.
float F(double v) {
    return static_cast<float>(v);
}

class PathDataReader {
public:
    explicit PathDataReader(SvgPathBuilder& b) : builder(b) {}

    void Read(std::string_view data) {
        std::size_t pos = 0;
        for (;;) {
            svg::SkipSeparators(data, pos);
            if (pos >= data.size())
                break;
            const char ch = data[pos];
            // Arc flags are single digits that may be written without separators, so they are
            // taken before the number test. In "a5 5 0 0110 10" the flags are 0 and 1 and the end
            // point is (10, 10); read as a plain number, "0110" would swallow all three.
            if (IsArcFlagPosition() && (ch == '0' || ch == '1')) {
                ++pos;
                Argument(ch - '0');
            } else if (svg::StartsNumber(data, pos)) {
                double value = 0.0;
                if (svg::ReadNumber(data, pos, value))
                    Argument(value);
            } else if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
                ++pos;
                Command(ch);
            } else {
                // Any other character is stepped over, so the loop still advances.
                ++pos;
            }
        }
        EndLooseNumbers();
        builder.Finish();
    }

private:
    bool IsArcFlagPosition() const { return (command == 'A' || command == 'a') && (count == 3 || count == 4); }

    void Command(char letter) {
        EndLooseNumbers();
        // An incomplete set is dropped here: in "L 1 2 3 M" the 3 draws nothing.
        count = 0;
        const bool known = ArgumentCount(letter) >= 0;
        if (!known || (!started && letter != 'M' && letter != 'm')) {
            command = 0;
            return;
        }
        command = letter;
        if (letter == 'Z' || letter == 'z') {
            // Close is false when the subpath has no elements, and the current point then stays
            // where it is.
            if (builder.Close())
                current = {builder.StartX(), builder.StartY()};
            previous = Previous::Other;
            command = 0;
        }
    }

    void Argument(double value) {
        if (command == 0) {
            // Keeps the last two numbers only, so after "Z 1 2 3 4" the pair is (3, 4).
            looseNumbers[0] = looseNumbers[1];
            looseNumbers[1] = value;
            ++looseCount;
            return;
        }
        // The index stays within the seven slots because count returns to 0 as soon as a set is
        // full. The command stays selected, so "L 1 2 3 4" draws two lines.
        args[count++] = value;
        if (count < ArgumentCount(command))
            return;
        count = 0;
        Execute();
    }

    void EndLooseNumbers() {
        if (looseCount >= 2)
            current = {looseNumbers[0], looseNumbers[1]};
        looseCount = 0;
    }

    Point Target(double x, double y, bool relative) const {
        return relative ? Point{current.x + x, current.y + y} : Point{x, y};
    }

    void Execute() {
        // Lower-case letters come after all the upper-case ones in ASCII, so this one test covers
        // each command.
        const bool relative = command >= 'a';
        switch (command) {
        case 'M':
        case 'm': {
            current = Target(args[0], args[1], relative);
            builder.MoveTo(F(current.x), F(current.y));
            started = true;
            previous = Previous::Other;
            command = relative ? 'l' : 'L';  // further pairs are straight segments
            break;
        }
        case 'L':
        case 'l':
            LineTo(Target(args[0], args[1], relative));
            break;
        case 'H':
        case 'h':
            LineTo({relative ? current.x + args[0] : args[0], current.y});
            break;
        case 'V':
        case 'v':
            LineTo({current.x, relative ? current.y + args[0] : args[0]});
            break;
        case 'C':
        case 'c':
            CubicTo(Target(args[0], args[1], relative), Target(args[2], args[3], relative),
                    Target(args[4], args[5], relative));
            break;
        case 'S':
        case 's': {
            // The mirror image of the last control point about the current point: with the current
            // point (10, 0) and control (8, 3) it is (12, -3). After anything but a cubic the
            // current point itself serves.
            const Point first =
                previous == Previous::Cubic ? Point{2 * current.x - control.x, 2 * current.y - control.y} : current;
            CubicTo(first, Target(args[0], args[1], relative), Target(args[2], args[3], relative));
            break;
        }
        case 'Q':
        case 'q':
            QuadTo(Target(args[0], args[1], relative), Target(args[2], args[3], relative));
            break;
        case 'T':
        case 't': {
            const Point q =
                previous == Previous::Quad ? Point{2 * current.x - control.x, 2 * current.y - control.y} : current;
            QuadTo(q, Target(args[0], args[1], relative));
            break;
        }
        case 'A':
        case 'a':
            ArcTo(args[0], args[1], args[2], args[3] != 0.0, args[4] != 0.0, Target(args[5], args[6], relative));
            break;
        default:
            break;
        }
    }

    void LineTo(const Point& p) {
        builder.LineTo(F(p.x), F(p.y));
        current = p;
        previous = Previous::Other;
    }

    void CubicTo(const Point& c1, const Point& c2, const Point& p) {
        builder.CubicTo(F(c1.x), F(c1.y), F(c2.x), F(c2.y), F(p.x), F(p.y));
        control = c2;
        current = p;
        previous = Previous::Cubic;
    }

    void QuadTo(const Point& q, const Point& p) {
        // From (0, 0) to (6, 0) with q at (3, 3) the cubic's control points become (2, 2) and (4,
        // 2).
        const Point c1{current.x + kQuadToCubic * (q.x - current.x), current.y + kQuadToCubic * (q.y - current.y)};
        const Point c2{p.x + kQuadToCubic * (q.x - p.x), p.y + kQuadToCubic * (q.y - p.y)};
        builder.CubicTo(F(c1.x), F(c1.y), F(c2.x), F(c2.y), F(p.x), F(p.y));
        // Keeps the quadratic's own point, not the cubic's, because a following T mirrors it, also
        // through a chain of T commands.
        control = q;
        current = p;
        previous = Previous::Quad;
    }

    // The elliptical arc from the current point to p as SVG defines it (endpoint form,
    // radii scaled up when too small), as equal cubic parts of at most a quarter turn.
    void ArcTo(double rx, double ry, double rotation, bool large, bool sweep, const Point& p) {
        rx = std::fabs(rx);
        ry = std::fabs(ry);
        if (rx == 0.0 || ry == 0.0 || (p.x == current.x && p.y == current.y)) {
            LineTo(p);
            return;
        }
        const double phi = rotation * std::numbers::pi / 180.0;
        const double cosPhi = std::cos(phi);
        const double sinPhi = std::sin(phi);
        const double dx2 = (current.x - p.x) / 2.0;
        const double dy2 = (current.y - p.y) / 2.0;
        // Half the chord, turned into the ellipse's own axes.
        const double x1 = cosPhi * dx2 + sinPhi * dy2;
        const double y1 = -sinPhi * dx2 + cosPhi * dy2;
        // Above 1 the ellipse is too small to reach both ends. A chord of 20 with both radii 5 and
        // no rotation gives 100 / 25 = 4, so the radii double to 10.
        const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
        if (lambda > 1.0) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        const double rx2 = rx * rx;
        const double ry2 = ry * ry;
        const double den = rx2 * y1 * y1 + ry2 * x1 * x1;
        // After scaling, rounding can push the numerator slightly below zero; the max keeps the
        // root real.
        double coef = den > 0.0 ? std::sqrt(std::max(0.0, (rx2 * ry2 - den) / den)) : 0.0;
        // Two centres fit the same ends and radii, one on each side of the chord; the sign picks
        // the one that matches the flags.
        if (large == sweep)
            coef = -coef;
        const double cx1 = coef * rx * y1 / ry;
        const double cy1 = -coef * ry * x1 / rx;
        const double cx = cosPhi * cx1 - sinPhi * cy1 + (current.x + p.x) / 2.0;
        const double cy = sinPhi * cx1 + cosPhi * cy1 + (current.y + p.y) / 2.0;
        // The directions from the centre to the start (u) and to the end (v), scaled to a unit
        // circle so that atan2 gives true ellipse parameters.
        const double ux = (x1 - cx1) / rx;
        const double uy = (y1 - cy1) / ry;
        const double vx = (-x1 - cx1) / rx;
        const double vy = (-y1 - cy1) / ry;
        const double theta = std::atan2(uy, ux);
        double sweepAngle = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        // atan2 gives at most half a turn either way, so a full turn is added or taken off when
        // the sign disagrees with the sweep flag: 90 degrees without sweep becomes -270.
        if (!sweep && sweepAngle > 0.0)
            sweepAngle -= 2.0 * std::numbers::pi;
        else if (sweep && sweepAngle < 0.0)
            sweepAngle += 2.0 * std::numbers::pi;
        // Overflowing input can end up here as NaN; it has to be caught before the cast to int
        // below, which is undefined for such values.
        if (!std::isfinite(sweepAngle)) {
            LineTo(p);
            return;
        }
        // The small allowance keeps a quarter turn that rounds slightly high in one part. 180
        // degrees gives two parts, 200 gives three.
        const int parts = std::max(1, static_cast<int>(std::ceil(std::fabs(sweepAngle) / kQuarterTurn - 1e-9)));
        const double half = sweepAngle / parts / 2.0;
        // Equals 4/3 tan(half / 2), about 0.5523 for a quarter turn, and is negative for a
        // negative sweep. The test avoids 0 / 0.
        const double kappa =
            std::fabs(std::sin(half)) > 0.0 ? 4.0 / 3.0 * (1.0 - std::cos(half)) / std::sin(half) : 0.0;
        auto at = [&](double a) {
            const double ex = rx * std::cos(a);
            const double ey = ry * std::sin(a);
            return Point{cosPhi * ex - sinPhi * ey + cx, sinPhi * ex + cosPhi * ey + cy};
        };
        // The derivative of at by the angle; its length carries the radii, so kappa alone scales
        // it to a control arm.
        auto tangent = [&](double a) {
            const double tx = -rx * std::sin(a);
            const double ty = ry * std::cos(a);
            return Point{cosPhi * tx - sinPhi * ty, sinPhi * tx + cosPhi * ty};
        };
        Point from = current;
        for (int i = 0; i < parts; ++i) {
            const double a0 = theta + 2.0 * half * i;
            const double a1 = a0 + 2.0 * half;
            // The last part ends on p itself, so rounding in the angles leaves no gap before the
            // next segment.
            const Point to = i + 1 == parts ? p : at(a1);
            const Point t0 = tangent(a0);
            const Point t1 = tangent(a1);
            const Point c1{from.x + kappa * t0.x, from.y + kappa * t0.y};
            const Point c2{to.x - kappa * t1.x, to.y - kappa * t1.y};
            builder.CubicTo(F(c1.x), F(c1.y), F(c2.x), F(c2.y), F(to.x), F(to.y));
            from = to;
        }
        current = p;
        previous = Previous::Other;
    }

    enum class Previous { Other, Cubic, Quad };

    SvgPathBuilder& builder;
    char command = 0;  // 0: none known; numbers then move the current point
    double args[7] = {};
    int count = 0;
    bool started = false;
    Point current;
    Point control;  // the last cubic's second or the last quadratic's control point
    Previous previous = Previous::Other;
    double looseNumbers[2] = {};
    int looseCount = 0;
};

}  // namespace

// Each call uses a fresh reader, so no command or position carries over from one string to the
// next.
void ParseSvgPathData(std::string_view data, SvgPathBuilder& builder) {
    PathDataReader(builder).Read(data);
}
