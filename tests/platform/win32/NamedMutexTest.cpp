/*
 * Checks that a named mutex tells a program whether another holder of the same name exists, within
 * one process and across two. The answer lies in the last error after creation, which the tests
 * therefore read straight away. The fixture points ARDENIX_RUNTIME_DIR at a test folder, keeping
 * these names apart from those of programs really running.
 */
#include "platform/win32/NamedMutex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/win32/LastError.h"
#include "tests/support/TestFolder.h"

namespace {

class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("ARDENIX_RUNTIME_DIR", folder_.path().c_str(), 1); }
    void TearDown() override { unsetenv("ARDENIX_RUNTIME_DIR"); }
    TestFolder folder_;
};

}  // namespace

TEST_F(NamedMutexTest, SecondCreationReportsAlreadyExistsUntilTheHolderCloses) {
    HANDLE first = CreateMutexW(nullptr, TRUE, L"ArdenixDudOD.exe");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    HANDLE second = CreateMutexW(nullptr, TRUE, L"ArdenixDudOD.exe");
    // The second creation still returns a usable handle, so a null check cannot detect the other
    // holder, and this handle has to be closed too.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(second);

    HANDLE other = CreateMutexA(nullptr, FALSE, "Trevalin-G");  // names are independent
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(other);

    ASSERT_TRUE(CloseHandle(first));
    HANDLE again = CreateMutexW(nullptr, TRUE, L"ArdenixDudOD.exe");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(again);
}

TEST_F(NamedMutexTest, NamesWithSeparatorsAndChineseWork) {
    HANDLE first = CreateMutexW(nullptr, TRUE, L"Global\\\u4E2D/x");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateMutexW(nullptr, TRUE, L"Global\\\u4E2D/x");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(second);
    CloseHandle(first);
}

TEST_F(NamedMutexTest, AnotherProcessCannotHoldItAndAKilledHolderReleasesIt) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        close(ready[0]);
        HANDLE mine = CreateMutexW(nullptr, TRUE, L"ArdenixDudOD.exe");
        // The child reports through the pipe, since a failed expectation here would not reach the
        // parent's result.
        const char ok = (mine != nullptr && GetLastError() == ERROR_SUCCESS) ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1)
            _exit(2);
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, a child that dies early ends the read with
    // zero bytes instead of leaving it waiting forever.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, 'y');

    HANDLE blocked = CreateMutexW(nullptr, TRUE, L"ArdenixDudOD.exe");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(blocked);

    kill(holder, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure it has really ended before the name is tried again.
    waitpid(holder, &status, 0);
    HANDLE released = CreateMutexW(nullptr, TRUE, L"ArdenixDudOD.exe");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(released);
}
