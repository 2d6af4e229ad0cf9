/*
 * Checks an INI reader and writer by comparing exact bytes: a file is written, loaded, changed
 * through the setters and saved, and the result is read back raw. Changes stay in the object's
 * list of lines until Save, which is why some tests query the object directly and others look at
 * the file. The expected texts therefore also fix the line ends, the place of new lines and what
 * happens to text that is no key or section.
 */
#include "foundation/formats/CIniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestFolder.h"

namespace {

class CIniFileTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return (folder_.path() / name).string(); }

    std::string Write(const char* name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        // Binary mode keeps the line ends as given on every platform, and the temporary stream
        // closes at the end of this statement, so the bytes are in the file before the path is
        // returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Loads the bytes, applies change, saves, and returns the saved bytes.
    template <typename Change> std::string RoundTrip(const std::string& bytes, Change change) {
        // Load and Save use the same path, so the saved text replaces the input.
        const std::string path = Write("settings.Ini", bytes);
        CIniFile ini;
        ini.Load(path.c_str());
        change(ini);
        EXPECT_TRUE(ini.Save(path.c_str()));
        ini.Close();
        return Read(path);
    }

    TestFolder folder_;
};

}  // namespace

TEST_F(CIniFileTest, ChangedValueKeepsTheNameSpellingAndTheComment) {
    // The old value is replaced up to the semicolon, so the blank that stood before the comment
    // goes with it.
    EXPECT_EQ(RoundTrip("[A]\r\nx=1 ;note\r\n", [](CIniFile& ini) { ini.SetInt("A", "x", 2); }), "[A]\r\nx=2;note\r\n");
}

TEST_F(CIniFileTest, LookupIgnoresAsciiCaseButNotBlanks) {
    const std::string path = Write("settings.Ini", "[A]\r\nx=5\r\nWidth = 7\r\n[B]\r\nx=9\r\n");
    CIniFile ini;
    ini.Load(path.c_str());
    EXPECT_STREQ(ini.GetString("a", "X", "default"), "5");
    EXPECT_STREQ(ini.GetString("B", "x", "default"), "9");
    // The name runs up to the equals sign and the value starts right behind it, so both blanks
    // around the sign are kept.
    EXPECT_STREQ(ini.GetString("A", "Width ", "default"), " 7");  // the blank belongs to the name
    const char* fallback = "default";
    // EXPECT_EQ compares the pointers here, unlike EXPECT_STREQ: a missing key must return the
    // caller's own pointer.
    EXPECT_EQ(ini.GetString("A", "Width", fallback), fallback);  // the default text itself
    EXPECT_EQ(ini.GetString(nullptr, "x", fallback), fallback);
    // The number conversion skips the leading blank that GetString keeps.
    EXPECT_EQ(ini.GetInt("A", "Width ", 0), 7);
}

TEST_F(CIniFileTest, SectionWithTextBehindTheBracketIsNotFound) {
    // The line is kept as plain text, and a new section of the same name is appended behind it to
    // hold the key.
    EXPECT_EQ(RoundTrip("[A] ; c\r\n", [](CIniFile& ini) { ini.SetString("A", "k", "v"); }),
              "[A] ; c\r\n[A]\r\nk=v\r\n");
}

TEST_F(CIniFileTest, NewKeysStandFirstInTheirSectionMostRecentFirst) {
    // A new key is inserted directly below the section line, so k2 pushes k1 down and both stand
    // above the old key.
    EXPECT_EQ(RoundTrip("[S]\r\nold=1\r\n",
                        [](CIniFile& ini) {
                            ini.SetString("S", "k1", "a");
                            ini.SetString("S", "k2", "b");
                        }),
              "[S]\r\nk2=b\r\nk1=a\r\nold=1\r\n");
}

TEST_F(CIniFileTest, EmptyObjectWritesExactlyTheSetLines) {
    CIniFile ini;
    ini.SetString("S", "k", "v");
    const std::string path = PathOf("new.Ini");
    ASSERT_TRUE(ini.Save(path.c_str()));
    EXPECT_EQ(Read(path), "[S]\r\nk=v\r\n");
}

