/*
 * Implements a part of Windows GDI in memory: window surfaces, device contexts, fonts, bitmaps,
 * text and glyph outlines, with FreeType supplying the glyphs. Windows are kept in a table here;
 * contexts, fonts and bitmaps are registered as objects and named by handles that are looked up
 * again on use. MakeFont opens and sizes the faces, LoadGlyph chooses between main and fallback,
 * and measuring, drawing and outline calls all get their glyphs through it. The font files are
 * read once, on first need, and stay in memory because open faces read from them.
 */
#include "platform/gdi/WinGdi.h"

#include "platform/gdi/FontFace.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/WindowSurface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// The one CJK-capable font Debian ships for us (fonts-wqy-microhei); every face name
// the program asks for is drawn with it.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// What it lacks (symbols such as "❐") comes from DejaVu (fonts-dejavu-core), as the
// Windows font linking takes it from another font: one file per face of the collection.
constexpr const char* kFallbackFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                              "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};
// Has to match the number of entries in kFallbackFontFiles, which LoadFontBytes indexes up to this
// count.
constexpr int kFaceCount = 2;

struct FaceMapping {
    const wchar_t* faceName;
    int faceIndex;  // inside the collection: 0 proportional, 1 monospaced
};
const FaceMapping kFaceMappings[] = {
    {L"微软雅黑", 0}, {L"Microsoft YaHei", 0}, {L"宋体", 0},  {L"SimSun", 0}, {L"新宋体", 1},   {L"NSimSun", 1},
    {L"黑体", 0},     {L"SimHei", 0},          {L"Arial", 0}, {L"Tahoma", 0}, {L"Segoe UI", 0}, {L"Courier New", 1},
    {L"Consolas", 1},
};

// The comparison is exact, case included. A null name gives the main face, just as an unlisted one
// does.
int FaceIndexFor(LPCWSTR faceName) {
    if (faceName) {
        std::wstring name(faceName);
        for (const auto& mapping : kFaceMappings) {
            if (name == mapping.faceName)
                return mapping.faceIndex;
        }
    }
    return 0;  // the font mapper substitutes the main face for unknown names
}

// The byte vectors must not change while a face is open, since FreeType reads from them in place.
// Members are destroyed in reverse order, so defaultFont closes its faces before the bytes they
// point into are freed.
struct GdiGlobals {
    FT_Library library = nullptr;
    std::vector<unsigned char> fontBytes;  // the font file, read once; faces point into it
    bool fontLoaded = false;
    std::vector<unsigned char> fallbackBytes[kFaceCount];  // empty when the file is missing
    FT_Face coverage[2][kFaceCount] = {};                  // per source: faces that answer which glyphs a file has
    std::unordered_map<HWND, std::unique_ptr<gdi::SurfaceWindow>> windows;
    std::unique_ptr<gdi::FontObject> defaultFont;
};

GdiGlobals& G() {
    static GdiGlobals globals;  // guarded by gdi::Mutex()
    return globals;
}

