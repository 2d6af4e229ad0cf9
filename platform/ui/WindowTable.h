// The process-wide table of windows of the headless window system.
// Handles are never reused, so a handle of a destroyed window stays invalid.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/WinUser.h"

struct WindowRecord {
    std::wstring className;
    WNDPROC proc = nullptr;
    HWND parent = nullptr;
    std::thread::id thread;
    RECT rect;  // relative to the parent for a child window, screen coordinates otherwise
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT classStyle = 0;
    bool alive = true;
    bool destroying = false;
    bool needsPaint = false;
    RECT updateRect;  // the client area waiting to be painted, empty when none
    bool iconic = false;
    bool zoomed = false;
    RECT restoreRect{};  // the rectangle before maximising, while zoomed
    std::wstring text;
    LONG_PTR userData = 0;
    UINT_PTR id = 0;
    HICON bigIcon = nullptr;  // WM_SETICON's; not owned
    HICON smallIcon = nullptr;
};

class CWindowTable {
public:
    static HWND Add(WindowRecord record);
    // A copy of the record of a live window.
    static std::optional<WindowRecord> Get(HWND hwnd);
    // Changes the record of a live window; false when the window is gone.
    static bool Update(HWND hwnd, const std::function<void(WindowRecord&)>& change);
    static std::vector<HWND> Children(HWND hwnd);
    // A window of the thread that waits to be painted, its paint flag cleared when remove is set.
    static HWND TakePaint(std::thread::id thread, HWND filter, bool remove);
    static std::vector<HWND> WindowsOf(std::thread::id thread);

    static ATOM RegisterClass(const WNDCLASSEXW& wc);
    static std::optional<WNDCLASSEXW> FindClass(const std::wstring& name);
};
