// The car picture view's host: left button with capture, right button without.
#include "app/DrawViews.h"
#include "ui/design/DrawViewHostSupport.h"
#include "ui/design/DrawViewHosts.h"

INT_PTR CALLBACK CarPictureViewHostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    CGLDrawView& view = GetCarPictureView();
    const auto flags = static_cast<unsigned>(wParam);
    // These macros keep the sign, which matters while the mouse is captured: a pointer left of or
    // above the client area gives negative coordinates.
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_INITDIALOG:
        view.InitOpenGL(dialog, false, false, true, false);
        viewhost::InitTips(view);
        view.SetCarFilmSize(0, 0);
        CGLDrawView::SetDrawTri(viewhost::ScreenTriangles());
        // FALSE tells the dialog manager not to set the keyboard focus itself.
        return FALSE;
    case WM_MOUSEMOVE:
        // Capture also delivers moves from outside the window; those are dropped.
        if (viewhost::InsideClient(dialog, x, y))
            view.MouseMove(flags, x, y);
        return FALSE;
    case WM_LBUTTONDOWN:
        view.LButtonDown(flags, x, y);
        // With the capture, the button release arrives here even when the pointer has left the
        // window.
        SetCapture(dialog);
        return FALSE;
    case WM_LBUTTONUP:
        ReleaseCapture();
        view.LButtonUp(flags, x, y);
        return FALSE;
    case WM_RBUTTONDOWN:
        view.RButtonDown(flags, x, y);
        return FALSE;
    case WM_RBUTTONUP:
        view.RButtonUp(flags, x, y);
        return FALSE;
    default: {
        INT_PTR result = FALSE;
        // The answer stays FALSE unless the shared handler writes another into result.
        viewhost::HandleCommon(view, dialog, message, wParam, lParam, result);
        return result;
    }
    }
}
