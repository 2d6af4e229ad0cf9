/*
 * Takes a file path from an edit or a file dialog and acts on it at OK, choosing the action by the
 * file's extension. Both ways of entry end in m_dstrFilePath, which ImportChosenFile reads; the
 * edit merely displays it and may show an instruction instead. A drawing is imported while the
 * dialog is still open, whereas a picture is only noted in two globals for the platform to act on.
 */
#include "ui/design/DesignImportFileUserWnd.h"

#include "app/FileDialogs.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/text/TextConvert.h"
#include "foundation/text/TextHelpers.h"
#include "platform/ui/UIEdit.h"
#include "platform/win32/MessageBox.h"
#include "ui/design/DrawingImportSplash.h"
#include "ui/design/ImportDrawingFileByType.h"
#include "ui/design/ImportPictureRequest.h"

namespace {

void SetControlText(CPaintManagerUI& pm, const wchar_t* name, const wchar_t* key) {
    if (CControlUI* control = pm.FindControl(name))
        control->SetText(GetLanguageText(key).c_str());
}

}  // namespace

DesignImportFileUserWnd::DesignImportFileUserWnd() {
    // A path left by an earlier dialog must not be taken for the result of this one.
    ImportPicturePath.clear();
}

// Imports directly, without the splash and the failure message that ImportChosenFile adds.
bool DesignImportFileUserWnd::ImportFileByType(const std::wstring& path, bool clear, int kind, std::string* failure) {
    return ImportDrawingFileByType(path, clear, kind, failure);
}

LPCTSTR DesignImportFileUserWnd::GetWindowClassName() const {
    return L"DesignImportFileUserWnd";
}

CDuiString DesignImportFileUserWnd::GetSkinFolder() {
    return CDuiString();
}

CDuiString DesignImportFileUserWnd::GetSkinFile() {
    return L"DesignImportUserFileWnd.xml";
}

void DesignImportFileUserWnd::InitWindow() {
    if (CControlUI* close = m_pm.FindControl(L"ImportDataUserFileCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    m_pPathEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"ImportDataUserFileComputerEdits"));
    if (m_pPathEdit != nullptr && !m_dstrFilePath.empty())
        m_pPathEdit->SetText(m_dstrFilePath.c_str());
    SetControlText(m_pm, L"ImportDataUserFile_OpenBtn", L"MainWndUserFileOpen");
    SetControlText(m_pm, L"ImportDataUserFile_OkBtn", L"MainWndDesignOk");
    SetControlText(m_pm, L"ImportDataUserFile_CancelBtn", L"MainWndDesignCancel");
    // The instruction stands in the edit as its text until the edit gets the focus.
    if (m_pPathEdit != nullptr)
        m_pPathEdit->SetText(GetLanguageText(L"MainWndUserFileSelectFilePath").c_str());
    SetControlText(m_pm, L"ImportDataUserFileComputerLabel", L"MainWndUserFilePath");
    SetControlText(m_pm, L"ImportDataUserFileTitle", L"MainWndUserFileImportData");
}

void DesignImportFileUserWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnClick(msg);
    } else if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
        // Replaces the instruction by the real path, empty at first. Without this, losing the
        // focus would read the instruction back as a path.
        if (msg.pSender != nullptr && msg.pSender == m_pPathEdit)
            m_pPathEdit->SetText(m_dstrFilePath.c_str());
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
        if (msg.pSender != nullptr && msg.pSender == m_pPathEdit) {
            // Typed text becomes the path only here, when the edit loses the focus; OK does not
            // read the edit.
            m_dstrFilePath = m_pPathEdit->GetText().str();
            if (m_dstrFilePath.empty())
                m_pPathEdit->SetTipValue(GetLanguageText(L"MainWndUserFileSelectFilePath").c_str());
        }
    }
}

// The object owns itself and ends with its window, so it must come from new and not be used
// afterwards.
void DesignImportFileUserWnd::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}

void DesignImportFileUserWnd::OnClick(const TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    const std::wstring name = msg.pSender->GetName().str();
    if (name == L"ImportDataUserFileCloseBtn")
        Close(16);
    else if (name == L"ImportDataUserFile_CancelBtn")
        Close(0);
    else if (name == L"ImportDataUserFile_OpenBtn")
        ChooseFile();
    else if (name == L"ImportDataUserFile_OkBtn")
        ImportChosenFile();
}

// An empty result from the file dialog keeps the path chosen or typed before.
void DesignImportFileUserWnd::ChooseFile() {
    std::wstring path;
    OpenDrawingFileDialog(m_hWnd, path);
    if (path.empty())
        return;
    m_dstrFilePath = path;
    if (m_pPathEdit != nullptr)
        m_pPathEdit->SetText(m_dstrFilePath.c_str());
}

void DesignImportFileUserWnd::ImportChosenFile() {
    // Without a path OK does nothing and the dialog stays open; the same holds if the conversion
    // below yields an empty text.
    if (m_dstrFilePath.empty())
        return;
    const std::string filePath = UnicodeToAnsi(m_dstrFilePath);
    if (filePath.empty())
        return;
    // Lower case makes "Door.DXF" match "dxf" below.
    const std::string extension = ToLowerA(GetFileExtA(filePath));
    // -1 means there is no drawing to read. It stays so for pictures and for extensions not listed
    // here, and the import is then skipped.
    int kind = -1;
    if (extension == "png" || extension == "jpg") {
        // Only a request: the picture itself is not opened here.
        ImportPictureRequested = true;
        ImportPicturePath = filePath;
    } else if (extension == "dxf") {
        kind = kImportKindDxf;
    } else if (extension == "svg") {
        kind = kImportKindSvg;
    } else if (extension == "plt") {
        kind = kImportKindPlt;
    }
    // A drawing that is refused or yields nothing says so, followed by the reader's reason;
    // the view is left as it was. The splash says what a long import is doing.
    std::string why;
    // The import gets the wide path; the narrow copy serves the extension test and the picture
    // path. The kind test comes first, so the import does not run at all for -1.
    if (kind >= 0 && !ImportDrawingWithSplash(m_hWnd, m_dstrFilePath, false, kind, &why)) {
        std::wstring text = GetLanguageText(L"MainWndDesignLoadFileFail");
        if (!why.empty())
            text += L" " + StringToWString(why);
        MessageBoxW(m_hWnd, text.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
    }
    // Also reached after a failed import: 1 says that OK was pressed with a path, not that
    // something was imported.
    Close(1);
}
