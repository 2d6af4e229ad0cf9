/*
 * Sets up the GL context of a window, keeps its view volume and converts points between pixels and
 * drawing coordinates. Resize and FitViewVolume only change the volume's fields; ApplyProjection
 * loads them into GL. The conversions read the viewport and matrices back from GL, so they follow
 * the last projection loaded, not the fields. World conversions pass through the camera and
 * translation, overlay ones through the fixed look-at. Conversions that don't make the context
 * current, and the drawing methods, need the caller to have done so.
 */
#include "drawframe/CGLDrawFrame.h"

#include "platform/gdi/WinGL.h"
#include "platform/gdi/WinGdi.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>

namespace {
constexpr int kPictureTextureCount = 500;
// Midway through the depth range. With planes at -10000 and 11000, an unturned camera and no
// translation, this depth is world z = 500.
constexpr double kUnprojectDepth = 0.5;
constexpr float kScreenFloatsZ = 5.0f;
constexpr int kSkipPixels = 2;
constexpr int kReducePixels = 10;

// Compares with the preceding input point even if that one was skipped: on a level line, x = 0, 1,
// 2, 3 keeps only 0.
bool CloseToPrevious(const std::vector<CPoint>& pts, std::size_t i) {
    return i > 0 && std::abs(pts[i].x - pts[i - 1].x) < kSkipPixels && std::abs(pts[i].y - pts[i - 1].y) < kSkipPixels;
}
}  // namespace

CGLDrawFrame::CGLDrawFrame(HWND w) : window(w), camera(std::make_unique<CGLCamera>()) {}

// Textures and display lists can be deleted only while their context is current, so they go first,
// then the context, then the device context it was made from. The picture layer is a member and is
// destroyed after this body, when the GL context no longer exists.
CGLDrawFrame::~CGLDrawFrame() {
    ruler.reset();
    carFilmRect.reset();
    const bool current = glContext && MakeCurrent();
    if (current) {
        if (!pictureLayer.textureNames.empty())
            glDeleteTextures(static_cast<GLsizei>(pictureLayer.textureNames.size()), pictureLayer.textureNames.data());
        listFont.DeleteLists();
        ReleaseCurrent();
    }
    pictureLayer.textureNames.clear();
    nameFont.Release();
    textFont.Release();
    listFont.Release();
    camera.reset();
    if (glContext)
        wglDeleteContext(glContext);
    if (deviceContext)
        ReleaseDC(window, deviceContext);
}

// On failure, whatever was already acquired stays in the members for the destructor to release.
bool CGLDrawFrame::Create() {
    if (!window)
        return false;
    camera->Reset(0.0, 0.0);
    farPlane = 11000.0f;
    nearPlane = -10000.0f;
    viewWidth = 2000.0f;
    viewHeight = 1000.0f;
    viewportWidth = 400.0f;
    viewportHeight = 400.0f;
    deviceContext = GetDC(window);
    // The pixel format must be set before wglCreateContext, which builds the context to match it.
    if (!SetupPixelFormat(deviceContext))
        return false;
    translation = Position3D(0.0f, 0.0f, 0.0f, 1.0f);
    if (!glContext)
        glContext = wglCreateContext(deviceContext);
    if (!glContext || !MakeCurrent())
        return false;
    // From here to ReleaseCurrent the context is current, as the state calls and glGenTextures
    // require.
    InitGLState();
    ruler = std::make_unique<CGLRuler>(this);
    fitWidth = 1520.0;
    fitLength = 15000.0;
    carFilmRect = std::make_unique<CarFilmRect>();
    carFilmRect->Set(1520.0, 15000.0);
    if (pictureLayer.textureNames.empty()) {
        pictureLayer.textureNames.resize(kPictureTextureCount);
        glGenTextures(kPictureTextureCount, pictureLayer.textureNames.data());
    }
    pictureLayer.usedSlots = 0;
    ReleaseCurrent();
    return glContext != nullptr;
}

