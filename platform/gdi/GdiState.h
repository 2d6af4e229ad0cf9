// Internal to the GDI and WGL layer: the objects behind the handles.
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WinGdi.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct FT_FaceRec_;

namespace gdi {

struct FontObject : GdiObject {
    FT_FaceRec_* face = nullptr;      // owned
    FT_FaceRec_* fallback = nullptr;  // owned, same em size; draws what face lacks; may be null
    int emPixels = 16;                // pixel size of the em square
    int weight = FW_NORMAL;
    bool antialiased = true;
    int ascent = 0;   // pixels above the baseline
    int descent = 0;  // pixels below it
    ~FontObject() override;
    DWORD ObjectType() const override { return OBJ_FONT; }
};

struct BitmapObject : GdiObject {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    std::vector<std::uint32_t> pixels;  // COLORREF per pixel, top row first
    DWORD ObjectType() const override { return OBJ_BITMAP; }
};

struct SurfaceWindow;

struct DeviceContext : GdiObject {
    DWORD ObjectType() const override { return window ? OBJ_DC : OBJ_MEMDC; }
    SurfaceWindow* window = nullptr;  // null for a memory DC
    HFONT font = nullptr;             // null: the default font
    HBITMAP bitmap = nullptr;
    COLORREF textColour = 0;
    COLORREF backColour = 0xFFFFFF;
    int backMode = OPAQUE;
};

struct SurfaceWindow {
    int width = 0;
    int height = 0;
    int pixelFormat = 0;
    std::vector<std::uint8_t> renderPixels;  // what GL draws into, bottom row first
    int renderWidth = 0;
    int renderHeight = 0;
    std::vector<std::uint8_t> shownPixels;  // after SwapBuffers, bottom row first
    int shownWidth = 0;
    int shownHeight = 0;
    HDC dc = nullptr;  // the window's own device context, removed with the window
};

SurfaceWindow* FindWindow(HWND window);
// The device context (of a window or memory) behind a handle; null, with ERROR_INVALID_HANDLE,
// for any other handle.
DeviceContext* FindDC(HDC dc);
SurfaceWindow* WindowOfDC(HDC dc);
// The font a DC draws with: its selected font, or the default font when it has none
// or the selected one was deleted.
FontObject* FontOfDC(DeviceContext* dc);

// A monochrome glyph image: one byte per pixel (0 or 255), top row first.
struct GlyphImage {
    int width = 0;
    int height = 0;
    int left = 0;  // pixels from the pen to the image's left edge
    int top = 0;   // pixels from the baseline up to the image's top row
    int advance = 0;
    std::vector<std::uint8_t> coverage;
};
bool RenderGlyph(FontObject* font, std::uint32_t character, GlyphImage& out);

}  // namespace gdi
