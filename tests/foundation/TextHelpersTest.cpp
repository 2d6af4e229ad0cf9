#include "foundation/text/TextHelpers.h"

#include <gtest/gtest.h>

TEST(TextHelpers, CaseMappingTouchesOnlyAsciiLetters) {
    EXPECT_EQ(ToLowerA("ABC xyz 09"), "abc xyz 09");
    EXPECT_EQ(ToLowerA("\xD6\xD0\xC4Z"), "\xD6\xD0\xC4z");  // double-byte ANSI bytes stay
    EXPECT_EQ(ToLowerW(L"ABC\u00C4\u4E2D"), L"abc\u00C4\u4E2D");
    EXPECT_EQ(ToUpperW(L"abc\u00E4\u4E2D"), L"ABC\u00E4\u4E2D");
}

TEST(TextHelpers, EraseAllSearchesAgainWhereItRemoved) {
    struct Case {
        std::wstring text, pattern, result;
    };
    const Case cases[] = {
        {L"a/b/c/", L"/", L"abc"}, {L"aab", L"ab", L"a"}, {L"abc", L"", L"abc"},
        {L"aaaa", L"aa", L""},     {L"", L"x", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EraseAllW(c.text, c.pattern), c.result) << c.text.size();
    }
}

TEST(TextHelpers, IsUtf8FollowsTheLeadByteRule) {
    struct Case {
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xE4\xB8\xAD", true},
        {"ab\xC3", false},  // lone lead byte at the end
        {"\x80"
         "a",
         false},  // continuation byte first
        {"\xC3"
         "a",
         false},                         // lead byte without its continuation
        {"\xFE\x80\x80\x80\x80", true},  // 0xFE counts as a five-byte lead
        {"\xFC\x80\x80\x80\x80\x80", true},
        {"\xC0\x80", true},                     // overlong forms pass
        {std::string("\xC3\0\xA4", 3), false},  // the NUL ends the text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << testing::PrintToString(c.bytes);
    }
}
