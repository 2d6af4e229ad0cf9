/*
 * Pins down which texts count as numbers or integers, at the edges of range, sign and spacing, and
 * the range of the random numbers.
 */
#include "foundation/text/NumberChecks.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(NumberChecks, IsNumberFollowsTheWholeTextConversion) {
    struct Case {
        std::string text;
        bool number;
    };
    // Leading space and empty text pass, but trailing characters, even a space, do not.
    const Case cases[] = {
        {"12", true},    {"-3.5", true},   {" 7", true},     {"", true},     {"0x1A", true},
        {"2.5e3", true}, {"-1e999", true},  // minus infinity is not refused
        {"12a", false},  {"7 ", false},    {"1e999", false}, {"inf", false}, {"abc", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumber(c.text), c.number) << '"' << c.text << '"';
    }
}

TEST(NumberChecks, IsNumberIgnoresTheProcessLocale) {
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string restore = saved ? saved : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    // German writes the decimal separator as a comma, so a conversion following the process locale
    // would swap these two results.
    EXPECT_TRUE(IsNumber("2.5"));
    EXPECT_FALSE(IsNumber("2,5"));
    std::setlocale(LC_NUMERIC, restore.c_str());
}

TEST(NumberChecks, IsIntNumberIsARealIntegerTest) {
    struct Case {
        std::string text;
        bool integer;
    };
    // 2147483647 is the largest 32-bit int; one more must be refused rather than wrapped.
    const Case cases[] = {
        {"2019", true}, {"-7", true},  {"+7", true},   {"0", true},           {"2147483647", true},
        {"", false},    {"+", false},  {"-", false},   {"12a", false},        {"1.5", false},
        {" 7", false},  {"7 ", false}, {"+-7", false}, {"2147483648", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsIntNumber(c.text), c.integer) << '"' << c.text << '"';
    }
}

TEST(NumberChecks, RandomNumbersHaveSevenDigits) {
    // The values are random, so many draws are checked against both bounds.
    for (int k = 0; k < 2000; ++k) {
        const int value = GenerateRandomNumber();
        ASSERT_GE(value, 1000000);
        ASSERT_LE(value, 9999999);
    }
}
