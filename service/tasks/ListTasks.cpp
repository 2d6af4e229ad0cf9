#include "service/tasks/ListTasks.h"

#include "foundation/language/LanguagePack.h"
#include "service/RequestFrame.h"
#include "service/cache/AppGlobalData.h"
#include "service/cache/DrawingListLock.h"
#include "service/tasks/ListPage.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/WindowStep.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// The user's cutting-log page and the save-and-convert dialog start with this pause.
constexpr std::chrono::milliseconds kListTaskPause{5};

enum class Move { Find, GoTo, Prev, Next };

// How one member of the family differs from the others.
struct ListMember {
    TaskPage page;
    Move move;
    TaskResult success;
    bool guarded = false;  // a current page below 1 after the call fills nothing
    bool clears = false;   // the empty text is stored before the success is posted
    const wchar_t* successKey = nullptr;
    bool pauses = false;
};

AppGlobalData& Global() {
    return GetAppGlobalData();
}

template <class Cache>
bool CallCache(Cache& cache, Move move, const std::wstring& findText, int listParameter, LPARAM value,
               std::wstring& errorText) {
    switch (move) {
    case Move::Find:
        return cache.LoadFirstPage(errorText, findText, listParameter);
    case Move::GoTo:
        return cache.GoToPage(static_cast<int>(value), errorText);
    case Move::Prev:
        return cache.PrevPage(errorText);
    case Move::Next:
        return cache.NextPage(errorText);
    }
    return false;
}

// The family's one body: the cache call, the list filled on the page's window thread, the
// text, then the message.
template <class Page, class CacheOf, class ListParameter>
int RunListTask(WPARAM first, LPARAM second, const ListMember& member, CacheOf cacheOf, ListParameter listParameter) {
    return RunWindowTask<Page>(
        first, second,
        [&](Page& page, LPARAM value) {
            if (member.pauses) {
                std::this_thread::sleep_for(kListTaskPause);
            }
            auto& cache = cacheOf(page);
            std::wstring errorText;
            const std::wstring findText = member.move == Move::Find ? page.GetFindText() : std::wstring();
            const int parameter = member.move == Move::Find ? listParameter(page) : 0;
            if (!CallCache(cache, member.move, findText, parameter, value, errorText)) {
                return TaskOutcome{false, TaskResult::ListFailed, member.page, errorText};
            }
            int current = 0;
            typename std::remove_reference_t<decltype(cache)>::Records rows;
            cache.GetCurPageData(current, rows);
            if (member.guarded && current < 1) {
                // Nothing to show: end the page's wait as a refused page number.
                return TaskOutcome{false, TaskResult::ListFailed, member.page,
                                   GetLanguageText(L"MainWndDesignEnterCorrectPageNumber")};
            }
            const int total = cache.GetTotalCount();
            const int pageCount = cache.GetTotalPageNum();
            RunOnWindowThread(page.GetTaskMessageWindow(), [&] { page.FillList(total, pageCount, current, rows); });
            std::optional<std::wstring> text;
            if (member.successKey != nullptr) {
                text = GetLanguageText(member.successKey);
            } else if (member.clears) {
                text = std::wstring();
            }
            return TaskOutcome{true, member.success, member.page, text};
        },
        TaskOutcome{false, TaskResult::ListFailed, member.page, UnknownErrorText()});
}

int NoListParameter(const TaskWindow&) {
    return 0;
}
int UseStatusOf(const DrawingListPage& page) {
    return page.GetUseStatus();
}

// The members of one page, by move.
struct PageMembers {
    TaskPage page;
    TaskResult goToSuccess;
    bool goToGuarded;
    bool goToClears;
    const wchar_t* findSuccessKey = nullptr;
    bool pauses = false;

    ListMember Find() const { return {page, Move::Find, TaskResult::ListLoaded, false, false, findSuccessKey, pauses}; }
    ListMember GoTo() const { return {page, Move::GoTo, goToSuccess, goToGuarded, goToClears, nullptr, pauses}; }
    ListMember Prev() const { return {page, Move::Prev, TaskResult::ListPrevLoaded, true, true, nullptr, pauses}; }
    ListMember Next() const { return {page, Move::Next, TaskResult::ListNextLoaded, true, true, nullptr, pauses}; }
};

