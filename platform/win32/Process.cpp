/*
 * Carries out Win32 process calls on Linux with posix_spawn, signals and the /proc folder. The
 * Win32 functions at the end turn their text into UTF-8, or unwrap a handle, and pass the work to
 * a ProcessControl: the one set by SetProcessControl, else the system's. controlMutex guards that
 * choice and is held while the chosen control works, except during waits on the system's
 * processes. A snapshot handle owns a copied process list with a cursor, while a process handle
 * holds just an id, so its state is looked up anew at each call.
 */
#include "platform/win32/Process.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/win32/CodePage.h"
#include "platform/win32/LastError.h"

extern char** environ;

namespace ardenix {
namespace {

std::string ReadLink(const std::string& path) {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    return length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : std::string();
}

std::wstring WideOf(const std::string& utf8) {
    if (utf8.empty())
        return {};
    // A length of -1 makes the count include the terminator, so the returned string ends at it.
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(count));
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), count);
    return wide.data();
}

// The executable's full path from its link; empty when it cannot be read.
std::string ExePathOf(const std::string& processFolder) {
    std::string path = ReadLink(processFolder + "/exe");
    // Linux adds this to the link's target once the file is unlinked: the 19 characters of
    // "/opt/tool (deleted)" are cut by 10 to "/opt/tool".
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
        path.resize(path.size() - deleted.size());  // replaced on disk while it runs
    }
    return path;
}

// The executable's file name: from its link, else the first argument, else the kernel's name.
std::string ExeNameOf(const std::string& processFolder) {
    std::string path = ExePathOf(processFolder);
    if (path.empty()) {
        // The link of another user's process may be unreadable. The arguments in cmdline end in
        // zero bytes, so reading up to the first one gives argv[0]; kernel threads have none and
        // fall through to comm.
        std::ifstream commandLine(processFolder + "/cmdline", std::ios::binary);
        std::getline(commandLine, path, '\0');
    }
    if (path.empty()) {
        std::ifstream name(processFolder + "/comm");
        std::getline(name, path);
    }
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    return path.substr(path.find_last_of('/') + 1);
}

// Whether the process is gone or has ended and waits to be reaped (zombie).
bool HasEnded(DWORD processId) {
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string text;
    if (!stat || !std::getline(stat, text)) {
        return true;
    }
    // The state letter follows the name's closing parenthesis and a blank. In "42 (a) b) Z 1" the
    // last ')' is at 8, so the state is at 10; going by the first ')' would read 'b'.
    const std::size_t nameEnd = text.rfind(')');  // the name may hold blanks and parentheses
    if (nameEnd == std::string::npos || nameEnd + 2 >= text.size()) {
        return true;
    }
    const char state = text[nameEnd + 2];
    return state == 'Z' || state == 'X';
}

DWORD ParentOf(const std::string& processFolder) {
    std::ifstream status(processFolder + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // 5 skips the label and strtoul the tab after it. An unreadable file or an absent line
        // gives parent 0.
        if (line.rfind("PPid:", 0) == 0)
            return static_cast<DWORD>(std::strtoul(line.c_str() + 5, nullptr, 10));
    }
    return 0;
}

