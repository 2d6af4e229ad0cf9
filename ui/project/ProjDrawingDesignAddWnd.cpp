/*
 * Runs the modal dialog that collects the texts of one library drawing and has a pool task save
 * them. The constructor copies an existing record in edit mode, InitWindow ties each edit to its
 * stored text, and OK reads the edits back, checks them and queues the task. The task works
 * through the AddRecordWindow getters and setters, and its posted result comes back to
 * HandleMessage, which closes the dialog or shows the failure text. The record, the path and the
 * result text are shared with the worker under `stateLock`, and `taskRunning` keeps the dialog
 * open until the task has taken its window handle.
 */
#include "ui/project/ProjDrawingDesignAddWnd.h"

#include "app/FileDialogs.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "platform/win32/MessageBox.h"
#include "service/tasks/ImportTasks.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/TaskMessage.h"

namespace {

constexpr DWORD kDialogStyle = 0x96C80000;  // popup, visible, clip siblings and children, caption, system menu
constexpr DWORD kDialogExStyle = 0x100;     // window edge
constexpr DWORD kPlaceholderColour = 0xFFAAAAAA;

// What InitWindow sets on a control, in English and in Chinese.
enum class Slot { Text, ToolTip, Placeholder };
// One row is one slot of one control, so a control that needs both a text and a tooltip would take
// two rows. SetLanguageTexts skips a row whose control the layout lacks.
struct LanguageText {
    const wchar_t* control;
    Slot slot;
    const wchar_t* english;
    const wchar_t* chinese;
};

const LanguageText kTexts[] = {
    {L"DesignAddTitle", Slot::Text, L"Data Addition", L"数据添加"},
    {L"DesignAddCloseBtn", Slot::ToolTip, L"CLOSE", L"关闭"},
    {L"DesignAdd_OkBtn", Slot::Text, L"OK", L"确定"},
    {L"DesignAdd_CancelBtn", Slot::Text, L"CANCEL", L"取消"},
    {L"DesignAddFileIdLabel", Slot::Text, L"Id:", L"编号:"},
    {L"DesignAddFileNameLabel", Slot::Text, L"Filename:", L"文件名:"},
    {L"DesignAddTypeLabel", Slot::Text, L"Library:", L"选择类型:"},
    {L"DesignAddType", Slot::Placeholder, L"Please enter the library", L"请输入类型"},
    {L"DesignAddPinPaiLabel", Slot::Text, L"Make:", L"选择品牌:"},
    {L"DesignAddPinPai", Slot::Placeholder, L"Please enter the maker", L"请输入品牌"},
    {L"DesignAddYearLabel", Slot::Text, L"Year:", L"选择年份:"},
    {L"DesignAddYear", Slot::Placeholder, L"Please enter the year", L"请输入年份"},
    {L"DesignAddCheXiLabel", Slot::Text, L"Model:", L"选择车系:"},
    {L"DesignAddCheXi", Slot::Placeholder, L"Please enter the model", L"请输入车系"},
    {L"DesignAddCheXingLabel", Slot::Text, L"Sub-model:", L"选择车型:"},
    {L"DesignAddCheXing", Slot::Placeholder, L"Please enter the sub-model", L"请输入车型"},
    {L"DesignAddZiXingLabel", Slot::Text, L"Child:", L"选择子型:"},
    {L"DesignAddZiXing", Slot::Placeholder, L"Please enter the child", L"请输入子型"},
    {L"DesignAddStartYearLabel", Slot::Text, L"StartYear:", L"起始年限:"},
    {L"DesignAddStartYear", Slot::Placeholder, L"Please enter the start year", L"请输入起始年限"},
    {L"DesignAddEndYearLabel", Slot::Text, L"EndYear:", L"结束年限:"},
    {L"DesignAddEndYear", Slot::Placeholder, L"Please enter the end year", L"请输入终止年限"},
    {L"DesignAddUserTypeLabel", Slot::Text, L"Version:", L"发布版本:"},
    {L"DesignAddUserType", Slot::Placeholder, L"Please enter the user type", L"请输入发布版本信息"},
    {L"DesignAddPathLabel", Slot::Text, L"File:", L"文件:"},
};

// The English names' labels and edits: hidden in both modes.
const wchar_t* const kHiddenControls[] = {
    L"DesignAddTypeEnLabel",   L"DesignAddPinPaiEnLabel", L"DesignAddCheXiEnLabel", L"DesignAddCheXingEnLabel",
    L"DesignAddZiXingEnLabel", L"DesignAddTypeEn",        L"DesignAddPinPaiEn",     L"DesignAddYearEn",
    L"DesignAddCheXiEn",       L"DesignAddCheXingEn",     L"DesignAddZiXingEn"};

// Takes null because FindControl gives null for a name that the layout does not have.
void SetAddVisible(CControlUI* control, bool visible) {
    if (control != nullptr)
        control->SetVisible(visible);
}

// A missing edit reads as empty text, the same as an edit the user left blank.
std::wstring TextOf(const CControlUI* control) {
    return control != nullptr ? control->GetText().str() : std::wstring();
}

}  // namespace

