/*
 * Runs the option parser on argument lists built in memory and compares the resulting settings or
 * the error text. Parse stands between the tests and ParseBenchOptions and builds the argc and
 * argv that a program would receive.
 */
#include "bench/nesting/BenchOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nestbench {
namespace {

using ::testing::HasSubstr;

// The list is taken by value because argv needs writable strings that outlive the call. The
// program name goes in first: the parser skips index 0, and inserting after the pointers were
// collected could leave them dangling.
std::optional<BenchOptions> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "bench");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return ParseBenchOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(BenchOptionsTest, ReadsModesTimeAndThreads) {
    struct Case {
        std::vector<std::string> args;
        double seconds;
        unsigned threads;
    };
    // The third case shows that a later mode replaces an earlier one; the first and last check the
    // defaults and explicit values.
    const std::vector<Case> cases = {
        {{"a.json"}, kFullSeconds, 4},
        {{"--short", "a.json"}, kShortSeconds, 4},
        {{"--short", "--full", "a.json"}, kFullSeconds, 4},
        {{"--time", "7.5", "--threads", "8", "a.json"}, 7.5, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::string error;
        const std::optional<BenchOptions> options = Parse(c.args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_DOUBLE_EQ(options->seconds, c.seconds);
        EXPECT_EQ(options->threads, c.threads);
        EXPECT_EQ(options->files, std::vector<std::string>{"a.json"});
        EXPECT_FALSE(options->minimumRectangle);
    }
    std::string error;
    const std::optional<BenchOptions> turned = Parse({"--mode3", "--short", "a.json"}, error);
    ASSERT_TRUE(turned) << error;
    EXPECT_TRUE(turned->minimumRectangle);
}

TEST(BenchOptionsTest, RejectsBadArguments) {
    // "--time a.json" fails because the file name is taken as the number, while "a.json --time"
    // fails because nothing follows the option.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no instance files"},
        {{"--time", "a.json"}, "--time needs"},
        {{"--time", "-1", "a.json"}, "--time needs"},
        {{"a.json", "--time"}, "--time needs"},
        {{"--threads", "2.5", "a.json"}, "--threads needs"},
        {{"--threads", "0", "a.json"}, "--threads needs"},
        {{"--fast", "a.json"}, "unknown option --fast"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(Parse(args, error));
        EXPECT_THAT(error, HasSubstr(message));
    }
}

TEST(BenchOptionsTest, ResultLineIsTabSeparated) {
    // Each number is rounded to its own precision: 1319.94 to 1319.9, 86.361 to 86.36 and 3.66 to
    // 3.7.
    EXPECT_EQ(ResultLine("fu", 1319.94, 0.86361, 3.66, "ok"), "fu\t1319.9\t86.36\t3.7\tok");
}

}  // namespace
}  // namespace nestbench
