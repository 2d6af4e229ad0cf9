/*
 * Pages the car-film list, completes the ticked records and opens the ticked drawings. Each task
 * runs its body through RunWindowTask, which hands it the page and takes back a TaskOutcome. The
 * paging tasks share one global cache, so a previous or next step starts from where the last task
 * left it. Loading and opening work on the selection the page stored beforehand.
 */
#include "service/tasks/CarFilmTasks.h"

#include "foundation/text/TextConvert.h"
#include "service/LibraryRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/CarFilmPage.h"
#include "service/tasks/TaskFrame.h"

#include <string>
#include <vector>

namespace {

const wchar_t* const kProtectedScope = L"1";
constexpr int kGranted = 1;            // "isAuth" of a protected drawing the user may open
constexpr int kOpenUseRecordKind = 0;  // RequestRecordAdd: a library drawing opened

DataCarFilmCaChe& CarFilmCache() {
    return GetAppGlobalData().dataCarFilmCache;
}

TaskOutcome Outcome(bool done, TaskResult result, TaskPage page, std::optional<std::wstring> text = std::nullopt) {
    return TaskOutcome{done, result, page, std::move(text)};
}

// The cache's current page becomes the page's; its number.
int ShowCurrentPage(CarFilmPage& page) {
    // Starts at 0, which RunPaging reads as no page after a previous or next step.
    int number = 0;
    std::vector<CProjectData> records;
    CarFilmCache().GetCurPageData(number, records);
    page.SetShownPage(number, records);
    return number;
}

// A paging step: the cache's slot, then the current page shown.
template <class Slot> int RunPaging(WPARAM first, LPARAM second, TaskResult success, Slot slot) {
    return RunWindowTask<CarFilmPage>(first, second, [&](CarFilmPage& page, LPARAM value) {
        std::wstring errorText;
        if (!slot(CarFilmCache(), value, errorText)) {
            return Outcome(false, TaskResult::ListFailed, TaskPage::CarFilm, errorText);
        }
        const int shown = ShowCurrentPage(page);
        // Find and jump pass ListLoaded, so this is true only for ListPrevLoaded and
        // ListNextLoaded. If the number read back is 0, a next step returns an empty outcome,
        // while a find still reports ListLoaded.
        const bool step = success != TaskResult::ListLoaded;
        if (step && shown < 1) {
            return TaskOutcome{};  // a step that reads back no page reports nothing
        }
        return Outcome(true, success, TaskPage::CarFilm, L"");
    });
}

}  // namespace

int TaskCarFilmFind(WPARAM page, LPARAM value) {
    return RunPaging(page, value, TaskResult::ListLoaded, [](DataCarFilmCaChe& cache, LPARAM, std::wstring& text) {
        // The search was applied when the complete list was made.
        return cache.LoadFirstPage(text, L"", 0);
    });
}

int TaskCarFilmGoToPage(WPARAM page, LPARAM pageNumber) {
    return RunPaging(page, pageNumber, TaskResult::ListLoaded,
                     [](DataCarFilmCaChe& cache, LPARAM number, std::wstring& text) {
                         return cache.GoToPage(static_cast<int>(number), text);
                     });
}

int TaskCarFilmPrevPage(WPARAM page, LPARAM value) {
    return RunPaging(page, value, TaskResult::ListPrevLoaded,
                     [](DataCarFilmCaChe& cache, LPARAM, std::wstring& text) { return cache.PrevPage(text); });
}

int TaskCarFilmNextPage(WPARAM page, LPARAM value) {
    return RunPaging(page, value, TaskResult::ListNextLoaded,
                     [](DataCarFilmCaChe& cache, LPARAM, std::wstring& text) { return cache.NextPage(text); });
}

int TaskCarFilmLoadList(WPARAM first, LPARAM second) {
    RunWindowTask<CarFilmPage>(first, second, [](CarFilmPage& page, LPARAM) {
        std::wstring errorText;  // dropped: the page shows its own text on failure
        // The records are changed in place and the conversion stops at the first failure, so
        // earlier ones may already be complete when JobFailed is reported.
        const bool loaded = page.ConvertItemsToProjectData(page.ChosenRecords(), true, errorText);
        return Outcome(false, loaded ? TaskResult::JobDone : TaskResult::JobFailed, TaskPage::LoadCarFilmList);
    });
    return 0;
}

int TaskCarFilmOpenDrawing(WPARAM first, LPARAM second) {
    RunWindowTask<CarFilmPage>(first, second, [](CarFilmPage& page, LPARAM) {
        // A copy, so that the position given to SetRefusedIndex is that of the selection as it
        // stood at the start.
        const std::vector<std::wstring> chosen = page.ChosenDrawingIds();
        std::vector<std::wstring> openable;
        bool someUnpublished = false;
        // Each drawing has its use recorded, then its protection and its published state checked.
        // The first two failures end the task at once: with three ids and the second protected,
        // the refused index is 1 and the third is never recorded. An unpublished drawing only sets
        // a flag, so the others are still examined.
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            const std::string urlid = UnicodeToUtf8(chosen[i]);
            std::wstring errorText;
            if (!RequestRecordAdd(urlid, kOpenUseRecordKind, errorText)) {
                return Outcome(false, TaskResult::UseRecordFailed, TaskPage::OpenCarFilmDrawing, errorText);
            }
            const std::optional<CProjectData> record = page.FindShownRecord(chosen[i]);
            // An id with no shown record passes this test; the opening loop below skips it.
            if (record && record->scope == kProtectedScope && record->isAuth != kGranted) {
                page.SetRefusedIndex(static_cast<int>(i));
                return Outcome(false, TaskResult::DrawingProtected, TaskPage::OpenCarFilmDrawing);
            }
            std::wstring stateText;  // dropped: an unknown state counts as unpublished
            if (RequestUrlGetInfoUseStatus(urlid, stateText)) {
                openable.push_back(chosen[i]);
            } else {
                someUnpublished = true;
            }
        }
        if (someUnpublished) {
            // Nothing is opened in either case: one unpublished drawing of three gives
            // SomeUnpublished, three of three give NonePublished.
            return Outcome(false, openable.empty() ? TaskResult::NonePublished : TaskResult::SomeUnpublished,
                           TaskPage::OpenCarFilmDrawing);
        }
        page.ChosenDrawingIds() = openable;
        CloudDrawingTabGroup* tabs = page.GetDataCenter().GetDesignTabGroup();
        bool opened = false;
        for (const std::wstring& id : openable) {
            const std::optional<CProjectData> record = page.FindShownRecord(id);
            // Without a tab group no drawing opens, and the task ends as JobFailed.
            if (record && tabs &&
                tabs->OpenCloudDrawingTab(record->url, record->fileName, record->urlid, *record) == 1) {
                opened = true;
            }
        }
        // One opened drawing is enough for JobDone, even if the others did not open.
        return Outcome(false, opened ? TaskResult::JobDone : TaskResult::JobFailed, TaskPage::OpenCarFilmDrawing);
    });
    return 0;
}
