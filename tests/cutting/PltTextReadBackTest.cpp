/*
 * Writes plotter texts of a drawing and reads them back with independent readers, to check that
 * the cuts have the right number, place and size. The dialects other than 3 go through the
 * external program hp2xx, whose HP-GL output is parsed here; dialect 3 goes through
 * PlateTextReader. Both results are reduced to a path count and a bounding box in plotter units,
 * 40 to the millimetre, measured from the film corner (-7500, -760). The expected numbers come
 * from the model's own curves, segment paths and box.
 */
#include "PlateTextReader.h"
#include "PlotterDrawing.h"

#include "cutting/CutPathPreparation.h"
#include "cutting/PltDialectGenerators.h"
#include "cutting/PltTextEntry.h"

#include "../model/ModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What an independent reader saw of a plotter text: the pen-down paths and their box.
struct ReadBack {
    int paths = 0;
    // Starts inside out, so the first point sets all four sides; a text without cuts keeps these
    // extremes and fails the area checks.
    long minX = LONG_MAX, minY = LONG_MAX, maxX = LONG_MIN, maxY = LONG_MIN;

    void Add(long x, long y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

// The plot range given to hp2xx (mm at true size), covering the drawing.
constexpr int kRangeMm = 1600;

// Writes the text to a file, has hp2xx convert it in the given mode and returns the bytes of the
// output file, or an empty string if the command fails.
std::string RunHp2xx(const std::filesystem::path& folder, const std::string& name, const std::string& text,
                     const std::string& mode, const std::filesystem::path& output) {
    const std::filesystem::path input = folder / (name + ".plt");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // hp2xx opens it.
    std::ofstream(input, std::ios::binary) << text;
    const std::string range = " -t -x 0 -X " + std::to_string(kRangeMm) + " -y 0 -Y " + std::to_string(kRangeMm);
    const std::string command =
        "hp2xx -q -m " + mode + range + " -f '" + output.string() + "' '" + input.string() + "' > /dev/null 2>&1";
    // An empty result later reads as zero paths, so a missing or failing hp2xx shows up as a wrong
    // count in the tests.
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream in(output, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Reads hp2xx's HP-GL: a path is a pen-up point followed by pen-down points. hp2xx breaks
// long polylines with a pen-up move to the point it stopped at; that continues the path.
ReadBack ReadHpgl(const std::string& hpgl) {
    // For example, PU0,0;PD10,0;PU10,0;PD10,5 is one path, since the second pen-up stays where the
    // pen stopped. With PU20,0 in its place there would be two.
    ReadBack seen;
    std::stringstream commands(hpgl);
    std::string command;
    bool havePenUp = false, inPath = false;
    double upX = 0, upY = 0, downX = 0, downY = 0;
    while (std::getline(commands, command, ';')) {
        double x = 0, y = 0;
        // Only a command with a coordinate pair counts; a bare PU or PD changes nothing here.
        if (command.rfind("PU", 0) == 0 && std::sscanf(command.c_str() + 2, "%lf,%lf", &x, &y) == 2) {
            const bool inPlace = inPath && x == downX && y == downY;
            havePenUp = true;
            inPath = inPlace;
            upX = x;
            upY = y;
        } else if (command.rfind("PD", 0) == 0 && std::sscanf(command.c_str() + 2, "%lf,%lf", &x, &y) == 2) {
            if (!inPath) {
                ++seen.paths;
                inPath = true;
                // The pen-up point joins the box only once a cut starts from it, so empty moves,
                // such as a last move away, do not widen the cut area.
                if (havePenUp)
                    seen.Add(std::lround(upX), std::lround(upY));
            }
            seen.Add(std::lround(x), std::lround(y));
            downX = x;
            downY = y;
        }
    }
    return seen;
}

class PltTextReadBackTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        RegisterPltGenerators();
        AddPlotterDrawing(*model);
        model->segmentStart = 0;
        model->segmentEnd = 100;
    }

    // Without a picker the text does not depend on a nearest-piece choice. The string starts
    // empty, so an empty result means that nothing was written.
    std::string Text(int code, double segment, double sx = 1.0, double sy = 1.0) {
        std::string out;
        WritePltTextOfFilm(model.get(), nullptr, 1, out, segment, 0.0, 0.0, code, sx, sy);
        return out;
    }

    std::vector<CGLCurve*> Curves() {
        std::vector<CGLCurve*> curves;
        model->GetAllCurve(curves);
        return curves;
    }

    // Paths of two points or more in the segments of the length, in cutting order; with
    // inPlaceJoins a path starting where the one before ended continues it, as a reader of
    // the drawn lines sees it.
    int SegmentPathCount(double segment, bool inPlaceJoins = false) {
        model->CalcSegmentPos(segment);
        const std::vector<CGLCurve*> curves = Curves();
        std::vector<BoxRecord> entries;
        // One entry per curve, holding its index, so no curve of the model is left out of the
        // split.
        for (size_t i = 0; i < curves.size(); ++i)
            entries.push_back({Position3D(), static_cast<int>(i)});
        SegmentPathMap paths;
        CollectSegmentPaths(*model, curves, entries, paths, 0.001);
        Position3D pen(-7500.0f, -760.0f, 0.0f, 1.0f);
        // The order matters only for inPlaceJoins, where a path is compared with the end of the
        // one cut just before it. The pen starts at the film corner.
        OrderCutPaths(*model, pen, paths);
        int count = 0;
        const Position3D* last = nullptr;
        for (const auto& [k, list] : paths) {
            for (const std::vector<Position3D>& path : list) {
                if (path.size() < 2)
                    continue;
                // The last end point is carried from one segment to the next, so a cut going on
                // across a boundary at the same plotter point counts once.
                if (!inPlaceJoins || !last || !SamePlotterPoint(*last, path.front()))
                    ++count;
                last = &path.back();
            }
        }
        return count;
    }

    // Compares the whole units that remain after cutting off the fraction. Points 0.01 and 0.02 mm
    // from the corner give 0.4 and 0.8, both unit 0, and so count as the same.
    static bool SamePlotterPoint(const Position3D& a, const Position3D& b) {
        return std::trunc(40.0 * (a.X() + 7500.0f)) == std::trunc(40.0 * (b.X() + 7500.0f)) &&
               std::trunc(40.0 * (a.Y() + 760.0f)) == std::trunc(40.0 * (b.Y() + 760.0f));
    }

    // The cut area in plotter units.
    void ExpectCutArea(const ReadBack& seen, double sx, double sy, const std::string& what) {
        // At scale 1.25 an edge 100 mm from the corner is expected at 40 * 1.25 * 100 = 5000
        // units. The tolerance of one unit, 0.025 mm, leaves room for rounding.
        const BoundBox box = model->GetModelMinBox();
        const double ox = -7500.0, oy = -760.0;
        EXPECT_NEAR(seen.minX, 40.0 * sx * (box.getMinX() - ox), 1.0) << what;
        EXPECT_NEAR(seen.maxX, 40.0 * sx * (box.getMaxX() - ox), 1.0) << what;
        EXPECT_NEAR(seen.minY, 40.0 * sy * (box.getMinY() - oy), 1.0) << what;
        EXPECT_NEAR(seen.maxY, 40.0 * sy * (box.getMaxY() - oy), 1.0) << what;
    }
};

TEST_F(PltTextReadBackTest, Hp2xxReadsEveryHpglDialectAtTrueSize) {
    const int curveCount = static_cast<int>(Curves().size());
    ASSERT_EQ(curveCount, 9);
    const int segmentPaths = SegmentPathCount(500.0, true);
    // Makes sure that 500 mm segments really split some curves; otherwise the segmented texts
    // would test nothing beyond the direct ones.
    ASSERT_GT(SegmentPathCount(500.0), curveCount);
    const std::filesystem::path folder = OutputFolder();
    for (int code : {0, 1, 2, 4, 5, 6, 7}) {
        for (double segment : {0.0, 500.0}) {
            const std::string name = "plt-" + std::to_string(code) + "-" + std::to_string(int(segment));
            const std::string text = Text(code, segment);
            ASSERT_FALSE(text.empty()) << name;
            const ReadBack seen = ReadHpgl(RunHp2xx(folder, name, text, "hpgl", folder / (name + ".hpgl")));
            // A direct text has one path per curve. A segmented one is compared with the joined
            // count, because ReadHpgl also merges paths that continue in place.
            EXPECT_EQ(seen.paths, segment > 0.0 ? segmentPaths : curveCount) << name;
            ExpectCutArea(seen, 1.0, 1.0, name);
        }
    }
}

TEST_F(PltTextReadBackTest, PlateTextReadsBackSegmentBySegment) {
    // Counted without joins, since this reader's list is expected to hold each segment path
    // separately.
    const int segmentPaths = SegmentPathCount(500.0);
    for (double sx : {1.0, 1.25}) {
        const PlateTextReader plate(Text(3, 500.0, sx, 1.0));
        ASSERT_TRUE(plate.ok) << sx;
        EXPECT_EQ(static_cast<int>(plate.paths.size()), segmentPaths) << sx;
        // The drawing spans segments 0 to 2: two full feeds, then the rest of the cut area.
        ASSERT_EQ(plate.feeds.size(), 3u);
        // Segment lengths scale with x: 500 mm is 20000 units at scale 1 and 25000 at 1.25.
        EXPECT_EQ(plate.segmentLengths, (std::vector<long>(3, static_cast<long>(40 * sx * 500))));
        EXPECT_EQ(plate.feeds[0], static_cast<long>(40 * sx * 500));
        EXPECT_FALSE(plate.stopMove);
        ReadBack seen;
        for (const auto& path : plate.paths) {
            ++seen.paths;
            for (const auto& p : path)
                seen.Add(p.x, p.y);
        }
        ExpectCutArea(seen, sx, 1.0, "plate");
    }
}

TEST_F(PltTextReadBackTest, PlateCutsPiecesBeyondAnEmptySegmentWhereSummaDoes) {
    // Two squares 1100 mm apart: segment 1 of 500 mm holds nothing.
    model->ClearModel();
    for (float x0 : {-7490.0f, -6390.0f}) {
        CGLCurveGroup piece;
        piece.AddDomain2Group(DomainOf(Rect(x0, -700, x0 + 100, -600)));
        model->AddCurveGroup(piece, false);
    }
    // The direct text of dialect 2 serves as the reference. The second square starts 1110 mm from
    // the corner and ends at 1210 mm.
    const ReadBack summa = ReadHpgl(Text(2, 0.0));
    ASSERT_EQ(summa.paths, 2);
    EXPECT_NEAR(summa.maxX, 40.0 * 1210.0, 1.0);
    const PlateTextReader plate(Text(3, 500.0));
    ASSERT_TRUE(plate.ok);
    ASSERT_EQ(plate.paths.size(), 2u);
    // Two full segments of 500 mm are fed, the empty one included, and then the 210 mm left up to
    // the end of the second square at 1210 mm. Skipping the empty feed would cut that square 500
    // mm too early.
    EXPECT_EQ(plate.feeds, (std::vector<long>{20000, 20000, 40 * 210}));
    EXPECT_EQ(plate.segmentLengths.size(), 3u);
    ReadBack seen;
    for (const auto& path : plate.paths) {
        for (const auto& p : path)
            seen.Add(p.x, p.y);
    }
    EXPECT_NEAR(seen.minX, summa.minX, 1.0);
    EXPECT_NEAR(seen.maxX, summa.maxX, 1.0);
    EXPECT_NEAR(seen.minY, summa.minY, 1.0);
    EXPECT_NEAR(seen.maxY, summa.maxY, 1.0);
    // The second square starts 1100 mm after the first, as laid out.
    std::vector<long> starts;
    for (const auto& path : plate.paths) {
        long x = LONG_MAX;
        for (const auto& p : path)
            x = std::min(x, p.x);
        starts.push_back(x);
    }
    // Sorted so that the distance does not depend on which square is cut first.
    std::sort(starts.begin(), starts.end());
    EXPECT_NEAR(starts[1] - starts[0], 40.0 * 1100.0, 1.0);
}

// At a scale of 1e6 one millimetre becomes 40 million units, so 54 mm already exceeds a 32-bit
// integer. Each dialect must then give no text at all, tried with x in the direct form and with y
// in the segmented one.
TEST_F(PltTextReadBackTest, ScaleBeyondTheNumberRangeGivesNoText) {
    for (int code = 0; code < 8; ++code) {
        EXPECT_EQ(Text(code, 0.0, 1e6), "") << code;
        EXPECT_EQ(Text(code, 500.0, 1.0, 1e7), "") << code;
    }
}

TEST_F(PltTextReadBackTest, RendersAPictureForAPerson) {
    const char* png = std::getenv("ARDENIX_PLOTTER_PNG");
    const std::filesystem::path target = png ? png : OutputFolder() / "plotter-text.png";
    // A picture left from an earlier run would otherwise satisfy the checks below even if hp2xx
    // produced nothing.
    std::filesystem::remove(target);
    RunHp2xx(OutputFolder(), "plotter-text", Text(2, 0.0), "png", target);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_GT(std::filesystem::file_size(target), 0u);
}

}  // namespace
