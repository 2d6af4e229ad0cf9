// The view's wrappers of the model editor's group edits: each does nothing (0, false)
// without a model editor, else calls the editor and repaints or records history as the
// operation needs.
#include "view/CGLDrawView.h"

#include "model/CGLCurveModel.h"

#include <algorithm>
#include <mutex>

// Passes the view's editing commands on to the model and adds what the view itself needs around
// them. Some commands first drop unfinished input through ResetPending or InitDataStatic, so that
// the edit starts from a clean state. Afterwards a command may repaint, add a history entry, do
// both or do neither, and a caller has to look at the single method to know what is left to do.
// The group mutex is taken here just where the groups are walked or their status is recomputed
// directly.
void CGLDrawView::GetTriMesh(std::vector<GroupTriMesh>& out) {
    if (model)
        model->GetTriMesh(out);
}

void CGLDrawView::ReducePoint(bool allGroups) {
    if (!model)
        return;
    model->ReducePoint(allGroups);
    HistoryEntryIfAble();
}

int CGLDrawView::GetSelectedCurveSegNum() {
    return model ? model->GetSelectedCurveSegNum() : 0;
}

int CGLDrawView::MergeSelectedCurveGroup() {
    if (!model)
        return 0;
    const int result = model->MergeSelectedCurveGroup();
    Repaint();
    return result;
}

// The argument is ignored; the selection in the model decides what is split.
void CGLDrawView::SplitSelectedCurveGroup(int) {
    if (!model)
        return;
    ResetPending();
    model->SplitSelectedCurveGroup();
    Repaint();
}

void CGLDrawView::RemoveOutCarFilmGroup(bool onThread) {
    if (!model)
        return;
    model->RemoveOutCarFilmGroup();
    if (onThread) {
        model->StartStatusThread();
    } else {
        // The mutex is locked here for the status update, so a caller that already holds it must
        // not come this way: a std::mutex can't be locked twice by one thread.
        std::lock_guard<std::mutex> groups(model->GetGroupMutex());
        model->UpadteAllGroupStatic();
    }
}

int CGLDrawView::AlignGroupInCarFilm(int side, bool refuseCarType) {
    if (!model)
        return 0;
    ResetPending();
    // Pending input is already reset when a side other than 1 or 2 is turned down.
    if (side != 1 && side != 2)
        return 0;
    // The view counts the sides from 1 and the model from 0, so 1 becomes 0 and 2 becomes 1.
    const int result = model->AlignGroupInCarFilm(side == 1 ? 0 : 1, refuseCarType);
    // Below 1 the selection and the view stay as they are, and the result goes to the caller
    // unchanged.
    if (result >= 1) {
        model->UnSelectAllGroup();
        UpdateViewRect(true);
    }
    return result;
}

void CGLDrawView::EnterAddCurvePt() {
    if (!model)
        return;
    InitDataStatic();
    model->EnterAddCurvePt();
}

void CGLDrawView::EnterCutCurveDomain() {
    if (!model)
        return;
    InitDataStatic();
    ResetPending();
    model->EnterCutCurveDomain();
}

void CGLDrawView::EnterDelFeatureOperation() {
    if (!model)
        return;
    ResetPending();
    model->EnterDelFeatureOperation();
    Repaint();
}

void CGLDrawView::EnterMirrorSelectedCurveDomain() {
    if (!model)
        return;
    ResetPending();
    model->EnterMirrorSelectedCurveDomain();
}

int CGLDrawView::XorCurveDomain() {
    if (!model)
        return 0;
    ResetPending();
    const int result = model->XorCurveDomain();
    // Any result other than 1 is handed back without a history entry, and the selection is kept.
    if (result == 1) {
        model->UnSelectAllGroup();
        HistoryEntryIfAble();
        Repaint();
    }
    return result;
}

int CGLDrawView::IntersectionCurveDomain() {
    return 0;
}

void CGLDrawView::CopySelectedGroup() {
    if (!model)
        return;
    ResetPending();
    model->CopySelectedGroup();
    Repaint();
}

void CGLDrawView::CutSelectedGroup() {
    if (!model)
        return;
    ResetPending();
    model->CutSelectedGroup();
    Repaint();
}

void CGLDrawView::PasteSelectedGroup() {
    if (!model)
        return;
    model->PasteSelectedGroup();
    Repaint();
}

