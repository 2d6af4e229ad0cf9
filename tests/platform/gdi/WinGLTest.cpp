/*
 * Exercises the window, pixel format and context calls of WinGL together with the window surface
 * functions, and judges rendering by reading the window's pixels back. A test makes a Canvas,
 * makes its context current, draws with plain OpenGL, swaps, releases the context and then calls
 * ReadWindowPixels. The order matters: a context needs a pixel format set on the window's DC, and
 * drawing shows up in the window's pixels only after SwapBuffers. OpenGL counts rows from the
 * bottom while the pixels read back start with the top row.
 */
#include "platform/gdi/WinGL.h"
#include "platform/gdi/WindowSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

PIXELFORMATDESCRIPTOR CanvasFormat() {
    PIXELFORMATDESCRIPTOR pfd;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    // This is a request, not a demand: the chosen format reports 24 depth bits.
    pfd.cDepthBits = 32;
    return pfd;
}

// Owns a window and its OpenGL context. The constructor checks nothing, so gl may be null and
// tests look at it or at wglMakeCurrent's result. The context is deleted before the window it was
// created for.
struct Canvas {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC gl = nullptr;
    Canvas(int w, int h) {
        window = CreateSurfaceWindow(w, h);
        dc = GetDC(window);
        PIXELFORMATDESCRIPTOR pfd = CanvasFormat();
        SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
        gl = wglCreateContext(dc);
    }
    ~Canvas() {
        wglDeleteContext(gl);
        DestroySurfaceWindow(window);
    }
};

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Reads one pixel from tightly packed RGBA rows; width is in pixels and y counts down from the top
// row.
Rgba PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST(WinGLTest, PixelFormatIsChosenOnceAndNeededForAContext) {
    HWND window = CreateSurfaceWindow(16, 16);
    HDC dc = GetDC(window);
    EXPECT_EQ(GetDC(window), dc);  // the window's own DC
    PIXELFORMATDESCRIPTOR pfd = CanvasFormat();
    EXPECT_EQ(wglCreateContext(dc), nullptr);  // no format yet

    PIXELFORMATDESCRIPTOR noGL = pfd;
    // Without PFD_SUPPORT_OPENGL no format matches, and 0 is the failure value.
    noGL.dwFlags = PFD_DRAW_TO_WINDOW;
    EXPECT_EQ(ChoosePixelFormat(dc, &noGL), 0);
    EXPECT_EQ(ChoosePixelFormat(nullptr, &pfd), 0);

    const int format = ChoosePixelFormat(dc, &pfd);
    ASSERT_GT(format, 0);
    // A number other than the one chosen is refused, while setting the same format twice is
    // accepted.
    EXPECT_FALSE(SetPixelFormat(dc, format + 1, &pfd));
    EXPECT_TRUE(SetPixelFormat(dc, format, &pfd));
    EXPECT_TRUE(SetPixelFormat(dc, format, &pfd));
    EXPECT_EQ(GetPixelFormat(dc), format);

    PIXELFORMATDESCRIPTOR described;
    EXPECT_EQ(DescribePixelFormat(dc, format, sizeof(described), &described), 1);
    EXPECT_TRUE(described.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_EQ(described.cDepthBits, 24);

    HGLRC gl = wglCreateContext(dc);
    EXPECT_NE(gl, nullptr);
    EXPECT_TRUE(wglDeleteContext(gl));
    EXPECT_FALSE(wglDeleteContext(gl));
    DestroySurfaceWindow(window);
}

TEST(WinGLTest, SwapBuffersShowsWhatWasRendered) {
    Canvas canvas(64, 32);
    ASSERT_NE(canvas.gl, nullptr);
    ASSERT_TRUE(wglMakeCurrent(canvas.dc, canvas.gl));
    EXPECT_EQ(wglGetCurrentContext(), canvas.gl);
    EXPECT_EQ(wglGetCurrentDC(), canvas.dc);

    glViewport(0, 0, 64, 32);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 32, -1, 1);  // pixel units, y up
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3ub(0, 255, 0);
    glBegin(GL_QUADS);  // the right half, lower half in GL (bottom rows of the window)
    // The quad covers x 32 to 64 and y 0 to 16 in GL units, which is the bottom right quarter of
    // the window. A picture returned upside down would turn the pixel at (60, 2) green.
    glVertex2f(32, 0);
    glVertex2f(64, 0);
    glVertex2f(64, 16);
    glVertex2f(32, 16);
    glEnd();

    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(ReadWindowPixels(canvas.window, w, h, rgba));
    // The read itself succeeds here but reports an empty size.
    EXPECT_EQ(w * h, 0);  // nothing shown before the swap

    ASSERT_TRUE(SwapBuffers(canvas.dc));
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);

    ASSERT_TRUE(ReadWindowPixels(canvas.window, w, h, rgba));
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 32);
    const Rgba topLeft = PixelAt(rgba, w, 2, 2);
    EXPECT_EQ(topLeft.r, 255);
    EXPECT_EQ(topLeft.g, 0);
    const Rgba bottomRight = PixelAt(rgba, w, 60, 28);  // top row first: y 28 is near the bottom
    EXPECT_EQ(bottomRight.r, 0);
    EXPECT_EQ(bottomRight.g, 255);
    const Rgba topRight = PixelAt(rgba, w, 60, 2);
    EXPECT_EQ(topRight.r, 255);
}

