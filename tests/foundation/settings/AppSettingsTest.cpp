#include "foundation/settings/AppSettings.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class AppSettingsFile : public ::testing::Test {
protected:
    std::string Path() const { return (folder.path() / "ArdenixDudOD.exe.Ini").string(); }
    AppSettings Loaded(const std::string& text) {
        WriteAll(Path(), text);
        AppSettings settings;
        settings.LoadFile(Path());
        return settings;
    }
    TestFolder folder;
};

TEST_F(AppSettingsFile, MissingFileKeepsDefaultsAndSaveWritesSixSections) {
    AppSettings settings;
    settings.LoadFile(Path());
    EXPECT_EQ(settings.GetNestWidth(), 1490.0f);
    EXPECT_EQ(settings.GetPrintCut(), 3);
    EXPECT_EQ(settings.GetFilmSizeText(), "1520*15000");

    settings.SaveFile(Path());
    // No StopPos, so no "PrintParm2". The writer puts a new key first in its section.
    EXPECT_EQ(ReadAll(Path()),
              "[NestParm]\r\nSumWaitTime=180\r\nSpaceParts=2.000000\r\nNestLength=1.000000\r\n"
              "NestWidth=1490.000000\r\n"
              "[PrintParm1]\r\nFilmLineValue=5.000000\r\nPrintCut=3\r\n"
              "[PrintParm3]\r\nSegmentValue=500.000000\r\n"
              "[PrintParm4]\r\nYValue=1016\r\nXValue=1016\r\n"
              "[SystemSet]\r\nUserUnit=0\r\nOpenThread=1\r\nScreenTri=1\r\nKeepOldDraw=0\r\nOffsetStart=5\r\n"
              "OffsetEnd=10\r\n"
              "[FilmSize]\r\nData=1520*15000\r\n");
}

TEST_F(AppSettingsFile, EachKeyIsTakenOnlyWhenItPassesItsTest) {
    struct Case {
        const char* file;
        std::function<bool(const AppSettings&)> holds;
        const char* what;
    };
    const Case cases[] = {
        {"[NestParm]\nNestWidth=0\n", [](const AppSettings& s) { return s.GetNestWidth() == 0.0f; }, "NestWidth 0"},
        {"[NestParm]\nNestWidth=abc\n", [](const AppSettings& s) { return s.GetNestWidth() == 0.0f; },
         "a word reads as 0"},
        {"[NestParm]\nSpaceParts=-1.5\n", [](const AppSettings& s) { return s.GetSpaceParts() == 2.0f; },
         "negative SpaceParts"},
        {"[PrintParm1]\nFilmLineValue=0\n", [](const AppSettings& s) { return s.GetFilmLineValue() == 5.0f; },
         "FilmLineValue 0"},
        {"[PrintParm1]\nFilmLineValue=2.5\n", [](const AppSettings& s) { return s.GetFilmLineValue() == 2.5f; },
         "FilmLineValue 2.5"},
        {"[NestParm]\nSumWaitTime=0\n[PrintParm1]\nPrintCut=0\n",
         [](const AppSettings& s) { return s.GetSumWaitTime() == 180 && s.GetPrintCut() == 3; },
         "SumWaitTime and PrintCut 0"},
        {"[SystemSet]\nUserUnit=-3\n", [](const AppSettings& s) { return s.GetUserUnit() == 0; }, "UserUnit -3"},
        {"[SystemSet]\nUserUnit=1\nOffsetEnd=0\n",
         [](const AppSettings& s) { return s.GetUserUnit() == 1 && s.GetOffsetEnd() == 0; }, "UserUnit 1"},
        {"[PrintParm4]\nXValue=0\n",
         [](const AppSettings& s) {
             int x = -1, y = -1;
             s.GetXYValue(x, y);
             return x == 0 && y == 1016;
         },
         "XValue 0"},
        {"[PrintParm1]\nPrinter=\n", [](const AppSettings& s) { return s.GetPrinter().empty(); }, "empty Printer"},
        {"[PrintParm1]\nPrinter=NotFound\n[PrintParm2]\nStopPos=NotFound\n",
         [](const AppSettings& s) { return s.GetPrinter() == "before" && s.GetStopPos() == "before"; },
         "NotFound reads as missing"},
        {"[PrintParm1]\nPrinter=Summa D60\n[PrintParm2]\nStopPos=Origin\n",
         [](const AppSettings& s) { return s.GetPrinter() == "Summa D60" && s.GetStopPos() == "Origin"; }, "texts"},
        {"[SystemSet]\nKeepOldDraw=1\n", [](const AppSettings& s) { return s.GetKeepOldDraw() == 0; },
         "KeepOldDraw is not read"},
        {"[FilmSize]\nData=1220*15000\n", [](const AppSettings& s) { return s.GetFilmSizeText() == "1220*15000"; },
         "FilmSize"},
        {"[NestParm]\nNestWidth=5\n[SystemSet]\nNestWidth=7\n",
         [](const AppSettings& s) { return s.GetNestWidth() == 5.0f; }, "the key of its own section"},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        settings.SetPrinter("before");
        settings.SetStopPos("before");
        WriteAll(Path(), c.file);
        settings.LoadFile(Path());
        EXPECT_TRUE(c.holds(settings)) << c.what;
    }
}

