/*
 * Asks the system library for its version at run time, looking the function up by name so that its
 * absence gives false.
 */
#include "cutting/transport/IsWindows7.h"

#include "platform/win32/Module.h"
#include "platform/win32/SystemVersionQuery.h"

bool IsWindows7() {
    using VersionQuery = NTSTATUS (*)(PRTL_OSVERSIONINFOW);
    HMODULE system = GetModuleHandleW(L"ntdll.dll");
    if (system == nullptr)
        return false;
    auto query = reinterpret_cast<VersionQuery>(GetProcAddress(system, "RtlGetVersion"));
    if (query == nullptr)
        return false;
    RTL_OSVERSIONINFOW info{};
    // RtlGetVersion reads this size to recognise the structure, so it must be set before the call.
    info.dwOSVersionInfoSize = sizeof(info);
    if (query(&info) != STATUS_SUCCESS)
        return false;
    return info.dwMajorVersion == 6 && info.dwMinorVersion == 1;
}
