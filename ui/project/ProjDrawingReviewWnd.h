// The drawing library's review page (tab 4 of the project-management frame): the drawings
// waiting for review, waiting to be published and published, and the reviewer's actions on
// them: pass, reject, enable or disable, open in the design workspace, set the viewing scope,
// take a decision or publication back, and publish. The action buttons follow the status and
// the selection after every window message. UI thread only (see ProjDrawingLibraryPage.h for
// what its tasks read).
#pragma once

#include "ui/project/ProjDrawingLibraryPage.h"

class CButtonUI;

class ProjDrawingReviewWnd : public ProjDrawingLibraryPage {
public:
    explicit ProjDrawingReviewWnd(ProjectManageWnd* owner);
    ~ProjDrawingReviewWnd() override;

    void InitWindow();
    // The list and action results, then the buttons of the status and selection for every message.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);

protected:
    void OnUseStatus(size_t chosen) override;
    void AddRowCells(CFileListItemUI* row, const CProjectData& record) override;
    void OnClick(TNotifyUI& msg) override;

private:
    // Collects the selection and queues the task when it holds one id at least (or exactly
    // one), else shows the text.
    void Act(TaskFunction task, bool exactlyOne, const wchar_t* refusal);
    // A button with a role-menu key stays hidden while the map refuses it.
    void SetButtonVisible(CButtonUI* button, const wchar_t* permissionKey, bool visible);

    CButtonUI* passButton = nullptr;
    CButtonUI* rejectButton = nullptr;
    CButtonUI* viewButton = nullptr;
    CButtonUI* enableButton = nullptr;
    CButtonUI* scopeAllButton = nullptr;
    CButtonUI* scopeApplyButton = nullptr;
    CButtonUI* rollBackButton = nullptr;
    CButtonUI* publishButton = nullptr;
    CButtonUI* updateButton = nullptr;
};
