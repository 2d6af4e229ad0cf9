/*
 * Checks that plotter text turns into pen strokes in millimetres, first against hand-worked tables
 * and then against the segments hp2xx draws from the same files. Text cases go straight to
 * PltReader in memory, while file cases go through CDrawingImport, which also gives the text of a
 * refusal. Strokes are compared point by point where order matters, and as sorted segments where
 * only the drawn picture counts.
 */
#include "files/PltReader.h"
#include "files/CDrawingImport.h"

#include "tests/files/ImportTestFiles.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

using Segment = std::array<double, 4>;

// The result of ReadContours is not looked at, so text that draws nothing shows up as an empty
// list. Each contour becomes one stroke, in the order the reader gives them.
std::vector<std::vector<ImportPoint>> Strokes(const std::string& text) {
    std::vector<ImportContour> out;
    PltReader::FromText(text).ReadContours(out, 0.05);
    std::vector<std::vector<ImportPoint>> strokes;
    for (const ImportContour& c : out)
        strokes.emplace_back(c.GetPoints().begin(), c.GetPoints().end());
    return strokes;
}

// Segments with their ends in a fixed order, sorted, rounded to 0.001 mm.
std::vector<Segment> Normalised(std::vector<Segment> segments) {
    for (Segment& s : segments) {
        for (double& v : s)
            v = std::round(v * 1000.0) / 1000.0;
        // Rounding comes first, so that noise in the last digits cannot decide which end leads. A
        // line drawn as 100,0 to 0,0 becomes 0,0 to 100,0; the braces build a whole new array
        // before the assignment, so the swap reads the old values.
        if (std::make_pair(s[2], s[3]) < std::make_pair(s[0], s[1]))
            s = {s[2], s[3], s[0], s[1]};
    }
    std::sort(segments.begin(), segments.end());
    return segments;
}

}  // namespace

TEST(PltReader, Examples) {
    struct Case {
        const char* text;
        std::vector<std::vector<std::pair<double, double>>> strokes;
    };
    // Expected points are in millimetres at 40 plotter units each: 4000 becomes 100, and -40.5
    // becomes -1.0125, so fractions of a unit count. Pen changes (SP) do not split a stroke; only
    // lifting the pen does.
    const std::vector<Case> cases = {
        {"IN;PU0,0;PD4000,0;PD4000,4000;PD0,4000;PD0,0;", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}}},
        // Every pair of a command counts.
        {"PU0,0;PD40,40,80,80;", {{{0, 0}, {1, 1}, {2, 2}}}},
        {"PU0,0;PD 40 40;", {{{0, 0}, {1, 1}}}},
        // The last command needs no terminator.
        {"PU0,0;PD40,0", {{{0, 0}, {1, 0}}}},
        // A bare PU lifts the pen; PA moves with the pen as it is.
        {"PU0,0;PD40,0;PU;PA80,0;PD;PA120,0;", {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}}},
        {"PU0,0;PD40,0;SP1;PD40,40;SP2;", {{{0, 0}, {1, 0}, {1, 1}}}},
        // Commands without separators, lower case, and a label whose text is not read.
        {"pu0,0pd40,0LBPD400,400\x03PD40,40;", {{{0, 0}, {1, 0}, {1, 1}}}},
        {"PU-40,-40;PD-80,-40.5;", {{{-1, -1}, {-2, -1.0125}}}},
    };
    for (const Case& c : cases) {
        const auto strokes = Strokes(c.text);
        // The sizes are asserted before anything is indexed, since the loops below read both lists
        // at the same positions. A failed assertion leaves the whole test, so later cases do not
        // run.
        ASSERT_EQ(strokes.size(), c.strokes.size()) << c.text;
        for (size_t i = 0; i < strokes.size(); ++i) {
            ASSERT_EQ(strokes[i].size(), c.strokes[i].size()) << c.text;
            for (size_t j = 0; j < strokes[i].size(); ++j) {
                EXPECT_NEAR(strokes[i][j].x, c.strokes[i][j].first, 1e-9) << c.text;
                EXPECT_NEAR(strokes[i][j].y, c.strokes[i][j].second, 1e-9) << c.text;
            }
        }
    }
}

TEST(PltReader, NothingToDraw) {
    for (const char* text : {"", "IN;", "PU0,0;PU10,10;", "SP1;PG;", "PR100,100;"})
        EXPECT_TRUE(Strokes(text).empty()) << text;
    // Integers saturate instead of overflowing.
    const auto big = Strokes("PU0,0;PD999999999999999999999999999,0;");
    ASSERT_EQ(big.size(), 1u);
    EXPECT_TRUE(big[0][1].IsFinite());
    std::vector<ImportContour> out;
    // An empty path and a missing file are both refused through the return value.
    EXPECT_FALSE(CDrawingImport().ImportPltFile(L"", out));
    EXPECT_FALSE(CDrawingImport().ImportPltFile(L"/nonexistent.plt", out));
}

// The encoded HP-GL/2 file draws nothing this reader knows, and ends.
TEST(PltReader, EncodedPlotFileEnds) {
    std::vector<ImportContour> out;
    // The result is not checked: what matters is that the call returns and that whatever points it
    // gives are finite.
    CDrawingImport().ImportPltFile((TestDataDir() / "drawings" / "plt" / "PLOTFILE.plt").wstring(), out);
    for (const ImportContour& c : out) {
        for (const ImportPoint& p : c.GetPoints())
            EXPECT_TRUE(p.IsFinite());
    }
}

