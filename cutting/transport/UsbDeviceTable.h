// The process-wide table of the USB devices that CUsbIF found, at most 8. Used by one cutting
// dialog at a time (enumeration on the main thread, then open, write and close on its send task),
// so it takes no lock.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "cutting/transport/UsbBackend.h"

inline constexpr int kUsbDeviceTableSize = 8;
// Characters of a device path, terminator included; a longer path is skipped, never cut.
inline constexpr std::size_t kUsbDevicePathCharacters = 256;

struct UsbDeviceEntry {
    std::wstring devicePath;
    std::unique_ptr<UsbConnection> handle;  // the open device, or none
};

extern std::array<UsbDeviceEntry, kUsbDeviceTableSize> UsbDeviceTable;
extern int UsbDeviceCount;  // the filled entries
