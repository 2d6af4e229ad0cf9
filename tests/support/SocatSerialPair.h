// A cutter on a serial port as a person stands one in on Linux: socat's pseudo-terminal pair,
// one end linked as the port the program is told of (ARDENIX_SERIAL_PORTS), the other read
// here as the cutter reads its line. Nothing is answered for the program: what its port
// reports is what the pseudo-terminal reports.
//
// Thread rule: the reader thread appends to `received_` under `lock_`; the test thread reads it
// under the same lock.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class SocatSerialPair {
public:
    // The port's link is `folder`/`portName`, the cutter's `folder`/`portName`-end.
    SocatSerialPair(const std::filesystem::path& folder, const std::string& portName);
    ~SocatSerialPair();
    SocatSerialPair(const SocatSerialPair&) = delete;
    SocatSerialPair& operator=(const SocatSerialPair&) = delete;

    // socat started and both links made, the cutter's end opened; false (with `error`) when
    // socat is missing or the links do not come within the time.
    bool Start(std::chrono::milliseconds timeout, std::string& error);
    const std::filesystem::path& PortLink() const { return portLink_; }

    std::string Received() const;
    // Waits until the bytes received satisfy `enough`; false at the time-out.
    bool WaitFor(const std::function<bool(const std::string&)>& enough, std::chrono::milliseconds timeout) const;
    // Waits until nothing more has come for `quiet`; the bytes then.
    std::string Settled(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) const;

private:
    void Read();

    std::filesystem::path portLink_, cutterLink_, log_;
    pid_t socat_ = -1;
    int cutter_ = -1;
    std::atomic<bool> stop_{false};
    mutable std::mutex lock_;  // guards received_
    std::string received_;
    std::thread reader_;
};
