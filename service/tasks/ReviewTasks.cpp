#include "service/tasks/ReviewTasks.h"

#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "service/LibraryMaintenanceRequests.h"
#include "service/UserDrawRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/cache/DownloadCarDataList.h"
#include "service/tasks/DrawingLibraryPage.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/WindowStep.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Review states ("usestatus").
constexpr int kWaitingDesign = 0;
constexpr int kWaitingCheck = 1;
constexpr int kCheckPassed = 2;
constexpr int kCheckNotPassed = 3;
constexpr int kWaitingTest = 4;
constexpr int kInternalData = 5;
constexpr int kPublished = 6;

constexpr int kShareSourceLibrary = 0;  // RequestShareCancelShare: a library drawing, as it was shared

enum class Rows { InState, Every, ScopeNot };
enum class Send { Approve, Rollback, Scope };
enum class CacheId { Drawing, Review, Share, Test };

struct ReviewAction {
    TaskPage page;
    Rows rows;
    int rowValue;  // the state taken, or the scope left out
    Send send;
    int value;  // the usestatus or scope sent
    std::optional<DrawingTabKind> closeTab;
    std::vector<CacheId> reloads;  // the first is the page's own cache
    const wchar_t* successKey;     // null: the page's text is left as it is
    const wchar_t* failKey;
    TaskResult failed;
    TaskResult done;
    bool showBody = false;
    bool reloadCatalogue = false;
    bool withdrawShare = false;
};

DrawingListCache& CacheOf(CacheId id) {
    AppGlobalData& data = GetAppGlobalData();
    switch (id) {
    case CacheId::Review:
        return data.reviewCache;
    case CacheId::Share:
        return data.shareCache;
    case CacheId::Test:
        return data.testCache;
    case CacheId::Drawing:
        break;
    }
    return data.drawingCache;
}

// A step on the page's thread; the task waits for it.
void OnPageThread(DrawingLibraryPage& page, const std::function<void()>& step) {
    RunOnWindowThread(page.GetTaskMessageWindow(), step);
}

TaskOutcome Report(bool done, TaskResult result, TaskPage page, std::optional<std::wstring> text) {
    return TaskOutcome{done, result, page, std::move(text)};
}

// Reloads each cache in order; the first failure's text.
std::optional<std::wstring> ReloadCaches(const std::vector<CacheId>& caches) {
    for (CacheId id : caches) {
        std::wstring errorText;
        if (!CacheOf(id).Refresh(errorText)) {
            return errorText;
        }
    }
    return std::nullopt;
}

// The page's list becomes the cache's current page.
void RefillList(DrawingLibraryPage& page, CacheId own) {
    const DrawingListCache& cache = CacheOf(own);
    int current = 0;
    std::vector<CProjectData> rows;
    cache.GetCurPageData(current, rows);
    const int pageCount = cache.GetTotalPageNum();
    const int total = cache.GetTotalCount();
    OnPageThread(page, [&] { page.FillList(total, pageCount, current, rows); });
}

bool Takes(const ReviewAction& action, const CProjectData& row) {
    switch (action.rows) {
    case Rows::InState:
        return row.useStatusNumber == action.rowValue;
    case Rows::ScopeNot:
        return row.scope != std::to_wstring(action.rowValue);
    case Rows::Every:
        break;
    }
    return true;
}

bool SendFor(const ReviewAction& action, const CProjectData& row) {
    std::wstring errorText;  // dropped: the action reports its own text
    if (action.withdrawShare && !row.shareNum.empty()) {
        std::wstring withdrawText;  // a failed withdrawal does not stop the rejection
        RequestShareCancelShare(kShareSourceLibrary, Utf8ToUnicode(row.urlid), Utf8ToUnicode(row.shareNum),
                                Utf8ToUnicode(row.sharePwd), withdrawText);
    }
    switch (action.send) {
    case Send::Rollback:
        return RequestDrawRollbackApprove(action.value, row.urlid, errorText);
    case Send::Scope:
        return RequestDrawModifyScope(action.value, row.urlid, errorText);
    case Send::Approve:
        break;
    }
    return RequestDrawApprove(action.value, row.urlid, errorText);
}