const PageMembers kCustomers{TaskPage::Customers, TaskResult::ListPrevLoaded, true, true};
const PageMembers kCuttingLogs{
    TaskPage::CuttingLogs, TaskResult::ListLoaded, false, false, L"MainWndDesignFindSuccess", true};
const PageMembers kDesign{TaskPage::DrawingDesign, TaskResult::ListPrevLoaded, true, true};
const PageMembers kReview{TaskPage::DrawingReview, TaskResult::ListLoaded, false, false};
const PageMembers kShare{TaskPage::DrawingShare, TaskResult::ListLoaded, false, false};
const PageMembers kTest{TaskPage::DrawingTest, TaskResult::ListLoaded, false, false};
const PageMembers kProjCuttingLogs{TaskPage::CustomerCuttingLogs, TaskResult::ListLoaded, false, false};
const PageMembers kProjSavedFiles{TaskPage::CustomerSavedFiles, TaskResult::ListLoaded, false, false};
const PageMembers kSaveConver{TaskPage::SaveConver, TaskResult::ListLoaded, false, false, nullptr, true};

using CustomerPage = ListPage<CustomerManage>;
using CuttingLogPage = ListPage<CutingLog>;
using SaveConverPage = ListPage<UserDraw>;

CustomerCache& CustomersOf(CustomerPage&) {
    return Global().customerCache;
}
CutingLogCaChe& CuttingLogsOf(CuttingLogPage&) {
    return Global().cutingLogCache;
}
DrawingCache& DesignOf(DrawingListPage&) {
    return Global().drawingCache;
}
ReviewCache& ReviewOf(DrawingListPage&) {
    return Global().reviewCache;
}
ShareCache& ShareOf(DrawingListPage&) {
    return Global().shareCache;
}
TestCache& TestOf(DrawingListPage&) {
    return Global().testCache;
}
ProjCutingLogCaChe& ProjCuttingLogsOf(ProjCuttingLogsPage& page) {
    return page.GetCustomerCache();
}
ProjUserDrawCaChe& ProjSavedFilesOf(ProjSavedFilesPage& page) {
    return page.GetCustomerCache();
}
UserDrawCaChe& SaveConverOf(SaveConverPage&) {
    return Global().saveConverCache;
}

// The drawing-list prefetches wait for this find until it has posted.
template <class CacheOf> int RunLockedDrawingFind(WPARAM first, LPARAM second, const PageMembers& members, CacheOf of) {
    std::lock_guard<std::mutex> guard(drawingListLock);
    return RunListTask<DrawingListPage>(first, second, members.Find(), of, UseStatusOf);
}

// The saved-files page: the active list's cache, no fill (the page's handler fills).
int RunSavedFileTask(WPARAM first, LPARAM second, Move move) {
    return RunWindowTask<SavedFilesPage>(
        first, second,
        [move](SavedFilesPage& page, LPARAM value) {
            const std::optional<bool> favourites = page.IsFavouritesSelected();
            if (!favourites) {
                return TaskOutcome{};
            }
            const TaskPage code = *favourites ? TaskPage::Favourites : TaskPage::SavedFiles;
            MultiPageCache<UserDraw>& cache = *favourites
                                                  ? static_cast<MultiPageCache<UserDraw>&>(Global().userLoveDrawCache)
                                                  : static_cast<MultiPageCache<UserDraw>&>(Global().userDrawCache);
            std::wstring errorText;
            bool done = false;
            TaskResult success = TaskResult::ListLoaded;
            switch (move) {
            case Move::Find:
                done = cache.LoadFirstPage(errorText, page.GetFindText(), 0);
                break;
            case Move::GoTo:
                done = value >= 1 ? cache.GoToPage(static_cast<int>(value), errorText) : cache.Refresh(errorText);
                break;
            case Move::Prev:
                done = cache.PrevPage(errorText);
                success = TaskResult::ListPrevLoaded;
                break;
            case Move::Next:
                done = cache.NextPage(errorText);
                success = TaskResult::ListNextLoaded;
                break;
            }
            if (!done) {
                return TaskOutcome{false, TaskResult::ListFailed, code, errorText};
            }
            std::optional<std::wstring> text;
            if (move != Move::Find) {
                text = std::wstring();
            }
            return TaskOutcome{true, success, code, text};
        },
        TaskOutcome{false, TaskResult::ListFailed, TaskPage::SavedFiles, UnknownErrorText()});
}

}  // namespace

