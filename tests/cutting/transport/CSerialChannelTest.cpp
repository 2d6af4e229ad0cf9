/*
 * Checks the serial channel against pseudo-terminals: the channel opens the terminal's path as its
 * port, and the test plays the plotter on the near descriptor. Text goes through SendSerialBlocks,
 * which writes it in blocks while the clear-to-send line is on, and a second thread reads it at
 * the far side. Line settings are checked both on the terminal after opening and straight from
 * SerialTermios. One test uses a socat pair, which can be stopped and started again under the same
 * names.
 */
#include "cutting/transport/CSerialChannel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "PseudoTerminal.h"
#include "tests/support/SocatPair.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace std::chrono_literals;

// With this size a 50 KiB text takes 1280 blocks, and one of 8 KiB takes 205, the last holding 32
// bytes.
constexpr std::size_t kSerialBlockBytes = 40;

// Plotter text as the dialects write it: pen moves and cuts ended by ';'.
std::string PlotterText(std::size_t size) {
    std::string text = "IN;SP1;";
    // The numbers change with each step, so a lost, repeated or swapped block shows in the
    // comparison. Step 0 gives PU0,0; step 1 gives PD37,91; and step 7 gives PU259,637; with the
    // pen up again.
    for (int step = 0; text.size() < size; ++step) {
        text += (step % 7 == 0 ? "PU" : "PD") + std::to_string(step * 37 % 40000) + "," +
                std::to_string(step * 91 % 12000) + ";";
    }
    // Cuts the last command short so that the length is exactly size, which the readers count on.
    text.resize(size);
    return text;
}

// Reads from the near end until size bytes came or nothing came for a second.
std::string ReadAll(int fd, std::size_t size) {
    std::string received;
    char buffer[4096];
    while (received.size() < size) {
        pollfd entry{fd, POLLIN, 0};
        // The second applies to each wait, not to the whole read. A timeout or error returns what
        // has come so far, so a broken transfer fails the comparison and does not hang the test.
        if (poll(&entry, 1, 1000) <= 0)
            break;
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(count));
    }
    return received;
}

// The numbers are baud rate, parity code, data bits, stop bit code and flow mode. Mode 1 makes
// output wait for clear-to-send, which the tests of a vanished far side depend on.
bool OpenAsTheDialogDoes(CSerialChannel& channel, const std::string& path) {
    return channel.Open(path, 38400, 0, 8, 1, 1, true);
}

}  // namespace

TEST(CSerialChannel, SendsAPlotterTextInBlocksAndTheFarSideReadsItWhole) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.path().empty());
    CSerialChannel channel;
    ASSERT_TRUE(OpenAsTheDialogDoes(channel, pty.path()));
    const std::string text = PlotterText(50 * 1024);

    std::string received;
    // The far side must drain the terminal while the blocks go in. The thread fills received
    // without a lock, so the text may be read only after join. An ASSERT that returned before join
    // would destroy a joinable thread, which ends the program.
    std::thread farSide([&] { received = ReadAll(pty.near(), text.size()); });
    const bool sent = SendSerialBlocks(channel, text, kSerialBlockBytes, 1s);
    farSide.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(received.size(), text.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both 50 KiB texts.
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
    // A channel without a handle takes no bytes and reports the line as off, so callers need no
    // check of their own first.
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
    // OpenSimple takes no flow mode. It too has to release the channel's own hold first, or it
    // would find the port busy.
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
    // Shows that the refused attempts left no hold on the port.
    EXPECT_TRUE(channel.Open(pty.path(), 38400, 0, 8, 1, 1, true));
}

TEST(CSerialChannel, FlowModesFollowTheLineTable) {
    struct Case {
        int mode;
        bool cts, dsr;
        LineControl dtr, rts;
        bool xon;
    };
    // Modes 1 and 2 wait for clear-to-send, 3 and 4 for data-set-ready; within each pair the
    // handshake moves from RTS to DTR. Mode 5 uses XON/XOFF characters alone, and 0 and 6 give the
    // same result without flow control.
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

        // Declared inside the loop so that its destructor frees the port; the next mode could not
        // open it otherwise.
        CSerialChannel channel;
        ASSERT_TRUE(channel.Open(pty.path(), 9600, 0, 8, 1, c.mode, true));
        const termios settings = pty.settings();
        // Termios has one flag for hardware flow, and it follows the clear-to-send column. Mode 3
        // therefore leaves it off although its RTS is set to handshake.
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
        // The mask covers every flag in the table, so a flag that should be absent fails the case
        // as well. Parity code 3 is mark parity, which needs CMSPAR on top of the two flags for
        // odd parity.
        EXPECT_EQ(settings->c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB), c.flags);
        // CREAD turns the receiver on, and CLOCAL ignores the carrier line, which a plotter's
        // cable may not provide.
        EXPECT_EQ(settings->c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
        EXPECT_EQ(settings->c_iflag & (INPCK | ISTRIP | IXON), 0u);
        // Line mode would hold back an answer such as "OK\r" until a line end came, and echo would
        // send it back to the plotter.
        EXPECT_EQ(settings->c_lflag & (ICANON | ECHO), 0u);
        EXPECT_EQ(cfgetospeed(&*settings), static_cast<speed_t>(B38400));
    }
    EXPECT_FALSE(SerialTermios(38400, 0, 8, 3, 1).has_value());  // one and a half stop bits
}

