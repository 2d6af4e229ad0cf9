/*
 * Runs DecodeGif over a GIF read from the skin folder and over variants cut and patched from a
 * 35-byte one-pixel GIF held in memory. Good input must give a true result with the expected
 * frames and delays, bad input the expected PictureError and no frames. The variants rely on byte
 * offsets in the small GIF: header and colour table fill bytes 0 to 18, the image block bytes 19
 * to 33, and the trailer is byte 34. A change to that constant therefore means going through each
 * offset again.
 */
#include "platform/gdi/GifDecoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using ardenix::DecodeGif;
using ardenix::PictureError;

std::string ReadSkinFile(const char* name) {
    const std::wstring folder = ARDENIX_SKIN_DIR;
    // The wide path is narrowed one character at a time, which keeps ASCII paths intact. A file
    // that can't be opened gives an empty string, so the caller has to check for that.
    std::ifstream in(std::string(folder.begin(), folder.end()) + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::uint8_t* GifBytes(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// The smallest GIF: one white pixel.
const std::string kOnePixel("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                            "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
                            35);

TEST(GifDecoderTest, TheSplashRingDecodesIntoItsTwelveFrames) {
    const std::string ring = ReadSkinFile("common/loading.gif");  // written by Pillow
    ASSERT_FALSE(ring.empty());
    const ardenix::DecodedAnimation gif = DecodeGif(GifBytes(ring), ring.size());
    ASSERT_TRUE(gif) << static_cast<int>(gif.error);
    EXPECT_EQ(gif.width, 120);
    EXPECT_EQ(gif.height, 120);
    ASSERT_EQ(gif.frames.size(), 12u);
    ASSERT_EQ(gif.delays.size(), 12u);
    for (int delay : gif.delays) {
        EXPECT_EQ(delay, 80);
    }
    EXPECT_NE(gif.frames[0].pixels, gif.frames[3].pixels);
    // The ring's centre is white in every frame (B, G, R, A).
    const size_t centre = (60 * 120 + 60) * 4;
    // Row 60, column 60 is pixel 60 * 120 + 60 = 7260, so centre is byte 29040; + 2 is its red and
    // + 3 its alpha.
    EXPECT_EQ(gif.frames[5].pixels[centre + 2], 255);
    EXPECT_EQ(gif.frames[5].pixels[centre + 3], 255);
}

TEST(GifDecoderTest, OnePixelAndAShortDelay) {
    const ardenix::DecodedAnimation gif = DecodeGif(GifBytes(kOnePixel), kOnePixel.size());
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0].pixels, (std::vector<std::uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(gif.delays[0], 100);  // no delay given: shown for 100 milliseconds
}

TEST(GifDecoderTest, FramesThatRestoreThePreviousOneAreRestoredToTheBackground) {
    // Three one-pixel frames, each asking to restore the previous frame when it goes (stb read
    // that frame from before its buffer).
    std::string gif = kOnePixel.substr(0, 19);
    // Each round adds a graphic control extension and the 15-byte image block. Bits 2 to 4 of its
    // packed byte 0x0c hold 3, the disposal method "restore to previous". The length 8 is spelled
    // out because the literal contains zero bytes.
    for (int i = 0; i < 3; ++i)
        gif += std::string("\x21\xf9\x04\x0c\x05\x00\x00\x00", 8) + kOnePixel.substr(19, 15);
    gif += "\x3b";
    const ardenix::DecodedAnimation decoded = DecodeGif(GifBytes(gif), gif.size());
    ASSERT_TRUE(decoded) << static_cast<int>(decoded.error);
    ASSERT_EQ(decoded.frames.size(), 3u);
    for (const ardenix::DecodedPicture& frame : decoded.frames)
        EXPECT_EQ(frame.pixels, (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

TEST(GifDecoderTest, BrokenOrOversizedFilesAreRefusedBeforeDecoding) {
    std::string noImage = kOnePixel.substr(0, 19) + "\x3b";
    // Thirty bytes end right after the LZW code size at byte 29, so the image has no data blocks.
    std::string cut = kOnePixel.substr(0, 30);
    std::string huge = kOnePixel;
    // Bytes 6 to 9 are the canvas width and height, little-endian, so both become 65535 while the
    // image block still says 1 x 1.
    huge[6] = huge[7] = huge[8] = huge[9] = '\xff';
    std::string wrongBlock = kOnePixel;
    wrongBlock[19] = '\x55';
    std::string manyFrames = kOnePixel.substr(0, 19);
    // The <= adds one frame more than the limit allows.
    for (int i = 0; i <= ardenix::kMaxGifFrames; ++i) {
        manyFrames += kOnePixel.substr(19, 15);
    }
    manyFrames += "\x3b";
    // An LZW code size under 2 (the fuzzer's find: stb read outside its tables for it).
    std::string codeSizeZero = kOnePixel, codeSizeOne = kOnePixel;
    codeSizeZero[29] = '\x00';
    codeSizeOne[29] = '\x01';
    const std::string png("\x89PNG\r\n\x1a\n", 8);
    struct Case {
        const char* what;
        std::string bytes;
        PictureError error;
    };
    for (const Case& c :
         {Case{"a PNG", png, PictureError::UnknownFormat}, Case{"empty", "", PictureError::UnknownFormat},
          Case{"header only", kOnePixel.substr(0, 10), PictureError::Malformed},
          Case{"no image", noImage, PictureError::Malformed}, Case{"cut in the image", cut, PictureError::Malformed},
          Case{"unknown block", wrongBlock, PictureError::Malformed},
          Case{"LZW code size 0", codeSizeZero, PictureError::Malformed},
          Case{"LZW code size 1", codeSizeOne, PictureError::Malformed},
          Case{"65535 square", huge, PictureError::TooLarge},
          Case{"too many frames", manyFrames, PictureError::TooLarge}}) {
        const ardenix::DecodedAnimation gif = DecodeGif(GifBytes(c.bytes), c.bytes.size());
        EXPECT_EQ(gif.error, c.error) << c.what;
        EXPECT_TRUE(gif.frames.empty()) << c.what;
    }
    // Without the trailer a whole image still counts, as decoders accept it.
    const std::string noTrailer = kOnePixel.substr(0, kOnePixel.size() - 1);
    EXPECT_TRUE(DecodeGif(GifBytes(noTrailer), noTrailer.size()));
}

}  // namespace
