/*
 * Computes an MD5 digest of one string. The constructor feeds the whole input through Update,
 * which collects bytes in buffer_ and passes full 64-byte blocks to Transform; that mixes them
 * into state_. The first ToString call runs Finalize, which appends padding and the bit length
 * through the same Update and stores the digest, and later calls just format it again.
 */
#include "foundation/cipher/MD5.h"

#include <cstring>

namespace {

constexpr std::uint32_t kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// The sine table of RFC 1321: floor(abs(sin(i + 1)) * 2^32).
constexpr std::uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must lie between 1 and 31, since a shift by 32 is undefined for a 32-bit value; kShifts stays
// between 4 and 23.
constexpr std::uint32_t RotateLeft(std::uint32_t x, std::uint32_t n) {
    return (x << n) | (x >> (32 - n));
}

// Writes each word with its low byte first, whatever the machine's byte order: 0x67452301 becomes
// 01 23 45 67.
void Encode(unsigned char* out, const std::uint32_t* in, size_t words) {
    for (size_t k = 0; k < words; ++k) {
        out[4 * k] = static_cast<unsigned char>(in[k]);
        out[4 * k + 1] = static_cast<unsigned char>(in[k] >> 8);
        out[4 * k + 2] = static_cast<unsigned char>(in[k] >> 16);
        out[4 * k + 3] = static_cast<unsigned char>(in[k] >> 24);
    }
}

}  // namespace

MD5::MD5(const std::string& bytes) : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {
    Update(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void MD5::Update(const unsigned char* input, size_t length) {
    // count_ holds bits, so the shift gives bytes and the mask the fill level of buffer_. It has
    // to be read before count_ is advanced below.
    size_t index = (count_[0] >> 3) & 0x3F;
    // Adding in 64 bits carries an overflow of the low word into the high one.
    const std::uint64_t bits =
        (static_cast<std::uint64_t>(count_[1]) << 32 | count_[0]) + (static_cast<std::uint64_t>(length) << 3);
    count_[0] = static_cast<std::uint32_t>(bits);
    count_[1] = static_cast<std::uint32_t>(bits >> 32);
    size_t i = 0;
    const size_t room = 64 - index;
    // Completes the buffered block first, then hashes whole blocks straight from the input. With
    // an empty buffer and 100 bytes, one block is transformed and 36 bytes stay in buffer_.
    if (length >= room) {
        std::memcpy(buffer_ + index, input, room);
        Transform(buffer_);
        for (i = room; i + 63 < length; i += 64)
            Transform(input + i);
        index = 0;
    }
    std::memcpy(buffer_ + index, input + i, length - i);
}

void MD5::Transform(const unsigned char block[64]) {
    std::uint32_t m[16];
    for (int k = 0; k < 16; ++k) {
        m[k] = static_cast<std::uint32_t>(block[4 * k]) | (static_cast<std::uint32_t>(block[4 * k + 1]) << 8) |
               (static_cast<std::uint32_t>(block[4 * k + 2]) << 16) |
               (static_cast<std::uint32_t>(block[4 * k + 3]) << 24);
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int k = 0; k < 64; ++k) {
        std::uint32_t f;
        int g;
        // Each quarter of the 64 steps has its own mixing function and its own order of reading
        // the message words: step 16 takes word 1, step 32 word 5, step 48 word 0.
        if (k < 16) {
            f = (b & c) | (~b & d);
            g = k;
        } else if (k < 32) {
            f = (b & d) | (c & ~d);
            g = (5 * k + 1) % 16;
        } else if (k < 48) {
            f = b ^ c ^ d;
            g = (3 * k + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * k) % 16;
        }
        // Computed before the four variables rotate, because it needs the old a.
        const std::uint32_t rotated = RotateLeft(a + f + kSines[k] + m[g], kShifts[k]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void MD5::Finalize() {
    unsigned char bits[8];
    // The length must be saved before the padding goes through Update, which would count the
    // padding as well.
    Encode(bits, count_, 2);
    const size_t index = (count_[0] >> 3) & 0x3F;
    // Fills up to 56 bytes of a block, leaving eight for the length. At least one byte is needed
    // for 0x80, so index 55 gives 1 and index 56 gives 64, the most that padding can supply.
    const size_t padLength = index < 56 ? 56 - index : 120 - index;
    unsigned char padding[64] = {0x80};
    Update(padding, padLength);
    // These eight bytes complete the block and trigger the last Transform, so state_ is final when
    // it is encoded.
    Update(bits, 8);
    Encode(digest_, state_, 4);
    finalized_ = true;
}

std::string MD5::ToString() {
    // A second run would hash padding again and change the digest.
    if (!finalized_)
        Finalize();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest_) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0F]);
    }
    return text;
}
