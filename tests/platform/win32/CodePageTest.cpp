/*
 * Checks conversion between UTF-16 or UTF-32 wide text and byte code pages, and the choice of the
 * process's ANSI code page. Two helpers run the usual pair of calls, one to measure and one to
 * convert, and the cases compare whole strings. Other tests call the functions directly to pin
 * buffer sizes, terminators and error codes. The ANSI code page is shared by the process, so tests
 * that change it hold a guard.
 */
#include "platform/win32/CodePage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/LastError.h"

namespace {

// Restores the process's ANSI code page after a test that changes it.
class AnsiCodePageGuard {
public:
    // Remembers the page in force at construction; the destructor puts it back even when an
    // assertion leaves the test early.
    AnsiCodePageGuard() : saved_(GetACP()) {}
    ~AnsiCodePageGuard() { ardenix::SetAnsiCodePage(saved_); }

private:
    UINT saved_;
};

std::wstring Decode(UINT codePage, const std::string& bytes) {
    // A null buffer of size 0 asks for the length. The source length is explicit, so no terminator
    // is counted, and a result of 0 skips the second call and gives an empty string.
    const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    if (needed > 0) {
        EXPECT_EQ(MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), needed),
                  needed);
    }
    return wide;
}

// Works like Decode in the other direction. The flag pointer goes into both calls, so UTF-8
// callers must leave it null, since that page refuses it.
std::string Encode(UINT codePage, const std::wstring& wide, BOOL* usedDefault = nullptr) {
    const int needed =
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, usedDefault);
    std::string narrow(static_cast<size_t>(needed), '\0');
    if (needed > 0) {
        EXPECT_EQ(WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), needed,
                                      nullptr, usedDefault),
                  needed);
    }
    return narrow;
}

}  // namespace

TEST(CodePage, Utf8DecodesValidAndReplacesInvalidSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring wide;
    };
    // The number of replacements is part of the contract. E4 B8 is a proper beginning that was cut
    // short and gives one U+FFFD, whereas A0 cannot follow ED, so ED A0 80 gives one for each
    // byte.
    const Case cases[] = {
        {"ascii", "abc", L"abc"},
        {"two, three and four bytes", "\xC3\xA4\xE4\xB8\xAD\xF0\x9F\x98\x80", L"\u00E4\u4E2D\U0001F600"},
        {"lone continuation byte", "a\x80z", L"a\uFFFDz"},
        {"truncated sequence at the end", "a\xE4\xB8", L"a\uFFFD"},
        {"truncated sequence before ascii", "\xE4\xB8z", L"\uFFFDz"},
        {"overlong form", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead bytes", "\xFE\xFF", L"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(CP_UTF8, c.bytes), c.wide) << c.name;
    }
}

TEST(CodePage, Utf8EncodesAndReplacesLoneSurrogates) {
    EXPECT_EQ(Encode(CP_UTF8, L"\u00E4\u4E2D\U0001F600"), "\xC3\xA4\xE4\xB8\xAD\xF0\x9F\x98\x80");
    // The bytes EF BF BD are U+FFFD in UTF-8, so a lone surrogate is replaced and not encoded as
    // it stands.
    EXPECT_EQ(Encode(CP_UTF8, std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
    // UTF-8 takes no default character, as on Windows.
    BOOL used = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", -1, nullptr, 0, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, LengthMinusOneCountsTheTerminatorAndSmallBuffersFail) {
    // A length of -1 includes the terminator in the result: two letters and a NUL make 3, and
    // below, three UTF-8 bytes and a NUL make 4.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, nullptr, 0), 3);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\u4E2D", -1, nullptr, 0, nullptr, nullptr), 4);
    wchar_t small[2];
    // Clears the error so that a value left by an earlier call cannot pass for the one expected
    // next.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, small, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    wchar_t exact[3];
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, exact, 3), 3);
    // Building the string from the bare array relies on the terminator having been written as the
    // third element.
    EXPECT_EQ(std::wstring(exact), L"ab");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", 0, nullptr, 0), 0);  // empty source is an error
}

TEST(CodePage, Cp936ConvertsBothWaysWithDefaultCharacter) {
    // The literal is split because a hexadecimal escape takes in all hex digits that follow, and
    // the letter a is one.
    EXPECT_EQ(Decode(936, "\xD6\xD0\xCE\xC4"
                          "a"),
              L"\u4E2D\u6587a");
    EXPECT_EQ(Encode(936, L"\u4E2D\u6587a"), "\xD6\xD0\xCE\xC4"
                                             "a");
    BOOL used = FALSE;
    EXPECT_EQ(Encode(936, L"x\u00C4y", &used), "x?y");  // A with diaeresis is not in the code page
    EXPECT_TRUE(used);
    // Reset so that the TRUE from the previous conversion cannot carry over into the check below.
    used = FALSE;
    Encode(936, L"\u4E2D", &used);
    EXPECT_FALSE(used);
    // An invalid byte and a lone lead byte at the end.
    EXPECT_EQ(Decode(936, "a\xFF"
                          "b\xD6"),
              L"a\uFFFDb\uFFFD");
}

