/*
 * Keeps a drawing's pieces in a map from group id to group, and adds, removes, selects and queries
 * them there. Work on the map runs under a GroupLock that nests, so AddDomainAsGroup can call
 * AddCurveGroup, which calls InsertSelected, on a single hold of the mutex. A domain is wrapped in
 * a group, the group is copied into the map, and queries then walk the map and filter by selection
 * or by position on the film. Two process-wide hooks supply the line tool and the plotter
 * generators, and either may be unset. The reference polylines are copies held apart from the map.
 */
#include "model/CGLCurveModel.h"

#include "drawframe/CGLDrawFrame.h"
#include "drawframe/TipsText.h"
#include "model/GroupStatusRefresh.h"
#include "platform/ui/WinUser.h"

#include <array>

namespace {

// Set by the program's start-up (InstallProgramParts in program/) and by each drawing view's
// Init for the operation line; a test sets its own. UI thread only.
OperationLineFactory& LineFactory() {
    // A function-local static exists from the first call on, whatever order the program's other
    // statics are initialised in.
    static OperationLineFactory factory;
    return factory;
}

std::array<PltGenerator, 8>& Generators() {
    // The braces start every slot as a null pointer, which CallPltGenerator takes to mean that no
    // generator is installed. The slot index is the dialect's code, 0 to 7.
    static std::array<PltGenerator, 8> table{};
    return table;
}

}  // namespace

// ---- lock ----

CGLCurveModel::GroupLock::GroupLock(CGLCurveModel& model)
    : owner(model), locked(model.groupLockOwner.load() != std::this_thread::get_id()) {
    // std::mutex must not be locked twice by one thread, so a nested lock stops here. The owner id
    // can be compared before the mutex is held because only this thread ever stores its own id:
    // another thread's change cannot make the comparison wrongly match.
    if (!locked)
        return;
    owner.groupMutex.lock();
    // Stored only once the mutex is held, so the id always belongs to the thread that has it.
    owner.groupLockOwner.store(std::this_thread::get_id());
}

CGLCurveModel::GroupLock::~GroupLock() {
    // A nested lock leaves both id and mutex alone; the outermost one on this thread releases
    // them.
    if (!locked)
        return;
    // The id is cleared while the mutex is still held. After the unlock another thread could
    // already have stored its own id, and this line would wipe it out.
    owner.groupLockOwner.store(std::thread::id());
    owner.groupMutex.unlock();
}

// ---- construction ----

CGLCurveModel::CGLCurveModel() : CCommand(nullptr), showAllGroups(false), segmentDragIndex(-1), pointClickCurve(-1) {}

// showAllGroups keeps its in-class value true here, while the constructor without a frame sets it
// to false.
CGLCurveModel::CGLCurveModel(CGLDrawFrame* drawFrame)
    : CCommand(drawFrame), segmentDragIndex(-1), pointClickCurve(-1) {}

