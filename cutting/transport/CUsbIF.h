// The USB link: finds the present devices whose ids match a registered cutting machine, records
// them in UsbDeviceTable and AvailableDeviceMap, and writes plotter text to a chosen one.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "cutting/transport/TransportMessage.h"
#include "cutting/transport/UsbBackend.h"
#include "platform/win32/Com.h"

class CUsbIF {
public:
    // Empties RegisteredDeviceTable and AvailableDeviceMap.
    CUsbIF();
    // Leaves the devices open.
    virtual ~CUsbIF();
    CUsbIF(const CUsbIF&) = delete;
    CUsbIF& operator=(const CUsbIF&) = delete;

    // Fills the table and the map from the registered machines; returns the device count.
    int EnumDevices();
    // Opens table entry index (0 to the device count - 1).
    bool OpenDevice(int index);
    // Writes length bytes and sets length to the bytes written; true only when all went out.
    bool WriteDevice(int index, const BYTE* data, uint32_t& length);
    // Closes the device this object opened; always true.
    bool CloseDevice(int index);

    // The text of the last failed write (the system error code), for the caller to show.
    const TransportMessage& LastFailure() const { return lastFailure; }
    // How long one transfer may take (5 s; tests shorten it).
    void SetTransferBound(std::chrono::milliseconds bound) { transferBound = bound; }

private:
    void ResetDeviceTable();
    UsbConnection* OpenDevicePath(int index);
    void CloseDeviceHandle(int index);
    bool WriteData(int index, const BYTE* data, uint32_t& length);
    bool IsTableIndex(int index) const;

    UsbConnection* handle = nullptr;  // owned by UsbDeviceTable[handleIndex]
    int handleIndex = -1;
    std::vector<GUID> interfaceClasses;
    TransportMessage lastFailure;
    std::chrono::milliseconds transferBound{5000};
};
