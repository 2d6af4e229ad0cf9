/*
 * Runs the car-film page on controls that belong to the main window. InitWindow finds and prepares
 * them; afterwards Notify passes on control events and HandleMessage takes the results of
 * background tasks. Loads are queued with a waiting splash, and their results end in FillTiles,
 * which rebuilds the tiles and shownRecords and starts the picture downloads. Arriving pictures
 * are matched by urlid and go to the tiles, the shown records and the page cache. The urlid,
 * stored as a tile's user data, links ticks, favourites and pictures to their records.
 */
#include "ui/datacenter/DataCarFilmWnd.h"

#include "app/ListRowHelpers.h"
#include "foundation/controls/WndDPIBase.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIDialogBuilder.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITabLayout.h"
#include "platform/ui/UITileLayout.h"
#include "platform/ui/UIVerticalLayout.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/ScreenDpi.h"
#include "service/LibraryRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/cache/DataCarFilmCaChe.h"
#include "service/tasks/CarFilmTasks.h"
#include "service/tasks/ListPage.h"
#include "service/tasks/ListTasks.h"
#include "service/tasks/TaskFrame.h"
#include "ui/datacenter/CLetterWnd.h"
#include "ui/datacenter/DataCenterWnd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>

namespace {

// FindControls looks for the tabs "DataCarFilmOption1" to "DataCarFilmOption16".
constexpr int kTypeOptionCount = 16;
constexpr int kDataCenterPage = 2;  // of "MainMenuSwitch"
constexpr int kComboItemHeight = 33;
constexpr int kThumbnailWidth = 275;
constexpr int kUserListDivider = 10;
constexpr int kComboListHeightWithUsers = 500;
constexpr int kComboListHeightAlone = 800;
constexpr DWORD kTickedTextColour = 0xFFEEEEEE;
constexpr DWORD kTitleColour = 0xFFEEEEEE;
constexpr DWORD kLabelColour = 0xFFCCCCCC;
constexpr DWORD kFindTextColour = 0xFF565656;
const wchar_t* const kProtectedScope = L"1";
constexpr int kGranted = 1;  // "isAuth" of a protected drawing the user may open

// The labels of a tile that follow its tick box.
const wchar_t* const kTileLabels[] = {L"label_title",  L"label_size", L"label_desc",  L"label_upload",
                                      L"label_author", L"label_help", L"label_mobile"};

std::wstring Text(const wchar_t* key) {
    return GetLanguageText(key);
}

// Null for a missing paint manager, an unknown name or a control of another type, so a skin
// without the control yields a null member that the callers test.
template <class Control> Control* FindIn(CPaintManagerUI* pm, const wchar_t* name) {
    return pm != nullptr ? dynamic_cast<Control*>(pm->FindControl(name)) : nullptr;
}

template <class Control> Control* FindInTile(CPaintManagerUI* pm, CControlUI* tile, const wchar_t* name) {
    return pm != nullptr ? dynamic_cast<Control*>(pm->FindSubControlByName(tile, name)) : nullptr;
}

// Accepts null, which lets the page work through optional controls without a test at each call.
void SetVisible(CControlUI* control, bool visible) {
    if (control != nullptr) {
        control->SetVisible(visible);
    }
}

void SetText(CControlUI* control, const std::wstring& text) {
    if (control != nullptr) {
        control->SetText(text.c_str());
    }
}

std::wstring Decimal(int value) {
    return std::to_wstring(value);
}

// The number a text begins with (blanks and a sign allowed); none when it does not begin
// with one or the number does not fit 32 bits.
std::optional<int> LeadingNumber(const std::wstring& text) {
    // " 12abc" gives 12, "abc" gives none because nothing was read, and "3000000000" gives none
    // because it exceeds INT_MAX. errno is cleared first, since wcstoll sets it on overflow but
    // does not reset it on success.
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const long long value = std::wcstoll(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// "startYear-endYear brand carsys cartype".
std::wstring CarTitle(const CProjectData& record) {
    // Empty fields are not skipped; their separators stay in the title.
    return record.startYear + L"-" + record.endYear + L" " + record.brand + L" " + record.carSys + L" " +
           record.carType;
}

// The catalogue's names and years, and the title made of them.
void CopyCarNames(const CProjectData& from, CProjectData& to) {
    // The names have to be copied first, because the title is built from the target's own fields.
    CopyCatalogueFields(from, to);
    to.fileName = CarTitle(to);
}

}  // namespace

// Rebuilds records from names. The second texts are used when there are as many of them as names;
// otherwise they are left empty.
void BuildNameRecords(const std::vector<std::wstring>& names, std::vector<NameRecord>& records,
                      const std::vector<std::wstring>& secondTexts, bool sort) {
    records.clear();
    const bool withSecond = secondTexts.size() == names.size();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The index is the position in names before sorting and stays with its record, so it still
        // leads to the right catalogue child afterwards.
        records.push_back(NameRecord{names[i], withSecond ? secondTexts[i] : std::wstring(), static_cast<int>(i)});
    }
    if (sort) {
        std::sort(records.begin(), records.end(), CompareNameRecords);
    }
}

// Orders two names by comparing their joined texts. This differs from plain order when one name
// begins with the other: for "b" and "ba" it compares "bba" with "bab", so "ba" comes first. Equal
// names give false both ways, as std::sort requires.
bool CompareNameRecords(const NameRecord& a, const NameRecord& b) {
    return a.name + b.name < b.name + a.name;
}

HWND DataCarFilmWnd::DataCenterLink::GetMainWnd() const {
    return page.MainHandle();
}

// The open task gets the deferred group instead of the real one; HandleOpenResult replays it on
// the UI thread. Without a real group to replay into, the task gets null.
CloudDrawingTabGroup* DataCarFilmWnd::DataCenterLink::GetDesignTabGroup() const {
    return page.openTabs != nullptr ? &page.deferredTabs : nullptr;
}

DataCarFilmWnd::DataCarFilmWnd(DataCenterWnd* pageOwner) : owner(pageOwner), favouriteRequest(RequestDrawFavourite) {}

DataCarFilmWnd::~DataCarFilmWnd() {
    // The picker is a window of its own; it frees itself once its window is gone.
    if (IsWindow(brandPickerWindow)) {
        DestroyWindow(brandPickerWindow);
    }
    brandPicker = nullptr;
}

// The picker deletes itself with its window, so brandPicker can outlive its object. The window
// handle decides whether the pointer may be used; go through this method rather than reading the
// member.
CLetterWnd* DataCarFilmWnd::GetBrandPicker() const {
    return IsWindow(brandPickerWindow) ? brandPicker : nullptr;
}

CMainWnd* DataCarFilmWnd::MainWindow() const {
    return owner != nullptr ? owner->GetMainWnd() : nullptr;
}

// The page's controls live in the main window's paint manager. Null when there is no owner or no
// main window.
CPaintManagerUI* DataCarFilmWnd::PaintManager() const {
    CMainWnd* window = MainWindow();
    return window != nullptr ? window->GetPaintManager() : nullptr;
}

HWND DataCarFilmWnd::MainHandle() const {
    CMainWnd* window = MainWindow();
    return window != nullptr ? window->GetHWND() : nullptr;
}

bool DataCarFilmWnd::IsDataCenterShown() const {
    auto* pageSwitch = FindIn<CTabLayoutUI>(PaintManager(), L"MainMenuSwitch");
    return pageSwitch != nullptr && pageSwitch->GetCurSel() == kDataCenterPage;
}

// Needs a paint manager: some lookups below use it without a test, and InitWindow has checked it
// before the call.
void DataCarFilmWnd::FindControls() {
    CPaintManagerUI* pm = PaintManager();
    typeOptions.clear();
    for (int i = 1; i <= kTypeOptionCount; ++i) {
        // A tab that is not found is stored as null, so that a position in typeOptions still
        // equals the position in typeRecords.
        typeOptions.push_back(FindIn<COptionUI>(pm, (L"DataCarFilmOption" + std::to_wstring(i)).c_str()));
    }
    findEdit = FindIn<CEditUI>(pm, L"CarFilmFindEdit");
    findButton = FindIn<CButtonUI>(pm, L"CarFilmFindBtn");
    brandCaption = pm->FindControl(L"CarFilmPinPaiTips");
    // Member and skin names cross over here: "CarFilmYear" serves as the series combo and
    // "CarFilmCheXi" as the year combo, and their captions cross in the same way. The texts and
    // catalogue levels follow the members, so captions and combos must stay paired.
    seriesCaption = pm->FindControl(L"CarFilmYearTips");
    yearCaption = pm->FindControl(L"CarFilmCheXiTips");
    modelCaption = pm->FindControl(L"CarFilmCheXingTips");
    brandCombo = FindIn<CComboUI>(pm, L"CarFilmPinPai");
    seriesCombo = FindIn<CComboUI>(pm, L"CarFilmYear");
    yearCombo = FindIn<CComboUI>(pm, L"CarFilmCheXi");
    modelCombo = FindIn<CComboUI>(pm, L"CarFilmCheXing");
    submitButton = FindIn<CButtonUI>(pm, L"CarFilmAddBtn");
    comboList = FindIn<CVerticalLayoutUI>(pm, L"CarFilmComboList");
    tileList = FindIn<CTileLayoutUI>(pm, L"tilelist");
    userList = FindIn<CVerticalLayoutUI>(pm, L"CarFilmUserList");
    userTileList = FindIn<CTileLayoutUI>(pm, L"tilelistuser");
    openPictureButton = FindIn<CButtonUI>(pm, L"CarFilmOpenPictureBtn");
}

// Without a paint manager the page stays unprepared. The controls are found first because the
// steps below work on the members, and the type tabs come late because they also set the current
// type.
void DataCarFilmWnd::InitWindow() {
    CPaintManagerUI* pm = PaintManager();
    if (pm == nullptr) {
        return;
    }
    FindControls();
    SetText(submitButton, Text(L"MainWndSubmit"));
    const double scale = GetDPIScale();
    SetVisible(comboList, true);
    ShowUserList(false);
    SetText(findButton, Text(L"MainWndFind"));
    if (findEdit != nullptr) {
        findEdit->SetToolTip(Text(L"MainWndDesignFindTips").c_str());
        findEdit->SetTipValue(Text(L"MainWndDesignFindTips").c_str());
    }
    findText.clear();
    SetVisible(openPictureButton, false);
    CreateBrandPicker();
    PrepareCarCombos(scale);
    SetText(brandCaption, Text(L"MainWndPinPaiLabel"));
    SetText(seriesCaption, Text(L"MainWndCheXiLabel"));
    SetText(yearCaption, Text(L"MainWndYearLabel"));
    SetText(modelCaption, Text(L"MainWndCheXingLabel"));

    auto* pageCaption = FindIn<CLabelUI>(pm, L"CarFilmFindTipsPageLabel");
    auto* sumCaption = FindIn<CLabelUI>(pm, L"CarFilmFindTipsSumLabel");
    auto* recordCaption = FindIn<CLabelUI>(pm, L"CarFilmFindTipsRecordLabel");
    auto* turnCaption = FindIn<CLabelUI>(pm, L"CarFilmFindTipsTurnLabel");
    auto* turnPageCaption = FindIn<CLabelUI>(pm, L"CarFilmFindTipsTurnPageLabel");
    SetPagingLabelTexts(nullptr, pageCaption, sumCaption, recordCaption, turnCaption, turnPageCaption);
    // SetPagingVisible walks this list, so it is filled before the paging row is hidden at the
    // end.
    pagingCaptions = {pageCaption, sumCaption, recordCaption, turnCaption, turnPageCaption};
    curPageLabel = pm->FindControl(L"CarFilmFindCurPageNum");
    totalLabel = pm->FindControl(L"CarFilmFindTotalPageNum");
    prevPageButton = FindIn<CButtonUI>(pm, L"CarFilmFindFrontPageBtn");
    nextPageButton = FindIn<CButtonUI>(pm, L"CarFilmFindNextPageBtn");
    jumpEdit = FindIn<CEditUI>(pm, L"CarFilmFindJumpEdit");
    jumpButton = FindIn<CButtonUI>(pm, L"CarFilmFindJumpBtn");

    SetVisible(submitButton, false);
    BuildTypeTabs();
    SetPagingVisible(false);
}

void DataCarFilmWnd::CreateBrandPicker() {
    auto* picker = new CLetterWnd;  // frees itself when its window is destroyed
    // The popup is created at one pixel and without WS_VISIBLE, so nothing appears until ShowAt.
    // WS_EX_TOOLWINDOW keeps it off the taskbar, and the main window as its owner receives the
    // message about the choice.
    const HWND window = picker->Create(MainHandle(), L"searchwnd", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 1, 1);
    if (window == nullptr) {
        delete picker;
        brandPicker = nullptr;
        brandPickerWindow = nullptr;
        return;
    }
    picker->SetDPI(ardenix::GetScreenDpi().horizontal);
    // Both members are set together, since GetBrandPicker judges the pointer by the handle.
    brandPicker = picker;
    brandPickerWindow = window;
}

void DataCarFilmWnd::PrepareCarCombos(double scale) {
    // Fractions of a pixel are cut off: at a scale of 1.25, 200 becomes 250 and 450 becomes 562.
    auto scaled = [scale](int pixels) { return static_cast<LONG>(std::trunc(pixels * scale)); };
    if (brandCombo != nullptr) {
        brandCombo->RemoveAll();
        // The brand combo has no list of its own; the picker appears in its place, so the drop box
        // shrinks to one pixel.
        brandCombo->SetDropBoxSize(SIZE{1, 1});
        brandCombo->SetText(Text(L"MainWndPinPai").c_str());
        // A tag of -1 means no brand; ChosenPath then returns an empty path for the combos that
        // depend on it.
        brandCombo->SetTag(static_cast<UINT_PTR>(-1));
    }
    if (seriesCombo != nullptr) {
        seriesCombo->SetDropBoxSize(SIZE{scaled(200), scaled(450)});
    }
    if (yearCombo != nullptr) {
        yearCombo->SetDropBoxSize(SIZE{scaled(200), scaled(450)});
    }
    if (modelCombo != nullptr) {
        modelCombo->SetDropBoxSize(SIZE{scaled(350), scaled(450)});
    }
    ResetCarCombos(1);
}

// Puts the selectors back to their placeholders from the given level on: 0 brand and picker, 1
// series, 2 year, 3 model, each with the levels behind it. Level 2 runs the loop for 2 and 3, year
// and model; level 4 changes nothing.
void DataCarFilmWnd::ResetCarCombos(int level) {
    struct Level {
        CComboUI* combo;
        const wchar_t* placeholder;
    } const levels[] = {{seriesCombo, L"MainWndCheXi"}, {yearCombo, L"MainWndYear"}, {modelCombo, L"MainWndCheXing"}};
    if (level == 0) {
        if (brandCombo != nullptr) {
            brandCombo->RemoveAll();
            brandCombo->SetText(Text(L"MainWndPinPai").c_str());
            brandCombo->SetTag(static_cast<UINT_PTR>(-1));
        }
        if (CLetterWnd* picker = GetBrandPicker()) {
            picker->ClearBrandList();
            if (PaintManager() != nullptr) {
                picker->ClosePicker();  // the old picker frees itself when it has closed
                // Overwrites brandPicker and brandPickerWindow at once, so later calls reach the
                // new picker while the old one is still closing.
                CreateBrandPicker();
            }
        }
    }
    for (int i = std::max(level, 1); i <= 3; ++i) {
        CComboUI* combo = levels[i - 1].combo;
        if (combo == nullptr) {
            continue;
        }
        combo->RemoveAll();
        // The placeholder becomes row 0, which GetSelectedItemTag reads as no choice.
        AddTaggedComboItem(combo, Text(levels[i - 1].placeholder), kComboPlaceholderTag);
        combo->SelectItem(0, false, false);
    }
}

bool DataCarFilmWnd::AddTaggedComboItem(CComboUI* combo, const std::wstring& text, int tag) {
    if (combo == nullptr) {
        return false;
    }
    auto* item = new CListLabelElementUI;
    item->SetText(text.c_str());
    item->SetFixedHeight(kComboItemHeight);
    // A negative tag survives the unsigned type; GetControlTag turns it back.
    item->SetTag(static_cast<UINT_PTR>(static_cast<INT_PTR>(tag)));
    combo->Add(item);
    return true;
}

// The types keep their catalogue order, so that tab i belongs to record i. With five types the
// first five tabs are shown and the other eleven hidden; types beyond the sixteenth get no tab.
void DataCarFilmWnd::BuildTypeTabs() {
    std::vector<std::wstring> names;
    GetAppGlobalData().carDataTree.GetChildNames({}, names);
    BuildNameRecords(names, typeRecords, {}, false);
    for (std::size_t i = 0; i < typeOptions.size(); ++i) {
        COptionUI* option = typeOptions[i];
        if (option == nullptr) {
            continue;
        }
        if (i < typeRecords.size()) {
            option->SetText(typeRecords[i].name.c_str());
            option->SetFixedWidth(0);
            option->SetAutoCalcWidth(true);
            option->SetVisible(true);
        } else {
            option->SetVisible(false);
        }
    }
    if (!typeRecords.empty()) {
        // The first type applies until a tab is chosen, so the brand list can be opened right
        // away.
        currentType = typeRecords.front();
    }
}

void DataCarFilmWnd::SetPagingVisible(bool visible) {
    for (CControlUI* caption : pagingCaptions) {
        SetVisible(caption, visible);
    }
    SetVisible(totalLabel, visible);
    SetVisible(curPageLabel, visible);
    SetVisible(prevPageButton, visible);
    SetVisible(nextPageButton, visible);
    SetVisible(jumpEdit, visible);
    SetVisible(jumpButton, visible);
}

void DataCarFilmWnd::Notify(TNotifyUI& msg) {
    // A click is offered to the handlers one after the other. They compare the sender with their
    // own button, except OnFavouriteClick, which looks for the tile button that has the focus.
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnFindClick(msg);
        OnPrevPageClick(msg);
        OnNextPageClick(msg);
        OnJumpClick(msg);
        OnSubmitClick(msg);
        OnFavouriteClick(msg);
        OnOpenPictureClick(msg);
    } else if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
        OnFindSetFocus(msg);
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
        OnFindKillFocus(msg);
    } else if (msg.sType == DUI_MSGTYPE_PREDROPDOWN) {
        OnPreDropDown(msg);
    } else if (msg.sType == DUI_MSGTYPE_ITEMSELECT) {
        OnItemSelect(msg);
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        OnTypeSelectChanged(msg);
    }
}

