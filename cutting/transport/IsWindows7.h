#pragma once

// True when "ntdll.dll"'s RtlGetVersion reports version 6.1; false when the function is
// missing or fails.
bool IsWindows7();