// An owner of null is accepted, but a handle that is no longer a window gives 0, which the caller
// cannot tell from Cancel.
int ShowDesignAddDialog(HWND owner, const wchar_t* title, CThreadPool* pool, CProjectData* record, bool edit) {
    if (owner != nullptr && !IsWindow(owner))
        return 0;
    // A plain pointer, because OnFinalMessage deletes the dialog when its window ends. Nothing
    // here may delete it or use it after ShowModal has returned.
    auto* dialog = new ProjDrawingDesignAddWnd(record, pool, edit);
    // A window that fails in its creation has ended, and the dialog with it.
    if (dialog->Create(owner, L"ProjDesignAddDlg", kDialogStyle, kDialogExStyle) == nullptr)
        return 0;
    dialog->CenterWindow();
    // The title comes after Create because `titleLabel` is null until InitWindow has run.
    dialog->SetTitleText(title);
    return static_cast<int>(dialog->ShowModal());
}

ProjDrawingDesignAddWnd::ProjDrawingDesignAddWnd(const CProjectData* source, CThreadPool* taskPool, bool edit)
    : pool(taskPool), isEdit(edit) {
    // In add mode a given source record is ignored, and the record and all field texts stay empty.
    if (!isEdit || source == nullptr)
        return;
    record = *source;
    typeName = record.typeName;
    brand = record.brand;
    year = record.year;
    carSys = record.carSys;
    carType = record.carType;
    carTypeChild = record.carTypeChild;
    typeNameEn = record.typeNameEn;
    brandEn = record.brandEn;
    carSysEn = record.carSysEn;
    carTypeEn = record.carTypeEn;
    carTypeChildEn = record.carTypeChildEn;
    startYear = record.startYear;
    endYear = record.endYear;
    useType = record.useType;
    // The record keeps the path as ANSI and the id as UTF-8, while the dialog works with wide
    // text. OnOkClick makes the reverse conversions, so a change of encoding has to be made in
    // both places.
    filePath = AnsiToUnicode(record.extraText);
    urlid = Utf8ToUnicode(record.urlid);
    fileName = record.fileName;
}

ProjDrawingDesignAddWnd::~ProjDrawingDesignAddWnd() = default;

LPCTSTR ProjDrawingDesignAddWnd::GetWindowClassName() const {
    return L"ProjDesignAddDlg";
}

CDuiString ProjDrawingDesignAddWnd::GetSkinFile() {
    return L"XML_DESIGNADD";
}

// The base class finishes with the window first, then this blocks the UI thread until
// `taskRunning` is false, and then the object goes. With no task running the wait returns at once.
void ProjDrawingDesignAddWnd::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    // The task uses the dialog until it has taken the window to post to.
    std::unique_lock<std::mutex> guard(stateLock);
    taskEnded.wait(guard, [this] { return !taskRunning; });
    // The guard has to release the mutex before the delete, since the mutex is a member and would
    // otherwise be destroyed while locked.
    guard.unlock();
    delete this;
}

