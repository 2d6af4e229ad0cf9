/*
 * Lists the cutting logs as tiles, a page at a time, and opens the drawing of a double-clicked
 * one. The paging helper queues the find and page tasks; their records come back through FillList,
 * which stores them, builds the tiles and starts the thumbnail downloads. Thumbnails that arrive
 * later go into the records, the tiles and the cache. A double click ticks one tile and queues the
 * open task, whose result message leads to the design platform or to an error box. The lock guards
 * the records alone, so the tiles belong to the window's thread.
 */
#include "ui/datacenter/DataCuttingLogsWnd.h"

#include "app/DesignPage.h"
#include "app/ListRowHelpers.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDialogBuilder.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITabLayout.h"
#include "platform/ui/UITileLayout.h"
#include "platform/win32/MessageBox.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/ListTasks.h"
#include "service/tasks/SavedDrawingOpenTasks.h"
#include "service/tasks/TaskFrame.h"
#include "ui/datacenter/ShownAt.h"

#include <cwchar>

namespace {

constexpr int kCuttingLogPage = 5;  // of "MainMenuSwitch"
constexpr float kLogThumbnailWidth = 275.0f;
constexpr DWORD kLogTickedTextColour = 0xFFEEEEEE;
constexpr DWORD kLogTitleColour = 0xFFEEEEEE;
constexpr DWORD kLogLabelColour = 0xFFCCCCCC;
const wchar_t* const kTileLayout = L"listitemcuttingLogs.xml";
const wchar_t* const kTileCheck = L"btn_checkcuttingLogs";
const wchar_t* const kTileTitle = L"label_titlecuttingLogs";
// The labels of a tile, its title first.
const wchar_t* const kLogTileLabels[] = {kTileTitle,
                                         L"label_sizecuttingLogs",
                                         L"label_desccuttingLogs",
                                         L"label_uploadcuttingLogs",
                                         L"label_authorcuttingLogs",
                                         L"label_helpcuttingLogs",
                                         L"label_mobilecuttingLogs"};

std::wstring LogsText(const wchar_t* key) {
    return GetLanguageText(key);
}

template <class Control> Control* FindInLogs(CPaintManagerUI* pm, const wchar_t* name) {
    return pm != nullptr ? dynamic_cast<Control*>(pm->FindControl(name)) : nullptr;
}

// Searches below one tile only. The tiles are built from the same layout and share their control
// names, so a search of the whole window could not tell them apart.
template <class Control> Control* FindInLogTile(CPaintManagerUI* pm, CControlUI* tile, const wchar_t* name) {
    return pm != nullptr ? dynamic_cast<Control*>(pm->FindSubControlByName(tile, name)) : nullptr;
}

void SetLogText(CControlUI* control, const std::wstring& text) {
    if (control != nullptr) {
        control->SetText(text.c_str());
    }
}

}  // namespace

PagedListSetup DataCuttingLogsWnd::Setup() {
    PagedListSetup setup;
    // Filled by position, so the order must follow the fields of the names structure.
    setup.names = {L"CuttingLogsFindEdit",     L"CuttingLogsFindBtn",    L"dataLogslist",
                   L"CuttingLogsTotalPageNum", L"CuttingLogsCurPageNum", L"CuttingLogsFrontPageBtn",
                   L"CuttingLogsNextPageBtn",  L"CuttingLogsJumpEdit",   L"CuttingLogsJumpBtn"};
    // Results of the open task arrive under OpenCutLogDrawing, which is not listed here, and so
    // are left to HandleMessage.
    setup.identifiers = {static_cast<LPARAM>(TaskPage::CuttingLogs)};
    // The tasks fill the tiles, and the find's task stores its "查找成功!".
    setup.find = TaskCuttingLogFind;
    setup.prevPage = TaskCuttingLogPrevPage;
    setup.nextPage = TaskCuttingLogNextPage;
    setup.goToPage = TaskCuttingLogGoToPage;
    setup.findBox = FindBoxStyle::UserCentre;
    setup.placeholderKey = L"MainWndFindTips";
    return setup;
}