TEST(CSerialChannel, PortNamesNameDeviceFiles) {
    // COM ports count from one and ttyS files from zero, with or without the prefix. Other bare
    // names get /dev/ in front, and full paths pass unchanged.
    EXPECT_EQ(SerialDevicePath("\\\\.\\COM1"), "/dev/ttyS0");
    EXPECT_EQ(SerialDevicePath("\\\\.\\COM16"), "/dev/ttyS15");
    EXPECT_EQ(SerialDevicePath("COM3"), "/dev/ttyS2");
    EXPECT_EQ(SerialDevicePath("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialDevicePath("/dev/pts/4"), "/dev/pts/4");
}

// A pseudo-terminal answers as a virtual null-modem pair: clear-to-send and data-set-ready while
// the plotter's side is open, neither once it has gone.
TEST(CSerialChannel, APseudoTerminalHasItsLinesWhileThePlotterSideIsOpen) {
    PseudoTerminal pty;
    CSerialChannel channel;
    ASSERT_TRUE(OpenAsTheDialogDoes(channel, pty.path()));
    EXPECT_TRUE(IsPseudoTerminalSlave(channel.Descriptor()));
    EXPECT_EQ(SerialModemStatus(channel.Descriptor()), MS_CTS_ON | MS_DSR_ON);
    EXPECT_TRUE(channel.IsCtsOn());

    pty.CloseNear();
    EXPECT_EQ(SerialModemStatus(channel.Descriptor()), 0u);
    EXPECT_FALSE(channel.IsCtsOn());
    // Only a lower limit is checked, so a slow machine cannot fail it, and the steady clock
    // ignores changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SendSerialBlocks(channel, PlotterText(400), kSerialBlockBytes, 200ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);  // it waited for the line

    // A device without modem lines that is no terminal answers nothing.
    const int notATerminal = open("/dev/null", O_RDWR);
    ASSERT_GE(notATerminal, 0);
    EXPECT_FALSE(IsPseudoTerminalSlave(notATerminal));
    // No value means the lines cannot be asked for, which differs from the 0 above, where they are
    // known to be off.
    EXPECT_EQ(SerialModemStatus(notATerminal), std::nullopt);
    close(notATerminal);
}

// The pair a person makes with socat: the plotter's end gets the text whole; with socat ended the
// send fails at the line and nothing is left to arrive; started again under the same name, the
// port is offered and sends again.
TEST(CSerialChannel, ASocatPairCarriesTheTextAndItsEndIsReported) {
    TestFolder folder;
    SocatPair pair(folder.path());
    ASSERT_TRUE(pair.running()) << pair.Trouble();
    const std::string text = PlotterText(8 * 1024);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. The name is
        // opened anew in each round because the old descriptor belongs to the pair that ended.
        const int plotter = open(pair.plotter().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(plotter, 0);
        CSerialChannel channel;
        ASSERT_TRUE(OpenAsTheDialogDoes(channel, pair.port()));
        EXPECT_TRUE(channel.IsCtsOn());
        std::string received;
        std::thread farSide([&] { received = ReadAll(plotter, text.size()); });
        EXPECT_TRUE(SendSerialBlocks(channel, text, kSerialBlockBytes, 5s));
        farSide.join();
        EXPECT_TRUE(received == text) << received.size() << " of " << text.size() << " bytes came";

        pair.Stop();
        EXPECT_FALSE(channel.IsCtsOn());
        EXPECT_FALSE(SendSerialBlocks(channel, text, kSerialBlockBytes, 200ms));
        close(plotter);
        ASSERT_TRUE(pair.Start());
    }
}

TEST(CSerialChannel, FarSideThatNeverReadsFailsTheWriteWithinTheBound) {
    for (bool synchronous : {true, false}) {
        SCOPED_TRACE(synchronous);
        PseudoTerminal pty;
        CSerialChannel channel;
        ASSERT_TRUE(channel.Open(pty.path(), 9600, 0, 8, 1, 1, synchronous));
        channel.SetTimeLimits(300ms, 100ms);
        const auto start = std::chrono::steady_clock::now();
        // A failed write reports zero bytes, even where the driver has taken part of the text.
        EXPECT_EQ(channel.Write(PlotterText(1024 * 1024)), 0u);    // more than the driver buffers
        EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);  // a safety net, far above the bound
        EXPECT_EQ(channel.Read(), "");                             // nothing came back
    }
}
