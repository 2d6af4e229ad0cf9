// The user's saved-files page of the main window (page 4): the favourites ("DataSavedMyLove")
// or the user's own saved drawings ("DataSavedMyBuild") as tiles, one page at a time through
// the paged list base, with the tiles' actions: open (double click), delete, remove from
// favourites, share and cancel a share.
//
// Thread rule: UI thread only, except what the list and open tasks read and write on their
// pool workers: the search flag and the active list (atomics mirrored from the page), the
// base's search text and operation message (its lock), the protected index (atomic) and the
// open's selection and record copies (openLock), which the page takes when it queues the
// open and never rebuilds while the task runs. The task's UpdateDraw reaches the page's
// record map on the UI thread.
#pragma once

#include "app/CMainWnd.h"
#include "app/PagedListPage.h"
#include "service/tasks/ListPage.h"
#include "service/tasks/ListThumbnailLoader.h"
#include "service/tasks/SavedFilePage.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CButtonUI;
class CControlUI;
class COptionUI;
class CTileLayoutUI;

class DataSavedFileWnd : public SavedFilesPageController, public SavedFilesPage, public SavedFilePage {
public:
    explicit DataSavedFileWnd(CMainWnd* mainWnd);
    ~DataSavedFileWnd() override;
    DataSavedFileWnd(const DataSavedFileWnd&) = delete;
    DataSavedFileWnd& operator=(const DataSavedFileWnd&) = delete;

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    // Always 0: the main window goes on handling the message.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void FillList(int recordCount, int pageCount, int curPage, const std::vector<UserDraw>& rows,
                  bool favourites) override;
    // Builds one tile and appends it to "datasavedlist"; nothing when its layout fails.
    void AddSavedFileItem(const UserDraw& record, const std::wstring& title, const std::wstring& size,
                          const std::wstring& description, const std::wstring& upload, const std::wstring& author,
                          const std::wstring& contributor, const std::wstring& mobile, bool favourites);
    void SetOperationMsg(const std::wstring& text) { paging.SetOperationMsg(text); }

    // Opening: the ticked tiles' ids in list order; true when one was appended.
    bool CollectTickedIds(std::vector<std::wstring>& ids);
    void OpenTickedDrawings();
    // The tile actions' clicks. Each action acts on the tile whose button of its kind has the
    // focus; it runs from a message posted to the main window, after the click, since its
    // reload rebuilds the tiles and so frees the clicked button.
    void OnItemRemoveClick(TNotifyUI& msg);
    void OnItemShareClick(TNotifyUI& msg);
    void OnItemCancelShareClick(TNotifyUI& msg);
    void OnSubmitClick(TNotifyUI& msg);
    // The posted message of a tile action: wParam the action.
    static constexpr UINT kTileActionMessage = WM_USER + 1071;
    enum class TileAction : WPARAM { Remove = 1, Share, CancelShare };

    // TaskWindow of both task interfaces.
    HWND GetTaskMessageWindow() const override { return paging.GetMainWindowHandle(); }
    void SetTaskText(const std::wstring& text) override { paging.SetOperationMsg(text); }
    // SavedFilesPage.
    std::wstring GetFindText() const override;
    std::optional<bool> IsFavouritesSelected() const override;
    // SavedFilePage.
    const std::vector<std::wstring>& SelectedIds() const override { return openIds; }
    std::optional<UserDraw> FindDraw(const std::wstring& id) const override;
    void UpdateDraw(const std::wstring& id, const UserDraw& record) override;
    CloudDrawingTabGroup* GetDesignTabGroup() const override { return openTabs; }
    bool IsOwnDrawingsChosen() const override;
    bool IsFavouritesChosen() const override;
    void SetProtectedIndex(int index) override { protectedIndex = index; }

    // For the tests.
    const std::map<std::wstring, UserDraw>& GetRecords() const { return records; }
    const ListThumbnailLoader& GetThumbnailLoader() const { return thumbnails; }
    const PagedListPage& GetPaging() const { return paging; }

private:
    PagedListSetup Setup();
    bool IsPageShown() const;
    // The list's current page into the tiles; false when the cache has no page yet.
    bool RefillFrom(bool favourites);
    void UpdateActiveList();
    CControlUI* BuildTile(const UserDraw& record, const std::wstring& title, const std::wstring& size,
                          const std::wstring& description, const std::wstring& upload, const std::wstring& author,
                          const std::wstring& contributor, const std::wstring& mobile, bool favourites);
    void ApplyTileColours();
    // The tile whose button of that name has the focus, else null.
    CControlUI* FocusedTile(const wchar_t* buttonName, CControlUI** button = nullptr) const;
    void OnDoubleClick(LPARAM lParam);
    // Posts the action when the click came from a tile button of that name.
    void PostTileAction(TNotifyUI& msg, const wchar_t* buttonName, TileAction action);
    void RunTileAction(TileAction action);
    void RemoveFocusedItem();
    void ShareFocusedItem();
    void CancelFocusedShare();
    void HandleOpenResult(WPARAM result);
    // The thumbnails that arrived onto their tiles, into the record map and the list's cache.
    void SetArrivedThumbnails();
    // Writes the share fields of the own list's current row of that id back into the cache;
    // the page number written, or 0 when the cache has no page.
    int WriteShareBack(const std::wstring& id, const std::wstring& number, const std::wstring& password);

    CMainWnd* mainWnd = nullptr;  // the owner; outlives the page
    PagedListPage paging;
    COptionUI* loveOption = nullptr;
    COptionUI* buildOption = nullptr;
    CButtonUI* submitButton = nullptr;
    CTileLayoutUI* tileList = nullptr;

    std::atomic<bool> searchFlag{false};
    std::atomic<bool> favouritesActive{true};
    std::atomic<bool> optionsFound{false};
    std::map<std::wstring, UserDraw> records;

    std::vector<std::wstring> openIds;  // written on the UI thread before the open is queued
    mutable std::mutex openLock;
    std::map<std::wstring, UserDraw> openRecords;  // guarded by openLock
    std::atomic<int> protectedIndex{-1};
    CloudDrawingTabGroup* openTabs = nullptr;  // taken when the open is queued
    int openSplashes = 0;
    // The thumbnails of the shown tiles, fetched after them; of the favourites or the own list.
    ListThumbnailLoader thumbnails;
    bool thumbnailsOfFavourites = true;
};