// The window must not be null, since its splash slot is fetched here.
DataCuttingLogsWnd::DataCuttingLogsWnd(CMainWnd* window)
    : mainWnd(window), paging(window, window->GetListSplashSlot(), Setup()) {
    // The list tasks read the page through its list base. The cast matters because each base of an
    // object can have its own address, and a task must get the one of the type it uses.
    paging.SetTaskWindow(static_cast<ListPage<CutingLog>*>(this));
}

DataCuttingLogsWnd::~DataCuttingLogsWnd() = default;

bool DataCuttingLogsWnd::IsPageShown() const {
    auto* pageSwitch = FindInLogs<CTabLayoutUI>(PaintManager(), L"MainMenuSwitch");
    return pageSwitch != nullptr && pageSwitch->GetCurSel() == kCuttingLogPage;
}

void DataCuttingLogsWnd::InitWindow() {
    CPaintManagerUI* pm = PaintManager();
    if (pm == nullptr) {
        return;
    }
    // Comes first: the find and jump buttons used below are taken from paging.
    paging.InitWindow();
    addButton = FindInLogs<CButtonUI>(pm, L"CuttingLogsAdd");
    tileList = FindInLogs<CTileLayoutUI>(pm, L"dataLogslist");
    SetLogText(addButton, LogsText(L"MainWndSubmit"));
    if (addButton != nullptr) {
        addButton->SetVisible(false);
    }
    SetLogText(paging.GetFindButton(), LogsText(L"MainWndFind"));
    SetPagingLabelTexts(paging.GetJumpButton(), FindInLogs<CLabelUI>(pm, L"CuttingLogsTipsPageLabel"),
                        FindInLogs<CLabelUI>(pm, L"CuttingLogsTipsSumLabel"),
                        FindInLogs<CLabelUI>(pm, L"CuttingLogsTipsRecordLabel"),
                        FindInLogs<CLabelUI>(pm, L"CuttingLogsTipsTurnLabel"),
                        FindInLogs<CLabelUI>(pm, L"CuttingLogsTipsTurnPageLabel"));
}

void DataCuttingLogsWnd::Notify(TNotifyUI& msg) {
    paging.Notify(msg);
}

// The caller gets a copy, which stays good when FillList clears the map.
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

void DataCuttingLogsWnd::FillList(int total, int pageCount, int curPage, const std::vector<CutingLog>& rows) {
    paging.WriteLabels(total, pageCount, curPage);
    paging.RemoveRows();
    double factor = 1.0;
    CDuiString unit;
    GetAreaUnitText(factor, unit);
    {
        std::lock_guard<std::mutex> guard(lock);
        logs.clear();
        for (const CutingLog& record : rows) {
            // Keyed by id, so of two rows with the same id the last one stays, while a tile is
            // still built for both; GetRecordCount can then be lower than the number of tiles.
            logs[record.cutId] = record;
        }
    }
    for (const CutingLog& record : rows) {
        // The factor turns the stored area into the unit on display: with a factor of 10, an area
        // of 12 is shown as 120, followed by the unit text.
        const std::wstring size = StringToWString(FormatTwoDecimals(record.cutArea * factor)) + unit.str();
        // The texts go by position: remark becomes the description, createTime the upload text,
        // cutMan the author and createBy the contributor, while the mobile text stays empty. They
        // are all strings, so the compiler does not catch a swap.
        AddTile(record, record.fileName, size, record.remark, record.createTime, record.cutMan, record.createBy, L"");
    }
    if (IsPageShown()) {
        ApplyTileColours();
    }
    // Started once the tiles exist, since an arrived picture finds its tile by id.
    thumbnails.Start(mainWnd != nullptr ? mainWnd->GetThreadPool() : nullptr, paging.GetMainWindowHandle(),
                     PendingThumbnails(rows, [](const CutingLog& record) { return record.cutId; }));
}

