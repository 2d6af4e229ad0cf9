#include "program/ProgramParts.h"

#include "cutting/PltDialectGenerators.h"
#include "cutting/PltTextEntry.h"
#include "model/CGLCurveModel.h"
#include "platform/win32/Module.h"
#include "service/ThumbnailRenderer.h"
#include "service/cache/AppGlobalData.h"
#include "ui/datacenter/DataCenterWnd.h"
#include "ui/datacenter/DataCuttingLogsWnd.h"
#include "ui/datacenter/DataSavedFileWnd.h"
#include "ui/design/DesignBtnWnd.h"
#include "ui/design/DesignPlatformWnd.h"
#include "ui/design/DrawViewHosts.h"
#include "ui/project/ProjectFirstPageWnd.h"
#include "ui/project/ProjectManageWnd.h"
#include "view/CCreateLine.h"

#include <memory>

MainWindowPages ProgramMainWindowPages() {
    MainWindowPages pages;
    pages.dataCenter = [](CMainWnd* window) { return std::make_unique<DataCenterWnd>(window); };
    pages.projectManage = [](CMainWnd* window) { return std::make_unique<ProjectManageWnd>(window); };
    pages.designPlatform = [](CMainWnd* window) { return std::make_unique<DesignPlatformWnd>(window); };
    pages.projectFirstPage = [](CMainWnd* window) { return std::make_unique<ProjectFirstPageWnd>(window); };
    pages.cuttingLogs = [](CMainWnd* window) { return std::make_unique<DataCuttingLogsWnd>(window); };
    pages.savedFiles = [](CMainWnd* window) { return std::make_unique<DataSavedFileWnd>(window); };
    pages.designViewHost = [](HWND parent) { return CreateDesignViewHost(GetModuleHandleW(nullptr), parent); };
    pages.modelPickViewHost = [](HWND parent) { return CreateModelPickViewHost(GetModuleHandleW(nullptr), parent); };
    pages.designToolBar = [](HWND parent, DesignPage* page, bool show) -> CToolWndBase* {
        return DesignBtnWnd::CreateAndShow(parent, dynamic_cast<DesignPlatformWnd*>(page), show);
    };
    return pages;
}

void InstallProgramParts() {
    SetProgramMainWindowPages(ProgramMainWindowPages());
    RegisterPltGenerators();
    RegisterViewPltText();
    CGLCurveModel::SetOperationLineFactory(&MakeLineTool);
    SetThumbnailRenderer(nullptr);
    static_cast<void>(GetAppGlobalData());
}
