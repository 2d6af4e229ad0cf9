/*
 * Implements the Win32 window and message calls on top of a table of window records and one
 * message queue per thread. Calls that change a window update its record, then the drawing
 * surface, then tell the desktop through HostOf, and then call the window procedure. What the
 * desktop does comes the other way, as WM_HOST_ messages that DispatchMessageW turns into ordinary
 * ones. While such a change is applied, fromHost is set so that it is not reported back. Window
 * procedures can destroy windows or move the focus, so the code checks again after calling them.
 */
#include "platform/ui/WinUser.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cwchar>
#include <map>
#include <mutex>
#include <vector>

#include "platform/gdi/WindowSurface.h"
#include "platform/ui/MessageClock.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Monitor.h"
#include "platform/ui/SystemEdit.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/WindowTable.h"
#include "platform/win32/LastError.h"

namespace {
thread_local int sendNesting = 0;    // how deep the calling thread is inside sent messages
thread_local bool fromHost = false;  // the thread applies what the desktop did; not told back

// Runs ahead of class registration, class lookup and window creation, so the "Edit" class is there
// first. It registers with CWindowTable directly: going through RegisterClassExW would enter
// call_once on the same flag again and hang.
void EnsureSystemClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW edit{};
        edit.style = CS_DBLCLKS;  // a double click selects a word
        edit.lpfnWndProc = &SystemEditProc;
        edit.lpszClassName = L"Edit";
        CWindowTable::RegisterClass(edit);
    });
}

// Runs the window procedure on the calling thread, without looking at which thread owns the
// window; SendMessageW is the one that crosses threads. The procedure is looked up for each call,
// so one replaced through GWLP_WNDPROC takes effect with the next message. A window that is gone
// answers 0.
LRESULT Call(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto record = CWindowTable::Get(hwnd);
    if (!record || record->proc == nullptr)
        return 0;
    return record->proc(hwnd, message, wParam, lParam);
}

// Inverted rectangles count as empty too, which is what clipping yields for an area that lies
// outside the client.
bool IsEmptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Adds an area (client coordinates; null for the whole client area) to a window's update area.
void AddUpdateArea(WindowRecord& r, const RECT* area) {
    RECT client{0, 0, r.rect.right - r.rect.left, r.rect.bottom - r.rect.top};
    RECT add = client;
    if (area != nullptr)
        add = RECT{std::max(area->left, client.left), std::max(area->top, client.top),
                   std::min(area->right, client.right), std::min(area->bottom, client.bottom)};
    // Set before the test for an empty area, so a window without size, or one invalidated outside
    // its client, is still marked for painting.
    r.needsPaint = true;
    if (IsEmptyRect(add))
        return;
    // The update area is one bounding rectangle, not a region: {0, 0, 10, 10} joined with {50, 50,
    // 60, 60} becomes {0, 0, 60, 60}, including the space between.
    if (IsEmptyRect(r.updateRect))
        r.updateRect = add;
    else
        r.updateRect = RECT{std::min(r.updateRect.left, add.left), std::min(r.updateRect.top, add.top),
                            std::max(r.updateRect.right, add.right), std::max(r.updateRect.bottom, add.bottom)};
}

