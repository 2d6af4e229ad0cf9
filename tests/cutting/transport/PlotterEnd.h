// Reads what the plotter's end of a pseudo-terminal receives, on its own thread.
#pragma once

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class PlotterEnd {
public:
    explicit PlotterEnd(int fd) : fd(fd), reader([this] { Run(); }) {}
    ~PlotterEnd() {
        stop = true;
        reader.join();
    }
    PlotterEnd(const PlotterEnd&) = delete;
    PlotterEnd& operator=(const PlotterEnd&) = delete;

    std::string Received() {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    }
    // Once the writer is done: waits until the reader has taken all that the terminal holds
    // (the cap is a safety net that a passing run never reaches).
    std::string Settled() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < giveUp) {
            const std::uint64_t round = rounds.load();
            if (Pending() == 0) {
                // The round that ran at the check has appended what it read.
                while (rounds.load() < round + 2 && std::chrono::steady_clock::now() < giveUp)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (Pending() == 0)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Received();
    }

private:
    void Run() {
        char buffer[4096];
        for (; !stop; ++rounds) {
            pollfd entry{fd, POLLIN, 0};
            if (poll(&entry, 1, 20) <= 0 || (entry.revents & POLLIN) == 0)
                continue;
            const ssize_t count = read(fd, buffer, sizeof buffer);
            if (count > 0) {
                std::lock_guard<std::mutex> guard(lock);
                received.append(buffer, static_cast<std::size_t>(count));
            }
        }
    }
    // Bytes the terminal holds that the reader has not read yet.
    int Pending() const {
        int pending = 0;
        return ioctl(fd, FIONREAD, &pending) == 0 ? pending : -1;
    }

    int fd;
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> rounds{0};  // the reader's passes, each after its read is kept
    std::mutex lock;                       // guards received
    std::string received;
    std::thread reader;  // started last, after the members it reads
};
