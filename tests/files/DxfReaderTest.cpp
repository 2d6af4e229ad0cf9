/*
 * Takes DXF text and files through the import and compares the resulting contours with known
 * shapes. ReadDxfText or ReadDxfFile builds the blocks, DiscretizeDxfBlocks turns what is left of
 * their entities into point lists, and CollectDxfContours places them as contours; ImportDxfFile
 * covers the whole path from a file name. Small DXF snippets are composed from the helpers below,
 * while larger drawings come from the test data folder. Other tests cover the progress callback,
 * stated counts that the data does not bear out, and the budgets that stop a read.
 */
#include "files/DxfReader.h"
#include "files/CDrawingImport.h"
#include "files/ContourJoiner.h"
#include "files/DxfGroupLimits.h"
#include "files/InitDxfReader.h"

#include "tests/files/ImportTestFiles.h"
#include "tests/files/ImportTestShapes.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// DXF is a run of line pairs, a group code and then its value. The codes 10, 20, 30 hold the start
// point and 11, 21, 31 the end point. The text ends with a newline, so entities can be strung
// together.
std::string Line(double x1, double y1, double x2, double y2) {
    std::ostringstream s;
    s << "0\nLINE\n8\n0\n10\n" << x1 << "\n20\n" << y1 << "\n30\n0\n11\n" << x2 << "\n21\n" << y2 << "\n31\n0\n";
    return s.str();
}

std::string Circle(double x, double y, double r) {
    std::ostringstream s;
    s << "0\nCIRCLE\n8\n0\n10\n" << x << "\n20\n" << y << "\n30\n0\n40\n" << r << "\n";
    return s.str();
}

// The box starts inside out, so the first point sets all four sides, and merging a box that is
// still empty changes nothing.
struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};

Box BoxOf(const ImportContour& c) {
    Box b;
    for (const ImportPoint& p : c.GetPoints()) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

// The fixed 0.05 covers small shapes and the 0.1 percent of the size covers large ones: a drawing
// 1000 wide may differ by 1.05.
bool Near(double a, double b, double scale) {
    return std::fabs(a - b) <= 0.05 + 0.001 * std::fabs(scale);
}

// The callback receives nothing but the percentage, so its findings are kept here. They outlast a
// test, and each test resets the ones it reads.
int progressCalls = 0;
int lastProgress = -1;
bool progressRose = true;
void RecordProgress(int percent) {
    ++progressCalls;
    // Repeating the same percentage is allowed; only a fall counts against it.
    if (percent < lastProgress)
        progressRose = false;
    lastProgress = percent;
}

}  // namespace

TEST(CountDxfLines, CountsNonEmptyLines) {
    EXPECT_EQ(CountDxfTextLines("A\n\nB"), 2u);
    EXPECT_EQ(CountDxfTextLines("A\r\n"), 1u);
    EXPECT_EQ(CountDxfTextLines(""), 0u);
    // Counting stops at the NUL, so C is not included. The length of 7 has to be given, because
    // the string would otherwise end at the NUL by itself.
    EXPECT_EQ(CountDxfTextLines(std::string("A\nB\0\nC\n", 7)), 2u);
    TestFolder folder;
    const auto path = folder.path() / "three.dxf";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is counted. The empty line is skipped, but the X after EOF counts, even without a newline
    // behind it.
    std::ofstream(path) << "0\n\nEOF\nX";
    EXPECT_EQ(CountDxfLines(path.string()), 3u);
    EXPECT_EQ(CountDxfLines((folder.path() / "missing.dxf").string()), 0u);
}

