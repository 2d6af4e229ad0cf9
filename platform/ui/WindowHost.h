// What shows top-level windows for real (a desktop, platform/desktop). With none installed,
// windows are headless. The window system tells the host what the program does to its
// top-level windows, on each window's own thread; the host turns what the user does into
// the window messages below and ordinary input messages, posted to the window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/WinUser.h"
#include "platform/ui/WindowImage.h"

// Posted by the host, handled by DispatchMessageW.
// The user moved or resized the window: wParam x and y, lParam width and height (LOWORD, HIWORD).
#define WM_HOST_PLACED 0x03F0
// The window gained (wParam TRUE) or lost the desktop's keyboard focus.
#define WM_HOST_ACTIVATE 0x03F1
// The user minimised, maximised or restored the window: wParam SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE.
#define WM_HOST_STATE 0x03F2
// A key message for the window with the keyboard focus inside this one: wParam as the key
// message's own, lParam the message (WM_KEYDOWN, WM_KEYUP, WM_CHAR).
#define WM_HOST_KEY 0x03F3
// A mouse message at a point of this top-level window, which the window's thread delivers to
// the window with the capture, else to the deepest visible, enabled window under the point:
// wParam the message (bits 0-15), the MK_ keys (16-31) and the wheel's delta (32-47, signed);
// lParam the point in screen coordinates (LOWORD, HIWORD, signed).
#define WM_HOST_MOUSE 0x03F4

namespace ardenix {

class IWindowHost {
public:
    virtual ~IWindowHost() = default;
    // Shown or hidden, with its screen rectangle and title.
    virtual void Show(HWND window, const RECT& rect, const std::wstring& title, bool show) = 0;
    // Moved or resized by the program.
    virtual void Place(HWND window, const RECT& rect) = 0;
    // Minimised, maximised or restored by the program (SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE).
    virtual void SetState(HWND window, int command) = 0;
    // The window's pixels after a paint.
    virtual void Present(HWND window, TWindowImage image) = 0;
    virtual void Destroyed(HWND window) = 0;
    // Made the active window by the program: the desktop gives it the keyboard focus.
    virtual void Activate(HWND) {}
    // The desktop's clipboard (any thread): false and nullopt when the host keeps none.
    virtual bool SetClipboardText(const std::wstring&) { return false; }
    virtual std::optional<std::wstring> ClipboardText() { return std::nullopt; }
    // Where the caret of a field in this window stands (screen coordinates), so that the
    // input method's window opens beside it. Any window of the program, on its thread.
    virtual void SetTextInputRect(HWND, const RECT&) {}
};

// The wParam of WM_HOST_MOUSE.
inline WPARAM HostMouseParam(UINT message, WPARAM keys, int wheelDelta) {
    return static_cast<WPARAM>(message & 0xFFFF) | (static_cast<WPARAM>(keys & 0xFFFF) << 16) |
           (static_cast<WPARAM>(static_cast<std::uint16_t>(wheelDelta)) << 32);
}

// Installs the host (null: headless again). Set before windows are shown.
void SetWindowHost(std::shared_ptr<IWindowHost> host);
std::shared_ptr<IWindowHost> WindowHost();
// The host of a window: set, and the window is a live top-level one.
std::shared_ptr<IWindowHost> HostOf(HWND window);

}  // namespace ardenix