bool LoadFontBytes() {
    auto& g = G();
    if (g.fontLoaded)
        return !g.fontBytes.empty();
    // Set before the work, so loading is tried once: after a failure fontBytes stays empty and
    // later calls return false without touching the disk again. A missing fallback file does not
    // count as failure.
    g.fontLoaded = true;
    if (FT_Init_FreeType(&g.library) != 0) {
        g.library = nullptr;
        return false;
    }
    auto read = [](const char* path, std::vector<unsigned char>& bytes) {
        std::ifstream in(path, std::ios::binary);
        if (in)
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    read(kFontFile, g.fontBytes);
    for (int i = 0; i < kFaceCount; ++i)
        read(kFallbackFontFiles[i], g.fallbackBytes[i]);
    return !g.fontBytes.empty();
}

int ClampedFaceIndex(int faceIndex) {
    return std::clamp(faceIndex, 0, kFaceCount - 1);
}

// Under gdi::Mutex(), after LoadFontBytes. Null when the file is missing or unreadable.
FT_Face NewFace(ardenix::FontSource source, int faceIndex) {
    // Success opens a new face each time, and whoever receives it has to close it with
    // FT_Done_Face.
    auto& g = G();
    const auto& bytes =
        source == ardenix::FontSource::Main ? g.fontBytes : g.fallbackBytes[ClampedFaceIndex(faceIndex)];
    if (bytes.empty())
        return nullptr;
    FT_Face face = nullptr;
    // The main file is a collection, so the index selects a face inside it. For the fallback the
    // index has already selected the file, and the face wanted is the first in it.
    const FT_Long index = source == ardenix::FontSource::Main ? faceIndex : 0;
    if (FT_New_Memory_Face(g.library, bytes.data(), static_cast<FT_Long>(bytes.size()), index, &face) != 0)
        return nullptr;
    return face;
}

// Under gdi::Mutex(), after LoadFontBytes.
bool FontHas(ardenix::FontSource source, int faceIndex, std::uint32_t character) {
    // Taken by reference so that a face opened below stays in the table for later questions. If
    // opening fails the entry stays null and the character counts as missing.
    FT_Face& face = G().coverage[source == ardenix::FontSource::Main ? 0 : 1][ClampedFaceIndex(faceIndex)];
    if (face == nullptr)
        face = NewFace(source, ClampedFaceIndex(faceIndex));
    return face != nullptr && FT_Get_Char_Index(face, character) != 0;
}

// A face sized so that |height| is the em height (negative height, "character height")
// or the cell height ascent + descent (positive height), as GDI reads CreateFont's height.
std::unique_ptr<gdi::FontObject> MakeFont(int height, int weight, int faceIndex, bool antialiased) {
    if (!LoadFontBytes())
        return nullptr;
    FT_Face face = NewFace(ardenix::FontSource::Main, faceIndex);
    if (face == nullptr)
        return nullptr;
    auto font = std::make_unique<gdi::FontObject>();
    // From here on the FontObject owns the faces and its destructor closes them. The fallback may
    // be null, which LoadGlyph allows for.
    font->face = face;
    font->fallback = NewFace(ardenix::FontSource::Fallback, faceIndex);
    font->weight = weight;
    font->antialiased = antialiased;
    // A face that states no em size is treated as having 1000 units, so the divisions below cannot
    // be by zero.
    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000.0;
    const double cellUnits = static_cast<double>(face->ascender - face->descender);
    int em = 16;
    if (height < 0) {
        em = -height;
    } else if (height > 0) {
        // A positive height covers ascent plus descent, so it is scaled down to the em: with 1000
        // units per em and a cell of 1250, height 20 gives 20 * 1000 / 1250 = 16. Height -20 gives
        // an em of 20 directly, and height 0 keeps the 16 set above.
        em = std::max(1, static_cast<int>(std::lround(height * unitsPerEm / (cellUnits > 0 ? cellUnits : unitsPerEm))));
    }
    font->emPixels = em;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
    // The fallback gets the same em, so that a linked glyph matches its neighbours in size.
    if (font->fallback)
        FT_Set_Pixel_Sizes(font->fallback, 0, static_cast<FT_UInt>(em));
    // Both values come from the main face alone, so line height and baseline do not depend on
    // which characters are drawn. The descender is negative below the baseline, hence the sign
    // change: -250 of 1000 units at em 16 gives a descent of 4.
    font->ascent = static_cast<int>(std::lround(face->ascender * em / unitsPerEm));
    font->descent = static_cast<int>(std::lround(-face->descender * em / unitsPerEm));
    return font;
}

// The glyph of a character, from the fallback face when the main face lacks it and the
// fallback has it (else the main face's missing-glyph box); null when it cannot be loaded.
FT_GlyphSlot LoadGlyph(gdi::FontObject* font, std::uint32_t character, FT_Int32 flags) {
    FT_Face face = font->face;
    // FreeType answers 0 for a character the face lacks, and glyph 0 is the missing-glyph box that
    // is drawn if the fallback has no match either.
    FT_UInt index = FT_Get_Char_Index(face, character);
    if (index == 0 && font->fallback != nullptr) {
        if (FT_UInt linked = FT_Get_Char_Index(font->fallback, character); linked != 0) {
            face = font->fallback;
            index = linked;
        }
    }
    // Embedded bitmaps are excluded because emboldening and GetGlyphOutlineW work on outlines.
    if (FT_Load_Glyph(face, index, flags | FT_LOAD_NO_BITMAP) != 0)
        return nullptr;
    // Bold is made by thickening the regular outline, which also widens the advance. Measuring
    // therefore has to load glyphs through this function as well, or widths would disagree with
    // the drawn text.
    if (font->weight >= FW_SEMIBOLD && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_GlyphSlot_Embolden(face->glyph);
    }
    // The slot belongs to the face and is overwritten by the next load from it, so callers take
    // what they need before loading another glyph.
    return face->glyph;
}

int GlyphAdvance(gdi::FontObject* font, std::uint32_t character) {
    FT_GlyphSlot slot = LoadGlyph(font, character, FT_LOAD_DEFAULT);
    if (slot == nullptr)
        return 0;
    // Advances are in 1/64 pixel, and adding 32 rounds to the nearest whole pixel: 600 becomes 632
    // >> 6 = 9.
    return static_cast<int>((slot->advance.x + 32) >> 6);
}

// Brightness from 0 to 255, with red in the low byte of the COLORREF. The weights add up to 100,
// so white gives 25500 / 100 = 255. Callers take 128 and above as white.
std::uint8_t Luminance(COLORREF c) {
    const unsigned r = c & 0xFF, gr = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return static_cast<std::uint8_t>((r * 30 + gr * 59 + b * 11) / 100);
}

COLORREF Blend(COLORREF back, COLORREF fore, unsigned alpha) {
    auto mix = [&](int shift) {
        const unsigned a = (back >> shift) & 0xFF, b = (fore >> shift) & 0xFF;
        // Adding 127 rounds to the nearest value: 0 blended with 255 at alpha 128 gives 32767 /
        // 255 = 128. A channel stays within 0 to 255, so the three shifted results can be joined
        // with OR.
        return ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
    };
    return mix(0) | mix(8) | mix(16);
}

}  // namespace

