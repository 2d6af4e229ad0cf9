/*
 * Sets up and runs the list of library drawings in the project-management frame. The constructor
 * hands DesignSetup to the base page, which gets the control names, columns, status options, tasks
 * and cache from it, and InitWindow then looks up the action buttons and gives them captions. The
 * chosen status reaches OnUseStatus, which shows the buttons that fit it and the selection, and a
 * click goes through OnClick to one handler. Handlers either run a dialog from `dialogs` or queue
 * a background task. Those that work on rows call CollectSelection first, because SelectedIds is
 * read on the strength of its answer.
 */
#include "ui/project/ProjDrawingDesignWnd.h"

#include "app/ListRowHelpers.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "service/DownloadEncryptedLink.h"
#include "service/LibraryMaintenanceRequests.h"
#include "service/LibraryRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/LibraryOpenTasks.h"
#include "service/tasks/ListTasks.h"
#include "service/tasks/ReviewTasks.h"
#include "service/tasks/ThumbnailRefreshTask.h"
#include "ui/datacenter/DataCarPicture.h"
#include "ui/project/LibraryPageHelpers.h"
#include "ui/project/ProjDrawingDesignAddWnd.h"
#include "ui/project/ProjDrawingDesignImportWnd.h"
#include "ui/project/ProjectManageWnd.h"

#include <utility>

namespace {

constexpr DWORD kCellTextColor = kLibraryCellTextColor;
// OnEdit accepts a record only with this status number. The same 0 stands beside
// kWaitingDesignOption in DesignSetup, so the two must change together.
constexpr int kWaitingDesign = 0;  // "usestatus"
// One constant for the status table, the caption and the final Show in InitWindow, so that the
// three keep naming the same control.
constexpr const wchar_t* kWaitingDesignOption = L"Drawing_DisplayWaitDesign";

// Describes this page to the shared base: which controls to look for, which tasks serve the search
// and paging, and what the list shows. Nothing runs here; the task functions are stored, not
// called.
DrawingLibrarySetup DesignSetup() {
    DrawingLibrarySetup setup;
    setup.body = L"DrawingDesignBody1";
    setup.headerBox = L"DesignHeaderBox";
    setup.menuOption = L"DrawingDesign";
    setup.names = {L"DrawingFindEdit",         L"DrawingFindBtn",        L"ProjectDesignMsgBody_List",
                   L"DrawingDataTotalPageNum", L"DrawingDataCurPageNum", L"DrawingDataFrontPageBtn",
                   L"DrawingDataNextPageBtn",  L"DrawingDataJumpEdit",   L"DrawingDataJumpBtn"};
    // A pointer to the program-wide cache, not a copy, so records that a task changes there are
    // the ones the page sees when it refills.
    setup.cache = &GetAppGlobalData().drawingCache;
    setup.listPage = TaskPage::DrawingDesign;
    setup.openPage = TaskPage::OpenDesignDrawing;
    setup.find = TaskDesignFind;
    setup.prevPage = TaskDesignPrevPage;
    setup.nextPage = TaskDesignNextPage;
    setup.goToPage = TaskDesignGoToPage;
    // Pairs an option control with its status number. The positions matter too: OnUseStatus takes
    // position 1, counted from 0, as waiting for design, so a new entry put before it would break
    // the buttons. The numbers do not follow the positions; 3 stands before 2, for example.
    setup.statusOptions = {{L"Drawing_DisplayAll", -1},      {kWaitingDesignOption, 0},
                           {L"Drawing_DisplayWaitCheck", 1}, {L"Drawing_DisplayNoPass", 3},
                           {L"Drawing_DisplayDone", 2},      {L"Drawing_DisplayWaitTest", 4},
                           {L"Drawing_DisplayInside", 5},    {L"Drawing_DisplayPublish", 6}};
    // English title, Chinese title and width. AddRowCells adds its cells in this same order, 18 of
    // them, so a column added, dropped or moved here needs the same change there.
    setup.columns = {{L"Version", L"版本", 80},
                     {L"ID", L"编号", 150},
                     {L"Name", L"名称", 300},
                     {L"Library", L"类型", 200},
                     {L"Make", L"品牌", 200},
                     {L"Year", L"年份", 80},
                     {L"Model", L"车系", 150},
                     {L"Sub-model", L"车型", 120},
                     {L"StartYear", L"开始年限", 100},
                     {L"EndYear", L"结束年限", 100},
                     {L"LibraryEn", L"类型En", 200},
                     {L"MakeEn", L"品牌En", 200},
                     {L"ModelEn", L"车系En", 150},
                     {L"Sub-modelEn", L"车型En", 120},
                     {L"DrawingStatus", L"图档状态", 100},
                     {L"Area", L"面积", 100},
                     {L"CreateTime", L"创建时间", 180},
                     {L"Remark", L"备注信息", 80}};
    setup.rowHeight = 30;
    return setup;
}

// Gives null when the control is missing or is of another class, so a skin without one of the
// buttons leaves that member null instead of wrongly typed.
template <class Control> Control* As(CControlUI* control) {
    return dynamic_cast<Control*>(control);
}

}  // namespace

