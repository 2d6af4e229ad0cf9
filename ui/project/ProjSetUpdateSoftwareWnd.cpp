#include "ui/project/ProjSetUpdateSoftwareWnd.h"

#include "app/CMainWnd.h"
#include "foundation/CFileListUI.h"
#include "foundation/LanguagePack.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEdit.h"
#include "platform/win32/MessageBox.h"
#include "ui/project/ProjSystemSettingWnd.h"

namespace {

constexpr DWORD kPromptColour = 0xFFAAAAAA;

template <class Control> Control* FindAs(CPaintManagerUI* pm, LPCTSTR name) {
    return dynamic_cast<Control*>(pm->FindControl(name));
}

}  // namespace

ProjSetUpdateSoftwareWnd::ProjSetUpdateSoftwareWnd(ProjSystemSettingWnd* owner) : owner(owner) {}

ProjSetUpdateSoftwareWnd::~ProjSetUpdateSoftwareWnd() = default;

void ProjSetUpdateSoftwareWnd::InitWindow() {
    CMainWnd* mainWnd = owner != nullptr ? owner->GetMainWnd() : nullptr;
    CPaintManagerUI* pm = mainWnd != nullptr ? mainWnd->GetPaintManager() : nullptr;
    if (pm == nullptr)
        return;
    addButton = FindAs<CButtonUI>(pm, L"UpdateSoftwareAdd");
    editButton = FindAs<CButtonUI>(pm, L"UpdateSoftwareEdit");
    deleteButton = FindAs<CButtonUI>(pm, L"UpdateSoftwareDel");
    findEdit = FindAs<CEditUI>(pm, L"UpdateSoftwareFindEdit");
    findButton = FindAs<CButtonUI>(pm, L"UpdateSoftwareFindBtn");
    list = FindAs<CFileListUI>(pm, L"UpdateSoftwareBody_List");
    searchText.clear();
}

void ProjSetUpdateSoftwareWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnFind(msg);
        OnAdd(msg);
        OnEdit(msg);
        OnDelete(msg);
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && msg.pSender != nullptr && msg.pSender == findEdit) {
        OnFindKillFocus();
    }
}

LRESULT ProjSetUpdateSoftwareWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

void ProjSetUpdateSoftwareWnd::SetOperationMsg(const std::string& text) {
    operationMsg = text;
}

void ProjSetUpdateSoftwareWnd::OnFind(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender != findButton)
        return;
    searchAsked = true;
}

void ProjSetUpdateSoftwareWnd::OnAdd(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender != addButton)
        return;
    CMainWnd* mainWnd = owner != nullptr ? owner->GetMainWnd() : nullptr;
    ::MessageBoxW(mainWnd != nullptr ? mainWnd->GetHWND() : nullptr, L"您无权执行该操作",
                  GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
}

void ProjSetUpdateSoftwareWnd::OnEdit(TNotifyUI&) {}

void ProjSetUpdateSoftwareWnd::OnDelete(TNotifyUI&) {}

void ProjSetUpdateSoftwareWnd::OnFindKillFocus() {
    searchText = findEdit->GetText().GetData();
    if (searchText.empty()) {
        findEdit->SetTipValueColor(kPromptColour);
        findEdit->SetTipValue(GetLanguageText(L"MainWndDesignInputFindMessage").c_str());
    }
}
