/*
 * Takes a centre and then a point on the circle, whose distance from the centre is the radius. The
 * first click stores the centre, OnMouseMove redraws the rubber circle while clickCount is 1, and
 * the second click builds the circle again from its own point, hands it to the view and returns to
 * the first tip.
 */
#include "view/CCreateCircle.h"

#include "drawframe/TipsText.h"
#include "view/CGLDrawView.h"
#include "view/ToolSupport.h"

#include "geometry/GeomEllipse.h"
#include "platform/ui/WinUser.h"

namespace {
// The preview refuses smaller radii; the click does not.
constexpr double kMinPreviewRadius = 1e-6;
}  // namespace

CCreateCircle::CCreateCircle(CGLDrawFrame* drawFrame) : CClickShapeTool(drawFrame, L"CSM_CREATECIRCLETIPS1", false) {}

int CCreateCircle::OnLButtonDown(unsigned, const CPoint& point, CGLDrawView* drawView) {
    if (!frame || !drawView)
        return 0;
    ++clickCount;
    rubberCurve.ClearGLCurve();
    if (clickCount == 1) {
        centre = ToolWorldPoint(frame, point);
        tipMess = GetTipsText(L"CSM_CREATECIRCLETIPS2");
    } else {
        circlePt = ToolWorldPoint(frame, point);
        // Centre (0,0) and a click at (3,4) give radius 5, whatever the last preview showed.
        rubberCurve = CGLCurve(GeomEllipse(centre, circlePt.distanceTo(centre)));
        clickCount = 0;
        // The points must be taken before the rubber curve is cleared below.
        drawView->AddGLCurve(CurvePoints(rubberCurve), true, false);
        tipMess = GetTipsText(L"CSM_CREATECIRCLETIPS1");
        rubberCurve.ClearGLCurve();
    }
    RepaintTool(frame);
    return 0;
}

int CCreateCircle::OnMouseMove(unsigned, const CPoint& point) {
    if (clickCount != 1)
        return 0;
    rubberCurve.ClearGLCurve();
    circlePt = ToolWorldPoint(frame, point);
    const double r = circlePt.distanceTo(centre);
    if (r < kMinPreviewRadius)
        return 0;
    rubberCurve = CGLCurve(GeomEllipse(centre, r));
    RepaintTool(frame);
    return 0;
}

std::unique_ptr<CCommand> MakeCircleTool(CGLDrawFrame* frame) {
    return std::make_unique<CCreateCircle>(frame);
}
