/*
 * Tests starting, listing, waiting for and ending processes, first with real ones and then with a
 * recorder in their place. The real tests copy /bin/sleep under a name of their own, fork, and
 * find the child through a process snapshot before acting on its handle. The recorder tests
 * install a RecordingProcessControl with SetProcessControl, after which the same Windows calls
 * read its prepared lists and add to its records. That replacement is process-wide, so each of
 * these tests must take it out again at the end.
 */
#include "platform/win32/Process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/win32/LastError.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// ShellExecute packs a number into its handle result: values above 32 mean success, lower ones are
// error codes such as SE_ERR_FNF.
bool Succeeded(HINSTANCE result) {
    return reinterpret_cast<INT_PTR>(result) > 32;
}
INT_PTR Code(HINSTANCE result) {
    return reinterpret_cast<INT_PTR>(result);
}

// Polls for a condition that another process makes true; generous, since the machine is loaded.
template <typename Condition> bool Eventually(Condition condition) {
    // 600 tries with 50 ms pauses give up after about 30 seconds.
    for (int k = 0; k < 600; ++k) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Collects the ids of running processes whose file name equals the given one exactly, in snapshot
// order. No match gives an empty list.
std::vector<DWORD> IdsNamed(const std::wstring& name) {
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry;
    // The caller must fill in the structure size before the first call, as the Windows API
    // requires.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (name == entry.szExeFile)
            ids.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return ids;
}

}  // namespace

TEST(SplitCommandLine, FollowsTheWindowsRules) {
    struct Case {
        std::string line;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"", {}},       {"a b\tc", {"a", "b", "c"}}, {"\"with blank\" x", {"with blank", "x"}},
        {"\"\"", {""}}, {"a\\\"b", {"a\"b"}},        {"C:\\dir\\ \"x\\\\\"", {"C:\\dir\\", "x\\"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ardenix::SplitCommandLine(c.line), c.arguments) << c.line;
}

TEST(Process, ShellExecuteStartsTheProgramWithItsArgumentsAndNoShell) {
    TestFolder folder;
    const fs::path script = folder.path() / "write-args.sh";
    const fs::path output = folder.path() / "out.txt";
    // The script writes to a temporary name and then renames it, so once out.txt exists it is
    // complete. Otherwise the polling below could read a half-written file. Each argument is
    // printed with a bar after it, which makes the boundaries visible.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << output.string() << ".tmp\"\nmv \""
                          << output.string() << ".tmp\" \"" << output.string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    const HINSTANCE result =
        ShellExecuteA(nullptr, nullptr, script.c_str(), "one \"two words\" $HOME;ls", nullptr, SW_SHOWNORMAL);
    ASSERT_TRUE(Succeeded(result)) << Code(result);
    ASSERT_TRUE(Eventually([&] { return fs::exists(output); }));
    std::ifstream in(output);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "one|two words|$HOME;ls|");  // nothing expanded by a shell
}

TEST(Process, ShellExecuteErrors) {
    TestFolder folder;
    const fs::path plain = folder.path() / "notes.txt";
    std::ofstream(plain) << "x";
    EXPECT_EQ(Code(ShellExecuteA(nullptr, nullptr, (folder.path() / "missing").c_str(), nullptr, nullptr, 1)),
              SE_ERR_FNF);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", plain.c_str(), nullptr, nullptr, 1)), SE_ERR_NOASSOC);
    // The program itself can run; it is the verb that is refused.
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "print", "/bin/true", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
}

TEST(Process, SnapshotListsRunningProgramsAndTerminateEndsOne) {
    TestFolder folder;
    const fs::path sleeper = folder.path() / "ArdenixSleeper";
    // A name of its own keeps other sleep processes out of the count below.
    fs::copy_file("/bin/sleep", sleeper);
    const pid_t child = fork();
    if (child == 0) {
        execl(sleeper.c_str(), "ArdenixSleeper", "300", static_cast<char*>(nullptr));
        // Reached just when execl fails; it stops the child from running on into the rest of the
        // test.
        _exit(127);
    }
    // Right after the fork the child still runs the test program, so the new name appears in the
    // snapshot a little later.
    ASSERT_TRUE(Eventually([&] { return !IdsNamed(L"ArdenixSleeper").empty(); }));
    const std::vector<DWORD> ids = IdsNamed(L"ArdenixSleeper");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], static_cast<DWORD>(child));
    EXPECT_TRUE(IdsNamed(L"ardenixsleeper").empty());  // names compare exactly

    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, ids[0]);
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(TerminateProcess(process, 0));
    CloseHandle(process);
    int status = 0;
    // The child must be reaped here, and its status shows an end by signal even though 0 was
    // passed as the exit code.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(Process, RecorderStandsInForTheSystem) {
    auto recorder = std::make_unique<ardenix::RecordingProcessControl>();
    // Ownership moves to SetProcessControl below, so this plain pointer is how the test keeps
    // reaching the recorder. It is valid until the recorder is handed back and destroyed.
    ardenix::RecordingProcessControl* record = recorder.get();
    record->processes = {{101, 1, L"ArdenixDudOD.exe"}, {102, 1, L"other.exe"}, {103, 1, L"ArdenixDudOD.exe"}};
    // Null means that no other replacement was installed, so this also checks that earlier tests
    // cleaned up.
    EXPECT_EQ(ardenix::SetProcessControl(std::move(recorder)), nullptr);

    EXPECT_TRUE(
        Succeeded(ShellExecuteA(nullptr, nullptr, "C:/Ardenix\\ArdenixDudODUpdate.exe", "", nullptr, SW_SHOWNORMAL)));
    EXPECT_EQ(IdsNamed(L"ArdenixDudOD.exe"), (std::vector<DWORD>{101, 103}));
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, 103);
    EXPECT_TRUE(TerminateProcess(process, 0));
    CloseHandle(process);
    record->startSucceeds = false;
    EXPECT_FALSE(Succeeded(ShellExecuteA(nullptr, nullptr, "C:/Ardenix/ArdenixDudOD.exe", "a b", nullptr, 1)));

    // The start that was made to fail is recorded as well, with its arguments already split.
    ASSERT_EQ(record->starts.size(), 2u);
    EXPECT_EQ(record->starts[0].program, "C:/Ardenix/ArdenixDudODUpdate.exe");  // given with a backslash
    EXPECT_TRUE(record->starts[0].arguments.empty());
    EXPECT_EQ(record->starts[1].arguments, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(record->terminated, std::vector<DWORD>{103});
    EXPECT_NE(ardenix::SetProcessControl(nullptr), nullptr);  // hands the recorder back
}

