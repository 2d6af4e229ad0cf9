#include "cutting/transport/CSerialChannel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "PseudoTerminal.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kSerialBlockBytes = 40;

// Plotter text as the dialects write it: pen moves and cuts ended by ';'.
std::string PlotterText(std::size_t size) {
    std::string text = "IN;SP1;";
    for (int step = 0; text.size() < size; ++step) {
        text += (step % 7 == 0 ? "PU" : "PD") + std::to_string(step * 37 % 40000) + "," +
                std::to_string(step * 91 % 12000) + ";";
    }
    text.resize(size);
    return text;
}

// Reads from the near end until size bytes came or nothing came for a second.
std::string ReadAll(int fd, std::size_t size) {
    std::string received;
    char buffer[4096];
    while (received.size() < size) {
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, 1000) <= 0)
            break;
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(count));
    }
    return received;
}

CSerialChannel::ModemStatusSource CtsLine(bool on) {
    return [on](int) -> std::optional<DWORD> { return on ? MS_CTS_ON : 0u; };
}

bool OpenAsTheDialogDoes(CSerialChannel& channel, const std::string& path) {
    return channel.Open(path, 38400, 0, 8, 1, 1, true);
}

}  // namespace

TEST(CSerialChannel, SendsAPlotterTextInBlocksAndTheFarSideReadsItWhole) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.path().empty());
    CSerialChannel channel;
    ASSERT_TRUE(OpenAsTheDialogDoes(channel, pty.path()));
    channel.SetModemStatusSource(CtsLine(true));
    const std::string text = PlotterText(50 * 1024);

    std::string received;
    std::thread farSide([&] { received = ReadAll(pty.near(), text.size()); });
    const bool sent = SendSerialBlocks(channel, text, kSerialBlockBytes, 1s);
    farSide.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(received.size(), text.size());
    EXPECT_TRUE(received == text);

    // And the other way: what the plotter answers.
    const std::string answer = "OK\r";
    ASSERT_EQ(write(pty.near(), answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    EXPECT_EQ(channel.Read(), answer);
}

TEST(CSerialChannel, MissingAndBusyPortsAreRefusedWithoutAHandle) {
    CSerialChannel channel;
    EXPECT_FALSE(OpenAsTheDialogDoes(channel, "/dev/ttyNoSuchPort"));
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.Write("IN;"), 0u);
    EXPECT_FALSE(channel.IsCtsOn());

    PseudoTerminal pty;
    CSerialChannel holder;
    ASSERT_TRUE(OpenAsTheDialogDoes(holder, pty.path()));
    EXPECT_FALSE(OpenAsTheDialogDoes(channel, pty.path()));  // refused even for root
    EXPECT_FALSE(channel.IsOpen());
    holder.Close();
    EXPECT_TRUE(OpenAsTheDialogDoes(channel, pty.path()));
    // A second opening releases the handle held before.
    EXPECT_TRUE(OpenAsTheDialogDoes(channel, pty.path()));
    EXPECT_TRUE(channel.OpenSimple(pty.path(), 9600, 0, 8, 1, true));
    EXPECT_TRUE(channel.IsOpen());
}

TEST(CSerialChannel, SettingsTermiosCannotExpressAreRefused) {
    PseudoTerminal pty;
    CSerialChannel channel;
    EXPECT_FALSE(channel.Open(pty.path(), 38400, 0, 8, 3, 1, true));  // one and a half stop bits
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_FALSE(channel.Open(pty.path(), 12345, 0, 8, 1, 1, true));
    EXPECT_FALSE(channel.Open(pty.path(), 38400, 0, 9, 1, 1, true));
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_TRUE(channel.Open(pty.path(), 38400, 0, 8, 1, 1, true));
}