namespace gdi {

FontObject::~FontObject() {
    if (face)
        FT_Done_Face(face);
    if (fallback)
        FT_Done_Face(fallback);
}

// The caller holds gdi::Mutex(), and the pointer is good until the window is destroyed.
SurfaceWindow* FindWindow(HWND window) {
    auto& g = G();
    auto it = g.windows.find(window);
    return it == g.windows.end() ? nullptr : it->second.get();
}

DeviceContext* FindDC(HDC dc) {
    return Checked<DeviceContext>(dc);
}

// Null for a memory DC as well as for an unknown handle, which is how the WGL calls turn both
// away.
SurfaceWindow* WindowOfDC(HDC dc) {
    DeviceContext* context = FindDC(dc);
    return context ? context->window : nullptr;
}

// A null DC also yields the default font, so callers test their context separately instead of
// relying on a null font.
FontObject* FontOfDC(DeviceContext* dc) {
    if (dc) {
        if (FontObject* font = Find<FontObject>(dc->font))
            return font;
    }
    auto& g = G();
    // Created on first use and owned by the globals. It is not registered as an object, so it has
    // no handle that DeleteObject could be given.
    if (!g.defaultFont)
        g.defaultFont = MakeFont(-16, FW_NORMAL, 0, true);
    return g.defaultFont.get();
}

bool RenderGlyph(FontObject* font, std::uint32_t character, GlyphImage& out) {
    // Cleared first, so a failure leaves an empty image instead of the previous glyph.
    out = GlyphImage{};
    FT_GlyphSlot slot = font ? LoadGlyph(font, character, FT_LOAD_DEFAULT) : nullptr;
    if (slot == nullptr)
        return false;
    // Turns the outline in the slot into a bitmap with one coverage byte per pixel, from 0 outside
    // to 255 fully inside.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    // left runs from the pen to the bitmap's first column, top from the baseline up to its first
    // row.
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int row = 0; row < out.height; ++row) {
        // The pitch is the distance in bytes between rows and may be more than the width, so
        // pixels are copied row by row into a buffer without padding.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (int col = 0; col < out.width; ++col) {
            out.coverage[static_cast<std::size_t>(row) * out.width + col] = src[col];
        }
    }
    return true;
}

}  // namespace gdi

// ---- windows ----

namespace {
// Under gdi::Mutex().
std::unique_ptr<gdi::SurfaceWindow> MakeSurface(int width, int height) {
    // Gives the surface the one DC it keeps for life. The DC points back at the surface, which
    // stays valid when the unique_ptr later moves into the table because the object itself does
    // not move. Negative sizes become 0.
    auto window = std::make_unique<gdi::SurfaceWindow>();
    window->width = std::max(0, width);
    window->height = std::max(0, height);
    auto dc = std::make_unique<gdi::DeviceContext>();
    dc->window = window.get();
    window->dc = static_cast<HDC>(gdi::AddObject(std::move(dc)));
    return window;
}
}  // namespace

HWND CreateSurfaceWindow(int width, int height) {
    std::lock_guard lock(gdi::Mutex());
    auto window = MakeSurface(width, height);
    HWND handle = reinterpret_cast<HWND>(window.get());
    G().windows.emplace(handle, std::move(window));
    return handle;
}

bool AttachWindowSurface(HWND window, int width, int height) {
    std::lock_guard lock(gdi::Mutex());
    // For a window handle that comes from the caller. One that already has a surface is refused,
    // so its pixels and DC are not replaced.
    if (!window || G().windows.count(window))
        return false;
    G().windows.emplace(window, MakeSurface(width, height));
    return true;
}

void DestroySurfaceWindow(HWND window) {
    std::lock_guard lock(gdi::Mutex());
    // The DC is removed first, as it points into the surface that the next step frees. An unknown
    // handle changes nothing.
    if (auto* surface = gdi::FindWindow(window))
        gdi::RemoveObject(surface->dc);
    G().windows.erase(window);
}

void SetSurfaceWindowSize(HWND window, int width, int height) {
    std::lock_guard lock(gdi::Mutex());
    // Changes the nominal size alone. The drawing buffer follows at the next wglMakeCurrent and
    // the shown image at the SwapBuffers after that.
    if (auto* surface = gdi::FindWindow(window)) {
        surface->width = std::max(0, width);
        surface->height = std::max(0, height);
    }
}

bool ReadWindowPixels(HWND window, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    std::lock_guard lock(gdi::Mutex());
    auto* surface = gdi::FindWindow(window);
    if (!surface)
        return false;
    // The size is that of the last swapped image, which can differ from the window's present size.
    width = surface->shownWidth;
    height = surface->shownHeight;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    rgba.resize(rowBytes * height);
    for (int row = 0; row < height; ++row) {
        // OpenGL stores the bottom row first, so rows are reversed to put the top row first: with
        // height 3, row 0 is taken from row 2.
        std::memcpy(rgba.data() + row * rowBytes, surface->shownPixels.data() + (height - 1 - row) * rowBytes,
                    rowBytes);
    }
    return true;
}

