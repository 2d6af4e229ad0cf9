/*
 * Feeds CEditBuffer the keys, characters and mouse positions an edit field would get and compares
 * its text, selection and clipboard with what is expected. In the first test Play turns a short
 * script into Char and Key calls, and a table of cases sets up a new buffer, plays one script and
 * checks the end state. The other tests call the buffer directly: one for selecting with the
 * mouse, one for what the program itself does through SetSelection, ReplaceSelection and SetText.
 * The clipboard is reached through free functions and outlives each buffer, so a case has to set
 * it before its keys run.
 */
#include "platform/ui/EditBuffer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui/Clipboard.h"

namespace {

// Plays keys given as words: "L" "R" "Home" "End" "Del" "BS" "Ins", with "S-" (Shift), "C-"
// (Ctrl) or "CS-" before them; "^a" "^c" "^x" "^v" "^z" are the Ctrl+letter characters; a word
// in quotes types its characters.
void Play(CEditBuffer& edit, const std::string& keys) {
    // Words split at white space, so a quoted run cannot hold a space: 'a b' would come apart, and
    // its second half would fail as an unknown key below.
    std::istringstream words(keys);
    std::string word;
    while (words >> word) {
        if (word.front() == '\'') {
            for (char ch : word.substr(1, word.size() - 2))
                edit.Char(static_cast<wchar_t>(ch));
            continue;
        }
        // Ctrl+letter arrives as a control character, not as a key: ^a gives 1, ^c gives 3 and ^z
        // gives 26.
        if (word.size() == 2 && word[0] == '^') {
            edit.Char(static_cast<wchar_t>(word[1] - 'a' + 1));
            continue;
        }
        bool shift = false, control = false;
        // rfind from position 0 can match only at the start, so this is a prefix test. "CS-L" sets
        // both flags and leaves "L" for the key lookup.
        if (word.rfind("CS-", 0) == 0) {
            shift = control = true;
            word = word.substr(3);
        } else if (word.rfind("S-", 0) == 0) {
            shift = true;
            word = word.substr(2);
        } else if (word.rfind("C-", 0) == 0) {
            control = true;
            word = word.substr(2);
        }
        // Backspace goes in as a character, as WM_CHAR delivers it, while Del goes through Key.
        // Char takes no modifiers, so a prefix before BS has no effect.
        if (word == "BS") {
            edit.Char(VK_BACK);
            continue;
        }
        const UINT vk = word == "L"      ? VK_LEFT
                        : word == "R"    ? VK_RIGHT
                        : word == "Home" ? VK_HOME
                        : word == "End"  ? VK_END
                        : word == "Del"  ? VK_DELETE
                        : word == "Ins"  ? VK_INSERT
                                         : 0;
        // An unknown word ends Play but not the test that called it: the case still checks its
        // expectations, against the keys played so far.
        ASSERT_NE(vk, 0u) << word;
        edit.Key(vk, shift, control);
    }
}

}  // namespace

