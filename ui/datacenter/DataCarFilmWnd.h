// The car-film pattern library page inside the data center: film-type tabs, the car combos
// with the brand picker, the keyword search paged through the car-film cache, the tiles of
// the drawings found (official ones in "tilelist", users' in "tilelistuser") and their
// favourite buttons. It finds its controls in the main window's control tree; the main
// window hands it every notification and message through the data center.
//
// Thread rule: UI thread only, except that a queued car-film task writes the page's result
// members (the shown page, the chosen records and ids, the refused index and the operation
// message) through CarFilmPage on its pool worker before it posts message 2022. The page
// shows the modal wait splash right after queuing and reads those members only when the
// message arrives, so no lock is taken. The openings the open task asks for are noted in
// `deferredTabs` (under its own lock) and carried out here when the message arrives.
#pragma once

#include "files/records/CProjectData.h"
#include "platform/ui/UIDefine.h"
#include "service/tasks/CarFilmPage.h"
#include "service/tasks/ListThumbnailLoader.h"
#include "service/tasks/WaitingSplash.h"
#include "ui/datacenter/DeferredCloudDrawingTabs.h"

#include <map>
#include <string>
#include <vector>

class CButtonUI;
class CComboUI;
class CControlUI;
class CEditUI;
class CLabelUI;
class CLetterWnd;
class COptionUI;
class CPaintManagerUI;
class CTileLayoutUI;
class CVerticalLayoutUI;
class CMainWnd;
class DataCenterWnd;

// A name of the catalogue with its position among its node's children (-1: none).
struct NameRecord {
    std::wstring name;
    std::wstring secondText;
    int index = -1;
};

// One record per name, with its position as index and the second text of the same position
// when there are as many second texts as names; sorted by CompareNameRecords when asked.
void BuildNameRecords(const std::vector<std::wstring>& names, std::vector<NameRecord>& records,
                      const std::vector<std::wstring>& secondTexts, bool sort);
// a before b when a.name + b.name is smaller than b.name + a.name.
bool CompareNameRecords(const NameRecord& a, const NameRecord& b);

class DataCarFilmWnd : public CarFilmPage {
public:
    // The favourite request (RequestDrawFavourite): add or remove, the count in and out.
    using FavouriteRequest = bool (*)(const std::string& urlid, bool add, int& favouriteCnt, std::wstring& errorText);

    // The tag of each car combo's first item, the placeholder.
    static constexpr int kComboPlaceholderTag = 100000;

    explicit DataCarFilmWnd(DataCenterWnd* owner);
    ~DataCarFilmWnd();
    DataCarFilmWnd(const DataCarFilmWnd&) = delete;
    DataCarFilmWnd& operator=(const DataCarFilmWnd&) = delete;

    void InitWindow();
    void Notify(TNotifyUI& msg);
    void HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    // Replaces the tiles of both lists by those of the records (each further file a tile of
    // its own) and shows or hides the paging controls; the thumbnails still to fetch (the
    // records' links) come onto the tiles afterwards.
    void FillTiles(const std::vector<CProjectData>& records, bool showPaging);
    void AddTile(CTileLayoutUI* tileList, const CProjectData& record, const std::wstring& title,
                 const std::wstring& sizeText, const std::wstring& description, const std::wstring& uploadText,
                 const std::wstring& author, const std::wstring& contributor, const std::wstring& mobileText,
                 int viewCount, int cutCount, int favouriteCount, bool user, bool favourite);
    // The user tiles' list with the draggable divider above it, or neither.
    void ShowUserList(bool show);
    void ShowPage(int total, int pageCount, int curPage, const std::vector<CProjectData>& records);
    // Empties the car combos from a level on (0 brand, 1 series, 2 year, 3 model).
    void ResetCarCombos(int level);
    bool AddTaggedComboItem(CComboUI* combo, const std::wstring& text, int tag);
    void UpdateSubmitButton(const std::vector<CProjectData>& items);

