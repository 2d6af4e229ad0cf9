// The row behaviour shared by simple and container list rows: index, owner, selected and
// hot state, clicks selecting through the owner, double click or Return activating.
// Base is the control the row is drawn as (CControlUI or CHorizontalLayoutUI).
#pragma once

#include "platform/ui/UIListInterface.h"

template <class Base> class CListItemImpl : public Base, public IListItemUI {
public:
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;

    int GetIndex() const override;
    void SetIndex(int iIndex) override;
    IListOwnerUI* GetOwner() override;
    void SetOwner(CControlUI* pOwner) override;
    bool IsSelected() const override;
    bool Select(bool bSelect = true) override;
    bool IsExpanded() const override;
    bool Expand(bool bExpand = true) override;
    bool Activate() override;
    void SetVisible(bool bVisible = true) override;
    void SetEnabled(bool bEnable = true) override;
    void DoEvent(TEventUI& event) override;

protected:
    int m_iIndex = -1;
    bool m_bSelected = false;
    UINT m_uButtonState = 0;
    IListOwnerUI* m_pOwner = nullptr;  // the list or combo that holds the row
};
