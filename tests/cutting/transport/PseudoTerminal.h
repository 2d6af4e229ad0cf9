// A pseudo-terminal pair standing in for a serial port: the channel opens the terminal's path, the
// test reads and writes the master (the near end, the plotter's side of the cable).
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            path_ = ptsname(master_);
        // Until someone opens the far end, the near end reports a hang-up; keeping one open
        // descriptor of it keeps the pair alive between the channel's openings.
        if (!path_.empty())
            keeper_ = open(path_.c_str(), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        if (keeper_ >= 0)
            close(keeper_);
        if (master_ >= 0)
            close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& path() const { return path_; }
    int near() const { return master_; }
    // The plotter's side goes away (a switched-off cutter): the terminal reports a hang-up.
    void CloseNear() {
        if (master_ >= 0)
            close(master_);
        master_ = -1;
    }
    // The far end's settings, as the channel left them.
    termios settings() const {
        termios current{};
        tcgetattr(master_, &current);
        return current;
    }

private:
    int master_ = -1;
    int keeper_ = -1;
    std::string path_;
};
