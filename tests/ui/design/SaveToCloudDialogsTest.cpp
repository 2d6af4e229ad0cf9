// The save-to-cloud, overwrite-saved-drawing and drawing remark dialogs on the main window with
// the real design page and drawing tabs, opened by the save command and the launchers, against
// the test service.
#include "DesignTabsFixture.h"

#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIEdit.h"
#include "platform/win32/MessageBox.h"
#include "service/cache/AppGlobalData.h"
#include "ui/design/CurrentDrawingName.h"
#include "ui/design/DesignDialogLaunchers.h"

#include <json/json.h>

#include <atomic>
#include <optional>

namespace {

// The tests use these service paths in two ways: FailNext makes the next request to a path go
// wrong, and RequestsTo lists what was sent there. A path that differs from the one the dialogs
// call would make the "nothing was sent" checks pass for the wrong reason.
constexpr const char* kSavePath = "/api/kolt/userdraw/save";
constexpr const char* kUserDrawListPath = "/api/kolt/userdraw/list";
constexpr const char* kModifyPath = "/api/kolt/draw/modify";
constexpr const char* kDrawListPath = "/api/kolt/draw/list";
constexpr const char* kCarDataPath = "/api/kolt/draw/getPubf";
// Window names by which the driver matches a modal dialog to its handler. The handler has to be
// registered before the step that opens the dialog.
constexpr const wchar_t* kSaveDialog = L"DesignSaveCustomerFileWnd";
constexpr const wchar_t* kOverwriteDialog = L"DesignSaveConverDlg";
constexpr const wchar_t* kRemarkDialog = L"DesignDataMarkWnd";

// Four numbers a rectangle, handed to RectRecord in this order by Draw. Both lie at or below 800
// and 400, which leaves room for a car-type piece at 1000 that overlaps neither.
const std::vector<std::vector<float>> kSavedTwoPieces = {{100, 100, 400, 400}, {500, 100, 800, 300}};

// The sample user's saved drawings: "存档<n>.pdd", ids "w<n>", made on day n.
Json::Value SavedDrawings(int count) {
    Json::Value rows(Json::arrayValue);
    for (int n = 0; n < count; ++n) {
        Json::Value row;
        // The id also names the stored file: row 2 has id 702, so its file is
        // "userdraw-702.quorla", which the overwrite test looks up.
        row["id"] = std::to_string(700 + n);
        row["userid"] = 1;
        row["userUrlid"] = "w" + std::to_string(n);
        row["urlid"] = "u1000";
        row["url"] = "file:bmw-x5-full.pdd";
        row["filename"] = "存档" + std::to_string(n) + ".pdd";
        // The day runs from 10 to 29 and then starts again, so it keeps two digits and stays
        // within the month for any count: row 19 gets 29, row 20 gets 10.
        row["credate"] = "2024-05-" + std::to_string(10 + n % 20);
        row["type"] = "1";
        row["usestatus"] = 0;
        rows.append(row);
    }
    return rows;
}

// Gives the first part of that name, or an empty string when there is none. A missing part and an
// empty one therefore look alike here; a test that needs the part to be absent asks PartsNamed
// instead.
std::string PartText(const RecordedRequest& request, const std::string& name) {
    const std::vector<const RecordedPart*> parts = request.PartsNamed(name);
    return parts.empty() ? std::string() : parts.front()->contents;
}

CGLCurveGroup CarTypePiece(const std::string& id, float x0, float y0, float x1, float y1) {
    CGLCurveGroup piece = RectPiece(x0, y0, x1, y1);
    piece.SetGroupGuid(id);
    return piece;
}

}  // namespace

// Drives the real dialogs through nested modal handlers. SaveWith clicks the save command and runs
// the test's steps in the save dialog; OverwriteWith goes one dialog deeper through the overwrite
// button. Handlers run while the click is still being processed, so tests copy what they see into
// locals and check it after the dialogs have closed. WatchSplashes and HoldPoolUntilSplash work as
// a pair over poolHeld, to make sure that a pool task does not end before its splash is up.
class SaveToCloudTest : public DesignTabsFixture {
protected:
    void SetUp() override {
        DesignTabsFixture::SetUp();
        ardenix::ResetDialogScript();
        // The drawing name and the caches are global and outlive a single test, so they are put
        // back by hand to keep one test's save from showing up in the next.
        CurrentDrawingName().clear();
        GetAppGlobalData().userDrawCache.SetUserName(L"1");
        GetAppGlobalData().saveConverCache.SetUserName(L"");
        // Comes last, so that requests made while the window and tabs were set up do not enter the
        // counts of the tests.
        service.ClearRequests();
    }

    void TearDown() override {
        // The caches' prefetches end before the service does.
        FromPool([] { return 0; });
        DesignTabsFixture::TearDown();
    }

    // The pieces drawn on the current (untitled) tab.
    void Draw(const std::vector<std::vector<float>>& rects) {
        for (const std::vector<float>& r : rects) {
            // Each rectangle goes in as a vector of its own with one loop, so two rectangles
            // become two pieces and not one piece with two loops.
            std::vector<BlockLoopWire> piece{RectRecord(r[0], r[1], r[2], r[3])};
            view().AddDemain2Model(piece, false);
        }
    }

    // A cloud tab holding the two pieces, with the record the save takes its ids from.
    void OpenCloudTab(const std::string& id, const CProjectData& record) {
        const std::string link = Served("cloud-" + id + ".quorla", DrawingOf(kSavedTwoPieces));
        // Opening runs on the pool and has to answer 1. A failing ASSERT leaves only this helper,
        // not the test that called it.
        ASSERT_EQ(FromPool([&] { return tabs->OpenCloudDrawingTab(link, L"Cloud " + Utf8ToUnicode(id), id, record); }),
                  1);
        // Drops the requests made by the opening, so a test that opens several tabs in turn can
        // expect exactly one save after each.
        service.ClearRequests();
    }

