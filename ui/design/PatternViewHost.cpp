// The pattern view's host: the left button with capture, moves inside the window, and a
// double click that adds the selected pieces to the design view.
#include "app/DrawViews.h"
#include "ui/design/DrawViewHostSupport.h"
#include "ui/design/DrawViewHosts.h"

namespace {

// The key under which the picked pieces go to the design view.
constexpr const char* kPickedPiecesKey = "111";

// The selection stays in the pattern view, so a second double click adds the pieces again.
void AddSelectedToDesignView(CGLDrawView& pattern) {
    if (!pattern.IsGroupSelected())
        return;
    std::vector<BlockLoopWire> loops;
    pattern.GetAllSelectdGLCurve(loops, false);
    BlockLoopWireMap picked;
    picked[kPickedPiecesKey] = std::move(loops);
    GetDesignView().AddDemain2Model(picked);
}

}  // namespace

INT_PTR CALLBACK ModelPickViewHostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    CGLDrawView& view = GetPatternView();
    const auto flags = static_cast<unsigned>(wParam);
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_INITDIALOG:
        view.InitOpenGL(dialog, false, false, true, true);
        viewhost::InitTips(view);
        view.SetCarFilmSize(0, 0);
        CGLDrawView::SetDrawTri(viewhost::ScreenTriangles());
        return FALSE;
    case WM_MOUSEMOVE:
        if (viewhost::InsideClient(dialog, x, y))
            view.MouseMove(flags, x, y);
        return FALSE;
    case WM_LBUTTONDOWN:
        view.LButtonDown(flags, x, y);
        SetCapture(dialog);
        return FALSE;
    case WM_LBUTTONUP:
        ReleaseCapture();
        view.LButtonUp(flags, x, y);
        return FALSE;
    case WM_LBUTTONDBLCLK:
        AddSelectedToDesignView(view);
        return FALSE;
    default: {
        INT_PTR result = FALSE;
        viewhost::HandleCommon(view, dialog, message, wParam, lParam, result);
        return result;
    }
    }
}
