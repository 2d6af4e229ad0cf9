// The built program copied into a fresh install folder (with an updater beside it) and run
// there to its end as a user starts it, against a service URL, with registry and runtime
// folders of its own, playing a session of scripts/sessions/ when one is given. Its standard
// error is split into the session's log lines and the rest.
#pragma once

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class InstalledProgram {
public:
    InstalledProgram(const std::filesystem::path& root, const std::string& program, const std::string& updater)
        : root_(root) {
        for (const std::filesystem::path& folder : {install(), registry(), runtime()})
            std::filesystem::create_directories(folder);
        std::filesystem::copy_file(program, install() / "ArdenixDudOD.exe");
        std::filesystem::copy_file(updater, install() / "ArdenixDudODUpdate.exe");
    }

    std::filesystem::path install() const { return root_ / "Programs" / "Film"; }
    std::filesystem::path registry() const { return root_ / "registry"; }
    std::filesystem::path runtime() const { return root_ / "runtime"; }
    std::filesystem::path settingsFile() const { return install() / "ArdenixDudOD.exe.Ini"; }

    static std::string ReadAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the program in `workFolder` until it ends (killed after `limit`, a safety net against
    // a hang that a passing run never reaches; two runs fit in a test's 300 s); the exit code, or
    // -1 when it did not end or was ended by a signal. `extra` adds environment variables.
    int Run(const std::string& baseUrl, const std::string& session, const std::filesystem::path& workFolder,
            const std::map<std::string, std::string>& extra = {},
            std::chrono::seconds limit = std::chrono::seconds(140)) {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::size_t equals = text.find('=');
            variables[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
        }
        for (const char* name : {"ARDENIX_SESSION", "DISPLAY", "WAYLAND_DISPLAY", "ARDENIX_SERIAL_PORTS"})
            variables.erase(name);
        variables["ARDENIX_SERVICE_BASE_URL"] = baseUrl;
        variables["ARDENIX_REGISTRY_DIR"] = registry().string();
        variables["ARDENIX_RUNTIME_DIR"] = runtime().string();
        // A session of its own: the nesting engine's one-engine marker lives there.
        variables["XDG_RUNTIME_DIR"] = runtime().string();
        if (!session.empty())
            variables["ARDENIX_SESSION"] = session;
        for (const auto& [name, value] : extra)
            variables[name] = value;
        std::vector<std::string> texts;
        for (const auto& [name, value] : variables)
            texts.push_back(name + "=" + value);
        std::vector<char*> environment;
        for (std::string& text : texts)
            environment.push_back(text.data());
        environment.push_back(nullptr);

        const std::string program = (install() / "ArdenixDudOD.exe").string();
        const std::string errorFile = (root_ / "stderr.txt").string();
        std::filesystem::create_directories(workFolder);
        const std::string work = workFolder.string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
        std::vector<char*> arguments = {const_cast<char*>(program.c_str()), nullptr};
        pid_t child = 0;
        const int spawned =
            posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environment.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program;
            return -1;
        }
        int status = 0;
        bool ended = true;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ended = false;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        lastPid = child;
        errors.clear();
        sessionLog.clear();
        std::istringstream lines(ReadAll(errorFile));
        for (std::string line; std::getline(lines, line);)
            (line.rfind("[session]", 0) == 0 ? sessionLog : errors) += line + "\n";
        if (!ended) {
            ADD_FAILURE() << "the program did not end\n" << sessionLog << errors;
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string errors;      // standard error without the session's lines
    std::string sessionLog;  // the session's lines
    pid_t lastPid = 0;

private:
    std::filesystem::path root_;
};
