/*
 * Runs the cutting dialog, in which the user picks a device, a stop position and optionally a
 * range of segments while a preview shows the drawing. The constructor saves the design view's
 * drawing as text; OnCreate measures its area from that text, and OnSize rebuilds the preview from
 * it. InitWindow binds the controls and fills them from the settings and the devices found. The
 * focus and selection handlers then pass segment length and range on to the preview. Messages
 * enter through HandleMessage, whose depth count decides when the object may delete itself.
 */
#include "ui/design/DesignCutting.h"

#include "app/ListRowHelpers.h"
#include "cutting/transport/DiscoverCuttingDevices.h"
#include "cutting/transport/IsWindows7.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/NumberChecks.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/WinUser.h"
#include "platform/win32/MessageBox.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/TaskMessage.h"
#include "service/tasks/WindowStep.h"
#include "ui/design/DesignLengthUnit.h"
#include "view/CGLDrawView.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kCuttingComboItemHeight = 23;
// The name of the Mimaki library's entries ("Mimaki", then "Mimaki0" ... as shown).
constexpr const char* kMimakiDeviceName = "Mimaki";
constexpr WPARAM kSpaceKey = 0x20;

std::wstring Text(const wchar_t* key) {
    return GetLanguageText(key);
}

AppSettings& CuttingSettings() {
    return GetAppGlobalData().appSettings;
}

// A name the skin lacks is passed over, so a missing label does not stop the others from being
// set.
void SetControlText(CPaintManagerUI& pm, const wchar_t* name, const std::wstring& text) {
    if (CControlUI* control = pm.FindControl(name))
        control->SetText(text.c_str());
}

// A missing control counts as 0, so it adds nothing to the margins that OnSize sums up.
int FixedWidthOf(CPaintManagerUI& pm, const wchar_t* name) {
    CControlUI* control = pm.FindControl(name);
    return control ? control->GetFixedWidth() : 0;
}

int FixedHeightOf(CPaintManagerUI& pm, const wchar_t* name) {
    CControlUI* control = pm.FindControl(name);
    return control ? control->GetFixedHeight() : 0;
}

// A base-10 integer of the text; 0 for none, the nearest 32-bit value beyond the range.
std::int32_t ReadInt32(const std::wstring& text) {
    // wcstoll stops at the first character that is not part of the number and saturates at the
    // long long range, so very long input still reaches the clamps below. "12abc" gives 12, "abc"
    // gives 0 and "3000000000" gives 2147483647.
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Reads the field as a number and reports whether it held one. On failure value keeps what the
// caller put in, so the result has to be tested before value is used.
bool EditNumber(CEditUI* edit, double& value) {
    if (edit == nullptr)
        return false;
    const std::string text = UnicodeToUtf8(edit->GetText().GetData());
    if (text.empty() || !IsNumber(text))
        return false;
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

}  // namespace

CuttingDialogSeams& CuttingDialogTestSeams() {
    // Built on the first call and shared by every later one. The constructor takes the Mimaki
    // library and the USB transfer bound from it, so changes to those must be made before a dialog
    // is constructed.
    static CuttingDialogSeams seams;
    return seams;
}

// Uses the program's own views; the other constructor lets the caller supply them, and any of them
// may be null.
DesignCutting::DesignCutting(const CProjectData& drawing, CThreadPool* pool)
    : DesignCutting(drawing, pool, ProgramCuttingDialogViews()) {}

DesignCutting::DesignCutting(const CProjectData& drawing, CThreadPool* pool, const CuttingDialogViews& views)
    : mimaki(CuttingDialogTestSeams().mimakiLibrary), threadPool(pool), drawingRecord(drawing), views(views),
      seams(CuttingDialogTestSeams()) {
    usbLink.SetTransferBound(seams.usbTransferBound);
    // The whole dialog works from this text. It stays empty without a design view, and then the
    // constructor ends early, leaving the registered devices as they were.
    if (views.design != nullptr)
        views.design->SaveProject2String(drawingText, false, false);
    dialectCode = 2;
    // -1 in both ends means that no range of segments is chosen; unticking the segment option goes
    // back to it.
    firstSegment = -1;
    lastSegment = -1;
    if (drawingText.empty())
        return;
    // The area is measured on the preview once its host exists (OnCreate), so the design
    // view keeps its car-type groups and undo history.
    RegisteredDeviceTable().clear();
    // The table is shared beyond this dialog, which is why it is emptied before being filled from
    // the machine list. Otherwise each opening would add every machine once more.
    std::vector<CutMacParam> machines;
    GetAppGlobalData().cutMacParamList.GetList(machines);
    for (const CutMacParam& machine : machines) {
        CuttingDevice device;
        device.pid = machine.pid;
        device.vid = machine.vid;
        device.name = machine.paramname;
        // A machine without a model is taken as the standard type. Otherwise the model is read as
        // a number: "3" gives 3, and a model that does not begin with a number gives 0.
        device.machineType = machine.model.empty() ? kMachineTypeStandard : ReadInt32(machine.model);
        RegisteredDeviceTable().push_back(device);
    }
}

DesignCutting::~DesignCutting() {
    serialLink.Close();
}

LPCTSTR DesignCutting::GetWindowClassName() const {
    return L"DesignCuttingWnd";
}

CDuiString DesignCutting::GetSkinFile() {
    return L"DesignCutting.xml";
}

LRESULT DesignCutting::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    // The base runs first, since the preview host below is created with this window's handle.
    WndDPIBase::OnCreate(uMsg, wParam, lParam, bHandled);
    if (views.createPreviewHost != nullptr) {
        previewHost = views.createPreviewHost(nullptr, m_hWnd);
        if (previewHost != nullptr)
            ::ShowWindow(previewHost, SW_SHOW);
    }
    if (!drawingText.empty() && views.preview != nullptr) {
        BoxedCurveList curves;
        // Only the area is kept; the curves are dropped when the block ends. InitWindow writes the
        // same label from whatever area holds at that moment, so it is written again here with the
        // measured value.
        views.preview->GetDrawMessageByString(drawingText, area, curves, true);
        ShowAreaLabel();
    }
    return 0;
}

