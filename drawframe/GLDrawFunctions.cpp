/*
 * Draws points, lines, curves, meshes and marker shapes with fixed-function OpenGL. Scope objects
 * switch smoothing and blending on for the length of a call. GLDrawCurveSegData settles colours
 * and joins and hands each record to GLDrawCurveLine, which draws the full strip and then its
 * dots, thinned by GLReduceCurvePts when a frame is given. The select box and the dimension line
 * set colour and width before they call GLDrawLine, because it takes both from the current state.
 */
#include "drawframe/GLDrawFunctions.h"

#include "drawframe/CGLDrawFrame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEndPointRaise = 15.0f;
constexpr double kEndSnap = 0.1;

// A COLORREF keeps red in its lowest byte, so RGB(205, 0, 155) is read from the bottom up as 205,
// 0 and 155.
void Colour(COLORREF c) {
    glColor3ub(static_cast<GLubyte>(c & 0xFF), static_cast<GLubyte>((c >> 8) & 0xFF),
               static_cast<GLubyte>((c >> 16) & 0xFF));
}

// Antialiased line mode: blending and line smoothing on, depth test off.
struct AntialiasedLines {
    AntialiasedLines() {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        // Without a depth test a line covers whatever was drawn before it, so call order decides
        // what ends up on top.
        glDisable(GL_DEPTH_TEST);
    }
    ~AntialiasedLines() {
        glDisable(GL_BLEND);
        glDisable(GL_LINE_SMOOTH);
        glEnable(GL_DEPTH_TEST);
    }
};

// Smooth point mode: attributes pushed, point smoothing and blending on.
struct SmoothPoints {
    SmoothPoints() {
        // The point group includes the point size, so a glPointSize inside the scope ends with it.
        // The current colour is in none of these groups and stays changed.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_HINT_BIT | GL_POINT_BIT);
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    }
    ~SmoothPoints() { glPopAttrib(); }
};

}  // namespace

void GLDrawPoint(const Position3D& p, COLORREF c, float size, bool smooth) {
    auto draw = [&] {
        Colour(c);
        glPointSize(size);
        glBegin(GL_POINTS);
        glVertex3f(p.X(), p.Y(), p.Z());
        glEnd();
    };
    if (smooth) {
        SmoothPoints mode;
        draw();
    } else {
        draw();
    }
}