bool CGLDrawFrame::SetupPixelFormat(HDC dc) {
    PIXELFORMATDESCRIPTOR pfd;
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 32;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(dc, &pfd);
    if (format == 0)
        return false;
    return SetPixelFormat(dc, format, &pfd) != FALSE;
}

void CGLDrawFrame::InitGLState() {
    glEnable(GL_DEPTH_TEST);
    // With culling on, filled shapes show only if their corners run counter-clockwise on screen;
    // lines are not affected.
    glEnable(GL_CULL_FACE);
    glEnable(GL_COLOR_MATERIAL);
    glShadeModel(GL_SMOOTH);
}

bool CGLDrawFrame::MakeCurrent() {
    return wglMakeCurrent(deviceContext, glContext) != FALSE;
}

// Detaches whatever context the thread has current, even one belonging to another frame.
void CGLDrawFrame::ReleaseCurrent() {
    wglMakeCurrent(nullptr, nullptr);
}

void CGLDrawFrame::ApplyProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glRenderMode(GL_RENDER);
    glOrtho(-viewWidth / 2.0, viewWidth / 2.0, -viewHeight / 2.0, viewHeight / 2.0, nearPlane, farPlane);
    // Also switches back to model-view mode, so later matrix calls don't alter the projection.
    camera->ApplyOverlayNoPush();
    glGetDoublev(GL_PROJECTION_MATRIX, projectionMatrix);
}

void CGLDrawFrame::Resize(int width, int height) {
    // A minimised window can report height 0, which would cause a division by zero below and in
    // the next call.
    const int h = height == 0 ? 1 : height;
    glViewport(0, 0, width, h);
    // Keeps the world units per pixel: 1000 units on 400 pixels become 2000 on 800, and a width of
    // 1200 then gives 3000. The old viewportHeight is needed here, so it is updated last.
    viewHeight = viewHeight * static_cast<float>(h) / viewportHeight;
    viewWidth = viewHeight * static_cast<float>(width) / static_cast<float>(h);
    homeWidth = viewWidth;
    homeHeight = viewHeight;
    viewportWidth = static_cast<float>(width);
    viewportHeight = static_cast<float>(h);
}

// Finds the smallest volume with the viewport's proportions that holds w by h. For an 800 by 400
// viewport, 3000 by 1000 gives 3000 by 1500, and 1520 by 15000 gives 30000 by 15000.
void CGLDrawFrame::FitViewVolume(float w, float h) {
    if (viewportWidth / viewportHeight * h > w) {
        viewWidth = viewportWidth / viewportHeight * h;
        viewHeight = h;
    } else {
        viewWidth = w;
        viewHeight = viewportHeight / viewportWidth * w;
    }
}

void CGLDrawFrame::ZoomAt(float factor, int x, int y) {
    Position3D before;
    ScreenToWorld(CPoint(x, y), before, true);
    // A refused zoom still runs the steps below, but before and after then agree and the offsets
    // don't move.
    const bool refused =
        (viewWidth > 3000000.0f && factor > 1.0f) || (viewWidth < 1.0f && factor < 1.0f) || factor <= 0.0f;
    if (!refused) {
        const double s = camera->scale;
        // The limits look at the scale before the multiplication, so one step can pass them: 4999
        // with factor 2 gives 9998. Above 5000, zooming out is still allowed.
        if (!(s < 0.00001 || (s > 5000.0 && factor > 1.0f) || (s < 0.05 && factor < 1.0f)))
            camera->scale = s * factor;
    }
    // Read with the new scale and the old offsets. If x = 100 lay under the cursor at scale 1 and
    // 50 does at scale 2, the offset changes by -50, and 2 * (100 - 50) puts 100 back in place.
    Position3D after;
    ScreenToWorld(CPoint(x, y), after, true);
    zoomOffsetX += after.X() - before.X();
    zoomOffsetY += after.Y() - before.Y();
    camera->offsetX = zoomOffsetX;
    camera->offsetY = zoomOffsetY;
}

