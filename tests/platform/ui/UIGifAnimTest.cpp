/*
 * Plays a tiny GIF built in memory and checks which frame is current and which is painted as the
 * driver's clock moves. Before each test the fixture writes a good and a truncated file into a
 * temporary folder and points the paint manager there. A test then opens a window around one
 * control, advances the clock and asks for the frame.
 */
#include "platform/ui/UIGifAnim.h"

#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A 2 by 1 GIF of two frames shown for 50 and 70 milliseconds.
std::string TwoFrameGif() {
    // The length is passed because the data holds zero bytes; without it the string would end at
    // the first one.
    std::string gif("GIF89a\x02\x00\x01\x00\x80\x00\x00", 13);
    gif += std::string("\xff\xff\xff\x00\x00\x00", 6);  // white, black
    // GIF counts delays in hundredths of a second, low byte first, so 5 means 50 ms and 7 means 70
    // ms. The first zero after the delay is its high byte.
    for (const char delay : {'\x05', '\x07'}) {
        gif += std::string("\x21\xf9\x04\x00", 4) + delay + std::string("\x00\x00\x00", 3);
        gif += std::string("\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10);
        gif += std::string("\x02\x02\x44\x0a\x00", 5);  // LZW: clear, two pixels, end
    }
    gif += '\x3b';
    return gif;
}

class UIGifAnimTest : public testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("ARDENIX_TEST_TMP");
        folder = std::filesystem::path(base ? base : "/tmp") / "UIGifAnimTest";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "spin.gif", std::ios::binary) << TwoFrameGif();
        // Only the signature and the width are there; the data ends before the height.
        std::ofstream(folder / "broken.gif", std::ios::binary) << std::string("GIF89a\x02\x00", 8);
        CPaintManagerUI::SetResourceType(UILIB_FILE);
        CPaintManagerUI::SetResourcePath((folder.wstring() + L"/").c_str());
    }
    void TearDown() override {
        CPaintManagerUI::SetResourcePath(L"");
        std::filesystem::remove_all(folder);
    }
    // The attributes are pasted into the tag as they stand. A second call replaces the previous
    // window, so controls from an earlier call must not be used after it.
    CGifAnimUI* Open(const wchar_t* attributes) {
        window =
            std::make_unique<TestWindow>(std::wstring(LR"(<Window size="100,100"><VerticalLayout><GifAnim name="g" )") +
                                         attributes + L"/></VerticalLayout></Window>");
        // An ASSERT cannot be used in a function that returns a value, so callers check the
        // returned pointer instead.
        EXPECT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 100, 100), nullptr);
        return driver.FindAs<CGifAnimUI>(L"g");
    }
    // Forces a repaint and returns the last image painted, or an empty string if there was none.
    CDuiString PaintedFrame(CGifAnimUI* gif) {
        gif->Invalidate();
        driver.PumpUntilIdle();
        const auto images = driver.PaintedImages(gif);
        return images.empty() ? CDuiString() : images.back();
    }

    std::filesystem::path folder;
    CUITestDriver driver;
    // Declared after the driver, so it is destroyed before it.
    std::unique_ptr<TestWindow> window;
};

TEST_F(UIGifAnimTest, FramesFollowEachOtherWithTheirOwnDelays) {
    CGifAnimUI* gif = Open(LR"(bkimage="spin.gif")");
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->GetFrameCount(), 2);
    EXPECT_TRUE(gif->IsPlaying());
    EXPECT_EQ(PaintedFrame(gif).str(), L"spin.gif#0");
    // One millisecond short of the 50 ms delay, then exactly on it; 69 and 1 do the same for the
    // 70 ms frame.
    driver.AdvanceClock(49);
    EXPECT_EQ(gif->GetCurrentFrame(), 0);
    driver.AdvanceClock(1);
    EXPECT_EQ(gif->GetCurrentFrame(), 1);
    EXPECT_EQ(PaintedFrame(gif).str(), L"spin.gif#1");
    driver.AdvanceClock(69);
    EXPECT_EQ(gif->GetCurrentFrame(), 1);
    driver.AdvanceClock(1);
    EXPECT_EQ(gif->GetCurrentFrame(), 0);

    gif->StopGif();
    driver.AdvanceClock(500);
    EXPECT_EQ(gif->GetCurrentFrame(), 0);
}

TEST_F(UIGifAnimTest, WithoutAutoplayOrAUsableFileNothingRuns) {
    CGifAnimUI* still = Open(LR"(bkimage="spin.gif" autoplay="false")");
    ASSERT_NE(still, nullptr);
    EXPECT_FALSE(still->IsPlaying());
    // A running animation would be 80 ms into its second loop of 120 ms here, on frame 1, so frame
    // 0 shows it stands still.
    driver.AdvanceClock(200);
    EXPECT_EQ(still->GetCurrentFrame(), 0);
    still->PlayGif();
    driver.AdvanceClock(50);
    EXPECT_EQ(still->GetCurrentFrame(), 1);

    for (const wchar_t* attributes : {LR"(bkimage="broken.gif")", LR"(bkimage="missing.gif")", L""}) {
        CGifAnimUI* gif = Open(attributes);
        ASSERT_NE(gif, nullptr);
        EXPECT_EQ(gif->GetFrameCount(), 0);
        EXPECT_FALSE(gif->IsPlaying());
        EXPECT_EQ(PaintedFrame(gif).str(), L"");
    }
}

}  // namespace