    // Car selectors. Whether the combo shows exactly the records (last to first when
    // reversed) after its placeholder; the item showing `currentText` is selected, and
    // currentMissing tells that none does.
    bool IsComboListUnchanged(CComboUI* combo, const std::vector<NameRecord>& records, const std::wstring& currentText,
                              bool& currentMissing, bool reversed);
    // The picker under the brand combo, with the row of the text selected.
    void ShowBrandPicker(CComboUI* combo, const std::wstring& currentText);
    // The brand's group letter in the picker (see BrandInitialLetter).
    void GetInitialLetter(const NameRecord& record, std::string& letter);
    // The control's tag as a signed index; -1 without control.
    int GetControlTag(CControlUI* control) const;
    // The selected item's tag; -1 when nothing or the placeholder is selected.
    int GetSelectedItemTag(CComboUI* combo) const;

    // Opening. The ticked tiles' "urlid" texts ("tilelist" first); true when there is one.
    bool CollectSelectedIds(std::vector<std::wstring>& ids);
    // Queues the open task for the ticked tiles, or tells that none is ticked.
    void OpenCheckedDrawings();
    // A tab group the opened drawings go to in place of the design platform's (null: the
    // design platform's, when the main window has one).
    void SetDesignTabGroup(CloudDrawingTabGroup* tabs) { designTabs = tabs; }

    // CarFilmPage.
    void SetTaskText(const std::wstring& text) override { operationMsg = text; }
    const CarFilmDataCenter& GetDataCenter() const override { return dataCenterLink; }
    void SetShownPage(int page, const std::vector<CProjectData>& records) override;
    std::vector<CProjectData>& ChosenRecords() override { return leafItems; }
    bool ConvertItemsToProjectData(std::vector<CProjectData>& items, bool withThumbnails,
                                   std::wstring& errorText) override;
    std::vector<std::wstring>& ChosenDrawingIds() override { return selectedIds; }
    std::optional<CProjectData> FindShownRecord(const std::wstring& urlid) const override;
    void SetRefusedIndex(int index) override { protectedIndex = index; }

    // For the tests and the main window's wiring.
    const std::map<std::string, CProjectData>& GetShownRecords() const { return shownRecords; }
    const ListThumbnailLoader& GetThumbnailLoader() const { return thumbnails; }
    // The brand picker while its window lives, else null.
    CLetterWnd* GetBrandPicker() const;
    const std::vector<NameRecord>& GetTypeRecords() const { return typeRecords; }
    const NameRecord& GetCurrentType() const { return currentType; }
    // The slot of the wait splash the page shows over the main window.
    WaitingSplashSlot& GetSplashSlot() { return splashSlot; }
    void SetFavouriteRequest(FavouriteRequest request) { favouriteRequest = request; }

private:
    // The main window's handle and tab group for the tasks.
    class DataCenterLink : public CarFilmDataCenter {
    public:
        explicit DataCenterLink(const DataCarFilmWnd& page) : page(page) {}
        HWND GetMainWnd() const override;
        // The openings are noted here and carried out on the UI thread when the result comes.
        CloudDrawingTabGroup* GetDesignTabGroup() const override;

    private:
        const DataCarFilmWnd& page;
    };

    CMainWnd* MainWindow() const;
    CPaintManagerUI* PaintManager() const;
    HWND MainHandle() const;
    bool IsDataCenterShown() const;
    void FindControls();
    void PrepareCarCombos(double scale);
    void BuildTypeTabs();
    void CreateBrandPicker();
    void SetPagingVisible(bool visible);

    void OnFindClick(TNotifyUI& msg);
    void OnPrevPageClick(TNotifyUI& msg);
    void OnNextPageClick(TNotifyUI& msg);
    void OnJumpClick(TNotifyUI& msg);
    bool OnSubmitClick(TNotifyUI& msg);
    void OnFavouriteClick(TNotifyUI& msg);
    // The car picture viewer for the first ticked drawing and its two picture attachments.
    void OnOpenPictureClick(TNotifyUI& msg);
    void OnFindSetFocus(TNotifyUI& msg);
    void OnFindKillFocus(TNotifyUI& msg);
    void OnPreDropDown(TNotifyUI& msg);
    void OnItemSelect(TNotifyUI& msg);
    void OnTypeSelectChanged(TNotifyUI& msg);
    void OnBrandDropDown();
    void OnBrandChosen();
    // The series, year and model combos: rebuilt from the catalogue, or a choice's leaf.
    struct CarCombo;
    const CarCombo* FindCarCombo(CControlUI* sender) const;
    void OnCarComboDropDown(const CarCombo& level);
    void OnCarComboSelect(const CarCombo& level);
    // The indices chosen so far, type first, `count` of them; empty when one is missing.
    std::vector<int> ChosenPath(int count) const;
    void OnTileDoubleClick(LPARAM point);
    // Clears the list's ticks and, when allowed, ticks the first tile shown under the point;
    // true when one was ticked.
    bool TickTileAt(CTileLayoutUI* list, POINT point, bool tickAllowed);
    // The open task's result; true when the handling ends there (after the 308 question).
    bool HandleOpenResult(WPARAM result);
    // The tab group set for the page, else the design platform's; null when there is none.
    CloudDrawingTabGroup* DesignTabGroup() const;

