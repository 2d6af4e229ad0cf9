/*
 * Shows library drawings in a paged list and turns clicks on its five buttons into service
 * requests or queued tasks. ShareSetup gives the base page its control names, cache, list tasks,
 * status options and columns, and AddRowCells fills a row in the order of those columns. Once the
 * base has handled a message, the chosen status and the selection decide whether the buttons show.
 * Opening, rejecting and submitting put the selection in SelectedIds before they queue a task.
 * Sharing and withdrawing work on the record in the row map and reload the cache on success.
 */
#include "ui/project/ProjDrawingShareWnd.h"

#include "app/ListRowHelpers.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/NumberChecks.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIButton.h"
#include "platform/win32/MessageBox.h"
#include "service/UserDrawRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/LibraryOpenTasks.h"
#include "service/tasks/ListTasks.h"
#include "service/tasks/ReviewTasks.h"
#include "ui/datacenter/DataSavedFileShareWnd.h"
#include "ui/project/LibraryPageHelpers.h"
#include "ui/project/ProjectManageWnd.h"

namespace {

// The service's source type of a library drawing's share.
constexpr int kLibraryShareSource = 0;
constexpr int kShareTabKind = 2;
// A position in the statusOptions of ShareSetup, not a service status: entry 0 carries status 5.
// An option put before it would tie the action buttons to another list unless this index moves
// too.
constexpr size_t kWaitingShareOption = 0;

DrawingLibrarySetup ShareSetup() {
    DrawingLibrarySetup setup;
    setup.body = L"DrawingShareBody1";
    setup.headerBox = L"ShareHeaderBox";
    setup.menuOption = L"DrawingShare";
    setup.names = {L"ShareFindEdit",         L"ShareFindBtn",        L"ProjectShareMsgBody_List",
                   L"ShareDataTotalPageNum", L"ShareDataCurPageNum", L"ShareDataFrontPageBtn",
                   L"ShareDataNextPageBtn",  L"ShareDataJumpEdit",   L"ShareDataJumpBtn"};
    // The cache is held by address, so the base page reads the same shareCache that
    // RefreshFromService reloads.
    setup.cache = &GetAppGlobalData().shareCache;
    setup.listPage = TaskPage::DrawingShare;
    setup.openPage = TaskPage::OpenShareDrawing;
    setup.find = TaskShareFind;
    setup.prevPage = TaskSharePrevPage;
    setup.nextPage = TaskShareNextPage;
    setup.goToPage = TaskShareGoToPage;
    // OnUseStatus works with the position in this list, the service with the number:
    // Share_DisplayDone has position 2 and status 2, but Share_DisplayPublish has position 3 and
    // status 6.
    setup.statusOptions = {{L"Share_DisplayWaitShare", 5},
                           {L"Share_DisplayWaitCheck", 1},
                           {L"Share_DisplayDone", 2},
                           {L"Share_DisplayPublish", 6}};
    // Titles and cells meet by position alone: 21 columns here, 21 cells in AddRowCells. A column
    // added, dropped or moved here needs the same change there, or the values after it stand under
    // the wrong titles.
    setup.columns = {{L"Preview", L"缩略图", 420},
                     {L"Version", L"版本", 80},
                     {L"ID", L"编号", 160},
                     {L"Filename", L"名称", 300},
                     {L"Share id", L"分享编号", 100},
                     {L"Share password", L"分享密码", 100},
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
                     {L"Area", L"面积", 80},
                     {L"DrawingStatus", L"图档状态", 100},
                     {L"CreateTime", L"创建时间", 180},
                     {L"Remark", L"备注信息", 100}};
    setup.rowHeight = 85;
    return setup;
}

// Gives null both for a control the layout lacks and for one of another type.
template <class Control> Control* ShareAs(CControlUI* control) {
    return dynamic_cast<Control*>(control);
}

}  // namespace

ProjDrawingShareWnd::ProjDrawingShareWnd(ProjectManageWnd* frame) : ProjDrawingLibraryPage(frame, ShareSetup()) {}

ProjDrawingShareWnd::~ProjDrawingShareWnd() = default;

