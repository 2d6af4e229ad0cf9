/*
 * Helpers for drawing tools: they request repaints, convert window pixels to world units, convert
 * between points and curves, and put Yes/No questions to the user. The largest one stores a
 * finished open curve, tries to join it with its neighbours and, on success, replaces the pieces
 * by one merged curve.
 */
#include "view/ToolSupport.h"

#include "drawframe/CGLDrawFrame.h"
#include "drawframe/TipsText.h"
#include "view/CGLDrawView.h"

#include "geometry/CanBuildGeosPolygon.h"
#include "geometry/GeomLine.h"
#include "geometry/GeomPolyLine.h"
#include "model/CGLCurveModel.h"
#include "model/OpenCurveJoin.h"
#include "platform/ui/WinUser.h"
#include "platform/win32/MessageBox.h"

void RepaintTool(CGLDrawFrame* frame) {
    if (frame && frame->window)
        InvalidateRect(frame->window, nullptr, FALSE);
}

// Without a frame the result is the origin.
Position3D ToolWorldPoint(CGLDrawFrame* frame, const CPoint& point) {
    Position3D world(0.0f, 0.0f, 0.0f, 1.0f);
    if (frame)
        frame->ScreenToWorld(point, world, true);
    return world;
}

// Measures between two converted points, so the view's offset cancels out. A negative count still
// gives a positive length, and without a frame the length is 0.
double PixelsToWorld(CGLDrawFrame* frame, int pixels) {
    return ToolWorldPoint(frame, CPoint(0, 0)).distanceTo(ToolWorldPoint(frame, CPoint(pixels, 0)));
}

CGLCurve PolylineCurve(const std::vector<Position3D>& points) {
    GeomPolyLine geometry(points);
    geometry.SetGeomCurve(points);
    return CGLCurve(geometry);
}

CGLCurve LineCurve(const Position3D& a, const Position3D& b) {
    return CGLCurve(GeomLine(Position3D(a.X(), a.Y(), 0.0f, 1.0f), Position3D(b.X(), b.Y(), 0.0f, 1.0f)));
}

std::vector<Position3D> CurvePoints(const CGLCurve& curve) {
    return curve.GetGeomCurve().GetPolyLine1();
}

// Any result but IDYES counts as No, including the 0 of a message box that failed to open.
bool AskToolQuestion(CGLDrawFrame* frame, const wchar_t* textKey) {
    const std::wstring text = GetTipsText(textKey);
    const std::wstring caption = GetTipsText(L"MainWndDesignWaringTips");
    return MessageBoxW(frame ? frame->window : nullptr, text.c_str(), caption.c_str(), MB_YESNO) == IDYES;
}

std::wstring NumberedTip(const wchar_t* firstKey, int number, const wchar_t* secondKey) {
    return GetTipsText(firstKey) + std::to_wstring(number) + GetTipsText(secondKey);
}

// The new curve goes into the view first, because the join looks it up by id among the open
// curves. If nothing joins, it stays there on its own and snapSet is unchanged.
bool AddAndJoinOpenCurve(CGLDrawView& view, CGLDrawFrame* frame, const std::vector<Position3D>& points,
                         std::vector<Position3D>& snapSet) {
    CGLCurveModel* model = view.GetModel();
    const std::string id = view.AddGLCurve(points, true, true);
    if (!model || id.empty())
        return false;
    OpenCurveMap& openCurves = view.GetOpenCurves();
    CGLCurve merged;
    std::vector<std::string> joined;
    if (!JoinOpenCurves(openCurves, id, &merged, joined) || merged.IsEmpty())
        return false;
    const std::vector<Position3D> mergedPoints = CurvePoints(merged);
    bool asked = false;
    // Only a closed outline of three or more points is tested for crossing itself; an open result
    // is joined without a question.
    if (mergedPoints.size() >= 3 && merged.IsClosed()) {
        Position3D crossing;
        if (!CanBuildGeosPolygon(mergedPoints, crossing)) {
            asked = true;
            // On No, nothing has been removed yet, so the new curve and its neighbours remain
            // separate and snapSet keeps its old points.
            if (!AskToolQuestion(frame, L"CSM_CURVESelf_intersecting1"))
                return true;
        }
    }
    // The model's curves are deleted before the map entries go, since the map is what leads from
    // an id to its curve.
    for (const std::string& joinedId : joined) {
        const auto found = openCurves.find(joinedId);
        if (found != openCurves.end())
            model->delGLCurve(found->second);
    }
    RemoveOpenCurvesFromMap(openCurves, joined);
    view.AddGLCurve(mergedPoints, true, true);
    // Collected only after the merged curve is added, so that its ends count too if it is still
    // open.
    snapSet.clear();
    GetOpenCurveEndPoints(openCurves, snapSet);
    return asked;
}
