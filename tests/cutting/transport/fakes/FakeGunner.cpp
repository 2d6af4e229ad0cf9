// Stands in for "GunnerUsb_64.dll": hands out one end of a packet socket pair as the cutter's
// handle (the test reads the other end) and reports the scripted machine status. Built without
// one entry or the other (FAKE_WITHOUT_OPEN, FAKE_WITHOUT_STATUS) for the missing-entry cases.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "platform/win32/WinDef.h"

namespace {
bool openSucceeds = true;
int machineStatus = 1;
int sendBufferBytes = 0;  // 0: the system's size
int farEnd = -1;
int opens = 0;
HANDLE lastHandle = nullptr;
}  // namespace

extern "C" {

#ifndef FAKE_WITHOUT_OPEN
HANDLE Gunner_OpenUsb(int, int) {
    ++opens;
    if (!openSucceeds)
        return INVALID_HANDLE_VALUE;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0)
        return INVALID_HANDLE_VALUE;
    if (sendBufferBytes > 0)
        setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &sendBufferBytes, sizeof sendBufferBytes);
    if (farEnd >= 0)
        close(farEnd);
    farEnd = ends[1];
    lastHandle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(ends[0]));
    return lastHandle;
}
#endif

#ifndef FAKE_WITHOUT_STATUS
int GetMachineStatus(HANDLE cutter) {
    return cutter == lastHandle ? machineStatus : -99;
}
#endif

// Test controls.
void FakeGunnerScript(int openOk, int status, int bufferBytes) {
    openSucceeds = openOk != 0;
    machineStatus = status;
    sendBufferBytes = bufferBytes;
    opens = 0;
}
int FakeGunnerOpens() {
    return opens;
}
// The far end of the last handle: what was written, then end of file once the handle is closed.
int FakeGunnerFarEnd() {
    return farEnd;
}
}
