/*
 * Holds the records of the windows and the registered window classes in maps under one mutex. Get
 * and FindClass return copies, so a record in hand is a snapshot, and changes must go through
 * Update to reach the table. Records whose alive flag is off are passed over by each lookup.
 */
#include "platform/ui/WindowTable.h"

#include <map>
#include <mutex>

namespace {
std::mutex tableMutex;  // guards windows, nextHandle, classes
std::map<UINT_PTR, WindowRecord> windows;
UINT_PTR nextHandle = 0x1000;
std::map<std::wstring, WNDCLASSEXW> classes;
std::map<std::wstring, std::wstring> classNames;  // keeps the registered name texts alive

UINT_PTR Key(HWND hwnd) {
    return reinterpret_cast<UINT_PTR>(hwnd);
}
}  // namespace

HWND CWindowTable::Add(WindowRecord record) {
    std::lock_guard<std::mutex> lock(tableMutex);
    // Steps by 4 from 0x1000, so the first handle is 0x1004 and ascending order in the map is the
    // order of creation.
    nextHandle += 4;
    windows.emplace(nextHandle, std::move(record));
    return reinterpret_cast<HWND>(nextHandle);
}

std::optional<WindowRecord> CWindowTable::Get(HWND hwnd) {
    std::lock_guard<std::mutex> lock(tableMutex);
    auto found = windows.find(Key(hwnd));
    if (found == windows.end() || !found->second.alive)
        return std::nullopt;
    return found->second;
}

bool CWindowTable::Update(HWND hwnd, const std::function<void(WindowRecord&)>& change) {
    std::lock_guard<std::mutex> lock(tableMutex);
    auto found = windows.find(Key(hwnd));
    if (found == windows.end() || !found->second.alive)
        return false;
    // Runs with tableMutex held, and the mutex is not recursive: the callback must not call back
    // into CWindowTable, or it deadlocks.
    change(found->second);
    return true;
}

std::vector<HWND> CWindowTable::Children(HWND hwnd) {
    std::lock_guard<std::mutex> lock(tableMutex);
    std::vector<HWND> children;
    for (auto& [key, record] : windows)
        if (record.alive && record.parent == hwnd)
            children.push_back(reinterpret_cast<HWND>(key));
    return children;
}

HWND CWindowTable::TakePaint(std::thread::id thread, HWND filter, bool remove) {
    std::lock_guard<std::mutex> lock(tableMutex);
    // The lowest waiting handle is returned first. Without remove the flag stays set, so the next
    // call finds the same window again.
    for (auto& [key, record] : windows) {
        if (!record.alive || !record.needsPaint || record.thread != thread)
            continue;
        HWND hwnd = reinterpret_cast<HWND>(key);
        if (filter != nullptr && hwnd != filter)
            continue;
        // Only the flag is cleared; updateRect is left as it was for the painting code.
        if (remove)
            record.needsPaint = false;
        return hwnd;
    }
    return nullptr;
}

std::vector<HWND> CWindowTable::WindowsOf(std::thread::id thread) {
    std::lock_guard<std::mutex> lock(tableMutex);
    std::vector<HWND> result;
    for (auto& [key, record] : windows)
        if (record.alive && record.thread == thread)
            result.push_back(reinterpret_cast<HWND>(key));
    return result;
}

ATOM CWindowTable::RegisterClass(const WNDCLASSEXW& wc) {
    if (wc.lpszClassName == nullptr || wc.lpfnWndProc == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(tableMutex);
    std::wstring name = wc.lpszClassName;
    if (classes.count(name))
        return 0;
    classNames[name] = name;
    WNDCLASSEXW stored = wc;
    // The caller's name may vanish after the call, so the stored class points at the text in
    // classNames. Map nodes do not move on insertion, which keeps that pointer valid in the copies
    // FindClass returns.
    stored.lpszClassName = classNames[name].c_str();
    classes[name] = stored;
    // Counted after the insertion, so the first class gets 1 and 0 stays free to mean failure.
    return static_cast<ATOM>(classes.size());
}

std::optional<WNDCLASSEXW> CWindowTable::FindClass(const std::wstring& name) {
    std::lock_guard<std::mutex> lock(tableMutex);
    auto found = classes.find(name);
    if (found == classes.end())
        return std::nullopt;
    return found->second;
}
