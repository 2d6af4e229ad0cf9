/*
 * Builds the list of serial ports by one of three methods, chosen by the system version: the sysfs
 * tree, a fixed run of COM names, or the registry. Each method fills a raw list. EnumPorts then
 * drops the ports that do not open, if asked to, and fills in missing names before it replaces the
 * caller's list. The sysfs method also adds the ports named in the environment, after its own, so
 * that duplicates can be recognised. The search places are shared state that the sysfs method and
 * the console lookup read on each run.
 */
#include "cutting/transport/CPortEnumerator.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "cutting/transport/CSerialChannel.h"
#include "cutting/transport/SerialPortFile.h"
#include "cutting/transport/SystemVersion.h"
#include "foundation/text/TextConvert.h"

namespace fs = std::filesystem;

namespace {

PortSearchPlaces searchPlaces;  // main thread only; changed by tests

constexpr DWORD kSubKeyNameBytes = 129;  // names up to 128 characters
constexpr DWORD kPortNameBytes = 256;
constexpr DWORD kFriendlyNameBytes = 2048;
// What Windows calls a standard serial port and a USB one with no description of its own.
constexpr const wchar_t* kStandardPortDescription = L"Communications Port";
constexpr const wchar_t* kUsbPortDescription = L"USB Serial Port";
// Extra serial device paths, for ports that sysfs does not list (pseudo-terminals, links).
constexpr const char* kSerialPortsVariable = "ARDENIX_SERIAL_PORTS";
// Counts the items looked at in the variable, skipped ones included, not the ports added.
constexpr std::size_t kMostNamedPorts = 64;

// Diagnostic lines for the logging entry point, which writes nothing.
void Trace(const std::string&) {}

std::wstring Wide(const std::string& utf8) {
    return Utf8ToUnicode(utf8);
}

// A device's own text with its parentheses made brackets, so that the friendly name's only
// parentheses hold the port name.
std::wstring DeviceText(const std::string& utf8) {
    // Works with PortNameInParentheses, which takes the first pair it meets: "Adapter (A)" becomes
    // "Adapter [A]", so the port name added later stays the only text in parentheses.
    std::wstring text = Wide(utf8);
    std::replace(text.begin(), text.end(), L'(', L'[');
    std::replace(text.begin(), text.end(), L')', L']');
    return text;
}

// The first line of a sysfs attribute, or empty.
std::string Attribute(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The nearest folder from the device up that is a USB device (it has idVendor).
std::optional<fs::path> UsbDeviceOf(const fs::path& device) {
    // sysfs nests interfaces and ports below their USB device, so walking up from the port reaches
    // its own device before any hub. The walk ends at the root, which means the port is not on
    // USB.
    for (fs::path at = device; !at.empty() && at != at.root_path(); at = at.parent_path()) {
        std::error_code ignored;
        if (fs::exists(at / "idVendor", ignored))
            return at;
        if (at == at.parent_path())
            break;
    }
    return std::nullopt;
}

std::wstring PortNameInParentheses(const std::wstring& friendlyName) {
    // In "USB Serial Port (ttyUSB0)" the parentheses stand at 16 and 24, so 7 characters from 17
    // on are taken: "ttyUSB0". A missing or reversed pair gives an empty name.
    const std::size_t open = friendlyName.find(L'(');
    const std::size_t close = friendlyName.find(L')');
    if (open == std::wstring::npos || close == std::wstring::npos || close < open)
        return {};
    return friendlyName.substr(open + 1, close - open - 1);
}

std::optional<std::string> QueryText(HKEY key, const char* name, DWORD capacity) {
    std::string buffer(capacity, '\0');
    DWORD size = capacity;
    DWORD type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    buffer.resize(std::min<std::size_t>(size, capacity));
    // The stored size may count the ending zero, and the text may hold one earlier; cutting at the
    // first keeps zeros out of names that are compared later.
    buffer.resize(std::find(buffer.begin(), buffer.end(), '\0') - buffer.begin());  // within the bytes read
    return buffer;
}

// Calls visit with each sub-key's name, in order.
template <typename Visit> void ForEachSubKey(HKEY key, Visit visit) {
    for (DWORD index = 0;; ++index) {
        char name[kSubKeyNameBytes];
        // Set again on each round, because the call overwrites it with the length of the name it
        // returned.
        DWORD size = kSubKeyNameBytes;
        const LONG status = RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        // A name too long for the buffer is passed over and the next index tried; any other
        // failure, the normal end of the keys included, stops the loop.
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            return;
        visit(std::string(name, size));
    }
}

// An empty friendly name becomes the port name; an empty description the friendly name, cut
// before " (" when that comes before the last ")".
void CompleteNames(SerialPortEntry& entry) {
    // Must come before the description, which is taken from the friendly name: an entry holding
    // only "COM3" ends up with "COM3" in all three names.
    if (entry.friendlyName.empty())
        entry.friendlyName = entry.portName;
    if (!entry.description.empty())
        return;
    const std::size_t open = entry.friendlyName.find(L" (");
    const std::size_t close = entry.friendlyName.rfind(L')');
    const bool cut = open != std::wstring::npos && close != std::wstring::npos && open < close;
    // "Modem (COM3)" gives "Modem"; a friendly name without such a tail is used whole.
    entry.description = cut ? entry.friendlyName.substr(0, open) : entry.friendlyName;
}

// The port name of a device path named in ARDENIX_SERIAL_PORTS: its path below /dev, else its
// file name ("/dev/pts/3" is "pts/3", "/dev/ttyUSB0" "ttyUSB0").
std::string NamedPortName(const fs::path& path) {
    // A path outside /dev comes out starting with "..", as "/tmp/port" gives "../tmp/port", and
    // falls through to its file name "port".
    const fs::path below = path.lexically_relative("/dev");
    if (!below.empty() && *below.begin() != "..")
        return below.generic_string();
    return path.filename().string();
}

// The serial devices that ARDENIX_SERIAL_PORTS names (paths separated by ':'), in its order,
// past those already found; a path that is no file is left out.
void AddNamedPorts(SerialPortList& ports) {
    const char* named = std::getenv(kSerialPortsVariable);
    if (named == nullptr)
        return;
    // Resolved paths of the ports already listed. Comparing link targets means that a link in the
    // variable to a port found in sysfs does not list that port twice.
    std::vector<fs::path> held;
    for (const SerialPortEntry& entry : ports) {
        std::error_code ignored;
        held.push_back(fs::weakly_canonical(fs::path(UnicodeToUtf8(entry.devicePath)), ignored));
    }
    std::string list = named;
    std::size_t start = 0;
    // For "/dev/pts/3:/dev/pts/4" the first item ends at 10 and the next starts at 11; that one
    // ends at 21, the size, and start becomes 22, which ends the loop. An empty item, as after a
    // trailing ':', uses up a turn but adds nothing.
    for (std::size_t taken = 0; start <= list.size() && taken < kMostNamedPorts; ++taken) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const fs::path path = list.substr(start, end - start);
        start = end + 1;
        std::error_code error;
        if (path.empty() || !path.is_absolute() || !fs::exists(path, error))
            continue;
        const fs::path target = fs::weakly_canonical(path, error);
        if (std::find(held.begin(), held.end(), target) != held.end())
            continue;
        // Also catches a port that the variable names twice, directly or through a link.
        held.push_back(target);
        SerialPortEntry entry;
        // The path stays as the user wrote it; the resolved target serves only for the comparison.
        entry.devicePath = Wide(path.string());
        entry.description = kStandardPortDescription;
        entry.portName = Wide(NamedPortName(path));
        entry.friendlyName = entry.description + L" (" + entry.portName + L")";
        entry.named = true;
        ports.push_back(std::move(entry));
    }
}

// The ttys the kernel's console writes to ("tty0 ttyS0" in console/active).
std::vector<std::string> ConsoleNames() {
    // A missing or unreadable file reads as an empty line, so no port is then marked as a console.
    std::istringstream active(Attribute(searchPlaces.ttyClass / "console" / "active"));
    std::vector<std::string> names;
    for (std::string name; active >> name;)
        names.push_back(name);
    return names;
}

bool CanOpen(const SerialPortEntry& entry) {
    // Goes through the same path translation as the channel, so the trial opens the very file a
    // later connection would. The port is closed again at once.
    const int fd = OpenSerialPortFile(SerialDevicePath(UnicodeToUtf8(entry.devicePath)));
    CloseSerialPortFile(fd);
    return fd >= 0;
}

}  // namespace

