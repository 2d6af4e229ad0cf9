/*
 * Picks one transport for a plot text and runs it on the calling thread, pauses included. The port
 * index is tested first, so a serial destination uses the serial channel whatever its name is.
 * After that the name chooses between the Summa, Gunner and Mimaki routes, and what is left goes
 * to the USB link. Each route maps its own failures to an outcome.
 */
#include "cutting/transport/SendPlotText.h"

#include "cutting/transport/CUsbIF.h"
#include "cutting/transport/GunnerUsb.h"
#include "cutting/transport/MimakiLibrary.h"
#include "cutting/transport/PlotBlocks.h"
#include "cutting/transport/SummaUsb.h"
#include "foundation/text/TextConvert.h"

#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kSerialBlockBytes = 40;
constexpr std::size_t kSmallUsbBlockBytes = 128;
constexpr auto kSmallUsbBlockPause = 100ms;
constexpr auto kMimakiBlockPause = 50ms;
constexpr std::uint32_t kSerialBaud = 38400;
constexpr std::uint32_t kSlowSerialBaud = 9600;

PlotSendOutcome SendSerial(const std::string& plotText, const PlotDestination& destination, PlotLinks& links) {
    // The setting counts for the plain serial port alone: there 2 gives 9600 baud and a single
    // write of the whole text, while a USB serial adapter with the same setting stays at 38400 and
    // sends in 40-byte blocks.
    const bool slow = destination.portIndex == kSerialPortIndex && destination.printCut == 2;
    const std::uint32_t baud = slow ? kSlowSerialBaud : kSerialBaud;
    links.serial.SetTimeLimits(links.serialBound, std::chrono::milliseconds(1000));
    // Opened by the port list's device file, never by the shown text.
    const std::wstring& port = destination.devicePath.empty() ? destination.portName : destination.devicePath;
    if (!links.serial.Open(UnicodeToUtf8(port), baud, 0, 8, 1, 1, true))
        return PlotSendOutcome::SerialNotOpened;
    const bool sent = slow ? links.serial.Write(plotText) == plotText.size()
                           : SendSerialBlocks(links.serial, plotText, kSerialBlockBytes, links.serialBound);
    return sent ? PlotSendOutcome::Sent : PlotSendOutcome::SerialNotSent;
}

PlotSendOutcome SendMimaki(const std::string& plotText, const PlotDestination& destination, PlotLinks& links,
                           std::wstring& vendorAnswer) {
    if (destination.mimakiDevice == nullptr)
        return PlotSendOutcome::MimakiNotChosen;
    const std::wstring target = destination.mimakiDevice->vendorDevice;
    // An empty text gives no blocks, so the library is not called and the send counts as Sent.
    for (const std::string& block : SplitMimakiBlocks(plotText)) {
        const std::wstring result = links.mimaki.SendCommand(Utf8ToUnicode(block), target);
        std::this_thread::sleep_for(kMimakiBlockPause);
        // Relies on the exact text that SendCommand returns for a last error of 0; the two must
        // change together. Blocks that went out before a refused one stay sent.
        if (result != L"Success!") {
            vendorAnswer = result;
            return PlotSendOutcome::MimakiRefused;
        }
    }
    return PlotSendOutcome::Sent;
}

PlotSendOutcome SendUsb(const std::string& plotText, std::int32_t portIndex, bool smallBlocks, CUsbIF& usb) {
    if (!usb.OpenDevice(portIndex))
        return PlotSendOutcome::UsbNotOpened;
    bool written = false;
    if (smallBlocks) {
        written = WriteUsbBlocks(usb, portIndex, plotText, kSmallUsbBlockBytes, kSmallUsbBlockPause);
    } else {
        std::uint32_t length = static_cast<std::uint32_t>(plotText.size());
        written = usb.WriteDevice(portIndex, reinterpret_cast<const BYTE*>(plotText.data()), length);
    }
    // Reached after a failed write too, so a device that was opened is closed on both outcomes.
    usb.CloseDevice(portIndex);
    return written ? PlotSendOutcome::Sent : PlotSendOutcome::DeviceNotSent;
}

}  // namespace

PlotSendOutcome SendPlotText(const std::string& plotText, const PlotDestination& destination, PlotLinks& links,
                             std::wstring& vendorAnswer) {
    if (destination.portIndex == kUsbSerialAdapterPortIndex || destination.portIndex == kSerialPortIndex)
        return SendSerial(plotText, destination, links);
    const std::wstring& name = destination.name;
    // Case matters: "Summa" and "SUMMA" go to the vendor library, while "summa" falls through to
    // the USB link, where it selects 128-byte blocks with a pause of 100 ms after each.
    if (name == L"Summa" || name == L"SUMMA") {
        // Success is exactly 1; the negative codes and the 0 for an empty text all become
        // DeviceNotSent.
        if (SendToSummaUsb(plotText) < 1)
            return PlotSendOutcome::DeviceNotSent;
        links.usb.CloseDevice(destination.portIndex);
        return PlotSendOutcome::Sent;
    }
    if (name == L"Gunner" || name == L"GunnerPlate") {
        if (SendToGunnerUsb(plotText) < 1)
            return PlotSendOutcome::DeviceNotSent;
        links.usb.CloseDevice(destination.portIndex);
        return PlotSendOutcome::Sent;
    }
    if (name == L"Mimaki")
        return SendMimaki(plotText, destination, links, vendorAnswer);
    return SendUsb(plotText, destination.portIndex, name == L"summa", links.usb);
}
