/*
 * Lists the drawings in test and runs the four buttons that open them or move them on. TestSetup
 * configures the base page, and AddRowCells has to keep to the column order given there. A click
 * follows a fixed order: the selection goes into SelectedIds, a wrong count ends in a prompt, the
 * two submissions ask a question, and only then is a task queued. The handlers change no drawing
 * themselves; that is left to the queued tasks.
 */
#include "ui/project/ProjDrawingTestWnd.h"

#include "app/ListRowHelpers.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIButton.h"
#include "platform/win32/MessageBox.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/LibraryOpenTasks.h"
#include "service/tasks/ListTasks.h"
#include "service/tasks/ReviewTasks.h"
#include "ui/project/LibraryPageHelpers.h"
#include "ui/project/ProjectManageWnd.h"

namespace {

constexpr int kTestTabKind = 3;
// The position of Test_DisplayWaitTest in statusOptions, whose status is 4. It has to follow that
// entry when the list is reordered.
constexpr size_t kWaitingTestOption = 0;

DrawingLibrarySetup TestSetup() {
    DrawingLibrarySetup setup;
    setup.body = L"DrawingTestBody1";
    setup.headerBox = L"TestHeaderBox";
    setup.menuOption = L"DrawingTest";
    setup.names = {L"TestFindEdit",         L"TestFindBtn",        L"ProjectTestMsgBody_List",
                   L"TestDataTotalPageNum", L"TestDataCurPageNum", L"TestDataFrontPageBtn",
                   L"TestDataNextPageBtn",  L"TestDataJumpEdit",   L"TestDataJumpBtn"};
    // Stored as an address, so the page works on the shared testCache and not on a copy.
    setup.cache = &GetAppGlobalData().testCache;
    setup.listPage = TaskPage::DrawingTest;
    setup.openPage = TaskPage::OpenTestDrawing;
    setup.find = TaskTestFind;
    setup.prevPage = TaskTestPrevPage;
    setup.nextPage = TaskTestNextPage;
    setup.goToPage = TaskTestGoToPage;
    setup.statusOptions = {{L"Test_DisplayWaitTest", 4},
                           {L"Test_DisplayWaitShare", 5},
                           {L"Test_DisplayWaitCheck", 1},
                           {L"Test_DisplayDone", 2},
                           {L"Test_DisplayPublish", 6}};
    // English titles in both languages.
    const std::initializer_list<std::pair<const wchar_t*, int>> columns = {
        {L"Preview", 420},    {L"ID", 200},      {L"Filename", 300}, {L"Library", 200},
        {L"Make", 200},       {L"Year", 80},     {L"Model", 150},    {L"Sub-model", 120},
        {L"StartYear", 100},  {L"EndYear", 100}, {L"Area", 80},      {L"DrawingStatus", 100},
        {L"Createtime", 180}, {L"Remark", 100}};
    // Each title goes in twice, as the English and the Chinese text of the column: ID with 200
    // becomes ID, ID, 200. The order stays that of the 14 cells in AddRowCells.
    for (const auto& [title, width] : columns) {
        setup.columns.push_back({title, title, width});
    }
    setup.rowHeight = 85;
    return setup;
}

// A missing control and one of another type both give null.
template <class Control> Control* TestAs(CControlUI* control) {
    return dynamic_cast<Control*>(control);
}

}  // namespace

ProjDrawingTestWnd::ProjDrawingTestWnd(ProjectManageWnd* frame) : ProjDrawingLibraryPage(frame, TestSetup()) {}

ProjDrawingTestWnd::~ProjDrawingTestWnd() = default;

void ProjDrawingTestWnd::InitWindow() {
    // Without an owner, main window or paint manager nothing is set up, and the four button
    // members stay null.
    if (GetOwner() == nullptr || GetOwner()->GetMainWnd() == nullptr || GetPaintManager() == nullptr) {
        return;
    }
    ProjDrawingLibraryPage::InitWindow();
    modifyButton = TestAs<CButtonUI>(FindControl(L"TestModify"));
    rejectButton = TestAs<CButtonUI>(FindControl(L"TestNoPass"));
    reviewButton = TestAs<CButtonUI>(FindControl(L"SubmitTestReview"));
    shareButton = TestAs<CButtonUI>(FindControl(L"SubmitTestShare"));
    Show(GetPaging().GetFindButton(), true);
    SetTextByLanguage(GetPaging().GetFindButton(), L"Find", L"查找");
    // The names must match those in statusOptions of TestSetup; a rename has to be made in both.
    const struct {
        const wchar_t* name;
        const wchar_t* english;
        const wchar_t* chinese;
    } options[] = {{L"Test_DisplayWaitTest", L"Waiting test", L"待测试"},
                   {L"Test_DisplayWaitShare", L"Waiting share", L"待分享"},
                   {L"Test_DisplayWaitCheck", L"Waiting review", L"待审核"},
                   {L"Test_DisplayDone", L"Waiting publish", L"待发布"},
                   {L"Test_DisplayPublish", L"Published", L"已发布"}};
    for (const auto& option : options) {
        SetTextByLanguage(FindControl(option.name), option.english, option.chinese);
    }
    // Only the control is hidden. The entry stays in statusOptions, so the options after it keep
    // their positions 2 to 4.
    Show(FindControl(L"Test_DisplayWaitShare"), false);
}

