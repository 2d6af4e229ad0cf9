/*
 * Keeps the drawing tabs of the design workspace and swaps the one design view between their
 * drawings. Opening a drawing finds or adds its tab and selects it; OnTabSelectChanged then stores
 * the view in the record of the tab being left and loads the entered one. The map of tabs, the
 * current key and the cloudAdded flag are shared by these steps, so the open functions and
 * CloseDrawingTab reach them through OnUiThread. Closing takes the tab out of strip and map at
 * once but frees the control later.
 */
#include "ui/design/PlatformTabGroup.h"

#include "app/DrawViews.h"
#include "foundation/controls/CBrowserTab.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UIOption.h"
#include "service/DownloadEncryptedLink.h"
#include "service/UserDrawRequests.h"
#include "service/tasks/WindowStep.h"
#include "ui/design/CurrentDrawingName.h"
#include "ui/design/DesignPlatformWnd.h"
#include "ui/design/DesignWorkspaceState.h"

namespace {

constexpr int kTabHeight = 28;
// Options with the same group name exclude one another, so selecting one tab deselects the rest.
constexpr const wchar_t* kTabOptionGroup = L"DrawingTabWithClose";
constexpr const wchar_t* kTabStyle = L"tabbtn_style_withclose";
// The id of the first untitled tab, which cannot be closed.
constexpr const char* kFirstTabId = "0";

// How each kind of tab looks and which tools it shows.
struct TabKindLook {
    DWORD colour;   // ARGB text colour
    bool tools[3];  // the flags for DesignPlatformWnd::ShowEditTools
};

// The kind is the index, so the rows must stay in the order of the kind numbers. A kind below 0 or
// above kCloudTabKind gets the cloud row.
const TabKindLook& LookOf(int kind) {
    static const TabKindLook looks[] = {
        {0xFFFF0000, {true, true, true}},     // design list
        {0xFF00FF00, {false, true, false}},   // review
        {0xFF0000FF, {false, false, false}},  // share
        {0xFF00FFFF, {true, true, true}},     // test
        {0xFFEEEEEE, {true, false, false}},   // cloud or untitled
    };
    return looks[kind >= 0 && kind <= kCloudTabKind ? kind : kCloudTabKind];
}

}  // namespace

// The constructing thread is remembered as the UI thread, so the group has to be created there.
PlatformTabGroup::PlatformTabGroup(CContainerUI* tabStrip, DesignPlatformWnd* platform)
    : container(tabStrip), owner(platform), uiThread(std::this_thread::get_id()) {
    if (container != nullptr)
        container->SetName(L"PlatformTabGroup");
}

PlatformTabGroup::~PlatformTabGroup() = default;

// Runs the step directly on the UI thread and otherwise through the main window's thread; false
// when there is no main window or the step could not be run. The steps capture their callers'
// locals by reference, so a step must have finished before this returns.
bool PlatformTabGroup::OnUiThread(const std::function<void()>& step) const {
    if (std::this_thread::get_id() == uiThread) {
        step();
        return true;
    }
    CMainWnd* mainWnd = owner != nullptr ? owner->m_pOwner : nullptr;
    return mainWnd != nullptr && RunOnWindowThread(mainWnd->GetHWND(), step);
}

int PlatformTabGroup::OpenDesignDrawingTab(const std::string& url, const std::wstring& name, const std::string& id,
                                           const CProjectData& project) {
    return OpenDrawingTab(static_cast<int>(DrawingTabKind::Design), url, name, id, project);
}

int PlatformTabGroup::OpenReviewDrawingTab(const std::string& url, const std::wstring& name, const std::string& id,
                                           const CProjectData& project) {
    return OpenDrawingTab(static_cast<int>(DrawingTabKind::Review), url, name, id, project);
}

int PlatformTabGroup::OpenShareDrawingTab(const std::string& url, const std::wstring& name, const std::string& id,
                                          const CProjectData& project) {
    return OpenDrawingTab(static_cast<int>(DrawingTabKind::Share), url, name, id, project);
}

int PlatformTabGroup::OpenTestDrawingTab(const std::string& url, const std::wstring& name, const std::string& id,
                                         const CProjectData& project) {
    return OpenDrawingTab(static_cast<int>(DrawingTabKind::Test), url, name, id, project);
}

int PlatformTabGroup::OpenCloudDrawingTab(const std::string& url, const std::wstring& name, const std::string& id,
                                          const CProjectData& project) {
    return OpenDrawingTab(kCloudTabKind, url, name, id, project);
}

