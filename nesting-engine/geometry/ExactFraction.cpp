/*
 * Compares fractions without rounding by multiplying crosswise into 128-bit products and comparing
 * those.
 */
#include "nesting-engine/geometry/ExactFraction.h"

Wide128 MulWide(int64_t a, int64_t b) {
    // Magnitudes in unsigned arithmetic so that INT64_MIN is handled too.
    const uint64_t ua = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    const uint64_t ub = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
    const uint64_t aLow = ua & 0xffffffffu, aHigh = ua >> 32;
    const uint64_t bLow = ub & 0xffffffffu, bHigh = ub >> 32;

    const uint64_t lowLow = aLow * bLow;
    const uint64_t lowHigh = aLow * bHigh;
    const uint64_t highLow = aHigh * bLow;
    const uint64_t highHigh = aHigh * bHigh;

    // Three values below 2^32 are summed, so this cannot overflow; its upper half is the carry
    // into high.
    const uint64_t middle = (lowLow >> 32) + (lowHigh & 0xffffffffu) + (highLow & 0xffffffffu);
    uint64_t low = (lowLow & 0xffffffffu) | (middle << 32);
    uint64_t high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);

    if ((a < 0) != (b < 0) && (low != 0 || high != 0)) {
        // Two's complement negation: invert both halves and add one, which carries into high only
        // when low wraps to zero.
        low = ~low + 1;
        high = ~high + (low == 0 ? 1 : 0);
    }
    return Wide128{low, static_cast<int64_t>(high)};
}

int CompareWide(const Wide128& x, const Wide128& y) {
    if (x.high != y.high) {
        return x.high < y.high ? -1 : 1;
    }
    // With equal high halves the unsigned low halves decide, for negative values too.
    if (x.low != y.low) {
        return x.low < y.low ? -1 : 1;
    }
    return 0;
}

int CompareFractions(const Fraction& a, const Fraction& b) {
    // For 1/-2 and 1/3 the products are 3 and -2, so order is 1 and the flip below gives -1.
    const int order = CompareWide(MulWide(a.num, b.den), MulWide(b.num, a.den));
    // Cross-multiplying by a negative product of denominators flips the order.
    return ((a.den < 0) != (b.den < 0)) ? -order : order;
}
