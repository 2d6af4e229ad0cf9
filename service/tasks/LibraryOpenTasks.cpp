#include "service/tasks/LibraryOpenTasks.h"

#include "foundation/language/LanguagePack.h"
#include "service/tasks/DrawingLibraryPage.h"
#include "service/tasks/TaskFrame.h"

#include <optional>
#include <string>

namespace {

using OpenTab = int (DrawingTabGroup::*)(const std::string&, const std::wstring&, const std::string&,
                                         const CProjectData&);

int RunLibraryOpen(WPARAM first, LPARAM second, OpenTab open, TaskPage code) {
    return RunWindowTask<DrawingLibraryPage>(
        first, second,
        [&](DrawingLibraryPage& page, LPARAM) {
            DrawingTabGroup* tabs = page.GetDesignTabGroup();
            bool shown = false;
            for (const std::wstring& id : page.SelectedIds()) {
                const std::optional<CProjectData> record = page.FindRow(id);
                if (record && tabs != nullptr &&
                    (tabs->*open)(record->url, record->fileName, record->urlid, *record) != 0) {
                    shown = true;
                }
            }
            if (shown) {
                return TaskOutcome{true, TaskResult::JobDone, code, std::nullopt};
            }
            return TaskOutcome{false, TaskResult::JobFailed, code, GetLanguageText(L"MainWndDesignOpenFileFail")};
        },
        TaskOutcome{false, TaskResult::JobFailed, code, GetLanguageText(L"MainWndDesignOpenFileFail")});
}

}  // namespace

int TaskDesignOpenDrawing(WPARAM page, LPARAM value) {
    return RunLibraryOpen(page, value, &DrawingTabGroup::OpenDesignDrawingTab, TaskPage::OpenDesignDrawing);
}

int TaskReviewOpenDrawing(WPARAM page, LPARAM value) {
    return RunLibraryOpen(page, value, &DrawingTabGroup::OpenReviewDrawingTab, TaskPage::OpenReviewDrawing);
}

int TaskShareOpenDrawing(WPARAM page, LPARAM value) {
    return RunLibraryOpen(page, value, &DrawingTabGroup::OpenShareDrawingTab, TaskPage::OpenShareDrawing);
}

int TaskTestOpenDrawing(WPARAM page, LPARAM value) {
    return RunLibraryOpen(page, value, &DrawingTabGroup::OpenTestDrawingTab, TaskPage::OpenTestDrawing);
}
