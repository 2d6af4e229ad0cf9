/*
 * Turns kernel objects into HANDLEs and back; waiting goes to the object's own Wait, and closing
 * deletes it through its virtual destructor.
 */
#include "platform/win32/KernelObject.h"

#include "platform/win32/LastError.h"

HANDLE MakeKernelHandle(KernelObject* object) {
    // Converts from the KernelObject base, because handles are cast back to exactly that type.
    return static_cast<HANDLE>(object);
}

DWORD KernelObject::Wait(DWORD) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return static_cast<KernelObject*>(handle)->Wait(milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete static_cast<KernelObject*>(handle);
    return TRUE;
}
