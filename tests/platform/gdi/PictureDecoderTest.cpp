/*
 * Feeds DecodePicture with pictures built in memory and checks the pixels, size and format it
 * returns, or the error it refuses them with. Valid PNG and JPEG data come from the reference
 * libraries, BMP data and bare PNG headers are put together by hand, and broken files are made by
 * patching or cutting those at fixed offsets. The expected error tells how far a file got:
 * UnknownFormat for no accepted signature, Malformed or TooLarge for a header that is turned down,
 * DecodeFailed for a file that passed those checks but could not be decoded.
 */
#include "platform/gdi/PictureDecoder.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

using ardenix::DecodePicture;
using ardenix::PictureAlpha;
using ardenix::PictureError;
using ardenix::PictureFormat;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Valid pictures come from the reference writers: libpng and libjpeg-turbo.

// A width x height RGBA picture: red rises to the right, green down, blue 40, alpha by row.
Bytes RgbaPixels(int width, int height) {
    // Dividing by max(1, size - 1) makes the last column and row reach 255 and keeps a one-pixel
    // side from dividing by zero. With width 5, red runs 0, 63, 127, 191, 255.
    Bytes rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1)),
                                     static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1)), 40,
                                     static_cast<std::uint8_t>(y == 0 ? 255 : 128)});
    return rgba;
}

Bytes WritePng(int width, int height) {
    // libpng's simplified interface wants the structure zeroed and its version set before the
    // first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    Bytes rgba = RgbaPixels(width, height);
    png_alloc_size_t size = 0;
    // The first call has no buffer and only asks for the size needed; the second writes the file
    // and sets size to the bytes used. Either failure returns an empty vector.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        return {};
    Bytes png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr))
        return {};
    png.resize(size);
    return png;
}

// A JPEG of one flat colour, baseline or progressive (scans with Huffman tables between them).
Bytes WriteJpeg(int width, int height, bool progressive, std::uint8_t r = 200, std::uint8_t g = 60,
                std::uint8_t b = 20) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it. The standard one ends the process on a fatal error, so no return codes are
    // checked below.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // With a null buffer libjpeg allocates the output itself. The pointer and size are final only
    // after jpeg_finish_compress, and the caller frees the memory.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; quality and progression then
    // change the defaults and must come after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {r, g, b});
    // The same row is written for each scanline, as the picture has one flat colour.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes jpeg(out, out + outSize);
    std::free(out);
    return jpeg;
}

// A 24-bit bottom-up BMP (BITMAPINFOHEADER), width x height of one colour.
Bytes WriteBmp(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // BMP rows are padded to a multiple of 4 bytes: width 7 needs 21 bytes and takes 24. With
    // height 4 that makes 96 pixel bytes and a file of 150.
    const int stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride * height);
    Bytes bmp;
    // Appends the low n bytes of v, lowest first: 150 in 4 bytes becomes 96 00 00 00 in hex.
    auto le = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bmp.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // The fields follow in file order, and tests patch them by offset: the info header size is at
    // byte 14, the width at 18, the height at 22, and the pixels start at 54.
    bmp.insert(bmp.end(), {'B', 'M'});
    le(54 + pixelBytes, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(static_cast<std::uint32_t>(width), 4);
    le(static_cast<std::uint32_t>(height), 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(pixelBytes, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bmp.insert(bmp.end(), {b, g, r});
        bmp.resize(bmp.size() + static_cast<std::size_t>(stride - width * 3), 0);
    }
    return bmp;
}

// A PNG signature and a sound IHDR chunk declaring the size, and no pixel data.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
    // The chunk is gathered without its length because a PNG checksum covers the type and the data
    // but not the length field.
    Bytes chunk = {'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.push_back(static_cast<std::uint8_t>(v >> shift));
    // Bit depth 8, colour type 6 (RGBA), then the default compression and filter methods and no
    // interlacing. With the two sizes these make the 13 data bytes announced in the length.
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    const uLong crc = crc32(0, chunk.data(), static_cast<uInt>(chunk.size()));
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
    for (std::uint8_t byte : chunk)
        png.push_back(byte);
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<std::uint8_t>(crc >> shift));
    return png;
}