TEST(CSerialChannel, FlowModesFollowTheLineTable) {
    struct Case {
        int mode;
        bool cts, dsr;
        LineControl dtr, rts;
        bool xon;
    };
    const Case cases[] = {
        {0, false, false, LineControl::On, LineControl::Off, false},
        {1, true, false, LineControl::On, LineControl::Handshake, false},
        {2, true, false, LineControl::Handshake, LineControl::Off, false},
        {3, false, true, LineControl::On, LineControl::Handshake, false},
        {4, false, true, LineControl::Handshake, LineControl::Off, false},
        {5, false, false, LineControl::On, LineControl::Off, true},
        {6, false, false, LineControl::On, LineControl::Off, false},
    };
    PseudoTerminal pty;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const FlowControl flow = FlowControlForMode(c.mode);
        EXPECT_EQ(flow.outputWaitsForCts, c.cts);
        EXPECT_EQ(flow.outputWaitsForDsr, c.dsr);
        EXPECT_EQ(flow.dtr, c.dtr);
        EXPECT_EQ(flow.rts, c.rts);
        EXPECT_EQ(flow.xonXoff, c.xon);

        CSerialChannel channel;
        ASSERT_TRUE(channel.Open(pty.path(), 9600, 0, 8, 1, c.mode, true));
        const termios settings = pty.settings();
        EXPECT_EQ((settings.c_cflag & CRTSCTS) != 0, c.cts);
        EXPECT_EQ((settings.c_iflag & IXON) != 0, c.xon);
        EXPECT_EQ((settings.c_iflag & IXOFF) != 0, c.xon);
        if (c.xon) {
            EXPECT_EQ(settings.c_cc[VSTART], 0x11);
            EXPECT_EQ(settings.c_cc[VSTOP], 0x13);
        }
        EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB), 0u);
        EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B9600));
        EXPECT_EQ(settings.c_iflag & INPCK, 0u);
    }
}

// A pseudo-terminal forces 8 bits without parity, so the settings are checked before they reach it.
TEST(CSerialChannel, LineCodesMapToTermios) {
    struct Case {
        BYTE parity, dataBits, stopBits;
        tcflag_t flags;
    };
    const Case cases[] = {
        {0, 8, 1, CS8},          {1, 8, 1, CS8 | PARENB | PARODD},
        {2, 7, 1, CS7 | PARENB}, {3, 8, 1, CS8 | PARENB | PARODD | CMSPAR},
        {7, 8, 1, CS8},                           // unknown parity: none
        {0, 5, 2, CS5 | CSTOPB}, {0, 8, 9, CS8},  // unknown stop bits: one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.parity) << "/" << int(c.dataBits) << "/" << int(c.stopBits));
        const std::optional<termios> settings = SerialTermios(38400, c.parity, c.dataBits, c.stopBits, 0);
        ASSERT_TRUE(settings.has_value());
        EXPECT_EQ(settings->c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB), c.flags);
        EXPECT_EQ(settings->c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
        EXPECT_EQ(settings->c_iflag & (INPCK | ISTRIP | IXON), 0u);
        EXPECT_EQ(settings->c_lflag & (ICANON | ECHO), 0u);
        EXPECT_EQ(cfgetospeed(&*settings), static_cast<speed_t>(B38400));
    }
    EXPECT_FALSE(SerialTermios(38400, 0, 8, 3, 1).has_value());  // one and a half stop bits
}

TEST(CSerialChannel, PortNamesNameDeviceFiles) {
    EXPECT_EQ(SerialDevicePath("\\\\.\\COM1"), "/dev/ttyS0");
    EXPECT_EQ(SerialDevicePath("\\\\.\\COM16"), "/dev/ttyS15");
    EXPECT_EQ(SerialDevicePath("COM3"), "/dev/ttyS2");
    EXPECT_EQ(SerialDevicePath("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialDevicePath("/dev/pts/4"), "/dev/pts/4");
}

TEST(CSerialChannel, ClearToSendThatNeverComesEndsWithinTheBound) {
    PseudoTerminal pty;
    CSerialChannel channel;
    ASSERT_TRUE(OpenAsTheDialogDoes(channel, pty.path()));
    EXPECT_FALSE(channel.IsCtsOn());  // a pseudo-terminal has no modem lines
    channel.SetModemStatusSource(CtsLine(false));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SendSerialBlocks(channel, PlotterText(400), kSerialBlockBytes, 200ms));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 200ms);
    EXPECT_LT(took, 30s);                          // at the bound, not at the 60 s the dialog gives a cut
    EXPECT_EQ(ReadAll(pty.near(), 1).size(), 0u);  // nothing went out
}

TEST(CSerialChannel, FarSideThatNeverReadsFailsTheWriteWithinTheBound) {
    for (bool synchronous : {true, false}) {
        SCOPED_TRACE(synchronous);
        PseudoTerminal pty;
        CSerialChannel channel;
        ASSERT_TRUE(channel.Open(pty.path(), 9600, 0, 8, 1, 1, synchronous));
        channel.SetTimeLimits(300ms, 100ms);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(channel.Write(PlotterText(1024 * 1024)), 0u);    // more than the driver buffers
        EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);  // at the bound, not at the dialog's 60 s
        EXPECT_EQ(channel.Read(), "");                             // nothing came back
    }
}