void CGLDrawFrame::ApplyWorldTransform() {
    // Selected before Apply so that its push lands on the model-view stack; the caller pops it.
    glMatrixMode(GL_MODELVIEW);
    camera->Apply();
    glTranslatef(translation.X(), translation.Y(), translation.Z());
}

void CGLDrawFrame::ReadBack(Transform& t) {
    glGetIntegerv(GL_VIEWPORT, t.viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, t.modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, t.projection);
}

CGLDrawFrame::Transform CGLDrawFrame::ReadWorldTransform() {
    Transform t;
    ApplyWorldTransform();
    ReadBack(t);
    // Undoes the push and the GL_NORMALIZE switch made by Apply, leaving the caller's matrix as it
    // was. GL_NORMALIZE ends up off even if the caller had it on.
    glPopMatrix();
    glDisable(GL_NORMALIZE);
    return t;
}

CGLDrawFrame::Transform CGLDrawFrame::ReadOverlayTransform() {
    Transform t;
    glMatrixMode(GL_MODELVIEW);
    camera->ApplyOverlay();
    ReadBack(t);
    glPopMatrix();
    return t;
}

bool CGLDrawFrame::Unproject(const Transform& t, const CPoint& p, double out[3]) {
    // GL counts window y from the bottom: in a viewport 400 high, pixel y 30 becomes 370. The
    // result is false when the matrices can't be inverted.
    return gluUnProject(p.x, t.viewport[3] - p.y, kUnprojectDepth, t.modelView, t.projection, t.viewport, &out[0],
                        &out[1], &out[2]) == GL_TRUE;
}

void CGLDrawFrame::Project(const Transform& t, float x, float y, float z, CPoint& out) {
    double wx = 0.0, wy = 0.0, wz = 0.0;
    gluProject(x, y, z, t.modelView, t.projection, t.viewport, &wx, &wy, &wz);
    // Cuts towards zero instead of rounding, so 12.9 becomes 12 and -0.5 becomes 0.
    out.x = static_cast<LONG>(std::trunc(wx));
    out.y = static_cast<LONG>(std::trunc(t.viewport[3] - wy));
}

void CGLDrawFrame::ScreenToWorld(const CPoint& p, Position3D& out, bool makeCurrent) {
    // Pass false when the context is already current, since the release at the end would take it
    // away from the caller.
    if (makeCurrent)
        MakeCurrent();
    const Transform t = ReadWorldTransform();
    double u[3] = {0.0, 0.0, 0.0};
    // Drops the unprojected z and puts the point on the plane z = 0; out keeps its old value if
    // unprojecting fails.
    if (Unproject(t, p, u))
        out = Position3D(static_cast<float>(u[0]), static_cast<float>(u[1]), 0.0f, 1.0f);
    if (makeCurrent)
        ReleaseCurrent();
}

void CGLDrawFrame::ScreenToWorldXYZ(const CPoint& p, float out[3]) {
    MakeCurrent();
    const Transform t = ReadWorldTransform();
    double u[3] = {0.0, 0.0, 0.0};
    if (Unproject(t, p, u))
        for (int i = 0; i < 3; ++i)
            out[i] = static_cast<float>(u[i]);
    ReleaseCurrent();
}

void CGLDrawFrame::ScreenPtsToWorld(const std::vector<CPoint>& pts, std::vector<Position3D>& out) {
    MakeCurrent();
    // One snapshot serves the whole batch, which avoids a GL read-back for each point. Results are
    // appended to out, which is not cleared.
    const Transform t = ReadWorldTransform();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (CloseToPrevious(pts, i))
            continue;
        double u[3] = {0.0, 0.0, 0.0};
        Unproject(t, pts[i], u);
        out.emplace_back(static_cast<float>(u[0]), static_cast<float>(u[1]), static_cast<float>(u[2]), 1.0f);
    }
    ReleaseCurrent();
}