    // Queues a task for the page and shows the wait splash until its message closes it.
    void QueueWithSplash(int (*task)(WPARAM, LPARAM), LPARAM value);
    void ShowSplash();
    void CloseSplash();
    void ShowOperationMessage();
    // Adds or removes the favourite whose button of the list holds the focus; true when one did.
    bool HandleFavouriteButtons(CTileLayoutUI* tileList);
    void ApplyTileColours(CTileLayoutUI* tileList);
    // The thumbnails that arrived onto their tiles, into the shown records and the cache.
    void SetArrivedThumbnails();

    DataCenterWnd* owner = nullptr;  // outlives the page
    DataCenterLink dataCenterLink{*this};

    // Controls of the main window's tree; null when the layout lacks them.
    std::vector<COptionUI*> typeOptions;
    CEditUI* findEdit = nullptr;
    CButtonUI* findButton = nullptr;
    CControlUI* brandCaption = nullptr;
    CControlUI* seriesCaption = nullptr;
    CControlUI* yearCaption = nullptr;
    CControlUI* modelCaption = nullptr;
    CComboUI* brandCombo = nullptr;
    CComboUI* seriesCombo = nullptr;  // "CarFilmYear"
    CComboUI* yearCombo = nullptr;    // "CarFilmCheXi"
    CComboUI* modelCombo = nullptr;   // "CarFilmCheXing"
    CButtonUI* submitButton = nullptr;
    CVerticalLayoutUI* comboList = nullptr;
    CTileLayoutUI* tileList = nullptr;
    CVerticalLayoutUI* userList = nullptr;
    CTileLayoutUI* userTileList = nullptr;
    CControlUI* curPageLabel = nullptr;
    CControlUI* totalLabel = nullptr;
    std::vector<CControlUI*> pagingCaptions;  // page, sum, record, turn, turn-page
    CButtonUI* prevPageButton = nullptr;
    CButtonUI* nextPageButton = nullptr;
    CEditUI* jumpEdit = nullptr;
    CButtonUI* jumpButton = nullptr;
    CButtonUI* openPictureButton = nullptr;

    std::vector<NameRecord> typeRecords;
    NameRecord currentType;
    std::wstring brandText;
    std::wstring seriesText;
    std::wstring yearText;
    std::wstring modelText;
    bool pickerShown = false;
    // Frees itself when its window is destroyed (also with the main window, its owner): use
    // it only while brandPickerWindow is a window.
    CLetterWnd* brandPicker = nullptr;
    HWND brandPickerWindow = nullptr;
    // A favourite was added and the favourites' reload runs behind the page's splash.
    bool favouritesReloadPending = false;
    std::vector<CProjectData> leafItems;
    bool leafDataReady = false;
    std::wstring findText;
    std::vector<CProjectData> pageItems;
    int curPage = 0;
    std::wstring operationMsg;
    std::vector<std::wstring> selectedIds;
    int protectedIndex = -1;
    std::map<std::string, CProjectData> shownRecords;
    ListThumbnailLoader thumbnails;  // of the shown tiles

    WaitingSplashSlot splashSlot;
    FavouriteRequest favouriteRequest;
    CloudDrawingTabGroup* designTabs = nullptr;  // outlives the page
    // The tab group of the open under way, taken on the UI thread when it was queued.
    CloudDrawingTabGroup* openTabs = nullptr;
    // Written by the open task through the link; mutable for the link's const getter.
    mutable DeferredCloudDrawingTabs deferredTabs;
};
