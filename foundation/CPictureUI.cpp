/*
 * Shows a picture by its image name and turns encoded pictures in memory into images of the paint
 * manager. Both AddImageFromMemory overloads lead to AddDecoded, which checks the header, decodes,
 * converts the pixels and registers the bitmap. SetForeImage stores a name and asks for a repaint,
 * and PaintStatusImage draws the image of that name. Adding an image does not set the name.
 */
#include "foundation/CPictureUI.h"

#include <stb/stb_image.h>

#include <climits>
#include <cwchar>

#include "platform/ui/UIPaintManager.h"

namespace {
bool AddDecoded(CPaintManagerUI* manager, LPCTSTR name, const BYTE* data, size_t size) {
  // The decoder takes the length as an int, hence the INT_MAX limit.
  if (manager == nullptr || name == nullptr || data == nullptr || size == 0 || size > INT_MAX) return false;
  int width = 0, height = 0, channels = 0;
  // The size is checked before any pixel is decoded, so a forged header cannot make the
  // decoder allocate a huge buffer.
  if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels)) return false;
  if (width <= 0 || height <= 0 || width > CRenderEngine::kMaxBitmapSide || height > CRenderEngine::kMaxBitmapSide)
    return false;
  // Widened before multiplying, so the product of two int sides cannot wrap and slip under the
  // limit.
  if (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4ull > CRenderEngine::kMaxBitmapBytes)
    return false;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
  if (pixels == nullptr) return false;
  BYTE* bits = nullptr;
  HBITMAP bitmap = CRenderEngine::CreateARGB32Bitmap(nullptr, width, height, &bits);
  if (bitmap == nullptr) {
    stbi_image_free(pixels);
    return false;
  }
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i) {
    const stbi_uc* src = pixels + i * 4;
    BYTE* dst = bits + i * 4;
    // The decoder delivers RGBA, the bitmap holds BGRA with colours premultiplied by alpha. Red
    // 200 at alpha 128 becomes 200 * 128 / 255 = 100; at alpha 255 the colours are only reordered.
    BYTE alpha = src[3];
    dst[3] = alpha;
    if (alpha == 255) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    } else {
      dst[0] = static_cast<BYTE>(src[2] * alpha / 255);
      dst[1] = static_cast<BYTE>(src[1] * alpha / 255);
      dst[2] = static_cast<BYTE>(src[0] * alpha / 255);
    }
  }
  stbi_image_free(pixels);
  TUIBitmap* made = CRenderEngine::GetBitmap(bitmap);
  // Removed only after decoding has succeeded, so unreadable data leaves an image already held
  // under this name in place.
  manager->RemoveImage(name);
  if (manager->AddImage(name, bitmap, made->width, made->height, true, false) == nullptr) {
    CRenderEngine::FreeBitmap(bitmap);
    return false;
  }
  return true;
}
}  // namespace

LPCTSTR CPictureUI::GetClass() const { return L"PictureUI"; }

LPVOID CPictureUI::GetInterface(LPCTSTR pstrName) {
  if (std::wcscmp(pstrName, L"Picture") == 0) return static_cast<CPictureUI*>(this);
  return CControlUI::GetInterface(pstrName);
}

void CPictureUI::SetForeImage(LPCTSTR pStrImage) {
  m_sForeImage = pStrImage;
  Invalidate();
}

LPCTSTR CPictureUI::GetForeImage() const { return m_sForeImage; }

bool CPictureUI::AddImageFromMemory(CPaintManagerUI* pManager, LPCTSTR name, const std::string& bytes) {
  return AddDecoded(pManager, name, reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

bool CPictureUI::AddImageFromMemory(CPaintManagerUI* pManager, LPCTSTR name, const std::vector<BYTE>& bytes) {
  return AddDecoded(pManager, name, bytes.data(), bytes.size());
}

void CPictureUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_SETFOCUS) {
    m_bFocused = true;
    return;
  }
  if (event.Type == UIEVENT_KILLFOCUS) {
    m_bFocused = false;
    return;
  }
  CControlUI::DoEvent(event);
}

void CPictureUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (std::wcscmp(pstrName, L"foreimage") == 0) SetForeImage(pstrValue);
  else CControlUI::SetAttribute(pstrName, pstrValue);
}

void CPictureUI::PaintStatusImage(HDC hDC) {
  if (m_sForeImage.IsEmpty()) return;
  // After a failed draw the name is gone: an image added later under it shows only once
  // SetForeImage is called again.
  if (!DrawImage(hDC, m_sForeImage)) m_sForeImage.Empty();  // not tried again
}