void DataCuttingLogsWnd::SetArrivedThumbnails() {
    const std::map<std::wstring, std::string> pictures = PicturesById(thumbnails.TakeArrived());
    if (pictures.empty()) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        for (auto& [id, record] : logs) {
            SetArrivedPicture(record, id, pictures);
        }
    }
    CPaintManagerUI* pm = PaintManager();
    for (int i = 0; tileList != nullptr && pm != nullptr && i < tileList->GetCount(); ++i) {
        CControlUI* tile = tileList->GetItemAt(i);
        // The tile's user data holds the cut id. Pictures of a page that has been turned since
        // match no tile and are passed over.
        const auto found = tile != nullptr ? pictures.find(tile->GetUserData().str()) : pictures.end();
        if (found != pictures.end()) {
            SetListThumbnail(FindInLogTile<CContainerUI>(pm, tile, L"imagecuttingLogs"), pm, found->first.c_str(),
                             found->second, kLogThumbnailWidth);
        }
    }
    // The cache gets the pictures too, so a page filled from it again has them already.
    GetAppGlobalData().cutingLogCache.EditRecords(
        [&](CutingLog& record) { SetArrivedPicture(record, record.cutId, pictures); });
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
    // The cut id names the picture here and in SetArrivedThumbnails, so one that arrives later
    // goes under the same name.
    SetListThumbnail(FindInLogTile<CContainerUI>(pm, tile, L"imagecuttingLogs"), pm, record.cutId.c_str(),
                     record.thumbnail, kLogThumbnailWidth);
    if (CControlUI* titleLabel = FindInLogTile<CControlUI>(pm, tile, kTileTitle)) {
        titleLabel->SetText(title.c_str());
        titleLabel->SetToolTip(title.c_str());
    }
    if (CControlUI* check = FindInLogTile<CControlUI>(pm, tile, kTileCheck)) {
        check->SetText(L"");
        check->SetTag(reinterpret_cast<UINT_PTR>(tile));
    }
    SetLogText(FindInLogTile<CControlUI>(pm, tile, L"label_sizecuttingLogs"),
               LogsText(L"MainWndDesignSize") + sizeText);
    SetLogText(FindInLogTile<CControlUI>(pm, tile, L"label_desccuttingLogs"),
               LogsText(L"MainWndDesignDesc") + description);
    SetLogText(FindInLogTile<CControlUI>(pm, tile, L"label_uploadcuttingLogs"),
               LogsText(L"MainWndDesignUpload") + uploadText);
    SetLogText(FindInLogTile<CControlUI>(pm, tile, L"label_authorcuttingLogs"),
               LogsText(L"MainWndDesignAuthor") + author);
    SetLogText(FindInLogTile<CControlUI>(pm, tile, L"label_helpcuttingLogs"),
               LogsText(L"MainWndDesignHelper") + contributor);
    SetLogText(FindInLogTile<CControlUI>(pm, tile, L"label_mobilecuttingLogs"), mobileText);
    // Stores the id with the row; the other methods read it back as the tile's user data.
    paging.AppendRow(tile, record.cutId);
}

bool DataCuttingLogsWnd::CollectChecked(std::vector<std::wstring>& ids) const {
    CPaintManagerUI* pm = PaintManager();
    for (int i = 0; tileList != nullptr && pm != nullptr && i < tileList->GetCount(); ++i) {
        CControlUI* tile = tileList->GetItemAt(i);
        if (auto* check = FindInLogTile<COptionUI>(pm, tile, kTileCheck); check != nullptr && check->IsSelected()) {
            ids.push_back(tile->GetUserData().str());
        }
    }
    // The answer covers the whole vector, not just what was added here, so the caller has to pass
    // an empty one.
    return !ids.empty();
}

