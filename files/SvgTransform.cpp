/*
 * Builds 2D affine transforms, joins them and parses SVG transform lists into one matrix. The
 * factory functions and Then work in double and pass through Matrix, which narrows the result to
 * the six float fields. ParseSvgTransformList reads one item at a time, makes its matrix from the
 * factories and joins it to the running total, which starts as the identity.
 */
#include "files/SvgTransform.h"

#include "files/SvgTokens.h"

#include <cmath>
#include <numbers>
#include <string_view>

namespace {

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

SvgTransform Matrix(double a, double b, double c, double d, double e, double f) {
    return {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c),
            static_cast<float>(d), static_cast<float>(e), static_cast<float>(f)};
}

// At most this many arguments are read from one item (matrix takes six).
constexpr int kMaxItemArguments = 6;

}  // namespace

SvgTransform SvgTransform::Translate(double tx, double ty) {
    return Matrix(1, 0, 0, 1, tx, ty);
}

SvgTransform SvgTransform::Scale(double sx, double sy) {
    return Matrix(sx, 0, 0, sy, 0, 0);
}

SvgTransform SvgTransform::Rotate(double angle) {
    const double r = Radians(angle);
    return Matrix(std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0);
}

SvgTransform SvgTransform::SkewX(double angle) {
    return Matrix(1, 0, std::tan(Radians(angle)), 1, 0, 0);
}

SvgTransform SvgTransform::SkewY(double angle) {
    return Matrix(1, std::tan(Radians(angle)), 0, 1, 0, 0);
}

// Applies this transform first and o second. Translate(10, 0).Then(Scale(2, 2)) gives a = 2 and e
// = 2 * 10 = 20, so x = 1 goes to 11 and then to 22; the other order would give 12.
SvgTransform SvgTransform::Then(const SvgTransform& o) const {
    const double pa = o.a, pb = o.b, pc = o.c, pd = o.d, pe = o.e, pf = o.f;
    return Matrix(pa * a + pc * b, pb * a + pd * b, pa * c + pc * d, pb * c + pd * d, pa * e + pc * f + pe,
                  pb * e + pd * f + pf);
}

void SvgTransform::Apply(float& x, float& y) const {
    // Both inputs are copied first, because y's formula needs the old x that the next assignment
    // overwrites.
    const double px = x;
    const double py = y;
    x = static_cast<float>(a * px + c * py + e);
    y = static_cast<float>(b * px + d * py + f);
}

SvgTransform ParseSvgTransformList(std::string_view text) {
    SvgTransform total;
    std::size_t pos = 0;
    for (;;) {
        svg::SkipSeparators(text, pos);
        const std::size_t nameStart = pos;
        while (pos < text.size() && ((text[pos] >= 'a' && text[pos] <= 'z') || (text[pos] >= 'A' && text[pos] <= 'Z')))
            ++pos;
        const std::string_view name = text.substr(nameStart, pos - nameStart);
        while (pos < text.size() && svg::IsSpace(text[pos]))
            ++pos;
        // Also the normal end of the list: at the end of the text the name is empty.
        if (name.empty() || pos >= text.size() || text[pos] != '(')
            return total;
        ++pos;
        double args[kMaxItemArguments] = {};
        int count = 0;
        for (;;) {
            svg::SkipSeparators(text, pos);
            // Text that ends inside the parentheses drops this item but keeps those before it.
            if (pos >= text.size())
                return total;
            if (text[pos] == ')') {
                ++pos;
                break;
            }
            double value = 0.0;
            const std::size_t before = pos;
            if (svg::ReadNumber(text, pos, value)) {
                // Extra arguments are counted though not stored, so a matrix with seven numbers
                // fails the count == 6 test instead of passing as one with six.
                if (count < kMaxItemArguments)
                    args[count] = value;
                // A failed read that still moved pos was a number too large for a float; it is
                // passed over uncounted. An unmoved pos has to end the parse, or this loop would
                // never finish.
                ++count;
            } else if (pos == before) {
                return total;  // neither a number nor the closing parenthesis
            }
        }
        // Names are matched with case. rotate with a centre shifts the centre to the origin, turns
        // and shifts back: rotate(90 5 5) takes (6, 5) to (1, 0), (0, 1) and then (5, 6).
        SvgTransform item;
        bool known = true;
        if (name == "matrix" && count == 6)
            item = Matrix(args[0], args[1], args[2], args[3], args[4], args[5]);
        else if (name == "translate" && (count == 1 || count == 2))
            item = SvgTransform::Translate(args[0], count == 2 ? args[1] : 0.0);
        else if (name == "scale" && (count == 1 || count == 2))
            item = SvgTransform::Scale(args[0], count == 2 ? args[1] : args[0]);
        else if (name == "rotate" && count == 1)
            item = SvgTransform::Rotate(args[0]);
        else if (name == "rotate" && count == 3)
            item = SvgTransform::Translate(-args[1], -args[2])
                       .Then(SvgTransform::Rotate(args[0]))
                       .Then(SvgTransform::Translate(args[1], args[2]));
        else if (name == "skewX" && count == 1)
            item = SvgTransform::SkewX(args[0]);
        else if (name == "skewY" && count == 1)
            item = SvgTransform::SkewY(args[0]);
        else
            known = false;
        // The new item goes inside the total, so the last item meets the point first:
        // "translate(10) scale(2)" takes x = 1 to 2 and then to 12.
        if (known)
            total = item.Then(total);
    }
}
