// The process-wide device tables. Written on the main thread while a cutting dialog is built;
// only one cutting dialog exists at a time, so they take no lock.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cutting/transport/CuttingDevice.h"

// The cutting machines the web service knows, in its order.
extern std::vector<CuttingDevice> RegisteredDeviceTable;
// The devices offered for cutting, by key (a USB device path, or a GUID text for serial ports).
extern std::map<std::wstring, CuttingDevice> AvailableDeviceMap;
