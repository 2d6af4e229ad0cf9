#include "foundation/text/FormatDouble.h"

#include <gtest/gtest.h>

TEST(FormatDouble, PrintsExactlyThePatternsCharacters) {
    struct Case {
        const char* pattern;
        double value;
        std::string text;
    };
    const Case cases[] = {
        {"%f", 1.5, "1.500000"},
        {"%f", -0.25, "-0.250000"},
        {"%.2f", 1234.5678, "1234.57"},
        {"%g", 1e300, "1e+300"},
        {"%f", 1e20, "100000000000000000000.000000"},
    };
    for (const Case& c : cases) {
        const std::string text = FormatDouble(c.pattern, c.value);
        EXPECT_EQ(text, c.text) << c.pattern;
        EXPECT_EQ(text.size(), c.text.size()) << "no terminating character inside";
    }
    EXPECT_EQ(DoubleToString(1.5), "1.500000");
    EXPECT_EQ(DoubleToString(1.5).size(), 8u);
}
