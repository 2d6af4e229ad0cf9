/*
 * Uploads the open drawing under a typed name, or hands over to the overwrite dialog. InitWindow
 * finds the controls and keeps pointers to two of them; Notify then copies the edit's text into
 * m_dstrFileName on focus changes and turns button clicks into Save or OpenOverwrite. Both paths
 * read the car-type option at the click and reach Close(1) only after a stored drawing; any
 * failure is told in a message box and leaves the dialog open for another try.
 */
#include "ui/design/DesignSaveCustomerFile.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "service/cache/AppGlobalData.h"
#include "ui/design/CurrentDrawingName.h"
#include "ui/design/ShowSaveConverDialog.h"
#include "ui/design/UploadOpenDrawing.h"

namespace {

constexpr DWORD kCustomerPromptColour = 0xFFAAAAAA;

// A control the skin does not have is skipped, so a changed skin loses a text instead of stopping
// the dialog.
void SetCustomerTextOf(CPaintManagerUI& pm, const wchar_t* control, const wchar_t* key) {
    if (CControlUI* found = pm.FindControl(control))
        found->SetText(GetLanguageText(key).c_str());
}

}  // namespace

// The project is copied into the dialog, while the pool is only borrowed: it must stay alive as
// long as the dialog, which passes it on to the overwrite dialog.
DesignSaveCustomerFile::DesignSaveCustomerFile(const CProjectData& project, CThreadPool* pool)
    : m_pThreadPool(pool), m_projectData(project) {}

DesignSaveCustomerFile::~DesignSaveCustomerFile() = default;

LPCTSTR DesignSaveCustomerFile::GetWindowClassName() const {
    return L"DesignSaveCustomerFileWnd";
}

CDuiString DesignSaveCustomerFile::GetSkinFolder() {
    return L"";
}

CDuiString DesignSaveCustomerFile::GetSkinFile() {
    return L"DesignSaveCustomerFile.xml";
}

void DesignSaveCustomerFile::InitWindow() {
    if (CControlUI* close = m_pm.FindControl(L"DesignSaveFileCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    SetCustomerTextOf(m_pm, L"DesignSaveFileTitle", L"MainWndSaveCustomerFileSaveFile");
    SetCustomerTextOf(m_pm, L"DesignSaveFileNameLabel", L"MainWndSaveCustomerFileFileName");
    // The cast gives null both for a missing control and for one of another type, so each later
    // use of the pointer checks it first.
    m_pFileNameEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignSaveFileNameEdits"));
    if (m_pFileNameEdit != nullptr)
        m_pFileNameEdit->SetTipValue(GetLanguageText(L"MainWndSaveCustomerFileInputFileName").c_str());
    m_dstrFileName.clear();
    SetCustomerTextOf(m_pm, L"DesignSaveFile_SaveBtn", L"MainWndSaveCustomerFileSave");
    SetCustomerTextOf(m_pm, L"DesignSaveFile_CoverBtn", L"MainWndSaveCustomerFileOverwrite");
    m_pCarTypeOpt = dynamic_cast<COptionUI*>(m_pm.FindControl(L"DesignSaveFileCarTypeOpt"));
    if (m_pCarTypeOpt != nullptr) {
        m_pCarTypeOpt->Selected(GetDesignView().HasSaveCarTypeCurve(), false);
        m_pCarTypeOpt->SetText(GetLanguageText(L"MainWndSaveCustomerFileTypeDraw").c_str());
    }
}

void DesignSaveCustomerFile::Tell(const std::wstring& text) const {
    ::MessageBoxW(m_hWnd, text.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
}

// Without the option control the answer is false, and the drawing is stored without the car-type
// groups.
bool DesignSaveCustomerFile::SaveCarTypes() const {
    return m_pCarTypeOpt != nullptr && m_pCarTypeOpt->IsSelected();
}

void DesignSaveCustomerFile::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    // Notices from the edit end in this branch whether handled or not, so they do not reach the
    // click handling below.
    if (m_pFileNameEdit != nullptr && msg.pSender == m_pFileNameEdit) {
        if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
            m_pFileNameEdit->SetText(m_dstrFileName.c_str());
        } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
            // Save reads this member and not the control, so a newly typed name counts only once
            // the edit has lost the focus.
            m_dstrFileName = m_pFileNameEdit->GetText().GetData();
            if (m_dstrFileName.empty()) {
                // An edit left empty replaces its first tip with the request to enter a name;
                // nothing here puts the first tip back.
                m_pFileNameEdit->SetTipValueColor(kCustomerPromptColour);
                m_pFileNameEdit->SetTipValue(GetLanguageText(L"MainWndDesignEnterSaveFileName").c_str());
            }
        }
        return;
    }
    if (msg.sType != DUI_MSGTYPE_CLICK)
        return;
    const CDuiString sender = msg.pSender->GetName();
    if (sender == L"DesignSaveFileCloseBtn")
        Close(16);
    else if (sender == L"DesignSaveFile_SaveBtn")
        Save();
    else if (sender == L"DesignSaveFile_CoverBtn")
        OpenOverwrite();
}

void DesignSaveCustomerFile::Save() {
    if (m_dstrFileName.empty()) {
        Tell(GetLanguageText(L"MainWndDesignEnterSaveFileName"));
        return;
    }
    // The copy keeps the uploaded name and the one set as current the same, even if a focus notice
    // handled while a message box is up rewrites m_dstrFileName.
    const std::wstring fileName = m_dstrFileName;
    std::wstring message;
    // Only Saved gets past this switch. The other two outcomes leave the dialog, the typed name
    // and the current drawing's name as they were; message is shown for Refused alone.
    switch (UploadOpenDrawing(m_projectData, fileName, L"", SaveCarTypes(), message)) {
    case DrawingUpload::EmptyDrawing:
        Tell(GetLanguageText(L"MainWndDesignNoDataCannotSave"));
        return;
    case DrawingUpload::Refused:
        Tell(message);
        return;
    case DrawingUpload::Saved:
        break;
    }
    // The drawing is stored: a list that cannot be reloaded is told, and the dialog still ends
    // as saved, or the caller would report it unsaved and a retry would store a second copy.
    std::wstring reloadError;
    if (!ReloadSavedDrawingLists(reloadError))
        Tell(reloadError);
    CurrentDrawingName() = fileName;
    Close(1);
}

void DesignSaveCustomerFile::OpenOverwrite() {
    AppGlobalData& global = GetAppGlobalData();
    // The signed-in user's id goes into the cache before the load, so the page is asked for under
    // the present login.
    global.saveConverCache.SetUserName(global.loginUserId);
    std::wstring errorText;
    if (!global.saveConverCache.LoadFirstPage(errorText, L"", 0)) {
        Tell(errorText);
        return;
    }
    // Any result but 1 returns to this dialog, with the typed name and the option kept.
    if (ShowSaveConverDialog(m_hWnd, m_projectData, m_pThreadPool, SaveCarTypes()) == 1)
        Close(1);
}

// The deletion has to stay last, after the base class has finished with the object; no member may
// be touched behind it. The dialog must therefore be created with new.
void DesignSaveCustomerFile::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}
