/*
 * Checks the ruler in three steps: the choice of unit and tick spacing from the visible width, the
 * text of a tick label, and the bands as drawn. The unit and drawing tests use the fixture's
 * frame; the label test calls a static function and needs none.
 */
#include "drawframe/CGLRuler.h"

#include "FrameFixture.h"

#include "platform/gdi/WinGdi.h"

#include <stb/stb_image_write.h>

namespace {

using CGLRulerTest = FrameFixture;

TEST_F(CGLRulerTest, UnitFollowsTheVisibleWidth) {
    struct Case {
        int unit;
        float visible;
        const char* text;
        double step;
    };
    // Each threshold belongs to the larger unit: 29.9 gives mm, 30.0 gives cm. The imperial limits
    // tested are the metric ones times 2.54, such as 300 * 2.54 = 762 for feet. Steps are in
    // centimetres, so an inch is 2.54.
    const Case cases[] = {
        {0, 29.9f, "mm", 0.1},     {0, 30.0f, "cm", 1.0},         {0, 299.0f, "cm", 1.0},  {0, 300.0f, "dm", 10.0},
        {0, 3000.0f, "m", 100.0},  {0, 30001.0f, "km", 100000.0}, {1, 761.0f, "in", 2.54}, {1, 762.0f, "ft", 30.48},
        {1, 7620.0f, "yd", 91.44}, {1, 76200.0f, "mi", 160934.4},
    };
    for (const Case& c : cases) {
        frame->ruler->unit = c.unit;
        std::string text;
        double step = 0;
        frame->ruler->ChooseUnit(c.visible, text, step);
        EXPECT_EQ(text, c.text) << c.visible;
        EXPECT_DOUBLE_EQ(step, c.step) << c.visible;
    }
    // The camera's zoom divides the width: 60 units at scale 2 show 30 millimetres.
    frame->ruler->unit = 0;
    frame->camera->scale = 2.0;
    std::string text;
    double step = 0;
    frame->ruler->ChooseUnit(60.0f, text, step);
    EXPECT_EQ(text, "cm");
}

// Ten ticks make a unit and the second argument is taken off in whole units: 30 ticks less 1 unit
// gives 2. The flag adds the minus sign.
TEST(CGLRulerLabel, MajorTicksCountWholeUnits) {
    EXPECT_EQ(CGLRuler::TickLabel(0, 0, false, "mm"), "0mm");
    EXPECT_EQ(CGLRuler::TickLabel(10, 0, true, "cm"), "-1cm");
    EXPECT_EQ(CGLRuler::TickLabel(20, 0, false, "km"), "2km");
    EXPECT_EQ(CGLRuler::TickLabel(30, 1, false, "m"), "2m");
}

TEST_F(CGLRulerTest, DrawsGreyBandsWithDarkTicksAndReleasesItsFont) {
    const int gdiBefore = GdiLiveObjectCount();
    frame->carFilmRect->Set(0.0, 0.0);  // the origin is then the drawing's origin
    BeginScene();
    frame->camera->ApplyOverlay();
    frame->DrawRulers();
    glPopMatrix();
    EndScene();
    stbi_write_png((OutputFolder() / "frame-rulers.png").string().c_str(), width, height, 4, pixels.data(), width * 4);
    // The frame is still alive here, so drawing the rulers must itself have released the font.
    EXPECT_EQ(GdiLiveObjectCount(), gdiBefore);
    EXPECT_EQ(frame->listFont.listBase, 0u);
    EXPECT_EQ(frame->listFont.font, nullptr);

    // Band interiors away from ticks are grey; the top band holds the 0 tick at the
    // origin (pixel x 200) and dark tick pixels along its inner edge.
    const Rgb band = At(10, 300);
    EXPECT_EQ(band.r, 128);
    EXPECT_EQ(band.g, 128);
    // This pixel lies beyond the bands and keeps the black that BeginScene cleared to.
    const Rgb outside = At(300, 300);
    EXPECT_EQ(outside.r, 0);
    int dark = 0;
    for (int x = 40; x < 400; ++x)
        for (int y = 40; y < 60; ++y) {
            const Rgb c = At(x, y);
            if (c.r < 90 && c.g < 90)
                ++dark;
        }
    EXPECT_GT(dark, 20);
}

}  // namespace
