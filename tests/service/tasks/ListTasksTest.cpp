// The list pages' paging tasks on the pool against the test service: the code each member
// posts, the text it stores before, the list filled on the window's thread, the refusals of
// the caches, the saved-files reload and the design find's hold on the drawing-list lock.
#include "service/tasks/ListTasks.h"

#include "foundation/language/LanguagePack.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UITestDriver.h"
#include "service/LoginRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/ListPage.h"
#include "service/tasks/TaskFrame.h"
#include "tests/service/tasks/RecordingTaskWindow.h"
#include "tests/service/tasks/TaskRunFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Runs the paging tasks of the list pages on a pool thread and checks what comes back on the
// window's thread. The recording pages answer the tasks' questions (find text, use status, cache)
// and send their texts and messages to one shared main window, keeping a Fill for each call of
// FillList. The fixture loads the service with 45 records per collection. A test then puts a cache
// on a known page by calling it directly, queues a task through Run, and compares the messages
// that arrived, the slot text recorded with them and the fills. The global caches are shared
// between tests, so each test sets the position it needs first.
struct Fill {
    int total = 0;
    int pageCount = 0;
    int curPage = 0;
    std::size_t rows = 0;
    std::thread::id thread;
};

// The page's text slot goes to the main window's too, so that each handled message shows
// the text as it was when the message arrived.
template <class Base, class Record> class RecordingListPage : public Base {
public:
    explicit RecordingListPage(RecordingTaskWindow& main) : main(main) {}

    // The pages open no window of their own: their messages arrive at the main window, which
    // records them in handled.
    HWND GetTaskMessageWindow() const override { return main.GetHWND(); }
    void SetTaskText(const std::wstring& text) override {
        main.SetTaskText(text);
        operationMessage = text;
    }
    std::wstring GetFindText() const override { return findText; }
    void FillList(int total, int pageCount, int curPage, const std::vector<Record>& rows) override {
        // The hook runs before the fill is recorded, so a test can look at the service or delay
        // the window's thread while the task's list is still being filled.
        if (onFill) {
            onFill();
        }
        // Only the number of rows is kept, which is enough to tell a full page from the last one.
        // The thread is that of the caller, so a fill made straight from the pool would show here.
        fills.push_back({total, pageCount, curPage, rows.size(), std::this_thread::get_id()});
    }

    std::wstring findText;
    std::wstring operationMessage = L"untouched";
    std::vector<Fill> fills;
    std::function<void()> onFill;

private:
    // Held by reference, so the window must outlive the page.
    RecordingTaskWindow& main;
};

class RecordingDrawingPage : public RecordingListPage<DrawingListPage, CProjectData> {
public:
    using RecordingListPage::RecordingListPage;
    int GetUseStatus() const override { return useStatus; }
    // With -1 a find brings all 45 records; with 2 it brings only the 22 records of that status.
    int useStatus = -1;
};

class RecordingProjCuttingLogsPage : public RecordingListPage<ProjCuttingLogsPage, CutingLog> {
public:
    using RecordingListPage::RecordingListPage;
    // The cache belongs to the page and not to the global data, so a customer's list can move
    // without moving the user's own.
    ProjCutingLogCaChe& GetCustomerCache() override { return cache; }
    ProjCutingLogCaChe cache;
};

class RecordingProjSavedFilesPage : public RecordingListPage<ProjSavedFilesPage, UserDraw> {
public:
    using RecordingListPage::RecordingListPage;
    ProjUserDrawCaChe& GetCustomerCache() override { return cache; }
    ProjUserDrawCaChe cache;
};

// Derives from the page directly, because this page fills itself and offers no rows to record. Its
// rows in the member table therefore have no fills to compare.
class RecordingSavedFilesPage : public SavedFilesPage {
public:
    explicit RecordingSavedFilesPage(RecordingTaskWindow& main) : main(main) {}
    HWND GetTaskMessageWindow() const override { return main.GetHWND(); }
    void SetTaskText(const std::wstring& text) override { main.SetTaskText(text); }
    std::wstring GetFindText() const override { return L""; }
    std::optional<bool> IsFavouritesSelected() const override { return favourites; }
    // False selects the saved files and true the favourites. Without a value no list is selected,
    // and a task then posts nothing.
    std::optional<bool> favourites = false;

private:
    RecordingTaskWindow& main;
};

