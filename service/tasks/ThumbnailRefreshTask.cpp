/*
 * Rebuilds the thumbnails of the selected drawings one after another on the pool worker. For each
 * row, the downloaded drawing text is rendered to a picture and an area, and all three go back in
 * one edit request. A failed drawing does not stop the rest, but it makes the whole task report
 * failure.
 */
#include "service/tasks/ThumbnailRefreshTask.h"

#include "foundation/language/LanguagePack.h"
#include "service/DownloadEncryptedLink.h"
#include "service/LibraryMaintenanceRequests.h"
#include "service/ThumbnailRenderer.h"
#include "service/tasks/DrawingLibraryPage.h"
#include "service/tasks/TaskFrame.h"

#include <memory>
#include <optional>
#include <string>

namespace {

// One drawing downloaded, rendered and sent; false at the first step that fails.
bool RefreshThumbnail(const CProjectData& row) {
    std::string drawingText;
    if (!DownloadEncryptedLink(row.url, drawingText)) {
        return false;
    }
    const std::shared_ptr<ThumbnailRenderer> renderer = CurrentThumbnailRenderer();
    if (!renderer) {
        return false;
    }
    double area = 0.0;
    std::string picture;
    renderer->RenderThumbnailInDesignView(drawingText, area, picture, false);
    // The render call's outcome is judged by the picture alone; an empty one is never sent.
    if (picture.empty()) {
        return false;
    }
    std::wstring errorText;  // dropped: the page shows its own text
    return RequestUrlEditDraw(drawingText, picture, area, row.urlid, errorText);
}

}  // namespace

int TaskDesignRefreshThumbnail(WPARAM first, LPARAM second) {
    // The trailing outcome replaces the frame's default for std::bad_alloc, whose page code would
    // be Dialog instead of OpenDesignDrawing. It is built before the body runs.
    return RunWindowTask<DrawingLibraryPage>(
        first, second,
        [](DrawingLibraryPage& page, LPARAM) {
            bool allRefreshed = true;
            for (const std::wstring& id : page.SelectedIds()) {
                // Ids without a row are skipped and do not count as failures.
                if (const std::optional<CProjectData> row = page.FindRow(id)) {
                    // The refresh stands left of `&&` so that it still runs after an earlier
                    // failure.
                    allRefreshed = RefreshThumbnail(*row) && allRefreshed;
                }
            }
            const TaskPage code = TaskPage::OpenDesignDrawing;
            if (allRefreshed) {
                return TaskOutcome{true, TaskResult::JobDone, code, std::nullopt};
            }
            return TaskOutcome{false, TaskResult::JobFailed, code, GetLanguageText(L"MainWndDesignOpenFileFail")};
        },
        TaskOutcome{false, TaskResult::JobFailed, TaskPage::OpenDesignDrawing,
                    GetLanguageText(L"MainWndDesignOpenFileFail")});
}
