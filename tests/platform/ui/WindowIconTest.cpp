/*
 * Checks decoding an icon file, choosing one of its images and attaching the icon to a window. The
 * first test follows an embedded icon from loading through WM_SETICON and WM_GETICON to its
 * destruction. The second copies the bytes of the same resource, damages one property at a time
 * and expects null whenever no image can be used.
 */
#include "platform/ui/WindowIcon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

namespace {

// Returns a copy, so that the tests can alter the bytes without touching the resource.
std::vector<std::uint8_t> ResourceBytes(WORD number) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(number), RT_GROUP_ICON);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
    return std::vector<std::uint8_t>(bytes, bytes + SizeofResource(nullptr, found));
}

TEST(WindowIconTest, LoadsTheLargestImageOfTheEmbeddedIconAndAWindowKeepsIt) {
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(110));
    ASSERT_NE(icon, nullptr);
    ardenix::IconImage image;
    ASSERT_TRUE(ardenix::GetIconImage(icon, image));
    EXPECT_EQ(image.width, 48);
    EXPECT_EQ(image.height, 48);
    // Four bytes per pixel, the fourth being alpha.
    EXPECT_EQ(image.pixels.size(), 48u * 48u * 4u);
    EXPECT_EQ(image.pixels[3], 0);                        // a rounded corner is transparent
    // Row 24, column 4: (24 * 48 + 4) * 4 + 3 = 4627 is the alpha byte of that pixel.
    EXPECT_EQ(image.pixels[(24 * 48 + 4) * 4 + 3], 255);  // the middle of the left edge is not
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(111)), nullptr);

    CUITestDriver driver;
    TestWindow window(LR"(<Window size="100,80"><VerticalLayout/></Window>)");
    HWND hwnd = driver.Open(&window);
    // A window has no icon until one is set.
    EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);
    window.SetIcon(110);
    HICON big = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
    HICON small = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(big, nullptr);
    // One SetIcon call serves both sizes with the same handle.
    EXPECT_EQ(big, small);
    EXPECT_TRUE(ardenix::GetIconImage(big, image));
    // WM_SETICON answers the icon it replaces.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon))), big);
    EXPECT_TRUE(DestroyIcon(icon));
    // The handle died with the first call, so a second destroy and a lookup both have to fail.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(ardenix::GetIconImage(icon, image));
}

TEST(WindowIconTest, RefusesFilesThatDoNotHoldTogether) {
    const std::vector<std::uint8_t> good = ResourceBytes(110);
    // The header takes 6 bytes and each of the three directory entries 16, so image data has to
    // start beyond byte 54; the edits below rely on this layout.
    ASSERT_GT(good.size(), 6u + 3u * 16u);
    auto changed = [&good](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Gives the three entries the same image offset. It is stored at byte 12 of an entry, lowest
    // byte first, so entry 1 has it at 6 + 16 + 12 = 34, and 0xFFFFFFF0 becomes F0 FF FF FF.
    auto withOffsets = [&good](std::uint32_t offset) {
        std::vector<std::uint8_t> bytes = good;
        for (std::size_t entry = 0; entry < 3; ++entry)
            for (int i = 0; i < 4; ++i)
                bytes[6 + entry * 16 + 12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(offset >> (8 * i));
        return bytes;
    };
    // Byte 2 holds the file type and byte 4 the image count; a count of 200 calls for a directory
    // of 6 + 200 * 16 = 3206 bytes. An offset close to the 32-bit limit wraps when a size is
    // added, so a bounds check on the sum must not be fooled. Offset 0 points back at the header,
    // where no PNG begins.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"cursor type", changed(2, 2)},
        {"no images", changed(4, 0)},
        {"directory past the end", changed(4, 200)},
        {"directory only", std::vector<std::uint8_t>(good.begin(), good.begin() + 6 + 3 * 16)},
        {"images past the end", withOffsets(static_cast<std::uint32_t>(good.size()))},
        {"offsets wrapping", withOffsets(0xFFFFFFF0u)},
        {"images that are not PNG", withOffsets(0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ardenix::CreateIconFromFileBytes(c.bytes.data(), c.bytes.size()), nullptr) << c.name;
    }
    HICON cut = ardenix::CreateIconFromFileBytes(good.data(), good.size() - 1);  // the 48 image is cut
    ardenix::IconImage image;
    ASSERT_TRUE(ardenix::GetIconImage(cut, image));
    // One unusable image does not spoil the file: the next largest is taken, and null is left for
    // files with none to offer.
    EXPECT_EQ(image.width, 32);
}

}  // namespace
