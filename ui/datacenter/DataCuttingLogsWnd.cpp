#include "ui/datacenter/DataCuttingLogsWnd.h"

#include "app/DesignPage.h"
#include "app/ListRowHelpers.h"
#include "foundation/LanguagePack.h"
#include "foundation/TextConvert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDialogBuilder.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITabLayout.h"
#include "platform/ui/UITileLayout.h"
#include "platform/win32/MessageBox.h"
#include "service/tasks/ListTasks.h"
#include "service/tasks/SavedDrawingOpenTasks.h"
#include "service/tasks/TaskFrame.h"

#include <cerrno>
#include <climits>
#include <cwchar>

namespace {

constexpr int kCuttingLogPage = 5;  // of "MainMenuSwitch"
constexpr float kThumbnailWidth = 275.0f;
constexpr DWORD kTickedTextColour = 0xFFEEEEEE;
constexpr DWORD kTitleColour = 0xFFEEEEEE;
constexpr DWORD kLabelColour = 0xFFCCCCCC;
constexpr DWORD kFindTextColour = 0xFF565656;
constexpr DWORD kFindPlaceholderColour = 0xFFAAAAAA;
const wchar_t* const kTileLayout = L"listitemcuttingLogs.xml";
const wchar_t* const kTileCheck = L"btn_checkcuttingLogs";
const wchar_t* const kTileTitle = L"label_titlecuttingLogs";
// The labels of a tile, its title first.
const wchar_t* const kTileLabels[] = {kTileTitle,
                                      L"label_sizecuttingLogs",
                                      L"label_desccuttingLogs",
                                      L"label_uploadcuttingLogs",
                                      L"label_authorcuttingLogs",
                                      L"label_helpcuttingLogs",
                                      L"label_mobilecuttingLogs"};

std::wstring Text(const wchar_t* key) {
    return GetLanguageText(key);
}

template <class Control> Control* FindIn(CPaintManagerUI* pm, const wchar_t* name) {
    return pm != nullptr ? dynamic_cast<Control*>(pm->FindControl(name)) : nullptr;
}

template <class Control> Control* FindInTile(CPaintManagerUI* pm, CControlUI* tile, const wchar_t* name) {
    return pm != nullptr ? dynamic_cast<Control*>(pm->FindSubControlByName(tile, name)) : nullptr;
}

void SetText(CControlUI* control, const std::wstring& text) {
    if (control != nullptr) {
        control->SetText(text.c_str());
    }
}

bool StrictlyInside(const RECT& rc, POINT point) {
    return point.x > rc.left && point.x < rc.right && point.y > rc.top && point.y < rc.bottom;
}

// Whether the point is on the part of the control the page shows: the control and every
// container around it visible and holding the point (a tile scrolled out of the list is not).
bool ShownAt(CControlUI* control, POINT point) {
    for (CControlUI* at = control; at != nullptr; at = at->GetParent()) {
        if (!at->IsVisible() || !StrictlyInside(at->GetPos(), point)) {
            return false;
        }
    }
    return true;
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

DataCuttingLogsWnd::DataCuttingLogsWnd(CMainWnd* window) : mainWnd(window) {}

DataCuttingLogsWnd::~DataCuttingLogsWnd() = default;

CPaintManagerUI* DataCuttingLogsWnd::PaintManager() const {
    return mainWnd != nullptr ? mainWnd->GetPaintManager() : nullptr;
}

HWND DataCuttingLogsWnd::MainHandle() const {
    return mainWnd != nullptr ? mainWnd->GetHWND() : nullptr;
}

HWND DataCuttingLogsWnd::GetTaskMessageWindow() const {
    return MainHandle();
}

bool DataCuttingLogsWnd::IsPageShown() const {
    auto* pageSwitch = FindIn<CTabLayoutUI>(PaintManager(), L"MainMenuSwitch");
    return pageSwitch != nullptr && pageSwitch->GetCurSel() == kCuttingLogPage;
}

void DataCuttingLogsWnd::InitWindow() {
    CPaintManagerUI* pm = PaintManager();
    if (pm == nullptr) {
        return;
    }
    findEdit = FindIn<CEditUI>(pm, L"CuttingLogsFindEdit");
    findButton = FindIn<CButtonUI>(pm, L"CuttingLogsFindBtn");
    addButton = FindIn<CButtonUI>(pm, L"CuttingLogsAdd");
    tileList = FindIn<CTileLayoutUI>(pm, L"dataLogslist");
    SetText(addButton, Text(L"MainWndSubmit"));
    if (addButton != nullptr) {
        addButton->SetVisible(false);
    }
    SetText(findButton, Text(L"MainWndFind"));
    if (findEdit != nullptr) {
        findEdit->SetTipValue(Text(L"MainWndFindTips").c_str());
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        findText.clear();
    }
    totalLabel = FindIn<CLabelUI>(pm, L"CuttingLogsTotalPageNum");
    curPageLabel = FindIn<CLabelUI>(pm, L"CuttingLogsCurPageNum");
    prevPageButton = FindIn<CButtonUI>(pm, L"CuttingLogsFrontPageBtn");
    nextPageButton = FindIn<CButtonUI>(pm, L"CuttingLogsNextPageBtn");
    jumpEdit = FindIn<CEditUI>(pm, L"CuttingLogsJumpEdit");
    jumpButton = FindIn<CButtonUI>(pm, L"CuttingLogsJumpBtn");
    SetPagingLabelTexts(
        jumpButton, FindIn<CLabelUI>(pm, L"CuttingLogsTipsPageLabel"), FindIn<CLabelUI>(pm, L"CuttingLogsTipsSumLabel"),
        FindIn<CLabelUI>(pm, L"CuttingLogsTipsRecordLabel"), FindIn<CLabelUI>(pm, L"CuttingLogsTipsTurnLabel"),
        FindIn<CLabelUI>(pm, L"CuttingLogsTipsTurnPageLabel"));
}

void DataCuttingLogsWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnFindClick(msg);
        OnPrevPageClick(msg);
        OnNextPageClick(msg);
        OnJumpClick(msg);
    } else if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
        OnFindSetFocus(msg);
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
        OnFindKillFocus(msg);
    }
}

