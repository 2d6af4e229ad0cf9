// The drawing library's share page (tab 8 of the project-management frame): the library
// drawings by state, by default those of internal data waiting to be shared (state 5) with
// their share numbers and passwords, and the actions on them: share under a number and
// password, withdraw the share, open in the design workspace, send back to design and submit
// to review. Sharing and withdrawing run on the UI thread without a splash; the others are
// tasks. UI thread only (see ProjDrawingLibraryPage.h for what its tasks read).
#pragma once

#include "ui/project/ProjDrawingLibraryPage.h"

#include <functional>

class CButtonUI;

class ProjDrawingShareWnd : public ProjDrawingLibraryPage {
public:
    explicit ProjDrawingShareWnd(ProjectManageWnd* owner);
    ~ProjDrawingShareWnd() override;

    void InitWindow();
    void Notify(TNotifyUI& msg);

    // Shows the five action buttons on the waiting-share list with a row selected, else hides them.
    void UpdateActionButtons(bool waitingShare);
    // Appends the id only when exactly one row is selected; otherwise, with `showMessage`, the
    // box "Please select a file". True when the list then holds an id.
    bool CollectOneSelectedId(std::vector<std::wstring>& ids, bool showMessage);

protected:
    void OnUseStatus(size_t chosen) override;
    void AddRowCells(CFileListItemUI* row, const CProjectData& record) override;
    void OnClick(TNotifyUI& msg) override;
    void OnDrawingsOpened() override;

private:
    // The one selected row's shown record, after the box "Please select a file" when no row
    // is selected; null otherwise.
    CProjectData* ChosenRecord();
    void OnShare();
    void OnWithdraw();
    void OnOpen();
    void OnReject();
    void OnSubmitToReview();
    // The share cache again and, when it loads, its current page in the list.
    void RefreshFromService();

    CButtonUI* shareButton = nullptr;
    CButtonUI* withdrawButton = nullptr;
    CButtonUI* viewButton = nullptr;
    CButtonUI* rejectButton = nullptr;
    CButtonUI* reviewButton = nullptr;
};
