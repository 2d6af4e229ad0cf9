/*
 * Holds the set-up and message handling shared by the drawing-view hosts. A host procedure deals
 * with its own messages and passes the rest to HandleCommon; previews are prepared by InitPreview,
 * which takes the film size from the settings and the scale from the design view.
 */
#include "ui/design/DrawViewHostSupport.h"

#include <cstdlib>

#include "app/DrawViews.h"
#include "foundation/language/LanguagePack.h"
#include "service/cache/AppGlobalData.h"

namespace viewhost {

void Resize(CGLDrawView& view, HWND dialog) {
    RECT rect{};
    GetWindowRect(dialog, &rect);
    view.ResizeOpenGL(std::abs(rect.right - rect.left), std::abs(rect.bottom - rect.top));
}

bool InsideClient(HWND dialog, int x, int y) {
    RECT client{};
    GetClientRect(dialog, &client);
    // Right and bottom are exclusive: in a client 200 wide, x 199 is inside and 200 is not.
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

// NaN fails these comparisons too and is refused.
bool IsValidFilmSize(double width, double length) {
    return width > 0 && width < 1e8 && length > 0 && length < 1e8;
}

double DesignUnitScale() {
    const double scale = GetDesignView().GetUnitScale();
    // InitPreview divides by this value, so zero must not get through.
    return scale > 0 ? scale : 1.0;
}

void InitTips(CGLDrawView& view) {
    view.InitTipsLanguage(GetTipsLanguageMap());
}

bool ScreenTriangles() {
    return GetAppGlobalData().appSettings.GetScreenTri() == 1;
}

void InitPreview(CGLDrawView& view) {
    InitTips(view);
    float width = 0, length = 0;
    GetAppGlobalData().appSettings.GetFilmSize(width, length);
    const double scale = DesignUnitScale();
    view.SetUnit(0);
    // With a scale of 0.5, a width setting of 10 is applied as 20.
    if (IsValidFilmSize(width, length))
        view.SetCarFilmSize(width / scale, length / scale);
    CGLDrawView::SetDrawTri(ScreenTriangles());
}

bool HandleCommon(CGLDrawView& view, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    result = FALSE;
    const auto flags = static_cast<unsigned>(wParam);
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_DESTROY:
        view.DestroyOpenGL();
        return true;
    case WM_SIZE:
        Resize(view, dialog);
        return true;
    case WM_PAINT:
        // result stays FALSE, so the default handling still validates the painted area; otherwise
        // WM_PAINT would keep coming.
        view.DrawScene();
        return true;
    case WM_ERASEBKGND:
        // TRUE reports the background as erased, which avoids a flash before the scene is drawn.
        result = TRUE;
        return true;
    case WM_MBUTTONDOWN:
        view.MButtonDown(flags, x, y);
        // Capture brings the button's release here even when the pointer has left the window.
        SetCapture(dialog);
        return true;
    case WM_MBUTTONUP:
        ReleaseCapture();
        view.MButtonUp(flags, x, y);
        return true;
    default:
        return false;
    }
}

}  // namespace viewhost
