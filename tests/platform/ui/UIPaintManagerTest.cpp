#include "platform/ui/UIPaintManager.h"

#include <gtest/gtest.h>

#include "platform/ui/UIEdit.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

namespace {
const wchar_t* kForm = LR"(<Window size="300,200">
  <VerticalLayout inset="10,10,10,10" childpadding="5">
    <Edit name="user" height="30" tipvalue="User name" maxchar="8"/>
    <Edit name="pass" height="30" password="true" passwordchar="#"/>
    <Edit name="digits" height="30" numberonly="true"/>
    <Button name="ok" height="30" text="OK"/>
    <Control name="rest"/>
  </VerticalLayout>
</Window>)";
}  // namespace

TEST(UIPaintManagerTest, ClickMovesFocusFirstSoKillFocusComesBeforeClick) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kForm);
    ASSERT_NE(driver.Open(window.get()), nullptr);
    driver.Click(L"user");
    window->notifications.clear();
    driver.Click(L"ok");
    std::vector<std::wstring> expected{L"killfocus:user", L"setfocus:ok", L"click:ok"};
    EXPECT_EQ(window->notifications, expected);
}

TEST(UIPaintManagerTest, LayoutGivesDeterministicRectangles) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kForm);
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 300, 200), nullptr);
    struct Case {
        const wchar_t* name;
        RECT rect;
    } cases[] = {
        {L"user", {10, 10, 290, 40}}, {L"pass", {10, 45, 290, 75}},   {L"digits", {10, 80, 290, 110}},
        {L"ok", {10, 115, 290, 145}}, {L"rest", {10, 150, 290, 190}},
    };
    for (auto& c : cases) {
        RECT rc = driver.Rect(c.name);
        EXPECT_EQ(rc.left, c.rect.left) << c.name;
        EXPECT_EQ(rc.top, c.rect.top) << c.name;
        EXPECT_EQ(rc.right, c.rect.right) << c.name;
        EXPECT_EQ(rc.bottom, c.rect.bottom) << c.name;
    }
}

TEST(UIPaintManagerTest, EditTypingHonoursItsLimitsAndReportsEachChange) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kForm);
    ASSERT_NE(driver.Open(window.get()), nullptr);
    CControlUI* user = driver.Find(L"user");
    EXPECT_EQ(driver.PaintedText(user), L"User name");
    EXPECT_EQ(driver.PaintedTextColor(user), 0xFFBAC0C5u);

    driver.TypeText(L"user", L"abcdefghij");
    EXPECT_EQ(driver.Text(L"user"), L"abcdefgh");
    EXPECT_EQ(driver.NotificationsOf(L"textchanged").size(), 8u);
    EXPECT_EQ(driver.PaintedText(user), L"abcdefgh");

    driver.TypeText(L"pass", L"abc");
    EXPECT_EQ(driver.PaintedText(driver.Find(L"pass")), L"###");
    EXPECT_EQ(driver.Text(L"pass"), L"abc");

    driver.TypeText(L"digits", L"1a2b");
    EXPECT_EQ(driver.Text(L"digits"), L"12");

    driver.ClearNotifications();
    driver.SendKey(VK_RETURN);
    auto returns = driver.NotificationsOf(L"return");
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_EQ(returns[0].sender, L"digits");
    EXPECT_EQ(driver.Text(L"digits"), L"12");
}

TEST(UIPaintManagerTest, ControlTimersFireAsTheClockAdvances) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kForm);
    ASSERT_NE(driver.Open(window.get()), nullptr);
    CPaintManagerUI* manager = driver.Manager();
    CControlUI* ok = driver.Find(L"ok");
    ASSERT_TRUE(manager->SetTimer(ok, 7, 100));
    driver.AdvanceClock(99);
    EXPECT_TRUE(driver.NotificationsOf(L"timer").empty());
    driver.AdvanceClock(1);
    ASSERT_EQ(driver.NotificationsOf(L"timer").size(), 1u);
    EXPECT_EQ(driver.NotificationsOf(L"timer")[0].wParam, 7u);
    driver.AdvanceClock(350);  // three more periods, each fired on its own
    EXPECT_EQ(driver.NotificationsOf(L"timer").size(), 4u);
    manager->KillTimer(ok, 7);
    driver.AdvanceClock(1000);
    EXPECT_EQ(driver.NotificationsOf(L"timer").size(), 4u);
}

TEST(UIPaintManagerTest, NamedImagesAndFindWithinSubtree) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout>
      <HorizontalLayout name="a"><Label name="x" text="in a"/></HorizontalLayout>
      <HorizontalLayout name="b"><Label name="y" text="in b"/></HorizontalLayout>
    </VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get()), nullptr);
    CPaintManagerUI* manager = driver.Manager();
    EXPECT_EQ(manager->FindSubControlByName(driver.Find(L"b"), L"x"), nullptr);
    EXPECT_EQ(manager->FindSubControlByName(driver.Find(L"a"), L"x"), driver.Find(L"x"));

    BYTE* bits = nullptr;
    HBITMAP bitmap = CRenderEngine::CreateARGB32Bitmap(nullptr, 2, 3, &bits);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(manager->AddImage(L"thumb", bitmap, 2, 3, true), nullptr);
    const TImageInfo* image = manager->GetImage(L"thumb");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->nX, 2);
    EXPECT_EQ(image->nY, 3);
    EXPECT_TRUE(manager->RemoveImage(L"thumb"));
    EXPECT_EQ(manager->GetImage(L"thumb"), nullptr);
    EXPECT_EQ(CRenderEngine::CreateARGB32Bitmap(nullptr, 16385, 1, &bits), nullptr);
    EXPECT_EQ(CRenderEngine::CreateARGB32Bitmap(nullptr, 0, 5, &bits), nullptr);
}

// Tab moves the focus on through the shown, enabled fields and buttons in layout order (a
// disabled or hidden one is passed over, the last wraps to the first), Shift+Tab goes back;
// what is typed then reaches the field the focus went to.
TEST(UIPaintManagerTest, TabAndShiftTabMoveTheFocusThroughTheFields) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout>
      <Edit name="first" height="30"/><Label name="label" height="30" text="Name"/>
      <Edit name="off" height="30" enabled="false"/><Edit name="hidden" height="30" visible="false"/>
      <HorizontalLayout height="30"><Edit name="second" height="30"/></HorizontalLayout>
      <Button name="ok" height="30" text="OK"/>
    </VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get()), nullptr);
    auto focused = [&] {
        CControlUI* focus = driver.Manager()->GetFocus();
        return focus != nullptr ? std::wstring(focus->GetName().GetData()) : std::wstring(L"-");
    };
    driver.TypeText(L"first", L"a");
    const struct {
        bool back;
        const wchar_t* focus;
    } steps[] = {{false, L"second"}, {false, L"ok"}, {false, L"first"}, {true, L"ok"}, {true, L"second"}};
    for (const auto& step : steps) {
        if (step.back)
            driver.HoldKey(VK_SHIFT, true);
        driver.SendKey(VK_TAB);
        if (step.back)
            driver.HoldKey(VK_SHIFT, false);
        driver.PumpUntilIdle();
        EXPECT_EQ(focused(), step.focus) << (step.back ? "Shift+Tab" : "Tab");
    }
    driver.Type(L"b");
    EXPECT_EQ(driver.Text(L"first"), L"a");
    EXPECT_EQ(driver.Text(L"second"), L"b");
}
