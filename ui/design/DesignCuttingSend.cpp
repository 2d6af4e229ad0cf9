// The cutting dialog from OK to the end of the cut: the checks, the two tasks' side of the
// dialog, the recording of the cut and the sending over each kind of link.
#include "ui/design/DesignCutting.h"

#include "app/ListRowHelpers.h"
#include "cutting/transport/SendPlotText.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/NumberChecks.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "service/AccountRequests.h"
#include "service/CuttingRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/CuttingTasks.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/TaskMessage.h"
#include "thumbnail/DrawingThumbnails.h"
#include "ui/design/CurrentDrawingName.h"
#include "ui/design/DesignLengthUnit.h"
#include "view/CGLDrawView.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr double kMinimumSegment = 100.0;
// Cap on both offsets after their settings, held in tenths, are multiplied by 0.1: a setting of 15
// becomes 1.5, while 30 would become 3.0 and is cut to 2.0.
constexpr double kOffsetLimit = 2.0;
constexpr int kUnscaledSteps = 1016;

std::wstring SendText(const wchar_t* key) {
    return GetLanguageText(key);
}

AppSettings& SendSettings() {
    return GetAppGlobalData().appSettings;
}

void Show(HWND owner, const std::wstring& text, const wchar_t* titleKey) {
    MessageBoxW(owner, text.c_str(), SendText(titleKey).c_str(), MB_OK);
}

}  // namespace

// ---- OK, Cancel and close ----

void DesignCutting::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    const CDuiString name = msg.pSender->GetName();
    if (name == L"CuttingCloseBtn") {
        Close(16);
        return;
    }
    if (name == L"Cutting_CancelBtn") {
        Close(0);
        return;
    }
    // While a task runs a further OK is ignored, since it would rewrite the parameters that the
    // task is reading.
    if (name != L"Cutting_OkBtn" || taskRunning)
        return;
    if (views.preview != nullptr && views.preview->hasFilmLineGroupIntersection()) {
        Show(m_hWnd, SendText(L"MainWndDesignCuttingError1"), L"MainWndDesignPromptTips");
        return;
    }
    // This check does not look at the segment option, so the edit has to hold a number even with
    // the option off. The minimum length applies only with the option on, in CheckCuttingParams.
    const std::string segment = segmentEdit != nullptr ? UnicodeToUtf8(segmentEdit->GetText().GetData()) : "";
    if (segment.empty() || !IsNumber(segment)) {
        Show(m_hWnd, SendText(L"MainWndDesignCuttingError2"), L"MainWndDesignErrorTips");
        return;
    }
    if (!CheckCuttingParams())
        return;
    if (views.design != nullptr && views.design->HasOuterline() &&
        MessageBoxW(m_hWnd, SendText(L"MainWndDesignCuttingTips1").c_str(), SendText(L"MainWndDesignErrorTips").c_str(),
                    MB_YESNO) == IDNO)
        return;
    StartTask(TaskCuttingPrepare, SendText(L"MainWndDesignCuttingTips2"));
}

// The flag is set and the task queued before the splash is shown, because the modal splash handles
// messages in its own loop: OnTaskMessage can run, and even start the second task, before
// ShowWaitingSplash returns. Code added after that call would therefore run late.
void DesignCutting::StartTask(TaskFunction task, const std::wstring& waitingText) {
    // The tasks work on the preview view.
    if (threadPool == nullptr || views.preview == nullptr)
        return;
    taskRunning = true;
    QueueWindowTask<CuttingDialog>(*threadPool, task, this, 0);
    ShowWaitingSplash(m_hWnd, &waitingWindow, waitingText);
}

// The combo's entries, devices and shownNames share one index. The text is compared as well, so a
// selection that no longer agrees with the text does not pick a device.
int DesignCutting::ChosenDeviceIndex() {
    if (machineCombo == nullptr)
        return -1;
    const int selected = machineCombo->GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(devices.size()) ||
        shownNames[selected] != machineCombo->GetText().GetData())
        return -1;
    return selected;
}