void DesignCutting::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    if (previewHost != nullptr) {
        DestroyWindow(previewHost);
        previewHost = nullptr;
    }
    // While a message is still being handled, code further up the stack goes on using this object,
    // so deletion is left to the outermost HandleMessage. With no message in progress the object
    // deletes itself here. Either way it must have been created with new.
    if (messageDepth > 0)
        finalMessageCame = true;
    else
        delete this;
}

void DesignCutting::InitWindow() {
    if (CControlUI* close = m_pm.FindControl(L"CuttingCloseBtn"))
        close->SetToolTip(Text(L"MainWndCloseTips").c_str());
    // A control that is missing, or for the casts one of another type, leaves a null pointer, so
    // each later use checks its own.
    promptLabel = m_pm.FindControl(L"CuttingPromptLab");
    machineCombo = dynamic_cast<CComboUI*>(m_pm.FindControl(L"CuttingMachineCombo"));
    stopCombo = dynamic_cast<CComboUI*>(m_pm.FindControl(L"CuttingMachineStopCombo"));
    previewArea = m_pm.FindControl(L"CuttingImage");
    segmentOption = dynamic_cast<COptionUI*>(m_pm.FindControl(L"SegmentValueOption"));
    segmentRow = m_pm.FindControl(L"SegmentValueHor");
    segmentEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"SegmentValueEdits"));
    firstSegmentEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"StartIdEdits"));
    lastSegmentEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"EndIdEdits"));
    compensationOption = dynamic_cast<COptionUI*>(m_pm.FindControl(L"CompensatesValueOption"));
    compensationRow = m_pm.FindControl(L"CompensatesValueHor");
    compensationEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"CompensatesValueEdits"));

    endOffset = -1.0;
    startOffset = -1.0;

    // The segment and compensation controls.
    if (segmentOption != nullptr) {
        segmentOption->SetText(Text(L"MainWndDesignCuttingSegment").c_str());
        segmentOption->Selected(false, false);
    }
    if (segmentRow != nullptr)
        segmentRow->SetVisible(false);
    if (segmentEdit != nullptr)
        segmentEdit->SetTipValue(Text(L"MainWndDesignCuttingInputWidthValue").c_str());
    if (firstSegmentEdit != nullptr)
        firstSegmentEdit->SetTipValue(Text(L"MainWndDesignCuttingInputStartId").c_str());
    if (lastSegmentEdit != nullptr)
        lastSegmentEdit->SetTipValue(Text(L"MainWndDesignCuttingInputEndId").c_str());
    if (compensationOption != nullptr) {
        // The compensation controls start hidden and unticked, though the field already holds 0.5.
        compensationOption->SetVisible(false);
        compensationOption->Selected(false, false);
    }
    if (compensationRow != nullptr)
        compensationRow->SetVisible(false);
    if (compensationEdit != nullptr) {
        compensationEdit->SetVisible(false);
        compensationEdit->SetText(L"0.5");
    }

    // The device table.
    CuttingDeviceList found = DiscoverCuttingDevices(usbLink, mimaki, CuttingSettings().GetPrintCut(), IsWindows7());
    // A Mimaki library that is not installed concerns only the user who cuts on a Mimaki: the one
    // whose last device was one (a Mimaki entry is offered only while its library is there).
    const std::string& printer = CuttingSettings().GetPrinter();
    // rfind with position 0 tests for a beginning: "Mimaki0" matches, while "My Mimaki" and an
    // empty name do not.
    if (!found.searchError.empty() && printer.rfind(kMimakiDeviceName, 0) == 0)
        MessageBoxW(nullptr, Text(L"MainWndDesignMimakiNotLoaded").c_str(), Text(L"MainWndDesignPromptTips").c_str(),
                    MB_OK);
    // The lists are moved out only after searchError has been read. The combo is filled from
    // shownNames in order and systemConsoles is read with the combo's index, so their order must
    // not be changed separately.
    devices = std::move(found.devices);
    devicePaths = std::move(found.devicePaths);
    shownNames = std::move(found.shownNames);
    systemConsoles = std::move(found.systemConsoles);

    // Machine combo.
    if (machineCombo != nullptr) {
        machineCombo->RemoveAll();
        // The combo gets a line even when no device was found, so a selected item does not prove
        // that there is a device.
        if (devices.empty()) {
            AddComboItem(machineCombo, Text(L"MainWndDesignCuttingNoPrint").c_str(), kCuttingComboItemHeight);
        } else {
            for (const std::wstring& shown : shownNames)
                AddComboItem(machineCombo, shown.c_str(), kCuttingComboItemHeight);
        }
        // The device chosen last; else the first item, passing over the system console's port
        // (nothing is chosen when that is the only one).
        int chosen = -1;
        if (!printer.empty()) {
            for (int i = 0; i < machineCombo->GetCount(); ++i) {
                // The setting holds the caption as ANSI bytes, so the shown text is converted
                // before comparing. The first match wins, and it wins even if it is a system
                // console's port, because only the fallback below looks at that flag.
                if (UnicodeToAnsi(machineCombo->GetItemAt(i)->GetText().GetData()) == printer) {
                    chosen = i;
                    break;
                }
            }
        }
        // The loop is skipped if the remembered device was found and stops at the first suitable
        // item. Flags true, false choose item 1; a single true leaves -1. An item beyond the flags
        // counts as suitable, so the "no device" line is chosen when there are no flags at all.
        for (int i = 0; chosen < 0 && i < machineCombo->GetCount(); ++i) {
            if (i >= static_cast<int>(systemConsoles.size()) || !systemConsoles[i])
                chosen = i;
        }
        machineCombo->SelectItem(chosen, false, false);
    }

    // Stop-position combo and the segment length.
    if (stopCombo != nullptr) {
        stopCombo->SetDropBoxSize(SIZE{250, 450});
        stopCombo->RemoveAll();
        for (const wchar_t* key : {L"MainWndDesignGoToCenter", L"MainWndDesignGoToEnd", L"MainWndDesignGoToOffset",
                                   L"MainWndDesignGoToOffset1"})
            AddComboItem(stopCombo, Text(key).c_str(), kCuttingComboItemHeight);
        // Index 2 is the first of the two offset entries. The setting is compared with the
        // translated captions, so a choice saved under another language usually matches nothing
        // and this default stands.
        int chosen = 2;
        const std::string& stop = CuttingSettings().GetStopPos();
        if (!stop.empty()) {
            for (int i = 0; i < stopCombo->GetCount(); ++i) {
                if (UnicodeToAnsi(stopCombo->GetItemAt(i)->GetText().GetData()) == stop) {
                    chosen = i;
                    break;
                }
            }
        }
        stopCombo->SelectItem(chosen, false, false);
    }
    if (segmentEdit != nullptr) {
        // A stored length of zero or less counts as not set and shows 500.00 instead.
        const float segment = CuttingSettings().GetSegmentValue();
        segmentEdit->SetText(Utf8ToUnicode(segment > 0 ? FormatTwoDecimals(segment) : "500.00").c_str());
    }

    // Prompt label: the size of the data to cut.
    const LengthUnitText unit = DesignLengthUnit();
    if (promptLabel != nullptr && views.design != nullptr) {
        float width = 0.0f, length = 0.0f;
        views.design->GetCuttingDataSize(width, length);
        double shownWidth = width * unit.scale;
        double shownLength = length * unit.scale;
        // Outside imperial units the scaled size is divided by 1000 for display: with a scale of
        // 1, a width of 1520 is shown as 1.52.
        if (!unit.imperial) {
            shownWidth /= 1000.0;
            shownLength /= 1000.0;
        }
        const std::wstring text = Text(L"MainWndDesignCuttingFilmWidth") +
                                  Utf8ToUnicode(FormatTwoDecimals(shownWidth)) + unit.text.GetData() +
                                  Text(L"MainWndDesignCuttingFilmLength") +
                                  Utf8ToUnicode(FormatTwoDecimals(shownLength)) + unit.text.GetData();
        promptLabel->SetText(text.c_str());
    }
    ShowAreaLabel();

    SetControlText(m_pm, L"CuttingTitle", Text(L"MainWndDesignCuttingPlot"));
    SetControlText(m_pm, L"CuttingTipsLabel", Text(L"MainWndDesignCuttingWillCutting"));
    SetControlText(m_pm, L"Cutting_NeedRedAreaLabel", Text(L"MainWndDesignCuttingUseArea"));
    SetControlText(m_pm, L"SegmentValueLabel",
                   Text(unit.imperial ? L"MainWndDesignCuttingSegWidthInch" : L"MainWndDesignCuttingSegWidth"));
    SetControlText(m_pm, L"CuttingMachineLabel", Text(L"MainWndDesignCuttingSelectPlotter"));
    SetControlText(m_pm, L"CuttingMachineStopLabel", Text(L"MainWndDesignCuttingEndPos"));
    SetControlText(m_pm, L"Cutting_OkBtn", Text(L"MainWndDesignOk"));
    SetControlText(m_pm, L"Cutting_CancelBtn", Text(L"MainWndDesignCancel"));
}

