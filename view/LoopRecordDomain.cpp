/*
 * Turns a loop record into a domain: each point list becomes a curve of its own, and
 * SetDomainCurve receives the outer curve and the holes together.
 */
#include "view/LoopRecordDomain.h"

CGLCurve CurveOfPoints(const std::vector<Position3D>& points) {
    GeomCurve geometry;
    geometry.SetGeomCurve(points);
    return CGLCurve(geometry);
}

CGLCurveDomain DomainOfRecord(const BlockLoopWire& record) {
    CGLCurve outer = CurveOfPoints(record.outerPts);
    std::vector<CGLCurve> holes;
    holes.reserve(record.innerLoops.size());
    for (const auto& [closed, points] : record.innerLoops)
        holes.push_back(CurveOfPoints(points));
    CGLCurveDomain domain;
    domain.SetDomainCurve(outer, holes);
    return domain;
}
