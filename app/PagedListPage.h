// What the paged list pages share: the find box, a paging action queued on the main
// window's thread pool and followed by the modal wait splash, the handling of the task's
// message 2022 (201, 202, 203 loaded, 303 failed, with the operation message in a box) and
// the writing of one page of records into the labels and the list.
//
// A page parameterises it with a PagedListSetup (its control names, the identifiers of its
// results, its Find, PrevPage, NextPage and GoToPage tasks, its find-box style and prompt,
// whether FillList refuses an impossible page, and hooks for what only it does), keeps one
// as a member, names itself as the tasks' window (SetTaskWindow), hands it every
// notification and message first and builds its rows through FillList's row builder. Its
// own actions queue through Queue or QueueWithSplash, so that their results close only a
// splash the page showed itself.
//
// Thread rule: UI thread only, except the search text and the operation message, which the
// tasks read and write on their pool workers; textLock guards both.
#pragma once

#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "platform/ui/UIDefine.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/WaitingSplash.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CButtonUI;
class CContainerUI;
class CControlUI;
class CEditUI;
class CLabelUI;
class CMainWnd;
class CPaintManagerUI;

// The names of a page's standard controls; a null name or a control missing from the layout
// leaves that role out.
struct PagedListControlNames {
    const wchar_t* findEdit = nullptr;
    const wchar_t* findButton = nullptr;
    const wchar_t* list = nullptr;  // a CFileListUI, or a tile layout
    const wchar_t* totalLabel = nullptr;
    const wchar_t* curPageLabel = nullptr;
    const wchar_t* prevPageButton = nullptr;
    const wchar_t* nextPageButton = nullptr;
    const wchar_t* jumpEdit = nullptr;
    const wchar_t* jumpButton = nullptr;
};

enum class FindBoxStyle {
    // Project management: an emptied box gets its placeholder back on loss of focus.
    Placeholder,
    // User centre: the placeholder is set at InitWindow; an emptied box gets it as tooltip,
    // and the focus sets the box's text colour.
    UserCentre,
};

struct PagedListSetup {
    PagedListControlNames names;
    // The lParam values of message 2022 that are the page's results.
    std::vector<LPARAM> identifiers;
    TaskFunction find = nullptr;
    TaskFunction prevPage = nullptr;
    TaskFunction nextPage = nullptr;
    TaskFunction goToPage = nullptr;  // null: the jump button does nothing
    FindBoxStyle findBox = FindBoxStyle::Placeholder;
    const wchar_t* placeholderKey = L"MainWndDesignInputFindMessage";
    DWORD emptyFindTipColour = 0xFFAAAAAA;  // placeholder colour of an emptied box
    // Stored as the operation message before a find is queued ("查找成功!"); null: none.
    const wchar_t* findPromptKey = nullptr;
    // FillList leaves labels and list alone when the page count is below the current page,
    // but for the empty list (0, 0, 1).
    bool guardedFill = false;
    int rowHeight = 40;  // of the rows NewListRow makes
    // Before a find is queued (UI thread).
    std::function<void()> beforeFind;
    // On a loaded result of one of the identifiers, after the splash was closed: refills the
    // list from the page's cache (for pages whose tasks do not fill it); false ends the
    // handling there, with no box.
    std::function<bool(LPARAM identifier)> onLoaded;
};

class PagedListPage {
public:
    PagedListPage(CMainWnd* mainWnd, WaitingSplashSlot& splashSlot, PagedListSetup setup);
    PagedListPage(const PagedListPage&) = delete;
    PagedListPage& operator=(const PagedListPage&) = delete;

    // The first argument of the page's tasks: the page as the interface its tasks read.
    template <class Window> void SetTaskWindow(Window* window) { taskWindow = reinterpret_cast<WPARAM>(window); }

    // Looks the controls up in the main window's paint manager and empties the search text;
    // a user-centre find box gets its placeholder.
    void InitWindow();
    // The find box's focus changes and the find, previous, next and jump clicks; true when
    // the notification was one of these.
    bool Notify(TNotifyUI& msg);
    // Message 2022 with a 201, 202, 203 or 303 of one of the identifiers: closes the page's
    // splash, refills (onLoaded) and shows the operation message once. True when handled;
    // other codes are left to the page.
    bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Posts the task; with the splash, shows it until the result closes it. False when
    // nothing was queued (no main window, pool or task).
    bool QueueWithSplash(TaskFunction task, LPARAM value);
    bool Queue(TaskFunction task, LPARAM value);
    bool IsOwnResult(UINT uMsg, LPARAM lParam) const;
    // Closes the slot when a splash of the page's is still awaiting its result.
    void CloseOwnSplash();
    // The same for a task of the page's that reports under an identifier of its own (an open
    // task): `window` is its first argument, `awaited` counts that kind's splashes.
    bool QueueWithSplash(TaskFunction task, WPARAM window, LPARAM value, int& awaited);
    void CloseSplashOf(int& awaited);

