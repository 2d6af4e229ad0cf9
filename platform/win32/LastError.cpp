#include "platform/win32/LastError.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;  // per thread, as on Windows
}

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD code) {
    lastError = code;
}
