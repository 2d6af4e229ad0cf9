// The serial ports of the machine. The device-interface method reads sysfs (/sys/class/tty): each
// port with a device behind it (a UART only when one is there), its USB ids and descriptions, the
// ports the console writes to (console/active), then the device files that the
// environment variable ARDENIX_SERIAL_PORTS names (absolute paths separated by ':', e.g. a
// pseudo-terminal "/dev/pts/3" becomes the standard port "pts/3"); the NT4 method lists COM1 to COM16;
// the registry method reads "Enum" of the platform's registry (HKEY_CURRENT_USER, the only hive).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/Registry.h"

struct SerialPortEntry {
    std::wstring devicePath;    // the path to open
    std::wstring portName;      // COM3, ttyUSB0
    std::wstring friendlyName;  // "USB Serial Port (ttyUSB0)"
    bool usb = false;
    std::wstring description;
    // The kernel's console writes to this port: it is offered but never chosen for the user.
    bool systemConsole = false;
    // Named in ARDENIX_SERIAL_PORTS, under a name the user gave it.
    bool named = false;

    bool operator==(const SerialPortEntry&) const = default;
};

using SerialPortList = std::vector<SerialPortEntry>;

// Where the device-interface method looks; tests point it at a tree of their own.
struct PortSearchPlaces {
    std::filesystem::path ttyClass = "/sys/class/tty";
    std::filesystem::path devices = "/dev";
};

class CPortEnumerator {
public:
    // Replaces the list with the ports found; with ignoreBusyPorts, only those that open.
    static void EnumPorts(SerialPortList& ports, bool ignoreBusyPorts);
    static void EnumPortsWdm(SerialPortList& ports);
    static void EnumPortsNt4(SerialPortList& ports);
    static void EnumPortsFromRegistry(SerialPortList& ports);
    static void ReadPortKey(HKEY key, bool usb, SerialPortList& ports);

    // Tests only; set before the enumerator runs.
    static void SetSearchPlaces(const PortSearchPlaces& places);
};
