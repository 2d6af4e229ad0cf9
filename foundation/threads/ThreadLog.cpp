/*
 * Sends whole log lines from several threads to one stream, either the caller's or a file opened
 * at the first write. Choosing either target cancels the other, and one mutex guards the whole
 * state.
 */
#include "foundation/threads/ThreadLog.h"

#include <fstream>
#include <mutex>

namespace {

std::mutex logLock;
std::ostream* threadLog = nullptr;  // guarded by logLock
std::filesystem::path logFile;      // guarded by logLock; opened into fileLog at the first line
std::ofstream fileLog;              // guarded by logLock

}  // namespace

void SetThreadLog(std::ostream* log) {
    std::lock_guard<std::mutex> guard(logLock);
    threadLog = log;
    logFile.clear();
    fileLog.close();
}

void SetThreadLogFile(const std::filesystem::path& file) {
    std::lock_guard<std::mutex> guard(logLock);
    threadLog = nullptr;
    fileLog.close();
    logFile = file;
}

void WriteThreadLogLine(const std::string& line) {
    std::lock_guard<std::mutex> guard(logLock);
    if (threadLog == nullptr && !logFile.empty()) {
        std::error_code error;
        std::filesystem::create_directories(logFile.parent_path(), error);
        fileLog.open(logFile, std::ios::app);
        // Clearing the name makes this the single attempt: if the open fails, threadLog stays null
        // and lines are dropped until a log is set again.
        logFile.clear();
        if (fileLog) {
            threadLog = &fileLog;
        }
    }
    if (threadLog != nullptr) {
        *threadLog << line << '\n' << std::flush;
    }
}