int RunReviewAction(WPARAM first, LPARAM second, const ReviewAction& action) {
    return RunWindowTask<DrawingLibraryPage>(first, second, [&](DrawingLibraryPage& page, LPARAM) {
        const std::wstring failText = GetLanguageText(action.failKey);
        bool anyDone = false;
        bool anyFailed = false;
        for (const std::wstring& id : page.SelectedIds()) {
            const std::optional<CProjectData> row = page.FindRow(id);
            if (!row || !Takes(action, *row) || row->urlid.empty()) {
                continue;
            }
            if (!SendFor(action, *row)) {
                anyFailed = true;
                continue;
            }
            anyDone = true;
            if (action.closeTab) {
                if (DrawingTabGroup* tabs = page.GetDesignTabGroup()) {
                    OnPageThread(page, [&] { tabs->CloseDrawingTab(*action.closeTab, row->urlid); });
                }
            }
        }
        if (!anyDone) {
            return Report(false, action.failed, action.page, failText);
        }
        if (std::optional<std::wstring> reloadText = ReloadCaches(action.reloads)) {
            return Report(false, action.failed, action.page, *reloadText);
        }
        if (action.showBody) {
            OnPageThread(page, [&] { page.ShowReviewBody(); });
        }
        RefillList(page, action.reloads.front());
        if (anyFailed) {
            return Report(false, action.failed, action.page, failText);
        }
        std::optional<std::wstring> text;
        if (action.successKey != nullptr) {
            text = GetLanguageText(action.successKey);
        }
        if (action.reloadCatalogue) {
            std::vector<CProjectData> items;
            if (DownloadCarDataList(items)) {
                GetAppGlobalData().carDataTree.SetData(items);
            } else {
                text = GetLanguageText(L"MainWndDesignNoUserMessageData");
            }
        }
        return Report(true, action.done, action.page, text);
    });
}

constexpr auto kFail = TaskResult::LibraryActionFailed;
constexpr auto kDone = TaskResult::LibraryActionDone;
constexpr auto kShareFail = TaskResult::ShareSubmitFailed;
constexpr auto kShareDone = TaskResult::ShareSubmitDone;
constexpr auto kTestFail = TaskResult::TestSubmitFailed;
constexpr auto kTestDone = TaskResult::TestSubmitDone;
constexpr auto kDesignTab = DrawingTabKind::Design;
constexpr auto kReviewTab = DrawingTabKind::Review;

const wchar_t* const kSubmitted = L"MainWndDesignSubmitSuccess";
const wchar_t* const kBatchFail = L"MainWndDesignBatchConverFail";
const wchar_t* const kNoPassFail = L"MainWndDesignNoPassFail";

}  // namespace

int TaskDesignSubmitToReview(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingDesign,
                            .rows = Rows::InState,
                            .rowValue = kWaitingDesign,
                            .send = Send::Approve,
                            .value = kWaitingCheck,
                            .closeTab = kDesignTab,
                            .reloads = {CacheId::Drawing, CacheId::Review},
                            .successKey = kSubmitted,
                            .failKey = kBatchFail,
                            .failed = kFail,
                            .done = kDone});
}

int TaskDesignSubmitToShare(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingDesign,
                            .rows = Rows::InState,
                            .rowValue = kWaitingDesign,
                            .send = Send::Approve,
                            .value = kInternalData,
                            .closeTab = kDesignTab,
                            .reloads = {CacheId::Drawing, CacheId::Share},
                            .successKey = kSubmitted,
                            .failKey = kBatchFail,
                            .failed = kShareFail,
                            .done = kShareDone});
}