namespace {

// The program's dialogs: the batch import, the record dialog and the car picture viewer.
ProjDrawingDesignWnd::Dialogs ProgramDialogs(ProjectManageWnd* frame) {
    // Looks the pool up when a dialog opens, not when the page is built, so a main window that the
    // frame gets later is still found. Without a frame or main window the dialogs receive a null
    // pool. The frame is captured as a bare pointer and must outlive these functions.
    auto pool = [frame] {
        return frame != nullptr && frame->GetMainWnd() != nullptr ? frame->GetMainWnd()->GetThreadPool() : nullptr;
    };
    ProjDrawingDesignWnd::Dialogs dialogs;
    // The dialog wants a record pointer, so an empty local one is passed; it lives until the modal
    // dialog returns.
    dialogs.importDrawings = [pool](HWND owner) {
        CProjectData record;
        return ShowDesignImportDialog(owner, L"DrawingImport", pool(), &record);
    };
    dialogs.addRecord = [pool](HWND owner) {
        CProjectData record;
        return ShowDesignAddDialog(owner, L"DrawingAddition", pool(), &record, false);
    };
    // Works on a copy, because the dialog takes a pointer it may write through while the caller's
    // record is const. The last argument, true here and false in addRecord, tells the two uses of
    // the dialog apart.
    dialogs.editRecord = [pool](HWND owner, const CProjectData& chosen) {
        CProjectData record = chosen;
        return ShowDesignAddDialog(owner, L"DrawingAddition", pool(), &record, true);
    };
    dialogs.editPictures = [](HWND owner, const CProjectData& record) {
        DataCarPicture::CreateAndShow(owner, CProjectData(), "", "", true, record.urlid);
    };
    // Reads pictures[0] and pictures[1] unchecked, so the caller must pass at least two;
    // OnPreviewPicture calls it with exactly two.
    dialogs.viewPictures = [](HWND owner, const CProjectData& record, const std::vector<std::string>& pictures) {
        DataCarPicture::CreateAndShow(owner, record, pictures[0], pictures[1], false, record.urlid);
    };
    return dialogs;
}

}  // namespace

ProjDrawingDesignWnd::ProjDrawingDesignWnd(ProjectManageWnd* frame)
    : ProjDrawingLibraryPage(frame, DesignSetup()), dialogs(ProgramDialogs(frame)) {}

ProjDrawingDesignWnd::~ProjDrawingDesignWnd() = default;

// Replaces the whole set at once. A function left empty in the new set is allowed, since the
// handlers test each one before calling it.
void ProjDrawingDesignWnd::SetDialogs(Dialogs shown) {
    dialogs = std::move(shown);
}

