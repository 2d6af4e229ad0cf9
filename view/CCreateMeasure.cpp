/*
 * Measures straight distances between pairs of clicks and draws them with their length. Moves keep
 * secondPt up to date, the first press fixes firstPt, and the second stores the pair in
 * measureResults. A right press appends those pairs to the shared measureResultList. The tool
 * draws its own pairs through DrawMeasures, which takes the labels from MeasureLabel.
 */
#include "view/CCreateMeasure.h"

#include "drawframe/CGLDrawFrame.h"
#include "drawframe/GLDrawFunctions.h"
#include "drawframe/TipsText.h"
#include "view/CGLDrawView.h"
#include "view/ToolSupport.h"

#include "model/CGLCurveModel.h"
#include "platform/ui/WinUser.h"

#include <GL/gl.h>

std::vector<MeasureSegment> measureResultList;

namespace {
// Shorter segments are not measured.
constexpr double kMinMeasure = 0.01;
// Curve snapping reaches this many pixels (world units divided by the zoom below 1).
constexpr double kSnapRadius = 20.0;
// Added to z for both arrow and label, so the two stay at the same height.
constexpr float kLabelLift = 20.0f;
constexpr int kLabelHeight = -18;
}  // namespace

CCreateMeasure::CCreateMeasure(CGLDrawFrame* drawFrame) : CCommand(drawFrame) {
    useSnap = false;
    snapState = false;
    viewSet = false;
}

int CCreateMeasure::OnMouseMove(unsigned, const CPoint& point) {
    // useSnap starts off, so the curves are gathered on the first move that finds both a view and
    // snapping on.
    if (view && viewSet && useSnap) {
        // Loaded once: curves drawn later are no snap targets of this tool.
        referenceCurves.clear();
        view->GetAllGLCurve(referenceCurves);
        if (CGLCurveModel* model = view->GetModel())
            model->GetOpenProjectCurve(referenceCurves);
        viewSet = false;
    }
    snapPoint = ToolWorldPoint(frame, point);
    if (useSnap)
        snapState = SnapPoint(referenceCurves, kSnapRadius);
    secondPt = snapPoint;
    if (!snapState && polarAxis)
        ConstrainToPolarAxis(firstPt, secondPt);
    RepaintTool(frame);
    return 0;
}

int CCreateMeasure::OnLButtonDown(unsigned, const CPoint& point, CGLDrawView* drawView) {
    if (!frame || !drawView)
        return 0;
    ++clickCount;
    if (clickCount == 1) {
        tipMess = GetTipsText(L"CSM_CREATEMEASURETIPS2");
        firstPt = ToolWorldPoint(frame, point);
        if (snapState)
            firstPt = snapPoint;
    } else {
        secondPt = ToolWorldPoint(frame, point);
        if (snapState && useSnap) {
            secondPt = snapPoint;
        } else if (polarAxis) {
            if (horAxis)
                secondPt.setY(firstPt.Y());
            else
                secondPt.setX(firstPt.X());
        }
        // The click pair ends either way: two presses on one spot give distance 0, store nothing,
        // and the next press is a first point again.
        if (firstPt.distanceTo(secondPt) >= kMinMeasure)
            measureResults.emplace_back(firstPt, secondPt);
        clickCount = 0;
        tipMess = GetTipsText(L"CSM_CREATEMEASURETIPS1");
    }
    RepaintTool(frame);
    return 0;
}

int CCreateMeasure::OnLButtonDown(unsigned, const CPoint& point) {
    ++clickCount;
    if (clickCount == 1) {
        firstPt = ToolWorldPoint(frame, point);
        // A zero-length segment, so OnDraw shows nothing new until the mouse moves.
        secondPt = firstPt;
    } else {
        clickCount = 0;
    }
    RepaintTool(frame);
    return 0;
}

int CCreateMeasure::OnRButtonDown(unsigned, const CPoint&) {
    measureResultList.insert(measureResultList.end(), measureResults.begin(), measureResults.end());
    // Without this a second right press would add the same segments again.
    measureResults.clear();
    return 0;
}

int CCreateMeasure::OnKeyDown(unsigned key, unsigned, unsigned) {
    if (key != VK_ESCAPE || clickCount == 0)
        return 0;
    clickCount = 0;
    snapState = false;
    tipMess = GetTipsText(L"CSM_CREATEMEASURETIPS1");
    RepaintTool(frame);
    return 1;
}

void CCreateMeasure::OnDraw(bool) {
    // Works on a copy, so the unfinished segment is shown but not stored.
    std::vector<MeasureSegment> segments = measureResults;
    if (clickCount >= 1 && firstPt.distanceTo(secondPt) >= kMinMeasure)
        segments.emplace_back(firstPt, secondPt);
    DrawMeasures(frame, segments);
}

int CCreateMeasure::OnMButtonDown(unsigned, const CPoint&) {
    return 0;
}

int CCreateMeasure::OnMButtonUp(unsigned, const CPoint&) {
    return 0;
}

int CCreateMeasure::OnRButtonUp(unsigned, const CPoint&) {
    return 0;
}

std::string FormatMeasureValue(double value) {
    return CGLDrawView::doubleToString(value);
}

std::string MeasureLabel(CGLDrawFrame* frame, const MeasureSegment& segment) {
    // Without a frame or ruler the label falls back to factor 1 and mm. With a nonzero unit and a
    // unitScale of 0.5, a length of 10 gives 10 * 0.5 = 5, shown as 5.00in.
    const bool inch = frame && frame->ruler && frame->ruler->unit != 0;
    const double factor = frame && frame->ruler ? frame->ruler->unitScale : 1.0;
    const double length = (segment.second - segment.first).length();
    return FormatMeasureValue(length * factor) + (inch ? "in" : "mm");
}

void DrawMeasures(CGLDrawFrame* frame, const std::vector<MeasureSegment>& segments) {
    if (!frame)
        return;
    for (const auto& [p1, p2] : segments) {
        const unsigned int base = frame->listFont.Create(kLabelHeight, frame->deviceContext);
        glDisable(GL_LIGHT0);
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, kLabelLift);
        GLDrawDimensionLine(p1, p2, 0, 1.4f, frame);
        glPopMatrix();
        const std::string text = MeasureLabel(frame, {p1, p2});
        glDisable(GL_LIGHT0);
        glPushMatrix();
        glColor3f(0.17f, 0.17f, 0.17f);
        // The translation was popped, so the lift is added by hand. The raster position takes the
        // colour current at this call, hence glColor3f before it.
        glRasterPos3f((p1.X() + p2.X()) * 0.5f, (p1.Y() + p2.Y()) * 0.5f, (p1.Z() + p2.Z()) * 0.5f + kLabelLift);
        if (base != 0 && !text.empty()) {
            glPushAttrib(GL_LIST_BIT);
            // The lists start at the space character, code 32, so the digit 1 (code 49) calls list
            // base + 17. The attribute push brings the previous list base back afterwards.
            glListBase(base - 32);
            glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
            glPopAttrib();
        }
        glPopMatrix();
        glEnable(GL_LIGHT0);
        frame->listFont.Release();
        frame->listFont.DeleteLists();
        glEnable(GL_LIGHT0);
    }
}

std::unique_ptr<CCommand> MakeMeasureTool(CGLDrawFrame* frame) {
    return std::make_unique<CCreateMeasure>(frame);
}
