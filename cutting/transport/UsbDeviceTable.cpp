/*
 * Defines the shared device table, which starts without paths or handles.
 */
#include "cutting/transport/UsbDeviceTable.h"

std::array<UsbDeviceEntry, kUsbDeviceTableSize> UsbDeviceTable;
int UsbDeviceCount = 0;