using Message = std::pair<TaskResult, TaskPage>;

// At 20 rows a page the last page holds 5, so the row count alone tells it from a full one.
constexpr int kRecords = 45;  // three pages

// Gives the service path whose next answer has to fail for a page's find. The default takes in the
// saved-file kinds; a new page code with another path needs its own case, or the fault would be
// set on a request the task never makes.
const char* ListPathOf(TaskPage page) {
    switch (page) {
    case TaskPage::Customers:
        return "/api/kolt/customer/list";
    case TaskPage::CuttingLogs:
    case TaskPage::CustomerCuttingLogs:
        return "/api/kolt/cut/list";
    case TaskPage::DrawingDesign:
    case TaskPage::DrawingReview:
    case TaskPage::DrawingShare:
    case TaskPage::DrawingTest:
        return "/api/kolt/draw/list";
    default:
        return "/api/kolt/userdraw/list";
    }
}

class ListTasksTest : public TaskRunFixture {
protected:
    void SetUp() override {
        TaskRunFixture::SetUp();
        // A failed ASSERT in the base set-up only leaves that function, so the failure has to be
        // asked for here before the service is used.
        if (HasFatalFailure())
            return;
        // The five collections get the same rows. Each row carries the fields of all the record
        // types, so one loop serves them all.
        for (const char* collection : {"customers", "cutLogs", "drawings", "userDraws", "favourites"}) {
            Json::Value rows(Json::arrayValue);
            for (int i = 0; i < kRecords; ++i) {
                Json::Value row;
                row["urlid"] = "u" + std::to_string(i);
                row["cutid"] = "c" + std::to_string(i);
                row["userId"] = std::to_string(100 + i);
                row["filename"] = "rec-" + std::to_string(i);
                row["userid"] = 1;
                row["cutmanid"] = 1;
                // Even rows get status 1 and odd rows status 2: of the rows 0 to 44, 23 are in use
                // status 1 and 22 in status 2.
                row["usestatus"] = i % 2 == 0 ? "1" : "2";
                rows.append(row);
            }
            service.SetCollection(collection, rows);
        }
        AppGlobalData& global = GetAppGlobalData();
        // The account is given both to the global caches and to those of the customer pages, which
        // are made anew with each test. It is the same 1 that the rows carry as userid and
        // cutmanid.
        for (ProjCutingLogCaChe* cache :
             std::initializer_list<ProjCutingLogCaChe*>{&global.cutingLogCache, &projCuttingLogs.cache}) {
            cache->SetUserName(L"1");
        }
        for (AccountListCache<UserDraw>* cache : std::initializer_list<AccountListCache<UserDraw>*>{
                 &global.userDrawCache, &global.saveConverCache, &global.userLoveDrawCache, &projSavedFiles.cache}) {
            cache->SetUserName(L"1");
        }
        // Tests that count requests start from none, whatever the set-up has asked for.
        service.ClearRequests();
    }
    void TearDown() override {
        // The drawing cache is global and outlives the test, so it must let go of this fixture's
        // pool before the base class tears down.
        GetAppGlobalData().drawingCache.SetThreadPool(nullptr);
        TaskRunFixture::TearDown();
    }

    // Queues the task, waits until it has run and its messages have arrived.
    std::vector<Message> Run(TaskFunction task, TaskWindow& page, LPARAM value = 0) {
        return TaskRunFixture::Run(task, &page, value);
    }
    // The text as it was when the last message was handled, not what the slot holds now. At least
    // one message must have been handled, and the reference should not be kept over another Run.
    const std::wstring& LastSlotText() const { return mainWindow.handled.back().slotText; }

    // All the pages share one main window, so the tests run one task at a time and read its result
    // before the next.
    RecordingListPage<ListPage<CustomerManage>, CustomerManage> customers{mainWindow};
    RecordingListPage<ListPage<CutingLog>, CutingLog> cuttingLogs{mainWindow};
    RecordingDrawingPage design{mainWindow};
    RecordingDrawingPage review{mainWindow};
    RecordingDrawingPage share{mainWindow};
    RecordingDrawingPage test{mainWindow};
    RecordingProjCuttingLogsPage projCuttingLogs{mainWindow};
    RecordingProjSavedFilesPage projSavedFiles{mainWindow};
    RecordingListPage<ListPage<UserDraw>, UserDraw> saveConver{mainWindow};
    RecordingSavedFilesPage savedFiles{mainWindow};
};

