// The car-film page's tasks on the pool against the test service: the messages they post to
// the main window, the page state they leave, the use records they make and the tabs they
// open.
#include "service/tasks/CarFilmTasks.h"

#include "foundation/formats/ParseJson.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UITestDriver.h"
#include "service/LoginRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/TaskFrame.h"
#include "tests/service/cache/CarFilmLibrary.h"
#include "tests/service/tasks/RecordingCarFilmPage.h"
#include "tests/service/tasks/RecordingTaskWindow.h"
#include "tests/service/tasks/TaskRunFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

constexpr const char* kRecordAdd = "/api/kolt/record/add";
constexpr const char* kUrlGetInfo = "/api/kolt/url/getInfo";

using Message = std::pair<TaskResult, TaskPage>;

// The fixture pairs the base class's window, pool and test service with a page that records what a
// task does to it. Tests set the page's inputs, call Run, then compare the messages it returns
// with the state left on the page.
class CarFilmTasksTest : public TaskRunFixture {
protected:
    void SetUp() override {
        TaskRunFixture::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it has to be
        // checked here; going on would use a window and pool that may not exist.
        if (HasFatalFailure())
            return;
        page = std::make_unique<RecordingCarFilmPage>(hwnd);
        // The cache belongs to the global application data and outlives the test, so it borrows
        // the fixture's pool by raw pointer until TearDown takes it back.
        Cache().SetThreadPool(pool.get());
        // Forgets the requests made while setting up, so the request counts in a test start from
        // zero.
        service.ClearRequests();
    }
    void TearDown() override {
        // This comes before the base tear-down, so the global cache does not keep a pointer to a
        // pool that belongs to this fixture.
        Cache().SetThreadPool(nullptr);
        TaskRunFixture::TearDown();
    }

    static DataCarFilmCaChe& Cache() { return GetAppGlobalData().dataCarFilmCache; }

    // Queues the task for the page, waits until it has run and its message (if any) has
    // arrived, and gives the messages it brought.
    std::vector<Message> Run(TaskFunction task, LPARAM value = 0) {
        // The conversion to the interface is made here, where the full type is known, because the
        // address of a base part can differ from that of the whole object.
        return TaskRunFixture::Run(task, static_cast<CarFilmPage*>(page.get()), value);
    }

    std::vector<std::string> UseRecorded() const {
        std::vector<std::string> ids;
        // The ids come out in the order the requests were made, which lets a test see how far a
        // stopped run got. A body with another type than 0 fails the test but does not cut the
        // list short.
        for (const RecordedRequest& request : service.RequestsTo(kRecordAdd)) {
            Json::Value body;
            ParseJson(request.body, body);
            ids.push_back(body["drawurlid"].asString());
            EXPECT_EQ(body["type"].asInt(), 0);
        }
        return ids;
    }
    std::vector<std::string> Opened() const {
        std::vector<std::string> ids;
        for (const RecordingTabGroup::Opened& opened : page->tabGroup.opened) {
            ids.push_back(opened.urlid);
        }
        return ids;
    }

    // Library drawings u0 .. u3 with their publication states, shown on the page.
    void ShowDrawings(const std::vector<int>& states) {
        // Each state goes into the service's row alone, while the page's record gets the id, link,
        // name and scope. With {6, 3, 6} the service holds u0 and u2 in state 6 and u1 in state 3,
        // and nothing in recordMap shows the difference.
        Json::Value rows(Json::arrayValue);
        for (std::size_t i = 0; i < states.size(); ++i) {
            const Json::Value row = CarFilmDrawingRow(static_cast<int>(i), states[i]);
            rows.append(row);
            CProjectData record;
            record.urlid = row["urlid"].asString();
            record.url = row["url"].asString();
            record.fileName = Utf8ToUnicode(row["filename"].asString());
            // Scope "0" is the unprotected default; tests of protected drawings change it to "1"
            // and set isAuth afterwards.
            record.scope = L"0";
            // The key is the wide form of the id, matching the wide strings in chosenIds, while
            // the record itself keeps the narrow form.
            page->recordMap[Utf8ToUnicode(record.urlid)] = record;
        }
        service.SetCollection("drawings", rows);
        service.ClearRequests();
    }
    void Choose(const std::vector<std::wstring>& ids) { page->chosenIds = ids; }

    std::unique_ptr<RecordingCarFilmPage> page;
};

const Message kListed{TaskResult::ListLoaded, TaskPage::CarFilm};
const Message kListFailed{TaskResult::ListFailed, TaskPage::CarFilm};

