// The cutting-log, saved-file and design-platform open tasks on the pool against the test
// service: the requests they send, what they open and the codes they post.
#include "service/tasks/SavedDrawingOpenTasks.h"

#include "foundation/formats/ParseJson.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UITestDriver.h"
#include "service/LoginRequests.h"
#include "service/tasks/TaskFrame.h"
#include "tests/service/tasks/RecordingOpenPages.h"
#include "tests/service/tasks/RecordingTaskWindow.h"
#include "tests/service/tasks/TaskRunFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Each test seeds a recording page and the service with matching ids, passes the page to Run, and
// compares the posted messages with one expected pair. Failures come from a difference between the
// two sides, such as a log the page shows but the service lacks, or from a state set on a row or
// drawing. The two Show helpers clear the request log last, so later counts cover the task alone.
// A second run on the same page needs its own ClearRequests.
constexpr const char* kOpenRecordAdd = "/api/kolt/record/add";

using Message = std::pair<TaskResult, TaskPage>;

// A list of exactly one message, so a comparison also fails when a task posts twice or not at all.
std::vector<Message> OneOpenPage(TaskResult result, TaskPage page) {
    return {Message{result, page}};
}

class OpenTasksTest : public TaskRunFixture {
protected:
    // Cut logs c1 .. c3, the service knowing all but `missing`.
    void ShowCutLogs(RecordingCutLogPage& page, const std::string& missing) {
        Json::Value rows(Json::arrayValue);
        for (const std::string id : {"c1", "c2", "c3"}) {
            if (id != missing) {
                Json::Value row;
                row["cutid"] = id;
                row["cuturl"] = "link-" + id;
                row["cutUrlId"] = "url-" + id;
                row["filename"] = "cut " + id;
                rows.append(row);
            }
            // The page gets every log, the missing one included: the task meets an id that is
            // selected but has no row in the service.
            CutingLog log;
            log.cutId = Utf8ToUnicode(id);
            page.logs[log.cutId] = log;
            // Appends to the selection, and its order is the order of opening; a page is therefore
            // filled once.
            page.selected.push_back(log.cutId);
        }
        service.SetCollection("cutLogs", rows);
        service.ClearRequests();
    }

    // Saved drawings s1 .. s3: own drawings in "userDraws", favourites as library drawings
    // with their usestatus (6 published).
    void ShowSavedFiles(RecordingSavedFilePage& page, const std::vector<int>& states) {
        Json::Value own(Json::arrayValue);
        Json::Value library(Json::arrayValue);
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::string id = "s" + std::to_string(i + 1);
            Json::Value row;
            // One id under three keys, so the row is found whichever of them a request looks up.
            row["id"] = id;
            row["urlid"] = id;
            row["userUrlid"] = id;
            row["url"] = "link-" + id;
            row["filename"] = "saved " + id;
            row["usestatus"] = std::to_string(states[i]);
            // The same row goes into both lists; the page's own flag, not the data, decides which
            // kind of drawing the task treats it as.
            own.append(row);
            library.append(row);
            UserDraw draw;
            draw.userUrlId = Utf8ToUnicode(id);
            draw.fileUrl = Utf8ToUnicode("link-" + id);
            // "0" lets the drawing open; a test sets "1" to make it a protected one.
            draw.projectData.scope = L"0";
            page.draws[draw.userUrlId] = draw;
            page.selected.push_back(draw.userUrlId);
        }
        service.SetCollection("userDraws", own);
        service.SetCollection("drawings", library);
        service.ClearRequests();
    }

    // Reads the type field from the body of each use-record request, in sending order. The size of
    // the result thus also tells how many records the task sent before it ended.
    std::vector<int> UseTypes() const {
        std::vector<int> types;
        for (const RecordedRequest& request : service.RequestsTo(kOpenRecordAdd)) {
            Json::Value body;
            ParseJson(request.body, body);
            types.push_back(body["type"].asInt());
        }
        return types;
    }
};

