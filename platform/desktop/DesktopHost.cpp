#include "platform/desktop/DesktopHost.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/desktop/DesktopKeys.h"
#include "platform/ui/WindowTable.h"
#include "platform/win32/CodePage.h"

namespace {

constexpr Uint32 kCanvasRefreshMs = 33;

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
    if (mods & KMOD_SHIFT)
        keys |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        keys |= MK_CONTROL;
    return keys;
}

void PostKey(HWND hwnd, UINT message, WPARAM key) {
    PostMessageW(hwnd, WM_HOST_KEY, key, static_cast<LPARAM>(message));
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
        if (SDL_GetTicks() - lastRefresh >= kCanvasRefreshMs) {
            RefreshCanvases();
            lastRefresh = SDL_GetTicks();
        }
    }
    RunJobs();
    for (auto& [hwnd, shown] : m_windows)
        SDL_DestroyWindow(shown.window);
    m_windows.clear();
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
            SDL_Window* made = SDL_CreateWindow(ardenix::ToUtf8(title).c_str(), rect.left, rect.top,
                                                rect.right - rect.left, rect.bottom - rect.top, flags);
            if (made == nullptr)
                return;
            found = m_windows.emplace(window, Shown{made, TWindowImage{}}).first;
            Blit(found->second);
            return;
        }
        if (show) {
            SDL_ShowWindow(found->second.window);
            Blit(found->second);
        } else {
            SDL_HideWindow(found->second.window);
        }
    });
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
    Post([this, window] {
        auto found = m_windows.find(window);
        if (found == m_windows.end())
            return;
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

void CDesktopHost::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (HWND hwnd = WindowOf(event.motion.windowID))
            PostMessageW(hwnd, WM_MOUSEMOVE, MouseKeys(), Point(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        HWND hwnd = WindowOf(event.button.windowID);
        if (hwnd == nullptr)
            break;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        UINT message = 0;
        if (event.button.button == SDL_BUTTON_LEFT)
            message = down ? (event.button.clicks >= 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            message = down ? (event.button.clicks >= 2 ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
        else if (event.button.button == SDL_BUTTON_MIDDLE)
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        if (message != 0)
            PostMessageW(hwnd, message, MouseKeys(), Point(event.button.x, event.button.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        HWND hwnd = WindowOf(event.wheel.windowID);
        auto record = hwnd ? CWindowTable::Get(hwnd) : std::nullopt;
        if (!record || event.wheel.y == 0)
            break;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(MouseKeys()), static_cast<WORD>(notches * WHEEL_DELTA));
        // As on Windows, the wheel's point is in screen coordinates.
        PostMessageW(hwnd, WM_MOUSEWHEEL, wParam, Point(record->rect.left + x, record->rect.top + y));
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
        PostMessageW(hwnd, WM_HOST_ACTIVATE, TRUE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        PostMessageW(hwnd, WM_HOST_ACTIVATE, FALSE, 0);
        break;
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