// One table drives every task through the same steps: put the cache on page 2, mark the text slot,
// run the task, then compare message, fill and text. The finds are run a second time against a
// failing service.
TEST_F(ListTasksTest, EveryMemberPostsItsCodeAfterItsTextAndFillsOnTheWindowThread) {
    AppGlobalData& global = GetAppGlobalData();
    // Puts the page's cache on page 2 of 3.
    const auto onPage2 = [](auto& cache, int parameter) {
        // The load happens when the row's turn comes, not when the table is built. The cache is
        // captured by reference and must live as long as the table. An ASSERT in here leaves only
        // this function, not the test.
        return [&cache, parameter] {
            std::wstring errorText;
            ASSERT_TRUE(cache.LoadFirstPage(errorText, L"", parameter));
            // Page 2 of 3 is the one page from which both a step back and a step forward succeed.
            ASSERT_TRUE(cache.GoToPage(2, errorText));
        };
    };
    enum class Move { Find, GoTo, Prev, Next };
    const struct Member {
        const char* name;
        TaskFunction task;
        TaskWindow* page;
        std::vector<Fill>* fills;  // none: the page fills itself
        std::function<void()> prepare;
        Move move;
        // The code is not the same for all jumps: the customer and design pages post
        // ListPrevLoaded for one, the other pages ListLoaded.
        TaskResult success;
        TaskPage code;
    } members[] = {
        {"CustomerFind", TaskCustomerFind, &customers, &customers.fills, onPage2(global.customerCache, 0), Move::Find,
         TaskResult::ListLoaded, TaskPage::Customers},
        {"CustomerGoToPage", TaskCustomerGoToPage, &customers, &customers.fills, onPage2(global.customerCache, 0),
         Move::GoTo, TaskResult::ListPrevLoaded, TaskPage::Customers},
        {"CustomerPrevPage", TaskCustomerPrevPage, &customers, &customers.fills, onPage2(global.customerCache, 0),
         Move::Prev, TaskResult::ListPrevLoaded, TaskPage::Customers},
        {"CustomerNextPage", TaskCustomerNextPage, &customers, &customers.fills, onPage2(global.customerCache, 0),
         Move::Next, TaskResult::ListNextLoaded, TaskPage::Customers},
        {"CuttingLogFind", TaskCuttingLogFind, &cuttingLogs, &cuttingLogs.fills, onPage2(global.cutingLogCache, 0),
         Move::Find, TaskResult::ListLoaded, TaskPage::CuttingLogs},
        {"CuttingLogGoToPage", TaskCuttingLogGoToPage, &cuttingLogs, &cuttingLogs.fills,
         onPage2(global.cutingLogCache, 0), Move::GoTo, TaskResult::ListLoaded, TaskPage::CuttingLogs},
        {"CuttingLogPrevPage", TaskCuttingLogPrevPage, &cuttingLogs, &cuttingLogs.fills,
         onPage2(global.cutingLogCache, 0), Move::Prev, TaskResult::ListPrevLoaded, TaskPage::CuttingLogs},
        {"CuttingLogNextPage", TaskCuttingLogNextPage, &cuttingLogs, &cuttingLogs.fills,
         onPage2(global.cutingLogCache, 0), Move::Next, TaskResult::ListNextLoaded, TaskPage::CuttingLogs},
        {"DesignFind", TaskDesignFind, &design, &design.fills, onPage2(global.drawingCache, -1), Move::Find,
         TaskResult::ListLoaded, TaskPage::DrawingDesign},
        {"DesignGoToPage", TaskDesignGoToPage, &design, &design.fills, onPage2(global.drawingCache, -1), Move::GoTo,
         TaskResult::ListPrevLoaded, TaskPage::DrawingDesign},
        {"DesignPrevPage", TaskDesignPrevPage, &design, &design.fills, onPage2(global.drawingCache, -1), Move::Prev,
         TaskResult::ListPrevLoaded, TaskPage::DrawingDesign},
        {"DesignNextPage", TaskDesignNextPage, &design, &design.fills, onPage2(global.drawingCache, -1), Move::Next,
         TaskResult::ListNextLoaded, TaskPage::DrawingDesign},
        {"ReviewFind", TaskReviewFind, &review, &review.fills, onPage2(global.reviewCache, -1), Move::Find,
         TaskResult::ListLoaded, TaskPage::DrawingReview},
        {"ReviewGoToPage", TaskReviewGoToPage, &review, &review.fills, onPage2(global.reviewCache, -1), Move::GoTo,
         TaskResult::ListLoaded, TaskPage::DrawingReview},
        {"ReviewPrevPage", TaskReviewPrevPage, &review, &review.fills, onPage2(global.reviewCache, -1), Move::Prev,
         TaskResult::ListPrevLoaded, TaskPage::DrawingReview},
        {"ReviewNextPage", TaskReviewNextPage, &review, &review.fills, onPage2(global.reviewCache, -1), Move::Next,
         TaskResult::ListNextLoaded, TaskPage::DrawingReview},
        {"ShareFind", TaskShareFind, &share, &share.fills, onPage2(global.shareCache, -1), Move::Find,
         TaskResult::ListLoaded, TaskPage::DrawingShare},
        {"ShareGoToPage", TaskShareGoToPage, &share, &share.fills, onPage2(global.shareCache, -1), Move::GoTo,
         TaskResult::ListLoaded, TaskPage::DrawingShare},
        {"SharePrevPage", TaskSharePrevPage, &share, &share.fills, onPage2(global.shareCache, -1), Move::Prev,
         TaskResult::ListPrevLoaded, TaskPage::DrawingShare},
        {"ShareNextPage", TaskShareNextPage, &share, &share.fills, onPage2(global.shareCache, -1), Move::Next,
         TaskResult::ListNextLoaded, TaskPage::DrawingShare},
        {"TestFind", TaskTestFind, &test, &test.fills, onPage2(global.testCache, -1), Move::Find,
         TaskResult::ListLoaded, TaskPage::DrawingTest},
        {"TestGoToPage", TaskTestGoToPage, &test, &test.fills, onPage2(global.testCache, -1), Move::GoTo,
         TaskResult::ListLoaded, TaskPage::DrawingTest},
        {"TestPrevPage", TaskTestPrevPage, &test, &test.fills, onPage2(global.testCache, -1), Move::Prev,
         TaskResult::ListPrevLoaded, TaskPage::DrawingTest},
        {"TestNextPage", TaskTestNextPage, &test, &test.fills, onPage2(global.testCache, -1), Move::Next,
         TaskResult::ListNextLoaded, TaskPage::DrawingTest},
        {"ProjCuttingLogFind", TaskProjCuttingLogFind, &projCuttingLogs, &projCuttingLogs.fills,
         onPage2(projCuttingLogs.cache, 0), Move::Find, TaskResult::ListLoaded, TaskPage::CustomerCuttingLogs},
        {"ProjCuttingLogPrevPage", TaskProjCuttingLogPrevPage, &projCuttingLogs, &projCuttingLogs.fills,
         onPage2(projCuttingLogs.cache, 0), Move::Prev, TaskResult::ListPrevLoaded, TaskPage::CustomerCuttingLogs},
        {"ProjCuttingLogNextPage", TaskProjCuttingLogNextPage, &projCuttingLogs, &projCuttingLogs.fills,
         onPage2(projCuttingLogs.cache, 0), Move::Next, TaskResult::ListNextLoaded, TaskPage::CustomerCuttingLogs},
        {"ProjSavedFileFind", TaskProjSavedFileFind, &projSavedFiles, &projSavedFiles.fills,
         onPage2(projSavedFiles.cache, 0), Move::Find, TaskResult::ListLoaded, TaskPage::CustomerSavedFiles},
        {"ProjSavedFilePrevPage", TaskProjSavedFilePrevPage, &projSavedFiles, &projSavedFiles.fills,
         onPage2(projSavedFiles.cache, 0), Move::Prev, TaskResult::ListPrevLoaded, TaskPage::CustomerSavedFiles},
        {"ProjSavedFileNextPage", TaskProjSavedFileNextPage, &projSavedFiles, &projSavedFiles.fills,
         onPage2(projSavedFiles.cache, 0), Move::Next, TaskResult::ListNextLoaded, TaskPage::CustomerSavedFiles},
        {"SaveConverFind", TaskSaveConverFind, &saveConver, &saveConver.fills, onPage2(global.saveConverCache, 0),
         Move::Find, TaskResult::ListLoaded, TaskPage::SaveConver},
        {"SaveConverGoToPage", TaskSaveConverGoToPage, &saveConver, &saveConver.fills,
         onPage2(global.saveConverCache, 0), Move::GoTo, TaskResult::ListLoaded, TaskPage::SaveConver},
        {"SaveConverPrevPage", TaskSaveConverPrevPage, &saveConver, &saveConver.fills,
         onPage2(global.saveConverCache, 0), Move::Prev, TaskResult::ListPrevLoaded, TaskPage::SaveConver},
        {"SaveConverNextPage", TaskSaveConverNextPage, &saveConver, &saveConver.fills,
         onPage2(global.saveConverCache, 0), Move::Next, TaskResult::ListNextLoaded, TaskPage::SaveConver},
        {"SavedFileFind", TaskSavedFileFind, &savedFiles, nullptr, onPage2(global.userDrawCache, 0), Move::Find,
         TaskResult::ListLoaded, TaskPage::SavedFiles},
        {"SavedFileGoToPage", TaskSavedFileGoToPage, &savedFiles, nullptr, onPage2(global.userDrawCache, 0), Move::GoTo,
         TaskResult::ListLoaded, TaskPage::SavedFiles},
        {"SavedFilePrevPage", TaskSavedFilePrevPage, &savedFiles, nullptr, onPage2(global.userDrawCache, 0), Move::Prev,
         TaskResult::ListPrevLoaded, TaskPage::SavedFiles},
        {"SavedFileNextPage", TaskSavedFileNextPage, &savedFiles, nullptr, onPage2(global.userDrawCache, 0), Move::Next,
         TaskResult::ListNextLoaded, TaskPage::SavedFiles},
    };
    // Eight pages with four moves each make 32, and the two customer pages without a jump add
    // three each: 38. A row lost from the table would otherwise go unnoticed.
    ASSERT_EQ(std::size(members), 38u);
    // The test's own thread opens the windows and pumps their messages, so it is the one the fills
    // must run on.
    const std::thread::id uiThread = std::this_thread::get_id();
    for (const Member& member : members) {
        SCOPED_TRACE(member.name);
        // Needed for every row, since the row before has moved or reloaded the cache they share.
        member.prepare();
        // A marker that tells a task which stores an empty text from one that leaves the slot
        // alone.
        mainWindow.SetTaskText(L"before");
        const std::size_t fillsBefore = member.fills ? member.fills->size() : 0;
        // Only a jump reads a page number from the value; it goes to page 3, away from the page 2
        // it starts on.
        const LPARAM value = member.move == Move::GoTo ? 3 : 0;
        ASSERT_EQ(Run(member.task, *member.page, value), (std::vector<Message>{{member.success, member.code}}));
        // A find goes back to page 1 and a step back goes from 2 to 1; a step forward and the jump
        // both end on 3.
        const int shown = member.move == Move::Find || member.move == Move::Prev ? 1 : 3;
        if (member.fills) {
            ASSERT_EQ(member.fills->size(), fillsBefore + 1);
            const Fill& fill = member.fills->back();
            EXPECT_EQ(fill.thread, uiThread);
            EXPECT_EQ(fill.curPage, shown);
            EXPECT_EQ(fill.pageCount, 3);
            EXPECT_EQ(fill.total, kRecords);
            // Page 3 holds what two full pages leave: 45 - 2 * 20 = 5.
            EXPECT_EQ(fill.rows, shown == 3 ? 5u : 20u);
        }
        // Four outcomes, tried in order. The cutting-log find stores a success text. Steps either
        // way clear the slot. Jumps clear it on the customer, design and saved-files pages. All
        // the rest leave the marker: DesignGoToPage posts ListPrevLoaded and expects an empty
        // text, while ReviewGoToPage posts ListLoaded and expects "before". The name is made a
        // std::string because comparing two char pointers would compare addresses.
        const std::wstring expectedText =
            std::string(member.name) == "CuttingLogFind"             ? GetLanguageText(L"MainWndDesignFindSuccess")
            : member.move == Move::Prev || member.move == Move::Next ? L""
            : member.move == Move::GoTo && (member.success == TaskResult::ListPrevLoaded || !member.fills) ? L""
                                                                                                           : L"before";
        // The text was recorded when the message arrived, so a task that posted first and stored
        // its text afterwards could fail here.
        EXPECT_EQ(LastSlotText(), expectedText);

        // A failing service: its text is in the slot when 303 arrives; nothing is filled.
        if (member.move == Move::Find) {
            // Set only after the successful run, so that the fault meets the second find and not
            // the first or the loads in prepare.
            service.FailNext(ListPathOf(member.code), AnswerFault::ServerError);
            // Counted again, because the successful run has just added a fill.
            const std::size_t fills = member.fills ? member.fills->size() : 0;
            ASSERT_EQ(Run(member.task, *member.page), (std::vector<Message>{{TaskResult::ListFailed, member.code}}));
            EXPECT_FALSE(LastSlotText().empty());
            // The slot is not marked again before this run. Where the successful find left
            // "before" standing, only a text stored by the failing find can have replaced it.
            EXPECT_NE(LastSlotText(), L"before");
            EXPECT_EQ(member.fills ? member.fills->size() : 0, fills);
        }
    }
}

