/*
 * Keeps bitmaps by name in a map and frees them when they are removed or the table dies.
 * AddPicture decodes bytes into a new bitmap and passes it through Add, where the name check and
 * the transfer of ownership happen. Pointers handed out point into the map, whose entries do not
 * move when others come or go, so each holds until its own entry is removed.
 */
#include "platform/ui/UIImageTable.h"

#include "platform/gdi/PictureDecoder.h"
#include "platform/ui/UIRender.h"

CImageTable::~CImageTable() {
    RemoveAll();
}

const TImageInfo* CImageTable::Find(LPCTSTR name) const {
    if (name == nullptr)
        return nullptr;
    auto found = m_images.find(name);
    return found == m_images.end() ? nullptr : &found->second;
}

const TImageInfo* CImageTable::Add(LPCTSTR name, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha, bool bShared) {
    if (name == nullptr || *name == L'\0' || hBitmap == nullptr)
        return nullptr;
    TUIBitmap* bitmap = CRenderEngine::GetBitmap(hBitmap);
    if (bitmap == nullptr || m_images.count(name))
        return nullptr;
    TImageInfo info;
    info.hBitmap = hBitmap;
    // Points straight into the bitmap's pixel vector, so it is good only while the bitmap lives
    // and its vector is not resized.
    info.pBits = bitmap->pixels.data();
    info.nX = iWidth;
    info.nY = iHeight;
    info.bAlpha = bAlpha;
    info.bShared = bShared;
    auto [it, inserted] = m_images.emplace(name, info);
    return &it->second;
}

const TImageInfo* CImageTable::AddPicture(LPCTSTR name, const std::vector<BYTE>& bytes, LPCTSTR type, DWORD mask) {
    ardenix::DecodedPicture picture = ardenix::DecodePicture(bytes.data(), bytes.size());
    if (!picture)
        return nullptr;
    HBITMAP hBitmap = CRenderEngine::CreatePictureBitmap(picture);
    if (hBitmap == nullptr)
        return nullptr;
    auto added = Add(name, hBitmap, picture.width, picture.height, picture.hasAlpha);
    if (added == nullptr) {
        // Add took no ownership when it returned null, so the bitmap made above would leak without
        // this.
        CRenderEngine::FreeBitmap(hBitmap);
        return nullptr;
    }
    // The entry exists by now, so this finds it; Add returns it const, and the two fields below
    // still have to be filled.
    TImageInfo& info = m_images[name];
    info.sResType = type ? type : L"";
    info.dwMask = mask;
    return &info;
}

bool CImageTable::Remove(LPCTSTR name) {
    if (name == nullptr)
        return false;
    auto found = m_images.find(name);
    if (found == m_images.end())
        return false;
    CRenderEngine::FreeBitmap(found->second.hBitmap);
    m_images.erase(found);
    return true;
}

void CImageTable::RemoveAll() {
    for (auto& [name, info] : m_images)
        CRenderEngine::FreeBitmap(info.hBitmap);
    m_images.clear();
}

int CImageTable::Count() const {
    return static_cast<int>(m_images.size());
}
