// The engine's integer point: 1000 units per millimetre.
#pragma once

#include <cstdint>
#include <vector>

// Two signed 32-bit coordinates in one 64-bit word, x in the low half, y in the high half.
struct PackedPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr PackedPoint() = default;
    constexpr PackedPoint(int32_t px, int32_t py) : x(px), y(py) {}

    constexpr uint64_t Word() const {
        return static_cast<uint64_t>(static_cast<uint32_t>(x)) | static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32;
    }
    static constexpr PackedPoint FromWord(uint64_t word) {
        return PackedPoint(static_cast<int32_t>(static_cast<uint32_t>(word)),
                           static_cast<int32_t>(static_cast<uint32_t>(word >> 32)));
    }

    friend constexpr bool operator==(PackedPoint, PackedPoint) = default;
};
static_assert(sizeof(PackedPoint) == 8);

using PointList = std::vector<PackedPoint>;

// Cross product of (a - o) and (b - o) in 64 bits.
constexpr int64_t Cross(PackedPoint o, PackedPoint a, PackedPoint b) {
    return (int64_t(a.x) - o.x) * (int64_t(b.y) - o.y) - (int64_t(a.y) - o.y) * (int64_t(b.x) - o.x);
}

// Cross product of the edge vectors (b - a) and (c - b).
constexpr int64_t TurnCross(PackedPoint a, PackedPoint b, PackedPoint c) {
    return (int64_t(b.x) - a.x) * (int64_t(c.y) - b.y) - (int64_t(b.y) - a.y) * (int64_t(c.x) - b.x);
}