BOOL GetSurfaceWindowRect(HWND window, RECT* rect) {
    std::lock_guard lock(gdi::Mutex());
    auto* surface = gdi::FindWindow(window);
    if (!surface || !rect)
        return FALSE;
    *rect = RECT{0, 0, surface->width, surface->height};
    return TRUE;
}

BOOL IsSurfaceWindow(HWND window) {
    std::lock_guard lock(gdi::Mutex());
    return gdi::FindWindow(window) != nullptr;
}

// ---- device contexts ----

HDC GetDC(HWND window) {
    // Repeated calls return the same DC, so colours, font and modes set on it persist between
    // them.
    std::lock_guard lock(gdi::Mutex());
    auto* surface = gdi::FindWindow(window);
    return surface ? surface->dc : nullptr;
}

// Frees nothing, because the DC lives as long as its window; the result tells whether the DC
// really is that window's.
int ReleaseDC(HWND window, HDC dc) {
    std::lock_guard lock(gdi::Mutex());
    auto* surface = gdi::FindWindow(window);
    return surface && surface->dc == dc ? 1 : 0;
}

HWND WindowFromDC(HDC dc) {
    std::lock_guard lock(gdi::Mutex());
    gdi::DeviceContext* context = gdi::FindDC(dc);
    return context ? reinterpret_cast<HWND>(context->window) : nullptr;
}

HDC CreateCompatibleDC(HDC) {
    // The DC passed in has no influence. The new one gets no window, which lets SelectObject put a
    // bitmap into it, and it lasts until DeleteDC.
    return static_cast<HDC>(gdi::AddObject(std::make_unique<gdi::DeviceContext>()));
}

BOOL DeleteDC(HDC dc) {
    std::lock_guard lock(gdi::Mutex());
    gdi::DeviceContext* context = gdi::FindDC(dc);
    if (!context)
        return FALSE;
    if (context->window) {  // a window's own DC goes with the window
        gdi::ReportInvalidHandle();
        return FALSE;
    }
    return gdi::RemoveObject(dc) ? TRUE : FALSE;
}

// ---- faces for other renderers ----

int ardenix::FontFaceIndex(LPCWSTR faceName) {
    return FaceIndexFor(faceName);
}

FT_FaceRec_* ardenix::OpenFontFace(int faceIndex, FontSource source) {
    std::lock_guard lock(gdi::Mutex());
    // The caller owns the returned face and has to set a pixel size itself, as none is set here.
    if (!LoadFontBytes())
        return nullptr;
    return NewFace(source, faceIndex);
}

std::vector<ardenix::FontRun> ardenix::SplitFontRuns(int faceIndex, const std::wstring& text) {
    std::vector<FontRun> runs;
    std::lock_guard lock(gdi::Mutex());
    // If the main font cannot be loaded, the whole text becomes a single run of the main source.
    const bool loaded = LoadFontBytes();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // wchar_t is 32 bits wide on Linux, so one element is a whole code point and needs no
        // surrogate handling.
        const auto character = static_cast<std::uint32_t>(text[i]);
        // Controls and spaces stay with the main font; what neither font has shows its box.
        const bool fallback = loaded && character > L' ' && !FontHas(FontSource::Main, faceIndex, character) &&
                              FontHas(FontSource::Fallback, faceIndex, character);
        const FontSource source = fallback ? FontSource::Fallback : FontSource::Main;
        // Runs are half-open, follow one another without gaps and cover the text; empty text gives
        // none. Four characters of which just the third needs the fallback give 0 to 2 main, 2 to
        // 3 fallback and 3 to 4 main.
        if (runs.empty() || runs.back().source != source)
            runs.push_back(FontRun{source, i, i});
        runs.back().end = i + 1;
    }
    return runs;
}

// ---- objects ----

