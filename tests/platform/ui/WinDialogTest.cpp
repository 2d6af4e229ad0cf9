/*
 * Checks the dialog template parser and the modeless dialogs created from templates. The parser
 * tests feed text in and inspect the resulting fields or the error. The window tests pass a dialog
 * procedure that logs its messages in a list shared by the whole file, then look there for what
 * arrived and in which order. A test that reads the list clears it before creating its dialog.
 */
#include "platform/ui/WinDialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestWindow.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/LastError.h"

namespace {

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> seen;
INT_PTR answerForErase = TRUE;

// Logs the message first, then answers FALSE to leave it to the default handling; WM_ERASEBKGND is
// the exception and gets the stored answer.
INT_PTR CALLBACK RecordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back({message, wParam, lParam});
    return message == WM_ERASEBKGND ? answerForErase : FALSE;
}

// Destroys the dialog during its own initialisation, so the window is already dead when the
// creating call is about to return its handle.
INT_PTR CALLBACK DestroyingProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG)
        DestroyWindow(dialog);
    return FALSE;
}

bool Saw(UINT message) {
    for (const Seen& s : seen)
        if (s.message == message)
            return true;
    return false;
}

}  // namespace

TEST(DialogTemplateTest, ReadsSizesStylesFontAndCaption) {
    DialogTemplate t;
    std::string error;
    // The text mixes what the parser has to accept: a comment and a blank line before the size,
    // styles joined by a spaced bar, a tight bar or just a space, a hexadecimal extended style,
    // and a caption in UTF-8 whose bytes C3 A9 become U+00E9.
    ASSERT_TRUE(ParseDialogTemplate("// host\n\nDIALOGEX 311 178\nSTYLE WS_CHILD | WS_SYSMENU|DS_SETFONT DS_FIXEDSYS\n"
                                    "EXSTYLE 0x8\nFONT 8 \"MS Shell Dlg\"\nCAPTION \"Vue \xC3\xA9\"\n",
                                    t, error))
        << error;
    EXPECT_EQ(t.width, 311);
    EXPECT_EQ(t.height, 178);
    EXPECT_EQ(t.style, static_cast<DWORD>(WS_CHILD | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS));
    EXPECT_EQ(t.exStyle, 8u);
    EXPECT_EQ(t.fontPoints, 8);
    EXPECT_EQ(t.fontFace, L"MS Shell Dlg");
    EXPECT_EQ(t.caption, L"Vue \u00E9");
}

