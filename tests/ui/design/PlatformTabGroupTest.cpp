#include "DesignTabsFixture.h"

#include "app/CToolWndBase.h"
#include "platform/ui/UIOption.h"
#include "service/tasks/DrawingLibraryPage.h"
#include "service/tasks/LibraryOpenTasks.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/WaitingSplash.h"
#include "ui/design/CurrentDrawingName.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

namespace {

// One inner list makes one rectangular piece, so this drawing counts 1 piece and kTwoBars counts
// 2. The tests tell from PieceCount which drawing is on show.
const std::vector<std::vector<float>> kSquare = {{100, 100, 400, 400}};
const std::vector<std::vector<float>> kTwoBars = {{100, 600, 900, 700}, {100, 800, 900, 900}};

// A design-list page whose ticked rows the open task takes; it notes when the task reported.
class TestLibraryPage : public DrawingLibraryPage {
public:
    // Both pointers are borrowed, so the window and the tab group must outlive the page.
    TestLibraryPage(HWND mainWindow, DrawingTabGroup* tabGroup) : window(mainWindow), tabs(tabGroup) {}

    const std::vector<std::wstring>& SelectedIds() const override { return ids; }
    // Gives a copy of the row, or nullopt for an id that was not put into rows.
    std::optional<CProjectData> FindRow(const std::wstring& id) const override {
        const auto row = rows.find(id);
        return row == rows.end() ? std::nullopt : std::optional<CProjectData>(row->second);
    }
    DrawingTabGroup* GetDesignTabGroup() const override { return tabs; }
    void FillList(int, int, int, const std::vector<CProjectData>&) override {}
    void ShowReviewBody() override {}
    // Asked on the task's thread just before it posts its message.
    HWND GetTaskMessageWindow() const override {
        // Set before the message is posted, so a waiter that sees true still has to pump the queue
        // once more before it checks what the message led to.
        reported = true;
        return window;
    }
    void SetTaskText(const std::wstring& text) override {
        std::lock_guard<std::mutex> guard(lock);
        taskText = text;
    }

    // The tests fill ids and rows before they queue the task and leave them alone afterwards, so
    // these two need no lock.
    std::vector<std::wstring> ids;
    std::map<std::wstring, CProjectData> rows;
    // Atomic because the task's thread sets it while the test's thread polls it, and mutable
    // because the getter that sets it is const.
    mutable std::atomic<bool> reported{false};
    std::mutex lock;
    std::wstring taskText;  // guarded by lock

private:
    HWND window;
    DrawingTabGroup* tabs;
};

}  // namespace

TEST_F(DesignTabsFixture, TheFirstTabCannotBeClosedAndNewTabsAreNumbered) {
    const std::wstring base = GetLanguageText(L"MainWndDesignDefaultDrawingName");
    ASSERT_EQ(TabTexts(), std::vector<std::wstring>{base});
    // An empty close rectangle leaves nothing to hit, which is how the first tab is kept from
    // being closed with the mouse.
    const RECT close = Tabs()[0]->GetCloseRect();
    EXPECT_EQ(close.right - close.left, 0);
    EXPECT_EQ(close.bottom - close.top, 0);
    EXPECT_EQ(CurrentDrawingName(), base);

    // The first tab has the bare base text, so numbering starts at 1 and three clicks end at 3.
    // The control's name is the number alone, while the text shown is the base followed by the
    // number.
    for (int i = 0; i < 3; ++i)
        driver.Click(L"newtab");
    driver.PumpUntilIdle();
    EXPECT_EQ(TabTexts(), (std::vector<std::wstring>{base, base + L"1", base + L"2", base + L"3"}));
    EXPECT_EQ(Tabs().back()->GetName().str(), L"3");
    EXPECT_TRUE(Tabs().back()->IsSelected());
    EXPECT_EQ(CurrentDrawingName(), base + L"3");
    EXPECT_GT(Tabs().back()->GetCloseRect().right - Tabs().back()->GetCloseRect().left, 0);
    // The strip ends with the button.
    EXPECT_EQ(strip->GetItemAt(strip->GetCount() - 1)->GetName().str(), L"newtab");
}

