/*
 * Runs the modal dialog that gathers a batch of drawings and uploads them. Add picks a list file
 * and Convert picks a folder; either starts a scan task, whose records OnTaskMessage puts in the
 * list, where the user can delete rows before OK queues the upload of the rest. `runningTask`
 * lives on the UI thread and lets one task run at a time: the buttons and WM_CLOSE are refused
 * until that task's message has come. This is also what keeps the UI and a task from using
 * `importRecords` together, as the map has no lock, while `textLock` guards the texts and the list
 * path.
 */
#include "ui/project/ProjDrawingDesignImportWnd.h"

#include "app/FileDialogs.h"
#include "app/ListRowHelpers.h"
#include "app/splash/CSplashWnd.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UILabel.h"
#include "platform/win32/MessageBox.h"
#include "service/tasks/ImportTasks.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/TaskMessage.h"
#include "service/tasks/WindowStep.h"
#include "ui/project/DrawingFolderConversion.h"

#include <utility>

namespace {

constexpr DWORD kImportDialogStyle = 0x96C80000;  // popup, visible, clip siblings and children, caption, system menu
constexpr DWORD kImportDialogExStyle = WS_EX_WINDOWEDGE;
constexpr DWORD kSplashStyle = 0x82000000;  // popup, clip children
constexpr DWORD kSplashExStyle = WS_EX_TOOLWINDOW;
constexpr int kImportRowHeight = 30;
constexpr DWORD kImportCellTextColor = 0xFFCCCCCC;
constexpr UINT kCentred = 2;
constexpr int kCheckColumnWidth = 40;  // the layout's first header column
constexpr int kCheckBoxHeight = 22;
constexpr int kLabelPadding = 5;  // the list-row helpers' left padding of a label
constexpr wchar_t kProgressText[] = L"Importing, please later...";

// The width serves twice: for the header column in InitWindow and for the cells under it in
// AddListRow.
struct Column {
    const wchar_t* english;
    const wchar_t* chinese;
    int width;
};
// The order must match the cells that AddListRow adds after the check box: the id, eight texts,
// then the version. A cell added there without a column here would index past the end of this
// array.
constexpr Column kColumns[] = {
    {L"ID", L"编号", 120},        {L"Name", L"名称", 300},          {L"Library", L"类型", 180},
    {L"Make", L"品牌", 100},      {L"Year", L"年份", 100},          {L"Model", L"车系", 100},
    {L"Sub-model", L"车型", 100}, {L"StartYear", L"起始年限", 100}, {L"EndYear", L"结束年限", 100},
    {L"Version", L"版本", 100},
};

struct ReleaseVersion {
    const wchar_t* code;
    const wchar_t* text;
    DWORD color;
};
// The colours of the combined codes are the sums of their single digits' colours: "1" is red and
// "2" is green, so "12" is 0xFFFFFF00, yellow, and "123" is white.
constexpr ReleaseVersion kReleaseVersions[] = {
    {L"1", L"高版本", 0xFFFF0000},   {L"2", L"海外版", 0xFF00FF00},  {L"3", L"低版本", 0xFF0000FF},
    {L"12", L"高海版", 0xFFFFFF00},  {L"13", L"高低版", 0xFFFF00FF}, {L"23", L"低海版", 0xFF00FFFF},
    {L"123", L"高中低", 0xFFFFFFFF},
};
constexpr ReleaseVersion kNoReleaseVersion{L"", L"无", 0xFFCCCCCC};

// The code is compared as a whole, so the order of its digits counts: "12" is found, while "21" or
// an empty code gives the grey entry for no version. The returned reference is to a constant table
// and stays valid.
const ReleaseVersion& ReleaseVersionOf(const std::wstring& code) {
    for (const ReleaseVersion& version : kReleaseVersions) {
        if (code == version.code)
            return version;
    }
    return kNoReleaseVersion;
}

const wchar_t* Pick(const wchar_t* english, const wchar_t* chinese) {
    return IsEnglishLanguage() ? english : chinese;
}

// The comparison ignores case, so the layout may write the class names either way.
bool SameClass(LPCTSTR a, const wchar_t* b) {
    return CDuiString(a).CompareNoCase(b) == 0;
}

bool IsClickOn(const TNotifyUI& msg, const wchar_t* name) {
    return msg.pSender != nullptr && msg.pSender->GetName() == name;
}

}  // namespace