void DesignCutting::ShowAreaLabel() {
    // Starting values for the call below: factor 1 leaves the area unscaled and the unit is blank.
    double factor = 1.0;
    CDuiString unitText;
    GetAreaUnitText(factor, unitText);
    SetControlText(m_pm, L"Cutting_NeedRedArea", Utf8ToUnicode(FormatTwoDecimals(area * factor)) + unitText.GetData());
}

LRESULT DesignCutting::OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    WndDPIBase::OnSize(uMsg, wParam, lParam, bHandled);
    // A minimized window has no useful client size, and before OnCreate has made the host there is
    // nothing to place.
    if (IsIconic(m_hWnd) || previewHost == nullptr)
        return 0;
    const int x = FixedWidthOf(m_pm, L"CuttingControlHor1") + FixedWidthOf(m_pm, L"CuttingControlHor2");
    const int y = FixedHeightOf(m_pm, L"TitleHigh") + FixedHeightOf(m_pm, L"CuttingControlVer1") +
                  FixedHeightOf(m_pm, L"CuttingTipsLabel") + FixedHeightOf(m_pm, L"CuttingControlVer2");
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // The side margin x is left on both sides, while y is left above and three times y below. With
    // x 30, y 100 and a client area of 1000 by 800, the host becomes 940 wide and 400 high.
    MoveWindow(previewHost, x, y, width - 2 * x, static_cast<int>(height - 4.0 * y), TRUE);
    InvalidateRect(previewHost, nullptr, TRUE);
    // While a task works on the preview, its drawing stays as it is.
    if (taskRunning || views.preview == nullptr)
        return 0;
    CGLDrawView& preview = *views.preview;
    // The preview is rebuilt from the text on each resize, so it is emptied first; the drawing
    // would otherwise be added on top of the earlier one. The outline and the segment marks come
    // after the drawing they belong to.
    preview.ClearScreen();
    preview.UpdateViewRect(true);
    if (drawingText.empty())
        return 0;
    preview.AddProjectByString(drawingText, false, false, true);
    if (views.design != nullptr && views.design->HasOuterline())
        preview.BuildOuterline(true, CuttingSettings().GetFilmLineValue());
    double segment = 0.0;
    if (SelectedSegmentNumber(segment))
        preview.SetSegPtByDet(segment / DesignLengthUnit().scale);
    preview.RemoveOutCarFilmGroup(false);
    return 0;
}

