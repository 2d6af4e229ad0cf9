/*
 * Passes the clipboard text to or from the window host, and falls back to a mutex-guarded string
 * in the process when there is no host or the host declines.
 */
#include "platform/ui/Clipboard.h"

#include <mutex>

#include "platform/ui/WindowHost.h"

namespace {
std::mutex clipboardMutex;      // guards processClipboard
std::wstring processClipboard;  // the clipboard while no host keeps one
}  // namespace

void ardenix::SetClipboardText(const std::wstring& text) {
    // The shared pointer keeps the host alive during the call.
    if (std::shared_ptr<IWindowHost> host = WindowHost(); host && host->SetClipboardText(text))
        return;
    std::lock_guard lock(clipboardMutex);
    processClipboard = text;
}

std::wstring ardenix::ClipboardText() {
    if (std::shared_ptr<IWindowHost> host = WindowHost())
        if (std::optional<std::wstring> text = host->ClipboardText())
            return *text;
    std::lock_guard lock(clipboardMutex);
    return processClipboard;
}
