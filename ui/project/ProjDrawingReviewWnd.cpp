/*
 * Sets up the shared library page for reviewing drawings and decides which action buttons the
 * chosen status and the selection offer. ReviewSetup gives the base its control names, cache,
 * tasks, status options and columns. InitWindow finds the buttons and sets their texts and first
 * visibility. After that, every message and every refill leads through GetUseStatus to
 * OnUseStatus, which shows or hides them. A click on an action button goes from OnClick to Act,
 * which collects the selected ids and queues the matching task, or refuses with a prompt.
 */
#include "ui/project/ProjDrawingReviewWnd.h"

#include "app/ListRowHelpers.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIOption.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/LibraryOpenTasks.h"
#include "service/tasks/ListTasks.h"
#include "service/tasks/ReviewTasks.h"
#include "ui/project/LibraryPageHelpers.h"
#include "ui/project/ProjectManageWnd.h"

#include <initializer_list>

namespace {

// One constant for the setup, the caption table and the first selection in InitWindow, which must
// all mean the same control.
constexpr const wchar_t* kWaitingCheckOption = L"Review_DisplayWaitCheck";
// Text colour of the scope cell when the record's scope is "0"; kScopeApplyColour serves every
// other value.
constexpr DWORD kScopeAllColour = 0xFFFF0000;
constexpr DWORD kScopeApplyColour = 0xFFFF00FF;

// The options in the order GetUseStatus tests them.
enum Option : size_t { kWaitingCheck = 0, kNotPassed = 1, kWaitingPublish = 2, kPublished = 3 };

DrawingLibrarySetup ReviewSetup() {
    DrawingLibrarySetup setup;
    setup.body = L"DrawingReviewBody1";
    setup.headerBox = L"ReviewHeaderBox";
    setup.menuOption = L"DrawingReview";
    // Filled by position, so the order of these names must follow the fields of
    // PagedListControlNames.
    setup.names = {L"ReviewFindEdit",         L"ReviewFindBtn",        L"ProjectReviewMsgBody_List",
                   L"ReviewDataTotalPageNum", L"ReviewDataCurPageNum", L"ReviewDataFrontPageBtn",
                   L"ReviewDataNextPageBtn",  L"ReviewDataJumpEdit",   L"ReviewDataJumpBtn"};
    // Points to the application's global cache; the page does not own it.
    setup.cache = &GetAppGlobalData().reviewCache;
    setup.listPage = TaskPage::DrawingReview;
    setup.openPage = TaskPage::OpenReviewDrawing;
    setup.find = TaskReviewFind;
    setup.prevPage = TaskReviewPrevPage;
    setup.nextPage = TaskReviewNextPage;
    setup.goToPage = TaskReviewGoToPage;
    // OnUseStatus gets the position in this list, not the status number, so the entries must stay
    // in the order of Option. The third entry, for example, is sent to the server tasks as status
    // 2 and reaches OnUseStatus as index 2, kWaitingPublish, while the second has status 3 but
    // index 1, kNotPassed.
    setup.statusOptions = {{kWaitingCheckOption, 1},
                           {L"Review_DisplayNoPass", 3},
                           {L"Review_DisplayDone", 2},
                           {L"Review_DisplayPublish", 6}};
    // These twenty columns must match the cells of AddRowCells in number and order, because the
    // base pairs cells and header items by index. A column added or moved here needs the same
    // change there.
    setup.columns = {{L"Preview", L"缩略图", 420},
                     {L"Version", L"版本", 80},
                     {L"Scope", L"授权范围", 80},
                     {L"ID", L"编号", 200},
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
                     {L"Area", L"面积", 80},
                     {L"DrawingStatus", L"图档状态", 100},
                     {L"CreateTime", L"创建时间", 180},
                     {L"Remark", L"备注信息", 100}};
    setup.rowHeight = 185;
    return setup;
}

// Null when the control is missing or of another class, so a changed layout gives a null button
// and not a wrong pointer.
template <class Control> Control* ReviewAs(CControlUI* control) {
    return dynamic_cast<Control*>(control);
}

}  // namespace

ProjDrawingReviewWnd::ProjDrawingReviewWnd(ProjectManageWnd* frame) : ProjDrawingLibraryPage(frame, ReviewSetup()) {}

ProjDrawingReviewWnd::~ProjDrawingReviewWnd() = default;