    // The save command, with `inDialog` run in the save dialog; its window is the driven one.
    void SaveWith(const std::function<void(CUITestDriver&)>& inDialog) {
        // The handler holds `inDialog` by reference, so it is good only while SaveWith runs. A
        // test that opens the save dialog later by another way registers a handler of its own
        // first.
        driver.OnModal(kSaveDialog, [&](CUITestDriver& d, CWindowWnd*) {
            d.PumpUntilIdle();
            inDialog(d);
        });
        // The click enters the dialog's modal loop and the handler runs inside it. `inDialog` must
        // therefore end with the dialog closed, by a save that succeeds or by the close button.
        driver.Click(L"FilesCloudSave");
        driver.PumpUntilIdle();
    }

    // Types into the edit and leaves it, as the user moves on.
    static void Enter(CUITestDriver& d, const wchar_t* edit, const wchar_t* away, const std::wstring& text) {
        d.TypeText(edit, text);
        // Both the Tab and the click take the focus off the edit. Callers pass the dialog's title
        // as `away`, so the click lands on no button.
        d.SendKey(VK_TAB);
        d.Click(away);
        d.PumpUntilIdle();
    }

    // A window that is destroyed and one that is only hidden both count as closed.
    static bool IsOpen(CUITestDriver& d) { return IsWindow(d.Current()) && IsWindowVisible(d.Current()); }

    std::vector<std::wstring> BoxTexts() const {
        // Gathers the boxes since the last ResetDialogScript, oldest first, not just the newest.
        // Two refusals in one dialog give two entries, and the second is read at index 1.
        std::vector<std::wstring> texts;
        for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    // Every splash from now on: the pool is held until it is up, so the task runs meanwhile;
    // counts the list requests that came while it was up.
    void WatchSplashes() {
        driver.OnModal(L"SplashWnd", [this](CUITestDriver& d, CWindowWnd*) {
            const HWND shown = d.Current();
            lastSplash = shown;
            ++splashes;
            // Counted before the pool is let go. Taken after it, a quick task's request could
            // already be in the number and would be missed in the difference.
            const std::size_t before = service.RequestsTo(kUserDrawListPath).size();
            // The splash is up now, so the waiting pool threads may go on and the task queued
            // behind them gets its turn.
            poolHeld = false;
            // Stays in the handler until the splash window is gone, which is the sign that the
            // task has ended. After 60 seconds without that the test fails instead of hanging.
            EXPECT_TRUE(d.PumpUntil([shown] { return !IsWindow(shown); }, std::chrono::seconds(60)));
            listRequestsInSplash += service.RequestsTo(kUserDrawListPath).size() - before;
        });
    }
    // Keeps every pool thread busy until the next splash shows (an urgent task of an earlier
    // step may have grown the pool beyond its one thread).
    void HoldPoolUntilSplash() {
        // Set before the tasks are posted; a task that started while it was still false would end
        // at once and hold nothing. A splash watched by WatchSplashes, or the test itself, has to
        // clear it again, or the pool stays blocked.
        poolHeld = true;
        // One blocking task for each thread the pool may grow to. With fewer, a free thread could
        // finish the page task before its splash appears.
        for (unsigned i = 0; i < pool.GetMaximum(); ++i)
            pool.PostTask(
                [this](WPARAM, LPARAM) {
                    // Read on the pool threads while the test's thread writes it, hence the
                    // atomic. The short sleep keeps the waiting threads from using up the
                    // processor.
                    while (poolHeld)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    return 0;
                },
                0, 0);
    }

    // In the overwrite dialog: a paging or find button, with the pool held until its splash.
    void ClickTaskButton(CUITestDriver& d, const wchar_t* button) {
        // The hold comes before the click, so the task that the click queues has to wait behind
        // the blocking ones.
        HoldPoolUntilSplash();
        d.Click(button);
        d.PumpUntilIdle();
    }

    static CFileListUI* List(CUITestDriver& d) { return d.FindAs<CFileListUI>(L"DesignSaveConverBody_List"); }
    // The texts of the first column, which holds the file name, in list order. A dialog without
    // the list gives no names instead of a crash.
    static std::vector<std::wstring> RowNames(CUITestDriver& d) {
        std::vector<std::wstring> names;
        CFileListUI* list = List(d);
        for (int i = 0; list != nullptr && i < list->GetCount(); ++i)
            names.push_back(list->GetListItemAt(i)->GetItemAt(0)->GetText().str());
        return names;
    }
    static void ClickRow(CUITestDriver& d, int index) {
        // A row's position is right only once the list has been laid out, so pending messages are
        // handled before it is read.
        d.PumpUntilIdle();
        const RECT r = List(d)->GetListItemAt(index)->GetPos();
        // The point is 20 pixels in from the row's left edge and halfway down: a row from 40 to 70
        // is clicked at 55. The index must be that of an existing row.
        d.ClickAt(POINT{r.left + 20, (r.top + r.bottom) / 2});
        d.PumpUntilIdle();
    }

    // The save command into the overwrite dialog (through the save dialog's overwrite button),
    // `inDialog` run there; the save dialog is closed with 16 when it is still open after.
    void OverwriteWith(const std::function<void(CUITestDriver&)>& inDialog) {
        driver.OnModal(kOverwriteDialog, [&](CUITestDriver& d, CWindowWnd*) {
            d.PumpUntilIdle();
            // Set only from inside the overwrite dialog, so it stays false when the dialog never
            // opens. It is not cleared between calls and tells something only about the first call
            // in a test.
            overwriteShown = true;
            inDialog(d);
        });
        SaveWith([&](CUITestDriver& d) {
            // Kept because the overwrite dialog becomes the driver's current window. After it
            // closes, Use points the driver back at the save dialog for the check and the close
            // click.
            const HWND save = d.Current();
            d.Click(L"DesignSaveFile_CoverBtn");
            d.PumpUntilIdle();
            d.Use(save);
            // Tells the two outcomes apart: a finished overwrite closes the save dialog too, while
            // a cancelled one or a list that did not load leaves it open. It is written anew on
            // each call.
            saveOpenAfterOverwrite = IsWindow(save) && IsWindowVisible(save);
            if (saveOpenAfterOverwrite)
                d.Click(L"DesignSaveFileCloseBtn");
        });
    }

    std::atomic<bool> poolHeld{false};
    int splashes = 0;
    std::size_t listRequestsInSplash = 0;
    // The window of the latest splash, kept after it has closed, so that a message box can check
    // whether that splash was still there when the box came up.
    HWND lastSplash = nullptr;
    bool overwriteShown = false;
    bool saveOpenAfterOverwrite = false;
};

// ---- the save-to-cloud dialog ----

TEST_F(SaveToCloudTest, SavingRefusesAnEmptyNameAndAnEmptyDrawingAndTheCloseButtonGives16) {
    std::vector<std::wstring> afterEmptyName, afterEmptyDrawing;
    bool openAfter = false;
    SaveWith([&](CUITestDriver& d) {
        EXPECT_EQ(d.Text(L"DesignSaveFileTitle").str(), GetLanguageText(L"MainWndSaveCustomerFileSaveFile"));
        d.Click(L"DesignSaveFile_SaveBtn");
        d.PumpUntilIdle();
        // Copied between the two presses, because the list of boxes keeps growing. The first copy
        // shows that the empty name was told before the empty drawing came into play.
        afterEmptyName = BoxTexts();
        Enter(d, L"DesignSaveFileNameEdits", L"DesignSaveFileTitle", L"车门");
        d.Click(L"DesignSaveFile_SaveBtn");  // the untitled tab holds no piece
        d.PumpUntilIdle();
        afterEmptyDrawing = BoxTexts();
        openAfter = IsOpen(d);
        d.Click(L"DesignSaveFileCloseBtn");
    });
    EXPECT_EQ(afterEmptyName, std::vector<std::wstring>{GetLanguageText(L"MainWndDesignEnterSaveFileName")});
    ASSERT_EQ(afterEmptyDrawing.size(), 2u);
    EXPECT_EQ(afterEmptyDrawing[1], GetLanguageText(L"MainWndDesignNoDataCannotSave"));
    for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
        EXPECT_EQ(box.caption, GetLanguageText(L"MainWndDesignPromptTips"));
    EXPECT_TRUE(openAfter);
    // Both refusals happen in the client: nothing reached the service and the drawing name was not
    // touched.
    EXPECT_TRUE(service.RequestsTo(kSavePath).empty());
    EXPECT_TRUE(CurrentDrawingName().empty());
    // Through the launcher: the close button's 16, which the command takes as not saved.
    driver.OnModal(kSaveDialog, [](CUITestDriver& d, CWindowWnd*) { d.Click(L"DesignSaveFileCloseBtn"); });
    // One handler answers both dialogs, this one and the one that SaveDesignData opens next. The
    // raw result 16 is seen here, and the command turns the same 16 into false.
    EXPECT_EQ(ShowSaveCustomerFileDialog(window->GetHWND(), CProjectData(), &pool), 16u);
    EXPECT_FALSE(designPage->SaveDesignData());
}

TEST_F(SaveToCloudTest, TheCarTypeOptionStartsSelectedExactlyWhenTheViewHoldsSavedCarTypes) {
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved car types" : "none");
        // Each round starts from a bare view, so the second holds the two pieces once and not
        // twice.
        view().ClearScreen();
        Draw(kSavedTwoPieces);
        if (saved)
            view().GetModel()->SetSaveCarTypeGroup({CarTypePiece("#0000000100020003#F", 0, 0, 40, 40)});
        // Left empty until the dialog has been seen. If the dialog never opened, the comparison
        // with `saved` would fail in both rounds, where a plain false would pass the first.
        std::optional<bool> selected;
        std::wstring text;
        SaveWith([&](CUITestDriver& d) {
            selected = d.IsSelected(L"DesignSaveFileCarTypeOpt");
            text = d.Text(L"DesignSaveFileCarTypeOpt").str();
            if (saved) {
                EXPECT_TRUE(d.Screenshot(d.Current(), CUITestDriver::ScreenshotFolder() + "/save-cloud-dialog.png"));
            }
            d.Click(L"DesignSaveFileCloseBtn");
        });
        EXPECT_EQ(selected, saved);
        EXPECT_EQ(text, GetLanguageText(L"MainWndSaveCustomerFileTypeDraw"));
    }
}

