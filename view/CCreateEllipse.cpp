/*
 * Builds an ellipse from the two ends of an axis and a third point, of which only the distance
 * from that axis counts. The first click starts a line that follows the mouse; the second fixes it
 * and raises axisPending, which makes the next EllipseFor call take a new major axis. From then on
 * mouse moves preview and the third click adds, both through DistanceFromAxis and EllipseFor.
 */
#include "view/CCreateEllipse.h"

#include "drawframe/TipsText.h"
#include "view/CGLDrawView.h"
#include "view/ToolSupport.h"

#include "geometry/GeomEllipse.h"
#include "platform/ui/WinUser.h"

#include <cmath>

CCreateEllipse::CCreateEllipse(CGLDrawFrame* drawFrame)
    : CClickShapeTool(drawFrame, L"CSM_CREATEEIIIPSETIPS1", false) {}

double CCreateEllipse::DistanceFromAxis(double x, double y) const {
    const double x1 = firstPt.X();
    const double y1 = firstPt.Y();
    const double x2 = secondPt.X();
    const double y2 = secondPt.Y();
    // A vertical axis has no slope and would divide by zero below. Otherwise the line is y = m*x +
    // c: for (0,0) to (4,3), m is 0.75 and the point (0,5) lies 5 / 1.25 = 4 away.
    if (x1 == x2)
        return std::fabs(x - x1);
    const double m = (y2 - y1) / (x2 - x1);
    const double c = y2 - m * x2;
    return std::fabs(m * x - y + c) / std::sqrt(m * m + 1.0);
}

CGLCurve CCreateEllipse::EllipseFor(double d) {
    const Position3D centre((firstPt.X() + secondPt.X()) * 0.5f, (firstPt.Y() + secondPt.Y()) * 0.5f, secondPt.Z(),
                            1.0f);
    const float half = (secondPt - firstPt).length() * 0.5f;
    if (axisPending) {
        majorAxis = (secondPt - firstPt).normalized() * static_cast<float>(std::sqrt(half * half + d * d));
        axisPending = false;
    }
    return CGLCurve(GeomEllipse(centre, majorAxis, d / half));
}

int CCreateEllipse::OnLButtonDown(unsigned, const CPoint& point, CGLDrawView* drawView) {
    if (!frame || !drawView)
        return 0;
    ++clickCount;
    const Position3D pt = ToolWorldPoint(frame, point);
    if (clickCount == 1) {
        axisPending = false;
        rubberCurve.ClearGLCurve();
        firstPt = pt;
        tipMess = GetTipsText(L"CSM_CREATEEIIIPSETIPS2");
    } else if (clickCount == 2) {
        // Without this EllipseFor would reuse the major axis of the previous ellipse.
        axisPending = true;
        secondPt = pt;
        // OnMouseMove applies the same constraint, so the click lands where the preview line
        // ended.
        if (polarAxis)
            ConstrainToPolarAxis(firstPt, secondPt);
        if (firstPt.distanceTo(secondPt) > 0.0) {
            rubberCurve.ClearGLCurve();
            rubberCurve = LineCurve(firstPt, secondPt);
        }
        tipMess = GetTipsText(L"CSM_CREATEEIIIPSETIPS3");
    } else {
        const double d = DistanceFromAxis(pt.X(), pt.Y());
        // The negated test also refuses NaN, which d <= 0.0 would let through.
        if (!(d > 0.0)) {
            // A click on the axis line gives no ellipse; the tool waits for the third point.
            clickCount = 2;
            return 0;
        }
        rubberCurve.ClearGLCurve();
        rubberCurve = EllipseFor(d);
        clickCount = 0;
        drawView->AddGLCurve(CurvePoints(rubberCurve), true, false);
        tipMess = GetTipsText(L"CSM_CREATEEIIIPSETIPS1");
        rubberCurve.ClearGLCurve();
    }
    RepaintTool(frame);
    return 0;
}

int CCreateEllipse::OnMouseMove(unsigned, const CPoint& point) {
    if (clickCount == 1) {
        secondPt = ToolWorldPoint(frame, point);
        if (polarAxis)
            ConstrainToPolarAxis(firstPt, secondPt);
        if (firstPt.distanceTo(secondPt) > 0.0) {
            rubberCurve.ClearGLCurve();
            rubberCurve = LineCurve(firstPt, secondPt);
        }
        RepaintTool(frame);
    } else if (clickCount == 2) {
        const Position3D pt = ToolWorldPoint(frame, point);
        const double d = DistanceFromAxis(pt.X(), pt.Y());
        // With the mouse on the axis line the last preview stays.
        if (d > 0.0) {
            rubberCurve.ClearGLCurve();
            rubberCurve = EllipseFor(d);
        }
        RepaintTool(frame);
    }
    return 0;
}

std::unique_ptr<CCommand> MakeEllipseTool(CGLDrawFrame* frame) {
    return std::make_unique<CCreateEllipse>(frame);
}