// A move the cache refuses must post ListFailed with the cache's own text and never reach
// FillList, so the page goes on showing the list it had.
TEST_F(ListTasksTest, RefusedMovesAndJumpsStoreTheCachesTextAndKeepTheList) {
    AppGlobalData& global = GetAppGlobalData();
    std::wstring errorText;
    ASSERT_TRUE(global.cutingLogCache.LoadFirstPage(errorText, L"", 0));
    // On the last of the three pages there is no next one, so the step forward is refused.
    ASSERT_TRUE(global.cutingLogCache.GoToPage(3, errorText));
    EXPECT_EQ(Run(TaskCuttingLogNextPage, cuttingLogs),
              (std::vector<Message>{{TaskResult::ListFailed, TaskPage::CuttingLogs}}));
    EXPECT_EQ(LastSlotText(), GetLanguageText(L"MainWndDesignTheLastPage"));
    EXPECT_TRUE(cuttingLogs.fills.empty());

    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < 100; ++i) {  // five pages
        Json::Value row;
        row["userId"] = std::to_string(i);
        rows.append(row);
    }
    // The larger collection is set before the first page is loaded, so the cache counts its five
    // pages and not the three of the set-up.
    service.SetCollection("customers", rows);
    ASSERT_TRUE(global.customerCache.LoadFirstPage(errorText, L"", 0));
    // One jump past the end and one before the start of the valid pages 1 to 5. Zero is refused
    // here, whereas the saved-files page takes it as a reload.
    for (const LPARAM jump : {7, 0}) {
        SCOPED_TRACE(jump);
        EXPECT_EQ(Run(TaskCustomerGoToPage, customers, jump),
                  (std::vector<Message>{{TaskResult::ListFailed, TaskPage::Customers}}));
        EXPECT_EQ(LastSlotText(), GetLanguageText(L"MainWndDesignEnterCorrectPageNumber"));
    }
    EXPECT_TRUE(customers.fills.empty());
}

