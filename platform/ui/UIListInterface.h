// What lists, combos and their rows know of each other.
#pragma once

#include "platform/ui/UIDefine.h"

class CContainerUI;
class CListHeaderUI;

// Style that a list shares with its rows, which read it through GetListInfo while painting. The
// label and container rows treat a colour of 0 as unset and take their next choice.
struct TListInfoUI {
    int nColumns = 0;
    RECT rcColumn[32];
    int nFont = -1;
    UINT uTextStyle = DT_VCENTER | DT_SINGLELINE;
    RECT rcTextPadding;
    DWORD dwTextColor = 0;
    DWORD dwBkColor = 0;
    DWORD dwSelectedTextColor = 0;
    DWORD dwSelectedBkColor = 0;
    DWORD dwHotTextColor = 0;
    DWORD dwHotBkColor = 0;
    DWORD dwDisabledTextColor = 0;
    DWORD dwDisabledBkColor = 0;
    DWORD dwLineColor = 0;
    bool bAlternateBk = false;
    bool bShowHtml = false;
};

// What a row needs of the list or combo that holds it. Rows get this pointer in SetOwner by asking
// a control for L"IListOwner".
class IListOwnerUI {
public:
    virtual ~IListOwnerUI() = default;
    virtual TListInfoUI* GetListInfo() = 0;
    virtual int GetCurSel() const = 0;
    // Must accept -1 as no selection: a selected row passes it when it is hidden.
    virtual bool SelectItem(int iIndex, bool bTakeFocus = false) = 0;
    virtual void DoEvent(TEventUI& event) = 0;
};

class IListUI : public IListOwnerUI {
public:
    virtual CListHeaderUI* GetHeader() const = 0;
    virtual CContainerUI* GetList() const = 0;
    virtual bool EnsureVisible(int iIndex) = 0;
};

// The row's side of the pair. SetOwner takes a control, not the owner interface, and the row looks
// the interface up itself.
class IListItemUI {
public:
    virtual ~IListItemUI() = default;
    virtual int GetIndex() const = 0;
    virtual void SetIndex(int iIndex) = 0;
    virtual IListOwnerUI* GetOwner() = 0;
    virtual void SetOwner(CControlUI* pOwner) = 0;
    virtual bool IsSelected() const = 0;
    virtual bool Select(bool bSelect = true) = 0;
    virtual bool IsExpanded() const = 0;
    virtual bool Expand(bool bExpand = true) = 0;
};
