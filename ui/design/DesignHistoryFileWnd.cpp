/*
 * Shows the service's drawing records as rows and hands the chosen one to the rest of the program.
 * FillHistory files each record in m_mapUserDraw under its position and gives the row the same key
 * as user data. Confirming, by button or double click, leads from Notify through ChooseAndClose to
 * GetCheckedUserDraw, which goes from the selected row back to its record by that key. The result
 * is copied into a static record, because the dialog deletes itself when its window ends.
 */
#include "ui/design/DesignHistoryFileWnd.h"

#include "app/ListRowHelpers.h"
#include "cutting/transport/FormatULongLong.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIContainer.h"
#include "platform/win32/MessageBox.h"
#include "service/ListRequests.h"
#include "ui/design/ResetUserDrawFields.h"

#include <vector>

namespace {

constexpr int kRowHeight = 30;
constexpr DWORD kRowTextColor = 0xFFCCCCCC;
constexpr int kNameColumnWidth = 500;  // the layout's header columns
constexpr int kTimeColumnWidth = 180;

bool SameClass(LPCTSTR a, const wchar_t* b) {
    return CDuiString(a).CompareNoCase(b) == 0;
}

void SetTextOf(CPaintManagerUI& pm, const wchar_t* control, const wchar_t* key) {
    if (CControlUI* found = pm.FindControl(control))
        found->SetText(GetLanguageText(key).c_str());
}

}  // namespace

// Clearing the shared record first means that a cancelled dialog does not leave the choice of an
// earlier one behind.
DesignHistoryFileWnd::DesignHistoryFileWnd() {
    ResetUserDrawFields(GetSelectedUserDraw());
}

// Built at the first call and kept until the program ends, so the reference stays valid after the
// dialog is gone.
UserDraw& DesignHistoryFileWnd::GetSelectedUserDraw() {
    static UserDraw chosen;
    return chosen;
}

LPCTSTR DesignHistoryFileWnd::GetWindowClassName() const {
    return L"DesignHistoryDlg";
}

CDuiString DesignHistoryFileWnd::GetSkinFolder() {
    return L"";
}

CDuiString DesignHistoryFileWnd::GetSkinFile() {
    return L"DesignHistoryFileWnd.xml";
}

// Builds the two list classes the layout names, ignoring case; null means the name is neither of
// them.
CControlUI* DesignHistoryFileWnd::CreateControl(LPCTSTR pstrClass) {
    if (SameClass(pstrClass, L"FileList"))
        return new CFileListUI();
    if (SameClass(pstrClass, L"FileListItem"))
        return new CFileListItemUI();
    return nullptr;
}

void DesignHistoryFileWnd::InitWindow() {
    if (CControlUI* close = m_pm.FindControl(L"DesignHistoryCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    m_pFileList = dynamic_cast<CFileListUI*>(m_pm.FindControl(L"DesignHistoryBody_List"));
    SetTextOf(m_pm, L"DesignHistory_OkBtn", L"MainWndDesignOk");
    SetTextOf(m_pm, L"DesignHistory_CancelBtn", L"MainWndDesignCancel");
    SetTextOf(m_pm, L"DesignHistoryTitle", L"MainWndHistoryFileHistory");
    SetTextOf(m_pm, L"DesignHistoryHeaderName", L"MainWndHistoryFileName");
    SetTextOf(m_pm, L"DesignHistoryHeaderTime", L"MainWndHistoryFileCreateTime");
    // FillHistory uses the list pointer without testing it, so a layout without the list sends no
    // request at all.
    if (m_pFileList != nullptr)
        FillHistory();
}

void DesignHistoryFileWnd::FillHistory() {
    std::vector<UserDraw> records;
    std::wstring errorText;
    if (!RequestDrawRecordList(records, errorText)) {
        // An empty list would read as "no history": say that the request failed.
        const std::wstring text = errorText.empty() ? GetLanguageText(L"MainWndDesignGetErrorMessage") : errorText;
        MessageBoxW(GetHWND(), text.c_str(), GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
        // Drops whatever a failed request may have put into the vector, so the list ends up empty
        // rather than partly filled.
        records.clear();
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        UserDraw& record = records[i];
        // The number is the position counted from 0, so an unnamed third record gets the caption
        // followed by 2.
        if (record.userFileName.empty())
            record.userFileName = GetLanguageText(L"MainWndHistoryFileHistory") + FormatULongLong(i);
        // The row's key is its position: two entries with one service id stay two choices.
        record.userUrlId = FormatULongLong(i);
    }
    // Rows and map are emptied together, since each row's key must lead to a record of the same
    // answer.
    m_pFileList->RemoveAll();
    m_mapUserDraw.clear();
    for (const UserDraw& record : records) {
        m_mapUserDraw[record.userUrlId] = record;
        CFileListItemUI* row = nullptr;
        // The new row comes back through the first argument.
        CreateFileListItem(row, kRowHeight);
        row->SetOwnerList(m_pFileList);
        // The order of these two calls sets the columns: the name becomes item 0 and the date item
        // 1, which the widths below rely on.
        AddListLabel(row, record.userFileName.c_str(), true, false, kRowTextColor);
        AddListLabel(row, record.createDate.c_str(), true, false, kRowTextColor);
        // The cells stand under their header columns.
        row->GetItemAt(0)->SetFixedWidth(kNameColumnWidth);
        row->GetItemAt(1)->SetFixedWidth(kTimeColumnWidth);
        // GetCheckedUserDraw finds the record again through this key.
        row->SetUserData(record.userUrlId.c_str());
        m_pFileList->Add(row);
    }
}

bool DesignHistoryFileWnd::GetCheckedUserDraw(UserDraw& record) {
    // No selection and several selected rows are both answered with the prompt.
    if (m_pFileList == nullptr || m_pFileList->GetSelectedCount() != 1) {
        MessageBoxW(GetHWND(), GetLanguageText(L"MainWndDesignChooseOnceFile").c_str(),
                    GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
        return false;
    }
    const CFileListItemUI* row = m_pFileList->GetSelectedItemAt(0);
    const auto found = row != nullptr ? m_mapUserDraw.find(row->GetUserData().str()) : m_mapUserDraw.end();
    // A row without a listed record ends in false with no message, and the caller's record stays
    // untouched.
    if (found == m_mapUserDraw.end())
        return false;
    record = found->second;
    return true;
}

// Works on a local copy, so the shared record changes only when the lookup succeeds; otherwise the
// dialog stays open.
void DesignHistoryFileWnd::ChooseAndClose() {
    UserDraw chosen;
    if (!GetCheckedUserDraw(chosen))
        return;
    GetSelectedUserDraw() = chosen;
    Close(1);
}

void DesignHistoryFileWnd::Notify(TNotifyUI& msg) {
    const CDuiString sender = msg.pSender != nullptr ? msg.pSender->GetName() : CDuiString();
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        if (sender == L"DesignHistoryCloseBtn" || sender == L"DesignHistory_CancelBtn")
            Close(0);
        else if (sender == L"DesignHistory_OkBtn")
            ChooseAndClose();
    } else if (msg.sType == DUI_MSGTYPE_ITEMDBCLICK && m_pFileList != nullptr && msg.pSender == m_pFileList) {
        ChooseAndClose();  // the double-clicked row is the selected one
    }
    // The base class gets every notification, including those handled above.
    WndDPIBase::Notify(msg);
}

// Deletes the object last, after the base class is done, so the dialog must have been created with
// new.
void DesignHistoryFileWnd::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}
