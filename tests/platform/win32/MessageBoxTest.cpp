#include "platform/win32/MessageBox.h"

#include <gtest/gtest.h>

#include "platform/win32/DialogScript.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ardenix::ResetDialogScript(); }
    void TearDown() override { ardenix::ResetDialogScript(); }
};

HWND FakeOwner(std::uintptr_t value) {
    return reinterpret_cast<HWND>(value);
}

}  // namespace

TEST_F(MessageBoxTest, ScriptedAnswersComeInOrderAndEveryBoxIsRecorded) {
    ardenix::ScriptMessageBoxAnswer(IDNO);
    ardenix::ScriptMessageBoxAnswer(IDYES);
    EXPECT_EQ(MessageBoxW(FakeOwner(0x1234), L"Merge anyway?", L"Warning", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"Again?", L"Warning", MB_YESNO | MB_ICONWARNING), IDYES);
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
    ardenix::SetMessageBoxDefaultAnswer(IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, L"text", L"title", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MessageBoxTest, UnscriptedBoxPrintsTitleAndTextToStandardError) {
    testing::internal::CaptureStderr();
    MessageBoxW(nullptr, L"Disk full", L"Error", MB_OK);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: Disk full"), std::string::npos);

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
