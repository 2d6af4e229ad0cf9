// The devices the cutting dialog offers, found on the USB link, the serial ports and the cutter
// makers' libraries. Main thread only, as the device tables it fills.
#pragma once

#include "cutting/transport/CuttingDevice.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CUsbIF;
class MimakiLibrary;

struct CuttingDeviceList {
    // In the dialog's order: the Mimaki library's devices, Summa, Gunner and its plate mode,
    // then AvailableDeviceMap in key order.
    std::vector<CuttingDevice> devices;
    // Per device: the device file of a serial entry, else empty.
    std::vector<std::wstring> devicePaths;
    // Per device: the text offered for it, its name (a port-index -1 entry's port text) with
    // the table index of an earlier entry of the same name appended.
    std::vector<std::wstring> shownNames;
    // Per device: whether it is the serial port of the system console (offered, never preselected).
    std::vector<bool> systemConsoles;
    // The device file of each serial entry of AvailableDeviceMap, by its key.
    std::map<std::wstring, std::wstring> serialPortPaths;
    // The keys of the serial entries whose port is the system console's.
    std::set<std::wstring> consoleKeys;
    // The Mimaki search's failure text (its library not loaded); empty when it ran or was skipped.
    std::string searchError;
};

// Enumerates the USB link's machines, adds the serial ports to AvailableDeviceMap under new
// GUID keys as the "PrintCut" setting `printCut` classifies them (a port named in
// ARDENIX_SERIAL_PORTS whatever the length of its name), and builds the list. The
// Mimaki library is searched unless `windows7`.
CuttingDeviceList DiscoverCuttingDevices(CUsbIF& usb, MimakiLibrary& mimaki, int printCut, bool windows7);