void CPortEnumerator::SetSearchPlaces(const PortSearchPlaces& places) {
    searchPlaces = places;
}

// The list is emptied first, so a failed version query leaves the caller with no ports rather than
// old ones.
void CPortEnumerator::EnumPorts(SerialPortList& ports, bool ignoreBusyPorts) {
    ports.clear();
    const std::optional<SystemVersion> version = QuerySystemVersion();
    if (!version) {
        Trace("获取系统版本失败");
        return;
    }
    SerialPortList found;
    // Version 5 and up takes the sysfs method whatever the platform id; below that, NT gets the
    // fixed COM list and the rest the registry.
    if (version->majorVersion >= 5) {
        Trace("使用 WDM 枚举方法");
        EnumPortsWdm(found);
    } else if (version->platformId != VER_PLATFORM_WIN32_NT) {
        Trace("使用 Win9x 枚举方法");
        EnumPortsFromRegistry(found);
    } else {
        Trace("使用 NT4 枚举方法");
        EnumPortsNt4(found);
    }
    SerialPortList kept;
    for (SerialPortEntry& entry : found) {
        if (ignoreBusyPorts) {
            Trace(UnicodeToUtf8(entry.devicePath + L" " + entry.description + L" " + entry.friendlyName + L" " +
                                entry.portName));
            if (!CanOpen(entry))
                continue;
        }
        // Done here for all three methods, since the COM list and the registry may leave the
        // friendly name and description empty.
        CompleteNames(entry);
        kept.push_back(std::move(entry));
    }
    ports = std::move(kept);
    Trace("枚举完成");
}

