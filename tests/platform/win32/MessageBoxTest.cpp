/*
 * Tests message boxes answered by a script, and the language of their button texts. A box takes
 * the next scripted answer if there is one; otherwise it falls back to its default button, or to a
 * default set for all boxes, and prints its text to standard error. Each box is recorded with its
 * owner, texts, type and answer. The button text test works on process-wide state, the locale
 * variables and the preferred language, so a guard object restores it at the end.
 */
#include "platform/win32/MessageBox.h"

#include <gtest/gtest.h>

#include "platform/win32/DialogScript.h"
#include "platform/win32/LastError.h"
#include "platform/win32/UILanguage.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Scripted answers and records outlive a test, so both ends reset them; an answer left unused
// would otherwise be given to a box in the next test.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ardenix::ResetDialogScript(); }
    void TearDown() override { ardenix::ResetDialogScript(); }
};

// Makes a handle that stands for no window; the tests merely check that the value reaches the
// record unchanged.
HWND FakeOwner(std::uintptr_t value) {
    return reinterpret_cast<HWND>(value);
}

}  // namespace

TEST_F(MessageBoxTest, ScriptedAnswersComeInOrderAndEveryBoxIsRecorded) {
    ardenix::ScriptMessageBoxAnswer(IDNO);
    ardenix::ScriptMessageBoxAnswer(IDYES);
    EXPECT_EQ(MessageBoxW(FakeOwner(0x1234), L"Merge anyway?", L"Warning", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"Again?", L"Warning", MB_YESNO | MB_ICONWARNING), IDYES);
    // The two scripted answers are used up by now, so this box falls back to its sole button and
    // is recorded as not scripted.
    EXPECT_EQ(MessageBoxW(nullptr, L"Failed to set up the language pack!", L"Error", MB_OK), IDOK);

    const auto shown = ardenix::MessageBoxRecords();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].owner, FakeOwner(0x1234));
    EXPECT_EQ(shown[0].caption, L"Warning");
    EXPECT_EQ(shown[0].text, L"Merge anyway?");
    EXPECT_EQ(shown[0].type, MB_YESNO);
    EXPECT_TRUE(shown[0].scripted);
    EXPECT_EQ(shown[1].type, MB_YESNO | MB_ICONWARNING);
    EXPECT_EQ(shown[2].caption, L"Error");
    EXPECT_FALSE(shown[2].scripted);
    EXPECT_EQ(shown[2].answer, IDOK);
}

TEST_F(MessageBoxTest, UnscriptedBoxesTakeTheirDefaultButtonOrTheSetDefault) {
    struct Case {
        UINT type;
        int answer;
    };
    // The type's default button flag picks by position. Yes and No with the second button as
    // default gives IDNO; with no flag the first button answers.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},  // no third button: the first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxW(nullptr, L"text", L"title", c.type), c.answer) << c.type;
    }
    // A set default outranks the box's own: this type would otherwise answer IDOK, its first
    // button.
    ardenix::SetMessageBoxDefaultAnswer(IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, L"text", L"title", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MessageBoxTest, UnscriptedBoxPrintsTitleAndTextToStandardError) {
    testing::internal::CaptureStderr();
    MessageBoxW(nullptr, L"Disk full", L"Error", MB_OK);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: Disk full"), std::string::npos);

    // A scripted box must stay silent, so the same capture now has to come back empty.
    ardenix::ScriptMessageBoxAnswer(IDOK);
    testing::internal::CaptureStderr();
    MessageBoxW(nullptr, L"Quiet", L"Prompt", MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(MessageBoxTest, NarrowTextsComeFromTheAnsiCodePage) {
    ardenix::ScriptMessageBoxAnswer(IDOK);
    MessageBoxA(nullptr, "\xE8\xBD\xAF\xE4\xBB\xB6", "\xE9\x94\x99\xE8\xAF\xAF", MB_OK);  // UTF-8 ANSI code page
    const auto shown = ardenix::MessageBoxRecords();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, L"\u8F6F\u4EF6");
    EXPECT_EQ(shown[0].caption, L"\u9519\u8BEF");
}

namespace {

// Sets the locale variables for a test and puts the earlier values back.
class LocaleVariables {
public:
    // Saves just the variables that are set, copying each value into a string before unsetenv can
    // invalidate the pointer from getenv.
    LocaleVariables() {
        for (const char* name : kNames)
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
        for (const char* name : kNames)
            unsetenv(name);
    }
    // Clears all four names first, so a variable that was unset before the test ends up unset
    // again and not left with a test value.
    ~LocaleVariables() {
        for (const char* name : kNames)
            unsetenv(name);
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
        // A null list drops the preferred language, so later code follows the locale again.
        SetProcessPreferredUILanguages(MUI_LANGUAGE_NAME, nullptr, nullptr);
    }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace

TEST(MessageBoxButtonTexts, FollowTheProgramsPreferredLanguageElseTheUsersLocale) {
    LocaleVariables restore;
    struct Case {
        const char* variable;
        const char* locale;
        const wchar_t* preferred;         // what the program set, null for nothing
        std::vector<std::wstring> texts;  // OK, Cancel, Yes, No
    } cases[] = {
        {"LANG", "zh_CN.UTF-8", nullptr, {L"确定", L"取消", L"是", L"否"}},
        {"LC_ALL", "zh_TW.UTF-8", nullptr, {L"確定", L"取消", L"是", L"否"}},
        {"LANGUAGE", "zh_CN:en_US", nullptr, {L"确定", L"取消", L"是", L"否"}},
        {"LANG", "C.UTF-8", nullptr, {L"OK", L"Cancel", L"Yes", L"No"}},
        {"LANG", "de_DE.UTF-8", nullptr, {L"OK", L"Cancel", L"Yes", L"No"}},
        // A Chinese program on an English desktop, as on a Windows whose program asked for it.
        {"LANG", "C.UTF-8", L"zh-CN\0", {L"确定", L"取消", L"是", L"否"}},
        {"LANG", "zh_CN.UTF-8", L"en-US\0zh-CN\0", {L"OK", L"Cancel", L"Yes", L"No"}},
    };
    for (const Case& c : cases) {
        // All four are cleared so that neither the machine's own settings nor the previous case
        // can outrank the one variable under test.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv(name);
        setenv(c.variable, c.locale, 1);
        // Set in every case, null included, so no preference carries over from the case before. A
        // list holds names each ended by a null, with one more null at the end, and the first name
        // decides: en-US before zh-CN gives English texts.
        ASSERT_TRUE(SetProcessPreferredUILanguages(MUI_LANGUAGE_NAME, c.preferred, nullptr));
        std::vector<std::wstring> texts;
        for (int answer : {IDOK, IDCANCEL, IDYES, IDNO})
            texts.push_back(ardenix::MessageBoxButtonText(answer));
        EXPECT_EQ(texts, c.texts) << c.variable << "=" << c.locale;
    }
    // A language the system has no texts in, or another kind of list, is refused and changes nothing.
    ULONG taken = 7;
    // The count starts at 7, so reading 1 afterwards shows that the call wrote it.
    EXPECT_TRUE(SetProcessPreferredUILanguages(MUI_LANGUAGE_NAME, L"zh-CN\0", &taken));
    EXPECT_EQ(taken, 1u);
    EXPECT_FALSE(SetProcessPreferredUILanguages(MUI_LANGUAGE_NAME, L"xx-YY\0", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SetProcessPreferredUILanguages(0x4, L"0804\0", nullptr));
    EXPECT_EQ(ardenix::MessageBoxButtonText(IDOK), L"确定");
}
