// The registry, HKEY_CURRENT_USER only: a per-user store shared by every process of the user
// (the program writes what the updater reads). It lives in one file, mode 0600, in the folder
// named by ARDENIX_REGISTRY_DIR, else $XDG_CONFIG_HOME/ardenix, else ~/.config/ardenix. Every
// change locks the store, writes a temporary file and renames it over the old one.
// Key and value names compare without regard to ASCII case. Names are in the ANSI code page.
#pragma once

#include "platform/win32/KernelObject.h"
#include "platform/win32/LastError.h"
#include "platform/win32/WinDef.h"

#include <string>

using REGSAM = DWORD;
using PHKEY = HKEY*;

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_OPTION_NON_VOLATILE 0x0000u
#define REG_OPTION_VOLATILE 0x0001u
#define REG_CREATED_NEW_KEY 0x0001u
#define REG_OPENED_EXISTING_KEY 0x0002u

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#define ERROR_KEY_DELETED 1018L
#define ERROR_NO_MORE_ITEMS 259L

struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};
using PFILETIME = FILETIME*;

// Results are ERROR_ codes. A null or closed key gives ERROR_INVALID_HANDLE; a store that cannot be
// read (broken file) gives ERROR_INVALID_DATA and is never overwritten.
LONG RegOpenKeyExA(HKEY parent, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExA(HKEY parent, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
LONG RegCloseKey(HKEY key);
// The name of the index-th direct sub-key, in name order; ERROR_NO_MORE_ITEMS past the last.
// *nameSize gives the buffer's characters and receives the name's length without the NUL; a
// too small buffer gives ERROR_MORE_DATA. Classes and write times are not kept (empty, zero).
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                   LPDWORD classSize, PFILETIME lastWriteTime);
// Data of any type as stored. With data null, *size receives the size; a too small *size gives
// ERROR_MORE_DATA with the needed size in *size.
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueA(HKEY key, LPCSTR name);
// Deletes a key that has no sub-keys, with its values.
LONG RegDeleteKeyA(HKEY parent, LPCSTR subKey);

namespace ardenix {
// The folder that holds the store (ARDENIX_REGISTRY_DIR and the rest, as above).
std::string RegistryStoreFolder();
// Makes that folder (mode 0700 for each new part); false when it cannot exist.
bool MakeRegistryStoreFolder();
}  // namespace ardenix
