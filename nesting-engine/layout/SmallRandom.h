// A random bit generator of one word (SplitMix64): the search keeps one per copy and per
// overlap count, which a 2.5 KB Mersenne twister each would push out of the cache.
#pragma once

#include <cstdint>
#include <limits>

class SmallRandom {
public:
    using result_type = uint64_t;

    explicit SmallRandom(uint64_t seed = 0) : state_(seed) {}

    void seed(uint64_t seed) { state_ = seed; }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

    result_type operator()() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    uint64_t state_;
};
