// A drop-down choice: its items are list rows (normally CListLabelElementUI). Clicking the
// combo opens its drop list ("dropdown"); picking an item makes it current, shows its text
// and sends "itemselect" (new index, previous index). Each opening first sends
// "predropdown", so that the owner may fill the rows (an empty combo opens too). Headless,
// the drop list is a state.
#pragma once

#include "platform/ui/UIContainer.h"
#include "platform/ui/UIListInterface.h"

class CComboUI : public CContainerUI, public IListOwnerUI {
public:
    CComboUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;

    CDuiString GetText() const override;
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
    bool RemoveAt(int iIndex, bool bDoNotDestroy = false) override;
    void RemoveAll() override;

    TListInfoUI* GetListInfo() override;
    int GetCurSel() const override;
    bool SelectItem(int iIndex, bool bTakeFocus = false) override;
    bool SelectItem(int iIndex, bool bTakeFocus, bool bTriggerEvent);
    bool Activate() override;
    bool IsDropped() const;
    void CloseDrop();
    // The size of the drop list when it opens, in pixels as given (the caller scales it;
    // 0 on an axis: the combo's width, or the rows' height); 0 by 150 until set.
    SIZE GetDropBoxSize() const;
    void SetDropBoxSize(SIZE szDropBox);

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(TEventUI& event) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

private:
    void Reindex();
    // The row above (-1) or below (1) the current one, as the keys and the wheel choose.
    void SelectNeighbour(int step);

    int m_iCurSel = -1;
    bool m_bDropped = false;
    UINT m_uButtonState = 0;
    TListInfoUI m_ListInfo;
    RECT m_rcTextPadding;
    DWORD m_dwTextColor = 0;
    SIZE m_szDropBox{0, 150};
};
