// Reads and writes on file descriptors that never wait without limit: a plotter that is switched
// off or never reads must not freeze the program.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Writes size bytes, waiting at most stallBound each time the descriptor takes nothing.
// Returns the bytes that went out; fewer than size means an error or a time-out (last error
// ERROR_WRITE_FAULT or ERROR_TIMEOUT). The descriptor is made non-blocking for the call.
std::size_t WriteWithin(int fd, const void* data, std::size_t size, std::chrono::milliseconds stallBound);

// Reads up to maxBytes that arrive within bound: an empty text when nothing came, nothing on error.
std::optional<std::string> ReadWithin(int fd, std::size_t maxBytes, std::chrono::milliseconds bound);

// A Windows handle of a vendor library or a channel is a file descriptor on this platform.
inline int DescriptorOf(void* handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}
