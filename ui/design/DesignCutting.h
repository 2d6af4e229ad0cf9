// The cutting dialog: the device to cut on, the cutting settings and a preview of the pieces on
// the film; OK checks them, has a pool task write the plotter text and fill the cut's record,
// records the cut with the web service and has a second task send the text to the device.
//
// Threads: everything runs on the UI thread except the two tasks, which read the cut
// parameters, the device table and the chosen device while the modal waiting window keeps
// the user from changing them, and write the plot text, the cut record and the operation
// message before they post their message 2022 (the post orders those writes before the
// handler's reads). The dialog closes only when no task of it runs.
#pragma once

#include "cutting/transport/CSerialChannel.h"
#include "cutting/transport/CUsbIF.h"
#include "cutting/transport/CuttingDevice.h"
#include "cutting/transport/MimakiLibrary.h"
#include "files/records/CProjectData.h"
#include "foundation/controls/WndDPIBase.h"
#include "foundation/threads/CThreadPool.h"
#include "service/CutingLog.h"
#include "service/tasks/CuttingDialog.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/WaitingSplash.h"
#include "ui/design/CuttingDialogViews.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CComboUI;
class CControlUI;
class CEditUI;
class COptionUI;

// Tests only: what the dialogs built from now on use instead of the system's parts. Set before
// a dialog is built.
struct CuttingDialogSeams {
    const char* mimakiLibrary = "mkp.dll";
    // How long a serial send waits for clear-to-send, and how long a write may go without
    // progress, before it fails.
    std::chrono::milliseconds serialBound{60000};
    // How long one USB transfer may take.
    std::chrono::milliseconds usbTransferBound{5000};
};
CuttingDialogSeams& CuttingDialogTestSeams();

class DesignCutting : public WndDPIBase, public CuttingDialog {
public:
    DesignCutting(const CProjectData& drawing, CThreadPool* pool);
    DesignCutting(const CProjectData& drawing, CThreadPool* pool, const CuttingDialogViews& views);
    ~DesignCutting() override;
    DesignCutting(const DesignCutting&) = delete;
    DesignCutting& operator=(const DesignCutting&) = delete;

    LPCTSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void Notify(TNotifyUI& msg) override;

    // Replaces the operation message (the tasks call it before they post).
    void SetOperationMsg(const std::wstring& text);
    // Sends the plot text to the chosen device; posts (200, 16) and returns true when sent,
    // otherwise sets the operation message and posts (300, 16). Pool thread.
    bool SendPlotToDevice() override;

    // What the tasks read and fill (CuttingDialog).
    HWND GetTaskMessageWindow() const override;
    void SetTaskText(const std::wstring& text) override;
    std::string& PlotText() override;
    CutingLog& CuttingRecord() override;
    const CProjectData& DrawingRecord() const override;
    CuttingParameters GetCuttingParameters() const override;
    CGLDrawView& GetCuttingView() override;
    std::wstring GetMachineText() override;
    int GetStopPosition() override;
    int FillCutingLog(const CProjectData& drawing, const std::wstring& machine, CutingLog& record) override;

    // Reading, for the tests.
    const std::vector<CuttingDevice>& GetDeviceTable() const { return devices; }
    int GetDialectCode() const { return dialectCode; }
    double GetArea() const { return area; }
    const std::wstring& GetOperationMsg() const { return operationMessage; }

protected:
    void OnClick(TNotifyUI& msg) override;

private:
    // The machine combo's entries: the device and the text it is offered under.
    bool CheckCuttingParams();
    void SetDialectByDevice(const std::wstring& name);
    void OnSegmentKillFocus(TNotifyUI& msg);
    void OnStartIdKillFocus(TNotifyUI& msg);
    void OnEndIdKillFocus(TNotifyUI& msg);
    void OnSelectChanged(TNotifyUI& msg);
    void OnTaskMessage(WPARAM result);
    // After a recorded cut: the user's cutting-log list and account record from the service.
    void ReloadUserRecords();
    void StartTask(TaskFunction task, const std::wstring& waitingText);
    void ShowAreaLabel();
    // The chosen entry: the machine combo's selection when its text is that entry's shown
    // text; -1 otherwise.
    int ChosenDeviceIndex();
    // The segment edit's number, when the option is selected and the edit holds one.
    bool SelectedSegmentNumber(double& value) const;
    bool Refuse(const std::wstring& text);
    bool Succeed();
    LRESULT HandleDialogMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);

    CControlUI* promptLabel = nullptr;
    CComboUI* machineCombo = nullptr;
    CComboUI* stopCombo = nullptr;
    CControlUI* previewArea = nullptr;
    CUsbIF usbLink;
    COptionUI* segmentOption = nullptr;
    CControlUI* segmentRow = nullptr;
    CEditUI* segmentEdit = nullptr;
    CEditUI* firstSegmentEdit = nullptr;
    CEditUI* lastSegmentEdit = nullptr;
    COptionUI* compensationOption = nullptr;
    CControlUI* compensationRow = nullptr;
    CEditUI* compensationEdit = nullptr;
    MimakiLibrary mimaki;
    CSerialChannel serialLink;
    std::int32_t dialectCode = 2;
    std::wstring operationMessage;
    WaitingSplashSlot waitingWindow;
    CThreadPool* threadPool = nullptr;
    std::vector<CuttingDevice> devices;
    std::string plotText;
    double area = 0.0;
    HWND previewHost = nullptr;
    std::string drawingText;
    double endOffset = -1.0;
    double startOffset = -1.0;
    std::int32_t portIndex = kSerialPortIndex;
    std::wstring deviceId;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double segmentLength = -1.0;
    std::int32_t firstSegment = -1;
    std::int32_t lastSegment = -1;
    CutingLog cutRecord;
    CProjectData drawingRecord;

    CuttingDialogViews views;
    // The text each device is offered under in the machine combo, in table order: its name
    // (a port-index -1 entry's port text), with the table index of an earlier entry of the
    // same name appended.
    std::vector<std::wstring> shownNames;
    // The device files of the table's serial entries, in table order (empty for others).
    std::vector<std::wstring> devicePaths;
    // Per table entry: the serial port of the system console, never preselected.
    std::vector<bool> systemConsoles;
    // The device file the chosen serial entry is opened by.
    std::wstring devicePath;
    // The chosen entry's own name, checked and sent by.
    std::wstring chosenName;
    // A task is queued or running: a size message only moves the preview host.
    bool taskRunning = false;
    CuttingDialogSeams seams;
    // Messages being handled: a window destroyed inside a nested loop (a waiting window's)
    // deletes the dialog only when the outermost handler has returned.
    int messageDepth = 0;
    bool finalMessageCame = false;
};
