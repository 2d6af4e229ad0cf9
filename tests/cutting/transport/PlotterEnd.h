// Reads what the plotter's end of a pseudo-terminal receives, on its own thread.
#pragma once

#include <poll.h>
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
    // Waits until nothing more came for a while.
    std::string Settled() {
        std::size_t size = SIZE_MAX;
        for (int i = 0; i < 100 && size != Received().size(); ++i) {
            size = Received().size();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return Received();
    }

private:
    void Run() {
        char buffer[4096];
        while (!stop) {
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

    int fd;
    std::atomic<bool> stop{false};
    std::mutex lock;  // guards received
    std::string received;
    std::thread reader;  // started last, after the members it reads
};
