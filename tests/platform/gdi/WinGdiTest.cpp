/*
 * Checks the GDI calls for fonts, bitmaps, memory DCs, text and glyph outlines against what
 * Windows programs expect of them. The tests follow the usual GDI order: create a DC, select a
 * font and where needed a bitmap into it, set colours, draw or measure, read the result back, then
 * delete what was created. Text is judged by its measured extent and by the pixels GetDIBits
 * returns, outlines by walking their polygon records. For the fallback font, FreeType reads the
 * font files directly and supplies the sizes to compare with.
 */
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WindowSurface.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A negative height gives the em size in pixels, a positive one the whole cell. The caller deletes
// the font.
HFONT MakeFont(int height, int weight = FW_NORMAL, const wchar_t* face = L"微软雅黑") {
    return CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                       PROOF_QUALITY, VARIABLE_PITCH | FF_MODERN, face);
}

TEST(WinGdiTest, EachHandleIsReleasedExactlyOnce) {
    // Counts are compared with this starting value, as other objects may be alive in the process.
    // Ending on the same number also shows that the refused second deletions didn't lower the
    // count again.
    const int before = GdiLiveObjectCount();
    HFONT font = MakeFont(-12);
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(GdiLiveObjectCount(), before + 3);
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    EXPECT_EQ(GetObjectType(bitmap), OBJ_BITMAP);
    EXPECT_EQ(GetObjectType(memory), OBJ_MEMDC);

    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(memory));  // a DC goes with DeleteDC
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory));
    EXPECT_EQ(GdiLiveObjectCount(), before);
    // A handle that has been deleted no longer has a type.
    EXPECT_EQ(GetObjectType(font), 0u);
}

