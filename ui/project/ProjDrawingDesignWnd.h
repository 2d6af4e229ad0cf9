// The drawing library's design list (tab 3 of the project-management frame): the library
// drawings by state, and the actions of the drawings waiting for design: import, add, edit,
// delete, open in the design workspace, refresh the thumbnails and submit to review, test or
// internal sharing. UI thread only (see ProjDrawingLibraryPage.h for what its tasks read).
#pragma once

#include "ui/project/LibraryPageHelpers.h"
#include "ui/project/ProjDrawingLibraryPage.h"

#include <functional>

class CButtonUI;

class ProjDrawingDesignWnd : public ProjDrawingLibraryPage {
public:
    explicit ProjDrawingDesignWnd(ProjectManageWnd* owner);
    ~ProjDrawingDesignWnd() override;

    void InitWindow();
    void Notify(TNotifyUI& msg);

    // Shows the buttons of the chosen status and the selection; a button whose role-menu key
    // is refused stays hidden.
    void UpdateActionButtons(bool waitingDesign);

    // The dialogs the page runs over the main window; each answers 1 after a save or import.
    // An empty one does nothing and answers 0.
    struct Dialogs {
        std::function<int(HWND owner)> importDrawings;
        std::function<int(HWND owner)> addRecord;
        std::function<int(HWND owner, const CProjectData& record)> editRecord;
        // The car picture viewer on the drawing: to edit its pictures, or to view the two.
        std::function<void(HWND owner, const CProjectData& record)> editPictures;
        std::function<void(HWND owner, const CProjectData& record, const std::vector<std::string>& pictures)>
            viewPictures;
    };
    // The program's dialogs by default (tests put their own).
    void SetDialogs(Dialogs dialogs);

protected:
    void OnUseStatus(size_t chosen) override;
    void AddRowCells(CFileListItemUI* row, const CProjectData& record) override;
    void OnClick(TNotifyUI& msg) override;

private:
    void OnImport();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    // Asks SubmitQuestion of the first selected drawing's name, then queues the task.
    void OnSubmit(TaskFunction task, SubmitTarget target);
    void OnRefreshThumbnails();
    void OnModifyDrawings();
    void OnImportPicture();
    void OnPreviewPicture();
    // The one selected row's record; none unless exactly one row is selected.
    std::optional<CProjectData> SingleSelectedRecord();
    void SetButtonVisible(CButtonUI* button, const wchar_t* permissionKey, bool visible);

    Dialogs dialogs;
    CButtonUI* importButton = nullptr;
    CButtonUI* addButton = nullptr;
    CButtonUI* editButton = nullptr;
    CButtonUI* importPictureButton = nullptr;
    CButtonUI* previewPictureButton = nullptr;
    CButtonUI* deleteButton = nullptr;
    CButtonUI* modifyButton = nullptr;
    CButtonUI* submitReviewButton = nullptr;
    CButtonUI* submitTestButton = nullptr;
    CButtonUI* submitShareButton = nullptr;
    CButtonUI* pictureButton = nullptr;
    CControlUI* putImageLayout = nullptr;
};
