// Drawing of the toolkit: every drawing step is recorded in the paint log that a device
// context stands for, so tests can read what a paint pass drew, and drawn in pixels into the
// window's raster canvas while a pass runs.
// Bitmaps are plain 32-bit top-down pixel buffers in blue-green-red-alpha order. The paint
// log's DC, the bitmaps and the brushes are entries of GDI's handle table (GdiObject.h), so
// a handle of another kind is refused, never reinterpreted.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WinGdi.h"
#include "platform/ui/UIDefine.h"

namespace ardenix {
struct DecodedPicture;
}
class CRasterCanvas;

struct TPaintItem {
    enum Kind { Color, Image, Text, Border };
    Kind kind = Color;
    CControlUI* control = nullptr;
    RECT rect;
    DWORD color = 0;
    CDuiString text;   // the text drawn (Text)
    CDuiString image;  // the image description drawn (Image)
    UINT style = 0;    // text style (Text)
    int font = -1;     // font index (Text)
};

class CPaintLog {
public:
    CPaintLog();
    CPaintLog(const CPaintLog&) = delete;
    CPaintLog& operator=(const CPaintLog&) = delete;
    ~CPaintLog();

    HDC GetDC() const { return m_hDC; }
    // The log a DC stands for; null for any other handle.
    static CPaintLog* FromDC(HDC hDC);
    void Clear() { items.clear(); }
    // What was drawn for one control in this pass.
    std::vector<TPaintItem> ItemsOf(const CControlUI* control) const;

    std::vector<TPaintItem> items;
    CControlUI* current = nullptr;    // the control whose paint step runs
    CRasterCanvas* canvas = nullptr;  // the pixels the steps also draw into, during a pass

private:
    HDC m_hDC = nullptr;
};

// A 32-bit top-down bitmap; pixels are width * height * 4 bytes, B, G, R, A per pixel.
struct TUIBitmap : gdi::GdiObject {
    DWORD ObjectType() const override { return OBJ_BITMAP; }
    int width = 0;
    int height = 0;
    std::vector<BYTE> pixels;
};

class CRenderEngine {
public:
    // The largest side and byte size of a bitmap the toolkit makes.
    static constexpr int kMaxBitmapSide = 16384;
    static constexpr unsigned long long kMaxBitmapBytes = 1ull << 31;

    // A new bitmap with its pixel buffer, or null when the size is empty or beyond the limits.
    static HBITMAP CreateARGB32Bitmap(HDC hDC, int cx, int cy, BYTE** pBits);
    // A bitmap holding a decoded picture's pixels, or null when it is beyond the limits.
    static HBITMAP CreatePictureBitmap(const ardenix::DecodedPicture& picture);
    // The toolkit bitmap behind a handle; null for any other handle.
    static TUIBitmap* GetBitmap(HBITMAP hBitmap);
    static void FreeBitmap(HBITMAP hBitmap);

    static void DrawColor(HDC hDC, const RECT& rc, DWORD color);
    static void DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor);
    // A border with rounded corners: width and height of the corner ellipse.
    static void DrawRoundRect(HDC hDC, const RECT& rc, int nSize, int width, int height, DWORD dwPenColor);
    static void DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD dwTextColor, int iFont,
                         UINT uStyle);
    // Draws an image description when its image exists (in the manager's table or its
    // resources); false when it does not.
    static bool DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, const RECT& rcPaint,
                                LPCTSTR pStrImage, LPCTSTR pStrModify = nullptr);

    // Brushes for native colour requests: an ARGB colour behind a handle (0 for another handle).
    static HGDIOBJ CreateSolidBrush(DWORD color);
    static DWORD GetBrushColor(HGDIOBJ brush);
    static void DeleteBrush(HGDIOBJ brush);
};
