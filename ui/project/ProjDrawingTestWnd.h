// The drawing library's test page of the project-management frame (tab 7).
#pragma once

#include "files/records/CProjectData.h"
#include "platform/ui/UIDefine.h"
#include "platform/win32/WinDef.h"

#include <vector>

class ProjectManageWnd;

class ProjDrawingTestWnd {
public:
    explicit ProjDrawingTestWnd(ProjectManageWnd* owner);
    ~ProjDrawingTestWnd();

    void InitWindow();
    void Notify(TNotifyUI& msg);
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    ProjectManageWnd* GetOwner() const { return owner; }
    // The status filter of the page's options, -1 for none.
    int GetUseStatus();
    // Shows one page of the list.
    void FillList(int total, int pageCount, int curPage, const std::vector<CProjectData>& rows);

private:
    ProjectManageWnd* owner = nullptr;  // the frame; outlives the page
};