void GLDrawPoints(const std::vector<float>& xyz, COLORREF c, float size) {
    const std::size_t n = xyz.size() / 3;
    SmoothPoints mode;
    Colour(c);
    glPointSize(size);
    glBegin(GL_POINTS);
    for (std::size_t i = 0; i < n; ++i)
        glVertex3f(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
    glEnd();
    // With no points there is no first or last one, and n - 1 would wrap around.
    if (n == 0)
        return;
    Colour(RGB(0, 255, 0));
    glPointSize(size + 2.0f);
    glBegin(GL_POINTS);
    glVertex3f(xyz[0], xyz[1], xyz[2] + kEndPointRaise);
    glVertex3f(xyz[3 * (n - 1)], xyz[3 * (n - 1) + 1], xyz[3 * (n - 1) + 2] + kEndPointRaise);
    glEnd();
}

void GLDrawLine(const Position3D& a, const Position3D& b) {
    AntialiasedLines mode;
    glBegin(GL_LINES);
    glVertex3f(a.X(), a.Y(), a.Z());
    glVertex3f(b.X(), b.Y(), b.Z());
    glEnd();
}

void GLDrawPolyline(const std::vector<Position3D>& points) {
    AntialiasedLines mode;
    glBegin(GL_LINE_STRIP);
    for (const Position3D& p : points)
        glVertex3f(p.X(), p.Y(), p.Z());
    glEnd();
}

void GLDrawLineStrip(int count, const float* xyz, COLORREF c, float width) {
    if (count < 2 || !xyz)
        return;
    AntialiasedLines mode;
    Colour(c);
    glLineWidth(width);
    glEnableClientState(GL_VERTEX_ARRAY);
    // Stride 0 means tightly packed triples. OpenGL reads them during glDrawArrays, so xyz need
    // not outlive this function.
    glVertexPointer(3, GL_FLOAT, 0, xyz);
    glDrawArrays(GL_LINE_STRIP, 0, count);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void GLDrawCurveLine(const std::vector<float>& xyz, COLORREF line, COLORREF point, float width, float pointSize,
                     CGLDrawFrame* frame, bool showPoints) {
    GLDrawLineStrip(static_cast<int>(xyz.size() / 3), xyz.data(), line, width);
    if (!showPoints)
        return;
    if (frame) {
        std::vector<float> reduced;
        GLReduceCurvePts(xyz, reduced, frame);
        GLDrawPoints(reduced, point, pointSize);
    } else {
        GLDrawPoints(xyz, point, pointSize);
    }
}

void GLDrawCurveSegData(const std::vector<GLCurveSegData>& segments, float width, float pointSize, CGLDrawFrame* frame,
                        bool showPoints, bool closed) {
    if (segments.empty())
        return;
    const COLORREF selectedColour = RGB(205, 0, 0);
    const COLORREF otherColour = RGB(0, 0, 155);
    std::vector<GLCurveSegData> work = segments;
    // A selected record without points does not count: with nothing to highlight, the whole curve
    // is drawn in the selected colour.
    const bool anySelected =
        std::any_of(work.begin(), work.end(), [](const GLCurveSegData& s) { return s.selected && !s.points.empty(); });
    if (!anySelected) {
        for (const GLCurveSegData& s : work)
            if (!s.points.empty())
                GLDrawCurveLine(s.points, selectedColour, selectedColour, width, pointSize, frame, showPoints);
        return;
    }
    const std::size_t last = work.size() - 1;
    // Unselected records are altered in place, so the order matters. Take an open list A, B, C of
    // three points each with only C selected. A drops a2 and gains b0, giving a0 a1 b0. B drops b0
    // and b2, then takes the end of the altered A and the start of C, giving b0 b1 c0. Each strip
    // thus ends where the next begins.
    for (std::size_t i = 0; i < work.size(); ++i) {
        std::vector<float>& pts = work[i].points;
        if (pts.size() < 3)
            continue;
        if (work[i].selected) {
            GLDrawCurveLine(pts, selectedColour, selectedColour, width, pointSize, frame, showPoints);
            glPushMatrix();
            // Selected records keep their own points. Their end dots are given z 0 and get z 5
            // from this shift, whatever z the curve has.
            glTranslatef(0.0f, 0.0f, 5.0f);
            GLDrawPoint(Position3D(pts[0], pts[1], 0.0f, 1.0f), RGB(255, 0, 0), 10.0f, true);
            GLDrawPoint(Position3D(pts[pts.size() - 3], pts[pts.size() - 2], 0.0f, 1.0f), RGB(255, 0, 0), 10.0f, true);
            glPopMatrix();
            continue;
        }
        if (i > 0 || closed)
            pts.erase(pts.begin(), pts.begin() + 3);
        if (pts.size() >= 3 && (i != last || closed))
            pts.resize(pts.size() - 3);
        auto lastPoint = [](const std::vector<float>& p) {
            // Takes at most three floats, so a neighbour without points adds nothing.
            return std::vector<float>(p.end() - std::min<std::ptrdiff_t>(3, static_cast<std::ptrdiff_t>(p.size())),
                                      p.end());
        };
        auto firstPoint = [](const std::vector<float>& p) {
            return std::vector<float>(p.begin(),
                                      p.begin() + std::min<std::ptrdiff_t>(3, static_cast<std::ptrdiff_t>(p.size())));
        };
        if (closed) {
            const std::vector<float> before = lastPoint(work[i == 0 ? last : i - 1].points);
            const std::vector<float> after = firstPoint(work[i == last ? 0 : i + 1].points);
            pts.insert(pts.begin(), before.begin(), before.end());
            pts.insert(pts.end(), after.begin(), after.end());
        } else {
            if (i > 0) {
                const std::vector<float> before = lastPoint(work[i - 1].points);
                pts.insert(pts.begin(), before.begin(), before.end());
            }
            if (i < last) {
                const std::vector<float> after = firstPoint(work[i + 1].points);
                pts.insert(pts.end(), after.begin(), after.end());
            }
        }
        GLDrawCurveLine(pts, otherColour, otherColour, width, pointSize, frame, showPoints);
    }
}

void GLDrawTriMesh(const std::vector<float>& vertices, const Vector3D& normal, const std::vector<int>& triangles,
                   COLORREF c, unsigned char alpha) {
    // The sign is tested first because the cast would turn a negative index into a huge one. Nine
    // floats hold vertices 0 to 2: index 2 gives 8 < 9 and passes, index 3 gives 11 and fails.
    auto inside = [&](int i) { return i >= 0 && 3 * static_cast<std::size_t>(i) + 2 < vertices.size(); };
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth writes are off so that these translucent triangles do not hide things drawn behind
    // them later.
    glDepthMask(GL_FALSE);
    glColor4ub(static_cast<GLubyte>(c & 0xFF), static_cast<GLubyte>((c >> 8) & 0xFF),
               static_cast<GLubyte>((c >> 16) & 0xFF), alpha);
    glBegin(GL_TRIANGLES);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int i = triangles[t], j = triangles[t + 1], k = triangles[t + 2];
        if (!inside(i) || !inside(j) || !inside(k))
            continue;
        for (int v : {i, j, k}) {
            glNormal3f(normal.X(), normal.Y(), normal.Z());
            glVertex3f(vertices[3 * v], vertices[3 * v + 1], vertices[3 * v + 2]);
        }
    }
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_LIGHT0);
    glDepthMask(GL_TRUE);
}

