// A drawing made with every tool, written as a picture for a person to look at.
#include "view/CCreateMeasure.h"

#include "ToolTestFixture.h"

#include "platform/gdi/WindowSurface.h"

#include <stb/stb_image_write.h>

#include <array>
#include <filesystem>

namespace {

// Adds nothing to the base fixture; it gives the picture test a suite name of its own.
class DrawingToolsPictureTest : public ToolTest {};

// Each tool is chosen, given its points and ended by a right click before the next one is chosen,
// so that the results gather in one view and can be counted and drawn together.
TEST_F(DrawingToolsPictureTest, EveryToolDrawsIntoOnePicture) {
    view.SetCurveSnapPt(false);
    view.CreateGLCurve(CreateObject::Line);
    Click(-190, 130);
    Click(-110, 130);
    RightClick(0, 0);
    view.CreateGLCurve(CreateObject::PolyLine);
    for (const auto& [x, y] : {std::pair{-190, 110}, {-160, 70}, {-130, 110}, {-110, 70}})
        Click(x, y);
    RightClick(-110, 70);
    view.CreateGLCurve(CreateObject::Triangle);
    Click(-90, 70);
    Click(-10, 70);
    Click(-50, 130);
    RightClick(0, 0);
    view.CreateGLCurve(CreateObject::Rect);
    Click(10, 70);
    Click(90, 130);
    RightClick(0, 0);
    view.CreateGLCurve(CreateObject::Circle);
    Click(150, 100);
    Click(180, 100);
    RightClick(0, 0);
    view.CreateGLCurve(CreateObject::Ellipse);
    Click(-190, 0);
    Click(-110, 0);
    Move(-110, 1);
    Click(-150, 25);
    RightClick(0, 0);
    view.CreateGLCurve(CreateObject::Arc);
    Click(-90, -20);
    Click(-10, -20);
    Click(-50, 30);
    RightClick(0, 0);
    view.CreateGLCurve(CreateObject::Curve);
    for (const auto& [x, y] : {std::pair{10, -20}, {40, 30}, {60, -10}, {90, 20}})
        Click(x, y);
    RightClick(90, 20);
    view.CreateGLCurve(CreateObject::Pen);
    Click(110, -20);
    Drag(150, 30, 180, 30);
    Click(190, -20);
    RightClick(190, -20);
    view.CreateGLCurve(CreateObject::Measure);
    Click(-190, -80);
    Click(190, -80);
    RightClick(0, 0);

    // The nine tools from the line to the pen leave one curve each; the measure goes to a result
    // list of its own and does not count here.
    EXPECT_EQ(Curves().size(), 9u);
    EXPECT_EQ(measureResultList.size(), 1u);
    ASSERT_EQ(view.DrawScene(), 1);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(ReadWindowPixels(hwnd, w, h, rgba));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    // Pixel (5, 5), near the corner and away from the shapes, gives the background colour. At four
    // bytes a pixel its offset is (5 * w + 5) * 4. The pointer reaches into rgba, which must not
    // be resized while it is in use.
    const std::uint8_t* film = &rgba[(static_cast<std::size_t>(5) * w + 5) * 4];
    std::size_t drawn = 0;
    // Alpha is left out of the comparison, so a pixel counts as drawn when its colour differs.
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] != film[0] || rgba[i + 1] != film[1] || rgba[i + 2] != film[2])
            ++drawn;
    EXPECT_GT(drawn, 2000u);  // outlines, pieces and the measure arrow
    std::filesystem::create_directories("view_pictures");
    EXPECT_NE(stbi_write_png("view_pictures/DrawingTools.png", w, h, 4, rgba.data(), w * 4), 0);
}

}  // namespace