// Each row is a whole session on its own buffer, so rows do not depend on each other and can be
// added anywhere. SelectionStart and SelectionEnd come in text order, so a row does not show at
// which end the caret is.
TEST(EditBufferTest, KeysEditAtTheCaretAndSelectAsTheWindowsEditDoes) {
    // The first row traced: the caret stands at 2 in 1520, BS removes the 5 (120, caret 1), R
    // moves to 2, and typing 5 gives 1250 with the caret at 3.
    struct Case {
        const char* what;
        const wchar_t* text;
        size_t caret;              // where a click put it
        // One style per row, since it is compared as a whole string; two styles joined together
        // would match none of the checks.
        const char* style;         // "password", "readonly", "number", "limit=N" or ""
        const wchar_t* clipboard;  // before the keys
        const char* keys;
        const wchar_t* expectText;
        // Equal values mean nothing is selected and both are the caret.
        size_t expectStart, expectEnd;
        const wchar_t* expectClipboard;
    } cases[] = {
        {"a film width 1520 made 1250 after a click behind 15", L"1520", 2, "", L"", "BS R '5'", L"1250", 3, 3, L""},
        {"Delete and Backspace at the caret", L"abcdef", 3, "", L"", "Del BS", L"abef", 2, 2, L""},
        {"Backspace at the start and Delete at the end change nothing", L"ab", 0, "", L"", "BS End Del", L"ab", 2, 2,
         L""},
        {"Home and End, typing at both", L"mid", 1, "", L"", "Home '<' End '>'", L"<mid>", 5, 5, L""},
        {"Shift+Home selects back to the start, typing replaces it", L"abcdef", 3, "", L"", "S-Home 'X'", L"Xdef", 1, 1,
         L""},
        {"Left and Right end a selection at its ends", L"abcdef", 1, "", L"", "S-R S-R S-R L 'x' S-R S-R R 'y'",
         L"axbcydef", 5, 5, L""},
        {"Ctrl+Right goes word by word, the star a word of its own", L"1520*3000", 0, "", L"",
         "C-R 'a' C-R 'b' C-R 'c'", L"1520a*b3000c", 12, 12, L""},
        {"Ctrl+Left goes back over spaces to the word's start", L"one two  three", 14, "", L"", "C-L C-L 'x'",
         L"one xtwo  three", 5, 5, L""},
        {"Ctrl+Shift+Left selects the last word", L"hello world", 11, "", L"", "CS-L 'there'", L"hello there", 11, 11,
         L""},
        {"Ctrl+Delete deletes to the next word", L"alpha beta", 0, "", L"", "C-Del", L"beta", 0, 0, L""},
        {"Ctrl+A then typing replaces everything", L"old text", 2, "", L"", "^a 'new'", L"new", 3, 3, L""},
        {"Ctrl+C copies the selection, Ctrl+V pastes it at the caret", L"abc", 0, "", L"", "^a ^c End ^v", L"abcabc", 6,
         6, L"abc"},
        {"Ctrl+X cuts, the cut text goes in again elsewhere", L"abcdef", 6, "", L"", "S-L S-L ^x Home ^v", L"efabcd", 2,
         2, L"ef"},
        {"Shift+Delete cuts, Ctrl+Insert copies, Shift+Insert pastes", L"abcd", 4, "", L"",
         "S-L S-Del S-L C-Ins End S-Ins", L"abcc", 4, 4, L"c"},
        {"Ctrl+Z takes a run of typing back at once", L"", 0, "", L"", "'ab' ^z", L"", 0, 0, L""},
        {"a second Ctrl+Z redoes", L"", 0, "", L"", "'ab' ^z ^z", L"ab", 2, 2, L""},
        {"Ctrl+Z after a paste restores the selection it replaced", L"keep", 4, "", L"new", "S-Home ^v ^z", L"keep", 0,
         4, L"new"},
        {"a paste keeps to the first line", L"", 0, "", L"ab\r\ncd", "^v", L"ab", 2, 2, L"ab\r\ncd"},
        {"a paste keeps to the limit", L"abc", 3, "limit=5", L"defgh", "^v", L"abcde", 5, 5, L"defgh"},
        {"typing stops at the limit, and over a selection replaces it", L"abc", 3, "limit=3", L"", "'d' S-L 'e'",
         L"abe", 3, 3, L""},
        {"password: masks are not copied", L"secret", 0, "password", L"kept", "^a ^c", L"secret", 0, 6, L"kept"},
        {"password: nothing is cut", L"secret", 0, "password", L"kept", "^a ^x S-Del", L"secret", 0, 6, L"kept"},
        {"password: Ctrl+Left and Right go to the ends", L"two words", 4, "password", L"", "C-L 'a' C-R 'z'",
         L"atwo wordsz", 11, 11, L""},
        {"read-only: selects and copies, changes nothing", L"1520", 4, "readonly", L"", "^a ^c 'x' BS Del ^x ^v ^z",
         L"1520", 0, 4, L"1520"},
        {"number: only digits typed", L"", 0, "number", L"", "'1a2-3'", L"123", 3, 3, L""},
        {"number: a number pasted with spaces round it", L"1", 1, "number", L" 520 ", "^v", L"1520", 4, 4, L" 520 "},
        {"number: a paste with other characters is refused", L"1", 1, "number", L"5,20", "^v", L"1", 1, 1, L"5,20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEditBuffer edit;
        // Copied into a std::string so that == compares the characters and not the pointers.
        const std::string style = c.style;
        edit.SetPasswordChar(style == "password" ? L'*' : 0);
        edit.SetReadOnly(style == "readonly");
        edit.SetNumberOnly(style == "number");
        // "limit=5" yields 5 from its seventh character on; the other styles pass 0, with which
        // the rows type and paste without being cut short.
        edit.SetLimit(style.rfind("limit=", 0) == 0 ? static_cast<UINT>(std::stoul(style.substr(6))) : 0);
        edit.SetText(c.text);
        // A plain click: it puts the caret there and leaves nothing selected, so the script starts
        // from a known position.
        edit.Press(c.caret, false);
        // Must come before Play, which may paste from the clipboard or overwrite it. Without it a
        // row would see the text that the row before left there.
        ardenix::SetClipboardText(c.clipboard);
        Play(edit, c.keys);
        EXPECT_EQ(edit.Text(), c.expectText);
        EXPECT_EQ(edit.SelectionStart(), c.expectStart);
        EXPECT_EQ(edit.SelectionEnd(), c.expectEnd);
        EXPECT_EQ(ardenix::ClipboardText(), c.expectClipboard);
    }
}

// Covers the selection calls behind the mouse: SelectWordAt for a double click, Press and DragTo
// for a drag, and PositionAt for turning an x into a text position.
TEST(EditBufferTest, TheMouseSelectsByDragAndByDoubleClick) {
    CEditBuffer edit;
    edit.SetText(L"1520*3000 mm");
    // The text divides into 1520 (0 to 4), the star (4 to 5), 3000 (5 to 9), the space (9 to 10)
    // and mm (10 to 12). A position on a border belongs to the piece that follows, so 4 picks the
    // star; the end of the text, 12, picks the last piece.
    struct Case {
        size_t at;
        size_t start, end;
    } words[] = {{2, 0, 4}, {4, 4, 5}, {9, 9, 10}, {12, 10, 12}, {0, 0, 4}};
    for (const auto& w : words) {
        edit.SelectWordAt(w.at);
        EXPECT_EQ(edit.SelectionStart(), w.start) << w.at;
        EXPECT_EQ(edit.SelectionEnd(), w.end) << w.at;
    }
    // A press and a drag back: anchor at the press, caret at the pointer.
    edit.Press(9, false);
    edit.DragTo(5);
    // Only the caret follows the pointer. The anchor stays at 9 through the drag and the
    // Shift+click after it, which is why the selection then runs from 2 to 9.
    EXPECT_EQ(edit.Anchor(), 9u);
    EXPECT_EQ(edit.Caret(), 5u);
    edit.Press(2, true);  // Shift+click extends from the anchor
    EXPECT_EQ(edit.SelectionStart(), 2u);
    EXPECT_EQ(edit.SelectionEnd(), 9u);
    // Typed Chinese (as SDL's text input hands it over) is one word.
    edit.SetText(L"");
    for (wchar_t ch : std::wstring(L"贴膜 店"))
        edit.Char(ch);
    // The word ends at the space: positions 0 to 2 of the four characters.
    edit.SelectWordAt(1);
    EXPECT_EQ(edit.SelectionStart(), 0u);
    EXPECT_EQ(edit.SelectionEnd(), 2u);
    // A password field's double click takes everything.
    edit.SetPasswordChar(L'*');
    edit.SelectWordAt(1);
    // All four characters, the space included, where the same call selected two before the
    // password character was set.
    EXPECT_EQ(edit.SelectionEnd() - edit.SelectionStart(), 4u);
    // The nearest position to a point, the x of each given.
    const std::vector<int> x{10, 17, 24, 31};
    // The border lies halfway between neighbouring positions: between 10 and 17 it is 13.5, so 13
    // gives 0 and 14 gives 1. Points beyond either end give the first or last position.
    for (auto [px, position] : std::vector<std::pair<int, size_t>>{{0, 0}, {13, 0}, {14, 1}, {27, 2}, {28, 3}, {99, 3}})
        EXPECT_EQ(CEditBuffer::PositionAt(x, px), position) << px;
}

TEST(EditBufferTest, TheProgramsSelectionAndReplacementAgreeWithTheText) {
    CEditBuffer edit;
    edit.SetText(L"1520*15000");
    struct Case {
        // Signed, because -1 has a meaning of its own: as the end it stands for the end of the
        // text, as the start it drops the selection.
        long long start, end;
        size_t expectStart, expectEnd;
    } selections[] = {{0, -1, 0, 10}, {5, 100, 5, 10}, {7, 2, 2, 7}, {-1, 0, 2, 2}};
    // The rows run on one buffer and their order matters: {-1, 0} expects 2,2 because the row
    // before it, {7, 2}, left the caret at 2. An end past the text, 100, is cut to its length, 10.
    for (const auto& s : selections) {
        edit.SetSelection(s.start, s.end);
        EXPECT_EQ(edit.SelectionStart(), s.expectStart) << s.start << "," << s.end;
        EXPECT_EQ(edit.SelectionEnd(), s.expectEnd) << s.start << "," << s.end;
    }
    edit.SetSelection(0, 4);
    EXPECT_EQ(edit.ReplaceSelection(L"1250"), EditOutcome::Changed);
    EXPECT_EQ(edit.Text(), L"1250*15000");
    // The caret lands behind the inserted text: position 0 plus four characters.
    EXPECT_EQ(edit.Caret(), 4u);
    EXPECT_TRUE(edit.IsModified());
    // The program may change a read-only field; the user may not.
    edit.SetReadOnly(true);
    edit.SetSelection(0, -1);
    EXPECT_EQ(edit.ReplaceSelection(L"2000*3000"), EditOutcome::Changed);
    // Unchanged, not Ignored: the read-only field takes the character and does nothing with it,
    // whereas an Ignored key is left for the window.
    EXPECT_EQ(edit.Char(L'1'), EditOutcome::Unchanged);
    EXPECT_EQ(edit.Text(), L"2000*3000");
    // A new text from the program has no undo and is not modified.
    edit.SetText(L"x");
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_FALSE(edit.IsModified());
    // Keys the field does not take go on to the window.
    EXPECT_EQ(edit.Key(VK_RETURN, false, false), EditOutcome::Ignored);
    // VK_TAB has the value 9, the same as the tab character, so it can be given to Char.
    EXPECT_EQ(edit.Char(VK_TAB), EditOutcome::Ignored);
}