void ProjDrawingReviewWnd::InitWindow() {
    // The base makes the same test but returns nothing, so it is repeated here to keep the rest
    // from running without a window.
    if (GetOwner() == nullptr || GetOwner()->GetMainWnd() == nullptr || GetPaintManager() == nullptr) {
        return;
    }
    // Has to come first: it sets up the paging controls, and the find button is used further down.
    ProjDrawingLibraryPage::InitWindow();
    passButton = ReviewAs<CButtonUI>(FindControl(L"MultiReviewPass"));
    rejectButton = ReviewAs<CButtonUI>(FindControl(L"ReviewNoPass"));
    viewButton = ReviewAs<CButtonUI>(FindControl(L"ViewDrawing"));
    enableButton = ReviewAs<CButtonUI>(FindControl(L"DrawingEnable"));
    scopeAllButton = ReviewAs<CButtonUI>(FindControl(L"ScopeAll"));
    scopeApplyButton = ReviewAs<CButtonUI>(FindControl(L"ScopeApply"));
    rollBackButton = ReviewAs<CButtonUI>(FindControl(L"RollBackReview"));
    publishButton = ReviewAs<CButtonUI>(FindControl(L"ReleaseCompletedData"));
    updateButton = ReviewAs<CButtonUI>(FindControl(L"UpdateCompletedData"));

    Show(passButton, true);
    for (const auto& [button, key] : {std::pair{rejectButton, L"ReviewNoPass"}, std::pair{viewButton, L"ViewDrawing"},
                                      std::pair{enableButton, L"DrawingEnable"}}) {
        // Without an entry for the key the button keeps the visibility the layout gave it;
        // SetButtonVisible, in contrast, treats a missing entry as granted.
        if (const std::optional<bool> granted = Permission(key)) {
            Show(button, *granted);
        }
    }
    // The same texts in both languages.
    for (const auto& [button, text] : {std::pair{passButton, L"通过"}, std::pair{rejectButton, L"不通过"},
                                       std::pair{viewButton, L"打开图纸"}, std::pair{enableButton, L"启停图纸"}}) {
        if (button != nullptr) {
            button->SetText(text);
        }
    }
    SetTextByLanguage(rollBackButton, L"Reject", L"退回");
    SetTextByLanguage(publishButton, L"Published", L"发布");
    SetTextByLanguage(GetPaging().GetFindButton(), L"Find", L"查找");
    const struct {
        const wchar_t* name;
        const wchar_t* english;
        const wchar_t* chinese;
    } options[] = {{kWaitingCheckOption, L"Waiting review", L"待审核"},
                   {L"Review_DisplayNoPass", L"No pass", L"未通过"},
                   {L"Review_DisplayDone", L"Waiting publish", L"待发布"},
                   {L"Review_DisplayPublish", L"Published", L"已发布"}};
    for (const auto& option : options) {
        SetTextByLanguage(FindControl(option.name), option.english, option.chinese);
    }
    // OnUseStatus passes false for this button as well, so no status brings it back.
    Show(updateButton, false);
    Show(GetPaging().GetFindButton(), true);
    FindControl(L"ProjectReviewItemDataList");
    FindControl(L"ReviewEditPutImg");
    // The layout selects it already, so no load follows.
    if (auto* waiting = ReviewAs<COptionUI>(FindControl(kWaitingCheckOption))) {
        waiting->Selected(true);
    }
}

// The base handles the message first, as it may refill the list and so drop the selection. The
// call of GetUseStatus afterwards is made for its effect, the OnUseStatus that updates the
// buttons; its number is not used.
LRESULT ProjDrawingReviewWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    const LRESULT handled = ProjDrawingLibraryPage::HandleMessage(uMsg, wParam, lParam);
    if (GetOwner() != nullptr && GetOwner()->GetMainWnd() != nullptr) {
        GetUseStatus();
    }
    return handled;
}

void ProjDrawingReviewWnd::SetButtonVisible(CButtonUI* button, const wchar_t* permissionKey, bool visible) {
    const std::optional<bool> granted = Permission(permissionKey);
    // A permission can only take a button away: with visible false it stays hidden even when
    // granted, and with visible true it is hidden only by an explicit refusal.
    Show(button, visible && (!granted || *granted));
}