TEST_F(SaveToCloudTest, TheSaveSendsTheIdsByTheFirstRuleThatAppliesAndNeverAUserUrlid) {
    // The rules in order: a user drawing id goes out as userDrawId when certified and as urlid
    // when not; without one, the saved drawing's id goes out as userDrawId; otherwise the urlid is
    // sent. Each row leaves the ids of the later rules filled in, so it also proves the order: in
    // the first row "w3" and "u1000" are both there, yet just "d7" is sent.
    struct Case {
        const char* name;
        std::string userDrawId;
        int isCert;
        std::string savedFrom;
        std::string urlid;
        std::string sentUrlid, sentUserDrawId;
    } cases[] = {
        {"certified user drawing", "d7", 1, "w3", "u1000", "", "d7"},
        {"uncertified user drawing", "d7", 0, "w3", "u1000", "d7", ""},
        {"saved drawing", "", 1, "w3", "u1000", "", "w3"},
        {"library drawing", "", 0, "", "u1000", "u1000", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProjectData record = Record(c.urlid, L"Cloud");
        // The user drawing id travels in extraText2, while userDrawUrlId holds the id of the saved
        // drawing that the tab came from. The two are easily mixed up.
        record.extraText2 = c.userDrawId;
        record.isCert = c.isCert;
        record.userDrawUrlId = c.savedFrom;
        // A tab id of its own for each case, c1 to c4, so that no case finds the tab of an earlier
        // one.
        const std::string tab = "c" + std::to_string(++n);
        OpenCloudTab(tab, record);
        SaveWith([&](CUITestDriver& d) {
            Enter(d, L"DesignSaveFileNameEdits", L"DesignSaveFileTitle", L"车门");
            d.Click(L"DesignSaveFile_SaveBtn");
        });
        const std::vector<RecordedRequest> saves = service.RequestsTo(kSavePath);
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(PartText(saves[0], "urlid"), c.sentUrlid);
        EXPECT_EQ(PartText(saves[0], "userDrawId"), c.sentUserDrawId);
        // Asks for the part itself, since PartText would take an empty userUrlid for a missing
        // one. That part marks an overwrite, and sending it here would name an existing record to
        // replace.
        EXPECT_TRUE(saves[0].PartsNamed("userUrlid").empty());
        EXPECT_EQ(PartText(saves[0], "filename"), "车门");
    }
}

TEST_F(SaveToCloudTest, AnAcceptedSaveNamesTheDrawingReloadsTheListsAndLeavesTheDrawingAsItWas) {
    service.SetCollection("userDraws", SavedDrawings(3));
    OpenCloudTab("c1", Record("u1000", L"Cloud"));
    // The drawing and the length of its undo history are both taken before the save, so a save
    // that changed the view and restored it through a history step would still be noticed.
    const std::string before = Shown();
    const std::size_t history = view().GetHistory().size();
    SaveWith([&](CUITestDriver& d) {
        Enter(d, L"DesignSaveFileNameEdits", L"DesignSaveFileTitle", L"我的前挡");
        d.Click(L"DesignSaveFile_SaveBtn");
    });
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // Also shows that no further modal dialog came up without a handler to answer it.
    EXPECT_TRUE(driver.UnansweredModals().empty());
    EXPECT_EQ(CurrentDrawingName(), L"我的前挡");
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(view().GetHistory().size(), history);
    // Stored as a new drawing, and both lists show it.
    const Json::Value stored = service.Collection("userDraws");
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[3]["filename"].asString(), "我的前挡");
    // Ties the stored file to the upload: it is found by the id of the new row and must equal the
    // "file" part sent. The at(0) throws when no save was sent, so the test fails cleanly.
    EXPECT_EQ(service.StoredFile("userdraw-" + stored[3]["id"].asString() + ".quorla"),
              std::optional<std::string>(PartText(service.RequestsTo(kSavePath).at(0), "file")));
    // Three drawings and the new one make 4. Both caches have to say so, because the overwrite
    // dialog reads a different one from the user's own list.
    EXPECT_EQ(GetAppGlobalData().userDrawCache.GetTotalCount(), 4);
    EXPECT_EQ(GetAppGlobalData().saveConverCache.GetTotalCount(), 4);
}