void DataCarFilmWnd::OnFindSetFocus(TNotifyUI& msg) {
    if (findEdit != nullptr && msg.pSender == findEdit) {
        findEdit->SetTextColor(kFindTextColour);
    }
}

void DataCarFilmWnd::OnFindKillFocus(TNotifyUI& msg) {
    if (findEdit == nullptr || msg.pSender != findEdit) {
        return;
    }
    // OnFindClick searches with findText and does not read the edit, so what was typed counts from
    // the moment the edit loses the focus.
    findText = findEdit->GetText().str();
    if (findText.empty()) {
        findEdit->SetTipValueColor(0xFFAAAAAA);
        findEdit->SetToolTip(Text(L"MainWndDesignFindTips").c_str());
        findEdit->SetTipValue(Text(L"MainWndDesignFindTips").c_str());
    }
}

void DataCarFilmWnd::ShowSplash() {
    ShowWaitingSplash(MainHandle(), &splashSlot, Text(L"MainWndDesignLoadingDrawing"));
}

void DataCarFilmWnd::CloseSplash() {
    splashSlot.Close();
}

// Queues a task that sees the page as its CarFilmPage base. The splash appears once the task is
// accepted, because it is the task's result message that closes it; without a window or pool
// nothing happens.
void DataCarFilmWnd::QueueWithSplash(int (*task)(WPARAM, LPARAM), LPARAM value) {
    CMainWnd* window = MainWindow();
    if (window == nullptr || window->GetThreadPool() == nullptr) {
        return;
    }
    if (QueueWindowTask<CarFilmPage>(*window->GetThreadPool(), task, static_cast<CarFilmPage*>(this), value)) {
        ShowSplash();
    }
}

