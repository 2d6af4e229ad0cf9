/*
 * Turns each drawing call into an entry in the paint log and, while a pass runs, into pixels on
 * the canvas attached to that log. Both routes start from the DC, which is a handle-table entry
 * pointing back at its log, so callers need no other context. The log's current control and canvas
 * are shared state that the paint pass must set before a step runs, since the steps read them and
 * never set them. Bitmaps and brushes sit in the same table and are looked up by their kind.
 */
#include "platform/ui/UIRender.h"

#include <cstring>

#include "platform/gdi/PictureDecoder.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIRasterCanvas.h"

namespace {
// The paint log's entry in the handle table; the log owns the entry.
struct PaintLogDC : gdi::GdiObject {
    explicit PaintLogDC(CPaintLog* paintLog) : log(paintLog) {}
    DWORD ObjectType() const override { return OBJ_DC; }
    CPaintLog* log;
};

struct TUIBrush : gdi::GdiObject {
    explicit TUIBrush(DWORD argb) : color(argb) {}
    DWORD ObjectType() const override { return OBJ_BRUSH; }
    DWORD color = 0;
};
}  // namespace

// The table entry holds a plain pointer back to this log, so the log must stay at one address and
// take its entry out of the table when it dies.
CPaintLog::CPaintLog() : m_hDC(static_cast<HDC>(gdi::AddObject(std::make_unique<PaintLogDC>(this)))) {}
CPaintLog::~CPaintLog() {
    gdi::RemoveObject(m_hDC);
}

CPaintLog* CPaintLog::FromDC(HDC hDC) {
    PaintLogDC* dc = gdi::Checked<PaintLogDC>(hDC);
    return dc ? dc->log : nullptr;
}

// Returns copies in drawing order, so the result stays usable after Clear or a further pass.
std::vector<TPaintItem> CPaintLog::ItemsOf(const CControlUI* control) const {
    std::vector<TPaintItem> result;
    for (auto& item : items)
        if (item.control == control)
            result.push_back(item);
    return result;
}

namespace {
// Stamps the item with the log's current control, overwriting whatever the caller put there. A
// handle that is not a paint log drops the item silently.
void Record(HDC hDC, TPaintItem item) {
    CPaintLog* log = CPaintLog::FromDC(hDC);
    if (log == nullptr)
        return;
    item.control = log->current;
    log->items.push_back(std::move(item));
}

// Gives a canvas only between its BeginPaint and EndPaint; outside a pass the steps are still
// recorded but draw no pixels.
CRasterCanvas* CanvasOf(HDC hDC) {
    CPaintLog* log = CPaintLog::FromDC(hDC);
    return log != nullptr && log->canvas != nullptr && log->canvas->IsPainting() ? log->canvas : nullptr;
}
}  // namespace

HBITMAP CRenderEngine::CreateARGB32Bitmap(HDC, int cx, int cy, BYTE** pBits) {
    if (pBits)
        *pBits = nullptr;
    // The side check comes first and bounds the product below: 16384 x 16384 x 4 is 1,073,741,824
    // bytes, half of kMaxBitmapBytes.
    if (cx <= 0 || cy <= 0 || cx > kMaxBitmapSide || cy > kMaxBitmapSide)
        return nullptr;
    unsigned long long bytes = static_cast<unsigned long long>(cx) * static_cast<unsigned long long>(cy) * 4ull;
    if (bytes > kMaxBitmapBytes)
        return nullptr;
    auto bitmap = std::make_unique<TUIBitmap>();
    bitmap->width = cx;
    bitmap->height = cy;
    bitmap->pixels.assign(static_cast<size_t>(bytes), 0);
    // The buffer address is taken before the bitmap is moved into the table. Moving the unique_ptr
    // does not move the pixels, so the address holds until the bitmap is removed.
    BYTE* bits = bitmap->pixels.data();
    HBITMAP handle = static_cast<HBITMAP>(gdi::AddObject(std::move(bitmap)));
    if (pBits)
        *pBits = bits;
    return handle;
}

