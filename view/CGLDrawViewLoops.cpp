// Loop records into and out of the view's model editor, the drawing tools' curve entry
// and the draw-message queries.
#include "view/CGLDrawView.h"

#include "drawframe/CGLDrawFrame.h"
#include "view/LoopRecordDomain.h"

#include "model/CGLCurveModel.h"
#include "platform/ui/WinUser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Below the drawing's bottom edge, millimetres.
constexpr float kBesideGap = 50.0f;

// The nesting result's domain: holes taken as they are, no mesh.
CGLCurveDomain PlainDomainOfRecord(const BlockLoopWire& record) {
    CGLCurveDomain domain;
    domain.SetDomainOuterCurve(CurveOfPoints(record.outerPts), true);
    for (const auto& [closed, points] : record.innerLoops) {
        // The closed flag of the record isn't consulted; the hole is built from its points alone.
        CGLCurve hole = CurveOfPoints(points);
        domain.AddDomainInnerCurve(hole, false);
    }
    // Names are set when at least one of the two has text, so a record without names leaves the
    // domain's own untouched.
    if (!record.displayName1.empty() || !record.displayName2.empty())
        domain.SetDamainDisplayName(record.displayName1, record.displayName2);
    domain.SetDomainClr(record.colour);
    return domain;
}

float BoxWidth(const BoundBox& box) {
    return static_cast<float>(box.getMaxX() - box.getMinX());
}

float BoxHeight(const BoundBox& box) {
    return static_cast<float>(box.getMaxY() - box.getMinY());
}

// Square millimetres to square metres, at least 0.01, cut to two decimals; a drawing
// too large for the 32-bit step stays at its largest value.
double DrawMessageArea(double squareMillimetres) {
    double a = squareMillimetres * 1e-6;
    // Written as a negation so that NaN also ends up at 0.01, together with zero and negative
    // areas.
    if (!(a >= 0.01))
        a = 0.01;
    // 1,239,000 square millimetres are 1.239 square metres, so 123.9 is cut to 123 and the result
    // is 1.23. An area of 4,000 is raised to 0.01.
    const double hundredths = std::trunc(a * 100.0);
    const double limit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    // The limit is applied before the cast, because converting a double outside the 32-bit range
    // is undefined. The largest result is 21474836.47.
    return static_cast<double>(static_cast<std::int32_t>(std::min(hundredths, limit))) / 100.0;
}

}  // namespace

// ---- loop records into the model ----

void CGLDrawView::AddDemain2Model(std::vector<BlockLoopWire>& loops, bool select) {
    if (!model || loops.empty())
        return;
    // All the records go into one group, unlike the map overload, which makes a group of each
    // record.
    CGLCurveGroup group;
    for (const BlockLoopWire& record : loops)
        group.AddDomain2Group(DomainOfRecord(record));
    model->AddCurveGroup(group, select);
}

void CGLDrawView::AddDemain2Model(BlockLoopWireMap& loops) {
    if (!model)
        return;
    // Read before anything is added, otherwise the new groups would count as part of the existing
    // drawing.
    const BoundBox existing = GetModelMinBox();
    std::vector<CGLCurveGroup> groups;
    for (const auto& [key, records] : loops) {
        for (const BlockLoopWire& record : records) {
            CGLCurveDomain domain = DomainOfRecord(record);
            domain.SetDomainClr(record.colour);
            CGLCurveGroup group;
            group.SetGroupCurve({domain});
            groups.push_back(std::move(group));
        }
    }
    BoundBox added(Position3D(0.0f, 0.0f, 0.0f, 1.0f), Position3D(0.0f, 0.0f, 0.0f, 1.0f));
    for (const CGLCurveGroup& group : groups)
        added = added + group.GetGroupMinBox();
    const float dx = static_cast<float>(existing.getMinX() - added.getMinX());
    // The left edges are lined up and the top of the new groups goes kBesideGap below the old
    // bottom edge. With the existing bottom at 0 and the new top at 300, dy is -350 and the new
    // top lands at -50.
    const float dy = static_cast<float>(existing.getMinY() - added.getMaxY()) - kBesideGap;
    for (CGLCurveGroup& group : groups) {
        // In an empty model the groups keep the coordinates of their records.
        if (!existing.isEmpty()) {
            group.Translate(Vector3D(dx, dy, 0.0f, 0.0f));
            std::vector<CGLCurveDomain*> domains;
            group.GetAllDomain(domains);
            // Follows the move, so that the meshes are updated for the new position.
            for (CGLCurveDomain* domain : domains)
                domain->UpdateDemainTriMesh(true);
        }
        model->AddCurveGroup(group, false);
    }
    UpdateViewRect(true);
}

