#include "foundation/text/PinyinConverter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

const PinyinConverter& Converter() {
    return PinyinConverter::GetInstance();
}

TEST(PinyinConverterTest, TablesCoverTheRangeWithTheKnownRows) {
    struct Row {
        char32_t code;
        const char* syllable;
        char letter;
    };
    const Row rows[] = {{0x4E00, "yi", 'Y'},  {0x4E2D, "zhong", 'Z'}, {0x56FD, "guo", 'G'},
                        {0x8F66, "che", 'C'}, {0x957F, "chang", 'Z'}, {0x9FA5, "yu", 'Y'}};
    for (const Row& row : rows) {
        EXPECT_EQ(Converter().Syllable(row.code), row.syllable) << std::hex << static_cast<unsigned>(row.code);
        EXPECT_EQ(Converter().Letter(row.code), row.letter) << std::hex << static_cast<unsigned>(row.code);
    }
    // Every entry is a non-empty lower-case syllable with an upper-case letter other than I and V.
    for (char32_t code = PinyinConverter::kFirstCode; code <= PinyinConverter::kLastCode; ++code) {
        const std::string& syllable = Converter().Syllable(code);
        ASSERT_FALSE(syllable.empty()) << std::hex << static_cast<unsigned>(code);
        for (char c : syllable) {
            ASSERT_TRUE(c >= 'a' && c <= 'z') << std::hex << static_cast<unsigned>(code);
        }
        const char letter = Converter().Letter(code);
        ASSERT_TRUE(letter >= 'A' && letter <= 'Z' && letter != 'I' && letter != 'V')
            << std::hex << static_cast<unsigned>(code);
    }
}

TEST(PinyinConverterTest, Conversions) {
    struct Case {
        std::string text, pinyin, initials;
    };
    const std::vector<Case> cases = {
        {"中国", "zhongguo", "ZG"},
        {"BMW 宝马", "BMW baoma", "BMWBM"},
        {"宝马X5", "baomaX5", "BMX5"},
        {"a-b c", "a-b c", "abc"},
        {"长城", "changcheng", "ZC"},
        {"", "", ""},
        // U+9FA6 and U+3400 lie outside the table; U+1F600 is above U+FFFF.
        {"\xE9\xBE\xA6", "\xE9\xBE\xA6", ""},
        {"\xE3\x90\x80", "\xE3\x90\x80", ""},
        {"\xF0\x9F\x98\x80x", "\xF0\x9F\x98\x80x", "x"},
        // A cut sequence at the end, and single bytes that are no lead.
        {"车\xE4", "che\xE4", "C"},
        {"\xE4\xB8", "\xE4\xB8", ""},
        {"\x80\xFF"
         "A",
         "\x80\xFF"
         "A",
         "A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Converter().ToPinyin(c.text), c.pinyin) << c.text;
        EXPECT_EQ(Converter().GetInitials(c.text), c.initials) << c.text;
    }
}

TEST(PinyinConverterTest, FirstLetter) {
    EXPECT_EQ(Converter().GetFirstLetter("长城"), "Z");
    EXPECT_EQ(Converter().GetFirstLetter("Audi"), "A");
    EXPECT_EQ(Converter().GetFirstLetter("  奥迪"), "A");
    EXPECT_EQ(Converter().GetFirstLetter(""), std::string(1, '\0'));
    EXPECT_EQ(Converter().GetFirstLetter("-- !"), std::string(1, '\0'));
}

TEST(PinyinConverterTest, InstanceIsOneAcrossThreads) {
    std::vector<const PinyinConverter*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &PinyinConverter::GetInstance(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::set<const PinyinConverter*>(seen.begin(), seen.end()).size(), 1u);
}

}  // namespace