TEST(DialogTemplateTest, RefusesWhatItCannotRead) {
    const char* cases[] = {
        "",                                             // no size
        "STYLE WS_CHILD\n",                             // no size
        "DIALOGEX 10\n",                                // one number
        "DIALOGEX 10 20 30\n",                          // three
        "DIALOGEX 0 20\n",                              // empty
        "DIALOGEX 10 -20\n",                            // negative
        "DIALOGEX 10001 20\n",                          // too large
        "DIALOGEX 10 20\nSTYLE WS_CHILD | WS_BOGUS\n",  // unknown style
        "DIALOGEX 10 20\nSTYLE\n",                      // empty style
        "DIALOGEX 10 20\nFONT 8 MS Shell Dlg\n",        // unquoted face
        "DIALOGEX 10 20\nFONT 0 \"Arial\"\n",           // no size
        "DIALOGEX 10 20\nCAPTION \"a\"b\"\n",           // quote inside
        "DIALOGEX 10 20\nCAPTION \"\xC3\"\n",           // cut UTF-8
        "DIALOGEX 10 20\nCONTROL \"x\"\n",              // controls are not part of the format
    };
    for (const char* text : cases) {
        // The template and the error are new for each case, so a message left by an earlier
        // refusal cannot satisfy the check for a non-empty error.
        DialogTemplate t;
        std::string error;
        EXPECT_FALSE(ParseDialogTemplate(text, t, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    DialogTemplate t;
    std::string error;
    // The size line is valid and 71,680 spaces follow it, so the padding alone must get the text
    // refused.
    EXPECT_FALSE(ParseDialogTemplate("DIALOGEX 10 20\n" + std::string(70 * 1024, ' '), t, error));
}

TEST(WinDialogTest, MapsDialogUnitsWithTheShellFontsBaseUnits) {
    RECT r{0, 0, 310, 176};
    ASSERT_TRUE(MapDialogRect(nullptr, &r));
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height. With a base of 6 by 13, 310 * 6 / 4 = 465 and 176 * 13 / 8 = 286.
    EXPECT_EQ(r.right, 465);
    EXPECT_EQ(r.bottom, 286);
}

TEST(WinDialogTest, CreatesAChildFromItsTemplateAndInitialisesItAfterCreation) {
    CUITestDriver driver;
    TestWindow parent(LR"(<Window size="800,600"><VerticalLayout/></Window>)");
    HWND owner = driver.Open(&parent);
    // The list is shared and keeps growing, so without this the first entry could come from
    // another dialog.
    seen.clear();
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(7001), owner, &RecordingProc, 42);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetParent(dialog), owner);
    // Stops here when nothing was logged, because front() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().message, static_cast<UINT>(WM_INITDIALOG));  // no creation messages before
    // The last argument of the create call has to arrive unchanged as the lParam of WM_INITDIALOG.
    EXPECT_EQ(seen.front().lParam, 42);
    EXPECT_FALSE(Saw(WM_CREATE));
    EXPECT_TRUE(IsWindowVisible(dialog));  // the template has WS_VISIBLE
    RECT rect{};
    GetWindowRect(dialog, &rect);
    // In pixels: with the 6 by 13 base units, 150 by 65 corresponds to 100 by 40 dialog units.
    EXPECT_EQ(rect.right - rect.left, 150);
    EXPECT_EQ(rect.bottom - rect.top, 65);
    wchar_t name[32] = {};
    GetClassNameW(dialog, name, 32);
    EXPECT_STREQ(name, kDialogClassName);

    // What the procedure answers FALSE to gets the default handling: the paint is validated.
    InvalidateRect(dialog, nullptr, FALSE);
    driver.PumpUntilIdle();
    EXPECT_TRUE(Saw(WM_PAINT));
    // No update region may remain, otherwise the window would go on asking for paint.
    EXPECT_FALSE(GetUpdateRect(dialog, nullptr, FALSE));
    // Here the procedure answers TRUE itself, and the sender receives that result.
    EXPECT_EQ(SendMessageW(dialog, WM_ERASEBKGND, 0, 0), TRUE);
    // A modeless dialog is not closed by its own close message.
    SendMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(dialog));
    // Closing left the dialog alive, so it takes an explicit destroy, which the procedure still
    // sees as WM_DESTROY.
    DestroyWindow(dialog);
    EXPECT_TRUE(Saw(WM_DESTROY));
    EXPECT_FALSE(IsWindow(dialog));
}

TEST(WinDialogTest, AnswersNullForMissingOrBrokenTemplatesAndBadArguments) {
    CUITestDriver driver;
    TestWindow parent(LR"(<Window size="200,100"><VerticalLayout/></Window>)");
    HWND owner = driver.Open(&parent);
    // Number 6999 has no template, while 7002 has one that cannot be parsed and so also sets the
    // last error.
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(6999), owner, &RecordingProc, 0), nullptr);
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(7002), owner, &RecordingProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(7001), owner, nullptr, 0), nullptr);
    // Created just to be destroyed, which yields a handle that was once valid and now serves as a
    // dead owner.
    HWND gone = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(7001), owner, &RecordingProc, 0);
    DestroyWindow(gone);
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(7001), gone, &RecordingProc, 0), nullptr);
    // Creation itself gets as far as WM_INITDIALOG, but the procedure destroys the window there,
    // so the caller must get null and not a dead handle.
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(7001), owner, &DestroyingProc, 0), nullptr);
}
