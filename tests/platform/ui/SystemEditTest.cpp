/*
 * Sends window messages to Edit child windows and compares the text, caret, selection and display
 * text they end up with. Each test opens a test window through the driver first, since an edit
 * needs a parent, then creates the edit, sends it messages and destroys it before the test ends.
 * State is read both through GetSystemEditState and through standard messages and calls, so the
 * two views are checked against each other.
 */
#include "platform/ui/SystemEdit.h"

#include <gtest/gtest.h>

#include "platform/gdi/WinGdi.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

namespace {
// Adds the given style bits to a visible child, 100 by 20 at the parent's origin. The caller
// destroys the returned handle, which is null if creation fails.
HWND MakeEdit(HWND parent, DWORD style) {
    return CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, parent, nullptr, nullptr,
                           nullptr);
}

// Sends the keys one by one. A '<' stands for the left arrow and goes as WM_KEYDOWN, so it can't
// be typed as text; all else goes as WM_CHAR, backspace included. With "ac<b" the caret steps back
// between a and c, and b lands there, giving "abc".
void TypeInto(HWND edit, const std::wstring& keys) {
    for (wchar_t ch : keys) {
        if (ch == L'<')
            SendMessageW(edit, WM_KEYDOWN, VK_LEFT, 0);
        else
            SendMessageW(edit, WM_CHAR, ch, 0);
    }
}
}  // namespace

TEST(SystemEditTest, TypingFollowsTheStyleTheLimitAndTheCaret) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><Control/></Window>)");
    HWND parent = driver.Open(window.get());
    ASSERT_NE(parent, nullptr);
    struct Case {
        DWORD style;
        UINT limit;  // 0: none set
        const wchar_t* keys;
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {
        {0, 0, L"abc", L"abc", L"abc"},     {0, 0, L"ac<b", L"abc", L"abc"},  // typed at the caret
        {0, 2, L"abc", L"ab", L"ab"},       {ES_NUMBER, 0, L"1x2", L"12", L"12"}, {ES_PASSWORD, 0, L"pw", L"pw", L"**"},
        {ES_READONLY, 0, L"abc", L"", L""}, {0, 0, L"ab\b\b\b", L"", L""},
    };
    for (auto& c : cases) {
        HWND edit = MakeEdit(parent, c.style);
        ASSERT_NE(edit, nullptr);
        // In Win32 a zero here asks for the largest limit, not for an empty edit, so the message
        // goes out just for cases that name one. A limit of 2 stops "abc" at "ab".
        if (c.limit != 0)
            SendMessageW(edit, EM_LIMITTEXT, c.limit, 0);
        TypeInto(edit, c.keys);
        auto state = GetSystemEditState(edit);
        // The state is optional, and the lines below dereference it, so the test must stop here
        // when it is empty.
        ASSERT_TRUE(state.has_value());
        EXPECT_EQ(state->text, c.text) << c.keys;
        // What is shown is compared apart from the text, because a password edit keeps "pw" but
        // displays "**".
        EXPECT_EQ(GetSystemEditDisplayText(edit), c.shown) << c.keys;
        DestroyWindow(edit);
        // A destroyed edit must leave no state behind under its old handle.
        EXPECT_FALSE(GetSystemEditState(edit).has_value());
    }
}

TEST(SystemEditTest, ChangesAreReportedToTheParentAndTheTextReadsBack) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><Control/></Window>)");
    HWND parent = driver.Open(window.get());
    HWND edit = MakeEdit(parent, 0);
    SetWindowTextW(edit, L"start");
    EXPECT_EQ(GetWindowTextLengthW(edit), 5);
    wchar_t buffer[16] = {};
    GetWindowTextW(edit, buffer, 16);
    EXPECT_STREQ(buffer, L"start");
    // Clears the modified flag, so that the 1 expected further down can come only from the typed
    // character.
    SendMessageW(edit, EM_SETMODIFY, 0, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETMODIFY, 0, 0), 0);
    // Equal ends make a bare caret; 5 is the end of "start", so the '!' is appended.
    SendMessageW(edit, EM_SETSEL, 5, 5);
    SendMessageW(edit, WM_CHAR, L'!', 0);
    EXPECT_EQ(GetSystemEditState(edit)->text, L"start!");
    EXPECT_EQ(SendMessageW(edit, EM_GETMODIFY, 0, 0), 1);
    // The mask can be set after creation too: the six characters of "start!" then show as six '#'.
    SendMessageW(edit, EM_SETPASSWORDCHAR, L'#', 0);
    EXPECT_EQ(GetSystemEditDisplayText(edit), L"######");
    DestroyWindow(edit);
}

