// The frames of an animated GIF (the wait splash's ring). The block structure is walked here
// before any decoding: a file that does not hold together, or whose frames together pass the
// picture limits of PictureDecoder.h, never reaches stb_image.
#pragma once

#include "platform/gdi/PictureDecoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ardenix {

// Most frames of one animation.
constexpr int kMaxGifFrames = 512;

struct DecodedAnimation {
    PictureError error = PictureError::None;
    int width = 0;
    int height = 0;
    std::vector<DecodedPicture> frames;  // each width by height, composed as shown
    std::vector<int> delays;             // milliseconds each frame stays, one per frame

    explicit operator bool() const { return error == PictureError::None; }
};

// True for the "GIF87a" and "GIF89a" signatures.
bool IsGif(const std::uint8_t* data, std::size_t size);

// The frames of a GIF. UnknownFormat for another signature, Malformed for a block structure
// that ends early or has no image, TooLarge beyond kMaxGifFrames or when the frames together
// pass kMaxPicturePixels, DecodeFailed when stb_image refuses the data.
DecodedAnimation DecodeGif(const std::uint8_t* data, std::size_t size, PictureAlpha alpha = PictureAlpha::Straight);

}  // namespace ardenix
