#include "platform/ui/UIRender.h"

#include <gtest/gtest.h>

#include "platform/ui/UIControl.h"

TEST(UIRenderTest, BitmapsWithinTheLimitsAndDrawingStepsRecordedPerControl) {
    struct Case {
        int width, height;
        bool made;
    } cases[] = {
        {1, 1, true}, {640, 480, true}, {0, 5, false}, {-1, 5, false}, {CRenderEngine::kMaxBitmapSide + 1, 1, false}};
    for (auto& c : cases) {
        BYTE* bits = nullptr;
        HBITMAP bitmap = CRenderEngine::CreateARGB32Bitmap(nullptr, c.width, c.height, &bits);
        EXPECT_EQ(bitmap != nullptr, c.made) << c.width << " x " << c.height;
        if (bitmap == nullptr)
            continue;
        TUIBitmap* pixels = CRenderEngine::GetBitmap(bitmap);
        EXPECT_EQ(pixels->pixels.size(), static_cast<size_t>(c.width) * c.height * 4);
        EXPECT_EQ(bits, pixels->pixels.data());
        CRenderEngine::FreeBitmap(bitmap);
    }

    CPaintLog log;
    CControlUI control;
    log.current = &control;
    CRenderEngine::DrawColor(log.GetDC(), RECT{0, 0, 5, 5}, 0xFF102030);
    CRenderEngine::DrawRect(log.GetDC(), RECT{0, 0, 5, 5}, 1, 0xFF000000);
    log.current = nullptr;
    CRenderEngine::DrawColor(log.GetDC(), RECT{0, 0, 1, 1}, 0xFFFFFFFF);
    auto items = log.ItemsOf(&control);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, TPaintItem::Color);
    EXPECT_EQ(items[0].color, 0xFF102030u);
    EXPECT_EQ(items[1].kind, TPaintItem::Border);
    EXPECT_EQ(log.items.size(), 3u);
    EXPECT_FALSE(CRenderEngine::DrawImageString(log.GetDC(), nullptr, RECT{}, RECT{}, L"none.png"));

    HGDIOBJ brush = CRenderEngine::CreateSolidBrush(0xFF445566);
    EXPECT_EQ(CRenderEngine::GetBrushColor(brush), 0xFF445566u);
    CRenderEngine::DeleteBrush(brush);
}
