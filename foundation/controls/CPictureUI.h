// A plain control that can paint a foreground image over its background, and registers
// pictures held as bytes (PNG, JPEG or BMP) as named images of a paint manager.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/UIControl.h"

class CPictureUI : public CControlUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    void SetForeImage(LPCTSTR pStrImage);
    LPCTSTR GetForeImage() const;

    // Decodes the bytes into a premultiplied 32-bit bitmap registered under the name, replacing
    // an image of that name. False, with the images unchanged, for bytes ardenix::DecodePicture
    // refuses (another format, a broken header, beyond its size limits) or cannot decode.
    static bool AddImageFromMemory(CPaintManagerUI* pManager, LPCTSTR name, const std::string& bytes);
    static bool AddImageFromMemory(CPaintManagerUI* pManager, LPCTSTR name, const std::vector<BYTE>& bytes);

    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;

private:
    CDuiString m_sForeImage;
};
