// The one decoder of pictures the program shows (skin images, pictures from the web service).
// Only PNG, JPEG and BMP are accepted, recognised by their signature; the header is read here
// before any decoding, so a picture beyond the size limits or a JPEG with malformed Huffman
// tables never reaches stb_image (whose Debian build overruns its tables on such a JPEG).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ardenix {

// Limits of a picture the program shows: 8192 pixels a side and 32 Mpx in all
// (128 MiB of 32-bit pixels).
constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPicturePixels = 32LL * 1024 * 1024;
// Largest picture file (or picture bytes) read for decoding: a BMP at the limits above.
constexpr std::size_t kMaxPictureFileBytes = 160u * 1024 * 1024;

enum class PictureFormat { Unknown, Png, Jpeg, Bmp };

enum class PictureError {
    None,
    UnknownFormat,  // not PNG, JPEG or BMP by signature
    Malformed,      // a header or a JPEG marker segment that does not hold together
    TooLarge,       // beyond kMaxPictureSide or kMaxPicturePixels
    DecodeFailed,   // stb_image refused the data
};

enum class PictureAlpha { Straight, Premultiplied };

struct DecodedPicture {
    PictureError error = PictureError::None;
    PictureFormat format = PictureFormat::Unknown;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;             // some pixel is not fully opaque
    std::vector<std::uint8_t> pixels;  // B, G, R, A per pixel, top row first (a 32-bit DIB's order)

    explicit operator bool() const { return error == PictureError::None; }
};

// The format by signature alone.
PictureFormat PictureFormatOf(const std::uint8_t* data, std::size_t size);

// Decodes a PNG, JPEG or BMP; on failure the result holds only the error.
DecodedPicture DecodePicture(const std::uint8_t* data, std::size_t size, PictureAlpha alpha = PictureAlpha::Straight);

}  // namespace ardenix