// For the saved files a jump to 0 means asking the service again for the page already shown, so
// the position has to survive it. The second half checks that the option chosen on the page
// decides which cache a task moves.
TEST_F(ListTasksTest, SavedFilesJumpToZeroReloadsTheActiveList) {
    AppGlobalData& global = GetAppGlobalData();
    std::wstring errorText;
    ASSERT_TRUE(global.userDrawCache.LoadFirstPage(errorText, L"", 0));
    ASSERT_TRUE(global.userDrawCache.GoToPage(2, errorText));
    // The loads above used the same path; without this the check for the reload's request would
    // pass on theirs.
    service.ClearRequests();
    mainWindow.SetTaskText(L"before");
    EXPECT_EQ(Run(TaskSavedFileGoToPage, savedFiles, 0),
              (std::vector<Message>{{TaskResult::ListLoaded, TaskPage::SavedFiles}}));
    EXPECT_EQ(LastSlotText(), L"");
    // A request must have gone out: showing the cached page again would not be a reload.
    EXPECT_FALSE(service.RequestsTo("/api/kolt/userdraw/list").empty());
    int page = 0;
    std::vector<UserDraw> records;
    global.userDrawCache.GetCurPageData(page, records);
    // Still page 2; a reload that went through a find would have ended on page 1.
    EXPECT_EQ(page, 2);

    savedFiles.favourites = true;
    // The favourites start on page 1, so the step forward has a page to go to, and the message
    // then names Favourites and not SavedFiles.
    ASSERT_TRUE(global.userLoveDrawCache.LoadFirstPage(errorText, L"", 0));
    EXPECT_EQ(Run(TaskSavedFileNextPage, savedFiles),
              (std::vector<Message>{{TaskResult::ListNextLoaded, TaskPage::Favourites}}));
    savedFiles.favourites.reset();  // no option button: nothing at all
    EXPECT_TRUE(Run(TaskSavedFileFind, savedFiles).empty());
}