// Works in three stages: look for an open tab on the UI thread, download on the calling thread,
// then change tabs and view on the UI thread. Returns 1 on success, -1 when a drawing other than a
// cloud one is already open, and 0 without a tab strip, after a failed download or when a step
// does not run or cannot add the drawing.
int PlatformTabGroup::OpenDrawingTab(int kind, const std::string& url, const std::wstring& name, const std::string& id,
                                     const CProjectData& project) {
    if (container == nullptr)
        return 0;
    const TabGuid key{kind, id};
    const bool cloud = kind == kCloudTabKind;
    bool open = false;
    if (!OnUiThread([&] {
            // Drops the mark of an earlier addition, so a download that fails below does not leave
            // it standing.
            if (cloud)
                cloudAdded = false;
            if (TabItem* item = Find(key)) {
                open = true;
                SelectTab(item->tab);
            }
        }))
        return 0;
    // An open drawing of another kind has just been selected and needs no download; a cloud
    // drawing goes on, to be added a second time.
    if (open && !cloud)
        return -1;

    // The download runs on the calling thread; the tabs and the view wait on the UI thread.
    std::string fileData;
    // An empty url skips the download; the new tab then has no file data and shows a cleared
    // canvas.
    if (!url.empty() && !DownloadEncryptedLink(url, fileData))
        return 0;

    int result = 0;
    if (open) {
        // Another copy of the drawing beside the one the tab shows.
        const bool stepRan = OnUiThread([&] {
            // Looked up again, because the tab may have been closed while the download ran.
            TabItem* item = Find(key);
            if (item == nullptr)
                return;
            SelectTab(item->tab);
            CGLDrawView& view = GetDesignView();
            if (view.AddProjectByString(fileData, true, true, true) != 1)
                return;
            view.AddHistory(0);
            view.UpdateViewRect(true);
            // Tells OnTabSelectChanged to refresh the pattern view at the next selection message
            // that comes from something other than a drawing tab.
            cloudAdded = true;
            result = 1;
        });
        return stepRan ? result : 0;
    }
    const bool stepRan = OnUiThread([&] {
        if (TabItem* item = Find(key)) {  // opened meanwhile
            SelectTab(item->tab);
            result = cloud ? 1 : -1;
            return;
        }
        PlatformProjectMessage record;
        record.name = name;
        record.id = id;
        record.url = url;
        record.kind = kind;
        record.project = project;
        record.fileData = std::move(fileData);
        AddDrawingTab(record, LookOf(kind).colour);
        // The map entry has to exist before the tab is selected, because the selection handler
        // looks the tab up there by its control.
        SelectTab(tabs.at(key).tab);
        result = 1;
    });
    return stepRan ? result : 0;
}

int PlatformTabGroup::OpenNewDrawingTab(const std::wstring& name, const std::string& id) {
    if (container == nullptr)
        return 0;
    int result = 0;
    const bool stepRan = OnUiThread([&] {
        std::string tabId = id;
        // Without an id the tab gets an untitled number. If the current id is such a number it is
        // used again, so that tab is selected when still open. With untitledCount 2, a current id
        // "1" gives "1", while a current id "abc" gives "2" and raises the count to 3.
        if (tabId.empty()) {
            int number = untitledCount;
            for (int n = 0; n < untitledCount; ++n)
                if (std::to_string(n) == current.id) {
                    number = n;
                    break;
                }
            if (number == untitledCount)
                ++untitledCount;
            tabId = std::to_string(number);
        }
        const TabGuid key{kCloudTabKind, tabId};
        if (TabItem* item = Find(key)) {
            SelectTab(item->tab);
            result = -1;
            return;
        }
        PlatformProjectMessage record;
        record.name = name;
        record.id = tabId;
        record.kind = kCloudTabKind;
        AddDrawingTab(record, LookOf(kCloudTabKind).colour);
        SelectTab(tabs.at(key).tab);
        result = 1;
    });
    return stepRan ? result : 0;
}

void PlatformTabGroup::AddDrawingTab(const PlatformProjectMessage& record, DWORD colour) {
    auto* tab = new CBrowserTab();
    tab->SetFixedHeight(kTabHeight);
    tab->SetName(Utf8ToUnicode(record.id).c_str());
    tab->SetText(record.name.c_str());
    tab->SetToolTip(record.name.c_str());
    // The strip must already hold its closing "newtab" item: with three items the new tab goes in
    // at index 2 and pushes it to index 3.
    container->AddAt(tab, container->GetCount() - 1);  // before "newtab"
    tab->SetGroup(kTabOptionGroup);
    tab->SetAttribute(L"style", kTabStyle);
    tab->SetTextColor(colour);
    if (record.id == kFirstTabId)
        tab->SetCloseSize(0, 0);
    // The map holds a plain pointer to a control that sits in the strip, so the two must be
    // removed together, as CloseTab does. An entry with the same key would be overwritten; callers
    // therefore search for the key first.
    tabs[TabGuid{record.kind, record.id}] = TabItem{tab, record};
}

