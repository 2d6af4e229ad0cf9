/*
 * Passes a window's messages down a fixed chain: HandleMessage offers each one to its On...
 * handler if there is one, then to HandleCustomMessage, then to m_pm and last to CWindowWnd,
 * stopping at the first that takes it. Handlers report through bHandled, so a derived class
 * changes behaviour by overriding a hook and setting that flag. OnCreate builds the layout into
 * m_pm and registers this object with it; OnFinalMessage takes the registrations back. Clicks come
 * in separately through Notify, which calls OnClick before NotifyPump.
 */
#include "platform/ui/UIWindowImplBase.h"

#include <algorithm>

#include "platform/ui/UIDialogBuilder.h"
#include "platform/ui/UILayoutMinimum.h"

WindowImplBase::WindowImplBase() {}

WindowImplBase::~WindowImplBase() {}

void WindowImplBase::InitWindow() {}

// Undoes the two registrations made in OnCreate before the control tree is given up, so m_pm no
// longer holds this object as filter or notifier when the root goes. An override has to call this
// one to keep that pairing.
void WindowImplBase::OnFinalMessage(HWND) {
    m_pm.RemovePreMessageFilter(this);
    m_pm.RemoveNotifier(this);
    m_pm.ReapObjects(m_pm.GetRoot());
}

CPaintManagerUI* WindowImplBase::GetPaintManagerUI() {
    return &m_pm;
}

CDuiString WindowImplBase::GetSkinFolder() {
    return CDuiString();
}
LPCTSTR WindowImplBase::GetManagerName() {
    return nullptr;
}
UINT WindowImplBase::GetClassStyle() const {
    return CS_DBLCLKS;
}
CControlUI* WindowImplBase::CreateControl(LPCTSTR) {
    return nullptr;
}
LPCTSTR WindowImplBase::QueryControlText(LPCTSTR, LPCTSTR) {
    return nullptr;
}

LRESULT WindowImplBase::ResponseDefaultKeyEvent(WPARAM wParam) {
    if (wParam == VK_RETURN)
        return FALSE;
    if (wParam == VK_ESCAPE)
        return TRUE;
    return FALSE;
}

// Called as the pre-message filter that OnCreate registers; leaving bHandled false lets the
// message go on its normal way.
LRESULT WindowImplBase::MessageHandler(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}

// A click goes to OnClick and then to NotifyPump as well, so a button handled in both places acts
// twice.
void WindowImplBase::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK)
        OnClick(msg);
    NotifyPump(msg);
}

void WindowImplBase::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    // The buttons are recognised by control name alone. The three size commands are sent, not
    // posted, so the window has already changed state when SendMessageW returns.
    CDuiString name = msg.pSender->GetName();
    if (name == L"closebtn")
        Close(0);
    else if (name == L"minbtn")
        ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else if (name == L"maxbtn")
        ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    else if (name == L"restorebtn")
        ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
}

// The default handlers here do nothing and clear bHandled, which makes HandleMessage carry on down
// the chain. An override that leaves bHandled TRUE ends the chain and its return value becomes the
// answer.
LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

// The smallest track size is what the layout needs (or the layout's "mininfo" when larger):
// a window larger than the work area shrinks to it no further.
LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
    bHandled = FALSE;
    auto info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (info == nullptr)
        return 0;
    const SIZE layout = UILayout::MinimumSize(m_pm.GetRoot());
    const SIZE given = m_pm.GetMinInfo();
    // Each axis takes the largest of three values: with 0 already in info, 300 from the layout and
    // 400 from GetMinInfo, the smallest width is 400.
    info->ptMinTrackSize.x = std::max<LONG>({info->ptMinTrackSize.x, layout.cx, given.cx});
    info->ptMinTrackSize.y = std::max<LONG>({info->ptMinTrackSize.y, layout.cy, given.cy});
    bHandled = TRUE;
    return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    // Answered completely here, so by default neither HandleCustomMessage nor m_pm gets to see a
    // system command.
    bHandled = TRUE;
    return DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT WindowImplBase::OnKeyDown(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}
