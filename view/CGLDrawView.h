#pragma once

#include "view/DrawViewTypes.h"

#include "model/BlockLoopWire.h"

#include "foundation/language/LanguagePack.h"

#include "geometry/BoundBox.h"
#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"
#include "model/ModelHistory.h"
#include "model/OpenCurveJoin.h"
#include "platform/win32/WinDef.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CCommand;
class CGLCurve;
class CGLCurveDomain;
class CGLCurveGroup;
class CGLCurveModel;
class CGLDrawFrame;
class GLViewOperation;
struct GroupTriMesh;

// The picker of the next piece to cut in nearest mode (the plotter text's, which sits
// above the view): from, direction, the (used, entry index) candidates, the (key, domain)
// entries, then the knife's end, the chosen index and the domains in its holes.
using PltNearestPicker =
    std::function<bool(const Position3D& from, Vector3D& direction, std::vector<std::pair<bool, int>>& candidates,
                       std::vector<std::pair<double, CGLCurveDomain*>>& entries, Position3D& end, int& index,
                       std::vector<std::pair<double, CGLCurveDomain*>>& inner)>;
// Writes the plotter text of the model's film into out, with the arguments of
// CGLDrawView::Curve2PLTString after the model and the picker.
using PltTextWriter = void (*)(CGLCurveModel* model, const PltNearestPicker& picker, int stop, std::string& out,
                               double segment, double endOffset, double startOffset, int dialectCode, double sx,
                               double sy);

// The cutting output's start search on a closed loop (last point repeating the first)
// from vertex start: 2 with a new start point on the side after start, else 1.
using LoopStartFinder = int (*)(const std::vector<Position3D>& loop, int& start, Vector3D& direction,
                                Position3D& startPoint);

// Loop records by key: the car-type sets by group id, the film export under "123456".
using BlockLoopWireMap = std::map<std::string, std::vector<BlockLoopWire>>;
// Curves as (box, x y z point list).
using BoxedCurveList = std::vector<std::pair<BoundBox, std::vector<float>>>;

// The facade of one drawing canvas: its GL frame, the model editor holding the drawing,
// pan and zoom, the current drawing tool and the undo history.
//
// Threads. The view lives on the thread of its canvas window (the one that called
// InitOpenGL), and a GL context is current on one thread at a time, so:
// - the operations that pool tasks and the upload thread call (UpdateViewRect,
//   CancelSelectedGroup, ClearScreen, IsEmpty, the project string operations,
//   GetDrawMessageByString, GetCarTypeCurveGroup) run on that thread: from another thread
//   they are sent there (SendMessageW to a small window of the view's own, served by
//   the thread's message loop, modal loops included) and wait for the answer;
// - every other operation is called on that thread only;
// - against the model editor's group-status thread the view uses the editor's group
//   lock: edits take it and wait; a paint never waits: a paint that finds it held draws
//   nothing and asks for a repaint once the lock is free again;
// - DestroyOpenGL and ClearScreen wait for the status thread first.
// Where a view looks: its view volume (for the window height it had), the frame's translation
// and zoom offsets and the camera's pan, zoom and offsets. The drawing tabs keep one per tab.
struct DrawViewPlace {
    float viewWidth = 0.0f, viewHeight = 0.0f, viewportHeight = 0.0f;
    float nearPlane = 0.0f, farPlane = 0.0f;
    Position3D translation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3D panTranslation{0.0f, 0.0f, 0.0f, 0.0f};
    double zoomOffsetX = 0.0, zoomOffsetY = 0.0, scale = 1.0, offsetX = 0.0, offsetY = 0.0;
};

class CGLDrawView {
public:
    CGLDrawView();
    CGLDrawView(const CGLDrawView&) = delete;
    CGLDrawView& operator=(const CGLDrawView&) = delete;
    ~CGLDrawView();

    // ---- life cycle (window's thread) ----

    int InitOpenGL(HWND window, bool hideWorld, bool workspace, bool showAllGroups, bool fourth);
    void ResizeOpenGL(int width, int height);
    int DrawScene();
    int DrawScene(unsigned mode);
    void DrawBkgnd();
    int DestroyOpenGL();
    // The tip texts of the drawing tools, from the running language's pack (shared by all views).
    void InitTipsLanguage(const TipsLanguageMap& tips);
    CGLDrawFrame* getGLDrawFrame() { return frame.get(); }