ProjDrawingDesignImportWnd::ProjDrawingDesignImportWnd(CProjectData*, CThreadPool* pool) : pool(pool) {}

ProjDrawingDesignImportWnd::~ProjDrawingDesignImportWnd() = default;

LPCTSTR ProjDrawingDesignImportWnd::GetWindowClassName() const {
    return L"ProjDesignImportDlg";
}

CDuiString ProjDrawingDesignImportWnd::GetSkinFile() {
    return L"XML_DESIGNIMPORT";
}

// The window's end deletes the dialog. HandleMessage drops WM_CLOSE while a task runs, so closing
// cannot bring this about under a task that still uses the object.
void ProjDrawingDesignImportWnd::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    delete this;
}

// Supplies the two list classes that the layout names. Without them the cast to CFileListUI in
// InitWindow would give no list to fill.
CControlUI* ProjDrawingDesignImportWnd::CreateControl(LPCTSTR pstrClass) {
    if (SameClass(pstrClass, L"FileList"))
        return new CFileListUI();
    if (SameClass(pstrClass, L"FileListItem"))
        return new CFileListItemUI();
    return nullptr;
}

void ProjDrawingDesignImportWnd::InitWindow() {
    const auto setText = [this](const wchar_t* name, const wchar_t* english, const wchar_t* chinese) {
        if (CControlUI* control = m_pm.FindControl(name))
            control->SetText(Pick(english, chinese));
    };
    // A default title; SetTitleText replaces it after Create if the caller passed a non-empty one.
    setText(L"DesignImportTitle", L"Import drawing", L"数据添加");
    if (CControlUI* close = m_pm.FindControl(L"DesignImportCloseBtn"))
        close->SetToolTip(Pick(L"CLOSE", L"关闭"));
    setText(L"DrawingImportAdd", L"Add", L"添加");
    setText(L"DrawingImportDel", L"Delete", L"删除");
    setText(L"DrawingImport_OkBtn", L"OK", L"确定");
    setText(L"DrawingImport_CancelBtn", L"CANCEL", L"取消");
    addButton = m_pm.FindControl(L"DrawingImportAdd");
    deleteButton = m_pm.FindControl(L"DrawingImportDel");
    convertButton = m_pm.FindControl(L"DrawingImportConvert");
    importList = dynamic_cast<CFileListUI*>(m_pm.FindControl(L"DrawingImportBody_List"));
    if (importList != nullptr) {
        int index = 1;  // after the check-box column
        for (const Column& column : kColumns)
            importList->InsertColumn(index++, Pick(column.english, column.chinese), kCentred, column.width);
    }
    importRecords.clear();
    progressSplash = nullptr;
}

void ProjDrawingDesignImportWnd::SetTitleText(const wchar_t* title) {
    if (title == nullptr || *title == L'\0')
        return;
    if (CControlUI* label = m_pm.FindControl(L"DesignImportTitle"))
        label->SetText(title);
}

void ProjDrawingDesignImportWnd::SetResultText(const std::wstring& text) {
    std::lock_guard<std::mutex> guard(textLock);
    resultText = text;
}

HWND ProjDrawingDesignImportWnd::GetTaskMessageWindow() const {
    return m_hWnd;
}

void ProjDrawingDesignImportWnd::SetTaskText(const std::wstring& text) {
    SetResultText(text);
}

std::wstring ProjDrawingDesignImportWnd::GetImportFolder() const {
    return importFolder;
}

// The conversion fills a local list without holding `textLock`, so the UI can use the guarded
// texts however long it takes. The lock covers the hand-over alone, which replaces the problems of
// an earlier run. The leading :: is needed because this method hides the free function of the same
// name.
std::string ProjDrawingDesignImportWnd::RunBatchImport(const std::wstring& folder) {
    std::vector<std::wstring> problems;
    std::string path = ::RunBatchImport(folder, &problems);
    std::lock_guard<std::mutex> guard(textLock);
    conversionProblems = std::move(problems);
    return path;
}

std::string ProjDrawingDesignImportWnd::GetListPath() const {
    std::lock_guard<std::mutex> guard(textLock);
    return uploadListPath;
}

void ProjDrawingDesignImportWnd::SetListPath(const std::string& path) {
    std::lock_guard<std::mutex> guard(textLock);
    uploadListPath = path;
}

// Hands out the map itself, with no lock. A task may use the reference while `runningTask` is set,
// and the UI leaves the map alone for that time.
std::map<std::string, CProjectData>& ProjDrawingDesignImportWnd::UploadMap() {
    return importRecords;
}