HFONT CreateFontW(int height, int, int, int, int weight, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD quality, DWORD,
                  LPCWSTR faceName) {
    std::lock_guard lock(gdi::Mutex());
    // The unnamed parameters, such as width, escapement, italic and charset, have no effect on the
    // font. Any quality other than NONANTIALIASED_QUALITY gives smooth edges.
    auto font = MakeFont(height, weight == FW_DONTCARE ? FW_NORMAL : weight, FaceIndexFor(faceName),
                         quality != NONANTIALIASED_QUALITY);
    if (!font)
        return nullptr;
    return static_cast<HFONT>(gdi::AddObject(std::move(font)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32))
        return nullptr;
    // The product is formed in 64 bits and capped at 2^28 pixels, for example 16384 by 16384,
    // before any memory is requested.
    if (static_cast<long long>(width) * height > (1LL << 28))
        return nullptr;
    std::lock_guard lock(gdi::Mutex());
    auto bitmap = std::make_unique<gdi::BitmapObject>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPerPixel = static_cast<int>(bitsPerPixel);
    // Whatever its depth, a bitmap is held as one COLORREF per pixel, top row first and initially
    // black. bitsPerPixel decides how drawing and GetDIBits treat it.
    bitmap->pixels.assign(static_cast<std::size_t>(width) * height, 0);
    if (bits) {
        if (bitsPerPixel == 1) {
            const auto* bytes = static_cast<const std::uint8_t*>(bits);
            // A width of 17 gives (32 / 16) * 2 = 4 bytes per row.
            const int rowBytes = ((width + 15) / 16) * 2;  // device bitmaps pad rows to 16 bits
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // The leftmost pixel is the highest bit of its byte: x = 0 is shifted by 7, x
                    // = 7 by 0.
                    const bool on = (bytes[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
                    bitmap->pixels[static_cast<std::size_t>(y) * width + x] = on ? 0xFFFFFF : 0;
                }
            }
        } else {
            const auto* quads = static_cast<const std::uint8_t*>(bits);
            for (std::size_t i = 0; i < bitmap->pixels.size(); ++i) {
                // The source bytes are B, G, R and a fourth that is dropped. Rows of 32-bit pixels
                // need no padding, so one running index covers the whole bitmap.
                bitmap->pixels[i] = RGB(quads[i * 4 + 2], quads[i * 4 + 1], quads[i * 4]);
            }
        }
    }
    return static_cast<HBITMAP>(gdi::AddObject(std::move(bitmap)));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // Gives 32 bits per pixel whichever DC is named, and inherits the size checks of CreateBitmap.
    return CreateBitmap(width, height, 1, 32, nullptr);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    std::lock_guard lock(gdi::Mutex());
    gdi::DeviceContext* context = gdi::FindDC(dc);
    if (!context)
        return nullptr;
    if (gdi::Find<gdi::FontObject>(object)) {
        // The DC stores the handle without owning the object. The previous handle is returned so
        // that the caller can select it back later.
        HGDIOBJ previous = context->font;
        context->font = static_cast<HFONT>(object);
        return previous;
    }
    // Only memory DCs take bitmaps, and only GDI's own (not the toolkit's).
    if (gdi::Find<gdi::BitmapObject>(object) && !context->window) {
        HGDIOBJ previous = context->bitmap;
        context->bitmap = static_cast<HBITMAP>(object);
        return previous;
    }
    gdi::ReportInvalidHandle();
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    std::lock_guard lock(gdi::Mutex());
    gdi::GdiObject* found = gdi::FindObject(object);
    // A DC goes with DeleteDC, or with its window or paint log.
    if (!found || found->ObjectType() == OBJ_DC || found->ObjectType() == OBJ_MEMDC) {
        gdi::ReportInvalidHandle();
        return FALSE;
    }
    gdi::RemoveObject(object);  // DCs that still name it fall back to their defaults
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
    std::lock_guard lock(gdi::Mutex());
    gdi::GdiObject* found = gdi::FindObject(object);
    if (found)
        return found->ObjectType();
    gdi::ReportInvalidHandle();
    return 0;
}

int GdiLiveObjectCount() {
    return gdi::CountCreatedObjects();
}

// ---- text ----

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    std::lock_guard lock(gdi::Mutex());
    gdi::DeviceContext* context = gdi::FindDC(dc);
    if (!context)
        return CLR_INVALID;
    // The former colour is returned so that callers can restore it.
    return std::exchange(context->textColour, colour);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    std::lock_guard lock(gdi::Mutex());
    gdi::DeviceContext* context = gdi::FindDC(dc);
    if (!context)
        return CLR_INVALID;
    return std::exchange(context->backColour, colour);
}