// The mutex, its owner id, the status thread and statusThreadModel stay the target's own and are
// not copied.
CGLCurveModel& CGLCurveModel::operator=(const CGLCurveModel& other) {
    if (this == &other)
        return *this;
    // The join comes before the locks: the status thread needs the group mutex to read the pieces,
    // so waiting for it with the mutex held could block forever.
    if (statusThread.joinable())
        statusThread.join();
    GroupLock mine(*this);
    // The source is only read, but locking changes its mutex and owner id, hence the const_cast.
    GroupLock theirs(const_cast<CGLCurveModel&>(other));
    CCommand::operator=(other);
    groupMap = other.groupMap;
    showAllGroups = other.showAllGroups;
    pointMoveX = other.pointMoveX;
    pointMoveY = other.pointMoveY;
    keyMoveStep = other.keyMoveStep;
    labelSize = other.labelSize;
    markPoints = other.markPoints;
    jointPointLists = other.jointPointLists;
    selectionBox = other.selectionBox;
    segmentLinePoints = other.segmentLinePoints;
    segmentPositions = other.segmentPositions;
    pendingFeatures = other.pendingFeatures;
    selectMode = other.selectMode;
    groupOperation = other.groupOperation;
    addPointActive = other.addPointActive;
    showDisplayNames = other.showDisplayNames;
    snapCurvePtState = other.snapCurvePtState;
    outlineDomains = other.outlineDomains;
    referencePolylines = other.referencePolylines;
    referenceBoxes = other.referenceBoxes;
    pointClickHit = other.pointClickHit;
    areaDragArmed = other.areaDragArmed;
    pointDragArmed = other.pointDragArmed;
    segmentDragArmed = other.segmentDragArmed;
    segmentDragCurve = nullptr;  // pointed into the other model's pieces
    segmentDragIndex = other.segmentDragIndex;
    segmentDragPoints = other.segmentDragPoints;
    pointMovePending = other.pointMovePending;
    groupDragActive = other.groupDragActive;
    pressPoint = other.pressPoint;
    pressWorldPoint = other.pressWorldPoint;
    leftButtonDown = other.leftButtonDown;
    pointRotateArmed = other.pointRotateArmed;
    pointRotateCentre = other.pointRotateCentre;
    currentPoint = other.currentPoint;
    keyMovePending = other.keyMovePending;
    rotationCentreSet = other.rotationCentreSet;
    rotationCentre = other.rotationCentre;
    manipulator = other.manipulator;
    operationLine.reset();  // never shared: each model owns its own line tool
    operationLineClicks = other.operationLineClicks;
    linePolarAxis = other.linePolarAxis;
    lineHorAxis = other.lineHorAxis;
    rectSelect = other.rectSelect;
    lassoPoints = other.lassoPoints;
    clipboardGroups = other.clipboardGroups;
    pasteOffset = other.pasteOffset;
    clipboardKind = other.clipboardKind;
    pasteFixed = other.pasteFixed;
    lastDragPoint = other.lastDragPoint;
    pickPointX = other.pickPointX;
    pickPointY = other.pickPointY;
    // Only the pointer is copied, so both models then refer to the same history object, which the
    // view owns.
    history = other.history;
    pointClickCount = other.pointClickCount;
    pointClickCurve = other.pointClickCurve;
    domainColours = other.domainColours;
    savedCarTypeGroups = other.savedCarTypeGroups;
    userStringA = other.userStringA;
    userStringB = other.userStringB;
    statusOnThread = other.statusOnThread;
    segmentDistance = other.segmentDistance;
    segmentStart = other.segmentStart;
    segmentEnd = other.segmentEnd;
    return *this;
}

CGLCurveModel::~CGLCurveModel() {
    // The status thread reads the pieces and statusThreadModel: it ends first.
    if (statusThread.joinable())
        statusThread.join();
    ClearModel();
    // This lock is released at the end of the body, before the members are destroyed, so the mutex
    // is no longer held when it goes.
    GroupLock lock(*this);
    groupMap.clear();
    operationLine.reset();
    for (CGLCurveGroup& group : savedCarTypeGroups)
        group.ClearGroup();
    savedCarTypeGroups.clear();
}

// ---- hooks ----

void CGLCurveModel::SetOperationLineFactory(OperationLineFactory factory) {
    LineFactory() = std::move(factory);
}

// A later call for the same dialect replaces the earlier generator, and a null pointer removes it.
void CGLCurveModel::SetPltGenerator(PltDialect dialect, PltGenerator generator) {
    Generators()[static_cast<size_t>(dialect)] = generator;
}

void CGLCurveModel::CallPltGenerator(PltDialect dialect, int endPos, const std::vector<CGLCurve*>& curves,
                                     std::string& out, double segment, const std::vector<BoxRecord>& records,
                                     const Position3D& origin, double a, double b, double sx, double sy) {
    if (PltGenerator generator = Generators()[static_cast<size_t>(dialect)])
        generator(*this, endPos, curves, out, segment, records, origin, a, b, sx, sy);
}

void CGLCurveModel::NewOperationLine() {
    // An empty std::function would throw when called, so it is tested first. The old tool is
    // destroyed only after the factory has returned the new one; without a factory there is no
    // tool afterwards.
    operationLine = LineFactory() ? LineFactory()(frame) : nullptr;
}

bool CGLCurveModel::HasFilmRect() const {
    return frame && frame->carFilmRect && frame->carFilmRect->points.size() == 5;
}

void CGLCurveModel::Repaint() {
    // FALSE keeps the background from being erased. The window is only marked here and is drawn
    // when its paint message is handled.
    if (frame)
        InvalidateRect(frame->window, nullptr, FALSE);
}

void CGLCurveModel::ShowTip(const wchar_t* key) {
    SetTipMess(GetTipsText(key));
}

