// A list: a header of columns above a scrolling body of rows. Rows (list items) know their
// index and their list; the list keeps the current selection, sends "itemselect" (new index,
// previous index) and scrolls a row into view.
#pragma once

#include "platform/ui/UIListBody.h"
#include "platform/ui/UIListHeader.h"
#include "platform/ui/UIListInterface.h"
#include "platform/ui/UIVerticalLayout.h"

class CListUI : public CVerticalLayoutUI, public IListUI {
public:
    CListUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;

    // Rows: a header added here becomes the list's header; anything else goes to the body.
    CControlUI* GetItemAt(int iIndex) const override;
    int GetItemIndex(CControlUI* pControl) const override;
    bool SetItemIndex(CControlUI* pControl, int iIndex) override;
    int GetCount() const override;
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
    bool RemoveAt(int iIndex, bool bDoNotDestroy = false) override;
    void RemoveAll() override;

    CListHeaderUI* GetHeader() const override;
    CContainerUI* GetList() const override;
    TListInfoUI* GetListInfo() override;
    int GetCurSel() const override;
    bool SelectItem(int iIndex, bool bTakeFocus = false) override;
    bool EnsureVisible(int iIndex) override;
    void DoEvent(TEventUI& event) override;

    SIZE GetScrollPos() const override;
    SIZE GetScrollRange() const override;
    void SetScrollPos(SIZE szPos, bool bMsg = true) override;
    void LineUp() override;
    void LineDown() override;
    void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false) override;
    CScrollBarUI* GetVerticalScrollBar() const override;
    void SetScrollStepSize(int nSize) override;

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    // What the rows draw by: their text padding (at 96 DPI) and hot background colour.
    void SetItemTextPadding(RECT rc);
    RECT GetItemTextPadding() const;
    void SetItemHotBkColor(DWORD dwBkColor);
    DWORD GetItemHotBkColor() const;
    // How far a row's top lies below the top of the body's visible area, in client pixels
    // (negative when scrolled above it); 0 for a control that is not a row of this list.
    int GetItemOffsetFromTop(CControlUI* pControl) const;
    // The width the header's columns ask for together (0 without a shown header).
    int GetColumnsWidth() const;
    // Places the header over the body, moved sideways by the body's horizontal scroll.
    void PlaceHeader();

protected:
    void ReindexFrom(int iIndex);

    int m_iCurSel = -1;
    CListBodyUI* m_pList = nullptr;      // owned as the first child
    CListHeaderUI* m_pHeader = nullptr;  // owned as the second child
    TListInfoUI m_ListInfo;
    RECT m_rcHeaderArea{};  // where the unscrolled header lies, from the last layout
};
