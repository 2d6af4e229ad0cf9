#include "platform/win32/ShellFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(ShellFoldersTest, TheProgramFilesFolderIsASetting) {
    wchar_t path[MAX_PATH] = {};
    unsetenv("ARDENIX_PROGRAM_FILES_DIR");
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_PROGRAM_FILES, FALSE));
    EXPECT_STREQ(path, L"/opt");

    setenv("ARDENIX_PROGRAM_FILES_DIR", "/srv/程序", 1);
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_PROGRAM_FILES, FALSE));
    EXPECT_STREQ(path, L"/srv/程序");

    // Too long for MAX_PATH, another folder, no buffer: refused.
    setenv("ARDENIX_PROGRAM_FILES_DIR", ("/" + std::string(MAX_PATH, 'p')).c_str(), 1);
    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_PROGRAM_FILES, FALSE));
    unsetenv("ARDENIX_PROGRAM_FILES_DIR");
    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, 0x0005, FALSE));
    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, nullptr, CSIDL_PROGRAM_FILES, FALSE));
}