void GLDrawQuad(const Position3D& a, const Position3D& b, const Position3D& c, const Position3D& d, COLORREF fill,
                bool outline) {
    Colour(fill);
    glBegin(GL_QUADS);
    for (const Position3D* p : {&a, &b, &c, &d})
        glVertex3f(p->X(), p->Y(), p->Z());
    glEnd();
    if (!outline)
        return;
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 5.0f);
    Colour(RGB(32, 178, 170));
    glLineWidth(1.0f);
    glBegin(GL_LINE_LOOP);
    for (const Position3D* p : {&a, &b, &c, &d})
        glVertex3f(p->X(), p->Y(), p->Z());
    glEnd();
    glPopMatrix();
}

// Thins in pixel space by converting to the screen and back, so the spacing follows the current
// zoom and kept points can land slightly off the originals; the two ends are then corrected. out
// is cleared first, so it must not be the same vector as xyz.
void GLReduceCurvePts(const std::vector<float>& xyz, std::vector<float>& out, CGLDrawFrame* frame) {
    out.clear();
    if (!frame)
        return;
    std::vector<CPoint> pixels;
    frame->WorldPtsToScreenReduced(xyz, pixels);
    frame->ScreenPtsToWorldFloats(pixels, out);
    if (xyz.size() < 3 || out.size() < 3)
        return;
    auto far = [](float x0, float y0, float x1, float y1) { return std::hypot(x0 - x1, y0 - y1) > kEndSnap; };
    const float z = out[2];
    if (far(out[0], out[1], xyz[0], xyz[1]))
        out.insert(out.begin(), {xyz[0], xyz[1], z});
    const std::size_t last = xyz.size() - 3;
    // Taken after the insertion at the front, which may have shifted the last point.
    const std::size_t outLast = out.size() - 3;
    if (far(out[outLast], out[outLast + 1], xyz[last], xyz[last + 1]))
        out.insert(out.end(), {xyz[last], xyz[last + 1], out[outLast + 2]});
}

namespace {
void Stroke(const Position3D& from, float dx, float dy, float length) {
    const float norm = std::sqrt(dx * dx + dy * dy);
    if (norm <= 0.0f)
        return;
    GLDrawLine(from, Position3D(from.X() + dx / norm * length, from.Y() + dy / norm * length, from.Z(), 1.0f));
}

float Distance2D(const Position3D& a, const Position3D& b) {
    return std::hypot(b.X() - a.X(), b.Y() - a.Y());
}
}  // namespace

void GLDrawSelectBoxCorners(const Position3D& p0, const Position3D& p1, const Position3D& p2, const Position3D& p3,
                            float width) {
    const float length = 0.1f * std::min(Distance2D(p0, p1), Distance2D(p0, p2));
    const Position3D corners[4] = {p0, p1, p2, p3};
    glColor3ub(67, 79, 139);
    glLineWidth(width);
    for (int i = 0; i < 4; ++i) {
        const Position3D& c = corners[i];
        const Position3D& next = corners[(i + 1) % 4];
        // Adding 3 steps back one corner without a negative index: i = 0 gives 3.
        const Position3D& prev = corners[(i + 3) % 4];
        Stroke(c, next.X() - c.X(), next.Y() - c.Y(), length);
        Stroke(c, prev.X() - c.X(), prev.Y() - c.Y(), length);
        // Across the middle of the side from c to next.
        const float sx = next.X() - c.X();
        const float sy = next.Y() - c.Y();
        const Position3D mid((c.X() + next.X()) / 2.0f, (c.Y() + next.Y()) / 2.0f, c.Z(), 1.0f);
        const Position3D start(mid.X(), mid.Y(), mid.Z(), 1.0f);
        const float norm = std::sqrt(sx * sx + sy * sy);
        if (norm <= 0.0f)
            continue;
        // The side's direction turned by 90 degrees and scaled to half the stroke. A side from (0,
        // 0) to (40, 0) with length 4 gives (0, 2), so the stroke runs from (20, -2) to (20, 2).
        const float nx = -sy / norm * length / 2.0f;
        const float ny = sx / norm * length / 2.0f;
        GLDrawLine(Position3D(start.X() - nx, start.Y() - ny, start.Z(), 1.0f),
                   Position3D(start.X() + nx, start.Y() + ny, start.Z(), 1.0f));
    }
}

