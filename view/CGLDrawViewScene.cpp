// The repaint of a drawing view: background, world, overlay.
#include "view/CGLDrawView.h"

#include "view/CCreateMeasure.h"

#include "drawframe/CGLDrawFrame.h"
#include "drawframe/GLDrawFunctions.h"
#include "drawframe/TipsText.h"
#include "view/Texture.h"

#include "foundation/text/TextConvert.h"
#include "model/CGLCurveModel.h"
#include "platform/gdi/WinGL.h"
#include "platform/ui/WinUser.h"

#include <GL/gl.h>

#include <cmath>
#include <mutex>

namespace {
// Red sits in the lowest byte and blue in the third, the COLORREF order. Rgb(215, 215, 215) gives
// 0xD7D7D7, and the plain 255 of kOutlineColour is therefore pure red.
constexpr COLORREF Rgb(unsigned r, unsigned g, unsigned b) {
    return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

const std::wstring kPartEnd = L"       ";  // every status-line part ends with seven spaces
constexpr float kFilmZ = -100.0f;
constexpr float kCursorZ = 700.0f;
constexpr int kCursorBox = 10;
constexpr COLORREF kFilmColour = Rgb(215, 215, 215);
constexpr COLORREF kOutlineColour = 255;

std::wstring Number(double value) {
    return Utf8ToUnicode(CGLDrawView::doubleToString(value));
}
}  // namespace

// Returns 0 when nothing was painted. The frame is tested before the lock is tried, so that exit
// holds no lock; any exit added after the lock must call UnlockGroups, or later paints keep being
// put off.
int CGLDrawView::DrawScene() {
    if (!frame)
        return 0;
    // A paint never waits for the status thread: it comes again once the lock is free.
    if (model && !model->TryLockGroups()) {
        RepaintWhenUnlocked();
        return 0;
    }
    frame->MakeCurrent();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frame->ApplyProjection();
    glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    DrawScene(GL_RENDER);
    glFlush();
    // The buffers are swapped while the context is still current, and the groups are unlocked only
    // after the last use of the model.
    SwapBuffers(frame->deviceContext);
    frame->ReleaseCurrent();
    if (model)
        model->UnlockGroups();
    return 1;
}

// Paints in three passes: background, world, overlay. The argument is ignored. The caller must
// have made the context current and hold the group lock. Every camera Apply or ApplyOverlay is
// matched by one glPopMatrix, and a new pass has to keep that balance.
int CGLDrawView::DrawScene(unsigned) {
    if (!frame)
        return 0;
    frame->camera->ApplyOverlay();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    frame->DrawBackgroundPlane();
    glPopMatrix();

    frame->camera->Apply();
    if (!frame->hideWorld)
        DrawWorld();
    // Switched off so that the normalising state does not carry over into the overlay.
    glDisable(GL_NORMALIZE);
    glPopMatrix();

    frame->camera->ApplyOverlay();
    if (workspaceMode) {
        // DrawLayoutButton appends its corners on each paint, so without this the list would grow
        // and keep outdated positions.
        glButtons.clear();
        DrawStatusLine();
        if (layoutDiagram >= 0)
            DrawLayoutButton();
        frame->DrawRulers();
    }
    if (model) {
        glPushMatrix();
        // The model is drawn twice per paint: with false among the world's contents, with true
        // here in the overlay.
        model->OnDraw(true);
        glPopMatrix();
    }
    glPopMatrix();
    return 1;
}

void CGLDrawView::DrawBkgnd() {
    if (frame)
        frame->DrawBackgroundPlane();
}

void CGLDrawView::DrawWorld() {
    glPushMatrix();
    glTranslatef(frame->translation.X(), frame->translation.Y(), frame->translation.Z());
    GetPictureLayer(frame.get())->DrawPictures();
    // The outline must have exactly five points, of which the first four serve as corners. They
    // are passed as 0, 3, 2, 1, which reverses their winding.
    if (frame->carFilmRect && frame->carFilmRect->points.size() == 5) {
        const std::vector<Position3D>& corners = frame->carFilmRect->points;
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, kFilmZ);
        GLDrawQuad(corners[0], corners[3], corners[2], corners[1], kFilmColour, true);
        glPopMatrix();
    }
    if (currentTool)
        currentTool->OnDraw(false);
    if (model) {
        model->OnDraw(false);
        for (CGLCurveDomain& domain : model->outlineDomains)
            domain.DrawDemainWireframe(frame.get(), kOutlineColour);
    }
    if (crossCursor)
        DrawCrossCursor();
    DrawMeasures(frame.get(), measureResultList);
    glPopMatrix();
}

// The square is laid out in pixels, 20 by 20 around the mouse, and then converted to world
// coordinates, so it keeps its screen size at any zoom. All its points get the fixed kCursorZ.
void CGLDrawView::DrawCrossCursor() {
    const CPoint m = lastMousePos;
    Position3D centre;
    frame->ScreenToWorld(m, centre, false);
    centre.setZ(kCursorZ);
    const CPoint pixels[4] = {{m.x - kCursorBox, m.y - kCursorBox},
                              {m.x + kCursorBox, m.y - kCursorBox},
                              {m.x + kCursorBox, m.y + kCursorBox},
                              {m.x - kCursorBox, m.y + kCursorBox}};
    Position3D corners[4];
    for (int i = 0; i < 4; ++i) {
        frame->ScreenToWorld(pixels[i], corners[i], false);
        corners[i].setZ(kCursorZ);
    }
    glColor3ub(0, 0, 130);
    glLineWidth(1.0f);
    // The modulo closes the square: side 3 runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        GLDrawLine(corners[i], corners[(i + 1) % 4]);
    // Each arm is as long as the full view, so the cross spans it even with the mouse at an edge.
    const float w = frame->viewWidth;
    const float h = frame->viewHeight;
    GLDrawLine(Position3D(centre.X() - w, centre.Y(), kCursorZ, 1.0f),
               Position3D(centre.X() + w, centre.Y(), kCursorZ, 1.0f));
    GLDrawLine(Position3D(centre.X(), centre.Y() - h, kCursorZ, 1.0f),
               Position3D(centre.X(), centre.Y() + h, kCursorZ, 1.0f));
}

