/*
 * Checks the frame's set-up and release, its view volume, its conversions between pixels and world
 * points, and one complete rendering. The creation and volume tests build their own frames, with
 * or without a window. The others use the fixture's 400 x 400 frame, where the default view puts
 * the world origin at pixel (200, 200), and compare results with values worked out from 2.5 units
 * a pixel. The rendering test draws between BeginScene and EndScene, which copies the window into
 * the pixel buffer that the colour checks sample.
 */
#include "drawframe/CGLDrawFrame.h"
#include "drawframe/GLDrawFunctions.h"

#include "FrameFixture.h"

#include "platform/gdi/WinGdi.h"

#include <GL/glu.h>
#include <gmock/gmock.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
// Once: the files after this one in a unity source take the declarations only.
#undef STB_IMAGE_WRITE_IMPLEMENTATION

#include <cmath>

namespace {

using ::testing::ElementsAre;

TEST(CGLDrawFrameCreate, FailsWithoutWindowAndSetsDefaults) {
    CGLDrawFrame none(nullptr);
    EXPECT_FALSE(none.Create());
    EXPECT_EQ(none.GetCarFilmPts(), nullptr);
    EXPECT_TRUE(none.GetCarFilmRect().points.empty());

    // Counted before the window exists and compared while it still does, so neither the window nor
    // the destroyed frame may leave an extra GDI object.
    const int gdiBefore = GdiLiveObjectCount();
    HWND window = CreateSurfaceWindow(300, 200);
    {
        CGLDrawFrame frame(window);
        EXPECT_TRUE(frame.hideWorld);
        ASSERT_TRUE(frame.Create());
        EXPECT_NE(frame.glContext, nullptr);
        EXPECT_EQ(wglGetCurrentContext(), nullptr);  // released after Create
        EXPECT_EQ(frame.fitWidth, 1520.0);
        EXPECT_EQ(frame.fitLength, 15000.0);
        EXPECT_EQ(frame.pictureLayer.textureNames.size(), 500u);
        EXPECT_EQ(frame.pictureLayer.usedSlots, 0);
        ASSERT_NE(frame.ruler, nullptr);
        EXPECT_EQ(frame.ruler->unit, 0);
        EXPECT_EQ(frame.ruler->unitScale, 1.0);
        // The outline is closed: the fifth point repeats the first. The length runs along x and
        // the width along y, both centred, so 15000 x 1520 gives corners at 7500 and 760 either
        // side of the origin.
        const auto& film = frame.GetCarFilmRect().points;
        ASSERT_EQ(film.size(), 5u);
        EXPECT_FLOAT_EQ(film[0].X(), -7500.0f);
        EXPECT_FLOAT_EQ(film[0].Y(), -760.0f);
        EXPECT_FLOAT_EQ(film[2].X(), 7500.0f);
        EXPECT_FLOAT_EQ(film[2].Y(), 760.0f);
        EXPECT_FLOAT_EQ(film[4].X(), film[0].X());
        EXPECT_FLOAT_EQ(film[0].Z(), -0.2f);

        // Fonts used while the frame lives are released with it.
        ASSERT_TRUE(frame.MakeCurrent());
        // Create left no context current, hence the MakeCurrent before the fonts are used. The
        // closing brace then destroys the frame with both fonts still set, which is what the count
        // below tests.
        frame.textFont.SetFont(20.0f, 700.0f);
        frame.nameFont.SetFont(20.0f, 400.0f);
        frame.ReleaseCurrent();
    }
    EXPECT_EQ(GdiLiveObjectCount(), gdiBefore);
    DestroySurfaceWindow(window);
}

TEST(CarFilmRectTest, ZeroSizeGivesFiveCornersAtTheOrigin) {
    CarFilmRect film;
    film.Set(0.0, 0.0);
    ASSERT_EQ(film.points.size(), 5u);
    for (const Position3D& p : film.points) {
        EXPECT_EQ(p.X(), 0.0f);
        EXPECT_EQ(p.Y(), 0.0f);
        EXPECT_FLOAT_EQ(p.Z(), -0.2f);
    }
    // A second Set replaces the five points instead of adding to them. Width 100 and length 300
    // give y of 50 and x of 150 either side of the origin.
    film.Set(100.0, 300.0);
    ASSERT_EQ(film.points.size(), 5u);
    EXPECT_FLOAT_EQ(film.points[1].X(), -150.0f);
    EXPECT_FLOAT_EQ(film.points[1].Y(), 50.0f);
    EXPECT_FLOAT_EQ(film.points[3].X(), 150.0f);
    EXPECT_FLOAT_EQ(film.points[3].Y(), -50.0f);
}

TEST(CGLDrawFrameVolume, ResizeKeepsThePixelSizeAndFitKeepsTheAspect) {
    // The volume is plain arithmetic here, so a frame without a window or context is enough.
    CGLDrawFrame frame(nullptr);
    // Before the first resize one pixel is 2.5 world units.
    frame.Resize(800, 200);
    EXPECT_FLOAT_EQ(frame.viewHeight, 500.0f);
    EXPECT_FLOAT_EQ(frame.viewWidth, 2000.0f);
    EXPECT_FLOAT_EQ(frame.homeWidth, 2000.0f);
    EXPECT_FLOAT_EQ(frame.homeHeight, 500.0f);
    // Taking 0 as 1 keeps the height from becoming zero: one pixel at 2.5 units gives 2.5, while
    // the width stays 800 * 2.5 = 2000.
    frame.Resize(800, 0);  // height 0 is taken as 1
    EXPECT_EQ(frame.viewportHeight, 1.0f);
    EXPECT_FLOAT_EQ(frame.viewHeight, 2.5f);
    EXPECT_FLOAT_EQ(frame.viewWidth, 2000.0f);

    struct Case {
        float w, h, expectW, expectH;
    };
    frame.viewportWidth = 400;
    frame.viewportHeight = 200;
    // The viewport is 2:1, and the fit only enlarges the side that falls short. 100 x 100 is too
    // narrow and widens to 200 x 100; 400 x 100 is too flat and grows to 400 x 200; 200 x 100
    // already matches and stays.
    for (const Case c : {Case{100, 100, 200, 100}, Case{400, 100, 400, 200}, Case{200, 100, 200, 100}}) {
        frame.FitViewVolume(c.w, c.h);
        EXPECT_FLOAT_EQ(frame.viewWidth, c.expectW) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(frame.viewHeight, c.expectH) << c.w << "x" << c.h;
    }
    EXPECT_FLOAT_EQ(frame.homeWidth, 2000.0f);  // home copies stay
}

using CGLDrawFrameConversion = FrameFixture;

TEST_F(CGLDrawFrameConversion, AgreesWithGluThroughTheFramesMatricesForZoomsAndPans) {
    struct View {
        double scale;
        float panX, panY;
        double offX, offY;
        float shiftX, shiftY;
    };
    // The views vary zoom, pan, camera offset and frame shift, first mostly alone and then
    // together, so a term applied in the wrong order or left unscaled shows up.
    const View views[] = {
        {1.0, 0, 0, 0, 0, 0, 0},         {2.0, 0, 0, 0, 0, 0, 0},      {0.37, 120, -40, 0, 0, 0, 0},
        {5.5, -300, 80, 12.5, -7, 0, 0}, {1.0, 0, 0, 0, 0, -500, 250}, {0.05, 10, 10, 300, 200, 40, -60},
    };
    const CPoint pixels[] = {{0, 0}, {200, 200}, {17, 333}, {399, 1}, {250, 90}};
    for (const View& v : views) {
        frame->camera->scale = v.scale;
        frame->camera->panTranslation = Vector3D(v.panX, v.panY, 0, 0);
        frame->camera->offsetX = v.offX;
        frame->camera->offsetY = v.offY;
        frame->translation = Position3D(v.shiftX, v.shiftY, 0, 1);
        for (const CPoint& p : pixels) {
            Position3D world;
            frame->ScreenToWorld(p, world, true);
            // Eye-space x = pan + scale (world + offset + shift); 2.5 units a pixel.
            const double expectX = ((p.x - 200) * 2.5 - v.panX) / v.scale - v.offX - v.shiftX;
            const double expectY = ((200 - p.y) * 2.5 - v.panY) / v.scale - v.offY - v.shiftY;
            // The tolerance grows with the value, as float coordinates lose absolute precision far
            // from the origin; at scale 0.05 they reach about ten thousand.
            EXPECT_NEAR(world.X(), expectX, 1e-3 * (1 + std::fabs(expectX)));
            EXPECT_NEAR(world.Y(), expectY, 1e-3 * (1 + std::fabs(expectY)));
            EXPECT_EQ(world.Z(), 0.0f);

            // The same through GLU with the camera's model-view and the frame's projection.
            double gx, gy, gz;
            double modelView[16];
            std::copy(std::begin(frame->camera->modelViewMatrix), std::end(frame->camera->modelViewMatrix), modelView);
            // The frame's shift is not part of the camera's matrix, so it is folded in here.
            // Elements 12 and 13 hold the translation of a column-major matrix, and the shift is
            // multiplied by the scale because it applies before scaling.
            modelView[12] += modelView[0] * v.shiftX;
            modelView[13] += modelView[5] * v.shiftY;
            const int viewport[4] = {0, 0, 400, 400};
            // GLU counts window y from the bottom, hence 400 - p.y. The depth of 0.5 needs no
            // matching value, since only x and y are compared.
            gluUnProject(p.x, 400 - p.y, 0.5, modelView, frame->projectionMatrix, viewport, &gx, &gy, &gz);
            EXPECT_NEAR(world.X(), gx, 1e-3 * (1 + std::fabs(gx)));
            EXPECT_NEAR(world.Y(), gy, 1e-3 * (1 + std::fabs(gy)));

            // Back to the screen within a pixel.
            CPoint back;
            frame->WorldToScreen(world, back);
            // One pixel of slack is needed because WorldToScreen truncates: a coordinate that
            // returns as 16.999 becomes 16 instead of 17.
            EXPECT_LE(std::abs(back.x - p.x), 1) << p.x << "," << p.y << " scale " << v.scale;
            EXPECT_LE(std::abs(back.y - p.y), 1) << p.x << "," << p.y << " scale " << v.scale;
        }
    }
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(CGLDrawFrameConversion, WorldToScreenTruncatesTowardZero) {
    // x = 10.9 pixels from the left edge, y = 20.5 pixels from the top.
    CPoint out;
    // Rounding to nearest would turn 10.9 into 11, so the expected 10 tells the two apart.
    frame->WorldToScreen(
        Position3D(static_cast<float>((10.9 - 200) * 2.5), static_cast<float>((200 - 20.5) * 2.5), 0, 1), out);
    EXPECT_EQ(out.x, 10);
    EXPECT_EQ(out.y, 20);

    std::vector<int> flat;
    // Triples go in and pairs come out, with z dropped. (250, -250) lies 100 pixels right of and
    // below the centre, giving (300, 300).
    frame->WorldPtsToScreen({0, 0, 0, 250, -250, 0}, flat);
    EXPECT_THAT(flat, ElementsAre(200, 200, 300, 300));
}

TEST_F(CGLDrawFrameConversion, PointListsSkipNeighboursWithinTwoPixels) {
    std::vector<Position3D> world{Position3D(1, 2, 3, 1)};  // existing entries stay
    // (11, 11) is one pixel from (10, 10) and is dropped; (12, 13) is two across and three down
    // from it and is kept. With the entry already there, that makes three.
    frame->ScreenPtsToWorld({{10, 10}, {11, 11}, {12, 13}}, world);
    ASSERT_EQ(world.size(), 3u);
    EXPECT_FLOAT_EQ(world[1].X(), (10 - 200) * 2.5f);
    EXPECT_FLOAT_EQ(world[2].Y(), (200 - 13) * 2.5f);
    EXPECT_EQ(world[2].W(), 1.0f);

    ASSERT_TRUE(frame->MakeCurrent());
    std::vector<float> floats;
    // The two kept points give three floats each, with z fixed at 5 instead of the 0 that
    // ScreenToWorld gives.
    frame->ScreenPtsToWorldFloats({{10, 10}, {11, 11}, {12, 13}}, floats);
    ASSERT_EQ(floats.size(), 6u);
    EXPECT_EQ(floats[2], 5.0f);
    EXPECT_EQ(floats[5], 5.0f);

    // Kept: 9 right and 15 down of the last kept pixel; dropped: 9 right and 9 down.
    std::vector<CPoint> reduced;
    const float px = 2.5f;
    frame->WorldPtsToScreenReduced({0, 0, 0, 9 * px, -9 * px, 0, 9 * px, -15 * px, 0}, reduced);
    ASSERT_EQ(reduced.size(), 2u);
    EXPECT_EQ(reduced[1].x, 209);
    EXPECT_EQ(reduced[1].y, 215);

    float overlay[3] = {0, 0, 0};
    // 100 pixels right of and above the centre, at 2.5 units each, is (250, 250) in overlay units.
    frame->ScreenToOverlay(CPoint(300, 100), overlay);
    EXPECT_NEAR(overlay[0], 250.0f, 1e-3);
    EXPECT_NEAR(overlay[1], 250.0f, 1e-3);
    frame->ReleaseCurrent();
}

TEST_F(CGLDrawFrameConversion, ZoomAtKeepsThePointUnderTheMouse) {
    const CPoint mouse(120, 310);
    Position3D before;
    frame->ScreenToWorld(mouse, before, true);
    // The factors build on one another while every result is compared with the first point, so
    // small errors that add up would be caught too.
    for (float factor : {1.2f, 1.2f, 0.8f, 3.0f}) {
        frame->ZoomAt(factor, mouse.x, mouse.y);
        Position3D after;
        frame->ScreenToWorld(mouse, after, true);
        EXPECT_NEAR(after.X(), before.X(), 1e-2);
        EXPECT_NEAR(after.Y(), before.Y(), 1e-2);
    }
    EXPECT_NEAR(frame->camera->scale, 1.2 * 1.2 * 0.8 * 3.0, 1e-5);
    EXPECT_EQ(frame->camera->offsetX, frame->zoomOffsetX);

    // The limit looks at the scale before the step: 4900 is below 5000, so it may still grow to
    // 5880, and only the next enlargement is refused. Shrinking from above the limit still works.
    frame->camera->scale = 4900;
    frame->ZoomAt(1.2f, 0, 0);
    EXPECT_NEAR(frame->camera->scale, 5880, 1e-2);
    frame->ZoomAt(1.2f, 0, 0);
    EXPECT_NEAR(frame->camera->scale, 5880, 1e-2);  // refused above 5000
    frame->ZoomAt(0.5f, 0, 0);
    EXPECT_NEAR(frame->camera->scale, 2940, 1e-2);
}

using CGLDrawFrameScene = FrameFixture;

TEST_F(CGLDrawFrameScene, RendersFilmPolylineMeshAndLabelIntoPixels) {
    // One pixel = 2.5 units; a film of 600 x 800 covers pixels 40..360 across, 80..320 down.
    frame->carFilmRect->Set(600.0, 800.0);
    frame->hideWorld = false;
    BeginScene();
    // Each ApplyOverlay or ApplyWorldTransform is matched by a glPopMatrix, so the next pass does
    // not start from the previous one's transform.
    frame->camera->ApplyOverlay();
    frame->DrawBackgroundPlane();
    glPopMatrix();

    frame->ApplyWorldTransform();
    const auto& film = frame->carFilmRect->points;
    glPushMatrix();
    // Moves the film back so that the mesh at z 0 and the line at z 1 lie well in front of it.
    glTranslatef(0, 0, -100);
    // Corners 0, 3, 2, 1 run counter-clockwise seen from positive z, the reverse of the order in
    // which Set stores them.
    GLDrawQuad(film[0], film[3], film[2], film[1], RGB(215, 215, 215), true);
    glPopMatrix();

    // A filled triangle mesh: a square of 200 x 200 units left of the centre.
    const std::vector<float> square{-300, -100, 0, -100, -100, 0, -100, 100, 0, -300, 100, 0};
    // Two triangles share the diagonal from vertex 0 to vertex 2. The square covers pixels 80 to
    // 160 across and 160 to 240 down, so the sample at (120, 200) is its centre.
    GLDrawTriMesh(square, Vector3D(0, 0, 1, 0), {0, 1, 2, 0, 2, 3}, RGB(0, 0, 255), 255);
    // A polyline: a thick red horizontal line right of the centre at world y = -250.
    const std::vector<float> line{100, -250, 1, 350, -250, 1};
    GLDrawLineStrip(2, line.data(), RGB(255, 0, 0), 5.0f);
    glPopMatrix();
    glDisable(GL_NORMALIZE);

    frame->camera->ApplyOverlay();
    float labelAt[2] = {100.0f, 300.0f};  // overlay units: pixel (240, 80)
    frame->DrawLabel(40, L"FILM 膜", labelAt);
    glPopMatrix();
    EndScene();
    EXPECT_EQ(frame->textFont.font, nullptr);  // the print released its font

    // Written before the colour checks, so the picture is there to look at when one of them fails.
    stbi_write_png((OutputFolder() / "frame-scene.png").string().c_str(), width, height, 4, pixels.data(), width * 4);

    ASSERT_EQ(width, 400);
    auto expectColour = [&](int x, int y, int r, int g, int b, const char* what) {
        const Rgb c = At(x, y);
        EXPECT_NEAR(c.r, r, 3) << what;
        EXPECT_NEAR(c.g, g, 3) << what;
        EXPECT_NEAR(c.b, b, 3) << what;
    };
    // Pixel (10, 10) is near world (-475, 475), beyond the film's 400 and 300. Pixel (300, 150) is
    // (250, 125), on the film but clear of the mesh, line and label.
    expectColour(10, 10, 128, 128, 128, "background");
    expectColour(300, 150, 215, 215, 215, "film");
    expectColour(120, 200, 0, 0, 255, "mesh");
    expectColour(300, 300, 255, 0, 0, "polyline");
    // Rasterising may put the edge a pixel or so to either side, so five columns are searched for
    // the exact outline colour.
    bool outline = false;  // the film's left edge, world x -400, runs along pixel column 40
    for (int x = 38; x <= 42; ++x) {
        const Rgb c = At(x, 150);
        outline = outline || (c.r == 32 && c.g == 178 && c.b == 170);
    }
    EXPECT_TRUE(outline);

    int labelPixels = 0;
    for (int y = 60; y < 100; ++y)
        for (int x = 240; x < 400; ++x) {
            const Rgb c = At(x, y);
            if (c.r == 225 && c.g == 60 && c.b == 60)
                ++labelPixels;
        }
    // Glyph shapes depend on the font found, so a lower bound on pixels of the exact text colour
    // is used instead of a fixed count.
    EXPECT_GT(labelPixels, 100);
}

}  // namespace
