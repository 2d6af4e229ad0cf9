/*
 * Shows the user's favourites or own saved drawings as tiles, one page at a time. When a list task
 * has loaded a page, the paging base calls back into RefillFrom, which reads the matching cache
 * and has FillList build a tile for each row. Thumbnails are fetched after the tiles and come back
 * through HandleMessage, as do posted tile actions and the results of opening a drawing. The
 * records map holds the shown rows by id and is shared by these steps. InitWindow must run first,
 * because it looks up the controls the other methods use.
 */
#include "ui/datacenter/DataSavedFileWnd.h"

#include "app/ListRowHelpers.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDialogBuilder.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITabLayout.h"
#include "platform/ui/UITileLayout.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/ListTasks.h"
#include "service/tasks/TaskMessage.h"

#include <cwchar>

namespace {

constexpr int kSavedFilesPage = 4;  // of "MainMenuSwitch"
constexpr float kSavedThumbnailWidth = 275.0f;
constexpr DWORD kSavedTickedTextColour = 0xFFEEEEEE;
constexpr DWORD kSavedTitleColour = 0xFFEEEEEE;
constexpr DWORD kSavedLabelColour = 0xFFCCCCCC;
constexpr DWORD kShareValueColour = 0xFFFF0000;
constexpr DWORD kShareEmptyColour = 0xFFEEEEEE;
const wchar_t* const kSavedProtectedScope = L"1";
constexpr int kSavedGranted = 1;

// The labels of a tile that follow its check mark.
const wchar_t* const kSavedTileLabels[] = {L"label_titlesavedFile",  L"label_sizesavedFile",   L"label_descsavedFile",
                                           L"label_uploadsavedFile", L"label_authorsavedFile", L"label_helpsavedFile",
                                           L"label_mobilesavedFile"};

std::wstring SavedText(const wchar_t* key) {
    return GetLanguageText(key);
}

// Gives null for a missing manager, a missing control or one of another type; the setters below
// accept null, so most callers need no test of their own.
template <class Control> Control* FindInSaved(CPaintManagerUI* pm, const wchar_t* name) {
    return pm != nullptr ? dynamic_cast<Control*>(pm->FindControl(name)) : nullptr;
}

// Searches inside one tile only, because the tiles come from the same layout and repeat the same
// control names.
template <class Control> Control* FindInSavedTile(CPaintManagerUI* pm, CControlUI* tile, const wchar_t* name) {
    return pm != nullptr && tile != nullptr ? dynamic_cast<Control*>(pm->FindSubControlByName(tile, name)) : nullptr;
}

void SetSavedVisible(CControlUI* control, bool visible) {
    if (control != nullptr) {
        control->SetVisible(visible);
    }
}

void SetSavedText(CControlUI* control, const std::wstring& text) {
    if (control != nullptr) {
        control->SetText(text.c_str());
    }
}

void SetButton(CControlUI* button, const wchar_t* textKey, const wchar_t* tipKey, bool visible) {
    if (button == nullptr) {
        return;
    }
    button->SetText(SavedText(textKey).c_str());
    // A null tip key leaves the tooltip as the layout set it.
    if (tipKey != nullptr) {
        button->SetToolTip(SavedText(tipKey).c_str());
    }
    button->SetVisible(visible);
}

// "分享编号：" or "密码：" with the value in red, or alone in the plain colour.
void SetShareLabel(CLabelUI* label, const wchar_t* prefixKey, const std::wstring& value) {
    if (label == nullptr) {
        return;
    }
    label->SetText((SavedText(prefixKey) + value).c_str());
    label->SetTextColor(value.empty() ? kShareEmptyColour : kShareValueColour);
    label->SetVisible(true);
}

// "startYear-endYear brand cartype carsys".
std::wstring FavouriteTitle(const CProjectData& drawing) {
    // For example 2015, 2019, "A", "B" and "C" give "2015-2019 A B C". An empty field keeps its
    // separators, so five empty fields give a hyphen and three spaces.
    return drawing.startYear + L"-" + drawing.endYear + L" " + drawing.brand + L" " + drawing.carType + L" " +
           drawing.carSys;
}

}  // namespace

