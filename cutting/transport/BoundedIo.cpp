/*
 * Moves bytes over a file descriptor with a limit on every wait. Both public calls put the
 * descriptor in non-blocking mode, try the transfer first and poll only when the kernel has no
 * room or no data. The write limit starts afresh after each bit of progress, while the read has
 * one deadline for the whole call. Failures are reported through the last error as well as the
 * return value.
 */
#include "cutting/transport/BoundedIo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win32/LastError.h"

#ifndef ERROR_TIMEOUT
#define ERROR_TIMEOUT 1460L
#endif

namespace {

// Sets O_NONBLOCK for the life of the object and restores the old flags.
class NonBlocking {
public:
    explicit NonBlocking(int fd) : fd_(fd), flags_(fcntl(fd, F_GETFL)) {
        // flags_ keeps the state from before, and the destructor tests the same bit, so a
        // descriptor that was already non-blocking is left alone at both ends.
        if (flags_ >= 0 && (flags_ & O_NONBLOCK) == 0)
            fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
    }
    ~NonBlocking() {
        if (flags_ >= 0 && (flags_ & O_NONBLOCK) == 0)
            fcntl(fd_, F_SETFL, flags_);
    }
    NonBlocking(const NonBlocking&) = delete;
    NonBlocking& operator=(const NonBlocking&) = delete;
    bool valid() const { return flags_ >= 0; }

private:
    int fd_;
    int flags_;
};

// Waits for the event until the deadline: 1 ready, 0 timed out, -1 error.
int WaitFor(int fd, short event, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Worked out afresh each round, so a signal that interrupts poll cannot lengthen the wait.
        // Past the deadline poll gets 0 and still looks once.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, event, 0};
        const int ready = poll(&entry, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready;
        // Tested before the error case: a hang-up that arrives together with readable data still
        // counts as ready.
        if (entry.revents & event)
            return 1;
        return -1;  // POLLERR, POLLHUP or POLLNVAL without the event
    }
}

// A socket whose far end has gone answers an error, never SIGPIPE.
ssize_t WriteSome(int fd, const char* bytes, std::size_t size) {
    const ssize_t count = send(fd, bytes, size, MSG_NOSIGNAL);
    // send works on sockets only; a tty or a pipe answers ENOTSOCK and gets a plain write.
    if (count < 0 && errno == ENOTSOCK)
        return write(fd, bytes, size);
    return count;
}

}  // namespace

std::size_t WriteWithin(int fd, const void* data, std::size_t size, std::chrono::milliseconds stallBound) {
    NonBlocking mode(fd);
    if (!mode.valid()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    auto deadline = std::chrono::steady_clock::now() + stallBound;
    while (written < size) {
        const ssize_t count = WriteSome(fd, bytes + written, size - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            // A slow but moving device may take far longer than stallBound in total; only a pause
            // of that length ends the call.
            deadline = std::chrono::steady_clock::now() + stallBound;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            SetLastError(ERROR_WRITE_FAULT);
            return written;
        }
        const int ready = WaitFor(fd, POLLOUT, deadline);
        if (ready <= 0) {
            SetLastError(ready == 0 ? ERROR_TIMEOUT : ERROR_WRITE_FAULT);
            return written;
        }
    }
    return written;
}

std::optional<std::string> ReadWithin(int fd, std::size_t maxBytes, std::chrono::milliseconds bound) {
    NonBlocking mode(fd);
    if (!mode.valid()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return std::nullopt;
    }
    std::string received(maxBytes, '\0');
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const ssize_t count = read(fd, received.data(), maxBytes);
        // A count of 0, as at end of file, also returns an empty text, so callers cannot tell it
        // from a time-out.
        if (count >= 0) {
            received.resize(static_cast<std::size_t>(count));
            return received;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            SetLastError(ERROR_READ_FAULT);
            return std::nullopt;
        }
        const int ready = WaitFor(fd, POLLIN, deadline);
        if (ready == 0)
            return std::string();
        if (ready < 0) {
            SetLastError(ERROR_READ_FAULT);
            return std::nullopt;
        }
    }
}