TUIBitmap* CRenderEngine::GetBitmap(HBITMAP hBitmap) {
    return gdi::Checked<TUIBitmap>(hBitmap);
}

HBITMAP CRenderEngine::CreatePictureBitmap(const ardenix::DecodedPicture& picture) {
    BYTE* bits = nullptr;
    HBITMAP bitmap = CreateARGB32Bitmap(nullptr, picture.width, picture.height, &bits);
    // The copy below takes its length from the picture, so a picture whose buffer is not exactly
    // width * height * 4 bytes must be refused here, or it would write past the bitmap. FreeBitmap
    // accepts the null handle of a failed creation.
    if (bitmap == nullptr || picture.pixels.size() != GetBitmap(bitmap)->pixels.size()) {
        FreeBitmap(bitmap);
        return nullptr;
    }
    std::memcpy(bits, picture.pixels.data(), picture.pixels.size());
    return bitmap;
}

void CRenderEngine::FreeBitmap(HBITMAP hBitmap) {
    if (hBitmap != nullptr && GetBitmap(hBitmap) != nullptr)
        gdi::RemoveObject(hBitmap);
}

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color) {
    TPaintItem item;
    item.kind = TPaintItem::Color;
    item.rect = rc;
    item.color = color;
    Record(hDC, item);
    if (CRasterCanvas* canvas = CanvasOf(hDC))
        canvas->FillColor(rc, color);
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor) {
    DrawRoundRect(hDC, rc, nSize, 0, 0, dwPenColor);
}

void CRenderEngine::DrawRoundRect(HDC hDC, const RECT& rc, int nSize, int width, int height, DWORD dwPenColor) {
    TPaintItem item;
    item.kind = TPaintItem::Border;
    item.rect = rc;
    item.color = dwPenColor;
    // The item keeps the rectangle and colour but not the line size or the corners, so a rounded
    // and a square border look alike in the log.
    Record(hDC, item);
    if (CRasterCanvas* canvas = CanvasOf(hDC))
        canvas->StrokeRect(rc, nSize, SIZE{width, height}, dwPenColor);
}

void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD dwTextColor,
                             int iFont, UINT uStyle) {
    TPaintItem item;
    item.kind = TPaintItem::Text;
    item.rect = rc;
    item.color = dwTextColor;
    item.text = pstrText;
    item.style = uStyle;
    item.font = iFont;
    Record(hDC, item);
    if (CRasterCanvas* canvas = CanvasOf(hDC))
        canvas->DrawText(pManager, rc, item.text, dwTextColor, iFont, uStyle);
}

bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, const RECT&,
                                    LPCTSTR pStrImage, LPCTSTR) {
    if (pStrImage == nullptr || *pStrImage == L'\0' || pManager == nullptr)
        return false;
    CDuiString file = UIAttr::ImageFileName(pStrImage);
    if (file.IsEmpty() || pManager->GetImageEx(file) == nullptr)
        return false;
    TPaintItem item;
    item.kind = TPaintItem::Image;
    item.rect = rcItem;
    // The whole description is logged, with its source and corner parts, while only the file name
    // decided whether the image exists. The result reports that existence, not whether pixels were
    // drawn.
    item.image = pStrImage;
    Record(hDC, item);
    if (CRasterCanvas* canvas = CanvasOf(hDC))
        canvas->DrawImage(pManager, rcItem, pStrImage);
    return true;
}

HGDIOBJ CRenderEngine::CreateSolidBrush(DWORD color) {
    return gdi::AddObject(std::make_unique<TUIBrush>(color));
}

DWORD CRenderEngine::GetBrushColor(HGDIOBJ brush) {
    TUIBrush* found = gdi::Checked<TUIBrush>(brush);
    // An unknown handle gives 0, which cannot be told from a brush made with colour 0.
    return found ? found->color : 0;
}

void CRenderEngine::DeleteBrush(HGDIOBJ brush) {
    if (gdi::Checked<TUIBrush>(brush) != nullptr)
        gdi::RemoveObject(brush);
}