int TaskCustomerFind(WPARAM page, LPARAM value) {
    return RunListTask<CustomerPage>(page, value, kCustomers.Find(), CustomersOf, NoListParameter);
}
int TaskCustomerGoToPage(WPARAM page, LPARAM pageNumber) {
    return RunListTask<CustomerPage>(page, pageNumber, kCustomers.GoTo(), CustomersOf, NoListParameter);
}
int TaskCustomerPrevPage(WPARAM page, LPARAM value) {
    return RunListTask<CustomerPage>(page, value, kCustomers.Prev(), CustomersOf, NoListParameter);
}
int TaskCustomerNextPage(WPARAM page, LPARAM value) {
    return RunListTask<CustomerPage>(page, value, kCustomers.Next(), CustomersOf, NoListParameter);
}

int TaskCuttingLogFind(WPARAM page, LPARAM value) {
    return RunListTask<CuttingLogPage>(page, value, kCuttingLogs.Find(), CuttingLogsOf, NoListParameter);
}
int TaskCuttingLogGoToPage(WPARAM page, LPARAM pageNumber) {
    return RunListTask<CuttingLogPage>(page, pageNumber, kCuttingLogs.GoTo(), CuttingLogsOf, NoListParameter);
}
int TaskCuttingLogPrevPage(WPARAM page, LPARAM value) {
    return RunListTask<CuttingLogPage>(page, value, kCuttingLogs.Prev(), CuttingLogsOf, NoListParameter);
}
int TaskCuttingLogNextPage(WPARAM page, LPARAM value) {
    return RunListTask<CuttingLogPage>(page, value, kCuttingLogs.Next(), CuttingLogsOf, NoListParameter);
}

int TaskDesignFind(WPARAM page, LPARAM value) {
    return RunLockedDrawingFind(page, value, kDesign, DesignOf);
}
int TaskDesignGoToPage(WPARAM page, LPARAM pageNumber) {
    return RunListTask<DrawingListPage>(page, pageNumber, kDesign.GoTo(), DesignOf, UseStatusOf);
}
int TaskDesignPrevPage(WPARAM page, LPARAM value) {
    return RunListTask<DrawingListPage>(page, value, kDesign.Prev(), DesignOf, UseStatusOf);
}
int TaskDesignNextPage(WPARAM page, LPARAM value) {
    return RunListTask<DrawingListPage>(page, value, kDesign.Next(), DesignOf, UseStatusOf);
}

int TaskReviewFind(WPARAM page, LPARAM value) {
    // The lock covers only the read of the filter.
    return RunListTask<DrawingListPage>(page, value, kReview.Find(), ReviewOf, [](const DrawingListPage& shown) {
        std::lock_guard<std::mutex> guard(drawingListLock);
        return shown.GetUseStatus();
    });
}
int TaskReviewGoToPage(WPARAM page, LPARAM pageNumber) {
    return RunListTask<DrawingListPage>(page, pageNumber, kReview.GoTo(), ReviewOf, UseStatusOf);
}
int TaskReviewPrevPage(WPARAM page, LPARAM value) {
    return RunListTask<DrawingListPage>(page, value, kReview.Prev(), ReviewOf, UseStatusOf);
}
int TaskReviewNextPage(WPARAM page, LPARAM value) {
    return RunListTask<DrawingListPage>(page, value, kReview.Next(), ReviewOf, UseStatusOf);
}

