#pragma once

#include "drawframe/CCommand.h"
#include "model/BlockLoopWire.h"
#include "model/BoxRecord.h"
#include "model/CGLCurve.h"
#include "model/CGLCurveDomain.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLManipulator.h"
#include "model/CurveModelServices.h"
#include "model/GroupTriMesh.h"
#include "model/ModelHistory.h"

#include "geometry/BoundBox.h"
#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"
#include "platform/win32/WinDef.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class ArchiveReader;
class ArchiveWriter;
class CGLDrawFrame;
class CGLCurveModel;

// The plotter dialects, in the order of their codes; any other code is Type1.
enum class PltDialect : int {
    Type1 = 0,
    Gunner = 1,
    Summa = 2,
    GunnerPlate = 3,
    Type4 = 4,
    Strip = 5,
    Type7 = 6,
    Mimaki = 7,
};

// One dialect generator: writes the plotter text for the curves into out.
using PltGenerator = void (*)(CGLCurveModel& model, int endPos, const std::vector<CGLCurve*>& curves, std::string& out,
                              double segment, const std::vector<BoxRecord>& records, const Position3D& origin, double a,
                              double b, double sx, double sy);

// Makes the two-point line tool of mirror, cut and add-point for a frame. The drawing
// view installs it (the line tool lives above this folder).
using OperationLineFactory = std::function<std::unique_ptr<CCommand>(CGLDrawFrame*)>;

// The editing engine of one drawing: its pattern pieces, the selection and selection
// mode, the tool-bar operations, the film layout and the plotter dispatch. Itself a tool
// of the view, so it takes input like one. Lives on the UI thread; status threads read
// the pieces under GetGroupMutex(), which every change of the pieces holds as well.
class CGLCurveModel : public CCommand, public CurveModelServices {
public:
    CGLCurveModel();
    explicit CGLCurveModel(CGLDrawFrame* drawFrame);
    CGLCurveModel(const CGLCurveModel&) = delete;
    // A member-wise copy for a freshly made target; the target gets no operation line.
    CGLCurveModel& operator=(const CGLCurveModel& other);
    ~CGLCurveModel() override;

    // ---- tool slots (the drawing comes with its own code) ----