int SetBkMode(HDC dc, int mode) {
    std::lock_guard lock(gdi::Mutex());
    gdi::DeviceContext* context = gdi::FindDC(dc);
    // An unknown mode is refused and the present one kept; 0 signals the failure.
    if (!context || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    return std::exchange(context->backMode, mode);
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size) {
    std::lock_guard lock(gdi::Mutex());
    gdi::DeviceContext* context = gdi::FindDC(dc);
    gdi::FontObject* font = gdi::FontOfDC(context);
    // Null text is accepted with a length of 0 and measures 0 wide by the full line height.
    if (!context || !font || !size || length < 0 || (length > 0 && !text))
        return FALSE;
    int width = 0;
    // Adds up the whole-pixel advances without kerning. TextOutW moves its pen by the same
    // amounts, so the measured width is the distance the pen travels.
    for (int i = 0; i < length; ++i)
        width += GlyphAdvance(font, static_cast<std::uint32_t>(text[i]));
    size->cx = width;
    size->cy = font->ascent + font->descent;
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
    std::lock_guard lock(gdi::Mutex());
    gdi::DeviceContext* context = gdi::FindDC(dc);
    gdi::FontObject* font = gdi::FontOfDC(context);
    if (!context || !font || !metrics)
        return FALSE;
    *metrics = TEXTMETRICW{};
    metrics->tmAscent = font->ascent;
    metrics->tmDescent = font->descent;
    metrics->tmHeight = font->ascent + font->descent;
    // The part of the cell that goes beyond the em: ascent 17 and descent 4 at em 16 leave 5.
    metrics->tmInternalLeading = std::max(0, metrics->tmHeight - font->emPixels);
    // The advance of a lowercase x stands for the average width, so no whole alphabet has to be
    // loaded.
    metrics->tmAveCharWidth = GlyphAdvance(font, 'x');
    metrics->tmMaxCharWidth = static_cast<LONG>(
        std::lround(static_cast<double>(font->face->max_advance_width) * font->emPixels / font->face->units_per_EM));
    metrics->tmWeight = font->weight;
    metrics->tmFirstChar = 32;
    metrics->tmLastChar = 0xFFFF;
    metrics->tmDefaultChar = '?';
    metrics->tmBreakChar = ' ';
    metrics->tmCharSet = static_cast<BYTE>(DEFAULT_CHARSET);
    return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length) {
    std::lock_guard lock(gdi::Mutex());
    gdi::DeviceContext* context = gdi::FindDC(dc);
    if (!context || length < 0 || (length > 0 && !text))
        return FALSE;
    gdi::FontObject* font = gdi::FontOfDC(context);
    gdi::BitmapObject* target = gdi::Find<gdi::BitmapObject>(context->bitmap);
    if (!font)
        return FALSE;
    if (!target)
        return TRUE;  // a window DC without pixels of its own: nothing to draw into
    // Clips to the bitmap, so text may begin left of or above it, or run past its edge. Full
    // coverage skips the blend, and a 1-bit target stores pure black or white.
    auto put = [&](int px, int py, COLORREF colour, unsigned alpha) {
        if (px < 0 || py < 0 || px >= target->width || py >= target->height)
            return;
        auto& pixel = target->pixels[static_cast<std::size_t>(py) * target->width + px];
        COLORREF value = alpha >= 255 ? colour : Blend(pixel, colour, alpha);
        if (target->bitsPerPixel == 1)
            value = Luminance(value) >= 128 ? 0xFFFFFF : 0;
        pixel = value;
    };
    int pen = x;
    // y names the top of the text cell, and glyphs are placed from the baseline, which lies one
    // ascent lower.
    const int baseline = y + font->ascent;
    for (int i = 0; i < length; ++i) {
        const int advance = GlyphAdvance(font, static_cast<std::uint32_t>(text[i]));
        // The cell is filled before its glyph is drawn, otherwise the background would cover the
        // character.
        if (context->backMode == OPAQUE) {
            for (int py = y; py < y + font->ascent + font->descent; ++py) {
                for (int px = pen; px < pen + advance; ++px)
                    put(px, py, context->backColour, 255);
            }
        }
        gdi::GlyphImage glyph;
        if (gdi::RenderGlyph(font, static_cast<std::uint32_t>(text[i]), glyph)) {
            for (int row = 0; row < glyph.height; ++row) {
                for (int col = 0; col < glyph.width; ++col) {
                    unsigned coverage = glyph.coverage[static_cast<std::size_t>(row) * glyph.width + col];
                    // Without smoothing a pixel is either fully set or left out, with half
                    // coverage as the limit. A 1-bit target forces this even for a smooth font.
                    if (!font->antialiased || target->bitsPerPixel == 1)
                        coverage = coverage >= 128 ? 255 : 0;
                    if (coverage)
                        put(pen + glyph.left + col, baseline - glyph.top + row, context->textColour, coverage);
                }
            }
        }
        // The pen moves on even if the glyph could not be rendered, which keeps the total in step
        // with GetTextExtentPoint32W.
        pen += advance;
    }
    return TRUE;
}

int GetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT scanLines, LPVOID bits, BITMAPINFO* info, UINT) {
    std::lock_guard lock(gdi::Mutex());
    gdi::BitmapObject* source = gdi::Checked<gdi::BitmapObject>(bitmap);
    if (!source || !info)
        return 0;
    auto& header = info->bmiHeader;
    if (!bits) {  // the caller asks for the format
        header.biWidth = source->width;
        header.biHeight = source->height;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(source->bitsPerPixel);
        header.biCompression = BI_RGB;
        // DIB rows are padded to 32 bits: 33 pixels at 1 bit give ((33 + 31) / 32) * 4 = 8 bytes.
        const int stride = ((source->width * source->bitsPerPixel + 31) / 32) * 4;
        header.biSizeImage = static_cast<DWORD>(stride * source->height);
        return source->height;
    }
    if (header.biBitCount != 1 && header.biBitCount != 32)
        return 0;
    // Of the caller's header, the bit count and the sign of the height are what is used here; the
    // width is the bitmap's own. The buffer must therefore hold scanLines rows of that width,
    // padded.
    const bool bottomUp = header.biHeight > 0;
    const int width = source->width;
    const int stride = ((width * header.biBitCount + 31) / 32) * 4;
    auto* out = static_cast<std::uint8_t*>(bits);
    int copied = 0;
    // Stops at the last row of the bitmap, so the returned count can be smaller than the number of
    // rows requested.
    for (UINT scan = startScan; scan < startScan + scanLines && scan < static_cast<UINT>(source->height); ++scan) {
        // scan 0 is the bottom row of a bottom-up DIB
        const int sourceRow = bottomUp ? source->height - 1 - static_cast<int>(scan) : static_cast<int>(scan);
        std::uint8_t* row = out + static_cast<std::size_t>(scan - startScan) * stride;
        // Clears the padding, and also the black pixels of a 1-bit row, since the loop below sets
        // just the white bits.
        std::memset(row, 0, stride);
        for (int x = 0; x < width; ++x) {
            const COLORREF pixel = source->pixels[static_cast<std::size_t>(sourceRow) * width + x];
            if (header.biBitCount == 1) {
                if (Luminance(pixel) >= 128)
                    row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            } else {
                // A COLORREF has red in its low byte while a DIB wants blue first. The fourth byte
                // keeps the 0 from the memset.
                row[x * 4 + 0] = static_cast<std::uint8_t>((pixel >> 16) & 0xFF);
                row[x * 4 + 1] = static_cast<std::uint8_t>((pixel >> 8) & 0xFF);
                row[x * 4 + 2] = static_cast<std::uint8_t>(pixel & 0xFF);
            }
        }
        ++copied;
    }
    // The colour table gives the bits their meaning, 0 black and 1 white, so a caller asking for 1
    // bit must provide room for both entries.
    if (header.biBitCount == 1) {
        info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        info->bmiColors[1] = RGBQUAD{255, 255, 255, 0};
    }
    return copied;
}

