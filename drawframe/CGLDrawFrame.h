#pragma once

#include "drawframe/CCommand.h"
#include "drawframe/CGLBitmapFont.h"
#include "drawframe/CGLCamera.h"
#include "drawframe/CGLListFont.h"
#include "drawframe/CGLRuler.h"
#include "drawframe/CarFilmRect.h"

#include "geometry/Position3D.h"
#include "platform/win32/WinDef.h"

#include <memory>
#include <string>
#include <vector>

// The texture names of the picture layer, and the layer itself: a tool of the view
// (view/Texture.h) that lives above this folder, made by the view and held here so that it
// lives and dies with the frame.
struct PictureTextureSlots {
    std::vector<unsigned int> textureNames;
    int usedSlots = 0;
    std::unique_ptr<CCommand> layer;
};

// The OpenGL frame of one drawing view: window, device and GL contexts, the
// orthographic view volume, the camera, the conversions between window pixels and
// drawing coordinates, the film roll, the fonts and the rulers. UI thread only: no
// context stays current between calls, and conversions marked "current" make the
// frame's context current and release it.
class CGLDrawFrame {
public:
    explicit CGLDrawFrame(HWND window);
    CGLDrawFrame(const CGLDrawFrame&) = delete;
    CGLDrawFrame& operator=(const CGLDrawFrame&) = delete;
    ~CGLDrawFrame();

    bool Create();
    bool SetupPixelFormat(HDC dc);
    void InitGLState();
    bool MakeCurrent();
    void ReleaseCurrent();

    void ApplyProjection();
    void Resize(int width, int height);
    void FitViewVolume(float w, float h);
    // Zooms about a window point, keeping the world point under it in place.
    void ZoomAt(float factor, int x, int y);
    // Pushes and applies the world transform: the camera, then `translation`.
    void ApplyWorldTransform();

    // Conversions (see the class comment for which make the context current).
    void ScreenToWorld(const CPoint& p, Position3D& out, bool makeCurrent);               // current when makeCurrent
    void ScreenToWorldXYZ(const CPoint& p, float out[3]);                                 // current
    void ScreenPtsToWorld(const std::vector<CPoint>& pts, std::vector<Position3D>& out);  // current
    void ScreenPtsToWorldFloats(const std::vector<CPoint>& pts, std::vector<float>& out);
    void WorldToScreen(const Position3D& p, CPoint& out);                         // current
    void WorldPtsToScreen(const std::vector<float>& xyz, std::vector<int>& out);  // current
    void WorldPtsToScreenReduced(const std::vector<float>& xyz, std::vector<CPoint>& out);
    void ScreenToOverlay(const CPoint& p, float out[3]);
    void ScreenRectToOverlay(const CPoint& a, const CPoint& b, Position3D& outA, Position3D& outB);
    void ScreenPtsToOverlay(const std::vector<CPoint>& pts, std::vector<Position3D>& out);

    // The film rectangle, or a process-wide empty one when the frame has none.
    const CarFilmRect& GetCarFilmRect() const;
    // The film outline, null when the view has no film.
    const std::vector<Position3D>* GetCarFilmPts() const;

    void DrawBackgroundPlane();
    void DrawLabel(int height, const std::wstring& text, float position[2]);
    void DrawRulers();
    void GLDrawSelectRect(const Position3D& a, const Position3D& b, bool fill);
    void GLDrawSelectPolyline(const std::vector<Position3D>& points);

    HWND window = nullptr;
    HGLRC glContext = nullptr;
    HDC deviceContext = nullptr;
    float farPlane = 11000.0f;
    float nearPlane = -10000.0f;
    float viewWidth = 2000.0f;
    float homeWidth = 0.0f;
    float viewHeight = 1000.0f;
    float homeHeight = 0.0f;
    float viewportWidth = 400.0f;
    float viewportHeight = 400.0f;
    std::unique_ptr<CGLCamera> camera;
    double projectionMatrix[16] = {};
    CGLBitmapFont nameFont;
    CGLBitmapFont textFont;
    CGLListFont listFont;
    bool hideWorld = true;
    std::unique_ptr<CGLRuler> ruler;
    std::unique_ptr<CarFilmRect> carFilmRect;
    Position3D translation{0.0f, 0.0f, 0.0f, 1.0f};
    double fitWidth = 0.0;
    double fitLength = 0.0;
    PictureTextureSlots pictureLayer;
    bool drawAreaOutline = true;
    double zoomOffsetX = 0.0;
    double zoomOffsetY = 0.0;

private:
    struct Transform {
        int viewport[4] = {0, 0, 1, 1};
        double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    };
    Transform ReadWorldTransform();
    Transform ReadOverlayTransform();
    static void ReadBack(Transform& t);
    static bool Unproject(const Transform& t, const CPoint& p, double out[3]);
    static void Project(const Transform& t, float x, float y, float z, CPoint& out);
};
