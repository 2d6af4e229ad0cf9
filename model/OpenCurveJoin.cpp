/*
 * Collects open curves by identifier and joins a chosen one with those whose ends it meets. The
 * joined geometry goes into the caller's curve and the map stays as it was; the identifiers
 * gathered on the way can then be passed to RemoveOpenCurvesFromMap to take the used curves out.
 */
#include "model/OpenCurveJoin.h"

void AddOpenCurveToMap(OpenCurveMap& map, const CGLCurve& curve) {
    if (curve.IsClosed())
        return;
    map.try_emplace(curve.GetCurveGuid(), curve);
}

bool JoinOpenCurves(const OpenCurveMap& map, const std::string& id, CGLCurve* out, std::vector<std::string>& joined) {
    auto found = map.find(id);
    if (found == map.end() || found->second.IsEmpty() || !out)
        return joined.size() > 1;
    const GeomCurve& base = found->second.GetGeomCurve();
    // Copies taken before the carrier grows, so a curve that meets only a piece added in this loop
    // is not picked up.
    const Position3D start = base.GetStartPt();
    const Position3D end = base.GetEndPt();
    joined.push_back(found->second.GetCurveGuid());
    GeomCurve& carrier = out->GetGeomCurve();
    carrier.SetGeomCurve(base.GetPolyLine());
    for (const auto& [key, curve] : map) {
        if (curve.GetCurveGuid() == found->second.GetCurveGuid())
            continue;
        const Position3D s = curve.GetGeomCurve().GetStartPt();
        const Position3D e = curve.GetGeomCurve().GetEndPt();
        // 0 means no contact, 1 and 2 contact at the chosen curve's start, 3 and 4 at its end. The
        // first match wins, so a curve touching both ends is added once.
        int mode = 0;
        if (start.isEqual(s))
            mode = 1;
        else if (start.isEqual(e))
            mode = 2;
        else if (end.isEqual(s))
            mode = 3;
        else if (end.isEqual(e))
            mode = 4;
        if (mode == 0)
            continue;
        joined.push_back(curve.GetCurveGuid());
        carrier.AddPointArray(curve.GetGeomCurve().GetPolyLine1(), mode);
    }
    return joined.size() > 1;
}

void RemoveOpenCurvesFromMap(OpenCurveMap& map, const std::vector<std::string>& ids) {
    for (const std::string& id : ids)
        map.erase(id);
}

void GetOpenCurveEndPoints(const OpenCurveMap& map, std::vector<Position3D>& out) {
    for (const auto& [key, curve] : map) {
        out.push_back(curve.GetGeomCurve().GetStartPt());
        out.push_back(curve.GetGeomCurve().GetEndPt());
    }
}
