/*
 * Defines the two process-wide device tables, both empty at program start.
 */
#include "cutting/transport/DeviceTables.h"

std::vector<CuttingDevice> RegisteredDeviceTable;
std::map<std::wstring, CuttingDevice> AvailableDeviceMap;