// Setup runs while paging is being constructed, when of this class's own members only mainWnd,
// declared before it, is initialised. Setup must therefore not read the later members; its lambdas
// only capture this for use after construction.
DataSavedFileWnd::DataSavedFileWnd(CMainWnd* window)
    : mainWnd(window), paging(window, window->GetListSplashSlot(), Setup()) {
    paging.SetTaskWindow(static_cast<SavedFilesPage*>(this));
}

DataSavedFileWnd::~DataSavedFileWnd() = default;

PagedListSetup DataSavedFileWnd::Setup() {
    PagedListSetup setup;
    setup.names.findEdit = L"SaveFileFindEdit";
    setup.names.findButton = L"SaveFileFindBtn";
    setup.names.list = L"datasavedlist";
    setup.names.totalLabel = L"SaveFileTotalPageNum";
    setup.names.curPageLabel = L"SaveFileCurPageNum";
    setup.names.prevPageButton = L"SaveFileFrontPageBtn";
    setup.names.nextPageButton = L"SaveFileNextPageBtn";
    setup.names.jumpEdit = L"SaveFileJumpEdit";
    setup.names.jumpButton = L"SaveFileJumpBtn";
    // The page owns the results of two lists, and onLoaded tells them apart by the identifier.
    setup.identifiers = {static_cast<LPARAM>(TaskPage::SavedFiles), static_cast<LPARAM>(TaskPage::Favourites)};
    setup.find = TaskSavedFileFind;
    setup.prevPage = TaskSavedFilePrevPage;
    setup.nextPage = TaskSavedFileNextPage;
    setup.goToPage = TaskSavedFileGoToPage;
    setup.findBox = FindBoxStyle::UserCentre;
    setup.placeholderKey = L"MainWndFindTips";
    setup.emptyFindTipColour = 0xFF565656;
    setup.findPromptKey = L"MainWndDesignFindSuccess";
    // Set when a find begins; from then on GetFindText passes the search text on to the list
    // tasks.
    setup.beforeFind = [this] { searchFlag = true; };
    // The cache is chosen by the list that was loaded and not by the option selected now, which
    // the user may have changed while the task ran.
    setup.onLoaded = [this](LPARAM identifier) {
        return RefillFrom(identifier == static_cast<LPARAM>(TaskPage::Favourites));
    };
    return setup;
}

void DataSavedFileWnd::InitWindow() {
    // The base is initialised before it is asked for its paint manager, find button and list
    // below.
    paging.InitWindow();
    CPaintManagerUI* pm = paging.GetPaintManager();
    submitButton = FindInSaved<CButtonUI>(pm, L"SaveFileSubmitBtn");
    SetButton(submitButton, L"MainWndSubmit", nullptr, false);
    SetButton(FindInSaved<CControlUI>(pm, L"SaveFileDelBtn"), L"MainWndDel", nullptr, false);
    SetSavedText(paging.GetFindButton(), SavedText(L"MainWndFind"));
    SetSavedVisible(FindInSaved<CControlUI>(pm, L"SaveFileShareBtn"), false);
    SetSavedVisible(FindInSaved<CControlUI>(pm, L"SaveFileCancelShareBtn"), false);
    SetSavedVisible(FindInSaved<CControlUI>(pm, L"SaveFileTipsLabel"), false);
    SetPagingLabelTexts(FindInSaved<CLabelUI>(pm, L"SaveFileJumpBtn"),
                        FindInSaved<CLabelUI>(pm, L"SaveFileCurPageTipsPageLabel"),
                        FindInSaved<CLabelUI>(pm, L"SaveFileCurPageTipsSumLabel"),
                        FindInSaved<CLabelUI>(pm, L"SaveFileCurPageTipsRecordLabel"),
                        FindInSaved<CLabelUI>(pm, L"SaveFileCurPageTipsTurnLabel"),
                        FindInSaved<CLabelUI>(pm, L"SaveFileCurPageTipsTurnPageLabel"));
    // Stays null when the list is not a tile layout; BuildTile then returns null and
    // ApplyTileColours does nothing.
    tileList = dynamic_cast<CTileLayoutUI*>(paging.GetList());
    loveOption = FindInSaved<COptionUI>(pm, L"DataSavedMyLove");
    buildOption = FindInSaved<COptionUI>(pm, L"DataSavedMyBuild");
    if (loveOption != nullptr) {
        // The page starts on the favourites. The selection has to be made before UpdateActiveList
        // below copies it for the tasks.
        loveOption->Selected(true, true);
        loveOption->SetText(SavedText(L"MainWndMyLove").c_str());
    }
    SetSavedText(buildOption, SavedText(L"MainWndMyBuild"));
    UpdateActiveList();
}