TEST(Process, FullImagePathAndWaitingForTheEnd) {
    TestFolder folder;
    const fs::path sleeper = folder.path() / "ArdenixWaiter";
    fs::copy_file("/bin/sleep", sleeper);
    const pid_t child = fork();
    if (child == 0) {
        execl(sleeper.c_str(), "ArdenixWaiter", "300", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_TRUE(Eventually([&] { return !IdsNamed(L"ArdenixWaiter").empty(); }));
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE, FALSE,
                                 static_cast<DWORD>(child));
    ASSERT_NE(process, nullptr);
    wchar_t path[MAX_PATH] = {};
    // Holds the buffer's capacity going in and the path length, without the terminating null,
    // coming out.
    DWORD size = MAX_PATH;
    ASSERT_TRUE(QueryFullProcessImageNameW(process, 0, path, &size));
    EXPECT_EQ(std::wstring(path, size), sleeper.wstring());
    wchar_t tiny[4] = {};
    DWORD tinySize = 4;
    EXPECT_FALSE(QueryFullProcessImageNameW(process, 0, tiny, &tinySize));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    // The program sleeps for 300 seconds, so a 30 ms wait is bound to run out.
    EXPECT_EQ(WaitForSingleObject(process, 30), static_cast<DWORD>(WAIT_TIMEOUT));
    ASSERT_TRUE(TerminateProcess(process, 0));
    EXPECT_EQ(WaitForSingleObject(process, 10000), static_cast<DWORD>(WAIT_OBJECT_0));  // not reaped yet
    CloseHandle(process);
    // Reaps the child after the wait has been tested, since the wait must notice the end without
    // it.
    waitpid(child, nullptr, 0);

    // A snapshot is a valid handle of another kind, so calls that need a process must refuse it.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    EXPECT_EQ(WaitForSingleObject(snapshot, 0), static_cast<DWORD>(WAIT_FAILED));  // nothing to wait on
    EXPECT_FALSE(QueryFullProcessImageNameW(snapshot, 0, path, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(snapshot);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), static_cast<DWORD>(WAIT_FAILED));
}

TEST(Process, RecorderAnswersImagePathsAndWaits) {
    auto recorder = std::make_unique<ardenix::RecordingProcessControl>();
    ardenix::RecordingProcessControl* record = recorder.get();
    record->processes = {{201, 1, L"ArdenixDudOD.exe"}, {202, 1, L"ArdenixDudOD.exe"}};
    // 202 gets no path on purpose: it is a listed process whose image path query fails.
    record->imagePaths = {{201, L"C:/Programs/Film/ArdenixDudOD.exe"}};
    ardenix::SetProcessControl(std::move(recorder));
    HANDLE known = OpenProcess(PROCESS_ALL_ACCESS, FALSE, 201);
    HANDLE unknown = OpenProcess(PROCESS_ALL_ACCESS, FALSE, 202);
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    ASSERT_TRUE(QueryFullProcessImageNameW(known, 0, path, &size));
    EXPECT_EQ(std::wstring(path, size), L"C:/Programs/Film/ArdenixDudOD.exe");
    // The successful query replaced the capacity with a length, so it is set again before the next
    // call.
    size = MAX_PATH;
    EXPECT_FALSE(QueryFullProcessImageNameW(unknown, 0, path, &size));
    EXPECT_EQ(WaitForSingleObject(known, 1000), static_cast<DWORD>(WAIT_TIMEOUT));  // answered at once
    TerminateProcess(known, 0);
    // Terminating marks the recorded process as ended, so even a wait of zero now succeeds.
    EXPECT_EQ(WaitForSingleObject(known, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(known);
    CloseHandle(unknown);
    // Puts the real system back. The returned recorder is dropped at once, so record must not be
    // used after this.
    ardenix::SetProcessControl(nullptr);
}
