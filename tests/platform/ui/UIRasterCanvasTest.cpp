#include "platform/ui/UIRasterCanvas.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>

#include "platform/gdi/WinGL.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

namespace {

// Channels of a straight 0xAARRGGBB pixel.
int R(std::uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
int G(std::uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
int B(std::uint32_t p) {
    return static_cast<int>(p & 0xFF);
}
bool Near(std::uint32_t p, std::uint32_t want, int tolerance = 8) {
    return std::abs(R(p) - R(want)) <= tolerance && std::abs(G(p) - G(want)) <= tolerance &&
           std::abs(B(p) - B(want)) <= tolerance;
}
::testing::AssertionResult PixelIs(const TWindowImage& image, int x, int y, std::uint32_t want, int tolerance = 8) {
    std::uint32_t p = image.Pixel(x, y);
    if (Near(p, want, tolerance))
        return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof text, "pixel (%d, %d) is %08X, wanted %08X", x, y, p, want);
    return ::testing::AssertionFailure() << text;
}

// A bitmap of straight B, G, R, A pixels made by a function of the position.
template <typename F> HBITMAP MakeBitmap(int w, int h, F colorAt) {
    BYTE* bits = nullptr;
    HBITMAP bitmap = CRenderEngine::CreateARGB32Bitmap(nullptr, w, h, &bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = colorAt(x, y);
            BYTE* p = bits + (y * w + x) * 4;
            p[0] = static_cast<BYTE>(c), p[1] = static_cast<BYTE>(c >> 8), p[2] = static_cast<BYTE>(c >> 16);
            p[3] = static_cast<BYTE>(c >> 24);
        }
    return bitmap;
}

// Everything pixels inside a rectangle: the bounds of the pixels near a colour in the image.
RECT BoundsOf(const TWindowImage& image, std::uint32_t color, int tolerance, int& count) {
    RECT bounds{image.width, image.height, -1, -1};
    count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (Near(image.Pixel(x, y), color, tolerance)) {
                ++count;
                bounds.left = std::min<LONG>(bounds.left, x), bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1),
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    return bounds;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

LRESULT CanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A GL child window over a rectangle of the parent, cleared to one colour and swapped.
HWND MakeGLCanvas(HWND parent, const RECT& at, float r, float g, float b) {
    static const bool registered = [] {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = &CanvasProc;
        wc.lpszClassName = L"RasterTestCanvas";
        return RegisterClassExW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND canvas = CreateWindowExW(0, L"RasterTestCanvas", L"", WS_CHILD | WS_VISIBLE, at.left, at.top,
                                  at.right - at.left, at.bottom - at.top, parent, nullptr, nullptr, nullptr);
    HDC dc = GetDC(canvas);
    PIXELFORMATDESCRIPTOR pfd;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
    HGLRC gl = wglCreateContext(dc);
    wglMakeCurrent(dc, gl);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(dc);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(gl);
    return canvas;
}

const wchar_t* kCanvasLayout = LR"(<Window size="300,260">
  <Font id="0" name="Microsoft YaHei" size="22" bold="true"/>
  <VerticalLayout bkcolor="#FF2050A0" inset="10,10,10,10" childpadding="6">
    <Button name="ok" height="40" bkcolor="#FFE0E0E0" bordersize="2" bordercolor="#FFC00000" borderround="12,12"
            text="OK" font="0" textcolor="#FF008000"/>
    <Edit name="amount" height="30" bkcolor="#FFFFFFFF" tipvalue="Amount" tipvaluecolor="#FFC000C0" font="0"/>
    <Control name="panel" height="40" bkcolor="#FF000000" bkimage="file='nine' corner='4,4,4,4'"/>
    <Button name="off" height="30" enabled="false" text="Off" font="0" disabledtextcolor="#FF602000"
            normalimage="file='green'" disabledimage="file='grey'"/>
    <Control name="canvas" height="40"/>
  </VerticalLayout>
</Window>)";

// The nine-patch fixture: red 4-pixel corners, yellow edges and a half-transparent white middle.
std::uint32_t NinePatch(int x, int y) {
    bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
    if (edgeX && edgeY)
        return 0xFFFF0000;
    if (edgeX || edgeY)
        return 0xFFFFFF00;
    return 0x80FFFFFF;
}

}  // namespace

TEST(UIRasterCanvasTest, LayoutRendersColoursBordersTextsImagesStatesAndGLCanvas) {
    CUITestDriver driver;
    TestWindow window(kCanvasLayout);
    HWND hwnd = driver.Open(&window, nullptr, 0x10CF0000, 0, 300, 260);
    ASSERT_NE(hwnd, nullptr);
    CPaintManagerUI* manager = driver.Manager();
    manager->AddImage(L"nine", MakeBitmap(12, 12, NinePatch), 12, 12, true);
    manager->AddImage(L"green", MakeBitmap(2, 2, [](int, int) { return 0xFF00C000u; }), 2, 2, false);
    manager->AddImage(L"grey", MakeBitmap(2, 2, [](int, int) { return 0xFFB0B0B0u; }), 2, 2, false);
    manager->Invalidate();
    HWND canvas = MakeGLCanvas(hwnd, driver.Rect(L"canvas"), 0, 1, 0);

    TWindowImage image = driver.Capture();
    ASSERT_EQ(image.width, 300);
    ASSERT_EQ(image.height, 260);
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/raster-layout.png"));

    // Background, and the button's fill inside its border.
    EXPECT_TRUE(PixelIs(image, 4, 4, 0xFF2050A0));
    RECT ok = driver.Rect(L"ok");
    EXPECT_TRUE(PixelIs(image, ok.left + 12, ok.top + 8, 0xFFE0E0E0));
    // The border: straight along the middle of an edge, rounded off at the corner.
    EXPECT_TRUE(PixelIs(image, (ok.left + ok.right) / 2, ok.top, 0xFFC00000, 40));
    EXPECT_TRUE(PixelIs(image, ok.left, (ok.top + ok.bottom) / 2, 0xFFC00000, 40));
    EXPECT_TRUE(PixelIs(image, ok.left, ok.top, 0xFF2050A0, 40));

    // Texts: the button's green pixels and the edit's placeholder lie inside their rectangles,
    // centred as the default alignment has them.
    int count = 0;
    RECT green = BoundsOf(image, 0xFF008000, 50, count);
    EXPECT_GT(count, 20);
    EXPECT_TRUE(Inside(green, ok)) << green.left << "," << green.top << "," << green.right << "," << green.bottom;
    EXPECT_NEAR((green.left + green.right) / 2.0, (ok.left + ok.right) / 2.0, 3);
    EXPECT_NEAR((green.top + green.bottom) / 2.0, (ok.top + ok.bottom) / 2.0, 4);
    RECT amount = driver.Rect(L"amount");
    RECT tip = BoundsOf(image, 0xFFC000C0, 50, count);
    EXPECT_GT(count, 20);
    EXPECT_TRUE(Inside(tip, amount));

    // Nine-patch: corners keep their 4 pixels, the edges stretch, the half-clear middle blends
    // with the black under it.
    RECT panel = driver.Rect(L"panel");
    EXPECT_TRUE(PixelIs(image, panel.left + 1, panel.top + 1, 0xFFFF0000));
    EXPECT_TRUE(PixelIs(image, panel.right - 2, panel.bottom - 2, 0xFFFF0000));
    EXPECT_TRUE(PixelIs(image, panel.left + 6, panel.top + 1, 0xFFFFFF00));
    EXPECT_TRUE(PixelIs(image, (panel.left + panel.right) / 2, panel.top + 2, 0xFFFFFF00));
    EXPECT_TRUE(PixelIs(image, panel.left + 1, (panel.top + panel.bottom) / 2, 0xFFFFFF00));
    EXPECT_TRUE(PixelIs(image, (panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2, 0xFF808080, 6));

    // The disabled button shows its disabled image and text colour.
    RECT off = driver.Rect(L"off");
    EXPECT_TRUE(PixelIs(image, off.left + 2, off.top + 2, 0xFFB0B0B0));
    RECT brown = BoundsOf(image, 0xFF602000, 40, count);
    EXPECT_GT(count, 10);
    EXPECT_TRUE(Inside(brown, off));
    BoundsOf(image, 0xFF00C000, 10, count);
    EXPECT_EQ(count, 0) << "the normal image is not drawn for a disabled button";

    // The GL canvas child shows its last swapped pixels at its place.
    RECT at = driver.Rect(L"canvas");
    EXPECT_TRUE(PixelIs(image, (at.left + at.right) / 2, (at.top + at.bottom) / 2, 0xFF00FF00, 2));
    EXPECT_TRUE(PixelIs(image, at.left, at.top, 0xFF00FF00, 2));
    EXPECT_TRUE(PixelIs(image, at.left, at.top - 1, 0xFF2050A0));
    DestroyWindow(canvas);
}

TEST(UIRasterCanvasTest, OnlyTheInvalidatedAreaIsRepainted) {
    CUITestDriver driver;
    TestWindow window(LR"(<Window size="200,100"><HorizontalLayout>
        <Control name="a" bkcolor="#FF0000FF"/><Control name="b" bkcolor="#FFFF0000"/>
      </HorizontalLayout></Window>)");
    HWND hwnd = driver.Open(&window, nullptr, 0x10CF0000, 0, 200, 100);
    RECT a = driver.Rect(L"a"), b = driver.Rect(L"b");
    TWindowImage before = driver.Capture();
    ASSERT_TRUE(PixelIs(before, a.left + 5, 5, 0xFF0000FF));

    // Both change; only a's area is left to paint.
    driver.Find(L"a")->SetBkColor(0xFF00FF00);
    driver.Find(L"b")->SetBkColor(0xFFFFFF00);
    ValidateRect(hwnd, nullptr);
    InvalidateRect(hwnd, &a, FALSE);
    RECT waiting{};
    EXPECT_TRUE(GetUpdateRect(hwnd, &waiting, FALSE));
    EXPECT_EQ(waiting.right, a.right);
    TWindowImage after = driver.Capture();
    EXPECT_TRUE(PixelIs(after, a.left + 5, 5, 0xFF00FF00));
    EXPECT_TRUE(PixelIs(after, b.left + 5, 5, 0xFFFF0000)) << "outside the area: not repainted";
    EXPECT_FALSE(GetUpdateRect(hwnd, &waiting, FALSE));
    // The paint log still lists every control of the pass.
    EXPECT_FALSE(driver.Painted(L"b").empty());

    // Invalidated areas add up; a control's own change invalidates it.
    driver.Find(L"b")->SetBkColor(0xFF00FFFF);
    after = driver.Capture();
    EXPECT_TRUE(PixelIs(after, b.left + 5, 5, 0xFF00FFFF));
}

TEST(UIRasterCanvasTest, TextAlignmentEllipsisAndWordBreak) {
    CRasterCanvas canvas;
    CPaintManagerUI manager;
    manager.SetDefaultFont(L"Microsoft YaHei", 16, false, false, false);
    ASSERT_TRUE(canvas.Resize(200, 120));
    struct Case {
        UINT style;
        const wchar_t* text;
        RECT rc;
        const char* what;
    } cases[] = {
        {DT_LEFT | DT_SINGLELINE | DT_VCENTER, L"Left", {10, 10, 190, 50}, "left"},
        {DT_CENTER | DT_SINGLELINE | DT_VCENTER, L"Mid", {10, 10, 190, 50}, "centre"},
        {DT_RIGHT | DT_SINGLELINE | DT_VCENTER, L"Right", {10, 10, 190, 50}, "right"},
        {DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS, L"A very long text that cannot fit", {10, 10, 80, 40}, "ellipsis"},
        {DT_LEFT | DT_WORDBREAK, L"one two three four five six", {10, 10, 70, 110}, "word break"},
    };
    for (auto& c : cases) {
        canvas.BeginPaint(RECT{0, 0, 200, 120});
        canvas.DrawText(&manager, c.rc, c.text, 0xFF000000, -1, c.style);
        canvas.EndPaint();
        TWindowImage image;
        canvas.CopyTo(image);
        int count = 0;
        RECT ink = BoundsOf(image, 0xFF000000, 120, count);
        ASSERT_GT(count, 0) << c.what;
        EXPECT_TRUE(Inside(ink, c.rc)) << c.what;
        const int w = c.rc.right - c.rc.left;
        if (c.style & DT_CENTER) {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, (c.rc.left + c.rc.right) / 2.0, 3) << c.what;
        } else if (c.style & DT_RIGHT) {
            EXPECT_GE(ink.right, c.rc.right - 3) << c.what;
        } else {
            EXPECT_LE(ink.left, c.rc.left + 3) << c.what;
        }
        if (c.style & DT_VCENTER) {
            EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (c.rc.top + c.rc.bottom) / 2.0, 5) << c.what;
        }
        if (c.style & DT_END_ELLIPSIS) {  // the dots of "..." reach the right end
            EXPECT_GE(ink.right, c.rc.right - w / 5) << c.what;
        }
        if (c.style & DT_WORDBREAK) {  // several lines
            EXPECT_GT(ink.bottom - ink.top, 50) << c.what;
        }
    }
    // Outside the pass's area nothing is drawn.
    canvas.BeginPaint(RECT{0, 0, 200, 120});  // clears the last case
    canvas.EndPaint();
    canvas.BeginPaint(RECT{0, 0, 5, 5});
    canvas.DrawText(&manager, RECT{10, 10, 190, 50}, L"Hidden", 0xFF000000, -1, DT_SINGLELINE);
    canvas.FillColor(RECT{0, 60, 200, 120}, 0xFF000000);
    canvas.EndPaint();
    TWindowImage image;
    canvas.CopyTo(image);
    int count = 0;
    BoundsOf(image, 0xFF000000, 120, count);
    EXPECT_EQ(count, 0);
}

TEST(UIRasterCanvasTest, AHugeWindowGetsPixelsForItsTopLeftPartOnly) {
    CRasterCanvas canvas;
    EXPECT_TRUE(canvas.Resize(100000, 10));  // a layout may ask for any size
    EXPECT_EQ(canvas.GetWidth(), 8192);
    EXPECT_EQ(canvas.GetHeight(), 10);
    EXPECT_FALSE(canvas.Resize(100000, 10));  // the same size keeps the image
    canvas.BeginPaint(RECT{0, 0, 100000, 10});
    canvas.FillColor(RECT{8000, 0, 90000, 10}, 0xFF000000);
    canvas.EndPaint();
    TWindowImage image;
    canvas.CopyTo(image);
    EXPECT_EQ(image.Pixel(8191, 5), 0xFF000000u);
    EXPECT_EQ(image.Pixel(7999, 5), 0xFFFFFFFFu);
}

TEST(UIRasterCanvasTest, AnOwnedPopupWithATransparentBackgroundIsBlendedOverItsOwner) {
    CUITestDriver driver;
    TestWindow owner(LR"(<Window size="300,200"><VerticalLayout bkcolor="#FF2050A0"/></Window>)");
    HWND ownerWindow = driver.Open(&owner, nullptr, WS_POPUP, 0, 300, 200);
    ASSERT_NE(ownerWindow, nullptr);
    SetWindowPos(ownerWindow, nullptr, 500, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // A half-clear red half and nothing under the other half.
    const wchar_t* barLayout = LR"(<Window size="100,50" bktrans="true"><HorizontalLayout>
        <Control width="50" bkcolor="#80FF0000"/><Control/></HorizontalLayout></Window>)";
    TestWindow bar(barLayout, L"TransparentBar");
    TestWindow plain(LR"(<Window size="100,50"><HorizontalLayout><Control/></HorizontalLayout></Window>)", L"PlainBar");
    ASSERT_NE(bar.Create(ownerWindow, L"", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 100, 50), nullptr);
    ASSERT_NE(plain.Create(ownerWindow, L"", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 100, 50), nullptr);
    EXPECT_TRUE(bar.GetPaintManagerUI()->GetBackgroundTransparent());
    EXPECT_FALSE(plain.GetPaintManagerUI()->GetBackgroundTransparent());
    // Placed in screen coordinates over the owner; the plain one stays hidden.
    SetWindowPos(bar.GetHWND(), nullptr, 540, 430, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetWindowPos(plain.GetHWND(), nullptr, 640, 430, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    driver.PumpUntilIdle();

    TWindowImage image = driver.Capture(ownerWindow);
    ASSERT_TRUE(image);
    EXPECT_TRUE(PixelIs(image, 50, 40, 0xFF2050A0));  // the owner's own image has no popups
    ardenix::ComposeOwnedWindows(ownerWindow, image);
    EXPECT_TRUE(PixelIs(image, 50, 40, 0xFF902850, 3));   // red at half over the blue
    EXPECT_TRUE(PixelIs(image, 115, 40, 0xFF2050A0, 1));  // clear: the owner shows through
    EXPECT_TRUE(PixelIs(image, 160, 40, 0xFF2050A0, 1));  // a hidden popup is not drawn
    EXPECT_TRUE(PixelIs(image, 35, 40, 0xFF2050A0, 1));   // outside the popup

    // Shown, the plain popup covers the owner with the window colour.
    ShowWindow(plain.GetHWND(), SW_SHOWNA);
    image = driver.Capture(ownerWindow);
    ardenix::ComposeOwnedWindows(ownerWindow, image);
    EXPECT_TRUE(PixelIs(image, 160, 40, 0xFFFFFFFF, 1));
    DestroyWindow(ownerWindow);
}

TEST(UIRasterCanvasTest, ACharacterTheSkinFontLacksIsDrawnFromTheFallbackFont) {
    // The main window's system buttons, large enough to measure.
    CUITestDriver driver;
    TestWindow window(LR"(<Window size="220,60">
      <Font id="0" name="微软雅黑" size="28" default="true"/>
      <HorizontalLayout bkcolor="#FF2B2B2B" inset="10,10,10,10" childpadding="10">
        <Button name="min" width="40" text="-" textcolor="#FFFFFFFF"/>
        <Button name="max" width="40" text="□" textcolor="#FFFFFFFF"/>
        <Button name="restore" width="40" text="❐" textcolor="#FFFFFFFF"/>
        <Button name="close" width="40" text="×" textcolor="#FFFFFFFF"/>
      </HorizontalLayout>
    </Window>)");
    HWND hwnd = driver.Open(&window, nullptr, 0x10CF0000, 0, 220, 60);
    ASSERT_NE(hwnd, nullptr);
    TWindowImage image = driver.Capture();
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/raster-fallback-glyph.png"));

    // The restore symbol is a square with a shadow, about as wide as high (DejaVu draws it
    // 29 by 29 pixels at this size); WenQuanYi's missing-glyph box is 13 by 21.
    RECT restore = driver.Rect(L"restore");
    RECT ink{restore.right, restore.bottom, restore.left - 1, restore.top - 1};
    int lit = 0;
    for (int y = restore.top; y < restore.bottom; ++y)
        for (int x = restore.left; x < restore.right; ++x)
            if (Near(image.Pixel(x, y), 0xFFFFFFFF, 100)) {
                ++lit;
                ink.left = std::min<LONG>(ink.left, x), ink.right = std::max<LONG>(ink.right, x + 1);
                ink.top = std::min<LONG>(ink.top, y), ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    ASSERT_GT(lit, 40);
    const int inkWidth = ink.right - ink.left, inkHeight = ink.bottom - ink.top;
    EXPECT_GE(inkWidth, 18) << inkWidth << " by " << inkHeight;
    EXPECT_NEAR(inkWidth, inkHeight, 3) << inkWidth << " by " << inkHeight;

    // Measuring takes each character's own font: the symbol between letters adds its own width.
    CPaintManagerUI* manager = driver.Manager();
    const int letters = CRasterCanvas::MeasureTextWidth(manager, L"ab", 0);
    const int symbol = CRasterCanvas::MeasureTextWidth(manager, L"❐", 0);
    EXPECT_GT(symbol, 18);
    EXPECT_NEAR(CRasterCanvas::MeasureTextWidth(manager, L"a❐b", 0), letters + symbol, 1);
}

TEST(UIRasterCanvasTest, MeasuredTextsBreakIntoTheLinesTheyAreDrawnIn) {
    CPaintManagerUI manager;
    manager.SetDefaultFont(L"微软雅黑", 12, false, false, false);
    const int line = CRasterCanvas::MeasureText(&manager, L"移", -1, DT_SINGLELINE, 0).cy;
    const int glyph = CRasterCanvas::MeasureTextWidth(&manager, L"移", -1);
    ASSERT_GT(line, 12);
    ASSERT_EQ(glyph, 12);  // a CJK character is one em wide
    struct Case {
        UINT style;
        int width;
        int lines;
        int widest;  // in characters
    } cases[] = {
        {DT_SINGLELINE, 20, 1, 4},  // one line, however narrow
        {DT_WORDBREAK, 48, 1, 4},   // fits
        {DT_WORDBREAK, 28, 2, 2},   // the command bar's two lines of two
        {DT_WORDBREAK, 20, 4, 1},
    };
    for (const Case& c : cases) {
        const SIZE size = CRasterCanvas::MeasureText(&manager, L"移动步长", -1, c.style, c.width);
        EXPECT_EQ(size.cy, c.lines * line) << c.width;
        EXPECT_EQ(size.cx, c.widest * glyph) << c.width;
    }
}