// The find and the prefetch of the following page both need the drawing list. The test slows the
// fill down and checks that no second request slips in meanwhile, then that the prefetch does
// come, with the same filter.
TEST_F(ListTasksTest, DesignFindSendsItsFilterAndHoldsThePrefetchUntilItPosted) {
    AppGlobalData& global = GetAppGlobalData();
    // Only this test gives the drawing cache a pool to prefetch on; TearDown takes it away again.
    global.drawingCache.SetThreadPool(pool.get());
    design.useStatus = 2;
    design.findText = L"rec-";
    std::size_t requestsDuringFill = 0;
    // Runs on the window's thread, which is also the thread of the test body, so the counter it
    // sets needs no lock.
    design.onFill = [&] {
        // Only the window's thread sleeps; the pool stays free to run a prefetch, which would make
        // the count below 2 if the find let it through too soon.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));  // room for an early prefetch
        requestsDuringFill = service.RequestsTo("/api/kolt/draw/list").size();
    };
    EXPECT_EQ(Run(TaskDesignFind, design), (std::vector<Message>{{TaskResult::ListLoaded, TaskPage::DrawingDesign}}));
    EXPECT_EQ(requestsDuringFill, 1u);
    ASSERT_EQ(design.fills.size(), 1u);
    // The rows 1, 3 and so on to 43 have status 2, which makes 22. The find text is part of every
    // file name, so the status alone does the narrowing.
    EXPECT_EQ(design.fills[0].total, 22);  // the odd records
    // The prefetch runs in its own time on the pool, so the second request is waited for and not
    // expected at once.
    EXPECT_TRUE(driver.PumpUntil([&] { return service.RequestsTo("/api/kolt/draw/list").size() >= 2; }));
    for (const RecordedRequest& request : service.RequestsTo("/api/kolt/draw/list")) {
        EXPECT_EQ(request.Param("usestatus"), "2");
        EXPECT_EQ(request.Param("searchValue"), "rec-");
    }
    // The 22 records make two pages of 20 and 2, so there is a second page to fetch ahead.
    EXPECT_EQ(service.RequestsTo("/api/kolt/draw/list")[1].Param("pageNum"), "2");
}