void ProjDrawingShareWnd::InitWindow() {
    // Leaving here keeps the five button members null, so OnClick matches no sender.
    if (GetOwner() == nullptr || GetOwner()->GetMainWnd() == nullptr || GetPaintManager() == nullptr) {
        return;
    }
    ProjDrawingLibraryPage::InitWindow();
    shareButton = ShareAs<CButtonUI>(FindControl(L"ShareDrawBtn"));
    withdrawButton = ShareAs<CButtonUI>(FindControl(L"ShareCancelDrawBtn"));
    viewButton = ShareAs<CButtonUI>(FindControl(L"ShareDrawView"));
    rejectButton = ShareAs<CButtonUI>(FindControl(L"ShareDrawDesign"));
    reviewButton = ShareAs<CButtonUI>(FindControl(L"ShareDrawReview"));
    Show(GetPaging().GetFindButton(), true);
    SetTextByLanguage(shareButton, L"Share", L"共享");
    SetTextByLanguage(withdrawButton, L"Unshare", L"取消共享");
    SetTextByLanguage(viewButton, L"Open drawing", L"查看");
    SetTextByLanguage(rejectButton, L"Reject", L"退回设计");
    SetTextByLanguage(reviewButton, L"Submit review", L"提交审核");
    SetTextByLanguage(GetPaging().GetFindButton(), L"Find", L"查找");
    // The names repeat those of statusOptions in ShareSetup, so a renamed option has to be changed
    // in both places.
    const struct {
        const wchar_t* name;
        const wchar_t* english;
        const wchar_t* chinese;
    } options[] = {{L"Share_DisplayWaitShare", L"Waiting share", L"待分享"},
                   {L"Share_DisplayWaitCheck", L"Waiting review", L"待审核"},
                   {L"Share_DisplayDone", L"Waiting publish", L"待发布"},
                   {L"Share_DisplayPublish", L"Published", L"已发布"}};
    for (const auto& option : options) {
        SetTextByLanguage(FindControl(option.name), option.english, option.chinese);
    }
}

void ProjDrawingShareWnd::Notify(TNotifyUI& msg) {
    // The base goes first, so the status asked for next is the one the message left behind.
    ProjDrawingLibraryPage::Notify(msg);
    // A status of -1 counts as not being on the waiting-share list: the buttons are hidden even
    // while rows are selected.
    if (GetUseStatus() == -1) {
        UpdateActionButtons(false);
    }
}

void ProjDrawingShareWnd::OnUseStatus(size_t chosen) {
    UpdateActionButtons(chosen == kWaitingShareOption);
}

void ProjDrawingShareWnd::UpdateActionButtons(bool waitingShare) {
    const CFileListUI* list = GetPaging().GetFileList();
    // One selected row is enough to show all five. With two rows they still show, although only
    // opening accepts several; the other handlers refuse such a selection when clicked.
    const bool shown = waitingShare && list != nullptr && list->GetSelectedCount() > 0;
    for (CButtonUI* button : {shareButton, withdrawButton, viewButton, rejectButton, reviewButton}) {
        Show(button, shown);
    }
}

void ProjDrawingShareWnd::AddRowCells(CFileListItemUI* row, const CProjectData& record) {
    AddThumbnailCell(row, record);
    // The version label brings its own colour; the other labels of the row use
    // kLibraryCellTextColor.
    const VersionLabel version = VersionOf(record.useType);
    AddListLabel(row, version.text, true, false, version.colour);
    AddListLabelA(row, record.urlid, true, false, kLibraryCellTextColor);
    AddListLabel(row, record.fileName.c_str(), true, false, kLibraryCellTextColor);
    AddListLabelA(row, record.shareNum, true, false, kLibraryCellTextColor);
    AddListLabelA(row, record.sharePwd, true, false, kLibraryCellTextColor);
    // These eleven texts fill columns 7 to 17, from Library to Sub-modelEn.
    for (const std::wstring* text :
         {&record.typeName, &record.brand, &record.year, &record.carSys, &record.carType, &record.startYear,
          &record.endYear, &record.typeNameEn, &record.brandEn, &record.carSysEn, &record.carTypeEn}) {
        AddListLabel(row, text->c_str(), true, false, kLibraryCellTextColor);
    }
    AddListLabelA(row, FormatTwoDecimals(record.area), true, false, kLibraryCellTextColor);
    AddListLabel(row, InUseText(record.isuse), true, false, kLibraryCellTextColor);
    AddListLabelA(row, record.credate, true, false, kLibraryCellTextColor);
    AddListLabel(row, record.remark.c_str(), true, false, kLibraryCellTextColor);
}

bool ProjDrawingShareWnd::CollectOneSelectedId(std::vector<std::wstring>& ids, bool showMessage) {
    // The selection goes into a local list first, so a selection of none or several never reaches
    // the caller's ids.
    std::vector<std::wstring> selected;
    CollectSelectedIds(selected);
    if (selected.size() == 1) {
        ids.push_back(selected.front());
    }
    // This tests the caller's list, not the selection: an id already in it suppresses the message
    // and gives true even with two rows selected. A caller that means the present selection must
    // pass an empty list.
    if (ids.empty() && showMessage) {
        ShowPrompt(L"Please select a file");
    }
    return !ids.empty();
}

