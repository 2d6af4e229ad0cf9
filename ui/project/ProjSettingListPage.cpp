/*
 * Finds a list page's controls by name and turns the main window's notifications into calls of the
 * virtual button handlers. InitWindow has to run once the layout exists; until then the control
 * pointers are null and no notification matches them. The find box only records its text and that
 * a search was asked for.
 */
#include "ui/project/ProjSettingListPage.h"

#include "app/CMainWnd.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEdit.h"
#include "ui/project/ProjSystemSettingWnd.h"

namespace {

constexpr DWORD kSettingListPromptColour = 0xFFAAAAAA;

template <class Control> Control* FindAs(CPaintManagerUI* pm, LPCTSTR name) {
    // Gives null both for a missing name and for a control of another type, so a page works with
    // whatever controls were found.
    return dynamic_cast<Control*>(pm->FindControl(name));
}

}  // namespace

// The names are kept as pointers, not copied text, so the strings must live as long as the page;
// string literals do.
ProjSettingListPage::ProjSettingListPage(ProjSystemSettingWnd* owner, const ControlNames& names)
    : owner(owner), names(names) {}

ProjSettingListPage::~ProjSettingListPage() = default;

void ProjSettingListPage::InitWindow() {
    CMainWnd* mainWnd = owner != nullptr ? owner->GetMainWnd() : nullptr;
    CPaintManagerUI* pm = mainWnd != nullptr ? mainWnd->GetPaintManager() : nullptr;
    if (pm == nullptr)
        return;
    addButton = FindAs<CButtonUI>(pm, names.add);
    editButton = FindAs<CButtonUI>(pm, names.edit);
    deleteButton = FindAs<CButtonUI>(pm, names.del);
    findEdit = FindAs<CEditUI>(pm, names.findEdit);
    findButton = FindAs<CButtonUI>(pm, names.findButton);
    list = FindAs<CFileListUI>(pm, names.list);
    searchText.clear();
}

void ProjSettingListPage::Notify(TNotifyUI& msg) {
    // Without this test a null sender would equal the pointer of a control that was not found and
    // set off its handler.
    if (msg.pSender == nullptr)
        return;
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        // The flag is set here and not reset in this class, so it stays true after the first
        // press.
        if (msg.pSender == findButton)
            searchAsked = true;
        if (msg.pSender == addButton)
            OnAdd();
        if (msg.pSender == editButton)
            OnEdit();
        if (msg.pSender == deleteButton)
            OnDelete();
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && msg.pSender == findEdit) {
        OnFindKillFocus();
    }
}

LRESULT ProjSettingListPage::HandleMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

void ProjSettingListPage::SetOperationMsg(const std::string& text) {
    operationMsg = text;
}

HWND ProjSettingListPage::MainWindowHandle() const {
    // With no owner or main window the handle is null, and a message box then opens without an
    // owner window.
    CMainWnd* mainWnd = owner != nullptr ? owner->GetMainWnd() : nullptr;
    return mainWnd != nullptr ? mainWnd->GetHWND() : nullptr;
}

void ProjSettingListPage::OnFindKillFocus() {
    // The edit is not null here: Notify has matched it with a sender that is not null.
    searchText = findEdit->GetText().GetData();
    if (searchText.empty()) {
        findEdit->SetTipValueColor(kSettingListPromptColour);
        findEdit->SetTipValue(GetLanguageText(L"MainWndDesignInputFindMessage").c_str());
    }
}