// The tab is found again by its kind and id. The square's one piece plus the added one make 2, so
// a count of 1 at the end would mean that the served drawing had replaced the edited one.
TEST_F(DesignTabsFixture, OpeningADesignDrawingTwiceSelectsItsTabAndKeepsTheEdits) {
    const std::string link = Served("square.quorla", DrawingOf(kSquare));
    EXPECT_EQ(
        FromPool([&] { return tabs->OpenDesignDrawingTab(link, L"Square", "u1000", Record("u1000", L"Square")); }), 1);
    EXPECT_EQ(PieceCount(), 1u);
    std::vector<BlockLoopWire> edit{RectRecord(500, 100, 600, 200)};
    view().AddDemain2Model(edit, false);
    view().AddHistory(0);
    const std::string edited = Shown();
    driver.Click(L"newtab");
    driver.PumpUntilIdle();
    EXPECT_EQ(PieceCount(), 0u);

    // Forgets the first download, so a request found below can come only from the second open.
    service.ClearRequests();
    EXPECT_EQ(
        FromPool([&] { return tabs->OpenDesignDrawingTab(link, L"Square", "u1000", Record("u1000", L"Square")); }), -1);
    EXPECT_TRUE(service.RequestsTo("/files/square.quorla").empty());  // nothing reloaded
    EXPECT_TRUE(TabNamed(L"Square")->IsSelected());
    EXPECT_EQ(Tabs().size(), 3u);
    EXPECT_EQ(PieceCount(), 2u);
    const std::string shown = Shown();
    // The edited drawing was put away when the new tab opened and taken back here, so the text
    // from before the switch is passed through AsReopened first.
    EXPECT_EQ(shown, AsReopened(edited));
}

TEST_F(DesignTabsFixture, EachKindHasItsColourAndShowsOrHidesTheTools) {
    const std::string link = Served("square.quorla", DrawingOf(kSquare));
    using OpenTab =
        int (PlatformTabGroup::*)(const std::string&, const std::wstring&, const std::string&, const CProjectData&);
    // One row per way of opening: the method to call, the tab's name, the text colour it must get,
    // and whether the editing tools stay visible.
    struct Case {
        OpenTab open;
        const wchar_t* name;
        DWORD colour;
        bool tools;
    } cases[] = {
        {&PlatformTabGroup::OpenDesignDrawingTab, L"Design", 0xFFFF0000, true},
        {&PlatformTabGroup::OpenReviewDrawingTab, L"Review", 0xFF00FF00, false},
        {&PlatformTabGroup::OpenShareDrawingTab, L"Share", 0xFF0000FF, false},
        {&PlatformTabGroup::OpenTestDrawingTab, L"Test", 0xFF00FFFF, true},
        {&PlatformTabGroup::OpenCloudDrawingTab, L"Cloud", 0xFFEEEEEE, true},
    };
    for (const Case& c : cases) {
        // One drawing, one id: a tab per list.
        EXPECT_EQ(FromPool([&] { return (tabs->*c.open)(link, c.name, "u1000", Record("u1000", c.name)); }), 1);
        CBrowserTab* tab = TabNamed(c.name);
        ASSERT_NE(tab, nullptr) << c.name;
        EXPECT_EQ(tab->GetTextColor(), c.colour) << c.name;
        EXPECT_TRUE(tab->IsSelected()) << c.name;
        for (const wchar_t* group : {L"ProjectFiles", L"ProjectModify", L"ToolsEnterEditCurve"})
            EXPECT_EQ(driver.Find(group)->IsVisible(), c.tools) << c.name << " " << group;
        // Still one piece after several opens of the same drawing, because a new tab shows its own
        // copy and does not add to the one before.
        EXPECT_EQ(PieceCount(), 1u) << c.name;
    }
    // Five kinds plus the first tab.
    EXPECT_EQ(Tabs().size(), 6u);
    // The last tab opened was Cloud, which shows the tools. Hiding them now proves that visibility
    // follows the selected tab and is not fixed when a tab opens.
    ClickTab(L"Review");
    EXPECT_FALSE(driver.Find(L"ProjectFiles")->IsVisible());
    ClickTab(GetLanguageText(L"MainWndDesignDefaultDrawingName"));
    EXPECT_TRUE(driver.Find(L"ProjectFiles")->IsVisible());
}