// Each part ends in a separator, so the parts "A" and "B" give "A；  B；  ". The blanks at the very
// end are cut off before the report is shown.
void ProjDrawingDesignImportWnd::AppendResultText(const std::wstring& text) {
    std::lock_guard<std::mutex> guard(textLock);
    resultText += text + L"；  ";
}

void ProjDrawingDesignImportWnd::SetSplashText(const std::wstring& text) {
    // The splash's close button may have ended it already.
    if (progressSplash != nullptr && IsWindow(progressWindow))
        progressSplash->SetSplashText(text.c_str());
}

// Rebuilds the list from nothing, so earlier selections are lost. The rows come in the order of
// the map's keys, not in that of the list file.
void ProjDrawingDesignImportWnd::FillList(const std::map<std::string, CProjectData>& records) {
    if (importList == nullptr)
        return;
    importList->RemoveAll();
    int index = 0;
    for (const auto& [id, record] : records)
        AddListRow(index++, record);
}

void ProjDrawingDesignImportWnd::AddListRow(int, const CProjectData& record) {
    CFileListItemUI* row = nullptr;
    CreateFileListItem(row, kImportRowHeight);
    row->SetOwnerList(importList);
    row->SetName(StringToWString(record.urlid).c_str());  // a row is found by its id
    // The check box has to go in first: the code below takes item 0 for the check cell and item 1
    // for the id, and OnDeleteClick also reads the id from item 1.
    AddListCheckBox(row);
    AddListLabelA(row, record.urlid, true, false, kImportCellTextColor);
    for (const std::wstring* text : {&record.fileName, &record.typeName, &record.brand, &record.year, &record.carSys,
                                     &record.carType, &record.startYear, &record.endYear})
        AddListLabel(row, text->c_str(), true, false, kImportCellTextColor);
    const ReleaseVersion& version = ReleaseVersionOf(record.useType);
    AddListLabel(row, version.text, true, false, version.color);
    // The cells stand under their header columns (a label's width is inside its left padding).
    auto* checkCell = static_cast<CContainerUI*>(row->GetItemAt(0));
    checkCell->SetFixedWidth(kCheckColumnWidth);
    if (CControlUI* box = checkCell->GetItemAt(1))
        box->SetFixedHeight(kCheckBoxHeight);
    // Item 0 is the check cell, so cell n belongs to kColumns[n - 1]. Cell 2, the name, gets 300 -
    // 5 = 295, and with its padding of 5 it fills the column's 300.
    for (int cell = 1; cell < row->GetCount(); ++cell)
        row->GetItemAt(cell)->SetFixedWidth(kColumns[cell - 1].width - kLabelPadding);
    // A 32-digit id is wider than its column: its start shows, the whole of it in the tooltip.
    if (auto* id = dynamic_cast<CLabelUI*>(row->GetItemAt(1))) {
        id->SetTextStyle(DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
        id->SetToolTip(id->GetText());
    }
    importList->Add(row);
}

// Each handler tests the sender's name itself, so one click reaches at most one action. The base
// class gets the message afterwards.
void ProjDrawingDesignImportWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnCloseClick(msg);
        OnCancelClick(msg);
        OnOkClick(msg);
        OnAddClick(msg);
        OnDeleteClick(msg);
        OnConvertClick(msg);
    }
    WindowImplBase::Notify(msg);
}

void ProjDrawingDesignImportWnd::OnCloseClick(TNotifyUI& msg) {
    if (!IsClickOn(msg, L"DesignImportCloseBtn") || runningTask != RunningTask::None)
        return;
    Close(0);
}

void ProjDrawingDesignImportWnd::OnCancelClick(TNotifyUI& msg) {
    if (!IsClickOn(msg, L"DrawingImport_CancelBtn") || runningTask != RunningTask::None)
        return;
    Close(0);
}

// `runningTask` is tested before `importRecords` is looked at, because a running task may be
// changing the map.
void ProjDrawingDesignImportWnd::OnOkClick(TNotifyUI& msg) {
    if (!IsClickOn(msg, L"DrawingImport_OkBtn") || runningTask != RunningTask::None || importRecords.empty() ||
        pool == nullptr)
        return;
    // The state and the buttons are set before the queuing, so the dialog is already held when the
    // worker starts. If the queue refuses the task, no message will come to undo this, so both are
    // put back at once. The splash appears only after the task has been accepted.
    runningTask = RunningTask::Upload;
    HoldButtons(true);
    if (!QueueWindowTask<ImportWindow>(*pool, TaskDesignImportUpload, this, 0)) {
        runningTask = RunningTask::None;
        HoldButtons(false);
        return;
    }
    progressSplash = ShowProgressSplash(m_hWnd, &progressWindow, kProgressText);
}