// A DHT segment of one table: class/id byte, the 16 counts and as many code values.
Bytes DhtSegment(std::uint8_t classAndId, const std::vector<int>& counts, int extraBytes = 0) {
    // A segment's length counts its own two bytes but not the marker. For 272 codes it is 2 + 1 +
    // 16 + 272 = 291, stored as 01 23 in hex. A non-zero extraBytes makes the length and the data
    // disagree with the counts: counts {1, 2} with -2 leave one value where three are due.
    int values = 0;
    for (int c : counts)
        values += c;
    const int length = 2 + 1 + 16 + values + extraBytes;
    Bytes dht = {0xFF, 0xC4, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF),
                 classAndId};
    // Code lengths the caller leaves out get a count of 0, so {1} means a single code of length 1.
    for (int i = 0; i < 16; ++i)
        dht.push_back(static_cast<std::uint8_t>(i < static_cast<int>(counts.size()) ? counts[i] : 0));
    for (int i = 0; i < values + extraBytes; ++i)
        dht.push_back(static_cast<std::uint8_t>(i));
    return dht;
}

// Where the last start-of-scan marker begins (in libjpeg's output the bytes FF DA occur only
// as that marker; entropy data stuffs every FF); 0 when there is none.
std::size_t LastScanAt(const Bytes& jpeg) {
    // The search runs backwards with at on the marker's second byte, hence the - 1 in the result.
    for (std::size_t at = jpeg.size() - 1; at > 0; --at)
        if (jpeg[at - 1] == 0xFF && jpeg[at] == 0xDA)
            return at - 1;
    return 0;
}

// The JPEG with a segment put in before its last start-of-scan.
Bytes InsertBeforeLastScan(Bytes jpeg, const Bytes& segment) {
    // The JPEG comes in by value, so the caller's copy stays usable for further cases. In a
    // baseline file the last scan is the only one; in a progressive file the segment lands after
    // earlier scans, which a check stopping at the first scan would miss.
    const std::size_t at = LastScanAt(jpeg);
    if (at == 0)
        return {};
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), segment.begin(), segment.end());
    return jpeg;
}