TEST_F(DesignTabsFixture, SwitchingAwayAndBackRestoresTheDrawingAndItsHistory) {
    const std::string x = Served("x.quorla", DrawingOf(kSquare));
    const std::string y = Served("y.quorla", DrawingOf(kTwoBars));
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(x, L"X", "ux", Record("ux", L"X")); }), 1);
    std::vector<BlockLoopWire> edit{RectRecord(500, 100, 600, 200)};
    view().AddDemain2Model(edit, false);
    // Records the edit as a snapshot of its own. With the one made on opening, that gives the two
    // entries asserted below.
    view().AddHistory(0);
    const std::string xShown = Shown();
    const std::vector<HistoryEntry> xHistory = view().GetHistory();
    ASSERT_EQ(xHistory.size(), 2u);

    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(y, L"Y", "uy", Record("uy", L"Y")); }), 1);
    EXPECT_EQ(PieceCount(), 2u);
    EXPECT_EQ(view().GetHistory().size(), 1u);  // a fresh drawing starts with one snapshot
    EXPECT_EQ(CurrentDrawingName(), L"Y");

    ClickTab(L"X");
    // Compares the entries themselves and not just their number, since Y's single snapshot was in
    // the view in between.
    EXPECT_EQ(view().GetHistory(), xHistory);
    EXPECT_EQ(CurrentDrawingName(), L"X");
    // Starts at a value that differs from the expected 0, so the check fails if the call leaves
    // kind unset.
    int kind = -1;
    std::wstring name;
    std::string id;
    ASSERT_TRUE(tabs->GetCurrentTabInfo(kind, name, id));
    EXPECT_EQ(std::make_tuple(kind, name, id), std::make_tuple(0, std::wstring(L"X"), std::string("ux")));
    CProjectData record;
    // Returns the project record that was handed over when the tab was opened, so its fileName is
    // X.
    EXPECT_TRUE(tabs->GetCurrentTabProject(kind, record));
    EXPECT_EQ(record.fileName, L"X");
    const std::string shown = Shown();
    EXPECT_EQ(shown, AsReopened(xShown));
}

namespace {

// The parts of a view's place a zoom or a fit changes.
std::vector<double> Looks(const std::optional<DrawViewPlace>& place) {
    // A missing place gives an empty list, which differs from the six values of a real one. Two
    // missing places would compare equal, so the test asserts first that the fitted place exists.
    if (!place)
        return {};
    return {place->viewWidth, place->scale,           place->offsetX,
            place->offsetY,   place->translation.X(), place->translation.Y()};
}

}  // namespace

TEST_F(DesignTabsFixture, ATabShowsItsWholeDrawingFirstAndWhereItsCanvasLookedWhenShownAgain) {
    const std::string x = Served("x.quorla", DrawingOf(kSquare));
    // Lies far outside the square's 100 to 400 range, so a view left over from X could not pass
    // for one fitted to this drawing.
    const std::string far = Served("far.quorla", DrawingOf({{5000, 5000, 5200, 5100}}));
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(x, L"X", "ux", Record("ux", L"X")); }), 1);
    const std::optional<DrawViewPlace> fittedX = view().GetViewPlace();
    ASSERT_TRUE(fittedX);
    for (int notch = 0; notch < 3; ++notch)
        view().MouseWheel(0, WHEEL_DELTA, 40, 30);  // zoomed in about a corner
    const std::optional<DrawViewPlace> zoomedX = view().GetViewPlace();
    ASSERT_NE(Looks(zoomedX), Looks(fittedX));

    // The far drawing in its new tab: the view fits it, not X's zoom.
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(far, L"Far", "uf", Record("uf", L"Far")); }), 1);
    const std::vector<double> shownFar = Looks(view().GetViewPlace());
    // Fits the view to the drawing again. If opening the tab had already done so, the values read
    // just before stay the same. That is why shownFar must be taken first.
    view().UpdateViewRect(true);
    EXPECT_EQ(shownFar, Looks(view().GetViewPlace())) << "the new tab keeps the view of the tab before";

    ClickTab(L"X");
    // Coming back must restore the zoomed place and not fit the drawing anew, so the result is
    // held against zoomedX and not fittedX.
    EXPECT_EQ(Looks(view().GetViewPlace()), Looks(zoomedX));
    ClickTab(L"Far");
    EXPECT_EQ(Looks(view().GetViewPlace()), shownFar);
}

