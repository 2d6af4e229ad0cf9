// The saved-files page's actions on its tiles: open (double click or the hidden submit
// button) with the open task's results, delete, remove from favourites, share and cancel a
// share. The requests of delete, remove, cancel and the application run on the UI thread.
#include "app/DesignPage.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/NumberChecks.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITileLayout.h"
#include "platform/win32/MessageBox.h"
#include "service/LibraryRequests.h"
#include "service/UserDrawRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/ListTasks.h"
#include "service/tasks/SavedDrawingOpenTasks.h"
#include "service/tasks/TaskMessage.h"
#include "service/tasks/WindowStep.h"
#include "ui/datacenter/DataSavedFileShareWnd.h"
#include "ui/datacenter/DataSavedFileWnd.h"
#include "ui/datacenter/ShownAt.h"

namespace {

constexpr int kSavedDrawingSource = 1;  // the service's source type of a user's saved drawing

void ShowActionBox(HWND owner, const std::wstring& text, const wchar_t* captionKey) {
    MessageBoxW(owner, text.c_str(), GetLanguageText(captionKey).c_str(), MB_OK);
}

// Only the OK button counts as consent; closing the box, or a box that could not be shown, counts
// as a refusal.
bool Confirmed(HWND owner, const wchar_t* questionKey) {
    return MessageBoxW(owner, GetLanguageText(questionKey).c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(),
                       MB_OKCANCEL) == IDOK;
}

// Null when the tile has no such check box, and callers skip that tile. The paint manager must not
// be null.
COptionUI* ActionTileCheck(CPaintManagerUI* pm, CControlUI* tile) {
    return dynamic_cast<COptionUI*>(pm->FindSubControlByName(tile, L"btn_checksavedFile"));
}

}  // namespace

// Every tile's button carries the same name, so the name alone does not tell which tile was
// clicked. The one whose button has the focus is taken, the first in tile order. `button` is
// written only on a hit, and nothing is found while the page is not shown.
CControlUI* DataSavedFileWnd::FocusedTile(const wchar_t* buttonName, CControlUI** button) const {
    CPaintManagerUI* pm = paging.GetPaintManager();
    if (mainWnd == nullptr || pm == nullptr || tileList == nullptr || !IsPageShown()) {
        return nullptr;
    }
    for (int i = 0; i < tileList->GetCount(); ++i) {
        CControlUI* tile = tileList->GetItemAt(i);
        CControlUI* found = pm->FindSubControlByName(tile, buttonName);
        if (found != nullptr && found->IsFocused()) {
            if (button != nullptr) {
                *button = found;
            }
            return tile;
        }
    }
    return nullptr;
}

// Appends to `ids` without clearing it, so a caller that wants only the current ticks must pass an
// empty vector. The result tells whether this call added something. A missing paint manager or
// tile list ends the loop at once and gives false.
bool DataSavedFileWnd::CollectTickedIds(std::vector<std::wstring>& ids) {
    CPaintManagerUI* pm = paging.GetPaintManager();
    bool appended = false;
    for (int i = 0; pm != nullptr && tileList != nullptr && i < tileList->GetCount(); ++i) {
        CControlUI* tile = tileList->GetItemAt(i);
        if (COptionUI* check = ActionTileCheck(pm, tile); check != nullptr && check->IsSelected()) {
            ids.push_back(tile->GetUserData().str());
            appended = true;
        }
    }
    return appended;
}

// Everything the open task needs is prepared here on the UI thread, and the task is queued last.
// With no tile ticked, `openIds` is left empty and nothing is queued.
void DataSavedFileWnd::OpenTickedDrawings() {
    openIds.clear();
    if (!CollectTickedIds(openIds)) {
        return;
    }
    {
        // The task gets its own copy of the shown records, so its lookups through FindDraw never
        // touch `records`, which the UI thread may change meanwhile.
        std::lock_guard<std::mutex> guard(openLock);
        openRecords = records;
    }
    // -1 means no protected drawing; the range check in HandleOpenResult turns it away.
    protectedIndex = -1;
    DesignPage* design = mainWnd != nullptr ? mainWnd->GetDesignPlatformWnd() : nullptr;
    openTabs = design != nullptr ? design->CloudTabs() : nullptr;
    // The inner cast matters: with several base classes the SavedFilePage part can lie at another
    // address than `this`. The receiver must turn the WPARAM back into exactly SavedFilePage*.
    paging.QueueWithSplash(TaskSavedFileOpenDrawing, reinterpret_cast<WPARAM>(static_cast<SavedFilePage*>(this)), 0,
                           openSplashes);
}