void CPortEnumerator::EnumPortsWdm(SerialPortList& ports) {
    std::error_code error;
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(searchPlaces.ttyClass, error)) {
        names.push_back(entry.path());
    }
    if (error) {
        Trace("SetupDiGetClassDevs 失败 (错误代码=" + std::to_string(error.value()) + ")");
        // The named ports do not depend on sysfs, so they are offered even when its folder cannot
        // be read.
        AddNamedPorts(ports);
        return;
    }
    // Directory order is not defined, so sorting keeps the list stable between runs. The order is
    // by text: ttyUSB10 comes before ttyUSB2.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> consoles = ConsoleNames();
    for (const fs::path& port : names) {
        std::error_code ignored;
        // Ports without a device (consoles, pseudo-terminals) and UARTs that are not there are no ports.
        const fs::path device = fs::canonical(port / "device", ignored);
        if (ignored)
            continue;
        const std::string kernelName = port.filename().string();
        if (fs::exists(port / "type", ignored) && Attribute(port / "type") == "0")
            continue;

        SerialPortEntry entry;
        entry.devicePath = Wide((searchPlaces.devices / kernelName).string());
        // Stays empty for a port that is not on USB; only its "USB" prefix is used below, to set
        // the usb flag.
        std::wstring location;
        if (const std::optional<fs::path> usbDevice = UsbDeviceOf(device)) {
            location = L"USB\\VID_" + Wide(Attribute(*usbDevice / "idVendor")) + L"&PID_" +
                       Wide(Attribute(*usbDevice / "idProduct"));
            // The most specific text wins: the interface text at the device itself, then one
            // folder up, then the product name of the whole USB device, and last a fixed
            // description. An adapter with several ports can thus show a different text for each.
            std::string text = Attribute(device / "interface");
            if (text.empty())
                text = Attribute(device.parent_path() / "interface");
            if (text.empty())
                text = Attribute(*usbDevice / "product");
            entry.description = text.empty() ? kUsbPortDescription : DeviceText(text);
        } else {
            entry.description = kStandardPortDescription;
        }
        // The port name is read back out of this text two lines below, so the kernel name must
        // stay in the only parentheses.
        entry.friendlyName = entry.description + L" (" + Wide(kernelName) + L")";
        entry.usb = location.rfind(L"USB", 0) == 0;
        entry.portName = PortNameInParentheses(entry.friendlyName);
        entry.systemConsole = std::find(consoles.begin(), consoles.end(), kernelName) != consoles.end();
        ports.push_back(std::move(entry));
    }
    AddNamedPorts(ports);
}

