// A cutter on a serial port as a person sets one up without the hardware: a socat pair of
// pseudo-terminals, `socat -d -d pty,raw,echo=0,link=<folder>/cutter pty,raw,echo=0,link=<folder>/plotter`.
// The program opens "cutter"; the plotter's side reads "plotter". Stop() ends socat as a pulled
// cable or a switched-off cutter does; Start() makes the pair again under the same names.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

extern char** environ;

class SocatPair {
public:
    explicit SocatPair(std::filesystem::path folder) : folder_(std::move(folder)) { Start(); }
    ~SocatPair() { Stop(); }
    SocatPair(const SocatPair&) = delete;
    SocatPair& operator=(const SocatPair&) = delete;

    // The program's end and the plotter's end.
    std::string port() const { return (folder_ / "cutter").string(); }
    std::string plotter() const { return (folder_ / "plotter").string(); }
    bool running() const { return pid_ > 0; }
    // Why a pair is not running, for a test's failure message.
    std::string Trouble() const {
        std::ifstream in(folder_ / "socat.log");
        const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return "socat did not start (scripts/install-deps installs it): " + log;
    }

    // Starts socat and waits until it moves bytes (its log says so); false when it does not
    // come up within the safety cap.
    bool Start() {
        Stop();
        std::filesystem::create_directories(folder_);
        const std::string log = (folder_ / "socat.log").string();
        std::filesystem::remove(log);
        const std::string near = "pty,raw,echo=0,link=" + port();
        const std::string far = "pty,raw,echo=0,link=" + plotter();
        const char* argv[] = {"socat", "-d", "-d", near.c_str(), far.c_str(), nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = -1;
        const int spawned = posix_spawnp(&child, "socat", &files, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0)
            return false;
        pid_ = child;
        const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < cap) {
            std::ifstream in(log);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (text.find("starting data transfer loop") != std::string::npos)
                return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Ends socat and waits for it; both pseudo-terminals close and their links go.
    void Stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
};
