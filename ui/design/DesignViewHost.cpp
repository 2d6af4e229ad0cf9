// The design view's host: its cursor, the picking of a point for a waiting dialog and the
// notices to the parent after clicks (213, 100 / 200 / 2000) and double clicks (336, 0 / 1 / 2).
#include "app/DrawViews.h"
#include "platform/ui/WinCursor.h"
#include "platform/win32/Module.h"
#include "service/cache/AppGlobalData.h"
#include "ui/design/DesignCanvasNotices.h"
#include "ui/design/DesignWorkspaceState.h"
#include "ui/design/DrawViewHostSupport.h"
#include "ui/design/DrawViewHosts.h"

namespace {

// The notice is posted, not sent, so the host's procedure does not wait for whatever the parent
// does in answer.
void Notify(HWND dialog, WPARAM code, LPARAM detail) {
    PostMessageW(GetParent(dialog), viewhost::kNoticeMessage, code, detail);
}

// Loaded once, kept for the life of the process; the system cross when it cannot be loaded.
HCURSOR SnapCurvePointCursor() {
    static const HCURSOR cursor = [] {
        HCURSOR own = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kSnapCurvePointCursor));
        return own != nullptr ? own : LoadCursorW(nullptr, IDC_CROSS);
    }();
    return cursor;
}

// With no tool active the curve-snap state decides, and values other than 1 and 2 give the arrow.
// With a tool active only GetSnapeState counts, so the curve-point cursor is not shown then.
HCURSOR ChooseCursor(CGLDrawView& view) {
    if (ActiveToolState() == 0) {
        switch (view.GetSnapCurvePtState()) {
        case 1:
            return SnapCurvePointCursor();
        case 2:
            return LoadCursorW(nullptr, IDC_CROSS);
        default:
            return LoadCursorW(nullptr, IDC_ARROW);
        }
    }
    return LoadCursorW(nullptr, view.GetSnapeState() ? IDC_CROSS : IDC_ARROW);
}

void InitDesignView(CGLDrawView& view, HWND dialog) {
    view.InitOpenGL(dialog, false, true, true, false);
    viewhost::InitTips(view);
    view.SetCurveSnapPt(true);
    CGLDrawView::SetDrawTri(viewhost::ScreenTriangles());
    const AppSettings& settings = GetAppGlobalData().appSettings;
    float width = 0, length = 0;
    settings.GetFilmSize(width, length);
    view.SetUnit(settings.GetUserUnit());
    // The size goes in undivided because SetUnit has just given the view the setting's unit;
    // viewhost::InitPreview sets unit 0 and has to convert. An unusable size is left out and the
    // view keeps what it had.
    if (viewhost::IsValidFilmSize(width, length))
        view.SetCarFilmSize(width, length);  // the setting holds the display unit
}

}  // namespace

INT_PTR CALLBACK DesignViewHostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    CGLDrawView& view = GetDesignView();
    const auto flags = static_cast<unsigned>(wParam);
    // These macros keep the sign, which matters in a captured drag: 5 pixels left of the window x
    // is -5, where LOWORD would give 65531.
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    // Read once up front, so a message is handled wholly in one mode even if the view's code
    // changes the flag meanwhile.
    const bool picking = PickPointMode();
    switch (message) {
    case WM_INITDIALOG:
        InitDesignView(view, dialog);
        // FALSE keeps the system from moving the keyboard focus to the new dialog.
        return FALSE;
    case WM_SIZE:
        // Handled here and not left to HandleCommon, because this view also needs UpdateViewRect
        // after the resize.
        viewhost::Resize(view, dialog);
        view.UpdateViewRect(true);
        return FALSE;
    case WM_MOUSEMOVE:
        // The cursor is chosen before the view sees the move, so a snap state changed by MouseMove
        // shows at the next move.
        SetCursor(ChooseCursor(view));
        // During a captured drag the pointer can leave the client area; such moves are not passed
        // on, so the view keeps its last inside position.
        if (viewhost::InsideClient(dialog, x, y))
            view.MouseMove(flags, x, y);
        else
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return FALSE;
    case WM_LBUTTONDOWN:
        // A pick takes no capture and starts no drag: the press gives the view the point, and the
        // release tells the parent.
        if (picking) {
            view.OnLBDownSelectPt(flags, x, y);
        } else {
            view.LButtonDown(flags, x, y);
            SetCapture(dialog);
        }
        return FALSE;
    case WM_LBUTTONUP:
        if (picking) {
            Notify(dialog, kClickNotice, kPointPicked);
        } else {
            // Capture ends before the view handles the release, and the parent is notified last,
            // after the view has finished the click.
            ReleaseCapture();
            view.LButtonUp(flags, x, y);
            Notify(dialog, kClickNotice, kLeftClicked);
        }
        return FALSE;
    case WM_RBUTTONDOWN:
        // While a point is being picked the right button does nothing, so it cannot disturb the
        // pick. Otherwise its press also ends the active tool.
        if (!picking) {
            view.RButtonDown(flags, x, y);
            SetCapture(dialog);
            ActiveToolState() = 0;
        }
        return FALSE;
    case WM_RBUTTONUP:
        if (!picking) {
            ReleaseCapture();
            view.RButtonUp(flags, x, y);
            Notify(dialog, kClickNotice, kRightClicked);
        }
        return FALSE;
    // Windows sends this in place of the second WM_LBUTTONDOWN, so the view gets no press for it,
    // though the release still arrives as WM_LBUTTONUP. Select modes other than 0 and 1 send no
    // notice.
    case WM_LBUTTONDBLCLK: {
        const int mode = view.GetSelectMode();
        if (mode == 0)
            Notify(dialog, kDoubleClickNotice,
                   view.IsGroupSelected() ? kDoubleClickOnSelection : kDoubleClickOnNothing);
        else if (mode == 1)
            Notify(dialog, kDoubleClickNotice, kDoubleClickInPointMode);
        return FALSE;
    }
    default: {
        INT_PTR result = FALSE;
        // The return value can be ignored: HandleCommon sets result to FALSE first, which is also
        // the right answer for messages it does not know.
        viewhost::HandleCommon(view, dialog, message, wParam, lParam, result);
        return result;
    }
    }
}
