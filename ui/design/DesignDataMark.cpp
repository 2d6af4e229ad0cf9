/*
 * Lets the user edit the remark of one drawing and writes it to the web service. InitWindow fills
 * the controls from the dialog's own copy of the record, and Notify carries the text between the
 * edit and editText as the focus changes. OK hands editText to SaveRemark, which refreshes the
 * source list and closes the window once the request has succeeded. The requests run on the
 * calling thread, so the window does not respond until they return.
 */
#include "ui/design/DesignDataMark.h"

#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "platform/win32/MessageBox.h"
#include "service/LibraryMaintenanceRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/cache/DownloadCarDataList.h"
#include "service/tasks/DrawingTabGroup.h"
#include "ui/design/PlatformTabGroup.h"

#include <vector>

namespace {

constexpr DWORD kMarkPromptColour = 0xFFAAAAAA;

}  // namespace

DesignDataMark::DesignDataMark(int kind, const CProjectData& project) : kind(kind), project(project) {}

DesignDataMark::~DesignDataMark() = default;

LPCTSTR DesignDataMark::GetWindowClassName() const {
    return L"DesignDataMarkWnd";
}

void DesignDataMark::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    // The dialog owns itself, so it has to be created with new, and nothing may touch it after
    // this line.
    delete this;
}

CDuiString DesignDataMark::GetSkinFile() {
    return L"DesignDataMark.xml";
}

// System commands get the default processing, and a DPI change while open is not applied.
LRESULT DesignDataMark::OnSysCommand(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT DesignDataMark::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

void DesignDataMark::InitWindow() {
    if (CControlUI* close = m_pm.FindControl(L"DesignDataMarkCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    // A control that is absent or of another type gives null, which is why the uses below test the
    // pointers first.
    remarkEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignDataMark3Edits"));
    numberLabel = dynamic_cast<CLabelUI*>(m_pm.FindControl(L"DesignDataMarkUrlId"));
    nameLabel = dynamic_cast<CLabelUI*>(m_pm.FindControl(L"DesignDataMarkName"));
    // Seeded from the record, because SaveRemark sends editText: if the edit is never focused, OK
    // sends the old remark back instead of an empty one.
    editText = project.remark;
    if (remarkEdit != nullptr)
        remarkEdit->SetText(editText.c_str());
    if (numberLabel != nullptr)
        numberLabel->SetText(Utf8ToUnicode(project.urlid).c_str());
    if (nameLabel != nullptr)
        nameLabel->SetText(project.fileName.c_str());
}

void DesignDataMark::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    if (remarkEdit != nullptr && msg.pSender == remarkEdit) {
        if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
            remarkEdit->SetText(editText.c_str());
        } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
            // Typed text reaches editText here, when the edit loses the focus, and not at each
            // keystroke. The prompt below is set as the tip value, so editText stays empty and the
            // prompt is not sent as a remark.
            editText = remarkEdit->GetText().GetData();
            if (editText.empty()) {
                remarkEdit->SetTipValueColor(kMarkPromptColour);
                remarkEdit->SetTipValue(GetLanguageText(L"MainWndDesignEnterSignMess").c_str());
            }
        }
        return;
    }
    if (msg.sType != DUI_MSGTYPE_CLICK)
        return;
    const CDuiString sender = msg.pSender->GetName();
    if (sender == L"DesignDataMarkCloseBtn")
        Close(16);
    else if (sender == L"DesignDataMark_CancelBtn")
        Close(0);
    else if (sender == L"DesignDataMark_OkBtn")
        SaveRemark();
}

void DesignDataMark::SaveRemark() {
    project.remark = editText;
    std::wstring errorText;
    // An emptied remark is sent as it is, so that the service clears it.
    if (!RequestDrawModify({{project.urlid, project}}, errorText, true)) {
        ::MessageBoxW(m_hWnd, errorText.c_str(), GetLanguageText(L"MainWndDesignWaringTips").c_str(), MB_OK);
        return;
    }
    RefreshSourceList();
    Close(1);
}

// A failed refresh is not told: the remark is saved.
void DesignDataMark::RefreshSourceList() const {
    AppGlobalData& global = GetAppGlobalData();
    std::wstring ignored;
    switch (kind) {
    case static_cast<int>(DrawingTabKind::Design):
        global.drawingCache.Refresh(ignored);
        break;
    case static_cast<int>(DrawingTabKind::Review):
        global.reviewCache.Refresh(ignored);
        break;
    case static_cast<int>(DrawingTabKind::Share):
        global.shareCache.Refresh(ignored);
        break;
    case static_cast<int>(DrawingTabKind::Test):
        global.testCache.Refresh(ignored);
        break;
    case kCloudTabKind: {
        std::vector<CProjectData> items;
        // The catalogue is replaced only after a successful download, so a failure leaves the old
        // one in place.
        if (DownloadCarDataList(items))
            global.carDataTree.SetData(items);
        break;
    }
    default:
        break;
    }
}
