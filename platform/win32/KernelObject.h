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

class KernelObject {
public:
    virtual ~KernelObject() = default;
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

// Destroys the object behind the handle. FALSE (ERROR_INVALID_HANDLE) for a null or invalid handle.
BOOL CloseHandle(HANDLE handle);
