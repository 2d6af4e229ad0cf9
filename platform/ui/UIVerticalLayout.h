// Children stacked top to bottom: fixed heights as given, the rest of the height shared
// equally by the children without one; widths fill the area unless fixed.
// A layout may carry a divider the user drags to change its height: a band of the
// divider height at its lower edge (a negative height puts it at the upper edge), taken
// from the children's area. Dragging sets the fixed height within the minimum and maximum,
// at once in immediate mode, else when the button is released.
#pragma once

#include "platform/ui/UIContainer.h"

class CVerticalLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    void SetSepHeight(int iHeight);
    int GetSepHeight() const;
    void SetSepImmMode(bool bImmediately);
    bool IsSepImmMode() const;

protected:
    SIZE PlaceItems(const RECT& rcArea) override;

private:
    // The divider band in client coordinates; empty without a divider.
    RECT GetThumbRect() const;
    // The height a drag from the press to this point gives.
    int DraggedHeight(POINT pt) const;

    int m_iSepHeight = 0;
    bool m_bImmMode = false;
    bool m_bDragging = false;
    POINT m_ptDragStart;
    int m_iDragStartHeight = 0;
};
