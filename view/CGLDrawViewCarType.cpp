// The car-type groups of the view (template pieces with ids beginning with '#') and the
// outline drawn around the pieces on the film.
#include "view/CGLDrawView.h"

#include "drawframe/CGLDrawFrame.h"
#include "view/LoopRecordDomain.h"

#include "model/CGLCurveModel.h"
#include "platform/ui/WinUser.h"

namespace {

// Union domains and their holes below this area (square millimetres) are dropped.
constexpr double kLeastOutlineArea = 100.0;

// Runs ClearDomain on each element before the vector drops it. An empty outline passes through
// unchanged.
void ClearOutline(std::vector<CGLCurveDomain>& outline) {
    for (CGLCurveDomain& domain : outline)
        domain.ClearDomain();
    outline.clear();
}

// The union of the offset outer shapes of the pieces, each big enough, without small holes.
void AppendOutlineDomains(std::vector<CGLCurveGroup>& copies, std::vector<CGLCurveDomain>& outline) {
    // Holds pointers to the domains of all copies at once, so the copies must stay alive and
    // unmoved until the union below has run.
    std::vector<CGLCurveDomain*> domains;
    for (CGLCurveGroup& copy : copies) {
        std::vector<CGLCurveDomain*> own;
        copy.GetAllDomain(own);
        // The holes go before the union, so a hole cut in a piece cannot show up in the outline.
        // This edits the groups passed in, which is why the caller hands over copies and not the
        // drawing's own pieces.
        for (CGLCurveDomain* domain : own) {
            if (domain->HasHole()) {
                std::vector<std::string> holes;
                domain->GetHoleCurveGuid(holes);
                for (const std::string& hole : holes)
                    domain->RemoveInnerCurve(hole);
                // Once per domain after the last removal, not once per hole.
                if (!holes.empty())
                    domain->UpdateDemainTriMesh(true);
            }
        }
        copy.GetAllDomain(domains);
    }
    // When the union fails, outline gains nothing, but whatever landed in united is still cleared
    // at the end.
    std::vector<CGLCurveDomain> united;
    if (CGLCurveGroup::UnionCurveGroup(domains, united, true)) {
        for (CGLCurveDomain& domain : united) {
            // The emptiness tests come first, so the area is only asked of a curve that has
            // points. A 9 by 11 shape (99) is dropped, a 10 by 10 one (100) stays.
            if (domain.IsEmpty() || domain.GetOuterCurve().IsEmpty() ||
                domain.GetOuterCurve().GetArea() < kLeastOutlineArea)
                continue;
            std::vector<CGLCurve*> holes;
            domain.GetHoleCurve(holes);
            std::vector<std::string> small;
            // Ids are gathered first and removed in a second loop, so no hole is removed while the
            // list of hole pointers is still being read.
            for (CGLCurve* hole : holes) {
                if (!hole->IsEmpty() && hole->GetArea() < kLeastOutlineArea)
                    small.push_back(hole->GetCurveGuid());
            }
            for (const std::string& id : small)
                domain.RemoveInnerCurve(id);
            // The outline takes a copy; the originals, skipped ones included, are cleared after
            // the loop.
            outline.push_back(domain);
        }
    }
    for (CGLCurveDomain& domain : united)
        domain.ClearDomain();
}

}  // namespace

// ---- car-type groups ----

void CGLDrawView::BuildCarTypeCurvePt() {
    if (model)
        model->BuildCarTypeCurvePt();
}

void CGLDrawView::CancelSelectedCarTypeCurvePt() {
    if (model)
        model->CancelSelectedCarTypeCurvePt();
}

void CGLDrawView::ClearCarTypeCurvePt() {
    if (model)
        model->ClearCarTypeCurvePt();
}

// Other selected pieces keep their selection, and no repaint is asked for here.
void CGLDrawView::CancelSelectedCarType() {
    if (!model)
        return;
    std::vector<CGLCurveGroup*> groups;
    model->GetAllGroup(groups);
    for (CGLCurveGroup* group : groups) {
        if (!group->isEmpty() && group->IsCarTypeCurve())
            group->SetSelected(false);
    }
}

