// Saving the view's drawing as a project archive, opening one and adding one, each as a
// file and as a string. Opens read into a model of their own first, so bytes that do not
// read leave the drawing, its history and the view as they were; saves write a file
// beside the target and rename it over the target only when it was written whole.
#include "view/CGLDrawView.h"

#include "view/DrawingPlacement.h"
#include "view/ProjectStaging.h"

#include "foundation/system/SystemPath.h"

#include "model/CGLCurveModel.h"
#include "model/OldCurveModel.h"
#include "model/archive/ArchiveStream.h"

#include <exception>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

namespace {

// Gaps between the drawing shown and an added one, millimetres.
constexpr float kAddFileGap = 50.0f;
constexpr float kAddStringGap = 200.0f;

// The text goes to out only after the whole read, so a failure leaves out as it was. An empty file
// counts as read: inserting no characters sets a fail flag on bytes, not on in, and out becomes
// empty.
bool ReadFileBytes(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return false;
    out = bytes.str();
    return true;
}

// The archive into a file beside path, renamed over path when written whole.
bool WriteArchiveFile(CGLCurveModel& model, const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    // The += adds to the file name without a separator: plan.x becomes plan.x.saving in the same
    // directory, so the later rename does not cross file systems.
    temporary += ".saving";
    bool written = false;
    try {
        std::ofstream out(temporary, std::ios::out | std::ios::binary | std::ios::trunc);
        if (out) {
            {
                // The inner block ends the writer's life before the stream is closed, so anything
                // its destructor may still write meets an open file.
                ArchiveWriter writer(out);
                model.SaveArchive(writer);
            }
            // Closing flushes the buffered bytes, so the test of fail() has to come after it: a
            // disk that fills up may show itself only here.
            out.close();
            written = !out.fail();
        }
    } catch (const std::exception&) {
        written = false;
    }
    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, path, error);
        if (!error)
            return true;
    }
    // Reached when the writing or the rename failed. The overload with an error code does not
    // throw, and its outcome is ignored because the save has already failed.
    std::filesystem::remove(temporary, error);
    return false;
}

// Callers put the load call itself in the argument list. As domains is taken by reference, the
// list is filled before this body runs, and read tells whether to use it.
bool AddOldDomains(CGLCurveModel& model, bool read, std::vector<CGLCurveDomain>& domains) {
    if (!read)
        return false;
    for (CGLCurveDomain& domain : domains) {
        model.AddDomainAsGroup(domain, false);
        domain.ClearDomain();
    }
    return true;
}

}  // namespace

// Either hands the status update to the model's thread or does it here under the group mutex. A
// std::mutex is not recursive, so a caller must have released the group mutex first, as
// OpenProjectBytes does by closing its block.
void CGLDrawView::StartStatus(bool onThread) {
    if (onThread) {
        model->StartStatusThread();
        return;
    }
    std::lock_guard<std::mutex> groups(model->GetGroupMutex());
    model->UpadteAllGroupStatic();
}

// ---- saving ----

bool CGLDrawView::PutSavedCarTypes(bool saveCarType, std::vector<std::string>& added) {
    // True means that saved sets were put into the model. A drawing that already has car-type
    // curves, or has no saved sets, is left alone and gives false, which the savers report as 1
    // instead of 2.
    if (!saveCarType || model->HasCarTypeCurve())
        return false;
    BlockLoopWireMap sets;
    model->GetSaveCarTypeCurveGroup(sets);
    if (sets.empty())
        return false;
    // Keys missing from the model before the sets go in. With sets k1 and k2 and k1 already in the
    // model, only k2 is fresh, so undoing a failed save cannot remove the group that was there
    // before.
    std::vector<std::string> fresh;
    for (const auto& [key, records] : sets) {
        if (!model->GetGroupMap().count(key))
            fresh.push_back(key);
    }
    AddSaveCarType2Model(sets, false);
    for (const std::string& key : fresh) {
        // Only keys that really arrived in the model are reported for undoing.
        if (model->GetGroupMap().count(key))
            added.push_back(key);
    }
    return true;
}

// A narrow path is in the ANSI code page, a wide one is text: each reaches the file system in its
// UTF-8 form (std::filesystem would convert a wide path with the C locale, which throws for any
// character beyond ASCII).
int CGLDrawView::SaveProjectFile(const std::string& path, bool clearModify, bool saveCarType) {
    return path.empty() ? 0
                        : SaveProjectFileAt(std::filesystem::path(SystemPathOfAnsi(path)), clearModify, saveCarType);
}

int CGLDrawView::SaveProjectFile(const std::wstring& path, bool clearModify, bool saveCarType) {
    return path.empty() ? 0
                        : SaveProjectFileAt(std::filesystem::path(SystemPathOfWide(path)), clearModify, saveCarType);
}

