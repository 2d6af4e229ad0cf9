#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One device that can receive a cut: a registered machine found on USB, a serial port or
// a device reached through a cutter maker's library.
// Port index values that are not places in the USB link's device table.
inline constexpr std::int32_t kSerialPortIndex = -2;
inline constexpr std::int32_t kUsbSerialAdapterPortIndex = -1;

// Machine types; each selects a plotter dialect (DialectCodeForMachineType).
inline constexpr std::int32_t kMachineTypeStandard = 0;       // registered default, Summa, plain serial ports
inline constexpr std::int32_t kMachineTypeGunner = 2;         // the Gunner library's cutter
inline constexpr std::int32_t kMachineTypeGunnerPlate = 3;    // the same cutter's plate mode
inline constexpr std::int32_t kMachineTypeSerialPlotter = 4;  // serial ports while "PrintCut" is 2 or 3
inline constexpr std::int32_t kMachineTypeMimaki = 6;         // devices of the Mimaki library

struct CuttingDevice {
    std::wstring pid;           // USB product id text of a registered machine
    std::wstring vid;           // USB vendor id text of a registered machine
    std::wstring name;          // shown and matched
    std::wstring usbDetail;     // interface-class text of a machine found on USB
    std::wstring vendorDevice;  // the device name the Mimaki library reported
    std::int32_t machineType = kMachineTypeStandard;
    // -2 a serial port, -1 a USB-to-serial adapter port, 0 or more the machine's index in
    // the USB link's device table (0 for vendor-library entries).
    std::int32_t portIndex = 0;
    bool portFlag = false;  // a serial-port entry
    std::wstring portText;  // the port name of a port-index -1 entry

    bool operator==(const CuttingDevice&) const = default;
};

// The machines the web service knows, one per registered model. Main thread only, while
// a cutting dialog is built; only one cutting dialog exists at a time.
std::vector<CuttingDevice>& RegisteredDeviceTable();

// The devices that can be chosen in the cutting dialog, by device path or port key.
// Main thread only, as RegisteredDeviceTable.
std::map<std::wstring, CuttingDevice>& AvailableDeviceMap();

// The plotter dialect code of a machine type; a type outside 0..7 keeps currentCode.
int DialectCodeForMachineType(int machineType, int currentCode);
