/*
 * Loads cursors once and hands out the address of each stored entry as its handle. LoadCursorW
 * looks in the loaded map, otherwise works out the details from a built-in rule or from the .cur
 * resource, and stores them in cursors. GetCursorDetails finds an entry again by comparing
 * addresses. The two containers share one mutex and only grow; the shown cursor is a separate
 * atomic, so SetCursor and GetCursor take no lock.
 */
#include "platform/ui/WinCursor.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>

#include "platform/win32/LastError.h"

namespace {

struct Cursor {
    ardenix::CursorInfo info;
};

std::mutex cursorMutex;     // guards cursors and loaded
std::list<Cursor> cursors;  // a list, so handles (addresses) never move
std::map<std::wstring, HCURSOR> loaded;
std::atomic<HCURSOR> shown{nullptr};

HCURSOR HandleOf(Cursor& cursor) {
    return reinterpret_cast<HCURSOR>(&cursor);
}

// Builds the cache key, such as "system:#32512" for a number or "resource:HAND" for the name
// "hand". Only a to z are folded, so other letters still have to match exactly.
std::wstring KeyOf(bool system, LPCWSTR name) {
    std::wstring key = system ? L"system:" : L"resource:";
    if (IS_INTRESOURCE(name))
        return key + L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    for (const wchar_t* c = name; *c; ++c)
        key += (*c >= L'a' && *c <= L'z') ? static_cast<wchar_t>(*c - L'a' + L'A') : *c;
    return key;
}

// Joins little-endian bytes one at a time, so p needs no alignment: 0x02, 0x01 gives 0x0102.
std::uint16_t CursorWord(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t CursorDword(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The first image of a .cur file: header (reserved 0, type 2, count), 16-byte entries.
bool ReadCurFile(const unsigned char* bytes, std::size_t size, ardenix::CursorInfo& info) {
    if (bytes == nullptr || size < 6 + 16 || CursorWord(bytes) != 0 || CursorWord(bytes + 2) != 2 ||
        CursorWord(bytes + 4) == 0)
        return false;
    const std::size_t count = CursorWord(bytes + 4);
    // The whole entry table must fit before an entry is read: with 2 images that takes 6 + 32 = 38
    // bytes.
    if (6 + 16 * count > size)
        return false;
    const unsigned char* entry = bytes + 6;
    const std::uint32_t imageBytes = CursorDword(entry + 8), offset = CursorDword(entry + 12);
    // offset > size is tested first, because size - offset would otherwise wrap round to a huge
    // number and let a bad length through.
    if (imageBytes == 0 || offset < 6 + 16 * count || offset > size || imageBytes > size - offset)
        return false;
    // The size fields are single bytes, so the format writes 256 as 0.
    info.width = entry[0] == 0 ? 256 : entry[0];
    info.height = entry[1] == 0 ? 256 : entry[1];
    info.hotX = CursorWord(entry + 4);
    info.hotY = CursorWord(entry + 6);
    return info.hotX < info.width && info.hotY < info.height;
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool system = instance == nullptr;
    const std::wstring key = KeyOf(system, name);
    {
        // The lock is dropped before the resource is read; the second lookup below makes up for
        // it.
        std::lock_guard lock(cursorMutex);
        if (auto found = loaded.find(key); found != loaded.end())
            return found->second;
    }
    ardenix::CursorInfo info;
    info.system = system;
    info.id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : 0;
    if (system) {
        const int id = info.id;
        // A system cursor asked for by a string has id 0 and is refused here too.
        if (id != 32512 && id != 32513 && id != 32514 && id != 32515 && id != 32649) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        info.width = info.height = 32;
        // The arrow points with its top left corner, the other system cursors with the middle of
        // their 32 by 32 square.
        info.hotX = id == 32512 ? 0 : 16;
        info.hotY = id == 32512 ? 0 : 16;
    } else {
        HRSRC found = FindResourceW(instance, name, RT_GROUP_CURSOR);
        if (found == nullptr)
            return nullptr;
        const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(instance, found)));
        if (!ReadCurFile(bytes, SizeofResource(instance, found), info)) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
    }
    std::lock_guard lock(cursorMutex);
    // Another thread may have loaded the same cursor meanwhile. Taking its entry keeps one handle
    // per key.
    if (auto found = loaded.find(key); found != loaded.end())
        return found->second;
    cursors.push_back(Cursor{info});
    HCURSOR handle = HandleOf(cursors.back());
    loaded[key] = handle;
    return handle;
}

HCURSOR SetCursor(HCURSOR cursor) {
    return shown.exchange(cursor);
}

HCURSOR GetCursor() {
    return shown.load();
}

namespace ardenix {
bool GetCursorDetails(HCURSOR cursor, CursorInfo& info) {
    std::lock_guard lock(cursorMutex);
    // The given handle is compared but not dereferenced, so a stale or made-up value simply finds
    // nothing.
    for (Cursor& c : cursors)
        if (HandleOf(c) == cursor) {
            info = c.info;
            return true;
        }
    return false;
}
}  // namespace ardenix
