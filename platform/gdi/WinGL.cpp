/*
 * Implements the WGL calls over OSMesa, which draws into ordinary memory. The calls build on each
 * other: a window's DC needs SetPixelFormat before wglCreateContext and wglMakeCurrent succeed,
 * and SwapBuffers then copies what was drawn to the image the window shows. Contexts sit in one
 * table under the mutex shared with the GDI code, while the current binding is kept per thread.
 * The pixel buffers belong to the window, not to the context, so they outlive a change of context.
 */
#include "platform/gdi/WinGL.h"

#include "platform/gdi/GdiState.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kOnlyPixelFormat = 1;
constexpr int kDepthBits = 24;

struct GLContext {
    OSMesaContext mesa = nullptr;  // owned
    ~GLContext() {
        if (mesa)
            OSMesaDestroyContext(mesa);
    }
};

std::unordered_map<HGLRC, std::unique_ptr<GLContext>>& Contexts() {
    static std::unordered_map<HGLRC, std::unique_ptr<GLContext>> contexts;  // guarded by gdi::Mutex()
    return contexts;
}

struct CurrentBinding {
    HDC dc = nullptr;
    HGLRC context = nullptr;
};
thread_local CurrentBinding current;  // each thread has its own current context, as with WGL

// Null for an unknown or deleted handle. The handle serves purely as a key and is not
// dereferenced, so a stale one does no harm here. The caller holds gdi::Mutex().
GLContext* FindContext(HGLRC context) {
    auto& contexts = Contexts();
    auto it = contexts.find(context);
    return it == contexts.end() ? nullptr : it->second.get();
}

// Unbinds the calling thread's context. glFinish comes first, while the context is still current,
// so that pending drawing lands in the window's buffer.
void Release() {
    if (current.context) {
        glFinish();
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    }
    current = CurrentBinding{};
}

void FillOnlyFormat(PIXELFORMATDESCRIPTOR& d) {
    // Starting from a default descriptor sets nSize and nVersion and leaves the fields not named
    // below at zero. The shifts describe R, G, B, A byte order, matching OSMESA_RGBA.
    d = PIXELFORMATDESCRIPTOR{};
    d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = 24;
    d.cRedBits = d.cGreenBits = d.cBlueBits = 8;
    d.cRedShift = 0;
    d.cGreenShift = 8;
    d.cBlueShift = 16;
    d.cAlphaBits = 8;
    d.cAlphaShift = 24;
    d.cDepthBits = kDepthBits;
    d.iLayerType = PFD_MAIN_PLANE;
}

}  // namespace

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    std::lock_guard lock(gdi::Mutex());
    if (!gdi::WindowOfDC(dc) || !descriptor)
        return 0;
    if (!(descriptor->dwFlags & PFD_SUPPORT_OPENGL) || descriptor->iPixelType != PFD_TYPE_RGBA)
        return 0;
    if (descriptor->dwFlags & (PFD_STEREO | PFD_DRAW_TO_BITMAP))
        return 0;
    // Colour and depth sizes in the request are not compared: asking for a 16-bit depth buffer
    // also yields this format.
    return kOnlyPixelFormat;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    std::lock_guard lock(gdi::Mutex());
    gdi::SurfaceWindow* window = gdi::WindowOfDC(dc);
    if (!window || format != kOnlyPixelFormat)
        return FALSE;
    if (window->pixelFormat != 0 && window->pixelFormat != format)
        return FALSE;
    window->pixelFormat = format;
    return TRUE;
}

int GetPixelFormat(HDC dc) {
    std::lock_guard lock(gdi::Mutex());
    gdi::SurfaceWindow* window = gdi::WindowOfDC(dc);
    return window ? window->pixelFormat : 0;
}

int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor) {
    std::lock_guard lock(gdi::Mutex());
    if (!gdi::WindowOfDC(dc))
        return 0;
    // With a null descriptor the call merely asks for the number of formats, so format and size
    // are not looked at.
    if (descriptor) {
        if (format != kOnlyPixelFormat || size < sizeof(PIXELFORMATDESCRIPTOR))
            return 0;
        FillOnlyFormat(*descriptor);
    }
    return 1;  // number of formats
}

HGLRC wglCreateContext(HDC dc) {
    std::lock_guard lock(gdi::Mutex());
    gdi::SurfaceWindow* window = gdi::WindowOfDC(dc);
    if (!window || window->pixelFormat == 0)
        return nullptr;
    auto context = std::make_unique<GLContext>();
    context->mesa = OSMesaCreateContextExt(OSMESA_RGBA, kDepthBits, 0, 0, nullptr);
    if (!context->mesa)
        return nullptr;
    // The address of the context object is its handle, taken before ownership moves into the
    // table.
    HGLRC handle = reinterpret_cast<HGLRC>(context.get());
    Contexts().emplace(handle, std::move(context));
    return handle;
}

