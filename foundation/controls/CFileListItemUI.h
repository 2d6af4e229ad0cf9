// A row of CFileListUI: clicks go to its owning list, and its check box (when it has one)
// follows its selected state.
#pragma once

#include "platform/ui/UIListContainerElement.h"
#include "platform/ui/UIOption.h"

class CFileListUI;

class CFileListItemUI : public CListContainerElementUI {
public:
    CFileListItemUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;

    void SetOwnerList(CFileListUI* list);
    CFileListUI* GetOwnerList() const;
    // Takes a check box (a control whose class name contains "CheckBoxUI") as the row's;
    // hooks the owning list to it when the row has one. Other controls are ignored.
    void SetCheckBox(CControlUI* control);
    COptionUI* GetCheckBox() const;
    bool Select(bool bSelect = true) override;
    UINT GetButtonState() const { return m_uButtonState; }
    void DoEvent(TEventUI& event) override;

private:
    CFileListUI* m_pOwnerList = nullptr;  // not owned
    COptionUI* m_pCheckBox = nullptr;     // not owned: a control of one of the row's cells
};
