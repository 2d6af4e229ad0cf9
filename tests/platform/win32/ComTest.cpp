/*
 * Draws a thousand GUIDs, checks that they are distinct and that a null target is refused.
 */
#include "platform/win32/Com.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>

TEST(Com, CoCreateGuidMakesDistinctVersionFourGuids) {
    std::set<std::tuple<DWORD, WORD, WORD, ULONGLONG>> seen;
    for (int k = 0; k < 1000; ++k) {
        GUID guid;
        ASSERT_EQ(CoCreateGuid(&guid), S_OK);
        // The top four bits of Data3 hold the version, and 0x80 under the mask marks the standard
        // variant.
        EXPECT_EQ(guid.Data3 >> 12, 4);
        EXPECT_EQ(guid.Data4[0] & 0xC0, 0x80);
        ULONGLONG tail = 0;
        std::memcpy(&tail, guid.Data4, sizeof tail);
        seen.emplace(guid.Data1, guid.Data2, guid.Data3, tail);
    }
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_TRUE(FAILED(CoCreateGuid(nullptr)));
}
