/*
 * Checks the Base64 encoder and decoder against known pairs, line breaking and incomplete input.
 * The two helpers pass a string's own length, so bytes of value zero take part like others. The
 * decoder adds the number of bytes it produced to a counter owned by the caller, which is why the
 * tests reset it when they want the count of one call.
 */
#include "foundation/cipher/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Encode(const std::string& bytes) {
    return Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
}

std::string Decode(const std::string& text, int& counter) {
    return Base64Decode(text, static_cast<int>(text.size()), counter);
}

}  // namespace

TEST(Base64, StandardVectorsBothWays) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"abc", "YWJj"},
        {std::string(2, '\0'), "AAA="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode(c.bytes), c.text);
        int counter = 0;
        EXPECT_EQ(Decode(c.text, counter), c.bytes) << c.text;
        EXPECT_EQ(counter, static_cast<int>(c.bytes.size()));
    }
}

TEST(Base64, LinesBreakAfterNineteenWholeGroups) {
    // 57 bytes are 19 groups of three and give 76 characters. The break follows at once, even when
    // no more data comes.
    const std::string line57(57, '\0');
    EXPECT_EQ(Encode(line57), std::string(76, 'A') + "\r\n");
    EXPECT_EQ(Encode(line57 + '\0'), std::string(76, 'A') + "\r\nAA==");
    const std::string long_(200, 'x');
    int counter = 0;
    EXPECT_EQ(Decode(Encode(long_), counter), long_);
    EXPECT_EQ(counter, 200);
}

TEST(Base64, DecodeSkipsLineBreaksAndAddsToTheCounter) {
    int counter = 5;
    // The line break splits a group of four, and the counter goes from 5 to 5 + 3 = 8.
    EXPECT_EQ(Decode("YW\r\nJj", counter), "abc");
    EXPECT_EQ(counter, 8);
    counter = 0;
    EXPECT_EQ(Decode("YQ==", counter), "a");
    EXPECT_EQ(counter, 1);
    counter = 0;
    EXPECT_EQ(Base64Decode("YWJjYWJj", 4, counter), "abc");  // only the given length
    counter = 0;
    // Three characters carry 18 bits, enough for two bytes; a single one carries 6 bits and gives
    // none.
    EXPECT_EQ(Decode("YWJ", counter), "ab");  // a short last group gives what it holds
    EXPECT_EQ(Decode("Y", counter), "");
}