// Every fixture imports to the shapes ezdxf finds in it.
TEST(DxfReader, EzdxfFixturesImportToTheirShapes) {
    for (const char* name : {"fixture_r12", "fixture_r2000", "fixture_r2018"}) {
        const auto dir = TestDataDir() / "dxf";
        std::vector<ImportContour> contours;
        CDrawingImport import;
        ASSERT_TRUE(import.ImportDxfFile((dir / (std::string(name) + ".dxf")).wstring(), contours)) << name;
        std::ifstream expect(dir / (std::string(name) + ".expect"));
        int closed = 0;
        Box e;
        double area = 0.0;
        size_t shapes = 0;
        // A contour can answer for one expected row only, so two equal shapes in the list need two
        // contours.
        std::vector<bool> used(contours.size(), false);
        // A row holds the closed flag, the lower left and upper right corners and the area.
        while (expect >> closed >> e.minX >> e.minY >> e.maxX >> e.maxY >> area) {
            ++shapes;
            const double scale = std::max({std::fabs(e.maxX - e.minX), std::fabs(e.maxY - e.minY)});
            bool found = false;
            for (size_t i = 0; i < contours.size() && !found; ++i) {
                if (used[i])
                    continue;
                const Box b = BoxOf(contours[i]);
                if (!Near(b.minX, e.minX, scale) || !Near(b.minY, e.minY, scale) || !Near(b.maxX, e.maxX, scale) ||
                    !Near(b.maxY, e.maxY, scale))
                    continue;
                // Area is compared for closed shapes only. The allowance grows with the outline's
                // length, because a curve made of chords loses a thin strip along its whole edge.
                if (closed &&
                    std::fabs(ContourArea(contours[i]) - area) > 0.001 * area + 0.05 * contours[i].GetLength())
                    continue;
                used[i] = true;
                found = true;
            }
            EXPECT_TRUE(found) << name << ": no contour for " << e.minX << " " << e.minY << " " << e.maxX << " "
                               << e.maxY << " area " << area;
        }
        // The loop finds missing shapes; equal counts also rule out contours that match no row.
        EXPECT_EQ(contours.size(), shapes) << name;
    }
}

// The real files read without a crash, and where ezdxf gave extents, the contours lie in them.
TEST(DxfReader, RealFilesMatchTheirExtents) {
    const auto dir = TestDataDir() / "drawings";
    std::ifstream readme(dir / "README.md");
    // Matches a table row with a file name, two further columns and the x and y ranges, which are
    // groups 3 to 6. Rows without numeric extents do not match and are skipped.
    const std::regex row(
        R"(\| `([^`]+\.(dxf|DXF))` \| [^|]+ \| \d+ \| (-?[\d.]+) \.\. (-?[\d.]+) \| (-?[\d.]+) \.\. (-?[\d.]+) \|)");
    std::string text;
    std::vector<std::string> checked;
    while (std::getline(readme, text)) {
        std::smatch m;
        if (!std::regex_search(text, m, row))
            continue;
        const std::string file = m[1];
        std::vector<ImportContour> contours;
        CDrawingImport import;
        ASSERT_TRUE(import.ImportDxfFile((dir / "dxf" / file).wstring(), contours)) << file;
        ASSERT_FALSE(contours.empty()) << file;
        // The file's contours are merged into one box, because the table gives extents for the
        // whole drawing.
        Box all;
        for (const ImportContour& c : contours) {
            const Box b = BoxOf(c);
            all.minX = std::min(all.minX, b.minX);
            all.minY = std::min(all.minY, b.minY);
            all.maxX = std::max(all.maxX, b.maxX);
            all.maxY = std::max(all.maxY, b.maxY);
        }
        // The order is lowest x, highest x, lowest y, highest y, as in the table, and not that of
        // Box.
        const double ex[4] = {std::stod(m[3]), std::stod(m[4]), std::stod(m[5]), std::stod(m[6])};
        const double scale = std::max(ex[1] - ex[0], ex[3] - ex[2]);
        // This file's polylines have widths, which ezdxf's extents take in: the centre
        // lines lie inside them.
        const bool wide = file == "POLI-ALL210_12.DXF";
        // For the file with wide polylines the contours only have to lie inside the stated
        // extents, so a low side may be larger and a high side smaller. The other files must agree
        // on both sides.
        const auto matches = [&](double ours, double theirs, bool low) {
            return wide ? (low ? ours >= theirs - 0.05 : ours <= theirs + 0.05) : Near(ours, theirs, scale);
        };
        EXPECT_TRUE(matches(all.minX, ex[0], true) && matches(all.maxX, ex[1], false) &&
                    matches(all.minY, ex[2], true) && matches(all.maxY, ex[3], false))
            << file << ": " << all.minX << " .. " << all.maxX << ", " << all.minY << " .. " << all.maxY;
        checked.push_back(file);
    }
    // If the table's layout changed, no row would match and the loop would pass without checking
    // anything; the count prevents that.
    EXPECT_EQ(checked.size(), 12u);
    // No extents are compared for these two, and the return value is not looked at: the import
    // only has to come back.
    for (const char* file : {"tables.dxf", "r12_blocks_with_no_names.dxf"}) {
        std::vector<ImportContour> contours;
        CDrawingImport().ImportDxfFile((dir / "dxf" / file).wstring(), contours);
    }
}

