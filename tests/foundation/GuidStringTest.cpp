#include "foundation/text/GuidString.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

TEST(GuidString, FormatsMatchTheirPatterns) {
    const std::regex plain("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    const std::regex bracket("\\[[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\]");
    const std::regex tag("#[0-9A-F]{16}#");
    const std::string a = CreateGuidString();
    const std::string b = CreateGuidStringBracket();
    const std::string c = CreateGuidTag();
    EXPECT_EQ(a.size(), 36u);
    EXPECT_EQ(b.size(), 38u);
    EXPECT_EQ(c.size(), 18u);
    EXPECT_TRUE(std::regex_match(a, plain)) << a;
    EXPECT_TRUE(std::regex_match(b, bracket)) << b;
    EXPECT_TRUE(std::regex_match(c, tag)) << c;
}

TEST(GuidString, CallsNeverRepeat) {
    std::set<std::string> seen;
    for (int k = 0; k < 2000; ++k)
        seen.insert(CreateGuidStringBracket());
    EXPECT_EQ(seen.size(), 2000u);
}
