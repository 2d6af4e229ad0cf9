#include "platform/desktop/DesktopHost.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/desktop/DesktopKeys.h"
#include "platform/ui/ModalWindows.h"
#include "platform/ui/Monitor.h"
#include "platform/ui/WinCursor.h"
#include "platform/ui/WindowTable.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/ScreenDpi.h"

namespace {

constexpr Uint32 kCanvasRefreshMs = 33;
// How long after a popup shows a loss of the keyboard focus is taken as the popup's (SDL
// focuses what it maps where no window manager does, and SDL reports focus changes late).
constexpr Uint32 kPopupFocusMs = 600;

LPARAM Point(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// The mouse-key state of a mouse message.
WPARAM MouseKeys() {
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    SDL_Keymod mods = SDL_GetModState();
    WPARAM keys = 0;
    if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT))
        keys |= MK_LBUTTON;
    if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT))
        keys |= MK_RBUTTON;
    if (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE))
        keys |= MK_MBUTTON;
    if (mods & KMOD_SHIFT)
        keys |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        keys |= MK_CONTROL;
    return keys;
}

void PostKey(HWND hwnd, UINT message, WPARAM key) {
    PostMessageW(hwnd, WM_HOST_KEY, key, static_cast<LPARAM>(message));
}

// A window a click does not activate: a popup that keeps the keyboard with its owner (a drop
// list, the tool windows that pick a value).
bool TakesNoActivation(HWND hwnd) {
    auto record = CWindowTable::Get(hwnd);
    // A window in its modal loop (a tool-window dialog over the main window) takes the keyboard.
    return record && record->parent != nullptr && (record->style & WS_POPUP) && !(record->style & WS_CAPTION) &&
           (record->exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) && !RunsModalLoop(hwnd);
}

// For a disabled window (the owner of a modal loop), the enabled window it owns that has the
// modal loop; the window itself otherwise.
HWND ActivatableWindow(HWND hwnd) {
    for (int depth = 0; depth < 16; ++depth) {
        auto record = CWindowTable::Get(hwnd);
        if (!record || !(record->style & WS_DISABLED))
            return hwnd;
        HWND owned = nullptr;
        for (HWND w : CWindowTable::WindowsOf(record->thread))
            if (auto r = CWindowTable::Get(w); r && r->parent == hwnd && !(r->style & WS_CHILD) &&
                                               (r->style & WS_VISIBLE) && (owned == nullptr || !RunsModalLoop(owned)))
                owned = w;  // the modal one before any floating bar
        if (owned == nullptr)
            return hwnd;
        hwnd = owned;
    }
    return hwnd;
}

// The DPI the desktop asks programs to draw at (the X resource Xft.dpi, as toolkits read it),
// else Windows's default; ARDENIX_SCREEN_DPI still decides when it is set.
std::optional<UINT> DesktopDpi() {
    if (std::getenv("ARDENIX_SCREEN_DPI") != nullptr)
        return std::nullopt;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::nullopt;
    std::optional<UINT> dpi;
    if (const char* resources = XResourceManagerString(display)) {
        const std::string text = resources;
        const std::size_t at = text.find("Xft.dpi:");
        if (at != std::string::npos) {
            const double value = std::strtod(text.c_str() + at + 8, nullptr);
            if (value >= 48 && value <= 960)
                dpi = static_cast<UINT>(value + 0.5);
        }
    }
    XCloseDisplay(display);
    return dpi.value_or(96);
}

}  // namespace

std::shared_ptr<CDesktopHost> CDesktopHost::Start() {
    std::shared_ptr<CDesktopHost> host(new CDesktopHost());
    std::promise<bool> started;
    std::future<bool> result = started.get_future();
    host->m_thread = std::thread([raw = host.get(), &started] { raw->Run(started); });
    if (!result.get()) {
        host->m_thread.join();
        return nullptr;
    }
    return host;
}

CDesktopHost::~CDesktopHost() {
    m_stop = true;
    if (m_thread.joinable()) {
        Post([] {});
        m_thread.join();
    }
}

