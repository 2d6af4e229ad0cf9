/*
 * Draws the canvas rulers: grey bands fixed to the window edges, with ticks and labels fixed to
 * the scene. Pixel positions go through the frame's ScreenToWorld first, so the bands keep their
 * pixel size at any zoom, and drawing then happens in world coordinates after ApplyWorldTransform.
 * The two tick methods choose a unit, build the frame's list font, walk outwards from the film's
 * first corner and free the font again, so labels can be drawn only in between.
 */
#include "drawframe/CGLRuler.h"

#include "drawframe/CGLDrawFrame.h"

#include "platform/gdi/WindowSurface.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace {
constexpr int kLeftBandWidth = CGLRuler::kLeftBandWidth;
constexpr int kTopBandHeight = CGLRuler::kTopBandHeight;
// The three depths rise so that, seen from positive z, ticks lie over the band and labels over the
// ticks.
constexpr float kBandZ = 200.0f;
constexpr float kTickZ = 400.0f;
constexpr float kLabelZ = 401.0f;
constexpr int kLabelFontHeight = -12;

void TickColour() {
    glColor3ub(60, 60, 60);
}

void Line(float x0, float y0, float x1, float y1, float width) {
    glLineWidth(width);
    glBegin(GL_LINES);
    glVertex3f(x0, y0, kTickZ);
    glVertex3f(x1, y1, kTickZ);
    glEnd();
}
}  // namespace

CGLRuler::CGLRuler(CGLDrawFrame* owner) : frame(owner) {}