// ---- glyph outlines ----

namespace {

FIXED ToFixed(FT_Pos v26_6) {
    // The factor 1024 is 2^16 / 2^6. An input of 96, which is 1.5, becomes 98304, giving value 1
    // and fract 0x8000. Negative numbers round the whole part down: -32, which is -0.5, gives
    // value -1 and fract 0x8000.
    const std::int32_t fixed = static_cast<std::int32_t>(v26_6) * 1024;  // 26.6 to 16.16
    FIXED out;
    out.value = static_cast<short>(fixed >> 16);
    out.fract = static_cast<WORD>(fixed & 0xFFFF);
    return out;
}

POINTFX ToPointFx(const FT_Vector& v) {
    return POINTFX{ToFixed(v.x), ToFixed(v.y)};
}

// Builds the TTPOLYGONHEADER / TTPOLYCURVE records of an outline: runs of lines in one
// record, curves as quadratic (native) or cubic (Bezier) splines.
class OutlineWriter {
public:
    explicit OutlineWriter(bool cubic) : cubic_(cubic) {}

    void Write(FT_Outline& outline) {
        // FreeType takes plain function pointers, so the lambdas capture nothing and get the
        // writer back through the user pointer. They return 0, as any other value would stop the
        // walk.
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* self) { return static_cast<OutlineWriter*>(self)->MoveTo(*to); };
        funcs.line_to = [](const FT_Vector* to, void* self) {
            return static_cast<OutlineWriter*>(self)->Add(TT_PRIM_LINE, {*to});
        };
        funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* self) {
            return static_cast<OutlineWriter*>(self)->Conic(*control, *to);
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
            return static_cast<OutlineWriter*>(self)->Add(TT_PRIM_CSPLINE, {*c1, *c2, *to});
        };
        FT_Outline_Decompose(&outline, &funcs, this);
        // A contour is written when the next one begins, so the last one has to be written here.
        Flush();
    }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    // A run of primitives of one type, which becomes one curve record in the output.
    struct Segment {
        WORD type;
        std::vector<FT_Vector> points;
    };

    int MoveTo(const FT_Vector& to) {
        // Writes the contour before this one, while start_ still holds its first point.
        Flush();
        open_ = true;
        start_ = current_ = to;
        return 0;
    }

    int Conic(const FT_Vector& control, const FT_Vector& to) {
        if (!cubic_)
            return Add(TT_PRIM_QSPLINE, {control, to});
        // A quadratic curve is exactly a cubic whose control points lie two thirds of the way from
        // each end to the quadratic control. From 0 over 30 to 60, the new controls are 20 and 60
        // - 20 = 40. Integer division drops fractions of 1/64 pixel.
        const FT_Vector c1{current_.x + 2 * (control.x - current_.x) / 3,
                           current_.y + 2 * (control.y - current_.y) / 3};
        const FT_Vector c2{to.x + 2 * (control.x - to.x) / 3, to.y + 2 * (control.y - to.y) / 3};
        return Add(TT_PRIM_CSPLINE, {c1, c2, to});
    }

    int Add(WORD type, std::initializer_list<FT_Vector> points) {
        // Neighbouring primitives of one type share a run; a change of type starts a new one,
        // which keeps the drawing order.
        if (segments_.empty() || segments_.back().type != type)
            segments_.push_back({type, {}});
        segments_.back().points.insert(segments_.back().points.end(), points);
        // The last point is where the pen now stands, and the next Conic call needs it as its
        // starting point.
        current_ = *(points.end() - 1);
        return 0;
    }

    void Flush() {
        if (!open_)
            return;
        open_ = false;
        // A contour that moved without drawing leaves no header in the output.
        if (segments_.empty())
            return;
        // Remembered as an offset, not a pointer, because appending may move the buffer.
        const std::size_t headerAt = bytes_.size();
        TTPOLYGONHEADER header;
        header.pfxStart = ToPointFx(start_);
        Append(&header, sizeof(header));
        for (const auto& segment : segments_) {
            const WORD type = segment.type;
            // Counts points, not curves: one quadratic curve contributes 2 and one cubic curve 3.
            const WORD n = static_cast<WORD>(segment.points.size());
            Append(&type, sizeof(type));
            Append(&n, sizeof(n));
            for (const auto& p : segment.points) {
                const POINTFX fx = ToPointFx(p);
                Append(&fx, sizeof(fx));
            }
        }
        // The header opens with the byte size of the whole contour, itself included, which is
        // known once the records have been appended; it is patched in here.
        const DWORD size = static_cast<DWORD>(bytes_.size() - headerAt);
        std::memcpy(bytes_.data() + headerAt, &size, sizeof(size));
        segments_.clear();
    }

    void Append(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }

    bool cubic_;
    bool open_ = false;
    FT_Vector start_{};
    FT_Vector current_{};
    std::vector<Segment> segments_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

