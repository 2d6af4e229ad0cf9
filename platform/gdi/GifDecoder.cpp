#include "platform/gdi/GifDecoder.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace ardenix {

namespace {

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControl = 0xF9;
constexpr int kRestorePrevious = 3;
constexpr int kRestoreBackground = 2;
// A frame whose delay is 0 or 1 hundredths is shown for 100 milliseconds, as browsers do.
constexpr int kShortestDelay = 20;
constexpr int kDefaultDelay = 100;

struct GifShape {
    PictureError error = PictureError::None;
    int width = 0;
    int height = 0;
    int frames = 0;
    // Where a graphic control block's flags ask to restore the previous frame.
    std::vector<std::size_t> restoresPrevious;
};

// Walks the block structure: header, screen descriptor, colour tables, extensions and image
// blocks with their data sub-blocks, up to the trailer (or the end of the data after at least
// one whole image, as decoders accept).
GifShape WalkGif(const std::uint8_t* data, std::size_t size) {
    GifShape shape;
    if (size < 13) {
        shape.error = PictureError::Malformed;
        return shape;
    }
    shape.width = data[6] | (data[7] << 8);
    shape.height = data[8] | (data[9] << 8);
    std::size_t at = 13;
    if (data[10] & 0x80)
        at += 3u * (1u << ((data[10] & 0x07) + 1));
    auto skipSubBlocks = [&]() {
        while (at < size) {
            const std::uint8_t length = data[at++];
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };
    while (true) {
        if (at >= size) {
            if (shape.frames == 0)
                shape.error = PictureError::Malformed;
            return shape;
        }
        const std::uint8_t block = data[at++];
        if (block == kTrailer)
            break;
        if (block == kExtension) {
            // A graphic control block: its size, 4, then its flags (disposal in bits 2 to 4).
            if (at + 2 < size && data[at] == kGraphicControl && data[at + 1] == 4 &&
                ((data[at + 2] >> 2) & 0x07) == kRestorePrevious)
                shape.restoresPrevious.push_back(at + 2);
            if (at >= size || (++at, !skipSubBlocks())) {
                shape.error = PictureError::Malformed;
                return shape;
            }
        } else if (block == kImage) {
            if (at + 10 > size) {
                shape.error = PictureError::Malformed;
                return shape;
            }
            const std::uint8_t flags = data[at + 8];
            at += 9;
            if (flags & 0x80)
                at += 3u * (1u << ((flags & 0x07) + 1));
            // An LZW code size the format allows (2 to 8 bits: a two-colour image says 2): stb's
            // decoder reads outside its tables for a smaller one.
            if (at >= size || data[at] < 2 || data[at] > 8) {
                shape.error = PictureError::Malformed;
                return shape;
            }
            ++at;  // the LZW minimum code size
            if (at > size || !skipSubBlocks()) {
                shape.error = PictureError::Malformed;
                return shape;
            }
            if (++shape.frames > kMaxGifFrames) {
                shape.error = PictureError::TooLarge;
                return shape;
            }
        } else {
            shape.error = PictureError::Malformed;
            return shape;
        }
    }
    if (shape.frames == 0)
        shape.error = PictureError::Malformed;
    return shape;
}

DecodedAnimation AnimationFailure(PictureError error) {
    DecodedAnimation result;
    result.error = error;
    return result;
}

struct GifStbFree {
    void operator()(void* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

bool IsGif(const std::uint8_t* data, std::size_t size) {
    return data != nullptr && size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

DecodedAnimation DecodeGif(const std::uint8_t* data, std::size_t size, PictureAlpha alpha) {
    if (!IsGif(data, size))
        return AnimationFailure(PictureError::UnknownFormat);
    if (size > static_cast<std::size_t>(INT_MAX))
        return AnimationFailure(PictureError::TooLarge);
    const GifShape shape = WalkGif(data, size);
    if (shape.error != PictureError::None)
        return AnimationFailure(shape.error);
    if (shape.width <= 0 || shape.height <= 0)
        return AnimationFailure(PictureError::Malformed);
    const long long pixels = static_cast<long long>(shape.width) * shape.height;
    if (shape.width > kMaxPictureSide || shape.height > kMaxPictureSide || pixels * shape.frames > kMaxPicturePixels)
        return AnimationFailure(PictureError::TooLarge);

    // stb (2.27, Debian 12) restores a previous frame from before its output buffer: such frames
    // are restored to the background, as stb does itself where no previous frame exists.
    std::vector<std::uint8_t> patched;
    if (!shape.restoresPrevious.empty()) {
        patched.assign(data, data + size);
        for (std::size_t flags : shape.restoresPrevious)
            patched[flags] = static_cast<std::uint8_t>((patched[flags] & ~0x1C) | (kRestoreBackground << 2));
        data = patched.data();
    }
    int* delays = nullptr;
    int width = 0, height = 0, frames = 0, channels = 0;
    std::unique_ptr<stbi_uc, GifStbFree> rgba(
        stbi_load_gif_from_memory(data, static_cast<int>(size), &delays, &width, &height, &frames, &channels, 4));
    std::unique_ptr<int, GifStbFree> delayList(delays);
    // stb read the same screen; more frames than were counted is not the file that was checked.
    if (!rgba || width != shape.width || height != shape.height || frames <= 0 || frames > shape.frames)
        return AnimationFailure(PictureError::DecodeFailed);

    DecodedAnimation result;
    result.width = width;
    result.height = height;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (int frame = 0; frame < frames; ++frame) {
        DecodedPicture picture;
        picture.format = PictureFormat::Unknown;
        picture.width = width;
        picture.height = height;
        picture.pixels.resize(count * 4);
        const stbi_uc* source = rgba.get() + count * 4 * static_cast<std::size_t>(frame);
        for (std::size_t i = 0; i < count; ++i) {
            const stbi_uc* src = source + i * 4;
            std::uint8_t* dst = picture.pixels.data() + i * 4;
            const std::uint8_t a = src[3];
            dst[3] = a;
            if (a != 255)
                picture.hasAlpha = true;
            if (a == 255 || alpha == PictureAlpha::Straight) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            } else {
                dst[0] = static_cast<std::uint8_t>(src[2] * a / 255);
                dst[1] = static_cast<std::uint8_t>(src[1] * a / 255);
                dst[2] = static_cast<std::uint8_t>(src[0] * a / 255);
            }
        }
        result.frames.push_back(std::move(picture));
        const int delay = delays != nullptr ? delays[frame] : 0;
        result.delays.push_back(delay < kShortestDelay ? kDefaultDelay : delay);
    }
    return result;
}

}  // namespace ardenix