BOOL wglDeleteContext(HGLRC context) {
    std::lock_guard lock(gdi::Mutex());
    if (!FindContext(context))
        return FALSE;
    // The caller's own binding is dropped first, so that the context is not destroyed while this
    // thread still draws with it.
    if (current.context == context)
        Release();
    Contexts().erase(context);
    return TRUE;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    std::lock_guard lock(gdi::Mutex());
    if (!context) {
        Release();
        return TRUE;
    }
    GLContext* gl = FindContext(context);
    gdi::SurfaceWindow* window = gdi::WindowOfDC(dc);
    if (!gl || !window || window->pixelFormat == 0)
        return FALSE;
    // OSMesa refuses an empty buffer, so a window without area gets one pixel.
    const int width = std::max(1, window->width);
    const int height = std::max(1, window->height);
    // This must precede the resize below, since assign may move the memory the old context is
    // drawing into.
    if (current.context)
        Release();
    // Binding again at an unchanged size keeps the earlier drawing; a new size starts from zeroed
    // pixels. 640 by 480 takes 1,228,800 bytes.
    if (window->renderWidth != width || window->renderHeight != height) {
        window->renderPixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
        window->renderWidth = width;
        window->renderHeight = height;
    }
    // On failure the thread is left without a current context, because the former one was released
    // above.
    if (!OSMesaMakeCurrent(gl->mesa, window->renderPixels.data(), GL_UNSIGNED_BYTE, width, height))
        return FALSE;
    current = CurrentBinding{dc, context};
    return TRUE;
}

HGLRC wglGetCurrentContext() {
    return current.context;
}

HDC wglGetCurrentDC() {
    return current.dc;
}

BOOL SwapBuffers(HDC dc) {
    std::lock_guard lock(gdi::Mutex());
    gdi::SurfaceWindow* window = gdi::WindowOfDC(dc);
    if (!window || window->pixelFormat == 0)
        return FALSE;
    if (current.dc == dc && current.context)
        glFinish();
    // A copy, not an exchange: the drawing buffer keeps its contents. The size is stored along
    // with the pixels, so they agree even if the window is resized afterwards.
    window->shownPixels = window->renderPixels;
    window->shownWidth = window->renderWidth;
    window->shownHeight = window->renderHeight;
    return TRUE;
}

BOOL wglUseFontBitmapsW(HDC dc, DWORD first, DWORD count, DWORD listBase) {
    std::lock_guard lock(gdi::Mutex());
    gdi::DeviceContext* context = gdi::FindDC(dc);
    gdi::FontObject* font = gdi::FontOfDC(context);
    if (!context || !font || !current.context)
        return FALSE;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    std::vector<GLubyte> bits;
    for (DWORD i = 0; i < count; ++i) {
        gdi::GlyphImage glyph;
        gdi::RenderGlyph(font, first + i, glyph);
        const int rowBytes = (glyph.width + 7) / 8;
        // The extra byte keeps the buffer non-empty for a glyph without pixels, such as a space.
        bits.assign(static_cast<std::size_t>(rowBytes) * glyph.height + 1, 0);
        for (int row = 0; row < glyph.height; ++row) {
            GLubyte* out =
                bits.data() + static_cast<std::size_t>(glyph.height - 1 - row) * rowBytes;  // GL rows run upwards
            for (int col = 0; col < glyph.width; ++col) {
                if (glyph.coverage[static_cast<std::size_t>(row) * glyph.width + col] >= 128) {
                    out[col / 8] |= static_cast<GLubyte>(0x80 >> (col % 8));
                }
            }
        }
        glNewList(listBase + i, GL_COMPILE);
        // The origin is measured from the lower left corner: a glyph 10 rows high with top 8 has
        // 10 - 8 = 2 rows below the baseline. The advance moves the raster position on for the
        // next list.
        glBitmap(glyph.width, glyph.height, static_cast<GLfloat>(-glyph.left),
                 static_cast<GLfloat>(glyph.height - glyph.top), static_cast<GLfloat>(glyph.advance), 0.0f,
                 bits.data());
        glEndList();
    }
    glPopClientAttrib();
    return glGetError() == GL_NO_ERROR ? TRUE : FALSE;
}
