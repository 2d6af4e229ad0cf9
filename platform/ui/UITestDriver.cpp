/*
 * Drives the toolkit's windows from a test by posting or sending the messages a user's mouse and
 * keyboard would cause, then pumping the queue until it is empty. Controls are found by name in
 * the window held in m_hwnd, which Open, Use and the modal hook set. While a driver exists,
 * message time is manual, notifications are recorded and modal windows are passed to handlers
 * registered by class name. Questions about state, paint and dialogs read what the pumped messages
 * left behind, so input comes first and checks follow.
 */
#include "platform/ui/UITestDriver.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/ui/MessageClock.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UIListInterface.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/WindowTable.h"

namespace {
// The casts keep the low 16 bits, so a negative coordinate survives as a signed 16-bit value: -1
// travels as 0xFFFF.
LPARAM PointParam(POINT pt) {
    return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}
}  // namespace

// The observer and the modal hook are static and capture this, so the driver must stay at its
// address until the destructor takes them out.
CUITestDriver::CUITestDriver() {
    CMessageClock::SetManual(true);
    ardenix::ResetDialogScript();
    CPaintManagerUI::SetNotifyObserver([this](const TNotifyUI& msg) {
        Notification n;
        n.pSender = msg.pSender;
        n.sender = msg.pSender ? msg.pSender->GetName() : CDuiString();
        n.type = msg.sType;
        n.wParam = msg.wParam;
        n.lParam = msg.lParam;
        m_notifications.push_back(n);
    });
    // Makes the modal window current and pumps it before the handler runs, so the handler can find
    // controls and click at once. A handler must be registered before the action that opens its
    // window; a class without one is noted in m_unanswered and its window is closed.
    CWindowWnd::SetModalHook([this](CWindowWnd* window) {
        // Kept in a local, so nested modal windows each give the driver back to the window below.
        HWND outer = m_hwnd;
        HWND modal = window->GetHWND();
        CDuiString cls = window->WindowClassName();
        Use(modal);
        PumpUntilIdle();
        auto found = m_modalHandlers.find(cls.str());
        if (found != m_modalHandlers.end())
            found->second(*this, window);
        else
            m_unanswered.push_back(cls);
        // A window the handler left open is closed so the test cannot hang in its loop.
        if (IsWindow(modal))
            ::PostMessageW(modal, WM_CLOSE, 0, 0);
        // The handler's actions may have destroyed the outer window too; then there is no current
        // window.
        m_hwnd = IsWindow(outer) ? outer : nullptr;
    });
}

CUITestDriver::~CUITestDriver() {
    ardenix::ResetDialogScript();
    CPaintManagerUI::SetNotifyObserver(nullptr);
    CWindowWnd::SetModalHook(nullptr);
    CMessageClock::SetManual(false);
}

HWND CUITestDriver::Open(CWindowWnd* window, HWND parent, DWORD style, DWORD exStyle, int width, int height) {
    // WS_VISIBLE is masked out so that showing is a separate step, after Create has returned a
    // window.
    HWND hwnd = window->Create(parent, L"", style & ~static_cast<DWORD>(WS_VISIBLE), exStyle, 0, 0, width, height);
    if (hwnd == nullptr)
        return nullptr;
    ::ShowWindow(hwnd, SW_SHOW);
    Use(hwnd);
    PumpUntilIdle();
    return hwnd;
}

void CUITestDriver::Use(HWND hwnd) {
    m_hwnd = hwnd;
}
HWND CUITestDriver::Current() const {
    return m_hwnd;
}
CPaintManagerUI* CUITestDriver::Manager() const {
    return CPaintManagerUI::FromWindow(m_hwnd);
}

CControlUI* CUITestDriver::Find(LPCTSTR name) const {
    CPaintManagerUI* manager = Manager();
    return manager ? manager->FindControl(name) : nullptr;
}