// Sends WM_MOVE and then WM_SIZE, each only if its part changed. The position is in the record's
// own coordinates, which for a child means relative to the parent.
void SendSizeMessages(HWND hwnd, const RECT& before, const RECT& after) {
    if (before.left != after.left || before.top != after.top)
        Call(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(after.left), static_cast<WORD>(after.top)));
    int width = after.right - after.left;
    int height = after.bottom - after.top;
    if (width != before.right - before.left || height != before.bottom - before.top)
        Call(hwnd, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

// Takes down a window and its children in a fixed order: WM_DESTROY goes to the parent before its
// children, WM_NCDESTROY after them. It works on the calling thread's queue, so it must run on the
// owner's thread, which DestroyWindow checks.
void DestroyTree(HWND hwnd) {
    if (auto host = ardenix::HostOf(hwnd))
        host->Destroyed(hwnd);
    // Marked before WM_DESTROY is sent, so a handler that calls DestroyWindow again gets FALSE
    // instead of a second teardown, and PostMessageW takes no new messages for the window.
    CWindowTable::Update(hwnd, [](WindowRecord& r) { r.destroying = true; });
    auto queue = CMessageQueue::Current();
    Call(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : CWindowTable::Children(hwnd))
        if (auto record = CWindowTable::Get(child); record && !record->destroying)
            DestroyTree(child);
    // Focus, capture and activation are cleared silently here; no WM_KILLFOCUS or
    // WM_CAPTURECHANGED goes to a dying window.
    if (queue->focus == hwnd)
        queue->focus = nullptr;
    if (queue->capture == hwnd)
        queue->capture = nullptr;
    if (queue->active == hwnd)
        queue->active = nullptr;
    Call(hwnd, WM_NCDESTROY, 0, 0);
    queue->KillTimers(hwnd);
    queue->DropMessagesOf(hwnd);
    // alive goes false before the waiting senders are aborted. A sender whose message arrives too
    // late for the abort then sees in SendMessageTimeoutW that the window is gone and takes the
    // message back.
    CWindowTable::Update(hwnd, [](WindowRecord& r) { r.alive = false; });
    queue->AbortSentTo(hwnd);
    DestroySurfaceWindow(hwnd);
}

void FitToWorkArea(HWND hwnd) {
    MONITORINFO monitor;
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return;
    const RECT& area = monitor.rcWork;
    RECT now{};
    GetWindowRect(hwnd, &now);
    // Nothing to do when the window already fills the work area; this spares it another round of
    // move and size messages.
    if (now.left == area.left && now.top == area.top && now.right == area.right && now.bottom == area.bottom)
        return;
    // Also when the desktop maximised it: without a window manager nobody else sizes it.
    const bool applying = fromHost;
    // SetWindowPos reports to the desktop only while fromHost is false. The old value is put back
    // because this can run in the middle of applying a desktop change.
    fromHost = false;
    SetWindowPos(hwnd, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    fromHost = applying;
}

// A window counts as within itself. The walk follows the parent field of popups as well as
// children, so a menu owned by a dialog is within that dialog.
bool IsWithin(HWND window, HWND ancestor) {
    for (HWND w = window; w != nullptr; w = GetParent(w))
        if (w == ancestor)
            return true;
    return false;
}

// The window and the enabled ancestors it sits in: a window inside a disabled one takes no input.
bool AcceptsInput(HWND hwnd) {
    for (HWND w = hwnd; w != nullptr; w = GetParent(w)) {
        auto record = CWindowTable::Get(w);
        if (!record || (record->style & WS_DISABLED))
            return false;
        // Stops at the first window that is not a child. Its parent is an owner, and a modal
        // dialog must take input although its owner is disabled.
        if (!(record->style & WS_CHILD))
            break;
    }
    return hwnd != nullptr;
}

// What the desktop did to a top-level window, applied on the window's own thread.
LRESULT ApplyHostMessage(const MSG& msg) {
    HWND hwnd = msg.hwnd;
    // Remembers, per top-level window, which window inside it had the focus when the desktop took
    // activation away, so that it can be given back on return.
    thread_local std::map<HWND, HWND> focusBeforeDeactivation;
    // Only what the desktop did itself is not told back; what the window's handlers do in
    // answer (hide a popup, open a box) is the program's own and reaches the desktop.
    const auto applying = [](const auto& change) {
        fromHost = true;
        change();
        fromHost = false;
    };
    switch (msg.message) {
    case WM_HOST_PLACED:
        applying([&] {
            // The position words are signed, since a window can lie left of or above the primary
            // screen; the size words are not.
            SetWindowPos(hwnd, nullptr, static_cast<short>(LOWORD(msg.wParam)), static_cast<short>(HIWORD(msg.wParam)),
                         LOWORD(static_cast<DWORD_PTR>(msg.lParam)), HIWORD(static_cast<DWORD_PTR>(msg.lParam)),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        });
        break;
    case WM_HOST_ACTIVATE:
        if (msg.wParam) {
            // Without fromHost this would ask the desktop to activate a window that it has just
            // activated.
            applying([&] { SetActiveWindow(hwnd); });
            HWND restore = focusBeforeDeactivation[hwnd];
            focusBeforeDeactivation.erase(hwnd);
            // Focus that is already inside the window stays where it is. Otherwise the remembered
            // window gets it if it still exists and still belongs here, else the top-level window
            // itself.
            if (!IsWithin(GetFocus(), hwnd))
                SetFocus(restore != nullptr && IsWindow(restore) && IsWithin(restore, hwnd) ? restore : hwnd);
            Call(hwnd, WM_ACTIVATE, 1, 0);
        } else {
            // Both messages go out before the focus is saved and cleared, so their handlers still
            // see the old focus, and a focus they move within the window is the one remembered.
            Call(hwnd, WM_ACTIVATE, 0, 0);
            // Taken as the program losing activation: the desktop does not say where it went.
            Call(hwnd, WM_ACTIVATEAPP, 0, 0);
            if (IsWithin(GetFocus(), hwnd)) {
                focusBeforeDeactivation[hwnd] = GetFocus();
                SetFocus(nullptr);
            }
        }
        break;
    case WM_HOST_STATE: {
        const int command = static_cast<int>(msg.wParam);
        applying([&] { ShowWindow(hwnd, command); });
        RECT client{};
        GetClientRect(hwnd, &client);
        // The WM_SIZE messages from SetWindowPos carry 0 as their kind, so this extra one is what
        // tells the window that it was minimised or maximised.
        const WPARAM kind = command == SW_MINIMIZE ? 1 : command == SW_MAXIMIZE ? 2 : 0;  // SIZE_ kinds
        Call(hwnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
        break;
    }
    case WM_HOST_KEY: {
        // wParam is the virtual key and lParam the key message itself. The key is posted rather
        // than called, so it passes through the program's message loop, and DispatchMessageW
        // records the key state when it comes out.
        HWND focus = GetFocus();
        HWND target = IsWithin(focus, hwnd) ? focus : hwnd;
        // A disabled window (the owner of a modal loop) takes no keys; a release still ends the
        // press for every window (Ctrl let go while Ctrl+F opens a dialog is not held there).
        if (AcceptsInput(target))
            PostMessageW(target, static_cast<UINT>(msg.lParam), msg.wParam, 1);
        else if (msg.lParam == WM_KEYUP || msg.lParam == WM_SYSKEYUP)
            SetKeyDown(static_cast<int>(msg.wParam), false);
        break;
    }
    default:
        break;
    }
    return 0;
}
// A caption drag of the thread's windows: from a press on the caption (WM_NCLBUTTONDOWN,
// HTCAPTION) until the release; the window follows the cursor's moves. Thread's own.
struct CaptionDrag {
    // Null while no drag is going on. start is the cursor and origin the window's rectangle, both
    // in screen coordinates at the moment of the press.
    HWND window = nullptr;
    POINT start{};
    RECT origin{};
};
thread_local CaptionDrag captionDrag;

// The casts bring back the sign that packing into 16-bit words hides: 0xFFFB is read as -5.
POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The thread's popups that a press outside them ends.
thread_local std::vector<HWND> outsidePressPopups;

// The window the mouse was last over, told WM_MOUSELEAVE when the mouse moves to another.
thread_local HWND mouseOver = nullptr;

bool Contains(HWND hwnd, POINT screen) {
    RECT r{};
    return GetWindowRect(hwnd, &r) && screen.x >= r.left && screen.x < r.right && screen.y >= r.top &&
           screen.y < r.bottom;
}

// The deepest visible, enabled child window of a window under a screen point (the later
// sibling lies on top), else the window itself.
HWND DeepestWindowAt(HWND top, POINT screen) {
    // Goes down one level per round and takes the last matching child on each. A hidden or
    // disabled child is passed over together with everything inside it, and a point outside top
    // still gives top.
    HWND found = top;
    for (bool deeper = true; deeper;) {
        deeper = false;
        HWND hit = nullptr;
        for (HWND child : CWindowTable::Children(found)) {
            auto record = CWindowTable::Get(child);
            if (!record || !(record->style & WS_CHILD) || !(record->style & WS_VISIBLE) ||
                (record->style & WS_DISABLED))
                continue;
            if (Contains(child, screen))
                hit = child;
        }
        if (hit != nullptr) {
            found = hit;
            deeper = true;
        }
    }
    return found;
}

LPARAM UserPointParam(POINT pt) {
    return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

// Double clicks count as presses because they arrive in place of the second button-down message.
bool IsPress(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
           message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN;
}

// The mouse buttons down, as the thread's mouse messages tell (bits of MK_LBUTTON, MK_RBUTTON,
// MK_MBUTTON). Thread's own: each thread routes the mouse of its windows.
thread_local unsigned heldButtons = 0;

unsigned ButtonOf(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        return MK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        return MK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return MK_MBUTTON;
    default:
        return 0;
    }
}

// A mouse message from the desktop, delivered as Windows delivers it: to the capture, else to
// the window under the point (none while it or an ancestor is disabled), after WM_SETCURSOR,
// as non-client messages outside the client part of a top-level window (its caption), with
// double clicks only for classes with CS_DBLCLKS.
void RouteHostMouse(const MSG& msg) {
    // wParam packs three 16-bit fields: the message lowest, then the MK_ key flags, then the wheel
    // delta. The delta is signed, so 0xFF88 means -120. lParam is the cursor in screen
    // coordinates.
    UINT message = static_cast<UINT>(msg.wParam & 0xFFFF);
    const WPARAM keys = (msg.wParam >> 16) & 0xFFFF;
    const auto delta = static_cast<short>((msg.wParam >> 32) & 0xFFFF);
    const POINT screen = PointOf(msg.lParam);
    // Has to come before the capture is read below, because it may release a capture left over
    // from an earlier press.
    ardenix::TrackMouseButtons(message);
    // A caption drag follows the mouse until the button is released, wherever the mouse is.
    if (captionDrag.window != nullptr && IsWindow(captionDrag.window)) {
        // While a drag lasts, moves and the left release go to the dragged window as non-client
        // messages; other mouse messages are dropped.
        if (message == WM_MOUSEMOVE)
            Call(captionDrag.window, WM_NCMOUSEMOVE, HTCAPTION, UserPointParam(screen));
        else if (message == WM_LBUTTONUP)
            Call(captionDrag.window, WM_NCLBUTTONUP, HTCAPTION, UserPointParam(screen));
        return;
    }
    HWND capture = GetCapture();
    if (capture != nullptr && !IsWindow(capture))
        capture = nullptr;
    // With a capture, neither the position nor a disabled state is looked at: the capturing window
    // gets the message in any case.
    HWND target = capture != nullptr ? capture : DeepestWindowAt(msg.hwnd, screen);
    if (capture == nullptr && !AcceptsInput(target))
        return;
    if (IsPress(message)) {
        // Popups are told before the press is delivered. Their handlers may destroy the target,
        // hence the check that follows.
        ardenix::CancelPopupsOutside(target, &screen);
        if (!IsWindow(target))
            return;
    }
    if (message == WM_MOUSEWHEEL) {
        // As on Windows, the wheel's point stays in screen coordinates.
        Call(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(delta)),
             UserPointParam(screen));
        return;
    }
    if (message == WM_MOUSEMOVE && mouseOver != target) {
        // The window left behind is told before mouseOver changes. Under a capture the target is
        // the capturing window, so the one that was under the mouse gets its leave message then.
        if (mouseOver != nullptr && IsWindow(mouseOver))
            Call(mouseOver, WM_MOUSELEAVE, 0, 0);
        mouseOver = target;
    }
    if (capture == nullptr) {
        // Only windows without WS_CHILD are asked for a hit test; a child counts as client area
        // throughout.
        LRESULT hit = HTCLIENT;
        auto record = CWindowTable::Get(target);
        if (record && !(record->style & WS_CHILD))
            hit = Call(target, WM_NCHITTEST, 0, UserPointParam(screen));
        Call(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
             MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
        // The offset maps one message block onto the other: WM_LBUTTONDOWN (0x0201) is
        // WM_MOUSEMOVE + 1 and becomes WM_NCMOUSEMOVE + 1, which is WM_NCLBUTTONDOWN (0x00A1).
        // These messages keep screen coordinates.
        if (hit != HTCLIENT && hit != HTNOWHERE && message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK) {
            // WM_NCMOUSEMOVE .. WM_NCRBUTTONDBLCLK lie in the order of their client messages.
            Call(target, WM_NCMOUSEMOVE + (message - WM_MOUSEMOVE), static_cast<WPARAM>(hit), UserPointParam(screen));
            return;
        }
        // The handlers for the hit test and the cursor may have destroyed the window.
        if (!IsWindow(target))
            return;
    }
    if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK) {
        // Caption double clicks have already left above, so they reach a window whatever its class
        // style is.
        auto record = CWindowTable::Get(target);
        if (!record || !(record->classStyle & CS_DBLCLKS))
            message = message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;  // a second press
    }
    POINT local = screen;
    ScreenToClient(target, &local);
    Call(target, message, keys, UserPointParam(local));
}

}  // namespace

void ardenix::SetClosesOnOutsidePress(HWND popup, bool closes) {
    auto& popups = outsidePressPopups;
    // Removed first in either case, so a popup stands in the list at most once however often it is
    // set.
    popups.erase(std::remove(popups.begin(), popups.end(), popup), popups.end());
    if (closes && popup != nullptr)
        popups.push_back(popup);
}

void ardenix::TrackMouseButtons(UINT message) {
    const unsigned button = ButtonOf(message);
    if (button == 0)
        return;
    if (!IsPress(message)) {
        // Releases just clear their bit. The capture is left alone here; ending it is up to the
        // window that took it.
        heldButtons &= ~button;
        return;
    }
    // The release of the press that took it went elsewhere (a modal window opened by the
    // press's own handler, a disabled window): no button is down, the capture has ended.
    if (heldButtons == 0 && GetCapture() != nullptr)
        ReleaseCapture();
    heldButtons |= button;
}

void ardenix::CancelPopupsOutside(HWND target, const POINT* press) {
    // Works on a copy, because a popup that closes itself in answer may change outsidePressPopups
    // during the loop.
    const std::vector<HWND> popups = outsidePressPopups;
    for (HWND popup : popups) {
        if (!IsWindow(popup)) {
            SetClosesOnOutsidePress(popup, false);
            continue;
        }
        // A press in a popup, or in a window owned by it such as a submenu, leaves that popup
        // open. With a null target all of them are cancelled. wParam 1 means that lParam holds the
        // screen point of the press; 0 means there was no press.
        if (target == nullptr || !IsWithin(target, popup))
            Call(popup, WM_CANCELMODE, press ? 1 : 0, press ? UserPointParam(*press) : 0);
    }
}

namespace {}  // namespace

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    EnsureSystemClasses();
    return wc ? CWindowTable::RegisterClass(*wc) : 0;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* wc) {
    EnsureSystemClasses();
    if (className == nullptr || wc == nullptr)
        return FALSE;
    auto found = CWindowTable::FindClass(className);
    if (!found)
        return FALSE;
    *wc = *found;
    return TRUE;
}

// Builds the record, then runs the creation messages in order: WM_NCCREATE, WM_CREATE, a first
// WM_SIZE and, if asked for, the showing. Each of the first two can refuse, and the half-made
// window is then torn down through DestroyTree, so its procedure gets WM_DESTROY and WM_NCDESTROY
// as well.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    EnsureSystemClasses();
    if (className == nullptr)
        return nullptr;
    auto wc = CWindowTable::FindClass(className);
    if (!wc)
        return nullptr;
    if (parent != nullptr && !IsWindow(parent))
        return nullptr;
    if (x == CW_USEDEFAULT)
        x = 0, y = 0;
    if (width == CW_USEDEFAULT)
        width = 0, height = 0;

    WindowRecord record;
    record.className = className;
    record.proc = wc->lpfnWndProc;
    record.parent = parent;
    record.thread = std::this_thread::get_id();
    record.rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // The window starts hidden. If the flag were stored now, ShowWindow at the end would see no
    // change, and neither WM_SHOWWINDOW nor the desktop's Show would follow.
    record.style = style & ~static_cast<DWORD>(WS_VISIBLE);
    record.exStyle = exStyle;
    record.classStyle = wc->style;
    record.text = windowName ? windowName : L"";
    // For a child the menu argument carries the control id, as on Windows; other windows get 0.
    record.id = (style & WS_CHILD) ? reinterpret_cast<UINT_PTR>(menu) : 0;
    HWND hwnd = CWindowTable::Add(std::move(record));
    AttachWindowSurface(hwnd, std::max(width, 0), std::max(height, 0));
    // Called for its effect: the thread must have a queue, since posts and sends from other
    // threads look it up by the record's thread.
    CMessageQueue::Current();

    CREATESTRUCTW create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.x = x;
    create.y = y;
    create.cx = width;
    create.cy = height;
    // The creation data holds the style as the caller gave it, with WS_VISIBLE, unlike the record.
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    if (!Call(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        DestroyTree(hwnd);
        return nullptr;
    }
    // Only -1 refuses creation here, while WM_NCCREATE refuses with 0. A procedure that passes
    // WM_NCCREATE to DefWindowProcW gets TRUE and goes on.
    if (Call(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyTree(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    // Read afresh, because the WM_CREATE handler may have resized the window. This WM_SIZE is sent
    // even when the size is still 0 by 0.
    RECT rect;
    GetWindowRect(hwnd, &rect);
    Call(hwnd, WM_SIZE, 0,
         MAKELPARAM(static_cast<WORD>(rect.right - rect.left), static_cast<WORD>(rect.bottom - rect.top)));
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    auto record = CWindowTable::Get(hwnd);
    if (!record || record->destroying)
        return FALSE;
    if (record->thread != std::this_thread::get_id())
        return FALSE;  // as on Windows: owner thread only
    DestroyTree(hwnd);
    return TRUE;
}

// The right and bottom edges lie outside: {0, 0, 10, 10} contains (9, 9) but not (10, 10).
BOOL PtInRect(const RECT* rect, POINT pt) {
    return rect && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

BOOL IsWindow(HWND hwnd) {
    if (hwnd == nullptr)
        return FALSE;
    // Surface windows have no record in the table, so they are asked for separately.
    return CWindowTable::Get(hwnd).has_value() || IsSurfaceWindow(hwnd);
}

BOOL IsWindowVisible(HWND hwnd) {
    // A child is visible only if its parents are too, up to the first window without WS_CHILD;
    // whether an owner is visible does not matter.
    for (HWND w = hwnd; w != nullptr;) {
        auto record = CWindowTable::Get(w);
        if (!record || !(record->style & WS_VISIBLE))
            return FALSE;
        if (!(record->style & WS_CHILD))
            break;
        w = record->parent;
    }
    return hwnd != nullptr;
}

BOOL IsWindowEnabled(HWND hwnd) {
    auto record = CWindowTable::Get(hwnd);
    return record && !(record->style & WS_DISABLED);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    auto record = CWindowTable::Get(hwnd);
    if (!record)
        return FALSE;
    bool wasDisabled = record->style & WS_DISABLED;
    CWindowTable::Update(hwnd, [&](WindowRecord& r) {
        if (enable)
            r.style &= ~static_cast<DWORD>(WS_DISABLED);
        else
            r.style |= WS_DISABLED;
    });
    // The two values are opposites when nothing changes. Disabled (true) and enable (true), or
    // enabled (false) and disable (false), are the cases where the state flips and WM_ENABLE is
    // due.
    if (wasDisabled == static_cast<bool>(enable))
        Call(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

// Updates the record first, then sends WM_SHOWWINDOW, adjusts the size for maximise or restore,
// tells the desktop, and last sees to activation and focus. Returns whether the window was visible
// before, not whether the call worked.
BOOL ShowWindow(HWND hwnd, int command) {
    auto record = CWindowTable::Get(hwnd);
    if (!record)
        return FALSE;
    bool wasVisible = record->style & WS_VISIBLE;
    bool show = command != SW_HIDE;
    const bool wasZoomed = record->zoomed;
    CWindowTable::Update(hwnd, [&](WindowRecord& r) {
        // Saved only on the way into the maximised state. Maximising twice would otherwise store
        // the work area as the size to return to.
        if (command == SW_MAXIMIZE && !r.zoomed)
            r.restoreRect = r.rect;
        if (show)
            r.style |= WS_VISIBLE;
        else
            r.style &= ~static_cast<DWORD>(WS_VISIBLE);
        if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED)
            r.iconic = true;
        if (command == SW_MAXIMIZE)
            r.zoomed = true, r.iconic = false;
        if (command == SW_RESTORE || command == SW_SHOWNORMAL)
            r.zoomed = false, r.iconic = false;
        if (show)
            AddUpdateArea(r, nullptr);
    });
    if (wasVisible != show)
        Call(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // A maximised top-level window covers the work area of its screen; restored, it takes its
    // rectangle back.
    if (!(record->style & WS_CHILD)) {
        if (command == SW_MAXIMIZE)
            FitToWorkArea(hwnd);
        else if ((command == SW_RESTORE || command == SW_SHOWNORMAL) && wasZoomed) {
            // Restoring needs a window that was maximised before this call, so SW_RESTORE on a
            // minimised one changes no rectangle. An empty saved rectangle is not applied.
            const RECT& back = record->restoreRect;
            if (!IsEmptyRect(back))
                SetWindowPos(hwnd, nullptr, back.left, back.top, back.right - back.left, back.bottom - back.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (auto host = fromHost ? nullptr : ardenix::HostOf(hwnd)) {
        if (wasVisible != show)
            host->Show(hwnd, record->rect, record->text, show);
        // Both minimise commands reach the desktop as SW_MINIMIZE.
        if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED)
            host->SetState(hwnd, SW_MINIMIZE);
        else if (command == SW_MAXIMIZE || command == SW_RESTORE)
            host->SetState(hwnd, command);
    }
    bool activate = show && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA && !(record->style & WS_CHILD);
    if (activate)
        SetActiveWindow(hwnd);
    if (!show) {
        auto queue = CMessageQueue::Current();
        // A hidden window keeps no keyboard focus, nor do its descendants.
        for (HWND w = queue->focus; w != nullptr; w = GetParent(w))
            if (w == hwnd) {
                SetFocus(nullptr);
                break;
            }
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    auto record = CWindowTable::Get(hwnd);
    return record && record->iconic;
}

BOOL IsZoomed(HWND hwnd) {
    auto record = CWindowTable::Get(hwnd);
    return record && record->zoomed;
}

BOOL UpdateWindow(HWND hwnd) {
    auto record = CWindowTable::Get(hwnd);
    if (!record)
        return FALSE;
    if (record->needsPaint) {
        // Cleared before the handler runs, so an InvalidateRect made while painting counts as a
        // new request. updateRect is kept, and the handler can still read it through
        // GetUpdateRect.
        CWindowTable::Update(hwnd, [](WindowRecord& r) { r.needsPaint = false; });
        Call(hwnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : 0));
}

struct WINDOWPOS;

// Works out the new rectangle, stores it, and then informs the surface, the desktop and the
// window, in that order. The window to insert after is ignored, and the whole client area is
// marked for painting even if nothing moved.
BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    auto record = CWindowTable::Get(hwnd);
    if (!record)
        return FALSE;
    RECT before = record->rect;
    RECT after = before;
    // The move comes first and keeps the old size; the size is then measured from the new corner.
    // From {10, 10, 110, 60}, moving to (30, 40) gives {30, 40, 130, 90}, and a size of 200 by 100
    // then makes it {30, 40, 230, 140}. With SWP_NOSIZE the first result stands.
    if (!(flags & SWP_NOMOVE)) {
        after.right = x + (before.right - before.left);
        after.bottom = y + (before.bottom - before.top);
        after.left = x;
        after.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        after.right = after.left + std::max(cx, 0);
        after.bottom = after.top + std::max(cy, 0);
    }
    CWindowTable::Update(hwnd, [&](WindowRecord& r) {
        r.rect = after;
        AddUpdateArea(r, nullptr);
    });
    SetSurfaceWindowSize(hwnd, after.right - after.left, after.bottom - after.top);
    if (auto host = fromHost ? nullptr : ardenix::HostOf(hwnd))
        host->Place(hwnd, after);
    // lParam is 0, so a handler cannot read a WINDOWPOS from this message. The new place is
    // already in the record and can be asked for with GetWindowRect.
    Call(hwnd, WM_WINDOWPOSCHANGED, 0, 0);
    SendSizeMessages(hwnd, before, after);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if (!(flags & SWP_NOACTIVATE) && !(record->style & WS_CHILD) && IsWindowVisible(hwnd))
        SetActiveWindow(hwnd);
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    auto record = CWindowTable::Get(hwnd);
    if (!record && rect != nullptr)
        return GetSurfaceWindowRect(hwnd, rect);  // a GL surface window
    if (!record || rect == nullptr)
        return FALSE;
    *rect = record->rect;
    if (record->style & WS_CHILD) {
        // A child's record is relative to its parent. ClientToScreen calls this function for the
        // parent, so nested children add up level by level: a child at (10, 20) in a window at
        // (100, 50) comes out at (110, 70).
        POINT origin{0, 0};
        ClientToScreen(record->parent, &origin);
        rect->left += origin.x;
        rect->right += origin.x;
        rect->top += origin.y;
        rect->bottom += origin.y;
    }
    return TRUE;
}

// Windows have no frame here, so the client area is as large as the window and its origin is the
// window's top left corner. Both conversions below rest on that.
BOOL GetClientRect(HWND hwnd, RECT* rect) {
    auto record = CWindowTable::Get(hwnd);
    if (!record && rect != nullptr && GetSurfaceWindowRect(hwnd, rect)) {
        *rect = RECT{0, 0, rect->right - rect->left, rect->bottom - rect->top};
        return TRUE;
    }
    if (!record || rect == nullptr)
        return FALSE;
    *rect = RECT{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    if (point == nullptr)
        return FALSE;
    RECT rect;
    if (!GetWindowRect(hwnd, &rect))
        return FALSE;
    point->x += rect.left;
    point->y += rect.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    if (point == nullptr)
        return FALSE;
    RECT rect;
    if (!GetWindowRect(hwnd, &rect))
        return FALSE;
    point->x -= rect.left;
    point->y -= rect.top;
    return TRUE;
}

// Gives the stored parent, which for a popup is its owner.
HWND GetParent(HWND hwnd) {
    auto record = CWindowTable::Get(hwnd);
    return record ? record->parent : nullptr;
}

HWND SetParent(HWND hwnd, HWND parent) {
    HWND old = nullptr;
    // Changes the link and nothing else: no message is sent, and the rectangle stays as it is, now
    // read relative to the new parent if the window is a child.
    CWindowTable::Update(hwnd, [&](WindowRecord& r) {
        old = r.parent;
        r.parent = parent;
    });
    return old;
}

HWND GetDesktopWindow() {
    return nullptr;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    auto record = CWindowTable::Get(hwnd);
    if (!record)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(record->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(record->exStyle);
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(record->proc);
    case GWLP_USERDATA:
        return record->userData;
    default:
        return 0;
    }
}

// Swaps the stored value and returns the old one, or 0 for an unknown window or index. Setting
// GWL_STYLE sends no messages and does not inform the desktop, so a window is to be shown or
// hidden through ShowWindow.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    LONG_PTR old = 0;
    CWindowTable::Update(hwnd, [&](WindowRecord& r) {
        switch (index) {
        case GWL_STYLE:
            old = static_cast<LONG_PTR>(r.style);
            r.style = static_cast<DWORD>(value);
            break;
        case GWL_EXSTYLE:
            old = static_cast<LONG_PTR>(r.exStyle);
            r.exStyle = static_cast<DWORD>(value);
            break;
        case GWLP_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(r.proc);
            r.proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GWLP_USERDATA:
            old = r.userData;
            r.userData = value;
            break;
        default:
            break;
        }
    });
    return old;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size) {
    auto record = CWindowTable::Get(hwnd);
    if (!record || buffer == nullptr || size <= 0)
        return 0;
    // One place is kept for the terminator: "Edit" into a buffer of 4 gives "Edi" and returns 3.
    int count = std::min<int>(size - 1, static_cast<int>(record->className.size()));
    std::wmemcpy(buffer, record->className.c_str(), count);
    buffer[count] = L'\0';
    return count;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!IsWindow(hwnd))
        return FALSE;
    // Goes through the window procedure, so a control can keep its text in its own way. The
    // record's text changes when the message gets as far as DefWindowProcW.
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL) {
    std::thread::id owner;
    if (!CWindowTable::Update(hwnd, [&](WindowRecord& r) {
            AddUpdateArea(r, rect);
            // The owner is picked up in the same update, so one lookup serves both the marking and
            // the wake-up below.
            owner = r.thread;
        }))
        return FALSE;
    // From another thread: wake the owner so that its loop finds the paint.
    if (owner != std::this_thread::get_id())
        if (auto queue = CMessageQueue::Of(owner))
            queue->Wake();
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    return CWindowTable::Update(hwnd,
                                [&](WindowRecord& r) {
                                    const RECT& u = r.updateRect;
                                    // A rectangle that covers just part of the update area changes
                                    // nothing, since one bounding rectangle cannot describe the
                                    // rest: with {0, 0, 100, 100} pending, validating {0, 0, 100,
                                    // 50} leaves all of it.
                                    bool covers =
                                        rect == nullptr || (rect->left <= u.left && rect->top <= u.top &&
                                                            rect->right >= u.right && rect->bottom >= u.bottom);
                                    if (covers) {
                                        r.needsPaint = false;
                                        r.updateRect = RECT{};
                                    }
                                })
               ? TRUE
               : FALSE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    auto record = CWindowTable::Get(hwnd);
    if (!record)
        return FALSE;
    if (rect != nullptr)
        *rect = record->updateRect;
    return IsEmptyRect(record->updateRect) ? FALSE : TRUE;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT: {
        auto text = reinterpret_cast<LPCWSTR>(lParam);
        CWindowTable::Update(hwnd, [&](WindowRecord& r) { r.text = text ? text : L""; });
        return TRUE;
    }
    case WM_GETTEXT: {
        auto record = CWindowTable::Get(hwnd);
        auto buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!record || buffer == nullptr || wParam == 0)
            return 0;
        // wParam counts the terminator, so at most wParam - 1 characters are copied, and the
        // number returned leaves it out.
        int count = std::min<int>(static_cast<int>(wParam) - 1, static_cast<int>(record->text.size()));
        std::wmemcpy(buffer, record->text.c_str(), count);
        buffer[count] = L'\0';
        return count;
    }
    case WM_GETTEXTLENGTH: {
        auto record = CWindowTable::Get(hwnd);
        return record ? static_cast<LRESULT>(record->text.size()) : 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETICON: {
        HICON previous = nullptr;
        const auto icon = reinterpret_cast<HICON>(lParam);
        CWindowTable::Update(hwnd, [&](WindowRecord& r) {
            HICON& slot = wParam == ICON_BIG ? r.bigIcon : r.smallIcon;
            previous = slot;
            slot = icon;
        });
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON: {
        auto record = CWindowTable::Get(hwnd);
        if (!record)
            return 0;
        return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? record->bigIcon : record->smallIcon);
    }
    case WM_PAINT:
        // Clears the pending paint for a window that does not paint itself; its update area would
        // otherwise stay set.
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_MOUSEWHEEL:
        // As on Windows: a child window that does not take the wheel hands it to its parent.
        if (auto record = CWindowTable::Get(hwnd); record && (record->style & WS_CHILD) && record->parent != nullptr)
            return SendMessageW(record->parent, message, wParam, lParam);
        return 0;
    case WM_NCLBUTTONDOWN:
        // A maximised window cannot be dragged. Storing the window here is what makes
        // RouteHostMouse send it the moves that follow.
        if (wParam == HTCAPTION && !IsZoomed(hwnd)) {
            captionDrag.window = hwnd;
            captionDrag.start = PointOf(lParam);
            GetWindowRect(hwnd, &captionDrag.origin);
        }
        return 0;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
        if (captionDrag.window == hwnd) {
            const POINT at = PointOf(lParam);
            // Each position is worked out from the press, not from the previous move, so no error
            // builds up: with the window at 100 and the press at 500, a cursor at 530 puts the
            // window at 130. The release places it a last time before the drag ends.
            SetWindowPos(hwnd, nullptr, captionDrag.origin.left + at.x - captionDrag.start.x,
                         captionDrag.origin.top + at.y - captionDrag.start.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (message == WM_NCLBUTTONUP)
                captionDrag.window = nullptr;
        }
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // A double click on the caption maximises the window, or restores a maximised one.
        if (wParam == HTCAPTION)
            ShowWindow(hwnd, IsZoomed(hwnd) ? SW_RESTORE : SW_MAXIMIZE);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are used by Windows itself, so 0xF032 has to be read as SC_MAXIMIZE
        // (0xF030).
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_CLOSE:
            // Posted, so the window still exists when this call returns, and its procedure can
            // decide on WM_CLOSE later.
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

// Moves the calling thread's focus and returns the previous one. A window of another thread is
// refused with null, the same value as for no earlier focus.
HWND SetFocus(HWND hwnd) {
    auto queue = CMessageQueue::Current();
    HWND old = queue->focus;
    if (hwnd != nullptr) {
        auto record = CWindowTable::Get(hwnd);
        if (!record || record->thread != std::this_thread::get_id())
            return nullptr;
    }
    if (old == hwnd)
        return old;
    // Stored before WM_KILLFOCUS goes out, so GetFocus in that handler already gives the new
    // window.
    queue->focus = hwnd;
    if (old != nullptr && IsWindow(old))
        Call(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus on or destroyed the window; in that case
    // it gets no WM_SETFOCUS.
    if (hwnd != nullptr && queue->focus == hwnd && IsWindow(hwnd))
        Call(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    return CMessageQueue::Current()->focus;
}

HWND SetCapture(HWND hwnd) {
    auto queue = CMessageQueue::Current();
    HWND old = queue->capture;
    queue->capture = hwnd;
    if (old != nullptr && old != hwnd && IsWindow(old))
        Call(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    auto queue = CMessageQueue::Current();
    HWND old = queue->capture;
    // Cleared before the old window is told, so a WM_CAPTURECHANGED handler that calls
    // ReleaseCapture again finds nothing and does not loop.
    queue->capture = nullptr;
    if (old != nullptr && IsWindow(old))
        Call(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return CMessageQueue::Current()->capture;
}

// Records the active window and asks the desktop to follow. WM_ACTIVATE is not sent from here; it
// comes when the desktop answers with WM_HOST_ACTIVATE.
HWND SetActiveWindow(HWND hwnd) {
    auto queue = CMessageQueue::Current();
    HWND old = queue->active;
    queue->active = hwnd;
    if (old != hwnd && hwnd != nullptr)
        if (auto host = fromHost ? nullptr : ardenix::HostOf(hwnd))
            host->Activate(hwnd);
    return old;
}

HWND GetActiveWindow() {
    return CMessageQueue::Current()->active;
}

// Can be called from any thread: the message goes to the queue of the thread that owns the window.
// FALSE means that nothing was queued, be it an unknown window, one being destroyed or a thread
// without a queue.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto record = CWindowTable::Get(hwnd);
    if (!record || record->destroying)
        return FALSE;
    auto queue = CMessageQueue::Of(record->thread);
    if (!queue)
        return FALSE;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(CMessageClock::Now());
    queue->Post(msg);
    return TRUE;
}

// On the owner's thread this is a direct call into the procedure. From another thread the message
// is delivered to the owner's queue and the caller waits without a time limit, so two threads must
// not hold locks that the other's handlers need.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto record = CWindowTable::Get(hwnd);
    if (!record || record->proc == nullptr)
        return 0;
    if (record->thread == std::this_thread::get_id()) {
        ++sendNesting;
        LRESULT result = record->proc(hwnd, message, wParam, lParam);
        --sendNesting;
        return result;
    }
    auto target = CMessageQueue::Of(record->thread);
    if (!target)
        return 0;
    // Shared between both threads, so the message stays alive for whichever side finishes last.
    auto sent = std::make_shared<CMessageQueue::SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = CMessageQueue::Current();
    target->Deliver(sent);
    sent->sender->WaitForAnswer(sent);
    return sent->result;
}

// Like SendMessageW, but with errors reported and a limit on the wait for another thread. The
// limit does not apply on the owner's own thread, where the procedure is called directly. result
// is written only together with a TRUE answer.
LRESULT SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout,
                            DWORD_PTR* result) {
    const auto answer = [result](LRESULT value) {
        if (result != nullptr)
            *result = static_cast<DWORD_PTR>(value);
        return TRUE;
    };
    auto record = CWindowTable::Get(hwnd);
    if (!record || record->destroying || record->proc == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (record->thread == std::this_thread::get_id())
        return answer(SendMessageW(hwnd, message, wParam, lParam));
    auto target = CMessageQueue::Of(record->thread);
    if (!target) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    auto sent = std::make_shared<CMessageQueue::SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = CMessageQueue::Current();
    target->Deliver(sent);
    // A window destroyed before the message arrived takes no more aborts: take it back.
    if (!IsWindow(hwnd) && target->Retract(sent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!sent->sender->WaitForAnswerUntil(sent, deadline)) {
        // Retract succeeds only while the handler has not begun. Once it runs, the caller has to
        // wait past the deadline, because lParam may point to data that the caller would free on
        // return.
        if (target->Retract(sent)) {
            SetLastError(ERROR_TIMEOUT);
            return FALSE;
        }
        sent->sender->WaitForAnswer(sent);  // its handler has begun
    }
    if (sent->aborted) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return answer(sent->result);
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr)
        return FALSE;
    // The last two arguments mean remove and wait. PeekMessageW uses the same function with the
    // wait off and removal left to its flag.
    CMessageQueue::Current()->Next(msg, hwnd, filterMin, filterMax, true, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (msg == nullptr)
        return FALSE;
    return CMessageQueue::Current()->Next(msg, hwnd, filterMin, filterMax, removeFlags & PM_REMOVE, false) ? TRUE
                                                                                                           : FALSE;
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

namespace {

// Guarded by being atomic; any thread may read or set a key.
std::array<std::atomic<bool>, 256>& KeysDown() {
    static std::array<std::atomic<bool>, 256> keys{};
    return keys;
}

bool IsKeyDown(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255)
        return false;
    // A side-neutral key is down if it was set itself or if either of its two sides is: with
    // VK_RSHIFT down, VK_SHIFT reads as down too.
    auto& keys = KeysDown();
    if (keys[static_cast<std::size_t>(virtualKey)].load())
        return true;
    switch (virtualKey) {
    case VK_SHIFT:
        return keys[VK_LSHIFT].load() || keys[VK_RSHIFT].load();
    case VK_CONTROL:
        return keys[VK_LCONTROL].load() || keys[VK_RCONTROL].load();
    case VK_MENU:
        return keys[VK_LMENU].load() || keys[VK_RMENU].load();
    default:
        return false;
    }
}

}  // namespace

SHORT GetKeyState(int virtualKey) {
    // Only the high bit is reported, which makes the SHORT negative. The low toggle bit stays 0,
    // so the lock state of Caps Lock cannot be read here.
    return IsKeyDown(virtualKey) ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) {
    return GetKeyState(virtualKey);
}

void SetKeyDown(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey <= 255)
        KeysDown()[static_cast<std::size_t>(virtualKey)].store(down);
}

void ReleaseAllKeys() {
    for (auto& key : KeysDown())
        key.store(false);
}

// Updates the key table before calling the window, so GetKeyState in a key handler already
// includes the key being handled. A key message that the loop takes but does not dispatch leaves
// the table unchanged.
LRESULT DispatchMessageW(const MSG* msg) {
    if (msg == nullptr)
        return 0;
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)
        SetKeyDown(static_cast<int>(msg->wParam), true);
    if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP)
        SetKeyDown(static_cast<int>(msg->wParam), false);
    // A timer with its own callback carries it in lParam and bypasses the window procedure. It is
    // tested before the null window check, so it does not depend on a window.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (msg->hwnd == nullptr)
        return 0;
    if (msg->message == WM_HOST_MOUSE) {
        RouteHostMouse(*msg);
        return 0;
    }
    // The range test relies on the WM_HOST_ numbers from PLACED to KEY being consecutive. These
    // messages are translated here and do not reach a window procedure as they are.
    if (msg->message >= WM_HOST_PLACED && msg->message <= WM_HOST_KEY)
        return ApplyHostMessage(*msg);
    return Call(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    CMessageQueue::Current()->PostQuit(exitCode);
}

BOOL InSendMessage() {
    // Reads the queue's own count, not sendNesting, which SendMessageW raises for sends within one
    // thread.
    return CMessageQueue::Current()->sendDepth > 0 ? TRUE : FALSE;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    auto record = CWindowTable::Get(hwnd);
    if (!record)
        return 0;
    auto queue = CMessageQueue::Of(record->thread);
    if (!queue)
        return 0;
    // The timer belongs to the queue of the window's thread, even when set from another one.
    // Waking that thread lets a loop that is already waiting take the new time into account.
    queue->SetTimer(hwnd, id, elapse, proc);
    queue->Wake();
    return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto record = CWindowTable::Get(hwnd);
    if (!record)
        return FALSE;
    auto queue = CMessageQueue::Of(record->thread);
    return queue && queue->KillTimer(hwnd, id) ? TRUE : FALSE;
}