void DataCarFilmWnd::OnFindClick(TNotifyUI& msg) {
    if (findButton == nullptr || msg.pSender != findButton) {
        return;
    }
    std::vector<CProjectData> hits;
    GetAppGlobalData().carDataTree.FindByKeywords(findText, hits);
    // A search without hits leaves the tiles, the selectors and the cached list as they were.
    if (hits.empty()) {
        return;
    }
    // The hits are no one car's: the selectors leave the car they showed.
    ResetCarCombos(0);
    // The hits are put into the cache before the task is queued; the page and record counts shown
    // with its result come from there.
    GetAppGlobalData().dataCarFilmCache.SetDataList(hits);
    QueueWithSplash(TaskCarFilmFind, 0);
}

void DataCarFilmWnd::OnPrevPageClick(TNotifyUI& msg) {
    if (prevPageButton != nullptr && msg.pSender == prevPageButton) {
        QueueWithSplash(TaskCarFilmPrevPage, 0);
    }
}

void DataCarFilmWnd::OnNextPageClick(TNotifyUI& msg) {
    if (nextPageButton != nullptr && msg.pSender == nextPageButton) {
        QueueWithSplash(TaskCarFilmNextPage, 0);
    }
}

void DataCarFilmWnd::OnJumpClick(TNotifyUI& msg) {
    if (jumpButton == nullptr || msg.pSender != jumpButton || jumpEdit == nullptr) {
        return;
    }
    const std::wstring text = jumpEdit->GetText().str();
    if (text.empty()) {
        return;
    }
    // A text that names no page at all queues nothing; the cache judges the range.
    const std::optional<int> page = LeadingNumber(text);
    // Text behind the number is ignored: "12/40" asks for page 12.
    if (page) {
        QueueWithSplash(TaskCarFilmGoToPage, *page);
    }
}

