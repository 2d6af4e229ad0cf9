/*
 * Names the six controls of this page for the shared list-page code and answers the add button
 * with a refusal box; no list is filled and no request is sent from here.
 */
#include "ui/project/ProjSetUpdateSoftwareWnd.h"

#include "foundation/language/LanguagePack.h"
#include "platform/win32/MessageBox.h"

ProjSetUpdateSoftwareWnd::ProjSetUpdateSoftwareWnd(ProjSystemSettingWnd* owner)
    : ProjSettingListPage(owner, {L"UpdateSoftwareAdd", L"UpdateSoftwareEdit", L"UpdateSoftwareDel",
                                  L"UpdateSoftwareFindEdit", L"UpdateSoftwareFindBtn", L"UpdateSoftwareBody_List"}) {}

ProjSetUpdateSoftwareWnd::~ProjSetUpdateSoftwareWnd() = default;

void ProjSetUpdateSoftwareWnd::OnAdd() {
    ::MessageBoxW(MainWindowHandle(), L"您无权执行该操作", GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
}