void CGLDrawView::SetDemain2Model(std::vector<std::vector<BlockLoopWire>>& lists, bool threaded) {
    if (!model)
        return;
    bool added = false;
    for (const std::vector<BlockLoopWire>& records : lists) {
        for (const BlockLoopWire& record : records) {
            // Outer and inner loops go into one flat list, and Save2NewDomain forms the domains
            // from it. One record can therefore give several domains, each added as its own group.
            std::vector<CGLCurve> curves;
            curves.push_back(CurveOfPoints(record.outerPts));
            for (const auto& [closed, points] : record.innerLoops)
                curves.push_back(CurveOfPoints(points));
            std::vector<CGLCurveDomain> domains;
            // A record that gives no domains is skipped, and the rest still go in.
            if (!CGLCurveDomain::Save2NewDomain(curves, domains))
                continue;
            for (CGLCurveDomain& domain : domains)
                model->AddDomainAsGroup(domain, false);
            added = true;
        }
    }
    // The status is started once after the whole batch, and not at all if nothing was added.
    if (added)
        StartStatus(threaded);
}

void CGLDrawView::AddGLCurve(std::vector<BlockLoopWire>& loops, bool) {
    if (!model || loops.empty())
        return;
    for (const BlockLoopWire& record : loops) {
        CGLCurveGroup group;
        // The record and its direct children share one group, so they stay together as one piece.
        // Empty domains are left out, and a group left without domains isn't added.
        const auto addDomain = [&group](const BlockLoopWire& r) {
            CGLCurveDomain domain = PlainDomainOfRecord(r);
            if (!domain.IsEmpty())
                group.AddDomain2Group(domain);
        };
        addDomain(record);
        for (const auto& [hole, children] : record.children) {
            for (const BlockLoopWire& child : children)
                addDomain(child);
        }
        if (!group.isEmpty())
            model->AddCurveGroup(group, false);
    }
    Repaint();
}

// ---- model into loop records and point lists ----

bool CGLDrawView::GetAllSelectdGLCurve(std::vector<BlockLoopWire>& out, bool forNesting) {
    return model ? model->GetAllSelectdGLCurve(out, forNesting) : false;
}

void CGLDrawView::GetCurveGroupInCarFilm(BlockLoopWireMap& out, double& area, bool useBox) {
    if (!model)
        return;
    std::vector<BlockLoopWire> records;
    model->GetCurveGroupInCarFilm(records);
    // With nothing on the film both out and area keep their old values, so the caller has to
    // initialise area.
    if (records.empty())
        return;
    if (useBox) {
        const BoundBox box = model->GetInCarFilmMinBox();
        // Square millimetres to square metres: a box of 1000 by 500 gives 0.5.
        area = static_cast<double>(BoxWidth(box)) * BoxHeight(box) * 1e-6;
    } else {
        area = model->GetAllGroupArea() * 1e-6;
    }
    // emplace doesn't replace an entry, so a map that already holds this key keeps its old
    // records.
    out.emplace("123456", std::move(records));
}

void CGLDrawView::GetCarFilmPt(std::vector<Position3D>& out) {
    // Without a frame or a film rectangle, out keeps its former content.
    if (frame && frame->carFilmRect)
        out = frame->carFilmRect->points;
}

void CGLDrawView::GetAllGLCurve(std::vector<std::vector<float>>& out) {
    if (!model)
        return;
    std::vector<CGLCurve*> curves;
    model->GetAllCurve(curves);
    // Entry i belongs to curve i of GetAllCurve; whatever out held before is replaced.
    out.resize(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i)
        out[i] = curves[i]->GetGeomCurve().GetPolyLine();
}