TEST_F(OpenTasksTest, CutLogDetailFailureStopsTheUserCentreTaskButNotTheProjectOne) {
    RecordingCutLogPage page(hwnd);
    ShowCutLogs(page, "c2");
    // The explicit cast passes the address of the CutLogPage part, whatever the order of the
    // page's base classes.
    EXPECT_EQ(Run(TaskCuttingLogOpenDrawing, static_cast<CutLogPage*>(&page)),
              OneOpenPage(TaskResult::JobFailed, TaskPage::OpenCutLogDrawing));
    ASSERT_EQ(page.tabs.opened.size(), 1U);
    EXPECT_EQ(page.tabs.opened[0].urlid, "c1");
    EXPECT_EQ(page.operationMessage, L"裁切记录不存在");
    // Two detail requests, for c1 and c2: the failure at c2 ends the task before c3 is asked for.
    EXPECT_EQ(service.RequestsTo("/api/kolt/cut/detail").size(), 2U);

    RecordingCutLogPage project(hwnd);
    ShowCutLogs(project, "c2");
    EXPECT_EQ(Run(TaskProjCuttingLogOpenDrawing, static_cast<CutLogPage*>(&project)),
              OneOpenPage(TaskResult::JobDone, TaskPage::OpenCustomerCutDrawing));
    // Three tabs although c2 has no detail: this task carries on with what the page knows and
    // leaves the message text empty.
    EXPECT_EQ(project.tabs.opened.size(), 3U);
    EXPECT_TRUE(project.operationMessage.empty());
}

// The project task tells of the whole selection: the last log, unknown to the service and its
// tab already open, does not make the two opened before it a failure.
TEST_F(OpenTasksTest, TheProjectCutLogTaskIsDoneWhenAnyOfSeveralLogsOpens) {
    RecordingCutLogPage project(hwnd);
    ShowCutLogs(project, "c3");
    project.tabs.open.emplace_back(4, "c3");
    EXPECT_EQ(Run(TaskProjCuttingLogOpenDrawing, static_cast<CutLogPage*>(&project)),
              OneOpenPage(TaskResult::JobDone, TaskPage::OpenCustomerCutDrawing));
    // An entry is recorded for c3 too, although its tab was already open, so this counts open
    // calls and not new tabs.
    EXPECT_EQ(project.tabs.opened.size(), 3U);

    RecordingCutLogPage none(hwnd);
    ShowCutLogs(none, "c3");
    // Replaces the selection of three with c3 alone. With no other log to open, the same unknown,
    // already open log now makes the task fail.
    none.selected = {L"c3"};
    none.tabs.open.emplace_back(4, "c3");
    EXPECT_EQ(Run(TaskProjCuttingLogOpenDrawing, static_cast<CutLogPage*>(&none)),
              OneOpenPage(TaskResult::JobFailed, TaskPage::OpenCustomerCutDrawing));
}

TEST_F(OpenTasksTest, SavedFilesSendTheUseTypeOfTheListAndOpenTabs) {
    RecordingSavedFilePage own(hwnd);
    // State 0 is unpublished, yet own drawings open all the same: their use type is 1 and the
    // state does not hold them back.
    ShowSavedFiles(own, {0, 0});
    EXPECT_EQ(Run(TaskSavedFileOpenDrawing, static_cast<SavedFilePage*>(&own)),
              OneOpenPage(TaskResult::JobDone, TaskPage::OpenSavedFileDrawing));
    EXPECT_EQ(UseTypes(), (std::vector<int>{1, 1}));
    EXPECT_EQ(service.RequestsTo("/api/kolt/userdraw/getInfo").size(), 2U);
    EXPECT_EQ(own.tabs.opened.size(), 2U);
    // The option was read on the thread that handled the main window's message, not on the pool's
    // worker.
    EXPECT_EQ(own.optionThread, mainWindow.handled.back().thread);

    // The same two ids as favourites: published state 6 is needed, the use type becomes 0 and the
    // details come from url/getInfo.
    RecordingSavedFilePage favourites(hwnd);
    favourites.own = false;
    ShowSavedFiles(favourites, {6, 6});
    EXPECT_EQ(Run(TaskSavedFileOpenDrawing, static_cast<SavedFilePage*>(&favourites)),
              OneOpenPage(TaskResult::JobDone, TaskPage::OpenSavedFileDrawing));
    EXPECT_EQ(UseTypes(), (std::vector<int>{0, 0}));
    EXPECT_EQ(service.RequestsTo("/api/kolt/url/getInfo").size(), 2U);
}

