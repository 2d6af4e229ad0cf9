/*
 * Pool-worker bodies that turn a page's selection, or the design platform's chosen record, into
 * open drawings and one reported outcome. Each exported task hands a lambda to RunWindowTask, and
 * the TaskOutcome it returns carries the codes to post and, for some failures, a text for the
 * window's slot. The log and saved-file tasks look records up by id, send their requests and open
 * tabs through shared helpers, where a result of 1 counts as opened. Reading the option buttons
 * and opening on the platform go through RunOnWindowThread because they touch window state.
 */
#include "service/tasks/SavedDrawingOpenTasks.h"

#include "foundation/text/TextConvert.h"
#include "service/CuttingRequests.h"
#include "service/LibraryRequests.h"
#include "service/UserDrawRequests.h"
#include "service/tasks/CutLogPage.h"
#include "service/tasks/DesignPlatform.h"
#include "service/tasks/SavedFilePage.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/WindowStep.h"

#include <optional>
#include <string>
#include <vector>

namespace {

const wchar_t* const kOpenProtectedScope = L"1";
constexpr int kOpenGranted = 1;  // "isAuth" of a protected drawing the user may open
constexpr int kOwnDrawingUse = 1;
// Sent whenever the own drawings are not chosen, so it also covers the case where neither option
// is selected.
constexpr int kFavouriteUse = 0;

TaskOutcome OpenReport(bool done, TaskResult result, TaskPage page, std::optional<std::wstring> text = std::nullopt) {
    return TaskOutcome{done, result, page, std::move(text)};
}

// Opens the log's cut drawing in a cloud tab; the tab's result.
int OpenCutLog(CloudDrawingTabGroup* tabs, const CutingLog& log) {
    if (tabs == nullptr) {
        return 0;
    }
    // Only these two fields are filled from the log; the rest of the record keeps its defaults.
    CProjectData record;
    record.urlid = UnicodeToUtf8(log.cutUrlId);
    record.isCert = log.cutDrawType;
    return tabs->OpenCloudDrawingTab(UnicodeToUtf8(log.cutUrl), log.fileName, UnicodeToUtf8(log.cutId), record);
}

int OpenUserDraw(CloudDrawingTabGroup* tabs, const UserDraw& draw) {
    if (tabs == nullptr) {
        return 0;
    }
    // Works on a copy, so setting the id does not alter the caller's record. The converted id then
    // serves twice, as the tab's id argument and inside the record.
    CProjectData record = draw.projectData;
    record.userDrawUrlId = UnicodeToUtf8(draw.userUrlId);
    return tabs->OpenCloudDrawingTab(UnicodeToUtf8(draw.fileUrl), draw.userFileName, record.userDrawUrlId, record);
}

// Common body of the history and shared opens; `shared` picks the source record, is passed on to
// the open call and decides whether the selection is reset.
int RunPlatformOpen(WPARAM first, LPARAM second, bool shared) {
    return RunWindowTask<DesignPlatform>(first, second, [shared](DesignPlatform& platform, LPARAM) {
        const UserDraw record = shared ? platform.GetSharedUserDraw() : platform.GetSelectedUserDraw();
        std::wstring errorText;
        bool opened = false;
        // The lambda writes `opened` and `errorText` by reference, so both are read only after
        // this call has returned. If the step did not run, `opened` stays false and the text stays
        // empty, which ends as JobFailed.
        const bool ran = RunOnWindowThread(platform.GetTaskMessageWindow(), [&] {
            opened = platform.OpenCloudDrawing(record, errorText, true, shared);
            if (opened && !shared) {
                platform.CancelSelectionAndFit();
            }
        });
        if (ran && opened) {
            return OpenReport(true, TaskResult::JobDone, TaskPage::DesignPlatformOpen);
        }
        // The text only selects the code here; it is not put into the report, so the window's slot
        // is left untouched.
        return OpenReport(false, errorText.empty() ? TaskResult::JobFailed : TaskResult::OpenNotRecorded,
                          TaskPage::DesignPlatformOpen);
    });
}

}  // namespace

int TaskCuttingLogOpenDrawing(WPARAM first, LPARAM second) {
    return RunWindowTask<CutLogPage>(first, second, [](CutLogPage& page, LPARAM) {
        const TaskPage code = TaskPage::OpenCutLogDrawing;
        bool fetched = false;
        for (const std::wstring& id : page.SelectedIds()) {
            // A local copy of the page's log: the detail request and the open below both work on
            // it, and an id without a log is skipped.
            std::optional<CutingLog> log = page.FindLog(id);
            if (!log) {
                continue;
            }
            std::wstring errorText;
            if (!RequestCutDetail(UnicodeToUtf8(log->cutId), *log, errorText)) {
                return OpenReport(false, TaskResult::JobFailed, code, errorText);
            }
            // Success depends on the fetch alone; the tab's result is ignored. With logs A and B,
            // if B's request fails, A's open has already been asked for but the task still reports
            // 300 with B's text.
            fetched = true;
            OpenCutLog(page.GetDesignTabGroup(), *log);
        }
        return OpenReport(fetched, fetched ? TaskResult::JobDone : TaskResult::JobFailed, code);
    });
}