TEST_F(SaveToCloudTest, ARefusedSaveShowsTheServiceTextAndStaysOpen) {
    OpenCloudTab("c1", Record("u1000", L"Cloud"));
    service.FailNext(kSavePath, AnswerFault::ServerError);
    // Opening the tab may have set a name already, so the check compares with this value and not
    // with an empty one.
    const std::wstring shownName = CurrentDrawingName();  // the tab's
    bool openAfter = false;
    SaveWith([&](CUITestDriver& d) {
        Enter(d, L"DesignSaveFileNameEdits", L"DesignSaveFileTitle", L"车门");
        d.Click(L"DesignSaveFile_SaveBtn");
        d.PumpUntilIdle();
        openAfter = IsOpen(d);
        d.Click(L"DesignSaveFileCloseBtn");
    });
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{Utf8ToUnicode(WebTestService::kServerErrorMessage)});
    EXPECT_EQ(CurrentDrawingName(), shownName);
    // The lists are reloaded only after the service has taken a drawing, so a refusal asks for
    // none.
    EXPECT_TRUE(service.RequestsTo(kUserDrawListPath).empty());
}

TEST_F(SaveToCloudTest, ACarTypeSaveUploadsTheCarTypesAndTakesThemOutOfTheViewOnEveryPath) {
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "accepted");
        view().ClearScreen();
        Draw(kSavedTwoPieces);
        // The drawing without car types, taken before they are set. The upload is compared with it
        // to show that the extra piece went along.
        const std::string plain = Shown();
        view().GetModel()->SetSaveCarTypeGroup({CarTypePiece("#0000000100020003#F", 0, 1000, 400, 1400)});
        service.ClearRequests();
        if (refused)
            service.FailNext(kSavePath, AnswerFault::ServerError);
        SaveWith([&](CUITestDriver& d) {
            Enter(d, L"DesignSaveFileNameEdits", L"DesignSaveFileTitle", L"带车型");
            d.Click(L"DesignSaveFile_SaveBtn");  // the option is selected
            d.PumpUntilIdle();
            // The accepted round has already closed the dialog, while the refused one leaves it
            // open and needs the click to end the modal loop.
            if (IsWindow(d.Current()))
                d.Click(L"DesignSaveFileCloseBtn");
        });
        const std::vector<RecordedRequest> saves = service.RequestsTo(kSavePath);
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_NE(PartText(saves[0], "file"), plain);  // the car-type piece went with it
        // The car types join the view only for the upload. If a refused save left them there, the
        // user's drawing would hold three pieces instead of two.
        EXPECT_FALSE(view().HasCarTypeCurve());
        EXPECT_EQ(PieceCount(), 2u);
    }
}

// A mend: the service took the drawing, so a failed list reload must not turn it into "not
// saved" (a second press would store a second copy).
TEST_F(SaveToCloudTest, ASaveTheServiceTookEndsAsSavedWhenTheListReloadFails) {
    OpenCloudTab("c1", Record("u1000", L"Cloud"));
    // Set up before the save but aimed at the list path, so the save itself goes through and the
    // reload that follows it fails.
    service.FailNext(kUserDrawListPath, AnswerFault::ServerError);
    SaveWith([&](CUITestDriver& d) {
        Enter(d, L"DesignSaveFileNameEdits", L"DesignSaveFileTitle", L"车门");
        d.Click(L"DesignSaveFile_SaveBtn");
        d.PumpUntilIdle();
        if (IsWindow(d.Current()))
            d.Click(L"DesignSaveFileCloseBtn");
    });
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{Utf8ToUnicode(WebTestService::kServerErrorMessage)});
    // The name is set and one save was sent although the error box came up: the failed reload is
    // told, but the result stays "saved".
    EXPECT_EQ(CurrentDrawingName(), L"车门");
    EXPECT_EQ(service.RequestsTo(kSavePath).size(), 1u);
    EXPECT_TRUE(driver.UnansweredModals().empty());
}

