/*
 * Draws one curve in one of two ways. Without segment records it is a plain line with the segment
 * under operation laid over it in another colour; with records it is drawn segment by segment, and
 * the clicked vertices get a dot and a numbered label. Pending point lists from the edit data come
 * first, even for a curve that has no geometry. Light 0 is off while the curve is drawn and is
 * switched on again on both ways out.
 */
#include "model/CGLCurve.h"

#include "drawframe/CGLDrawFrame.h"
#include "drawframe/CGLListFont.h"
#include "drawframe/GLDrawFunctions.h"

#include <GL/gl.h>

#include <string>

namespace {

// A COLORREF holds blue in its third byte, so 0x9B0000 is blue 155 with no red or green.
const COLORREF kCurveColour = 0x9B0000;         // dark blue
const COLORREF kOperationSegColour = 0x0000CD;  // red
constexpr float kLineWidth = 1.4f;
constexpr float kPointSize = 6.0f;
constexpr float kSegPointSize = 5.0f;
constexpr float kClickedRaise = 5.0f;
// Adds to kClickedRaise, because the label is drawn inside that translation: dots lie at z 5,
// labels at 26.
constexpr float kLabelRaise = 21.0f;
constexpr float kClickedPointSize = 10.0f;
constexpr int kLabelFontHeight = -18;
constexpr GLfloat kLabelGrey = 0.17f;

// A clicked vertex: a red dot with the label "PT<number>" beside it.
void DrawClickedVertex(float x, float y, int number, CGLDrawFrame* frame) {
    glPointSize(kClickedPointSize);
    glColor3ub(255, 0, 0);
    // Saves the blend state, which glPopAttrib brings back. Point smoothing is not in this group,
    // so it is switched off by hand.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHT0);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glBegin(GL_POINTS);
    glVertex3f(x, y, 0.0f);
    glEnd();
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHT0);
    glPopAttrib();

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, kLabelRaise);
    CGLListFont font;
    // Without a frame there is no device context to build the font from; base stays 0, and the dot
    // is drawn without its label.
    const unsigned int base = frame ? font.Create(kLabelFontHeight, frame->deviceContext) : 0;
    const std::string label = "PT" + std::to_string(number);
    glDisable(GL_LIGHT0);
    glPushMatrix();
    glColor3f(kLabelGrey, kLabelGrey, kLabelGrey);
    glRasterPos3f(x, y, 0.0f);
    if (base != 0 && !label.empty()) {
        glPushAttrib(GL_LIST_BIT);
        // Character codes are used as list numbers, with the first list standing for the space,
        // code 32. 'P' is 80 and so calls list base + 48.
        glListBase(base - 32);
        glCallLists(static_cast<GLsizei>(label.size()), GL_UNSIGNED_BYTE, label.data());
        glPopAttrib();
    }
    glPopMatrix();
    glEnable(GL_LIGHT0);
    font.Release();
    // The font is created anew for each label, so its display lists must be deleted here or they
    // would pile up with every redraw.
    if (base != 0)
        font.DeleteLists();
    glPopMatrix();
}

}  // namespace

void CGLCurve::DrawCurve(CGLDrawFrame* frame, bool showPoints) const {
    for (const std::vector<Position3D>& list : m_editData.GetPointLists())
        GLDrawPolyline(list);
    if (m_geomCurve.isEmpty())
        return;
    glDisable(GL_LIGHT0);
    const std::vector<GLCurveSegData>& records = m_editData.GetSegDatas();
    if (records.empty()) {
        GLDrawCurveLine(m_geomCurve.GetPolyLine(), kCurveColour, kCurveColour, kLineWidth, kPointSize, frame,
                        showPoints);
        if (!m_operationSegPts.empty()) {
            std::vector<float> xyz;
            xyz.reserve(m_operationSegPts.size() * 3);
            for (const Position3D& p : m_operationSegPts)
                xyz.insert(xyz.end(), {p.X(), p.Y(), p.Z()});
            GLDrawLineStrip(static_cast<int>(xyz.size() / 3), xyz.data(), kOperationSegColour, kLineWidth);
            if (showPoints) {
                if (frame) {
                    // With a frame the point markers are thinned out first; the line itself keeps
                    // all its points.
                    std::vector<float> reduced;
                    GLReduceCurvePts(xyz, reduced, frame);
                    GLDrawPoints(reduced, kOperationSegColour, kPointSize);
                } else {
                    GLDrawPoints(xyz, kOperationSegColour, kPointSize);
                }
            }
        }
        glEnable(GL_LIGHT0);
        return;
    }
    GLDrawCurveSegData(records, kLineWidth, kSegPointSize, frame, showPoints, m_geomCurve.isClosed());
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, kClickedRaise);
    const std::vector<float>& points = m_geomCurve.GetPolyLine();
    const int n = static_cast<int>(points.size() / 3);
    for (size_t i = 0; i < m_clickedPtIndices.size(); ++i) {
        // The label number is the position in the click order, not the vertex index: indices 7 and
        // 2 are labelled PT1 and PT2. An index outside the point list is skipped, and its number
        // is then missing from the labels.
        const int v = m_clickedPtIndices[i];
        if (v < 0 || v >= n)
            continue;
        DrawClickedVertex(points[3 * v], points[3 * v + 1], static_cast<int>(i) + 1, frame);
    }
    glPopMatrix();
    glEnable(GL_LIGHT0);
}