// Copies the option state into atomics, so that list tasks on pool workers can learn the active
// list without touching a control. It has to be called after each change of the selection.
void DataSavedFileWnd::UpdateActiveList() {
    optionsFound = loveOption != nullptr;
    favouritesActive = loveOption != nullptr && loveOption->IsSelected();
}

std::wstring DataSavedFileWnd::GetFindText() const {
    // Until a find has begun the result is empty, so the search text has no effect on a plain page
    // load.
    return searchFlag ? paging.GetFindText() : std::wstring();
}

std::optional<bool> DataSavedFileWnd::IsFavouritesSelected() const {
    // No value means that the favourites option was not found or that InitWindow has not run yet,
    // which differs from an answer of false.
    if (!optionsFound) {
        return std::nullopt;
    }
    return favouritesActive.load();
}

// The favourites win if both options are selected, so this and IsFavouritesChosen are never true
// together; with neither selected both are false. It reads the controls directly, so it belongs on
// the UI thread.
bool DataSavedFileWnd::IsOwnDrawingsChosen() const {
    return buildOption != nullptr && buildOption->IsSelected() && !(loveOption != nullptr && loveOption->IsSelected());
}

bool DataSavedFileWnd::IsFavouritesChosen() const {
    return loveOption != nullptr && loveOption->IsSelected();
}

bool DataSavedFileWnd::IsPageShown() const {
    CPaintManagerUI* pm = paging.GetPaintManager();
    auto* pages = FindInSaved<CTabLayoutUI>(pm, L"MainMenuSwitch");
    return pages != nullptr && pages->GetCurSel() == kSavedFilesPage;
}

void DataSavedFileWnd::Notify(TNotifyUI& msg) {
    // The base sees each notification first, and what it handles goes no further.
    if (paging.Notify(msg)) {
        return;
    }
    if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        // The test for a null sender keeps a notification without one from matching an option that
        // was not found, since both pointers would be null.
        if (msg.pSender != nullptr && (msg.pSender == loveOption || msg.pSender == buildOption)) {
            // The atomics are updated before the refill, so a task that asks from here on gets the
            // new list. The refill shows what the cache already holds and requests nothing from
            // the service itself.
            UpdateActiveList();
            if (msg.pSender == loveOption) {
                RefillFrom(true);
            } else {
                RefillFrom(false);
            }
        }
    } else if (msg.sType == DUI_MSGTYPE_CLICK) {
        // Each handler is offered every click and none reports whether it took it, so each has to
        // check the sender for itself.
        OnSubmitClick(msg);
        OnItemRemoveClick(msg);
        OnItemShareClick(msg);
        OnItemCancelShareClick(msg);
    }
}

bool DataSavedFileWnd::RefillFrom(bool favourites) {
    AppGlobalData& data = GetAppGlobalData();
    // The casts give both branches one type, so that a single reference can bind to either cache.
    MultiPageCache<UserDraw>& cache = favourites ? static_cast<MultiPageCache<UserDraw>&>(data.userLoveDrawCache)
                                                 : static_cast<MultiPageCache<UserDraw>&>(data.userDrawCache);
    int curPage = 0;
    std::vector<UserDraw> rows;
    cache.GetCurPageData(curPage, rows);
    // Pages count from 1, so a value still at 0 means that the cache has no page. The tiles are
    // then left as they are.
    if (curPage < 1) {
        return false;
    }
    FillList(cache.GetTotalCount(), cache.GetTotalPageNum(), curPage, rows, favourites);
    return true;
}

