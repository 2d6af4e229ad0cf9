// Opening library drawings from the car-film page: the ticked tiles or the double-clicked
// one go to the open task, whose result the page answers; the openings the task asked for
// are carried out here, on the UI thread, through the design platform's tab group.
#include "app/CMainWnd.h"
#include "app/DesignPage.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITileLayout.h"
#include "platform/ui/UIVerticalLayout.h"
#include "platform/win32/MessageBox.h"
#include "service/LibraryRequests.h"
#include "service/tasks/CarFilmTasks.h"
#include "service/tasks/TaskMessage.h"
#include "ui/datacenter/DataCarFilmWnd.h"
#include "ui/datacenter/ShownAt.h"

namespace {

void ShowBox(HWND owner, const std::wstring& text, const wchar_t* captionKey) {
    MessageBoxW(owner, text.c_str(), GetLanguageText(captionKey).c_str(), MB_OK);
}

// Null when the tile has no "btn_check" or when that control is not an option; both callers test
// for it.
COptionUI* TileCheck(CPaintManagerUI* pm, CControlUI* tile) {
    return dynamic_cast<COptionUI*>(pm->FindSubControlByName(tile, L"btn_check"));
}

}  // namespace

// True means the click was on the submit button, whether or not a drawing was ticked.
bool DataCarFilmWnd::OnSubmitClick(TNotifyUI& msg) {
    if (submitButton == nullptr || msg.pSender != submitButton) {
        return false;
    }
    OpenCheckedDrawings();
    return true;
}

// Appends the urlids that AddTile stored as user data, ticked official tiles first, then user
// tiles. The list is not emptied here, so a caller that wants just the present ticks passes an
// empty one.
bool DataCarFilmWnd::CollectSelectedIds(std::vector<std::wstring>& ids) {
    CPaintManagerUI* pm = PaintManager();
    // While the page's lists are hidden, ticks left in them do not count.
    if (pm == nullptr || comboList == nullptr || !comboList->IsVisible()) {
        return !ids.empty();
    }
    for (CTileLayoutUI* list : {tileList, userTileList}) {
        for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
            CControlUI* tile = list->GetItemAt(i);
            if (COptionUI* check = TileCheck(pm, tile); check != nullptr && check->IsSelected()) {
                ids.push_back(tile->GetUserData().str());
            }
        }
    }
    return !ids.empty();
}

// An assigned designTabs takes precedence; otherwise the group is reached through the main
// window's design page. Null when the window or the page is missing.
CloudDrawingTabGroup* DataCarFilmWnd::DesignTabGroup() const {
    if (designTabs != nullptr) {
        return designTabs;
    }
    CMainWnd* window = MainWindow();
    DesignPage* design = window != nullptr ? window->GetDesignPlatformWnd() : nullptr;
    return design != nullptr ? design->CloudTabs() : nullptr;
}

// The ids stay in selectedIds after queueing, because HandleOpenResult uses protectedIndex as a
// position in this list.
void DataCarFilmWnd::OpenCheckedDrawings() {
    selectedIds.clear();
    if (CollectSelectedIds(selectedIds)) {
        deferredTabs.Take();  // nothing of an earlier open is left over
        // Set before the task is queued: DataCenterLink::GetDesignTabGroup gives out the deferred
        // group only while openTabs is not null.
        openTabs = DesignTabGroup();
        QueueWithSplash(TaskCarFilmOpenDrawing, 0);
    } else {
        ShowBox(MainHandle(), GetLanguageText(L"MainWndDesignSelectDraw"), L"MainWndDesignPromptTips");
    }
}

// Leaves at most one tile of the list ticked. The loop runs on after a hit because the tiles
// behind it must still be unticked; with tickAllowed false the call just clears the list.
bool DataCarFilmWnd::TickTileAt(CTileLayoutUI* list, POINT point, bool tickAllowed) {
    CPaintManagerUI* pm = PaintManager();
    bool hit = false;
    for (int i = 0; list != nullptr && pm != nullptr && i < list->GetCount(); ++i) {
        CControlUI* tile = list->GetItemAt(i);
        COptionUI* check = TileCheck(pm, tile);
        if (check != nullptr) {
            check->Selected(false, true);
        }
        if (tickAllowed && !hit && check != nullptr && ShownAt(tile, point)) {
            check->Selected(true, true);
            hit = true;
        }
    }
    return hit;
}

void DataCarFilmWnd::OnTileDoubleClick(LPARAM lParam) {
    // The halves of lParam are signed: 0xFFF6 has to become -10, not 65526, for a point left of or
    // above the client area.
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    // One tile at most: the one the page shows under the mouse.
    const bool official = TickTileAt(tileList, point, true);
    const bool user = TickTileAt(userTileList, point, !official);
    if (official || user) {
        OpenCheckedDrawings();
    }
}

// True makes HandleMessage stop there; false lets it go on to its later steps, such as the tile
// colours.
bool DataCarFilmWnd::HandleOpenResult(WPARAM result) {
    // The waiting splash goes first, so that it is not still up while one of the boxes below waits
    // for an answer.
    CloseSplash();
    const HWND owner = MainHandle();
    switch (static_cast<TaskResult>(result)) {
    case TaskResult::JobDone:
        // The openings the task recorded are carried out now, in the real tab group. If that
        // fails, the user gets the same text as for a failed task.
        if (openTabs != nullptr && deferredTabs.OpenIn(*openTabs)) {
            if (CMainWnd* window = MainWindow()) {
                window->SelectDesignPlatform();
            }
        } else {
            ShowBox(owner, GetLanguageText(L"MainWndDesignGetErrorDrawing"), L"MainWndDesignErrorTips");
        }
        break;
    case TaskResult::JobFailed:
        ShowBox(owner, GetLanguageText(L"MainWndDesignGetErrorDrawing"), L"MainWndDesignErrorTips");
        break;
    case TaskResult::NonePublished:
        ShowBox(owner, GetLanguageText(L"MainWndDesignDrawingRepair"), L"MainWndDesignPromptTips");
        break;
    case TaskResult::SomeUnpublished:
        ShowBox(owner, GetLanguageText(L"MainWndDesignDrawingRepair0"), L"MainWndDesignPromptTips");
        break;
    case TaskResult::UseRecordFailed:
        ShowBox(owner, operationMsg, L"MainWndDesignPromptTips");
        break;
    case TaskResult::DrawingProtected: {
        const int answer = MessageBoxW(owner, GetLanguageText(L"MainWndDesignProtectedApply").c_str(),
                                       GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_YESNO);
        // The index is checked against the ids before it is used; without a yes or a valid index
        // no request is sent.
        if (answer != IDYES || protectedIndex < 0 || protectedIndex >= static_cast<int>(selectedIds.size())) {
            return true;
        }
        std::wstring errorText;
        if (!RequestApplyAddRecord("", UnicodeToUtf8(selectedIds[static_cast<std::size_t>(protectedIndex)]),
                                   errorText)) {
            ShowBox(owner, errorText, L"MainWndDesignPromptTips");
        }
        return true;
    }
    default:
        break;
    }
    deferredTabs.Take();  // openings of a result that opens nothing are dropped
    return false;
}