TEST_F(CarFilmTasksTest, PagingTasksShowTheCachesPagesAndPostItsTexts) {
    SeedCarFilmLibrary(service, 45);
    // The cache gets the catalogue directly. At 20 records a page, 45 records make pages of 20, 20
    // and 5.
    Cache().SetDataList(CarFilmCatalogue(45));

    EXPECT_EQ(Run(TaskCarFilmFind), std::vector<Message>{kListed});
    EXPECT_EQ(page->shownPage, 1);
    EXPECT_EQ(page->shownRecords.size(), 20u);
    EXPECT_EQ(page->operationMessage, L"");

    EXPECT_EQ(Run(TaskCarFilmGoToPage, 3), std::vector<Message>{kListed});
    EXPECT_EQ(page->shownPage, 3);
    // Two full pages hold u0 to u39, so page 3 starts at u40 and has 45 - 40 = 5 records. The size
    // is asserted first because the next lines index the list.
    ASSERT_EQ(page->shownRecords.size(), 5u);
    EXPECT_EQ(page->shownRecords[0].urlid, "u40");
    EXPECT_EQ(page->shownRecords[0].url, "file-40");  // completed

    EXPECT_EQ(Run(TaskCarFilmPrevPage), (std::vector<Message>{{TaskResult::ListPrevLoaded, TaskPage::CarFilm}}));
    EXPECT_EQ(page->shownPage, 2);
    EXPECT_EQ(Run(TaskCarFilmNextPage), (std::vector<Message>{{TaskResult::ListNextLoaded, TaskPage::CarFilm}}));
    EXPECT_EQ(page->shownPage, 3);

    // Failures post 303 with the cache's text in the operation message.
    const struct {
        TaskFunction task;
        LPARAM value;
        const wchar_t* text;
    } failures[] = {
        {TaskCarFilmNextPage, 0, L"MainWndDesignTheLastPage"},
        {TaskCarFilmGoToPage, 4, L"MainWndDesignEnterCorrectPageNumber"},
        {TaskCarFilmGoToPage, 0, L"MainWndDesignEnterCorrectPageNumber"},
    };
    // The cases start on page 3 of 3: the next page does not exist, 4 is one past the end and 0 is
    // one below the start. A refusal must not move the page, so the page is still 3 after the
    // loop.
    for (const auto& failure : failures) {
        EXPECT_EQ(Run(failure.task, failure.value), std::vector<Message>{kListFailed}) << failure.text;
        EXPECT_EQ(page->operationMessage, Text(failure.text));
    }
    EXPECT_EQ(page->shownPage, 3);
    // Asserted, because the refusal of the previous page below depends on page 1 being the current
    // one.
    ASSERT_EQ(Run(TaskCarFilmGoToPage, 1), std::vector<Message>{kListed});
    EXPECT_EQ(Run(TaskCarFilmPrevPage), std::vector<Message>{kListFailed});
    EXPECT_EQ(page->operationMessage, Text(L"MainWndDesignTheFirstPage"));

    // A list without records has no first page: 303 with an empty text.
    Cache().SetDataList({});
    EXPECT_EQ(Run(TaskCarFilmFind), std::vector<Message>{kListFailed});
    EXPECT_EQ(page->operationMessage, L"");
}

TEST_F(CarFilmTasksTest, LoadingTheChosenRecordsPostsItsResultOnly) {
    page->chosenRecords = CarFilmCatalogue(2);
    EXPECT_EQ(Run(TaskCarFilmLoadList), (std::vector<Message>{{TaskResult::JobDone, TaskPage::LoadCarFilmList}}));
    page->convertSucceeds = false;
    EXPECT_EQ(Run(TaskCarFilmLoadList), (std::vector<Message>{{TaskResult::JobFailed, TaskPage::LoadCarFilmList}}));
    // Both runs append to the same list, so the failing conversion is seen to have received the
    // two chosen records as well.
    EXPECT_EQ(page->converted, (std::vector<std::pair<std::size_t, bool>>{{2, true}, {2, true}}));
    EXPECT_EQ(page->operationMessage, L"untouched");  // the conversion's text is dropped
}