// ---- the overwrite-saved-drawing dialog ----

TEST_F(SaveToCloudTest, TheOverwriteListPagesOnThePoolUnderTheSplashAndTellsOnlyTheFind) {
    // At 20 rows a page, 90 drawings make 4 full pages and one of 10, hence "1/5" and, after one
    // step on, a first row numbered 20.
    service.SetCollection("userDraws", SavedDrawings(90));
    Draw(kSavedTwoPieces);
    WatchSplashes();
    std::wstring firstLabel, nextLabel, total, findLabel;
    std::vector<std::wstring> firstRows, nextRows, boxesAfterNext, boxesAfterFind, boxesAfterPrev;
    OverwriteWith([&](CUITestDriver& d) {
        firstLabel = d.Text(L"DesignSaveConverCurPageNum").str();
        total = d.Text(L"DesignSaveConverTotalPageNum").str();
        firstRows = RowNames(d);
        EXPECT_EQ(d.Text(L"DesignSaveConverJumpEdit").str(), L"1");
        ClickTaskButton(d, L"DesignSaveConverNextPageBtn");
        nextLabel = d.Text(L"DesignSaveConverCurPageNum").str();
        nextRows = RowNames(d);
        boxesAfterNext = BoxTexts();
        EXPECT_TRUE(d.Screenshot(d.Current(), CUITestDriver::ScreenshotFolder() + "/overwrite-dialog.png"));
        // The find goes back to page 1 and is the one task here that reports success. The next and
        // front clicks after it check that this report is not repeated by later page changes.
        ClickTaskButton(d, L"DesignSaveConverFindBtn");  // an empty keyword
        findLabel = d.Text(L"DesignSaveConverCurPageNum").str();
        boxesAfterFind = BoxTexts();
        ClickTaskButton(d, L"DesignSaveConverNextPageBtn");
        ClickTaskButton(d, L"DesignSaveConverFrontPageBtn");
        boxesAfterPrev = BoxTexts();
        d.Click(L"DesignSaveConver_CancelBtn");
    });
    EXPECT_TRUE(overwriteShown);
    EXPECT_TRUE(saveOpenAfterOverwrite);  // cancelled: the save dialog stays
    EXPECT_EQ(firstLabel, L"1/5");
    EXPECT_EQ(total, L"90");
    ASSERT_EQ(firstRows.size(), 20u);
    EXPECT_EQ(firstRows[0], L"存档0.pdd");
    EXPECT_EQ(nextLabel, L"2/5");
    ASSERT_EQ(nextRows.size(), 20u);
    EXPECT_EQ(nextRows[0], L"存档20.pdd");
    EXPECT_TRUE(boxesAfterNext.empty());
    EXPECT_EQ(findLabel, L"1/5");
    EXPECT_EQ(boxesAfterFind, std::vector<std::wstring>{GetLanguageText(L"MainWndDesignFindSuccess")});
    EXPECT_EQ(boxesAfterPrev, boxesAfterFind);  // page changes after the find tell nothing
    // One each for next, find, next and front; opening the dialog adds none.
    EXPECT_EQ(splashes, 4);
    EXPECT_GE(listRequestsInSplash, 1u);  // the find's page 1 at least; neighbours may be cached
    // The find asked without a keyword.
    for (const RecordedRequest& request : service.RequestsTo(kUserDrawListPath))
        EXPECT_EQ(request.Param("searchValue"), "");
    EXPECT_TRUE(service.RequestsTo(kSavePath).empty());
}

TEST_F(SaveToCloudTest, AFailedPageTaskIsToldAfterItsSplashHasGone) {
    service.SetCollection("userDraws", SavedDrawings(30));
    Draw(kSavedTwoPieces);
    WatchSplashes();
    std::vector<bool> splashUpAtBox;
    // Runs at the moment a box is shown, which is the only time to learn whether the splash is
    // still on screen. It answers OK in place of the user.
    ardenix::SetDialogPresenter({[&](const ardenix::MessageBoxRecord&) {
                                     splashUpAtBox.push_back(lastSplash != nullptr && IsWindow(lastSplash));
                                     return IDOK;
                                 },
                                 nullptr});
    std::wstring label;
    OverwriteWith([&](CUITestDriver& d) {
        // With 30 drawings there are two pages, but 5 is a proper number, so the jump is queued
        // and fails at the service, not at the check of the text.
        service.FailNextPage(kUserDrawListPath, 5, AnswerFault::ServerError);
        d.TypeText(L"DesignSaveConverJumpEdit", L"5");
        ClickTaskButton(d, L"DesignSaveConverJumpBtn");
        label = d.Text(L"DesignSaveConverCurPageNum").str();
        d.Click(L"DesignSaveConverCloseBtn");
    });
    // The presenter refers to locals of this test, so it is removed before they go out of scope.
    // No step between setting and removing it may leave the test early.
    ardenix::SetDialogPresenter({});
    EXPECT_EQ(splashes, 1);
    EXPECT_EQ(splashUpAtBox, std::vector<bool>{false});
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, GetLanguageText(L"MainWndDesignPromptTips"));
    EXPECT_FALSE(driver.MessageBoxes()[0].text.empty());
    EXPECT_EQ(label, L"1/2");  // the list is unchanged
}

