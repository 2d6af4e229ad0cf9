#include "foundation/text/TextConvert.h"

#include <gtest/gtest.h>

#include "platform/win32/CodePage.h"

namespace {

class AnsiCodePage : public ::testing::TestWithParam<UINT> {
protected:
    void SetUp() override {
        saved_ = GetACP();
        ASSERT_TRUE(ardenix::SetAnsiCodePage(GetParam()));
    }
    void TearDown() override { ardenix::SetAnsiCodePage(saved_); }

private:
    UINT saved_ = CP_UTF8;
};

}  // namespace

TEST(TextConvert, EmptyInputAndEmbeddedNul) {
    EXPECT_EQ(UnicodeToUtf8(L""), "");
    EXPECT_EQ(Utf8ToUnicode(""), L"");
    EXPECT_EQ(UnicodeToAnsi(L""), "");
    EXPECT_EQ(AnsiToUnicode(""), L"");
    EXPECT_EQ(AnsiToUtf8(""), "");
    EXPECT_EQ(Utf8ToAnsi(""), "");
    const std::string narrowWithNul("A\0B", 3);
    const std::wstring wideWithNul(L"A\0B", 3);
    EXPECT_EQ(Utf8ToUnicode(narrowWithNul), L"A");
    EXPECT_EQ(AnsiToUnicode(narrowWithNul), L"A");
    EXPECT_EQ(UnicodeToUtf8(wideWithNul), "A");
    EXPECT_EQ(UnicodeToAnsi(wideWithNul), "A");
}

TEST(TextConvert, Utf8BothWaysAndInvalidBytes) {
    EXPECT_EQ(Utf8ToUnicode("\xE4\xB8\xAD\xE6\x96\x87"), L"\u4E2D\u6587");
    EXPECT_EQ(UnicodeToUtf8(L"\u4E2D\u6587"), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(Utf8ToUnicode("a\xFF"
                            "b"),
              L"a\uFFFDb");
}

TEST_P(AnsiCodePage, ConversionsFollowTheActiveCodePage) {
    const std::wstring chinese = L"\u4E2D\u6587 film-01";
    const std::string ansi = UnicodeToAnsi(chinese);
    EXPECT_EQ(AnsiToUnicode(ansi), chinese);
    EXPECT_EQ(StringToWString(ansi), AnsiToUnicode(ansi));
    EXPECT_EQ(WStringToString(chinese), ansi);
    EXPECT_EQ(AnsiToUtf8(ansi), "\xE4\xB8\xAD\xE6\x96\x87 film-01");
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(ansi)), ansi);
    if (GetParam() == 936) {
        EXPECT_EQ(ansi, "\xD6\xD0\xCE\xC4 film-01");
        EXPECT_EQ(UnicodeToAnsi(L"\u00C4"), "?");  // missing from the code page: its default character
    } else {
        EXPECT_EQ(ansi, "\xE4\xB8\xAD\xE6\x96\x87 film-01");
    }
}

INSTANTIATE_TEST_SUITE_P(TextConvert, AnsiCodePage, ::testing::Values(CP_UTF8, 936u));

TEST(TextConvert, StatefulCodePagesCannotBeTheAnsiCodePage) {
    const UINT saved = GetACP();
    // Code page 930 shifts on 0x0E and would take the terminating NUL into the shift.
    EXPECT_FALSE(ardenix::SetAnsiCodePage(930));
    EXPECT_EQ(AnsiToUnicode("\x0E"), L"\x0E");
    EXPECT_EQ(AnsiToUnicode("a\x0E"), L"a\x0E");
    ASSERT_TRUE(ardenix::SetAnsiCodePage(1255));  // holds a letter back for a combining mark
    EXPECT_EQ(AnsiToUnicode("\xE0\xE1"), L"\u05D0\u05D1");
    EXPECT_EQ(UnicodeToAnsi(L"\u05D0\u05D1"), "\xE0\xE1");
    ardenix::SetAnsiCodePage(saved);
}
