/*
 * Checks loading, inspecting and showing mouse cursors. LoadCursorW gives a handle for a system id
 * or a program resource, GetCursorDetails reads back what lies behind that handle, and SetCursor
 * swaps the one shown. Handles are compared directly, since a repeated load has to give the same
 * one.
 */
#include "platform/ui/WinCursor.h"

#include <gtest/gtest.h>

#include "platform/win32/LastError.h"
#include "platform/win32/Module.h"

TEST(WinCursorTest, SystemCursorsAreSharedHandlesWithTheirHotSpots) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(cross, nullptr);
    EXPECT_NE(arrow, cross);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
    ardenix::CursorInfo info;
    ASSERT_TRUE(ardenix::GetCursorDetails(cross, info));
    EXPECT_TRUE(info.system);
    EXPECT_EQ(info.id, 32515);
    EXPECT_EQ(info.hotX, 16);
    // An id that names no system cursor gives null, not a fallback cursor.
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(12345)), nullptr);
}

TEST(WinCursorTest, LoadsACursorResourceOnceAndRefusesBrokenOnes) {
    HINSTANCE program = GetModuleHandleW(nullptr);
    HCURSOR own = LoadCursorW(program, MAKEINTRESOURCEW(7101));
    ASSERT_NE(own, nullptr);
    // The second load must find the first one's handle and not build another cursor.
    EXPECT_EQ(LoadCursorW(program, MAKEINTRESOURCEW(7101)), own);
    ardenix::CursorInfo info;
    ASSERT_TRUE(ardenix::GetCursorDetails(own, info));
    EXPECT_FALSE(info.system);
    EXPECT_EQ(info.width, 32);
    EXPECT_EQ(info.height, 32);
    EXPECT_EQ(info.hotX, 16);
    EXPECT_EQ(info.hotY, 16);

    // Resource 7102 exists but cannot be read as a cursor, which the last error tells; 7199 below
    // is checked for null alone.
    EXPECT_EQ(LoadCursorW(program, MAKEINTRESOURCEW(7102)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(LoadCursorW(program, MAKEINTRESOURCEW(7199)), nullptr);
    // The address of a local variable is no cursor handle, so the lookup must refuse it by value
    // and not read through it.
    EXPECT_FALSE(ardenix::GetCursorDetails(reinterpret_cast<HCURSOR>(&info), info));
}

TEST(WinCursorTest, SetCursorShowsOneAndAnswersThePrevious) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    // Makes the arrow current first, so that the next call has a known previous cursor to answer
    // whatever ran before.
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(cross), arrow);
    EXPECT_EQ(GetCursor(), cross);
    // Null is a valid argument that leaves no cursor shown, and GetCursor then reports null.
    SetCursor(nullptr);
    EXPECT_EQ(GetCursor(), nullptr);
}
