/*
 * Turns the bytes of a PNG, JPEG or BMP into 32-bit pixels and turns bad input away before the
 * decoding library sees it. DecodePicture picks the format from the signature, lets SizeOf read
 * the dimensions with that format's own header reader, checks them against the limits and then
 * calls stb_image. The size found here is compared with the one stb_image reports, so the limit
 * check also holds for the pixels that are copied out. No state is kept between calls.
 */
#include "platform/gdi/PictureDecoder.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace ardenix {
namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// JPEG markers the pre-scan looks at.
constexpr std::uint8_t kMarkerSoi = 0xD8;
constexpr std::uint8_t kMarkerEoi = 0xD9;
constexpr std::uint8_t kMarkerSos = 0xDA;
constexpr std::uint8_t kMarkerDht = 0xC4;
constexpr std::uint8_t kMarkerTem = 0x01;
// A Huffman table holds at most 256 codes; stb's tables are that size.
constexpr int kMaxHuffmanCodes = 256;

// BMP info header sizes stb_image reads (core, info, v3, v4, v5).
constexpr std::uint32_t kBmpHeaderSizes[] = {12, 40, 56, 108, 124};

unsigned Be16(const std::uint8_t* p) {
    return (unsigned{p[0]} << 8) | p[1];
}
std::uint32_t Be32(const std::uint8_t* p) {
    // The top byte is widened before the shift by 24; as a plain int, a value of 0x80 or more
    // would reach the sign bit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
unsigned Le16(const std::uint8_t* p) {
    return (unsigned{p[1]} << 8) | p[0];
}
std::uint32_t Le32(const std::uint8_t* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// The size as the header states it, or the reason it could not be read. The sides are 64-bit so
// that a PNG's unsigned 32-bit values reach CheckLimits without turning negative.
struct PictureSize {
    PictureError error = PictureError::None;
    long long width = 0;
    long long height = 0;
};

// The sides are tested before the product, which is therefore at most 8192 * 8192 and cannot
// overflow. 8192 by 4096 is exactly 33,554,432 pixels and passes; 8192 by 4097 is TooLarge
// although both sides are within bounds.
PictureError CheckLimits(long long width, long long height) {
    if (width <= 0 || height <= 0)
        return PictureError::Malformed;
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        return PictureError::TooLarge;
    if (width * height > kMaxPicturePixels)
        return PictureError::TooLarge;
    return PictureError::None;
}

PictureSize PngSize(const std::uint8_t* data, std::size_t size) {
    // The first chunk must be IHDR of 13 bytes: width and height, big-endian.
    if (size < 8 + 8 + 13)
        return {PictureError::Malformed};
    // A chunk is a 4-byte length, a 4-byte type and then its data, so the width is at chunk + 8
    // and the height at chunk + 12.
    const std::uint8_t* chunk = data + 8;
    if (Be32(chunk) != 13 || chunk[4] != 'I' || chunk[5] != 'H' || chunk[6] != 'D' || chunk[7] != 'R')
        return {PictureError::Malformed};
    return {PictureError::None, Be32(chunk + 8), Be32(chunk + 12)};
}

PictureSize BmpSize(const std::uint8_t* data, std::size_t size) {
    if (size < 18 + 4)
        return {PictureError::Malformed};
    const std::uint32_t headerSize = Le32(data + 14);
    bool known = false;
    for (std::uint32_t s : kBmpHeaderSizes)
        known = known || s == headerSize;
    if (!known)
        return {PictureError::Malformed};
    // The 12-byte header stores unsigned 16-bit sides, so 22 bytes of file are enough for it; the
    // larger headers store 32-bit sides and need 26.
    if (headerSize == 12)
        return {PictureError::None, Le16(data + 18), Le16(data + 20)};
    if (size < 18 + 8)
        return {PictureError::Malformed};
    // A negative height means rows top-down; a negative width is no picture at all.
    const auto width = static_cast<std::int32_t>(Le32(data + 18));
    const auto height = static_cast<std::int32_t>(Le32(data + 22));
    // The height is widened before taking its magnitude, because that of -2^31 does not fit in 32
    // bits. A zero or negative width is passed on as it is, and CheckLimits reports it as
    // Malformed.
    return {PictureError::None, width, std::llabs(static_cast<long long>(height))};
}

// One DHT segment: tables of a class/id byte, 16 code counts and the code values, filling
// the segment exactly.
bool HuffmanSegmentSound(const std::uint8_t* segment, std::size_t length) {
    std::size_t at = 0;
    while (at < length) {
        const std::uint8_t classAndId = segment[at];
        if ((classAndId >> 4) > 1 || (classAndId & 0x0F) > 3)
            return false;
        // The loop condition keeps at below length, so the subtraction cannot wrap. 17 is the
        // class/id byte plus the sixteen counts.
        if (length - at < 17)
            return false;
        int codes = 0;
        for (int i = 1; i <= 16; ++i)
            codes += segment[at + i];
        if (codes > kMaxHuffmanCodes)
            return false;
        at += 17;
        if (length - at < static_cast<std::size_t>(codes))
            return false;
        at += static_cast<std::size_t>(codes);
    }
    // Reached when the tables end exactly at length; a leftover fragment fails one of the checks
    // above. An empty segment passes.
    return true;
}

bool IsFrameMarker(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != kMarkerDht && marker != 0xC8 && marker != 0xCC;
}

// Restart markers stand alone without a length field, so the walk must not try to read one after
// them.
bool IsRestartMarker(std::uint8_t marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

// Walks every marker segment, the ones between the scans of a progressive JPEG included:
// each DHT must be sound, and the first frame header gives the size. Bytes between segments
// are skipped one at a time, as stb_image does, so no segment it would read is passed over.
PictureSize JpegSize(const std::uint8_t* data, std::size_t size) {
    // Starts as Malformed, so a file in which no frame header turns up is refused.
    PictureSize found{PictureError::Malformed};
    bool frameSeen = false;
    std::size_t at = 2;
    while (at + 1 < size) {
        // Of a run of 0xFF bytes the last one introduces the marker: FF FF DA is read as marker
        // DA.
        if (data[at] != 0xFF || data[at + 1] == 0xFF) {
            ++at;
            continue;
        }
        const std::uint8_t marker = data[at + 1];
        at += 2;
        if (marker == kMarkerEoi)
            break;
        if (marker == 0x00 || marker == kMarkerTem || marker == kMarkerSoi || IsRestartMarker(marker))
            continue;
        if (at + 2 > size)
            return {PictureError::Malformed};
        const std::size_t length = Be16(data + at);
        // The length counts its own two bytes, hence the minimum of 2. Comparing it with size - at
        // keeps the segment, and the step past it, inside the data.
        if (length < 2 || length > size - at)
            return {PictureError::Malformed};
        const std::uint8_t* segment = data + at + 2;
        const std::size_t segmentLength = length - 2;
        if (marker == kMarkerDht && !HuffmanSegmentSound(segment, segmentLength))
            return {PictureError::Malformed};
        if (IsFrameMarker(marker) && !frameSeen) {
            if (segmentLength < 5)
                return {PictureError::Malformed};
            // The frame header is a precision byte, then the height, then the width. The walk goes
            // on after it, so that Huffman tables further down are checked too.
            found = {PictureError::None, Be16(segment + 3), Be16(segment + 1)};
            frameSeen = true;
        }
        at += length;
        if (marker == kMarkerSos) {
            // Entropy-coded data up to the next marker (0xFF 0x00 is a stuffed byte).
            while (at + 1 < size && !(data[at] == 0xFF && data[at + 1] != 0x00 && !IsRestartMarker(data[at + 1])))
                ++at;
        }
    }
    return found;
}

PictureSize SizeOf(PictureFormat format, const std::uint8_t* data, std::size_t size) {
    switch (format) {
    case PictureFormat::Png:
        return PngSize(data, size);
    case PictureFormat::Jpeg:
        return JpegSize(data, size);
    case PictureFormat::Bmp:
        return BmpSize(data, size);
    case PictureFormat::Unknown:
        break;
    }
    return {PictureError::UnknownFormat};
}

DecodedPicture Failure(PictureError error) {
    DecodedPicture result;
    result.error = error;
    return result;
}

// Pixels allocated by stb_image have to go back through its own free function, on the early return
// after a size mismatch as well.
struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

PictureFormat PictureFormatOf(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr)
        return PictureFormat::Unknown;
    // The size test comes first because the comparison reads all eight signature bytes.
    if (size >= sizeof(kPngSignature) && std::equal(kPngSignature, kPngSignature + sizeof(kPngSignature), data))
        return PictureFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == kMarkerSoi && data[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

DecodedPicture DecodePicture(const std::uint8_t* data, std::size_t size, PictureAlpha alpha) {
    const PictureFormat format = PictureFormatOf(data, size);
    if (format == PictureFormat::Unknown)
        return Failure(PictureError::UnknownFormat);
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<std::size_t>(INT_MAX))
        return Failure(PictureError::TooLarge);
    const PictureSize header = SizeOf(format, data, size);
    if (header.error != PictureError::None)
        return Failure(header.error);
    if (PictureError limits = CheckLimits(header.width, header.height); limits != PictureError::None)
        return Failure(limits);

    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why the loop below can step four
    // bytes per pixel.
    std::unique_ptr<stbi_uc, StbFree> rgba(
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4));
    // stb read the same header; a picture of another size is not the one that was checked.
    if (!rgba || width != header.width || height != header.height)
        return Failure(PictureError::DecodeFailed);

    DecodedPicture result;
    result.format = format;
    result.width = width;
    result.height = height;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    result.pixels.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* src = rgba.get() + i * 4;
        std::uint8_t* dst = result.pixels.data() + i * 4;
        const std::uint8_t a = src[3];
        dst[3] = a;
        if (a != 255)
            result.hasAlpha = true;
        // An opaque pixel is the same in both alpha modes, so it skips the multiplication. Both
        // branches swap red and blue, from stb_image's RGBA to BGRA.
        if (a == 255 || alpha == PictureAlpha::Straight) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        } else {
            // The division rounds down: a channel of 200 at alpha 128 gives 25600 / 255 = 100. The
            // result never exceeds the alpha, as premultiplied pixels require.
            dst[0] = static_cast<std::uint8_t>(src[2] * a / 255);
            dst[1] = static_cast<std::uint8_t>(src[1] * a / 255);
            dst[2] = static_cast<std::uint8_t>(src[0] * a / 255);
        }
    }
    return result;
}

}  // namespace ardenix
