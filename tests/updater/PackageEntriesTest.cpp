#include "updater/PackageEntries.h"

#include "tests/support/TestFolder.h"
#include "tests/updater/PackageFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(PackageEntryPath, KeepsNamesInsideAndRefusesTheWaysOut) {
    struct Case {
        std::string stored;
        bool accepted;
        std::string relative;
        bool folder;
    };
    const Case cases[] = {
        {"ArdenixDudOD.exe", true, "ArdenixDudOD.exe", false},
        {"skin/res.xml", true, "skin/res.xml", false},
        {"skin\\img\\logo.png", true, "skin/img/logo.png", false},  // backslashes separate, as on Windows
        {"docs/", true, "docs", true},
        {"docs\\", true, "docs", true},
        {"./a//b", true, "a/b", false},
        {"", false, "", false},
        {"../x", false, "", false},
        {"a/../../x", false, "", false},
        {"a\\..\\..\\x", false, "", false},
        {"a/..", false, "", false},
        {"/abs/x", false, "", false},
        {"\\abs\\x", false, "", false},
        {"\\\\server\\share\\x", false, "", false},
        {"C:\\x", false, "", false},
        {"C:x", false, "", false},
        {"file.txt:stream", false, "", false},
        {"tab\there", false, "", false},
        {"./", false, "", true},
    };
    for (const Case& c : cases) {
        std::string relative;
        bool folder = false;
        EXPECT_EQ(PackageEntryPath(c.stored, relative, folder), c.accepted) << c.stored;
        if (c.accepted) {
            EXPECT_EQ(relative, c.relative) << c.stored;
            EXPECT_EQ(folder, c.folder) << c.stored;
        }
    }
}

TEST(ReadPackageEntries, ListsAPlainPackageInOrder) {
    TestFolder folder;
    const auto zip = folder.path() / "p.zip";
    WriteZip(zip, {{"ArdenixDudOD.exe", "new program", 0100755},
                   {"skin/", "", 040755},
                   {"skin\\res.xml", "<Res/>"},
                   {"readme.txt", "hello"}});
    std::vector<PackageEntry> entries;
    std::string reason;
    ASSERT_TRUE(ReadPackageEntries(zip.string(), entries, reason)) << reason;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].relativePath, "ArdenixDudOD.exe");
    EXPECT_EQ(entries[0].unixMode, 0755u);
    EXPECT_EQ(entries[0].size, 11u);
    EXPECT_TRUE(entries[1].folder);
    EXPECT_EQ(entries[2].relativePath, "skin/res.xml");
    EXPECT_EQ(entries[2].unixMode, 0u);  // no Unix attributes
    EXPECT_EQ(entries[3].modified.tm_year, 124);
}

TEST(ReadPackageEntries, OneBadEntryFailsTheWholePackage) {
    struct Case {
        const char* what;
        std::vector<ZipEntryData> entries;
    };
    const Case cases[] = {
        {"zip-slip", {{"ok.txt", "a"}, {"../x", "b"}}},
        {"absolute", {{"ok.txt", "a"}, {"/abs/x", "b"}}},
        {"drive", {{"C:\\x", "b"}}},
        {"backslash out", {{"a\\..\\..\\x", "b"}}},
        {"symbolic link", {{"ok.txt", "a"}, {"link", "/etc/passwd", 0120777}}},
        {"device", {{"fifo", "", 010644}}},
        {"duplicate", {{"a.txt", "1"}, {"a.txt", "2"}}},
        {"duplicate by case", {{"Data/A.txt", "1"}, {"data/a.TXT", "2"}}},
        {"file then folder", {{"a", "1"}, {"a/b", "2"}}},
        {"folder then file", {{"a/b", "1"}, {"a", "2"}}},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        const auto zip = folder.path() / "bad.zip";
        std::filesystem::remove(zip);
        WriteZip(zip, c.entries);
        std::vector<PackageEntry> entries;
        std::string reason;
        EXPECT_FALSE(ReadPackageEntries(zip.string(), entries, reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}

TEST(ReadPackageEntries, RefusesWhatIsNoZip) {
    TestFolder folder;
    const auto page = folder.path() / "page.zip";
    WriteFileBytes(page, "<html><body>502 Bad Gateway</body></html>");
    std::vector<PackageEntry> entries;
    std::string reason;
    EXPECT_FALSE(ReadPackageEntries(page.string(), entries, reason));
    EXPECT_FALSE(ReadPackageEntries((folder.path() / "missing.zip").string(), entries, reason));
}

}  // namespace