// Pumps first so that pending layout is done before the position is read. A rectangle from (10,
// 20) to (50, 40) gives (30, 30). A missing control gives (-1, -1), and the click helpers still
// send their messages there.
POINT CUITestDriver::CenterOf(LPCTSTR name) {
    PumpUntilIdle();
    CControlUI* control = Find(name);
    if (control == nullptr)
        return POINT{-1, -1};
    const RECT& rc = control->GetPos();
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// Walks down from the current window, one level of children per pass, until no child contains the
// point. The point is kept relative to the window reached: (110, 60) over a child at (100, 50)
// goes on as (10, 10). Hidden and disabled children are passed over, so their parent receives the
// point.
HWND CUITestDriver::WindowAt(POINT pt) const {
    HWND found = m_hwnd;
    POINT local = pt;
    for (bool deeper = true; deeper;) {
        deeper = false;
        HWND hit = nullptr;
        RECT hitRect{};
        for (HWND child : CWindowTable::Children(found)) {
            auto record = CWindowTable::Get(child);
            if (!record || !(record->style & WS_CHILD) || !(record->style & WS_VISIBLE) ||
                (record->style & WS_DISABLED))
                continue;
            const RECT& r = record->rect;
            if (local.x >= r.left && local.x < r.right && local.y >= r.top && local.y < r.bottom)
                hit = child, hitRect = r;  // the later window lies on top
        }
        if (hit != nullptr) {
            found = hit;
            local.x -= hitRect.left;
            local.y -= hitRect.top;
            deeper = true;
        }
    }
    return found;
}

void CUITestDriver::SendMouse(UINT message, POINT pt, WPARAM keys) {
    // Button state is updated before the message is posted, so handlers run by the pump see it.
    ardenix::TrackMouseButtons(message);
    // Mouse capture wins over position, so a drag keeps reaching the window that took the press.
    HWND target = GetCapture() != nullptr ? GetCapture() : WindowAt(pt);
    if (message == WM_LBUTTONDBLCLK) {
        auto record = CWindowTable::Get(target);
        if (!record || !(record->classStyle & CS_DBLCLKS))
            message = WM_LBUTTONDOWN;  // the class takes no double clicks: a second press
    }
    // pt arrives in the current window's client coordinates and goes through the screen to the
    // target's. Wheel messages carry screen coordinates and are left as they are.
    if (target != m_hwnd && message != WM_MOUSEWHEEL) {
        // The capturing window gets the point in its own client coordinates.
        POINT screen = pt;
        ClientToScreen(m_hwnd, &screen);
        ScreenToClient(target, &screen);
        pt = screen;
    }
    ::PostMessageW(target, message, keys, PointParam(pt));
    PumpUntilIdle();
}

void CUITestDriver::MouseMove(POINT pt) {
    SendMouse(WM_MOUSEMOVE, pt, 0);
}
void CUITestDriver::MouseDown(POINT pt) {
    SendMouse(WM_LBUTTONDOWN, pt, MK_LBUTTON);
}
void CUITestDriver::MouseUp(POINT pt) {
    SendMouse(WM_LBUTTONUP, pt, 0);
}

// Each part pumps until idle, so what the press caused is finished before the release is sent.
void CUITestDriver::ClickAt(POINT pt) {
    MouseMove(pt);
    MouseDown(pt);
    MouseUp(pt);
}

void CUITestDriver::Click(LPCTSTR name) {
    ClickAt(CenterOf(name));
}

// Follows the order Windows uses: press, release, double click in place of the second press,
// release.
void CUITestDriver::DoubleClickAt(POINT pt) {
    MouseMove(pt);
    MouseDown(pt);
    MouseUp(pt);
    SendMouse(WM_LBUTTONDBLCLK, pt, MK_LBUTTON);
    MouseUp(pt);
}

LPARAM CUITestDriver::ScreenPoint(POINT pt) const {
    ClientToScreen(m_hwnd, &pt);
    return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

LRESULT CUITestDriver::HitTest(POINT pt) const {
    // WM_NCHITTEST takes a screen point, hence the conversion.
    return ::SendMessageW(m_hwnd, WM_NCHITTEST, 0, ScreenPoint(pt));
}

void CUITestDriver::DragCaption(POINT from, POINT to) {
    // Outside the caption the same gesture is an ordinary client-area drag.
    if (HitTest(from) != HTCAPTION) {
        MouseMove(from);
        MouseDown(from);
        MouseMove(to);
        MouseUp(to);
        return;
    }
    // Both points are converted before the first message, because the drag may move the window and
    // shift its client origin.
    const LPARAM start = ScreenPoint(from);
    const LPARAM end = ScreenPoint(to);
    ::SendMessageW(m_hwnd, WM_NCLBUTTONDOWN, HTCAPTION, start);
    ::SendMessageW(m_hwnd, WM_NCMOUSEMOVE, HTCAPTION, end);
    ::SendMessageW(m_hwnd, WM_NCLBUTTONUP, HTCAPTION, end);
}

void CUITestDriver::DoubleClickCaption(POINT pt) {
    // As in DragCaption, the window's own hit test decides between caption messages and client
    // clicks.
    if (HitTest(pt) != HTCAPTION) {
        DoubleClickAt(pt);
        return;
    }
    const LPARAM at = ScreenPoint(pt);
    ::SendMessageW(m_hwnd, WM_NCLBUTTONDOWN, HTCAPTION, at);
    ::SendMessageW(m_hwnd, WM_NCLBUTTONUP, HTCAPTION, at);
    ::SendMessageW(m_hwnd, WM_NCLBUTTONDBLCLK, HTCAPTION, at);
    ::SendMessageW(m_hwnd, WM_NCLBUTTONUP, HTCAPTION, at);
}

void CUITestDriver::DoubleClick(LPCTSTR name) {
    DoubleClickAt(CenterOf(name));
}

void CUITestDriver::RightClickAt(POINT pt) {
    MouseMove(pt);
    SendMouse(WM_RBUTTONDOWN, pt, MK_RBUTTON);
    SendMouse(WM_RBUTTONUP, pt, 0);
}

void CUITestDriver::MiddleDown(POINT pt) {
    SendMouse(WM_MBUTTONDOWN, pt, MK_MBUTTON);
}
void CUITestDriver::MiddleUp(POINT pt) {
    SendMouse(WM_MBUTTONUP, pt, 0);
}
void CUITestDriver::MiddleClickAt(POINT pt) {
    MouseMove(pt);
    MiddleDown(pt);
    MiddleUp(pt);
}

void CUITestDriver::RightClick(LPCTSTR name) {
    RightClickAt(CenterOf(name));
}

void CUITestDriver::Wheel(POINT pt, int notches) {
    POINT screen = pt;
    ClientToScreen(m_hwnd, &screen);
    int step = notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    // One message per notch, pumped one by one: -3 notches are three messages of -120, and 0 sends
    // nothing. They go to the current window itself, not to a child under the point.
    for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
        ::PostMessageW(m_hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(step))),
                       MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        PumpUntilIdle();
    }
}