// Returns a copy, so the result stays valid after the lock is released and the map changes.
std::optional<UserDraw> DataSavedFileWnd::FindDraw(const std::wstring& id) const {
    std::lock_guard<std::mutex> guard(openLock);
    const auto found = openRecords.find(id);
    if (found == openRecords.end()) {
        return std::nullopt;
    }
    return found->second;
}

// The lock covers only the first step. Holding it during the switch to the UI thread could
// deadlock, since OpenTickedDrawings takes the same lock there. The task's copy gains the record
// even when the id is new, while the shown map is changed only where the id is still present, so a
// record no longer shown is not added again. The lambda captures by reference and must therefore
// finish before this method returns.
void DataSavedFileWnd::UpdateDraw(const std::wstring& id, const UserDraw& record) {
    {
        std::lock_guard<std::mutex> guard(openLock);
        openRecords.insert_or_assign(id, record);
    }
    // The shown map belongs to the UI thread.
    RunOnWindowThread(GetTaskMessageWindow(), [&] {
        if (auto found = records.find(id); found != records.end()) {
            found->second = record;
        }
    });
}

void DataSavedFileWnd::OnDoubleClick(LPARAM lParam) {
    CPaintManagerUI* pm = paging.GetPaintManager();
    if (pm == nullptr || tileList == nullptr) {
        return;
    }
    // LOWORD and HIWORD are unsigned, so the casts to short restore negative coordinates: 0xFFFB
    // becomes -5, not 65531.
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    bool hit = false;
    for (int i = 0; i < tileList->GetCount(); ++i) {
        CControlUI* tile = tileList->GetItemAt(i);
        COptionUI* check = ActionTileCheck(pm, tile);
        if (check == nullptr) {
            continue;
        }
        // The loop goes on after the hit so that later tiles lose their ticks too;
        // OpenTickedDrawings then finds exactly one. A double click beside the tiles clears the
        // ticks and opens nothing.
        check->Selected(false, true);
        if (!hit && ShownAt(tile, point)) {
            check->Selected(true, true);
            hit = true;
        }
    }
    if (hit) {
        OpenTickedDrawings();
    }
}

void DataSavedFileWnd::OnSubmitClick(TNotifyUI& msg) {
    // Without the null check, a message with no sender would match a submit button that was not
    // found.
    if (submitButton != nullptr && msg.pSender == submitButton) {
        OpenTickedDrawings();
    }
}

void DataSavedFileWnd::HandleOpenResult(WPARAM result) {
    // The splash goes first, so that it is not still up while one of the message boxes below waits
    // for an answer.
    paging.CloseSplashOf(openSplashes);
    const HWND owner = paging.GetMainWindowHandle();
    switch (static_cast<TaskResult>(result)) {
    case TaskResult::JobDone:
        if (mainWnd != nullptr) {
            mainWnd->SelectDesignPlatform();
        }
        break;
    case TaskResult::JobFailed:
        ShowActionBox(owner, GetLanguageText(L"MainWndDesignGetErrorDrawing"), L"MainWndDesignErrorTips");
        break;
    case TaskResult::NonePublished:
        ShowActionBox(owner, GetLanguageText(L"MainWndDesignDrawingRepair"), L"MainWndDesignPromptTips");
        break;
    case TaskResult::SomeUnpublished:
        ShowActionBox(owner, GetLanguageText(L"MainWndDesignDrawingRepair0"), L"MainWndDesignPromptTips");
        break;
    case TaskResult::UseRecordFailed:
        // The text comes from the page's operation message, which is why that message is cleared
        // only after the switch.
        ShowActionBox(owner, paging.GetOperationMsg(), L"MainWndDesignPromptTips");
        break;
    case TaskResult::DrawingProtected: {
        // Copied before the question, because a message box handles other messages while it is
        // open. The index counts into `openIds`: with three ids, 2 applies for the last one and 3
        // or -1 for none. A successful application shows nothing.
        const int index = protectedIndex;
        const int answer = MessageBoxW(owner, GetLanguageText(L"MainWndDesignProtectedApply").c_str(),
                                       GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_YESNO);
        if (answer == IDYES && index >= 0 && index < static_cast<int>(openIds.size())) {
            std::wstring errorText;
            if (!RequestApplyAddRecord("", UnicodeToUtf8(openIds[static_cast<std::size_t>(index)]), errorText)) {
                ShowActionBox(owner, errorText, L"MainWndDesignPromptTips");
            }
        }
        break;
    }
    default:
        break;
    }
    paging.SetOperationMsg(L"");
}

