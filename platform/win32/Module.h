// Modules: the running program and the dynamic libraries it loads. Libraries load by file name
// from the program's own folder only, never from a search path.
#pragma once

#include "platform/win32/WinDef.h"

// void (*)() casts to any function type without a warning.
using FARPROC = void (*)();

// Null name: the program. A name equal (ASCII case aside) to the program's file name, with or
// without ".exe", is the program too; the file name of a loaded library is that library.
// Else null (ERROR_MOD_NOT_FOUND).
HMODULE GetModuleHandleA(LPCSTR name);
HMODULE GetModuleHandleW(LPCWSTR name);
// The module's full path ('/' separators), in the ANSI code page for the A form. Returns the
// characters written without the NUL; a too small buffer gets the cut path, NUL-ended, and the
// result size (ERROR_INSUFFICIENT_BUFFER).
DWORD GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size);
DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD size);

// Loads the library of that file name from the program's folder ("mkp.dll"). A name with a
// folder separator is refused (ERROR_INVALID_PARAMETER); a missing or unloadable file gives null
// (ERROR_MOD_NOT_FOUND). Each load is matched by a FreeLibrary.
HMODULE LoadLibraryA(LPCSTR fileName);
HMODULE LoadLibraryW(LPCWSTR fileName);
// An exported function by name; null (ERROR_PROC_NOT_FOUND) when there is none. Ordinals are
// not supported.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

DWORD GetCurrentProcessId();