TEST_F(AppSettingsFile, SaveKeepsForeignLinesAndTheScreenTriCommentButNotTheNestWidthOne) {
    WriteAll(Path(),
             "; shop settings\r\n[NestParm]\r\nNestWidth=1200 ; roll\r\n[SystemSet]\r\nScreenTri=0 ; slow card\r\n"
             "[PrintParm1]\r\nPrinter=\r\n[Other]\r\nKey=Value\r\n");
    AppSettings settings = Loaded(ReadAll(Path()));
    EXPECT_EQ(settings.GetNestWidth(), 1200.0f);
    EXPECT_EQ(settings.GetScreenTri(), 0);
    settings.SaveFile(Path());
    const std::string saved = ReadAll(Path());
    EXPECT_NE(saved.find("; shop settings\r\n"), std::string::npos);
    EXPECT_NE(saved.find("NestWidth=1200.000000\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("; roll"), std::string::npos);
    EXPECT_NE(saved.find("ScreenTri=0; slow card\r\n"), std::string::npos);
    // An empty Printer is never written; the old line stays, once.
    const std::size_t printer = saved.find("\r\nPrinter=\r\n");
    ASSERT_NE(printer, std::string::npos);
    EXPECT_EQ(saved.find("Printer=", printer + 2 + 8), std::string::npos);
    EXPECT_NE(saved.find("[Other]\r\nKey=Value\r\n"), std::string::npos);
}

TEST_F(AppSettingsFile, KeepOldDrawIsSavedButTheNextRunStartsWithZero) {
    AppSettings settings;
    settings.SetKeepOldDraw(1);
    settings.SetUserUnit(1);
    settings.SetFilmSize("1000*20000");
    settings.SaveFile(Path());
    EXPECT_NE(ReadAll(Path()).find("KeepOldDraw=1\r\n"), std::string::npos);

    AppSettings next;
    next.LoadFile(Path());
    EXPECT_EQ(next.GetKeepOldDraw(), 0);
    EXPECT_EQ(next.GetUserUnit(), 1);
    EXPECT_EQ(next.GetFilmSizeText(), "1000*20000");
}

TEST(AppSettings, FilmSizeForms) {
    struct Case {
        const char* text;
        float width, length;
    };
    const Case cases[] = {
        {"1220*15000", 1220, 15000},
        {"1*2*3", 1, 3},
        {"1520", 1520, 15000},
        {"12345", 1520, 15000},
        {"wide*long", 0, 0},
        {" 800.5*9000mm", 800.5f, 9000},
        {"*", 0, 0},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        settings.SetFilmSize(c.text);
        float width = -1, length = -1;
        settings.GetFilmSize(width, length);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

TEST(AppSettings, FilePathIsTheFixedNameBesideTheExecutable) {
    const std::string path = AppSettings::FilePath();
    EXPECT_TRUE(path.ends_with("//ArdenixDudOD.exe.Ini")) << path;
}

}  // namespace
