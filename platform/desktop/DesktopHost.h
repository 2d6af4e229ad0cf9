// Real windows on a Linux desktop through SDL2. One desktop thread makes every SDL call: it
// opens a window for each shown top-level toolkit window, shows the images the window's thread
// paints (refreshing the GL canvases inside them from their last SwapBuffers), and posts what
// the user does (mouse, wheel, keys, text, focus, moves, sizes, minimising, the close button)
// to the window as window messages. Window threads only hand jobs to it.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui/WindowHost.h"

class CDesktopHost : public ardenix::IWindowHost {
public:
    // Starts the desktop thread; null when SDL cannot open the display.
    static std::shared_ptr<CDesktopHost> Start();
    CDesktopHost(const CDesktopHost&) = delete;
    CDesktopHost& operator=(const CDesktopHost&) = delete;
    ~CDesktopHost() override;

    void Show(HWND window, const RECT& rect, const std::wstring& title, bool show) override;
    void Place(HWND window, const RECT& rect) override;
    void SetState(HWND window, int command) override;
    void Present(HWND window, TWindowImage image) override;
    void Destroyed(HWND window) override;
    void Activate(HWND window) override;
    // The X clipboard (the CLIPBOARD selection), through SDL on the desktop thread.
    bool SetClipboardText(const std::wstring& text) override;
    std::optional<std::wstring> ClipboardText() override;
    // The input method's window opens below the caret (SDL_SetTextInputRect).
    void SetTextInputRect(HWND window, const RECT& screenRect) override;

    // Runs on the desktop thread after the jobs handed over before it (tests wait on it).
    void Sync();

private:
    CDesktopHost() = default;
    struct Shown {
        SDL_Window* window = nullptr;
        TWindowImage image;
    };

    void Run(std::promise<bool>& started);
    void Post(std::function<void()> job);
    // Runs a job on the desktop thread and waits for it (at once when called there).
    void RunAndWait(const std::function<void()>& job);
    void RunJobs();
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(HWND hwnd, const SDL_WindowEvent& event);
    void Blit(Shown& shown);
    void RefreshCanvases();
    HWND WindowOf(Uint32 windowId) const;
    void PostMouse(Uint32 windowId, UINT message, int x, int y, int wheelDelta);
    void FocusOwnerOf(HWND window);
    void KeepFocusFrom(HWND window, SDL_Window* had);
    // The cursor the program set last (SetCursor) over the program's windows.
    void ShowProgramCursor();
    // The screen's size and work area from the first display.
    void TakeScreenMetrics();

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    Uint32 m_wakeEvent = 0;  // set before the thread reports its start
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_jobs;  // guarded by m_mutex
    std::map<HWND, Shown> m_windows;            // desktop thread only
    Uint32 m_popupShownAt = 0;                  // desktop thread only: SDL ticks
    HCURSOR m_cursorShown = nullptr;            // desktop thread only
    std::map<int, SDL_Cursor*> m_cursors;       // desktop thread only: by SDL_SystemCursor
};