void DataCarFilmWnd::OnTypeSelectChanged(TNotifyUI& msg) {
    const auto found = std::find(typeOptions.begin(), typeOptions.end(), msg.pSender);
    // typeOptions may hold null entries, which a null sender would match, so the sender is tested
    // as well.
    if (msg.pSender == nullptr || found == typeOptions.end()) {
        return;
    }
    const auto position = static_cast<std::size_t>(found - typeOptions.begin());
    if (position < typeRecords.size()) {
        currentType = typeRecords[position];
        // Brand indices count within one type, so the brand, its picker and the combos behind it
        // cannot be kept when the type changes.
        ResetCarCombos(0);
    }
}

void DataCarFilmWnd::ShowOperationMessage() {
    if (!operationMsg.empty()) {
        MessageBoxW(MainHandle(), operationMsg.c_str(), Text(L"MainWndDesignPromptTips").c_str(), MB_OK);
    }
}

// Takes the messages the page waits for. The order matters: arrived pictures, an answered
// protected drawing and the loaded car list return early, while the other messages run on to the
// tile colours and the pending car load at the end.
void DataCarFilmWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == kListThumbnailMessage) {
        SetArrivedThumbnails();
        return;
    }
    if (uMsg == WM_DESTROY) {
        thumbnails.Stop();  // no further link once the window goes
    }
    if (uMsg == kTaskMessage && lParam == static_cast<LPARAM>(TaskPage::OpenCarFilmDrawing) &&
        HandleOpenResult(wParam)) {
        return;
    }
    if (uMsg == kTaskMessage && lParam == static_cast<LPARAM>(TaskPage::LoadCarFilmList)) {
        if (wParam == static_cast<WPARAM>(TaskResult::JobDone)) {
            // leafItems has been kept since the selection for this moment; it is cleared below
            // once the result is dealt with, whatever the result was.
            FillTiles(leafItems, false);
            UpdateSubmitButton(leafItems);
        } else if (wParam == static_cast<WPARAM>(TaskResult::JobFailed)) {
            MessageBoxW(MainHandle(), Text(L"MainWndDesignNoUserMessageData").c_str(),
                        Text(L"MainWndDesignPromptTips").c_str(), MB_OK);
        }
        CloseSplash();
        leafItems.clear();
        return;
    }
    // These results are addressed to other pages. The flag, set by HandleFavouriteButtons, ties
    // this branch to a reload started here; without it a foreign result would close this page's
    // splash.
    if (uMsg == kTaskMessage && favouritesReloadPending &&
        (lParam == static_cast<LPARAM>(TaskPage::Favourites) || lParam == static_cast<LPARAM>(TaskPage::SavedFiles))) {
        // The saved-files page fills its list from the reload; the splash is the page's.
        favouritesReloadPending = false;
        CloseSplash();
    }
    if (uMsg == kTaskMessage && lParam == static_cast<LPARAM>(TaskPage::CarFilm)) {
        const auto result = static_cast<TaskResult>(wParam);
        if (result == TaskResult::ListLoaded || result == TaskResult::ListPrevLoaded ||
            result == TaskResult::ListNextLoaded) {
            const DataCarFilmCaChe& cache = GetAppGlobalData().dataCarFilmCache;
            // curPage and pageItems were stored by SetShownPage, while the totals come from the
            // cache.
            ShowPage(cache.GetTotalCount(), cache.GetTotalPageNum(), curPage, pageItems);
            CloseSplash();
            // The message box waits for the user, so the splash is closed before it.
            ShowOperationMessage();
        } else if (result == TaskResult::ListFailed) {
            CloseSplash();
            ShowOperationMessage();
        }
    }
    // Notify does not react to a tick, so the label colours catch up with the next message that
    // gets this far while the page is shown.
    if (IsDataCenterShown()) {
        ApplyTileColours(tileList);
        ApplyTileColours(userTileList);
    }
    if (leafDataReady) {
        // Cleared before queueing, so that one selection starts one load.
        leafDataReady = false;
        if (!leafItems.empty()) {
            QueueWithSplash(TaskCarFilmLoadList, 0);
        }
    }
}