TEST(DxfReader, EntitiesOutsideBlocks) {
    EXPECT_TRUE(ContoursOfText("").empty());
    // The second circle repeats the first and is left out, so three entities give two contours.
    const auto contours = ContoursOfText(EntitiesDxf(Line(0, 0, 5, 0) + Circle(1, 1, 1) + Circle(1, 1, 1)));
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(contours[0].GetKind(), 2);
    EXPECT_EQ(contours[1].GetPoints().size(), 114u);
    EXPECT_EQ(contours[1].GetKind(), 8);

    // A polyline and the same one reversed: one contour.
    const auto reversed =
        ContoursOfText(EntitiesDxf("0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n"
                                   "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n10\n1\n20\n1\n10\n1\n20\n0\n10\n0\n20\n0\n"));
    // Running the same path from the other end does not make it a different contour.
    EXPECT_EQ(reversed.size(), 1u);
}

TEST(DxfReader, PolylineFlags) {
    // Bit 1 of the flags means closed. The value 129 is 128 + 1, so the bit has to be tested on
    // its own: comparing the whole number with 1 would miss it.
    for (const auto& [flags, closed] :
         std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {128, false}, {129, true}}) {
        const std::string text = EntitiesDxf("0\nPOLYLINE\n8\n0\n66\n1\n70\n" + std::to_string(flags) +
                                             "\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n0\nVERTEX\n8\n0\n10\n4\n20\n0\n"
                                             "0\nVERTEX\n8\n0\n10\n4\n20\n3\n0\nSEQEND\n8\n0\n");
        const auto contours = ContoursOfText(text);
        ASSERT_EQ(contours.size(), 1u) << flags;
        EXPECT_EQ(contours[0].IsClosed(), closed) << flags;
        // Closing is recorded as a flag only; at this stage the first point is not repeated at the
        // end, so three vertices stay three points.
        EXPECT_EQ(contours[0].GetPoints().size(), 3u);
    }
}

// A block is placed as insertion + rotation * scale * (p - base), once per INSERT.
TEST(DxfReader, BlockPlacement) {
    // B has its base at (10, 0), so its line from 11 to 12 counts as 1 to 2 from there. NEVER is
    // defined but not inserted, NEST holds an INSERT of B, and SELF holds one of itself.
    const std::string blocks = "0\nSECTION\n2\nBLOCKS\n"
                               "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n10\n20\n0\n30\n0\n" +
                               Line(11, 0, 12, 0) +
                               "0\nENDBLK\n8\n0\n"
                               "0\nBLOCK\n8\n0\n2\nNEVER\n70\n0\n10\n0\n20\n0\n30\n0\n" +
                               Circle(0, 0, 1) +
                               "0\nENDBLK\n8\n0\n"
                               "0\nBLOCK\n8\n0\n2\nNEST\n70\n0\n10\n0\n20\n0\n30\n0\n"
                               "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n"
                               "0\nBLOCK\n8\n0\n2\nSELF\n70\n0\n10\n0\n20\n0\n30\n0\n" +
                               Line(0, 0, 0, 1) +
                               "0\nINSERT\n8\n0\n2\nSELF\n10\n5\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n"
                               "0\nENDSEC\n";
    // Scaling comes before turning: (1, 0) becomes (2, 0), then (0, 2) after 90 degrees, and lands
    // on (100, 2) with the insertion point added. Through NEST the same point is scaled by 3 and
    // lands on (303, 0).
    const std::string entities = "0\nSECTION\n2\nENTITIES\n"
                                 "0\nINSERT\n8\n0\n2\nB\n10\n100\n20\n0\n30\n0\n41\n2\n42\n1\n50\n90\n"
                                 "0\nINSERT\n8\n0\n2\nB\n10\n200\n20\n0\n30\n0\n"
                                 "0\nINSERT\n8\n0\n2\nNEST\n10\n300\n20\n0\n30\n0\n41\n3\n42\n3\n"
                                 "0\nINSERT\n8\n0\n2\nSELF\n10\n400\n20\n0\n30\n0\n"
                                 "0\nENDSEC\n0\nEOF\n";
    const auto contours = ContoursOfText(blocks + entities);
    // B is drawn twice directly and once through NEST, and SELF adds its line once.
    ASSERT_EQ(contours.size(), 4u);
    const auto point = [](const ImportContour& c, bool first) { return first ? c.GetFirstPoint() : c.GetLastPoint(); };
    struct Expected {
        double x1, y1, x2, y2;
    };
    const Expected expected[] = {
        {100, 2, 100, 4},  // (1, 0) and (2, 0) from the base, scaled (2, 1), turned 90 degrees
        {201, 0, 202, 0},
        {303, 0, 306, 0},  // nested, scaled 3
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(point(contours[i], true).x, expected[i].x1, 1e-9) << i;
        EXPECT_NEAR(point(contours[i], true).y, expected[i].y1, 1e-9) << i;
        EXPECT_NEAR(point(contours[i], false).x, expected[i].x2, 1e-9) << i;
        EXPECT_NEAR(point(contours[i], false).y, expected[i].y2, 1e-9) << i;
    }
    // The block's own line only: its INSERT of itself is refused.
    EXPECT_NEAR(contours[3].GetFirstPoint().x, 400, 1e-9);
    EXPECT_NEAR(contours[3].GetLastPoint().y, 1, 1e-9);
    for (const ImportContour& c : contours)
        EXPECT_GT(c.GetFirstPoint().x, 50.0) << "the uninserted block is not drawn";
}