// The table that ties edit names to members. It holds pointers into this object, which stay good
// because the dialog cannot be copied. A row added here is enough for OK to read the edit into its
// member, but OnOkClick must also copy that member into the record.
std::vector<ProjDrawingDesignAddWnd::Field> ProjDrawingDesignAddWnd::Fields() {
    return {
        {L"DesignAddType", &typeName},       {L"DesignAddPinPai", &brand},
        {L"DesignAddYear", &year},           {L"DesignAddCheXi", &carSys},
        {L"DesignAddCheXing", &carType},     {L"DesignAddZiXing", &carTypeChild},
        {L"DesignAddTypeEn", &typeNameEn},   {L"DesignAddPinPaiEn", &brandEn},
        {L"DesignAddYearEn", &yearEn},       {L"DesignAddCheXiEn", &carSysEn},
        {L"DesignAddCheXingEn", &carTypeEn}, {L"DesignAddZiXingEn", &carTypeChildEn},
        {L"DesignAddStartYear", &startYear}, {L"DesignAddEndYear", &endYear},
        {L"DesignAddUserType", &useType},    {L"DesignAddPathEdits", &filePath},
        {L"DesignAddFileIdEdits", &urlid},   {L"DesignAddFileNameEdits", &fileName},
    };
}

// Runs once from InitWindow, so the texts follow the language that is set when the dialog opens. A
// placeholder goes to edits alone; a control of another type under that name is left as it is.
void ProjDrawingDesignAddWnd::SetLanguageTexts() {
    const bool english = IsEnglishLanguage();
    for (const LanguageText& entry : kTexts) {
        CControlUI* control = m_pm.FindControl(entry.control);
        if (control == nullptr)
            continue;
        const wchar_t* text = english ? entry.english : entry.chinese;
        if (entry.slot == Slot::Text) {
            control->SetText(text);
        } else if (entry.slot == Slot::ToolTip) {
            control->SetToolTip(text);
        } else if (auto* edit = dynamic_cast<CEditUI*>(control)) {
            edit->SetTipValue(text);
        }
    }
}

// Binds the edits and labels first, since the steps below and the later handlers use those
// pointers. A name that is missing, or that belongs to another control type, leaves a null
// pointer, which the users of these members test for. Everything after the early return is for
// edit mode.
void ProjDrawingDesignAddWnd::InitWindow() {
    fields = Fields();
    for (Field& field : fields)
        field.edit = dynamic_cast<CEditUI*>(m_pm.FindControl(field.editName));
    idEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignAddFileIdEdits"));
    fileNameEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignAddFileNameEdits"));
    pathEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignAddPathEdits"));
    userTypeEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignAddUserType"));
    titleLabel = dynamic_cast<CLabelUI*>(m_pm.FindControl(L"DesignAddTitle"));
    messageLabel = dynamic_cast<CLabelUI*>(m_pm.FindControl(L"DesignAddMess"));

    SetLanguageTexts();
    SetAddVisible(m_pm.FindControl(L"DesignAddENVert"), true);
    for (const wchar_t* name : kHiddenControls)
        SetAddVisible(m_pm.FindControl(name), false);
    // A new record needs its use type, so add mode offers the field.
    SetAddVisible(userTypeEdit, !isEdit);
    SetAddVisible(m_pm.FindControl(L"DesignAddUserTypeLabel"), !isEdit);
    if (messageLabel != nullptr)
        messageLabel->SetText(L"");
    if (!isEdit)
        return;

    SetAddVisible(m_pm.FindControl(L"DesignAddPathLabel"), false);
    SetAddVisible(m_pm.FindControl(L"DesignAddPathSelectPath"), false);
    // The hidden edits are filled too, and that matters: OK copies each edit back over its stored
    // text. Without this step the English model names would be blanked on saving, and the hidden
    // use type would read as empty and be refused. The id and the file name are set separately
    // below.
    for (const Field& field : fields) {
        if (field.edit == nullptr || field.edit == pathEdit || field.edit == idEdit || field.edit == fileNameEdit)
            continue;
        if (!field.stored->empty())
            field.edit->SetText(field.stored->c_str());
    }
    // The id says which record is being changed, so edit mode shows it but lets neither mouse nor
    // keyboard alter it. OK still reads it back from this edit.
    if (idEdit != nullptr) {
        idEdit->SetMouseEnabled(false);
        idEdit->SetEnabled(false);
        idEdit->SetText(urlid.c_str());
        idEdit->SetReadOnly(true);
    }
    if (fileNameEdit != nullptr)
        fileNameEdit->SetText(fileName.c_str());
}

void ProjDrawingDesignAddWnd::SetTitleText(const wchar_t* title) {
    if (title != nullptr && title[0] != L'\0' && titleLabel != nullptr)
        titleLabel->SetText(title);
}