// Returns 0 throughout; bHandled tells the main window whether to go on. Apart from the
// double-click it is set to FALSE, and just the picker's own message is claimed.
LRESULT DataCarFilmWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (PaintManager() == nullptr) {
        return 0;
    }
    if (uMsg == WM_LBUTTONDBLCLK) {
        if (IsDataCenterShown()) {
            OnTileDoubleClick(lParam);  // bHandled stays
        }
        return 0;
    }
    bHandled = FALSE;
    // WM_ACTIVATEAPP with wParam 0 says that another application is becoming active.
    const bool activationLost = uMsg == WM_ACTIVATEAPP && wParam == 0;
    if (activationLost || uMsg == WM_NCLBUTTONDOWN || uMsg == WM_LBUTTONDOWN) {
        // Hidden without activating anything; the main window handles the message as usual.
        if (CLetterWnd* picker = GetBrandPicker()) {
            picker->ShowWindow(false, false);
        }
    } else if (uMsg == CLetterWnd::kBrandChosenMessage) {
        bHandled = TRUE;
        OnBrandChosen();
    }
    return 0;
}

// Just stores the page; the tiles change when HandleMessage receives the matching list result.
void DataCarFilmWnd::SetShownPage(int page, const std::vector<CProjectData>& records) {
    curPage = page;
    pageItems = records;
}

