/*
 * Plays the receiving end of a serial line for tests. Open() takes the plotter side of the running
 * pair and starts a thread in Read(), which gathers the bytes that come; Received() copies them at
 * once, Settled() after a quiet spell.
 */
#include "tests/support/SocatSerialPair.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

SocatSerialPair::~SocatSerialPair() {
    // The flag comes first, as join() waits for the loop to see it, and the descriptor closes
    // last, once nobody polls it.
    stop_ = true;
    if (reader_.joinable())
        reader_.join();
    if (cutter_ >= 0)
        close(cutter_);
}

bool SocatSerialPair::Open(std::string& error) {
    if (!pair_.running()) {
        error = "socat does not come up (package socat)";
        return false;
    }
    cutter_ = open(pair_.plotter().c_str(), O_RDWR | O_NOCTTY);
    if (cutter_ < 0) {
        error = "the cutter's end " + pair_.plotter() + " does not open";
        return false;
    }
    termios raw{};
    if (tcgetattr(cutter_, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(cutter_, TCSANOW, &raw);
    }
    reader_ = std::thread([this] { Read(); });
    return true;
}

void SocatSerialPair::Read() {
    char buffer[4096];
    while (!stop_) {
        pollfd entry{cutter_, POLLIN, 0};
        // The 20 ms limit bounds how long a set stop_ goes unnoticed on a silent line.
        if (poll(&entry, 1, 20) <= 0 || (entry.revents & POLLIN) == 0)
            continue;
        const ssize_t count = read(cutter_, buffer, sizeof buffer);
        if (count > 0) {
            std::lock_guard<std::mutex> guard(lock_);
            received_.append(buffer, static_cast<std::size_t>(count));
        }
    }
}

std::string SocatSerialPair::Received() const {
    std::lock_guard<std::mutex> guard(lock_);
    return received_;
}

std::string SocatSerialPair::Settled(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string last = Received();
    auto changed = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline && std::chrono::steady_clock::now() - changed < quiet) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string now = Received();
        // Comparing sizes is enough, because received_ only grows.
        if (now.size() != last.size()) {
            last = std::move(now);
            changed = std::chrono::steady_clock::now();
        }
    }
    return last;
}