    // The labels of one page; false (nothing written) when the guard refuses it.
    bool WriteLabels(int total, int pageCount, int curPage);
    // Writes the labels, empties list and record map, then adds a row per record: the map
    // gets the record under its identifier first, then the row builder (record, id) ->
    // control or null (skipped) makes the row, which gets the id as user data. False when
    // the guard refused the page.
    template <class Record, class IdOf, class BuildRow>
    bool FillList(int total, int pageCount, int curPage, const std::vector<Record>& rows,
                  std::map<std::wstring, Record>& records, IdOf idOf, BuildRow buildRow);
    // A row of the file list, its owner list set; null without a file list.
    CFileListItemUI* NewListRow() const;
    void RemoveRows();
    // Gives the row the id as user data and appends it; a null row is skipped.
    void AppendRow(CControlUI* row, const std::wstring& id);
    // The records of the file list's selected rows, in selection order; ids missing from the
    // map are skipped.
    template <class Record> std::vector<Record> SelectedRecords(const std::map<std::wstring, Record>& records) const;

    std::wstring GetFindText() const;
    void SetFindText(const std::wstring& text);
    // Any thread.
    void SetOperationMsg(const std::wstring& text);
    std::wstring GetOperationMsg() const;
    // A box with the operation message when it is not empty, then the message is emptied.
    void ShowOperationMessage();

    // The decimal number at the start of the text; none without one or beyond int.
    static std::optional<int> LeadingNumber(const std::wstring& text);

    CMainWnd* GetMainWindow() const { return mainWnd; }
    HWND GetMainWindowHandle() const;
    CPaintManagerUI* GetPaintManager() const;
    WaitingSplashSlot& GetSplashSlot() const { return splashSlot; }
    const PagedListSetup& GetSetup() const { return setup; }

    CEditUI* GetFindEdit() const { return findEdit; }
    CButtonUI* GetFindButton() const { return findButton; }
    CContainerUI* GetList() const { return list; }
    CFileListUI* GetFileList() const { return fileList; }
    CControlUI* GetTotalLabel() const { return totalLabel; }
    CControlUI* GetCurPageLabel() const { return curPageLabel; }
    CButtonUI* GetPrevPageButton() const { return prevPageButton; }
    CButtonUI* GetNextPageButton() const { return nextPageButton; }
    CEditUI* GetJumpEdit() const { return jumpEdit; }
    CButtonUI* GetJumpButton() const { return jumpButton; }

private:
    void OnFindKillFocus();
    void OnFindSetFocus();
    void OnFindClick();
    void OnJumpClick();

    CMainWnd* mainWnd = nullptr;  // outlives the page
    WaitingSplashSlot& splashSlot;
    PagedListSetup setup;
    WPARAM taskWindow = 0;
    int awaitedSplashes = 0;  // splashes shown by the page whose result is still to come

    CEditUI* findEdit = nullptr;
    CButtonUI* findButton = nullptr;
    CContainerUI* list = nullptr;
    CFileListUI* fileList = nullptr;  // the list, when it is a file list
    CControlUI* totalLabel = nullptr;
    CControlUI* curPageLabel = nullptr;
    CButtonUI* prevPageButton = nullptr;
    CButtonUI* nextPageButton = nullptr;
    CEditUI* jumpEdit = nullptr;
    CButtonUI* jumpButton = nullptr;

    mutable std::mutex textLock;
    std::wstring searchText;    // guarded by textLock
    std::wstring operationMsg;  // guarded by textLock
};

template <class Record, class IdOf, class BuildRow>
bool PagedListPage::FillList(int total, int pageCount, int curPage, const std::vector<Record>& rows,
                             std::map<std::wstring, Record>& records, IdOf idOf, BuildRow buildRow) {
    if (!WriteLabels(total, pageCount, curPage)) {
        return false;
    }
    RemoveRows();
    records.clear();
    for (const Record& record : rows) {
        const std::wstring id = idOf(record);
        records.insert_or_assign(id, record);
        AppendRow(buildRow(record, id), id);
    }
    return true;
}

template <class Record>
std::vector<Record> PagedListPage::SelectedRecords(const std::map<std::wstring, Record>& records) const {
    std::vector<Record> chosen;
    if (fileList == nullptr) {
        return chosen;
    }
    for (int i = 0; i < fileList->GetSelectedCount(); ++i) {
        CFileListItemUI* row = fileList->GetSelectedItemAt(i);
        if (row == nullptr) {
            continue;
        }
        const auto found = records.find(row->GetUserData().str());
        if (found != records.end()) {
            chosen.push_back(found->second);
        }
    }
    return chosen;
}