bool DesignCutting::SelectedSegmentNumber(double& value) const {
    // The length counts only while the option is ticked; a number left in the field of an unticked
    // option is ignored.
    return segmentOption != nullptr && segmentOption->IsSelected() && EditNumber(segmentEdit, value);
}

LRESULT DesignCutting::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    ++messageDepth;
    const LRESULT result = HandleDialogMessage(uMsg, wParam, lParam);
    // The result is in a local by now because no member may be read after the delete. If the
    // window ends inside a nested message, the depth falls from 2 to 1 without deleting, and the
    // outer call deletes at 0 once its own work is finished.
    if (--messageDepth == 0 && finalMessageCame)
        delete this;
    return result;
}

LRESULT DesignCutting::HandleDialogMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT served = 0;
    // A window step is answered first and goes no further, neither to the key handling nor to the
    // base.
    if (ServeWindowStep(uMsg, wParam, lParam, served))
        return served;
    if (uMsg == WM_KEYDOWN) {
        // The preview gets every key first. The space key resets the view only if OnKeyDown
        // returned 0, and no key press is passed on to the base class.
        if (views.preview != nullptr && views.preview->OnKeyDown(static_cast<unsigned>(wParam), 0, 0) == 0 &&
            wParam == kSpaceKey)
            views.preview->UpdateViewRect(true);
        return 0;
    }
    // Other pages use the same message number, so lParam must name this one. The message still
    // goes on to the base afterwards.
    if (uMsg == kTaskMessage && lParam == static_cast<LPARAM>(TaskPage::Cutting)) {
        OnTaskMessage(wParam);
    }
    return WndDPIBase::HandleMessage(uMsg, wParam, lParam);
}