namespace {

// A window the server already destroyed (closed while a request to it was on its way) is
// no reason to end the program, which Xlib's own handler would do.
int ReportXError(Display* display, XErrorEvent* error) {
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error ignored: %s (request %d)\n", text, static_cast<int>(error->request_code));
    return 0;
}

}  // namespace

void CDesktopHost::Run(std::promise<bool>& started) {
    // Set before SDL starts, so that SDL's own handler passes errors on to it and puts it
    // back when SDL ends.
    XSetErrorHandler(ReportXError);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Images go to the X server as they are; a GL renderer behind the window surface would
    // recreate each window (a new X window) and take a GL of its own beside OSMesa.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        started.set_value(false);
        return;
    }
    m_wakeEvent = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    if (std::optional<UINT> dpi = DesktopDpi())
        ardenix::SetScreenDpi(*dpi, *dpi);
    TakeScreenMetrics();
    started.set_value(true);
    Uint32 lastRefresh = SDL_GetTicks();
    while (!m_stop) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(kCanvasRefreshMs))) {
            do {
                Handle(event);
            } while (SDL_PollEvent(&event));
        }
        RunJobs();
        ShowProgramCursor();
        if (SDL_GetTicks() - lastRefresh >= kCanvasRefreshMs) {
            RefreshCanvases();
            lastRefresh = SDL_GetTicks();
        }
    }
    RunJobs();
    for (auto& [hwnd, shown] : m_windows)
        SDL_DestroyWindow(shown.window);
    m_windows.clear();
    for (auto& [id, cursor] : m_cursors)
        SDL_FreeCursor(cursor);
    m_cursors.clear();
    SDL_Quit();
}

void CDesktopHost::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    SDL_Event wake{};
    wake.type = m_wakeEvent;
    SDL_PushEvent(&wake);
}

void CDesktopHost::RunJobs() {
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard lock(m_mutex);
        jobs.swap(m_jobs);
    }
    for (auto& job : jobs)
        job();
}

void CDesktopHost::Sync() {
    if (std::this_thread::get_id() == m_thread.get_id())
        return;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> waited = done->get_future();
    Post([done] { done->set_value(); });
    waited.wait();
}