TEST(DxfReader, ProgressRisesAndEmptyFilesReportNothing) {
    progressCalls = 0;
    lastProgress = -1;
    progressRose = true;
    ReadDxfText(EntitiesDxf(Line(0, 0, 1, 1) + Circle(0, 0, 3)), RecordProgress);
    EXPECT_GT(progressCalls, 10);
    EXPECT_TRUE(progressRose);
    // The last report may stop a little before the end, but it must come close to it.
    EXPECT_GE(lastProgress, 95);
    // Counting from line 1, the last pair reports a little over 100.
    EXPECT_LE(lastProgress, 110);
    progressCalls = 0;
    // Empty text is no failure: the reader returns a result, not null, and has no lines to report
    // progress on.
    ASSERT_NE(ReadDxfText("", RecordProgress), nullptr);
    EXPECT_EQ(progressCalls, 0);
}

// The callback InitDxfReader sets serves the next file read alone, failed or not.
TEST(DxfReader, InitialisedProgressServesOneRead) {
    TestFolder folder;
    const std::string path = (folder.path() / "line.dxf").string();
    std::ofstream(path) << EntitiesDxf(Line(0, 0, 1, 1));
    progressCalls = 0;
    InitDxfReader(RecordProgress);
    ASSERT_NE(ReadDxfFile(path), nullptr);
    EXPECT_GT(progressCalls, 0);
    // The count after the first read is the reference: a later read that still used the callback
    // would raise it.
    const int firstRead = progressCalls;
    ASSERT_NE(ReadDxfFile(path), nullptr);
    EXPECT_EQ(progressCalls, firstRead);
    // The callback is set again so that a read that fails at once can use it up; the good read
    // after it must then stay silent.
    InitDxfReader(RecordProgress);
    EXPECT_EQ(ReadDxfFile((folder.path() / "missing.dxf").string()), nullptr);
    ASSERT_NE(ReadDxfFile(path), nullptr);
    EXPECT_EQ(progressCalls, firstRead);
    // Nothing is left to take, so a later reader cannot pick up a callback set for an earlier
    // file.
    EXPECT_EQ(TakeDxfReaderProgress(), nullptr);
}

