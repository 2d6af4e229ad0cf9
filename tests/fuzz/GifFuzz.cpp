// GIF bytes decoded into frames, as the animated picture control loads its image.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/GifDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ardenix::DecodedAnimation gif = ardenix::DecodeGif(data, size, ardenix::PictureAlpha::Premultiplied);
    if (gif) {
        const size_t bytes = static_cast<size_t>(gif.width) * static_cast<size_t>(gif.height) * 4;
        for (const ardenix::DecodedPicture& frame : gif.frames) {
            if (frame.pixels.size() != bytes)
                __builtin_trap();
        }
        if (gif.delays.size() != gif.frames.size())
            __builtin_trap();
    }
    return 0;
}
