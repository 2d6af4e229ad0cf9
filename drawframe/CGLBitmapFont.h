#pragma once

#include "platform/win32/WinDef.h"

// Draws text into the GL scene through a monochrome bitmap rendered by GDI. Holds one
// Windows font, released when replaced, after each print and on destruction; the class
// cannot be copied, so the handle has one owner.
class CGLBitmapFont {
public:
    CGLBitmapFont() = default;
    CGLBitmapFont(const CGLBitmapFont&) = delete;
    CGLBitmapFont& operator=(const CGLBitmapFont&) = delete;
    ~CGLBitmapFont();

    void SetFont(int unused, float height, float weight);
    void SetFont(float height, float weight);
    // Left-aligned at x, centred vertically on y, in the current colour, with the
    // current GL device context. Releases the held font afterwards.
    void PrintText(float x, float y, const wchar_t* text);
    void Release();

    HFONT font = nullptr;
};