// ---- group store ----

bool CGLCurveModel::AddCurveGroup(const CGLCurveGroup& group, bool select) {
    GroupLock lock(*this);
    const std::string& id = group.GetGroupGuid();
    // A group without an id or with one already in the map is refused, and the stored group stays
    // as it was.
    if (id.empty() || groupMap.count(id))
        return false;
    groupMap.emplace(id, group);
    if (select)
        InsertSelected(groupMap.at(id));
    return true;
}

// Call it with the group lock held and the group already in the map, as at() throws for an unknown
// id. The status update works on selected pieces, so in mode 0 the group is selected just for that
// call and then unselected again.
void CGLCurveModel::InsertSelected(const CGLCurveGroup& group) {
    const std::string id = group.GetGroupGuid();
    if (selectMode == 0)
        UnSelectAllGroup();
    groupMap.at(id).SetSelected(true);
    UpdateSelectedGroupStatic();
    if (selectMode == 0)
        groupMap.at(id).SetSelected(false);
}

int CGLCurveModel::AddDomainAsGroup(CGLCurveDomain& domain, bool select) {
    GroupLock lock(*this);
    // Works on the caller's domain itself, so the domain is touched even when the group is then
    // refused and 0 is returned.
    domain.UpdateDemainTriMesh(true);
    CGLCurveGroup group;
    group.AddDomain2Group(domain);
    // In mode 1 the group enters the map selected even when select is false; select then decides
    // only whether InsertSelected runs.
    if (selectMode == 1)
        group.SetSelected(true);
    return AddCurveGroup(group, select) ? 1 : 0;
}

void CGLCurveModel::RemoveGroup(const std::string& groupId) {
    if (groupId.empty())
        return;
    GroupLock lock(*this);
    auto it = groupMap.find(groupId);
    if (it == groupMap.end())
        return;
    it->second.ClearGroup();
    groupMap.erase(it);
}

// Stops at the first group that holds the domain. A group emptied by this is removed too, so no
// empty piece stays behind.
void CGLCurveModel::RemoveDomain(const std::string& domainGuid) {
    if (domainGuid.empty())
        return;
    GroupLock lock(*this);
    for (auto it = groupMap.begin(); it != groupMap.end(); ++it) {
        if (!it->second.isDomainInGroup(domainGuid))
            continue;
        it->second.delDomain(domainGuid);
        if (it->second.isEmpty()) {
            it->second.ClearGroup();
            // The erase invalidates the iterator, so the return below must follow before the loop
            // can advance it.
            groupMap.erase(it);
        }
        return;
    }
}

void CGLCurveModel::delGLCurve(const CGLCurve& curve) {
    DeleteCurveById(curve.GetCurveGuid());
}

void CGLCurveModel::DeleteCurveById(const std::string& id) {
    if (id.empty())
        return;
    GroupLock lock(*this);
    for (auto it = groupMap.begin(); it != groupMap.end(); ++it) {
        // A true result marks the group that held the curve; the search ends there, and the group
        // goes as well if it is now empty.
        if (!it->second.delGLCurve(id))
            continue;
        if (it->second.isEmpty()) {
            it->second.ClearGroup();
            groupMap.erase(it);
        }
        return;
    }
}

void CGLCurveModel::RemoveEmptyGroup() {
    GroupLock lock(*this);
    // The loop header has no increment because erase already returns the next element; advancing
    // again would skip a group.
    for (auto it = groupMap.begin(); it != groupMap.end();) {
        if (!it->second.isEmpty())
            it->second.RemoveEmptyDomain();
        // Tested a second time because dropping empty domains may have emptied the group, which
        // then goes in the same pass.
        if (it->second.isEmpty())
            it = groupMap.erase(it);
        else
            ++it;
    }
}

// The lock covers only the collecting. The pointers lead into the stored pieces, so they must not
// be used after those pieces are removed or replaced.
void CGLCurveModel::GetAllCurve(std::vector<CGLCurve*>& out) {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap)
        group.GetAllCurve(out);
}

void CGLCurveModel::GetTriMesh(std::vector<GroupTriMesh>& out) {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        GroupTriMesh mesh;
        group.GetGroupTriMesh(mesh);
        // Adds one entry per group in map order, after whatever out already holds.
        out.push_back(std::move(mesh));
    }
}