void CDesktopHost::RunAndWait(const std::function<void()>& job) {
    if (std::this_thread::get_id() == m_thread.get_id()) {
        job();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> waited = done->get_future();
    Post([done, &job] {
        job();
        done->set_value();
    });
    waited.wait();
}

bool CDesktopHost::SetClipboardText(const std::wstring& text) {
    const std::string utf8 = ardenix::ToUtf8(text);
    bool set = false;
    RunAndWait([&] { set = SDL_SetClipboardText(utf8.c_str()) == 0; });
    return set;
}

std::optional<std::wstring> CDesktopHost::ClipboardText() {
    std::optional<std::wstring> text;
    RunAndWait([&] {
        // SDL answers an empty text (not null) when no program offers one.
        if (char* utf8 = SDL_GetClipboardText()) {
            text = ardenix::FromUtf8(utf8);
            SDL_free(utf8);
        }
    });
    return text;
}

void CDesktopHost::SetTextInputRect(HWND window, const RECT& screenRect) {
    HWND topLevel = window;
    while (topLevel != nullptr && (GetWindowLongPtrW(topLevel, GWL_STYLE) & WS_CHILD))
        topLevel = GetParent(topLevel);
    Post([this, topLevel, screenRect] {
        auto found = m_windows.find(topLevel);
        if (found == m_windows.end() || found->second.window == nullptr)
            return;
        int x = 0, y = 0;
        SDL_GetWindowPosition(found->second.window, &x, &y);
        SDL_Rect rect{screenRect.left - x, screenRect.top - y,
                      std::max(1, static_cast<int>(screenRect.right - screenRect.left)),
                      std::max(1, static_cast<int>(screenRect.bottom - screenRect.top))};
        SDL_SetTextInputRect(&rect);
    });
}

void CDesktopHost::Show(HWND window, const RECT& rect, const std::wstring& title, bool show) {
    auto record = CWindowTable::Get(window);
    const DWORD style = record ? record->style : 0;
    Post([this, window, rect, title, show, style] {
        auto found = m_windows.find(window);
        if (found == m_windows.end()) {
            if (!show)
                return;
            Uint32 flags = SDL_WINDOW_SHOWN;
            if (style & WS_THICKFRAME)
                flags |= SDL_WINDOW_RESIZABLE;
            if ((style & WS_POPUP) && !(style & WS_CAPTION))
                flags |= SDL_WINDOW_BORDERLESS;
            if (TakesNoActivation(window))
                flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
            SDL_Window* had = SDL_GetKeyboardFocus();
            SDL_Window* made = SDL_CreateWindow(ardenix::ToUtf8(title).c_str(), rect.left, rect.top,
                                                rect.right - rect.left, rect.bottom - rect.top, flags);
            if (made == nullptr)
                return;
            found = m_windows.emplace(window, Shown{made, TWindowImage{}}).first;
            KeepFocusFrom(window, had);
            Blit(found->second);
            return;
        }
        if (show) {
            SDL_Window* had = SDL_GetKeyboardFocus();
            SDL_ShowWindow(found->second.window);
            KeepFocusFrom(window, had);
            Blit(found->second);
        } else {
            const bool focused = SDL_GetKeyboardFocus() == found->second.window;
            SDL_HideWindow(found->second.window);
            if (focused)
                FocusOwnerOf(window);
        }
    });
}

void CDesktopHost::ShowProgramCursor() {
    HCURSOR wanted = GetCursor();
    if (wanted == m_cursorShown)
        return;
    m_cursorShown = wanted;
    if (wanted == nullptr) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // The system cursors by their kind; the program's own cursors (the snap marks) as the
    // cross, which SDL has ready on every desktop.
    ardenix::CursorInfo info;
    SDL_SystemCursor kind = SDL_SYSTEM_CURSOR_ARROW;
    if (ardenix::GetCursorDetails(wanted, info)) {
        if (!info.system)
            kind = SDL_SYSTEM_CURSOR_CROSSHAIR;
        else if (info.id == 32513)
            kind = SDL_SYSTEM_CURSOR_IBEAM;
        else if (info.id == 32514)
            kind = SDL_SYSTEM_CURSOR_WAIT;
        else if (info.id == 32515)
            kind = SDL_SYSTEM_CURSOR_CROSSHAIR;
        else if (info.id == 32649)
            kind = SDL_SYSTEM_CURSOR_HAND;
    }
    SDL_Cursor*& cursor = m_cursors[kind];
    if (cursor == nullptr)
        cursor = SDL_CreateSystemCursor(kind);
    if (cursor != nullptr)
        SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
}

void CDesktopHost::KeepFocusFrom(HWND window, SDL_Window* had) {
    // SDL gives a window it shows the focus where no window manager does; a popup that takes
    // no activation hands it straight back.
    if (!TakesNoActivation(window))
        return;
    m_popupShownAt = SDL_GetTicks();
    if (had != nullptr)
        SDL_SetWindowInputFocus(had);
}

void CDesktopHost::Activate(HWND window) {
    if (TakesNoActivation(window))
        return;
    Post([this, window] {
        auto found = m_windows.find(window);
        if (found == m_windows.end() || !(SDL_GetWindowFlags(found->second.window) & SDL_WINDOW_SHOWN))
            return;
        SDL_RaiseWindow(found->second.window);
        SDL_SetWindowInputFocus(found->second.window);
    });
}

void CDesktopHost::FocusOwnerOf(HWND window) {
    // As on Windows, the keyboard goes back to the owner of a window that goes away.
    auto record = CWindowTable::Get(window);
    for (HWND owner = record ? record->parent : nullptr; owner != nullptr; owner = GetParent(owner)) {
        auto found = m_windows.find(owner);
        if (found != m_windows.end() && (SDL_GetWindowFlags(found->second.window) & SDL_WINDOW_SHOWN)) {
            SDL_SetWindowInputFocus(found->second.window);
            return;
        }
    }
}

void CDesktopHost::TakeScreenMetrics() {
    SDL_Rect bounds{}, usable{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        return;
    ardenix::SetScreenSize(bounds.w, bounds.h);
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        ardenix::SetWorkArea(RECT{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h});
    else
        ardenix::ResetWorkArea();
}

void CDesktopHost::Place(HWND window, const RECT& rect) {
    Post([this, window, rect] {
        auto found = m_windows.find(window);
        if (found == m_windows.end())
            return;
        SDL_SetWindowPosition(found->second.window, rect.left, rect.top);
        SDL_SetWindowSize(found->second.window, rect.right - rect.left, rect.bottom - rect.top);
    });
}

void CDesktopHost::SetState(HWND window, int command) {
    Post([this, window, command] {
        auto found = m_windows.find(window);
        if (found == m_windows.end())
            return;
        if (command == SW_MINIMIZE)
            SDL_MinimizeWindow(found->second.window);
        else if (command == SW_MAXIMIZE)
            SDL_MaximizeWindow(found->second.window);
        else
            SDL_RestoreWindow(found->second.window);
    });
}

void CDesktopHost::Present(HWND window, TWindowImage image) {
    auto shared = std::make_shared<TWindowImage>(std::move(image));
    Post([this, window, shared] {
        auto found = m_windows.find(window);
        if (found == m_windows.end())
            return;
        found->second.image = std::move(*shared);
        Blit(found->second);
    });
}

void CDesktopHost::Destroyed(HWND window) {
    auto record = CWindowTable::Get(window);
    const HWND owner = record ? record->parent : nullptr;
    Post([this, window, owner] {
        auto found = m_windows.find(window);
        if (found == m_windows.end())
            return;
        if (SDL_GetKeyboardFocus() == found->second.window) {
            auto kept = m_windows.find(owner);
            if (kept != m_windows.end() && (SDL_GetWindowFlags(kept->second.window) & SDL_WINDOW_SHOWN))
                SDL_SetWindowInputFocus(kept->second.window);
        }
        SDL_DestroyWindow(found->second.window);
        m_windows.erase(found);
    });
}

void CDesktopHost::Blit(Shown& shown) {
    if (!shown.image)
        return;
    SDL_Surface* surface = SDL_GetWindowSurface(shown.window);
    if (surface == nullptr)
        return;
    const int w = std::min(surface->w, shown.image.width), h = std::min(surface->h, shown.image.height);
    SDL_LockSurface(surface);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, shown.image.argb.data(), shown.image.width * 4,
                      surface->format->format, surface->pixels, surface->pitch);
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(shown.window);
}

void CDesktopHost::RefreshCanvases() {
    for (auto& [hwnd, shown] : m_windows) {
        if (!shown.image || CWindowTable::Children(hwnd).empty())
            continue;
        ardenix::ComposeChildSurfaces(hwnd, shown.image);
        Blit(shown);
    }
}

HWND CDesktopHost::WindowOf(Uint32 windowId) const {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    for (auto& [hwnd, shown] : m_windows)
        if (shown.window == window)
            return hwnd;
    return nullptr;
}

void CDesktopHost::PostMouse(Uint32 windowId, UINT message, int x, int y, int wheelDelta) {
    HWND hwnd = WindowOf(windowId);
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (hwnd == nullptr || window == nullptr)
        return;
    // In screen coordinates, from where SDL has the window: the event's point is relative to that.
    int left = 0, top = 0;
    SDL_GetWindowPosition(window, &left, &top);
    PostMessageW(hwnd, WM_HOST_MOUSE, ardenix::HostMouseParam(message, MouseKeys(), wheelDelta),
                 Point(left + x, top + y));
}

void CDesktopHost::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        PostMouse(event.motion.windowID, WM_MOUSEMOVE, event.motion.x, event.motion.y, 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        UINT message = 0;
        if (event.button.button == SDL_BUTTON_LEFT)
            message = down ? (event.button.clicks >= 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            message = down ? (event.button.clicks >= 2 ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
        else if (event.button.button == SDL_BUTTON_MIDDLE)
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        if (message == 0)
            break;
        // A click activates its window, as on Windows, also where no window manager does.
        // A click on the owner of a modal window activates the modal one.
        if (down)
            if (HWND hwnd = WindowOf(event.button.windowID); hwnd != nullptr && !TakesNoActivation(hwnd)) {
                auto found = m_windows.find(ActivatableWindow(hwnd));
                if (found != m_windows.end() && SDL_GetKeyboardFocus() != found->second.window) {
                    SDL_RaiseWindow(found->second.window);
                    SDL_SetWindowInputFocus(found->second.window);
                }
            }
        PostMouse(event.button.windowID, message, event.button.x, event.button.y, 0);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.y == 0)
            break;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        PostMouse(event.wheel.windowID, WM_MOUSEWHEEL, x, y, notches * WHEEL_DELTA);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        HWND hwnd = WindowOf(event.key.windowID);
        unsigned vk = ardenix::VirtualKeyOf(event.key.keysym.sym);
        if (hwnd == nullptr || vk == 0)
            break;
        const bool down = event.type == SDL_KEYDOWN;
        PostKey(hwnd, down ? WM_KEYDOWN : WM_KEYUP, vk);
        // What TranslateMessage makes of the keys that type a character: the control keys, and
        // Ctrl with a letter.
        if (down && (vk == VK_BACK || vk == VK_RETURN || vk == VK_TAB || vk == VK_ESCAPE))
            PostKey(hwnd, WM_CHAR, vk);
        else if (down && (event.key.keysym.mod & KMOD_CTRL) && vk >= 'A' && vk <= 'Z')
            PostKey(hwnd, WM_CHAR, vk - 'A' + 1);
        break;
    }
    case SDL_TEXTINPUT:
        if (HWND hwnd = WindowOf(event.text.windowID))
            for (wchar_t ch : ardenix::FromUtf8(event.text.text))
                PostKey(hwnd, WM_CHAR, static_cast<WPARAM>(ch));
        break;
    case SDL_WINDOWEVENT:
        if (HWND hwnd = WindowOf(event.window.windowID))
            HandleWindowEvent(hwnd, event.window);
        break;
    case SDL_DISPLAYEVENT:
        // A new screen size: maximised windows cover the new work area.
        TakeScreenMetrics();
        for (auto& [hwnd, shown] : m_windows)
            if (IsZoomed(hwnd))
                PostMessageW(hwnd, WM_HOST_STATE, SW_MAXIMIZE, 0);
        break;
    default:
        break;
    }
}