// Gives 0 when nothing was saved, 1 for a plain save and 2 when saved car-type sets were put into
// the model for it. After a success those groups stay in the model; after a failure the ones
// listed in added are removed again.
int CGLDrawView::SaveProjectFileAt(const std::filesystem::path& path, bool clearModify, bool saveCarType) {
    if (!model)
        return 0;
    // This precedes the writing, so the archive is made from the model with its modify state
    // already cleared.
    if (clearModify)
        model->ClearCurveModify();
    std::vector<std::string> added;
    const bool put = PutSavedCarTypes(saveCarType, added);
    if (!WriteArchiveFile(*model, path)) {
        for (const std::string& id : added)
            model->RemoveGroup(id);
        return 0;
    }
    return put ? 2 : 1;
}

// The lambda works on this function's locals by reference and result is read right after the call,
// so RunOnViewThread has to finish the work before it returns. A return inside leaves only the
// lambda, with result still 0.
int CGLDrawView::SaveProject2String(std::string& out, bool clearModify, bool saveCarType) {
    int result = 0;
    RunOnViewThread([&] {
        if (!model)
            return;
        // A drawing without groups gives 0 and an emptied out, whereas a failed write gives 0 and
        // leaves out untouched.
        if (model->GetGroupMap().empty()) {
            out.clear();
            return;
        }
        model->RemoveEmptyGroup();
        if (clearModify)
            model->ClearCurveModify();
        std::vector<std::string> added;
        const bool put = PutSavedCarTypes(saveCarType, added);
        try {
            std::ostringstream bytes(std::ios::out | std::ios::binary);
            {
                ArchiveWriter writer(bytes);
                model->SaveArchive(writer);
            }
            // A stream error raises no exception by itself. Throwing here sends it through the
            // same undo as an exception from SaveArchive.
            if (bytes.fail())
                throw std::ios_base::failure("The archive could not be written");
            out = bytes.str();
            result = put ? 2 : 1;
        } catch (const std::exception&) {
            for (const std::string& id : added)
                model->RemoveGroup(id);
        }
    });
    return result;
}

// ---- opening ----

bool CGLDrawView::OpenProjectBytes(const std::string& bytes, bool moveCarTypeGroups, bool startStatusThread,
                                   bool clearFirst, bool fileForm) {
    StagedProject staged;
    StageOptions options;
    options.moveCarTypeGroups = moveCarTypeGroups;
    options.removeEqualCurves = true;
    options.mesh = fileForm ? StagedMesh::Full : StagedMesh::PointsAndGravity;
    // Nothing of the view has changed up to this point; the clearing and the replacement below
    // start only once staging has succeeded.
    if (!StageProject(bytes, options, staged))
        return false;
    if (clearFirst)
        ClearScreen();
    {
        // The block keeps the mutex just for the exchange, since StartStatus below may lock it
        // again.
        std::lock_guard<std::mutex> groups(model->GetGroupMutex());
        // The assignment replaces the whole group map, so the old groups go even when clearFirst
        // is false; that flag governs only ClearScreen.
        model->GetGroupMap() = std::move(staged.model.GetGroupMap());
        // A legacy project leaves the model's user strings and selection box as they are.
        if (!staged.legacy) {
            model->userStringA = staged.model.userStringA;
            model->userStringB = staged.model.userStringB;
            model->selectionBox = staged.model.selectionBox;
        }
    }
    if (moveCarTypeGroups && !staged.legacy)
        model->SetSaveCarTypeGroup(staged.carTypeGroups);
    // The file form always brings the statuses up to date, on the thread if asked or if the
    // project is legacy, otherwise before returning. The string form does so only when the thread
    // is asked for.
    if (fileForm)
        StartStatus(startStatusThread || staged.legacy);
    else if (startStatusThread)
        StartStatus(true);
    return true;
}

bool CGLDrawView::OpenProjectFile(const std::string& path, bool moveCarTypeGroups, bool startStatusThread) {
    return !path.empty() &&
           OpenProjectFileAt(std::filesystem::path(SystemPathOfAnsi(path)), moveCarTypeGroups, startStatusThread);
}

bool CGLDrawView::OpenProjectFile(const std::wstring& path, bool moveCarTypeGroups, bool startStatusThread) {
    return !path.empty() &&
           OpenProjectFileAt(std::filesystem::path(SystemPathOfWide(path)), moveCarTypeGroups, startStatusThread);
}

bool CGLDrawView::OpenProjectFileAt(const std::filesystem::path& path, bool moveCarTypeGroups, bool startStatusThread) {
    if (!model)
        return false;
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    return OpenProjectBytes(bytes, moveCarTypeGroups, startStatusThread, true, true);
}

bool CGLDrawView::OpenProjectByString(const std::string& data, bool moveCarTypeGroups, bool startStatusThread,
                                      bool clearFirst) {
    bool opened = false;
    RunOnViewThread([&] {
        if (model && !data.empty())
            opened = OpenProjectBytes(data, moveCarTypeGroups, startStatusThread, clearFirst, false);
    });
    return opened;
}

// ---- adding ----

