/*
 * Runs the common part of a paged list: find, page and jump clicks become tasks on the thread
 * pool, and their result messages come back through HandleMessage. InitWindow must have looked up
 * the controls and SetTaskWindow must have named the window before a click can queue anything.
 * awaitedSplashes links the two halves, rising when a task is posted with a splash and falling
 * when a result closes it. Search text and operation message cross to the workers under textLock.
 */
#include "app/PagedListPage.h"

#include "app/CMainWnd.h"
#include "app/ListRowHelpers.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UIEdit.h"
#include "platform/win32/MessageBox.h"
#include "service/tasks/TaskMessage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <utility>

namespace {

constexpr DWORD kFocusedFindTextColour = 0xFF565656;

template <class Control> Control* FindIn(CPaintManagerUI* pm, const wchar_t* name) {
    return pm != nullptr && name != nullptr ? dynamic_cast<Control*>(pm->FindControl(name)) : nullptr;
}

void SetText(CControlUI* control, const std::wstring& text) {
    if (control != nullptr) {
        control->SetText(text.c_str());
    }
}

}  // namespace

PagedListPage::PagedListPage(CMainWnd* window, WaitingSplashSlot& slot, PagedListSetup pageSetup)
    : mainWnd(window), splashSlot(slot), setup(std::move(pageSetup)) {}

HWND PagedListPage::GetMainWindowHandle() const {
    return mainWnd != nullptr ? mainWnd->GetHWND() : nullptr;
}

CPaintManagerUI* PagedListPage::GetPaintManager() const {
    return mainWnd != nullptr ? mainWnd->GetPaintManager() : nullptr;
}

void PagedListPage::InitWindow() {
    CPaintManagerUI* pm = GetPaintManager();
    const PagedListControlNames& names = setup.names;
    findEdit = FindIn<CEditUI>(pm, names.findEdit);
    findButton = FindIn<CButtonUI>(pm, names.findButton);
    list = FindIn<CContainerUI>(pm, names.list);
    // Null when the list is another kind of container; NewListRow and SelectedRecords then give
    // nothing.
    fileList = dynamic_cast<CFileListUI*>(list);
    totalLabel = FindIn<CControlUI>(pm, names.totalLabel);
    curPageLabel = FindIn<CControlUI>(pm, names.curPageLabel);
    prevPageButton = FindIn<CButtonUI>(pm, names.prevPageButton);
    nextPageButton = FindIn<CButtonUI>(pm, names.nextPageButton);
    jumpEdit = FindIn<CEditUI>(pm, names.jumpEdit);
    jumpButton = FindIn<CButtonUI>(pm, names.jumpButton);
    SetFindText(L"");
    if (findEdit != nullptr && setup.findBox == FindBoxStyle::UserCentre && setup.placeholderKey != nullptr) {
        findEdit->SetTipValue(GetLanguageText(setup.placeholderKey).c_str());
    }
}

bool PagedListPage::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return false;
    }
    // msg.pSender is not null here, so a control missing from the layout matches no branch.
    if (msg.sType == DUI_MSGTYPE_KILLFOCUS && msg.pSender == findEdit) {
        OnFindKillFocus();
        return true;
    }
    if (msg.sType == DUI_MSGTYPE_SETFOCUS && msg.pSender == findEdit) {
        OnFindSetFocus();
        return true;
    }
    if (msg.sType != DUI_MSGTYPE_CLICK) {
        return false;
    }
    if (msg.pSender == findButton) {
        OnFindClick();
    } else if (msg.pSender == prevPageButton) {
        QueueWithSplash(setup.prevPage, 0);
    } else if (msg.pSender == nextPageButton) {
        QueueWithSplash(setup.nextPage, 0);
    } else if (msg.pSender == jumpButton) {
        OnJumpClick();
    } else {
        return false;
    }
    return true;
}

void PagedListPage::OnFindKillFocus() {
    // The find box is read here and not on the click, so a find works with the text taken when the
    // edit last lost focus.
    const std::wstring text = findEdit->GetText().str();
    SetFindText(text);
    if (!text.empty() || setup.placeholderKey == nullptr) {
        return;
    }
    findEdit->SetTipValueColor(setup.emptyFindTipColour);
    const std::wstring placeholder = GetLanguageText(setup.placeholderKey);
    if (setup.findBox == FindBoxStyle::UserCentre) {
        findEdit->SetToolTip(placeholder.c_str());
    } else {
        findEdit->SetTipValue(placeholder.c_str());
    }
}

void PagedListPage::OnFindSetFocus() {
    if (setup.findBox == FindBoxStyle::UserCentre) {
        findEdit->SetTextColor(kFocusedFindTextColour);
    }
}

void PagedListPage::OnFindClick() {
    if (setup.find == nullptr) {
        return;
    }
    // Hook and prompt come before the post, because a worker may start the task at once and its
    // own operation message must not be overwritten.
    if (setup.beforeFind) {
        setup.beforeFind();
    }
    if (setup.findPromptKey != nullptr) {
        SetOperationMsg(GetLanguageText(setup.findPromptKey));
    }
    QueueWithSplash(setup.find, 0);
}

void PagedListPage::OnJumpClick() {
    if (jumpEdit == nullptr || setup.goToPage == nullptr) {
        return;
    }
    const std::wstring text = jumpEdit->GetText().str();
    if (text.empty()) {
        return;
    }
    // A text that names no page queues nothing; the cache judges the range.
    const std::optional<int> page = LeadingNumber(text);
    if (page) {
        QueueWithSplash(setup.goToPage, *page);
    }
}

