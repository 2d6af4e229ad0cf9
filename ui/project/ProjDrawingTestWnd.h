// The drawing library's test page (tab 7 of the project-management frame): the drawings
// submitted to test (state 4), opened for trial and modification and then sent back to
// design, submitted to review or submitted to internal sharing; the other status options list
// later states without actions. UI thread only (see ProjDrawingLibraryPage.h for what its
// tasks read).
#pragma once

#include "ui/project/LibraryPageHelpers.h"
#include "ui/project/ProjDrawingLibraryPage.h"

class CButtonUI;

class ProjDrawingTestWnd : public ProjDrawingLibraryPage {
public:
    explicit ProjDrawingTestWnd(ProjectManageWnd* owner);
    ~ProjDrawingTestWnd() override;

    void InitWindow();
    void Notify(TNotifyUI& msg);

    // Shows the four action buttons on the waiting-test list with a row selected, else hides them.
    void UpdateActionButtons(bool waitingTest);

protected:
    void OnUseStatus(size_t chosen) override;
    void AddRowCells(CFileListItemUI* row, const CProjectData& record) override;
    void OnClick(TNotifyUI& msg) override;
    void OnDrawingsOpened() override;

private:
    void OnModify();
    void OnReject();
    // Asks SubmitQuestion of the one selected drawing, then queues.
    void OnSubmit(TaskFunction task, SubmitTarget target);

    CButtonUI* modifyButton = nullptr;
    CButtonUI* rejectButton = nullptr;
    CButtonUI* reviewButton = nullptr;
    CButtonUI* shareButton = nullptr;
};