DWORD GetGlyphOutlineW(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize, LPVOID buffer,
                       const MAT2*) {
    std::lock_guard lock(gdi::Mutex());
    gdi::DeviceContext* context = gdi::FindDC(dc);
    gdi::FontObject* font = gdi::FontOfDC(context);
    if (!context || !font || !metrics)
        return GDI_ERROR;
    // Loaded without hinting, so the outline keeps its designed shape instead of being fitted to
    // the pixel grid.
    FT_GlyphSlot slot = LoadGlyph(font, character, FT_LOAD_NO_HINTING);
    if (slot == nullptr)
        return GDI_ERROR;
    FT_BBox box{};
    // The control box also encloses control points off the curve, so it can be somewhat larger
    // than the ink.
    FT_Outline_Get_CBox(&slot->outline, &box);
    *metrics = GLYPHMETRICS{};
    // Sizes round up to whole pixels and are at least 1: 130 units of 1/64 give 193 >> 6 = 3.
    metrics->gmBlackBoxX = static_cast<UINT>(std::max<FT_Pos>(1, (box.xMax - box.xMin + 63) >> 6));
    metrics->gmBlackBoxY = static_cast<UINT>(std::max<FT_Pos>(1, (box.yMax - box.yMin + 63) >> 6));
    // The left edge rounds down and the top edge up, so the stated origin does not cut into the
    // glyph. An xMin of -10 gives -1.
    metrics->gmptGlyphOrigin.x = static_cast<LONG>(box.xMin >> 6);
    metrics->gmptGlyphOrigin.y = static_cast<LONG>((box.yMax + 63) >> 6);
    metrics->gmCellIncX = static_cast<short>((slot->advance.x + 32) >> 6);
    metrics->gmCellIncY = 0;
    if (format == GGO_METRICS)
        return 0;
    if (format == GGO_NATIVE || format == GGO_BEZIER) {
        OutlineWriter writer(format == GGO_BEZIER);
        writer.Write(slot->outline);
        const auto& bytes = writer.Bytes();
        // Without a buffer the call answers with the size needed, so a caller can ask first,
        // allocate and then call again. A buffer that is too small gets nothing written to it.
        if (!buffer || bufferSize == 0)
            return static_cast<DWORD>(bytes.size());
        if (bufferSize < bytes.size())
            return GDI_ERROR;
        std::memcpy(buffer, bytes.data(), bytes.size());
        return static_cast<DWORD>(bytes.size());
    }
    if (format == GGO_BITMAP) {
        gdi::GlyphImage glyph;
        // This loads the glyph again, now hinted, and overwrites the slot read above. The box and
        // origin are therefore replaced below by those of the rendered bitmap.
        if (!gdi::RenderGlyph(font, character, glyph))
            return GDI_ERROR;
        // Rows are padded to 32 bits: a glyph 33 pixels wide takes 8 bytes per row.
        const int stride = ((glyph.width + 31) / 32) * 4;
        const DWORD size = static_cast<DWORD>(stride * glyph.height);
        if (!buffer || bufferSize == 0)
            return size;
        if (bufferSize < size)
            return GDI_ERROR;
        auto* out = static_cast<std::uint8_t*>(buffer);
        std::memset(out, 0, size);
        for (int row = 0; row < glyph.height; ++row) {
            for (int col = 0; col < glyph.width; ++col) {
                // Pixels at least half covered become set bits, leftmost pixel in the highest bit;
                // the others keep the 0 from the memset.
                if (glyph.coverage[static_cast<std::size_t>(row) * glyph.width + col] >= 128) {
                    out[row * stride + col / 8] |= static_cast<std::uint8_t>(0x80 >> (col % 8));
                }
            }
        }
        metrics->gmBlackBoxX = static_cast<UINT>(std::max(1, glyph.width));
        metrics->gmBlackBoxY = static_cast<UINT>(std::max(1, glyph.height));
        metrics->gmptGlyphOrigin.x = glyph.left;
        metrics->gmptGlyphOrigin.y = glyph.top;
        return size;
    }
    // Any other format is refused, although the metrics have been filled in by then.
    return GDI_ERROR;
}
