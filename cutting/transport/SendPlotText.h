// Sending a plotter text to the device the cutting dialog chose: the transport is picked by the
// device's port index and name, the serial baud rate by the "PrintCut" setting. Runs on the
// thread that sends; shows nothing and hands back an outcome the caller turns into its text.
#pragma once

#include "cutting/transport/CSerialChannel.h"
#include "cutting/transport/CuttingDevice.h"

#include <chrono>
#include <cstdint>
#include <string>

class CUsbIF;
class MimakiLibrary;

enum class PlotSendOutcome {
    Sent,
    SerialNotOpened,  // the serial port would not open
    SerialNotSent,    // the serial port took not all of the text
    UsbNotOpened,     // the USB link's device would not open
    DeviceNotSent,    // a USB device, Summa or Gunner took not all of the text
    MimakiNotChosen,  // no Mimaki device is chosen
    MimakiRefused,    // the Mimaki library answered other than "Success!" (its answer in vendorAnswer)
};

// The chosen device as the sending needs it.
struct PlotDestination {
    std::int32_t portIndex = kSerialPortIndex;
    std::wstring name;                            // the chosen entry's own name
    std::wstring portName;                        // a serial entry's port name
    std::wstring devicePath;                      // a serial entry's device file; empty: opened by the port name
    const CuttingDevice* mimakiDevice = nullptr;  // the chosen entry for "Mimaki"; null when none
    int printCut = 3;                             // the "PrintCut" setting: 2 drives serial ports at 9600 baud
};

// The links a send uses, and its bounds.
struct PlotLinks {
    CUsbIF& usb;
    CSerialChannel& serial;
    MimakiLibrary& mimaki;
    // How long a serial send waits for clear-to-send, and a write without progress.
    std::chrono::milliseconds serialBound{60000};
};

// vendorAnswer gets the Mimaki library's answer of a refused block.
PlotSendOutcome SendPlotText(const std::string& plotText, const PlotDestination& destination, PlotLinks& links,
                             std::wstring& vendorAnswer);