bool CGLDrawView::AddProjectBytes(const std::string& bytes, bool moveCarTypeGroups, bool startStatusThread,
                                  bool fileForm, bool inPlace) {
    StagedProject staged;
    StageOptions options;
    // The file form leaves car-type groups unmoved and equal curves in place while staging; it
    // removes equal curves after the merge instead, across old and added groups together.
    options.moveCarTypeGroups = moveCarTypeGroups && !fileForm;
    options.removeEqualCurves = !fileForm;
    if (!StageProject(bytes, options, staged))
        return false;
    // Measured before any group is added, because the placement needs the extent of the old
    // drawing alone.
    const BoundBox current = GetModelMinBox();
    const BoundBox box = staged.model.GetModelMinBox();
    // A project without groups or without extent is refused here, before the model is touched.
    if (staged.model.GetGroupMap().empty() || box.isEmpty())
        return false;
    std::vector<Position3D> film;
    GetCarFilmPt(film);
    const Vector3D move = inPlace
                              ? Vector3D(0.0f, 0.0f, 0.0f, 0.0f)
                              : PlacementBeside(current, box, BoundBox(film), fileForm ? kAddFileGap : kAddStringGap);
    // All copies are renamed, moved and meshed in this list first. An exception during that work
    // therefore leaves the drawing without a partial addition.
    std::vector<CGLCurveGroup> prepared;
    for (const auto& [id, group] : staged.model.GetGroupMap()) {
        prepared.push_back(group);
        // The reference holds only for this pass: the next push_back may reallocate the vector.
        CGLCurveGroup& copy = prepared.back();
        // Car-type groups that come from a string keep their guid; all other groups get a new one.
        if (fileForm || !copy.IsCarTypeCurve())
            copy.RenameGroupGuid();
        copy.Translate(move);
        std::vector<CGLCurveDomain*> domains;
        copy.GetAllDomain(domains);
        // The meshes are updated after the translation, so that they are built from the moved
        // geometry.
        for (CGLCurveDomain* domain : domains)
            domain->UpdateDemainTriMesh(true);
    }
    staged.model.ClearModel();
    for (const CGLCurveGroup& group : prepared)
        model->AddCurveGroup(group, false);
    if (fileForm) {
        model->delAllEqualGLCurveData();
        StartStatus(true);
        return true;
    }
    if (inPlace) {
        // The pieces join the drawing as they are: its saved car-type groups stay, and the
        // statuses are current when this returns.
        StartStatus(false);
        return true;
    }
    // Here the saved car-type groups are replaced by the staged ones, and the statuses are
    // refreshed only on request.
    model->SetSaveCarTypeGroup(staged.carTypeGroups);
    if (startStatusThread)
        StartStatus(true);
    return true;
}

bool CGLDrawView::AddProjectFile(const std::string& path) {
    if (path.empty() || !model)
        return false;
    // An empty drawing offers nothing to place the addition beside, so the file is opened as a
    // project instead.
    if (GetModelMinBox().isEmpty())
        return OpenProjectFile(path, false, true);
    std::string bytes;
    try {
        return ReadFileBytes(std::filesystem::path(SystemPathOfAnsi(path)), bytes) &&
               AddProjectBytes(bytes, false, true, true, false);
    } catch (const std::exception&) {
        return false;
    }
}

int CGLDrawView::AddProjectByString(const std::string& data, bool moveCarTypeGroups, bool startStatusThread,
                                    bool clearFirst) {
    int result = 0;
    RunOnViewThread([&] {
        if (data.empty() || !model)
            return;
        // The open call enters RunOnViewThread a second time from within this lambda, so that
        // function must cope with being called on the view thread. clearFirst matters only on this
        // path.
        if (GetModelMinBox().isEmpty()) {
            result = OpenProjectByString(data, moveCarTypeGroups, startStatusThread, clearFirst) ? 1 : 0;
            return;
        }
        try {
            result = AddProjectBytes(data, moveCarTypeGroups, startStatusThread, false, false) ? 1 : 0;
        } catch (const std::exception&) {
            result = 0;
        }
    });
    return result;
}

int CGLDrawView::AddProjectByStringInPlace(const std::string& data) {
    int result = 0;
    RunOnViewThread([&] {
        if (data.empty() || !model)
            return;
        try {
            // The last argument keeps the move at zero. Unlike AddProjectByString, an empty
            // drawing gets no separate treatment here.
            result = AddProjectBytes(data, false, false, false, true) ? 1 : 0;
        } catch (const std::exception&) {
            result = 0;
        }
    });
    return result;
}

// ---- the older layout ----

bool CGLDrawView::OpenOldProjectFile(const std::string& path) {
    if (!model)
        return false;
    OldCurveModel old;
    std::vector<CGLCurveDomain> domains;
    // No call here clears the drawing: the old domains join the groups that are already in the
    // model, each as a group.
    if (!AddOldDomains(*model, LoadOldProjectFile(&old, SystemPathOfAnsi(path), domains), domains))
        return false;
    StartStatus(true);
    return true;
}

bool CGLDrawView::OpenOldProjectByString(const std::string& data, bool startStatusThread) {
    bool opened = false;
    RunOnViewThread([&] {
        if (!model)
            return;
        OldCurveModel old;
        std::vector<CGLCurveDomain> domains;
        opened = AddOldDomains(*model, LoadOldProjectString(&old, data, domains), domains);
        // Without the thread the statuses are not refreshed here, whereas the file variant always
        // starts it.
        if (opened && startStatusThread)
            StartStatus(true);
    });
    return opened;
}
