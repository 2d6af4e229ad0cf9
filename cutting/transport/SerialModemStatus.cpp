/*
 * Translates the state of an open descriptor into modem status bits. The device number first tells
 * pseudo-terminals apart, whose state comes from poll; other descriptors are asked for their
 * lines.
 */
#include "cutting/transport/SerialModemStatus.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Linux's device numbers of the /dev/pts terminals: majors 136 to 143.
constexpr unsigned kPtsFirstMajor = 136;
constexpr unsigned kPtsMajorCount = 8;

}  // namespace

bool IsPseudoTerminalSlave(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    const unsigned deviceMajor = major(status.st_rdev);
    return deviceMajor >= kPtsFirstMajor && deviceMajor < kPtsFirstMajor + kPtsMajorCount;
}

std::optional<DWORD> SerialModemStatus(int fd) {
    if (fd < 0)
        return std::nullopt;
    if (IsPseudoTerminalSlave(fd)) {
        // The terminal side reports a hang-up once the master has closed.
        pollfd entry{fd, POLLOUT, 0};
        // A timeout of 0 asks for the present state without waiting. POLLHUP is reported though
        // only POLLOUT is requested.
        if (poll(&entry, 1, 0) < 0)
            return std::nullopt;
        return (entry.revents & POLLHUP) != 0 ? 0 : MS_CTS_ON | MS_DSR_ON;
    }
    int lines = 0;
    if (ioctl(fd, TIOCMGET, &lines) != 0)
        return std::nullopt;
    // A device with all four lines off gives 0, a valid status that differs from the empty answer
    // of a failed ioctl; CTS and DSR together give 0x30.
    DWORD status = 0;
    if (lines & TIOCM_CTS)
        status |= MS_CTS_ON;
    if (lines & TIOCM_DSR)
        status |= MS_DSR_ON;
    if (lines & TIOCM_RI)
        status |= MS_RING_ON;
    if (lines & TIOCM_CD)
        status |= MS_RLSD_ON;
    return status;
}
