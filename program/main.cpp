// The process's entry on this platform: real windows when a desktop is there, the program's
// parts (ProgramParts.h), then the Windows entry function.
#include "app/ProgramEntry.h"
#include "foundation/threads/ThreadLog.h"
#include "platform/desktop/DesktopWindows.h"
#include "platform/win32/Module.h"
#include "platform/win32/Process.h"
#include "program/ProgramParts.h"

int main() {
    ardenix::UseDesktopWindows();
    InstallProgramParts();
    const int result = wWinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    ardenix::StopDesktopWindows();
    SetThreadLog(nullptr);
    return result;
}