    // ---- input ----

    void LButtonDown(unsigned flags, int x, int y);
    void LButtonUp(unsigned flags, int x, int y);
    void MButtonDown(unsigned flags, int x, int y);
    void MButtonUp(unsigned flags, int x, int y);
    void RButtonDown(unsigned flags, int x, int y);
    void RButtonUp(unsigned flags, int x, int y);
    void MouseMove(unsigned flags, int x, int y);
    void MouseWheel(unsigned flags, short delta, int x, int y);
    // 1 consumed, 2 Esc ended the current tool, else the model editor's answer.
    int OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
    int OnKeyUp(unsigned key, unsigned repeat, unsigned flags);
    void OnLBDownSelectPt(unsigned flags, int x, int y);
    void GetLBtnDownSelectPt(double& x, double& y);

    // ---- on-screen buttons ----

    EGLButtion GetGLButtion() const { return clickedButton; }
    void InitGLButtion() { clickedButton = GLButtonNone; }
    int IsOpenLayoutDiagram() const { return layoutDiagram; }
    void SetOpenLayoutDiagram(int state) { layoutDiagram = state; }

    // ---- tools and modes ----

    void CreateGLCurve(CreateObject kind);
    void InitDataStatic();
    void InitModelOperation(bool addHistory, bool deselectAll);
    const std::wstring& GetTipMess();
    bool GetSnapeState();
    int GetSnapCurvePtState();
    void SetCurveSnapPt(bool on);
    void SetPolarAxis(bool on);
    void SetDrawRectSelect(bool rectangle);
    void SetCreateCrossCursor(bool on);
    static void SetDrawTri(bool filled);

    // ---- units, film and steps ----

    void SetUnit(int unit);
    int GetUnit();
    double GetUnitScale();
    void SetCarFilmSize(double width, double length);
    void GetCarFilmSize(double& width, double& length);
    void SetTransStep(double step);
    double GetTransStep();
    static std::string doubleToString(double& value);
    void UpdateViewRect(bool fit);
    // Where the view looks now; none before the view has its frame.
    std::optional<DrawViewPlace> GetViewPlace();
    // Looks where the place says, its view volume scaled to the window's height now.
    void SetViewPlace(const DrawViewPlace& place);

    // ---- plotter text ----

    // Set once at start-up, before the first plotter text; the cutting code fills it.
    static void SetPltTextWriter(PltTextWriter writer);
    // The plotter text of the pieces on the film in the dialect of dialectCode; out is
    // left as it was without writer or model editor, or when nothing is cut. Called on a
    // pool thread too: it draws nothing, and the writer takes the group lock.
    void Curve2PLTString(int stop, std::string& out, double segment, double endOffset, double startOffset,
                         int dialectCode, double sx, double sy);

    // ---- model-editor wrappers ----

    void AddHistory(int kind);
    // The model editor's undo and redo and their result; 0 without a model editor.
    int UnDo();
    int ReDo();
    void SetHistory(const std::vector<HistoryEntry>& entries);
    const std::vector<HistoryEntry>& GetHistory();
    void SetOpenThread(bool on);
    bool IsEmpty();
    void UpadteAllGroupStatic(bool addHistory);
    void ClearScreen();
    void CancelSelectedGroup(bool repaint);
    void SelectAllModelSelected();
    bool IsGroupSelected();
    bool RemoveSelectedGroup(bool addHistory);
    // The clipboard pieces as a group-list archive, and back into clipboard placement.
    void SaveSelectedGroupCurve2String(std::string& out);
    bool OpenString2SelectedGroupCurve(const std::string& data);
    int SetSelectMode(int mode);
    int GetSelectMode();
    void SetDisplayFont(bool on);
    bool IsDisplayFont();
    BoundBox GetModelMinBox();
    void SetStartEndSeg(int start, int end);
    bool GetSelectedGroupSize(double& w, double& h, double& x, double& y);
    void GetUsefullDataSize(float& w, float& h, bool selectedOnly);
    void GetCuttingDataSize(float& w, float& h);

    // ---- group edits of the model editor (view's thread) ----

