// A tab of the drawing tab bar: an option that draws a close button in its top-right corner
// and reports a click on that button with "tabclosed".
#pragma once

#include "platform/ui/UIOption.h"

class CBrowserTab : public COptionUI {
public:
    CBrowserTab();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    void SetCloseSize(int cx, int cy);
    void SetClosePadding(RECT rcPadding);
    void SetCloseImage(LPCTSTR pStrImage);
    void SetCloseHotImage(LPCTSTR pStrImage);
    void SetClosePushedImage(LPCTSTR pStrImage);
    // right = tab right - padding right, left = right - width; top = tab top + padding top.
    RECT GetCloseRect() const;
    bool IsCloseHot() const { return m_bCloseHot; }
    bool IsClosePressed() const { return m_bClosePressed; }

    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;

private:
    SIZE m_szClose;
    RECT m_rcClosePadding;
    CDuiString m_sCloseImage;
    CDuiString m_sCloseHotImage;
    CDuiString m_sClosePushedImage;
    bool m_bClosePressed = false;
    bool m_bCloseHot = false;
};
