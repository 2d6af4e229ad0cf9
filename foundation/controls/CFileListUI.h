// The program's table control: a toolkit list with several rows selected at once (kept in
// its own array, driven by the rows' check boxes and by dragging a rectangle over the rows),
// single selection by click, right click and double click, header columns added by code,
// and smooth wheel scrolling on a control timer.
#pragma once

#include <vector>

#include "platform/ui/UIList.h"

class CFileListItemUI;

class CFileListUI : public CListUI {
public:
    CFileListUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    // Adds a header column; the index, or -1 when there is no header or it cannot be inserted.
    int InsertColumn(int index, LPCTSTR text, UINT flags, int width);
    CFileListItemUI* GetListItemAt(int index) const;
    int GetSelectedCount() const;
    CFileListItemUI* GetSelectedItemAt(int index) const;
    bool SelectMultiItem(CFileListItemUI* row, bool select);
    void SelectAllItems(bool select);
    bool SelectItem(int iIndex, bool bTakeFocus = false) override;
    bool DbClickItem(int iIndex, bool bTakeFocus = false);
    bool RightClickItem(int iIndex, bool bTakeFocus = false);
    void RemoveAll() override;
    // The handler hooked to each row's check box; its parameter is the TNotifyUI.
    bool OnCheckBoxNotify(void* param);

    void DoEvent(TEventUI& event) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;

    // The wheel scroll state, for tests of the scrolling rule.
    int GetScrollSpeed() const { return m_nScrollSpeed; }
    unsigned GetScrollTotalSteps() const { return m_nTotalSteps; }
    unsigned GetScrollStepsLeft() const { return m_nStepsLeft; }

private:
    static constexpr UINT kStateButtonHeld = 16;
    static constexpr UINT kStateDragging = 2;
    static constexpr UINT kWheelTimer = 10;
    static constexpr UINT kWheelPeriod = 50;  // ms
    static constexpr int kRowHeight = 24;     // pixels, the height of the program's rows

    bool SelectAndNotify(int iIndex, bool bTakeFocus, LPCTSTR notification);
    RECT DragRect() const;

    std::vector<CFileListItemUI*> m_aSelItems;  // not owned: the rows belong to the body
    int m_nScrollSpeed = 0;                     // -100 to 100
    unsigned m_nTotalSteps = 0;
    unsigned m_nStepsLeft = 0;
    POINT m_ptDragStart;
    POINT m_ptDragCurrent;
    CControlUI* m_pSelectRect = nullptr;  // owned by the list's container while a drag runs
    UINT m_uState = 0;
};
