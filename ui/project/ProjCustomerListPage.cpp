#include "ui/project/ProjCustomerListPage.h"

#include "app/CMainWnd.h"
#include "app/DesignPage.h"
#include "foundation/CFileListUI.h"
#include "foundation/LanguagePack.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "platform/win32/MessageBox.h"
#include "ui/project/ProjCustomerManageWnd.h"

#include <cerrno>
#include <climits>
#include <cwchar>

namespace {

constexpr DWORD kFindPlaceholderColour = 0xFFAAAAAA;

template <class Control> Control* FindIn(CPaintManagerUI* pm, const wchar_t* name) {
    return pm != nullptr ? dynamic_cast<Control*>(pm->FindControl(name)) : nullptr;
}

void SetText(CControlUI* control, const std::wstring& text) {
    if (control != nullptr) {
        control->SetText(text.c_str());
    }
}

// The page number a jump text begins with; 0, which the cache refuses, when it names none.
int JumpPage(const std::wstring& text) {
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const long long value = std::wcstoll(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return 0;
    }
    return static_cast<int>(value);
}

}  // namespace

ProjCustomerListPage::ProjCustomerListPage(ProjCustomerManageWnd* pageOwner, const Controls& controlNames,
                                           const Tasks& pageTasks)
    : owner(pageOwner), names(controlNames), tasks(pageTasks) {}

CMainWnd* ProjCustomerListPage::MainWindow() const {
    return owner != nullptr ? owner->GetMainWnd() : nullptr;
}

CPaintManagerUI* ProjCustomerListPage::PaintManager() const {
    CMainWnd* window = MainWindow();
    return window != nullptr ? window->GetPaintManager() : nullptr;
}

HWND ProjCustomerListPage::MainHandle() const {
    CMainWnd* window = MainWindow();
    return window != nullptr ? window->GetHWND() : nullptr;
}

void ProjCustomerListPage::InitWindow() {
    CPaintManagerUI* pm = PaintManager();
    if (pm == nullptr) {
        return;
    }
    findEdit = FindIn<CEditUI>(pm, names.findEdit);
    findButton = FindIn<CButtonUI>(pm, names.findButton);
    list = FindIn<CFileListUI>(pm, names.list);
    totalLabel = FindIn<CLabelUI>(pm, names.totalLabel);
    curPageLabel = FindIn<CLabelUI>(pm, names.curPageLabel);
    prevButton = FindIn<CButtonUI>(pm, names.prevButton);
    nextButton = FindIn<CButtonUI>(pm, names.nextButton);
    jumpEdit = FindIn<CEditUI>(pm, names.jumpEdit);
    jumpButton = FindIn<CButtonUI>(pm, names.jumpButton);
    std::lock_guard<std::mutex> guard(lock);
    findText.clear();
}

void ProjCustomerListPage::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        if (findButton != nullptr && msg.pSender == findButton) {
            if (tasks.findPromptKey != nullptr) {
                SetOperationMsg(GetLanguageText(tasks.findPromptKey));
            }
            Queue(tasks.find, ListTaskArgument(), 0);
        } else if (prevButton != nullptr && msg.pSender == prevButton) {
            Queue(tasks.prevPage, ListTaskArgument(), 0);
        } else if (nextButton != nullptr && msg.pSender == nextButton) {
            Queue(tasks.nextPage, ListTaskArgument(), 0);
        } else if (jumpButton != nullptr && msg.pSender == jumpButton) {
            OnJumpClick();
        }
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
        OnFindKillFocus(msg);
    } else if (msg.sType == DUI_MSGTYPE_ITEMDBCLICK && list != nullptr && msg.pSender == list) {
        OnListDoubleClick();
    }
}

void ProjCustomerListPage::OnJumpClick() {
    if (tasks.goToPage == nullptr || jumpEdit == nullptr) {
        return;
    }
    const std::wstring text = jumpEdit->GetText().str();
    if (!text.empty()) {
        Queue(tasks.goToPage, ListTaskArgument(), JumpPage(text));
    }
}

void ProjCustomerListPage::OnFindKillFocus(TNotifyUI& msg) {
    if (findEdit == nullptr || msg.pSender != findEdit) {
        return;
    }
    const std::wstring text = findEdit->GetText().str();
    {
        std::lock_guard<std::mutex> guard(lock);
        findText = text;
    }
    if (text.empty()) {
        findEdit->SetTipValueColor(kFindPlaceholderColour);
        findEdit->SetTipValue(GetLanguageText(L"MainWndDesignInputFindMessage").c_str());
    }
}

std::wstring ProjCustomerListPage::SearchText() const {
    std::lock_guard<std::mutex> guard(lock);
    return findText;
}

void ProjCustomerListPage::SetOperationMsg(const std::wstring& text) {
    std::lock_guard<std::mutex> guard(lock);
    operationMsg = text;
}

void ProjCustomerListPage::OnListDoubleClick() {
    openIds.clear();
    CollectSelectedIds(openIds);
    if (openIds.empty()) {
        return;
    }
    CMainWnd* window = MainWindow();
    DesignPage* design = window != nullptr ? window->GetDesignPlatformWnd() : nullptr;
    openTabs = design != nullptr ? design->CloudTabs() : nullptr;
    Queue(tasks.open, OpenTaskArgument(), 0);
}

void ProjCustomerListPage::Queue(Task task, WPARAM page, LPARAM value) {
    CMainWnd* window = MainWindow();
    if (task == nullptr || window == nullptr || window->GetThreadPool() == nullptr) {
        return;
    }
    if (window->GetThreadPool()->PostTask(task, page, value)) {
        ShowWaitingSplash(MainHandle(), &splashSlot, GetLanguageText(L"MainWndDesignLoadingDrawing"));
    }
}

void ProjCustomerListPage::ShowOperationMessage() {
    std::wstring text;
    {
        std::lock_guard<std::mutex> guard(lock);
        text.swap(operationMsg);
    }
    if (!text.empty()) {
        MessageBoxW(MainHandle(), text.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
    }
}

bool ProjCustomerListPage::IsShownPage(int total, int pageCount, int curPage) {
    const bool empty = total == 0 && pageCount == 0 && curPage == 1;
    return empty || pageCount >= curPage;
}

void ProjCustomerListPage::SetPageLabels(int total, int pageCount, int curPage) {
    SetText(curPageLabel, std::to_wstring(curPage) + L"/" + std::to_wstring(pageCount));
    SetText(totalLabel, std::to_wstring(total));
}

LRESULT ProjCustomerListPage::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg != kTaskMessage) {
        return 0;
    }
    const auto result = static_cast<TaskResult>(wParam);
    if (lParam == static_cast<LPARAM>(tasks.listCode)) {
        // A successful task has filled the list from the cache on this thread already.
        if (result == TaskResult::ListLoaded || result == TaskResult::ListPrevLoaded ||
            result == TaskResult::ListNextLoaded || result == TaskResult::ListFailed) {
            splashSlot.Close();
            ShowOperationMessage();
        }
    } else if (tasks.open != nullptr && lParam == static_cast<LPARAM>(tasks.openCode)) {
        splashSlot.Close();
        if (result == TaskResult::JobDone) {
            if (CMainWnd* window = MainWindow()) {
                window->SelectDesignPlatform();
            }
        } else if (result == TaskResult::JobFailed) {
            MessageBoxW(MainHandle(), GetLanguageText(L"MainWndDesignGetErrorDrawing").c_str(),
                        GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
        }
    }
    return 0;
}
