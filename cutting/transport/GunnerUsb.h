// The Gunner cutters' library "GunnerUsb_64.dll", loaded and freed again on every call.
#pragma once

#include <string>

// 1 when a Gunner cutter is connected and ready, else the code of the failed step:
// -1 no library, -2 no "Gunner_OpenUsb", -3 no "GetMachineStatus", -4 no handle,
// -5 status -1, -6 status 0, -7 status 3, -8 any other status but 1.
int GetGunnerUsbStatus();
// After the same steps, writes the whole text: 1 when every byte went out, else -10.
int SendToGunnerUsb(const std::string& text);

// The same with a library of another file name (tests load stand-ins).
int GetGunnerUsbStatusFrom(const char* fileName);
int SendToGunnerUsbFrom(const char* fileName, const std::string& text);