    void GetTriMesh(std::vector<GroupTriMesh>& out);
    void ReducePoint(bool allGroups);
    int GetSelectedCurveSegNum();
    int MergeSelectedCurveGroup();
    void SplitSelectedCurveGroup(int unused);
    // The pieces outside the film removed, then the statuses: on a status thread or inline.
    void RemoveOutCarFilmGroup(bool onThread);
    // Side 1 aligns to corner 0, side 2 to corner 1; 0 for any other side.
    int AlignGroupInCarFilm(int side, bool refuseCarType);
    void EnterAddCurvePt();
    void EnterCutCurveDomain();
    void EnterDelFeatureOperation();
    void EnterMirrorSelectedCurveDomain();
    // 1 united (or open curves of the selection joined), 0 nothing, -1 fewer than two parts
    // selected or a joined outline that cannot form a polygon.
    int UnionCurveDomain();
    int XorCurveDomain();
    int IntersectionCurveDomain();
    void CopySelectedGroup();
    void CutSelectedGroup();
    void PasteSelectedGroup();
    int OffsetCurveOperation(double distance, bool positive, bool wholeCurves, bool holes);
    void DeleteCurveSegOperation();
    void ScaleSelectedGroup(double sx, double sy, double cx, double cy);
    void TranslateAllModel(double dx, double dy);
    // 1 done, -1 not exactly one domain selected, 0 otherwise; both show the names first.
    int SetDamainDisplayName(const std::wstring& a, const std::wstring& b);
    int GetDamainDisplayName(std::wstring& a, std::wstring& b);
    bool IsOneGroupWithOneDomainSelected();
    bool IsCurveSegSelected();
    bool IsCarTypeCurveSelected();
    bool IsCarTypeCurveInCarFilm();
    bool HasCarTypeCurve();
    bool IsDelFeatureHoleSelected();
    int delAllEqualGLCurveData();
    void setOpenProjectCurve(bool set);
    // -1 without model editor.
    int SetSegPtByDet(double step);
    bool SetDomainClr(int colour);
    bool isAllOuterCurveClose();
    bool isAllSelectOuterCurveClosed();
    // Deselects the selected pieces that have an open outline (a line, an open curve): the
    // nesting leaves them where they are. Returns how many; -1, deselecting nothing, when the
    // selection holds nothing but such pieces.
    int UnSelectOpenPieces();

    // ---- picture layer (view/Texture.h; it lives in the frame) ----

    // Deselects every picture after setting the lock.
    void SetLockPicture(bool locked);
    bool IsLockPicture() const { return pictureLocked; }
    // A PNG, JPEG or BMP file, or its bytes, within the program's picture limits
    // (view/PictureBytes.h); false, with nothing added, for anything else.
    bool ImportPicture(const char* path);
    bool ImportPicture(const std::string& bytes);
    bool HasTexture();
    void ScaleSelectedTexture(double sx, double sy, double cx, double cy);
    // a the selection's extent in y, b in x, (x, y) its centre.
    bool GetSelectedTextureSize(double& a, double& b, double& x, double& y);
    void TranslatePicture(int index, double dx, double dy);
    void ScalePicture(int index, double sx, double sy, double cx, double cy);
    void GetPictureSize(int index, int& w, int& h);

    // ---- text tool (view/CCreateText.h) ----

    // Hands the text to the current tool when it is the text tool.
    void CrateText(int height, int spacing, const std::wstring& fontName, const Position3D& position,
                   const std::wstring& text);
    // The text tool's preview becomes a piece (with one undo step); the tool ends.
    void AcceptCrateText();
    void CancelCrateText();

    // ---- loop records (each does nothing, or answers false, without a model editor) ----