// A mend: a task holds the dialog, which it fills and posts to, until its message comes, also
// when the user has closed the splash.
TEST_F(SaveToCloudTest, WhileAPageTaskRunsTheDialogNeitherActsNorCloses) {
    service.SetCollection("userDraws", SavedDrawings(30));
    Draw(kSavedTwoPieces);
    // Replaces the watching handler: this one closes the splash at once and does not let the pool
    // go, so the test clears poolHeld itself.
    driver.OnModal(L"SplashWnd", [](CUITestDriver& d, CWindowWnd*) { PostMessageW(d.Current(), WM_CLOSE, 0, 0); });
    bool openWhileRunning = false;
    std::wstring label;
    OverwriteWith([&](CUITestDriver& d) {
        const HWND dialog = d.Current();
        // The first page's tasks have ended (their splash was closed at once).
        ASSERT_TRUE(d.PumpUntil([&] { return d.Text(L"DesignSaveConverCurPageNum").str() == L"1/2"; },
                                std::chrono::seconds(60)));
        HoldPoolUntilSplash();
        d.Click(L"DesignSaveConverNextPageBtn");
        d.PumpUntilIdle();
        // The splash was the driver's current window, so the driver is pointed back at the dialog
        // before the cancel click.
        d.Use(dialog);
        d.Click(L"DesignSaveConver_CancelBtn");
        // The second way out beside the cancel button, the window's own close. Both have to be
        // ignored while the task is held.
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        d.PumpUntilIdle();
        openWhileRunning = IsWindow(dialog);
        poolHeld = false;
        // The late result still arrives in the dialog: once the pool is free, the label goes from
        // "1/2" to "2/2" though the splash is long gone.
        EXPECT_TRUE(d.PumpUntil([&] { return d.Text(L"DesignSaveConverCurPageNum").str() == L"2/2"; },
                                std::chrono::seconds(60)));
        label = d.Text(L"DesignSaveConverCurPageNum").str();
        // Closed as soon as the task lets it go.
        d.PumpUntil(
            [&] {
                // Posted again on each check, because a close that comes while the task still
                // holds the dialog is ignored and not remembered.
                if (IsWindow(dialog))
                    PostMessageW(dialog, WM_CLOSE, 0, 0);
                return !IsWindow(dialog);
            },
            std::chrono::seconds(60));
    });
    EXPECT_TRUE(openWhileRunning);
    EXPECT_EQ(label, L"2/2");
    EXPECT_TRUE(saveOpenAfterOverwrite);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(SaveToCloudTest, AJumpQueuesNothingForATextThatIsNoPageNumber) {
    service.SetCollection("userDraws", SavedDrawings(30));
    Draw(kSavedTwoPieces);
    WatchSplashes();
    struct Case {
        const wchar_t* typed;
        bool told;
    } cases[] = {{L"abc", true}, {L"", false}, {L"99999999999", true}, {L"2x", true}};
    std::vector<std::size_t> boxes;
    // Starts at a value the check rejects, so a dialog that never opened cannot pass as "no
    // requests".
    std::size_t listRequests = 99;
    OverwriteWith([&](CUITestDriver& d) {
        const std::size_t before = service.RequestsTo(kUserDrawListPath).size();
        for (const Case& c : cases) {
            d.TypeText(L"DesignSaveConverJumpEdit", L"");
            // Puts the text straight into the edit, without keystrokes, so the check behind the
            // jump button gets exactly this text.
            d.Find(L"DesignSaveConverJumpEdit")->SetText(c.typed);
            d.Click(L"DesignSaveConverJumpBtn");
            d.PumpUntilIdle();
            boxes.push_back(d.MessageBoxes().size());
        }
        // Waits for the pool first; a page task queued by mistake would otherwise send its request
        // after the count.
        FromPool([] { return 0; });
        listRequests = service.RequestsTo(kUserDrawListPath).size() - before;
        d.Click(L"DesignSaveConver_CancelBtn");
    });
    EXPECT_EQ(splashes, 0);
    EXPECT_EQ(listRequests, 0u);
    // Running totals after each text: "abc" is told (1), the empty text is passed over in silence
    // (still 1), the number too large for a 32-bit int is told (2), and so is "2x", whose leading
    // digit does not count (3).
    EXPECT_EQ(boxes, (std::vector<std::size_t>{1, 1, 2, 3}));
    for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
        EXPECT_EQ(box.text, GetLanguageText(L"MainWndDesignEnterCorrectPageNumber"));
}

TEST_F(SaveToCloudTest, OverwritingNeedsExactlyOneRowAndADoubleClickDoesNothing) {
    service.SetCollection("userDraws", SavedDrawings(5));
    Draw(kSavedTwoPieces);
    // Both start at a number that no check accepts, so they have to be filled in from inside the
    // dialog.
    std::size_t boxesWithNone = 9, boxesWithTwo = 9;
    bool openAfter = false;
    OverwriteWith([&](CUITestDriver& d) {
        d.Click(L"DesignSaveConver_OkBtn");
        d.PumpUntilIdle();
        boxesWithNone = d.MessageBoxes().size();
        CFileListUI* list = List(d);
        // Selects rows 0 and 2 together through the list itself, since a plain click in ClickRow
        // is meant to choose a single row.
        list->SelectMultiItem(list->GetListItemAt(0), true);
        list->SelectMultiItem(list->GetListItemAt(2), true);
        d.Click(L"DesignSaveConver_OkBtn");
        d.PumpUntilIdle();
        boxesWithTwo = d.MessageBoxes().size();
        d.PumpUntilIdle();
        const RECT r = list->GetListItemAt(1)->GetPos();
        // A double click could be taken as "choose this one". The dialog has to stay open and send
        // nothing, so a drawing is replaced only through the OK button.
        d.DoubleClickAt(POINT{r.left + 20, (r.top + r.bottom) / 2});
        d.PumpUntilIdle();
        openAfter = IsOpen(d);
        d.Click(L"DesignSaveConver_CancelBtn");
    });
    EXPECT_EQ(boxesWithNone, 1u);
    EXPECT_EQ(boxesWithTwo, 2u);
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>(2, GetLanguageText(L"MainWndDesignChooseOnceFile")));
    EXPECT_TRUE(service.RequestsTo(kSavePath).empty());
}

