// The window object of the toolkit: registers its window class (or a superclass of a system
// class), creates the window with the object as its message handler, shows it, runs a modal
// loop for it and closes it with a result.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/UIDefine.h"

class CWindowWnd {
public:
    CWindowWnd();
    virtual ~CWindowWnd();

    HWND GetHWND() const;
    operator HWND() const;

    bool RegisterWindowClass();
    bool RegisterSuperclass();

    HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT rc,
                HMENU hMenu = nullptr);
    HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x = CW_USEDEFAULT,
                int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU hMenu = nullptr);
    HWND CreateDuiWindow(HWND hwndParent, LPCTSTR pstrWindowName, DWORD dwStyle = 0, DWORD dwExStyle = 0);
    HWND Subclass(HWND hWnd);
    void Unsubclass();
    void ShowWindow(bool bShow = true, bool bTakeFocus = true);
    // Runs a message loop until this window is destroyed, with its owner disabled meanwhile;
    // returns the value given to Close (the wParam of the WM_CLOSE that ended it), 0 otherwise.
    UINT ShowModal();
    // Asks the window to close with a result (posts WM_CLOSE).
    void Close(UINT nRet = 1);
    void CenterWindow();
    void SetIcon(UINT nRes);
    void ResizeClient(int cx = -1, int cy = -1);

    LRESULT SendMessageW(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT PostMessageW(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

    // Called with every window that enters ShowModal, before its loop runs (the test driver's
    // hook that answers modal windows).
    static void SetModalHook(std::function<void(CWindowWnd*)> hook);

protected:
    virtual LPCTSTR GetWindowClassName() const = 0;
    virtual LPCTSTR GetSuperClassName() const;
    virtual UINT GetClassStyle() const;
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    virtual void OnFinalMessage(HWND hWnd);

    static LRESULT CALLBACK __WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK __ControlProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static LRESULT Dispatch(CWindowWnd* window, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

public:
    // The class name of this window (for hooks and tests).
    LPCTSTR WindowClassName() const { return GetWindowClassName(); }

protected:
    struct ModalState {
        bool ended = false;
        UINT result = 0;
    };

    HWND m_hWnd = nullptr;
    WNDPROC m_OldWndProc = nullptr;
    bool m_bSubclassed = false;
    std::shared_ptr<ModalState> m_modal;  // set while a modal loop runs for this window
};
