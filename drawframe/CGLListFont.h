#pragma once

#include "platform/win32/WinDef.h"

// A font held as 96 OpenGL display lists for the characters 32 to 127, with its Windows
// font. Needs a current GL context. The font and the lists are owned once: the class
// cannot be copied.
class CGLListFont {
public:
    CGLListFont() = default;
    CGLListFont(const CGLListFont&) = delete;
    CGLListFont& operator=(const CGLListFont&) = delete;
    ~CGLListFont();

    // The list base, 0 when no font could be made.
    unsigned int Create(int unused, int height, HDC dc);
    unsigned int Create(int height, HDC dc);
    // Deletes the Windows font.
    void Release();
    // Deletes the 96 lists.
    void DeleteLists();

    HFONT font = nullptr;
    unsigned int listBase = 0;
};
