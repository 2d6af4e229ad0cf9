/*
 * Turns the device paths reported by the USB backend into table entries and dialog choices, and
 * sends data to the entry that is picked. Enumeration empties both, then matches the ids in a path
 * against the registered machines, which must be registered after this object is constructed,
 * since the constructor clears them. The place stored in a machine's portIndex is the index to
 * pass for opening and writing. Connections belong to the shared UsbDeviceTable; the object keeps
 * a plain pointer to the one it opened.
 */
#include "cutting/transport/CUsbIF.h"

#include "cutting/transport/CuttingDevice.h"
#include "cutting/transport/UsbDeviceTable.h"
#include "cutting/transport/UsbInterfaceClasses.h"
#include "platform/win32/LastError.h"

namespace {

// At most this many interfaces of one class are examined.
constexpr std::size_t kInterfacesPerClass = 127;
constexpr std::size_t kIdCharacters = 4;

// The four characters after the first marker ("vid", "pid") and one more character, within the
// path; nothing when the path lacks the marker.
std::optional<std::wstring> IdAfter(const std::wstring& path, const wchar_t* marker) {
    const std::size_t at = path.find(marker);
    if (at == std::wstring::npos)
        return std::nullopt;
    // The marker has three characters, so 4 also skips the separator: in "usb#vid_1a2b&pid_0c01"
    // the marker "vid" is at 4 and the id "1a2b" starts at 8.
    const std::size_t start = at + 4;
    // A path that ends right after the marker gives an empty id, not nothing; substr would throw
    // for a start beyond the end.
    if (start >= path.size())
        return std::wstring();
    return path.substr(start, kIdCharacters);
}

// Registered ids compare with the found ones on at most four characters, case-sensitive.
bool SameId(const std::wstring& registered, const std::wstring& found) {
    return registered.substr(0, kIdCharacters) == found.substr(0, kIdCharacters);
}

// Data1, Data2 and Data3 as unsigned decimal numbers, without separators.
std::wstring InterfaceClassText(const GUID& guid) {
    return std::to_wstring(guid.Data1) + std::to_wstring(guid.Data2) + std::to_wstring(guid.Data3);
}

// The same device found before through another class: same ids, another class text.
bool FoundThroughAnotherClass(const CuttingDevice& machine) {
    // Two units of one model listed under the same class have equal usbDetail, so they don't count
    // as one device and both are offered.
    for (const auto& [key, offered] : AvailableDeviceMap()) {
        if (offered.pid == machine.pid && offered.vid == machine.vid && offered.usbDetail != machine.usbDetail)
            return true;
    }
    return false;
}

}  // namespace

CUsbIF::CUsbIF() : interfaceClasses(kUsbInterfaceClasses.begin(), kUsbInterfaceClasses.end()) {
    RegisteredDeviceTable().clear();
    AvailableDeviceMap().clear();
}

CUsbIF::~CUsbIF() = default;

// Resetting the entries closes their connections, so the plain pointer must be cleared along with
// them or it would dangle.
void CUsbIF::ResetDeviceTable() {
    AvailableDeviceMap().clear();
    for (UsbDeviceEntry& entry : UsbDeviceTable) {
        entry.devicePath.clear();
        entry.handle.reset();
    }
    UsbDeviceCount = 0;
    handle = nullptr;
    handleIndex = -1;
}

int CUsbIF::EnumDevices() {
    ResetDeviceTable();
    for (const GUID& interfaceClass : interfaceClasses) {
        const std::optional<std::vector<std::wstring>> paths = CurrentUsbBackend().InterfacePaths(interfaceClass);
        if (!paths)
            continue;
        const std::wstring classText = InterfaceClassText(interfaceClass);
        for (std::size_t index = 0; index < paths->size() && index < kInterfacesPerClass; ++index) {
            const std::wstring& path = (*paths)[index];
            if (path.size() >= kUsbDevicePathCharacters)
                continue;
            const std::optional<std::wstring> vendor = IdAfter(path, L"vid");
            const std::optional<std::wstring> product = IdAfter(path, L"pid");
            if (!vendor || !product)
                continue;
            bool matched = false;
            int extraKeys = 0;
            // The loop goes on after a match because several registered machines can share the
            // same ids.
            for (CuttingDevice& machine : RegisteredDeviceTable()) {
                if (!SameId(machine.vid, *vendor) || !SameId(machine.pid, *product))
                    continue;
                matched = true;
                // This is the entry filled after the loop. Both fields are set before the emplace
                // calls because the map stores a copy, and the check for another class compares
                // usbDetail.
                machine.portIndex = UsbDeviceCount;
                machine.usbDetail = classText;
                const auto offered = AvailableDeviceMap().find(path);
                if (offered != AvailableDeviceMap().end()) {
                    if (offered->second.name != machine.name) {
                        // A machine with the same ids but another name needs a key of its own: the
                        // first match is stored under the path, the next under the path with "0"
                        // appended, then "1".
                        AvailableDeviceMap().emplace(path + std::to_wstring(extraKeys++), machine);
                    }
                } else if (!FoundThroughAnotherClass(machine)) {
                    AvailableDeviceMap().emplace(path, machine);
                }
            }
            if (!matched)
                continue;
            // A matched path takes one table entry, however many machines matched it.
            UsbDeviceTable[UsbDeviceCount].devicePath = path;
            // Leaving at a full table keeps the next index within the array.
            if (++UsbDeviceCount == kUsbDeviceTableSize)
                return UsbDeviceCount;
        }
    }
    return UsbDeviceCount;
}

bool CUsbIF::IsTableIndex(int index) const {
    return index >= 0 && index < UsbDeviceCount;
}

UsbConnection* CUsbIF::OpenDevicePath(int index) {
    UsbDeviceEntry& entry = UsbDeviceTable[index];
    // The assignment also closes a connection the entry still held.
    entry.handle = CurrentUsbBackend().Open(entry.devicePath + L"\\");
    return entry.handle.get();
}

void CUsbIF::CloseDeviceHandle(int index) {
    UsbDeviceTable[index].handle.reset();
}

bool CUsbIF::OpenDevice(int index) {
    if (!IsTableIndex(index))
        return false;
    handle = OpenDevicePath(index);
    handleIndex = handle ? index : -1;
    return handle != nullptr;
}

bool CUsbIF::WriteDevice(int index, const BYTE* data, uint32_t& length) {
    if (handle == nullptr || !IsTableIndex(index))
        return false;
    return WriteData(index, data, length);
}

bool CUsbIF::WriteData(int index, const BYTE* data, uint32_t& length) {
    UsbConnection* device = UsbDeviceTable[index].handle.get();
    // An entry other than the one opened by OpenDevice has no connection yet, so it is opened on
    // demand.
    if (device == nullptr)
        device = OpenDevicePath(index);
    if (device == nullptr)
        return false;
    const uint32_t wanted = length;
    length = static_cast<uint32_t>(device->BulkWrite(data, wanted, transferBound));
    if (length == wanted)
        return true;
    lastFailure = {L"错误", std::to_wstring(GetLastError())};
    return false;
}

bool CUsbIF::CloseDevice(int) {
    if (handle != nullptr) {
        CloseDeviceHandle(handleIndex);
        handle = nullptr;
        handleIndex = -1;
    }
    return true;
}