void ProjDrawingDesignWnd::InitWindow() {
    // Without the owner, its main window or the paint manager nothing is set up, not even the
    // base, and the button members stay null.
    if (GetOwner() == nullptr || GetOwner()->GetMainWnd() == nullptr || GetPaintManager() == nullptr) {
        return;
    }
    ProjDrawingLibraryPage::InitWindow();
    importButton = As<CButtonUI>(FindControl(L"DrawingImport"));
    addButton = As<CButtonUI>(FindControl(L"DrawingAdd"));
    editButton = As<CButtonUI>(FindControl(L"DrawingEdit"));
    importPictureButton = As<CButtonUI>(FindControl(L"DrawingImportPicture"));
    previewPictureButton = As<CButtonUI>(FindControl(L"DrawingPreviewPicture"));
    deleteButton = As<CButtonUI>(FindControl(L"DrawingDel"));
    modifyButton = As<CButtonUI>(FindControl(L"DrawingModify"));
    submitReviewButton = As<CButtonUI>(FindControl(L"SubmitDesignReview"));
    submitTestButton = As<CButtonUI>(FindControl(L"SubmitDesignTest"));
    submitShareButton = As<CButtonUI>(FindControl(L"SubmitDesignShare"));
    pictureButton = As<CButtonUI>(FindControl(L"DrawingPicture"));
    putImageLayout = FindControl(L"DesignEditPutImg");

    // Only these four buttons have a permission key. When Permission has no answer for a key, the
    // button keeps the visibility it already had.
    for (const auto& [button, key] : {std::pair{importButton, L"DrawingImport"}, std::pair{addButton, L"DrawingAdd"},
                                      std::pair{editButton, L"DrawingEdit"}, std::pair{deleteButton, L"DrawingDel"}}) {
        if (const std::optional<bool> granted = Permission(key); granted && button != nullptr) {
            button->SetVisible(*granted);
        }
    }

    SetTextByLanguage(importButton, L"Import", L"导入");
    SetTextByLanguage(addButton, L"Add", L"添加");
    SetTextByLanguage(editButton, L"Modify attribute", L"修改属性");
    SetTextByLanguage(importPictureButton, L"Import Picture", L"导入图片");
    SetTextByLanguage(previewPictureButton, L"Preview Picture", L"预览图片");
    SetTextByLanguage(deleteButton, L"Delete", L"删除");
    SetTextByLanguage(modifyButton, L"Modify drawings", L"修改图纸");
    SetTextByLanguage(submitReviewButton, L"Submit review", L"提交审核");
    SetTextByLanguage(submitTestButton, L"Submit test", L"提交测试");
    SetTextByLanguage(submitShareButton, L"Submit sharing", L"提交共享");
    SetTextByLanguage(pictureButton, L"Preview", L"缩略图");
    SetTextByLanguage(GetPaging().GetFindButton(), L"Find", L"查找");
    // The captions, not the control names, tell what a status means to the user:
    // Drawing_DisplayDone, status 2, reads "Waiting publish", and Drawing_DisplayInside, status 5,
    // reads "Waiting share".
    const struct {
        const wchar_t* name;
        const wchar_t* english;
        const wchar_t* chinese;
    } options[] = {{L"Drawing_DisplayAll", L"All", L"全部"},
                   {kWaitingDesignOption, L"Waiting design", L"待设计"},
                   {L"Drawing_DisplayWaitCheck", L"Waiting review", L"待审核"},
                   {L"Drawing_DisplayNoPass", L"No pass", L"未通过"},
                   {L"Drawing_DisplayDone", L"Waiting publish", L"待发布"},
                   {L"Drawing_DisplayInside", L"Waiting share", L"待分享"},
                   {L"Drawing_DisplayWaitTest", L"Waiting test", L"待测试"},
                   {L"Drawing_DisplayPublish", L"Published", L"已发布"}};
    for (const auto& option : options) {
        SetTextByLanguage(FindControl(option.name), option.english, option.chinese);
    }

    // The starting state, set after the permissions above. UpdateActionButtons later decides anew
    // on the share and thumbnail buttons, but it does not touch Import Picture and Preview
    // Picture.
    Show(importPictureButton, false);
    Show(previewPictureButton, false);
    Show(submitShareButton, false);
    Show(FindControl(L"Drawing_DisplayInside"), false);
    Show(pictureButton, true);
    Show(GetPaging().GetFindButton(), true);
    Show(FindControl(kWaitingDesignOption), true);
}

void ProjDrawingDesignWnd::Notify(TNotifyUI& msg) {
    // The base handles the message first, so the status is read after any change the message made.
    ProjDrawingLibraryPage::Notify(msg);
    GetUseStatus();
}

void ProjDrawingDesignWnd::OnUseStatus(size_t chosen) {
    // Compares a position in statusOptions, not a status number: waiting for design is at position
    // 1 but has number 0.
    UpdateActionButtons(chosen == 1);
}

void ProjDrawingDesignWnd::SetButtonVisible(CButtonUI* button, const wchar_t* permissionKey, bool visible) {
    const std::optional<bool> granted = Permission(permissionKey);
    // A permission can only take a button away. With visible true, a refusal hides it, while a
    // grant or no answer shows it; with visible false it is hidden whatever the permission.
    // Buttons without a key pass null, so Permission has to accept null.
    Show(button, visible && (!granted || *granted));
}

