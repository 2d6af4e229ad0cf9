// The raw link to a plotter on a serial port: open with line settings, wait for clear-to-send,
// write the plotter text, read what comes back. Runs on termios; every wait is bounded.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <termios.h>

#include "cutting/transport/SerialModemStatus.h"
#include "platform/win32/WinDef.h"

// The line settings that a flow-control mode asks for.
enum class LineControl { Off, On, Handshake };
struct FlowControl {
    bool outputWaitsForCts = false;
    bool outputWaitsForDsr = false;  // no termios form; kept for the record
    LineControl dtr = LineControl::On;
    LineControl rts = LineControl::Off;
    bool xonXoff = false;  // XON 0x11, XOFF 0x13, both limits 100
};
// Modes 0 to 5; a mode above 5 keeps mode 0's lines.
FlowControl FlowControlForMode(int mode);

// The termios settings of an opening, built from zero values: raw, receiver on, modem status
// ignored, reads that never block in the driver. Nothing when termios has no form for them
// (stop-bits code 3, one and a half; an unknown baud; data bits outside 5 to 8).
std::optional<termios> SerialTermios(uint32_t baud, BYTE parity, BYTE dataBits, BYTE stopBits, int flowMode);

// The file that a port path names: "\\.\COMn" and "COMn" are /dev/ttyS(n-1), a kernel name such
// as "ttyUSB0" lives in /dev, and a path starting with '/' stays as it is.
std::string SerialDevicePath(const std::string& portPath);

class CSerialChannel {
public:
    CSerialChannel();
    ~CSerialChannel();
    CSerialChannel(const CSerialChannel&) = delete;
    CSerialChannel& operator=(const CSerialChannel&) = delete;

    // Opens the port without sharing (TIOCEXCL and an exclusive flock, so a busy port is refused
    // even for root). False, holding no handle, for a missing or busy port and for settings that
    // termios cannot express (stop-bits code 3, one and a half; an unknown baud; data bits outside 5
    // to 8). A handle held before is closed first.
    bool Open(const std::string& portPath, uint32_t baud, BYTE parity, BYTE dataBits, BYTE stopBits, int flowMode,
              bool synchronous);
    // The same without flow control and with finite read and write time-outs.
    bool OpenSimple(const std::string& portPath, uint32_t baud, BYTE parity, BYTE dataBits, BYTE stopBits,
                    bool synchronous);
    // The bytes written: the text's size, or 0 when not every byte went out in time.
    uint32_t Write(const std::string& text);
    // What the port has received, up to 1024 bytes; empty when nothing came in time.
    std::string Read();
    // Clear-to-send of the port's modem status (on a pseudo-terminal: its far end is open).
    bool IsCtsOn();
    // Polls IsCtsOn until it is true or the bound has passed.
    bool WaitForCts(std::chrono::milliseconds bound);
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    // The open descriptor, or -1.
    int Descriptor() const { return fd_; }
    // How long a write may go without progress, and how long a read waits.
    void SetTimeLimits(std::chrono::milliseconds writeStall, std::chrono::milliseconds readWait) {
        writeStall_ = writeStall;
        readWait_ = readWait;
    }

private:
    bool OpenPort(const std::string& portPath, bool synchronous);
    bool Fail();

    int fd_ = -1;
    bool synchronous_ = true;
    std::chrono::milliseconds writeStall_;
    std::chrono::milliseconds readWait_;
};

// Sends the text in blocks of blockBytes (the last holds the rest), waiting up to ctsBound for
// clear-to-send before each. False at the first block that does not go out whole.
bool SendSerialBlocks(CSerialChannel& channel, const std::string& text, std::size_t blockBytes,
                      std::chrono::milliseconds ctsBound);
