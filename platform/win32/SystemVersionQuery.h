// The system library's version query: GetModuleHandleW(L"ntdll.dll") gives the system module,
// GetProcAddress(module, "RtlGetVersion") the function. This platform answers as Windows 10
// (10.0, build 19045); tests set another answer, a failing query or a missing export.
#pragma once

#include "platform/win32/WinDef.h"

using NTSTATUS = LONG;
inline constexpr NTSTATUS STATUS_SUCCESS = 0;
inline constexpr NTSTATUS STATUS_INVALID_PARAMETER = static_cast<NTSTATUS>(0xC000000DU);
inline constexpr NTSTATUS STATUS_UNSUCCESSFUL = static_cast<NTSTATUS>(0xC0000001U);

struct RTL_OSVERSIONINFOW {
    ULONG dwOSVersionInfoSize;
    ULONG dwMajorVersion;
    ULONG dwMinorVersion;
    ULONG dwBuildNumber;
    ULONG dwPlatformId;
    WCHAR szCSDVersion[128];
};
using PRTL_OSVERSIONINFOW = RTL_OSVERSIONINFOW*;

// Fills the record (its size field must be set); STATUS_INVALID_PARAMETER without a record or
// with a wrong size.
NTSTATUS RtlGetVersion(PRTL_OSVERSIONINFOW info);

namespace ardenix {

// How the version query behaves.
enum class VersionQuery {
    Answers,  // RtlGetVersion reports the set version
    Fails,    // RtlGetVersion returns STATUS_UNSUCCESSFUL
    Missing,  // "ntdll.dll" exports no RtlGetVersion
};
// Tests only: the version the query reports from now on, and how it behaves.
void SetSystemVersion(DWORD major, DWORD minor, DWORD build, VersionQuery query = VersionQuery::Answers);
// Back to Windows 10.
void ResetSystemVersion();
// Whether "ntdll.dll" exports RtlGetVersion now (the module table asks).
bool SystemVersionQueryExported();

}  // namespace ardenix
