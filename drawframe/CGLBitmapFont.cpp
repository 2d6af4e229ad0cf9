/*
 * Turns a string into a one-bit GDI bitmap and passes it to glBitmap. SetFont creates the font and
 * PrintText uses it up, so a SetFont call belongs before each print. PrintText takes its device
 * context from the current GL context, which must therefore be current on the calling thread.
 */
#include "drawframe/CGLBitmapFont.h"

#include "platform/gdi/WinGL.h"
#include "platform/gdi/WinGdi.h"

#include <GL/gl.h>

#include <cwchar>
#include <vector>

CGLBitmapFont::~CGLBitmapFont() {
    Release();
}

void CGLBitmapFont::Release() {
    if (font) {
        DeleteObject(font);
        // Clearing the handle makes a repeated call do nothing; SetFont, PrintText and the
        // destructor all come through here.
        font = nullptr;
    }
}

void CGLBitmapFont::SetFont(int, float height, float weight) {
    SetFont(height, weight);
}

void CGLBitmapFont::SetFont(float height, float weight) {
    Release();
    font =
        CreateFontW(static_cast<int>(height), 0, 0, 0, static_cast<int>(weight), FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_MODERN, L"微软雅黑");
}

void CGLBitmapFont::PrintText(float x, float y, const wchar_t* text) {
    if (!text)
        return;
    HDC dc = wglGetCurrentDC();
    HGDIOBJ previous = SelectObject(dc, font);
    const int length = static_cast<int>(std::wcslen(text));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, length, &extent);
    const int width = extent.cx;
    const int height = extent.cy;
    // DIB rows are padded to 32 bits: a width of 100 gives 128 bits, or 16 bytes.
    const int rowBytes = ((width + 31) / 32 * 32) / 8;
    std::vector<unsigned char> bits;

    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    if (memory && bitmap) {
        SelectObject(memory, bitmap);
        SelectObject(memory, font);
        // White on black marks the glyphs as set bits, and glBitmap paints set bits only.
        SetTextColor(memory, RGB(255, 255, 255));
        SetBkColor(memory, RGB(0, 0, 0));
        SetBkMode(memory, OPAQUE);
        TextOutW(memory, 0, 0, text, length);

        BITMAPINFO info{};
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;  // rows bottom-up, as glBitmap reads them
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 1;
        bits.assign(static_cast<std::size_t>(rowBytes) * height, 0);
        GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bits.data(), &info, DIB_RGB_COLORS);
    }
    // The font has to be out of dc before Release deletes it, since GDI objects must not be
    // deleted while selected.
    if (previous)
        SelectObject(dc, previous);
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    Release();

    // Empty when a GDI object could not be created or the text has no width.
    if (bits.empty())
        return;
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Fixes the position and colour for glBitmap. If this point is clipped, GL draws none of the
    // text.
    glRasterPos2f(0.0f, 0.0f);
    // The padded width keeps GL's row length equal to the buffer's; half the height as origin
    // centres the text on y.
    glBitmap(rowBytes * 8, height, 0.0f, static_cast<float>(height) / 2.0f, static_cast<float>(rowBytes * 8 + 10), 0.0f,
             bits.data());
    glPopMatrix();
}
