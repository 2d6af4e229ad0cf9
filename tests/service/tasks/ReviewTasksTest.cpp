// The library pages' review and open tasks on the pool against the test service: the rows
// they take, the requests they send, the tabs they close or open, the list they refill and
// the texts and codes they report.
#include "service/tasks/ReviewTasks.h"
#include "service/tasks/LibraryOpenTasks.h"
#include "service/tasks/ThumbnailRefreshTask.h"

#include "foundation/formats/ParseJson.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "model/CGLCurveModel.h"
#include "platform/gdi/WindowSurface.h"
#include "platform/ui/UITestDriver.h"
#include "service/LoginRequests.h"
#include "service/ThumbnailRenderer.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/TaskFrame.h"
#include "tests/model/CurveShapes.h"
#include "tests/service/tasks/RecordingLibraryPage.h"
#include "tests/service/tasks/RecordingTaskWindow.h"
#include "tests/service/tasks/TaskRunFixture.h"
#include "thumbnail/DesignThumbnailRenderer.h"
#include "view/CGLDrawView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

constexpr const char* kApprove = "/api/kolt/draw/approve";
constexpr const char* kRollback = "/api/kolt/draw/rollbackapprove";
constexpr const char* kScope = "/api/kolt/draw/modifyScope";
constexpr const char* kIsUse = "/api/kolt/draw/modifyisuse";
constexpr const char* kCancelShare = "/api/kolt/share/cancelshare";

using Message = std::pair<TaskResult, TaskPage>;
std::vector<Message> OneReviewPage(TaskResult result, TaskPage page) {
    return {Message{result, page}};
}
using Sent = std::vector<std::pair<std::string, std::string>>;  // urlid, value sent

class ReviewTasksTest : public TaskRunFixture {
protected:
    void SetUp() override {
        TaskRunFixture::SetUp();
        if (HasFatalFailure())
            return;
        page = std::make_unique<RecordingLibraryPage>(hwnd);
        GetAppGlobalData().SetThreadPool(pool.get());
        ShowLibrary();
    }
    void TearDown() override {
        GetAppGlobalData().SetThreadPool(nullptr);
        TaskRunFixture::TearDown();
    }

    // Selected rows a0 (scope "1"), b1 (in use), c2, d4 (shared), e5 and x0 without a urlid;
    // f0, g1, h4 and i5 are listed but not selected. The state texts are all "NoName", as a
    // language pack without the state keys gives them.
    void ShowLibrary() {
        const std::vector<std::tuple<std::string, int, bool>> drawings = {
            {"a", 0, true},  {"b", 1, true},  {"c", 2, true},  {"d", 4, true}, {"e", 5, true},
            {"f", 0, false}, {"g", 1, false}, {"h", 4, false}, {"i", 5, false}};
        Json::Value rows(Json::arrayValue);
        for (const auto& [urlid, state, selected] : drawings) {
            Json::Value row;
            row["urlid"] = urlid;
            row["filename"] = "file-" + urlid;
            row["usestatus"] = std::to_string(state);
            row["scope"] = urlid == "a" ? "1" : "0";
            row["isuse"] = urlid == "b" ? 0 : 1;
            rows.append(row);
            if (selected) {
                CProjectData record;
                record.urlid = urlid;
                record.url = "link-" + urlid;
                record.useStatusNumber = state;
                record.useStatus = L"NoName";
                record.scope = Utf8ToUnicode(row["scope"].asString());
                record.isuse = row["isuse"].asInt();
                record.shareNum = urlid == "e" ? "S1" : "";
                record.sharePwd = urlid == "e" ? "pw" : "";
                page->rows[Utf8ToUnicode(urlid)] = record;
                page->selected.push_back(Utf8ToUnicode(urlid));
            }
        }
        CProjectData noLink;
        noLink.useStatusNumber = 0;
        page->rows[L"x"] = noLink;
        page->selected.push_back(L"x");
        service.SetCollection("drawings", rows);
        AppGlobalData& data = GetAppGlobalData();
        std::wstring errorText;
        ASSERT_TRUE(data.drawingCache.LoadFirstPage(errorText, L"", 0));
        ASSERT_TRUE(data.reviewCache.LoadFirstPage(errorText, L"", 1));
        ASSERT_TRUE(data.shareCache.LoadFirstPage(errorText, L"", 5));
        ASSERT_TRUE(data.testCache.LoadFirstPage(errorText, L"", 4));
        service.ClearRequests();
    }

    std::vector<Message> Run(TaskFunction task) {
        return TaskRunFixture::Run(task, static_cast<DrawingLibraryPage*>(page.get()), 0);
    }

    Sent SentTo(const char* path, const char* field) const {
        Sent sent;
        for (const RecordedRequest& request : service.RequestsTo(path)) {
            Json::Value body;
            ParseJson(request.body, body);
            sent.emplace_back(body["urlid"].asString(), body[field].asString());
        }
        return sent;
    }