// The records are keyed by UTF-8 urlid, hence the conversion. The caller gets a copy, which stays
// valid when FillTiles clears the map.
std::optional<CProjectData> DataCarFilmWnd::FindShownRecord(const std::wstring& urlid) const {
    const auto found = shownRecords.find(UnicodeToUtf8(urlid));
    return found == shownRecords.end() ? std::nullopt : std::optional<CProjectData>(found->second);
}

// Replaces the items one by one with the details requested for their pdrawid, keeping the
// catalogue's names. If the third request fails, the first two items are already replaced, the
// rest are as before, and the result is false.
bool DataCarFilmWnd::ConvertItemsToProjectData(std::vector<CProjectData>& items, bool withThumbnails,
                                               std::wstring& errorText) {
    for (CProjectData& item : items) {
        CProjectData record;
        if (!RequestUrlGetInfo(item.pdrawid, record, errorText, DeferLinkFetch)) {
            return false;
        }
        CopyCarNames(item, record);
        for (CProjectData& further : record.items) {
            CopyCarNames(item, further);
            if (!withThumbnails) {
                // Without its link a record is left out when FillTiles collects the pictures to
                // download.
                further.thumbnailLink.clear();
            }
        }
        if (!withThumbnails) {
            record.thumbnailLink.clear();
        }
        item = record;
    }
    return true;
}

void DataCarFilmWnd::ShowPage(int total, int pageCount, int page, const std::vector<CProjectData>& records) {
    SetText(curPageLabel, Decimal(page) + L"/" + Decimal(pageCount));
    SetText(totalLabel, Decimal(total));
    FillTiles(records, true);
}

void DataCarFilmWnd::UpdateSubmitButton(const std::vector<CProjectData>& items) {
    if (items.empty()) {
        SetVisible(submitButton, false);
        SetVisible(openPictureButton, false);
    } else {
        SetVisible(submitButton, true);
    }
}

// Replaces the tiles and shownRecords with the given records and the further drawings inside them,
// one level deep: two records with three further ones each make eight tiles. The user list is
// shown when at least one record is a user's.
void DataCarFilmWnd::FillTiles(const std::vector<CProjectData>& records, bool showPaging) {
    if (tileList != nullptr) {
        tileList->RemoveAll();
    }
    if (userTileList != nullptr) {
        userTileList->RemoveAll();
        ShowUserList(false);
    }
    SetPagingVisible(showPaging);
    double factor = 1.0;
    CDuiString unitText;
    GetAreaUnitText(factor, unitText);
    shownRecords.clear();
    bool userTileAdded = false;
    auto treat = [&](const CProjectData& record) {
        // emplace keeps the first record of a urlid; a later one with the same urlid still gets a
        // tile but does not replace the stored record.
        shownRecords.emplace(record.urlid, record);
        const std::wstring title = CarTitle(record);
        const std::wstring sizeText = Utf8ToUnicode(FormatTwoDecimals(record.area * factor)) + unitText.str();
        const bool user = record.isCert != 0;
        CTileLayoutUI* target = tileList;
        if (user) {
            ShowUserList(true);
            userTileAdded = true;
            // Without the user list the record gets no tile, although it stays in shownRecords.
            target = userList != nullptr ? userTileList : nullptr;
        }
        if (target != nullptr) {
            AddTile(target, record, title, sizeText, record.remark, Utf8ToUnicode(record.credate),
                    record.createUserName, record.shareUserName, L"", record.viewCount, record.cutCnt,
                    record.favouriteCnt, user, record.favourite != 0);
        }
    };
    for (const CProjectData& record : records) {
        treat(record);
        for (const CProjectData& further : record.items) {
            treat(further);
        }
    }
    if (!userTileAdded) {
        ShowUserList(false);
    }
    // Collected from the map, so a urlid is requested once however many tiles carry it. The tiles
    // exist by now; arriving pictures find them by this id.
    std::vector<ListThumbnailRequest> links;
    for (const auto& [urlid, record] : shownRecords) {
        if (!record.thumbnailLink.empty()) {
            links.push_back({Utf8ToUnicode(urlid), record.thumbnailLink});
        }
    }
    CMainWnd* window = MainWindow();
    thumbnails.Start(window != nullptr ? window->GetThreadPool() : nullptr, MainHandle(), std::move(links));
}