// Counts and values a file states do not size anything: hostile files end at once.
TEST(DxfReader, HostileCountsAndValues) {
    // In under 90 bytes the spline claims 300 million knots, control points and fit points, but
    // carries the coordinates of one point.
    const std::string spline = "0\nSPLINE\n72\n300000000\n73\n300000000\n74\n300000000\n10\n1\n20\n1\n0\nEOF\n";
    EXPECT_LT(spline.size(), 90u);
    rlimit old{};
    getrlimit(RLIMIT_AS, &old);
    // Little memory: the count would need gigabytes.
    [[maybe_unused]] rlimit low = old;
    // The limit is never set above the one already in force, so the call only ever lowers it; 3 <<
    // 30 is three gigabytes.
    low.rlim_cur = std::min<rlim_t>(old.rlim_cur, rlim_t(3) << 30);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const bool limited = false;  // the sanitizers' shadow memory needs the address space
#else
    const bool limited = setrlimit(RLIMIT_AS, &low) == 0;
#endif
    // Only the read runs with little memory. The old limit is restored before the assertions,
    // because a failing ASSERT leaves the test at once and would keep the limit for the tests that
    // follow.
    auto blocks = ReadDxfText(spline);
    if (limited)
        setrlimit(RLIMIT_AS, &old);
    ASSERT_NE(blocks, nullptr);
    DiscretizeDxfBlocks(*blocks);
    std::vector<ImportContour> out;
    CollectDxfContours(*blocks, out);
    EXPECT_TRUE(out.empty());

    // The stated counts are replaced by what the text really holds: no knots, one control point
    // and no fit points.
    const std::string limitedText = LimitDxfGroupCounts(spline);
    EXPECT_NE(limitedText.find("72\n0\n73\n1\n74\n0\n"), std::string::npos) << limitedText;

    // The arc and the ellipse have odd but finite values and are kept. The line with a nan
    // coordinate and the circle whose radius of 1e400 is beyond a double's range are left out, so
    // two contours remain.
    const auto hostile = ContoursOfText(EntitiesDxf(
        "0\nARC\n8\n0\n10\n0\n20\n0\n30\n0\n40\n5\n50\n1e300\n51\n-1e300\n"
        "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n40\n-0.5\n41\n0\n42\n6.283185307179586\n"
        "0\nLINE\n8\n0\n10\nnan\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
        "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1e400\n"));
    ASSERT_EQ(hostile.size(), 2u);
    for (const ImportContour& c : hostile) {
        for (const ImportPoint& p : c.GetPoints())
            EXPECT_TRUE(p.IsFinite());
    }
    // The negative ratio gives the ellipse of its magnitude.
    EXPECT_NEAR(hostile[1].GetBoxMax().y, 5.0, 0.01);
    EXPECT_NEAR(hostile[1].GetBoxMin().y, -5.0, 0.01);

    // A line longer than dxflib's buffer does not stall the read.
    const std::string longLine =
        EntitiesDxf("0\nLINE\n8\n" + std::string(5000, 'x') + "\n10\n0\n20\n0\n11\n3\n21\n0\n");
    // The long value is the layer name; the coordinates after it must still be paired with their
    // codes for the line to appear.
    EXPECT_EQ(ContoursOfText(longLine).size(), 1u);
}

TEST(CDrawingImport, DxfEntryPointFailures) {
    std::vector<ImportContour> contours;
    CDrawingImport import;
    // An empty name and a missing file are both reported by the return value, and the list stays
    // empty.
    EXPECT_FALSE(import.ImportDxfFile(L"", contours));
    EXPECT_FALSE(import.ImportDxfFile(L"/nonexistent/file.dxf", contours));
    EXPECT_TRUE(contours.empty());
}

