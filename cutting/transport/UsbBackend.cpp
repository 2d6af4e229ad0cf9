/*
 * Holds the process's one USB backend and creates the libusb one on first use.
 */
#include "cutting/transport/UsbBackend.h"

#include "cutting/transport/LibusbBackend.h"

namespace {
std::unique_ptr<UsbBackend> installed;  // set by tests before any dialog exists
}

UsbBackend& CurrentUsbBackend() {
    if (!installed)
        installed = std::make_unique<LibusbBackend>();
    return *installed;
}

// Destroys the backend held before, which ends references taken from CurrentUsbBackend.
void SetUsbBackend(std::unique_ptr<UsbBackend> backend) {
    installed = std::move(backend);
}