// Three tabs matter here: X is edited and in the background, Y is untouched, and N is untitled,
// edited and on show. One upload fails at first, so the second attempt must send X again without
// sending N twice.
TEST_F(DesignTabsFixture, AClosingProgramKeepsEveryEditedTabsDrawingInTheHistoryAndAsksWhenItCannot) {
    const std::string x = Served("x.quorla", DrawingOf(kSquare));
    const std::string y = Served("y.quorla", DrawingOf(kTwoBars));
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(x, L"X", "ux", Record("ux", L"X")); }), 1);
    std::vector<BlockLoopWire> edit{RectRecord(500, 100, 600, 200)};
    view().AddDemain2Model(edit, false);
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(y, L"Y", "uy", Record("uy", L"Y")); }), 1);
    ASSERT_EQ(tabs->OpenNewDrawingTab(L"N", ""), 1);
    view().AddDemain2Model(edit, false);  // the shown one, edited
    const std::string kept = AsReopened(Shown());
    // Called on the spot: it shows X to read its text, which puts N away. N is clicked again
    // afterwards so that the close begins with an edited drawing on show.
    const std::string keptX = [&] {
        ClickTab(L"X");
        return Shown();
    }();
    ClickTab(L"N");

    // The service refuses first: the user is asked, No keeps the program open.
    service.FailNext("/api/kolt/drawRecord/upload", AnswerFault::ServerError);
    // Set before the call, because the message box holds KeepDrawingsForClose until it is
    // answered.
    driver.AnswerNextMessageBox(IDNO);
    EXPECT_FALSE(designPage->KeepDrawingsForClose());
    // The text says that some drawings' changes could not be stored in the history and asks
    // whether to exit anyway, so answering No makes the call return false.
    EXPECT_EQ(driver.MessageBoxes().back().text, L"有图纸的修改未能存入历史记录，仍要退出吗？");

    // Then X and the untitled drawing are kept (the untitled one already by the first try),
    // the untouched Y not; a second close keeps nothing twice.
    const std::size_t boxes = driver.MessageBoxes().size();
    // With no failure queued the remaining drawing is stored, so the call returns true and the
    // count of message boxes does not grow.
    EXPECT_TRUE(designPage->KeepDrawingsForClose());
    EXPECT_EQ(driver.MessageBoxes().size(), boxes);
    // Nothing was cleared since the first attempt, so this list covers both attempts. It must be
    // read before the requests are cleared for the third call.
    const std::vector<RecordedRequest> uploads = service.RequestsTo("/api/kolt/drawRecord/upload");
    service.ClearRequests();
    EXPECT_TRUE(designPage->KeepDrawingsForClose());
    EXPECT_TRUE(service.RequestsTo("/api/kolt/drawRecord/upload").empty());
    std::vector<std::string> uploaded;
    for (const RecordedRequest& request : uploads)
        for (const RecordedPart* file : request.PartsNamed("file"))
            uploaded.push_back(AsReopened(file->contents));
    // Sorted because unique removes just neighbouring duplicates, and because the order of the
    // tabs is not part of the check. X was sent twice with the same drawing, so three uploads
    // shrink to two distinct texts.
    std::sort(uploaded.begin(), uploaded.end());
    uploaded.erase(std::unique(uploaded.begin(), uploaded.end()), uploaded.end());
    EXPECT_EQ(uploads.size(), 3u);  // X refused, the untitled one, X again
    // N's text already went through AsReopened when it was taken, while X's did not, so only X is
    // converted here.
    std::vector<std::string> expected{AsReopened(keptX), kept};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(uploaded, expected);
}

