/*
 * Checks the instance reader and its geometry on small JSON texts whose areas can be worked out by
 * hand, and then on the instance files in the repository. The broken texts each pin down one
 * refusal and its message. The scaling tests compare coordinates, areas and density before and
 * after ScaledToHeight, so a ring list left unscaled or a wrong factor shows up as a number.
 */
#include "bench/nesting/BenchInstance.h"

#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nestbench {
namespace {

using ::testing::HasSubstr;

// A 10 by 5 rectangle taken twice and a right triangle with legs 4 and 3. Their ids, 0 and 7,
// differ from their positions in the list, so a mix-up of id and index would be seen.
constexpr const char* kTwoParts = R"({"name": "two", "height": 38.0, "best_known_density": 91.5, "parts": [
{"id": 0, "quantity": 2, "rotation": 1, "outline": [[0, 0], [10, 0], [10, 5], [0, 5]]},
{"id": 7, "quantity": 1, "rotation": 2, "outline": [[0, 0], [4, 0], [0, 3]]}]})";

TEST(BenchInstanceTest, ParsesInstance) {
    std::string error;
    const std::optional<BenchInstance> instance = ParseBenchInstance(kTwoParts, error);
    ASSERT_TRUE(instance) << error;
    EXPECT_EQ(instance->name, "two");
    EXPECT_DOUBLE_EQ(instance->height, 38);
    ASSERT_TRUE(instance->bestKnownDensity);
    EXPECT_DOUBLE_EQ(*instance->bestKnownDensity, 91.5);
    ASSERT_EQ(instance->parts.size(), 2u);
    EXPECT_EQ(instance->parts[1].id, 7);
    EXPECT_EQ(instance->parts[1].quantity, 1);
    EXPECT_EQ(instance->parts[1].rotation, 2);
    ASSERT_EQ(instance->parts[1].outline.size(), 3u);
    EXPECT_DOUBLE_EQ(instance->parts[1].outline[2].y, 3);
    EXPECT_EQ(instance->CopyCount(), 3);
    // Two rectangles of 50 and one triangle of 4 * 3 / 2 = 6 make 106.
    EXPECT_DOUBLE_EQ(instance->ItemArea(), 2 * 50 + 6);
}

// Each text is meant to fail at one particular check, so the order of the checks in the parser
// matters: the instance with height 0 also has no parts, yet must be refused for its height.
TEST(BenchInstanceTest, RejectsBrokenInstances) {
    const std::string part = R"("id": 0, "quantity": 1, "rotation": 0)";
    const std::string square = R"("outline": [[0, 0], [1, 0], [1, 1], [0, 1]])";
    // Wraps the fields of a single part in an otherwise valid instance, so that only the part can
    // be at fault.
    auto withPart = [](const std::string& body) { return R"({"name": "x", "height": 10, "parts": [{)" + body + "}]}"; };
    const std::map<std::string, std::string> cases = {
        {"{\"name\": ", "not JSON"},
        {R"({"name": "x", "parts": []})", "needs name, height and parts"},
        {R"({"name": "x", "height": 0, "parts": []})", "height must be positive"},
        {R"({"name": "x", "height": 10, "parts": []})", "no parts to place"},
        {withPart(R"("id": 0, "quantity": 1, )" + square), "integer id, quantity and rotation"},
        {withPart(R"("id": 0, "quantity": 1, "rotation": 3, )" + square), "rotation is not 0, 1 or 2"},
        {withPart(R"("id": 70000, "quantity": 1, "rotation": 0, )" + square), "id outside"},
        {withPart(R"("id": 0, "quantity": -1, "rotation": 0, )" + square), "negative quantity"},
        {withPart(part + R"(, "outline": [[0, 0], [1, 0]])"), "at least three points"},
        {withPart(part + R"(, "outline": [[0, 0], [1, 0], [1]])"), "not [x, y]"},
        {withPart(part + R"(, "outline": [[0, 0], [1, 0], [2, 0]])"), "no area"},
        {withPart(part + ", " + square + R"(, "holes": [[[0, 0], [1, 0]]])"), "holes: outline needs at least three"},
        {withPart(part + ", " + square + R"(, "holes": [[[0, 0], [1, 0], [1, 1], [0, 1]]])"),
         "holes cover the outline"},
        {R"({"name": "x", "height": 10, "defects": 3, "parts": [{)" + part + ", " + square + "}]}",
         "defects: not a list of rings"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ParseBenchInstance(text, error));
        // Only a piece of the message is compared, since the reader puts the part's id in front
        // and the JSON library adds its own words after "not JSON".
        EXPECT_THAT(error, HasSubstr(message));
    }
}

