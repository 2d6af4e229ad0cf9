/*
 * Types and clicks into edit controls that open a native editor while they have the focus and
 * paint their text themselves once it is closed. The tests follow a text from the editor into the
 * control and its notifications, and check what is shown in both states. They also cover focus
 * changes, attributes set while the editor is open, and the caret and selection. The fixture finds
 * controls by name, and the button in the layout serves as a place to move the focus to.
 */
#include "foundation/controls/CEditComboUI.h"

#include <gtest/gtest.h>

#include "platform/ui/EditLayout.h"
#include "platform/ui/SystemEdit.h"
#include "platform/ui/UIRasterCanvas.h"
#include "platform/ui/UIRender.h"
#include "platform/ui/UITestDriver.h"
#include "tests/foundation/ControlsWindow.h"

namespace {
// Each edit carries the attributes of one group of tests: a tip and a limit of five characters, a
// mask character, a native background that differs from the system's, and one that equals it.
const wchar_t* kComboLayout = LR"(<Window><VerticalLayout>
  <EditCombo name="user" height="30" tipvalue="Phone number" maxchar="5" textcolor="#FF101010"/>
  <EditCombo name="pass" height="30" password="true" passwordchar="#"/>
  <EditCombo name="tinted" height="30" nativebkcolor="#FF202020" nativetextcolor="#FFEEEEEE"/>
  <EditCombo name="plain" height="30" nativebkcolor="#FFFFFFFF"/>
  <Button name="other" height="30"/>
</VerticalLayout></Window>)";

class EditComboFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(driver.Open(&window, nullptr, 0x10CF0000, 0, 300, 300), nullptr); }
    CEditComboUI* Edit(const wchar_t* name) { return driver.FindAs<CEditComboUI>(name); }

    CUITestDriver driver;
    ControlsWindow window{kComboLayout};
};
}  // namespace

TEST_F(EditComboFixture, TipIsPaintedWhileEmptyOrEqualToTheTip) {
    CEditComboUI* user = Edit(L"user");
    EXPECT_EQ(driver.PaintedText(user), L"Phone number");
    // The layout sets no colour for the tip, so this value comes from the control.
    EXPECT_EQ(driver.PaintedTextColor(user), 0xFFBAC0C5u);
    driver.TypeText(L"user", L"1");
    EXPECT_EQ(GetSystemEditDisplayText(user->GetNativeWindow()), L"1");  // the editor shows it while open
    // The control paints its own text again only after the editor has closed, so the focus moves
    // away before the painted text is checked.
    driver.Click(L"other");
    EXPECT_EQ(driver.PaintedText(user), L"1");
    EXPECT_EQ(driver.PaintedTextColor(user), 0xFF101010u);
    // A text equal to the tip is painted as the tip. It has 12 characters, so this also shows that
    // SetText is not cut to the maxchar of 5; "Phone" alone would get the normal colour.
    user->SetText(L"Phone number");
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.PaintedTextColor(user), 0xFFBAC0C5u);
}

TEST_F(EditComboFixture, EditorOpensOnFocusTypesWithinTheLimitAndReportsEachChange) {
    driver.Click(L"user");
    HWND editor = Edit(L"user")->GetNativeWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(GetFocus(), editor);
    // Opening the editor may send notifications of its own, and the count below must hold only
    // those from typing.
    driver.ClearNotifications();
    driver.Type(L"1234567");
    EXPECT_EQ(driver.Text(L"user"), L"12345");
    auto changes = driver.NotificationsOf(L"textchanged");
    // Seven keys are typed and five fit. The two refused ones change nothing and therefore report
    // nothing.
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[0].sender, L"user");
    EXPECT_EQ(GetSystemEditState(editor)->limit, 5u);

    driver.SendKey(VK_RETURN);
    EXPECT_EQ(driver.NotificationsOf(L"return").size(), 1u);
    EXPECT_EQ(Edit(L"user")->GetNativeWindow(), editor);  // Return leaves it open
    EXPECT_EQ(driver.Text(L"user"), L"12345");
}

TEST_F(EditComboFixture, EachChangeIsInTheControlBeforeItIsReported) {
    std::vector<std::wstring> seen;
    driver.Click(L"user");
    CEditComboUI* user = Edit(L"user");
    // The handler reads the control during the notification itself. If the text were copied
    // afterwards, it would see an empty text and then "a".
    user->OnNotify += [&](void* param) {
        auto msg = static_cast<TNotifyUI*>(param);
        if (msg->sType == L"textchanged")
            seen.push_back(user->GetText().str());
        return true;
    };
    driver.Type(L"ab");
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"a", L"ab"}));
}

TEST_F(EditComboFixture, ClickingElsewhereClosesTheEditorAndKeepsTheText) {
    driver.TypeText(L"user", L"42");
    ASSERT_NE(Edit(L"user")->GetNativeWindow(), nullptr);
    driver.ClearNotifications();
    driver.Click(L"other");
    EXPECT_EQ(Edit(L"user")->GetNativeWindow(), nullptr);
    EXPECT_EQ(driver.PaintedText(Edit(L"user")), L"42");
    EXPECT_TRUE(driver.IsFocused(L"other"));
    auto kills = driver.NotificationsOf(L"killfocus");
    ASSERT_EQ(kills.size(), 1u);
    // Closing the editor gives one killfocus, sent in the name of the control and not of the
    // native window.
    EXPECT_EQ(kills[0].sender, L"user");
}

