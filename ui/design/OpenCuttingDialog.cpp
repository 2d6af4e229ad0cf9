#include "ui/design/OpenCuttingDialog.h"

#include "platform/ui/WinUser.h"
#include "ui/design/DesignCutting.h"

namespace {

constexpr DWORD kFramedPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// The DPI whose layout scale is the screen's.
unsigned ScreenDpi() {
    return static_cast<unsigned>(96.0 * GetDPIScale() + 0.5);
}

}  // namespace

UINT OpenCuttingDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool) {
    return OpenCuttingDialog(parent, drawing, pool, ProgramCuttingDialogViews());
}

UINT OpenCuttingDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool, const CuttingDialogViews& views) {
    // The dialog deletes itself when its window ends.
    auto* dialog = new DesignCutting(drawing, pool, views);
    if (dialog->Create(parent, L"DesignCuttingWnd", kFramedPopup, WS_EX_TOOLWINDOW) == nullptr) {
        delete dialog;
        return 0;
    }
    dialog->SetDPI(ScreenDpi());
    dialog->CenterWindow();
    return dialog->ShowModal();
}
