/*
 * Keeps the two shared device lists as function-local statics, so they are built at first use, and
 * maps machine types to dialect codes.
 */
#include "cutting/transport/CuttingDevice.h"

#include <array>

std::vector<CuttingDevice>& RegisteredDeviceTable() {
    static std::vector<CuttingDevice> table;
    return table;
}

std::map<std::wstring, CuttingDevice>& AvailableDeviceMap() {
    static std::map<std::wstring, CuttingDevice> devices;
    return devices;
}

int DialectCodeForMachineType(int machineType, int currentCode) {
    // Indexed by machine type.
    static constexpr std::array<int, 8> kDialectOfType{2, 0, 1, 3, 4, 5, 7, 6};
    if (machineType < 0 || machineType >= static_cast<int>(kDialectOfType.size()))
        return currentCode;
    // The cast follows the range check, so a negative type can't wrap; type 6 gives 7 and type 7
    // gives 6.
    return kDialectOfType[static_cast<size_t>(machineType)];
}