void ProjDrawingDesignImportWnd::OnAddClick(TNotifyUI& msg) {
    if (!IsClickOn(msg, L"DrawingImportAdd") || runningTask != RunningTask::None)
        return;
    // A folder left from an earlier Convert would otherwise still reach the scan through
    // GetImportFolder. It is cleared even if the user then cancels the file dialog.
    importFolder.clear();
    std::wstring path;
    OpenCsvFileDialog(m_hWnd, path);
    if (path.empty())
        return;
    SetListPath(UnicodeToAnsi(path));
    StartScan();
}

void ProjDrawingDesignImportWnd::OnDeleteClick(TNotifyUI& msg) {
    if (!IsClickOn(msg, L"DrawingImportDel") || runningTask != RunningTask::None || importList == nullptr)
        return;
    if (importList->GetSelectedCount() == 0) {
        ShowPrompt(L"Please select a file");
        return;
    }
    // The selected rows are copied first, because the loop below deselects and removes them.
    // Walking the live selection by index while it shrinks would skip rows: with two selected,
    // removing index 0 moves the second one to 0 and ends the loop at 1.
    std::vector<CFileListItemUI*> selected;
    for (int i = 0; i < importList->GetSelectedCount(); ++i)
        selected.push_back(importList->GetSelectedItemAt(i));
    for (CFileListItemUI* row : selected) {
        if (row == nullptr)
            continue;
        // The id is read while the row still exists. Erasing its record is what keeps the drawing
        // out of the upload, since OK sends what is in `importRecords` and not what the list
        // shows.
        CControlUI* idCell = row->GetItemAt(1);
        if (idCell != nullptr)
            importRecords.erase(UnicodeToAnsi(idCell->GetText().str()));
        // Deselected before its removal, so the selection does not keep a pointer to a row that
        // has gone.
        importList->SelectMultiItem(row, false);
        importList->Remove(row);
    }
}

void ProjDrawingDesignImportWnd::OnConvertClick(TNotifyUI& msg) {
    if (!IsClickOn(msg, L"DrawingImportConvert") || runningTask != RunningTask::None)
        return;
    std::wstring folder;
    // A cancelled or empty choice leaves the folder and the records as they were.
    if (!BrowseForFolder(m_hWnd, folder) || folder.empty())
        return;
    importFolder = folder;
    StartScan();
}

// Shared by Add and Convert, which set their source beforehand. The buttons stay enabled during a
// scan; it is the `runningTask` test in each handler that refuses the clicks. A refused queue
// resets the state and shows no splash.
void ProjDrawingDesignImportWnd::StartScan() {
    if (pool == nullptr)
        return;
    runningTask = RunningTask::Scan;
    if (!QueueWindowTask<ImportWindow>(*pool, TaskDesignImportScan, this, 0)) {
        runningTask = RunningTask::None;
        return;
    }
    ShowWaitingSplash(m_hWnd, &waitingSplash, GetLanguageText(L"MainWndDesignLoadingDrawing"));
}

// With `hold` true the six buttons are greyed for the upload, and OnTaskMessage enables them
// again.
void ProjDrawingDesignImportWnd::HoldButtons(bool hold) {
    for (CControlUI* button :
         {addButton, deleteButton, convertButton, m_pm.FindControl(L"DrawingImport_OkBtn"),
          m_pm.FindControl(L"DrawingImport_CancelBtn"), m_pm.FindControl(L"DesignImportCloseBtn")}) {
        if (button != nullptr)
            button->SetEnabled(!hold);
    }
}