void CUITestDriver::Wheel(LPCTSTR name, int notches) {
    Wheel(CenterOf(name), notches);
}

void CUITestDriver::SelectOption(LPCTSTR name) {
    Click(name);
}

void CUITestDriver::SelectComboItem(LPCTSTR name, int index) {
    Click(name);
    // Looked up after the click, whose handlers may have changed the controls. When the name is
    // missing or no combo, the click is all that happens.
    auto combo = dynamic_cast<CComboUI*>(Find(name));
    if (combo == nullptr)
        return;
    // The drop list's row click, as the drop window would pass it on.
    if (CControlUI* item = combo->GetItemAt(index)) {
        CPaintManagerUI* manager = Manager();
        if (manager != nullptr)
            manager->SendNotify(item, DUI_MSGTYPE_ITEMCLICK);
    }
    // The selection is set after the row's click notification.
    combo->SelectItem(index, false);
    PumpUntilIdle();
}

HWND CUITestDriver::KeyTarget() const {
    HWND focus = GetFocus();
    return focus != nullptr ? focus : m_hwnd;
}

void CUITestDriver::Type(const std::wstring& text) {
    for (wchar_t ch : text) {
        ::PostMessageW(KeyTarget(), WM_CHAR, static_cast<WPARAM>(ch), 1);
        PumpUntilIdle();
    }
}

void CUITestDriver::TypeText(LPCTSTR name, const std::wstring& text) {
    Click(name);
    Type(text);
}

void CUITestDriver::HoldKey(UINT vk, bool down) {
    SetKeyDown(static_cast<int>(vk), down);
}

void CUITestDriver::SendKey(UINT vk) {
    HWND target = KeyTarget();
    // The key counts as held until the end of the call, so handlers that ask for key state during
    // any of the messages see it down.
    SetKeyDown(static_cast<int>(vk), true);  // the paint manager may take the message first
    ::PostMessageW(target, WM_KEYDOWN, vk, 1);
    PumpUntilIdle();
    // What TranslateMessage makes of the keys that type a character.
    if (vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE) {
        ::PostMessageW(KeyTarget(), WM_CHAR, vk, 1);
        PumpUntilIdle();
    }
    ::PostMessageW(KeyTarget(), WM_KEYUP, vk, 1);
    PumpUntilIdle();
    SetKeyDown(static_cast<int>(vk), false);
}