// Turns the controls and settings into the fields that the tasks later read through
// GetCuttingParameters and SendPlotToDevice, so it has to succeed before StartTask. On false the
// dialog stays open; an empty machine text is the one refusal made without a message.
bool DesignCutting::CheckCuttingParams() {
    const std::wstring machine = machineCombo != nullptr ? machineCombo->GetText().GetData() : L"";
    if (machine.empty())
        return false;
    if (machine == SendText(L"MainWndDesignCuttingNoPrint") || machine == L"NoPrint") {
        Show(m_hWnd, machine, L"MainWndDesignPromptTips");
        return false;
    }
    // Checks and sending go by the chosen entry's own name; the shown text may carry an index.
    const int chosen = ChosenDeviceIndex();
    chosenName = chosen >= 0 ? devices[chosen].name : machine;
    if (chosen >= 0)
        dialectCode = DialectCodeForMachineType(devices[chosen].machineType, dialectCode);
    else
        SetDialectByDevice(machine);

    // Cleared first, so that a length from an earlier OK does not survive once the option is
    // switched off; -1 means that no segment length applies.
    segmentLength = -1.0;
    if (segmentOption != nullptr && segmentOption->IsSelected()) {
        const std::string typed = segmentEdit != nullptr ? UnicodeToUtf8(segmentEdit->GetText().GetData()) : "";
        // Text that IsNumber rejects counts as 0 and so falls below the minimum. The minimum is
        // tested on the figure as typed, before the unit conversion: 99 is refused, while 150
        // passes and with a unit scale of 0.1 is stored as 1500.
        const double value = typed.empty() || !IsNumber(typed) ? 0.0 : std::strtod(typed.c_str(), nullptr);
        if (typed.empty() || !IsNumber(typed) || value < kMinimumSegment) {
            Show(m_hWnd, SendText(L"MainWndDesignResetParm"), L"MainWndDesignPromptTips");
            return false;
        }
        // The plotter text takes millimetres, as the preview does.
        segmentLength = value / DesignLengthUnit().scale;
    }

    scaleX = 1.0;
    scaleY = 1.0;
    // One named device is corrected by the X and Y settings; the rest keep the 1.0 set above,
    // which also undoes the factors of an earlier choice. With x = 1016 and y = 1000 the factors
    // are 1.0 and about 0.984.
    if (chosenName == L"力宇") {
        int x = 0, y = 0;
        SendSettings().GetXYValue(x, y);
        if (x != kUnscaledSteps || y != kUnscaledSteps) {
            scaleX = x / static_cast<double>(kUnscaledSteps);
            scaleY = y / static_cast<double>(kUnscaledSteps);
        }
    }
    if (SendSettings().GetOffsetEnd() >= 0)
        endOffset = std::min(SendSettings().GetOffsetEnd() * 0.1, kOffsetLimit);
    if (SendSettings().GetOffsetStart() >= 0)
        startOffset = std::min(SendSettings().GetOffsetStart() * 0.1, kOffsetLimit);

    // Starts as a serial port without a device, the pair refused at the end of this method. An
    // entry without portFlag brings its own port index, and a serial entry brings its name and
    // device path too. Text that matches no entry, or a flagged entry with another port index,
    // stays refused.
    portIndex = kSerialPortIndex;
    deviceId.clear();
    devicePath.clear();
    if (chosen >= 0) {
        const CuttingDevice& device = devices[chosen];
        if (!device.portFlag) {
            portIndex = device.portIndex;
        } else if (device.portIndex == kUsbSerialAdapterPortIndex || device.portIndex == kSerialPortIndex) {
            deviceId = device.name;
            devicePath = devicePaths[chosen];
            portIndex = device.portIndex;
        }
    }

    const bool adapterPort = portIndex == kUsbSerialAdapterPortIndex && !deviceId.empty();
    SendSettings().SetPrinter(UnicodeToAnsi(adapterPort ? deviceId : machine));
    if (stopCombo != nullptr)
        SendSettings().SetStopPos(UnicodeToAnsi(stopCombo->GetText().GetData()));
    if (segmentEdit != nullptr) {
        const std::string typed = UnicodeToUtf8(segmentEdit->GetText().GetData());
        if (!typed.empty() && IsNumber(typed))
            SendSettings().SetSegmentValue(static_cast<float>(std::abs(std::strtod(typed.c_str(), nullptr))));
    }
    // This comes after the settings are saved, so the choice is remembered even when it is refused
    // here. Entries on other port kinds need no deviceId and pass.
    if ((portIndex == kUsbSerialAdapterPortIndex || portIndex == kSerialPortIndex) && deviceId.empty()) {
        Show(m_hWnd, SendText(L"MainWndDesignNoMechine"), L"MainWndDesignPromptTips");
        return false;
    }
    return true;
}

