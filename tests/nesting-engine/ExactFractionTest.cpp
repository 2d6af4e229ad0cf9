/*
 * Checks the exact integer arithmetic behind fraction comparison against the compiler's 128-bit
 * type. The first test compares wide products on edge values and on pseudo-random pairs, the
 * second the order of fractions whose signs or sizes would mislead a plain cross product.
 */
#include "nesting-engine/geometry/ExactFraction.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

// Joins the halves as unsigned, so a negative high half is shifted as plain bits: -7 is high -1
// and low 2^64 - 7.
__int128 AsInt128(const Wide128& w) {
    return static_cast<__int128>(static_cast<unsigned __int128>(static_cast<uint64_t>(w.high)) << 64 | w.low);
}

}  // namespace

TEST(ExactFraction, MulWideMatchesA128BitProduct) {
    const int64_t values[] = {0,
                              1,
                              -1,
                              3,
                              -7,
                              0xffffffffLL,
                              -0xffffffffLL,
                              0x100000000LL,
                              INT64_MAX,
                              INT64_MIN + 1,
                              INT64_MIN,
                              4611686018427387904LL,
                              -3037000500LL};
    for (int64_t a : values) {
        for (int64_t b : values) {
            EXPECT_TRUE(AsInt128(MulWide(a, b)) == static_cast<__int128>(a) * b) << a << " * " << b;
        }
    }
    std::mt19937_64 random(5);
    for (int k = 0; k < 10000; ++k) {
        const int64_t a = static_cast<int64_t>(random());
        // The growing shift gives factors of every magnitude; at 63 only 0 or -1 is left.
        const int64_t b = static_cast<int64_t>(random()) >> (k % 64);
        ASSERT_TRUE(AsInt128(MulWide(a, b)) == static_cast<__int128>(a) * b) << a << " * " << b;
    }
}

TEST(ExactFraction, ComparesWithEitherSignOfDenominator) {
    // A negative denominator flips the cross product: for 3/-4 and -1/2, 3 * 2 = 6 exceeds -1 * -4
    // = 4, yet the order is -1. In the last case the two products differ by just 1, which rounding
    // to double would lose.
    const struct {
        Fraction a, b;
        int order;
    } cases[] = {
        {{1, 2}, {2, 4}, 0},
        {{1, 3}, {1, 2}, -1},
        {{-1, -2}, {1, 3}, 1},  // 0.5 > 0.333
        {{1, 3}, {-1, -2}, -1},
        {{-3, -4}, {-3, -4}, 0},
        {{3, -4}, {-1, 2}, -1},  // -0.75 < -0.5
        {{-1, 2}, {3, -4}, 1},
        {{15, 10}, {1, 1}, 1},
        {{-15, -10}, {1, 1}, 1},
        // products beyond 64 bits
        {{INT64_MAX, 3}, {INT64_MAX - 1, 3}, 1},
        {{INT64_MAX, INT64_MAX - 1}, {INT64_MAX - 1, INT64_MAX - 2}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareFractions(c.a, c.b), c.order)
            << c.a.num << "/" << c.a.den << " vs " << c.b.num << "/" << c.b.den;
    }
}