void PlatformTabGroup::SelectTab(CBrowserTab* tab) {
    if (tab != nullptr)
        tab->Selected(true, true);
}

PlatformTabGroup::TabItem* PlatformTabGroup::Find(const TabGuid& key) {
    auto found = tabs.find(key);
    return found == tabs.end() ? nullptr : &found->second;
}

// The map is ordered by kind and id, so finding a control means walking through it. A null sender
// or a control that is no drawing tab gives end().
PlatformTabGroup::TabMap::iterator PlatformTabGroup::FindBySender(const CControlUI* sender) {
    for (auto entry = tabs.begin(); entry != tabs.end(); ++entry)
        if (sender != nullptr && entry->second.tab == sender)
            return entry;
    return tabs.end();
}

// Passes the design view's saved groups to the pattern view and chooses the layout. It is the
// single one when there are no such groups, or when the two-view option is missing or not
// selected.
void PlatformTabGroup::RefreshPatternView() {
    BlockLoopWireMap saved;
    GetDesignView().GetSaveCarTypeCurveGroup(saved);
    bool single = true;
    if (!saved.empty()) {
        GetPatternView().AddSaveCarType2Model(saved, true);
        auto* twoViews = owner->ControlAs<COptionUI>(L"FileCarTypeOpt");
        single = twoViews == nullptr || !twoViews->IsSelected();
    }
    if (owner->m_pOwner != nullptr)
        owner->m_pOwner->LayoutDrawViews(single, true);
}

// Leaves one tab and enters another in a fixed order: end the active tools, store the view in the
// left tab's record, load the entered drawing, then move current on. Until that last step current
// still names the left tab, which is how its record is found.
void PlatformTabGroup::OnTabSelectChanged(TNotifyUI& msg) {
    const auto entered = FindBySender(msg.pSender);
    if (entered == tabs.end()) {
        // The message came from another option. The refresh owed after a cloud addition is done
        // once, and only if the current tab still exists.
        if (cloudAdded) {
            cloudAdded = false;
            if (tabs.count(current) != 0)
                RefreshPatternView();
        }
        return;
    }
    cloudAdded = false;
    if (COptionUI* measure = owner->DesignToolBarOption(L"ToolsMeasureDist"); measure && measure->IsSelected())
        measure->Selected(false, true);
    CGLDrawView& view = GetDesignView();
    view.ClearMeasure();  // drops the current tool too
    // So the drawing-tool option it showed is deselected after this message.
    ActiveToolState() = 0;
    if (CControlUI* prompt = owner->Control(L"OperatingPromptLabel"))
        prompt->SetText(GetLanguageText(L"CSM_THETIPS").c_str());
    // A reference into the map, so what is stored below stays with the tab. If the entered tab is
    // also the current one, the view is saved into this same record first, and the load below
    // reads that fresh state.
    PlatformProjectMessage& shown = entered->second.record;
    CurrentDrawingName() = shown.name;

    // The left tab keeps its drawing and history; the clipboard goes on to the entered one.
    std::string carried;
    if (!current.id.empty()) {
        if (TabItem* left = Find(current)) {
            // The selection has to be taken while the left drawing is still in the view; it is
            // handed over after the entered one has loaded.
            view.SaveSelectedGroupCurve2String(carried);
            view.SaveProject2String(left->record.fileData, false, true);
            if (COptionUI* project = owner->DesignToolBarOption(L"ToolsProject"); project && project->IsSelected())
                project->Selected(false, true);
            auto* editCurve = owner->ControlAs<COptionUI>(L"ToolsEnterEditCurve");
            if (editCurve != nullptr && editCurve->IsSelected())
                editCurve->Selected(false, true);
            left->record.history = view.GetHistory();
            left->record.view = view.GetViewPlace();
        }
    }

    CGLDrawView& pattern = GetPatternView();
    if (!shown.fileData.empty()) {
        view.OpenProjectByString(shown.fileData, shown.kind == kCloudTabKind, true, true);
        // A tab shown for the first time has no stored history and gets a first entry; later the
        // history stored on leaving is put back.
        if (shown.history.empty())
            view.AddHistory(0);
        else
            view.SetHistory(shown.history);
        // Only a cloud drawing feeds the pattern view; for the other kinds the layout goes to one
        // view and the pattern view is emptied.
        if (shown.kind == kCloudTabKind) {
            RefreshPatternView();
        } else {
            if (owner->m_pOwner != nullptr)
                owner->m_pOwner->LayoutDrawViews(true, true);
            pattern.ClearScreen();
        }
        owner->RefreshUsedSize();
        // Shown again, the canvas looks where it looked; shown first, at the whole drawing.
        if (shown.view)
            view.SetViewPlace(*shown.view);
        else
            view.UpdateViewRect(true);
    } else {
        view.ClearScreen();
        pattern.ClearScreen();
        owner->RefreshUsedSize();
        view.UpdateViewRect(true);
    }
    // The baseline for KeepEditedDrawings is what the view writes after loading, not the
    // downloaded text. Both sides of that comparison thus come from the same writer, and a drawing
    // that was merely opened need not look edited. It is taken before the carried selection
    // arrives, so that is not part of it.
    if (!shown.shownOnce) {
        shown.shownOnce = true;
        view.SaveProject2String(shown.keptData, false, true);
    }
    if (!carried.empty())
        view.OpenString2SelectedGroupCurve(carried);

    // From here on the entered tab is the one the next switch saves into.
    current = entered->first;
    SelectTab(entered->second.tab);
    const TabKindLook& look = LookOf(shown.kind);
    owner->ShowEditTools(look.tools[0], look.tools[1], look.tools[2]);
}

