/*
 * Feeds encoded pictures from memory into a window's image store and checks the decoded pixels,
 * the refusal of unsuitable input and the drawing by a picture control. The inputs are built byte
 * by byte, so that each has a known size or a known defect. The control refers to images by name,
 * so one that is added later under that name is picked up at the next paint.
 */
#include "foundation/controls/CPictureUI.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/ui/UITestDriver.h"
#include "tests/foundation/ControlsWindow.h"

namespace {
// A 2 x 1 RGBA PNG written by Python's zlib and struct modules: pixel 0 is (200, 100, 50)
// with alpha 128, pixel 1 is (10, 20, 30) fully opaque.
const unsigned char kTwoPixels[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xF4, 0x22, 0x7F, 0x8A, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x38, 0x91, 0x62, 0xD4, 0xC0, 0x25, 0x22, 0xF7, 0x1F, 0x00, 0x0E, 0x50, 0x03,
    0x1A, 0x95, 0xCF, 0xF2, 0x27, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

std::string TwoPixels() {
    // The length is passed explicitly because the data contains zero bytes, which would end a
    // string built from the pointer alone.
    return std::string(reinterpret_cast<const char*>(kTwoPixels), sizeof(kTwoPixels));
}

// A PNG signature and header claiming a picture of the given size, with no pixel data.
std::string PngHeader(unsigned width, unsigned height) {
    std::string ihdr = "IHDR";
    // PNG stores numbers with the high byte first: 16385 is written as 00 00 40 01.
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr += static_cast<char>((v >> shift) & 0xFF);
    // Bit depth 8 and colour type 6 (RGBA), then three zero bytes for compression, filter and
    // interlace.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    // A PNG chunk checksum covers the chunk type and data but not the length, so it is computed
    // before the length is put in front. With a correct checksum, the claimed size is what the
    // header is judged by.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), static_cast<uInt>(ihdr.size()));
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The length 13 counts the two sizes of 4 bytes each and the 5 bytes after them, without the
    // type.
    png += std::string("\x00\x00\x00\x0D", 4) + ihdr;
    for (int shift = 24; shift >= 0; shift -= 8)
        png += static_cast<char>((crc >> shift) & 0xFF);
    return png;
}

// A JPEG whose one Huffman table counts 272 codes (16 lengths of 17 codes each): Debian's
// stb_image writes the codes past its 256-entry table while reading the header.
std::string JpegWithOverfullHuffmanTable() {
    std::string jpeg("\xFF\xD8\xFF\xC4", 4);
    // The segment length includes its own two bytes, then one table id byte, 16 counts and 272
    // codes: 291, stored as 01 23.
    const int length = 2 + 1 + 16 + 272;
    jpeg += static_cast<char>(length >> 8);
    jpeg += static_cast<char>(length & 0xFF);
    jpeg += '\x10';
    // Sixteen counts of 0x11 (17) give the 272 codes.
    jpeg += std::string(16, '\x11');
    for (int i = 0; i < 272; ++i)
        jpeg += static_cast<char>(i);
    return jpeg + std::string("\xFF\xD9", 2);
}

class PictureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(driver.Open(&window), nullptr);
        manager = window.GetPaintManager();
    }
    CUITestDriver driver;
    // The background names an image that does not exist until a test adds it under "thumb".
    ControlsWindow window{
        LR"(<Window><VerticalLayout><Picture name="pic" bkimage="thumb"/></VerticalLayout></Window>)"};
    CPaintManagerUI* manager = nullptr;
};
}  // namespace