// Holes belong to their part and move with it; defects stay where the strip has them.
TEST(BenchInstanceTest, ReadsHolesAndDefectsAndScalesThem) {
    // A 6 by 6 frame with a 4 by 4 opening, two copies, and a 2 by 2 defect that starts at x = 20.
    const char* text = R"({"name": "frames", "height": 10, "parts": [
{"id": 1, "quantity": 2, "rotation": 0, "outline": [[0, 0], [6, 0], [6, 6], [0, 6]],
 "holes": [[[1, 1], [5, 1], [5, 5], [1, 5]]]}],
 "defects": [[[20, 2], [22, 2], [22, 4], [20, 4]]]})";
    std::string error;
    const std::optional<BenchInstance> instance = ParseBenchInstance(text, error);
    ASSERT_TRUE(instance) << error;
    ASSERT_EQ(instance->parts[0].holes.size(), 1u);
    ASSERT_EQ(instance->defects.size(), 1u);
    // The opening is left out of each copy: 2 * (36 - 16) = 40. The defect has no part in this
    // sum.
    EXPECT_DOUBLE_EQ(instance->ItemArea(), 2 * (36 - 16));
    // Going from height 10 to 20 doubles every coordinate: the hole corner at 5 moves to 10 and
    // the defect corner at 22 to 44. Areas grow by the square of the factor, so 40 becomes 160.
    const BenchInstance scaled = ScaledToHeight(*instance, 20);
    EXPECT_DOUBLE_EQ(scaled.parts[0].holes[0][2].x, 10);
    EXPECT_DOUBLE_EQ(scaled.defects[0][1].x, 44);
    EXPECT_DOUBLE_EQ(scaled.ItemArea(), 4 * 2 * (36 - 16));
}

TEST(BenchInstanceTest, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(ReadBenchInstance("/nonexistent/instance.json", error));
    EXPECT_THAT(error, HasSubstr("cannot open"));
}

TEST(BenchInstanceTest, ScalingToRollHeightKeepsDensity) {
    std::string error;
    const BenchInstance instance = *ParseBenchInstance(kTwoParts, error);
    const BenchInstance scaled = ScaledToHeight(instance, kRollHeightMm);
    // 1520 / 38 = 40, so the corner (10, 5) lands at (400, 200).
    const double factor = kRollHeightMm / 38.0;
    EXPECT_DOUBLE_EQ(scaled.height, kRollHeightMm);
    EXPECT_DOUBLE_EQ(scaled.parts[0].outline[2].x, 10 * factor);
    EXPECT_DOUBLE_EQ(scaled.parts[0].outline[2].y, 5 * factor);
    // A strip length L at the original height is L * factor after scaling.
    const double length = 20;
    // Area grows by 40 * 40 while height and length grow by 40 each, so the ratio stays: 106 / (38
    // * 20) is about 0.139 on both sides. The tolerance allows for rounding.
    EXPECT_NEAR(scaled.ItemArea() / (scaled.height * length * factor), instance.ItemArea() / (instance.height * length),
                1e-12);
}

TEST(BenchInstanceTest, CheckedInInstancesRead) {
    // The folder comes from a macro that the build has to define.
    const std::string folder = NESTBENCH_INSTANCES;
    const std::map<std::string, int> copies = {
        {"albano", 24},  {"dagli", 30},   {"fu", 12},      {"jakobs1", 25}, {"jakobs2", 25}, {"mao", 20},
        {"marques", 24}, {"shapes0", 43}, {"shapes1", 43}, {"shirts", 99},  {"swim", 48},    {"trousers", 64},
    };
    // The expected numbers are copies, the sum of the quantities, and not the number of different
    // parts. The name inside each file must match its file name.
    for (const auto& [name, count] : copies) {
        SCOPED_TRACE(name);
        std::string error;
        const std::optional<BenchInstance> instance = ReadBenchInstance(folder + "/" + name + ".json", error);
        ASSERT_TRUE(instance) << error;
        EXPECT_EQ(instance->name, name);
        EXPECT_EQ(instance->CopyCount(), count);
        EXPECT_TRUE(instance->bestKnownDensity);
        // No instance can be packed above 100 %: a lower bound on the length is area / height.
        EXPECT_LT(*instance->bestKnownDensity, 100);
    }
}

}  // namespace
}  // namespace nestbench