// A history entry is made for result 1 alone. The method doesn't call Repaint itself.
int CGLDrawView::OffsetCurveOperation(double distance, bool positive, bool wholeCurves, bool holes) {
    if (!model)
        return 0;
    InitDataStatic();
    const int result = model->OffsetCurveOperation(distance, positive, wholeCurves, holes);
    if (result == 1)
        HistoryEntryIfAble();
    return result;
}

void CGLDrawView::DeleteCurveSegOperation() {
    if (model)
        model->DeleteCurveSegOperation();
}

// Neither a repaint nor a history entry follows here; the same holds for TranslateAllModel.
void CGLDrawView::ScaleSelectedGroup(double sx, double sy, double cx, double cy) {
    if (model)
        model->ScaleSelectedGroup(sx, sy, cx, cy);
}

void CGLDrawView::TranslateAllModel(double dx, double dy) {
    if (model)
        model->TranslateAllModel(dx, dy);
}

int CGLDrawView::SetDamainDisplayName(const std::wstring& a, const std::wstring& b) {
    if (!model)
        return 0;
    SetDisplayFont(true);
    return model->SetDamainDisplayName(a, b);
}

int CGLDrawView::GetDamainDisplayName(std::wstring& a, std::wstring& b) {
    if (!model)
        return 0;
    SetDisplayFont(true);
    return model->GetDamainDisplayName(a, b);
}

bool CGLDrawView::IsOneGroupWithOneDomainSelected() {
    return model && model->IsOneGroupWithOneDomainSelected();
}

bool CGLDrawView::IsCurveSegSelected() {
    return model && model->IsCurveSegSelected();
}

bool CGLDrawView::IsCarTypeCurveSelected() {
    return model && model->IsCarTypeCurveSelected();
}

bool CGLDrawView::IsCarTypeCurveInCarFilm() {
    return model && model->IsCarTypeCurveInCarFilm();
}

bool CGLDrawView::HasCarTypeCurve() {
    return model && model->HasCarTypeCurve();
}

// Answers from the model's list of pending features; the selection flags of the groups play no
// part.
bool CGLDrawView::IsDelFeatureHoleSelected() {
    return model && !model->pendingFeatures.empty();
}

int CGLDrawView::delAllEqualGLCurveData() {
    return model ? model->delAllEqualGLCurveData() : 0;
}

void CGLDrawView::setOpenProjectCurve(bool set) {
    if (model)
        model->setOpenProjectCurve(set, true);
}

// Without a model the result is -1, where the other counting methods here give 0.
int CGLDrawView::SetSegPtByDet(double step) {
    return model ? model->SetSegPtByDet(step) : -1;
}

bool CGLDrawView::SetDomainClr(int colour) {
    return model && model->SetDomainClr(colour);
}

bool CGLDrawView::isAllOuterCurveClose() {
    return model && model->isAllOuterCurveClose();
}

bool CGLDrawView::isAllSelectOuterCurveClosed() {
    return model && model->isAllSelectOuterCurveClosed();
}

// Returns how many groups were unselected. With 5 selected groups, 2 of them open, it gives 2 and
// leaves 3 selected. If all the selected groups are open it gives -1 and changes nothing; with no
// open group selected it gives 0.
int CGLDrawView::UnSelectOpenPieces() {
    if (!model)
        return 0;
    int count = 0;
    {
        // Held from the walk to the last SetSelected, because open keeps pointers into the group
        // map.
        std::lock_guard<std::mutex> groups(model->GetGroupMutex());
        std::vector<CGLCurveGroup*> open;
        bool closedSelected = false;
        for (auto& [id, group] : model->GetGroupMap()) {
            if (!group.IsSelected())
                continue;
            std::vector<CGLCurve*> outers;
            group.GetOuterCurve(outers);
            // One open outer curve makes the whole group open. A group without outer curves counts
            // as closed, as any_of is false for an empty list.
            if (std::any_of(outers.begin(), outers.end(), [](CGLCurve* outer) { return !outer->IsClosed(); }))
                open.push_back(&group);
            else
                closedSelected = true;
        }
        if (!closedSelected)
            return open.empty() ? 0 : -1;
        for (CGLCurveGroup* group : open)
            group->SetSelected(false);
        count = static_cast<int>(open.size());
    }
    // The block above has ended, so the repaint is asked for with the mutex released.
    if (count > 0)
        Repaint();
    return count;
}