bool PagedListPage::Queue(TaskFunction task, LPARAM value) {
    // taskWindow is 0 until SetTaskWindow is called, and the post is refused until then.
    if (task == nullptr || taskWindow == 0 || mainWnd == nullptr || mainWnd->GetThreadPool() == nullptr) {
        return false;
    }
    return mainWnd->GetThreadPool()->PostTask(task, taskWindow, value);
}

bool PagedListPage::QueueWithSplash(TaskFunction task, LPARAM value) {
    return QueueWithSplash(task, taskWindow, value, awaitedSplashes);
}

bool PagedListPage::QueueWithSplash(TaskFunction task, WPARAM window, LPARAM value, int& awaited) {
    // The task is posted first, so a refused post shows no splash and leaves the count alone.
    // Because the splash runs its own loop, the result may already have been handled, and awaited
    // lowered again, when this returns.
    if (task == nullptr || window == 0 || mainWnd == nullptr || mainWnd->GetThreadPool() == nullptr ||
        !mainWnd->GetThreadPool()->PostTask(task, window, value)) {
        return false;
    }
    // Counted before the splash's loop can dispatch the result.
    ++awaited;
    ShowWaitingSplash(GetMainWindowHandle(), &splashSlot, GetLanguageText(L"MainWndDesignLoadingDrawing"));
    return true;
}

void PagedListPage::CloseOwnSplash() {
    CloseSplashOf(awaitedSplashes);
}

void PagedListPage::CloseSplashOf(int& awaited) {
    // The slot may hold a splash shown by someone else, so a result with no awaited splash, such
    // as that of a task sent through Queue, must not close it.
    if (awaited > 0) {
        --awaited;
        splashSlot.Close();
    }
}

bool PagedListPage::IsOwnResult(UINT uMsg, LPARAM lParam) const {
    return uMsg == kTaskMessage &&
           std::find(setup.identifiers.begin(), setup.identifiers.end(), lParam) != setup.identifiers.end();
}

bool PagedListPage::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (!IsOwnResult(uMsg, lParam)) {
        return false;
    }
    const auto result = static_cast<TaskResult>(wParam);
    const bool loaded = result == TaskResult::ListLoaded || result == TaskResult::ListPrevLoaded ||
                        result == TaskResult::ListNextLoaded;
    // Other codes go back to the page with the splash still open and counted.
    if (!loaded && result != TaskResult::ListFailed) {
        return false;
    }
    // The splash goes before the refill and the box, since the box blocks until it is answered.
    CloseOwnSplash();
    // When the hook returns false the message still counts as handled, but the operation message
    // stays stored for a later result.
    if (loaded && setup.onLoaded && !setup.onLoaded(lParam)) {
        return true;
    }
    ShowOperationMessage();
    return true;
}

bool PagedListPage::WriteLabels(int total, int pageCount, int curPage) {
    // The empty list reports page 1 of 0 and would fail the guard without this exception. With
    // guardedFill, page 3 of 2 is refused; without it the label reads 3/2.
    const bool emptyList = total == 0 && pageCount == 0 && curPage == 1;
    if (setup.guardedFill && !emptyList && pageCount < curPage) {
        return false;
    }
    SetText(curPageLabel, std::to_wstring(curPage) + L"/" + std::to_wstring(pageCount));
    SetText(totalLabel, std::to_wstring(total));
    return true;
}

CFileListItemUI* PagedListPage::NewListRow() const {
    if (fileList == nullptr) {
        return nullptr;
    }
    CFileListItemUI* row = nullptr;
    CreateFileListItem(row, setup.rowHeight);
    row->SetOwnerList(fileList);
    return row;
}

void PagedListPage::RemoveRows() {
    if (list != nullptr) {
        list->RemoveAll();
    }
}

void PagedListPage::AppendRow(CControlUI* row, const std::wstring& id) {
    if (row == nullptr) {
        return;
    }
    if (list == nullptr) {
        // AppendRow takes ownership, so without a list to hold the row it is deleted here.
        delete row;
        return;
    }
    // SelectedRecords finds the record again by this id.
    row->SetUserData(id.c_str());
    list->Add(row);
}

std::wstring PagedListPage::GetFindText() const {
    std::lock_guard<std::mutex> guard(textLock);
    return searchText;
}

void PagedListPage::SetFindText(const std::wstring& text) {
    std::lock_guard<std::mutex> guard(textLock);
    searchText = text;
}

void PagedListPage::SetOperationMsg(const std::wstring& text) {
    std::lock_guard<std::mutex> guard(textLock);
    operationMsg = text;
}

std::wstring PagedListPage::GetOperationMsg() const {
    std::lock_guard<std::mutex> guard(textLock);
    return operationMsg;
}

void PagedListPage::ShowOperationMessage() {
    std::wstring text;
    {
        // Swapping takes and empties the message in one locked step. The lock ends before the box
        // opens, so workers can store a new message while the user reads this one.
        std::lock_guard<std::mutex> guard(textLock);
        text.swap(operationMsg);
    }
    if (!text.empty()) {
        MessageBoxW(GetMainWindowHandle(), text.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
    }
}

std::optional<int> PagedListPage::LeadingNumber(const std::wstring& text) {
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const long long value = std::wcstoll(start, &end, 10);
    // end equals start when there are no digits. 12abc gives 12 and abc gives none; 3000000000
    // fits long long but not int and gives none as well.
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}