    // One new piece whose domains are the records.
    void AddDemain2Model(std::vector<BlockLoopWire>& loops, bool select);
    // One new piece per record, brought in 50 below the drawing's bottom, left edges
    // flush; the view is refitted.
    void AddDemain2Model(BlockLoopWireMap& loops);
    // Pieces by containment from every record; statuses on a status thread or at once.
    void SetDemain2Model(std::vector<std::vector<BlockLoopWire>>& lists, bool threaded);
    // One piece per record, its children further domains of it, with names and colour.
    void AddGLCurve(std::vector<BlockLoopWire>& loops, bool unused);
    bool GetAllSelectdGLCurve(std::vector<BlockLoopWire>& out, bool forNesting);
    // The pieces on the film under "123456" (an entry already there stays) with their
    // area in square metres; out and area unchanged when there is none.
    void GetCurveGroupInCarFilm(BlockLoopWireMap& out, double& area, bool useBox);
    void GetCarFilmPt(std::vector<Position3D>& out);
    void GetAllGLCurve(std::vector<std::vector<float>>& out);
    void GetAllGLCurve(BoxedCurveList& out);
    // The drawing tools' entry: the new curve's id (empty without a model editor), with
    // one undo step; rememberOpen keeps it as a snap target.
    std::string AddGLCurve(const std::vector<Position3D>& points, bool unused, bool rememberOpen);
    void AddGLCurve(const std::vector<float>& points, bool unused);
    void AddGLCurves(const std::vector<std::vector<float>>& curves, bool unused);
    void SetDrawMess(const std::vector<std::wstring>& texts);
    bool GetDrawMess(std::map<std::wstring, std::vector<std::wstring>>& out);
    // Opens the drawing into this view, then its film area in square metres (at least
    // 0.01, two decimals) and the curves of the pieces on the film.
    void GetDrawMessage(const std::string& path, double& area, BoxedCurveList& curves);
    void GetDrawMessageByString(const std::string& data, double& area, BoxedCurveList& curves, bool useBox);

    // ---- car-type groups and outline ----

    void BuildCarTypeCurvePt();
    void CancelSelectedCarTypeCurvePt();
    void ClearCarTypeCurvePt();
    void CancelSelectedCarType();
    // area 0 when there is no car-type group; untouched without a model editor.
    void GetCarTypeCurveGroup(BlockLoopWireMap& out, double& area, bool useBox);
    void GetSaveCarTypeCurveGroup(BlockLoopWireMap& out);
    // One piece per entry with the key as its id; refresh empties the view first and
    // refits after. A key already in the drawing is dropped.
    void AddSaveCarType2Model(BlockLoopWireMap& sets, bool refresh);
    bool HasSaveCarTypeCurve();
    // The outline around the pieces on the film at distance (build) or none; the
    // outline's height, 1.0 without one.
    double BuildOuterline(bool build, double distance);
    bool HasOuterline();

    // ---- film checks ----

    // True when an outline curve touches or crosses a piece curve on the film.
    bool hasFilmLineGroupIntersection();
    bool hasOverlap();
    bool HasGroupInCarFilm();
    // Set once at start-up by the cutting output; without it a loop starts at its vertex.
    static void SetLoopStartFinder(LoopStartFinder finder);

    // ---- project files (0 not written, 1 written, 2 written with the saved car-type
    // groups put into the drawing; a failed write takes them back out). A narrow path is
    // in the active ANSI code page, a wide one is text. ----

    int SaveProjectFile(const std::string& path, bool clearModify, bool saveCarType);
    int SaveProjectFile(const std::wstring& path, bool clearModify, bool saveCarType);
    int SaveProject2String(std::string& out, bool clearModify, bool saveCarType);
    // The opens read into a temporary first (failing that, the older layout): on
    // failure, false with the drawing, history and view as they were.
    bool OpenProjectFile(const std::string& path, bool moveCarTypeGroups, bool startStatusThread);
    bool OpenProjectFile(const std::wstring& path, bool moveCarTypeGroups, bool startStatusThread);
    bool OpenProjectByString(const std::string& data, bool moveCarTypeGroups, bool startStatusThread, bool clearFirst);
    // Adds the drawing beside the one shown, on the film 50 (file) or 200 (string) to the right
    // of it (DrawingPlacement.h); opens it into an empty view.
    bool AddProjectFile(const std::string& path);
    int AddProjectByString(const std::string& data, bool moveCarTypeGroups, bool startStatusThread, bool clearFirst);
    // Adds the drawing's pieces where they lie, under fresh ids: 1 added, 0 nothing.
    int AddProjectByStringInPlace(const std::string& data);
    bool OpenOldProjectFile(const std::string& path);
    bool OpenOldProjectByString(const std::string& data, bool startStatusThread);

    // The open curves the tools join with, filled by the tool switch.
    OpenCurveMap& GetOpenCurves() { return openCurves; }
    // Empties the measured segments of every view and ends the current tool.
    void ClearMeasure();

