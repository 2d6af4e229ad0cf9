// A window of the program's kind for tests: a DPI-aware window whose layout is an XML text and
// whose builder callback makes the program's custom controls by tag.
#pragma once

#include <string>
#include <vector>

#include "foundation/controls/CBrowserTab.h"
#include "foundation/controls/CEditComboUI.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/controls/CPictureUI.h"
#include "foundation/controls/WndDPIBase.h"

class ControlsWindow : public WndDPIBase {
public:
    explicit ControlsWindow(std::wstring layout) : layout_(std::move(layout)) {}
    CPaintManagerUI* GetPaintManager() { return &m_pm; }
    std::vector<std::wstring> notifications;  // "type:sender"

    void Notify(TNotifyUI& msg) override {
        notifications.push_back(msg.sType.str() + L":" + (msg.pSender ? msg.pSender->GetName().str() : L""));
    }

protected:
    CDuiString GetSkinFile() override { return layout_.c_str(); }
    LPCTSTR GetWindowClassName() const override { return L"ControlsWindow"; }
    CControlUI* CreateControl(LPCTSTR pstrClass) override {
        CDuiString tag(pstrClass);
        if (tag.CompareNoCase(L"FileList") == 0)
            return new CFileListUI;
        if (tag.CompareNoCase(L"FileListItem") == 0)
            return new CFileListItemUI;
        if (tag.CompareNoCase(L"EditCombo") == 0)
            return new CEditComboUI;
        if (tag.CompareNoCase(L"BrowserTab") == 0)
            return new CBrowserTab;
        if (tag.CompareNoCase(L"Picture") == 0)
            return new CPictureUI;
        return nullptr;
    }

private:
    std::wstring layout_;
};
