/*
 * Opens a serial port, sets its line parameters and moves text over it. Opening translates the
 * port name to a device path, applies termios settings built from numeric codes, sets the modem
 * lines and then empties the buffers; a failure on the way closes the port again. Writing counts
 * as all or nothing for the caller, and long texts can be sent in blocks that each wait for CTS.
 * The descriptor is the state that ties the calls together, with -1 while no port is held.
 */
#include "cutting/transport/CSerialChannel.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <thread>
#include <utility>

#include "cutting/transport/BoundedIo.h"
#include "cutting/transport/SerialPortFile.h"
#include "platform/win32/LastError.h"

namespace {

constexpr std::size_t kReadBytes = 1024;
// How long an overlapped write may stay pending.
constexpr std::chrono::milliseconds kOverlappedWriteWait{1000};
constexpr std::chrono::milliseconds kCtsPollInterval{5};
constexpr cc_t kXonCharacter = 0x11;
constexpr cc_t kXoffCharacter = 0x13;

// A rate outside this list yields nothing, which makes opening the port fail instead of falling
// back to another speed.
std::optional<speed_t> SpeedOf(uint32_t baud) {
    switch (baud) {
    case 110:
        return B110;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return std::nullopt;
    }
}

std::optional<tcflag_t> CharacterSizeOf(BYTE dataBits) {
    switch (dataBits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    case 8:
        return CS8;
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<termios> SerialTermios(uint32_t baud, BYTE parity, BYTE dataBits, BYTE stopBits, int flowMode) {
    const std::optional<speed_t> speed = SpeedOf(baud);
    const std::optional<tcflag_t> size = CharacterSizeOf(dataBits);
    // 2 stop bits sets CSTOPB below; values other than 2 and 3 mean one stop bit.
    if (!speed || !size || stopBits == 3)
        return std::nullopt;  // one and a half stop bits
    // Starting from zero leaves echo, line editing and newline translation off, so bytes pass
    // unchanged.
    termios settings{};
    // CREAD turns the receiver on; CLOCAL ignores the carrier line, which a plotter cable may not
    // drive.
    settings.c_cflag = CREAD | CLOCAL | *size;
    // 1 is odd, 2 even and 3 mark parity; other values send no parity bit.
    switch (parity) {
    case 1:
        settings.c_cflag |= PARENB | PARODD;
        break;
    case 2:
        settings.c_cflag |= PARENB;
        break;
    case 3:
        settings.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    default:
        break;
    }
    if (stopBits == 2)
        settings.c_cflag |= CSTOPB;
    cfsetispeed(&settings, *speed);
    cfsetospeed(&settings, *speed);
    // Reads never block in the driver: the channel waits with poll and its own bounds.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    const FlowControl flow = FlowControlForMode(flowMode);
    // DSR waiting and DTR handshaking have no termios form; the DTR line is simply on.
    if (flow.outputWaitsForCts)
        settings.c_cflag |= CRTSCTS;
    if (flow.xonXoff) {
        settings.c_iflag |= IXON | IXOFF;
        // The control characters start as zero like the rest, so both must be given for XON/XOFF
        // to react to the right bytes.
        settings.c_cc[VSTART] = kXonCharacter;
        settings.c_cc[VSTOP] = kXoffCharacter;
    }
    return settings;
}

namespace {

void SetModemLine(int fd, int line, bool on) {
    // The request changes only the lines named in the mask, so setting DTR leaves RTS as it was.
    ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line);
}

}  // namespace

// Used both for the termios flags and for the RTS line in Open, so the two follow the same table.
// Modes outside 1 to 5 keep the default values.
FlowControl FlowControlForMode(int mode) {
    FlowControl flow;
    switch (mode) {
    case 1:
        flow.outputWaitsForCts = true;
        flow.rts = LineControl::Handshake;
        break;
    case 2:
        flow.outputWaitsForCts = true;
        flow.dtr = LineControl::Handshake;
        break;
    case 3:
        flow.outputWaitsForDsr = true;
        flow.rts = LineControl::Handshake;
        break;
    case 4:
        flow.outputWaitsForDsr = true;
        flow.dtr = LineControl::Handshake;
        break;
    case 5:
        flow.xonXoff = true;
        break;
    default:
        break;
    }
    return flow;
}

std::string SerialDevicePath(const std::string& portPath) {
    std::string name = portPath;
    if (name.rfind("\\\\.\\", 0) == 0)
        name = name.substr(4);
    // "\\.\COM3" loses its 4-character prefix, and COM3 becomes /dev/ttyS2 because ttyS counts
    // from 0. The size limit allows at most three digits, which keeps stoi in range. "COM0" has no
    // counterpart and becomes /dev/COM0.
    if (name.size() > 3 && name.compare(0, 3, "COM") == 0 &&
        name.find_first_not_of("0123456789", 3) == std::string::npos && name.size() <= 6) {
        const int number = std::stoi(name.substr(3));
        if (number >= 1)
            return "/dev/ttyS" + std::to_string(number - 1);
    }
    if (!name.empty() && name.front() == '/')
        return name;
    return "/dev/" + name;
}

CSerialChannel::CSerialChannel() : writeStall_(2000), readWait_(1000) {}

CSerialChannel::~CSerialChannel() {
    Close();
}

bool CSerialChannel::OpenPort(const std::string& portPath, bool synchronous) {
    synchronous_ = synchronous;
    // A port still held is released first, so opening again on the same channel does not leak its
    // descriptor.
    Close();
    fd_ = OpenSerialPortFile(SerialDevicePath(portPath));
    return fd_ >= 0;
}

bool CSerialChannel::Fail() {
    Close();
    return false;
}

bool CSerialChannel::Open(const std::string& portPath, uint32_t baud, BYTE parity, BYTE dataBits, BYTE stopBits,
                          int flowMode, bool synchronous) {
    if (!OpenPort(portPath, synchronous))
        return false;
    termios current{};
    const std::optional<termios> settings = SerialTermios(baud, parity, dataBits, stopBits, flowMode);
    // tcgetattr fails on a file that is not a terminal. The values it reads are not carried over:
    // the new settings replace them whole.
    if (tcgetattr(fd_, &current) != 0 || !settings || tcsetattr(fd_, TCSANOW, &*settings) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return Fail();
    }
    const FlowControl flow = FlowControlForMode(flowMode);
    // A pseudo-terminal has no modem lines to set; failures here are ignored.
    SetModemLine(fd_, TIOCM_DTR, true);
    // In the RTS handshake modes the line is left as it is.
    if (flow.rts == LineControl::Off)
        SetModemLine(fd_, TIOCM_RTS, false);
    // Drops bytes queued before the new settings took effect, so they are not taken for an answer
    // or sent to the device.
    tcflush(fd_, TCIOFLUSH);
    return true;
}

bool CSerialChannel::OpenSimple(const std::string& portPath, uint32_t baud, BYTE parity, BYTE dataBits, BYTE stopBits,
                                bool synchronous) {
    if (!OpenPort(portPath, synchronous))
        return false;
    // Mode 0 means no flow control, and unlike Open both modem lines are lowered.
    const std::optional<termios> settings = SerialTermios(baud, parity, dataBits, stopBits, 0);
    if (!settings || tcsetattr(fd_, TCSANOW, &*settings) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return Fail();
    }
    SetModemLine(fd_, TIOCM_DTR, false);
    SetModemLine(fd_, TIOCM_RTS, false);
    tcflush(fd_, TCIOFLUSH);
    return true;
}

uint32_t CSerialChannel::Write(const std::string& text) {
    if (!IsOpen() || text.empty())
        return 0;
    // With the initial 2000 ms a synchronous channel allows that long for each stall, an
    // overlapped one min(2000, 1000) = 1000 ms. The bound applies to each pause, not to the whole
    // text.
    const auto bound = synchronous_ ? writeStall_ : std::min(writeStall_, kOverlappedWriteWait);
    const std::size_t written = WriteWithin(fd_, text.data(), text.size(), bound);
    if (written != text.size()) {
        // What the driver still holds of a failed text is dropped, not sent later.
        tcflush(fd_, TCOFLUSH);
        // Reported even when part of the text has already gone out, so a caller that repeats the
        // text may send its start twice.
        return 0;
    }
    return static_cast<uint32_t>(written);
}

std::string CSerialChannel::Read() {
    if (!IsOpen())
        return {};
    // An overlapped channel first asks how many bytes are queued and returns at once when there
    // are none.
    if (!synchronous_) {
        int queued = 0;
        if (ioctl(fd_, FIONREAD, &queued) != 0 || queued <= 0)
            return {};
    }
    // At most 1024 bytes come back per call, and an error looks the same as no data: an empty
    // text.
    return ReadWithin(fd_, kReadBytes, readWait_).value_or(std::string());
}

bool CSerialChannel::IsCtsOn() {
    if (!IsOpen())
        return false;
    const std::optional<DWORD> status = SerialModemStatus(fd_);
    // A status that cannot be read counts as CTS off.
    return status && (*status & MS_CTS_ON) != 0;
}

bool CSerialChannel::WaitForCts(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        // Looked at before the deadline, so even a bound of 0 gives one try. On a closed channel
        // the answer stays false until the bound runs out.
        if (IsCtsOn())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kCtsPollInterval);
    }
}

void CSerialChannel::Close() {
    CloseSerialPortFile(fd_);
    // Forgetting the number keeps a second Close, as from the destructor, from closing a
    // descriptor the system has since given to something else.
    fd_ = -1;
}

bool SendSerialBlocks(CSerialChannel& channel, const std::string& text, std::size_t blockBytes,
                      std::chrono::milliseconds ctsBound) {
    // With blockBytes 1024 a text of 2500 bytes goes out as 1024, 1024 and 452. blockBytes must be
    // above 0, or start would never advance. An empty text succeeds without looking at CTS.
    for (std::size_t start = 0; start < text.size(); start += blockBytes) {
        const std::string block = text.substr(start, blockBytes);
        // ctsBound applies to each block separately. When false is returned, the blocks before
        // this one have already been written.
        if (!channel.WaitForCts(ctsBound))
            return false;
        if (channel.Write(block) != block.size())
            return false;
    }
    return true;
}