// Called on the worker through SetTaskText, so it stores the text and leaves the label alone.
// HandleMessage puts it on the label on the UI thread.
void ProjDrawingDesignAddWnd::SetProgressText(const CDuiString& text) {
    std::lock_guard<std::mutex> guard(stateLock);
    taskText = text.str();
}

bool ProjDrawingDesignAddWnd::IsTaskRunning() const {
    std::lock_guard<std::mutex> guard(stateLock);
    return taskRunning;
}

HWND ProjDrawingDesignAddWnd::GetTaskMessageWindow() const {
    // The task frame asks for the window once, after its last use of the dialog: from here on
    // the dialog may end.
    const HWND window = taskWindow;
    {
        std::lock_guard<std::mutex> guard(stateLock);
        taskRunning = false;
    }
    taskEnded.notify_all();
    return window;
}

void ProjDrawingDesignAddWnd::SetTaskText(const std::wstring& text) {
    SetProgressText(CDuiString(text.c_str()));
}

// Returned by value, so the worker goes on with its own copy after the lock is released.
CProjectData ProjDrawingDesignAddWnd::GetRecord() const {
    std::lock_guard<std::mutex> guard(stateLock);
    return record;
}

void ProjDrawingDesignAddWnd::SetRecord(const CProjectData& value) {
    std::lock_guard<std::mutex> guard(stateLock);
    record = value;
}

std::wstring ProjDrawingDesignAddWnd::GetFilePath() const {
    std::lock_guard<std::mutex> guard(stateLock);
    return filePath;
}

// A finished save closes the dialog with 1, the value ShowModal hands back. A failed one shows the
// task's text and leaves the dialog open with the user's entries, so OK can be tried again. The
// task clears `taskRunning` before it posts its result, so the WM_CLOSE that follows Close(1) is
// not swallowed by the test below.
LRESULT ProjDrawingDesignAddWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == kTaskMessage) {
        if (wParam == static_cast<WPARAM>(TaskResult::AddRecordDone)) {
            Close(1);
        } else if (wParam == static_cast<WPARAM>(TaskResult::AddRecordFailed) && messageLabel != nullptr) {
            std::wstring text;
            {
                // The text is copied out under the lock and the label is set after it, so no
                // control code runs while `stateLock` is held.
                std::lock_guard<std::mutex> guard(stateLock);
                text = taskText;
            }
            messageLabel->SetText(text.c_str());
        }
    } else if (uMsg == WM_CLOSE && IsTaskRunning()) {
        return 0;  // the task still uses the dialog
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

// Each click handler compares the sender's name with its own button, so at most one of the four
// acts on a click. The base class sees the message in each case.
void ProjDrawingDesignAddWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnCloseClick(msg);
        OnCancelClick(msg);
        OnOkClick(msg);
        OnOpenFileClick(msg);
    } else if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
        OnEditSetFocus(msg);
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
        OnPathKillFocus(msg);
    }
    WindowImplBase::Notify(msg);
}

// The test for a running task matters here as well as at WM_CLOSE: the click is dropped rather
// than remembered, so the user has to click again once the task has ended.
void ProjDrawingDesignAddWnd::OnCloseClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender->GetName() != L"DesignAddCloseBtn" || IsTaskRunning())
        return;
    Close(0);
}

void ProjDrawingDesignAddWnd::OnCancelClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender->GetName() != L"DesignAdd_CancelBtn" || IsTaskRunning())
        return;
    Close(0);
}

void ProjDrawingDesignAddWnd::OnOpenFileClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender->GetName() != L"DesignAddPathOpenBtn")
        return;
    std::wstring chosen;
    OpenProjectFileDialog(m_hWnd, chosen);
    // A cancelled dialog leaves the edit empty.
    if (pathEdit != nullptr)
        pathEdit->SetText(chosen.c_str());
}

void ProjDrawingDesignAddWnd::OnEditSetFocus(TNotifyUI& msg) {
    if (!isEdit || msg.pSender == nullptr)
        return;
    for (const Field& field : fields) {
        if (field.edit != nullptr && field.edit == msg.pSender) {
            std::wstring stored;
            {
                std::lock_guard<std::mutex> guard(stateLock);
                stored = *field.stored;
            }
            field.edit->SetText(stored.c_str());
            return;
        }
    }
}