    int OnLButtonDown(unsigned flags, const CPoint& point) override;
    int OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* drawView) override;
    int OnLButtonUp(unsigned flags, const CPoint& point) override;
    int OnMButtonDown(unsigned flags, const CPoint& point) override;
    int OnMButtonUp(unsigned flags, const CPoint& point) override;
    int OnRButtonDown(unsigned flags, const CPoint& point) override;
    int OnRButtonUp(unsigned flags, const CPoint& point) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;
    void OnMouseWheel(short delta, const CPoint& point) override;
    int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void OnDraw(bool selectMode) override;
    void DrawSelectRect();
    void DrawSelectLasso();
    void DrawPendingFeatures();
    void DrawMarkPoints();
    void DrawGroups(const Position3D& centre);
    void DrawReferencePolylines();
    void DrawSelectionBox(const Position3D& centre);
    // A paint's hold on the group lock, taken without waiting (false while another
    // thread holds it); the editor's calls inside it do not lock again. UI thread.
    bool TryLockGroups();
    void UnlockGroups();
    // 1 when a held arrow key's moves were recorded in the history.
    virtual int OnKeyUp(unsigned key, unsigned repeat, unsigned flags);
    // Moves or turns the selection (Ctrl: 0.05 rad, Alt: a quarter turn); without a
    // selection changes the label size and answers false.
    bool OnArrowKey(unsigned key);

    // ---- point mode ----

    // The curves of the selected pieces (map order, domain order, curve order), appended.
    void GetSelectedGroupCurves(std::vector<CGLCurve*>& out);
    // Those of them with a segment selection waiting for an operation, appended.
    void GetSelectedWaitCurves(std::vector<CGLCurve*>& out);
    // Turns the fully selected waiting curves' edit points about centre by the angle from
    // previous to current (counter-clockwise positive); true when some curve turned.
    bool RotateSelectedPoints(const Position3D& centre, const Position3D& previous, const Position3D& current);

    // ---- services of the curve model ----

    GroupMap& GetGroupMap() override { return groupMap; }
    CGLDrawFrame* GetDrawFrame() override { return frame; }
    std::mutex& GetGroupMutex() override { return groupMutex; }
    // Runs with GetGroupMutex() held (the status thread holds it; so do the edits here).
    void UpadteAllGroupStatic() override;

    // ---- process-wide hooks ----

    static void SetOperationLineFactory(OperationLineFactory factory);
    static void SetPltGenerator(PltDialect dialect, PltGenerator generator);

    // ---- group store and pieces ----

    bool AddCurveGroup(const CGLCurveGroup& group, bool select);
    int AddDomainAsGroup(CGLCurveDomain& domain, bool select);
    bool AddGLCurve(CGLCurve& curve);
    bool AddCurveAsDomain(CGLCurve& curve, std::vector<CGLCurve>& holes, bool select, bool absorb);
    void RemoveGroup(const std::string& groupId);
    void RemoveDomain(const std::string& domainGuid);
    void delGLCurve(const CGLCurve& curve);
    void RemoveEmptyGroup();
    bool RemoveSelectedGroup(bool withHistory);
    void SetAllGroup(const GroupMap& groups);
    void ClearModel();
    void GetAllCurve(std::vector<CGLCurve*>& out);
    void GetTriMesh(std::vector<GroupTriMesh>& out);
    CGLCurve GetGLCurveByGuid(const std::string& guid);
    void ClearCurveModify();
    void ReducePoint(bool all);
    void TranslateAllModel(double dx, double dy);
    bool SetDomainClr(int colour);
    int delAllEqualGLCurveData();

    // ---- selection and queries ----

    int SetSelectMode(int mode);
    bool IsOneGroupWithOneDomainSelected();
    bool IsCurveSegSelected();
    int GetSelectedCurveSegNum();
    int GetDamainDisplayName(std::wstring& a, std::wstring& b);
    int SetDamainDisplayName(const std::wstring& a, const std::wstring& b);
    bool isAllOuterCurveClose();
    bool isAllSelectOuterCurveClosed();
    bool hasOverlap();
    double GetAllGroupArea();
    BoundBox GetModelMinBox();
    BoundBox GetSelectedMinBox();
    BoundBox GetInCarFilmMinBox();
    BoundBox GetOuterlineMinBox();

    // ---- reference curves of the measure tool ----

    void setOpenProjectCurve(bool add, bool clear);
    void ClearOpenProjectCurve();
    void GetOpenProjectCurve(std::vector<std::pair<BoundBox, std::vector<float>>>& out);

    // ---- group edit operations ----

    void EnterMirrorSelectedCurveDomain();
    void EnterCutCurveDomain();
    void ExitOperation();
    void MirrorSelectedGroup(const Position3D& p1, const Position3D& p2);
    void CutCurveDomainByLine(const Position3D& p1, const Position3D& p2, std::vector<CGLCurveDomain>& pieces);
    void EnterAddCurvePt();
    void ExitAddCurvePt();
    void AddCurvePtOnSelected(const Position3D& p1, const Position3D& p2);
    int MergeSelectedCurveGroup();
    void SplitSelectedCurveGroup();
    int UnionCurveDomain();
    int XorCurveDomain();
    void EnterDelFeatureOperation();
    bool DelFeatureOperation();
    void ExitDelFeatureOperation();
    void CopySelectedGroup();
    void CutSelectedGroup();
    void PasteSelectedGroup();
    void ExitClipboardOperation(bool unselect);
    void DrawClipboardGroup();

    // ---- car-type curve groups (ids beginning with '#') ----

    // The selected pieces' domains coloured "1" to "6" become the sides F, B, L, R, T, O
    // under one tag; the selected pieces go, domains without a side code with them.
    void BuildCarTypeCurvePt();
    // Every domain of the selected car-type groups becomes an ordinary piece.
    void CancelSelectedCarTypeCurvePt();
    void ClearCarTypeCurvePt();
    bool HasCarTypeCurve();
    bool IsCarTypeCurveSelected();
    bool IsCarTypeCurveInCarFilm();
    // Removes every piece not wholly on the film; the statuses are left to the caller.
    void RemoveOutCarFilmGroup();

    // ---- loop export (each appends to out; a map entry already present stays) ----

    // The selected pieces' domains; for nesting largest first, with the pieces that
    // travel in a hole as the container's children. False, with the fault in
    // markPoints, when an outline cannot form a polygon.
    bool GetAllSelectdGLCurve(std::vector<BlockLoopWire>& out, bool forNesting);
    void GetCurveGroupInCarFilm(std::vector<BlockLoopWire>& out);
    // The car-type groups centred on the origin and turned by a quarter turn; the
    // drawing stays as it is.
    void GetCarTypeCurveGroup(std::map<std::string, std::vector<BlockLoopWire>>& out);
    void SetSaveCarTypeGroup(const std::vector<CGLCurveGroup>& groups);
    void GetSaveCarTypeCurveGroup(std::map<std::string, std::vector<BlockLoopWire>>& out);

    // ---- film layout and plotter dispatch ----

    int AlignGroupInCarFilm(int corner, bool refuseCarType);
    void CalcSegmentPos(double step);
    int SetSegPtByDet(double distance);
    void Curve2PLTString(int endPos, const std::vector<CGLCurve*>& curves, std::string& out, int dialect,
                         double segment, double a, double b, double sx, double sy);
    // The dialect generators, reached through the table that the cutting output fills;
    // a dialect without a generator writes nothing.
    void Curve2PLTType1(int endPos, const std::vector<CGLCurve*>& curves, std::string& out, double segment,
                        const std::vector<BoxRecord>& records, const Position3D& origin, double a, double b, double sx,
                        double sy);
    void Curve2GunnerPLT(int endPos, const std::vector<CGLCurve*>& curves, std::string& out, double segment,
                         const std::vector<BoxRecord>& records, const Position3D& origin, double a, double b, double sx,
                         double sy);
    void Curve2SummaPLT(int endPos, const std::vector<CGLCurve*>& curves, std::string& out, double segment,
                        const std::vector<BoxRecord>& records, const Position3D& origin, double a, double b, double sx,
                        double sy);
    void Curve2GunnerPlatePLT(int endPos, const std::vector<CGLCurve*>& curves, std::string& out, double segment,
                              const std::vector<BoxRecord>& records, const Position3D& origin, double a, double b,
                              double sx, double sy);
    void Curve2PLTType4(int endPos, const std::vector<CGLCurve*>& curves, std::string& out, double segment,
                        const std::vector<BoxRecord>& records, const Position3D& origin, double a, double b, double sx,
                        double sy);
    void Curve2StripPLT(int endPos, const std::vector<CGLCurve*>& curves, std::string& out, double segment,
                        const std::vector<BoxRecord>& records, const Position3D& origin, double a, double b, double sx,
                        double sy);
    void Curve2PLTType7(int endPos, const std::vector<CGLCurve*>& curves, std::string& out, double segment,
                        const std::vector<BoxRecord>& records, const Position3D& origin, double a, double b, double sx,
                        double sy);
    void Curve2MimakiPLT(int endPos, const std::vector<CGLCurve*>& curves, std::string& out, double segment,
                         const std::vector<BoxRecord>& records, const Position3D& origin, double a, double b, double sx,
                         double sy);

    // ---- offsets, point deletion, scaling and status ----

    int OffsetCurveOperation(double distance, bool positive, bool wholeCurves, bool holes);
    void DeleteCurvePtOperation();
    void DeleteCurveSegOperation();
    void ScaleSelectedGroup(double sx, double sy, double cx, double cy);
    void UpdateSelectedGroupStatic();
    void UpdateNeighbourGroupStatic();
    void GetNeighbourGroups(const std::vector<CGLCurveGroup*>& selected,
                            std::map<std::string, CGLCurveGroup*>& neighbours);
    // Joins the previous status thread first; call it without holding the group lock
    // (it refuses, false, on a thread that holds it).
    bool StartStatusThread();
    void UpdateAllDomainTriMesh();
    void UpdateAllDomainTriMeshPtAndGravity();
    void GetAllGroup(std::vector<CGLCurveGroup*>& out);
    void GetSelectedGroup(std::vector<CGLCurveGroup*>& out);
    void UnSelectAllGroup();

    // ---- project archive, undo history and clipboard strings ----

    void SaveArchive(ArchiveWriter& out);
    // Throws std::exception on damaged data; the groups, user texts and selection box
    // change only when the whole archive was read.
    void LoadArchive(ArchiveReader& in);
    // Kind 0 the whole drawing, 1 the selected pieces; nothing without a history object.
    void AddHistory(int kind);
    const std::vector<HistoryEntry>& GetHistory() const;
    // 0 nothing restored (also for an entry that cannot be read), 1 restored, 2 restored
    // and the editor left point mode.
    int UnDo();
    int ReDo();
    // The clipboard pieces; out is left as it was when the clipboard is empty.
    void SaveSelectedGroupCurve2String(std::string& out);
    // Enters clipboard placement with the pieces of the string; false for an empty string
    // or bytes that are not a group list, which leave the clipboard as it was.
    bool OpenString2SelectedGroupCurve(const std::string& data);

    // ---- state (UI thread only unless it says otherwise) ----

    bool showAllGroups = true;
    double pointMoveX = 0.0;
    double pointMoveY = 0.0;
    double keyMoveStep = 5.0;
    int labelSize = 18;
    std::vector<Position3D> markPoints;
    std::vector<std::vector<Position3D>> jointPointLists;
    BoundBox selectionBox;
    std::vector<Position3D> segmentLinePoints;
    std::vector<double> segmentPositions;
    std::map<std::string, CGLCurveDomain> pendingFeatures;
    int selectMode = 0;
    int groupOperation = 0;
    int addPointActive = 0;
    bool showDisplayNames = false;
    int snapCurvePtState = 0;
    std::vector<CGLCurveDomain> outlineDomains;
    std::vector<std::vector<float>> referencePolylines;
    std::vector<BoundBox> referenceBoxes;
    int pointClickHit = 0;
    bool areaDragArmed = false;
    bool pointDragArmed = false;
    bool segmentDragArmed = false;
    CGLCurve* segmentDragCurve = nullptr;  // into groupMap; not owned
    int segmentDragIndex = -1;
    std::vector<Position3D> segmentDragPoints;
    bool pointMovePending = false;
    bool groupDragActive = false;
    CPoint pressPoint{0, 0};
    Position3D pressWorldPoint{0.0f, 0.0f, 0.0f, 1.0f};
    bool leftButtonDown = false;
    bool pointRotateArmed = false;
    Position3D pointRotateCentre{0.0f, 0.0f, 0.0f, 1.0f};
    CPoint currentPoint{0, 0};
    bool keyMovePending = false;
    bool rotationCentreSet = false;
    Position3D rotationCentre{0.0f, 0.0f, 0.0f, 1.0f};
    std::unique_ptr<CCommand> operationLine;
    CGLManipulator manipulator;
    int operationLineClicks = 0;
    bool linePolarAxis = false;
    bool lineHorAxis = true;
    bool rectSelect = true;
    std::vector<CPoint> lassoPoints;
    std::vector<CGLCurveGroup> clipboardGroups;
    Vector3D pasteOffset{0.0f, 0.0f, 0.0f, 0.0f};
    int clipboardKind = 0;
    bool pasteFixed = false;
    Position3D lastDragPoint{0.0f, 0.0f, 0.0f, 1.0f};
    double pickPointX = 0.0;
    double pickPointY = 0.0;
    ModelHistory* history = nullptr;  // owned by the view
    int pointClickCount = 0;
    int pointClickCurve = -1;
    std::vector<unsigned long> domainColours{0x0078FF, 0x00DBFF, 0x5EDB97, 0xF5704B, 0xD247AF};
    std::vector<CGLCurveGroup> savedCarTypeGroups;
    std::string userStringA = "VORSKUSER";
    std::string userStringB = "VORSKUSER";
    bool statusOnThread = true;
    double segmentDistance = 0.0;
    int segmentStart = 0;
    int segmentEnd = 0;