void GLDrawDimensionLine(const Position3D& a, const Position3D& b, int, float width, CGLDrawFrame* frame) {
    glColor3ub(0, 220, 174);
    glLineWidth(width);
    GLDrawLine(a, b);
    const float length = Distance2D(a, b);
    float headLength = 0.0f, headWidth = 0.0f;
    if (frame) {
        // 12 x width by 6 x width pixels, in world units of the frame.
        Position3D origin, along, across;
        // Distances between converted pixels give world lengths, so the heads keep their screen
        // size at any zoom.
        frame->ScreenToWorld(CPoint(0, 0), origin, false);
        frame->ScreenToWorld(CPoint(static_cast<LONG>(12.0f * width), 0), along, false);
        frame->ScreenToWorld(CPoint(static_cast<LONG>(6.0f * width), 0), across, false);
        headLength = Distance2D(origin, along);
        headWidth = Distance2D(origin, across);
    } else {
        // Without a frame the heads grow with the line width but shrink on a short segment. For
        // width 1 and length 30, s starts at 15; 45 exceeds 30, so s becomes 6 and each head is 9
        // long and 6 wide, leaving 12 between them.
        float s = 15.0f * width;
        if (3.0f * s > length)
            s = 0.2f * length;
        headLength = 1.5f * s;
        headWidth = s;
    }
    const float angle = std::atan2(b.Y() - a.Y(), b.X() - a.X()) * 180.0f / static_cast<float>(M_PI);
    // The head's tip is at the local origin and its body lies towards negative x, so angle alone
    // points it from a to b. The extra 180 degrees turn the one at a outwards.
    auto head = [&](const Position3D& at, float turn) {
        glPushMatrix();
        glTranslatef(at.X(), at.Y(), at.Z());
        glRotatef(angle + turn, 0.0f, 0.0f, 1.0f);
        glBegin(GL_TRIANGLES);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(-headLength, headWidth / 2.0f, 0.0f);
        glVertex3f(-headLength, -headWidth / 2.0f, 0.0f);
        glEnd();
        glPopMatrix();
    };
    head(b, 0.0f);
    head(a, 180.0f);
}

void GLDrawRoundedPanel(float steps, float innerRadius, float outerRadius, float, float, float w, float h) {
    const int count = std::max(4, static_cast<int>(steps));
    // Capped at half the shorter side, so that the arc centres stay inside the panel.
    const float radius = std::min(outerRadius, std::min(w, h) / 2.0f);
    const float cx = std::max(0.0f, w / 2.0f - radius);
    const float cy = std::max(0.0f, h / 2.0f - radius);
    // One arc centre per quadrant, anticlockwise. A 200 by 100 panel with radius 20 has cx 80 and
    // cy 30. The straight sides come from the jump to the next centre between two consecutive
    // vertices.
    const float centres[4][2] = {{cx, cy}, {-cx, cy}, {-cx, -cy}, {cx, -cy}};
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(0.0f, 0.0f, 0.0f);
    for (int k = 0; k <= count; ++k) {
        // The modulo makes the last vertex repeat the first exactly, so rounding leaves no gap in
        // the fan.
        const float t = 2.0f * static_cast<float>(M_PI) * static_cast<float>(k % count) / static_cast<float>(count);
        const int quarter = std::min(3, static_cast<int>(t / (static_cast<float>(M_PI) / 2.0f)));
        const float r = std::max(innerRadius, radius);
        glVertex3f(centres[quarter][0] + r * std::cos(t), centres[quarter][1] + r * std::sin(t), 0.0f);
    }
    glEnd();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}
