#include "foundation/system/PathHelpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "foundation/text/TextConvert.h"
#include "platform/win32/CodePage.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

TEST(PathHelpers, TakesPathsApart) {
    struct Case {
        std::string path, ext, dir, title;
    };
    const Case cases[] = {
        {"file.tar.gz", "gz", "", "file.tar"},
        {"file", "", "", "file"},
        {"file.", "", "", "file"},
        {"C:/a.b/file", "", "C:/a.b", "file"},
        {".hidden", "hidden", "", ""},
        {"C:\\a\\b.txt", "txt", "C:\\a", "b"},
        {"b.txt", "txt", "", "b"},
        {"C:/a\\b", "", "C:/a", "b"},
        {"C:/a/b.c.txt", "txt", "C:/a", "b.c"},
        {"C:/a.b/c", "", "C:/a.b", "c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileExtA(c.path), c.ext) << c.path;
        EXPECT_EQ(GetFileDirA(c.path), c.dir) << c.path;
        EXPECT_EQ(GetFileTitleA(c.path), c.title) << c.path;
        const std::wstring wide = AnsiToUnicode(c.path);
        EXPECT_EQ(GetFileExtW(wide), AnsiToUnicode(c.ext)) << c.path;
        EXPECT_EQ(GetFileDirW(wide), AnsiToUnicode(c.dir)) << c.path;
        EXPECT_EQ(GetFileTitleW(wide), AnsiToUnicode(c.title)) << c.path;
    }
    EXPECT_EQ(BackslashToSlashA("C:\\a\\b"), "C:/a/b");
    EXPECT_EQ(BackslashToSlashW(L"C:\\a/b"), L"C:/a/b");
}

TEST(PathHelpers, PopFirstPathPart) {
    std::wstring path = L"a/b/c";
    EXPECT_EQ(PopFirstPathPartW(path), L"a");
    EXPECT_EQ(path, L"b/c");
    path = L"x\\y";
    EXPECT_EQ(PopFirstPathPartW(path), L"x");
    EXPECT_EQ(path, L"y");
    path = L"abc";
    EXPECT_EQ(PopFirstPathPartW(path), L"");
    EXPECT_EQ(path, L"abc");
}

TEST(PathHelpers, ExistsAndDeleteReportWhatHappened) {
    TestFolder folder;
    const std::string file = (folder.path() / "x.txt").string();
    EXPECT_FALSE(FileExistsA(file));
    EXPECT_FALSE(DeleteFileIfExists(file));
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileExistsA(file));
    EXPECT_TRUE(FileExistsW(AnsiToUnicode(file)));
    EXPECT_TRUE(FileExistsA(folder.path().string()));
    EXPECT_TRUE(DeleteFileIfExists(file));
    EXPECT_FALSE(FileExistsA(file));
    EXPECT_FALSE(FileExistsA(""));

    // A file that exists but cannot be removed: its folder is read-only.
    if (geteuid() != 0) {
        const fs::path locked = folder.path() / "locked";
        fs::create_directories(locked);
        std::ofstream(locked / "keep.txt") << "k";
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(DeleteFileIfExists((locked / "keep.txt").string()));
        EXPECT_TRUE(FileExistsA((locked / "keep.txt").string()));
        fs::permissions(locked, fs::perms::owner_all);
    }
}

TEST(PathHelpers, ChineseFileNamesWithEitherAnsiCodePage) {
    TestFolder folder;
    std::ofstream(folder.path() / "\xE4\xB8\xAD.txt") << "x";  // UTF-8 on disk
    const UINT saved = GetACP();
    for (UINT codePage : {CP_UTF8, 936u}) {
        ASSERT_TRUE(ardenix::SetAnsiCodePage(codePage));
        const std::string ansiPath = UnicodeToAnsi(folder.path().wstring() + L"/\u4E2D.txt");
        EXPECT_TRUE(FileExistsA(ansiPath)) << codePage;
        std::list<std::string> files;
        ListFilesRecursiveA(UnicodeToAnsi(folder.path().wstring()), files);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files.front(), ansiPath);
    }
    ardenix::SetAnsiCodePage(saved);
}

TEST(PathHelpers, GetModuleDirIsTheProgramFolder) {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(GetModuleDir(program.filename().string()), program.parent_path().string());
    EXPECT_EQ(GetModuleDir(program.filename().string() + ".exe"), program.parent_path().string());
    EXPECT_EQ(GetModuleDir("NoSuchModule.dll"), program.parent_path().string());  // falls back to the program
}

TEST(PathHelpers, ListFilesRecursiveWalksDepthFirstWithoutFollowingFolderLinks) {
    TestFolder folder;
    const std::string root = folder.path().string();
    std::ofstream(folder.path() / "x") << "x";
    fs::create_directories(folder.path() / "s");
    std::ofstream(folder.path() / "s" / "y") << "y";
    fs::create_directory_symlink(folder.path() / "s", folder.path() / "loop");
    fs::create_symlink(folder.path() / "x", folder.path() / "xlink");

    std::list<std::string> files = {"kept"};
    ListFilesRecursiveA(root, files);
    std::vector<std::string> sorted(files.begin(), files.end());
    std::sort(sorted.begin(), sorted.end());
    const std::vector<std::string> expected = {root + "/s/y", root + "/x", root + "/xlink", "kept"};
    EXPECT_EQ(sorted, expected);

    std::vector<std::wstring> wide;
    ListFilesRecursiveW(folder.path().wstring(), wide);
    std::sort(wide.begin(), wide.end());
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[0], folder.path().wstring() + L"/s/y");

    std::list<std::string> none;
    ListFilesRecursiveA(root + "/missing", none);
    EXPECT_TRUE(none.empty());
}

TEST(PathHelpers, CreateDirectoriesMakesEveryMissingLevel) {
    TestFolder folder;
    const std::wstring base = folder.path().wstring();
    EXPECT_FALSE(CreateDirectoriesW(L""));
    std::ofstream(folder.path() / "file") << "f";
    EXPECT_FALSE(CreateDirectoriesW(base + L"/file"));
    EXPECT_FALSE(CreateDirectoriesW(base + L"/file/below"));  // a level that is a file

    const std::wstring deep = base + L"\\t\\u/v";
    EXPECT_TRUE(CreateDirectoriesW(deep));
    EXPECT_TRUE(fs::is_directory(folder.path() / "t" / "u" / "v"));
    EXPECT_TRUE(CreateDirectoriesW(deep));
}

TEST(PathHelpers, FileTimesAndA64BitSize) {
    TestFolder folder;
    const fs::path file = folder.path() / "big.bin";
    std::ofstream(file, std::ios::binary).put('x');
    fs::resize_file(file, std::uint64_t(5) << 30);  // sparse: 5 GiB that take no room
    std::string created, modified, accessed;
    std::uint64_t size = 0;
    GetFileTimeInfo(file.string(), created, modified, accessed, size);
    EXPECT_EQ(size, std::uint64_t(5) << 30);
    const std::regex stamp("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}");
    EXPECT_TRUE(std::regex_match(created, stamp)) << created;
    EXPECT_TRUE(std::regex_match(modified, stamp)) << modified;
    EXPECT_TRUE(std::regex_match(accessed, stamp)) << accessed;

    GetFileTimeInfo((folder.path() / "missing").string(), created, modified, accessed, size);
    EXPECT_EQ(created, "");
    EXPECT_EQ(modified, "");
    EXPECT_EQ(size, 0u);
}
