#pragma once
// Exact comparison of fractions of int64 values through signed 128-bit products, written
// with 64-bit halves so that it does not depend on a compiler's 128-bit type.

#include <cstdint>

// A signed 128-bit value in two's complement: high holds the sign.
struct Wide128 {
    uint64_t low = 0;
    int64_t high = 0;
};

// a * b as a signed 128-bit value.
Wide128 MulWide(int64_t a, int64_t b);

// -1, 0 or 1 as x is below, equal to or above y.
int CompareWide(const Wide128& x, const Wide128& y);

// A position along a segment: num / den. Crossing parameters have den > 0; collinear
// meetings use a segment's signed extent, so den may be negative.
struct Fraction {
    int64_t num = 0;
    int64_t den = 1;
};

// -1, 0 or 1 as a is below, equal to or above b.
int CompareFractions(const Fraction& a, const Fraction& b);

// The fraction as a double (for rounding traced points).
inline double FractionValue(const Fraction& f) {
    return static_cast<double>(f.num) / static_cast<double>(f.den);
}
