#include "cutting/PltDialectGenerators.h"

#include "../model/ModelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PltDialectGeneratorsTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        RegisterPltGenerators();
    }

    // Text of the dialect for the curves; "untouched" when the generator left out alone.
    std::string Text(int code, const std::vector<CGLCurve*>& curves, double segment, double endOffset, int stop,
                     double startOffset = 0.0, double sx = 1.0, double sy = 1.0) {
        std::string out = "untouched";
        model->Curve2PLTString(stop, curves, out, code, segment, endOffset, startOffset, sx, sy);
        return out;
    }

    // The 100 mm square 100 mm in from the film's lower-left corner (-7500, -760).
    CGLCurve square = Rect(-7400, -660, -7300, -560);
};

const std::string kSummaBody = "PU0,8040;PU0,0;PU4000,4000;PD8000,4000;PD8000,8000;PD4000,8000;PD4000,3960;PU8400,0;";

TEST_F(PltDialectGeneratorsTest, WorkedExampleInEveryDialect) {
    const struct {
        int code;
        double segment;
        double endOffset;
        int stop;
        std::string text;
    } cases[] = {
        {2, -1.0, 0.0, 1, "IN;PU4000,4000;PD8000,4000;PD8000,8000;PD4000,8000;PD4000,4000;!PG;"},
        {2, -1.0, 1.0, 2, "IN;" + kSummaBody + "!PG;"},
        {1, -1.0, 1.0, 2, "IN;PU0,8040 PU0,0 PU4000,4000 PD8000,4000,8000,8000,4000,8000,4000,3960 PU8400,0 !PG;"},
        {0, -1.0, 1.0, 2,
         "IN;PU0 8040 ;PU0 0 ;PU4000 4000 ;PD8000 4000 ;PD8000 8000 ;PD4000 8000 ;PD4000 3960 ;PU8400 0 ;!PG;"},
        {4, -1.0, 1.0, 2,
         "IN;PU0 8040 ;PU0 0 ;PU4000 4000 ;PD8000 4000 ;PD8000 8000 ;PD4000 8000 ;PD4000 3960 ;PU8400 0 ;!PG;"},
        {9, -1.0, 1.0, 2,
         "IN;PU0 8040 ;PU0 0 ;PU4000 4000 ;PD8000 4000 ;PD8000 8000 ;PD4000 8000 ;PD4000 3960 ;PU8400 0 ;!PG;"},
        {7, -1.0, 1.0, 2, kSummaBody},
        {5, -1.0, 1.0, 2, "STRIP:20000; IN;" + kSummaBody + "!PG;"},
        {5, 0.0, 1.0, 2, "STRIP:20000; IN;" + kSummaBody + "!PG;"},
        {6, -1.0, 1.0, 2, "TB26,0,20000,1520;IN;" + kSummaBody + "SP0;!PG;"},
        {3, 500.0, 1.0, 2,
         "VM1;PU0,0 I20000,8000 PU0,0 PD0,0,0,40 PU4000,4000 PD8000,4000,8000,8000,4000,8000,4000,4000 "
         "PU8000,0 @ GR8000;PU400,0 @ VM0;"},
        // The plate dialect ignores the offsets, takes 500 mm without a segment length and
        // writes no stop move for 0.
        {3, -1.0, 0.0, 0,
         "VM1;PU0,0 I20000,8000 PU0,0 PD0,0,0,40 PU4000,4000 PD8000,4000,8000,8000,4000,8000,4000,4000 "
         "PU8000,0 @ GR8000;VM0;"},
        {3, 500.0, 1.0, 3,
         "VM1;PU0,0 I20000,8000 PU0,0 PD0,0,0,40 PU4000,4000 PD8000,4000,8000,8000,4000,8000,4000,4000 "
         "PU8000,0 @ GR8000;PU5200,0 @ VM0;"},
        // Stop positions: 0 back to the origin, 3 130 mm on, others nothing.
        {2, -1.0, 0.0, 0, "IN;PU4000,4000;PD8000,4000;PD8000,8000;PD4000,8000;PD4000,4000;PU0,0;!PG;"},
        {2, -1.0, 0.0, 3, "IN;PU4000,4000;PD8000,4000;PD8000,8000;PD4000,8000;PD4000,4000;PU13200,0;!PG;"},
        {2, -1.0, 0.0, 7, "IN;PU4000,4000;PD8000,4000;PD8000,8000;PD4000,8000;PD4000,4000;!PG;"},
        {1, -1.0, 0.0, 0, "IN;PU4000,4000 PD8000,4000,8000,8000,4000,8000,4000,4000 PU0,0 !PG;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.code, {&square}, c.segment, c.endOffset, c.stop), c.text) << "code " << c.code;
}

TEST_F(PltDialectGeneratorsTest, StartOffsetActsOnlyWithAnEndOffset) {
    EXPECT_EQ(Text(2, {&square}, -1.0, 0.0, 1, 2.0),
              "IN;PU4000,4000;PD8000,4000;PD8000,8000;PD4000,8000;PD4000,4000;!PG;");
    // A single point 10 mm from the origin moves 1 mm further out: prev starts at (0, 0).
    // Its box is empty, so the lead-in rises from the empty cut area's top at y 0.
    CGLCurve point = Polyline({{-7490, -760}});
    EXPECT_EQ(Text(2, {&point}, -1.0, 1.0, 1), "IN;PU0,30440;PU0,0;PU440,0;!PG;");
}

TEST_F(PltDialectGeneratorsTest, SegmentedPathsGetTheirExtensions) {
    // An open path in segment 0: extended 2 mm before its start and 1 mm past its end; the
    // closed square only gets the overcut.
    CGLCurve open = Polyline({{-7450, -700}, {-7420, -700}});
    EXPECT_EQ(Text(5, {&open}, 500.0, 1.0, 1, 2.0), "STRIP:20000; IN;PU0,2440;PU0,0;SP1;PU1920,2400;PD3240,2400;!PG;");
    EXPECT_EQ(Text(6, {&square}, 500.0, 1.0, 1),
              "TB26,0,20000,1520;IN;PU0,8040;PU0,0;SP1;PU4000,4000;PD8000,4000;PD8000,8000;PD4000,8000;"
              "PD4000,3960;SP0;!PG;");
}

TEST_F(PltDialectGeneratorsTest, SegmentRangeSelectsThePathsWritten) {
    // Squares in segments 0 to 3 of 500 mm.
    std::vector<CGLCurve> squares;
    for (int k = 0; k < 4; ++k)
        squares.push_back(Rect(-7400 + 500 * k, -660, -7300 + 500 * k, -560));
    std::vector<CGLCurve*> curves;
    for (CGLCurve& s : squares)
        curves.push_back(&s);
    // Only segment 0 in a new model editor.
    EXPECT_EQ(Text(2, curves, 500.0, 0.0, 2),
              "IN;PU4000,4000;PD8000,4000;PD8000,8000;PD4000,8000;PD4000,4000;PU68400,0;!PG;");
    model->segmentStart = 2;
    model->segmentEnd = 3;
    EXPECT_EQ(Text(2, curves, 500.0, 0.0, 2),
              "IN;PU44000,4000;PD48000,4000;PD48000,8000;PD44000,8000;PD44000,4000;"
              "PU64000,4000;PD68000,4000;PD68000,8000;PD64000,8000;PD64000,4000;PU68400,0;!PG;");
    // The plate dialect: a header and a feed per written segment, X from the segment start.
    EXPECT_EQ(Text(3, curves, 500.0, 0.0, 1),
              "VM1;PU0,0 I20000,8000 PU0,0 PD0,0,0,40 PU4000,4000 PD8000,4000,8000,8000,4000,8000,4000,4000 "
              "PU20000,0 @ GR20000;"
              "PU0,0 I20000,8000 PU0,0 PD0,0,0,40 PU4000,4000 PD8000,4000,8000,8000,4000,8000,4000,4000 "
              "PU8000,0 @ GR8000;VM0;");
}

TEST_F(PltDialectGeneratorsTest, PlateFeedsFullSegmentsAndTheRest) {
    // Cut area to 1200 mm from the origin, paths in segments 0, 1 and 2.
    CGLCurve a = Rect(-7400, -660, -7300, -560);
    CGLCurve b = Rect(-6900, -660, -6800, -560);
    CGLCurve c = Rect(-6400, -660, -6300, -560);
    model->segmentEnd = 5;
    const std::string text = Text(3, {&a, &b, &c}, 500.0, 0.0, 1);
    EXPECT_EQ(text, "VM1;PU0,0 I20000,8000 PU0,0 PD0,0,0,40 PU4000,4000 PD8000,4000,8000,8000,4000,8000,4000,4000 "
                    "PU20000,0 @ GR20000;"
                    "PU0,0 I20000,8000 PU0,0 PD0,0,0,40 PU4000,4000 PD8000,4000,8000,8000,4000,8000,4000,4000 "
                    "PU20000,0 @ GR20000;"
                    "PU0,0 I20000,8000 PU0,0 PD0,0,0,40 PU4000,4000 PD8000,4000,8000,8000,4000,8000,4000,4000 "
                    "PU8000,0 @ GR8000;VM0;");
}

TEST_F(PltDialectGeneratorsTest, EmptyCutAreaAndNegativeCoordinates) {
    CGLCurve empty;
    for (int code : {0, 4})
        EXPECT_EQ(Text(code, {&empty, nullptr}, -1.0, 1.0, 2), "untouched") << code;
    EXPECT_EQ(Text(2, {&empty}, -1.0, 0.0, 1), "IN;!PG;");
    EXPECT_EQ(Text(7, {&empty}, -1.0, 0.0, 1), "");
    EXPECT_EQ(Text(3, {&empty}, -1.0, 0.0, 1), "VM1;VM0;");
    // An outline left of the film: negative numbers.
    CGLCurve outside = Polyline({{-7510, -760}, {-7510, -700}});
    EXPECT_EQ(Text(2, {&outside}, -1.0, 0.0, 1), "IN;PU-400,0;PD-400,2400;!PG;");
}

TEST_F(PltDialectGeneratorsTest, ScaleBeyondTheNumberRangeGivesNoText) {
    for (int code = 0; code < 8; ++code) {
        EXPECT_EQ(Text(code, {&square}, -1.0, 0.0, 1, 0.0, 1e6, 1.0), "untouched") << code;
        EXPECT_EQ(Text(code, {&square}, 500.0, 1.0, 2, 0.0, 1.0, 1e6), "untouched") << code;
    }
    // The scales themselves stretch the numbers.
    EXPECT_EQ(Text(2, {&square}, -1.0, 0.0, 1, 0.0, 2.0, 0.5),
              "IN;PU8000,2000;PD16000,2000;PD16000,4000;PD8000,4000;PD8000,2000;!PG;");
}

}  // namespace
