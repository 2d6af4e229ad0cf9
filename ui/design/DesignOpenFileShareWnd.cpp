/*
 * Asks for a share number and its code, requests the shared drawing with them and leaves the
 * answer in one static record. The record outlives the dialog, which deletes itself, so it can
 * still be read through GetSharedUserDraw after a close with 1. The two string members hold what
 * was typed: they are taken from the edits on losing the focus, put back on gaining it, and are
 * all that the request reads.
 */
#include "ui/design/DesignOpenFileShareWnd.h"

#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIEdit.h"
#include "platform/win32/MessageBox.h"
#include "service/UserDrawRequests.h"
#include "ui/design/ResetUserDrawFields.h"

#include <string>

namespace {

constexpr DWORD kPlaceholderColor = 0xFFAAAAAA;

// Shown as they stand, by the language flag.
struct FixedText {
    const wchar_t* control;
    const wchar_t* english;
    const wchar_t* chinese;
};
constexpr FixedText kTitleAndLabels[] = {
    {L"OpenShareFileTitle", L"OpenShare", L"打开共享"},
    {L"OpenShareFileIdLabel", L"ShareId:", L"文件编号："},
    {L"OpenShareFilePwdLabel", L"SharePwd:", L"识别码："},
};
constexpr FixedText kButtons[] = {
    {L"OpenShareFile_OkBtn", L"OK", L"确定"},
    {L"OpenShareFile_CancelBtn", L"CANCEL", L"取消"},
};
// These prompts serve only until an edit is left empty; KeepEditText then replaces them with the
// language pack's.
constexpr FixedText kIdPlaceholder{L"OpenShareFileIdEdits", L"Please input shareid", L"请输入文件编号"};
constexpr FixedText kPwdPlaceholder{L"OpenShareFilePasswordEdits", L"Please input Password", L"请设置识别码"};

const wchar_t* InLanguage(const FixedText& text) {
    return IsEnglishLanguage() ? text.english : text.chinese;
}

// The range is half open: last points one past the final entry, as std::end gives it. Entries
// whose control is not in the skin are skipped.
void SetFixedTexts(CPaintManagerUI& pm, const FixedText* first, const FixedText* last) {
    for (const FixedText* text = first; text != last; ++text)
        if (CControlUI* control = pm.FindControl(text->control))
            control->SetText(InLanguage(*text));
}

void PrepareEdit(CEditUI* edit, const FixedText& placeholder, const CDuiString& value) {
    if (edit == nullptr)
        return;
    // The prompt is always set, but the text only when there is a value, so an empty member leaves
    // the edit as the skin made it.
    edit->SetTipValue(InLanguage(placeholder));
    if (!value.IsEmpty())
        edit->SetText(value);
}

// Takes the edit's text into the value; an emptied edit shows the pack's placeholder.
void KeepEditText(CEditUI* edit, CDuiString& value, const wchar_t* placeholderKey) {
    value = edit->GetText();
    if (value.IsEmpty()) {
        edit->SetTipValueColor(kPlaceholderColor);
        edit->SetTipValue(GetLanguageText(placeholderKey).c_str());
    }
}

}  // namespace

// Clears the record left by an earlier dialog. Whatever is needed from it must be taken before the
// next dialog is constructed.
DesignOpenFileShareWnd::DesignOpenFileShareWnd() {
    ResetUserDrawFields(GetSharedUserDraw());
}

DesignOpenFileShareWnd::~DesignOpenFileShareWnd() {
    m_dstrShareId.Empty();
    m_dstrSharePwd.Empty();
}

// A single record, built on the first call and shared by all dialogs of this class; callers get a
// reference to it, not a copy.
UserDraw& DesignOpenFileShareWnd::GetSharedUserDraw() {
    static UserDraw shared;
    return shared;
}

LPCTSTR DesignOpenFileShareWnd::GetWindowClassName() const {
    return L"DesignOpenFileShareWndWnd";
}

