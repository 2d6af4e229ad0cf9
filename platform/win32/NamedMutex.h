// Named mutexes as single-instance guards. A name is held by at most one handle at a time across
// every process of the user: a lock on a file in ARDENIX_RUNTIME_DIR, else $XDG_RUNTIME_DIR/ardenix,
// else /tmp/ardenix-<uid>. The system drops the lock when the holder closes it or dies, and
// started programs do not inherit it.
#pragma once

#include "platform/win32/KernelObject.h"
#include "platform/win32/WinDef.h"

// A handle to the named mutex. When another handle (of this or another process) already holds the
// name, the handle returned does not hold it and GetLastError gives ERROR_ALREADY_EXISTS; otherwise
// GetLastError gives ERROR_SUCCESS. Null (with the error) when the lock file cannot be made.
// A null name makes an unnamed mutex. Close with CloseHandle.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCWSTR name);
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCSTR name);
// Nothing to release here: the guard is held until CloseHandle.
BOOL ReleaseMutex(HANDLE mutex);
