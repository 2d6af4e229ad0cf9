// What the USB link needs of the system's USB stack: the device paths that offer an interface
// class, opening a path, and bounded writes to the device's bulk-out endpoint. libusb by
// default; tests install a fake.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/Com.h"
#include "platform/win32/WinDef.h"

class UsbConnection {
public:
    virtual ~UsbConnection() = default;
    // Writes within the bound; returns the bytes that went out. Fewer than size sets the last error.
    virtual std::size_t BulkWrite(const BYTE* data, std::size_t size, std::chrono::milliseconds bound) = 0;
};

class UsbBackend {
public:
    virtual ~UsbBackend() = default;
    // The paths of the present devices that offer the interface class, nothing when no set can be had.
    virtual std::optional<std::vector<std::wstring>> InterfacePaths(const GUID& interfaceClass) = 0;
    // The path as CUsbIF opens it: the device path followed by one backslash.
    virtual std::unique_ptr<UsbConnection> Open(const std::wstring& path) = 0;
};

// The backend in use; SetUsbBackend(nullptr) goes back to libusb. Set before a cutting dialog
// exists (tests only), so it takes no lock.
UsbBackend& CurrentUsbBackend();
void SetUsbBackend(std::unique_ptr<UsbBackend> backend);
