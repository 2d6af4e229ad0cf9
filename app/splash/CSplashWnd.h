// The wait splash: a spinning ring and one line of text ("SplashLabel") over a page while its
// task runs. Built with new; the object deletes itself when its window is gone, so the creator
// uses neither the pointer nor the handle after that. Its close button, when the layout shows
// it, posts kSplashClosedMessage to the parent and closes the window with 16.
//
// Thread rule: the window and its controls belong to the thread that created it. SetSplashText
// may come from any thread: `textLock` guards the kept text, the window handle and its thread;
// from another thread the text reaches the label through a posted copy.
#pragma once

#include "platform/ui/UIWindowImplBase.h"

#include <mutex>
#include <string>
#include <thread>

// Posted to the splash's parent when the close button was used (no parameters).
constexpr UINT kSplashClosedMessage = WM_USER + 266;  // 1290

class CSplashWnd : public WindowImplBase {
public:
    explicit CSplashWnd(const CDuiString& text);

    // Keeps the text and shows it at once when the window is up: directly on the window's
    // thread, through a posted copy from any other.
    void SetSplashText(const CDuiString& text);
    // Shows the text in the splash of that window, from any thread: a posted copy, which a window
    // that is gone never sees. For a caller that holds the handle but cannot know whether the
    // object still lives.
    static void PostSplashText(HWND splash, const std::wstring& text);
    void InitWindow() override;

protected:
    ~CSplashWnd() override;
    LPCTSTR GetWindowClassName() const override;
    void OnFinalMessage(HWND hWnd) override;
    void OnClick(TNotifyUI& msg) override;
    CDuiString GetSkinFile() override;
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    void ShowText(const std::wstring& text);

    CControlUI* promptLabel = nullptr;  // "SplashLabel"; null until InitWindow; window's thread only
    mutable std::mutex textLock;
    std::wstring splashText;   // guarded by textLock
    HWND window = nullptr;     // guarded by textLock; set by InitWindow, cleared when the window goes
    std::thread::id uiThread;  // guarded by textLock; the window's thread
};