// True when the queue ran empty or a quit message was met; false when maxMessages were taken
// first, which stops messages that keep producing new ones from looping forever.
bool CUITestDriver::PumpUntilIdle(int maxMessages) {
    MSG msg;
    for (int i = 0; i < maxMessages; ++i) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            return true;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // left for the program's own loop
            return true;
        }
        // The paint manager gets each message first; one it reports as handled is not dispatched.
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return false;
}

// Waits in real time, not on the manual message clock, for work that finishes elsewhere. The
// condition is tested after each pump, so it is checked at least once even with a zero timeout.
bool CUITestDriver::PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        PumpUntilIdle();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Moves from one due timer to the next, so that each fires at its own time and not all at the end.
// From 1000, advancing 100 with a repeating 40 ms timer stops at 1040 and 1080, then goes the last
// 20 to 1100. A timer due exactly at the target still fires.
void CUITestDriver::AdvanceClock(std::uint64_t milliseconds) {
    std::uint64_t target = CMessageClock::Now() + milliseconds;
    auto queue = CMessageQueue::Current();
    PumpUntilIdle();
    for (;;) {
        std::uint64_t due = queue->NextTimerDue();
        std::uint64_t now = CMessageClock::Now();
        // A due time of 0 is taken as no timer pending.
        if (due == 0 || due > target)
            break;
        // An overdue timer needs no step forward, just the pump.
        if (due > now)
            CMessageClock::Advance(due - now);
        PumpUntilIdle();
    }
    // Read again because handlers run by the pump may have moved the clock; it is never advanced
    // past the target here.
    std::uint64_t now = CMessageClock::Now();
    if (target > now)
        CMessageClock::Advance(target - now);
    PumpUntilIdle();
}

// Reads the state as it stands, without pumping, and gives empty text for a missing control.
CDuiString CUITestDriver::Text(LPCTSTR name) const {
    CControlUI* control = Find(name);
    return control ? control->GetText() : CDuiString();
}

bool CUITestDriver::IsVisible(LPCTSTR name) const {
    CControlUI* control = Find(name);
    return control && control->IsVisible();
}

bool CUITestDriver::IsEnabled(LPCTSTR name) const {
    CControlUI* control = Find(name);
    return control && control->IsEnabled();
}

// Options are recognised by their class, list rows by their "ListItem" interface; other controls
// and missing ones count as not selected.
bool CUITestDriver::IsSelected(LPCTSTR name) const {
    CControlUI* control = Find(name);
    if (control == nullptr)
        return false;
    if (auto option = dynamic_cast<COptionUI*>(control))
        return option->IsSelected();
    // GetInterface returns an untyped pointer, so the cast relies on the control answering
    // "ListItem" with an IListItemUI pointer.
    if (auto item = static_cast<IListItemUI*>(control->GetInterface(L"ListItem")))
        return item->IsSelected();
    return false;
}

bool CUITestDriver::IsFocused(LPCTSTR name) const {
    CControlUI* control = Find(name);
    return control && Manager() && Manager()->GetFocus() == control;
}

// Pumps first, unlike the const queries, so the rectangle reflects pending layout. A missing
// control gives an all-zero one.
RECT CUITestDriver::Rect(LPCTSTR name) {
    PumpUntilIdle();
    CControlUI* control = Find(name);
    return control ? control->GetPos() : RECT{};
}

DWORD CUITestDriver::BkColor(LPCTSTR name) const {
    CControlUI* control = Find(name);
    return control ? control->GetBkColor() : 0;
}

// An empty result can mean an empty container, a missing control or one that is no container.
std::vector<CDuiString> CUITestDriver::Items(LPCTSTR name) const {
    std::vector<CDuiString> texts;
    CControlUI* control = Find(name);
    auto container = control ? static_cast<IContainerUI*>(control->GetInterface(L"IContainer")) : nullptr;
    if (container == nullptr)
        return texts;
    for (int i = 0; i < container->GetCount(); ++i)
        texts.push_back(container->GetItemAt(i)->GetText());
    return texts;
}

