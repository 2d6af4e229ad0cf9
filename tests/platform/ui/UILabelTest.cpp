/*
 * Checks what a label paints and how wide it makes itself. The first test reads text, colour,
 * rectangle and font from the recorded paint items; the second compares laid out widths with the
 * width measured for the same text.
 */
#include "platform/ui/UILabel.h"

#include <gtest/gtest.h>

#include "platform/ui/UIRasterCanvas.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UILabelTest, PaintsItsTextInsideThePaddingInTheColourOfItsState) {
    CUITestDriver driver;
    // The window supplies the colours for labels without their own, one for enabled and one for
    // disabled text.
    auto window = std::make_unique<TestWindow>(LR"(<Window defaultfontcolor="#FF0000AA" disabledfontcolor="#FF777777">
    <VerticalLayout>
      <Label name="own" height="30" text="own" textcolor="#FF123456" textpadding="4,2,4,2" font="1" align="center"/>
      <Label name="default" height="30" text="default"/>
      <Label name="off" height="30" text="off" enabled="false"/>
      <Label name="empty" height="30"/>
    </VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 120), nullptr);
    // The label's own colour wins over the window's default, and a disabled label takes the
    // window's disabled colour. The names double as the expected texts.
    struct Case {
        const wchar_t* name;
        DWORD colour;
    } cases[] = {{L"own", 0xFF123456}, {L"default", 0xFF0000AA}, {L"off", 0xFF777777}};
    for (auto& c : cases) {
        CControlUI* label = driver.Find(c.name);
        EXPECT_EQ(driver.PaintedText(label), c.name) << c.name;
        EXPECT_EQ(driver.PaintedTextColor(label), c.colour) << c.name;
    }
    for (const TPaintItem& item : driver.Painted(L"own")) {
        if (item.kind != TPaintItem::Text)
            continue;
        // The label fills the 200 wide window from its top left corner, so padding of 4, 2, 4, 2
        // gives left 4, top 2 and right 200 - 4 = 196.
        EXPECT_EQ(item.rect.left, 4);
        EXPECT_EQ(item.rect.top, 2);
        EXPECT_EQ(item.rect.right, 196);
        EXPECT_EQ(item.font, 1);
    }
    EXPECT_TRUE(driver.Painted(L"empty").empty());
}

TEST(UILabelTest, AutomaticWidthFollowsTheTextAndItsPadding) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><HorizontalLayout>
      <Label name="short" text="A" autocalcwidth="true" textpadding="5,0,7,0"/>
      <Label name="long" text="Ardenix tabs" autocalcwidth="true"/>
      <Label name="fixed" text="Ardenix tabs" autocalcwidth="true" width="40"/>
      <Control name="rest"/>
    </HorizontalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 600, 40), nullptr);
    CPaintManagerUI* manager = driver.Manager();
    // Expected widths are measured rather than written down, so the test holds whatever font is in
    // use.
    const int shortText = CRasterCanvas::MeasureTextWidth(manager, L"A", -1);
    const int longText = CRasterCanvas::MeasureTextWidth(manager, L"Ardenix tabs", -1);
    ASSERT_GT(shortText, 0);
    // The texts must differ in width, or the change of text at the end would prove nothing.
    ASSERT_GT(longText, shortText);
    // The left and right padding add 5 + 7 = 12 to the text.
    EXPECT_EQ(driver.Rect(L"short").right - driver.Rect(L"short").left, shortText + 12);
    EXPECT_EQ(driver.Rect(L"long").right - driver.Rect(L"long").left, longText);
    EXPECT_EQ(driver.Rect(L"fixed").right - driver.Rect(L"fixed").left, 40);  // a fixed width wins
    // A new text gives a new width at the next layout.
    auto label = driver.FindAs<CLabelUI>(L"short");
    label->SetText(L"Ardenix tabs");
    label->SetAutoCalcWidth(true);
    // The new width shows only after a layout, so the rectangle is read after pumping.
    driver.PumpUntilIdle();
    // The padding of 12 still counts with the new text.
    EXPECT_EQ(driver.Rect(L"short").right - driver.Rect(L"short").left, longText + 12);
}