TEST(DxfReader, EntitiesKeepTheirPlaceWhenEachIsDiscretisedAsTheNextBegins) {
    // Polylines end where the next entity begins, lines and circles at once; an INSERT keeps its
    // place among them, in a block and outside one, and the last polyline ends with the read.
    const auto polyline = [](const std::string& vertices) {
        // The 66 announces that vertices follow and SEQEND ends them, so such a polyline is
        // complete only after several records.
        return "0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n" + vertices + "0\nSEQEND\n8\n0\n";
    };
    const auto vertex = [](double x, double y) {
        std::ostringstream s;
        s << "0\nVERTEX\n8\n0\n10\n" << x << "\n20\n" << y << "\n30\n0\n";
        return s.str();
    };
    const std::string text =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
        "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n" +
        Line(5, 5, 6, 6) + "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
        polyline(vertex(0, 0) + vertex(2, 0) + vertex(2, 2)) + Line(10, 0, 11, 0) +
        "0\nINSERT\n8\n0\n2\nB\n10\n100\n20\n0\n30\n0\n"
        "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n3\n20\n0\n10\n3\n20\n3\n10\n0\n20\n3\n" +
        Circle(50, 50, 5) + polyline(vertex(7, 7) + vertex(8, 8)) + "0\nENDSEC\n0\nEOF\n";
    // The contours are not collected here, because that step would merge the inserted block into
    // the rest; the order is visible only in the blocks themselves.
    const auto blocks = ReadDxfText(text);
    ASSERT_NE(blocks, nullptr);
    DiscretizeDxfBlocks(*blocks);
    // Entities that belong to no named block are kept in a block of their own, found here as the
    // one not called B.
    const DxfBlock* outside = nullptr;
    const DxfBlock* b = nullptr;
    for (const auto& block : *blocks) {
        // Once discretised, an entity is handed over to the block's polylines and no longer kept,
        // so the list must be empty.
        EXPECT_TRUE(block->entities.empty());
        (block->name == "B" ? b : outside) = block.get();
    }
    ASSERT_NE(outside, nullptr);
    ASSERT_NE(b, nullptr);
    struct Expected {
        int kind;
        bool closed;
        size_t points;
        double firstX;
    };
    const auto check = [](const DxfBlock& block, const std::vector<Expected>& expected) {
        // The sizes must agree before the loop, since the index runs over the expected list and is
        // used on both.
        ASSERT_EQ(block.polylines.size(), expected.size()) << block.name;
        for (size_t i = 0; i < expected.size(); ++i) {
            const DxfBlockPolyline& p = block.polylines[i];
            EXPECT_EQ(p.kind, expected[i].kind) << block.name << " " << i;
            EXPECT_EQ(p.closed, expected[i].closed) << block.name << " " << i;
            if (expected[i].points > 0) {
                EXPECT_EQ(p.points.size(), expected[i].points) << block.name << " " << i;
            }
            ASSERT_FALSE(p.points.empty()) << block.name << " " << i;
            // The first x tells the entities apart. The circle around 50 with radius 5 begins at
            // angle 0, hence 55.
            EXPECT_EQ(p.points.front().x, expected[i].firstX) << block.name << " " << i;
        }
    };
    check(*b, {{CADObject::kPolyline, false, 3, 0}, {CADObject::kLine, false, 2, 5}});
    // The circle's point count is its discretisation's own (0: not checked).
    check(*outside, {{CADObject::kPolyline, false, 3, 0},
                     {CADObject::kLine, false, 2, 10},
                     {CADObject::kPolyline, true, 4, 0},
                     {CADObject::kCircle, true, 0, 55},
                     {CADObject::kPolyline, false, 2, 7}});
    ASSERT_EQ(outside->inserts.size(), 1u);
    // Two entities, the polyline and the line, come before the INSERT. The position thus counts
    // the polylines to be placed ahead of the block's content.
    EXPECT_EQ(outside->inserts[0].position, 2u);
}

