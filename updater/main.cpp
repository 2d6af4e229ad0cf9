// The updater's process entry on this platform: real windows when a desktop is there, then
// the Windows entry function, which reads no command line.
#include "updater/RunUpdater.h"
#include "updater/UpdaterResources.h"

#include "foundation/system/PathHelpers.h"
#include "platform/desktop/DesktopWindows.h"
#include "platform/win32/Module.h"
#include "platform/win32/Process.h"

int wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    return RunUpdater(GetModuleDir(kUpdaterModuleName));
}

int main() {
    ardenix::UseDesktopWindows();
    const int result = wWinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    ardenix::StopDesktopWindows();
    return result;
}