TEST_F(OpenTasksTest, FavouritesThatCannotAllBeOpenedOpenNothing) {
    struct Case {
        std::vector<int> states;
        TaskResult result;
    };
    // One unpublished drawing among three gives SomeUnpublished, three of three give
    // NonePublished.
    for (const Case& c : {Case{{6, 0, 6}, TaskResult::SomeUnpublished}, Case{{0, 0, 0}, TaskResult::NonePublished}}) {
        RecordingSavedFilePage page(hwnd);
        page.own = false;
        ShowSavedFiles(page, c.states);
        EXPECT_EQ(Run(TaskSavedFileOpenDrawing, static_cast<SavedFilePage*>(&page)),
                  OneOpenPage(c.result, TaskPage::OpenSavedFileDrawing));
        // All three use records are sent although no tab opens, so the task goes through the whole
        // selection before it opens anything.
        EXPECT_EQ(UseTypes().size(), 3U);
        EXPECT_TRUE(page.tabs.opened.empty());
    }
}

TEST_F(OpenTasksTest, AProtectedOrRefusedFavouriteEndsTheOpen) {
    RecordingSavedFilePage page(hwnd);
    page.own = false;
    ShowSavedFiles(page, {6, 6, 6});
    // Protects the middle drawing: s1 and s2 are recorded, s3 is not reached, and the index
    // reported is 1, counted from zero. Even s1, which passed, is not opened.
    page.draws[L"s2"].projectData.scope = L"1";
    EXPECT_EQ(Run(TaskSavedFileOpenDrawing, static_cast<SavedFilePage*>(&page)),
              OneOpenPage(TaskResult::DrawingProtected, TaskPage::OpenSavedFileDrawing));
    EXPECT_EQ(UseTypes().size(), 2U);
    EXPECT_EQ(page.protectedIndex, 1);
    EXPECT_TRUE(page.tabs.opened.empty());

    // Without this the two records of the first run would be added to the count below.
    service.ClearRequests();
    // The very first record is refused, so the task ends at s1 with one request and never gets to
    // the protected s2.
    service.FailNext(kOpenRecordAdd, AnswerFault::ServerError);
    EXPECT_EQ(Run(TaskSavedFileOpenDrawing, static_cast<SavedFilePage*>(&page)),
              OneOpenPage(TaskResult::UseRecordFailed, TaskPage::OpenSavedFileDrawing));
    EXPECT_FALSE(page.operationMessage.empty());
    EXPECT_EQ(UseTypes().size(), 1U);
}

TEST_F(OpenTasksTest, HistoryAndSharedOpensReportThroughTheirTexts) {
    RecordingDesignPlatform platform(hwnd);
    platform.history.fileUrl = L"bad";
    EXPECT_EQ(Run(TaskOpenHistoryDrawing, static_cast<DesignPlatform*>(&platform)),
              OneOpenPage(TaskResult::JobFailed, TaskPage::DesignPlatformOpen));
    platform.history.fileUrl = L"good";
    EXPECT_EQ(Run(TaskOpenHistoryDrawing, static_cast<DesignPlatform*>(&platform)),
              OneOpenPage(TaskResult::JobDone, TaskPage::DesignPlatformOpen));
    // One fit after two runs: the failed open of "bad" did not fit the view.
    EXPECT_EQ(platform.fitted, 1);

    platform.shared.fileUrl = L"good";
    platform.useRefusal = L"超出次数";
    // Taken after the history opens, which may have downloaded files; an unchanged size shows that
    // the refused use stops the shared drawing before its download.
    const std::size_t downloads = platform.downloaded.size();
    EXPECT_EQ(Run(TaskOpenSharedDrawing, static_cast<DesignPlatform*>(&platform)),
              OneOpenPage(TaskResult::OpenNotRecorded, TaskPage::DesignPlatformOpen));
    EXPECT_EQ(platform.downloaded.size(), downloads);
}

}  // namespace