int TaskProjCuttingLogOpenDrawing(WPARAM first, LPARAM second) {
    return RunWindowTask<CutLogPage>(first, second, [](CutLogPage& page, LPARAM) {
        // Done when any of the logs came: one that did not must not hide those that did.
        bool success = false;
        for (const std::wstring& id : page.SelectedIds()) {
            std::optional<CutingLog> log = page.FindLog(id);
            if (!log) {
                continue;
            }
            std::wstring errorText;  // dropped: the log is opened as it stands
            const bool fetched = RequestCutDetail(UnicodeToUtf8(log->cutId), *log, errorText);
            const bool opened = OpenCutLog(page.GetDesignTabGroup(), *log) == 1;
            // One fetch or one opened tab is enough, and a later failure cannot reset it: with
            // results failed, opened, failed, the task reports 200.
            success = success || fetched || opened;
        }
        return OpenReport(success, success ? TaskResult::JobDone : TaskResult::JobFailed,
                          TaskPage::OpenCustomerCutDrawing);
    });
}

int TaskSavedFileOpenDrawing(WPARAM first, LPARAM second) {
    return RunWindowTask<SavedFilePage>(first, second, [](SavedFilePage& page, LPARAM) {
        const TaskPage code = TaskPage::OpenSavedFileDrawing;
        // Both stay false if the window step does not run; uses are then recorded as 0 and the
        // favourite and own-drawing checks are skipped.
        bool own = false;
        bool favourites = false;
        RunOnWindowThread(page.GetTaskMessageWindow(), [&] {
            own = page.IsOwnDrawingsChosen();
            favourites = page.IsFavouritesChosen();
        });
        // A copy, so both passes below walk the same ids and the index stored for a protected
        // drawing refers to this order.
        const std::vector<std::wstring> selected = page.SelectedIds();
        bool partial = false;
        bool anyUsable = false;
        for (std::size_t i = 0; i < selected.size(); ++i) {
            const std::string id = UnicodeToUtf8(selected[i]);
            std::wstring errorText;
            // Runs before the other checks of the same drawing, so a return further down leaves
            // the uses sent so far recorded. If the second of three drawings is protected, two
            // uses are recorded, index 1 is stored and no tab opens.
            if (!RequestRecordAdd(id, own ? kOwnDrawingUse : kFavouriteUse, errorText)) {
                return OpenReport(false, TaskResult::UseRecordFailed, code, errorText);
            }
            std::optional<UserDraw> draw = page.FindDraw(selected[i]);
            // A drawing the page has no record of passes this test, since there is no scope to
            // look at.
            if (draw && draw->projectData.scope == kOpenProtectedScope && draw->projectData.isAuth != kOpenGranted) {
                page.SetProtectedIndex(static_cast<int>(i));
                return OpenReport(false, TaskResult::DrawingProtected, code);
            }
            // An unusable favourite does not end the loop: all of them must be asked before "some"
            // can be told from "none".
            if (favourites) {
                std::wstring stateText;  // dropped: an unusable favourite is counted
                if (RequestUrlGetInfoUseStatus(id, stateText)) {
                    anyUsable = true;
                } else {
                    partial = true;
                }
            }
            if (own && draw) {
                if (!RequestUserDrawGetInfo(id, *draw, errorText)) {
                    return OpenReport(false, TaskResult::JobFailed, code);
                }
                // Puts the refreshed record back into the page, because the opening pass looks
                // each drawing up again.
                page.UpdateDraw(selected[i], *draw);
            }
        }
        // One unusable favourite blocks every open. Of three, one unusable gives SomeUnpublished
        // and three unusable give NonePublished.
        if (partial) {
            return OpenReport(false, anyUsable ? TaskResult::SomeUnpublished : TaskResult::NonePublished, code);
        }
        bool opened = false;
        // Opening is a separate pass so that no tab appears until the whole selection has got
        // through the checks.
        for (const std::wstring& id : selected) {
            if (const std::optional<UserDraw> draw = page.FindDraw(id)) {
                // The call stands left of `||` so that it still runs for later drawings once one
                // has opened.
                opened = OpenUserDraw(page.GetDesignTabGroup(), *draw) == 1 || opened;
            }
        }
        return OpenReport(opened, opened ? TaskResult::JobDone : TaskResult::JobFailed, code);
    });
}

int TaskProjSavedFileOpenDrawing(WPARAM first, LPARAM second) {
    return RunWindowTask<SavedFilePage>(first, second, [](SavedFilePage& page, LPARAM) {
        bool opened = false;
        for (const std::wstring& id : page.SelectedIds()) {
            const std::optional<UserDraw> draw = page.FindDraw(id);
            if (!draw) {
                continue;
            }
            // A scratch copy for the request, which serves only as a test here; the tab is opened
            // from the page's own record in `draw`.
            UserDraw check = *draw;
            std::wstring errorText;  // dropped: the drawing is skipped
            if (!RequestUserDrawGetInfo(UnicodeToUtf8(id), check, errorText)) {
                continue;
            }
            opened = OpenUserDraw(page.GetDesignTabGroup(), *draw) == 1 || opened;
        }
        return OpenReport(opened, opened ? TaskResult::JobDone : TaskResult::JobFailed,
                          TaskPage::OpenCustomerSavedFile);
    });
}

int TaskOpenHistoryDrawing(WPARAM platform, LPARAM value) {
    return RunPlatformOpen(platform, value, false);
}

int TaskOpenSharedDrawing(WPARAM platform, LPARAM value) {
    return RunPlatformOpen(platform, value, true);
}
