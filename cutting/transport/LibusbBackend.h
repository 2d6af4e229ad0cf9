// The USB backend over libusb-1.0. Device paths read as on Windows and carry what libusb reports:
// \\?\usb#vid_0403&pid_6001#1-2.3#{a5dcbf10-6530-11d2-901f-00c04fb951ed}, with the bus and port
// numbers as the device's place. Printer-class interfaces answer the USB printer class, every
// device the any-device class; the two plotter driver classes have no devices here.
#pragma once

#include "cutting/transport/UsbBackend.h"

struct libusb_context;

class LibusbBackend : public UsbBackend {
public:
    LibusbBackend();
    ~LibusbBackend() override;
    std::optional<std::vector<std::wstring>> InterfacePaths(const GUID& interfaceClass) override;
    std::unique_ptr<UsbConnection> Open(const std::wstring& path) override;

private:
    libusb_context* context_ = nullptr;  // null when libusb could not start
};