void CPortEnumerator::EnumPortsNt4(SerialPortList& ports) {
    // Nothing is probed here: all 16 names are listed, and only the busy-port check in EnumPorts
    // can remove those that do not open.
    for (int n = 1; n <= 16; ++n) {
        SerialPortEntry entry;
        entry.portName = L"COM" + std::to_wstring(n);
        entry.devicePath = L"\\\\.\\" + entry.portName;
        ports.push_back(std::move(entry));
    }
}

void CPortEnumerator::EnumPortsFromRegistry(SerialPortList& ports) {
    HKEY enumKey = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Enum", 0, KEY_READ, &enumKey) != ERROR_SUCCESS) {
        Trace("无法打开 HKLM\\Enum");
        return;
    }
    // Three levels are walked: bus, kind of device, then instance in ReadPortKey. A key that does
    // not open is skipped without ending the walk.
    ForEachSubKey(enumKey, [&](const std::string& bus) {
        const bool usb = bus == "USBPORTS";
        HKEY busKey = nullptr;
        if (RegOpenKeyExA(enumKey, bus.c_str(), 0, KEY_READ, &busKey) != ERROR_SUCCESS)
            return;
        ForEachSubKey(busKey, [&](const std::string& kind) {
            // Under USBPORTS each kind is read; under the other buses only the two listed ids
            // count as serial ports.
            if (kind != "*PNP0500" && kind != "*PNP0501" && !usb)
                return;
            HKEY kindKey = nullptr;
            if (RegOpenKeyExA(busKey, kind.c_str(), 0, KEY_READ, &kindKey) != ERROR_SUCCESS)
                return;
            ReadPortKey(kindKey, usb, ports);
            RegCloseKey(kindKey);
        });
        RegCloseKey(busKey);
    });
    RegCloseKey(enumKey);
}

void CPortEnumerator::ReadPortKey(HKEY key, bool usb, SerialPortList& ports) {
    ForEachSubKey(key, [&](const std::string& instance) {
        HKEY instanceKey = nullptr;
        if (RegOpenKeyExA(key, instance.c_str(), 0, KEY_READ, &instanceKey) != ERROR_SUCCESS)
            return;
        // Both values are read before the key is closed. An instance without PORTNAME is no port
        // and is dropped, while a missing friendly name is filled in later by CompleteNames.
        const std::optional<std::string> portName = QueryText(instanceKey, "PORTNAME", kPortNameBytes);
        const std::optional<std::string> friendlyName = QueryText(instanceKey, "FRIENDLYNAME", kFriendlyNameBytes);
        RegCloseKey(instanceKey);
        if (!portName)
            return;
        SerialPortEntry entry;
        entry.portName = Wide(AnsiToUtf8(*portName));
        entry.devicePath = L"\\\\.\\" + entry.portName;
        entry.friendlyName = friendlyName ? Wide(AnsiToUtf8(*friendlyName)) : std::wstring();
        entry.usb = usb;
        // A port name met again replaces the earlier entry in its place, so each name appears once
        // and the last instance read supplies its details.
        const auto same = std::find_if(ports.begin(), ports.end(),
                                       [&](const SerialPortEntry& held) { return held.portName == entry.portName; });
        if (same != ports.end()) {
            *same = std::move(entry);
        } else {
            ports.push_back(std::move(entry));
        }
    });
}
