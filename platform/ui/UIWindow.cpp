/*
 * Binds a window handle to a CWindowWnd object and routes the window's messages to it. Create
 * passes the object as the creation parameter, the window procedures store it in GWLP_USERDATA at
 * WM_NCCREATE, and later messages go through Dispatch to the virtual HandleMessage until
 * WM_NCDESTROY cuts the link. ShowModal runs a nested message loop and shares a ModalState with
 * Dispatch and the destructor, so the loop can end and return its result even after the object is
 * deleted.
 */
#include "platform/ui/UIWindow.h"

#include <algorithm>

#include "platform/ui/ModalWindows.h"
#include "platform/ui/Monitor.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/WindowIcon.h"

namespace {
std::function<void(CWindowWnd*)> modalHook;  // UI thread only
}

CWindowWnd::CWindowWnd() {}
CWindowWnd::~CWindowWnd() {
    // An object deleted while its window lives leaves the window without a handler, then ends it.
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) {
        // With the user data cleared, the window procedures hand the messages of DestroyWindow to
        // DefWindowProcW, so none reaches a half-destroyed object. Dispatch then does not see
        // WM_NCDESTROY, which is why the modal state has to be ended here.
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        if (m_modal)
            m_modal->ended = true;
        HWND hwnd = m_hWnd;
        m_hWnd = nullptr;
        DestroyWindow(hwnd);
    }
}

HWND CWindowWnd::GetHWND() const {
    return m_hWnd;
}
CWindowWnd::operator HWND() const {
    return m_hWnd;
}

// One hook serves all windows: a new one replaces the last, and an empty function turns it off.
void CWindowWnd::SetModalHook(std::function<void(CWindowWnd*)> hook) {
    modalHook = std::move(hook);
}

// Null makes Create register a plain class; a name makes it build a superclass of that system
// class instead.
LPCTSTR CWindowWnd::GetSuperClassName() const {
    return nullptr;
}
UINT CWindowWnd::GetClassStyle() const {
    return 0;
}

// A class already registered under this name is used as it is, so GetClassStyle counts only for
// the first registration.
bool CWindowWnd::RegisterWindowClass() {
    WNDCLASSEXW existing;
    if (GetClassInfoExW(CPaintManagerUI::GetInstance(), GetWindowClassName(), &existing))
        return true;
    WNDCLASSEXW wc;
    wc.style = GetClassStyle();
    wc.lpfnWndProc = &CWindowWnd::__WndProc;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.lpszClassName = GetWindowClassName();
    return RegisterClassExW(&wc) != 0;
}

bool CWindowWnd::RegisterSuperclass() {
    WNDCLASSEXW super;
    if (!GetClassInfoExW(nullptr, GetSuperClassName(), &super))
        return false;
    // Stored before the early return below because each object needs it: a second window of the
    // same class registers nothing, yet still has to pass messages on to the system class's
    // procedure.
    m_OldWndProc = super.lpfnWndProc;
    WNDCLASSEXW existing;
    if (GetClassInfoExW(CPaintManagerUI::GetInstance(), GetWindowClassName(), &existing))
        return true;
    // Starting from a copy keeps the system class's other settings, such as its extra window
    // bytes, which its own procedure relies on.
    WNDCLASSEXW wc = super;
    wc.lpfnWndProc = &CWindowWnd::__ControlProc;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.lpszClassName = GetWindowClassName();
    return RegisterClassExW(&wc) != 0;
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT rc, HMENU hMenu) {
    return Create(hwndParent, pstrName, dwStyle, dwExStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                  hMenu);
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx, int cy,
                        HMENU hMenu) {
    if (GetSuperClassName() != nullptr && !RegisterSuperclass())
        return nullptr;
    if (GetSuperClassName() == nullptr && !RegisterWindowClass())
        return nullptr;
    // WM_NCCREATE has already set m_hWnd by the time this returns, so handlers that run during
    // creation can use it. A failed creation leaves it null.
    m_hWnd = CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy, hwndParent, hMenu,
                             CPaintManagerUI::GetInstance(), this);
    return m_hWnd;
}

