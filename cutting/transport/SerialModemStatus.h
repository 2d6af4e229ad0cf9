// The modem status of an open serial device file, in the bits the serial API reports. A UART or a
// USB adapter gives its real lines. A pseudo-terminal has no lines; it answers as a virtual
// null-modem pair does: clear-to-send and data-set-ready are on while its far end (the master,
// held by socat or a plotter simulator) is open, and off once that has closed, so that a
// vanished cutter is reported as a switched-off one is.
#pragma once

#include <optional>

#include "platform/win32/WinDef.h"

inline constexpr DWORD MS_CTS_ON = 0x10;
inline constexpr DWORD MS_DSR_ON = 0x20;
inline constexpr DWORD MS_RING_ON = 0x40;
inline constexpr DWORD MS_RLSD_ON = 0x80;

// Nothing when the device has no lines to read and is no pseudo-terminal.
std::optional<DWORD> SerialModemStatus(int fd);

// Whether the descriptor is the terminal side of a pseudo-terminal pair (/dev/pts/N).
bool IsPseudoTerminalSlave(int fd);