void CGLDrawFrame::ScreenPtsToWorldFloats(const std::vector<CPoint>& pts, std::vector<float>& out) {
    out.reserve(out.size() + 3 * pts.size());
    const Transform t = ReadWorldTransform();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (CloseToPrevious(pts, i))
            continue;
        double u[3] = {0.0, 0.0, 0.0};
        Unproject(t, pts[i], u);
        out.push_back(static_cast<float>(u[0]));
        out.push_back(static_cast<float>(u[1]));
        // Stores a fixed z in place of the unprojected one, so points share one plane.
        out.push_back(kScreenFloatsZ);
    }
}

void CGLDrawFrame::WorldToScreen(const Position3D& p, CPoint& out) {
    MakeCurrent();
    const Transform t = ReadWorldTransform();
    Project(t, p.X(), p.Y(), p.Z(), out);
    ReleaseCurrent();
}

void CGLDrawFrame::WorldPtsToScreen(const std::vector<float>& xyz, std::vector<int>& out) {
    MakeCurrent();
    const Transform t = ReadWorldTransform();
    // Leftover floats that don't make a full triple are ignored: 7 floats give 2 points and 4
    // integers.
    const std::size_t n = xyz.size() / 3;
    out.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        CPoint pixel;
        Project(t, xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], pixel);
        out[2 * i] = pixel.x;
        out[2 * i + 1] = pixel.y;
    }
    ReleaseCurrent();
}

void CGLDrawFrame::WorldPtsToScreenReduced(const std::vector<float>& xyz, std::vector<CPoint>& out) {
    const Transform t = ReadWorldTransform();
    const std::size_t n = xyz.size() / 3;
    for (std::size_t i = 0; i < n; ++i) {
        CPoint pixel;
        Project(t, xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], pixel);
        // Compares with the last point kept, including one in out before the call: on a level
        // line, x = 0, 6, 12 keeps 0 and 12. The final point can be dropped too.
        if (!out.empty() && std::abs(pixel.x - out.back().x) < kReducePixels &&
            std::abs(pixel.y - out.back().y) < kReducePixels)
            continue;
        out.push_back(pixel);
    }
}

void CGLDrawFrame::ScreenToOverlay(const CPoint& p, float out[3]) {
    // The overlay look-at has no pan or zoom, so a pixel gives the same result however the drawing
    // is moved.
    const Transform t = ReadOverlayTransform();
    double u[3] = {0.0, 0.0, 0.0};
    if (Unproject(t, p, u))
        for (int i = 0; i < 3; ++i)
            out[i] = static_cast<float>(u[i]);
}

void CGLDrawFrame::ScreenRectToOverlay(const CPoint& a, const CPoint& b, Position3D& outA, Position3D& outB) {
    const Transform t = ReadOverlayTransform();
    double u[3] = {0.0, 0.0, 0.0};
    Unproject(t, a, u);
    outA = Position3D(static_cast<float>(u[0]), static_cast<float>(u[1]), static_cast<float>(u[2]), 1.0f);
    Unproject(t, b, u);
    outB = Position3D(static_cast<float>(u[0]), static_cast<float>(u[1]), static_cast<float>(u[2]), 1.0f);
}

void CGLDrawFrame::ScreenPtsToOverlay(const std::vector<CPoint>& pts, std::vector<Position3D>& out) {
    const Transform t = ReadOverlayTransform();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (CloseToPrevious(pts, i))
            continue;
        double u[3] = {0.0, 0.0, 0.0};
        Unproject(t, pts[i], u);
        out.emplace_back(static_cast<float>(u[0]), static_cast<float>(u[1]), static_cast<float>(u[2]), 1.0f);
    }
}