void DataCuttingLogsWnd::OnFindClick(TNotifyUI& msg) {
    if (findButton != nullptr && msg.pSender == findButton) {
        QueueWithSplash(TaskCuttingLogFind, 0);
    }
}

void DataCuttingLogsWnd::OnPrevPageClick(TNotifyUI& msg) {
    if (prevPageButton != nullptr && msg.pSender == prevPageButton) {
        QueueWithSplash(TaskCuttingLogPrevPage, 0);
    }
}

void DataCuttingLogsWnd::OnNextPageClick(TNotifyUI& msg) {
    if (nextPageButton != nullptr && msg.pSender == nextPageButton) {
        QueueWithSplash(TaskCuttingLogNextPage, 0);
    }
}

void DataCuttingLogsWnd::OnJumpClick(TNotifyUI& msg) {
    if (jumpButton == nullptr || msg.pSender != jumpButton || jumpEdit == nullptr) {
        return;
    }
    const std::wstring text = jumpEdit->GetText().str();
    if (!text.empty()) {
        QueueWithSplash(TaskCuttingLogGoToPage, JumpPage(text));
    }
}

void DataCuttingLogsWnd::OnFindSetFocus(TNotifyUI& msg) {
    if (findEdit != nullptr && msg.pSender == findEdit) {
        findEdit->SetTextColor(kFindTextColour);
    }
}

void DataCuttingLogsWnd::OnFindKillFocus(TNotifyUI& msg) {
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
        findEdit->SetToolTip(Text(L"MainWndFindTips").c_str());
    }
}

std::wstring DataCuttingLogsWnd::GetFindText() const {
    std::lock_guard<std::mutex> guard(lock);
    return findText;
}

void DataCuttingLogsWnd::SetTaskText(const std::wstring& text) {
    SetOperationMsg(text);
}

void DataCuttingLogsWnd::SetOperationMsg(const std::wstring& text) {
    std::lock_guard<std::mutex> guard(lock);
    operationMsg = text;
}

std::wstring DataCuttingLogsWnd::TakeOperationMessage() {
    std::lock_guard<std::mutex> guard(lock);
    std::wstring text;
    text.swap(operationMsg);
    return text;
}