int TaskDesignSubmitToTest(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingDesign,
                            .rows = Rows::InState,
                            .rowValue = kWaitingDesign,
                            .send = Send::Approve,
                            .value = kWaitingTest,
                            .closeTab = kDesignTab,
                            .reloads = {CacheId::Drawing, CacheId::Test},
                            .successKey = kSubmitted,
                            .failKey = kBatchFail,
                            .failed = kTestFail,
                            .done = kTestDone});
}

int TaskDesignDelete(WPARAM first, LPARAM second) {
    return RunWindowTask<DrawingLibraryPage>(first, second, [](DrawingLibraryPage& page, LPARAM) {
        std::vector<std::string> urlids;
        for (const std::wstring& id : page.SelectedIds()) {
            urlids.push_back(UnicodeToUtf8(id));
        }
        std::wstring errorText;  // dropped: the page shows its own text
        if (!RequestUrlRemove(urlids, errorText)) {
            return Report(false, TaskResult::DeleteFailed, TaskPage::DrawingDesign,
                          GetLanguageText(L"MainWndDesignDeleteFail"));
        }
        if (std::optional<std::wstring> reloadText = ReloadCaches({CacheId::Drawing, CacheId::Review})) {
            return Report(false, TaskResult::DeleteFailed, TaskPage::DrawingDesign, *reloadText);
        }
        RefillList(page, CacheId::Drawing);
        return Report(true, TaskResult::DeleteDone, TaskPage::DrawingDesign,
                      GetLanguageText(L"MainWndDesignDeleteSuccess"));
    });
}

int TaskReviewPass(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingReview,
                            .rows = Rows::InState,
                            .rowValue = kWaitingCheck,
                            .send = Send::Approve,
                            .value = kCheckPassed,
                            .closeTab = kReviewTab,
                            .reloads = {CacheId::Review, CacheId::Drawing},
                            .successKey = nullptr,
                            .failKey = kBatchFail,
                            .failed = kFail,
                            .done = kDone,
                            .showBody = true});
}

int TaskReviewReject(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingReview,
                            .rows = Rows::InState,
                            .rowValue = kWaitingCheck,
                            .send = Send::Approve,
                            .value = kCheckNotPassed,
                            .closeTab = kReviewTab,
                            .reloads = {CacheId::Review, CacheId::Drawing},
                            .successKey = nullptr,
                            .failKey = kNoPassFail,
                            .failed = kFail,
                            .done = kDone});
}

int TaskReviewPublish(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingReview,
                            .rows = Rows::InState,
                            .rowValue = kCheckPassed,
                            .send = Send::Approve,
                            .value = kPublished,
                            .closeTab = kReviewTab,
                            .reloads = {CacheId::Review},
                            .successKey = nullptr,
                            .failKey = L"MainWndDesignPublishFail",
                            .failed = kFail,
                            .done = kDone,
                            .reloadCatalogue = true});
}

int TaskReviewCancelPublish(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingReview,
                            .rows = Rows::Every,
                            .rowValue = 0,
                            .send = Send::Rollback,
                            .value = kWaitingDesign,
                            .closeTab = std::nullopt,
                            .reloads = {CacheId::Review, CacheId::Drawing},
                            .successKey = nullptr,
                            .failKey = L"MainWndDesignCancelPublishFail",
                            .failed = kFail,
                            .done = kDone});
}

int TaskReviewSetScope0(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingReview,
                            .rows = Rows::ScopeNot,
                            .rowValue = 0,
                            .send = Send::Scope,
                            .value = 0,
                            .closeTab = std::nullopt,
                            .reloads = {CacheId::Review},
                            .successKey = nullptr,
                            .failKey = kNoPassFail,
                            .failed = kFail,
                            .done = kDone});
}

int TaskReviewSetScope1(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingReview,
                            .rows = Rows::ScopeNot,
                            .rowValue = 1,
                            .send = Send::Scope,
                            .value = 1,
                            .closeTab = std::nullopt,
                            .reloads = {CacheId::Review},
                            .successKey = nullptr,
                            .failKey = kNoPassFail,
                            .failed = kFail,
                            .done = kDone});
}