// The reference points into the frame's own film and must not outlive it; a later Create replaces
// that film.
const CarFilmRect& CGLDrawFrame::GetCarFilmRect() const {
    static const CarFilmRect noFilm;  // never changed: handed out read-only
    return carFilmRect ? *carFilmRect : noFilm;
}

const std::vector<Position3D>* CGLDrawFrame::GetCarFilmPts() const {
    return carFilmRect ? &carFilmRect->points : nullptr;
}

void CGLDrawFrame::DrawBackgroundPlane() {
    // With nearPlane at -10000 this is -9900. Under the overlay look-at it lies 10900 from the
    // eye, just inside farPlane at 11000, so the scene passes the depth test in front of it.
    const float z = 0.99f * nearPlane;
    glColor3ub(128, 128, 128);
    glBegin(GL_QUADS);
    glVertex3f(-viewWidth / 2.0f, -viewHeight / 2.0f, z);
    glVertex3f(viewWidth / 2.0f, -viewHeight / 2.0f, z);
    glVertex3f(viewWidth / 2.0f, viewHeight / 2.0f, z);
    glVertex3f(-viewWidth / 2.0f, viewHeight / 2.0f, z);
    glEnd();
}

void CGLDrawFrame::DrawLabel(int height, const std::wstring& text, float position[2]) {
    // Needed on each call because PrintText releases the font after use.
    textFont.SetFont(static_cast<float>(height), 700.0f);
    if (text.empty())
        return;
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 101.0f);
    // Must come before PrintText, whose glRasterPos call captures the current colour.
    glColor3ub(225, 60, 60);
    textFont.PrintText(position[0], position[1], text.c_str());
    glPopMatrix();
}

void CGLDrawFrame::DrawRulers() {
    if (!ruler)
        return;
    ruler->labelOffsetX = 0;
    ruler->labelOffsetY = 0;
    ruler->DrawHorizontalBand(viewWidth, viewHeight);
    ruler->DrawVerticalBand(viewWidth, viewHeight);
    ruler->DrawVerticalTicks(viewWidth);
    ruler->DrawHorizontalTicks(viewWidth);
}

void CGLDrawFrame::GLDrawSelectRect(const Position3D& a, const Position3D& b, bool fill) {
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 150.0f);
    if (fill) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The translucent fill is depth-tested but writes no depth, so it doesn't hide what is
        // drawn later behind it.
        glDepthMask(GL_FALSE);
        glColor4ub(30, 144, 255, 60);
        glBegin(GL_QUADS);
        glVertex3f(a.X(), a.Y(), 0.0f);
        glVertex3f(b.X(), a.Y(), 0.0f);
        glVertex3f(b.X(), b.Y(), 0.0f);
        glVertex3f(a.X(), b.Y(), 0.0f);
        glEnd();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glColor3ub(30, 144, 255);
    glLineWidth(1.5f);
    glEnable(GL_LINE_STIPPLE);
    // Alternate pattern bits repeated 3 times give dashes of 3 pixels with gaps of 3.
    glLineStipple(3, 0xAAAA);
    glBegin(GL_LINE_LOOP);
    // This z adds to the translation above, so the outline lies at 300 and the fill at 150, which
    // keeps the border in front.
    glVertex3f(a.X(), a.Y(), 150.0f);
    glVertex3f(b.X(), a.Y(), 150.0f);
    glVertex3f(b.X(), b.Y(), 150.0f);
    glVertex3f(a.X(), b.Y(), 150.0f);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    glPopMatrix();
}

void CGLDrawFrame::GLDrawSelectPolyline(const std::vector<Position3D>& points) {
    glColor3ub(30, 144, 255);
    glLineWidth(1.5f);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(3, 0xAAAA);
    // The loop joins the last point to the first, so the caller need not repeat the first one.
    glBegin(GL_LINE_LOOP);
    for (const Position3D& p : points)
        glVertex3f(p.X(), p.Y(), 100.0f);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}