    // The state filter of each drawing-list request since the last clear.
    std::vector<std::string> ListsRequested() const {
        std::vector<std::string> states;
        for (const RecordedRequest& request : service.RequestsTo("/api/kolt/draw/list")) {
            states.push_back(request.Param("usestatus"));
        }
        return states;
    }

    std::unique_ptr<RecordingLibraryPage> page;
};

struct ReviewCase {
    const char* name;
    TaskFunction task;
    const char* path;
    const char* field;
    Sent sent;
    std::vector<std::pair<int, std::string>> closed;
    std::vector<std::string> reloaded;  // the state filter of each list request, in order
    Message message;
    const wchar_t* textKey;  // null: the page's text stays as it was
    std::vector<std::string> filled;
    bool bodyShown = false;
};

TEST_F(ReviewTasksTest, EachActionTakesItsRowsSendsItsValueAndRefillsFromItsOwnCache) {
    const auto design = TaskPage::DrawingDesign;
    const auto review = TaskPage::DrawingReview;
    const auto share = TaskPage::DrawingShare;
    const auto test = TaskPage::DrawingTest;
    const auto done = TaskResult::LibraryActionDone;
    const wchar_t* submitted = L"MainWndDesignSubmitSuccess";
    const std::vector<ReviewCase> cases = {
        {"DesignSubmitToReview",
         TaskDesignSubmitToReview,
         kApprove,
         "usestatus",
         {{"a", "1"}},
         {{0, "a"}},
         {"0", "1"},
         {done, design},
         submitted,
         {"f"}},
        {"DesignSubmitToShare",
         TaskDesignSubmitToShare,
         kApprove,
         "usestatus",
         {{"a", "5"}},
         {{0, "a"}},
         {"0", "5"},
         {TaskResult::ShareSubmitDone, design},
         submitted,
         {"f"}},
        {"DesignSubmitToTest",
         TaskDesignSubmitToTest,
         kApprove,
         "usestatus",
         {{"a", "4"}},
         {{0, "a"}},
         {"0", "4"},
         {TaskResult::TestSubmitDone, design},
         submitted,
         {"f"}},
        {"ReviewPass",
         TaskReviewPass,
         kApprove,
         "usestatus",
         {{"b", "2"}},
         {{1, "b"}},
         {"1", "0"},
         {done, review},
         nullptr,
         {"g"},
         true},
        {"ReviewReject",
         TaskReviewReject,
         kApprove,
         "usestatus",
         {{"b", "3"}},
         {{1, "b"}},
         {"1", "0"},
         {done, review},
         nullptr,
         {"g"}},
        {"ReviewPublish",
         TaskReviewPublish,
         kApprove,
         "usestatus",
         {{"c", "6"}},
         {{1, "c"}},
         {"1"},
         {done, review},
         nullptr,
         {"b", "g"}},
        {"ReviewCancelPublish",
         TaskReviewCancelPublish,
         kRollback,
         "usestatus",
         {{"a", "0"}, {"b", "0"}, {"c", "0"}, {"d", "0"}, {"e", "0"}},
         {},
         {"1", "0"},
         {done, review},
         nullptr,
         {"g"}},
        {"ReviewSetScope0",
         TaskReviewSetScope0,
         kScope,
         "scope",
         {{"a", "0"}},
         {},
         {"1"},
         {done, review},
         nullptr,
         {"b", "g"}},
        {"ReviewSetScope1",
         TaskReviewSetScope1,
         kScope,
         "scope",
         {{"b", "1"}, {"c", "1"}, {"d", "1"}, {"e", "1"}},
         {},
         {"1"},
         {done, review},
         nullptr,
         {"b", "g"}},
        {"ShareReject",
         TaskShareReject,
         kApprove,
         "usestatus",
         {{"e", "0"}},
         {{2, "e"}},
         {"5", "0"},
         {TaskResult::ShareSubmitDone, share},
         nullptr,
         {"i"}},
        {"ShareSubmitToReview",
         TaskShareSubmitToReview,
         kApprove,
         "usestatus",
         {{"e", "1"}},
         {{2, "e"}},
         {"5", "1"},
         {done, share},
         nullptr,
         {"i"}},
        {"TestReject",
         TaskTestReject,
         kApprove,
         "usestatus",
         {{"d", "0"}},
         {{3, "d"}},
         {"4", "0"},
         {TaskResult::TestSubmitDone, test},
         nullptr,
         {"h"}},
        {"TestSubmitToReview",
         TaskTestSubmitToReview,
         kApprove,
         "usestatus",
         {{"d", "1"}},
         {{3, "d"}},
         {"4", "1"},
         {done, test},
         nullptr,
         {"h"}},
        {"TestSubmitToShare",
         TaskTestSubmitToShare,
         kApprove,
         "usestatus",
         {{"d", "5"}},
         {},
         {"4", "5"},
         {TaskResult::ShareSubmitDone, test},
         nullptr,
         {"h"}},
    };
    for (const ReviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        page = std::make_unique<RecordingLibraryPage>(hwnd);
        ShowLibrary();
        EXPECT_EQ(Run(c.task), std::vector<Message>{c.message});
        EXPECT_EQ(SentTo(c.path, c.field), c.sent);
        EXPECT_EQ(page->tabs.closed, c.closed);
        EXPECT_EQ(ListsRequested(), c.reloaded);
        EXPECT_EQ(service.RequestsTo("/api/kolt/draw/getPubf").size(), c.task == TaskReviewPublish ? 1U : 0U);
        EXPECT_EQ(page->filled, c.filled);
        EXPECT_EQ(page->filledTotal, static_cast<int>(c.filled.size()));
        EXPECT_EQ(page->fillThread, mainWindow.handled.back().thread);
        EXPECT_EQ(page->errorText, c.textKey ? GetLanguageText(c.textKey) : L"earlier");
        EXPECT_EQ(page->bodyShown, c.bodyShown);
        if (!c.closed.empty()) {
            EXPECT_EQ(page->tabs.closeThread, mainWindow.handled.back().thread);
        }
    }
}

