/*
 * Keeps the process-wide table that maps GDI handles to the objects they name. AddObject takes
 * ownership and hands out a number, FindObject lends the object, and RemoveObject destroys it.
 * Each takes Mutex() itself, but a pointer from FindObject outlives that lock, so callers must
 * hold Mutex() for as long as they use it.
 */
#include "platform/gdi/GdiObject.h"

#include <cstdint>
#include <unordered_map>

#include "platform/gdi/WinGdi.h"
#include "platform/win32/LastError.h"

namespace gdi {
namespace {

struct ObjectTable {
    std::unordered_map<std::uintptr_t, std::unique_ptr<GdiObject>> objects;
    // Handles step by 4 from here, as on Windows; 0 and -1 (HGDI_ERROR) never occur.
    std::uintptr_t nextHandle = 0x10000;
};

ObjectTable& Table() {
    static ObjectTable table;  // guarded by Mutex()
    return table;
}

std::uintptr_t Key(HGDIOBJ handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

// Recursive, because callers may already hold it, and because RemoveObject destroys the object
// before its own lock is released, so a destructor that looks up handles locks it again.
std::recursive_mutex& Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
    if (!object)
        return nullptr;
    std::lock_guard lock(Mutex());
    auto& table = Table();
    // The first handle is 0x10000 and the next 0x10004; removing an object does not move the
    // counter back.
    const std::uintptr_t key = table.nextHandle;
    table.nextHandle += 4;
    table.objects.emplace(key, std::move(object));
    return reinterpret_cast<HGDIOBJ>(key);
}

bool RemoveObject(HGDIOBJ handle) {
    std::lock_guard lock(Mutex());
    auto& objects = Table().objects;
    auto found = objects.find(Key(handle));
    if (found == objects.end())
        return false;
    // Out of the table before its destructor runs, which may look handles up.
    std::unique_ptr<GdiObject> removed = std::move(found->second);
    objects.erase(found);
    return true;
}

GdiObject* FindObject(HGDIOBJ handle) {
    if (handle == nullptr)
        return nullptr;
    std::lock_guard lock(Mutex());
    auto& objects = Table().objects;
    auto found = objects.find(Key(handle));
    return found == objects.end() ? nullptr : found->second.get();
}

int CountCreatedObjects() {
    std::lock_guard lock(Mutex());
    int count = 0;
    // Memory device contexts report OBJ_MEMDC, so they are counted.
    for (const auto& [key, object] : Table().objects)
        if (object->ObjectType() != OBJ_DC)
            ++count;
    return count;
}

void ReportInvalidHandle() {
    SetLastError(ERROR_INVALID_HANDLE);
}

}  // namespace gdi