// Used when the combo text is not the selected entry's shown text. The first device with a
// matching name wins, or with a matching port text if it has portFlag; without a match, machine
// type 0 goes into the dialect lookup.
void DesignCutting::SetDialectByDevice(const std::wstring& name) {
    if (name.empty())
        return;
    int machineType = 0;
    for (const CuttingDevice& device : devices) {
        if ((device.portFlag && device.portText == name) || device.name == name) {
            machineType = device.machineType;
            break;
        }
    }
    dialectCode = DialectCodeForMachineType(machineType, dialectCode);
}

// ---- the tasks' side ----

void DesignCutting::SetOperationMsg(const std::wstring& text) {
    operationMessage = text;
}

HWND DesignCutting::GetTaskMessageWindow() const {
    return m_hWnd;
}

void DesignCutting::SetTaskText(const std::wstring& text) {
    SetOperationMsg(text);
}

std::string& DesignCutting::PlotText() {
    return plotText;
}

CutingLog& DesignCutting::CuttingRecord() {
    return cutRecord;
}

const CProjectData& DesignCutting::DrawingRecord() const {
    return drawingRecord;
}

CuttingParameters DesignCutting::GetCuttingParameters() const {
    return CuttingParameters{segmentLength, endOffset, startOffset, dialectCode, scaleX, scaleY};
}

CGLDrawView& DesignCutting::GetCuttingView() {
    // The tasks need no null test here, since StartTask queues nothing without a preview.
    return *views.preview;
}

std::wstring DesignCutting::GetMachineText() {
    return machineCombo != nullptr ? std::wstring(machineCombo->GetText().GetData()) : std::wstring();
}

int DesignCutting::GetStopPosition() {
    return stopCombo != nullptr ? stopCombo->GetCurSel() : -1;
}

int DesignCutting::FillCutingLog(const CProjectData& drawing, const std::wstring& machine, CutingLog& record) {
    double measured = 0.0;
    std::string picture;
    if (views.preview != nullptr)
        thumbnail::RenderThumbnailInCutView(*views.preview, std::string(), measured, picture, false);
    // The name is written to the shared drawing name and not just to the record, so an unnamed
    // drawing keeps this title afterwards.
    if (CurrentDrawingName().empty())
        CurrentDrawingName() = SendText(L"MainWndDesignCustomPrinting");
    std::string cutText;
    if (views.preview != nullptr)
        views.preview->SaveProject2String(cutText, false, false);
    record.thumbnail = picture;
    record.cutArea = measured;
    record.drawingText = cutText;
    record.fileName = CurrentDrawingName();
    record.cutMac = machine;
    // The log opens the cut as this drawing again: its link id and kind go with the record
    // (an unsaved drawing has neither).
    record.cutUrlId = Utf8ToUnicode(drawing.urlid);
    record.cutDrawType = drawing.isCert;
    return 1;
}

// Both reloads drop their error text: the cut is already recorded by then, so a failure here does
// not stop the sending.
void DesignCutting::ReloadUserRecords() {
    AppGlobalData& global = GetAppGlobalData();
    CutingLogCaChe& logs = global.cutingLogCache;
    logs.SetUserName(global.loginUserId);
    std::wstring ignored;
    logs.LoadFirstPage(ignored, L"", 0);
    // A failed request keeps the record as it was.
    RequestUserGetInfo(UnicodeToUtf8(global.loginUserId), global.loginUser, ignored);
}