TEST_F(ReviewTasksTest, NoEligibleRowSendsNothingAndReportsTheActionsText) {
    page->selected = {L"b", L"x"};
    EXPECT_EQ(Run(TaskDesignSubmitToReview), OneReviewPage(TaskResult::LibraryActionFailed, TaskPage::DrawingDesign));
    EXPECT_TRUE(service.RequestsTo(kApprove).empty());
    EXPECT_EQ(page->errorText, GetLanguageText(L"MainWndDesignBatchConverFail"));
    EXPECT_EQ(page->fillCount, 0);
}

TEST_F(ReviewTasksTest, AFailedRowStillRefillsButReportsFailure) {
    page->selected = {L"a", L"x"};
    CProjectData second = page->rows[L"a"];
    second.urlid = "f";
    page->rows[L"f"] = second;
    page->selected = {L"a", L"f"};
    service.FailNext(kApprove, AnswerFault::ServerError);
    EXPECT_EQ(Run(TaskDesignSubmitToReview), OneReviewPage(TaskResult::LibraryActionFailed, TaskPage::DrawingDesign));
    EXPECT_EQ(page->tabs.closed, (std::vector<std::pair<int, std::string>>{{0, "f"}}));
    EXPECT_EQ(page->fillCount, 1);
    EXPECT_EQ(page->filled, std::vector<std::string>{"a"});
    EXPECT_EQ(page->errorText, GetLanguageText(L"MainWndDesignBatchConverFail"));
}

TEST_F(ReviewTasksTest, ShareRejectGoesOnWhenTheWithdrawalFails) {
    service.FailNext(kCancelShare, AnswerFault::ServerError);
    EXPECT_EQ(Run(TaskShareReject), OneReviewPage(TaskResult::ShareSubmitDone, TaskPage::DrawingShare));
    ASSERT_EQ(service.RequestsTo(kCancelShare).size(), 1U);
    // Withdrawn with the source type the share dialog registered a library drawing under.
    EXPECT_NE(service.RequestsTo(kCancelShare)[0].body.find("\"sourcetype\" : 0"), std::string::npos);
    EXPECT_EQ(SentTo(kApprove, "usestatus"), (Sent{{"e", "0"}}));
}

TEST_F(ReviewTasksTest, StartStopInvertsTheFirstRowOnly) {
    page->selected = {L"b", L"c"};
    EXPECT_EQ(Run(TaskReviewStartStop), OneReviewPage(TaskResult::LibraryActionDone, TaskPage::DrawingReview));
    EXPECT_EQ(SentTo(kIsUse, "isuse"), (Sent{{"b", "1"}}));
    page->selected = {L"c"};
    Run(TaskReviewStartStop);
    EXPECT_EQ(SentTo(kIsUse, "isuse"), (Sent{{"b", "1"}, {"c", "0"}}));
    page->selected.clear();
    EXPECT_EQ(Run(TaskReviewStartStop), OneReviewPage(TaskResult::LibraryActionFailed, TaskPage::DrawingReview));
    EXPECT_EQ(page->errorText, GetLanguageText(L"MainWndDesignSelectOneFile"));
}

