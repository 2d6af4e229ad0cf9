/*
 * Gives the main window its window class, skin, custom controls and system buttons. InitWindow
 * finds the four header buttons and attaches a click handler to each one present. The close button
 * and WM_CLOSE are separate ways out, and each asks MayClose, which a derived class overrides to
 * keep the window open. Once the window is destroyed, OnDestroy ends the message loop.
 */
#include "app/CMainWndBase.h"

#include "foundation/controls/CBrowserTab.h"
#include "foundation/controls/CEditComboUI.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIString.h"

namespace {

// Compares two control class names without regard to letter case.
bool SameNameIgnoringCase(LPCTSTR left, LPCTSTR right) {
    return CDuiString(left).CompareNoCase(right) == 0;
}

CButtonUI* FindButton(CPaintManagerUI& pm, LPCTSTR name) {
    return dynamic_cast<CButtonUI*>(pm.FindControl(name));
}

}  // namespace

CMainWndBase::CMainWndBase() = default;

CMainWndBase::~CMainWndBase() = default;

CPaintManagerUI* CMainWndBase::GetPaintManager() {
    return &m_pm;
}

// Each call makes a new control, which passes to the caller. Null says that the name is not one of
// these four.
CControlUI* CMainWndBase::CreateControl(LPCTSTR pstrClass) {
    if (pstrClass == nullptr) {
        return nullptr;
    }
    if (SameNameIgnoringCase(pstrClass, L"FileList")) {
        return new CFileListUI();
    }
    if (SameNameIgnoringCase(pstrClass, L"FileListItem")) {
        return new CFileListItemUI();
    }
    if (SameNameIgnoringCase(pstrClass, L"BrowserTab")) {
        return new CBrowserTab();
    }
    if (SameNameIgnoringCase(pstrClass, L"EditCombo")) {
        return new CEditComboUI();
    }
    return nullptr;
}

LPCTSTR CMainWndBase::GetWindowClassName() const {
    return L"数据转换器";
}

// Without CS_DBLCLKS, Windows sends no double click messages for the client area.
UINT CMainWndBase::GetClassStyle() const {
    return CS_DBLCLKS;
}

LRESULT CMainWndBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // A double click on the caption does not maximise the window.
    if (uMsg == WM_NCLBUTTONDBLCLK) {
        return 0;
    }
    // The desktop's close (SC_CLOSE) comes as WM_CLOSE.
    if (uMsg == WM_CLOSE && !MayClose()) {
        return 0;
    }
    return WndDPIBase::HandleMessage(uMsg, wParam, lParam);
}

void CMainWndBase::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
}

// A derived class that overrides this has to call it, or the header buttons stay without handlers
// and tool tips.
void CMainWndBase::InitWindow() {
    closeButton = FindButton(m_pm, L"MainClosebtn");
    maxButton = FindButton(m_pm, L"MainMaxbtn");
    restoreButton = FindButton(m_pm, L"MainRestorebtn");
    minButton = FindButton(m_pm, L"MainMinbtn");
    if (closeButton != nullptr) {
        closeButton->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
        // DestroyWindow sends no WM_CLOSE, so the handler must ask MayClose itself; the question
        // is thus put once per click. The handlers capture this and test sType because they can be
        // called for other notifications too.
        closeButton->OnNotify += [this](void* param) {
            if (static_cast<TNotifyUI*>(param)->sType == DUI_MSGTYPE_CLICK && MayClose()) {
                DestroyWindow(m_hWnd);
            }
            return true;
        };
    }
    if (maxButton != nullptr) {
        maxButton->SetToolTip(GetLanguageText(L"MainWndMaxTips").c_str());
        // SendMessageW returns only after the command is handled, so the buttons change places
        // afterwards. The maximize and restore buttons take turns: a click on one hides it and
        // shows the other, if the layout has it.
        maxButton->OnNotify += [this](void* param) {
            if (static_cast<TNotifyUI*>(param)->sType == DUI_MSGTYPE_CLICK) {
                ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
                maxButton->SetVisible(false);
                if (restoreButton != nullptr) {
                    restoreButton->SetVisible(true);
                }
            }
            return true;
        };
    }
    if (restoreButton != nullptr) {
        restoreButton->SetToolTip(GetLanguageText(L"MainWndRestoreTips").c_str());
        restoreButton->OnNotify += [this](void* param) {
            if (static_cast<TNotifyUI*>(param)->sType == DUI_MSGTYPE_CLICK) {
                ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
                if (maxButton != nullptr) {
                    maxButton->SetVisible(true);
                }
                restoreButton->SetVisible(false);
            }
            return true;
        };
    }
    if (minButton != nullptr) {
        minButton->SetToolTip(GetLanguageText(L"MainWndMinTips").c_str());
        minButton->OnNotify += [this](void* param) {
            if (static_cast<TNotifyUI*>(param)->sType == DUI_MSGTYPE_CLICK) {
                ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            }
            return true;
        };
    }
}

CDuiString CMainWndBase::GetSkinFile() {
    return L"XML_MAIN";
}

// PostQuitMessage ends the thread's message loop, and with it normally the program. Setting
// bHandled to FALSE lets WM_DESTROY go on to further handling.
LRESULT CMainWndBase::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    PostQuitMessage(0);
    bHandled = FALSE;
    return 0;
}