TEST(CodePage, AnsiCodePageIsUtf8UntilChanged) {
    AnsiCodePageGuard guard;
    ASSERT_TRUE(ardenix::SetAnsiCodePage(CP_UTF8));
    EXPECT_EQ(GetACP(), CP_UTF8);
    // CP_ACP is looked up at the time of the call, so the same argument means UTF-8 here and 936
    // further down.
    EXPECT_EQ(Decode(CP_ACP, "\xE4\xB8\xAD"), L"\u4E2D");
    ASSERT_TRUE(ardenix::SetAnsiCodePage(936));
    EXPECT_EQ(GetACP(), 936u);
    EXPECT_EQ(Decode(CP_ACP, "\xD6\xD0"), L"\u4E2D");
    EXPECT_EQ(Encode(CP_ACP, L"\u4E2D"), "\xD6\xD0");
    EXPECT_FALSE(ardenix::SetAnsiCodePage(4242));
    // CP_ACP stands for the current ANSI page and so cannot itself be chosen as that page; after
    // both refusals 936 stays in force.
    EXPECT_FALSE(ardenix::SetAnsiCodePage(CP_ACP));
    EXPECT_EQ(GetACP(), 936u);
}

TEST(CodePage, ExplicitLengthsConvertTheLastCharacterOfStatefulPages) {
    struct Case {
        UINT codePage;
        std::string bytes;
        std::wstring wide;
    };
    // 1255 and 1258 hold a letter back for a combining mark that may follow.
    const Case cases[] = {
        {1255, "\xE0\xE1", L"\u05D0\u05D1"},
        {1258, "a\xC3", L"a\u0102"},
        {1258, "a\xEC", L"\u00E1"},  // a with a combining acute accent composes
        {1255, "\xE0\xFF\xE1", L"\u05D0\uFFFD\u05D1"},
    };
    for (const Case& c : cases) {
        // With an explicit length nothing follows the last letter to release it, so the converter
        // has to be flushed at the end. Without that, E0 E1 would lose its final U+05D1.
        EXPECT_EQ(Decode(c.codePage, c.bytes), c.wide) << c.codePage << " " << c.bytes.size();
        // Here a NUL belongs to the counted bytes; it must come out as an ordinary character after
        // the released letter.
        EXPECT_EQ(Decode(c.codePage, c.bytes + '\0'), c.wide + L'\0') << c.codePage;
    }
    EXPECT_EQ(Encode(1255, L"\u05D0\u05D1"), "\xE0\xE1");
    // A stateful page shifts back at the end of the text.
    EXPECT_EQ(Encode(930, L"\u3042"), "\x0E\x44\x81\x0F");
}

TEST(CodePage, AStatefulPageMayTakeTheTerminatorIntoAShift) {
    // Filled with x, so a NUL found afterwards could come from nothing but the conversion.
    wchar_t wide[4] = {L'x', L'x', L'x', L'x'};
    // The source is two bytes, the shift and its terminator. After the shift the NUL is read as
    // part of a double-byte character, which leaves a single replacement character.
    const int written = MultiByteToWideChar(930, 0, "\x0E", -1, wide, 4);
    ASSERT_EQ(written, 1);
    EXPECT_EQ(wide[0], L'\uFFFD');  // no NUL written: callers go by the count
}

TEST(CodePage, OnlyWindowsAnsiCodePagesCanBeTheAnsiCodePage) {
    AnsiCodePageGuard guard;
    for (UINT accepted : {1252u, 1255u, 932u, 936u, CP_UTF8}) {
        EXPECT_TRUE(ardenix::SetAnsiCodePage(accepted)) << accepted;
        EXPECT_EQ(GetACP(), accepted);
    }
    // EBCDIC and stateful, OEM, ISO-2022 (stateful), UTF-16, unknown.
    for (UINT refused : {930u, 37u, 437u, 50220u, 1200u, 4242u, CP_ACP, CP_OEMCP}) {
        EXPECT_FALSE(ardenix::SetAnsiCodePage(refused)) << refused;
        // The loop above ends on CP_UTF8, so an unchanged page shows that a refusal leaves the
        // setting alone.
        EXPECT_EQ(GetACP(), CP_UTF8);
    }
}