private:
    // Holds the group lock for its scope, or nothing when this thread holds it already,
    // so edits can call one another.
    class GroupLock {
    public:
        explicit GroupLock(CGLCurveModel& model);
        GroupLock(const GroupLock&) = delete;
        GroupLock& operator=(const GroupLock&) = delete;
        ~GroupLock();

    private:
        CGLCurveModel& owner;
        bool locked;
    };

    // Friend of the tests that look at what the hooks saw.
    friend struct CGLCurveModelProbe;

    bool HasFilmRect() const;
    void Repaint();
    void ShowTip(const wchar_t* key);
    void NewOperationLine();
    // Selects the group under id, recomputes the selected pieces' statuses and, in
    // group mode, unselects everything else before and the group itself after.
    void InsertSelected(const CGLCurveGroup& group);
    // Accepts the moved edit points of the selected pieces' waiting curves (with a
    // history entry when any moved); false when no curve waits.
    bool AcceptWaitingPointMoves();
    void CallPltGenerator(PltDialect dialect, int endPos, const std::vector<CGLCurve*>& curves, std::string& out,
                          double segment, const std::vector<BoxRecord>& records, const Position3D& origin, double a,
                          double b, double sx, double sy);
    int LeavePointMode();
    enum class MousePhase {
        Press,
        Release,
        Move,
    };
    Position3D WorldPoint(const CPoint& point);
    // The selection's turning centre: the picked rotation centre, else the box centre.
    Position3D TurnCentre() const;
    int GroupModeLButton(unsigned flags, const CPoint& point, bool press);
    void GroupModeMouseMove(unsigned flags, const CPoint& point);
    void GroupModeMouse(unsigned flags, const CPoint& point, MousePhase phase, bool right);
    void SelectGroupByMouse(unsigned flags, bool area, const CPoint& a, const CPoint& b);
    // The two clicks of an operation line; true with the line's ends at the second.
    bool OperationLineClick(const CPoint& point, const wchar_t* firstTip, Position3D& start, Position3D& end);
    bool MirrorClick(const CPoint& point);
    bool CutDomainClick(const CPoint& point);
    bool AddPointClick(const CPoint& point);
    void PickDelFeature(unsigned flags, bool area, const CPoint& a, const CPoint& b);
    void TrackAreaDrag(const CPoint& point);
    void MoveOperationLine(const CPoint& point);
    void PointModeMouse(unsigned flags, const CPoint& point, MousePhase phase, bool right);
    void PointModePress(unsigned flags, const CPoint& point, bool right);
    void PointModeMove(const CPoint& point, bool right);
    void PointModeRelease(unsigned flags, const CPoint& point);
    // Arms a segment bend on the first selected curve near the press.
    void ArmSegmentBend(const CPoint& point);
    // Replaces the bent segment's first vertex by the bend's points.
    void CommitSegmentBend();
    // What lies under the hovering pointer, into snapCurvePtState.
    void UpdateSnapState(const CPoint& point);
    // The three-click picking of two points and the part of a curve between them.
    void ClickPickCurvePt(bool shift, const CPoint& point, const std::vector<CGLCurve*>& curves);
    bool PointModeArrowKey(unsigned key);
    // The common end of a handled arrow key: pending history, box and statuses.
    void FinishArrowStep();
    void CancelPointSelection();
    int RestoreHistoryEntry(const HistoryEntry& entry, bool redo);
    int RestoreWholeDrawing(const GroupMap& groups);
    void SplitOpenOuterDomains(const std::vector<CGLCurveGroup*>& selected);
    int CheckSelectedDomainsForGroupMode(const std::vector<CGLCurveGroup*>& selected);
    void DeleteCurveById(const std::string& curveGuid);
    // Delete what they list and append it to equal.
    void DeleteEqualHoles(std::vector<std::string>& equal);
    void DeleteEqualCurves(std::vector<std::string>& equal);
    void AbsorbOpenDomains(std::vector<CGLCurveDomain*>& into, const std::vector<CGLCurveDomain*>& open,
                           bool rebuildMesh);
    int ApplyBooleanResult(std::vector<CGLCurveGroup*>& selected, std::vector<CGLCurveDomain>& copies,
                           std::vector<CGLCurveDomain>& results, bool united);

    GroupMap groupMap;  // guarded by groupMutex
    std::mutex groupMutex;
    std::atomic<std::thread::id> groupLockOwner{std::thread::id()};  // the edit thread holding groupMutex
    CurveModelServices* statusThreadModel = nullptr;  // the status thread's argument; changed only while none runs
    std::thread statusThread;                         // the last status thread; UI thread only
};