TEST_F(PictureFixture, PixelsArePremultipliedUnlessOpaque) {
    ASSERT_TRUE(CPictureUI::AddImageFromMemory(manager, L"thumb", TwoPixels()));
    const TImageInfo* image = manager->GetImage(L"thumb");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->nX, 2);
    EXPECT_EQ(image->nY, 1);
    EXPECT_TRUE(image->bAlpha);
    const BYTE* px = image->pBits;
    // Bytes are stored as blue, green, red, alpha, and colours are scaled by alpha: 200 * 128 /
    // 255 gives 100 for red, and likewise 50 and 25. The opaque pixel below is just reordered.
    EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{25, 50, 100, 128}));
    EXPECT_EQ((std::vector<int>{px[4], px[5], px[6], px[7]}), (std::vector<int>{30, 20, 10, 255}));
    // The control's background now names an existing image and is drawn.
    manager->Invalidate();
    driver.PumpUntilIdle();
    // Painting happens during the pump, so the list of painted images is read after it.
    EXPECT_EQ(driver.PaintedImages(driver.Find(L"pic")), (std::vector<CDuiString>{L"thumb"}));
}

TEST_F(PictureFixture, BadOrOversizedBytesAreRefusedAndChangeNothing) {
    ASSERT_TRUE(CPictureUI::AddImageFromMemory(manager, L"thumb", TwoPixels()));
    // Comparing this address later shows that the stored image was not even replaced by an equal
    // one.
    const BYTE* before = manager->GetImage(L"thumb")->pBits;
    // "Cut short" keeps the whole header but ends inside the start of the pixel data chunk. In the
    // 8192 by 8192 case each side is within the side limit, so the total of 67108864 pixels is
    // what gets it refused.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", std::string()},
        {"not a picture", std::string("certainly not a PNG file")},
        {"cut short", TwoPixels().substr(0, 40)},
        {"wider than 16384", PngHeader(16385, 1)},
        {"taller than 16384", PngHeader(1, 20000)},
        {"wider than 8192", PngHeader(8193, 1)},
        {"64 Mpx", PngHeader(8192, 8192)},
        {"16-bit PNM", std::string("P5\n1 1\n65535\n\x00\x01", 16)},
        {"GIF", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13)},
        {"JPEG with 272 Huffman codes in a table", JpegWithOverfullHuffmanTable()},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(CPictureUI::AddImageFromMemory(manager, L"thumb", c.bytes)) << c.what;
        EXPECT_EQ(manager->GetImageCount(), 1) << c.what;
        ASSERT_NE(manager->GetImage(L"thumb"), nullptr) << c.what;
        EXPECT_EQ(manager->GetImage(L"thumb")->pBits, before) << c.what;
    }
    EXPECT_FALSE(CPictureUI::AddImageFromMemory(nullptr, L"thumb", TwoPixels()));
}

TEST_F(PictureFixture, SecondPictureOfTheSameNameReplacesTheFirst) {
    BYTE* bits = nullptr;
    // A 5 by 5 image differs in size from the 2 by 1 picture, so the size tells which of them is
    // stored.
    manager->AddImage(L"thumb", CRenderEngine::CreateARGB32Bitmap(nullptr, 5, 5, &bits), 5, 5, false);
    ASSERT_EQ(manager->GetImage(L"thumb")->nX, 5);
    ASSERT_TRUE(CPictureUI::AddImageFromMemory(manager, L"thumb", TwoPixels()));
    EXPECT_EQ(manager->GetImageCount(), 1);
    EXPECT_EQ(manager->GetImage(L"thumb")->nX, 2);
    EXPECT_EQ(manager->GetImage(L"thumb")->nY, 1);
}

// A name that cannot be drawn is cleared while painting, not when it is set, so each check follows
// a pump.
TEST_F(PictureFixture, ForeImageThatCannotBeDrawnIsDropped) {
    auto pic = driver.FindAs<CPictureUI>(L"pic");
    pic->SetForeImage(L"missing.png");
    driver.PumpUntilIdle();
    EXPECT_STREQ(pic->GetForeImage(), L"");
    ASSERT_TRUE(CPictureUI::AddImageFromMemory(manager, L"fore", TwoPixels()));
    // Setting the name through the attribute also shows that the earlier failure does not block a
    // later, valid image.
    pic->SetAttribute(L"foreimage", L"fore");
    driver.PumpUntilIdle();
    EXPECT_STREQ(pic->GetForeImage(), L"fore");
    // Focus changes only set the flag.
    driver.Click(L"pic");
    EXPECT_TRUE(pic->IsFocused());
}
