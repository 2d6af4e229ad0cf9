/*
 * Creates a child window that forwards its messages to an OpenGL view. The view's address travels
 * as the creation parameter to WM_CREATE, is kept in the window's user data and is read back from
 * there for later messages. WM_DESTROY releases the canvas and clears the address, which ends the
 * forwarding.
 */
#include "ui/design/NestPreviewHost.h"

#include "platform/ui/WinUser.h"
#include "service/cache/AppGlobalData.h"
#include "view/CGLDrawView.h"

namespace {

constexpr wchar_t kHostClass[] = L"NestPreviewHost";
constexpr double kLargestFilmSide = 1e8;

CGLDrawView* ViewOf(HWND hwnd) {
    return reinterpret_cast<CGLDrawView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The address is stored before InitOpenGL, so a message that reaches the window during the set-up
// already finds its view.
void BindView(HWND hwnd, CGLDrawView& view) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&view));
    view.InitOpenGL(hwnd, false, false, true, false);
    view.SetUnit(0);
    float width = 0.0f, length = 0.0f;
    GetAppGlobalData().appSettings.GetFilmSize(width, length);
    // Both sides must lie strictly between 0 and 1e8; otherwise the view keeps the film size it
    // had.
    if (width > 0.0f && width < kLargestFilmSide && length > 0.0f && length < kLargestFilmSide)
        view.SetCarFilmSize(width, length);
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (create && create->lpCreateParams)
            BindView(hwnd, *static_cast<CGLDrawView*>(create->lpCreateParams));
        return 0;
    }
    CGLDrawView* view = ViewOf(hwnd);
    // Messages sent before WM_CREATE or after WM_DESTROY find no view. WM_NCCREATE is one of them
    // and needs the default answer, or the creation would fail.
    if (view == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        view->ResizeOpenGL(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT:
        view->DrawScene();
        // No BeginPaint is called here, so without this the window would stay invalid and WM_PAINT
        // would keep coming.
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, so no default erase shows before DrawScene paints.
        return 1;
    case WM_MBUTTONDOWN:
        view->MButtonDown(static_cast<unsigned>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MBUTTONUP:
        view->MButtonUp(static_cast<unsigned>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        view->MouseMove(static_cast<unsigned>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_DESTROY:
        view->DestroyOpenGL();
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

HWND CreateNestPreviewHost(HINSTANCE instance, HWND parent, CGLDrawView& view) {
    WNDCLASSEXW wc{};
    // The class is registered by the first call for an instance and found by later ones.
    if (!GetClassInfoExW(instance, kHostClass, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &HostProc;
        wc.hInstance = instance;
        wc.lpszClassName = kHostClass;
        if (RegisterClassExW(&wc) == 0)
            return nullptr;
    }
    // The host starts with zero size; its real size reaches the view through WM_SIZE.
    HWND host = CreateWindowExW(0, kHostClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0,
                                0, parent, nullptr, instance, &view);
    if (host)
        ShowWindow(host, SW_SHOW);
    return host;
}