void DataSavedFileWnd::FillList(int recordCount, int pageCount, int curPage, const std::vector<UserDraw>& rows,
                                bool favourites) {
    // Both are filled in by GetAreaUnitText. With a factor of 10 an area of 2.5 is shown as 25
    // followed by the unit; a factor of 1 shows the stored area.
    double factor = 1.0;
    CDuiString unitText;
    GetAreaUnitText(factor, unitText);
    const std::wstring author = GetAppGlobalData().loginUser.nickName;
    // The base receives the rows, the records map and two callbacks: one gives a row's id, the
    // other builds its tile. The second captures locals by reference, so it must not be kept
    // beyond this call.
    paging.FillList(
        recordCount, pageCount, curPage, rows, records, [](const UserDraw& record) { return record.userUrlId; },
        [&](const UserDraw& record, const std::wstring&) {
            const std::wstring title = favourites ? FavouriteTitle(record.projectData) : record.userFileName;
            const std::wstring size = Utf8ToUnicode(FormatTwoDecimals(record.drawArea * factor)) + unitText.str();
            return BuildTile(record, title, size, record.userRemark, record.createDate, author, L"", L"", favourites);
        });
    std::vector<ListThumbnailRequest> links;
    for (const UserDraw& record : rows) {
        // A link that is still present marks a picture yet to be fetched. SetArrivedThumbnails
        // clears it, so a page shown again from the cache does not fetch its pictures twice.
        if (!record.projectData.thumbnailLink.empty()) {
            links.push_back({record.userUrlId, record.projectData.thumbnailLink});
        }
    }
    // Remembers which list the links came from. The selected option may be another one by the time
    // the pictures arrive, and they must go into the cache of this list.
    thumbnailsOfFavourites = favourites;
    thumbnails.Start(mainWnd->GetThreadPool(), paging.GetMainWindowHandle(), std::move(links));
}

void DataSavedFileWnd::SetArrivedThumbnails() {
    // Takes everything that has arrived so far, so a message may find nothing left to do.
    std::vector<ArrivedThumbnail> arrived = thumbnails.TakeArrived();
    if (arrived.empty()) {
        return;
    }
    CPaintManagerUI* pm = paging.GetPaintManager();
    std::map<std::wstring, std::string> pictures;
    for (ArrivedThumbnail& picture : arrived) {
        // Uses find and not the subscript operator, so a picture for a row no longer shown adds no
        // blank record to the map. It can still reach the cache below.
        const auto shown = records.find(picture.id);
        if (shown != records.end()) {
            shown->second.projectData.thumbnail = picture.picture;
            shown->second.projectData.thumbnailLink.clear();
        }
        if (tileList != nullptr) {
            // The loop does not stop at the first match, so every tile with this id gets the
            // picture. The id is the user data that BuildTile set.
            for (int i = 0; i < tileList->GetCount(); ++i) {
                CControlUI* tile = tileList->GetItemAt(i);
                if (tile != nullptr && tile->GetUserData().str() == picture.id) {
                    SetListThumbnail(FindInSavedTile<CContainerUI>(pm, tile, L"imagesavedFile"), pm, picture.id.c_str(),
                                     picture.picture, kSavedThumbnailWidth);
                }
            }
        }
        // The move comes last because the map entry and the tiles above still need the picture's
        // bytes.
        pictures[picture.id] = std::move(picture.picture);
    }
    AppGlobalData& data = GetAppGlobalData();
    MultiPageCache<UserDraw>& cache = thumbnailsOfFavourites
                                          ? static_cast<MultiPageCache<UserDraw>&>(data.userLoveDrawCache)
                                          : static_cast<MultiPageCache<UserDraw>&>(data.userDrawCache);
    cache.EditRecords([&](UserDraw& record) {
        const auto found = pictures.find(record.userUrlId);
        // Only a record that still has its link takes the picture; one without a link keeps what
        // it has. Clearing the link marks it as fetched.
        if (found != pictures.end() && !record.projectData.thumbnailLink.empty()) {
            record.projectData.thumbnail = found->second;
            record.projectData.thumbnailLink.clear();
        }
    });
}

// This method does not add the record to the records map itself. A tile that should appear as
// shared needs its record, with the share password, in the map beforehand.
void DataSavedFileWnd::AddSavedFileItem(const UserDraw& record, const std::wstring& title, const std::wstring& size,
                                        const std::wstring& description, const std::wstring& upload,
                                        const std::wstring& author, const std::wstring& contributor,
                                        const std::wstring& mobile, bool favourites) {
    paging.AppendRow(BuildTile(record, title, size, description, upload, author, contributor, mobile, favourites),
                     record.userUrlId);
}

