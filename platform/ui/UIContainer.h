// A control that holds child controls (owned): adding, removing, finding, painting them,
// the inset and child padding, floating children and vertical and horizontal scrolling.
// The plain container gives every child its whole inset area. Content that outgrows the view
// shows the enabled scroll bars, which take their width from the view at its right and
// bottom edges.
#pragma once

#include <vector>

#include "platform/ui/UIControl.h"

class CScrollBarUI;

class IContainerUI {
public:
    virtual ~IContainerUI() = default;
    virtual CControlUI* GetItemAt(int iIndex) const = 0;
    virtual int GetItemIndex(CControlUI* pControl) const = 0;
    virtual bool SetItemIndex(CControlUI* pControl, int iIndex) = 0;
    virtual int GetCount() const = 0;
    virtual bool Add(CControlUI* pControl) = 0;
    virtual bool AddAt(CControlUI* pControl, int iIndex) = 0;
    virtual bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) = 0;
    virtual bool RemoveAt(int iIndex, bool bDoNotDestroy = false) = 0;
    virtual void RemoveAll() = 0;
};

class CContainerUI : public CControlUI, public IContainerUI {
public:
    CContainerUI();
    ~CContainerUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    CControlUI* GetItemAt(int iIndex) const override;
    int GetItemIndex(CControlUI* pControl) const override;
    bool SetItemIndex(CControlUI* pControl, int iIndex) override;
    int GetCount() const override;
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
    bool RemoveAt(int iIndex, bool bDoNotDestroy = false) override;
    void RemoveAll() override;
    void SetAutoDestroy(bool bAuto);

    virtual RECT GetInset() const;
    virtual void SetInset(RECT rcInset);
    virtual int GetChildPadding() const;
    virtual void SetChildPadding(int iPadding);
    virtual bool IsMouseChildEnabled() const;
    virtual void SetMouseChildEnabled(bool bEnable = true);

    void SetVisible(bool bVisible = true) override;
    void SetInternVisible(bool bVisible = true) override;
    void SetEnabled(bool bEnable = true) override;
    void SetMouseEnabled(bool bEnable = true) override;
    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
    CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) override;
    // The first descendant of that name.
    CControlUI* FindSubControl(LPCTSTR pstrSubControlName);

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(TEventUI& event) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    // Scrolling: the position is how far the content is moved up and left; the range is how far
    // it can move (content size minus view size, never below 0).
    virtual SIZE GetScrollPos() const;
    virtual SIZE GetScrollRange() const;
    virtual void SetScrollPos(SIZE szPos, bool bMsg = true);
    virtual void SetScrollStepSize(int nSize);
    virtual int GetScrollStepSize() const;
    // How far one wheel notch moves the content: a line unless the container knows its rows.
    virtual int GetWheelStepSize() const;
    virtual void LineUp();
    virtual void LineDown();
    virtual void PageUp();
    virtual void PageDown();
    virtual void PageLeft();
    virtual void PageRight();
    virtual void HomeUp();
    virtual void EndDown();
    virtual void LineLeft();
    virtual void LineRight();
    virtual void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false);
    virtual CScrollBarUI* GetVerticalScrollBar() const;
    virtual CScrollBarUI* GetHorizontalScrollBar() const;

protected:
    // Places a floating child by its fixed position and size relative to this container.
    virtual void SetFloatPos(int iIndex);
    // Places the children in the area, scrolled by the scroll position; gives the content's size.
    virtual SIZE PlaceItems(const RECT& rcArea);
    // Places the children in the area, and when their content outgrows it gives the enabled
    // scroll bars their room and places the children again in what is left.
    void PlaceScrolled(RECT rcArea);
    // Records the content size that the layout needed, for the scroll range.
    virtual void ProcessScrollBar(RECT rc, int cxRequired, int cyRequired);
    RECT InsetRect(const RECT& rc) const;

    std::vector<CControlUI*> m_items;  // owned unless auto-destroy is off
    RECT m_rcInset;
    int m_iChildPadding = 0;
    bool m_bAutoDestroy = true;
    bool m_bMouseChildEnabled = true;
    int m_nScrollStepSize = 0;
    SIZE m_szScrollPos;
    SIZE m_szScrollRange;
    RECT m_rcView{};                               // what the children are shown in: the inset area less the shown bars
    CScrollBarUI* m_pVerticalScrollBar = nullptr;  // owned
    CScrollBarUI* m_pHorizontalScrollBar = nullptr;  // owned
};
