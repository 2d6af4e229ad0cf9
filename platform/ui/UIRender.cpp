#include "platform/ui/UIRender.h"

#include <cstring>

#include "platform/gdi/PictureDecoder.h"
#include "platform/ui/UIPaintManager.h"

std::vector<TPaintItem> CPaintLog::ItemsOf(const CControlUI* control) const {
  std::vector<TPaintItem> result;
  for (auto& item : items)
    if (item.control == control) result.push_back(item);
  return result;
}

namespace {
void Record(HDC hDC, TPaintItem item) {
  CPaintLog* log = CPaintLog::FromDC(hDC);
  if (log == nullptr) return;
  item.control = log->current;
  log->items.push_back(std::move(item));
}

struct TUIBrush {
  DWORD color = 0;
};
}  // namespace

HBITMAP CRenderEngine::CreateARGB32Bitmap(HDC, int cx, int cy, BYTE** pBits) {
  if (pBits) *pBits = nullptr;
  if (cx <= 0 || cy <= 0 || cx > kMaxBitmapSide || cy > kMaxBitmapSide) return nullptr;
  unsigned long long bytes = static_cast<unsigned long long>(cx) * static_cast<unsigned long long>(cy) * 4ull;
  if (bytes > kMaxBitmapBytes) return nullptr;
  auto bitmap = new TUIBitmap;
  bitmap->width = cx;
  bitmap->height = cy;
  bitmap->pixels.assign(static_cast<size_t>(bytes), 0);
  if (pBits) *pBits = bitmap->pixels.data();
  return reinterpret_cast<HBITMAP>(bitmap);
}

HBITMAP CRenderEngine::CreatePictureBitmap(const ardenix::DecodedPicture& picture) {
  BYTE* bits = nullptr;
  HBITMAP bitmap = CreateARGB32Bitmap(nullptr, picture.width, picture.height, &bits);
  if (bitmap == nullptr || picture.pixels.size() != GetBitmap(bitmap)->pixels.size()) {
    FreeBitmap(bitmap);
    return nullptr;
  }
  std::memcpy(bits, picture.pixels.data(), picture.pixels.size());
  return bitmap;
}

void CRenderEngine::FreeBitmap(HBITMAP hBitmap) { delete reinterpret_cast<TUIBitmap*>(hBitmap); }

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color) {
  TPaintItem item;
  item.kind = TPaintItem::Color;
  item.rect = rc;
  item.color = color;
  Record(hDC, item);
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int, DWORD dwPenColor) {
  TPaintItem item;
  item.kind = TPaintItem::Border;
  item.rect = rc;
  item.color = dwPenColor;
  Record(hDC, item);
}

void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI*, RECT& rc, LPCTSTR pstrText, DWORD dwTextColor, int iFont,
                             UINT uStyle) {
  TPaintItem item;
  item.kind = TPaintItem::Text;
  item.rect = rc;
  item.color = dwTextColor;
  item.text = pstrText;
  item.style = uStyle;
  item.font = iFont;
  Record(hDC, item);
}

bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, const RECT&,
                                    LPCTSTR pStrImage, LPCTSTR) {
  if (pStrImage == nullptr || *pStrImage == L'\0' || pManager == nullptr) return false;
  CDuiString file = UIAttr::ImageFileName(pStrImage);
  if (file.IsEmpty() || pManager->GetImageEx(file) == nullptr) return false;
  TPaintItem item;
  item.kind = TPaintItem::Image;
  item.rect = rcItem;
  item.image = pStrImage;
  Record(hDC, item);
  return true;
}

HGDIOBJ CRenderEngine::CreateSolidBrush(DWORD color) { return new TUIBrush{color}; }
DWORD CRenderEngine::GetBrushColor(HGDIOBJ brush) { return brush ? static_cast<TUIBrush*>(brush)->color : 0; }
void CRenderEngine::DeleteBrush(HGDIOBJ brush) { delete static_cast<TUIBrush*>(brush); }