TEST_F(DesignTabsFixture, ClosingTheCurrentTabDropsItsEditsAndShowsTheTabBefore) {
    const std::string x = Served("x.quorla", DrawingOf(kSquare));
    const std::string y = Served("y.quorla", DrawingOf(kTwoBars));
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(x, L"X", "ux", Record("ux", L"X")); }), 1);
    const std::string xShown = Shown();
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(y, L"Y", "uy", Record("uy", L"Y")); }), 1);
    std::vector<BlockLoopWire> edit{RectRecord(500, 100, 600, 200)};
    // Y now has three pieces. The edit has to be gone after closing, which the last count of 2
    // confirms.
    view().AddDemain2Model(edit, false);

    CloseTab(L"Y");
    EXPECT_EQ(TabNamed(L"Y"), nullptr);
    EXPECT_TRUE(TabNamed(L"X")->IsSelected());
    const std::string shown = Shown();
    // X was put away when Y opened, so its text is compared as reopened.
    EXPECT_EQ(shown, AsReopened(xShown));
    // Opened again, it is the served drawing without the edit.
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(y, L"Y", "uy", Record("uy", L"Y")); }), 1);
    EXPECT_EQ(PieceCount(), 2u);
}

TEST_F(DesignTabsFixture, ClosingTheTabAfterTheCurrentOneChangesNothingElse) {
    const std::string x = Served("x.quorla", DrawingOf(kSquare));
    const std::string y = Served("y.quorla", DrawingOf(kTwoBars));
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(x, L"X", "ux", Record("ux", L"X")); }), 1);
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(y, L"Y", "uy", Record("uy", L"Y")); }), 1);
    // Y was opened last and is current, so X has to be selected first for Y to be the tab after
    // the current one.
    ClickTab(L"X");
    std::vector<BlockLoopWire> edit{RectRecord(500, 100, 600, 200)};
    view().AddDemain2Model(edit, false);
    view().AddHistory(0);
    const std::string xShown = Shown();
    const std::vector<HistoryEntry> xHistory = view().GetHistory();

    CloseTab(L"Y");
    EXPECT_EQ(Tabs().size(), 2u);
    EXPECT_TRUE(TabNamed(L"X")->IsSelected());
    // X stayed on show while Y was closed, so its text must match exactly, without AsReopened.
    EXPECT_EQ(Shown(), xShown);
    EXPECT_EQ(view().GetHistory(), xHistory);
    // A library task closes a tab by its key too.
    FromPool([&] {
        // Kind and id together name the tab, as they do when opening. X is current this time, so
        // closing it brings up the first tab. The 0 returned next is merely a value for FromPool
        // to pass back.
        tabs->CloseDrawingTab(DrawingTabKind::Design, "ux");
        return 0;
    });
    EXPECT_EQ(Tabs().size(), 1u);
    EXPECT_EQ(PieceCount(), 0u);  // the first tab's empty drawing
}

// The copied pieces outlive the tab they came from: the new tab's drawing is empty, yet its model
// holds both bars as clipboard groups.
TEST_F(DesignTabsFixture, PiecesCopiedInOneTabAreReadyToPasteInTheNext) {
    const std::string x = Served("x.quorla", DrawingOf(kTwoBars));
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(x, L"X", "ux", Record("ux", L"X")); }), 1);
    view().SelectAllModelSelected();
    view().CopySelectedGroup();
    driver.Click(L"newtab");
    driver.PumpUntilIdle();
    EXPECT_EQ(PieceCount(), 0u);
    ASSERT_NE(view().GetModel(), nullptr);
    EXPECT_EQ(view().GetModel()->clipboardGroups.size(), 2u);
    EXPECT_EQ(view().GetModel()->groupOperation, 2);  // paste mode
}