std::optional<CutingLog> DataCuttingLogsWnd::FindLog(const std::wstring& id) const {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = logs.find(id);
    if (found == logs.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::size_t DataCuttingLogsWnd::GetRecordCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return logs.size();
}

void DataCuttingLogsWnd::QueueWithSplash(int (*task)(WPARAM, LPARAM), LPARAM value) {
    CThreadPool* pool = mainWnd != nullptr ? mainWnd->GetThreadPool() : nullptr;
    if (pool == nullptr) {
        return;
    }
    const bool queued =
        task == TaskCuttingLogOpenDrawing
            ? QueueWindowTask<CutLogPage>(*pool, task, static_cast<CutLogPage*>(this), value)
            : QueueWindowTask<ListPage<CutingLog>>(*pool, task, static_cast<ListPage<CutingLog>*>(this), value);
    if (queued) {
        ShowWaitingSplash(MainHandle(), &splashSlot, Text(L"MainWndDesignLoadingDrawing"));
    }
}

void DataCuttingLogsWnd::FillList(int total, int pageCount, int curPage, const std::vector<CutingLog>& rows) {
    SetText(curPageLabel, std::to_wstring(curPage) + L"/" + std::to_wstring(pageCount));
    SetText(totalLabel, std::to_wstring(total));
    if (tileList != nullptr) {
        tileList->RemoveAll();
    }
    double factor = 1.0;
    CDuiString unit;
    GetAreaUnitText(factor, unit);
    {
        std::lock_guard<std::mutex> guard(lock);
        logs.clear();
        for (const CutingLog& record : rows) {
            logs[record.cutId] = record;
        }
    }
    for (const CutingLog& record : rows) {
        const std::wstring size = StringToWString(FormatTwoDecimals(record.cutArea * factor)) + unit.str();
        AddTile(record, record.fileName, size, record.remark, record.createTime, record.cutMan, record.createBy, L"");
    }
    if (IsPageShown()) {
        ApplyTileColours();
    }
}

void DataCuttingLogsWnd::AddTile(const CutingLog& record, const std::wstring& title, const std::wstring& sizeText,
                                 const std::wstring& description, const std::wstring& uploadText,
                                 const std::wstring& author, const std::wstring& contributor,
                                 const std::wstring& mobileText) {
    CPaintManagerUI* pm = PaintManager();
    if (tileList == nullptr || pm == nullptr) {
        return;
    }
    CDialogBuilder builder;
    CControlUI* tile = builder.Create(kTileLayout, nullptr, mainWnd, pm);
    if (tile == nullptr) {
        return;
    }
    tile->SetUserData(record.cutId.c_str());
    SetListThumbnail(FindInTile<CContainerUI>(pm, tile, L"imagecuttingLogs"), pm, record.cutId.c_str(),
                     record.thumbnail, kThumbnailWidth);
    if (CControlUI* titleLabel = FindInTile<CControlUI>(pm, tile, kTileTitle)) {
        titleLabel->SetText(title.c_str());
        titleLabel->SetToolTip(title.c_str());
    }
    if (CControlUI* check = FindInTile<CControlUI>(pm, tile, kTileCheck)) {
        check->SetText(L"");
        check->SetTag(reinterpret_cast<UINT_PTR>(tile));
    }
    SetText(FindInTile<CControlUI>(pm, tile, L"label_sizecuttingLogs"), Text(L"MainWndDesignSize") + sizeText);
    SetText(FindInTile<CControlUI>(pm, tile, L"label_desccuttingLogs"), Text(L"MainWndDesignDesc") + description);
    SetText(FindInTile<CControlUI>(pm, tile, L"label_uploadcuttingLogs"), Text(L"MainWndDesignUpload") + uploadText);
    SetText(FindInTile<CControlUI>(pm, tile, L"label_authorcuttingLogs"), Text(L"MainWndDesignAuthor") + author);
    SetText(FindInTile<CControlUI>(pm, tile, L"label_helpcuttingLogs"), Text(L"MainWndDesignHelper") + contributor);
    SetText(FindInTile<CControlUI>(pm, tile, L"label_mobilecuttingLogs"), mobileText);
    tileList->Add(tile);
}

bool DataCuttingLogsWnd::CollectChecked(std::vector<std::wstring>& ids) const {
    CPaintManagerUI* pm = PaintManager();
    for (int i = 0; tileList != nullptr && pm != nullptr && i < tileList->GetCount(); ++i) {
        CControlUI* tile = tileList->GetItemAt(i);
        if (auto* check = FindInTile<COptionUI>(pm, tile, kTileCheck); check != nullptr && check->IsSelected()) {
            ids.push_back(tile->GetUserData().str());
        }
    }
    return !ids.empty();
}

void DataCuttingLogsWnd::OpenChecked() {
    selectedIds.clear();
    if (!CollectChecked(selectedIds)) {
        return;
    }
    DesignPage* design = mainWnd != nullptr ? mainWnd->GetDesignPlatformWnd() : nullptr;
    openTabs = design != nullptr ? design->CloudTabs() : nullptr;
    QueueWithSplash(TaskCuttingLogOpenDrawing, 0);
}

bool DataCuttingLogsWnd::TickTileAt(POINT point) {
    CPaintManagerUI* pm = PaintManager();
    bool hit = false;
    for (int i = 0; tileList != nullptr && pm != nullptr && i < tileList->GetCount(); ++i) {
        CControlUI* tile = tileList->GetItemAt(i);
        auto* check = FindInTile<COptionUI>(pm, tile, kTileCheck);
        if (check == nullptr) {
            continue;
        }
        check->Selected(false, true);
        if (!hit && ShownAt(tile, point)) {
            check->Selected(true, true);
            hit = true;
        }
    }
    return hit;
}

void DataCuttingLogsWnd::ApplyTileColours() {
    CPaintManagerUI* pm = PaintManager();
    for (int i = 0; tileList != nullptr && pm != nullptr && i < tileList->GetCount(); ++i) {
        CControlUI* tile = tileList->GetItemAt(i);
        auto* check = FindInTile<COptionUI>(pm, tile, kTileCheck);
        const bool ticked = check != nullptr && check->IsSelected();
        for (const wchar_t* name : kTileLabels) {
            auto* label = FindInTile<CLabelUI>(pm, tile, name);
            if (label == nullptr) {
                continue;
            }
            const bool title = std::wcscmp(name, kTileTitle) == 0;
            const DWORD colour = ticked ? kTickedTextColour : (title ? kTitleColour : kLabelColour);
            if (label->GetTextColor() != colour) {
                label->SetTextColor(colour);
            }
        }
    }
}

void DataCuttingLogsWnd::ShowOperationMessage() {
    const std::wstring text = TakeOperationMessage();
    if (!text.empty()) {
        MessageBoxW(MainHandle(), text.c_str(), Text(L"MainWndDesignPromptTips").c_str(), MB_OK);
    }
}

void DataCuttingLogsWnd::HandleListResult(WPARAM result) {
    splashSlot.Close();
    // The task has filled the list from the cache's current page on this thread already.
    switch (static_cast<TaskResult>(result)) {
    case TaskResult::ListLoaded:
    case TaskResult::ListPrevLoaded:
    case TaskResult::ListNextLoaded:
    case TaskResult::ListFailed:
        ShowOperationMessage();
        break;
    default:
        break;
    }
}

void DataCuttingLogsWnd::HandleOpenResult(WPARAM result) {
    splashSlot.Close();
    // A failed detail request leaves its text here; the fixed text below stands for it.
    TakeOperationMessage();
    if (static_cast<TaskResult>(result) == TaskResult::JobDone) {
        if (mainWnd != nullptr) {
            mainWnd->SelectDesignPlatform();
        }
    } else if (static_cast<TaskResult>(result) == TaskResult::JobFailed) {
        MessageBoxW(MainHandle(), Text(L"MainWndDesignGetErrorDrawing").c_str(),
                    Text(L"MainWndDesignErrorTips").c_str(), MB_OK);
    }
}

LRESULT DataCuttingLogsWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == kTaskMessage && lParam == static_cast<LPARAM>(TaskPage::CuttingLogs)) {
        HandleListResult(wParam);
    } else if (uMsg == kTaskMessage && lParam == static_cast<LPARAM>(TaskPage::OpenCutLogDrawing)) {
        HandleOpenResult(wParam);
    } else if (uMsg == WM_LBUTTONDBLCLK && IsPageShown()) {
        const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (TickTileAt(point)) {
            OpenChecked();
        }
    }
    if (IsPageShown()) {
        ApplyTileColours();
    }
    return 0;
}
