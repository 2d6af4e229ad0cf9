/*
 * Builds an arc from three clicks: the two ends first, then a point that bends it. Once both ends
 * are placed, mouse moves and the third click store their point and call ComputeArc, so the
 * preview and the added curve come from the same arcPoints. The finished curve goes to the view
 * and the count returns to 0.
 */
#include "view/CCreateArc.h"

#include "view/ArcSampling.h"
#include "view/CGLDrawView.h"
#include "view/ToolSupport.h"

#include "platform/ui/WinUser.h"

CCreateArc::CCreateArc(CGLDrawFrame* drawFrame) : CClickShapeTool(drawFrame, nullptr, true) {}

void CCreateArc::ComputeArc() {
    std::vector<Position3D> samples;
    // The third click is the middle argument: ends (0,0) and (2,0) with (1,1) give the upper half
    // circle. Samples are appended to the vector passed, hence the fresh one.
    ArcThroughThreePoints(firstPt, thirdPt, secondPt, samples);
    if (!samples.empty())
        arcPoints = samples;
}

int CCreateArc::OnLButtonDown(unsigned, const CPoint& point, CGLDrawView* drawView) {
    if (!frame || !drawView)
        return 0;
    ++clickCount;
    const Position3D pt = ToolWorldPoint(frame, point);
    if (clickCount == 1) {
        // ComputeArc keeps the old points when it fails, so without this a third click in line
        // with the ends could add the previous shape's arc.
        arcPoints.clear();
        rubberCurve.ClearGLCurve();
        firstPt = pt;
        secondPt = firstPt;
        thirdPt = firstPt;
    } else if (clickCount == 2) {
        rubberCurve.ClearGLCurve();
        secondPt = pt;
        thirdPt = secondPt;
        rubberCurve = PolylineCurve({firstPt, secondPt});
    } else {
        thirdPt = pt;
        ComputeArc();
        clickCount = 0;
        rubberCurve.ClearGLCurve();
        if (!arcPoints.empty()) {
            rubberCurve = PolylineCurve(arcPoints);
            drawView->AddGLCurve(CurvePoints(rubberCurve), true, false);
        }
        rubberCurve.ClearGLCurve();
    }
    RepaintTool(frame);
    return 0;
}

int CCreateArc::OnMouseMove(unsigned, const CPoint& point) {
    if (clickCount == 0)
        return 0;
    rubberCurve.ClearGLCurve();
    if (clickCount == 1) {
        secondPt = ToolWorldPoint(frame, point);
        rubberCurve = PolylineCurve({firstPt, secondPt});
    } else {
        thirdPt = ToolWorldPoint(frame, point);
        ComputeArc();
        if (!arcPoints.empty())
            rubberCurve = PolylineCurve(arcPoints);
    }
    RepaintTool(frame);
    return 0;
}

std::unique_ptr<CCommand> MakeArcTool(CGLDrawFrame* frame) {
    return std::make_unique<CCreateArc>(frame);
}
