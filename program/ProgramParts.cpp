/*
 * Connects the lower layers to the concrete pages, generators and renderers they take through
 * setters. ProgramMainWindowPages gathers factories for the main window, and InstallProgramParts
 * hands them over together with the other process-wide parts. The factories run later, when a page
 * or view is asked for, so installing them builds no window. The thread log's place comes from
 * RuntimeFolder.
 */
#include "program/ProgramParts.h"

#include "cutting/PltDialectGenerators.h"
#include "cutting/PltTextEntry.h"
#include "foundation/threads/ThreadLog.h"
#include "model/CGLCurveModel.h"
#include "platform/win32/Module.h"
#include "service/ThumbnailRenderer.h"
#include "service/cache/AppGlobalData.h"
#include "thumbnail/DesignThumbnailRenderer.h"
#include "ui/datacenter/DataCenterWnd.h"
#include "ui/datacenter/DataCuttingLogsWnd.h"
#include "ui/datacenter/DataModifyPasswordWnd.h"
#include "ui/datacenter/DataSavedFileWnd.h"
#include "ui/design/DesignBtnWnd.h"
#include "ui/design/DesignPlatformWnd.h"
#include "ui/design/DrawViewHosts.h"
#include "ui/project/ProjectFirstPageWnd.h"
#include "ui/project/ProjectManageWnd.h"
#include "view/CCreateLine.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The per-user runtime folder, as the named mutexes use it.
std::filesystem::path RuntimeFolder() {
    // A variable set to an empty text counts as unset; otherwise the log path would become
    // relative to the working directory.
    if (const char* folder = std::getenv("ARDENIX_RUNTIME_DIR"); folder && *folder)
        return folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::filesystem::path(runtime) / "ardenix";
    // The user id keeps the folders of different users apart: id 1000 gives "/tmp/ardenix-1000".
    return "/tmp/ardenix-" + std::to_string(::getuid());
}

}  // namespace

MainWindowPages ProgramMainWindowPages() {
    MainWindowPages pages;
    // Each call makes a new page and passes its ownership to the caller.
    pages.dataCenter = [](CMainWnd* window) { return std::make_unique<DataCenterWnd>(window); };
    pages.projectManage = [](CMainWnd* window) { return std::make_unique<ProjectManageWnd>(window); };
    pages.designPlatform = [](CMainWnd* window) { return std::make_unique<DesignPlatformWnd>(window); };
    pages.projectFirstPage = [](CMainWnd* window) { return std::make_unique<ProjectFirstPageWnd>(window); };
    pages.cuttingLogs = [](CMainWnd* window) { return std::make_unique<DataCuttingLogsWnd>(window); };
    pages.savedFiles = [](CMainWnd* window) { return std::make_unique<DataSavedFileWnd>(window); };
    // The null name stands for the program's own module, looked up when the view is created.
    pages.designViewHost = [](HWND parent) { return CreateDesignViewHost(GetModuleHandleW(nullptr), parent); };
    pages.modelPickViewHost = [](HWND parent) { return CreateModelPickViewHost(GetModuleHandleW(nullptr), parent); };
    pages.designToolBar = [](HWND parent, DesignPage* page, bool show) -> CToolWndBase* {
        // The tool bar needs the concrete page type; a page of another type, or none, arrives as a
        // null pointer.
        return DesignBtnWnd::CreateAndShow(parent, dynamic_cast<DesignPlatformWnd*>(page), show);
    };
    pages.passwordDialog = &DataModifyPasswordWnd::ShowModifyPasswordDialog;
    return pages;
}

void InstallProgramParts() {
    // The worker threads' lifecycle lines go to a log in the runtime folder, not to the
    // standard output of this windowed program.
    SetThreadLogFile(RuntimeFolder() / "threads.log");
    SetProgramMainWindowPages(ProgramMainWindowPages());
    RegisterPltGenerators();
    RegisterViewPltText();
    // Passing the factory in lets the model make the view's line tool without depending on the
    // view.
    CGLCurveModel::SetOperationLineFactory(&MakeLineTool);
    SetThumbnailRenderer(std::make_shared<DesignThumbnailRenderer>());
    // Called for what its first use sets up, the drawing thumbnail sink among it; the returned
    // value is not needed here.
    static_cast<void>(GetAppGlobalData());
}
