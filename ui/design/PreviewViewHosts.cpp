// The cutting and nesting previews' hosts: they take only the middle button.
#include "app/DrawViews.h"
#include "ui/design/DrawViewHostSupport.h"
#include "ui/design/DrawViewHosts.h"

namespace {

// Both hosts run through this one procedure; showAllGroups matters only at WM_INITDIALOG, where
// the view gets its OpenGL window before InitPreview sets it up.
INT_PTR PreviewProc(CGLDrawView& view, bool showAllGroups, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        view.InitOpenGL(dialog, false, false, showAllGroups, false);
        viewhost::InitPreview(view);
        // FALSE keeps the dialog manager from giving a control the default keyboard focus.
        return FALSE;
    }
    // Stays FALSE, meaning not processed, unless HandleCommon sets it.
    INT_PTR result = FALSE;
    viewhost::HandleCommon(view, dialog, message, wParam, lParam, result);
    return result;
}

}  // namespace

INT_PTR CALLBACK CuttingViewHostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return PreviewProc(GetCuttingPreviewView(), false, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK NestViewHostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return PreviewProc(GetNestPreviewView(), true, dialog, message, wParam, lParam);
}