// Each budget is counted while the file is read and discretised, and its refusal names what
// it counted; only block references give the block text.
TEST(DxfReader, BudgetsNameWhatTheyCounted) {
    // Each limit is small enough to be passed by a short text; 64 << 10 is the 65536 that the
    // message about bytes quotes.
    const ImportLimits small{.fileBytes = 64 << 10, .points = 1000, .contours = 50};
    std::string circles, lines, vertices, bulges;
    // Ten circles give 1140 points, over the limit of 1000, but only ten contours, so the points
    // have to be named.
    for (int i = 0; i < 10; ++i)
        circles += Circle(i * 3.0, 0, 1);  // 114 points each
    // Sixty lines pass the 50 contours with just 120 points, so here the contours are the reason.
    for (int i = 0; i < 60; ++i)
        lines += Line(i, 0, i, 1);
    for (int i = 0; i < 1200; ++i)
        vertices += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(i % 2) + "\n";
    // Only 30 vertices are written, but their arcs come to about 1680 points: the budget has to
    // count what discretising produces, not what the file lists.
    for (int i = 0; i < 30; ++i)
        bulges += "10\n" + std::to_string(i * 2) + "\n20\n0\n42\n1\n";  // a half circle of 56 points each
    const std::string inBlock = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n" +
                                Circle(0, 0, 1) + "0\nENDBLK\n8\n0\n0\nENDSEC\n";
    std::string inserts;
    // One circle of 114 points is well within the limit, but nine copies make 1026, so only
    // placing the block goes over it.
    for (int i = 0; i < 9; ++i)
        inserts += "0\nINSERT\n8\n0\n2\nB\n10\n" + std::to_string(i * 3) + "\n20\n0\n30\n0\n";
    struct Case {
        const char* name;
        std::string text;
        // The text is searched for inside the reported failure, so it may be just the telling part
        // of it, as for the block copies.
        std::string failure;
    };
    const std::vector<Case> cases{
        {"circles", EntitiesDxf(circles), "The drawing has more than 1000 points; the file cannot be imported."},
        {"lines", EntitiesDxf(lines), "The drawing has more than 50 contours; the file cannot be imported."},
        {"vertices", EntitiesDxf("0\nLWPOLYLINE\n8\n0\n90\n1200\n70\n0\n" + vertices),
         "The drawing has more than 1000 points; the file cannot be imported."},
        {"bulges", EntitiesDxf("0\nLWPOLYLINE\n8\n0\n90\n30\n70\n1\n" + bulges),
         "The drawing has more than 1000 points; the file cannot be imported."},
        {"bytes", EntitiesDxf("999\n" + std::string(70 << 10, 'x') + "\n" + Line(0, 0, 1, 1)),
         "The DXF file is larger than 65536 bytes; it cannot be imported."},
        {"block copies", inBlock + EntitiesDxf(inserts), "block references expand to more than"},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder.path() / (std::string(c.name) + ".dxf");
        // Binary mode writes the text byte for byte, so the file has the size that the byte limit
        // is tested against.
        std::ofstream(file, std::ios::binary) << c.text;
        CDrawingImport import(small);
        std::vector<ImportContour> contours;
        EXPECT_FALSE(import.ImportDxfFile(file.wstring(), contours));
        // A refusal hands out no partial drawing, and the list can be used again for the second
        // import below.
        EXPECT_TRUE(contours.empty());
        EXPECT_NE(import.FailureText().find(c.failure), std::string::npos) << import.FailureText();
        // Must hold both ways: the block case mentions blocks, and the other cases do not.
        EXPECT_EQ(import.FailureText().find("block") != std::string::npos, std::string(c.name) == "block copies")
            << import.FailureText();
        // Within the shipped limits every one of them imports.
        EXPECT_TRUE(CDrawingImport().ImportDxfFile(file.wstring(), contours)) << CDrawingImport().FailureText();
    }
}

// At the shipped limits: a file of 35,000 circles (4 million points) is refused part-way
// through the read, and 100,000 block references at the 50,001st, each saying what it counted.
TEST(DxfReader, ShippedBudgetsStopTheReadPartWay) {
    std::string circles;
    // The circles stand 3 apart in rows of 200 with radius 1, so none repeats another. At 114
    // points each, the limit of two million is passed near circle 17,544, about halfway through
    // the file.
    for (int i = 0; i < 35'000; ++i)
        circles +=
            "0\nCIRCLE\n10\n" + std::to_string(i % 200 * 3) + "\n20\n" + std::to_string(i / 200 * 3) + "\n40\n1\n";
    std::string references = "0\nSECTION\n2\nENTITIES\n";
    // The references name a block that this text does not define, yet each one counts towards the
    // limit.
    for (size_t i = 0; i < 2 * kMaxDxfBlockVisits; ++i)
        references += "0\nINSERT\n2\nB\n";
    references += "0\nENDSEC\n0\nEOF\n";
    struct Case {
        const char* name;
        std::string text;
        std::string failure;
    };
    const std::vector<Case> cases{
        {"circles", EntitiesDxf(circles), "The drawing has more than 2000000 points; the file cannot be imported."},
        {"references", references,
         "The drawing has more than 50000 blocks and block references; the file cannot be imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progressCalls = 0;
        lastProgress = -1;
        DxfImportNotes notes;
        // Going over a budget returns null, unlike empty text, and the reason is passed back
        // through the notes.
        EXPECT_EQ(ReadDxfText(c.text, RecordProgress, &notes), nullptr);
        EXPECT_EQ(notes.failure, c.failure);
        // Some progress must have been reported, which shows that the refusal came during the read
        // and not before it.
        EXPECT_GT(progressCalls, 0);
        EXPECT_LT(lastProgress, 90);  // the rest of the file was not read
    }
}
