/*
 * Keeps the one installed host behind a mutex and hands out shared copies, so a caller's host
 * outlives a replacement made meanwhile.
 */
#include "platform/ui/WindowHost.h"

#include <mutex>

#include "platform/ui/WindowTable.h"

namespace {
std::mutex hostMutex;
std::shared_ptr<ardenix::IWindowHost> installedHost;  // guarded by hostMutex
}  // namespace

void ardenix::SetWindowHost(std::shared_ptr<IWindowHost> host) {
    std::lock_guard lock(hostMutex);
    installedHost = std::move(host);
}

std::shared_ptr<ardenix::IWindowHost> ardenix::WindowHost() {
    std::lock_guard lock(hostMutex);
    return installedHost;
}

std::shared_ptr<ardenix::IWindowHost> ardenix::HostOf(HWND window) {
    // WindowHost releases hostMutex before the table takes its own lock, so this path holds one at
    // a time.
    auto host = WindowHost();
    if (!host)
        return nullptr;
    auto record = CWindowTable::Get(window);
    if (!record || (record->style & WS_CHILD))
        return nullptr;
    return host;
}
