// The import's figures (extents, cut length, closed loops) against those of independent
// readers: ezdxf for DXF, svgelements for SVG (both written beside the files by the
// generators in tests/files/), hp2xx for HP-GL (run here).
#include "ImportTestFiles.h"

#include "files/CDrawingImport.h"
#include "files/ContourJoiner.h"
#include "files/PltReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reduces imported contours to extents, total length and a number of closed loops, and compares
// these with what other programs make of the same file. For DXF and SVG the other side is read
// from an .expect file beside the drawing; for HP-GL, hp2xx is run and its output is read back
// through PltReader. FiguresOf joins contours before measuring, so the figures describe the joined
// result and not the raw pieces. Further tests check that refused files fail with a telling
// reason. The minimum fields start at the largest double and the maximum fields at the lowest, so
// the first point replaces them all.
struct Figures {
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = std::numeric_limits<double>::lowest();
    double length = 0.0;
    int closedLoops = 0;
};

// What goes on to the view: the contours after the import's joining pass.
Figures FiguresOf(std::vector<ImportContour> contours, double yScale = 1.0) {
    // The vector was taken by value, so the joining pass changes only this function's own
    // contours.
    JoinImportContours(contours, CDrawingImport::kJoinTolerance);
    Figures f;
    for (const ImportContour& c : contours) {
        if (c.GetStatus() == ImportContour::kMerged || c.GetStatus() == ImportContour::kDropped || c.IsEmpty())
            continue;
        const ImportPoint* last = nullptr;
        for (const ImportPoint& p : c.GetPoints()) {
            // Only sides between stored points are measured: (0, 0) to (3, 4) adds 5. The closing
            // side of a loop counts only if the last point repeats the first.
            if (last)
                f.length += std::hypot(p.x - last->x, p.y - last->y);
            last = &p;
            f.minX = std::min(f.minX, p.x);
            f.maxX = std::max(f.maxX, p.x);
            // The scale is applied before the minimum and maximum are taken, so a flip also swaps
            // the ends: y values 2 and 10 with scale -1 give minY -10 and maxY -2.
            f.minY = std::min(f.minY, p.y * yScale);
            f.maxY = std::max(f.maxY, p.y * yScale);
        }
        if (c.GetStatus() == ImportContour::kClosed)
            ++f.closedLoops;
    }
    return f;
}

// The file holds six numbers parted by white space, in the order they are read here. A missing or
// short file is reported with its name, but the test goes on to the comparison.
Figures ReadExpect(const std::filesystem::path& file) {
    std::ifstream in(file);
    Figures f;
    in >> f.minX >> f.minY >> f.maxX >> f.maxY >> f.length >> f.closedLoops;
    EXPECT_TRUE(in) << file;
    return f;
}

// Extents may differ by 0.01 at any drawing size, while the length tolerance is half a percent of
// the reference: 2 for a length of 400. The number of closed loops must match exactly.
void ExpectSameFigures(const Figures& ours, const Figures& theirs, const std::string& what) {
    EXPECT_NEAR(ours.minX, theirs.minX, 0.01) << what;
    EXPECT_NEAR(ours.minY, theirs.minY, 0.01) << what;
    EXPECT_NEAR(ours.maxX, theirs.maxX, 0.01) << what;
    EXPECT_NEAR(ours.maxY, theirs.maxY, 0.01) << what;
    EXPECT_NEAR(ours.length, theirs.length, 0.005 * theirs.length) << what;
    EXPECT_EQ(ours.closedLoops, theirs.closedLoops) << what;
}

std::filesystem::path Case(const char* kind, const std::string& name) {
    return TestDataDir() / kind / "cases" / name;
}

// ARDENIX_TEST_TMP, if set, takes the place of the system's temporary folder. Nothing here empties
// the folder, so files of earlier runs stay until they are overwritten.
std::filesystem::path ScratchFolder() {
    const char* tmp = std::getenv("ARDENIX_TEST_TMP");
    const std::filesystem::path folder =
        std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path().string()) / "import-readers";
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(IndependentReaders, DxfArraysMeshesAndBinaryAsEzdxfSeesThem) {
    // The binary files (two-byte and R12's one-byte group codes) hold the drawing of array.dxf.
    for (const std::string name : {"array", "meshes", "array-binary", "array-binary-r12"}) {
        CDrawingImport import;
        std::vector<ImportContour> contours;
        ASSERT_TRUE(import.ImportDxfFile(Case("dxf", name + ".dxf").wstring(), contours)) << import.FailureText();
        // The binary variants have no figures of their own: each name starting with "array" is
        // checked against array.expect.
        const std::string expect = name.rfind("array", 0) == 0 ? "array" : name;
        ExpectSameFigures(FiguresOf(std::move(contours)), ReadExpect(Case("dxf", expect + ".expect")), name);
        // The two meshes are named in the notice, not joined into zig-zags.
        EXPECT_EQ(import.NoticeText().rfind(name == "meshes" ? "2 polygon or polyface meshes" : "", 0), 0u)
            << import.NoticeText();
    }
}

