#include "platform/win32/Com.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

HRESULT CoCreateGuid(GUID* guid) {
    if (guid == nullptr) {
        return E_FAIL;
    }
    BYTE bytes[16];
    size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return E_FAIL;
        }
        filled += static_cast<size_t>(got);
    }
    guid->Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
    guid->Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    guid->Data3 = static_cast<WORD>(((bytes[6] & 0x0F) | 0x40) << 8 | bytes[7]);  // version 4
    guid->Data4[0] = static_cast<BYTE>((bytes[8] & 0x3F) | 0x80);                 // RFC 4122 variant
    for (int k = 1; k < 8; ++k)
        guid->Data4[k] = bytes[8 + k];
    return S_OK;
}

HRESULT CoInitialize(LPVOID) {
    return S_OK;
}
void CoUninitialize() {}
HRESULT OleInitialize(LPVOID) {
    return S_OK;
}
void OleUninitialize() {}

LPVOID CoTaskMemAlloc(std::size_t bytes) {
    return std::malloc(bytes == 0 ? 1 : bytes);
}
void CoTaskMemFree(LPVOID block) {
    std::free(block);
}