// The user's own lists are put on different pages, then the customer pages run over their own
// caches. A task that took the global cache by mistake would move one of those positions.
TEST_F(ListTasksTest, CustomerPagesLeaveTheUserCentresCachesAlone) {
    AppGlobalData& global = GetAppGlobalData();
    std::wstring errorText;
    ASSERT_TRUE(global.cutingLogCache.LoadFirstPage(errorText, L"", 0));
    // Any page but 1 will do, since a find on the wrong cache would set it back to 1.
    ASSERT_TRUE(global.cutingLogCache.GoToPage(2, errorText));
    ASSERT_TRUE(global.userDrawCache.LoadFirstPage(errorText, L"", 0));
    ASSERT_TRUE(global.userDrawCache.GoToPage(3, errorText));
    // The messages are not looked at here, as the member table already checks them; only where the
    // caches end up matters.
    Run(TaskProjCuttingLogFind, projCuttingLogs);
    Run(TaskProjSavedFileFind, projSavedFiles);
    Run(TaskProjSavedFileNextPage, projSavedFiles);
    int page = 0;
    std::vector<CutingLog> logs;
    global.cutingLogCache.GetCurPageData(page, logs);
    EXPECT_EQ(page, 2);
    std::vector<UserDraw> draws;
    global.userDrawCache.GetCurPageData(page, draws);
    EXPECT_EQ(page, 3);
    int projPage = 0;
    projSavedFiles.cache.GetCurPageData(projPage, draws);
    // The find loaded page 1 into the page's own cache and the step forward took it to 2, so the
    // tasks did run and moved the right one.
    EXPECT_EQ(projPage, 2);
}

}  // namespace