// The frame header's height and width replaced.
Bytes WithFrameSize(Bytes jpeg, unsigned width, unsigned height) {
    // The search starts after the two-byte SOI and takes the first baseline (C0) or progressive
    // (C2) frame header. Marker, length and precision take 5 bytes, so the height is at + 5 and
    // the width at + 7, both big-endian. Without such a header the result is empty.
    for (std::size_t at = 2; at + 9 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && (jpeg[at + 1] == 0xC0 || jpeg[at + 1] == 0xC2)) {
            jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<std::uint8_t>(height);
            jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    return {};
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace

namespace ardenix {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// PictureError. Failed comparisons then print the error's number.
void PrintTo(PictureError error, std::ostream* out) {
    *out << static_cast<int>(error);
}
}  // namespace ardenix

TEST(PictureDecoderTest, ValidPicturesOfEachFormatDecode) {
    // Different sides, 5 and 3, make swapped width and height show up, and the gradients do the
    // same for misplaced pixels.
    const Bytes png = WritePng(5, 3);
    auto decoded = DecodePicture(png.data(), png.size());
    ASSERT_TRUE(decoded) << static_cast<int>(decoded.error);
    EXPECT_EQ(decoded.format, PictureFormat::Png);
    EXPECT_EQ(decoded.width, 5);
    EXPECT_EQ(decoded.height, 3);
    EXPECT_TRUE(decoded.hasAlpha);
    const Bytes rgba = RgbaPixels(5, 3);
    ASSERT_EQ(decoded.pixels.size(), rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {  // B, G, R, A from R, G, B, A
        EXPECT_EQ((Bytes{decoded.pixels[i], decoded.pixels[i + 1], decoded.pixels[i + 2], decoded.pixels[i + 3]}),
                  (Bytes{rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]}))
            << "pixel " << i / 4;
    }

    struct Case {
        const char* what;
        Bytes bytes;
        PictureFormat format;
        int width, height;
    } cases[] = {
        {"baseline JPEG", WriteJpeg(24, 16, false), PictureFormat::Jpeg, 24, 16},
        {"progressive JPEG", WriteJpeg(40, 24, true), PictureFormat::Jpeg, 40, 24},
        {"BMP", WriteBmp(7, 4, 200, 60, 20), PictureFormat::Bmp, 7, 4},
        {"BMP top-down",
         [] {
             Bytes bmp = WriteBmp(7, 4, 200, 60, 20);
             // The height at byte 22 becomes FC FF FF FF, which is -4 in two's complement. A
             // negative height means the top row is stored first, and the decoder has to report it
             // as 4.
             bmp[22] = 0xFC, bmp[23] = bmp[24] = bmp[25] = 0xFF;  // height -4
             return bmp;
         }(),
         PictureFormat::Bmp, 7, 4},
    };
    for (const auto& c : cases) {
        auto picture = DecodePicture(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(picture) << c.what << ": error " << static_cast<int>(picture.error);
        EXPECT_EQ(picture.format, c.format) << c.what;
        EXPECT_EQ(picture.width, c.width) << c.what;
        EXPECT_EQ(picture.height, c.height) << c.what;
        EXPECT_FALSE(picture.hasAlpha) << c.what;
        // Every pixel close to (200, 60, 20), stored B, G, R, A.
        for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
            // The tolerance of 6 leaves room for JPEG's colour conversion and quantisation; alpha
            // has to be exactly 255 because neither format here carries any.
            ASSERT_NEAR(picture.pixels[i + 0], 20, 6) << c.what << " pixel " << i / 4;
            ASSERT_NEAR(picture.pixels[i + 1], 60, 6) << c.what << " pixel " << i / 4;
            ASSERT_NEAR(picture.pixels[i + 2], 200, 6) << c.what << " pixel " << i / 4;
            ASSERT_EQ(picture.pixels[i + 3], 255) << c.what << " pixel " << i / 4;
        }
    }
}

TEST(PictureDecoderTest, PremultipliedAlphaScalesColoursOfTranslucentPixels) {
    const Bytes png = WritePng(2, 2);
    auto straight = DecodePicture(png.data(), png.size(), PictureAlpha::Straight);
    auto premultiplied = DecodePicture(png.data(), png.size(), PictureAlpha::Premultiplied);
    ASSERT_TRUE(straight);
    ASSERT_TRUE(premultiplied);
    // Row 0 is opaque and unchanged; row 1 has alpha 128.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(premultiplied.pixels[i], straight.pixels[i]);
    // Bytes 8 to 15 are the two pixels of row 1. The product is cut, not rounded: blue 40 becomes
    // 40 * 128 / 255 = 20, and red 255 becomes 128.
    for (std::size_t i = 8; i < 16; i += 4) {
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(premultiplied.pixels[i + k], straight.pixels[i + k] * 128 / 255);
        EXPECT_EQ(premultiplied.pixels[i + 3], 128);
    }
}

TEST(PictureDecoderTest, OnlyPngJpegAndBmpAreAcceptedBySignature) {
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"text", Text("certainly not a picture")},
        // The 16-bit PNM that makes Debian's stb_image read past its buffer.
        {"16-bit PNM", Text(std::string("P5\n1 1\n65535\n", 14))},
        {"8-bit PGM", Text(std::string("P5\n2 2\n255\n\x01\x02\x03\x04", 15))},
        {"GIF", Text(std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13))},
        {"PSD", Text(std::string("8BPS\x00\x01", 6))},
        {"HDR", Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n")},
        {"PIC", Text(std::string("\x53\x80\xF6\x34", 4) + std::string(84, '\0') + "PICT")},
        {"TGA", Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 8, 1, 2, 3, 4}},
        {"PNG signature cut short", Bytes{0x89, 'P', 'N', 'G'}},
        {"JPEG SOI alone", Bytes{0xFF, 0xD8}},
    };
    for (const auto& c : cases) {
        // Formats the decoder doesn't take must fail as unknown, not as malformed, which shows
        // that they were turned down by signature. The same goes for a PNG or JPEG signature with
        // too few bytes.
        EXPECT_EQ(DecodePicture(c.bytes.data(), c.bytes.size()).error, PictureError::UnknownFormat) << c.what;
    }
    // A null pointer is refused even though the size claims 10 bytes.
    EXPECT_EQ(DecodePicture(nullptr, 10).error, PictureError::UnknownFormat);
}