// hp2xx turns each file into DXF at true size; ezdxf's reading of it gives our segments.
TEST(PltReader, AgreesWithHp2xx) {
    // A non-zero status from the shell means the tool is absent, and the skip leaves the test at
    // once.
    if (std::system("command -v hp2xx >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "hp2xx is not installed";
    TestFolder folder;
    for (const char* name : {"square", "pairs", "spaces", "absolute", "pens"}) {
        const auto plt = TestDataDir() / "plt" / (std::string(name) + ".plt");
        const auto dxf = folder.path() / (std::string(name) + ".dxf");
        const auto segmentsFile = folder.path() / (std::string(name) + ".txt");
        // The paths stand in single quotes so that folders with spaces reach the shell as one
        // argument.
        const std::string convert =
            "hp2xx -q -m dxf -t -f '" + dxf.string() + "' '" + plt.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(convert.c_str()), 0) << name;
        const std::string read = "/usr/bin/python3 '" + std::string(ARDENIX_SOURCE_DIR) +
                                 "/tests/files/dxf_segments.py' '" + dxf.string() + "' > '" + segmentsFile.string() +
                                 "'";
        ASSERT_EQ(std::system(read.c_str()), 0) << name;
        std::vector<Segment> theirs;
        std::ifstream in(segmentsFile);
        Segment s{};
        // A segment is added only when all four numbers were read, so a cut-off last line adds
        // nothing.
        while (in >> s[0] >> s[1] >> s[2] >> s[3])
            theirs.push_back(s);

        std::vector<ImportContour> contours;
        ASSERT_TRUE(CDrawingImport().ImportPltFile(plt.wstring(), contours)) << name;
        std::vector<Segment> ours;
        for (const ImportContour& c : contours) {
            const std::vector<ImportPoint> pts(c.GetPoints().begin(), c.GetPoints().end());
            // Starting at 1 makes n points give n - 1 segments, and an empty contour none.
            for (size_t i = 1; i < pts.size(); ++i)
                ours.push_back({pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y});
        }
        // How the two sides split, order or direct their strokes does not matter here, but a
        // segment drawn twice must appear twice on both sides.
        EXPECT_EQ(Normalised(ours), Normalised(theirs)) << name;
    }
}

namespace {

TEST(PltReader, CirclesAndPenNumbers) {
    // CI draws a closed circle about the pen (chords of 5 degrees), which stays there.
    const auto circle = Strokes("PU2000,2000;CI800;PD2400,2000;");
    // The centre is 2000 / 40 = 50 mm and the radius 800 / 40 = 20 mm. 360 / 5 gives 72 chords and
    // so 73 points, the last on the first at x = 70; point 18 is at 90 degrees, where y is 50 +
    // 20.
    ASSERT_EQ(circle.size(), 2u);
    ASSERT_EQ(circle[0].size(), 73u);
    EXPECT_NEAR(circle[0].front().x, 70.0, 1e-9);
    EXPECT_NEAR(circle[0].back().x, 70.0, 1e-9);
    EXPECT_NEAR(circle[0].back().y, 50.0, 1e-9);
    EXPECT_NEAR(circle[0][18].y, 70.0, 1e-9);
    EXPECT_NEAR(circle[1].front().x, 50.0, 1e-9);
    // Pen numbers far beyond int neither overflow nor end the strokes.
    for (const char* pen : {"SP99999999999999;", "SP-99999999999;", "SP1e400;", "SP 2147483648;"}) {
        const auto square = Strokes(std::string("PU0,0;PD4000,0;") + pen + "PD4000,4000;");
        // One stroke of three points shows that the pen change neither lifted the pen nor lost the
        // position.
        ASSERT_EQ(square.size(), 1u) << pen;
        EXPECT_EQ(square[0].size(), 3u) << pen;
    }
}

}  // namespace

// Each budget is counted as the pen draws, and the refusal names what it counted.
TEST(PltReader, BudgetsNameWhatTheyCounted) {
    const ImportLimits small{.fileBytes = 16 << 10, .points = 1000, .contours = 50};
    std::string points = "IN;PU0,0;PD";
    // The 1100 pairs take about 7 KB, well below the 16384 bytes allowed, so the point budget is
    // the one that runs out.
    for (int i = 0; i < 1100; ++i)
        points += std::to_string(i) + "," + std::to_string(i % 2 * 40) + ",";
    points += "0,0;";
    std::string strokes = "IN;";
    // Sixty strokes of two points are only 120 points, so the contour budget is reached first.
    for (int i = 0; i < 60; ++i)
        strokes += "PU" + std::to_string(i * 80) + ",0;PD" + std::to_string(i * 80) + ",40;";
    struct Case {
        const char* name;
        std::string text;
        std::string failure;
    };
    // The second CI number is the chord angle: 360 / 0.5 gives 720 chords, so one circle fits into
    // 1000 points and the next one goes over.
    const std::vector<Case> cases{
        {"points", points, "The drawing has more than 1000 points; the file cannot be imported."},
        {"strokes", strokes, "The drawing has more than 50 contours; the file cannot be imported."},
        // Three circles of 720 chords from 20 bytes.
        {"circles", "IN;PU400,400;CI40,0.5;PU800,400;CI40,0.5;",
         "The drawing has more than 1000 points; the file cannot be imported."},
        {"bytes", "IN;PU0,0;PD40,40;" + std::string(17 << 10, ' '),
         "The PLT file is larger than 16384 bytes; it cannot be imported."},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder.path() / (std::string(c.name) + ".plt");
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the import opens it.
        std::ofstream(file, std::ios::binary) << c.text;
        CDrawingImport import(small);
        std::vector<ImportContour> contours;
        EXPECT_FALSE(import.ImportPltFile(file.wstring(), contours));
        EXPECT_TRUE(contours.empty());
        EXPECT_EQ(import.FailureText(), c.failure);
        // The same file passes under the default limits, which shows that only the small budget
        // refused it.
        EXPECT_TRUE(CDrawingImport().ImportPltFile(file.wstring(), contours));
    }
}