TEST_F(SaveToCloudTest, AListThatCannotLoadOrARefusedOverwriteIsToldAndTheDialogStaysOpen) {
    service.SetCollection("userDraws", SavedDrawings(3));
    Draw(kSavedTwoPieces);
    const std::wstring server = Utf8ToUnicode(WebTestService::kServerErrorMessage);
    // The list for the overwrite dialog does not load: no dialog.
    service.FailNext(kUserDrawListPath, AnswerFault::ServerError);
    OverwriteWith([](CUITestDriver&) {});
    EXPECT_FALSE(overwriteShown);
    EXPECT_TRUE(saveOpenAfterOverwrite);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{server});
    // The upload is refused: told, and the overwrite dialog stays.
    ardenix::ResetDialogScript();
    bool openAfter = false;
    OverwriteWith([&](CUITestDriver& d) {
        // Set inside the dialog, when the list has loaded, so that the upload is what fails.
        service.FailNext(kSavePath, AnswerFault::ServerError);
        ClickRow(d, 1);
        d.Click(L"DesignSaveConver_OkBtn");
        d.PumpUntilIdle();
        openAfter = IsOpen(d);
        d.Click(L"DesignSaveConver_CancelBtn");
    });
    EXPECT_TRUE(openAfter);
    EXPECT_TRUE(saveOpenAfterOverwrite);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{server});
    EXPECT_EQ(service.RequestsTo(kSavePath).size(), 1u);
}

TEST_F(SaveToCloudTest, TwoRowsOfOneSavedDrawingBothStandForTheLaterRecord) {
    Json::Value rows = SavedDrawings(3);
    // Rows 0 and 2 now share the id "w0". The list still shows three rows, but choosing row 0
    // sends "w0" with the name of row 2, because the later record stands for the id.
    rows[2]["userUrlid"] = "w0";
    service.SetCollection("userDraws", rows);
    Draw(kSavedTwoPieces);
    std::vector<std::wstring> shown;
    OverwriteWith([&](CUITestDriver& d) {
        shown = RowNames(d);
        ClickRow(d, 0);
        d.Click(L"DesignSaveConver_OkBtn");
    });
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"存档0.pdd", L"存档1.pdd", L"存档2.pdd"}));
    const std::vector<RecordedRequest> saves = service.RequestsTo(kSavePath);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(PartText(saves[0], "userUrlid"), "w0");
    EXPECT_EQ(PartText(saves[0], "filename"), "存档2.pdd");
}

TEST_F(SaveToCloudTest, AnOverwriteKeepsTheChosenNameReloadsBothListsAndLeavesTheDrawing) {
    for (bool reloadFails : {false, true}) {
        SCOPED_TRACE(reloadFails ? "the reload fails" : "the reload succeeds");
        // Put back for each round, since the overwrite of the round before has changed row 2 in
        // the service.
        service.SetCollection("userDraws", SavedDrawings(5));
        view().ClearScreen();
        Draw(kSavedTwoPieces);
        const std::string before = Shown();
        const std::size_t history = view().GetHistory().size();
        ardenix::ResetDialogScript();
        service.ClearRequests();
        OverwriteWith([&](CUITestDriver& d) {
            // Set only after the dialog's own list has loaded; any earlier, it would hit that load
            // and the dialog would not open.
            if (reloadFails)
                service.FailNext(kUserDrawListPath, AnswerFault::ServerError);
            ClickRow(d, 2);
            d.Click(L"DesignSaveConver_OkBtn");
        });
        EXPECT_FALSE(saveOpenAfterOverwrite);  // 1 closes the save dialog with 1
        const std::vector<RecordedRequest> saves = service.RequestsTo(kSavePath);
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(PartText(saves[0], "userUrlid"), "w2");
        EXPECT_EQ(PartText(saves[0], "filename"), "存档2.pdd");
        EXPECT_EQ(CurrentDrawingName(), L"存档2.pdd");
        std::vector<std::wstring> expected;
        if (reloadFails)
            expected.push_back(Utf8ToUnicode(WebTestService::kServerErrorMessage));
        // The order counts: the reload error comes first and the overwrite message after it, so a
        // failed reload does not hide that the drawing was replaced.
        expected.push_back(GetLanguageText(L"MainWndSaveConverOverwrite"));
        EXPECT_EQ(BoxTexts(), expected);
        EXPECT_EQ(Shown(), before);
        EXPECT_EQ(view().GetHistory().size(), history);
        // Replaced in place, and the lists reloaded after it.
        const Json::Value stored = service.Collection("userDraws");
        ASSERT_EQ(stored.size(), 5u);
        EXPECT_EQ(service.StoredFile("userdraw-702.quorla"), std::optional<std::string>(PartText(saves[0], "file")));
        const std::vector<RecordedRequest> all = service.Requests();
        std::size_t listsAfterSave = 0;
        bool afterSave = false;
        for (const RecordedRequest& request : all) {
            // Turns true at the save request and stays so, which leaves out the list requests that
            // opened the dialog.
            afterSave = afterSave || request.path == kSavePath;
            if (afterSave && request.path == kUserDrawListPath && request.Param("pageNum") == "1")
                ++listsAfterSave;
        }
        // One request for page 1 from each of the two caches. The number is the same when the
        // reload fails, so the first failure does not stop the second list from being asked.
        EXPECT_EQ(listsAfterSave, 2u);
    }
}

// ---- the drawing remark dialog ----

class RemarkTest : public SaveToCloudTest {
protected:
    // Gives the record a remark and a name, so the dialog has texts to show and an old remark to
    // clear.
    static CProjectData Remarked(const std::string& urlid) {
        CProjectData record = Record(urlid, L"2019 宝马 X5 前挡.pdd");
        record.remark = L"旧备注";
        return record;
    }

    // Each library list's cache on its own state filter, their prefetches done.
    void LoadLibraryLists() {
        AppGlobalData& global = GetAppGlobalData();
        std::wstring errorText;
        // The last argument is the state each list filters on, 0 to 3. It comes back as
        // "usestatus" in that list's requests, which is how ListStates tells the lists apart.
        ASSERT_TRUE(global.drawingCache.LoadFirstPage(errorText, L"", 0)) << errorText;
        ASSERT_TRUE(global.reviewCache.LoadFirstPage(errorText, L"", 1)) << errorText;
        ASSERT_TRUE(global.shareCache.LoadFirstPage(errorText, L"", 2)) << errorText;
        ASSERT_TRUE(global.testCache.LoadFirstPage(errorText, L"", 3)) << errorText;
        // Waits for the prefetches and then clears the record, so later list requests can come
        // only from the refresh under test.
        FromPool([] { return 0; });
        service.ClearRequests();
    }

