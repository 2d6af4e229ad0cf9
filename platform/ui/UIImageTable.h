// The named images of one window: bitmaps the table owns, added by the program or decoded
// from picture bytes (PNG, JPEG, BMP through ardenix::DecodePicture). UI thread only.
#pragma once

#include <map>
#include <vector>

#include "platform/ui/UIString.h"

struct TImageInfo {
    HBITMAP hBitmap = nullptr;
    BYTE* pBits = nullptr;  // the bitmap's pixels, B, G, R, A, top-down
    int nX = 0;
    int nY = 0;
    bool bAlpha = false;
    bool bShared = false;
    CDuiString sResType;
    DWORD dwMask = 0;
};

class CImageTable {
public:
    CImageTable() = default;
    CImageTable(const CImageTable&) = delete;
    CImageTable& operator=(const CImageTable&) = delete;
    ~CImageTable();

    const TImageInfo* Find(LPCTSTR name) const;
    // Adds a toolkit bitmap under a name; the table owns it. Replaces nothing: null when the
    // name is taken (the bitmap then stays the caller's).
    const TImageInfo* Add(LPCTSTR name, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha, bool bShared = false);
    // Decodes picture bytes (straight alpha) and adds them; null when they are no picture the
    // decoder takes or the name is taken.
    const TImageInfo* AddPicture(LPCTSTR name, const std::vector<BYTE>& bytes, LPCTSTR type, DWORD mask);
    bool Remove(LPCTSTR name);
    void RemoveAll();
    int Count() const;

private:
    std::map<CDuiString, TImageInfo> m_images;
};