CGLCurve CGLCurveModel::GetGLCurveByGuid(const std::string& guid) {
    if (guid.empty())
        return CGLCurve();
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        CGLCurve found = group.getGLCurve(guid);
        // getGLCurve returns a curve by value, so comparing the id is what tells a hit from a
        // miss. The caller gets a copy, and changing it leaves the drawing alone.
        if (found.GetCurveGuid() == guid)
            return found;
    }
    return CGLCurve();
}

void CGLCurveModel::ClearCurveModify() {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        group.SetModifyGroup(false);
        std::vector<CGLCurve*> curves;
        group.GetAllCurve(curves);
        for (CGLCurve* curve : curves) {
            if (!curve->IsEmpty())
                curve->SetCurveModify(false);
        }
    }
}

void CGLCurveModel::ReducePoint(bool all) {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        if (all || group.IsSelected())
            group.ReducePoint();
    }
}

void CGLCurveModel::TranslateAllModel(double dx, double dy) {
    GroupLock lock(*this);
    // The offsets are narrowed to float, so very fine parts of a large shift are lost.
    const Vector3D v(static_cast<float>(dx), static_cast<float>(dy), 0.0f, 0.0f);
    for (auto& [id, group] : groupMap) {
        group.Translate(v);
        // The meshes are updated after the move so that they match the shifted outlines.
        group.UpdateAllDemainTriMesh();
    }
}

bool CGLCurveModel::SetDomainClr(int colour) {
    GroupLock lock(*this);
    bool selected = false;
    for (auto& [id, group] : groupMap) {
        if (!group.IsSelected())
            continue;
        // Set before the empty test: the result tells whether something was selected, not whether
        // a colour changed.
        selected = true;
        if (!group.isEmpty())
            group.SetDomainClr(static_cast<DomainClrEnum>(colour));
    }
    return selected;
}

// ---- selection and queries ----

bool CGLCurveModel::IsOneGroupWithOneDomainSelected() {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    // The size test comes first and guards the access to selected[0].
    return selected.size() == 1 && !selected[0]->isEmpty() && selected[0]->DomainCount() == 1;
}

bool CGLCurveModel::IsCurveSegSelected() {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        if (!group.IsSelected() || group.isEmpty())
            continue;
        std::vector<CGLCurve*> curves;
        group.GetAllCurve(curves);
        for (CGLCurve* curve : curves) {
            if (curve->IsEmpty())
                continue;
            for (const GLCurveSegData& seg : curve->getGLCurveSegData()) {
                if (seg.selected && !seg.points.empty())
                    return true;
            }
        }
    }
    return false;
}

int CGLCurveModel::GetSelectedCurveSegNum() {
    GroupLock lock(*this);
    int largest = 0;
    for (auto& [id, group] : groupMap) {
        if (!group.IsSelected() || group.isEmpty())
            continue;
        std::vector<CGLCurve*> curves;
        group.GetAllCurve(curves);
        for (CGLCurve* curve : curves) {
            if (curve->IsEmpty())
                continue;
            int count = 0;
            for (const GLCurveSegData& seg : curve->getGLCurveSegData())
                count += !seg.selected && !seg.points.empty();
            // The first curve with a count above 1 ends the search, so the result is neither a sum
            // nor the maximum: counts of 1, 3 and 5 give 3. Only when no curve passes 1 is the
            // largest count, 0 or 1, returned.
            if (count > 1)
                return count;
            largest = std::max(largest, count);
        }
    }
    return largest;
}

// Returns 0 unless exactly one group is selected, -1 unless that group has exactly one domain, and
// 1 on success. Both texts keep their old content on 0 and -1.
int CGLCurveModel::GetDamainDisplayName(std::wstring& a, std::wstring& b) {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    if (selected.size() != 1)
        return 0;
    std::vector<CGLCurveDomain*> domains;
    selected[0]->GetAllDomain(domains);
    if (domains.size() != 1)
        return -1;
    domains[0]->GetDamainDisplayName(a, b);
    return 1;
}

// Uses the same result codes as GetDamainDisplayName; on 0 and -1 no name is changed.
int CGLCurveModel::SetDamainDisplayName(const std::wstring& a, const std::wstring& b) {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    if (selected.size() != 1)
        return 0;
    std::vector<CGLCurveDomain*> domains;
    selected[0]->GetAllDomain(domains);
    if (domains.size() != 1)
        return -1;
    domains[0]->SetDamainDisplayName(a, b);
    return 1;
}