    // The model editor, null before InitOpenGL (for the canvases' hosts and tests).
    CGLCurveModel* GetModel() { return model.get(); }
    CCommand* GetCurrentTool() { return currentTool.get(); }
    bool IsWorkspaceMode() const { return workspaceMode; }
    const std::vector<std::pair<EGLButtion, CPoint>>& GetGLButtons() const { return glButtons; }

    // The status line of a workspace view, without drawing it.
    std::wstring BuildStatusLine();

private:
    friend struct CGLDrawViewProbe;

    void GetUseFuleCurve(BoxedCurveList& out);
    // Copies of the pieces lying wholly in the film.
    std::vector<CGLCurveGroup> CopyGroupsInCarFilm();
    // The next piece and the next hole to cut from the blade at from (the plotter
    // text's nearest order); the chosen curves are rewritten to start at their entry.
    bool getNearestCurve(const Position3D& from, Vector3D& dir, std::vector<std::pair<bool, int>>& candidates,
                         std::vector<std::pair<double, CGLCurveDomain*>>& domains, Position3D& outPt, int& outIndex,
                         std::vector<std::pair<double, CGLCurveDomain*>>& nestedOrder);
    bool getNearestInnerCurve(const Position3D& from, Vector3D& dir, std::vector<std::pair<bool, CGLCurve*>>& curves,
                              Position3D& outPt, int& outIndex);
    std::vector<float> CalcuteCurvature(const std::vector<Position3D>& loop);
    int SaveProjectFileAt(const std::filesystem::path& path, bool clearModify, bool saveCarType);
    bool OpenProjectFileAt(const std::filesystem::path& path, bool moveCarTypeGroups, bool startStatusThread);
    bool AddProjectBytes(const std::string& bytes, bool moveCarTypeGroups, bool startStatusThread, bool fileForm,
                         bool inPlace);
    // With saveCarType, puts the saved car-type groups into a drawing that holds none:
    // true when there were some, added receiving the ids that went in.
    bool PutSavedCarTypes(bool saveCarType, std::vector<std::string>& added);
    // Opens staged bytes: false, with everything as it was, when they do not read.
    bool OpenProjectBytes(const std::string& bytes, bool moveCarTypeGroups, bool startStatusThread, bool clearFirst,
                          bool fileForm);
    void StartStatus(bool onThread);

    void DrawStatusLine();
    void DrawLayoutButton();
    void DrawCrossCursor();
    void DrawWorld();
    void Repaint();
    void ResetPending();
    void HistoryEntryIfAble();
    // Takes the joint point of a tool that finished (-1) into the editor's marks.
    void CollectJointPoint(int result);
    // The kind of the first button whose rectangle holds the point, 0 for none.
    EGLButtion ButtonAt(int x, int y) const;
    // Runs job on the view's thread: at once there, else sent there and waited for.
    void RunOnViewThread(const std::function<void()>& job);
    void CreateCallWindow();
    void DestroyCallWindow();
    // Waits for the group lock on a thread of its own, then asks for a repaint.
    void RepaintWhenUnlocked();
    void JoinRepaintWaiter();
    void WaitForStatusThread();

    std::unique_ptr<CGLDrawFrame> frame;
    std::unique_ptr<GLViewOperation> viewOperation;
    std::unique_ptr<CCommand> currentTool;
    bool snapOn = true;
    bool polarAxis = false;
    bool workspaceMode = true;
    bool pictureLocked = true;
    CPoint lastMousePos{0, 0};
    bool crossCursor = false;
    CPoint buttonPressPos{0, 0};
    bool buttonPressed = false;
    bool middleDown = false;
    bool rightDown = false;
    EGLButtion clickedButton = GLButtonNone;
    std::vector<std::pair<EGLButtion, CPoint>> glButtons;
    int layoutDiagram = 0;
    OpenCurveMap openCurves;
    std::unique_ptr<CGLCurveModel> model;
    std::unique_ptr<ModelHistory> history;
    bool fourthFlag = false;

    // Set in InitOpenGL, cleared in DestroyOpenGL; read by other threads only to decide
    // whether to send, which they may do only while the view is initialised.
    std::thread::id viewThread;
    HWND callWindow = nullptr;
    std::thread repaintWaiter;                // started and joined on the view's thread only
    std::atomic<bool> repaintWaiting{false};  // set by the view's thread, cleared by the waiter
    std::wstring emptyTip;
};
