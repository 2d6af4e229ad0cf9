/*
 * Checks the exact text that PltCommandWriter builds from moves, chains and headers. After
 * StartPath or SetPenUp(true) the next move is written as PU and those after it as PD; ChainTo
 * joins further points to one PD with commas until its last argument is true. Numbers are cut
 * toward zero, and one that does not fit leaves its place empty and turns InRange false.
 */
#include "cutting/PltCommandWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {

TEST(PltCommandWriter, AppendsEachFragmentExactly) {
    const struct {
        const char* name;
        std::function<void(PltCommandWriter&)> calls;
        std::string text;
    } cases[] = {
        {"truncated to zero, no minus",
         [](PltCommandWriter& w) {
             w.SetPenUp(true);
             w.MoveTo(0.9, -0.9);
         },
         "PU0,0;"},
        {"pen down, truncated toward zero", [](PltCommandWriter& w) { w.MoveTo(2.5, -7.99); }, "PD2,-7;"},
        {"pen-up flag used once",
         [](PltCommandWriter& w) {
             w.StartPath();
             w.MoveTo(1, 2);
             w.MoveTo(3, 4);
         },
         "PU1,2;PD3,4;"},
        {"spaced form",
         [](PltCommandWriter& w) {
             w.SetPenUp(true);
             w.MoveToSpaced(0, 1200);
         },
         "PU0 1200 ;"},
        {"chain of one point",
         [](PltCommandWriter& w) {
             w.StartPath();
             w.ChainTo(5, 6, true);
         },
         "PU5,6 "},
        {"chain of two points",
         [](PltCommandWriter& w) {
             w.StartPath();
             w.ChainTo(5, 6, false);
             w.ChainTo(7, 8, true);
         },
         "PU5,6 PD7,8 "},
        {"chain of four points",
         [](PltCommandWriter& w) {
             w.StartPath();
             w.ChainTo(0, 1, false);
             w.ChainTo(2, 3, false);
             w.ChainTo(4, 5, false);
             w.ChainTo(6, 7, true);
         },
         "PU0,1 PD2,3,4,5,6,7 "},
        {"two positioning moves leave the chain flag set",
         [](PltCommandWriter& w) {
             // Neither move has been followed by a PD, so the third point still opens with PD and
             // not with a comma.
             w.StartPath();
             w.ChainTo(0, 400, false);
             w.StartPath();
             w.ChainTo(0, 0, false);
             w.ChainTo(9, 9, true);
         },
         "PU0,400 PU0,0 PD9,9 "},
        {"move forms ignore the chain flag",
         [](PltCommandWriter& w) {
             // MoveTo uses up the pen-up flag but leaves the one that makes ChainTo open with PD;
             // otherwise the second point would begin with a comma.
             w.StartPath();
             w.MoveTo(1, 1);
             w.ChainTo(2, 2, true);
         },
         "PU1,1;PD2,2 "},
        {"pen written", [](PltCommandWriter& w) { w.WritePen("1", true); }, "SP1;"},
        {"pen not written", [](PltCommandWriter& w) { w.WritePen("whatever", false); }, ""},
        {"TB26 header", [](PltCommandWriter& w) { w.WriteTB26Header(20000); }, "TB26,0,20000,1520;"},
        {"plate header", [](PltCommandWriter& w) { w.WritePlateHeader(20000, 60840); },
         "PU0,0 I20000,60840 PU0,0 PD0,0,0,40 "},
        {"largest and smallest numbers", [](PltCommandWriter& w) { w.MoveTo(2147483647.9, -2147483648.5); },
         "PD2147483647,-2147483648;"},
    };
    for (const auto& c : cases) {
        PltCommandWriter writer;
        c.calls(writer);
        EXPECT_EQ(writer.GetText(), c.text) << c.name;
        // Holds for 2147483647.9 and -2147483648.5 too, which fit once the fraction is cut off.
        EXPECT_TRUE(writer.InRange()) << c.name;
    }
}

TEST(PltCommandWriter, NewWriterIsEmptyAndTextIsACopy) {
    PltCommandWriter writer;
    EXPECT_EQ(writer.GetText(), "");
    writer.WriteText("IN;");
    EXPECT_EQ(writer.GetText(), "IN;");
    // The second read gives the same text, since reading does not clear it.
    EXPECT_EQ(writer.GetText(), "IN;");
}

TEST(PltCommandWriter, ValuesOutsideTheNumberRangeAreNeverWrittenWrapped) {
    // The first two are the nearest whole numbers that do not fit. Converting any of these to a
    // 32-bit integer is undefined in C++, so the range has to be checked before the cast.
    const double outside[] = {2147483648.0,
                              -2147483649.0,
                              1e300,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (double v : outside) {
        PltCommandWriter writer;
        writer.StartPath();
        writer.MoveTo(v, 1);
        EXPECT_FALSE(writer.InRange()) << v;
        // -21474 begins -2147483648, which such a conversion often yields.
        EXPECT_EQ(writer.GetText().find("-21474"), std::string::npos) << v;
        EXPECT_EQ(writer.GetText(), "PU,1;") << v;

        // A second writer, because the first is already out of range and could not show that
        // Checked alone marks it.
        PltCommandWriter header;
        EXPECT_EQ(header.Checked(v), 0) << v;
        EXPECT_FALSE(header.InRange()) << v;
    }
}

}  // namespace
