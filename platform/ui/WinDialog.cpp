/*
 * Turns a dialog template into a window whose messages go to a DLGPROC first. CreateDialogParamW
 * parses the resource, converts its size to pixels, creates the window and enters the procedure in
 * procs; from then on DialogWindowProc looks it up for each message. The entry is added after
 * creation, which is why creation messages get default handling, and it is removed at
 * WM_NCDESTROY.
 */
#include "platform/ui/WinDialog.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/WindowTable.h"
#include "platform/win32/LastError.h"
#include "platform/win32/ScreenDpi.h"

namespace {

constexpr int kBaseUnitX = 6;  // "MS Shell Dlg" 8 points at 96 DPI
constexpr int kBaseUnitY = 13;

std::mutex procMutex;  // guards procs
std::map<HWND, DLGPROC> procs;

// Returns the pointer and releases the lock before the procedure runs. A procedure may itself
// create or destroy dialogs, which locks procMutex again, and a std::mutex cannot be taken twice
// by one thread.
DLGPROC ProcOf(HWND hwnd) {
    std::lock_guard lock(procMutex);
    auto found = procs.find(hwnd);
    return found == procs.end() ? nullptr : found->second;
}

LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (DLGPROC proc = ProcOf(hwnd)) {
        if (INT_PTR answer = proc(hwnd, message, wParam, lParam))
            return static_cast<LRESULT>(answer);
    }
    switch (message) {
    case WM_NCDESTROY: {
        std::lock_guard lock(procMutex);
        procs.erase(hwnd);
        return 0;
    }
    case WM_CLOSE:
        return 0;  // a modeless dialog closes only when its owner destroys it
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void EnsureDialogClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &DialogWindowProc;
        wc.lpszClassName = kDialogClassName;
        RegisterClassExW(&wc);
    });
}

// Scales by whole-number division: 13 at 144 DPI is 13 * 144 / 96 = 19. Without a usable DPI the
// base stays as it is.
int DpiScaled(int base, int axis) {
    const int dpi = GetDeviceCaps(nullptr, axis);
    return dpi > 0 ? base * dpi / 96 : base;
}

}  // namespace

BOOL MapDialogRect(HWND, RECT* rect) {
    if (rect == nullptr)
        return FALSE;
    const int bx = DpiScaled(kBaseUnitX, LOGPIXELSX), by = DpiScaled(kBaseUnitY, LOGPIXELSY);
    // Multiplying before dividing keeps the fraction until the end: at 96 DPI a width of 100 units
    // is 100 * 6 / 4 = 150 pixels and a height of 100 is 100 * 13 / 8 = 162.
    rect->left = rect->left * bx / 4;
    rect->right = rect->right * bx / 4;
    rect->top = rect->top * by / 8;
    rect->bottom = rect->bottom * by / 8;
    return TRUE;
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam) {
    if (proc == nullptr || templateName == nullptr || (parent != nullptr && !IsWindow(parent))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HRSRC found = FindResourceW(instance, templateName, RT_DIALOG);
    if (found == nullptr)
        return nullptr;
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(instance, found)));
    if (bytes == nullptr)
        return nullptr;
    DialogTemplate dialog;
    std::string error;
    if (!ParseDialogTemplate(std::string(bytes, SizeofResource(instance, found)), dialog, error)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    EnsureDialogClass();
    RECT size{0, 0, dialog.width, dialog.height};
    MapDialogRect(nullptr, &size);
    // WS_VISIBLE is held back so that the dialog is not shown before WM_INITDIALOG has filled it;
    // the template's own flag is looked at again below.
    const DWORD style = dialog.style & ~static_cast<DWORD>(WS_VISIBLE);
    HWND hwnd = CreateWindowExW(dialog.exStyle, kDialogClassName, dialog.caption.c_str(), style, 0, 0, size.right,
                                size.bottom, parent, nullptr, instance, nullptr);
    if (hwnd == nullptr)
        return nullptr;
    {
        std::lock_guard lock(procMutex);
        procs[hwnd] = proc;
    }
    SendMessageW(hwnd, WM_INITDIALOG, 0, initParam);
    // The procedure may have destroyed the dialog while it was being set up, and the handle must
    // not be used after that.
    if (!IsWindow(hwnd))
        return nullptr;
    if (dialog.style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOWNORMAL);
    return hwnd;
}