class SystemProcessControl : public ProcessControl {
public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& folder) override {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // The pointers are taken after argv is complete, since growing the vector could move its
        // strings. posix_spawn wants a null pointer at the end.
        std::vector<char*> pointers;
        for (std::string& argument : argv)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        pid_t child = 0;
        // posix_spawn does not search PATH, and it returns the error number rather than setting
        // errno.
        const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, pointers.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            return false;
        // child is captured by value because the detached thread outlives this call; waitpid is
        // repeated when a signal interrupts it.
        std::thread([child] {  // reaps the child so that it leaves no zombie
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        })
            .detach();
        return true;
    }

    std::vector<ProcessInfo> List() override {
        std::vector<ProcessInfo> processes;
        DIR* proc = ::opendir("/proc");
        if (proc == nullptr)
            return processes;
        while (dirent* entry = ::readdir(proc)) {
            const char* name = entry->d_name;
            if (!std::all_of(name, name + std::strlen(name), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            const std::string folder = std::string("/proc/") + name;
            ProcessInfo info;
            info.id = static_cast<DWORD>(std::strtoul(name, nullptr, 10));
            info.parentId = ParentOf(folder);
            info.exeFile = WideOf(ExeNameOf(folder));
            // A process can end between readdir and the reads of its files; its name is then empty
            // and it is left out.
            if (!info.exeFile.empty())
                processes.push_back(std::move(info));
        }
        ::closedir(proc);
        return processes;
    }

    bool Terminate(DWORD processId) override {
        // Id 0 must not reach kill, which would then signal this process's whole group.
        return processId != 0 && ::kill(static_cast<pid_t>(processId), SIGKILL) == 0;
    }

    std::string ImagePath(DWORD processId) override {
        return processId == 0 ? std::string() : ExePathOf("/proc/" + std::to_string(processId));
    }

    bool WaitForExit(DWORD processId, DWORD milliseconds) override {
        // Polling also works for processes that are not children of this one, for which waitpid
        // fails. A timeout of 0 checks once without sleeping, and a finite wait can run over by
        // about one 5 ms sleep.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!HasEnded(processId)) {
            if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

std::mutex controlMutex;                          // guards replacedControl
std::unique_ptr<ProcessControl> replacedControl;  // null: the system's

// Call with controlMutex held and keep it while using the reference: SetProcessControl could
// otherwise hand the control away, and its new owner destroy it, in the middle of a call.
ProcessControl& Control() {
    static SystemProcessControl system;
    return replacedControl ? *replacedControl : system;
}

class Snapshot : public KernelObject {
public:
    std::vector<ProcessInfo> processes;
    size_t next = 0;
};

class ProcessHandle : public KernelObject {
public:
    explicit ProcessHandle(DWORD id) : id(id) {}
    DWORD Wait(DWORD milliseconds) override {
        {
            // The replaced control waits under the lock, so it cannot be swapped out meanwhile.
            std::lock_guard lock(controlMutex);
            if (replacedControl) {
                return replacedControl->WaitForExit(id, milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
            }
        }
        static SystemProcessControl system;  // waits without holding the lock
        return system.WaitForExit(id, milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
    DWORD id;
};

// Copies the entry under the cursor and moves on by one. At the end the cursor stays put, so
// further calls keep giving ERROR_NO_MORE_FILES.
BOOL FillEntry(Snapshot* snapshot, LPPROCESSENTRY32W entry) {
    if (snapshot == nullptr || entry == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (snapshot->next >= snapshot->processes.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    const ProcessInfo& info = snapshot->processes[snapshot->next++];
    entry->th32ProcessID = info.id;
    entry->th32ParentProcessID = info.parentId;
    entry->cntThreads = 1;
    // A longer name is cut to MAX_PATH - 1 characters to leave room for the terminator.
    const size_t length = std::min(info.exeFile.size(), static_cast<size_t>(MAX_PATH - 1));
    std::wmemcpy(entry->szExeFile, info.exeFile.c_str(), length);
    entry->szExeFile[length] = L'\0';
    return TRUE;
}

std::string Utf8OfAnsi(LPCSTR text) {
    if (text == nullptr || *text == '\0')
        return {};
    const int count = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(count));
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), count);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> narrow(static_cast<size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, narrow.data(), bytes, nullptr, nullptr);
    return narrow.data();
}

std::string Utf8OfWide(LPCWSTR text) {
    if (text == nullptr || *text == L'\0')
        return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> narrow(static_cast<size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), bytes, nullptr, nullptr);
    return narrow.data();
}

HINSTANCE Result(int code) {
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code));
}

std::string Slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

HINSTANCE Execute(const std::string& verb, const std::string& givenFile, const std::string& parameters,
                  const std::string& givenFolder) {
    const std::string file = Slashed(givenFile);  // the program's paths may use either separator
    const std::string folder = Slashed(givenFolder);
    if (!verb.empty() && verb != "open")
        return Result(SE_ERR_NOASSOC);
    std::lock_guard lock(controlMutex);
    if (replacedControl) {  // a recorder decides alone
        return replacedControl->Start(file, SplitCommandLine(parameters), folder) ? Result(42) : Result(SE_ERR_FNF);
    }
    struct stat status {};
    if (file.empty() || ::stat(file.c_str(), &status) != 0)
        return Result(SE_ERR_FNF);
    // Folders can carry the execute bit too, so access alone would let one through.
    if (!S_ISREG(status.st_mode) || ::access(file.c_str(), X_OK) != 0)
        return Result(SE_ERR_NOASSOC);
    if (!folder.empty() && (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))) {
        return Result(SE_ERR_PNF);
    }
    return Control().Start(file, SplitCommandLine(parameters), folder) ? Result(42) : Result(SE_ERR_OOM);
}

}  // namespace

std::unique_ptr<ProcessControl> SetProcessControl(std::unique_ptr<ProcessControl> control) {
    std::lock_guard lock(controlMutex);
    // The old control goes to the caller, so it is not destroyed under the lock and can be put
    // back later.
    std::unique_ptr<ProcessControl> previous = std::move(replacedControl);
    replacedControl = std::move(control);
    return previous;
}

bool RecordingProcessControl::Start(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::string& folder) {
    starts.push_back({program, arguments, folder});
    return startSucceeds;
}

std::vector<ProcessInfo> RecordingProcessControl::List() {
    return processes;
}

bool RecordingProcessControl::Terminate(DWORD processId) {
    // The process stays in processes, so List still gives it; WaitForExit learns of its end from
    // terminated.
    terminated.push_back(processId);
    return true;
}

std::string RecordingProcessControl::ImagePath(DWORD processId) {
    const auto found = imagePaths.find(processId);
    return found == imagePaths.end() ? std::string() : Utf8OfWide(found->second.c_str());
}