namespace {

// True when every outer curve of the pieces that pass keep is closed.
template <typename Keep> bool OuterCurvesClosed(CurveModelServices::GroupMap& groups, Keep keep) {
    // With no group passing keep, or none of them having outer curves, the answer is true, so
    // callers that need a piece must check for one themselves.
    for (auto& [id, group] : groups) {
        if (!keep(group))
            continue;
        std::vector<CGLCurve*> outers;
        group.GetOuterCurve(outers);
        for (CGLCurve* outer : outers) {
            if (!outer->IsClosed())
                return false;
        }
    }
    return true;
}

}  // namespace

bool CGLCurveModel::isAllOuterCurveClose() {
    GroupLock lock(*this);
    return OuterCurvesClosed(groupMap, [this](CGLCurveGroup& group) { return group.IsInCarFilmRect(frame) == 1; });
}

bool CGLCurveModel::isAllSelectOuterCurveClosed() {
    GroupLock lock(*this);
    return OuterCurvesClosed(groupMap, [](CGLCurveGroup& group) { return group.IsSelected(); });
}

bool CGLCurveModel::hasOverlap() {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        // Any nonzero film result counts here, while isAllOuterCurveClose and GetInCarFilmMinBox
        // accept only 1.
        if (group.IsInCarFilmRect(frame) != 0 && group.GetGroupStatic() == GroupStaticConflict)
            return true;
    }
    return false;
}

double CGLCurveModel::GetAllGroupArea() {
    GroupLock lock(*this);
    double sum = 0.0;
    for (auto& [id, group] : groupMap)
        sum += group.GetArea(frame, true);
    return sum;
}

BoundBox CGLCurveModel::GetModelMinBox() {
    GroupLock lock(*this);
    BoundBox box;
    for (auto& [id, group] : groupMap)
        box += group.GetGroupMinBox();
    return box;
}

// Without a selection the result is a default-constructed BoundBox, as it is from the other box
// queries when nothing matches.
BoundBox CGLCurveModel::GetSelectedMinBox() {
    GroupLock lock(*this);
    BoundBox box;
    for (auto& [id, group] : groupMap) {
        if (group.IsSelected())
            box += group.GetGroupMinBox();
    }
    return box;
}

BoundBox CGLCurveModel::GetInCarFilmMinBox() {
    GroupLock lock(*this);
    BoundBox box;
    for (auto& [id, group] : groupMap) {
        if (group.IsInCarFilmRect(frame) == 1)
            box += group.GetGroupMinBox();
    }
    return box;
}

// Takes no group lock because outlineDomains is UI-thread state outside the guarded map.
BoundBox CGLCurveModel::GetOuterlineMinBox() {
    BoundBox box;
    for (const CGLCurveDomain& domain : outlineDomains)
        box += domain.GetDomainMinBox();
    return box;
}

// ---- reference curves ----

void CGLCurveModel::setOpenProjectCurve(bool add, bool clear) {
    // Clearing comes first, so both flags together replace the old reference curves with the
    // selected ones, while add alone appends to them.
    if (clear)
        ClearOpenProjectCurve();
    if (!add)
        return;
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        if (!group.IsSelected())
            continue;
        std::vector<CGLCurve*> curves;
        group.GetAllCurve(curves);
        for (CGLCurve* curve : curves) {
            // Each polyline and its box are pushed as a pair, since GetOpenProjectCurve matches
            // the two lists by index. Both are copies, so later edits of the piece do not move the
            // reference.
            referencePolylines.push_back(curve->GetGeomCurve().GetPolyLine());
            referenceBoxes.push_back(curve->GetGLCurveMinBox());
        }
    }
}

void CGLCurveModel::ClearOpenProjectCurve() {
    referencePolylines.clear();
    referenceBoxes.clear();
    Repaint();
}

void CGLCurveModel::GetOpenProjectCurve(std::vector<std::pair<BoundBox, std::vector<float>>>& out) {
    // Lists of different length cannot be paired by index, so out is then left as it was.
    if (referencePolylines.size() != referenceBoxes.size())
        return;
    for (size_t i = 0; i < referencePolylines.size(); ++i)
        out.emplace_back(referenceBoxes[i], referencePolylines[i]);
}
