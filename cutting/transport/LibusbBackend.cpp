/*
 * Presents libusb devices under Windows-style interface paths and opens a bulk-out connection for
 * such a path. A path is composed from a device's ids, its place on the bus and the interface
 * class, and opening composes the paths of the present devices again and compares them. No table
 * of devices is kept, so a path stops matching when its device moves to another port. The returned
 * connection owns the device handle and the claimed interface, and must be destroyed before the
 * backend ends its libusb context.
 */
#include "cutting/transport/LibusbBackend.h"

#include <libusb.h>

#include <algorithm>
#include <cwchar>

#include "cutting/transport/UsbInterfaceClasses.h"
#include "platform/win32/LastError.h"

namespace {

constexpr int kPrinterClass = 7;
// Transfers go out in chunks, each within the caller's bound.
constexpr std::size_t kChunkBytes = 16 * 1024;
constexpr DWORD kErrorGenFailure = 31;
constexpr DWORD kErrorTimeout = 1460;

// "1-2.3": the bus and the port numbers from the root, as the kernel names the device.
std::wstring PlaceOf(libusb_device* device) {
    std::wstring place = std::to_wstring(libusb_get_bus_number(device));
    uint8_t ports[8];
    // USB allows at most seven port levels, so eight places suffice. A root hub has depth 0, and
    // it or an error, which is negative, leaves just the bus number.
    const int depth = libusb_get_port_numbers(device, ports, 8);
    for (int i = 0; i < depth; ++i)
        place += (i == 0 ? L"-" : L".") + std::to_wstring(ports[i]);
    return place;
}

std::wstring PathOf(libusb_device* device, const libusb_device_descriptor& descriptor, const GUID& interfaceClass) {
    wchar_t ids[32];
    // The ids are four lower-case hex digits with leading zeros, so 0x1a2b becomes "vid_1a2b".
    // CUsbIF cuts them out of this text and compares case-sensitively, so the format must stay as
    // it is.
    std::swprintf(ids, 32, L"vid_%04x&pid_%04x", descriptor.idVendor, descriptor.idProduct);
    return L"\\\\?\\usb#" + std::wstring(ids) + L"#" + PlaceOf(device) + L"#" + GuidText(interfaceClass);
}

// The first interface with a bulk-out endpoint, printer interfaces first: interface and endpoint.
std::optional<std::pair<int, unsigned char>> BulkOut(libusb_device* device, bool printerOnly) {
    libusb_config_descriptor* config = nullptr;
    // An unconfigured device has no active descriptor and therefore counts as having no endpoint.
    if (libusb_get_active_config_descriptor(device, &config) != 0)
        return std::nullopt;
    std::optional<std::pair<int, unsigned char>> found;
    for (int i = 0; i < config->bNumInterfaces && !found; ++i) {
        for (int a = 0; a < config->interface[i].num_altsetting && !found; ++a) {
            const libusb_interface_descriptor& setting = config->interface[i].altsetting[a];
            // Without printerOnly an interface of any class will do, and the first one with a
            // bulk-out endpoint wins.
            if (printerOnly && setting.bInterfaceClass != kPrinterClass)
                continue;
            for (int e = 0; e < setting.bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
                const bool out = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_OUT;
                if (out && (endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) == LIBUSB_TRANSFER_TYPE_BULK) {
                    found = std::make_pair(static_cast<int>(setting.bInterfaceNumber), endpoint.bEndpointAddress);
                    // This leaves the endpoint loop; the !found conditions end the two outer ones.
                    break;
                }
            }
        }
    }
    // The result holds copied numbers, so it stays valid after the descriptor is freed.
    libusb_free_config_descriptor(config);
    return found;
}

class LibusbConnection : public UsbConnection {
public:
    LibusbConnection(libusb_device_handle* device, int interfaceNumber, unsigned char endpoint)
        : device_(device), interface_(interfaceNumber), endpoint_(endpoint) {}
    // The interface has to be released while the handle is still open.
    ~LibusbConnection() override {
        libusb_release_interface(device_, interface_);
        libusb_close(device_);
    }

