#include "tests/support/SocatSerialPair.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace fs = std::filesystem;

SocatSerialPair::SocatSerialPair(const fs::path& folder, const std::string& portName)
    : portLink_(folder / portName), cutterLink_(folder / (portName + "-end")), log_(folder / (portName + "-socat.log")) {}

SocatSerialPair::~SocatSerialPair() {
    stop_ = true;
    if (reader_.joinable())
        reader_.join();
    if (cutter_ >= 0)
        close(cutter_);
    if (socat_ > 0) {
        kill(socat_, SIGTERM);
        waitpid(socat_, nullptr, 0);
    }
}

bool SocatSerialPair::Start(std::chrono::milliseconds timeout, std::string& error) {
    // Raw, without echo, as a cutter's line is; socat keeps both masters while the program
    // opens and closes its end.
    const std::string port = "pty,raw,echo=0,link=" + portLink_.string();
    const std::string cutter = "pty,raw,echo=0,link=" + cutterLink_.string();
    std::vector<std::string> texts = {"socat", "-d", "-d", port, cutter};
    std::vector<char*> arguments;
    for (std::string& text : texts)
        arguments.push_back(text.data());
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = log_.string();
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = posix_spawnp(&socat_, "socat", &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        socat_ = -1;
        error = "socat cannot be started (package socat)";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::error_code ignored;
    while (!(fs::exists(portLink_, ignored) && fs::exists(cutterLink_, ignored))) {
        if (std::chrono::steady_clock::now() > deadline || waitpid(socat_, nullptr, WNOHANG) != 0) {
            error = "socat made no pseudo-terminals (its log: " + log + ")";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    cutter_ = open(cutterLink_.c_str(), O_RDWR | O_NOCTTY);
    if (cutter_ < 0) {
        error = "the cutter's end " + cutterLink_.string() + " does not open";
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

bool SocatSerialPair::WaitFor(const std::function<bool(const std::string&)>& enough,
                              std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!enough(Received())) {
        if (std::chrono::steady_clock::now() > deadline)
            return enough(Received());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::string SocatSerialPair::Settled(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string last = Received();
    auto changed = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline && std::chrono::steady_clock::now() - changed < quiet) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string now = Received();
        if (now.size() != last.size()) {
            last = std::move(now);
            changed = std::chrono::steady_clock::now();
        }
    }
    return last;
}