// The action is posted, not run, so the click notification returns before a modal box opens or the
// tiles are reloaded. Only the action travels in the message; each handler looks the focused tile
// up again and does nothing if there is none by then.
void DataSavedFileWnd::PostTileAction(TNotifyUI& msg, const wchar_t* buttonName, TileAction action) {
    if (msg.pSender != nullptr && msg.pSender->GetName() == buttonName && FocusedTile(buttonName) != nullptr) {
        PostMessageW(paging.GetMainWindowHandle(), kTileActionMessage, static_cast<WPARAM>(action), 0);
    }
}

void DataSavedFileWnd::OnItemRemoveClick(TNotifyUI& msg) {
    // Despite its name, this button takes the item out of the list: a delete or an un-favourite,
    // as RemoveFocusedItem decides.
    PostTileAction(msg, L"btn_uploadsavedFile", TileAction::Remove);
}

void DataSavedFileWnd::OnItemShareClick(TNotifyUI& msg) {
    PostTileAction(msg, L"btn_shareByGuid", TileAction::Share);
}

void DataSavedFileWnd::OnItemCancelShareClick(TNotifyUI& msg) {
    PostTileAction(msg, L"btn_cancelshareByGuid", TileAction::CancelShare);
}

void DataSavedFileWnd::RunTileAction(TileAction action) {
    switch (action) {
    case TileAction::Remove:
        RemoveFocusedItem();
        break;
    case TileAction::Share:
        ShareFocusedItem();
        break;
    case TileAction::CancelShare:
        CancelFocusedShare();
        break;
    }
}

// Works on the view that is selected: a user's own drawing is deleted after a question, a
// favourite is dropped without one. When neither option is selected, nothing happens. A failed
// request shows its error and leaves the list as it was; only a success queues a reload.
void DataSavedFileWnd::RemoveFocusedItem() {
    CControlUI* button = nullptr;
    if (FocusedTile(L"btn_uploadsavedFile", &button) == nullptr) {
        return;
    }
    // The id is read from the button here, whereas the share actions read it from the tile.
    const std::wstring id = button->GetUserData().str();
    if (id.empty()) {
        return;
    }
    const HWND owner = paging.GetMainWindowHandle();
    const bool favourites = loveOption != nullptr && loveOption->IsSelected();
    // Favourites win if both options are selected, so a favourite is never sent to the delete
    // request.
    const bool own = !favourites && buildOption != nullptr && buildOption->IsSelected();
    if (own) {
        if (!Confirmed(owner, L"MainWndDesignDeleteSavedFile")) {
            return;
        }
        std::wstring errorText;
        if (!RequestUserDrawRemove({UnicodeToUtf8(id)}, errorText)) {
            ShowActionBox(owner, errorText, L"MainWndDesignPromptTips");
            return;
        }
        searchFlag = false;
        paging.QueueWithSplash(TaskSavedFileFind, 0);
    } else if (favourites) {
        int favouriteCount = 0;  // the answer's count is not shown here
        std::wstring errorText;
        if (!RequestDrawFavourite(UnicodeToUtf8(id), false, favouriteCount, errorText)) {
            ShowActionBox(owner, errorText, L"MainWndDesignPromptTips");  // the tiles stay
            return;
        }
        searchFlag = false;
        paging.QueueWithSplash(TaskSavedFileGoToPage, 0);
    }
}

