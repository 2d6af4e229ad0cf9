// Drives toolkit windows from tests the way a user would, through window messages: opens a
// window, finds controls by name, clicks, double-clicks, drags, types, sends keys and the
// mouse wheel, pumps the thread's messages until idle or until a condition holds, advances
// the (manual) message clock timer by timer, reads texts, states, colours, rectangles,
// items and what the last paint drew, records every notification, and answers modal windows
// of a given window class as they open. Message boxes and file dialogs are scripted with
// platform/win32/DialogScript.h. One driver at a time, on the thread that owns the windows.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/WindowImage.h"
#include "platform/win32/DialogScript.h"

class CUITestDriver {
public:
    struct Notification {
        CDuiString sender;  // the sender's name
        CControlUI* pSender = nullptr;
        CDuiString type;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    using ModalHandler = std::function<void(CUITestDriver&, CWindowWnd*)>;

    // Switches the message clock to manual and starts recording notifications.
    CUITestDriver();
    ~CUITestDriver();

    // Creates the window (a default frame style when none is given), shows it, makes it the
    // driven window and pumps until idle. Returns the window handle, null when creation failed.
    HWND Open(CWindowWnd* window, HWND parent = nullptr, DWORD style = 0x10CF0000, DWORD exStyle = 0, int width = 800,
              int height = 600);
    // Makes another window the driven one (the one the name lookups and clicks use).
    void Use(HWND hwnd);
    HWND Current() const;
    CPaintManagerUI* Manager() const;

    CControlUI* Find(LPCTSTR name) const;
    template <typename T> T* FindAs(LPCTSTR name) const { return dynamic_cast<T*>(Find(name)); }
    // The control's centre in client coordinates (after a layout pass).
    POINT CenterOf(LPCTSTR name);

    // Mouse, by control name (at its centre) or at a point in client coordinates of the driven
    // window; each message goes to the window that captured the mouse, else to the child
    // window under the point (a GL canvas over the toolkit window), else to the driven window.
    // A double click comes as down, up, double click, up (a second down for a window class
    // without CS_DBLCLKS).
    void Click(LPCTSTR name);
    void ClickAt(POINT pt);
    void DoubleClick(LPCTSTR name);
    void DoubleClickAt(POINT pt);
    void RightClick(LPCTSTR name);
    void RightClickAt(POINT pt);
    void MiddleClickAt(POINT pt);
    void MiddleDown(POINT pt);
    void MiddleUp(POINT pt);
    void MouseMove(POINT pt);
    void MouseDown(POINT pt);
    void MouseUp(POINT pt);
    // The caption band, at points in client coordinates: where the window's WM_NCHITTEST answers
    // HTCAPTION, a press, a move to `to` and a release on the caption (which moves the window),
    // and a double click on it (WM_NCLBUTTONDBLCLK); elsewhere the plain client mouse messages.
    void DragCaption(POINT from, POINT to);
    void DoubleClickCaption(POINT pt);
    // Wheel notches at a point: positive turns up, negative down; one message per notch.
    void Wheel(POINT pt, int notches);
    void Wheel(LPCTSTR name, int notches);
    // Selecting: an option or check box by clicking it; a combo item through its drop list.
    void SelectOption(LPCTSTR name);
    void SelectComboItem(LPCTSTR name, int index);

    // Keyboard, to the window that has the keyboard focus (the driven window when none has).
    void TypeText(LPCTSTR name, const std::wstring& text);  // clicks the control first
    void Type(const std::wstring& text);
    void SendKey(UINT vk);
    // Holds a key (Ctrl, Shift, Alt) for GetKeyState and GetAsyncKeyState until released.
    void HoldKey(UINT vk, bool down);

    // Runs the thread's messages until none is left (timers run only when due). False when it
    // stopped after maxMessages, which means something keeps posting.
    bool PumpUntilIdle(int maxMessages = 100000);
    // Pumps (waiting for messages from other threads) until the condition holds or the real
    // time-out, a safety net that a passing run never reaches, passes; true when it held.
    bool PumpUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(60000));
    // Moves the clock forward, stopping at every due timer so each period fires once.
    void AdvanceClock(std::uint64_t milliseconds);

    // Reading.
    CDuiString Text(LPCTSTR name) const;
    bool IsVisible(LPCTSTR name) const;
    bool IsEnabled(LPCTSTR name) const;
    bool IsSelected(LPCTSTR name) const;  // an option, check box or list row
    bool IsFocused(LPCTSTR name) const;
    RECT Rect(LPCTSTR name);
    DWORD BkColor(LPCTSTR name) const;
    std::vector<CDuiString> Items(LPCTSTR name) const;  // texts of a list's or combo's rows
    int CurSel(LPCTSTR name) const;
    // What the last paint pass drew for a control.
    std::vector<TPaintItem> Painted(const CControlUI* control) const;
    std::vector<TPaintItem> Painted(LPCTSTR name) const;
    // The texts drawn for a control in the last paint, joined, and the colour of the last one.
    CDuiString PaintedText(const CControlUI* control) const;
    DWORD PaintedTextColor(const CControlUI* control) const;
    std::vector<CDuiString> PaintedImages(const CControlUI* control) const;

    // The window as shown, its GL canvases included (the driven window when none is given),
    // after painting what waits; empty when it has no pixels.
    TWindowImage Capture(HWND window = nullptr);
    // Writes that image as a PNG file, making its folder; false when it cannot.
    bool Screenshot(HWND window, const std::string& path);
    // The folder window tests write their screenshots to: $ARDENIX_SCREENSHOT_DIR, else
    // "screenshots" in the working folder.
    static std::string ScreenshotFolder();

    // Notifications of every window, in order.
    const std::vector<Notification>& Notifications() const;
    std::vector<Notification> NotificationsOf(LPCTSTR type) const;
    void ClearNotifications();

    // Modal windows: the handler runs inside the window's modal loop as soon as it opens, with
    // the modal window driven; a window whose class has no handler is closed with 0 and noted.
    // The driver pumps first, so a window that closes and frees itself may be gone when the
    // handler runs: its handle stays Current().
    void OnModal(LPCTSTR windowClassName, ModalHandler handler);
    const std::vector<CDuiString>& UnansweredModals() const;

    // Message boxes and file dialogs, through the scripted answers of platform/win32/DialogScript.h.
    void AnswerNextMessageBox(int answer);
    std::vector<ardenix::MessageBoxRecord> MessageBoxes() const;
    void AnswerNextFileDialog(const std::wstring& path);
    void CancelNextFileDialog();
    std::vector<ardenix::FileDialogRecord> FileDialogs() const;

private:
    // The deepest visible, enabled child window under a point of the driven window, else the
    // driven window itself.
    HWND WindowAt(POINT pt) const;
    // To the capturing window, else the window under the point, in its client coordinates; a
    // double click to a class without CS_DBLCLKS arrives as a second button press.
    void SendMouse(UINT message, POINT pt, WPARAM keys);
    // The screen point of a client point, as an lParam, and the window's hit test there.
    LPARAM ScreenPoint(POINT pt) const;
    LRESULT HitTest(POINT pt) const;
    HWND KeyTarget() const;

    HWND m_hwnd = nullptr;
    std::vector<Notification> m_notifications;
    std::map<std::wstring, ModalHandler> m_modalHandlers;
    std::vector<CDuiString> m_unanswered;
};