LRESULT WindowImplBase::OnKillFocus(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}
LRESULT WindowImplBase::OnSetFocus(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}
LRESULT WindowImplBase::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}
LRESULT WindowImplBase::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}
LRESULT WindowImplBase::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}
LRESULT WindowImplBase::OnMouseWheel(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    // Init comes first because the builder below is handed m_pm, which needs its window by then.
    m_pm.Init(m_hWnd, GetManagerName());
    m_pm.AddPreMessageFilter(this);
    CDuiString folder = GetSkinFolder();
    // The resource path is set on the class, not on m_pm, so it is shared by the windows of the
    // program. It is left alone when resources come from a zip or no folder is named.
    if (!folder.IsEmpty() && !CPaintManagerUI::IsResourceZip())
        CPaintManagerUI::SetResourcePath(folder);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(GetSkinFile().GetData(), nullptr, this, &m_pm);
    if (root == nullptr) {
        bHandled = TRUE;
        return -1;  // a window without its layout is not created
    }
    m_pm.AttachDialog(root);
    m_pm.AddNotifier(this);
    SIZE init = m_pm.GetInitSize();
    if (init.cx > 0 && init.cy > 0) {
        RECT rc{};
        GetWindowRect(m_hWnd, &rc);
        // The layout's own size is used only when the window was created with no width or no
        // height; a size given by the creator wins.
        if (rc.right - rc.left == 0 || rc.bottom - rc.top == 0)
            SetWindowPos(m_hWnd, nullptr, 0, 0, init.cx, init.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Comes last, so that an override finds the root attached, the notifier registered and the
    // initial size applied.
    InitWindow();
    bHandled = TRUE;
    return 0;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
    bHandled = TRUE;
    // The casts to short keep the sign: on a monitor left of the primary one, x arrives as 0xFFF6
    // and has to become -10, not 65526.
    POINT pt{static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
             static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
    ScreenToClient(m_hWnd, &pt);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // caption.left and caption.right are insets from the client's sides, while top and bottom are
    // plain y values. With a client 800 wide and a caption of {0, 0, 100, 30}, the band is x 0 to
    // 699 and y 0 to 29. A bottom of 0 means there is no band.
    const RECT caption = m_pm.GetCaptionRect();
    const bool inBand = caption.bottom > 0 && pt.x >= client.left + caption.left &&
                        pt.x < client.right - caption.right && pt.y >= caption.top && pt.y < caption.bottom;
    if (!inBand)
        return HTCLIENT;
    CControlUI* control = m_pm.FindControl(pt);
    if (control == nullptr)
        return HTCAPTION;
    for (LPCTSTR kind : {L"Button", L"Edit", L"Combo", L"List", L"ListItem"}) {
        if (control->GetInterface(kind) != nullptr)
            return HTCLIENT;
    }
    return HTCAPTION;
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT lRes = 0;
    // Starts as TRUE, so a handler that does not touch the flag counts as having handled the
    // message.
    BOOL bHandled = TRUE;
    switch (uMsg) {
    case WM_CREATE:
        lRes = OnCreate(uMsg, wParam, lParam, bHandled);
        break;
    case WM_CLOSE:
        lRes = OnClose(uMsg, wParam, lParam, bHandled);
        break;
    case WM_DESTROY:
        lRes = OnDestroy(uMsg, wParam, lParam, bHandled);
        break;
    case WM_SIZE:
        lRes = OnSize(uMsg, wParam, lParam, bHandled);
        break;
    case WM_GETMINMAXINFO:
        lRes = OnGetMinMaxInfo(uMsg, wParam, lParam, bHandled);
        break;
    case WM_SYSCOMMAND:
        lRes = OnSysCommand(uMsg, wParam, lParam, bHandled);
        break;
    case WM_KEYDOWN:
        lRes = OnKeyDown(uMsg, wParam, lParam, bHandled);
        break;
    case WM_KILLFOCUS:
        lRes = OnKillFocus(uMsg, wParam, lParam, bHandled);
        break;
    case WM_SETFOCUS:
        lRes = OnSetFocus(uMsg, wParam, lParam, bHandled);
        break;
    case WM_LBUTTONUP:
        lRes = OnLButtonUp(uMsg, wParam, lParam, bHandled);
        break;
    case WM_LBUTTONDOWN:
        lRes = OnLButtonDown(uMsg, wParam, lParam, bHandled);
        break;
    case WM_MOUSEMOVE:
        lRes = OnMouseMove(uMsg, wParam, lParam, bHandled);
        break;
    case WM_MOUSEWHEEL:
        lRes = OnMouseWheel(uMsg, wParam, lParam, bHandled);
        break;
    case WM_NCHITTEST:
        lRes = OnNcHitTest(uMsg, wParam, lParam, bHandled);
        break;
    default:
        bHandled = FALSE;
        break;
    }
    if (bHandled)
        return lRes;
    // bHandled is FALSE at this point, so an override must set it to TRUE to stop the message
    // here. The result of an On... handler that declined is overwritten.
    lRes = HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    if (bHandled)
        return lRes;
    if (m_pm.MessageHandler(uMsg, wParam, lParam, lRes))
        return lRes;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}
