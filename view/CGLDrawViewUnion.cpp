// The union of the selected parts, and the view's own way out when the model editor unites
// nothing: the open curves of the selected parts are joined where their ends meet.
#include "view/CGLDrawView.h"

#include "geometry/CanBuildGeosPolygon.h"
#include "model/CGLCurveModel.h"
#include "model/OpenCurveJoin.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

int CGLDrawView::UnionCurveDomain() {
    if (!model)
        return 0;
    ResetPending();
    // A result of 1 means the editor did the union itself. Any other value leads to the joining
    // below and is returned unchanged if that joins nothing.
    int result = model->UnionCurveDomain();
    if (result == 1) {
        model->UnSelectAllGroup();
        HistoryEntryIfAble();
        Repaint();
        return 1;
    }
    // The open curves of the selected parts, in map order.
    std::vector<std::string> openIds;
    {
        // The lock covers only the collecting; it is released before the loop below changes the
        // model.
        std::lock_guard<std::mutex> groups(model->GetGroupMutex());
        for (auto& entry : model->GetGroupMap()) {
            CGLCurveGroup& group = entry.second;
            if (!group.IsSelected())
                continue;
            std::vector<CGLCurveDomain*> domains;
            group.GetAllDomain(domains);
            for (CGLCurveDomain* domain : domains) {
                std::map<std::string, CGLCurve> curves;
                domain->GetDomain(curves);
                for (const auto& [key, curve] : curves) {
                    if (curve.GetGeomCurve().isEmpty() || curve.IsClosed())
                        continue;
                    openIds.push_back(curve.GetCurveGuid());
                    AddOpenCurveToMap(openCurves, curve);
                }
            }
        }
    }
    for (const std::string& id : openIds) {
        CGLCurve joined;
        std::vector<std::string> used;
        // An earlier pass may have used up this curve already, as joined curves leave openCurves;
        // such an id is skipped.
        if (!JoinOpenCurves(openCurves, id, &joined, used) || joined.GetGeomCurve().isEmpty())
            continue;
        Position3D errorPoint;
        const std::vector<float>& points = joined.GetGeomCurve().GetPolyLine();
        // The points hold three floats each, so only lines of more than two points are tested. A
        // failure ends the whole call, and joins made in earlier passes stay.
        if (points.size() > 2 * 3 && !CanBuildGeosPolygon(points, errorPoint))
            return -1;
        // The model's curves are deleted while openCurves still has their entries, since the
        // lookup needs them.
        for (const std::string& usedId : used) {
            auto found = openCurves.find(usedId);
            if (found != openCurves.end())
                model->delGLCurve(found->second);
        }
        RemoveOpenCurvesFromMap(openCurves, used);
        AddGLCurve(joined.GetGeomCurve().GetPolyLine1(), true, true);
        result = 1;
    }
    return result;
}