// The edits stay usable while a task runs, so the worker may be in GetFilePath at this moment; the
// write therefore needs the lock. The edit's text is read before the lock is taken.
void ProjDrawingDesignAddWnd::OnPathKillFocus(TNotifyUI& msg) {
    if (pathEdit == nullptr || msg.pSender != pathEdit)
        return;
    const std::wstring text = TextOf(pathEdit);
    {
        std::lock_guard<std::mutex> guard(stateLock);
        filePath = text;
    }
    if (text.empty()) {
        pathEdit->SetTipValueColor(kPlaceholderColour);
        pathEdit->SetTipValue(L"Please enter a file name");
    }
}

void ProjDrawingDesignAddWnd::Refuse(const std::wstring& text) {
    ::MessageBoxW(m_hWnd, text.c_str(), GetLanguageText(L"MainWndDesignWaringTips").c_str(), MB_OK);
}

// Reads the edits, checks them and queues the save, all under `stateLock` up to the queuing. The
// record is filled step by step between the checks, so a refused OK leaves it partly updated;
// nothing is queued then, and the next OK starts again from the edits.
void ProjDrawingDesignAddWnd::OnOkClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender->GetName() != L"DesignAdd_OkBtn" || IsTaskRunning())
        return;
    std::unique_lock<std::mutex> guard(stateLock);
    // An edit that the layout lacks keeps its stored text instead of blanking it.
    for (const Field& field : fields) {
        if (field.edit != nullptr)
            *field.stored = TextOf(field.edit);
    }
    // The refusals in the order the user meets them; nothing is queued after one.
    auto refuse = [&](const std::wstring& text) {
        // Unlocked before the message box, which runs its own message loop. The path edit can lose
        // its focus at that point, and OnPathKillFocus takes the same lock on this thread, so
        // holding it here would block the UI for good.
        guard.unlock();
        Refuse(text);
    };
    if (urlid.empty())
        return refuse(GetLanguageText(L"MainWndDesignEnterFileId"));
    // Edit mode changes the texts of an existing drawing, so it does without a project file.
    if (!isEdit && filePath.empty())
        return refuse(L"The filepath is null");
    record.urlid = UnicodeToUtf8(urlid);
    record.fileName = fileName;
    if (fileName.empty())
        return refuse(L"The filename is null");
    record.typeName = typeName;
    if (typeName.empty())
        return refuse(L"The library is null");
    record.brand = brand;
    if (brand.empty())
        return refuse(L"The maker is null");
    record.year = year;
    if (year.empty())
        return refuse(L"The year is null");
    record.carSys = carSys;
    record.carType = carType;
    record.carTypeChild = carTypeChild;
    record.useType = useType;
    if (useType.empty())
        return refuse(L"The user type is null");
    // The English type and maker names stay the record's own.
    record.carSysEn = carSysEn;
    record.carTypeEn = carTypeEn;
    record.carTypeChildEn = carTypeChildEn;
    record.startYear = startYear;
    record.endYear = endYear;
    record.extraText = UnicodeToAnsi(filePath);
    // Model, sub-model and child have to be filled from the top down. All three may be empty, but
    // a sub-model "B" without a model stops here, and a model "A" with a child "C" but no
    // sub-model stops at the next test.
    if (carSys.empty() && (!carType.empty() || !carTypeChild.empty()))
        return refuse(L"The model is null");
    if (carType.empty() && !carTypeChild.empty())
        return refuse(L"The sub-model is null");
    if (pool == nullptr)
        return;
    // The handle and the flag are set before the queuing because the worker may finish before
    // QueueWindowTask returns. Set afterwards, the flag would stay true with no task left to clear
    // it, Close would be refused, and the final wait would not end.
    taskWindow = m_hWnd;
    taskRunning = true;
    // The task's getters take this lock, so it is released before the task can start.
    guard.unlock();
    if (!QueueWindowTask<AddRecordWindow>(*pool, TaskDesignAddRecord, static_cast<AddRecordWindow*>(this), 0)) {
        // No task means no result message, so the flag is taken back here; otherwise OK, Cancel
        // and Close would stay refused.
        guard.lock();
        taskRunning = false;
    }
}
