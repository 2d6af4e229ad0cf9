// The device-interface classes under which the USB link looks for plotters, in search order.
#pragma once

#include <array>
#include <string>

#include "platform/win32/Com.h"

// Data4 is given byte by byte, in the order in which GuidText prints it.
inline constexpr GUID GUID_DEVINTERFACE_USBPRINT{
    0x28D78FAD, 0x5A12, 0x11D1, {0xAE, 0x5B, 0x00, 0x00, 0xF8, 0x03, 0xA8, 0xC2}};
inline constexpr GUID kPlotterDriverInterfaceA{
    0xFE95693E, 0x6C2F, 0x4E29, {0x9C, 0x72, 0xDF, 0xD6, 0xFE, 0x22, 0x36, 0x41}};
inline constexpr GUID kPlotterDriverInterfaceB{
    0x06D10322, 0x7DE0, 0x4CEF, {0x8E, 0x25, 0x19, 0x7D, 0x0E, 0x74, 0x42, 0xE2}};
// GuidText turns this into {a5dcbf10-6530-11d2-901f-00c04fb951ed}, the form in which a device path
// ends.
inline constexpr GUID GUID_DEVINTERFACE_USB_DEVICE{
    0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};

// The size must match the list: with fewer than 4 initializers the remaining entries would be
// all-zero GUIDs.
inline constexpr std::array<GUID, 4> kUsbInterfaceClasses = {GUID_DEVINTERFACE_USBPRINT, kPlotterDriverInterfaceA,
                                                             kPlotterDriverInterfaceB, GUID_DEVINTERFACE_USB_DEVICE};

// Compares field by field and leaves at the first differing Data4 byte; the two plotter driver
// classes already part at 0x9C against 0x8E.
inline bool SameGuid(const GUID& a, const GUID& b) {
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i])
            return false;
    }
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3;
}

// The GUID in registry form, lower case: {28d78fad-5a12-11d1-ae5b-0000f803a8c2}.
std::wstring GuidText(const GUID& guid);