// Removing y takes away the last line of the list; the new section must then follow x, which has
// become the last one.
TEST_F(CIniFileTest, DeletingTheLastLineThenAppendingLosesNothing) {
    EXPECT_EQ(RoundTrip("[A]\r\nx=1\r\ny=2\r\n",
                        [](CIniFile& ini) {
                            EXPECT_TRUE(ini.DeleteKey("A", "y"));
                            // The second deletion finds no such key and reports false without
                            // touching the other lines.
                            EXPECT_FALSE(ini.DeleteKey("A", "y"));
                            ini.SetString("B", "z", "3");
                        }),
              "[A]\r\nx=1\r\n[B]\r\nz=3\r\n");
}

// The default stands in for a missing key, not for a bad number: "abc" reads as 0 rather than 7,
// and "-12px" reads as far as its digits go.
TEST_F(CIniFileTest, NumbersReadAndWriteInTheCLocale) {
    const std::string path = Write("settings.Ini", "[N]\r\nn=abc\r\nm=-12px\r\nd=2.5\r\n");
    CIniFile ini;
    ini.Load(path.c_str());
    EXPECT_EQ(ini.GetInt("N", "n", 7), 0);
    EXPECT_EQ(ini.GetInt("N", "m", 7), -12);
    EXPECT_EQ(ini.GetInt("N", "missing", 7), 7);
    EXPECT_DOUBLE_EQ(ini.GetDouble("N", "d", 0.0), 2.5);
    EXPECT_DOUBLE_EQ(ini.GetDouble("N", "missing", 1.25), 1.25);
    ini.SetDouble("N", "d", 0.1);
    // Doubles are stored with six decimals, so 0.1 becomes 0.100000.
    EXPECT_STREQ(ini.GetString("N", "d", ""), "0.100000");
}

TEST_F(CIniFileTest, CommentsBlankLinesAndBareLineEndsComeBackAsCarriageReturnLineFeed) {
    // Nothing is changed between Load and Save, so this shows what a plain pass does to mixed line
    // ends; the indent of the free text survives.
    EXPECT_EQ(RoundTrip("; top comment\n\n[A]\nx=1\r\n  free text\n", [](CIniFile&) {}),
              "; top comment\r\n\r\n[A]\r\nx=1\r\n  free text\r\n");
}

TEST_F(CIniFileTest, LongLinesAreReadInPiecesAndNeverWrittenLonger) {
    const std::string exact(254, 'e');
    const std::string longer(300, 'l');
    const std::string path = Write("settings.Ini", exact + "\r\n" + longer + "\r\n");
    CIniFile ini;
    ini.Load(path.c_str());
    // A line holds at most 254 characters. The first input line fits exactly and leaves no empty
    // piece behind, and the 300 long one is split into 254 and 46, which makes three.
    ASSERT_EQ(ini.Lines().size(), 3u);
    EXPECT_EQ(ini.Lines().front().text, exact);
    EXPECT_EQ(std::next(ini.Lines().begin())->text, std::string(254, 'l'));
    EXPECT_EQ(ini.Lines().back().text, std::string(46, 'l'));

    ini.SetString("S", "k", std::string(300, 'v').c_str());  // would make a line of 302
    // The whole value is refused, not cut to fit, so the lookup falls back to its default.
    EXPECT_STREQ(ini.GetString("S", "k", "none"), "none");
}

TEST_F(CIniFileTest, MissingFileGivesDefaultsAndFailedSaveKeepsTheLines) {
    CIniFile ini;
    ini.Load(PathOf("missing.Ini").c_str());
    EXPECT_TRUE(ini.Lines().empty());
    EXPECT_EQ(ini.GetInt("A", "x", 3), 3);
    ini.SetInt("A", "x", 4);
    // Save does not create the missing folders, so it fails; the value set before must still be
    // there for the second attempt.
    EXPECT_FALSE(ini.Save(PathOf("no/such/folder/x.Ini").c_str()));
    EXPECT_EQ(ini.GetInt("A", "x", 3), 4);
    const std::string path = PathOf("second.Ini");
    ASSERT_TRUE(ini.Save(path.c_str()));
    EXPECT_EQ(Read(path), "[A]\r\nx=4\r\n");
}

TEST_F(CIniFileTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    const std::string path = Write("settings.Ini", "[A]\r\nx=1\r\n");
    CIniFile ini;
    ini.Load(path.c_str());
    ini.SetInt("A", "x", 2);
    ASSERT_TRUE(ini.Save(path.c_str()));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
        (void)entry;
        // The folder holds nothing but the settings file, so a leftover from saving would raise
        // the count to 2.
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(Read(path), "[A]\r\nx=2\r\n");
}