void ProjDrawingReviewWnd::OnUseStatus(size_t chosen) {
    // The buttons keep the visibility they had, since the method returns before touching them.
    if (chosen == kNotPassed) {
        return;
    }
    const CFileListUI* list = GetPaging().GetFileList();
    const bool selected = list != nullptr && list->GetSelectedCount() > 0;
    // What the chosen state offers on selected rows; nothing without a selection.
    const bool check = selected && chosen == kWaitingCheck;
    // With rows selected under kWaitingPublish, passed and decided are true and check is false:
    // publish and roll back show, while pass, reject and enable are hidden. Under kPublished only
    // decided is true, so roll back stays and publish goes. Opening and the two scope buttons
    // depend on the selection alone.
    const bool passed = selected && chosen == kWaitingPublish;
    const bool decided = selected && (chosen == kWaitingPublish || chosen == kPublished);
    SetButtonVisible(passButton, nullptr, check);
    SetButtonVisible(rejectButton, L"ReviewNoPass", check);
    SetButtonVisible(enableButton, L"DrawingEnable", check);
    SetButtonVisible(viewButton, L"ViewDrawing", selected);
    SetButtonVisible(scopeAllButton, nullptr, selected);
    SetButtonVisible(scopeApplyButton, nullptr, selected);
    SetButtonVisible(rollBackButton, nullptr, decided);
    SetButtonVisible(publishButton, nullptr, passed);
    SetButtonVisible(updateButton, nullptr, false);
}

// Adds the cells in the order of the columns in ReviewSetup: picture, version, scope and id, then
// twelve texts, then area, status, creation time and remark, twenty in all. The picture comes
// right behind the check box, which gives it cell index 1.
void ProjDrawingReviewWnd::AddRowCells(CFileListItemUI* row, const CProjectData& record) {
    AddThumbnailCell(row, record);
    const VersionLabel version = VersionOf(record.useType);
    AddListLabel(row, version.text, true, false, version.colour);
    // Only the exact text "0" counts as open to everyone; an empty scope falls into the other
    // branch.
    if (record.scope == L"0") {
        AddListLabel(row, L"所有人", true, false, kScopeAllColour);
    } else {
        AddListLabel(row, L"申请查看", true, false, kScopeApplyColour);
    }
    AddListLabelA(row, record.urlid, true, false, kLibraryCellTextColor);
    // Pointers to the record's fields, so no string is copied; their order is that of the columns
    // from Name to Sub-modelEn.
    for (const std::wstring* text : {&record.fileName, &record.typeName, &record.brand, &record.year, &record.carSys,
                                     &record.carType, &record.startYear, &record.endYear, &record.typeNameEn,
                                     &record.brandEn, &record.carSysEn, &record.carTypeEn}) {
        AddListLabel(row, text->c_str(), true, false, kLibraryCellTextColor);
    }
    AddListLabelA(row, FormatTwoDecimals(record.area), true, false, kLibraryCellTextColor);
    AddListLabel(row, InUseText(record.isuse), true, false, kLibraryCellTextColor);
    AddListLabelA(row, record.credate, true, false, kLibraryCellTextColor);
    AddListLabel(row, record.remark.c_str(), true, false, kLibraryCellTextColor);
}

void ProjDrawingReviewWnd::Act(TaskFunction task, bool exactlyOne, const wchar_t* refusal) {
    // CollectSelection fills the ids that the task later reads through SelectedIds, so it must run
    // before QueueAction. No selection and, with exactlyOne, two or more rows lead to the same
    // prompt, and nothing is queued.
    if (!CollectSelection() || (exactlyOne && SelectedIds().size() != 1)) {
        ShowPrompt(refusal);
        return;
    }
    QueueAction(task);
}

void ProjDrawingReviewWnd::OnClick(TNotifyUI& msg) {
    const CControlUI* sender = msg.pSender;
    if (sender == nullptr) {
        return;
    }
    // Built on each click from the current button members, which InitWindow fills. Rejecting and
    // starting or stopping take exactly one drawing; the other actions accept several. A new
    // button needs a row here and a visibility rule in OnUseStatus.
    const struct {
        const CControlUI* button;
        TaskFunction task;
        bool exactlyOne;
        const wchar_t* refusal;
    } actions[] = {
        {passButton, TaskReviewPass, false, L"Please select the file to be published"},
        {rejectButton, TaskReviewReject, true, L"Please select a document to be rejected"},
        {enableButton, TaskReviewStartStop, true, L"Please select a file to start/stop"},
        {viewButton, TaskReviewOpenDrawing, false, L"Please select the document you want to modify"},
        {scopeAllButton, TaskReviewSetScope0, false, L"Please select the document you want to scope"},
        {scopeApplyButton, TaskReviewSetScope1, false, L"Please select the document you want to scope"},
        {rollBackButton, TaskReviewCancelPublish, false, L"Please select the file to be undo"},
        {publishButton, TaskReviewPublish, false, L"Please select the file to be published"},
    };
    for (const auto& action : actions) {
        // A button missing from the layout is null and its entry is passed over; the first match
        // ends the search, so one click queues one task at most.
        if (action.button != nullptr && sender == action.button) {
            Act(action.task, action.exactlyOne, action.refusal);
            return;
        }
    }
}