TEST_F(DesignTabsFixture, OpeningAnOpenCloudDrawingAddsASecondCopy) {
    const std::string link = Served("cloud.quorla", DrawingOf(kSquare));
    ASSERT_EQ(FromPool([&] { return tabs->OpenCloudDrawingTab(link, L"Cloud", "c1", Record("c1", L"Cloud")); }), 1);
    EXPECT_EQ(PieceCount(), 1u);
    // Read before the switch, so the later check for one more entry also shows that the tab's
    // earlier history came back.
    const std::size_t history = view().GetHistory().size();
    driver.Click(L"newtab");
    driver.PumpUntilIdle();

    // Unlike a design drawing, whose second open gives -1 and changes nothing, a cloud drawing is
    // fetched again and put into its existing tab. One piece becomes 2, one snapshot is added, and
    // the tabs stay at 3: the first, Cloud and the new one.
    EXPECT_EQ(FromPool([&] { return tabs->OpenCloudDrawingTab(link, L"Cloud", "c1", Record("c1", L"Cloud")); }), 1);
    EXPECT_TRUE(TabNamed(L"Cloud")->IsSelected());
    EXPECT_EQ(PieceCount(), 2u);
    EXPECT_EQ(view().GetHistory().size(), history + 1);
    EXPECT_EQ(Tabs().size(), 3u);

    // The copy that cannot be fetched leaves the tab as it was.
    service.FailNext("/files/cloud.quorla", AnswerFault::ServerError);
    // The fetch fails, so the result is 0 and the 2 pieces are not joined by a third.
    EXPECT_EQ(FromPool([&] { return tabs->OpenCloudDrawingTab(link, L"Cloud", "c1", Record("c1", L"Cloud")); }), 0);
    EXPECT_EQ(PieceCount(), 2u);
}

TEST_F(DesignTabsFixture, AFailedDownloadAddsNoTabAndTheTaskReportsIt) {
    const std::string link = Served("x.quorla", DrawingOf(kSquare));
    std::vector<BlockLoopWire> shownPiece{RectRecord(0, 0, 50, 50)};
    // Gives the first tab something to lose, so the comparison at the end would notice a failed
    // open that cleared the view.
    view().AddDemain2Model(shownPiece, false);
    const std::string before = Shown();

    TestLibraryPage page(window->GetHWND(), tabs);
    page.ids = {L"ux"};
    page.rows[L"ux"] = Record("ux", L"X");
    page.rows[L"ux"].url = link;
    service.FailNext("/files/x.quorla", AnswerFault::ServerError);
    // The task works on a pointer to the local page, so the test must not return before the task
    // has finished with it.
    ASSERT_TRUE(QueueWindowTask<DrawingLibraryPage>(pool, TaskDesignOpenDrawing, &page, 0));
    // Pumps messages while it waits instead of blocking, because tab calls made by a pool task are
    // carried out on this thread.
    ASSERT_TRUE(driver.PumpUntil([&] { return page.reported.load(); }, std::chrono::seconds(60)));
    driver.PumpUntilIdle();

    EXPECT_EQ(Tabs().size(), 1u);
    EXPECT_EQ(Shown(), before);
    // The text can be written from another thread, so it is read under the same lock that
    // SetTaskText takes.
    std::lock_guard<std::mutex> guard(page.lock);
    EXPECT_EQ(page.taskText, GetLanguageText(L"MainWndDesignOpenFileFail"));
}

// The splash runs its own message loop inside ShowWaitingSplash. The task's tab calls have to get
// through that loop, or the task would wait for this thread while this thread waited for the task.
TEST_F(DesignTabsFixture, TabCallsFromAPoolTaskRunOnTheUiThreadWhileItWaitsInTheSplash) {
    const std::string x = Served("x.quorla", DrawingOf(kSquare));
    const std::string y = Served("y.quorla", DrawingOf(kTwoBars));
    TestLibraryPage page(window->GetHWND(), tabs);
    page.ids = {L"ux", L"uy"};
    page.rows[L"ux"] = Record("ux", L"X");
    page.rows[L"ux"].url = x;
    page.rows[L"uy"] = Record("uy", L"Y");
    page.rows[L"uy"].url = y;

    WaitingSplashSlot slot;
    bool splashShown = false;
    // Must be registered before the splash is shown, because ShowWaitingSplash returns only after
    // this handler has closed it.
    driver.OnModal(L"SplashWnd", [&](CUITestDriver& d, CWindowWnd*) {
        splashShown = true;
        // Kept so that the handler can wait until this very window is destroyed after the slot is
        // closed.
        const HWND shown = d.Current();
        EXPECT_TRUE(d.PumpUntil([&] { return page.reported.load(); }, std::chrono::seconds(60)));
        slot.Close();
        EXPECT_TRUE(d.PumpUntil([shown] { return !IsWindow(shown); }));
    });
    ASSERT_TRUE(QueueWindowTask<DrawingLibraryPage>(pool, TaskDesignOpenDrawing, &page, 0));
    ShowWaitingSplash(window->GetHWND(), &slot, L"loading");
    driver.PumpUntilIdle();

    EXPECT_TRUE(splashShown);
    EXPECT_EQ(TabTexts().size(), 3u);
    // The ids are opened in order, so Y is last and stays selected with its 2 pieces. X then shows
    // its single piece, so the two downloads were not mixed up.
    EXPECT_TRUE(TabNamed(L"Y")->IsSelected());
    EXPECT_EQ(PieceCount(), 2u);
    ClickTab(L"X");
    EXPECT_EQ(PieceCount(), 1u);
}

