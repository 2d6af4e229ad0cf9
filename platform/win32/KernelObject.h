// Kernel object handles (mutexes, processes, snapshots): a HANDLE points at a KernelObject,
// and CloseHandle destroys it. Other parts of the layer derive their objects from it.
#pragma once

#include "platform/win32/WinDef.h"

struct SECURITY_ATTRIBUTES {
    DWORD nLength = 0;
    LPVOID lpSecurityDescriptor = nullptr;
    BOOL bInheritHandle = FALSE;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Waits up to `milliseconds` (INFINITE: no limit) for the object to be signalled:
    // WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for an object nothing can wait on.
    virtual DWORD Wait(DWORD milliseconds);
};

// Hands out an object as a HANDLE; the handle owns it until CloseHandle.
HANDLE MakeKernelHandle(KernelObject* object);

// The object behind a handle when it is of type T and open; else null.
template <typename T> T* KernelObjectOf(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return dynamic_cast<T*>(static_cast<KernelObject*>(handle));
}

// Waits for the object behind the handle (a process: until it has ended). WAIT_FAILED, with
// ERROR_INVALID_HANDLE, for a null or invalid handle or an object of a kind that cannot be waited on.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Destroys the object behind the handle. FALSE (ERROR_INVALID_HANDLE) for a null or invalid handle.
BOOL CloseHandle(HANDLE handle);
