// The drawing tabs of the design platform: one closable tab per open drawing in the strip
// above the canvas. The tab shown has its drawing in the design view; every other tab keeps
// its drawing (a project string) and its undo history here until it is shown again.
//
// Threads. The group, its map, its strip and the design view belong to the UI thread (the
// thread that built the group). The openings and CloseDrawingTab may be called from a pool
// task: there, a download runs on the calling thread and everything else is handed to the
// UI thread (RunOnWindowThread on the main window, served inside any modal loop, the wait
// splash's too) and waited for. The UI thread never waits for a task.
#pragma once

#include "files/records/CProjectData.h"
#include "model/ModelHistory.h"
#include "platform/ui/UIDefine.h"
#include "platform/win32/WinDef.h"
#include "service/tasks/DrawingTabGroup.h"
#include "view/CGLDrawView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CBrowserTab;
class CContainerUI;
class CControlUI;
class DesignPlatformWnd;

// The kinds of tab: the four library lists (DrawingTabKind), and cloud and untitled drawings.
constexpr int kCloudTabKind = 4;

// A tab's key. Keys order by kind, then by id; one drawing opened from two lists is two tabs.
struct TabGuid {
    int kind = kCloudTabKind;
    std::string id;

    friend bool operator<(const TabGuid& a, const TabGuid& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.id < b.id;
    }
    friend bool operator==(const TabGuid& a, const TabGuid& b) { return a.kind == b.kind && a.id == b.id; }
};

// What the group keeps of one tab.
struct PlatformProjectMessage {
    std::wstring name;  // the tab's text and tooltip
    std::string id;     // the key's id: the drawing's "urlid", a number for untitled drawings
    std::string url;    // the enciphered file link; empty for untitled drawings
    int kind = kCloudTabKind;
    CProjectData project;               // the list record as the caller passed it
    std::string fileData;               // the drawing while another tab is shown
    std::vector<HistoryEntry> history;  // its undo history while another tab is shown
    std::optional<DrawViewPlace> view;  // where the canvas looked when the tab was left
    // The drawing as it was when the tab was first shown, or as last kept in the history at
    // a close; what the close compares with to find the edited drawings.
    std::string keptData;
    bool shownOnce = false;
};

class PlatformTabGroup : public DrawingTabGroup {
public:
    // Names the container "PlatformTabGroup"; it holds a spacer, the tabs, then "newtab".
    PlatformTabGroup(CContainerUI* container, DesignPlatformWnd* owner);
    ~PlatformTabGroup();
    PlatformTabGroup(const PlatformTabGroup&) = delete;
    PlatformTabGroup& operator=(const PlatformTabGroup&) = delete;

    // 0 without container; -1 the tab was open and is selected (nothing reloaded); 1 a new
    // tab was added and selected. A new tab whose download failed is not added: 0.
    int OpenDesignDrawingTab(const std::string& url, const std::wstring& name, const std::string& id,
                             const CProjectData& project) override;
    int OpenReviewDrawingTab(const std::string& url, const std::wstring& name, const std::string& id,
                             const CProjectData& project) override;
    int OpenShareDrawingTab(const std::string& url, const std::wstring& name, const std::string& id,
                            const CProjectData& project) override;
    int OpenTestDrawingTab(const std::string& url, const std::wstring& name, const std::string& id,
                           const CProjectData& project) override;
    // A new tab as above (1); an open tab is selected and gets another copy of the drawing
    // beside its own: 1 when that copy went in, else 0.
    int OpenCloudDrawingTab(const std::string& url, const std::wstring& name, const std::string& id,
                            const CProjectData& project) override;
    // An untitled drawing's tab; an empty id numbers it. 0 / -1 / 1 as above.
    int OpenNewDrawingTab(const std::wstring& name, const std::string& id);
    void CloseDrawingTab(DrawingTabKind kind, const std::string& id) override;

    // Every "selectchanged" of the platform page, a tab's or not (UI thread).
    void OnTabSelectChanged(TNotifyUI& msg);
    // Every "tabclosed" (UI thread).
    void OnTabClosed(TNotifyUI& msg);

    // False without a current tab; else its kind, name and id.
    bool GetCurrentTabInfo(int& kind, std::wstring& name, std::string& id) const;
    // False without a current tab; else its kind and record, and whether the record has a "urlid".
    bool GetCurrentTabProject(int& kind, CProjectData& project) const;
    // Uploads each tab's drawing that changed since the tab was first shown (or since this last
    // kept it) as a drawing history record, where the history dialog offers it again; false
    // when one of them was refused (UI thread).
    bool KeepEditedDrawings();
    int GetNewTabCount() const { return untitledCount; }
    void SetNewTabCount(int count) { untitledCount = count; }

private:
    struct TabItem {
        CBrowserTab* tab = nullptr;  // owned by the container
        PlatformProjectMessage record;
    };
    using TabMap = std::map<TabGuid, TabItem>;

    // The opening of a library or cloud drawing, from any thread.
    int OpenDrawingTab(int kind, const std::string& url, const std::wstring& name, const std::string& id,
                       const CProjectData& project);
    // Runs step on the UI thread (at once there); false when the main window is gone.
    bool OnUiThread(const std::function<void()>& step) const;
    // UI thread: creates and registers the tab of a record whose drawing is already fetched.
    void AddDrawingTab(const PlatformProjectMessage& record, DWORD colour);
    // UI thread: selects the tab with its notification, which shows its drawing.
    static void SelectTab(CBrowserTab* tab);
    // UI thread: the tab of the key, when open.
    TabItem* Find(const TabGuid& key);
    TabMap::iterator FindBySender(const CControlUI* sender);
    void CloseTab(TabMap::iterator entry);
    // The pattern view from the design view's saved car-type groups, and the layout.
    void RefreshPatternView();

    CContainerUI* container = nullptr;   // the strip; not owned
    DesignPlatformWnd* owner = nullptr;  // not owned
    std::thread::id uiThread;            // the thread that built the group
    // UI thread only, all of them:
    TabMap tabs;
    TabGuid current;          // kind 4 with an empty id until a tab was shown
    bool cloudAdded = false;  // a cloud drawing went into an open tab; the next selection clears it
    int untitledCount = 0;
    // Closed tabs, taken out of the strip inside their own close event: freed at the next close.
    std::vector<std::unique_ptr<CControlUI>> closedTabs;
};