// Three cases: waiting for design with no row selected offers Import; waiting for design with a
// selection hides Import and offers the row actions; any other status hides all the buttons
// handled here. A missing list counts as no selection.
void ProjDrawingDesignWnd::UpdateActionButtons(bool waitingDesign) {
    const CFileListUI* list = GetPaging().GetFileList();
    const bool selected = list != nullptr && list->GetSelectedCount() > 0;
    const bool rowActions = waitingDesign && selected;
    SetButtonVisible(importButton, L"DrawingImport", waitingDesign && !selected);
    SetButtonVisible(addButton, L"DrawingAdd", false);
    SetButtonVisible(editButton, L"DrawingEdit", rowActions);
    SetButtonVisible(deleteButton, L"DrawingDel", rowActions);
    SetButtonVisible(modifyButton, nullptr, rowActions);
    SetButtonVisible(submitReviewButton, nullptr, rowActions);
    SetButtonVisible(submitTestButton, nullptr, rowActions);
    SetButtonVisible(submitShareButton, nullptr, rowActions);
    SetButtonVisible(pictureButton, nullptr, rowActions);
}

// Fills one row from left to right. The cells carry no column name, so their order alone puts them
// under the right titles of DesignSetup: version, ID, twelve texts, then four more, 18 in all.
void ProjDrawingDesignWnd::AddRowCells(CFileListItemUI* row, const CProjectData& record) {
    const VersionLabel version = VersionOf(record.useType);
    AddListLabel(row, version.text, true, false, version.colour);
    AddListLabelA(row, record.urlid, true, false, kCellTextColor);
    for (const std::wstring* text : {&record.fileName, &record.typeName, &record.brand, &record.year, &record.carSys,
                                     &record.carType, &record.startYear, &record.endYear, &record.typeNameEn,
                                     &record.brandEn, &record.carSysEn, &record.carTypeEn}) {
        AddListLabel(row, text->c_str(), true, false, kCellTextColor);
    }
    // The status cell comes from isuse, not from useStatusNumber, which OnEdit checks.
    AddListLabel(row, InUseText(record.isuse), true, false, kCellTextColor);
    AddListLabelA(row, FormatTwoDecimals(record.area), true, false, kCellTextColor);
    AddListLabelA(row, record.credate, true, false, kCellTextColor);
    AddListLabel(row, record.remark.c_str(), true, false, kCellTextColor);
}

void ProjDrawingDesignWnd::OnClick(TNotifyUI& msg) {
    const CControlUI* sender = msg.pSender;
    // This test must come before the comparisons: a button the skin lacks is a null member, and a
    // null sender would match it and start its action.
    if (sender == nullptr) {
        return;
    }
    if (sender == importButton) {
        OnImport();
    } else if (sender == addButton) {
        OnAdd();
    } else if (sender == editButton) {
        OnEdit();
    } else if (sender == deleteButton) {
        OnDelete();
    } else if (sender == submitReviewButton) {
        OnSubmit(TaskDesignSubmitToReview, SubmitTarget::Review);
    } else if (sender == submitTestButton) {
        OnSubmit(TaskDesignSubmitToTest, SubmitTarget::Test);
    } else if (sender == submitShareButton) {
        OnSubmit(TaskDesignSubmitToShare, SubmitTarget::Share);
    } else if (sender == pictureButton) {
        OnRefreshThumbnails();
    } else if (sender == modifyButton) {
        OnModifyDrawings();
    } else if (sender == importPictureButton) {
        OnImportPicture();
    } else if (sender == previewPictureButton) {
        OnPreviewPicture();
    }
}

void ProjDrawingDesignWnd::OnImport() {
    // An answer other than 1, such as 0 after Cancel, leaves the list as it is; 1 queues a new
    // search so that the uploaded drawings can appear.
    if (dialogs.importDrawings && dialogs.importDrawings(GetTaskMessageWindow()) == 1) {
        QueueFind(false);
    }
}

void ProjDrawingDesignWnd::OnAdd() {
    if (dialogs.addRecord && dialogs.addRecord(GetTaskMessageWindow()) == 1) {
        QueueFind(false);
    }
}