TEST_F(CarFilmTasksTest, AnUnpublishedDrawingStopsTheOpeningAfterEveryUseIsRecorded) {
    ShowDrawings({6, 3, 6});
    Choose({L"u0", L"u1", L"u2"});
    // One unpublished drawing among three holds back the published ones too: u0 stands before it
    // in the choice and still gets no tab.
    EXPECT_EQ(Run(TaskCarFilmOpenDrawing),
              (std::vector<Message>{{TaskResult::SomeUnpublished, TaskPage::OpenCarFilmDrawing}}));
    EXPECT_EQ(UseRecorded(), (std::vector<std::string>{"u0", "u1", "u2"}));
    EXPECT_TRUE(Opened().empty());

    service.ClearRequests();
    // With u1 alone, no chosen drawing is published, so the result changes from SomeUnpublished to
    // NonePublished.
    Choose({L"u1"});
    EXPECT_EQ(Run(TaskCarFilmOpenDrawing),
              (std::vector<Message>{{TaskResult::NonePublished, TaskPage::OpenCarFilmDrawing}}));
    EXPECT_TRUE(Opened().empty());
}

TEST_F(CarFilmTasksTest, ARefusedUseRecordStopsWithItsText) {
    ShowDrawings({6, 6});
    Choose({L"u0", L"u1"});
    // The HTTP status is 200 and the refusal is in the body's code, so the task has to read the
    // JSON to notice it.
    service.AnswerNext(kRecordAdd, 200, "application/json", R"({"code":400,"msg":"使用次数已用完"})");
    EXPECT_EQ(Run(TaskCarFilmOpenDrawing),
              (std::vector<Message>{{TaskResult::UseRecordFailed, TaskPage::OpenCarFilmDrawing}}));
    EXPECT_EQ(page->operationMessage, L"使用次数已用完");
    // The run ends at u0: no use record is sent for u1, and the drawings' url information is not
    // asked for.
    EXPECT_EQ(service.RequestsTo(kRecordAdd).size(), 1u);
    EXPECT_TRUE(service.RequestsTo(kUrlGetInfo).empty());
    EXPECT_TRUE(Opened().empty());
}

TEST_F(CarFilmTasksTest, AProtectedDrawingNotGrantedIsRefusedAtItsPosition) {
    ShowDrawings({6, 6, 6});
    page->recordMap[L"u1"].scope = L"1";
    page->recordMap[L"u1"].isAuth = 0;
    page->recordMap[L"u2"].scope = L"1";
    page->recordMap[L"u2"].isAuth = 1;  // granted: would open
    Choose({L"u0", L"u1", L"u2"});
    EXPECT_EQ(Run(TaskCarFilmOpenDrawing),
              (std::vector<Message>{{TaskResult::DrawingProtected, TaskPage::OpenCarFilmDrawing}}));
    // The drawings are handled in the order chosen. The use of u1 is recorded before its
    // protection is found, and u2 is not reached although it is granted.
    EXPECT_EQ(UseRecorded(), (std::vector<std::string>{"u0", "u1"}));
    // The position counts from zero within the chosen ids, so the second drawing gives 1.
    EXPECT_EQ(page->refusedIndex, 1);
    EXPECT_TRUE(Opened().empty());
}

TEST_F(CarFilmTasksTest, PublishedDrawingsOpenOneTabEach) {
    ShowDrawings({6, 6, 6});
    // A protected drawing that is granted opens like the unprotected ones around it.
    page->recordMap[L"u1"].scope = L"1";
    page->recordMap[L"u1"].isAuth = 1;
    Choose({L"u0", L"u1", L"u2"});
    EXPECT_EQ(Run(TaskCarFilmOpenDrawing), (std::vector<Message>{{TaskResult::JobDone, TaskPage::OpenCarFilmDrawing}}));
    EXPECT_EQ(Opened(), (std::vector<std::string>{"u0", "u1", "u2"}));
    ASSERT_EQ(page->tabGroup.opened.size(), 3u);
    EXPECT_EQ(page->tabGroup.opened[1].link, "file-1");
    EXPECT_EQ(page->tabGroup.opened[1].fileName, L"drawing-1");
    // Opening leaves the choice as it was, which the second run below relies on.
    EXPECT_EQ(page->chosenIds, (std::vector<std::wstring>{L"u0", L"u1", L"u2"}));

    // Every tab answers 0: nothing opened.
    page->tabGroup.opened.clear();
    // The tab group still notes each call when it answers 0, so three entries with JobFailed mean
    // that the task tried all three drawings and did not stop at the first failure.
    page->tabGroup.answer = 0;
    EXPECT_EQ(Run(TaskCarFilmOpenDrawing),
              (std::vector<Message>{{TaskResult::JobFailed, TaskPage::OpenCarFilmDrawing}}));
    EXPECT_EQ(Opened().size(), 3u);
}

}  // namespace