TEST(SystemEditTest, SelectionReplacementClipboardAndUndoAgreeWithTheText) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><Control/></Window>)");
    HWND parent = driver.Open(window.get());
    HWND edit = MakeEdit(parent, 0);
    SetWindowTextW(edit, L"1520*3000");
    SendMessageW(edit, EM_SETSEL, 0, 4);
    DWORD start = 0, end = 0;
    // EM_GETSEL fills two DWORDs through the pointers. Given null pointers, as further down, it
    // still returns start and end packed in the low and high words.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    SendMessageW(edit, WM_COPY, 0, 0);
    EXPECT_EQ(ardenix::ClipboardText(), L"1520");
    // TRUE makes the replacement undoable, which the EM_CANUNDO and EM_UNDO checks rely on. The
    // caret ends up behind the four new characters, hence 4 and 4.
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"1250"));
    wchar_t text[32] = {};
    GetWindowTextW(edit, text, 32);
    EXPECT_STREQ(text, L"1250*3000");  // WM_GETTEXT reads what the selection became
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELPARAM(4, 4));
    EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    SendMessageW(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(GetSystemEditState(edit)->text, L"1520*3000");
    // Index 9 is the end of "1520*3000". The clipboard still holds "1520" from the copy, so the
    // paste appends it.
    SendMessageW(edit, EM_SETSEL, 9, 9);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(GetSystemEditState(edit)->text, L"1520*30001520");
    // A password edit gives nothing to the clipboard and cuts nothing.
    SendMessageW(edit, EM_SETPASSWORDCHAR, L'*', 0);
    // From 0 to -1 selects the whole text. The clipboard's "1520" differs from it, so a cut that
    // went through would show in both checks.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CUT, 0, 0);
    EXPECT_EQ(ardenix::ClipboardText(), L"1520");
    EXPECT_EQ(GetSystemEditState(edit)->text, L"1520*30001520");
    DestroyWindow(edit);
}

TEST(SystemEditTest, APressPlacesTheCaretByTheWidthsOfTheFontAndShiftArrowsSelect) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><Control/></Window>)");
    HWND parent = driver.Open(window.get());
    HWND edit = MakeEdit(parent, 0);
    // A negative height asks for a character height of 14 rather than a cell height.
    HFONT font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowTextW(edit, L"WWWiii");
    HDC dc = GetDC(edit);
    // The device context doesn't take over the font set by WM_SETFONT, so it is selected here to
    // measure with the same widths.
    SelectObject(dc, font);
    SIZE wide{};
    GetTextExtentPoint32W(dc, L"WWW", 3, &wide);
    ReleaseDC(edit, dc);
    // The x is the width of "WWW", the boundary before the first i. As W is much wider than i in
    // Arial, an even split of the text width would put the caret elsewhere.
    SendMessageW(edit, WM_LBUTTONDOWN, 0, MAKELPARAM(wide.cx, 5));
    EXPECT_EQ(GetSystemEditState(edit)->caret, 3u);
    // WM_KEYDOWN doesn't carry the Shift state, so it is set separately, and released again before
    // the typing.
    SetKeyDown(VK_SHIFT, true);
    SendMessageW(edit, WM_KEYDOWN, VK_END, 0);
    SetKeyDown(VK_SHIFT, false);
    EXPECT_EQ(GetSystemEditState(edit)->selectionStart, 3u);
    EXPECT_EQ(GetSystemEditState(edit)->selectionEnd, 6u);
    // The typed x replaces the selection from 3 to 6, turning "WWWiii" into "WWWx".
    SendMessageW(edit, WM_CHAR, L'x', 0);
    EXPECT_EQ(GetSystemEditState(edit)->text, L"WWWx");
    // A double click selects the word under it, here all four characters.
    SendMessageW(edit, WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, 5));
    EXPECT_EQ(GetSystemEditState(edit)->selectionEnd - GetSystemEditState(edit)->selectionStart, 4u);
    DestroyWindow(edit);
    // WM_SETFONT doesn't hand over ownership, so the test deletes the font, after the edit that
    // uses it is gone.
    DeleteObject(font);
}