    // The "usestatus" of the list requests since the last clear, once the pool is idle.
    std::set<std::string> ListStates() {
        FromPool([] { return 0; });
        // A set, so several pages asked of one list count once; the test cares which lists were
        // refreshed, not how often.
        std::set<std::string> states;
        for (const RecordedRequest& request : service.RequestsTo(kDrawListPath))
            states.insert(request.Param("usestatus"));
        return states;
    }
};

TEST_F(RemarkTest, AClearedRemarkShowsThePlaceholderAndIsSentEmpty) {
    const std::string link = Served("door.quorla", DrawingOf(kSavedTwoPieces));
    // RemarkDrawing takes its record from the current tab, so the drawing is opened with the
    // remarked record first.
    ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(link, L"Door", "u1000", Remarked("u1000")); }), 1);
    service.ClearRequests();
    std::wstring number, name, remark, tip;
    DWORD tipColour = 0;
    driver.OnModal(kRemarkDialog, [&](CUITestDriver& d, CWindowWnd*) {
        d.PumpUntilIdle();
        number = d.Text(L"DesignDataMarkUrlId").str();
        name = d.Text(L"DesignDataMarkName").str();
        remark = d.Text(L"DesignDataMark3Edits").str();
        EXPECT_TRUE(d.Screenshot(d.Current(), CUITestDriver::ScreenshotFolder() + "/remark-dialog.png"));
        d.TypeText(L"DesignDataMark3Edits", L"");
        d.Find(L"DesignDataMark3Edits")->SetText(L"");
        // The edit has to lose the focus before its placeholder is read, as when a user clears the
        // text and moves on.
        d.SendKey(VK_TAB);
        d.Click(L"DesignDataMarkTitle");
        d.PumpUntilIdle();
        auto* edit = d.FindAs<CEditUI>(L"DesignDataMark3Edits");
        tip = edit->GetTipValue();
        tipColour = edit->GetTipValueColor();
        d.Click(L"DesignDataMark_OkBtn");
    });
    EXPECT_TRUE(designPage->RemarkDrawing());
    EXPECT_EQ(number, L"u1000");
    EXPECT_EQ(name, L"2019 宝马 X5 前挡.pdd");
    EXPECT_EQ(remark, L"旧备注");
    EXPECT_EQ(tip, GetLanguageText(L"MainWndDesignEnterSignMess"));
    EXPECT_EQ(tipColour, 0xFFAAAAAAu);
    const std::vector<RecordedRequest> modifies = service.RequestsTo(kModifyPath);
    ASSERT_EQ(modifies.size(), 1u);
    Json::Value body;
    ASSERT_TRUE(Json::Reader().parse(modifies[0].body, body));
    // Checked before the value is read: a missing member reads as null, whose text is empty too,
    // so the next check alone would not notice a remark left out. Leaving it out would keep the
    // old remark in the service.
    ASSERT_TRUE(body.isMember("remark"));
    EXPECT_EQ(body["remark"].asString(), "");
    EXPECT_EQ(body["urlid"].asString(), "u1000");
    EXPECT_FALSE(body.isMember("brand"));  // other empty texts stay out
    // The service cleared it.
    for (const Json::Value& drawing : service.Collection("drawings")) {
        if (drawing["urlid"].asString() == "u1000") {
            EXPECT_EQ(drawing["remark"].asString(), "");
        }
    }
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(RemarkTest, ARefusedRemarkKeepsTheDialogOpenAndCancelThenGivesZero) {
    service.FailNext(kModifyPath, AnswerFault::ServerError);
    bool openAfter = false;
    driver.OnModal(kRemarkDialog, [&](CUITestDriver& d, CWindowWnd*) {
        d.PumpUntilIdle();
        d.Click(L"DesignDataMark_OkBtn");
        d.PumpUntilIdle();
        openAfter = IsOpen(d);
        d.Click(L"DesignDataMark_CancelBtn");
    });
    // The refusal gives the dialog no result of its own; the 0 comes from the cancel button
    // pressed afterwards.
    EXPECT_EQ(ShowDataMarkDialog(window->GetHWND(), 0, Remarked("u1000")), 0u);
    EXPECT_TRUE(openAfter);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, Utf8ToUnicode(WebTestService::kServerErrorMessage));
    EXPECT_EQ(driver.MessageBoxes()[0].caption, GetLanguageText(L"MainWndDesignWaringTips"));
    EXPECT_EQ(service.RequestsTo(kModifyPath).size(), 1u);
    // No list is refreshed, since nothing changed in the service.
    EXPECT_TRUE(service.RequestsTo(kDrawListPath).empty());
}

TEST_F(RemarkTest, ASavedRemarkRefreshesOnlyTheListTheDrawingCameFrom) {
    // Kinds 0 to 3 each reload the list of the same state, so kind 2 asks for "usestatus" 2 and no
    // other. Kind 4 reloads the car data instead of a list, and 7 stands for a kind that belongs
    // to neither and reloads nothing.
    struct Case {
        int kind;
        std::set<std::string> states;
        bool catalogue;
    } cases[] = {
        {0, {"0"}, false}, {1, {"1"}, false}, {2, {"2"}, false}, {3, {"3"}, false}, {4, {}, true}, {7, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Done for each case, so the caches are filled and the requests of the case before are
        // gone.
        LoadLibraryLists();
        driver.OnModal(kRemarkDialog, [&](CUITestDriver& d, CWindowWnd*) {
            d.PumpUntilIdle();
            Enter(d, L"DesignDataMark3Edits", L"DesignDataMarkTitle", L"新备注");
            d.Click(L"DesignDataMark_OkBtn");
        });
        EXPECT_EQ(ShowDataMarkDialog(window->GetHWND(), c.kind, Remarked("u1000")), 1u);
        // ListStates waits for the pool before it looks, so the count of car data requests below
        // it is complete as well. Keep the two checks in this order.
        EXPECT_EQ(ListStates(), c.states);
        EXPECT_EQ(service.RequestsTo(kCarDataPath).size(), c.catalogue ? 1u : 0u);
    }
    EXPECT_TRUE(driver.MessageBoxes().empty());
}