// -1 also stands for a missing control or one without a list owner interface.
int CUITestDriver::CurSel(LPCTSTR name) const {
    CControlUI* control = Find(name);
    auto owner = control ? static_cast<IListOwnerUI*>(control->GetInterface(L"IListOwner")) : nullptr;
    return owner ? owner->GetCurSel() : -1;
}

std::vector<TPaintItem> CUITestDriver::Painted(const CControlUI* control) const {
    // The control's own manager is preferred, so a control of another window is looked up in that
    // window's paint log.
    CPaintManagerUI* manager = control && control->GetManager() ? control->GetManager() : Manager();
    return manager ? manager->GetPaintLog().ItemsOf(control) : std::vector<TPaintItem>{};
}

std::vector<TPaintItem> CUITestDriver::Painted(LPCTSTR name) const {
    return Painted(Find(name));
}

// Joins the control's text items in log order, without separators.
CDuiString CUITestDriver::PaintedText(const CControlUI* control) const {
    CDuiString text;
    for (auto& item : Painted(control))
        if (item.kind == TPaintItem::Text)
            text += item.text;
    return text;
}

// With several text items the last one's colour is returned; 0 when no text was painted.
DWORD CUITestDriver::PaintedTextColor(const CControlUI* control) const {
    DWORD color = 0;
    for (auto& item : Painted(control))
        if (item.kind == TPaintItem::Text)
            color = item.color;
    return color;
}

std::vector<CDuiString> CUITestDriver::PaintedImages(const CControlUI* control) const {
    std::vector<CDuiString> images;
    for (auto& item : Painted(control))
        if (item.kind == TPaintItem::Image)
            images.push_back(item.image);
    return images;
}

// A reference to the live list: it grows as messages are pumped and is emptied by
// ClearNotifications. NotificationsOf returns a separate list.
const std::vector<CUITestDriver::Notification>& CUITestDriver::Notifications() const {
    return m_notifications;
}

std::vector<CUITestDriver::Notification> CUITestDriver::NotificationsOf(LPCTSTR type) const {
    std::vector<Notification> result;
    for (auto& n : m_notifications)
        if (n.type == type)
            result.push_back(n);
    return result;
}

void CUITestDriver::ClearNotifications() {
    m_notifications.clear();
}

void CUITestDriver::OnModal(LPCTSTR windowClassName, ModalHandler handler) {
    // A second handler for the same class replaces the first; a handler stays registered after it
    // has run.
    m_modalHandlers[windowClassName] = std::move(handler);
}

const std::vector<CDuiString>& CUITestDriver::UnansweredModals() const {
    return m_unanswered;
}

void CUITestDriver::AnswerNextMessageBox(int answer) {
    ardenix::ScriptMessageBoxAnswer(answer);
}
std::vector<ardenix::MessageBoxRecord> CUITestDriver::MessageBoxes() const {
    return ardenix::MessageBoxRecords();
}
void CUITestDriver::AnswerNextFileDialog(const std::wstring& path) {
    ardenix::ScriptFileDialogChoice(path);
}
void CUITestDriver::CancelNextFileDialog() {
    ardenix::ScriptFileDialogCancel();
}
std::vector<ardenix::FileDialogRecord> CUITestDriver::FileDialogs() const {
    return ardenix::FileDialogRecords();
}

// A null window means the current one. Pumping first lets pending paint reach the image.
TWindowImage CUITestDriver::Capture(HWND window) {
    TWindowImage image;
    PumpUntilIdle();
    ardenix::CaptureWindowImage(window != nullptr ? window : m_hwnd, image);
    return image;
}

bool CUITestDriver::Screenshot(HWND window, const std::string& path) {
    TWindowImage image = Capture(window);
    std::error_code error;
    std::filesystem::path file(path);
    // A bare file name has no folder to create. A failure here goes into error and does not throw;
    // the result comes from writing the file.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    return ardenix::WriteWindowImagePng(image, path);
}

// An unset and an empty variable both give the relative folder "screenshots".
std::string CUITestDriver::ScreenshotFolder() {
    const char* folder = std::getenv("ARDENIX_SCREENSHOT_DIR");
    return folder != nullptr && *folder != '\0' ? folder : "screenshots";
}