// Spreads the pictures that have arrived since the last call. One whose page has been replaced
// finds neither record nor tile, but it can still reach the cache.
void DataCarFilmWnd::SetArrivedThumbnails() {
    std::vector<ArrivedThumbnail> arrived = thumbnails.TakeArrived();
    if (arrived.empty()) {
        return;
    }
    CPaintManagerUI* pm = PaintManager();
    std::map<std::string, std::string> pictures;
    for (ArrivedThumbnail& picture : arrived) {
        const std::string urlid = UnicodeToUtf8(picture.id);
        const auto shown = shownRecords.find(urlid);
        if (shown != shownRecords.end()) {
            shown->second.thumbnail = picture.picture;
            // An empty link marks the picture as fetched, so it is not requested again.
            shown->second.thumbnailLink.clear();
        }
        for (CTileLayoutUI* list : {tileList, userTileList}) {
            for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
                CControlUI* tile = list->GetItemAt(i);
                if (tile != nullptr && tile->GetUserData().str() == picture.id) {
                    SetListThumbnail(FindInTile<CContainerUI>(pm, tile, L"image"), pm, picture.id.c_str(),
                                     picture.picture, static_cast<float>(kThumbnailWidth));
                }
            }
        }
        // Moved last, because the record and the tiles above still needed the bytes.
        pictures[urlid] = std::move(picture.picture);
    }
    // Fills in records that still wait for their picture. Since the link is cleared as well,
    // showing the cached page again needs no second download.
    auto take = [&](CProjectData& record) {
        const auto found = pictures.find(record.urlid);
        if (found != pictures.end() && !record.thumbnailLink.empty()) {
            record.thumbnail = found->second;
            record.thumbnailLink.clear();
        }
    };
    GetAppGlobalData().dataCarFilmCache.EditRecords([&](CProjectData& record) {
        take(record);
        for (CProjectData& further : record.items) {
            take(further);
        }
    });
}

void DataCarFilmWnd::AddTile(CTileLayoutUI* list, const CProjectData& record, const std::wstring& title,
                             const std::wstring& sizeText, const std::wstring& description,
                             const std::wstring& uploadText, const std::wstring& author,
                             const std::wstring& contributor, const std::wstring& mobileText, int viewCount,
                             int cutCount, int favouriteCount, bool user, bool favourite) {
    CPaintManagerUI* pm = PaintManager();
    if (list == nullptr || pm == nullptr) {
        return;
    }
    CDialogBuilder builder;
    CControlUI* tile = builder.Create(L"listitem.xml", nullptr, MainWindow(), pm);
    if (tile == nullptr) {
        return;
    }
    const std::wstring urlid = Utf8ToUnicode(record.urlid);
    // The id by which CollectSelectedIds reads the ticks and SetArrivedThumbnails finds the tile.
    tile->SetUserData(urlid.c_str());
    SetVisible(FindInTile<CControlUI>(pm, tile, L"listitemOfficial"), !user);
    SetVisible(FindInTile<CControlUI>(pm, tile, L"listitemUser"), user);
    SetListThumbnail(FindInTile<CContainerUI>(pm, tile, L"image"), pm, urlid.c_str(), record.thumbnail,
                     static_cast<float>(kThumbnailWidth));
    if (CControlUI* titleLabel = FindInTile<CControlUI>(pm, tile, L"label_title")) {
        titleLabel->SetText(title.c_str());
        titleLabel->SetToolTip(title.c_str());
    }
    if (CControlUI* check = FindInTile<CControlUI>(pm, tile, L"btn_check")) {
        check->SetText(L"");
        check->SetTag(reinterpret_cast<UINT_PTR>(tile));
    }
    SetText(FindInTile<CControlUI>(pm, tile, L"label_size"), Text(L"MainWndDesignSize") + sizeText);
    SetText(FindInTile<CControlUI>(pm, tile, L"label_desc"), Text(L"MainWndDesignDesc") + description);
    SetText(FindInTile<CControlUI>(pm, tile, L"label_upload"), Text(L"MainWndDesignUpload") + uploadText);
    SetText(FindInTile<CControlUI>(pm, tile, L"label_author"), Text(L"MainWndDesignAuthor") + author);
    SetText(FindInTile<CControlUI>(pm, tile, L"label_help"), Text(L"MainWndDesignHelper") + contributor);
    SetVisible(FindInTile<CControlUI>(pm, tile, L"label_upload"), false);
    SetText(FindInTile<CControlUI>(pm, tile, L"label_mobile"), mobileText);
    // Both conditions are needed: scope "1" with isAuth 0 shows the protected note, while isAuth 1
    // or another scope leaves the label empty.
    const bool protectedDrawing = record.scope == kProtectedScope && record.isAuth != kGranted;
    SetText(FindInTile<CControlUI>(pm, tile, L"label_tips"), protectedDrawing ? Text(L"MainWndDesignProtected") : L"");
    SetText(FindInTile<CControlUI>(pm, tile, L"label_view"), Decimal(viewCount));
    SetText(FindInTile<CControlUI>(pm, tile, L"label_down"), Decimal(cutCount));
    CControlUI* addButton = FindInTile<CControlUI>(pm, tile, L"label_goodNormal");
    CControlUI* removeButton = FindInTile<CControlUI>(pm, tile, L"label_goodSelect");
    // Both buttons get the count and the id, although one is hidden, because
    // HandleFavouriteButtons swaps them without rebuilding the tile.
    for (CControlUI* button : {addButton, removeButton}) {
        if (button != nullptr) {
            button->SetText(Decimal(favouriteCount).c_str());
            button->SetUserData(urlid.c_str());
        }
    }
    SetVisible(removeButton, favourite);
    SetVisible(addButton, !favourite);
    SetVisible(FindInTile<CControlUI>(pm, tile, L"WhoUploadImg"), false);
    list->Add(tile);
}