TEST(WinGdiTest, HeightSignChoosesEmOrCellHeight) {
    HDC dc = CreateCompatibleDC(nullptr);
    struct Case {
        int height;
        int minCell, maxCell;
    };
    // Negative: the em is 20 pixels, the cell (ascent + descent) is taller.
    // Positive: the cell itself is 20 pixels.
    for (const Case c : {Case{-20, 21, 30}, Case{20, 19, 21}}) {
        HFONT font = MakeFont(c.height);
        ASSERT_NE(font, nullptr);
        HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICW metrics;
        ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
        EXPECT_GE(metrics.tmHeight, c.minCell) << c.height;
        EXPECT_LE(metrics.tmHeight, c.maxCell) << c.height;
        EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
        // The earlier font goes back into the DC before this one is deleted, so the DC doesn't
        // keep a deleted font between rounds.
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

TEST(WinGdiTest, UnknownFacesAndChineseTextUseTheSystemFont) {
    HDC dc = CreateCompatibleDC(nullptr);
    for (const wchar_t* face : {L"微软雅黑", L"宋体", L"No Such Face"}) {
        HFONT font = MakeFont(-16, FW_NORMAL, face);
        // A face that doesn't exist still has to give a usable font instead of null.
        ASSERT_NE(font, nullptr) << face;
        SelectObject(dc, font);
        SIZE one{}, two{};
        ASSERT_TRUE(GetTextExtentPoint32W(dc, L"中", 1, &one));
        ASSERT_TRUE(GetTextExtentPoint32W(dc, L"中文", 2, &two));
        EXPECT_GE(one.cx, 14);  // a full-width glyph, not an empty box
        // Both characters are full width and no kerning is applied, so the two advances simply add
        // up.
        EXPECT_EQ(two.cx, 2 * one.cx);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

TEST(WinGdiTest, TextIntoMonochromeBitmapReadsBackAsBottomUpDib) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = MakeFont(-24, FW_BOLD);
    SelectObject(dc, font);
    SIZE extent{};
    // The text is measured first because the bitmap is made exactly one character cell in size.
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"I", 1, &extent));
    HBITMAP bitmap = CreateBitmap(extent.cx, extent.cy, 1, 1, nullptr);
    SelectObject(dc, bitmap);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    // With an opaque background the text call also paints the cell around the glyph black.
    SetBkMode(dc, OPAQUE);
    ASSERT_TRUE(TextOutW(dc, 0, 0, L"I", 1));

    BITMAPINFO info{};
    info.bmiHeader.biWidth = extent.cx;
    info.bmiHeader.biHeight = extent.cy;
    info.bmiHeader.biBitCount = 1;
    // DIB rows are padded to 32 bits: a width of 10 takes 4 bytes, a width of 33 takes 8.
    const int stride = ((extent.cx + 31) / 32) * 4;
    std::vector<unsigned char> bits(static_cast<std::size_t>(stride) * extent.cy, 0);
    ASSERT_EQ(GetDIBits(dc, bitmap, 0, extent.cy, bits.data(), &info, DIB_RGB_COLORS), extent.cy);

    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    auto bit = [&](int x, int rowFromTop) {
        // A positive biHeight means the last row is stored first, so rows counted from the top are
        // mirrored here.
        const int dibRow = extent.cy - 1 - rowFromTop;
        // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted down by
        // 5.
        return (bits[dibRow * stride + x / 8] >> (7 - x % 8)) & 1;
    };
    // The stem of "I" is lit in the middle of the cell and nothing is lit below the baseline.
    int stemRows = 0, below = 0;
    for (int row = 0; row < extent.cy; ++row) {
        bool lit = false;
        for (int x = 0; x < extent.cx; ++x)
            lit = lit || bit(x, row);
        if (lit && row < metrics.tmAscent)
            ++stemRows;
        // One row past the baseline is tolerated.
        if (lit && row > metrics.tmAscent + 1)
            ++below;
    }
    EXPECT_GT(stemRows, 12);
    EXPECT_EQ(below, 0);

    // A deleted font leaves the DC drawing with the default font, not with freed memory.
    DeleteObject(font);
    EXPECT_TRUE(TextOutW(dc, 0, 0, L"I", 1));
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// Collects what ReadOutline finds: how many polygons and curve records of each type, and the box
// around their points. The limits start far out on the wrong side so that the first point replaces
// them.
struct OutlineSummary {
    int polygons = 0;
    int lines = 0, quadratic = 0, cubic = 0, other = 0;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
};

// The fraction counts upwards from the whole part, for negative numbers too: -0.25 is value -1
// with fract 49152, or -1 + 0.75.
double FromFixed(const FIXED& f) {
    return f.value + f.fract / 65536.0;
}

// Walks a GetGlyphOutline buffer. Each polygon has a header with its start point and cb, its total
// size with the header included, followed by curve records of a type, a point count and the
// points. The checks inside make a test fail when the records don't fill the sizes exactly.
OutlineSummary ReadOutline(const std::vector<unsigned char>& buffer) {
    OutlineSummary s;
    std::size_t at = 0;
    auto see = [&](const POINTFX& p) {
        s.minX = std::min(s.minX, FromFixed(p.x));
        s.maxX = std::max(s.maxX, FromFixed(p.x));
        s.minY = std::min(s.minY, FromFixed(p.y));
        s.maxY = std::max(s.maxY, FromFixed(p.y));
    };
    while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
        TTPOLYGONHEADER header;
        // Records are copied out because an offset in a byte buffer needn't be aligned for the
        // structure.
        std::memcpy(&header, buffer.data() + at, sizeof(header));
        EXPECT_EQ(header.dwType, TT_POLYGON_TYPE);
        see(header.pfxStart);
        ++s.polygons;
        std::size_t curve = at + sizeof(header);
        while (curve < at + header.cb) {
            WORD type, count;
            std::memcpy(&type, buffer.data() + curve, 2);
            std::memcpy(&count, buffer.data() + curve + 2, 2);
            if (type == TT_PRIM_LINE)
                ++s.lines;
            else if (type == TT_PRIM_QSPLINE)
                ++s.quadratic;
            else if (type == TT_PRIM_CSPLINE)
                ++s.cubic;
            else
                ++s.other;
            if (type == TT_PRIM_CSPLINE) {
                // A cubic piece adds two control points and an end point, so its record holds a
                // multiple of three.
                EXPECT_EQ(count % 3, 0);
            }
            for (WORD i = 0; i < count; ++i) {
                POINTFX p;
                std::memcpy(&p, buffer.data() + curve + 4 + i * sizeof(POINTFX), sizeof(p));
                see(p);
            }
            // Type and count take 4 bytes; with three 8-byte points the next record starts 28
            // bytes on.
            curve += 4 + count * sizeof(POINTFX);
        }
        EXPECT_EQ(curve, at + header.cb);
        at += header.cb;
    }
    EXPECT_EQ(at, buffer.size());
    return s;
}

TEST(WinGdiTest, GlyphOutlinesComeAsPolygonRecords) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = MakeFont(-100);
    SelectObject(dc, font);
    // With the other terms zero, ones on the diagonal leave the glyph unscaled and unrotated.
    MAT2 identity{};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    struct Case {
        wchar_t character;
        UINT format;
        int minPolygons;
    };
    // "中" is a box with a stroke through it; "O" is two curved rings.
    for (const Case c : {Case{L'中', GGO_BEZIER, 2}, Case{L'O', GGO_BEZIER, 2}, Case{L'O', GGO_NATIVE, 2}}) {
        GLYPHMETRICS metrics;
        // Without a buffer the call returns the number of bytes needed, and the second call has to
        // fill that same number.
        const DWORD size = GetGlyphOutlineW(dc, c.character, c.format, &metrics, 0, nullptr, &identity);
        // GDI_ERROR is the largest DWORD, so the greater-than-zero check alone would let it pass
        // and the vector below would ask for about 4 GB.
        ASSERT_NE(size, GDI_ERROR);
        ASSERT_GT(size, 0u);
        std::vector<unsigned char> buffer(size);
        ASSERT_EQ(GetGlyphOutlineW(dc, c.character, c.format, &metrics, size, buffer.data(), &identity), size);
        const OutlineSummary s = ReadOutline(buffer);
        EXPECT_GE(s.polygons, c.minPolygons);
        EXPECT_EQ(s.other, 0);
        // GGO_BEZIER must give no quadratic curves and GGO_NATIVE no cubic ones.
        if (c.format == GGO_BEZIER) {
            EXPECT_EQ(s.quadratic, 0);
        } else {
            EXPECT_EQ(s.cubic, 0);
        }
        if (c.character == L'O') {
            EXPECT_GT(s.quadratic + s.cubic, 0);
        }
        EXPECT_GT(metrics.gmCellIncX, 40);
        // Outline points sit inside the glyph's black box (y up from the baseline).
        EXPECT_GE(s.minX, metrics.gmptGlyphOrigin.x - 1.0);
        // One pixel of slack covers the rounding of the black box to whole pixels.
        EXPECT_LE(s.maxX, metrics.gmptGlyphOrigin.x + metrics.gmBlackBoxX + 1.0);
        EXPECT_LE(s.maxY, metrics.gmptGlyphOrigin.y + 1.0);
        EXPECT_GT(s.maxY, 50.0);
    }
    GLYPHMETRICS spaceMetrics;
    // A space has no outline, so 0 bytes is its proper result and not an error. The metrics are
    // still filled, with an advance that moves the text on.
    EXPECT_EQ(GetGlyphOutlineW(dc, L' ', GGO_BEZIER, &spaceMetrics, 0, nullptr, &identity), 0u);
    EXPECT_GT(spaceMetrics.gmCellIncX, 0);
    DeleteObject(font);
    DeleteDC(dc);
}

