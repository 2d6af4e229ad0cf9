// Lets tests compare rectangles with EXPECT_EQ and see them printed as left,top,right,bottom.
#pragma once

#include <ostream>

#include "platform/win32/WinDef.h"

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& rc, std::ostream* out) {
    *out << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
}