// The window starts at 0, 0 with no size, so it has to be sized before it can show anything.
HWND CWindowWnd::CreateDuiWindow(HWND hwndParent, LPCTSTR pstrWindowName, DWORD dwStyle, DWORD dwExStyle) {
    return Create(hwndParent, pstrWindowName, dwStyle, dwExStyle, 0, 0, 0, 0, nullptr);
}

// The window already exists and gets no WM_NCCREATE, so the object is stored by hand. This takes
// over the window's GWLP_USERDATA slot, which its old procedure must not need.
HWND CWindowWnd::Subclass(HWND hWnd) {
    m_OldWndProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&__ControlProc)));
    if (m_OldWndProc == nullptr)
        return nullptr;
    m_bSubclassed = true;
    m_hWnd = hWnd;
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return m_hWnd;
}

// Does nothing without an earlier Subclass or once the window is gone.
void CWindowWnd::Unsubclass() {
    if (!m_bSubclassed || !IsWindow(m_hWnd))
        return;
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_OldWndProc));
    m_OldWndProc = nullptr;
    m_bSubclassed = false;
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
    if (!IsWindow(m_hWnd))
        return;
    ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

UINT CWindowWnd::ShowModal() {
    if (!IsWindow(m_hWnd))
        return 0;
    HWND owner = GetParent(m_hWnd);
    EnterModalLoop(m_hWnd);
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    if (owner != nullptr)
        EnableWindow(owner, FALSE);
    // The loop works on local copies of the state, the handle and the owner, because handling a
    // message may delete this object. No member may be used after the hook has run.
    auto state = std::make_shared<ModalState>();
    m_modal = state;
    HWND self = m_hWnd;
    if (modalHook)
        modalHook(this);  // may close and delete this window
    MSG msg;
    bool quit = false;
    int quitCode = 0;
    while (!state->ended && IsWindow(self)) {
        // GetMessageW returns zero for WM_QUIT, which ends this loop while the window may still
        // exist.
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    LeaveModalLoop(self);
    if (owner != nullptr) {
        // The owner is enabled first, since a disabled window cannot take the focus.
        EnableWindow(owner, TRUE);
        SetFocus(owner);
    }
    if (quit)
        PostQuitMessage(quitCode);  // the outer loop must see the quit request too
    return state->result;
}

// The message is only posted, so the window still exists when this returns. The result travels as
// wParam, and Dispatch stores it for ShowModal.
void CWindowWnd::Close(UINT nRet) {
    if (!IsWindow(m_hWnd))
        return;
    ::PostMessageW(m_hWnd, WM_CLOSE, static_cast<WPARAM>(nRet), 0);
}

// Centres over the owner, or in the monitor's work area when there is none or the window is a
// child. The size is settled first because the position depends on it.
void CWindowWnd::CenterWindow() {
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    MONITORINFO monitor;
    GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT area = monitor.rcWork;
    HWND owner = GetParent(m_hWnd);
    if (owner != nullptr && !(GetWindowLongPtrW(m_hWnd, GWL_STYLE) & WS_CHILD))
        GetWindowRect(owner, &area);
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    const RECT& work = monitor.rcWork;
    // A window larger than the work area shrinks to it, down to what its layout needs, so that
    // its buttons stay on the screen. A child window is its parent's business.
    const bool child = (GetWindowLongPtrW(m_hWnd, GWL_STYLE) & WS_CHILD) != 0;
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;
    bool shrunk = false;
    if (!child && (width > workWidth || height > workHeight)) {
        // The limits start at zero, so a window that fills in no minimum may shrink all the way to
        // the work area.
        MINMAXINFO limits{};
        ::SendMessageW(m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        // The minimum wins over the work area: a height of 1200 on a work area of 1040 becomes
        // 1040 with a minimum of 900, but 1100 with a minimum of 1100.
        const int fitWidth = std::max(std::min(width, workWidth), static_cast<int>(limits.ptMinTrackSize.x));
        const int fitHeight = std::max(std::min(height, workHeight), static_cast<int>(limits.ptMinTrackSize.y));
        shrunk = fitWidth != width || fitHeight != height;
        width = fitWidth;
        height = fitHeight;
    }
    // The result can lie off the screen: height 1100 on a work area from 0 to 1040 gives -30. The
    // limits below then bring it to -60 and finally to 0, so the top edge stays visible.
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    // Kept on the screen's work area, its top left corner first.
    x = std::max(std::min(x, static_cast<int>(work.right) - width), static_cast<int>(work.left));
    y = std::max(std::min(y, static_cast<int>(work.bottom) - height), static_cast<int>(work.top));
    SetWindowPos(m_hWnd, nullptr, x, y, width, height, (shrunk ? 0 : SWP_NOSIZE) | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The same icon serves both sizes; when the resource cannot be loaded, the window keeps the icon
// it has.
void CWindowWnd::SetIcon(UINT nRes) {
    HICON icon = LoadIconW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(nRes));
    if (icon == nullptr)
        return;
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void CWindowWnd::ResizeClient(int cx, int cy) {
    RECT rc{};
    if (!GetClientRect(m_hWnd, &rc))
        return;
    if (cx != -1)
        rc.right = cx;
    if (cy != -1)
        rc.bottom = cy;
    SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::SendMessageW(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hWnd, uMsg, wParam, lParam);
}
// The return value tells whether the message was queued, not what its handler answered.
LRESULT CWindowWnd::PostMessageW(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(m_hWnd, uMsg, wParam, lParam);
}

// For a superclassed or subclassed window this is the way to the control's original procedure, so
// an override should pass on the messages it does not handle.
LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(m_OldWndProc, m_hWnd, uMsg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}

LRESULT CWindowWnd::Dispatch(CWindowWnd* window, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Recorded before the handler runs, since the handler may destroy the window at once. When
    // several WM_CLOSE messages arrive, the last one sets the result.
    if (uMsg == WM_CLOSE && window->m_modal)
        window->m_modal->result = static_cast<UINT>(wParam);
    if (uMsg == WM_NCDESTROY) {
        // The handler gets this last message while the handle and the link are still in place;
        // only then are they cut. Its answer is kept in a local because the object may not survive
        // OnFinalMessage.
        LRESULT result = window->HandleMessage(uMsg, wParam, lParam);
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
        if (window->m_modal)
            window->m_modal->ended = true;
        window->m_modal.reset();
        window->m_hWnd = nullptr;
        window->OnFinalMessage(hWnd);  // may delete the object
        return result;
    }
    return window->HandleMessage(uMsg, wParam, lParam);
}

LRESULT CALLBACK CWindowWnd::__WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* window = nullptr;
    if (uMsg == WM_NCCREATE) {
        auto create = reinterpret_cast<LPCREATESTRUCTW>(lParam);
        window = static_cast<CWindowWnd*>(create->lpCreateParams);
        window->m_hWnd = hWnd;
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    } else {
        window = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    }
    // Messages such as WM_GETMINMAXINFO can arrive before WM_NCCREATE, and others after the link
    // is cut; without an object they get the default handling.
    if (window == nullptr)
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    return Dispatch(window, hWnd, uMsg, wParam, lParam);
}

// Serves superclassed windows, which bring their object with WM_NCCREATE, and subclassed ones,
// whose object Subclass has already stored.
LRESULT CALLBACK CWindowWnd::__ControlProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* window = nullptr;
    if (uMsg == WM_NCCREATE) {
        auto create = reinterpret_cast<LPCREATESTRUCTW>(lParam);
        window = static_cast<CWindowWnd*>(create->lpCreateParams);
        window->m_hWnd = hWnd;
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    } else {
        window = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    }
    if (window == nullptr)
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    return Dispatch(window, hWnd, uMsg, wParam, lParam);
}
