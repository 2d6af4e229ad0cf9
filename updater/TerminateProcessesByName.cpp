/*
 * Finds processes in two stages: a snapshot gives the ids whose file name matches, then each id is
 * opened and its full path compared with the installed program's. Ending the program and merely
 * asking whether it runs share both stages and differ in the access rights they request.
 */
#include "updater/TerminateProcessesByName.h"

#include "updater/UpdateJobCheck.h"

#include "foundation/text/TextConvert.h"
#include "platform/win32/Process.h"

#include <chrono>
#include <vector>

namespace {

// The snapshot walk looks at no more processes than this.
constexpr int kMaxProcesses = 5000;
// The rights to end the process, to read its image path and to wait for it, in that order.
constexpr DWORD kAccess = PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE;

std::vector<DWORD> ProcessIdsNamed(const std::wstring& imageName) {
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return ids;
    }
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof entry;
    int seen = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && seen < kMaxProcesses;
         more = Process32NextW(snapshot, &entry), ++seen) {
        if (imageName == entry.szExeFile) {
            ids.push_back(entry.th32ProcessID);
        }
    }
    CloseHandle(snapshot);
    return ids;
}

bool RunsProgram(HANDLE process, const std::string& modulePath) {
    std::vector<wchar_t> path(4096);
    // Counted in characters: the buffer's capacity going in, the path's length without the
    // terminator coming out.
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
        return false;
    }
    return SameFilePath(UnicodeToAnsi(std::wstring(path.data(), size)), modulePath);
}

}  // namespace

bool TerminateProcessesByName(const std::wstring& imageName, const std::string& modulePath) {
    std::vector<HANDLE> ended;
    for (DWORD id : ProcessIdsNamed(imageName)) {
        HANDLE process = OpenProcess(kAccess, FALSE, id);
        if (process == nullptr) {
            continue;  // gone meanwhile
        }
        if (RunsProgram(process, modulePath)) {
            TerminateProcess(process, 0);  // a refusal shows in the wait
            // A kept handle goes on naming the same process after its end, so the wait below
            // cannot meet a reused id.
            ended.push_back(process);
        } else {
            CloseHandle(process);
        }
    }
    // One deadline serves all: if the first process takes 4000 ms to go, the second has about 6000
    // left. With none left, a wait of 0 still recognises a process that has already ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProcessEndWaitMilliseconds);
    bool allGone = true;
    for (HANDLE process : ended) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const DWORD wait = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
        // The wait stands left of && so that it happens for each handle even after an earlier one
        // timed out.
        allGone = WaitForSingleObject(process, wait) == WAIT_OBJECT_0 && allGone;
        CloseHandle(process);
    }
    return allGone;
}

bool InstalledProgramRuns(const std::wstring& imageName, const std::string& modulePath) {
    for (DWORD id : ProcessIdsNamed(imageName)) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
        if (process == nullptr) {
            continue;
        }
        const bool installed = RunsProgram(process, modulePath);
        CloseHandle(process);
        if (installed) {
            return true;
        }
    }
    return false;
}
