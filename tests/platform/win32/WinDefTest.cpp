#include "platform/win32/WinDef.h"

#include <gtest/gtest.h>

TEST(WinDef, WordPackingRoundTrips) {
    const LPARAM packed = MAKELPARAM(338, 337);
    EXPECT_EQ(LOWORD(packed), 338);
    EXPECT_EQ(HIWORD(packed), 337);
    EXPECT_EQ(RGB(255, 0, 0), 0x0000ffu);
    EXPECT_EQ(RGB(0, 0, 255), 0xff0000u);
}
