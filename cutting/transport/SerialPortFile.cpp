/*
 * Opens a serial device for one owner; if either exclusive claim fails, the descriptor is closed
 * again before the error is reported.
 */
#include "cutting/transport/SerialPortFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win32/LastError.h"

int OpenSerialPortFile(const std::string& devicePath) {
    const int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    return fd;
}

void CloseSerialPortFile(int fd) {
    if (fd < 0)
        return;
    // Must precede close: the exclusive mode belongs to the terminal and could otherwise outlast
    // this descriptor.
    ioctl(fd, TIOCNXCL);
    close(fd);
}