// A glyph as FreeType draws it straight from a font file: advance and ink size in pixels.
struct ReferenceGlyph {
    bool present = false;
    int advance = 0, width = 0, height = 0;
};
// Any failure, or a character the font lacks, returns a glyph with present still false. FreeType
// uses index 0 for the missing-glyph shape, so it doesn't count as found.
ReferenceGlyph ReadReferenceGlyph(const char* file, int em, FT_ULong character) {
    ReferenceGlyph glyph;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return glyph;
    if (FT_New_Face(library, file, 0, &face) == 0) {
        // A width of 0 means the same as the height, so em is the pixel size in both directions.
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
        const FT_UInt index = FT_Get_Char_Index(face, character);
        // Bitmaps embedded in the font are skipped, so the size comes from the rendered outline.
        if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) == 0) {
            glyph.present = true;
            // The advance is in 64ths of a pixel; adding 32 before the shift rounds it: 2150 gives
            // 2182 >> 6 = 34.
            glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
            glyph.width = static_cast<int>(face->glyph->bitmap.width);
            glyph.height = static_cast<int>(face->glyph->bitmap.rows);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyph;
}

constexpr const char* kMainFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(WinGdiTest, ACharacterTheMainFontLacksIsDrawnFromTheFallbackFont) {
    constexpr int kEm = 40;
    // The restore button's symbol: WenQuanYi has no glyph for it, DejaVu has.
    ASSERT_FALSE(ReadReferenceGlyph(kMainFont, kEm, 0x2750).present);
    const ReferenceGlyph reference = ReadReferenceGlyph(kFallbackFont, kEm, 0x2750);
    ASSERT_TRUE(reference.present);

    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = MakeFont(-kEm);
    SelectObject(dc, font);
    SIZE symbol{}, letter{}, both{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"❐", 1, &symbol));
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"中", 1, &letter));
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"中❐中", 3, &both));
    EXPECT_EQ(symbol.cx, reference.advance);
    // Switching to the other font and back within one string must neither add space nor lose any.
    EXPECT_EQ(both.cx, 2 * letter.cx + symbol.cx);

    // Drawn: the ink has the fallback glyph's size (a square with its shadow), not the main
    // font's narrow missing-glyph box.
    constexpr int kSide = 64;
    HBITMAP bitmap = CreateBitmap(kSide, kSide, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    // Starting at (4, 4) leaves a margin, so ink a little outside the cell still lands on the
    // bitmap.
    ASSERT_TRUE(TextOutW(dc, 4, 4, L"❐", 1));
    BITMAPINFO info{};
    info.bmiHeader.biWidth = kSide;
    info.bmiHeader.biHeight = -kSide;  // top-down
    info.bmiHeader.biBitCount = 32;
    std::vector<unsigned char> bits(static_cast<std::size_t>(kSide) * kSide * 4, 0);
    ASSERT_EQ(GetDIBits(dc, bitmap, 0, kSide, bits.data(), &info, DIB_RGB_COLORS), kSide);
    // The box starts inside out; the first pixel whose second byte, green, is at least 128 gives
    // it a real extent. If nothing was drawn, right stays -1 and the check after the loop stops
    // the test.
    int left = kSide, right = -1, top = kSide, bottom = -1;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (bits[(static_cast<std::size_t>(y) * kSide + x) * 4 + 1] >= 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    // Faint edge pixels fall under the threshold of 128, so the box may differ from FreeType's by
    // up to two pixels.
    EXPECT_NEAR(right - left + 1, reference.width, 2);
    EXPECT_NEAR(bottom - top + 1, reference.height, 2);

    // Outlines (text as curves) take the same glyph.
    GLYPHMETRICS metrics;
    MAT2 identity{};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    // Asking for the size alone is enough to fill the metrics compared below.
    EXPECT_GT(GetGlyphOutlineW(dc, 0x2750, GGO_BEZIER, &metrics, 0, nullptr, &identity), 0u);
    EXPECT_EQ(metrics.gmCellIncX, reference.advance);
    // The DC goes first, so the bitmap and the font are no longer selected anywhere when they are
    // deleted.
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(font);
}

}  // namespace
