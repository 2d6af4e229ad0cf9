/*
 * Creates the five host windows through one helper, each function only pairing a dialog template
 * with a procedure. The cutting and nesting hosts share a template and differ in their procedure
 * alone.
 */
#include "ui/design/DrawViewHosts.h"

namespace {

HWND CreateHost(HINSTANCE instance, HWND parent, int templateNumber, DLGPROC proc) {
    // WM_INITDIALOG is handled inside this call, so the procedure's set-up has run before the
    // window is shown below.
    HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(templateNumber), parent, proc, 0);
    if (dialog == nullptr)
        return nullptr;
    ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

}  // namespace

HWND CreateDesignViewHost(HINSTANCE instance, HWND parent) {
    return CreateHost(instance, parent, kDesignViewHostTemplate, &DesignViewHostProc);
}
HWND CreateCuttingViewHost(HINSTANCE instance, HWND parent) {
    return CreateHost(instance, parent, kPreviewViewHostTemplate, &CuttingViewHostProc);
}
HWND CreateNestViewHost(HINSTANCE instance, HWND parent) {
    return CreateHost(instance, parent, kPreviewViewHostTemplate, &NestViewHostProc);
}
HWND CreateModelPickViewHost(HINSTANCE instance, HWND parent) {
    return CreateHost(instance, parent, kPatternViewHostTemplate, &ModelPickViewHostProc);
}
HWND CreateCarPictureViewHost(HINSTANCE instance, HWND parent) {
    return CreateHost(instance, parent, kCarPictureViewHostTemplate, &CarPictureViewHostProc);
}