TEST_F(DesignTabsFixture, SwitchingTabsEndsTheToolBarsMeasureAndProjection) {
    CToolWndBase* bar = window->GetDesignBtnWnd();
    ASSERT_NE(bar, nullptr);
    // The cast gives null for a missing control or one of another type, and the asserts stop the
    // test before either pointer is used.
    auto* measure = dynamic_cast<COptionUI*>(bar->FindControl(L"ToolsMeasureDist"));
    auto* projection = dynamic_cast<COptionUI*>(bar->FindControl(L"ToolsProject"));
    ASSERT_NE(measure, nullptr);
    ASSERT_NE(projection, nullptr);
    const std::string link = Served("x.quorla", DrawingOf(kSquare));
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(link, L"X", "ux", Record("ux", L"X")); }), 1);

    const std::wstring first = GetLanguageText(L"MainWndDesignDefaultDrawingName");
    // The tool bar is a window of its own, so the driver is pointed at it to choose the option and
    // back at the main window, where the tabs are clicked.
    driver.Use(bar->GetHWND());
    driver.SelectOption(L"ToolsMeasureDist");
    driver.Use(window->GetHWND());
    // Without this check the later one would also pass if the option had never been selected.
    ASSERT_TRUE(measure->IsSelected());
    ClickTab(first);
    EXPECT_FALSE(measure->IsSelected());

    ClickTab(L"X");
    view().SelectAllModelSelected();  // the projection works on the selected parts
    driver.Use(bar->GetHWND());
    driver.SelectOption(L"ToolsProject");
    driver.Use(window->GetHWND());
    ASSERT_TRUE(projection->IsSelected());
    ClickTab(first);
    EXPECT_FALSE(projection->IsSelected());
}

TEST_F(DesignTabsFixture, ATabSwitchEndsTheDrawingToolItsOptionShowed) {
    RECT host{}, main{};
    GetWindowRect(window->GetDesignViewHost(), &host);
    GetWindowRect(window->GetHWND(), &main);
    // Takes a point inside the drawing view. Both rectangles are in screen coordinates, so their
    // difference moves it into the main window: with host.left at 300 and main.left at 100, x =
    // 100 becomes 300.
    const auto click = [&](int x, int y) {
        const POINT at{host.left - main.left + x, host.top - main.top + y};
        driver.MouseMove(at);
        driver.ClickAt(at);
    };
    // A rectangle begun in one tab: its first corner clicked.
    driver.SelectOption(L"DrawingRect");
    // Leaves the rectangle half drawn. This corner must not survive the tab switch.
    click(100, 100);
    driver.Click(L"newtab");
    // The tool has gone with the tab, and its option says so; chosen again, it draws from the
    // new tab's own clicks.
    EXPECT_FALSE(driver.IsSelected(L"DrawingRect"));
    driver.SelectOption(L"DrawingRect");
    click(300, 200);
    click(400, 260);
    ASSERT_EQ(PieceCount(), 1u);
    const BoundBox box = GroupsOf(*view().GetModel()).front()->GetGroupMinBox();
    // The clicks span 100 by 60, a ratio of about 1.67. Had the old corner at (100, 100) been
    // kept, the first click at (300, 200) would have closed a 200 by 100 rectangle with ratio 2,
    // outside the tolerance. A ratio is used so that the view's scale cancels out.
    EXPECT_NEAR((box.getMaxX() - box.getMinX()) / (box.getMaxY() - box.getMinY()), 100.0 / 60.0, 0.02);
}