std::wstring CGLDrawView::BuildStatusLine() {
    if (!frame)
        return {};
    const double scale = GetUnitScale();
    const bool inch = GetUnit() != 0;
    const std::wstring unitText = inch ? L"in" : L"mm";
    std::wstring line;
    // Lengths are multiplied by the unit scale just before they become text; without a model the
    // step shows as zero.
    const double step = (model ? model->keyMoveStep : 0.0) * scale;
    line += GetTipsText(L"CSM_MoveDet") + Number(step) + GetTipsText(inch ? L"CSM_MoveTimesInch" : L"CSM_MoveTimes") +
            kPartEnd;
    double filmWidth = 0.0, filmLength = 0.0;
    if (frame->carFilmRect) {
        filmWidth = frame->carFilmRect->width * scale;
        filmLength = frame->carFilmRect->length * scale;
    }
    line += GetTipsText(L"CSM_FilmSize") + Number(filmWidth) + L" × " + Number(filmLength) + unitText + kPartEnd;
    // With the pictures locked the selection is that of the pieces, else the pictures'.
    float alongX = 0.0f, acrossY = 0.0f;
    bool pictureSelected = false;
    if (pictureLocked) {
        GetUsefullDataSize(alongX, acrossY, true);
    } else {
        const Texture* pictures = GetPictureLayer(frame.get());
        double a = 0.0, b = 0.0, cx = 0.0, cy = 0.0;
        pictures->GetSelectedSize(a, b, cx, cy);
        // The order is crossed on purpose: the first size is the extent across Y, the second the
        // one along X.
        acrossY = static_cast<float>(a);
        alongX = static_cast<float>(b);
        pictureSelected = pictures->HasSelected();
    }
    const float across = static_cast<float>(acrossY * scale);
    const float along = static_cast<float>(alongX * scale);
    // Pieces need both sides above zero, so 0 by 40 shows nothing, while a selected picture is
    // listed whatever its size.
    if ((across > 0.0f && along > 0.0f) || pictureSelected) {
        line += GetTipsText(L"CSM_SelectSize") + Number(across) + L" × " + Number(along) + unitText + kPartEnd;
        if (model) {
            std::vector<CGLCurveGroup*> selected;
            model->GetSelectedGroup(selected);
            line += GetTipsText(L"CSM_SelectNum") + std::to_wstring(selected.size()) + kPartEnd;
        }
    }
    return line;
}

void CGLDrawView::DrawStatusLine() {
    const std::wstring line = BuildStatusLine();
    if (line.empty())
        return;
    float at[3] = {0.0f, 0.0f, 0.0f};
    // The text is anchored at pixel 40, 12 of the window, so panning and zooming do not move it.
    frame->ScreenToOverlay(CPoint(40, 12), at);
    frame->textFont.SetFont(22.0f, 500.0f);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 201.0f);
    glColor3ub(255, 255, 255);
    frame->textFont.PrintText(at[0], at[1], line.c_str());
    glPopMatrix();
}

void CGLDrawView::DrawLayoutButton() {
    RECT client{0, 0, 0, 0};
    GetClientRect(frame->window, &client);
    // The button reaches 15 pixels past the right edge. In a client area 800 wide and 600 high, xr
    // is 815 and ym 300, so the button covers x 775 to 815 and y 260 to 340, with 25 pixels of its
    // width visible.
    const int xr = client.right + 15;
    const int ym = static_cast<int>((client.bottom - client.top) * 0.5);
    const CPoint topLeft(xr - 40, ym - 40);
    const CPoint bottomRight(xr, ym + 40);
    // Two entries with the same id stand for one button: first its top left corner, then its
    // bottom right.
    glButtons.emplace_back(GLButtonLayoutDiagram, topLeft);
    glButtons.emplace_back(GLButtonLayoutDiagram, bottomRight);
    float q1[3], q2[3], centre[3], labelAt[3];
    frame->ScreenToOverlay(topLeft, q1);
    frame->ScreenToOverlay(bottomRight, q2);
    frame->ScreenToOverlay(CPoint(xr, ym), centre);
    frame->ScreenToOverlay(CPoint(xr - 34, ym - 5), labelAt);
    // Values other than 0 and 1 get the panel without a sign.
    if (layoutDiagram == 0)
        frame->DrawLabel(40, L"+", labelAt);
    else if (layoutDiagram == 1)
        frame->DrawLabel(20, L" |", labelAt);
    const float w = std::fabs(q2[0] - q1[0]);
    const float h = std::fabs(q2[1] - q1[1]);
    auto panel = [&](unsigned r, unsigned g, unsigned b, unsigned alpha) {
        glPushMatrix();
        glColor4ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b),
                   static_cast<GLubyte>(alpha));
        glTranslatef(centre[0], centre[1], centre[2]);
        GLDrawRoundedPanel(60.0f, 0.0f, 0.35f * w, 0.0f, 0.0f, w, h);
        glPopMatrix();
    };
    panel(86, 86, 86, 160);
    const CPoint m = lastMousePos;
    // With the mouse inside the button, borders included, a translucent blue panel is blended over
    // the grey one.
    if (m.x >= topLeft.x && m.x <= bottomRight.x && m.y >= topLeft.y && m.y <= bottomRight.y)
        panel(65, 105, 255, 100);
}