// Runs inside the waiting window's message loop and moves the cut on: CutPrepared records it and
// starts the sending, JobDone closes the dialog, and JobFailed leaves it open for another try. The
// record is made before the sending, so it remains if the sending fails.
void DesignCutting::OnTaskMessage(WPARAM result) {
    switch (static_cast<TaskResult>(result)) {
    case TaskResult::CutPrepared: {
        std::wstring errorText;
        if (!RequestCutAdd(cutRecord, errorText)) {
            // The waiting window goes before the text shows; nothing is sent.
            waitingWindow.Close();
            taskRunning = false;
            Show(m_hWnd, errorText.empty() ? SendText(L"MainWndDesignCuttingSaveFailed") : errorText,
                 L"MainWndDesignErrorTips");
            Close(1);
            return;
        }
        ReloadUserRecords();
        // The first waiting window has to go before StartTask opens the next one in the same slot.
        // taskRunning stays true in between, so OK remains blocked.
        waitingWindow.Close();
        StartTask(TaskCuttingSend, SendText(L"MainWndDesignSendingDrawing"));
        return;
    }
    case TaskResult::JobDone:
        waitingWindow.Close();
        taskRunning = false;
        operationMessage = SendText(L"MainWndDesignCuttingSendSucc");
        Show(m_hWnd, operationMessage, L"MainWndDesignPromptTips");
        Close(1);
        return;
    case TaskResult::JobFailed:
        waitingWindow.Close();
        taskRunning = false;
        if (operationMessage.empty())
            operationMessage = SendText(L"MainWndDesignCuttingSaveFailed");
        Show(m_hWnd, operationMessage, L"MainWndDesignErrorTips");
        return;
    default:
        return;
    }
}

// ---- sending (pool thread) ----

bool DesignCutting::Refuse(const std::wstring& text) {
    SetOperationMsg(text);
    PostTaskMessage(m_hWnd, TaskResult::JobFailed, TaskPage::Cutting);
    return false;
}

bool DesignCutting::Succeed() {
    PostTaskMessage(m_hWnd, TaskResult::JobDone, TaskPage::Cutting);
    return true;
}

// Works from the fields CheckCuttingParams left and ends each path in Succeed or Refuse, because
// the posted result is what makes OnTaskMessage close the waiting window.
bool DesignCutting::SendPlotToDevice() {
    PlotDestination destination;
    destination.portIndex = portIndex;
    destination.name = chosenName;
    destination.portName = deviceId;
    destination.devicePath = devicePath;
    destination.printCut = SendSettings().GetPrintCut();
    const int selected = machineCombo != nullptr ? machineCombo->GetCurSel() : -1;
    // The pointer refers into devices, so the table must not change until SendPlotText returns. It
    // is set for whichever entry is selected, Mimaki or not.
    if (selected >= 0 && selected < static_cast<int>(devices.size()))
        destination.mimakiDevice = &devices[selected];
    PlotLinks links{usbLink, serialLink, mimaki, seams.serialBound};
    std::wstring vendorAnswer;
    switch (SendPlotText(plotText, destination, links, vendorAnswer)) {
    case PlotSendOutcome::Sent:
        return Succeed();
    case PlotSendOutcome::SerialNotOpened:
        return Refuse(SendText(L"MainWndDesignCannotOpen") + deviceId + SendText(L"MainWndDesignMyCom"));
    case PlotSendOutcome::SerialNotSent:
        return Refuse(SendText(L"MainWndDesignMechineComConnectFail"));
    case PlotSendOutcome::UsbNotOpened:
        return Refuse(SendText(L"MainWndDesignMechineUsbConnectFail"));
    case PlotSendOutcome::DeviceNotSent:
        return Refuse(SendText(L"MainWndDesignMechineConnectFail"));
    case PlotSendOutcome::MimakiNotChosen:
        return Refuse(L"Mimaki Drive is Error!");
    case PlotSendOutcome::MimakiRefused:
        return Refuse(vendorAnswer);
    }
    return Refuse(SendText(L"MainWndDesignMechineConnectFail"));
}
