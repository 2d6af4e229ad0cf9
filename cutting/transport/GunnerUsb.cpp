/*
 * Reaches a Gunner cutter through its vendor library, either to ask whether it is ready or to send
 * it text. Both calls share one sequence of load, open and status check, and differ in the step
 * run on the open handle. The library supplies the handle and the status, while the text is
 * written directly to the handle's descriptor.
 */
#include "cutting/transport/GunnerUsb.h"

#include <unistd.h>

#include <functional>

#include "cutting/transport/BoundedIo.h"
#include "cutting/transport/VendorModule.h"

namespace {

constexpr const char* kGunnerLibrary = "GunnerUsb_64.dll";
constexpr int kReady = 1;
constexpr int kWriteFailed = -10;

using OpenUsbEntry = HANDLE (*)(int, int);
using MachineStatusEntry = int (*)(HANDLE);

// Maps the library's status to codes below -4, so they don't collide with the load and open
// failures -1 to -4.
int StatusCode(int status) {
    switch (status) {
    case 1:
        return kReady;
    case -1:
        return -5;
    case 0:
        return -6;
    case 3:
        return -7;
    default:
        return -8;
    }
}

// Loads the library, opens the cutter and asks its status; with a ready cutter, runs the step on
// its handle. The handle is closed and the library freed on every path.
int WithReadyCutter(const char* fileName, const std::function<int(HANDLE)>& step) {
    VendorModule library(fileName);
    if (!library.loaded())
        return -1;
    const auto openUsb = library.Entry<OpenUsbEntry>("Gunner_OpenUsb");
    if (openUsb == nullptr)
        return -2;
    const auto machineStatus = library.Entry<MachineStatusEntry>("GetMachineStatus");
    if (machineStatus == nullptr)
        return -3;
    HANDLE cutter = openUsb(0, 0);
    if (cutter == INVALID_HANDLE_VALUE)
        return -4;
    int result = StatusCode(machineStatus(cutter));
    // The step's result replaces the status code, so a failed write comes back as -10 although the
    // cutter was ready.
    if (result == kReady)
        result = step(cutter);
    // Closing comes before the return, while the library is still loaded; its VendorModule goes
    // out of scope afterwards.
    close(DescriptorOf(cutter));
    return result;
}

}  // namespace

int GetGunnerUsbStatusFrom(const char* fileName) {
    return WithReadyCutter(fileName, [](HANDLE) { return kReady; });
}

int SendToGunnerUsbFrom(const char* fileName, const std::string& text) {
    return WithReadyCutter(fileName, [&](HANDLE cutter) {
        const std::size_t written =
            WriteWithin(DescriptorOf(cutter), text.data(), text.size(), VendorWriteStallBound());
        // A partial write counts as failed; an empty text succeeds with 0 bytes written.
        return written == text.size() ? kReady : kWriteFailed;
    });
}

int GetGunnerUsbStatus() {
    return GetGunnerUsbStatusFrom(kGunnerLibrary);
}

int SendToGunnerUsb(const std::string& text) {
    return SendToGunnerUsbFrom(kGunnerLibrary, text);
}