void CGLDrawView::GetAllGLCurve(BoxedCurveList& out) {
    if (!model)
        return;
    std::vector<CGLCurve*> curves;
    model->GetAllCurve(curves);
    out.resize(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i)
        out[i] = {curves[i]->GetGLCurveMinBox(), curves[i]->GetGeomCurve().GetPolyLine()};
}

// Appends to out without clearing it, in contrast to GetAllGLCurve. Curves are taken from groups
// for which the film test gives 1, and those that are empty or have an empty box are left out.
void CGLDrawView::GetUseFuleCurve(BoxedCurveList& out) {
    if (!model)
        return;
    ResetPending();
    std::vector<CGLCurveGroup*> groups;
    model->GetAllGroup(groups);
    for (CGLCurveGroup* group : groups) {
        if (group->IsInCarFilmRect(frame.get()) != 1)
            continue;
        std::vector<CGLCurve*> curves;
        group->GetAllCurve(curves);
        for (CGLCurve* curve : curves) {
            if (!curve->IsEmpty() && !curve->GetGLCurveMinBox().isEmpty())
                out.emplace_back(curve->GetGLCurveMinBox(), curve->GetGeomCurve().GetPolyLine());
        }
    }
}

// ---- curves from the drawing tools ----

std::string CGLDrawView::AddGLCurve(const std::vector<Position3D>& points, bool, bool rememberOpen) {
    if (!model)
        return std::string();
    CGLCurve curve = CurveOfPoints(points);
    // Taken before the curve is handed over; the same id finds it in the model below and is
    // returned to the caller.
    const std::string id = curve.GetCurveGuid();
    model->AddGLCurve(curve);
    model->AddHistory(0);
    if (rememberOpen) {
        // Fetched back from the model, so that openCurves receives the curve as the model holds
        // it, and nothing if the model doesn't have it.
        const CGLCurve added = model->GetGLCurveByGuid(id);
        if (!added.IsEmpty())
            AddOpenCurveToMap(openCurves, added);
    }
    return id;
}

void CGLDrawView::AddGLCurve(const std::vector<float>&, bool) {}

void CGLDrawView::AddGLCurves(const std::vector<std::vector<float>>&, bool) {}

// ---- draw messages ----

void CGLDrawView::SetDrawMess(const std::vector<std::wstring>& texts) {
    if (!model)
        return;
    std::vector<CGLCurve*> curves;
    model->GetAllCurve(curves);
    for (CGLCurve* curve : curves)
        curve->SetDrawMess(texts);
}

bool CGLDrawView::GetDrawMess(std::map<std::wstring, std::vector<std::wstring>>& out) {
    if (!model)
        return false;
    std::vector<CGLCurve*> curves;
    model->GetAllCurve(curves);
    for (const CGLCurve* curve : curves) {
        const std::vector<std::wstring>& texts = curve->GetDrawMess();
        // The first text is the key. When several curves have the same first text, the first
        // curve's texts stay, since emplace doesn't overwrite.
        if (!texts.empty() && !texts.front().empty())
            out.emplace(texts.front(), texts);
    }
    // Tests the whole map, so entries the caller left in it also give true.
    return !out.empty();
}

void CGLDrawView::GetDrawMessage(const std::string& path, double& area, BoxedCurveList& curves) {
    if (!model)
        return;
    // The project is opened in this view's own model, so the call changes what the view holds. The
    // area covers all groups, while the curves come from the film alone.
    OpenProjectFile(path, false, false);
    area = DrawMessageArea(model->GetAllGroupArea());
    GetUseFuleCurve(curves);
}

void CGLDrawView::GetDrawMessageByString(const std::string& data, double& area, BoxedCurveList& curves, bool useBox) {
    // The lambda refers to the caller's arguments, so it relies on having run before
    // RunOnViewThread returns.
    RunOnViewThread([&] {
        if (!model)
            return;
        OpenProjectByString(data, false, true, true);
        // Kept in square millimetres in both branches, because DrawMessageArea does the conversion
        // and the rounding.
        double value = 0.0;
        if (useBox) {
            const BoundBox box = model->GetInCarFilmMinBox();
            value = static_cast<double>(BoxWidth(box)) * BoxHeight(box);
        } else {
            value = model->GetAllGroupArea();
        }
        area = DrawMessageArea(value);
        GetUseFuleCurve(curves);
    });
}
