/*
 * Collects cutting devices from several sources into one list for the dialog. USB enumeration runs
 * first because it empties AvailableDeviceMap; the serial ports are then added to that map.
 * Devices of the makers' libraries go straight into the list, and the map's entries follow. The
 * list's four vectors run in parallel, so an index chosen in the dialog is valid in each of them.
 */
#include "cutting/transport/DiscoverCuttingDevices.h"

#include "cutting/transport/CPortEnumerator.h"
#include "cutting/transport/CUsbIF.h"
#include "cutting/transport/FormatULongLong.h"
#include "cutting/transport/GunnerUsb.h"
#include "cutting/transport/MimakiLibrary.h"
#include "cutting/transport/SummaUsb.h"
#include "foundation/text/GuidString.h"
#include "foundation/text/TextConvert.h"

#include <stdexcept>

namespace {

// Serial ports go into AvailableDeviceMap: a "USB Serial Port" with "PrintCut" 1 as an
// adapter port, every other port of 1 to 7 characters, or named by the user, as a serial port.
void AddSerialPorts(int printCut, CuttingDeviceList& list) {
    SerialPortList ports;
    CPortEnumerator::EnumPorts(ports, true);
    for (const SerialPortEntry& port : ports) {
        CuttingDevice device;
        // An adapter port is accepted whatever the length of its name; with another "PrintCut"
        // value the same port falls through to the next test.
        if (port.description == L"USB Serial Port" && printCut == 1) {
            device.name = port.portName;
            device.portText = port.portName;
            device.machineType = kMachineTypeStandard;
            device.portIndex = kUsbSerialAdapterPortIndex;
        } else if (!port.portName.empty() && (port.portName.size() <= 7 || port.named)) {
            device.name = port.portName;
            device.machineType = (printCut == 2 || printCut == 3) ? kMachineTypeSerialPlotter : kMachineTypeStandard;
            device.portIndex = kSerialPortIndex;
        } else {
            continue;
        }
        device.portFlag = true;
        const std::wstring key = Utf8ToUnicode(CreateGuidString());
        // The fresh key keeps ports from overwriting each other or a USB path, and ties the map
        // entry to its device file and console mark, which CuttingDevice has no fields for.
        AvailableDeviceMap()[key] = device;
        list.serialPortPaths[key] = port.devicePath;
        if (port.systemConsole)
            list.consoleKeys.insert(key);
    }
}

}  // namespace

CuttingDeviceList DiscoverCuttingDevices(CUsbIF& usb, MimakiLibrary& mimaki, int printCut, bool windows7) {
    CuttingDeviceList list;
    usb.EnumDevices();
    AddSerialPorts(printCut, list);

    const auto addDevice = [&list](const CuttingDevice& device, const std::wstring& path, bool console = false) {
        std::wstring shown = device.portIndex == kUsbSerialAdapterPortIndex ? device.portText : device.name;
        // The search runs before the new device is appended, so it can't find itself. With one
        // "Mimaki" at index 0, a second one is shown as "Mimaki0".
        for (std::size_t i = 0; i < list.devices.size(); ++i) {
            if (list.devices[i].name == device.name) {
                shown += FormatULongLong(i);
                break;
            }
        }
        list.devices.push_back(device);
        list.devicePaths.push_back(path);
        list.shownNames.push_back(shown);
        list.systemConsoles.push_back(console);
    };
    if (!windows7) {
        try {
            for (const std::wstring& found : mimaki.SearchDevices()) {
                CuttingDevice device;
                device.name = L"Mimaki";
                device.vendorDevice = found;
                device.machineType = kMachineTypeMimaki;
                device.portIndex = 0;
                device.portFlag = false;
                addDevice(device, L"");
            }
        } catch (const std::exception& error) {
            list.searchError = error.what();
        }
    }
    if (GetSummaUsbStatus() > 0) {
        CuttingDevice device;
        device.name = L"Summa";
        addDevice(device, L"");
    }
    if (GetGunnerUsbStatus() > 0) {
        CuttingDevice gunner;
        gunner.name = L"Gunner";
        gunner.machineType = kMachineTypeGunner;
        addDevice(gunner, L"");
        CuttingDevice plate;
        plate.name = L"GunnerPlate";
        plate.machineType = kMachineTypeGunnerPlate;
        addDevice(plate, L"");
    }
    for (const auto& [key, device] : AvailableDeviceMap()) {
        // Machines of these names are offered through their library status above, so a map entry
        // would list them twice. They are left out here even when the library reports no ready
        // cutter.
        if (device.name == L"Summa" || device.name == L"SUMMA" || device.name == L"Gunner")
            continue;
        const auto path = list.serialPortPaths.find(key);
        // Entries found on USB have no key in serialPortPaths and get an empty path.
        addDevice(device, path == list.serialPortPaths.end() ? std::wstring() : path->second,
                  list.consoleKeys.count(key) > 0);
    }
    return list;
}