int TaskReviewStartStop(WPARAM first, LPARAM second) {
    return RunWindowTask<DrawingLibraryPage>(first, second, [](DrawingLibraryPage& page, LPARAM) {
        const TaskPage review = TaskPage::DrawingReview;
        if (page.SelectedIds().empty()) {
            return Report(false, kFail, review, GetLanguageText(L"MainWndDesignSelectOneFile"));
        }
        const std::optional<CProjectData> row = page.FindRow(page.SelectedIds().front());
        if (!row) {
            return Report(false, kFail, review, GetLanguageText(L"MainWndDesignStartStopFail"));
        }
        std::wstring errorText;
        if (!RequestDrawModifyIsUse(row->urlid, row->isuse == 0 ? 1 : 0, errorText)) {
            return Report(false, kFail, review, errorText);
        }
        if (std::optional<std::wstring> reloadText = ReloadCaches({CacheId::Review})) {
            return Report(false, kFail, review, *reloadText);
        }
        RefillList(page, CacheId::Review);
        PostTaskMessage(page.GetTaskMessageWindow(), kDone, review);
        if (std::optional<std::wstring> reloadText = ReloadCaches({CacheId::Drawing})) {
            return Report(false, kFail, review, *reloadText);
        }
        return TaskOutcome{true, std::nullopt, review, std::nullopt};
    });
}

int TaskShareReject(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingShare,
                            .rows = Rows::InState,
                            .rowValue = kInternalData,
                            .send = Send::Approve,
                            .value = kWaitingDesign,
                            .closeTab = DrawingTabKind::Share,
                            .reloads = {CacheId::Share, CacheId::Drawing},
                            .successKey = nullptr,
                            .failKey = kNoPassFail,
                            .failed = kShareFail,
                            .done = kShareDone,
                            .withdrawShare = true});
}

int TaskShareSubmitToReview(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingShare,
                            .rows = Rows::InState,
                            .rowValue = kInternalData,
                            .send = Send::Approve,
                            .value = kWaitingCheck,
                            .closeTab = DrawingTabKind::Share,
                            .reloads = {CacheId::Share, CacheId::Review},
                            .successKey = nullptr,
                            .failKey = L"MainWndDesignSubmitCheckSuccess",
                            .failed = kFail,
                            .done = kDone});
}

int TaskTestReject(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingTest,
                            .rows = Rows::InState,
                            .rowValue = kWaitingTest,
                            .send = Send::Approve,
                            .value = kWaitingDesign,
                            .closeTab = DrawingTabKind::Test,
                            .reloads = {CacheId::Test, CacheId::Drawing},
                            .successKey = nullptr,
                            .failKey = kNoPassFail,
                            .failed = kTestFail,
                            .done = kTestDone});
}

int TaskTestSubmitToReview(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingTest,
                            .rows = Rows::InState,
                            .rowValue = kWaitingTest,
                            .send = Send::Approve,
                            .value = kWaitingCheck,
                            .closeTab = DrawingTabKind::Test,
                            .reloads = {CacheId::Test, CacheId::Review},
                            .successKey = nullptr,
                            .failKey = kBatchFail,
                            .failed = kFail,
                            .done = kDone});
}

int TaskTestSubmitToShare(WPARAM page, LPARAM value) {
    return RunReviewAction(page, value,
                           {.page = TaskPage::DrawingTest,
                            .rows = Rows::InState,
                            .rowValue = kWaitingTest,
                            .send = Send::Approve,
                            .value = kInternalData,
                            .closeTab = std::nullopt,
                            .reloads = {CacheId::Test, CacheId::Share},
                            .successKey = nullptr,
                            .failKey = L"MainWndDesignSubmitShareSuccess",
                            .failed = kShareFail,
                            .done = kShareDone});
}