// Builds a tile without adding it to the list; the paging base does that for both callers. It
// returns null when there is no tile list or the tile's layout fails, while a control missing
// inside the tile is merely skipped.
CControlUI* DataSavedFileWnd::BuildTile(const UserDraw& record, const std::wstring& title, const std::wstring& size,
                                        const std::wstring& description, const std::wstring& upload,
                                        const std::wstring& author, const std::wstring& contributor,
                                        const std::wstring& mobile, bool favourites) {
    CPaintManagerUI* pm = paging.GetPaintManager();
    if (pm == nullptr || tileList == nullptr) {
        return nullptr;
    }
    CDialogBuilder builder;
    CControlUI* tile = builder.Create(L"listitemsavedFile.xml", nullptr, mainWnd, pm);
    if (tile == nullptr) {
        return nullptr;
    }
    const std::wstring& id = record.userUrlId;
    // The id ties the tile to its record, and arriving thumbnails find their tile by it.
    tile->SetUserData(id.c_str());
    SetListThumbnail(FindInSavedTile<CContainerUI>(pm, tile, L"imagesavedFile"), pm, id.c_str(),
                     record.projectData.thumbnail, kSavedThumbnailWidth);
    if (CControlUI* titleLabel = FindInSavedTile<CControlUI>(pm, tile, L"label_titlesavedFile")) {
        titleLabel->SetText(title.c_str());
        titleLabel->SetToolTip(title.c_str());
    }
    if (CControlUI* check = FindInSavedTile<CControlUI>(pm, tile, L"btn_checksavedFile")) {
        check->SetText(L"");
        // Holds the tile's address, so that code given the check mark can reach its tile. The
        // pointer is valid only as long as the tile exists.
        check->SetTag(reinterpret_cast<UINT_PTR>(tile));
    }
    SetSavedText(FindInSavedTile<CControlUI>(pm, tile, L"label_sizesavedFile"), SavedText(L"MainWndDesignSize") + size);
    SetSavedText(FindInSavedTile<CControlUI>(pm, tile, L"label_descsavedFile"),
                 SavedText(L"MainWndDesignDesc") + description);
    SetSavedText(FindInSavedTile<CControlUI>(pm, tile, L"label_uploadsavedFile"),
                 SavedText(L"MainWndDesignUpload") + upload);
    SetSavedText(FindInSavedTile<CControlUI>(pm, tile, L"label_authorsavedFile"),
                 SavedText(L"MainWndDesignAuthor") + author);
    CControlUI* help = FindInSavedTile<CControlUI>(pm, tile, L"label_helpsavedFile");
    SetSavedText(help, SavedText(L"MainWndDesignHelper") + contributor);
    SetSavedVisible(help, favourites);
    CControlUI* mobileLabel = FindInSavedTile<CControlUI>(pm, tile, L"label_mobilesavedFile");
    SetSavedText(mobileLabel, mobile);
    if (mobileLabel != nullptr) {
        // Even in the favourites, where the label is visible, it takes up a height of only 1.
        mobileLabel->SetFixedHeight(1);
    }
    SetSavedVisible(mobileLabel, favourites);
    CControlUI* tips = FindInSavedTile<CControlUI>(pm, tile, L"savedFilelabel_tips");
    const CProjectData& drawing = record.projectData;
    // With scope "1" and isAuth 0 the drawing is protected; with scope "1" and isAuth 1 it is not,
    // and with another scope isAuth does not matter. The hint appears in the favourites only.
    const bool protectedDrawing = drawing.scope == kSavedProtectedScope && drawing.isAuth != kSavedGranted;
    SetSavedText(tips, favourites && protectedDrawing ? SavedText(L"MainWndDesignProtected") : L"");
    SetSavedVisible(tips, favourites);

    auto* numberLabel = FindInSavedTile<CLabelUI>(pm, tile, L"label_shareGuidFile");
    auto* passwordLabel = FindInSavedTile<CLabelUI>(pm, tile, L"label_sharePasswordFile");
    // Shared: the map's record of the tile has a password.
    const auto shown = records.find(id);
    // The share state comes from the map while the two labels below take their text from the
    // record passed in, so both must be up to date before the tile is built. An id missing from
    // the map counts as not shared.
    const bool shared = shown != records.end() && !shown->second.sharePassword.empty();
    if (favourites) {
        SetSavedVisible(numberLabel, false);
        SetSavedVisible(passwordLabel, false);
    } else {
        SetShareLabel(numberLabel, L"MainWndDesignFileId", record.shareNumber);
        SetShareLabel(passwordLabel, L"MainWndDesignFileGuid", record.sharePassword);
    }
    // In the own list exactly one of the two buttons is visible: cancel when shared, share
    // otherwise. In the favourites both are hidden.
    SetButton(FindInSavedTile<CControlUI>(pm, tile, L"btn_shareByGuid"), L"MainWndShare", L"MainWndShareTips",
              !favourites && !shared);
    SetButton(FindInSavedTile<CControlUI>(pm, tile, L"btn_cancelshareByGuid"), L"MainWndCancelShare",
              L"MainWndCancelShareTips", !favourites && shared);
    SetButton(FindInSavedTile<CControlUI>(pm, tile, L"btn_shareByUpload"), L"MainWndShareUpload",
              L"MainWndShareUploadTips", false);
    if (CControlUI* remove = FindInSavedTile<CControlUI>(pm, tile, L"btn_uploadsavedFile")) {
        // One button serves both lists: it takes a drawing out of the favourites or deletes an own
        // one, and its text follows the list.
        SetButton(remove, favourites ? L"MainWndLove" : L"MainWndDel", nullptr, true);
        remove->SetUserData(id.c_str());
    }
    return tile;
}

