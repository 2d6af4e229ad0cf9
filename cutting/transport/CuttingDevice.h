// One device that can receive a cut, whatever the way to it.
#pragma once

#include <cstdint>
#include <string>

// Port index values that are not places in the USB link's device table.
inline constexpr std::int32_t kSerialPortIndex = -2;
inline constexpr std::int32_t kUsbSerialAdapterPortIndex = -1;

struct CuttingDevice {
  std::wstring pid;            // USB product id text of a registered machine
  std::wstring vid;            // USB vendor id text of a registered machine
  std::wstring name;           // shown and matched
  std::wstring usbDetail;      // interface-class text, filled by CUsbIF::EnumDevices
  std::wstring vendorDevice;   // the Mimaki library's device name
  std::int32_t machineType = 0;
  std::int32_t portIndex = 0;  // kSerialPortIndex, kUsbSerialAdapterPortIndex or a USB table index
  bool portFlag = false;       // true for serial-port entries
  std::wstring portText;       // the port name of a kUsbSerialAdapterPortIndex entry

  bool operator==(const CuttingDevice&) const = default;
};
