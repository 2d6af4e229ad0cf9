// Processes: start a program, list the running processes, terminate one. The three go through a
// replaceable ProcessControl, so tests can put a recorder in place of the system.
#pragma once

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

    // Test thread only: what the recorder lists, and the records.
    std::vector<ProcessInfo> processes;
    std::vector<StartRecord> starts;
    std::vector<DWORD> terminated;
    bool startSucceeds = true;
};

// Splits a Windows command line into arguments.
std::vector<std::string> SplitCommandLine(const std::string& parameters);

}  // namespace ardenix
