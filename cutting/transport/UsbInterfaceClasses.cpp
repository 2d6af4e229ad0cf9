/*
 * Formats a GUID as lower-case text in braces.
 */
#include "cutting/transport/UsbInterfaceClasses.h"

#include <cwchar>

std::wstring GuidText(const GUID& guid) {
    // The text takes 38 characters and a terminator, so 40 suffice.
    wchar_t text[40];
    std::swprintf(text, 40, L"{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", guid.Data1, guid.Data2, guid.Data3,
                  guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}
