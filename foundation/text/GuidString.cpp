/*
 * Makes a new GUID for each call and prints its fields through one of three fixed patterns.
 */
#include "foundation/text/GuidString.h"

#include <cstdio>

#include "platform/win32/Com.h"

namespace {

constexpr const char* kGuidFormat = "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X";
constexpr const char* kBracketFormat = "[%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X]";
constexpr const char* kTagFormat = "#%08X%04X%04X#";

GUID NewGuid() {
    GUID guid;
    CoCreateGuid(&guid);
    return guid;
}

std::string Format(const char* format, const GUID& g) {
    // The longest text, the bracketed one, is 38 characters plus a NUL, so 64 bytes hold it.
    char buffer[64] = {};
    // A format passed here must take all eleven fields in this order; the tag takes only three and
    // is printed on its own.
    std::snprintf(buffer, sizeof buffer, format, g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                  g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buffer;
}

}  // namespace

std::string CreateGuidString() {
    return Format(kGuidFormat, NewGuid());
}

std::string CreateGuidStringBracket() {
    return Format(kBracketFormat, NewGuid());
}

std::string CreateGuidTag() {
    const GUID g = NewGuid();
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, kTagFormat, g.Data1, g.Data2, g.Data3);
    return buffer;
}
