// Icons: LoadIconW reads an icon resource of the program, an icon file (.ico) embedded whole
// under RT_GROUP_ICON with its number (ardenix_embed_resources(... 14 110 app.ico)), and
// decodes its largest image. Only PNG images inside the file are taken (what current icon
// tools write); a file of DIB images only, or a directory that does not fit its bytes, gives
// null. A window holds its icons with WM_SETICON (ICON_BIG, ICON_SMALL) and WM_GETICON
// answers them. Icon handles are never reused.
#pragma once

#include "platform/win32/Resource.h"
#include "platform/win32/WinDef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
BOOL DestroyIcon(HICON icon);

namespace ardenix {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // B, G, R, A per pixel, top row first
};

// The icon of a file's bytes, or null (tests and fuzzing feed it directly).
HICON CreateIconFromFileBytes(const std::uint8_t* bytes, std::size_t size);
// The image of a live icon handle; false for any other handle.
bool GetIconImage(HICON icon, IconImage& image);

}  // namespace ardenix