void CGLRuler::WindowSize(int& width, int& height) const {
    RECT rect{};
    GetWindowRect(frame->window, &rect);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

// From mm to m, each limit keeps the view to about ten times rangeFactor labelled ticks, which lie
// ten steps apart. With rangeFactor 3, a width of 800 at scale 4 shows 200 mm; that is under 300,
// so the unit is cm with a step of 1 mm and a label every 10 mm.
void CGLRuler::ChooseUnit(float width, std::string& unitText, double& step) const {
    const double visible = width / frame->camera->scale;
    const double f = rangeFactor;
    if (unit == 0) {
        if (visible < 10 * f) {
            unitText = "mm";
            step = 0.1;
        } else if (visible < 100 * f) {
            unitText = "cm";
            step = 1.0;
        } else if (visible < 1000 * f) {
            unitText = "dm";
            step = 10.0;
        } else if (visible < 10000 * f) {
            // A char, not "m": GCC 12 at -O3 reports a bogus overlap (-Wrestrict) for a
            // one-letter literal.
            unitText = 'm';
            step = 100.0;
        } else {
            unitText = "km";
            step = 100000.0;
        }
        return;
    }
    // Counts tenths of an inch. A visible 1000 mm gives 393.7, which is above 300 and under 3000
    // for rangeFactor 3, so the unit is feet and ten steps of 30.48 mm make one foot.
    const double v = visible / 2.54;
    if (v < 100 * f) {
        unitText = "in";
        step = 2.54;
    } else if (v < 1000 * f) {
        unitText = "ft";
        step = 30.48;
    } else if (v < 10000 * f) {
        unitText = "yd";
        step = 91.44;
    } else {
        unitText = "mi";
        step = 160934.4;
    }
}

// Ten steps make one unit, so i = 30 below the origin, in cm with offset 0, reads "-3cm".
std::string CGLRuler::TickLabel(int i, int labelOffset, bool negative, const std::string& unitText) {
    char number[32];
    std::snprintf(number, sizeof(number), "%d", i / 10 - labelOffset);
    return (negative ? std::string("-") : std::string()) + number + unitText;
}

void CGLRuler::DrawBand(int x0, int y0, int x1, int y1) {
    Position3D p[4];
    frame->ScreenToWorld(CPoint(x0, y0), p[0], false);
    frame->ScreenToWorld(CPoint(x1, y0), p[1], false);
    frame->ScreenToWorld(CPoint(x1, y1), p[2], false);
    frame->ScreenToWorld(CPoint(x0, y1), p[3], false);
    frame->ApplyWorldTransform();
    glColor3ub(128, 128, 128);
    glBegin(GL_QUADS);
    for (const Position3D& corner : p)
        glVertex3f(corner.X(), corner.Y(), kBandZ);
    glEnd();
    glPopMatrix();
    glDisable(GL_NORMALIZE);
}

void CGLRuler::DrawHorizontalBand(float, float) {
    int w = 0, h = 0;
    WindowSize(w, h);
    DrawBand(0, 0, w, kTopBandHeight);
}

void CGLRuler::DrawVerticalBand(float, float) {
    int w = 0, h = 0;
    WindowSize(w, h);
    DrawBand(0, 0, kLeftBandWidth, h);
}

void CGLRuler::DrawLabel(float x, float y, const std::string& text) {
    const unsigned int base = frame->listFont.listBase;
    if (base == 0)
        return;
    // glRasterPos captures the colour current at that moment, so the colour has to be set before
    // it.
    glColor3f(0.17f, 0.17f, 0.17f);
    glRasterPos3f(x, y, kLabelZ);
    glPushAttrib(GL_LIST_BIT);
    // The list at base belongs to character 32, so the shift lets raw bytes pick their lists: 'A',
    // 65, calls base + 33. Text must stay within 32 to 127. The attribute push keeps this list
    // base from reaching other drawing.
    glListBase(base - 32);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
}

void CGLRuler::DrawVerticalTicks(float width) {
    std::string unitText;
    double step = 1.0;
    ChooseUnit(width, unitText, step);
    const CarFilmRect& film = frame->GetCarFilmRect();
    // Zero sits at the film's first corner, or at the world origin while there is no film.
    const double origin = film.points.size() >= 2 ? film.points[0].Y() : 0.0;

    int w = 0, h = 0;
    WindowSize(w, h);
    Position3D A, B, C, D;
    frame->ScreenToWorld(CPoint(kLeftBandWidth, 0), A, false);
    frame->ScreenToWorld(CPoint(0, 0), B, false);
    frame->ScreenToWorld(CPoint(0, kTopBandHeight), C, false);
    frame->ScreenToWorld(CPoint(w, h), D, false);
    // The band's width in world units, by which tick lengths and label positions are measured.
    const float bw = std::fabs(B.X() - A.X());

    frame->listFont.Create(kLabelFontHeight, frame->deviceContext);
    frame->ApplyWorldTransform();
    TickColour();
    Line(A.X(), D.Y(), A.X(), C.Y(), 1.0f);

    auto tick = [&](int i, double y, bool below) {
        const float fy = static_cast<float>(y);
        TickColour();
        if (i % 10 == 0) {
            Line(A.X(), fy, A.X() - 0.45f * bw, fy, 1.0f);
            DrawLabel(A.X() - (below ? 0.95f : 0.97f) * bw, fy, TickLabel(i, labelOffsetY, below, unitText));
        } else {
            Line(A.X(), fy, A.X() - (i % 5 == 0 ? 0.3f : 0.15f) * bw, fy, 0.5f);
        }
    };
    // The loops expect world y to grow upwards, with C at the top and D at the bottom. A NaN in
    // either also fails this test; inside, it would keep a loop from reaching its break.
    if (C.Y() > D.Y()) {
        // Starting at 1 leaves the zero tick to the second loop, so it is drawn once. Positions
        // outside the visible stretch are skipped but still counted, which keeps i the number of
        // steps from the origin.
        for (int i = 1;; ++i) {
            const double y = origin - i * step;
            if (y <= D.Y())
                break;
            if (y <= C.Y())
                tick(i, y, true);
        }
        for (int i = 0;; ++i) {
            const double y = origin + i * step;
            if (y >= C.Y())
                break;
            if (y >= D.Y())
                tick(i, y, false);
        }
    }
    glPopMatrix();
    glDisable(GL_NORMALIZE);
    frame->listFont.Release();
    frame->listFont.DeleteLists();
}

void CGLRuler::DrawHorizontalTicks(float width) {
    std::string unitText;
    double step = 1.0;
    ChooseUnit(width, unitText, step);
    const CarFilmRect& film = frame->GetCarFilmRect();
    const double origin = film.points.size() >= 2 ? film.points[0].X() : 0.0;

    int w = 0, h = 0;
    WindowSize(w, h);
    Position3D A, B, C, D;
    frame->ScreenToWorld(CPoint(0, kTopBandHeight), A, false);
    frame->ScreenToWorld(CPoint(0, 0), B, false);
    frame->ScreenToWorld(CPoint(kLeftBandWidth, 0), C, false);
    frame->ScreenToWorld(CPoint(w, h), D, false);
    const float bh = std::fabs(B.Y() - A.Y());

    frame->listFont.Create(kLabelFontHeight, frame->deviceContext);
    frame->ApplyWorldTransform();
    TickColour();
    Line(D.X(), A.Y(), C.X(), A.Y(), 1.0f);

    auto tick = [&](int i, double x, bool left) {
        const float fx = static_cast<float>(x);
        TickColour();
        if (i % 10 == 0) {
            Line(fx, A.Y(), fx, A.Y() + 0.3f * bh, 1.0f);
            DrawLabel(fx, A.Y() + 0.35f * bh, TickLabel(i, labelOffsetX, left, unitText));
        } else {
            Line(fx, A.Y(), fx, A.Y() + (i % 5 == 0 ? 0.2f : 0.1f) * bh, 0.5f);
        }
    };
    // The vertical case turned to x: the zero tick belongs to the rightward loop, and positions
    // left of C fall under the left band.
    if (D.X() > C.X()) {
        for (int i = 0;; ++i) {
            const double x = origin + i * step;
            if (x >= D.X())
                break;
            if (x >= C.X())
                tick(i, x, false);
        }
        for (int i = 1;; ++i) {
            const double x = origin - i * step;
            if (x <= C.X())
                break;
            if (x <= D.X())
                tick(i, x, true);
        }
    }
    glPopMatrix();
    glDisable(GL_NORMALIZE);
    frame->listFont.Release();
    frame->listFont.DeleteLists();
}