// Puts a share's number and password into the cached current page, so that a reload can show them
// without another query of the share. Empty strings clear a share. Returns the page number for the
// reload, also when no row matched, or 0 when the cache has no current page.
int DataSavedFileWnd::WriteShareBack(const std::wstring& id, const std::wstring& number, const std::wstring& password) {
    UserDrawCaChe& cache = GetAppGlobalData().userDrawCache;
    int curPage = 0;
    std::vector<UserDraw> rows;
    cache.GetCurPageData(curPage, rows);
    if (curPage < 1) {
        return 0;
    }
    for (UserDraw& row : rows) {
        if (row.userUrlId == id) {
            row.shareNumber = number;
            row.sharePassword = password;
        }
    }
    // `rows` is a local vector, so the changes reach the cache only through this call.
    cache.SetCurPageData(curPage, rows);
    return curPage;
}

void DataSavedFileWnd::ShareFocusedItem() {
    CControlUI* tile = FocusedTile(L"btn_shareByGuid");
    if (tile == nullptr) {
        return;
    }
    const std::wstring id = tile->GetUserData().str();
    const auto found = records.find(id);
    if (id.empty() || found == records.end()) {
        return;
    }
    // Copied because the dialog below runs its own message loop, during which `records` may change
    // and `found` become invalid.
    const UserDraw record = found->second;
    // A drawing that already has a number keeps it; only an empty one gets a random number, for
    // example 4821 as the text "4821".
    const std::wstring number =
        record.shareNumber.empty() ? std::to_wstring(GenerateRandomNumber()) : record.shareNumber;
    // Any result but 1 ends here with the cache untouched.
    if (DataSavedFileShareWnd::RunModal(paging.GetMainWindowHandle(), kSavedDrawingSource, id, number,
                                        record.sharePassword) != 1) {
        return;
    }
    searchFlag = false;
    const int curPage = WriteShareBack(id, LastShareNumber, LastSharePassword);
    if (curPage < 1) {
        return;
    }
    // Cleared only now: WriteShareBack takes both by reference, so clearing them earlier would
    // write an empty share.
    LastShareNumber.clear();
    LastSharePassword.clear();
    paging.QueueWithSplash(TaskSavedFileGoToPage, curPage);
}

void DataSavedFileWnd::CancelFocusedShare() {
    CControlUI* tile = FocusedTile(L"btn_cancelshareByGuid");
    if (tile == nullptr) {
        return;
    }
    const std::wstring id = tile->GetUserData().str();
    if (id.empty()) {
        return;
    }
    const HWND owner = paging.GetMainWindowHandle();
    if (!Confirmed(owner, L"MainWndDesignCancelShareSavedFile")) {
        return;
    }
    // Looked up after the question, so a change of `records` while the box was open cannot leave
    // an outdated iterator.
    const auto found = records.find(id);
    if (found == records.end()) {
        return;
    }
    const UserDraw record = found->second;
    // The request sends both values, so a record lacking either is answered with a message instead
    // of a call.
    if (record.shareNumber.empty() || record.sharePassword.empty()) {
        ShowActionBox(owner, GetLanguageText(L"MainWndDesignSelectShareedFile"), L"MainWndDesignPromptTips");
        return;
    }
    std::wstring errorText;
    if (!RequestShareCancelShare(kSavedDrawingSource, id, record.shareNumber, record.sharePassword, errorText)) {
        // Shows a fixed text; `errorText` is not used for the message here.
        ShowActionBox(owner, GetLanguageText(L"MainWndDesignCancelShareFail"), L"MainWndDesignPromptTips");
        return;
    }
    searchFlag = false;
    const int curPage = WriteShareBack(id, L"", L"");
    if (curPage >= 1) {
        paging.Queue(TaskSavedFileGoToPage, curPage);  // no splash for this reload
    }
}
