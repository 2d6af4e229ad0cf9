/*
 * Runs UnzipPackage on packages laid beside a small installation and compares the folder trees
 * before and after. A package is either installed whole or leaves the installation as it was,
 * whether it fails over an entry's name, a link, damaged data or a file that cannot be put in
 * place. Tree turns a folder into a map, so one comparison finds changed, missing and left-over
 * files alike. As the zip lies in the compared folder, snapshots of that folder are taken after
 * the zip is written.
 */
#include "updater/UnzipPackage.h"

#include "tests/support/TestFolder.h"
#include "tests/updater/PackageFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

namespace fs = std::filesystem;

namespace {

// Every file below the folder with its bytes, and every folder (with a trailing '/').
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    if (!fs::exists(folder)) {
        return tree;
    }
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(item.path(), folder).string();
        // Links are asked for first, because is_directory follows them and would report a link to
        // a folder as a folder.
        if (item.is_symlink()) {
            tree[relative] = "-> " + fs::read_symlink(item.path()).string();
        } else if (item.is_directory()) {
            tree[relative + "/"] = "";
        } else {
            tree[relative] = ReadFileBytes(item.path());
        }
    }
    return tree;
}

// The installation holds a program, a nested file and settings; a second folder outside it shows
// whether anything was written past the installation's edge.
class UnzipPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(install() / "skin");
        WriteFileBytes(install() / "ArdenixDudOD.exe", "old program");
        WriteFileBytes(install() / "skin" / "res.xml", "old skin");
        WriteFileBytes(install() / "ArdenixDudOD.exe.Ini", "[NestParm]\r\nNestWidth=1200\r\n");
        fs::create_directories(elsewhere());
        WriteFileBytes(elsewhere() / "keep.txt", "outside");
    }
    fs::path install() const { return folder.path() / "Programs" / "Film"; }
    fs::path elsewhere() const { return folder.path() / "elsewhere"; }
    fs::path zip() const { return folder.path() / "ArdenixDudOD.zip"; }

    TestFolder folder;
};

TEST_F(UnzipPackageTest, ReplacesAndAddsFilesAndLeavesTheRestAndNoTrace) {
    // The names mix both separators, and "docs/readme.txt" comes without an entry for its folder.
    // The settings file is not in the package and has to survive.
    WriteZip(zip(), {{"ArdenixDudOD.exe", "new program", 0100755},
                     {"skin\\res.xml", "new skin"},
                     {"skin/img/", ""},
                     {"skin/img/logo.png", "png"},
                     {"docs/readme.txt", "read me"}});
    std::string reason;
    ASSERT_TRUE(UnzipPackage(zip().string(), install().string(), reason)) << reason;
    const std::map<std::string, std::string> expected = {
        {"ArdenixDudOD.exe", "new program"},
        {"ArdenixDudOD.exe.Ini", "[NestParm]\r\nNestWidth=1200\r\n"},
        {"docs/", ""},
        {"docs/readme.txt", "read me"},
        {"skin/", ""},
        {"skin/img/", ""},
        {"skin/img/logo.png", "png"},
        {"skin/res.xml", "new skin"},
    };
    EXPECT_EQ(Tree(install()), expected);
    struct stat status {};
    ASSERT_EQ(::stat((install() / "ArdenixDudOD.exe").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755u);
    // No staging or backup folder stays beside the installation.
    EXPECT_EQ(Tree(install().parent_path()).size(), expected.size() + 1);
}

TEST_F(UnzipPackageTest, AFileThatCannotBeSwappedInPutsTheOldVersionBack) {
    fs::create_directories(install() / "data");
    WriteFileBytes(install() / "data" / "cuts.csv", "1,2");
    const auto before = Tree(folder.path());
    WriteZip(zip(), {{"ArdenixDudOD.exe", "new program"},
                     {"skin/res.xml", "new skin"},
                     {"added/new.txt", "new"},
                     {"data", "a file where a folder with files is"}});
    const auto withZip = Tree(folder.path());
    std::string reason;
    EXPECT_FALSE(UnzipPackage(zip().string(), install().string(), reason));
    EXPECT_NE(reason.find("data"), std::string::npos) << reason;
    EXPECT_EQ(Tree(folder.path()), withZip);
    // Shows that Tree notices a single added file, without which the equality above would prove
    // little.
    EXPECT_NE(before, withZip);
}

TEST_F(UnzipPackageTest, ABadPackageWritesNothingAnywhere) {
    // Each package opens with a harmless entry, which must not be installed either. Read with '/'
    // as separator, "a\..\..\x" is "a/../../x", that is "../x", one level above the installation.
    const std::vector<std::vector<ZipEntryData>> packages = {
        {{"ArdenixDudOD.exe", "new"}, {"../x", "escaped"}},
        {{"ArdenixDudOD.exe", "new"}, {"/abs/x", "escaped"}},
        {{"ArdenixDudOD.exe", "new"}, {"C:\\x", "escaped"}},
        {{"ArdenixDudOD.exe", "new"}, {"a\\..\\..\\x", "escaped"}},
        {{"ArdenixDudOD.exe", "new"}, {"link", "../elsewhere", 0120777}},
    };
    for (const auto& package : packages) {
        fs::remove(zip());
        WriteZip(zip(), package);
        const auto before = Tree(folder.path());
        std::string reason;
        EXPECT_FALSE(UnzipPackage(zip().string(), install().string(), reason)) << package[1].name;
        EXPECT_EQ(Tree(folder.path()), before) << package[1].name;
    }
}

TEST_F(UnzipPackageTest, NeverWritesThroughALinkInTheInstallation) {
    // The entry's name is harmless by itself; it leads outside only through the link already on
    // disk.
    fs::create_symlink(elsewhere(), install() / "linked");
    WriteZip(zip(), {{"ArdenixDudOD.exe", "new program"}, {"linked/keep.txt", "overwritten"}});
    std::string reason;
    EXPECT_FALSE(UnzipPackage(zip().string(), install().string(), reason));
    EXPECT_EQ(ReadFileBytes(elsewhere() / "keep.txt"), "outside");
    EXPECT_EQ(ReadFileBytes(install() / "ArdenixDudOD.exe"), "old program");
}

TEST_F(UnzipPackageTest, ADamagedEntryFailsBeforeTheInstallationIsTouched) {
    const std::string name = "ArdenixDudOD.exe";
    WriteZip(zip(), {{name, std::string(5000, 'p') + "program"}});
    std::string bytes = ReadFileBytes(zip());
    // A local header has 30 fixed bytes, then the 16 of the name, so the data begin at 46 and byte
    // 50 is changed. The headers stay readable, and the damage shows only when the data are
    // unpacked and checked.
    bytes[30 + name.size() + 4] ^= 0x5A;  // inside the deflated data of the first entry
    WriteFileBytes(zip(), bytes);
    const auto before = Tree(folder.path());
    std::string reason;
    EXPECT_FALSE(UnzipPackage(zip().string(), install().string(), reason));
    EXPECT_EQ(Tree(folder.path()), before);
}

}  // namespace
