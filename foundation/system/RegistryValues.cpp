/*
 * Opens or creates registry keys and keeps texts in them as blocks of one fixed size. Writing pads
 * a text with zeros to 1000 bytes, and reading stops at the first zero, so the padding never
 * shows. A key from OpenOrCreateRegKey is the caller's to close with CloseRegKey.
 */
#include "foundation/system/RegistryValues.h"

#include <cstring>
#include <vector>

namespace {
constexpr DWORD kValueBytes = 1000;
}

HKEY OpenOrCreateRegKey(HKEY parent, const std::string& subKey) {
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExA(parent, subKey.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (opened == ERROR_SUCCESS)
        return key;
    // Only a key that is not there gets created; denied access, for example, gives null.
    if (opened != ERROR_FILE_NOT_FOUND)
        return nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(parent, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        &disposition) != ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

void CloseRegKey(HKEY key) {
    RegCloseKey(key);
}

void RegReadString(HKEY key, const std::string& name, std::string& out) {
    std::vector<char> buffer(kValueBytes, '\0');
    DWORD size = kValueBytes;
    DWORD type = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) !=
        ERROR_SUCCESS) {
        out.clear();
        return;
    }
    // The search for the zero is bounded by the returned size, since stored data need not end in
    // one.
    out.assign(buffer.data(), strnlen(buffer.data(), size));
}

bool RegWriteString(HKEY key, const std::string& name, const std::string& text) {
    const size_t length = std::strlen(text.c_str());
    // Leaves room for a closing zero: 999 bytes are accepted, 1000 are refused.
    if (length >= kValueBytes)
        return false;
    std::vector<char> buffer(kValueBytes, '\0');
    std::memcpy(buffer.data(), text.c_str(), length);
    return RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(buffer.data()), kValueBytes) ==
           ERROR_SUCCESS;
}
