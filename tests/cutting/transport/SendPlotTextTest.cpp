// Sending a plotter text to the chosen device without the dialog: the link each kind of entry
// takes, the serial baud rate the "PrintCut" setting picks, and the outcome of each failure.
#include "cutting/transport/SendPlotText.h"

#include "cutting/transport/CUsbIF.h"
#include "cutting/transport/MimakiLibrary.h"
#include "cutting/transport/PlotBlocks.h"
#include "platform/win32/Module.h"
#include "tests/cutting/transport/PlotterEnd.h"
#include "tests/cutting/transport/PseudoTerminal.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace std::chrono_literals;

// The text is 47 characters long, and each command in it ends in a semicolon.
const std::string kPlot = "IN;PU0,0;PD400,0;PD400,300;PD0,300;PD0,0;PU0,0;";

struct Links {
    explicit Links(const char* mimakiLibrary = "absent.dll") : mimaki(mimakiLibrary) {}
    PlotLinks Get() { return PlotLinks{usb, serial, mimaki, 2000ms}; }
    CUsbIF usb;
    CSerialChannel serial;
    MimakiLibrary mimaki;
};

}  // namespace

// Each case sends through its own pseudo-terminal and checks two things at the near end: the bytes
// that arrived and the speed the channel left in the terminal's settings.
TEST(SendPlotText, SerialEntriesGoOverThePortAtTheRateOfTheirSetting) {
    struct Case {
        const char* what;
        std::int32_t portIndex;
        int printCut;
        bool byDeviceFile;  // else opened by the port name
        speed_t baud;
    };
    // PrintCut 2 lowers the rate to 9600 for the serial port index alone; the adapter index with
    // the same setting stays at 38400.
    const Case cases[] = {
        {"serial port, PrintCut 3", kSerialPortIndex, 3, true, B38400},
        {"serial port, PrintCut 2: slow", kSerialPortIndex, 2, true, B9600},
        {"adapter port, PrintCut 2: not slowed", kUsbSerialAdapterPortIndex, 2, true, B38400},
        {"no device file: opened by its name", kSerialPortIndex, 1, false, B38400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PseudoTerminal pty;
        ASSERT_FALSE(pty.path().empty());
        Links links;
        PlotDestination destination;
        destination.portIndex = c.portIndex;
        destination.name = L"COM3";
        // The terminal's path goes into exactly one of the two fields. With a device file the port
        // name is plain "COM3"; without one the device path is empty and the port name itself must
        // open the terminal.
        destination.portName = c.byDeviceFile ? L"COM3" : std::wstring(pty.path().begin(), pty.path().end());
        destination.devicePath = c.byDeviceFile ? std::wstring(pty.path().begin(), pty.path().end()) : L"";
        destination.printCut = c.printCut;
        // Declared after the terminal so that it is destroyed first: its thread is joined before
        // the descriptor it polls is closed.
        PlotterEnd plotter(pty.near());
        std::wstring answer;
        PlotLinks plotLinks = links.Get();
        EXPECT_EQ(SendPlotText(kPlot, destination, plotLinks, answer), PlotSendOutcome::Sent);
        // Settled takes an empty terminal as the end of the text, so it may be asked only after
        // the send has returned.
        EXPECT_EQ(plotter.Settled(), kPlot);
        const termios settings = pty.settings();
        EXPECT_EQ(cfgetospeed(&settings), c.baud);
    }
}

TEST(SendPlotText, EachFailureHasItsOutcome) {
    struct Case {
        const char* what;
        std::int32_t portIndex;
        const wchar_t* name;
        const char* devicePath;
        bool mimakiChosen;
        PlotSendOutcome outcome;
        std::wstring answer;
    };
    // Entries with port index 0 differ by name: "Mimaki" leads to the Mimaki outcomes, "Plotter"
    // to the USB one. The answer stays empty except where the Mimaki link reports text, which is
    // compared letter for letter.
    const Case cases[] = {
        {"serial port that is not there", kSerialPortIndex, L"COM9", "/nonexistent/tty", false,
         PlotSendOutcome::SerialNotOpened, L""},
        {"adapter port that is not there", kUsbSerialAdapterPortIndex, L"COM9", "/nonexistent/tty", false,
         PlotSendOutcome::SerialNotOpened, L""},
        {"USB machine not found", 0, L"Plotter", "", false, PlotSendOutcome::UsbNotOpened, L""},
        {"small-block USB machine not found", 3, L"summa", "", false, PlotSendOutcome::UsbNotOpened, L""},
        {"Mimaki without a device chosen", 0, L"Mimaki", "", false, PlotSendOutcome::MimakiNotChosen, L""},
        {"Mimaki without its library", 0, L"Mimaki", "", true, PlotSendOutcome::MimakiRefused,
         L"Error: Mimaki Drived is Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Links links;
        CuttingDevice mimakiDevice;
        mimakiDevice.name = L"Mimaki";
        mimakiDevice.vendorDevice = L"CG-60SRIII";
        PlotDestination destination;
        destination.portIndex = c.portIndex;
        destination.name = c.name;
        destination.portName = c.name;
        destination.devicePath = std::wstring(c.devicePath, c.devicePath + std::string_view(c.devicePath).size());
        // A null pointer stands for no device chosen. The device is declared before the
        // destination that points to it, so it outlives the send.
        destination.mimakiDevice = c.mimakiChosen ? &mimakiDevice : nullptr;
        std::wstring answer;
        PlotLinks plotLinks = links.Get();
        EXPECT_EQ(SendPlotText(kPlot, destination, plotLinks, answer), c.outcome);
        EXPECT_EQ(answer, c.answer);
    }
}

// The Mimaki library gets the text in its blocks, each for the chosen device.
TEST(SendPlotText, MimakiDevicesGetTheTextInBlocks) {
    // This load keeps the module and its record in memory while the wrapper loads and frees the
    // same library.
    HMODULE fake = LoadLibraryA("mkp.dll");
    ASSERT_NE(fake, nullptr);
    auto script =
        reinterpret_cast<void (*)(const wchar_t*, std::size_t, DWORD, int)>(GetProcAddress(fake, "FakeMimakiScript"));
    auto sentCount = reinterpret_cast<std::size_t (*)()>(GetProcAddress(fake, "FakeMimakiSentCount"));
    auto device = reinterpret_cast<const wchar_t* (*)(std::size_t)>(GetProcAddress(fake, "FakeMimakiDevice"));
    ASSERT_NE(script, nullptr);
    script(L"", 0, 0, 0);
    {
        // The inner scope ends the wrapper before the test's own FreeLibrary.
        Links links("mkp.dll");
        CuttingDevice chosen;
        chosen.name = L"Mimaki";
        chosen.vendorDevice = L"CG-60SRIII";
        PlotDestination destination;
        destination.portIndex = 0;
        destination.name = L"Mimaki";
        destination.mimakiDevice = &chosen;
        // The text grows to 3047 characters. The expected number of sends comes from
        // SplitMimakiBlocks itself, so the check is one send per block, whatever the block size.
        const std::string text = kPlot + std::string(3000, ';');
        std::wstring answer;
        PlotLinks plotLinks = links.Get();
        EXPECT_EQ(SendPlotText(text, destination, plotLinks, answer), PlotSendOutcome::Sent);
        ASSERT_EQ(sentCount(), SplitMimakiBlocks(text).size());
        EXPECT_STREQ(device(0), L"CG-60SRIII");
    }
    FreeLibrary(fake);
}
