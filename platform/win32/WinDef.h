// Basic Windows types and constants used across the program's code, declared for Linux.
// Handles are opaque pointers; wide text is wchar_t (32 bits here).
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using WCHAR = wchar_t;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPVOID = void*;
using LPCVOID = const void*;
using COLORREF = DWORD;
using HRESULT = LONG;
using LPBOOL = BOOL*;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef S_OK
#define S_OK (static_cast<HRESULT>(0))
#endif
#ifndef S_FALSE
// Not negative, so SUCCEEDED(S_FALSE) is true; code that must tell it from S_OK has to compare the
// value.
#define S_FALSE (static_cast<HRESULT>(1))
#endif
#ifndef E_FAIL
// The cast to a signed 32-bit value makes this -2147467259, and that sign is what FAILED tests.
#define E_FAIL (static_cast<HRESULT>(0x80004005u))
#endif
#ifndef SUCCEEDED
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#endif
#ifndef MAX_PATH
// Counted in characters, with the ending zero included, as on Windows.
#define MAX_PATH 260
#endif

// Opaque handles: each kind is a distinct pointer type, as on Windows.
#define ARDENIX_DECLARE_HANDLE(name)                                                                                   \
    struct name##__;                                                                                                   \
    using name = name##__*
// The struct behind a handle is declared but not defined here, so a handle can be passed and
// compared but not dereferenced, and an HDC given for an HWND does not compile.
ARDENIX_DECLARE_HANDLE(HWND);
ARDENIX_DECLARE_HANDLE(HDC);
ARDENIX_DECLARE_HANDLE(HGLRC);
ARDENIX_DECLARE_HANDLE(HFONT);
ARDENIX_DECLARE_HANDLE(HBITMAP);
ARDENIX_DECLARE_HANDLE(HINSTANCE);
ARDENIX_DECLARE_HANDLE(HKEY);
ARDENIX_DECLARE_HANDLE(HMENU);
ARDENIX_DECLARE_HANDLE(HICON);
ARDENIX_DECLARE_HANDLE(HCURSOR);
ARDENIX_DECLARE_HANDLE(HMONITOR);
#undef ARDENIX_DECLARE_HANDLE
using HMODULE = HINSTANCE;
using HGDIOBJ = void*;
using HANDLE = void*;
// All bits set, so it differs from nullptr: a null test does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

// By Windows convention right and bottom lie just outside the area, so the width is right - left.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

// A window pixel position, y growing downwards.
struct CPoint : POINT {
    CPoint() = default;
    CPoint(LONG px, LONG py) {
        x = px;
        y = py;
    }
    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
};

// The result is unsigned: a coordinate of -1 packed in 16 bits comes back as 65535 unless the
// caller casts it to a signed 16-bit type.
constexpr WORD LOWORD(DWORD_PTR value) {
    return static_cast<WORD>(value & 0xffff);
}
// Takes bits 16 to 31; the mask drops the upper half of a 64-bit value. 0x00120034 gives 0x0012.
constexpr WORD HIWORD(DWORD_PTR value) {
    return static_cast<WORD>((value >> 16) & 0xffff);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    // Widening to DWORD before the shift keeps it unsigned; a WORD would be promoted to int, where
    // 0x8000 << 16 does not fit.
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    // Red sits in the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211.
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