// Recolours the labels from the tick state on each call and so needs no notice that a tick has
// changed.
void DataSavedFileWnd::ApplyTileColours() {
    CPaintManagerUI* pm = paging.GetPaintManager();
    if (tileList == nullptr || pm == nullptr) {
        return;
    }
    for (int i = 0; i < tileList->GetCount(); ++i) {
        CControlUI* tile = tileList->GetItemAt(i);
        auto* check = FindInSavedTile<COptionUI>(pm, tile, L"btn_checksavedFile");
        const bool ticked = check != nullptr && check->IsSelected();
        for (const wchar_t* name : kSavedTileLabels) {
            auto* label = FindInSavedTile<CLabelUI>(pm, tile, name);
            if (label == nullptr) {
                continue;
            }
            // Compares the characters, because equal string literals need not share an address.
            const bool title = std::wcscmp(name, L"label_titlesavedFile") == 0;
            // Ticking turns the other labels from 0xFFCCCCCC to 0xFFEEEEEE. The title has
            // 0xFFEEEEEE either way, as both constants are equal.
            const DWORD colour = ticked ? kSavedTickedTextColour : (title ? kSavedTitleColour : kSavedLabelColour);
            // This runs after every message while the page is shown, so a colour is set only where
            // it differs, which spares needless updates.
            if (label->GetTextColor() != colour) {
                label->SetTextColor(colour);
            }
        }
    }
}

LRESULT DataSavedFileWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Results of the page's two lists go to the base; the branches after it deal with the page's
    // own messages.
    if (paging.IsOwnResult(uMsg, lParam)) {
        paging.HandleMessage(uMsg, wParam, lParam);
    } else if (uMsg == kTaskMessage && lParam == static_cast<LPARAM>(TaskPage::OpenSavedFileDrawing)) {
        HandleOpenResult(wParam);
    } else if (uMsg == kTileActionMessage) {
        // Runs here and not in the click handler, because the action may rebuild the tiles and
        // free the button that was clicked.
        RunTileAction(static_cast<TileAction>(wParam));
    } else if (uMsg == kListThumbnailMessage) {
        SetArrivedThumbnails();
    } else if (uMsg == WM_DESTROY) {
        thumbnails.Stop();  // no further link once the window goes
    } else if (uMsg == WM_LBUTTONDBLCLK && IsPageShown()) {
        OnDoubleClick(lParam);
    }
    // Comes after the branches, so tiles they have just rebuilt are coloured too. The test spares
    // the walk over the tiles while another page is in front.
    if (IsPageShown()) {
        ApplyTileColours();
    }
    return 0;
}