bool RecordingProcessControl::WaitForExit(DWORD processId, DWORD) {
    const bool listed = std::any_of(processes.begin(), processes.end(),
                                    [processId](const ProcessInfo& process) { return process.id == processId; });
    return !listed || std::find(terminated.begin(), terminated.end(), processId) != terminated.end();
}

// Reads the text once from left to right, building one argument in current. Quotes group without
// being kept: a "b c" d gives the three arguments a, b c and d. A quote left open takes in the
// rest of the text.
std::vector<std::string> SplitCommandLine(const std::string& parameters) {
    std::vector<std::string> arguments;
    std::string current;
    bool inQuotes = false;
    // Tells an empty argument from none: "" sets it without adding a character, so an empty string
    // is still passed on.
    bool hasArgument = false;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const char c = parameters[i];
        // Backslashes are escapes just in front of a quote, where each pair gives one backslash.
        // Two and a quote give one backslash, and the quote opens or closes a group; three and a
        // quote give one backslash and a literal quote. Elsewhere they are kept, so C:\dir\tool is
        // unchanged.
        if (c == '\\') {
            size_t slashes = 0;
            while (i < parameters.size() && parameters[i] == '\\') {
                ++slashes;
                ++i;
            }
            if (i < parameters.size() && parameters[i] == '"') {
                current.append(slashes / 2, '\\');
                if (slashes % 2 == 1) {
                    current.push_back('"');  // an escaped quote
                } else {
                    inQuotes = !inQuotes;
                }
            } else {
                current.append(slashes, '\\');
                // i stands one past the last backslash; stepping back lets the loop's ++i land on
                // that character instead of skipping it. In the quote case ++i passes the quote,
                // which is already handled.
                --i;
            }
            hasArgument = true;
        } else if (c == '"') {
            inQuotes = !inQuotes;
            hasArgument = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (hasArgument)
                arguments.push_back(current);
            current.clear();
            hasArgument = false;
        } else {
            current.push_back(c);
            hasArgument = true;
        }
    }
    if (hasArgument)
        arguments.push_back(current);
    return arguments;
}

}  // namespace ardenix

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, int) {
    return ardenix::Execute(ardenix::Utf8OfAnsi(verb), ardenix::Utf8OfAnsi(file), ardenix::Utf8OfAnsi(parameters),
                            ardenix::Utf8OfAnsi(folder));
}

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder, int) {
    return ardenix::Execute(ardenix::Utf8OfWide(verb), ardenix::Utf8OfWide(file), ardenix::Utf8OfWide(parameters),
                            ardenix::Utf8OfWide(folder));
}

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    if ((flags & TH32CS_SNAPPROCESS) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto* snapshot = new ardenix::Snapshot;
    {
        std::lock_guard lock(ardenix::controlMutex);
        snapshot->processes = ardenix::Control().List();
    }
    return MakeKernelHandle(snapshot);
}

BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) {
    auto* found = KernelObjectOf<ardenix::Snapshot>(snapshot);
    // Rewinds, so a snapshot can be walked again. Process32NextW without this call begins at the
    // first entry too, as next starts at 0.
    if (found != nullptr)
        found->next = 0;
    return ardenix::FillEntry(found, entry);
}

BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) {
    return ardenix::FillEntry(KernelObjectOf<ardenix::Snapshot>(snapshot), entry);
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
    if (processId == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    {
        std::lock_guard lock(ardenix::controlMutex);
        // Signal 0 sends nothing and just tests the id. EPERM, for another user's process, means
        // that it exists, so it still gets a handle. Under a replaced control the id is taken
        // unchecked, as it need not exist on the machine.
        if (!ardenix::replacedControl && ::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    return MakeKernelHandle(new ardenix::ProcessHandle(processId));
}

BOOL TerminateProcess(HANDLE process, UINT) {
    auto* handle = KernelObjectOf<ardenix::ProcessHandle>(process);
    if (handle == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(ardenix::controlMutex);
    // A refusal is reported as ERROR_ACCESS_DENIED whatever the reason, a process already gone
    // included.
    if (!ardenix::Control().Terminate(handle->id)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL QueryFullProcessImageNameW(HANDLE process, DWORD, LPWSTR exeName, LPDWORD size) {
    auto* handle = KernelObjectOf<ardenix::ProcessHandle>(process);
    if (handle == nullptr || size == nullptr) {
        SetLastError(handle == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path;
    {
        std::lock_guard lock(ardenix::controlMutex);
        path = ardenix::Control().ImagePath(handle->id);
    }
    if (path.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const std::wstring wide = ardenix::WideOf(path);
    // The terminator needs room but is not in the length returned: "/opt/tool" has 9 characters,
    // needs a *size of at least 10 and sets it to 9. When it does not fit, *size is left as it
    // was.
    if (exeName == nullptr || wide.size() + 1 > *size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::wmemcpy(exeName, wide.c_str(), wide.size() + 1);
    *size = static_cast<DWORD>(wide.size());
    return TRUE;
}
