/*
 * Runs two editing modes on the groups: deleting marked holes, and copy, cut and paste.
 * groupOperation holds 4 during hole deletion, 2 while a clipboard is being placed and 0 once
 * either exit method has run. During placing, DrawClipboardGroup keeps pasteOffset in step with
 * the mouse, and PasteSelectedGroup moves the pieces by that same offset, so they land where they
 * were last drawn.
 */
#include "model/CGLCurveModel.h"

#include "drawframe/CGLDrawFrame.h"

#include <GL/gl.h>

// ---- feature deletion ----

void CGLCurveModel::EnterDelFeatureOperation() {
    pendingFeatures.clear();
    ShowTip(L"CSM_DelFeatureTIPS");
    groupOperation = 4;
}

// Returns true and leaves the mode once at least one marked hole is gone, discarding marks that
// matched nothing. On false the mode and its marks stay as they were.
bool CGLCurveModel::DelFeatureOperation() {
    if (pendingFeatures.empty())
        return false;
    GroupLock lock(*this);
    bool removedAny = false;
    for (auto& [id, group] : groupMap) {
        bool groupLost = false;
        std::vector<CGLCurveDomain*> domains;
        group.GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains) {
            if (!domain->HasHole())
                continue;
            std::vector<std::string> holeIds;
            domain->GetHoleCurveGuid(holeIds);
            bool domainLost = false;
            for (const std::string& holeId : holeIds) {
                auto pending = pendingFeatures.find(holeId);
                // The mark is dropped only after the domain has really given up the curve, so a
                // refused removal keeps it pending.
                if (pending == pendingFeatures.end() || !domain->RemoveInnerCurve(holeId))
                    continue;
                pending->second.ClearDomain();
                pendingFeatures.erase(pending);
                domainLost = true;
            }
            if (domainLost) {
                // Rebuilt once per domain, after all its holes are handled, because the old mesh
                // still shows them.
                domain->UpdateDemainTriMesh(true);
                groupLost = true;
                removedAny = true;
            }
            // The last mark can only have gone with this domain, so the group has changed. It is
            // flagged here since the return skips the flagging after the loop.
            if (pendingFeatures.empty()) {
                ExitDelFeatureOperation();
                group.SetModifyGroup(true);
                return true;
            }
        }
        if (groupLost)
            group.SetModifyGroup(true);
    }
    if (!removedAny)
        return false;
    ExitDelFeatureOperation();
    return true;
}

void CGLCurveModel::ExitDelFeatureOperation() {
    for (auto& [id, domain] : pendingFeatures)
        domain.ClearDomain();
    pendingFeatures.clear();
    groupOperation = 0;
    ShowTip(L"CSM_THETIPS");
}

// ---- clipboard ----

namespace {

// Replaces the old clipboard even when nothing is selected, which leaves it empty for the callers
// to test.
void FillClipboard(std::vector<CGLCurveGroup>& clipboard, CurveModelServices::GroupMap& groups) {
    for (CGLCurveGroup& old : clipboard)
        old.ClearGroup();
    clipboard.clear();
    for (auto& [id, group] : groups) {
        if (group.IsSelected())
            clipboard.push_back(group);
    }
}

}  // namespace

void CGLCurveModel::CopySelectedGroup() {
    GroupLock lock(*this);
    pasteOffset = Vector3D(0.0f, 0.0f, 0.0f, 0.0f);
    pasteFixed = false;
    clipboardKind = 1;
    FillClipboard(clipboardGroups, groupMap);
    if (clipboardGroups.empty())
        return;
    ShowTip(L"CSM_CopyOperationTIPS");
    groupOperation = 2;
}

// The cut groups stay in groupMap until the paste, so leaving the mode without pasting loses
// nothing.
void CGLCurveModel::CutSelectedGroup() {
    GroupLock lock(*this);
    pasteOffset = Vector3D(0.0f, 0.0f, 0.0f, 0.0f);
    pasteFixed = false;
    clipboardKind = 2;
    FillClipboard(clipboardGroups, groupMap);
    if (clipboardGroups.empty())
        return;
    ShowTip(L"CSM_CutOperationTIPS");
    groupOperation = 2;
}

void CGLCurveModel::PasteSelectedGroup() {
    if (groupOperation != 2)
        return;
    GroupLock lock(*this);
    for (const CGLCurveGroup& entry : clipboardGroups) {
        std::vector<CGLCurveDomain> domains;
        entry.GetAllDomain(domains);
        for (CGLCurveDomain& domain : domains) {
            // The mesh is rebuilt last, so that it is made from the moved curves.
            domain.RenameDomainGuid();
            domain.Translate(pasteOffset);
            domain.UpdateDemainTriMesh(true);
        }
        CGLCurveGroup pasted;
        pasted.SetGroupCurve(domains);
        if (!pasted.isEmpty() && !groupMap.count(pasted.GetGroupGuid())) {
            groupMap.emplace(pasted.GetGroupGuid(), pasted);
            InsertSelected(pasted);
        }
        // The clipboard entry still carries the id of the group it was copied from, so this
        // removes the cut original.
        if (clipboardKind == 2)
            RemoveGroup(entry.GetGroupGuid());
    }
    // One history step covers the whole paste, however many groups it holds.
    if (!clipboardGroups.empty())
        AddHistory(0);
    ExitClipboardOperation(true);
}

void CGLCurveModel::ExitClipboardOperation(bool unselect) {
    ShowTip(L"CSM_THETIPS");
    groupOperation = 0;
    if (unselect)
        UnSelectAllGroup();
    for (CGLCurveGroup& group : clipboardGroups)
        group.ClearGroup();
    clipboardGroups.clear();
}

void CGLCurveModel::DrawClipboardGroup() {
    if (selectionBox.isEmpty() || clipboardGroups.empty())
        return;
    const Position3D centre = selectionBox.getCenterPt();
    // The offset carries the selection's centre to the mouse: centre (100, 50) and mouse (130, 40)
    // give (30, -10). Once pasteFixed is set, the last offset stands.
    if (!pasteFixed && frame) {
        Position3D mouse;
        frame->ScreenToWorld(currentPoint, mouse, false);
        pasteOffset = mouse - centre;
    }
    glPushMatrix();
    // The shift lives in the matrix alone, so the clipboard's own coordinates stay unmoved until
    // the paste.
    glTranslatef(pasteOffset.X(), pasteOffset.Y(), pasteOffset.Z());
    for (CGLCurveGroup& group : clipboardGroups)
        group.Display(nullptr, CGLCurveDomain::IsDrawTri(), showDisplayNames, labelSize, domainColours);
    glPopMatrix();
}
