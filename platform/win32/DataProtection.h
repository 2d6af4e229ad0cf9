// Per-user data protection (the data protection API, current-user scope): CryptProtectData
// seals bytes with AES-256-GCM under a random 256-bit key of the user, kept in the file
// HKEY_CURRENT_USER.protect-key (mode 0600) beside the registry store; CryptUnprotectData
// opens them again. A blob sealed under another key, or changed in any byte, does not open
// (ERROR_INVALID_DATA). The optional entropy is bound to the blob and must be given again.
// Not covered: the machine scope (CRYPTPROTECT_LOCAL_MACHINE gives ERROR_NOT_SUPPORTED),
// prompts, and the description, which is not kept (*ppszDataDescr receives null).
#pragma once

#include "platform/win32/LastError.h"
#include "platform/win32/WinDef.h"

#include <cstddef>
#include <string>

struct DATA_BLOB {
    DWORD cbData = 0;
    BYTE* pbData = nullptr;
};
using CRYPT_INTEGER_BLOB = DATA_BLOB;

struct CRYPTPROTECT_PROMPTSTRUCT {
    DWORD cbSize = sizeof(CRYPTPROTECT_PROMPTSTRUCT);
    DWORD dwPromptFlags = 0;
    HWND hwndApp = nullptr;
    LPCWSTR szPrompt = nullptr;
};

#define CRYPTPROTECT_UI_FORBIDDEN 0x1u
#define CRYPTPROTECT_LOCAL_MACHINE 0x4u

// The output's bytes are allocated with LocalAlloc; free them with LocalFree.
BOOL CryptProtectData(DATA_BLOB* dataIn, LPCWSTR description, DATA_BLOB* optionalEntropy, void* reserved,
                      CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags, DATA_BLOB* dataOut);
BOOL CryptUnprotectData(DATA_BLOB* dataIn, LPWSTR* description, DATA_BLOB* optionalEntropy, void* reserved,
                        CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags, DATA_BLOB* dataOut);

using HLOCAL = void*;
// Zero-filled bytes (the flags are not read); null with ERROR_NOT_ENOUGH_MEMORY.
HLOCAL LocalAlloc(UINT flags, std::size_t bytes);
// Frees what LocalAlloc gave (null is fine); answers null.
HLOCAL LocalFree(HLOCAL memory);

namespace ardenix {
// The key file of the current user: beside the registry store (see Registry.h).
std::string DataProtectionKeyPath();
}  // namespace ardenix
