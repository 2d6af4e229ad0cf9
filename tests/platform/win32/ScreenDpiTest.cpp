#include "platform/win32/ScreenDpi.h"

#include <gtest/gtest.h>

TEST(ScreenDpi, TestsSetWhatGetDeviceCapsReports) {
    const ardenix::ScreenDpi saved = ardenix::GetScreenDpi();
    ardenix::SetScreenDpi(144, 120);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 144);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 120);
    ardenix::SetScreenSize(1280, 720);
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 1280);
    EXPECT_EQ(GetDeviceCaps(nullptr, VERTRES), 720);
    EXPECT_EQ(GetDeviceCaps(nullptr, 12345), 0);
    ardenix::SetScreenDpi(saved.horizontal, saved.vertical);
    ardenix::SetScreenSize(1920, 1080);
}
