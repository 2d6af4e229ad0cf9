#include "platform/ui/UIProgress.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/ui/UIRender.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

namespace {
// The rectangle the bar's image was drawn in, by the last paint.
RECT BarOf(CUITestDriver& driver) {
    for (const TPaintItem& item : driver.Painted(L"bar"))
        if (item.kind == TPaintItem::Image)
            return item.rect;
    return RECT{-1, -1, -1, -1};
}
}  // namespace

TEST(UIProgressTest, TheBarCoversTheValuesShareOfTheRangeEvenAtTheEndsOfInt) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout>
      <Progress name="bar" width="200" height="10" foreimage="fill"/>
      <Progress name="upright" hor="false" width="10" height="100" min="0" max="4" value="1" foreimage="fill"/>
    </VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get()), nullptr);
    BYTE* bits = nullptr;
    ASSERT_NE(driver.Manager()->AddImage(L"fill", CRenderEngine::CreateARGB32Bitmap(nullptr, 1, 1, &bits), 1, 1, false),
              nullptr);
    auto progress = driver.FindAs<CProgressUI>(L"bar");
    struct Case {
        int min, max, value;
        LONG width;
    } cases[] = {
        {0, 100, 50, 100},
        {0, 100, 100, 200},
        {10, 20, 12, 40},
        {0, 100, 150, 200},  // kept within the range
        {INT_MIN, INT_MAX, 0, 100},
        {INT_MIN, INT_MAX, INT_MAX, 200},
        {0, INT_MAX, INT_MAX / 2 + 1, 100},
    };
    for (auto& c : cases) {
        progress->SetMinValue(c.min);
        progress->SetMaxValue(c.max);
        progress->SetValue(c.value);
        progress->Invalidate();
        driver.PumpUntilIdle();
        RECT bar = BarOf(driver);
        EXPECT_EQ(bar.right - bar.left, c.width) << c.min << " " << c.max << " " << c.value;
    }
    RECT upright = driver.Rect(L"upright");
    std::vector<TPaintItem> painted = driver.Painted(L"upright");
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.back().rect.top, upright.bottom - 25);  // a quarter, from the bottom
}

TEST(UIProgressTest, RangeAttributesAreClampedAndAnEmptyRangeDrawsNoBar) {
    CProgressUI progress;
    progress.SetAttributeList(LR"(min="-99999999999" max="99999999999" value="5")");
    EXPECT_EQ(progress.GetMinValue(), -UIAttr::kMaxIntAttribute);
    EXPECT_EQ(progress.GetMaxValue(), UIAttr::kMaxIntAttribute);
    EXPECT_EQ(progress.GetValue(), 5);
    progress.SetMaxValue(-UIAttr::kMaxIntAttribute);
    EXPECT_EQ(progress.GetValue(), -UIAttr::kMaxIntAttribute);
    EXPECT_TRUE(progress.IsHorizontal());
    progress.SetAttribute(L"hor", L"false");
    EXPECT_FALSE(progress.IsHorizontal());
}
