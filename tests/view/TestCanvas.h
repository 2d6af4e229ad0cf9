// The test canvases of the view: the messages a canvas hands to its view as the design
// window's canvas does, and a toolkit window built that way.
#pragma once

#include "view/CGLDrawView.h"

#include "platform/ui/UIWindow.h"
#include "platform/ui/WinUser.h"

// The messages every test canvas hands to its view as the design window's canvas does;
// false for a message it leaves to the window's default handling.
inline bool ForwardToView(CGLDrawView& view, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    const auto flags = static_cast<unsigned>(wParam);
    result = 0;
    switch (message) {
    case WM_SIZE:
        view.ResizeOpenGL(LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_PAINT:
        view.DrawScene();
        return true;
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_DESTROY:
        view.DestroyOpenGL();
        return true;
    case WM_LBUTTONDOWN:
        view.LButtonDown(flags, x, y);
        return true;
    case WM_LBUTTONUP:
        view.LButtonUp(flags, x, y);
        return true;
    case WM_RBUTTONDOWN:
        view.RButtonDown(flags, x, y);
        return true;
    case WM_RBUTTONUP:
        view.RButtonUp(flags, x, y);
        return true;
    case WM_MOUSEMOVE:
        view.MouseMove(flags, x, y);
        return true;
    case WM_KEYDOWN:
        result = view.OnKeyDown(flags, LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_KEYUP:
        result = view.OnKeyUp(flags, LOWORD(lParam), HIWORD(lParam));
        return true;
    default:
        return false;
    }
}

// A canvas window of the toolkit, as the design window's canvas is: the nesting view's
// set-up, everything else handed to the view.
class ToolkitCanvas : public CWindowWnd {
public:
    explicit ToolkitCanvas(CGLDrawView& view) : view(view) {}
    int paints = 0;
    LRESULT lastKeyDown = 0;

protected:
    LPCTSTR GetWindowClassName() const override { return L"DrawViewToolkitCanvas"; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CREATE)
            return view.InitOpenGL(GetHWND(), false, false, true, false) == 1 ? 0 : -1;
        LRESULT result = 0;
        if (!ForwardToView(view, message, wParam, lParam, result))
            return CWindowWnd::HandleMessage(message, wParam, lParam);
        if (message == WM_PAINT)
            ++paints;
        if (message == WM_KEYDOWN)
            lastKeyDown = result;
        return result;
    }

private:
    CGLDrawView& view;
};