void ProjDrawingDesignWnd::OnEdit() {
    // No selection and several rows get the same prompt. The order of the two tests matters, as
    // the ids are read only once CollectSelection has succeeded.
    if (!CollectSelection() || SelectedIds().size() != 1) {
        ShowPrompt(GetLanguageText(L"MainWndDesignChooseOnceFile"));
        return;
    }
    const std::optional<CProjectData> record = FindRow(SelectedIds().front());
    // An id with no record behind it ends the edit quietly, without a prompt.
    if (!record) {
        return;
    }
    // The state by its number, as the workflow tasks take it.
    if (record->useStatusNumber != kWaitingDesign) {
        ShowPrompt(L"Please select the document waiting designed");
        return;
    }
    // The dialog's task has written the edit into the cache already.
    if (dialogs.editRecord && dialogs.editRecord(GetTaskMessageWindow(), *record) == 1) {
        RefillFromCache();
    }
}

void ProjDrawingDesignWnd::OnDelete() {
    // Unlike OnEdit, this accepts several rows, although the prompt text is the same.
    if (!CollectSelection()) {
        ShowPrompt(GetLanguageText(L"MainWndDesignChooseOnceFile"));
        return;
    }
    QueueAction(TaskDesignDelete);
}

void ProjDrawingDesignWnd::OnSubmit(TaskFunction task, SubmitTarget target) {
    if (!CollectSelection()) {
        ShowPrompt(GetLanguageText(L"MainWndDesignChooseOnceFile"));
        return;
    }
    // Taking the front needs at least one id, which rests on CollectSelection having answered true
    // above.
    const std::optional<CProjectData> first = FindRow(SelectedIds().front());
    if (!first) {
        return;
    }
    // With three rows selected, the question names the first drawing only and the task is queued
    // once. Any answer but Yes queues nothing.
    if (AskYesNo(SubmitQuestion(first->fileName, target)) != IDYES) {
        return;
    }
    QueueAction(task);
}

void ProjDrawingDesignWnd::OnRefreshThumbnails() {
    if (!CollectSelection()) {
        ShowPrompt(L"Please select the thumbnail file to modify");
        return;
    }
    // The question comes before the queueing, so an answer other than Yes leaves no task behind.
    if (AskYesNo(L"Whether to update thumbnails for selected files") != IDYES) {
        return;
    }
    QueueAction(TaskDesignRefreshThumbnail);
}

void ProjDrawingDesignWnd::OnModifyDrawings() {
    if (!CollectSelection()) {
        ShowPrompt(L"Please select the document you want to modify");
        return;
    }
    // Queued without a question and for any number of selected rows.
    QueueAction(TaskDesignOpenDrawing);
}

std::optional<CProjectData> ProjDrawingDesignWnd::SingleSelectedRecord() {
    // Also gives no record when the one selected id is not found by FindRow. The picture handlers
    // then return without a prompt.
    if (!CollectSelection() || SelectedIds().size() != 1) {
        return std::nullopt;
    }
    return FindRow(SelectedIds().front());
}

// The attachments are replaced: the old ones go before the viewer takes the new ones.
void ProjDrawingDesignWnd::OnImportPicture() {
    const std::optional<CProjectData> record = SingleSelectedRecord();
    if (!record) {
        return;
    }
    std::vector<AttachmentRow> attachments;
    std::wstring errorText;
    RequestDrawSelectAttach(record->urlid, attachments, errorText);
    // A drawing with no attachments listed skips the removal request and goes straight to the
    // viewer.
    if (!attachments.empty()) {
        RequestDrawRemoveAttach(attachments, errorText);
    }
    if (dialogs.editPictures) {
        dialogs.editPictures(GetTaskMessageWindow(), *record);
    }
}

void ProjDrawingDesignWnd::OnPreviewPicture() {
    const std::optional<CProjectData> record = SingleSelectedRecord();
    if (!record) {
        return;
    }
    std::vector<AttachmentRow> attachments;
    std::wstring errorText;
    RequestDrawSelectAttach(record->urlid, attachments, errorText);
    std::vector<std::string> pictures;
    for (const AttachmentRow& attachment : attachments) {
        std::string bytes;
        // The link is the third field, so a shorter row is passed over before it is indexed. A
        // failed download is skipped as well, and the pictures that remain keep the order of the
        // attachments.
        if (attachment.size() > 2 && DownloadEncryptedLink(UnicodeToUtf8(attachment[2]), bytes)) {
            pictures.push_back(std::move(bytes));
        }
    }
    // Counts the successful downloads, not the attachments: two attachments with one failure give
    // 1 and open nothing, while three with one failure give 2 and open the viewer.
    if (pictures.size() == 2 && dialogs.viewPictures) {
        dialogs.viewPictures(GetTaskMessageWindow(), *record, pictures);
    }
}
