/*
 * Counts the non-empty edit records left outside the selection, and fills or empties a separate
 * list of operation points, which each setter clears before writing so that no earlier result
 * stays in it.
 */
#include "model/CGLCurve.h"

#include "geometry/CurveSmoothing.h"

int CGLCurve::GetUnSelectedCurveSegNum() {
    int count = 0;
    for (const GLCurveSegData& record : m_editData.GetSegDatas())
        if (!record.selected && !record.points.empty())
            ++count;
    return count;
}

void CGLCurve::SetOperationCurveSegPt(std::vector<Position3D>& points) {
    m_operationSegPts.clear();
    SmoothCurveThroughPoints(points, m_operationSegPts);
}

void CGLCurve::SetOperationCurveSegPt(const Position3D& a, const Position3D& b, const Position3D& c) {
    m_operationSegPts.clear();
    MakeCurveSegment(a, b, c, m_operationSegPts);
}

void CGLCurve::ClearOperationCurveSegPt() {
    m_operationSegPts.clear();
}