TEST_F(EditComboFixture, MovingFromOneEditToAnotherKeepsTheNewFocusAndEditor) {
    driver.TypeText(L"user", L"1");
    driver.TypeText(L"pass", L"abc");
    // The first editor's end must not take the focus from the second control.
    EXPECT_TRUE(driver.IsFocused(L"pass"));
    EXPECT_NE(Edit(L"pass")->GetNativeWindow(), nullptr);
    EXPECT_EQ(Edit(L"user")->GetNativeWindow(), nullptr);
    EXPECT_EQ(driver.Text(L"pass"), L"abc");
}

TEST_F(EditComboFixture, PasswordModePaintsOneCharacterPerCharacter) {
    driver.TypeText(L"pass", L"abc");
    HWND editor = Edit(L"pass")->GetNativeWindow();
    // The mask affects only what is displayed, in the open editor and in the painted control
    // alike; the control keeps the real text.
    EXPECT_EQ(GetSystemEditDisplayText(editor), L"###");
    driver.Click(L"other");
    EXPECT_EQ(driver.PaintedText(Edit(L"pass")), L"###");
    EXPECT_EQ(driver.Text(L"pass"), L"abc");
}

TEST_F(EditComboFixture, NativeBackgroundColourOnlyWhenNotTheSystemOne) {
    driver.Click(L"tinted");
    HWND tinted = Edit(L"tinted")->GetNativeWindow();
    ASSERT_NE(tinted, nullptr);
    HGDIOBJ brush = GetSystemEditState(tinted)->lastBrush;
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(CRenderEngine::GetBrushColor(brush), 0xFF202020u);

    driver.Click(L"plain");
    HWND plain = Edit(L"plain")->GetNativeWindow();
    ASSERT_NE(plain, nullptr);
    // White equals the system background here, so no brush of the control's own is expected.
    EXPECT_EQ(GetSystemEditState(plain)->lastBrush, nullptr);
}

TEST_F(EditComboFixture, AttributesReachAnOpenEditor) {
    driver.Click(L"user");
    CEditComboUI* user = Edit(L"user");
    // The handle is taken once and used again after several changes, so the attributes have to
    // reach this same window without reopening it.
    HWND editor = user->GetNativeWindow();
    user->SetAttribute(L"readonly", L"true");
    driver.Type(L"9");
    EXPECT_EQ(driver.Text(L"user"), L"");
    user->SetAttribute(L"readonly", L"false");
    user->SetAttribute(L"maxchar", L"2");
    driver.Type(L"789");
    // With the limit lowered to 2, "789" is cut to "78".
    EXPECT_EQ(driver.Text(L"user"), L"78");
    user->SetAttribute(L"password", L"true");
    // This control names no mask character in the layout, so the default asterisk appears.
    EXPECT_EQ(GetSystemEditDisplayText(editor), L"**");
    user->SetAttribute(L"numberonly", L"true");
    EXPECT_TRUE(user->IsNumberOnly());
}

TEST_F(EditComboFixture, HidingTheControlClosesItsEditor) {
    driver.Click(L"user");
    ASSERT_NE(Edit(L"user")->GetNativeWindow(), nullptr);
    Edit(L"user")->SetVisible(false);
    // The queue is emptied first, so a close that arrives as a message has been carried out before
    // the check.
    driver.PumpUntilIdle();
    EXPECT_EQ(Edit(L"user")->GetNativeWindow(), nullptr);
}

TEST_F(EditComboFixture, TheOpenEditorPlacesItsCaretAtAClickSelectsAWordOnADoubleClickAndShowsBoth) {
    CEditComboUI* plain = Edit(L"plain");
    plain->SetText(L"1520*3000");
    driver.Click(L"plain");
    HWND editor = plain->GetNativeWindow();
    ASSERT_NE(editor, nullptr);
    const RECT field = driver.Rect(L"plain");
    const int textLeft = field.left + plain->GetTextPadding().left, y = (field.top + field.bottom) / 2;
    // Measures the prefix in the control's own font, so the click lands on the boundary behind it
    // whatever the character widths are.
    const auto xAfter = [&](const wchar_t* prefix) {
        return textLeft + CRasterCanvas::MeasureTextWidth(plain->GetManager(), prefix, plain->GetFont());
    };
    driver.ClickAt(POINT{xAfter(L"15"), y});
    EXPECT_EQ(GetSystemEditState(editor)->caret, 2u);
    // From caret 2 the backspace removes the 5 and leaves "120*3000" with the caret at 1. The
    // right arrow moves it behind the 2, and typing 5 gives "1250*3000".
    driver.SendKey(VK_BACK);
    driver.SendKey(VK_RIGHT);
    driver.Type(L"5");
    EXPECT_EQ(driver.Text(L"plain"), L"1250*3000");
    driver.DoubleClickAt(POINT{xAfter(L"1250*30"), y});
    // The asterisk separates words, so the double click selects just "3000", positions 5 to 9.
    EXPECT_EQ(GetSystemEditState(editor)->selectionStart, 5u);
    EXPECT_EQ(GetSystemEditState(editor)->selectionEnd, 9u);
    const TWindowImage shown = driver.Capture();
    int highlighted = 0;
    // Counts the pixels in the selection colour inside the field only, so that colour elsewhere in
    // the window cannot satisfy the check.
    for (int x = field.left; x < field.right; ++x)
        for (int row = field.top; row < field.bottom; ++row)
            highlighted += shown.Pixel(x, row) == ardenix::kEditSelectionColor;
    EXPECT_GT(highlighted, 50) << "the editor's selection is not shown";
}
