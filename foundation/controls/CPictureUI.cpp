/*
 * Paints a named foreground image on a control and registers encoded picture bytes as named
 * images. Both AddImageFromMemory overloads go through AddDecoded, which decodes the bytes, builds
 * a bitmap and hands it to the paint manager. SetForeImage, called directly or through the
 * foreimage attribute, stores the name that PaintStatusImage later passes to DrawImage.
 */
#include "foundation/controls/CPictureUI.h"

#include <cwchar>

#include "platform/gdi/PictureDecoder.h"
#include "platform/ui/UIPaintManager.h"

namespace {
bool AddDecoded(CPaintManagerUI* manager, LPCTSTR name, const BYTE* data, size_t size) {
    if (manager == nullptr || name == nullptr)
        return false;
    ardenix::DecodedPicture picture = ardenix::DecodePicture(data, size, ardenix::PictureAlpha::Premultiplied);
    if (!picture)
        return false;
    HBITMAP bitmap = CRenderEngine::CreatePictureBitmap(picture);
    if (bitmap == nullptr)
        return false;
    // The old image goes only once the new bitmap exists, so bytes that fail to decode leave it
    // registered.
    manager->RemoveImage(name);
    if (manager->AddImage(name, bitmap, picture.width, picture.height, true, false) == nullptr) {
        // The manager did not take the bitmap, so it still belongs to this function and would
        // leak.
        CRenderEngine::FreeBitmap(bitmap);
        return false;
    }
    return true;
}
}  // namespace

LPCTSTR CPictureUI::GetClass() const {
    return L"PictureUI";
}

LPVOID CPictureUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"Picture") == 0)
        return static_cast<CPictureUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

void CPictureUI::SetForeImage(LPCTSTR pStrImage) {
    m_sForeImage = pStrImage;
    Invalidate();
}

LPCTSTR CPictureUI::GetForeImage() const {
    return m_sForeImage;
}

bool CPictureUI::AddImageFromMemory(CPaintManagerUI* pManager, LPCTSTR name, const std::string& bytes) {
    return AddDecoded(pManager, name, reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

bool CPictureUI::AddImageFromMemory(CPaintManagerUI* pManager, LPCTSTR name, const std::vector<BYTE>& bytes) {
    return AddDecoded(pManager, name, bytes.data(), bytes.size());
}

void CPictureUI::DoEvent(TEventUI& event) {
    // Focus changes only set the flag and stop here; other events go on to CControlUI.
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
    if (std::wcscmp(pstrName, L"foreimage") == 0)
        SetForeImage(pstrValue);
    else
        CControlUI::SetAttribute(pstrName, pstrValue);
}

void CPictureUI::PaintStatusImage(HDC hDC) {
    if (m_sForeImage.IsEmpty())
        return;
    // A failed draw erases the name itself, so GetForeImage reads empty until SetForeImage is
    // called again.
    if (!DrawImage(hDC, m_sForeImage))
        m_sForeImage.Empty();  // not tried again
}