    // A synchronous transfer that times out is cancelled and completed by libusb before it returns.
    std::size_t BulkWrite(const BYTE* data, std::size_t size, std::chrono::milliseconds bound) override {
        std::size_t written = 0;
        while (written < size) {
            // The bound applies to each chunk, not to the whole text: 40000 bytes go out as 16384,
            // 16384 and 7232, and may take up to three bounds. To libusb a bound of 0 means no
            // limit.
            const int chunk = static_cast<int>(std::min(kChunkBytes, size - written));
            int transferred = 0;
            const int status = libusb_bulk_transfer(device_, endpoint_, const_cast<BYTE*>(data + written), chunk,
                                                    &transferred, static_cast<unsigned>(bound.count()));
            // Bytes that went out before a time-out or error still count, so the caller learns how
            // far the transfer got.
            written += static_cast<std::size_t>(std::max(transferred, 0));
            if (status != 0 || transferred < chunk) {
                // A short transfer without an error status is also reported as a general failure;
                // CUsbIF puts this code into its failure text.
                SetLastError(status == LIBUSB_ERROR_TIMEOUT ? kErrorTimeout : kErrorGenFailure);
                break;
            }
        }
        return written;
    }

private:
    libusb_device_handle* device_;
    int interface_;
    unsigned char endpoint_;
};

}  // namespace

LibusbBackend::LibusbBackend() {
    if (libusb_init(&context_) != 0)
        context_ = nullptr;
}

LibusbBackend::~LibusbBackend() {
    if (context_ != nullptr)
        libusb_exit(context_);
}

std::optional<std::vector<std::wstring>> LibusbBackend::InterfacePaths(const GUID& interfaceClass) {
    const bool printers = SameGuid(interfaceClass, GUID_DEVINTERFACE_USBPRINT);
    const bool anyDevice = SameGuid(interfaceClass, GUID_DEVINTERFACE_USB_DEVICE);
    if (context_ == nullptr)
        return std::nullopt;
    std::vector<std::wstring> paths;
    // For a class without a libusb counterpart the answer is an empty list, while nothing stands
    // for a failed query.
    if (!printers && !anyDevice)
        return paths;
    libusb_device** devices = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &devices);
    if (count < 0)
        return std::nullopt;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(devices[i], &descriptor) != 0)
            continue;
        // A printer passes here and is also listed under the general device class, with a
        // different path; CUsbIF offers it once by comparing the class texts.
        if (printers && !BulkOut(devices[i], true))
            continue;
        paths.push_back(PathOf(devices[i], descriptor, interfaceClass));
    }
    // The 1 also drops the references to the devices; the paths are plain text and don't depend on
    // them.
    libusb_free_device_list(devices, 1);
    return paths;
}

std::unique_ptr<UsbConnection> LibusbBackend::Open(const std::wstring& path) {
    if (context_ == nullptr) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // CUsbIF appends a backslash to the stored path, which PathOf doesn't produce, so it is
    // removed before comparing.
    std::wstring wanted = path;
    if (!wanted.empty() && wanted.back() == L'\\')
        wanted.pop_back();
    libusb_device** devices = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &devices);
    if (count < 0)
        return nullptr;
    std::unique_ptr<UsbConnection> connection;
    for (ssize_t i = 0; i < count && !connection; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(devices[i], &descriptor) != 0)
            continue;
        // The class in the path decides which interface is used: a printer path needs a printer
        // interface, a general path takes the first with a bulk-out endpoint.
        const bool printerPath = wanted == PathOf(devices[i], descriptor, GUID_DEVINTERFACE_USBPRINT);
        if (!printerPath && wanted != PathOf(devices[i], descriptor, GUID_DEVINTERFACE_USB_DEVICE))
            continue;
        const auto endpoint = BulkOut(devices[i], printerPath);
        libusb_device_handle* device = nullptr;
        if (!endpoint || libusb_open(devices[i], &device) != 0)
            break;
        // This must come before the claim, which would fail while a kernel driver such as the
        // printer driver holds the interface. The driver is attached again when the interface is
        // released.
        libusb_set_auto_detach_kernel_driver(device, 1);
        if (libusb_claim_interface(device, endpoint->first) != 0) {
            libusb_close(device);
            break;
        }
        connection = std::make_unique<LibusbConnection>(device, endpoint->first, endpoint->second);
    }
    // An open handle holds its own reference to the device, so the connection outlives the list.
    libusb_free_device_list(devices, 1);
    if (!connection)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return connection;
}
