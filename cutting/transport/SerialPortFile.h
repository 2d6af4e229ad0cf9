// Opening a serial device file without sharing: TIOCEXCL keeps other openers out (except root),
// an exclusive flock keeps out every opener that also locks, root included.
#pragma once

#include <string>

// The descriptor (non-blocking, not the controlling terminal), or -1 with the last error set:
// ERROR_FILE_NOT_FOUND for a missing file, ERROR_ACCESS_DENIED for a busy or refused one.
int OpenSerialPortFile(const std::string& devicePath);
// Drops the exclusive mode and the lock with the descriptor.
void CloseSerialPortFile(int fd);
