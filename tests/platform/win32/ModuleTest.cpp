/*
 * Loads a small plugin library and checks lookup, naming and release, then the refusals and the
 * program's handle to itself. Libraries are found by bare file name in the folder of the running
 * program, which the tests work out from /proc/self/exe. Loads are counted, so each test must free
 * as often as it loads.
 */
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/LastError.h"

namespace fs = std::filesystem;

// SamplePlugin.dll is built beside the test program (tests/platform/win32/CMakeLists.txt).
TEST(Module, LibrariesLoadFromTheProgramFolderOnly) {
    HMODULE plugin = LoadLibraryA("SamplePlugin.dll");
    ASSERT_NE(plugin, nullptr);
    using Answer = int (*)();
    auto answer = reinterpret_cast<Answer>(GetProcAddress(plugin, "SamplePluginAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(plugin, "NoSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    // Lookup by name ignores letter case.
    EXPECT_EQ(GetModuleHandleW(L"sampleplugin.dll"), plugin);
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(plugin, path, MAX_PATH), 0u);
    EXPECT_EQ(fs::path(path), fs::read_symlink("/proc/self/exe").parent_path() / "SamplePlugin.dll");

    EXPECT_EQ(LoadLibraryW(L"SamplePlugin.dll"), plugin);  // a second load counts
    EXPECT_TRUE(FreeLibrary(plugin));
    EXPECT_TRUE(FreeLibrary(plugin));
    // Two loads were matched by two frees, so the handle is no longer valid and a third free
    // fails.
    EXPECT_FALSE(FreeLibrary(plugin));
    EXPECT_EQ(GetModuleHandleA("SamplePlugin.dll"), nullptr);
}

TEST(Module, PathsAndMissingLibrariesAreRefused) {
    EXPECT_EQ(LoadLibraryA("missing.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    const std::string elsewhere = (fs::read_symlink("/proc/self/exe").parent_path() / "SamplePlugin.dll").string();
    EXPECT_EQ(LoadLibraryA(elsewhere.c_str()), nullptr);  // a full path is not a file name
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(LoadLibraryA("..\\SamplePlugin.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA("libc.so.6"), nullptr);  // never from the search path
}

TEST(Module, TheProgramIsItsOwnModule) {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    HMODULE self = GetModuleHandleA(nullptr);
    ASSERT_NE(self, nullptr);
    // The program's own name counts with .exe added, though the file on disk is named without it.
    EXPECT_EQ(GetModuleHandleA((program.filename().string() + ".exe").c_str()), self);
    EXPECT_EQ(GetModuleHandleA("Other.exe"), nullptr);

    char path[4096] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    EXPECT_EQ(std::string(path, length), program.string());
    char tiny[4] = {};
    // A short buffer gets a cut path: three characters and a null fill the four places, and the
    // return value is the buffer size, not the full length.
    EXPECT_EQ(GetModuleFileNameA(self, tiny, sizeof tiny), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(tiny), program.string().substr(0, 3));
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}