TEST(PictureDecoderTest, JpegWithUnsoundHuffmanTablesIsRefusedBeforeDecoding) {
    const Bytes baseline = WriteJpeg(16, 16, false);
    const Bytes progressive = WriteJpeg(32, 32, true);
    // Sixteen code lengths with 16 codes each.
    const std::vector<int> fullTable(16, 16);  // 256 codes: the most a table holds
    struct Case {
        const char* what;
        Bytes bytes;
        PictureError expected;
    } cases[] = {
        // Counts adding up to 272: Debian's stb_image writes past its 256-entry tables.
        {"272 codes", InsertBeforeLastScan(baseline, DhtSegment(0x10, std::vector<int>(16, 17))),
         PictureError::Malformed},
        {"257 codes", InsertBeforeLastScan(baseline, DhtSegment(0x00, {255, 2})), PictureError::Malformed},
        {"272 codes between progressive scans",
         InsertBeforeLastScan(progressive, DhtSegment(0x11, std::vector<int>(16, 17))), PictureError::Malformed},
        {"table class 2", InsertBeforeLastScan(baseline, DhtSegment(0x20, {1})), PictureError::Malformed},
        {"table id 4", InsertBeforeLastScan(baseline, DhtSegment(0x04, {1})), PictureError::Malformed},
        {"segment shorter than its counts", InsertBeforeLastScan(baseline, DhtSegment(0x00, {1, 2}, -2)),
         PictureError::Malformed},
        {"segment with a partial table after the first", InsertBeforeLastScan(baseline, DhtSegment(0x00, {1}, 5)),
         PictureError::Malformed},
        {"segment running past the file",
         [&] {
             // Everything before the scan is kept and followed by 50 bytes of a table segment that
             // is 181 bytes long with its marker, so the declared length points past the end.
             Bytes cut(baseline.begin(), baseline.begin() + static_cast<std::ptrdiff_t>(LastScanAt(baseline)));
             const Bytes dht = DhtSegment(0x00, std::vector<int>(16, 10));
             cut.insert(cut.end(), dht.begin(), dht.begin() + 50);
             return cut;
         }(),
         PictureError::Malformed},
        // A sound table of 256 codes (longer codes than JPEG allows) is not the overrun.
        {"256 codes", InsertBeforeLastScan(baseline, DhtSegment(0x01, fullTable)), PictureError::DecodeFailed},
    };
    for (const auto& c : cases) {
        // The insert helper returns an empty vector when it finds no scan; this tells a failed
        // setup apart from a wrong answer by the decoder.
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        EXPECT_EQ(DecodePicture(c.bytes.data(), c.bytes.size()).error, c.expected) << c.what;
    }
    // A file of 2 KB or so, as the one that corrupted the heap.
    EXPECT_LT(cases[0].bytes.size(), 4096u);
}

