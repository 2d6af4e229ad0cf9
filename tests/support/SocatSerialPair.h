// The cutter's side of a socat pair (SocatPair): its end opened raw and read on a thread of its
// own, as the cutter reads its line. Nothing is answered for the program: what its port reports
// is what the pseudo-terminal reports.
//
// Thread rule: the reader thread appends to `received_` under `lock_`; the test thread reads it
// under the same lock.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/SocatPair.h"

class SocatSerialPair {
public:
    // The program's port is `folder`/cutter.
    explicit SocatSerialPair(const std::filesystem::path& folder) : pair_(folder) {}
    ~SocatSerialPair();
    SocatSerialPair(const SocatSerialPair&) = delete;
    SocatSerialPair& operator=(const SocatSerialPair&) = delete;

    // socat up and the cutter's end opened; false (with `error`) when either fails.
    bool Open(std::string& error);
    std::string PortLink() const { return pair_.port(); }

    std::string Received() const;
    // Waits until nothing more has come for `quiet`; the bytes then.
    std::string Settled(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) const;

private:
    void Read();

    SocatPair pair_;
    int cutter_ = -1;
    std::atomic<bool> stop_{false};
    mutable std::mutex lock_;  // guards received_
    std::string received_;
    std::thread reader_;
};
