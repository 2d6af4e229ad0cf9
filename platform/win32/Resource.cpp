/*
 * Keeps a process-wide table of embedded blobs and answers the resource calls from it.
 * RegisterEmbeddedResource appends an entry, FindResourceW scans the table under its mutex and
 * returns the matching entry's address as the HRSRC, and LoadResource passes the same pointer on
 * as the HGLOBAL. LockResource and SizeofResource then read the entry without the lock, which
 * works because entries are not moved, changed or removed once added.
 */
#include "platform/win32/Resource.h"

#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/LastError.h"

namespace {

// A resource type or name: a number, or a text kept upper-cased.
struct ResourceId {
    bool isNumber = false;
    WORD number = 0;
    std::wstring text;

    // Only the member in use is compared, and a number does not equal a text, even one with the
    // same digits.
    bool operator==(const ResourceId& other) const {
        return isNumber == other.isNumber && (isNumber ? number == other.number : text == other.text);
    }
};

struct Entry {
    ResourceId type;
    ResourceId name;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
};

// A function-local static is built on first use, so registrations that run during static
// initialisation, before main, find the mutex and the table ready.
std::mutex& TableMutex() {
    static std::mutex mutex;
    return mutex;
}

std::list<Entry>& Table() {  // guarded by TableMutex(); a list, so entries never move
    static std::list<Entry> table;
    return table;
}

// The number test must come first: a value below 0x10000 is the number itself, not an address, and
// reading value[0] would crash.
ResourceId IdOf(LPCWSTR value) {
    ResourceId id;
    if (IS_INTRESOURCE(value)) {
        id.isNumber = true;
        id.number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value));
        return id;
    }
    if (value[0] == L'#') {  // "#135" names number 135
        id.isNumber = true;
        // Parsing stops at the first character that is not a digit: "#12x" gives 12, "#" alone
        // gives 0.
        id.number = static_cast<WORD>(std::wcstoul(value + 1, nullptr, 10));
        return id;
    }
    id.text = value;
    for (wchar_t& c : id.text) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return id;
}

// The length -1 makes the count include the NUL, so the buffer can be read back as a terminated
// string. When the conversion fails, the buffer still holds one NUL and the result is empty.
std::wstring WideOf(LPCSTR text) {
    const int count = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(count > 0 ? count : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), count);
    return wide.data();
}

}  // namespace

namespace ardenix {
// Stores the pointer, not a copy of the bytes. Registering the same type and name twice keeps both
// entries, and lookups return the earlier one.
void RegisterEmbeddedResource(LPCWSTR type, LPCWSTR name, const unsigned char* bytes, std::size_t size) {
    std::lock_guard lock(TableMutex());
    Table().push_back(Entry{IdOf(type), IdOf(name), bytes, size});
}
}  // namespace ardenix

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    if (name == nullptr || type == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const ResourceId wantedType = IdOf(type);
    const ResourceId wantedName = IdOf(name);
    // Tells the two failures apart: no entry of this type at all, or the type without this name.
    bool typeFound = false;
    std::lock_guard lock(TableMutex());
    for (Entry& entry : Table()) {
        if (!(entry.type == wantedType))
            continue;
        typeFound = true;
        if (entry.name == wantedName)
            return reinterpret_cast<HRSRC>(&entry);
    }
    SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (name == nullptr || type == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Numbers bypass WideOf, which would read them as addresses. The wide strings are locals that
    // last until FindResourceW returns; it keeps no pointer to them.
    const std::wstring wideName = IS_INTRESOURCE(name) ? std::wstring() : WideOf(name);
    const std::wstring wideType = IS_INTRESOURCE(type) ? std::wstring() : WideOf(type);
    return FindResourceW(module, IS_INTRESOURCE(name) ? reinterpret_cast<LPCWSTR>(name) : wideName.c_str(),
                         IS_INTRESOURCE(type) ? reinterpret_cast<LPCWSTR>(type) : wideType.c_str());
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (resource == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<HGLOBAL>(resource);
}

LPVOID LockResource(HGLOBAL loaded) {
    if (loaded == nullptr)
        return nullptr;
    return const_cast<unsigned char*>(static_cast<Entry*>(loaded)->bytes);
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (resource == nullptr)
        return 0;
    return static_cast<DWORD>(reinterpret_cast<Entry*>(resource)->size);
}

BOOL FreeResource(HGLOBAL) {
    return FALSE;
}  // resources stay loaded; FALSE as on Windows
