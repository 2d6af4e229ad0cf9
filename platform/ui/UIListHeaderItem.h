// One column head of a list: its text, width, separator and colours, and optionally a check
// box ("checkable") centred in it. A click on the box toggles it and notifies
// DUI_MSGTYPE_LISTHEADITEMCHECKED with wParam 1 when it became checked, 0 when not; a click
// beside it is the head's click (DUI_MSGTYPE_HEADERCLICK).
#pragma once

#include "platform/ui/UIButton.h"

#define DUI_MSGTYPE_LISTHEADITEMCHECKED L"listheaditemchecked"

class CListHeaderItemUI : public CButtonUI {
public:
    CListHeaderItemUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void SetSepWidth(int iWidth);
    int GetSepWidth() const;
    void SetSepImage(LPCTSTR pStrImage);
    LPCTSTR GetSepImage() const;
    bool IsDragable() const;
    void SetDragable(bool bDragable);
    bool Activate() override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;
    void DoEvent(TEventUI& event) override;

    bool IsCheckable() const;
    void SetCheckable(bool checkable);
    bool GetCheck() const;
    // Notifies only when the state changes and trigger is set.
    void SetCheck(bool checked, bool trigger = true);
    // The check box's place: its size centred in the item.
    RECT GetCheckBoxRect() const;

private:
    int m_iSepWidth = 4;
    CDuiString m_sSepImage;
    bool m_bDragable = true;
    bool m_bCheckable = false;
    bool m_bChecked = false;
    SIZE m_szCheckBox{18, 18};
    CDuiString m_sCheckBoxNormalImage;    // "checkboxnormalimage"
    CDuiString m_sCheckBoxSelectedImage;  // "checkboxselectedimage"
    bool m_bCheckBoxPushed = false;       // the button went down on the box
};