void CDesktopHost::HandleWindowEvent(HWND hwnd, const SDL_WindowEvent& event) {
    Shown& shown = m_windows[hwnd];
    switch (event.event) {
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(shown.window, &x, &y);
        SDL_GetWindowSize(shown.window, &w, &h);
        auto record = CWindowTable::Get(hwnd);
        if (record && record->rect.left == x && record->rect.top == y && record->rect.right - record->rect.left == w &&
            record->rect.bottom - record->rect.top == h)
            break;
        PostMessageW(hwnd, WM_HOST_PLACED, MAKEWPARAM(static_cast<WORD>(x), static_cast<WORD>(y)),
                     MAKELPARAM(static_cast<WORD>(w), static_cast<WORD>(h)));
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        Blit(shown);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // A popup that takes no activation leaves the keyboard with its owner.
        if (TakesNoActivation(hwnd)) {
            FocusOwnerOf(hwnd);
            break;
        }
        // The owner of a modal window (a window manager focused it) hands the focus on.
        if (HWND modal = ActivatableWindow(hwnd); modal != hwnd) {
            auto found = m_windows.find(modal);
            if (found != m_windows.end()) {
                SDL_RaiseWindow(found->second.window);
                SDL_SetWindowInputFocus(found->second.window);
            }
            break;
        }
        PostMessageW(hwnd, WM_HOST_ACTIVATE, TRUE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        // Lost to a popup of ours that hands it back, or already back: not a deactivation.
        SDL_Window* now = SDL_GetKeyboardFocus();
        if (now == shown.window || SDL_GetTicks() - m_popupShownAt < kPopupFocusMs)
            break;
        if (HWND to = now ? WindowOf(SDL_GetWindowID(now)) : nullptr; to != nullptr && TakesNoActivation(to))
            break;
        PostMessageW(hwnd, WM_HOST_ACTIVATE, FALSE, 0);
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        PostMessageW(hwnd, WM_HOST_STATE, SW_MINIMIZE, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        PostMessageW(hwnd, WM_HOST_STATE, SW_MAXIMIZE, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        PostMessageW(hwnd, WM_HOST_STATE, SW_RESTORE, 0);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        PostMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    default:
        break;
    }
}
