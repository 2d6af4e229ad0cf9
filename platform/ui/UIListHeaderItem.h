// One column head of a list: its text, width, separator and colours.
#pragma once

#include "platform/ui/UIButton.h"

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

private:
    int m_iSepWidth = 4;
    CDuiString m_sSepImage;
    bool m_bDragable = true;
};