// Uploads the drawings that differ from their kept state. A failure does not stop the loop, so the
// remaining tabs still get their turn, and false reports that at least one was not kept.
bool PlatformTabGroup::KeepEditedDrawings() {
    bool keptAll = true;
    for (auto& [key, item] : tabs) {
        std::string drawing = item.record.fileData;
        // The current tab's edits live in the view; the other records were brought up to date when
        // their tabs were left.
        if (key == current)
            GetDesignView().SaveProject2String(drawing, false, true);
        if (drawing.empty() || drawing == item.record.keptData)
            continue;
        std::wstring errorText;
        // After a successful request the uploaded text becomes the new baseline and is not sent
        // again unchanged. A failed one leaves the old baseline, so the next call tries again.
        if (RequestDrawRecordUpload(drawing, errorText))
            item.record.keptData = std::move(drawing);
        else
            keptAll = false;
    }
    return keptAll;
}

void PlatformTabGroup::OnTabClosed(TNotifyUI& msg) {
    const auto closed = FindBySender(msg.pSender);
    if (closed != tabs.end())
        CloseTab(closed);
}

void PlatformTabGroup::CloseDrawingTab(DrawingTabKind kind, const std::string& id) {
    if (container == nullptr)
        return;
    OnUiThread([&] {
        const auto closed = tabs.find(TabGuid{static_cast<int>(kind), id});
        if (closed != tabs.end())
            CloseTab(closed);
    });
}

// The iterator is invalid afterwards. current is not changed here: if it names the closed tab, the
// next switch finds no record for it and saves nothing.
void PlatformTabGroup::CloseTab(TabMap::iterator entry) {
    // The tabs closed before are done with their events by now.
    closedTabs.clear();
    CBrowserTab* tab = entry->second.tab;
    // Taken before the removal, since the control has no place in the strip afterwards.
    const int index = container->GetItemIndex(tab);
    // The tab is still inside its own event: it leaves the strip now and is freed later.
    container->Remove(tab, true);
    // Out of the group, the parked control plays no part when its neighbour is selected below.
    tab->SetGroup(L"");
    closedTabs.emplace_back(tab);
    tabs.erase(entry);
    // Closing the item at index 2 selects the one at index 1. Closing the first item, or one that
    // follows a control that is no option, selects nothing.
    if (index - 1 >= 0)
        if (auto* before = dynamic_cast<COptionUI*>(container->GetItemAt(index - 1)))
            before->Selected(true, true);
}

// False, with the arguments untouched, while no tab is current or after the current one was
// closed.
bool PlatformTabGroup::GetCurrentTabInfo(int& kind, std::wstring& name, std::string& id) const {
    const auto found = tabs.find(current);
    if (found == tabs.end())
        return false;
    kind = found->second.record.kind;
    name = found->second.record.name;
    id = found->second.record.id;
    return true;
}

// False also for a project without a urlid; kind and project have been filled in by then, so the
// return value has to decide.
bool PlatformTabGroup::GetCurrentTabProject(int& kind, CProjectData& project) const {
    const auto found = tabs.find(current);
    if (found == tabs.end())
        return false;
    kind = found->second.record.kind;
    project = found->second.record.project;
    return !project.urlid.empty();
}