TEST(PictureDecoderTest, SizeLimitsComeFromTheHeaderBeforeAnyPixel) {
    const Bytes jpeg = WriteJpeg(16, 16, false);
    Bytes bmpHuge = WriteBmp(1, 1, 0, 0, 0);
    // The width is little-endian from byte 18, so 00 00 01 00 is 0x10000 = 65536.
    bmpHuge[18] = 0x00, bmpHuge[19] = 0x00, bmpHuge[20] = 0x01;  // width 65536
    Bytes bmpNegativeWidth = WriteBmp(1, 1, 0, 0, 0);
    // Four FF bytes make the width -1. Unlike a negative height, a negative width has no meaning
    // in a BMP and is malformed.
    bmpNegativeWidth[18] = bmpNegativeWidth[19] = bmpNegativeWidth[20] = bmpNegativeWidth[21] = 0xFF;
    Bytes bmpMinHeight = WriteBmp(1, 1, 0, 0, 0);
    // The magnitude of INT_MIN is 2^31, which doesn't fit in an int, so the decoder can't just
    // negate this height. A negative height is legal in itself, and the expected error is
    // therefore TooLarge.
    bmpMinHeight[22] = bmpMinHeight[23] = bmpMinHeight[24] = 0, bmpMinHeight[25] = 0x80;  // INT_MIN
    struct Case {
        const char* what;
        Bytes bytes;
        PictureError expected;
    } cases[] = {
        {"PNG 8193 wide", PngHeader(8193, 1), PictureError::TooLarge},
        {"PNG 8193 tall", PngHeader(1, 8193), PictureError::TooLarge},
        {"PNG of 64 Mpx within the side limit", PngHeader(8192, 8192), PictureError::TooLarge},
        {"PNG 2^31 - 1 a side", PngHeader(0x7FFFFFFF, 0x7FFFFFFF), PictureError::TooLarge},
        {"PNG 0 wide", PngHeader(0, 10), PictureError::Malformed},
        {"JPEG 65535 a side", WithFrameSize(jpeg, 65535, 65535), PictureError::TooLarge},
        {"JPEG 0 tall", WithFrameSize(jpeg, 16, 0), PictureError::Malformed},
        {"BMP 65536 wide", bmpHuge, PictureError::TooLarge},
        {"BMP negative width", bmpNegativeWidth, PictureError::Malformed},
        {"BMP height INT_MIN", bmpMinHeight, PictureError::TooLarge},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        EXPECT_EQ(DecodePicture(c.bytes.data(), c.bytes.size()).error, c.expected) << c.what;
    }
    // The largest picture allowed still reaches the decoder (which finds no pixel data).
    const Bytes largest = PngHeader(8192, 4096);
    EXPECT_EQ(DecodePicture(largest.data(), largest.size()).error, PictureError::DecodeFailed);
}

TEST(PictureDecoderTest, BrokenHeadersAndCutFilesAreErrors) {
    Bytes png = WritePng(4, 4);
    Bytes notIhdr = png;
    // The first chunk's type follows the 8-byte signature and the 4-byte length, at bytes 12 to
    // 15.
    notIhdr[12] = 'C', notIhdr[13] = 'g', notIhdr[14] = 'B', notIhdr[15] = 'I';  // Apple's CgBI chunk first
    Bytes bmpUnknownHeader = WriteBmp(2, 2, 1, 2, 3);
    // The info header size at byte 14 goes from 40 to 41.
    bmpUnknownHeader[14] = 41;
    const Bytes jpeg = WriteJpeg(16, 16, false);
    // An SOI, one well-formed APP0 segment of length 4 and an EOI: the markers can be walked to
    // the end without meeting a frame header.
    Bytes jpegNoFrame = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F', 0xFF, 0xD9};
    struct Case {
        const char* what;
        Bytes bytes;
        PictureError expected;
    } cases[] = {
        {"PNG cut in its header", Bytes(png.begin(), png.begin() + 20), PictureError::Malformed},
        {"PNG without IHDR first", notIhdr, PictureError::Malformed},
        {"PNG cut in its data", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() - 20)),
         PictureError::DecodeFailed},
        {"BMP of an unknown header size", bmpUnknownHeader, PictureError::Malformed},
        {"BMP cut in its header", Bytes{'B', 'M', 0, 0, 0, 0}, PictureError::Malformed},
        {"JPEG without a frame", jpegNoFrame, PictureError::Malformed},
        {"JPEG cut in its headers", Bytes(jpeg.begin(), jpeg.begin() + 30), PictureError::Malformed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodePicture(c.bytes.data(), c.bytes.size()).error, c.expected) << c.what;
    }
}