void ProjDrawingTestWnd::Notify(TNotifyUI& msg) {
    // The base comes first so that the status is read after the message has taken effect.
    ProjDrawingLibraryPage::Notify(msg);
    GetUseStatus();
}

void ProjDrawingTestWnd::OnUseStatus(size_t chosen) {
    // The argument is a position, not a status: 0 allows the buttons, 1 to 4 hide them whatever is
    // selected.
    UpdateActionButtons(chosen == kWaitingTestOption);
}

void ProjDrawingTestWnd::UpdateActionButtons(bool waitingTest) {
    const CFileListUI* list = GetPaging().GetFileList();
    // Any selection shows all four buttons; rejecting and submitting check for exactly one row
    // when clicked.
    const bool shown = waitingTest && list != nullptr && list->GetSelectedCount() > 0;
    for (CButtonUI* button : {modifyButton, rejectButton, reviewButton, shareButton}) {
        Show(button, shown);
    }
}

void ProjDrawingTestWnd::AddRowCells(CFileListItemUI* row, const CProjectData& record) {
    // The cells follow the columns of TestSetup one for one, so a change in either place needs the
    // same in the other.
    AddThumbnailCell(row, record);
    AddListLabelA(row, record.urlid, true, false, kLibraryCellTextColor);
    // The eight texts of columns 3 to 10, from Filename to EndYear.
    for (const std::wstring* text : {&record.fileName, &record.typeName, &record.brand, &record.year, &record.carSys,
                                     &record.carType, &record.startYear, &record.endYear}) {
        AddListLabel(row, text->c_str(), true, false, kLibraryCellTextColor);
    }
    AddListLabelA(row, FormatTwoDecimals(record.area), true, false, kLibraryCellTextColor);
    AddListLabel(row, InUseText(record.isuse), true, false, kLibraryCellTextColor);
    AddListLabelA(row, record.credate, true, false, kLibraryCellTextColor);
    AddListLabel(row, record.remark.c_str(), true, false, kLibraryCellTextColor);
}

void ProjDrawingTestWnd::OnClick(TNotifyUI& msg) {
    const CControlUI* sender = msg.pSender;
    // A button missing from the layout is null and would match a null sender below.
    if (sender == nullptr) {
        return;
    }
    if (sender == modifyButton) {
        OnModify();
    } else if (sender == rejectButton) {
        OnReject();
    } else if (sender == reviewButton) {
        // Task and target belong together: the target only words the question, while the task does
        // the work. A mixed pair would ask about one step and queue the other.
        OnSubmit(TaskTestSubmitToReview, SubmitTarget::Review);
    } else if (sender == shareButton) {
        OnSubmit(TaskTestSubmitToShare, SubmitTarget::Share);
    }
}

void ProjDrawingTestWnd::OnModify() {
    // Several drawings may be opened at once, so there is no test for a single row.
    if (!CollectSelectionOrPrompt()) {
        ShowPrompt(L"Please select the document you want to modify");
        return;
    }
    QueueAction(TaskTestOpenDrawing);
}

void ProjDrawingTestWnd::OnReject() {
    // SelectedIds is read only after the collecting call has succeeded. Two selected rows give a
    // size of 2 and end in the prompt.
    if (!CollectSelectionOrPrompt() || SelectedIds().size() != 1) {
        ShowPrompt(L"Please select a document to be rejected");
        return;
    }
    QueueAction(TaskTestReject);
}

void ProjDrawingTestWnd::OnSubmit(TaskFunction task, SubmitTarget target) {
    // The question names a single file, so exactly one row must be selected before it is asked.
    if (!CollectSelectionOrPrompt() || SelectedIds().size() != 1) {
        ShowPrompt(GetLanguageText(L"MainWndDesignChooseOnceFile"));
        return;
    }
    // Works on a copy of the shown record; an id that is not in the row map stops the submission
    // before the question.
    const std::optional<CProjectData> record = FindRow(SelectedIds().front());
    if (!record) {
        return;
    }
    // Any answer but yes returns before the task is queued.
    if (AskYesNo(SubmitQuestion(record->fileName, target)) != IDYES) {
        return;
    }
    QueueAction(task);
}

void ProjDrawingTestWnd::OnDrawingsOpened() {
    ShowOpenedLibraryDrawing(kTestTabKind);
}