TEST(WinGLTest, ContextsAreCurrentPerThreadAndFollowTheWindowSize) {
    Canvas canvas(20, 10);
    ASSERT_TRUE(wglMakeCurrent(canvas.dc, canvas.gl));
    // A non-null starting value, so that the null found later must have come from the other
    // thread. The join makes the result ready to read.
    HGLRC seenOnOtherThread = reinterpret_cast<HGLRC>(1);
    std::thread([&] { seenOnOtherThread = wglGetCurrentContext(); }).join();
    EXPECT_EQ(seenOnOtherThread, nullptr);
    wglMakeCurrent(nullptr, nullptr);

    // The window is resized while no context is current, and the next wglMakeCurrent has to pick
    // up the new size. Pixel (29, 11) read at the end lies outside the old 20 x 10 area. No
    // viewport is set, as glClear doesn't depend on it.
    SetSurfaceWindowSize(canvas.window, 30, 12);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(canvas.window, &rect));
    EXPECT_EQ(rect.right - rect.left, 30);
    EXPECT_EQ(rect.bottom - rect.top, 12);
    ASSERT_TRUE(wglMakeCurrent(canvas.dc, canvas.gl));
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(canvas.dc);
    wglMakeCurrent(nullptr, nullptr);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(ReadWindowPixels(canvas.window, w, h, rgba));
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(PixelAt(rgba, w, 29, 11).b, 255);
}

TEST(WinGLTest, FontBitmapsDrawTextThroughDisplayLists) {
    Canvas canvas(64, 32);
    ASSERT_TRUE(wglMakeCurrent(canvas.dc, canvas.gl));
    HFONT font = CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                             ANTIALIASED_QUALITY, DEFAULT_PITCH, L"微软雅黑");
    ASSERT_NE(font, nullptr);
    // wglUseFontBitmapsW takes the glyphs from the font selected in the DC, so this has to come
    // first.
    SelectObject(canvas.dc, font);
    const GLuint base = glGenLists(96);
    ASSERT_TRUE(wglUseFontBitmapsW(canvas.dc, 32, 96, base));

    glViewport(0, 0, 64, 32);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 32, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3ub(255, 255, 255);
    // The raster position stores the current colour for bitmaps, so glColor3ub has to come before
    // it. The text's baseline lies at GL y 8.
    glRasterPos2f(4, 8);
    // List base + 0 holds character 32, so the offset makes 'H' (72) call list base + 40. If base
    // is under 32 the unsigned value wraps, and adding the character wraps it back.
    glListBase(base - 32);
    const char text[] = "HI";
    glCallLists(2, GL_UNSIGNED_BYTE, text);
    SwapBuffers(canvas.dc);
    glDeleteLists(base, 96);
    wglMakeCurrent(nullptr, nullptr);
    // Deleting succeeds although the font is still selected in the DC.
    EXPECT_TRUE(DeleteObject(font));

    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(ReadWindowPixels(canvas.window, w, h, rgba));
    int lit = 0, litBelowBaseline = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (PixelAt(rgba, w, x, y).r > 128) {
                ++lit;
                // With h = 32 this counts rows 25 to 31. Row 24, the first one under the baseline,
                // is left out as tolerance.
                if (y > h - 8)
                    ++litBelowBaseline;  // rows under the baseline at GL y 8
            }
        }
    }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(litBelowBaseline, 0);  // capitals sit on the baseline
}

}  // namespace