void ProjDrawingShareWnd::OnClick(TNotifyUI& msg) {
    const CControlUI* sender = msg.pSender;
    // A button the layout lacks is a null member, and a null sender would match it in the
    // comparisons below.
    if (sender == nullptr) {
        return;
    }
    if (sender == shareButton) {
        OnShare();
    } else if (sender == withdrawButton) {
        OnWithdraw();
    } else if (sender == viewButton) {
        OnOpen();
    } else if (sender == rejectButton) {
        OnReject();
    } else if (sender == reviewButton) {
        OnSubmitToReview();
    }
}

// The pointer leads into the row map, so a write through it changes the page's own record, and it
// must not be kept across a refill. With two rows selected the result is null without a prompt
// here, and only the caller's message appears.
CProjectData* ProjDrawingShareWnd::ChosenRecord() {
    std::vector<std::wstring> ids;
    if (!CollectSelectedIds(ids)) {
        ShowPrompt(L"Please select a file");
        return nullptr;
    }
    return ids.size() == 1 ? MutableRow(ids.front()) : nullptr;
}

void ProjDrawingShareWnd::OnShare() {
    CProjectData* record = ChosenRecord();
    if (record == nullptr) {
        ShowPrompt(L"Please select a data to share！");
        return;
    }
    // The number stays in the row map only until the refresh brings the service's record.
    if (record->shareNum.empty()) {
        // A drawing that has a number keeps it. A cancelled dialog leaves the new number in the
        // record, so a second try offers the same one.
        record->shareNum = std::to_string(GenerateRandomNumber());
    }
    // The record is read only for these arguments and not after the dialog, so the refresh below
    // may replace the rows.
    const int answer =
        DataSavedFileShareWnd::RunModal(GetTaskMessageWindow(), kLibraryShareSource, Utf8ToUnicode(record->urlid),
                                        Utf8ToUnicode(record->shareNum), Utf8ToUnicode(record->sharePwd));
    if (answer == 1) {
        RefreshFromService();
    }
}

void ProjDrawingShareWnd::OnWithdraw() {
    const CProjectData* record = ChosenRecord();
    // Both values go into the request. A number that OnShare made for a cancelled dialog does not
    // count as a share while the password is empty.
    if (record == nullptr || record->shareNum.empty() || record->sharePwd.empty()) {
        ShowPrompt(GetLanguageText(L"MainWndDesignSelectShareedFile"));
        return;
    }
    std::wstring errorText;
    if (!RequestShareCancelShare(kLibraryShareSource, Utf8ToUnicode(record->urlid), Utf8ToUnicode(record->shareNum),
                                 Utf8ToUnicode(record->sharePwd), errorText)) {
        ShowPrompt(GetLanguageText(L"MainWndDesignCancelShareFail"));
        return;
    }
    // The row is not edited here; the old number and password leave the list only through this
    // reload.
    RefreshFromService();
}

void ProjDrawingShareWnd::RefreshFromService() {
    std::wstring errorText;
    // A failed load skips the refill, so the list keeps the rows it already shows.
    if (GetAppGlobalData().shareCache.Refresh(errorText)) {
        RefillFromCache();
    }
}

void ProjDrawingShareWnd::OnOpen() {
    // One or more rows may be opened together, so the count is not tested as it is in OnReject.
    if (!CollectSelectionOrPrompt()) {
        ShowPrompt(GetLanguageText(L"MainWndDesignSelectWaitShare"));
        return;
    }
    QueueAction(TaskShareOpenDrawing);
}

void ProjDrawingShareWnd::OnReject() {
    // The collecting call must come first, because the size test reads what it collected. With
    // three rows selected the size is 3 and nothing is queued.
    if (!CollectSelectionOrPrompt() || SelectedIds().size() != 1) {
        ShowPrompt(GetLanguageText(L"MainWndDesignSelectWaitShare"));
        return;
    }
    QueueAction(TaskShareReject);
}

void ProjDrawingShareWnd::OnSubmitToReview() {
    // CollectOneSelectedId appends without clearing. An id left from an earlier action, with two
    // rows now selected, would make it return true with a size of 1, and the old drawing would be
    // submitted.
    MutableSelectedIds().clear();
    if (!CollectOneSelectedId(MutableSelectedIds(), true) || SelectedIds().size() != 1) {
        ShowPrompt(GetLanguageText(L"MainWndDesignSelectWaitShare"));
        return;
    }
    // A copy of the record, so the name does not depend on the row map while the question is open.
    // An id that is not in the map ends the action before the question.
    const std::optional<CProjectData> record = FindRow(SelectedIds().front());
    if (!record) {
        return;
    }
    if (AskYesNo(SubmitQuestion(record->fileName, SubmitTarget::Review)) != IDYES) {
        return;
    }
    QueueAction(TaskShareSubmitToReview);
}

void ProjDrawingShareWnd::OnDrawingsOpened() {
    ShowOpenedLibraryDrawing(kShareTabKind);
}
