// Processes: start a program, list the running processes, terminate one. The three go through a
// replaceable ProcessControl, so tests can put a recorder in place of the system.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/KernelObject.h"
#include "platform/win32/WinDef.h"

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOW 5

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// Starts the program file ('\\' or '/' separators) with the parameters, split as a Windows
// command line (blanks separate, double quotes group), in the folder (null: the current one); no
// shell is involved. The verb must be null or "open". The result is above 32 on success, else an
// SE_ERR_ code: SE_ERR_FNF for a missing file, SE_ERR_NOASSOC for a file that is not executable or
// another verb. With a ProcessControl in place the file is not checked: the control alone decides.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, int show);
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder, int show);

#define TH32CS_SNAPPROCESS 0x00000002u
#define PROCESS_TERMINATE 0x0001u
#define PROCESS_QUERY_INFORMATION 0x0400u
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000u
#define SYNCHRONIZE 0x00100000u
#define PROCESS_ALL_ACCESS 0x001FFFFFu

struct PROCESSENTRY32W {
    DWORD dwSize = 0;
    DWORD cntUsage = 0;
    DWORD th32ProcessID = 0;
    ULONG_PTR th32DefaultHeapID = 0;
    DWORD th32ModuleID = 0;
    DWORD cntThreads = 0;
    DWORD th32ParentProcessID = 0;
    LONG pcPriClassBase = 0;
    DWORD dwFlags = 0;
    WCHAR szExeFile[MAX_PATH] = {};  // the executable's file name, without folder
};
using LPPROCESSENTRY32W = PROCESSENTRY32W*;

// A snapshot of the processes of the machine; INVALID_HANDLE_VALUE for other flags.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry);
BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry);          // FALSE (ERROR_NO_MORE_FILES) at the end
HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);  // null when there is none
// Ends the process at once; the exit code is not passed on here.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
// The full path of the process's executable file ('/' separators, from /proc) with its
// terminator into exeName; *size holds the buffer's characters and gets the path's length.
// FALSE with ERROR_INSUFFICIENT_BUFFER when it does not fit, ERROR_INVALID_HANDLE for a handle
// that is no process, ERROR_ACCESS_DENIED when the path cannot be read (the process has ended,
// or belongs to another user). A process handle is signalled for WaitForSingleObject once the
// process has ended (a zombie included).
BOOL QueryFullProcessImageNameW(HANDLE process, DWORD flags, LPWSTR exeName, LPDWORD size);

namespace ardenix {

struct ProcessInfo {
    DWORD id = 0;
    DWORD parentId = 0;
    std::wstring exeFile;  // file name only
};

class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    // program: full path (UTF-8); folder empty for the current one. False when it could not start.
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& folder) = 0;
    virtual std::vector<ProcessInfo> List() = 0;
    virtual bool Terminate(DWORD processId) = 0;
    // The executable's full path (UTF-8); empty when it cannot be read.
    virtual std::string ImagePath(DWORD processId) = 0;
    // True once the process has ended, waiting up to `milliseconds` (INFINITE: no limit).
    virtual bool WaitForExit(DWORD processId, DWORD milliseconds) = 0;
};

// Puts control in place of the system's (null restores the system's) and returns the one it
// replaces (null when that was the system's). Guarded by a mutex.
std::unique_ptr<ProcessControl> SetProcessControl(std::unique_ptr<ProcessControl> control);

// A recorder for tests: records starts and terminations, lists the processes it is given, and
// starts nothing.
class RecordingProcessControl : public ProcessControl {
public:
    struct StartRecord {
        std::string program;
        std::vector<std::string> arguments;
        std::string folder;
    };

    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& folder) override;
    std::vector<ProcessInfo> List() override;
    bool Terminate(DWORD processId) override;
    // The process's entry of imagePaths; empty when it has none.
    std::string ImagePath(DWORD processId) override;
    // At once: true for a process that was terminated or is not listed.
    bool WaitForExit(DWORD processId, DWORD milliseconds) override;

    // Test thread only: what the recorder lists, and the records.
    std::vector<ProcessInfo> processes;
    std::vector<StartRecord> starts;
    std::vector<DWORD> terminated;
    std::map<DWORD, std::wstring> imagePaths;  // full executable paths by process id
    bool startSucceeds = true;
};

// Splits a Windows command line into arguments.
std::vector<std::string> SplitCommandLine(const std::string& parameters);

}  // namespace ardenix