// With the user list shown, the official list is limited to 500 and gets a divider of 10; alone it
// may grow to 800.
void DataCarFilmWnd::ShowUserList(bool show) {
    SetVisible(userList, show);
    if (comboList == nullptr) {
        return;
    }
    if (show) {
        comboList->SetSepHeight(kUserListDivider);
        comboList->SetSepImmMode(true);
        comboList->SetMaxHeight(kComboListHeightWithUsers);
    } else {
        comboList->SetSepHeight(0);
        comboList->SetSepImmMode(false);
        // A fixed height of zero leaves the height to the layout again.
        comboList->SetFixedHeight(0);
        comboList->SetMaxHeight(kComboListHeightAlone);
    }
}

// Brightens the labels of ticked tiles. The title has the same colour in both states, so it is the
// other labels that change, from CCCCCC to EEEEEE.
void DataCarFilmWnd::ApplyTileColours(CTileLayoutUI* list) {
    CPaintManagerUI* pm = PaintManager();
    if (list == nullptr || pm == nullptr) {
        return;
    }
    for (int i = 0; i < list->GetCount(); ++i) {
        CControlUI* tile = list->GetItemAt(i);
        SetVisible(FindInTile<CControlUI>(pm, tile, L"label_upload"), false);
        auto* check = FindInTile<COptionUI>(pm, tile, L"btn_check");
        const bool ticked = check != nullptr && check->IsSelected();
        for (const wchar_t* name : kTileLabels) {
            auto* label = FindInTile<CLabelUI>(pm, tile, name);
            if (label == nullptr) {
                continue;
            }
            const bool title = std::wcscmp(name, L"label_title") == 0;
            const DWORD colour = ticked ? kTickedTextColour : (title ? kTitleColour : kLabelColour);
            // This runs on many messages, so a colour is set just when it differs, which spares
            // needless repainting.
            if (label->GetTextColor() != colour) {
                label->SetTextColor(colour);
            }
        }
    }
}

void DataCarFilmWnd::OnFavouriteClick(TNotifyUI&) {
    if (!IsDataCenterShown()) {
        return;
    }
    // The user list is searched when the official list has no focused favourite button.
    if (!HandleFavouriteButtons(tileList)) {
        HandleFavouriteButtons(userTileList);
    }
}

// Finds the tile whose favourite button has the focus and switches its state. True means such a
// button was found, even if the request was refused, so that the caller does not search the other
// list.
bool DataCarFilmWnd::HandleFavouriteButtons(CTileLayoutUI* list) {
    CPaintManagerUI* pm = PaintManager();
    if (list == nullptr || pm == nullptr) {
        return false;
    }
    for (int i = 0; i < list->GetCount(); ++i) {
        CControlUI* tile = list->GetItemAt(i);
        CControlUI* addButton = FindInTile<CControlUI>(pm, tile, L"label_goodNormal");
        CControlUI* removeButton = FindInTile<CControlUI>(pm, tile, L"label_goodSelect");
        const bool adding = addButton != nullptr && addButton->IsFocused();
        const bool removing = !adding && removeButton != nullptr && removeButton->IsFocused();
        if (!adding && !removing) {
            continue;
        }
        CControlUI* clicked = adding ? addButton : removeButton;
        const std::string urlid = UnicodeToUtf8(clicked->GetUserData().str());
        // An answer without a count leaves the shown count one up or one down.
        const int shown = LeadingNumber(clicked->GetText().str()).value_or(0);
        // A shown 7 becomes 8 when adding and 6 when removing; a shown 0 stays 0 when removing.
        int count = adding ? shown + 1 : std::max(0, shown - 1);
        std::wstring errorText;
        if (!favouriteRequest(urlid, adding, count, errorText)) {
            return true;  // a refusal changes nothing and shows nothing
        }
        // The count goes to the button that is about to appear. The next click reads its number
        // from that button, so the old count on the hidden one does no harm.
        SetText(adding ? removeButton : addButton, Decimal(count));
        SetVisible(addButton, !adding);
        SetVisible(removeButton, adding);
        if (adding) {
            CMainWnd* window = MainWindow();
            auto* savedFiles =
                window != nullptr ? dynamic_cast<SavedFilesPage*>(window->GetDataSavedFileWnd()) : nullptr;
            if (savedFiles != nullptr && window->GetThreadPool() != nullptr &&
                QueueWindowTask<SavedFilesPage>(*window->GetThreadPool(), TaskSavedFileFind, savedFiles, 0)) {
                // Set after the task is accepted; HandleMessage clears it and closes the splash
                // when the reload answers.
                favouritesReloadPending = true;
                ShowSplash();
            }
        } else {
            std::wstring reloadError;  // the favourites page shows the cache as it is
            // A removal reloads the first page of the favourites cache directly in this call, with
            // no task and no splash.
            GetAppGlobalData().userLoveDrawCache.LoadFirstPage(reloadError, L"", 0);
        }
        return true;
    }
    return false;
}
