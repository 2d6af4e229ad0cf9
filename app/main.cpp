// The process's entry on this platform: real windows when a desktop is there, then the
// Windows entry function.
#include "app/ProgramEntry.h"
#include "platform/desktop/DesktopWindows.h"
#include "platform/win32/Module.h"
#include "platform/win32/Process.h"

int main() {
    ardenix::UseDesktopWindows();
    const int result = wWinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    ardenix::StopDesktopWindows();
    return result;
}