TEST(IndependentReaders, DxfFilesThatGiveNothingFailWithAReason) {
    struct Refused {
        std::string file;
        std::string text;  // part of the failure text
    };
    const std::filesystem::path scratch = ScratchFolder();
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the import opens it.
    std::ofstream(scratch / "empty.dxf") << EntitiesDxf("0\nPOINT\n10\n1\n20\n1\n30\n0\n");
    {
        // A binary DXF cut off in the middle of a group.
        std::ifstream whole(Case("dxf", "array-binary.dxf"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        std::ofstream(scratch / "cut.dxf", std::ios::binary) << bytes.substr(0, bytes.size() / 2 + 3);
    }
    // No test may write a missing.dxf to the scratch folder, since the last case relies on its
    // absence.
    const std::vector<Refused> cases{
        {(scratch / "cut.dxf").string(), "binary DXF file is damaged"},
        {Case("dxf", "nested-depth8.dxf").string(), "block references expand"},
        {(scratch / "empty.dxf").string(), "no lines"},
        {(scratch / "missing.dxf").string(), "cannot be opened"},
    };
    for (const Refused& c : cases) {
        CDrawingImport import;
        std::vector<ImportContour> contours(1);  // held before: kept as it was
        EXPECT_FALSE(import.ImportDxfFile(std::filesystem::path(c.file).wstring(), contours)) << c.file;
        EXPECT_EQ(contours.size(), 1u) << c.file;
        EXPECT_NE(import.FailureText().find(c.text), std::string::npos) << c.file << ": " << import.FailureText();
    }
}

TEST(IndependentReaders, SvgUseNestedSvgAndDoubledPathsAsSvgelementsSeesThem) {
    for (const std::string name : {"use", "nested", "doubled"}) {
        CDrawingImport import;
        std::vector<ImportContour> contours;
        ASSERT_TRUE(import.ImportSvgFile(Case("svg", name + ".svg").wstring(), contours)) << import.FailureText();
        // The import turns SVG's y axis up; the figures are SVG's, y down.
        ExpectSameFigures(FiguresOf(std::move(contours), -1.0), ReadExpect(Case("svg", name + ".expect")), name);
    }
}

// Runs hp2xx on a file and returns its HP-GL, absolute pen-up and pen-down moves only.
std::string Hp2xxHpgl(const std::filesystem::path& file) {
    // Each output is named after its input's stem, so the cases do not overwrite one another.
    const std::filesystem::path out = ScratchFolder() / (file.stem().string() + ".hp2xx.hpgl");
    const std::string command = "hp2xx -q -m hpgl -t -x 0 -X 1600 -y 0 -Y 1600 -f '" + out.string() + "' '" +
                                file.string() + "' > /dev/null 2>&1";
    // The program's messages are discarded, so the exit status is the only sign of trouble. A
    // shell that cannot find hp2xx also returns nonzero; the empty string then fails the caller's
    // assertion, and a leftover output file is not read by mistake.
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream in(out, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(IndependentReaders, HpglRelativeScaledAndArcsAsHp2xxDrawsThem) {
    for (const std::string name : {"relative", "scaled", "arcs", "huge-pen"}) {
        const std::filesystem::path file = Case("plt", name + ".plt");
        CDrawingImport import;
        std::vector<ImportContour> ours;
        ASSERT_TRUE(import.ImportPltFile(file.wstring(), ours)) << name << ": " << import.FailureText();
        const std::string drawn = Hp2xxHpgl(file);
        ASSERT_FALSE(drawn.empty()) << name;
        std::vector<ImportContour> theirs;
        // Our own reader is used on the other side too, but hp2xx has already turned scaling,
        // relative moves and arcs into plain pen moves, so those are still worked out
        // independently.
        ASSERT_TRUE(PltReader::FromText(drawn).ReadContours(theirs, 0.05)) << name;
        ExpectSameFigures(FiguresOf(std::move(ours)), FiguresOf(std::move(theirs)), name);
    }
}

TEST(IndependentReaders, HpglCommandsNotReadRefuseTheFileByName) {
    // Each case pairs a file name with the command that the failure text has to name. The comma
    // searched for after it makes sure the name ends there.
    const std::vector<std::pair<std::string, std::string>> cases{{"encoded", "PE"}, {"rotated", "RO"}};
    for (const auto& [name, command] : cases) {
        CDrawingImport import;
        std::vector<ImportContour> contours;
        EXPECT_FALSE(import.ImportPltFile(Case("plt", name + ".plt").wstring(), contours)) << name;
        EXPECT_TRUE(contours.empty()) << name;
        EXPECT_NE(import.FailureText().find("command " + command + ","), std::string::npos) << import.FailureText();
    }
}

}  // namespace