// The job may capture out and area by reference because the call waits until it has run.
void CGLDrawView::GetCarTypeCurveGroup(BlockLoopWireMap& out, double& area, bool useBox) {
    RunOnViewThread([&] {
        if (!model)
            return;
        model->GetCarTypeCurveGroup(out);
        if (out.empty()) {
            area = 0.0;
        } else if (useBox) {
            // The box's width times height stands in for the true area, turned from square
            // millimetres into square metres: 2000 by 1500 gives 3000000 * 1e-6 = 3.0.
            const BoundBox box = model->GetInCarFilmMinBox();
            area = static_cast<double>(static_cast<float>(box.getMaxX() - box.getMinX())) *
                   static_cast<float>(box.getMaxY() - box.getMinY()) * 1e-6;
        } else {
            area = model->GetAllGroupArea() * 1e-6;
        }
    });
}

void CGLDrawView::GetSaveCarTypeCurveGroup(BlockLoopWireMap& out) {
    if (model)
        model->GetSaveCarTypeCurveGroup(out);
}

void CGLDrawView::AddSaveCarType2Model(BlockLoopWireMap& sets, bool refresh) {
    if (!model)
        return;
    // Has to come before the loop, or it would wipe the pieces just added; the refit comes last so
    // that it sees them.
    if (refresh)
        ClearScreen();
    for (const auto& [key, records] : sets) {
        // A key without records adds no piece.
        if (records.empty())
            continue;
        CGLCurveGroup group;
        group.SetGroupGuid(key);
        std::vector<CGLCurveDomain> domains;
        for (const BlockLoopWire& record : records) {
            domains.push_back(DomainOfRecord(record));
            domains.back().SetDomainClr(record.colour);
        }
        group.SetGroupCurve(domains);
        model->AddCurveGroup(group, false);
    }
    if (refresh)
        UpdateViewRect(false);
}

bool CGLDrawView::HasSaveCarTypeCurve() {
    return model && !model->savedCarTypeGroups.empty();
}

// ---- outline ----

double CGLDrawView::BuildOuterline(bool build, double distance) {
    // Offsets copies of the pieces on the film, unites them into the outline, then aligns the
    // drawing and refits the view. The result stays 1.0 when the outline is switched off or
    // nothing comes out of the union.
    if (!model)
        return 1.0;
    double height = 1.0;
    if (!build) {
        ClearOutline(model->outlineDomains);
    } else {
        std::vector<CGLCurveGroup> copies = CopyGroupsInCarFilm();
        bool anyOffset = false;
        for (CGLCurveGroup& copy : copies) {
            std::vector<CGLCurve*> outers;
            copy.GetOuterCurve(outers);
            for (CGLCurve* outer : outers) {
                outer->CancelEditCurve(true);
                // One successful offset is enough to build the outline; the union then takes every
                // copy, also those whose offset did not return 1.
                if (outer->AcceptOffsetCurve(distance, true) == 1)
                    anyOffset = true;
            }
        }
        // AppendOutlineDomains only appends, so without this a second build would stack a new
        // outline on the old one.
        ClearOutline(model->outlineDomains);
        // An outline left from before no longer fits the pieces when no offset worked.
        if (anyOffset)
            AppendOutlineDomains(copies, model->outlineDomains);
        // Only now, since the union worked through pointers into these copies.
        for (CGLCurveGroup& copy : copies)
            copy.ClearGroup();
        if (!model->outlineDomains.empty()) {
            const BoundBox box = model->GetOuterlineMinBox();
            height = static_cast<float>(box.getMaxY() - box.getMinY());
            ResetPending();
            // Selection and view change only when the alignment reports a positive result;
            // otherwise both stay as they are.
            if (model->AlignGroupInCarFilm(0, true) > 0) {
                model->UnSelectAllGroup();
                UpdateViewRect(true);
            }
        }
    }
    // Reached by both branches, so a removed outline also disappears from the screen.
    Repaint();
    return height;
}

bool CGLDrawView::HasOuterline() {
    return model && !model->outlineDomains.empty();
}