void ProjDrawingDesignImportWnd::ShowPrompt(const std::wstring& text) {
    MessageBoxW(m_hWnd, text.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
}

// Empties the list as it reads it, so the same problems are not shown again after the next task.
// Each one ends in a line break: "a" and "b" give "a\nb\n", and no problems give an empty text.
std::wstring ProjDrawingDesignImportWnd::TakeConversionProblems() {
    std::lock_guard<std::mutex> guard(textLock);
    std::wstring text;
    for (const std::wstring& problem : conversionProblems)
        text += problem + L"\n";
    conversionProblems.clear();
    return text;
}

// The state is copied and cleared first. The copy tells which splash to take down, and the cleared
// state lets the WM_CLOSE from Close(1) through; with it still set, HandleMessage would drop that
// message and the dialog would stay open.
void ProjDrawingDesignImportWnd::OnTaskMessage(WPARAM code) {
    const RunningTask ended = runningTask;
    runningTask = RunningTask::None;
    if (ended == RunningTask::Scan) {
        waitingSplash.Close();
    } else if (ended == RunningTask::Upload) {
        // The user may have closed the splash already, in which case there is no window left to
        // post to.
        if (IsWindow(progressWindow))
            ::PostMessageW(progressWindow, WM_CLOSE, 0, 0);
        progressWindow = nullptr;
        progressSplash = nullptr;
        HoldButtons(false);
    }
    const std::wstring problems = TakeConversionProblems();
    std::wstring result;
    {
        // The result is copied out, so the lock is not held while a prompt waits for the user.
        std::lock_guard<std::mutex> guard(textLock);
        result = resultText;
    }
    switch (static_cast<TaskResult>(code)) {
    case TaskResult::ImportScanDone:
        if (!importRecords.empty())
            FillList(importRecords);
        if (!problems.empty())
            ShowPrompt(problems);
        break;
    case TaskResult::ImportScanFailed:
        // The problems of the conversion come before the scan's own failure text, in one box.
        ShowPrompt(problems + result);
        break;
    // Both results of an upload end the same way. A report that is empty or all blanks gives npos
    // from the search, and npos + 1 wraps to 0, so the prompt is shown with empty text.
    case TaskResult::AddRecordFailed:
    case TaskResult::AddRecordDone:
        // A partly refused upload closes as a whole one does: the groups that went through
        // must not be sent again, and the refused rows stay marked in the list for the next scan.
        // The report ends in the blanks after its last part.
        ShowPrompt(result.substr(0, result.find_last_not_of(L' ') + 1));
        Close(1);
        break;
    default:
        break;
    }
}

LRESULT ProjDrawingDesignImportWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT served = 0;
    if (ServeWindowStep(uMsg, wParam, lParam, served))
        return served;
    // What a closed splash means depends on the task: with none running it closes the dialog,
    // during an upload it merely drops the splash pointers so that SetSplashText stops using them,
    // and during a scan it changes nothing.
    if (uMsg == kSplashClosedMessage) {
        if (runningTask == RunningTask::None) {
            Close(0);
        } else if (runningTask == RunningTask::Upload) {
            // The upload goes on without its splash; its report still comes.
            progressWindow = nullptr;
            progressSplash = nullptr;
        }
        return 0;
    }
    // The page in lParam is tested too, so a task message meant for another page goes on to the
    // base class.
    if (uMsg == kTaskMessage && lParam == static_cast<LPARAM>(TaskPage::Dialog)) {
        OnTaskMessage(wParam);
        return 0;
    }
    // The tasks use the dialog until their message has come.
    if (uMsg == WM_CLOSE && runningTask != RunningTask::None)
        return 0;
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

// The window handle is stored in `slot` even when it is null, so a later IsWindow test on it fails
// as it should. The returned pointer is good only while that window exists, so callers must test
// the handle before they use the pointer.
CSplashWnd* ShowProgressSplash(HWND owner, HWND* slot, const CDuiString& text) {
    auto* splash = new CSplashWnd(text);
    const HWND window = splash->Create(owner, L"msgwnd", kSplashStyle, kSplashExStyle);
    if (slot != nullptr)
        *slot = window;
    if (window == nullptr)
        return nullptr;  // the splash has ended with its window
    splash->CenterWindow();
    splash->ShowWindow(true, false);
    return splash;
}

// A failed creation returns 0, the same as Cancel. After ShowModal the dialog has deleted itself
// with its window, so only the returned number may be used.
int ShowDesignImportDialog(HWND owner, const wchar_t* title, CThreadPool* pool, CProjectData* record) {
    auto* dialog = new ProjDrawingDesignImportWnd(record, pool);
    if (dialog->Create(owner, L"", kImportDialogStyle, kImportDialogExStyle) == nullptr)
        return 0;  // the dialog ended with its window
    dialog->CenterWindow();
    dialog->SetTitleText(title);
    return static_cast<int>(dialog->ShowModal());
}