CDuiString DesignOpenFileShareWnd::GetSkinFolder() {
    return L"";
}

CDuiString DesignOpenFileShareWnd::GetSkinFile() {
    return L"DesignOpenFileShareWnd.xml";
}

void DesignOpenFileShareWnd::InitWindow() {
    if (CControlUI* close = m_pm.FindControl(L"OpenShareFileCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    SetFixedTexts(m_pm, std::begin(kTitleAndLabels), std::end(kTitleAndLabels));
    m_pShareIdEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"OpenShareFileIdEdits"));
    m_pSharePwdEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"OpenShareFilePasswordEdits"));
    PrepareEdit(m_pShareIdEdit, kIdPlaceholder, m_dstrShareId);
    PrepareEdit(m_pSharePwdEdit, kPwdPlaceholder, m_dstrSharePwd);
    SetFixedTexts(m_pm, std::begin(kButtons), std::end(kButtons));
}

void DesignOpenFileShareWnd::Notify(TNotifyUI& msg) {
    // A notification may come without a sender; the empty name then matches none of the buttons.
    const CDuiString sender = msg.pSender != nullptr ? msg.pSender->GetName() : CDuiString();
    if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
        OnSetFocus(msg);
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
        OnKillFocus(msg);
    } else if (msg.sType == DUI_MSGTYPE_CLICK) {
        if (sender == L"OpenShareFileCloseBtn")
            Close(16);
        else if (sender == L"OpenShareFile_CancelBtn")
            Close(0);
        else if (sender == L"OpenShareFile_OkBtn")
            FetchAndClose();
    }
}

void DesignOpenFileShareWnd::OnSetFocus(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    if (msg.pSender == m_pShareIdEdit)
        m_pShareIdEdit->SetText(m_dstrShareId);
    else if (msg.pSender == m_pSharePwdEdit)
        m_pSharePwdEdit->SetText(m_dstrSharePwd);
}

// Stores the text of the edit being left. Without this step FetchAndClose would send the earlier
// values, because it does not read the edits.
void DesignOpenFileShareWnd::OnKillFocus(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    if (msg.pSender == m_pShareIdEdit)
        KeepEditText(m_pShareIdEdit, m_dstrShareId, L"MainWndDesignEnterFileId");
    else if (msg.pSender == m_pSharePwdEdit)
        KeepEditText(m_pSharePwdEdit, m_dstrSharePwd, L"MainWndDesignEnterFileGuid");
}

void DesignOpenFileShareWnd::FetchAndClose() {
    // The stored values, as typed: nothing is trimmed.
    const std::string shareId = UnicodeToUtf8(m_dstrShareId.str());
    // An empty number or code ends the attempt without a message: no request is made and the
    // dialog stays open.
    if (shareId.empty())
        return;
    const std::string sharePassword = UnicodeToUtf8(m_dstrSharePwd.str());
    if (sharePassword.empty())
        return;
    UserDraw& shared = GetSharedUserDraw();
    std::wstring message;
    // Fills the shared record directly and reports a failure through message. Only success closes
    // the dialog; after an error the user can correct the entries and press OK again.
    if (RequestShareGetShare(shareId, sharePassword, shared, message)) {
        // The number and its code stay with the dialog; the record needs neither to open.
        shared.shareNumber.clear();
        shared.sharePassword.clear();
        Close(1);
        return;
    }
    // A failure without a text, or with the pack's password error, is shown as the pack's
    // draw-sign error; other messages appear as received. The comparison is by wording, so it
    // matches only a message that equals the pack's text in the current language.
    const std::wstring text = message.empty() || message == GetLanguageText(L"MainWndDesignPasswordError")
                                  ? GetLanguageText(L"MainWndDesignDrawSignError")
                                  : message;
    MessageBoxW(GetHWND(), text.c_str(), GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
}

void DesignOpenFileShareWnd::OnFinalMessage(HWND hWnd) {
    // The base class must be done with the window before the object is deleted; this requires a
    // dialog made with new.
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}