void DataCuttingLogsWnd::OpenChecked() {
    // The ids and the tabs are left in members for the open task, so they have to be set before it
    // is queued.
    selectedIds.clear();
    if (!CollectChecked(selectedIds)) {
        return;
    }
    DesignPage* design = mainWnd != nullptr ? mainWnd->GetDesignPlatformWnd() : nullptr;
    openTabs = design != nullptr ? design->CloudTabs() : nullptr;
    // The open task reads the page as a CutLogPage.
    paging.SetTaskWindow(static_cast<CutLogPage*>(this));
    paging.QueueWithSplash(TaskCuttingLogOpenDrawing, 0);
    // Put back for the next find or page task. This relies on QueueWithSplash taking the pointer
    // during the call, before it changes here.
    paging.SetTaskWindow(static_cast<ListPage<CutingLog>*>(this));
}

// Leaves at most one tile ticked: the first hit wins, and the loop goes on after it to untick the
// rest. A click beside the tiles unticks them all and gives false.
bool DataCuttingLogsWnd::TickTileAt(POINT point) {
    CPaintManagerUI* pm = PaintManager();
    bool hit = false;
    for (int i = 0; tileList != nullptr && pm != nullptr && i < tileList->GetCount(); ++i) {
        CControlUI* tile = tileList->GetItemAt(i);
        auto* check = FindInLogTile<COptionUI>(pm, tile, kTileCheck);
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
        auto* check = FindInLogTile<COptionUI>(pm, tile, kTileCheck);
        const bool ticked = check != nullptr && check->IsSelected();
        for (const wchar_t* name : kLogTileLabels) {
            auto* label = FindInLogTile<CLabelUI>(pm, tile, name);
            if (label == nullptr) {
                continue;
            }
            const bool title = std::wcscmp(name, kTileTitle) == 0;
            // In an unticked tile the title is lighter than the other labels. A ticked tile uses
            // the title's colour for all of them, so its title does not change.
            const DWORD colour = ticked ? kLogTickedTextColour : (title ? kLogTitleColour : kLogLabelColour);
            // While the page is shown HandleMessage comes here after every message, and setting a
            // colour can ask for a repaint, which is a message again; the test breaks that circle.
            if (label->GetTextColor() != colour) {
                label->SetTextColor(colour);
            }
        }
    }
}

void DataCuttingLogsWnd::HandleOpenResult(WPARAM result) {
    // The splash has to go before the modal box below comes up. Results other than the two tested
    // below do no more than this cleanup.
    paging.CloseOwnSplash();
    // A failed detail request leaves its text here; the fixed text below stands for it.
    paging.SetOperationMsg(L"");
    if (static_cast<TaskResult>(result) == TaskResult::JobDone) {
        if (mainWnd != nullptr) {
            mainWnd->SelectDesignPlatform();
        }
    } else if (static_cast<TaskResult>(result) == TaskResult::JobFailed) {
        MessageBoxW(paging.GetMainWindowHandle(), LogsText(L"MainWndDesignGetErrorDrawing").c_str(),
                    LogsText(L"MainWndDesignErrorTips").c_str(), MB_OK);
    }
}

LRESULT DataCuttingLogsWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Paging gets the first look, and a message it takes is not tested further.
    if (paging.HandleMessage(uMsg, wParam, lParam)) {
        // The task filled the tiles from the cache's current page on this thread.
    } else if (uMsg == kTaskMessage && lParam == static_cast<LPARAM>(TaskPage::OpenCutLogDrawing)) {
        HandleOpenResult(wParam);
    } else if (uMsg == kListThumbnailMessage) {
        SetArrivedThumbnails();
    } else if (uMsg == WM_DESTROY) {
        thumbnails.Stop();  // no further link once the window goes
    } else if (uMsg == WM_LBUTTONDBLCLK && IsPageShown()) {
        // LOWORD and HIWORD are unsigned, so the cast restores the sign: 0xFFFF becomes -1 instead
        // of 65535.
        const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (TickTileAt(point)) {
            OpenChecked();
        }
    }
    // Runs after any message, handled above or not, so the colours follow a tick however it was
    // made.
    if (IsPageShown()) {
        ApplyTileColours();
    }
    return 0;
}
