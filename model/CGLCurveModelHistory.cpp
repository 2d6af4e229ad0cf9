/*
 * Stores states of the drawing as binary strings and brings them back, for undo, redo and the
 * clipboard. A history entry pairs a kind with its data: kind 1 is a list of the selected groups,
 * kind 0 a whole project archive. UnDo and ReDo pass the entry they step to on to
 * RestoreHistoryEntry, which puts back single groups itself and leaves a whole archive to
 * RestoreWholeDrawing. Data is parsed into local variables before the model is touched, so
 * unreadable data changes nothing.
 */
#include "model/CGLCurveModel.h"

#include "model/ModelHistory.h"
#include "model/ProjectArchive.h"

#include <exception>
#include <sstream>

namespace {

std::string WriteToString(const std::function<void(ArchiveWriter&)>& write) {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    {
        // The block destroys the writer before the stream is read, so whatever it writes on
        // destruction is still part of the string.
        ArchiveWriter out(stream);
        write(out);
    }
    return stream.str();
}

// Every group read, or nothing: false when the bytes are not a whole project archive.
bool ReadProjectString(const std::string& data, ProjectArchiveFields& fields) {
    try {
        std::istringstream stream(data, std::ios::in | std::ios::binary);
        ArchiveReader in(stream);
        fields = LoadProjectArchive(in);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// ---- project archive ----

void CGLCurveModel::SaveArchive(ArchiveWriter& out) {
    GroupLock lock(*this);
    SaveProjectArchive(out, userStringA, userStringB, groupMap, selectionBox);
}

void CGLCurveModel::LoadArchive(ArchiveReader& in) {
    // An exception from the loader goes on to the caller here, whereas ReadProjectString turns it
    // into false.
    ProjectArchiveFields fields = LoadProjectArchive(in);
    GroupLock lock(*this);
    userStringA = std::move(fields.userStringA);
    userStringB = std::move(fields.userStringB);
    groupMap = std::move(fields.groups);
    selectionBox = fields.selectionBox;
}

// ---- undo history ----

void CGLCurveModel::AddHistory(int kind) {
    if (!history)
        return;
    std::string data;
    // Another kind, or kind 1 with nothing selected, leaves the string empty, and then no entry is
    // added.
    if (kind == 0) {
        data = WriteToString([this](ArchiveWriter& out) { SaveArchive(out); });
    } else if (kind == 1) {
        std::vector<CGLCurveGroup> selected;
        {
            GroupLock lock(*this);
            for (auto& [id, group] : groupMap) {
                if (group.IsSelected())
                    selected.push_back(group);
            }
        }
        if (!selected.empty())
            data = SaveCurveGroupListToString(selected);
    }
    if (!data.empty())
        history->AddEntry(kind, data);
}

const std::vector<HistoryEntry>& CGLCurveModel::GetHistory() const {
    // Static, so the returned reference stays valid when there is no history.
    static const std::vector<HistoryEntry> none;
    return history ? history->GetEntries() : none;
}

// Returns 0 when nothing was restored, 1 when something was, and 2 when restoring a whole drawing
// also ended point mode.
int CGLCurveModel::UnDo() {
    if (!frame || !history)
        return 0;
    return RestoreHistoryEntry(history->StepBack(), false);
}

int CGLCurveModel::ReDo() {
    if (!frame || !history)
        return 0;
    return RestoreHistoryEntry(history->StepForward(), true);
}

int CGLCurveModel::RestoreHistoryEntry(const HistoryEntry& entry, bool redo) {
    if (entry.second.empty())
        return 0;
    // Read before anything changes, so an unreadable entry leaves the drawing as it was.
    ProjectArchiveFields whole;
    std::vector<CGLCurveGroup> groups;
    const bool read =
        entry.first == 1 ? LoadCurveGroupListFromString(entry.second, groups) : ReadProjectString(entry.second, whole);
    if (!read)
        return 0;

    ExitDelFeatureOperation();
    ExitAddCurvePt();
    if (entry.first != 1)
        return RestoreWholeDrawing(whole.groups);

    GroupLock lock(*this);
    for (CGLCurveGroup& loaded : groups) {
        const std::string id = loaded.GetGroupGuid();
        auto found = groupMap.find(id);
        if (!redo) {
            // Undo puts back only groups that are still in the drawing, while redo creates a
            // missing one through groupMap[id] below.
            if (found == groupMap.end())
                continue;
            found->second.ClearGroup();
            found->second = loaded;
            found->second.UpdateAllDemainTriMesh();
            continue;
        }
        CGLCurveGroup& target = groupMap[id];
        target = loaded;
        std::vector<CGLCurveDomain*> domains;
        target.GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains)
            domain->UpdateDemainTriMesh(true);
    }
    for (CGLCurveGroup& loaded : groups)
        loaded.ClearGroup();
    UpdateNeighbourGroupStatic();
    UpdateSelectedGroupStatic();
    selectionBox = GetSelectedMinBox();
    return 1;
}

int CGLCurveModel::RestoreWholeDrawing(const GroupMap& groups) {
    GroupLock lock(*this);
    const bool wasPointMode = selectMode == 1;
    // Set aside because SetAllGroup empties the editor, and SaveArchive does not hand these to the
    // archive, so they could not be read back from it.
    std::vector<std::vector<float>> keptPolylines = std::move(referencePolylines);
    std::vector<BoundBox> keptBoxes = std::move(referenceBoxes);
    SetAllGroup(groups);  // empties the editor first
    // Worked out from the restored selection; only the groups of the archive are passed in, not
    // its own box.
    selectionBox = GetSelectedMinBox();
    selectMode = 0;  // an archive carries no select mode
    referencePolylines = std::move(keptPolylines);
    referenceBoxes = std::move(keptBoxes);
    UpadteAllGroupStatic();
    return wasPointMode ? 2 : 1;
}

// ---- clipboard strings ----

void CGLCurveModel::SaveSelectedGroupCurve2String(std::string& out) {
    // With an empty clipboard `out` keeps its old content.
    if (clipboardGroups.empty())
        return;
    out = SaveCurveGroupListToString(clipboardGroups);
}

bool CGLCurveModel::OpenString2SelectedGroupCurve(const std::string& data) {
    if (data.empty())
        return false;
    std::vector<CGLCurveGroup> loaded;
    if (!LoadCurveGroupListFromString(data, loaded))
        return false;  // not a group list: the clipboard stays as it was

    GroupLock lock(*this);
    pasteOffset = Vector3D(0.0f, 0.0f, 0.0f, 0.0f);
    pasteFixed = false;
    clipboardKind = 1;
    for (CGLCurveGroup& old : clipboardGroups)
        old.ClearGroup();
    clipboardGroups = std::move(loaded);
    // A readable list without groups counts as success and empties the clipboard, but paste mode
    // is not entered.
    if (clipboardGroups.empty())
        return true;
    ShowTip(L"CSM_CopyOperationTIPS");
    groupOperation = 2;
    BoundBox box;
    for (CGLCurveGroup& group : clipboardGroups) {
        std::vector<CGLCurveDomain*> domains;
        group.GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains)
            domain->UpdateDemainTriMeshPtAndGravity(true);
        box += group.GetGroupMinBox();
    }
    selectionBox = box;
    return true;
}