void DesignCutting::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnClick(msg);
    } else if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
        // All three handlers are called each time; each compares the sender with its own field and
        // leaves if it is another control.
        OnSegmentKillFocus(msg);
        OnStartIdKillFocus(msg);
        OnEndIdKillFocus(msg);
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        OnSelectChanged(msg);
    }
}

void DesignCutting::OnSegmentKillFocus(TNotifyUI& msg) {
    double value = 0.0;
    if (msg.pSender == nullptr || msg.pSender != segmentEdit || !SelectedSegmentNumber(value) ||
        views.preview == nullptr)
        return;
    // The typed length is in the shown unit, and dividing by the scale turns it back into the
    // drawing's unit: with a scale of 0.1, typing 50 gives 500.
    views.preview->SetSegPtByDet(value / DesignLengthUnit().scale);
}

void DesignCutting::OnStartIdKillFocus(TNotifyUI& msg) {
    double value = 0.0;
    if (msg.pSender == nullptr || msg.pSender != firstSegmentEdit || segmentOption == nullptr ||
        !segmentOption->IsSelected() || !EditNumber(firstSegmentEdit, value) || views.preview == nullptr)
        return;
    // EditNumber serves only as the check here; the index itself is read as a whole number, so
    // "2.7" would count as 2. Both ends are then passed on, because the preview takes the range as
    // a pair.
    firstSegment = ReadInt32(firstSegmentEdit->GetText().GetData());
    views.preview->SetStartEndSeg(firstSegment, lastSegment);
}

void DesignCutting::OnEndIdKillFocus(TNotifyUI& msg) {
    double value = 0.0;
    if (msg.pSender == nullptr || msg.pSender != lastSegmentEdit || segmentOption == nullptr ||
        !segmentOption->IsSelected() || !EditNumber(lastSegmentEdit, value) || views.preview == nullptr)
        return;
    // Counterpart of the start field: only the last index changes, and firstSegment is passed on
    // as it stands.
    lastSegment = ReadInt32(lastSegmentEdit->GetText().GetData());
    views.preview->SetStartEndSeg(firstSegment, lastSegment);
}

void DesignCutting::OnSelectChanged(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    if (msg.pSender == segmentOption) {
        if (!segmentOption->IsSelected()) {
            // Unticking undoes the choice completely: the range returns to -1, the row is hidden
            // and the preview gets a length of 0.
            firstSegment = -1;
            lastSegment = -1;
            if (segmentRow != nullptr)
                segmentRow->SetVisible(false);
            if (views.preview != nullptr)
                views.preview->SetSegPtByDet(0);
            return;
        }
        if (segmentRow != nullptr)
            segmentRow->SetVisible(true);
        double value = 0.0;
        // Without a readable length the row is shown but the range stays as it was.
        if (!EditNumber(segmentEdit, value) || views.preview == nullptr)
            return;
        // The returned count becomes the last index and the range starts at 0. If 3 comes back,
        // the range is 0 to 3 and the two fields show 0 and 3, so members, fields and preview
        // agree.
        const int dividers = views.preview->SetSegPtByDet(value / DesignLengthUnit().scale);
        lastSegment = dividers;
        firstSegment = 0;
        views.preview->SetStartEndSeg(0, dividers);
        if (firstSegmentEdit != nullptr)
            firstSegmentEdit->SetText(L"0");
        if (lastSegmentEdit != nullptr)
            lastSegmentEdit->SetText(std::to_wstring(dividers).c_str());
    } else if (msg.pSender == compensationOption && compensationRow != nullptr) {
        // The row is only shown or hidden here; the value in its field is kept.
        compensationRow->SetVisible(compensationOption->IsSelected());
    }
}