int TaskShareFind(WPARAM page, LPARAM value) {
    return RunLockedDrawingFind(page, value, kShare, ShareOf);
}
int TaskShareGoToPage(WPARAM page, LPARAM pageNumber) {
    return RunListTask<DrawingListPage>(page, pageNumber, kShare.GoTo(), ShareOf, UseStatusOf);
}
int TaskSharePrevPage(WPARAM page, LPARAM value) {
    return RunListTask<DrawingListPage>(page, value, kShare.Prev(), ShareOf, UseStatusOf);
}
int TaskShareNextPage(WPARAM page, LPARAM value) {
    return RunListTask<DrawingListPage>(page, value, kShare.Next(), ShareOf, UseStatusOf);
}

int TaskTestFind(WPARAM page, LPARAM value) {
    return RunLockedDrawingFind(page, value, kTest, TestOf);
}
int TaskTestGoToPage(WPARAM page, LPARAM pageNumber) {
    return RunListTask<DrawingListPage>(page, pageNumber, kTest.GoTo(), TestOf, UseStatusOf);
}
int TaskTestPrevPage(WPARAM page, LPARAM value) {
    return RunListTask<DrawingListPage>(page, value, kTest.Prev(), TestOf, UseStatusOf);
}
int TaskTestNextPage(WPARAM page, LPARAM value) {
    return RunListTask<DrawingListPage>(page, value, kTest.Next(), TestOf, UseStatusOf);
}

int TaskProjCuttingLogFind(WPARAM page, LPARAM value) {
    return RunListTask<ProjCuttingLogsPage>(page, value, kProjCuttingLogs.Find(), ProjCuttingLogsOf, NoListParameter);
}
int TaskProjCuttingLogPrevPage(WPARAM page, LPARAM value) {
    return RunListTask<ProjCuttingLogsPage>(page, value, kProjCuttingLogs.Prev(), ProjCuttingLogsOf, NoListParameter);
}
int TaskProjCuttingLogNextPage(WPARAM page, LPARAM value) {
    return RunListTask<ProjCuttingLogsPage>(page, value, kProjCuttingLogs.Next(), ProjCuttingLogsOf, NoListParameter);
}
int TaskProjSavedFileFind(WPARAM page, LPARAM value) {
    return RunListTask<ProjSavedFilesPage>(page, value, kProjSavedFiles.Find(), ProjSavedFilesOf, NoListParameter);
}
int TaskProjSavedFilePrevPage(WPARAM page, LPARAM value) {
    return RunListTask<ProjSavedFilesPage>(page, value, kProjSavedFiles.Prev(), ProjSavedFilesOf, NoListParameter);
}
int TaskProjSavedFileNextPage(WPARAM page, LPARAM value) {
    return RunListTask<ProjSavedFilesPage>(page, value, kProjSavedFiles.Next(), ProjSavedFilesOf, NoListParameter);
}

int TaskSaveConverFind(WPARAM page, LPARAM value) {
    return RunListTask<SaveConverPage>(page, value, kSaveConver.Find(), SaveConverOf, NoListParameter);
}
int TaskSaveConverGoToPage(WPARAM page, LPARAM pageNumber) {
    return RunListTask<SaveConverPage>(page, pageNumber, kSaveConver.GoTo(), SaveConverOf, NoListParameter);
}
int TaskSaveConverPrevPage(WPARAM page, LPARAM value) {
    return RunListTask<SaveConverPage>(page, value, kSaveConver.Prev(), SaveConverOf, NoListParameter);
}
int TaskSaveConverNextPage(WPARAM page, LPARAM value) {
    return RunListTask<SaveConverPage>(page, value, kSaveConver.Next(), SaveConverOf, NoListParameter);
}

int TaskSavedFileFind(WPARAM page, LPARAM value) {
    return RunSavedFileTask(page, value, Move::Find);
}
int TaskSavedFileGoToPage(WPARAM page, LPARAM pageNumber) {
    return RunSavedFileTask(page, pageNumber, Move::GoTo);
}
int TaskSavedFilePrevPage(WPARAM page, LPARAM value) {
    return RunSavedFileTask(page, value, Move::Prev);
}
int TaskSavedFileNextPage(WPARAM page, LPARAM value) {
    return RunSavedFileTask(page, value, Move::Next);
}
