// A drop-down choice: its items are list rows (normally CListLabelElementUI). Clicking the
// combo opens its drop list ("dropdown"); picking an item makes it current, shows its text
// and sends "itemselect" (new index, previous index). Each opening first sends
// "predropdown", so that the owner may fill the rows (an empty combo opens too). Headless,
// the drop list is a state; with real windows it is also a popup window (UIComboDrop.h).
// While it is open, the arrows move the choice and Return or Escape close it.
#pragma once

#include "platform/ui/UIContainer.h"
#include "platform/ui/UIListInterface.h"

class CComboDropWnd;

class CComboUI : public CContainerUI, public IListOwnerUI {
public:
    CComboUI();
    ~CComboUI() override;
    CComboUI(const CComboUI&) = delete;
    CComboUI& operator=(const CComboUI&) = delete;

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
    // The drop list's window (real windows only), null while closed.
    CComboDropWnd* GetDropWindow() const;
    // From the drop list: a press on the combo closed it, so that press does not open it again.
    void IgnoreNextPress();
    // From the drop list: its window is gone.
    void DropWindowGone(CComboDropWnd* window);

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(TEventUI& event) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

private:
    void Reindex();
    // The row above (-1) or below (1) the current one, as the keys and the wheel choose.
    void SelectNeighbour(int step);
    void CloseDropWindow();

    int m_iCurSel = -1;
    bool m_bDropped = false;
    UINT m_uButtonState = 0;
    TListInfoUI m_ListInfo;
    RECT m_rcTextPadding;
    DWORD m_dwTextColor = 0;
    SIZE m_szDropBox{0, 150};
    CComboDropWnd* m_pDropWindow = nullptr;  // frees itself; told to go by CloseDropWindow
    bool m_bIgnoreNextPress = false;
};
