/*
 * Lets the user pick one stored drawing from a paged list and replaces it with the open one.
 * InitWindow finds the controls and shows the cached page. A click on find, paging or jump ends in
 * StartTask, which queues a list task and sets m_bTaskRunning; the rows come back through
 * FillList, and the task's message leads to OnTaskMessage, which lifts the block and posts a
 * second message to show the result text. Overwrite queues no task: it turns the selected row into
 * a record through m_mapUserDraw and uploads directly.
 */
#include "ui/design/DesignSaveConverWnd.h"

#include "app/ListRowHelpers.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "platform/win32/MessageBox.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/ListTasks.h"
#include "service/tasks/TaskMessage.h"
#include "service/tasks/WindowStep.h"
#include "ui/design/CurrentDrawingName.h"
#include "ui/design/ShowSaveConverDialog.h"
#include "ui/design/UploadOpenDrawing.h"

#include <climits>
#include <optional>

namespace {

constexpr int kConverRowHeight = 30;
constexpr DWORD kConverRowTextColor = 0xFFCCCCCC;
constexpr DWORD kConverPromptColour = 0xFFAAAAAA;
constexpr int kConverNameColumnWidth = 500;  // the layout's header columns
constexpr int kConverTimeColumnWidth = 180;
constexpr int kTurnLabelWidth = 50;
// The dialog's own: a task's message has closed the splash, its text is due.
constexpr UINT kShowOperationMessage = WM_USER + 997;

bool SameConverClass(LPCTSTR a, const wchar_t* b) {
    return CDuiString(a).CompareNoCase(b) == 0;
}

void SetConverTextOf(CPaintManagerUI& pm, const wchar_t* control, const wchar_t* key) {
    if (CControlUI* found = pm.FindControl(control))
        found->SetText(GetLanguageText(key).c_str());
}

// A page number as typed: decimal digits (a leading sign allowed) within the int range.
std::optional<int> ReadPageNumber(const std::wstring& text) {
    // Skips one leading sign. A sign alone leaves no digits and is refused, and so is empty text,
    // since index 0 of an empty wstring reads as the terminator.
    std::size_t at = text[0] == L'-' || text[0] == L'+' ? 1 : 0;
    if (at == text.size())
        return std::nullopt;
    long long value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < L'0' || text[at] > L'9')
            return std::nullopt;
        value = value * 10 + (text[at] - L'0');
        // Stops long before a long long could overflow, yet lets 2147483648 through, because with
        // a minus sign it is the smallest int. Without the sign, the range check after the loop
        // refuses it.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    if (text[0] == L'-')
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

UINT ShowSaveConverDialog(HWND parent, const CProjectData& project, CThreadPool* pool, bool saveCarType) {
    // The dialog is created with new and never deleted here; it deletes itself in OnFinalMessage,
    // so it must not be placed on the stack or held by a smart pointer.
    return LaunchDialog(new DesignSaveConverWnd(project, pool, saveCarType), parent, kSaveConverRow);
}

DesignSaveConverWnd::DesignSaveConverWnd(const CProjectData& project, CThreadPool* pool, bool saveCarType)
    : m_projectData(project), m_pThreadPool(pool), m_bSaveCarType(saveCarType) {}

DesignSaveConverWnd::~DesignSaveConverWnd() = default;

LPCTSTR DesignSaveConverWnd::GetWindowClassName() const {
    return L"DesignSaveConverDlg";
}

CDuiString DesignSaveConverWnd::GetSkinFolder() {
    return L"";
}

CDuiString DesignSaveConverWnd::GetSkinFile() {
    return L"XML_DesignSaveConver";
}

// Supplies the two list classes that the layout names, compared without regard to case; null
// leaves any other class name unanswered here.
CControlUI* DesignSaveConverWnd::CreateControl(LPCTSTR pstrClass) {
    if (SameConverClass(pstrClass, L"FileList"))
        return new CFileListUI();
    if (SameConverClass(pstrClass, L"FileListItem"))
        return new CFileListItemUI();
    return nullptr;
}

void DesignSaveConverWnd::InitWindow() {
    if (CControlUI* close = m_pm.FindControl(L"DesignSaveConverCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    // These lookups leave null when the layout lacks the control or has another type under that
    // name. The later methods test the pointers before using them, and new code has to do the
    // same.
    m_pFindBtn = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DesignSaveConverFindBtn"));
    m_pFindEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignSaveConverFindEdit"));
    if (m_pFindEdit != nullptr)
        m_pFindEdit->SetTipValue(GetLanguageText(L"MainWndSaveConverInputKeyWords").c_str());
    m_pFileList = dynamic_cast<CFileListUI*>(m_pm.FindControl(L"DesignSaveConverBody_List"));
    m_dstrFindText.clear();
    m_pTotalLabel = dynamic_cast<CLabelUI*>(m_pm.FindControl(L"DesignSaveConverTotalPageNum"));
    m_pCurPageLabel = dynamic_cast<CLabelUI*>(m_pm.FindControl(L"DesignSaveConverCurPageNum"));
    m_pFrontPageBtn = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DesignSaveConverFrontPageBtn"));
    m_pNextPageBtn = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DesignSaveConverNextPageBtn"));
    m_pJumpEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignSaveConverJumpEdit"));
    m_pJumpBtn = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DesignSaveConverJumpBtn"));
    if (m_pJumpBtn != nullptr)
        m_pJumpBtn->SetText(GetLanguageText(L"MainWndDesignJump").c_str());
    if (m_pFileList != nullptr) {
        // The first page comes straight from the cache, with no task and no splash, so the dialog
        // opens with rows already in place.
        const UserDrawCaChe& cache = GetAppGlobalData().saveConverCache;
        int curPage = 0;
        std::vector<UserDraw> rows;
        cache.GetCurPageData(curPage, rows);
        ShowList(cache.GetTotalCount(), cache.GetTotalPageNum(), curPage, rows);
    }
    SetConverTextOf(m_pm, L"DesignSaveConver_OkBtn", L"MainWndSaveConverCoverage");
    SetConverTextOf(m_pm, L"DesignSaveConver_CancelBtn", L"MainWndDesignCancel");
    SetConverTextOf(m_pm, L"DesignSaveConverTitle", L"MainWndSaveConverSelectFile");
    SetConverTextOf(m_pm, L"DesignSaveConverCurPageLabel", L"MainWndDesignPage");
    SetConverTextOf(m_pm, L"DesignSaveConverSumLabel", L"MainWndDesignSum");
    SetConverTextOf(m_pm, L"DesignSaveConverRecordLabel", L"MainWndDesignRecord");
    SetConverTextOf(m_pm, L"DesignSaveConverTurnLabel", L"MainWndDesignJump");
    if (CControlUI* turn = m_pm.FindControl(L"DesignSaveConverTurnLabel"))
        turn->SetFixedWidth(kTurnLabelWidth);
    SetConverTextOf(m_pm, L"DesignSaveConverTurnPageLabel", L"MainWndDesignPage");
    SetConverTextOf(m_pm, L"DesignSaveConverHeaderName", L"MainWndSaveConverFileName");
    SetConverTextOf(m_pm, L"DesignSaveConverHeaderTime", L"MainWndSaveConverCreateTime");
}

void DesignSaveConverWnd::FillList(int total, int pageCount, int curPage, const std::vector<UserDraw>& rows) {
    // At once on the UI thread; from a task, handed to it and waited for.
    RunOnWindowThread(m_hWnd, [&] { ShowList(total, pageCount, curPage, rows); });
}

// Replaces the page on show as a whole: labels, rows and the record map. It touches controls, so
// code outside the UI thread has to go through FillList.
void DesignSaveConverWnd::ShowList(int total, int pageCount, int curPage, const std::vector<UserDraw>& rows) {
    if (m_pCurPageLabel != nullptr)
        m_pCurPageLabel->SetText((std::to_wstring(curPage) + L"/" + std::to_wstring(pageCount)).c_str());
    if (m_pTotalLabel != nullptr)
        m_pTotalLabel->SetText(std::to_wstring(total).c_str());
    if (m_pFileList != nullptr)
        m_pFileList->RemoveAll();
    // Cleared together with the list so that the keys stored in the rows and the records in the
    // map belong to the same page. The map is filled even when the list control is missing.
    m_mapUserDraw.clear();
    for (const UserDraw& record : rows) {
        m_mapUserDraw[record.userUrlId] = record;
        if (m_pFileList == nullptr)
            continue;
        CFileListItemUI* row = nullptr;
        CreateFileListItem(row, kConverRowHeight);
        row->SetOwnerList(m_pFileList);
        AddListLabel(row, record.userFileName.c_str(), true, false, kConverRowTextColor);
        AddListLabel(row, record.createDate.c_str(), true, false, kConverRowTextColor);
        AddListLabel(row, record.userRemark.c_str(), true, false, kConverRowTextColor);
        // The cells stand under their header columns.
        row->GetItemAt(0)->SetFixedWidth(kConverNameColumnWidth);
        // Name and time, cells 0 and 1, are fixed at 500 and 180 to match the header; the third
        // cell, the remark, gets no fixed width.
        row->GetItemAt(1)->SetFixedWidth(kConverTimeColumnWidth);
        // The row carries only the key; GetCheckedUserDraw uses it to find the full record in the
        // map.
        row->SetUserData(record.userUrlId.c_str());
        m_pFileList->Add(row);
    }
}

void DesignSaveConverWnd::SetOperationMsg(const std::wstring& text) {
    m_strOperationMsg = text;
}

void DesignSaveConverWnd::SetTaskText(const std::wstring& text) {
    SetOperationMsg(text);
}

// Gives the keyword only once Find has been clicked. Before that, paging runs with an empty
// keyword even if something was typed; afterwards, paging also uses whatever the edit last held.
std::wstring DesignSaveConverWnd::GetFindText() const {
    return m_bFindRequested ? m_dstrFindText : std::wstring();
}

HWND DesignSaveConverWnd::GetTaskMessageWindow() const {
    return m_hWnd;
}

void DesignSaveConverWnd::Tell(const std::wstring& text) const {
    ::MessageBoxW(m_hWnd, text.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
}

bool DesignSaveConverWnd::GetCheckedUserDraw(std::vector<UserDraw>& chosen) {
    // Anything but one selected row is told to the user, including no selection at all.
    if (m_pFileList == nullptr || m_pFileList->GetSelectedCount() != 1) {
        Tell(GetLanguageText(L"MainWndDesignChooseOnceFile"));
        return false;
    }
    bool found = false;
    for (int i = 0; i < m_pFileList->GetSelectedCount(); ++i) {
        const CFileListItemUI* row = m_pFileList->GetSelectedItemAt(i);
        if (row == nullptr)
            continue;
        // A row whose key is not in the map adds nothing, so the method then returns false without
        // a message. Earlier contents of chosen are kept, as records are appended.
        const auto listed = m_mapUserDraw.find(row->GetUserData().str());
        if (listed == m_mapUserDraw.end())
            continue;
        chosen.push_back(listed->second);
        found = true;
    }
    return found;
}

LRESULT DesignSaveConverWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT served = 0;
    // Asked first, so a message served here skips the dialog's own checks below.
    if (ServeWindowStep(uMsg, wParam, lParam, served))
        return served;
    // A task holds the dialog until its message comes, also when its splash was closed.
    if (uMsg == WM_CLOSE && m_bTaskRunning)
        return 0;
    if (uMsg == kShowOperationMessage) {
        // An empty text means there is nothing to tell; page turns rely on this to finish without
        // a message box.
        if (!m_strOperationMsg.empty())
            Tell(m_strOperationMsg);
        return 0;
    }
    // The result is in wParam and the page it belongs to in lParam, so messages meant for other
    // pages are passed over. Failure ends the wait just as the three successes do; otherwise the
    // dialog could neither act nor close.
    if (uMsg == kTaskMessage && lParam == static_cast<LPARAM>(TaskPage::SaveConver)) {
        switch (static_cast<TaskResult>(wParam)) {
        case TaskResult::ListLoaded:
        case TaskResult::ListPrevLoaded:
        case TaskResult::ListNextLoaded:
        case TaskResult::ListFailed:
            OnTaskMessage();
            break;
        default:
            break;
        }
    }
    return WndDPIBase::HandleMessage(uMsg, wParam, lParam);
}

void DesignSaveConverWnd::OnTaskMessage() {
    // From here on clicks and WM_CLOSE are served again.
    m_bTaskRunning = false;
    m_hWaitSplash.Close();
    // Posted after the splash's close, so the text shows once the splash has gone.
    ::PostMessageW(m_hWnd, kShowOperationMessage, 0, 0);
}

void DesignSaveConverWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnClick(msg);
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && m_pFindEdit != nullptr && msg.pSender == m_pFindEdit) {
        // The keyword is taken when the edit loses focus, not while the user types. If it was left
        // empty, the prompt text is put back in the prompt colour.
        m_dstrFindText = m_pFindEdit->GetText().GetData();
        if (m_dstrFindText.empty()) {
            m_pFindEdit->SetTipValueColor(kConverPromptColour);
            m_pFindEdit->SetTipValue(GetLanguageText(L"MainWndDesignInputFindMessage").c_str());
        }
    }
    WndDPIBase::Notify(msg);
}

void DesignSaveConverWnd::OnClick(const TNotifyUI& msg) {
    // While a task runs every click is dropped, Cancel and the close button included, because the
    // task still uses this object.
    if (msg.pSender == nullptr || m_bTaskRunning)
        return;
    const CDuiString sender = msg.pSender->GetName();
    if (sender == L"DesignSaveConverCloseBtn" || sender == L"DesignSaveConver_CancelBtn") {
        Close(0);
    } else if (sender == L"DesignSaveConver_OkBtn") {
        Overwrite();
    } else if (m_pFindBtn != nullptr && msg.pSender == m_pFindBtn) {
        m_bFindRequested = true;
        // Preset to the success text before the task is queued; a task that calls SetTaskText
        // replaces it, and the user sees whichever text is there at the end.
        m_strOperationMsg = GetLanguageText(L"MainWndDesignFindSuccess");
        StartTask(TaskSaveConverFind, 0);
    } else if (m_pFrontPageBtn != nullptr && msg.pSender == m_pFrontPageBtn) {
        // Cleared so that the text of an earlier search is not shown again after a page turn.
        m_strOperationMsg.clear();
        StartTask(TaskSaveConverPrevPage, 0);
    } else if (m_pNextPageBtn != nullptr && msg.pSender == m_pNextPageBtn) {
        m_strOperationMsg.clear();
        StartTask(TaskSaveConverNextPage, 0);
    } else if (m_pJumpBtn != nullptr && msg.pSender == m_pJumpBtn) {
        GoToTypedPage();
    }
}

void DesignSaveConverWnd::GoToTypedPage() {
    const std::wstring typed = m_pJumpEdit != nullptr ? m_pJumpEdit->GetText().GetData() : L"";
    // An empty edit is ignored quietly, while text such as 3a is answered with a message.
    if (typed.empty())
        return;
    const std::optional<int> page = ReadPageNumber(typed);
    if (!page) {
        Tell(GetLanguageText(L"MainWndDesignEnterCorrectPageNumber"));
        return;
    }
    m_strOperationMsg.clear();
    StartTask(TaskSaveConverGoToPage, *page);
}

void DesignSaveConverWnd::StartTask(TaskFunction task, LPARAM value) {
    // Without a pool nothing would close the splash.
    if (m_pThreadPool == nullptr || !QueueWindowTask<ListPage<UserDraw>>(*m_pThreadPool, task, this, value))
        return;
    // Set only after queuing has succeeded, so a failed start leaves the dialog usable. Even a
    // task that finishes at once is not missed: its message is posted to this thread and waits
    // until this method has set the flag.
    m_bTaskRunning = true;
    ShowWaitingSplash(m_hWnd, &m_hWaitSplash, GetLanguageText(L"MainWndDesignLoadingDrawing"));
}

// Ends the dialog only when the drawing has been stored. With no valid choice, an empty drawing or
// a refused upload it returns early, and the user can choose again or cancel.
void DesignSaveConverWnd::Overwrite() {
    std::vector<UserDraw> chosen;
    if (!GetCheckedUserDraw(chosen))
        return;
    const UserDraw& replaced = chosen.front();
    std::wstring message;
    // The key selects the stored drawing to replace, and its file name is passed along so the name
    // stays the same. The message is shown only for a refusal.
    switch (UploadOpenDrawing(m_projectData, replaced.userFileName, replaced.userUrlId, m_bSaveCarType, message)) {
    case DrawingUpload::EmptyDrawing:
        Tell(GetLanguageText(L"MainWndDesignNoDataCannotSave"));
        return;
    case DrawingUpload::Refused:
        Tell(message);
        return;
    case DrawingUpload::Saved:
        break;
    }
    // The drawing is stored: a list that cannot be reloaded is told, and the dialog still ends
    // as saved, or the caller would report it unsaved and a retry would store it again.
    std::wstring reloadError;
    if (!ReloadSavedDrawingLists(reloadError))
        Tell(reloadError);
    // Changed only after a successful upload, so a refusal leaves the open drawing under its
    // former name.
    CurrentDrawingName() = replaced.userFileName;
    Tell(GetLanguageText(L"MainWndSaveConverOverwrite"));
    Close(1);
}

void DesignSaveConverWnd::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    // The base class finishes with the window first. After this line the object is gone, so
    // nothing may follow that touches a member.
    delete this;
}
