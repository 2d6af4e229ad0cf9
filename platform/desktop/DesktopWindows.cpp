/*
 * Switches the program between headless and real windows by installing or removing a CDesktopHost
 * as the window host, together with the presenter for message boxes and file dialogs. The
 * installed host is the only record of the current mode, so both switching functions look at its
 * type first.
 */
#include "platform/desktop/DesktopWindows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/FileDialogWindow.h"
#include "platform/desktop/MessageBoxWindow.h"

bool ardenix::WantsDesktopWindows() {
    const char* display = std::getenv("DISPLAY");
    const char* mode = std::getenv("ARDENIX_DISPLAY");
    return display != nullptr && *display != '\0' && (mode == nullptr || std::strcmp(mode, "headless") != 0);
}

bool ardenix::UseDesktopWindows() {
    if (!WantsDesktopWindows())
        return false;
    // A repeated call keeps the running host and its thread.
    if (std::dynamic_pointer_cast<CDesktopHost>(WindowHost()))
        return true;
    auto host = CDesktopHost::Start();
    if (!host) {
        std::fprintf(stderr, "[windows] the display does not open (%s); windows stay headless\n", SDL_GetError());
        return false;
    }
    SetWindowHost(host);
    // Unscripted message boxes and file dialogs ask the user in windows of their own.
    SetDialogPresenter(DialogPresenter{&ShowMessageBoxWindow, &ShowFileDialogWindow});
    return true;
}

void ardenix::StopDesktopWindows() {
    // A host of another type stays installed, and its presenter too.
    if (std::dynamic_pointer_cast<CDesktopHost>(WindowHost())) {
        SetDialogPresenter(DialogPresenter{});
        SetWindowHost(nullptr);
    }
}