TEST_F(ReviewTasksTest, DeleteRemovesTheSelectionInOneRequest) {
    page->selected = {L"a", L"f"};
    EXPECT_EQ(Run(TaskDesignDelete), OneReviewPage(TaskResult::DeleteDone, TaskPage::DrawingDesign));
    EXPECT_EQ(service.RequestsTo("/api/kolt/url/remove").size(), 1U);
    EXPECT_TRUE(page->filled.empty());
    EXPECT_EQ(page->errorText, GetLanguageText(L"MainWndDesignDeleteSuccess"));
    EXPECT_EQ(Run(TaskDesignDelete), OneReviewPage(TaskResult::DeleteFailed, TaskPage::DrawingDesign));
    EXPECT_EQ(page->errorText, GetLanguageText(L"MainWndDesignDeleteFail"));
}

TEST_F(ReviewTasksTest, LibraryOpensCountNewAndSelectedTabs) {
    page->selected = {L"a", L"b", L"c"};
    page->tabs.open = {{0, "b"}};
    EXPECT_EQ(Run(TaskDesignOpenDrawing), OneReviewPage(TaskResult::JobDone, TaskPage::OpenDesignDrawing));
    EXPECT_EQ(page->tabs.open.size(), 3U);
    EXPECT_EQ(page->errorText, L"earlier");
    page->tabs.hasContainer = false;
    EXPECT_EQ(Run(TaskTestOpenDrawing), OneReviewPage(TaskResult::JobFailed, TaskPage::OpenTestDrawing));
    EXPECT_EQ(page->errorText, GetLanguageText(L"MainWndDesignOpenFileFail"));
}

// Renders any text it is given; no view is involved.
class FixedThumbnailRenderer : public ThumbnailRenderer {
public:
    void RenderProjectFileThumbnail(const std::string&, double&, std::string&) override {}
    void RenderThumbnailInDesignView(const std::string& text, double& area, std::string& picture, bool) override {
        area = 2.5;
        picture = text.empty() ? "" : "jpeg of " + text;
    }
};

TEST_F(ReviewTasksTest, ThumbnailRefreshReportsADrawingThatCouldNotBeDownloaded) {
    SetThumbnailRenderer(std::make_shared<FixedThumbnailRenderer>());
    page->rows[L"a"].url = service.AddLinkFile("a.quorla", "project a");
    page->rows[L"c"].url = service.AddLinkFile("c.quorla", "project c");
    page->selected = {L"a", L"b", L"c"};
    EXPECT_EQ(Run(TaskDesignRefreshThumbnail), OneReviewPage(TaskResult::JobFailed, TaskPage::OpenDesignDrawing));
    EXPECT_EQ(service.RequestsTo("/api/kolt/url/editdraw").size(), 2U);
    EXPECT_EQ(page->errorText, GetLanguageText(L"MainWndDesignOpenFileFail"));

    page->selected = {L"a"};
    page->errorText = L"earlier";
    EXPECT_EQ(Run(TaskDesignRefreshThumbnail), OneReviewPage(TaskResult::JobDone, TaskPage::OpenDesignDrawing));
    EXPECT_EQ(page->errorText, L"earlier");
    SetThumbnailRenderer(nullptr);
}

// A headless design view holding one rectangle of the given size.
class OpenDesignView {
public:
    OpenDesignView(float width, float height) : window(CreateSurfaceWindow(400, 300)) {
        EXPECT_EQ(view.InitOpenGL(window, false, true, true, false), 1);
        view.ResizeOpenGL(400, 300);
        CGLCurveGroup piece;
        piece.AddDomain2Group(DomainOf(Rect(0, 0, width, height)));
        EXPECT_TRUE(view.GetModel()->AddCurveGroup(piece, false));
        view.AddHistory(0);
    }
    ~OpenDesignView() {
        view.DestroyOpenGL();
        DestroySurfaceWindow(window);
    }
    std::string Saved() {
        std::string text;
        view.SaveProject2String(text, false, false);
        return text;
    }

    HWND window;
    CGLDrawView view;
};

TEST_F(ReviewTasksTest, ThumbnailRefreshLeavesTheUsersOpenDrawingAsItWas) {
    SetThumbnailRenderer(std::make_shared<DesignThumbnailRenderer>());
    OpenDesignView open(120, 60);
    const std::string before = open.Saved();
    const std::size_t history = open.view.GetHistory().size();
    std::string other;
    {
        OpenDesignView library(400, 100);
        other = library.Saved();
    }
    page->rows[L"a"].url = service.AddLinkFile("a.quorla", other);
    page->rows[L"c"].url = service.AddLinkFile("c.quorla", other);
    page->selected = {L"a", L"b", L"c"};
    EXPECT_EQ(Run(TaskDesignRefreshThumbnail), OneReviewPage(TaskResult::JobFailed, TaskPage::OpenDesignDrawing));
    EXPECT_EQ(service.RequestsTo("/api/kolt/url/editdraw").size(), 2U);
    EXPECT_EQ(open.Saved(), before);
    EXPECT_EQ(open.view.GetHistory().size(), history);
}

}  // namespace
