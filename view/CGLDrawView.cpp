/*
 * Connects a window with its drawing: it owns the GL frame, the model, the history and the current
 * tool, and passes input on to them. Mouse and key events go to the picture layer when pictures
 * are unlocked, else to the tool if there is one, else to the model, with some handlers serving
 * more than one of them. InitOpenGL must come first, and the thread that calls it becomes the view
 * thread; most other methods just return when the frame or model is absent. The model's group
 * mutex is shared with a status thread, so code that walks the group map takes it.
 */
#include "view/CGLDrawView.h"

#include "drawframe/CGLDrawFrame.h"
#include "drawframe/TipsText.h"
#include "view/CCreateLine.h"
#include "view/CCreatePen.h"
#include "view/GLViewOperation.h"
#include "view/Texture.h"
#include "view/ToolFactory.h"

#include "model/CGLCurveDomain.h"
#include "model/CGLCurveModel.h"
#include "platform/gdi/WinGL.h"
#include "platform/ui/WinUser.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace {
// The view's own window answers this message by running the job its lParam points at.
constexpr UINT kRunOnViewThread = 0x8000 + 0x2A1;  // WM_APP + 0x2A1
constexpr wchar_t kCallWindowClass[] = L"ArdenixDrawViewCall";
constexpr double kInch = 25.4;
// The default film roll, millimetres.
constexpr double kDefaultFilmWidth = 1520.0;
constexpr double kDefaultFilmLength = 15000.0;
constexpr unsigned kKeyY = 89;
constexpr unsigned kKeyZ = 90;

// The lParam points at a std::function owned by the sender. It stays alive because SendMessageW
// returns only after this procedure has answered.
LRESULT CALLBACK CallWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunOnViewThread) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterCallWindowClass() {
    // A window class is registered once per process, while several views may each create a call
    // window.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.lpfnWndProc = &CallWindowProc;
        wc.lpszClassName = kCallWindowClass;
        RegisterClassExW(&wc);
    });
}
}  // namespace

CGLDrawView::CGLDrawView() = default;

// The repaint waiter goes first, since it uses this object and the model's mutex, and destroying a
// joinable std::thread ends the program. The tool and the model hold raw pointers to the frame,
// and the model holds one to the history, so those two owners are released after their users.
CGLDrawView::~CGLDrawView() {
    JoinRepaintWaiter();
    currentTool.reset();
    model.reset();
    viewOperation.reset();
    frame.reset();
    history.reset();
    openCurves.clear();
}

// ---- threads ----

void CGLDrawView::CreateCallWindow() {
    // The window is hidden and has no size; it exists only to receive messages. Windows runs its
    // procedure on the thread that created it, so this has to be called on the view thread. A
    // second call keeps the existing window.
    RegisterCallWindowClass();
    if (!callWindow)
        callWindow = CreateWindowExW(0, kCallWindowClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

// DestroyWindow works only on the thread that created the window, so this too belongs on the view
// thread.
void CGLDrawView::DestroyCallWindow() {
    if (callWindow)
        DestroyWindow(callWindow);
    callWindow = nullptr;
}

// Runs the job at once on the view thread or when there is no call window; from another thread it
// blocks until the view thread has run it. Jobs may therefore capture the caller's locals by
// reference. The caller must not hold the group mutex if the job takes it, as both threads would
// then wait for each other.
void CGLDrawView::RunOnViewThread(const std::function<void()>& job) {
    if (!callWindow || viewThread == std::this_thread::get_id()) {
        job();
        return;
    }
    SendMessageW(callWindow, kRunOnViewThread, 0, reinterpret_cast<LPARAM>(&job));
}

// Asks for a repaint as soon as the group mutex is free, without blocking the caller on that
// mutex. A short thread waits for the lock, lets it go and invalidates the window; while it waits,
// further calls return at once.
void CGLDrawView::RepaintWhenUnlocked() {
    if (!frame || !model || repaintWaiting.load())
        return;
    // An earlier waiter may have finished but still be joinable, and assigning to a joinable
    // std::thread would end the program.
    JoinRepaintWaiter();
    repaintWaiting.store(true);
    // Window and mutex are fetched here, so the thread never reads the frame or model pointers.
    // The mutex still lives in the model, which must not be released before the thread is joined.
    HWND window = frame->window;
    std::mutex& groups = model->GetGroupMutex();
    repaintWaiter = std::thread([this, window, &groups] {
        { std::lock_guard<std::mutex> wait(groups); }
        // Cleared before the invalidation, so a paint that finds the groups locked again can start
        // a new waiter instead of being turned away.
        repaintWaiting.store(false);
        InvalidateRect(window, nullptr, FALSE);
    });
}

void CGLDrawView::JoinRepaintWaiter() {
    if (repaintWaiter.joinable())
        repaintWaiter.join();
}

void CGLDrawView::WaitForStatusThread() {
    // The status thread holds the group lock for its whole run.
    if (model)
        std::lock_guard<std::mutex> wait(model->GetGroupMutex());
}

// ---- life cycle ----

int CGLDrawView::InitOpenGL(HWND window, bool hideWorld, bool workspace, bool showAllGroups, bool fourth) {
    // An existing frame is kept on a repeated call, and the window argument is then ignored. The
    // result is 0 when there is no window for a new frame or when the frame cannot be created,
    // otherwise 1.
    if (!frame) {
        if (!window)
            return 0;
        frame = std::make_unique<CGLDrawFrame>(window);
    }
    if (!frame->Create())
        return 0;
    frame->hideWorld = hideWorld;
    // The model editor's operation line is the line tool.
    CGLCurveModel::SetOperationLineFactory(&MakeLineTool);
    model = std::make_unique<CGLCurveModel>(frame.get());
    model->showAllGroups = showAllGroups;
    viewOperation = std::make_unique<GLViewOperation>(frame.get());
    history = std::make_unique<ModelHistory>();
    // The model keeps a plain pointer; the view owns the history and must outlast the model's use
    // of it.
    model->history = history.get();
    workspaceMode = workspace;
    fourthFlag = fourth;
    viewThread = std::this_thread::get_id();
    CreateCallWindow();
    // Comes last because it works on the frame and the model and records a history entry.
    SetCarFilmSize(kDefaultFilmWidth, kDefaultFilmLength);
    return 1;
}

void CGLDrawView::ResizeOpenGL(int width, int height) {
    if (!frame)
        return;
    frame->MakeCurrent();
    // A zero width or height is passed on as 1, so the frame is not given an empty area.
    frame->Resize(width == 0 ? 1 : width, height == 0 ? 1 : height);
    frame->ReleaseCurrent();
}

void CGLDrawView::InitTipsLanguage(const TipsLanguageMap& tips) {
    tipDictionary = tips;
}

int CGLDrawView::DestroyOpenGL() {
    // Both threads must be done with the model before it goes. The history is cleared while frame
    // and model still exist, and is itself released after the model that points to it. With the
    // call window gone, RunOnViewThread runs jobs directly.
    WaitForStatusThread();
    JoinRepaintWaiter();
    if (frame && model && history)
        history->Clear();
    currentTool.reset();
    model.reset();
    viewOperation.reset();
    frame.reset();
    history.reset();
    openCurves.clear();
    DestroyCallWindow();
    viewThread = std::thread::id();
    return 1;
}

void CGLDrawView::Repaint() {
    if (frame)
        InvalidateRect(frame->window, nullptr, FALSE);
}

// Drops the half-finished operation of the current mode only: addPointActive in select mode 1,
// groupOperation in the others.
void CGLDrawView::ResetPending() {
    if (!model)
        return;
    if (model->selectMode == 1)
        model->addPointActive = 0;
    else
        model->groupOperation = 0;
}

void CGLDrawView::HistoryEntryIfAble() {
    if (model && (frame || model))
        model->AddHistory(0);
}

// ---- input ----

EGLButtion CGLDrawView::ButtonAt(int x, int y) const {
    // Each button takes two entries: the first holds its kind and top-left corner, the second its
    // bottom-right corner. With 5 entries the pairs at 0 and 2 are tested and the odd last one is
    // skipped. Edges count as inside, and where buttons overlap the earlier one wins.
    for (std::size_t i = 0; i + 1 < glButtons.size(); i += 2) {
        const EGLButtion kind = glButtons[i].first;
        const CPoint& topLeft = glButtons[i].second;
        const CPoint& bottomRight = glButtons[i + 1].second;
        if (kind >= 1 && kind <= GLButtonLayoutDiagram && x >= topLeft.x && x <= bottomRight.x && y >= topLeft.y &&
            y <= bottomRight.y)
            return kind;
    }
    return GLButtonNone;
}

// A tool returns -1 when it has a joint point to report. The callers clear the tool's old joint
// point before the event, so a point found here belongs to this click, and it replaces the earlier
// marks.
void CGLDrawView::CollectJointPoint(int result) {
    if (result != -1 || !currentTool || !model)
        return;
    Position3D joint(0.0f, 0.0f, 0.0f, 1.0f);
    if (currentTool->GetJointPt(joint)) {
        model->markPoints.clear();
        model->markPoints.push_back(joint);
    }
}

void CGLDrawView::LButtonDown(unsigned flags, int x, int y) {
    const CPoint point(x, y);
    // A press on a GL button is kept from everything behind it, the view operation included; the
    // click is decided on release.
    if (ButtonAt(x, y) != GLButtonNone) {
        buttonPressed = true;
        buttonPressPos = point;
        return;
    }
    if (viewOperation)
        viewOperation->OnLButtonDown(flags, point);
    // While pictures are unlocked the press belongs to the picture layer, and neither tool nor
    // model handles it; the model only notes where the drag starts.
    if (!pictureLocked && frame) {
        GetPictureLayer(frame.get())->OnLButtonDown(flags, point);
        if (model) {
            model->pressPoint = point;
            model->currentPoint = point;
            model->leftButtonDown = true;
        }
        return;
    }
    if (currentTool) {
        currentTool->ClearJointPt();
        CollectJointPoint(currentTool->OnLButtonDown(flags, point, this));
    } else if (model)
        model->OnLButtonDown(flags, point);
}

void CGLDrawView::LButtonUp(unsigned flags, int x, int y) {
    const CPoint point(x, y);
    if (buttonPressed) {
        // Counts as a click only if press and release are on the same pixel: down at (10, 10) and
        // up at (11, 10) gives no button, and the release is then handled like any other.
        clickedButton = (x == buttonPressPos.x && y == buttonPressPos.y) ? ButtonAt(x, y) : GLButtonNone;
        buttonPressPos = CPoint(0, 0);
        buttonPressed = false;
        if (clickedButton != GLButtonNone)
            return;
    }
    if (viewOperation)
        viewOperation->OnLButtonUp(flags, point);
    if (!pictureLocked && frame) {
        GetPictureLayer(frame.get())->OnLButtonUp(flags, point);
        if (model)
            model->leftButtonDown = false;
        Repaint();
        return;
    }
    if (currentTool)
        currentTool->OnLButtonUp(flags, point);
    else if (model)
        model->OnLButtonUp(flags, point);
}

void CGLDrawView::MButtonDown(unsigned flags, int x, int y) {
    const CPoint point(x, y);
    middleDown = true;
    if (viewOperation)
        viewOperation->OnMButtonDown(flags, point);
    if (currentTool)
        currentTool->OnMButtonDown(flags, point);
    else if (model)
        model->OnMButtonDown(flags, point);
}

void CGLDrawView::MButtonUp(unsigned flags, int x, int y) {
    // A release whose press did not reach this view is ignored.
    if (!middleDown)
        return;
    const CPoint point(x, y);
    if (viewOperation)
        viewOperation->OnMButtonUp(flags, point);
    if (currentTool)
        currentTool->OnMButtonUp(flags, point);
    else if (model)
        model->OnMButtonUp(flags, point);
    middleDown = false;
}

void CGLDrawView::RButtonDown(unsigned flags, int x, int y) {
    const CPoint point(x, y);
    rightDown = true;
    if (viewOperation)
        viewOperation->OnRButtonDown(flags, point);
    if (currentTool) {
        currentTool->ClearJointPt();
        // The joint point has to be read before InitDataStatic, which destroys the tool. Any right
        // click thus ends the tool, whatever it returned, and the matching release goes to the
        // model.
        CollectJointPoint(currentTool->OnRButtonDown(flags, point));
        InitDataStatic();
    } else if (model)
        model->OnRButtonDown(flags, point);
    // Unlike the left button, the right one reaches the picture layer in addition to the tool or
    // model.
    if (!pictureLocked && frame)
        GetPictureLayer(frame.get())->OnRButtonDown(flags, point);
}

void CGLDrawView::RButtonUp(unsigned flags, int x, int y) {
    if (!rightDown)
        return;
    const CPoint point(x, y);
    if (viewOperation)
        viewOperation->OnRButtonUp(flags, point);
    if (currentTool)
        currentTool->OnRButtonUp(flags, point);
    else if (model)
        model->OnRButtonUp(flags, point);
    rightDown = false;
    if (!pictureLocked && frame)
        GetPictureLayer(frame.get())->OnRButtonUp(flags, point);
}

void CGLDrawView::MouseMove(unsigned flags, int x, int y) {
    const CPoint point(x, y);
    if (viewOperation)
        viewOperation->OnMouseMove(flags, point);
    if (!pictureLocked && frame) {
        GetPictureLayer(frame.get())->OnMouseMove(flags, point);
        // Only a drag that began with a press moves currentPoint. The return below leaves
        // lastMousePos as it was.
        if (model && model->leftButtonDown)
            model->currentPoint = point;
        Repaint();
        return;
    }
    if (currentTool) {
        // Handed over on every move because SetPolarAxis does not touch the running tool; a change
        // made in mid-drawing takes effect here.
        currentTool->SetPolarAxis(polarAxis);
        currentTool->OnMouseMove(flags, point);
    } else if (model)
        model->OnMouseMove(flags, point);
    lastMousePos = point;
}

void CGLDrawView::MouseWheel(unsigned, short delta, int x, int y) {
    const CPoint point(x, y);
    if (viewOperation)
        viewOperation->OnMouseWheel(delta, point);
    if (model)
        model->OnMouseWheel(delta, point);
}

int CGLDrawView::OnKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    int result = 1;
    // The pen keeps its own history.
    if (auto* pen = dynamic_cast<CCreatePen*>(currentTool.get()); pen && GetKeyState(VK_CONTROL) < 0) {
        if (key == kKeyZ)
            return pen->Undo();
        if (key == kKeyY)
            return pen->Redo();
    }
    if (!pictureLocked && frame)
        return GetPictureLayer(frame.get())->OnKeyDown(key, repeat, flags);
    if (currentTool) {
        result = currentTool->OnKeyDown(key, repeat, flags);
        // A result of 1 means the tool used the key. An Escape it did not use ends the tool and
        // gives 2; other unused keys fall through to the model.
        if (result == 1)
            return 1;
        if (key == VK_ESCAPE) {
            Repaint();
            InitDataStatic();
            return 2;
        }
    }
    if (model)
        return model->OnKeyDown(key, repeat, flags);
    return result;
}

int CGLDrawView::OnKeyUp(unsigned key, unsigned repeat, unsigned flags) {
    return model ? model->OnKeyUp(key, repeat, flags) : 0;
}

void CGLDrawView::OnLBDownSelectPt(unsigned, int x, int y) {
    if (!model || !frame)
        return;
    // The world position is kept in the model until GetLBtnDownSelectPt fetches it.
    float world[3] = {0.0f, 0.0f, 0.0f};
    frame->ScreenToWorldXYZ(CPoint(x, y), world);
    model->pickPointX = world[0];
    model->pickPointY = world[1];
}

void CGLDrawView::GetLBtnDownSelectPt(double& x, double& y) {
    // Without a model the caller's x and y stay unchanged.
    if (!model)
        return;
    x = model->pickPointX;
    y = model->pickPointY;
}

// ---- tools and modes ----

void CGLDrawView::CreateGLCurve(CreateObject kind) {
    if (!frame)
        return;
    // Leaves whatever the model editor was doing, so that a half-done edit does not run on beside
    // the new tool.
    if (model) {
        if (model->selectMode == 0) {
            model->UnSelectAllGroup();
            model->groupOperation = 0;
        } else
            model->ExitAddCurvePt();
    }
    currentTool.reset();
    openCurves.clear();
    currentTool = MakeTool(kind, frame.get());
    // Indexed by the number of the CreateObject value, so the order must follow that enum and a
    // new kind needs its slot. A null entry leaves the tool's own tip in place.
    static const wchar_t* const kTipKeys[] = {
        L"CSM_CREATELINETIPS1",
        L"CSM_CREATEPOLYLINETIPS1",
        L"CSM_CREATETRITIPS1",
        L"CSM_CREATERECTTIPS1",
        L"CSM_CREATECIRCLETIPS1",
        L"CSM_CREATEEIIIPSETIPS1",
        nullptr,
        L"CSM_CREATECURVETIPS1",
        L"CSM_CREATEMEASURETIPS1",
        L"CSM_CREATEMEASURETIPS1",
        nullptr,
    };
    if (currentTool) {
        if (kind == CreateObject::Line)
            currentTool->SetPolarAxis(polarAxis);
        if (kind == CreateObject::Measure)
            currentTool->SetGLDrawView(this);
        const int index = static_cast<int>(kind);
        if (index >= 0 && index <= static_cast<int>(CreateObject::Pen) && kTipKeys[index])
            currentTool->SetTipMess(GetTipsText(kTipKeys[index]));
    }
    // Text takes no mouse points and so gets no snap points. Measuring gets them below, but
    // returns before the open curves are collected.
    if (kind == CreateObject::Text) {
        Repaint();
        return;
    }
    // Run again with the present setting so that the new tool receives the snap points; the
    // earlier tool took its set with it.
    SetCurveSnapPt(snapOn);
    if (kind == CreateObject::Measure) {
        Repaint();
        return;
    }
    if (model) {
        std::vector<CGLCurve*> curves;
        model->GetAllCurve(curves);
        for (CGLCurve* curve : curves)
            AddOpenCurveToMap(openCurves, *curve);
    }
    Repaint();
}

// Ends the tool without letting it finish; tips then come from the model again.
void CGLDrawView::InitDataStatic() {
    currentTool.reset();
    if (model)
        model->SetTipMess(GetTipsText(L"CSM_THETIPS"));
}

void CGLDrawView::InitModelOperation(bool addHistory, bool deselectAll) {
    if (model) {
        if (deselectAll)
            model->UnSelectAllGroup();
        model->ExitOperation();
        model->ExitClipboardOperation(false);
        model->ExitAddCurvePt();
        model->ExitDelFeatureOperation();
        ResetPending();
        if (addHistory)
            HistoryEntryIfAble();
        Repaint();
    }
    if (currentTool) {
        // A made-up right click lets the tool finish first: a polyline with two placed vertices is
        // added, not lost.
        currentTool->OnRButtonDown(0, CPoint(0, 0));
        InitDataStatic();
    }
}

// Returns a reference into the tool or the model, so a caller that keeps the text past a tool
// change must copy it.
const std::wstring& CGLDrawView::GetTipMess() {
    if (currentTool)
        return currentTool->GetTipMess();
    if (model)
        return model->GetTipMess();
    return emptyTip;
}

bool CGLDrawView::GetSnapeState() {
    return currentTool ? currentTool->GetSnapeState() : false;
}

int CGLDrawView::GetSnapCurvePtState() {
    return model && model->selectMode == 1 ? model->snapCurvePtState : 0;
}

// Collects the open curve ends from all domains as they are at this call and gives them to the
// current tool. Without a model snapping ends up off, even if it was asked for.
void CGLDrawView::SetCurveSnapPt(bool on) {
    snapOn = false;
    if (!model)
        return;
    if (on) {
        snapOn = true;
        std::vector<Position3D> ends;
        std::vector<CGLCurveGroup*> groups;
        model->GetAllGroup(groups);
        for (CGLCurveGroup* group : groups) {
            std::vector<CGLCurveDomain*> domains;
            group->GetAllDomain(domains);
            for (CGLCurveDomain* domain : domains)
                domain->GetOpenCurveSnapPt(ends);
        }
        if (currentTool) {
            currentTool->SetUseSnap(true);
            currentTool->SetSnapPointSet(ends);
        }
    } else if (currentTool) {
        currentTool->SetUseSnap(false);
        currentTool->SetSnapPointSet({});
    }
}

void CGLDrawView::SetPolarAxis(bool on) {
    if (!model)
        return;
    polarAxis = on;
    model->linePolarAxis = on;
}

void CGLDrawView::SetDrawRectSelect(bool rectangle) {
    if (model)
        model->rectSelect = rectangle;
}

void CGLDrawView::SetCreateCrossCursor(bool on) {
    crossCursor = on;
    Repaint();
}

void CGLDrawView::SetDrawTri(bool filled) {
    CGLCurveDomain::SetDrawTri(filled);
}

// ---- units, film and steps ----

void CGLDrawView::SetUnit(int unit) {
    if (!frame || !frame->ruler)
        return;
    frame->ruler->unit = unit;
    // Multiplying millimetres by this scale gives the shown unit, and dividing a shown value by it
    // gives millimetres: 1520 mm / 25.4 is about 59.84 inches.
    frame->ruler->unitScale = unit == 0 ? 1.0 : 1.0 / kInch;
}

int CGLDrawView::GetUnit() {
    return frame && frame->ruler ? frame->ruler->unit : 0;
}

double CGLDrawView::GetUnitScale() {
    return frame && frame->ruler ? frame->ruler->unitScale : 0.0;
}

// Resizes the film and carries the pieces on it along. The sizes come in the current unit.
void CGLDrawView::SetCarFilmSize(double width, double length) {
    if (!frame || !frame->carFilmRect)
        return;
    ResetPending();
    const double scale = GetUnitScale();
    // The old box and the pieces on the film must be noted before Set, since IsInCarFilmRect would
    // afterwards judge by the new film.
    const BoundBox before(frame->carFilmRect->points);
    std::vector<CGLCurveGroup*> onFilm;
    if (model && !before.isEmpty()) {
        std::lock_guard<std::mutex> groups(model->GetGroupMutex());
        for (auto& [id, group] : model->GetGroupMap()) {
            if (group.IsInCarFilmRect(frame.get()) != 0)
                onFilm.push_back(&group);
        }
    }
    frame->carFilmRect->Set(width / scale, length / scale);
    if (model) {
        std::lock_guard<std::mutex> groups(model->GetGroupMutex());
        // The film grows and shrinks about its centre: the pieces on it keep their place from
        // its lower-left corner, where the cut starts, and so stay on it when they fit.
        const BoundBox after(frame->carFilmRect->points);
        // If the film's left edge moves from -760 to -610, the shift is +150 and each piece keeps
        // its distance from that edge.
        const Vector3D shift(static_cast<float>(after.getMinX() - before.getMinX()),
                             static_cast<float>(after.getMinY() - before.getMinY()), 0.0f, 0.0f);
        if (!onFilm.empty() && !after.isEmpty() && (shift.X() != 0.0f || shift.Y() != 0.0f)) {
            for (CGLCurveGroup* group : onFilm) {
                group->Translate(shift);
                // The fill meshes are rebuilt after the move so that they match the new positions.
                group->UpdateAllDemainTriMesh();
            }
            for (CGLCurveDomain& outline : model->outlineDomains) {
                if (!outline.IsEmpty())
                    outline.Translate(shift);
            }
        }
        // Needed even without a shift, because a new film size alone can change which pieces lie
        // on it. The group lock is held here, and released before the history entry.
        model->UpadteAllGroupStatic();
    }
    HistoryEntryIfAble();
    Repaint();
}

void CGLDrawView::GetCarFilmSize(double& width, double& length) {
    if (!frame || !frame->carFilmRect)
        return;
    // The reverse of SetCarFilmSize: stored millimetres become the current unit. Without a film
    // the outputs stay unchanged.
    width = frame->carFilmRect->width * GetUnitScale();
    length = frame->carFilmRect->length * GetUnitScale();
}

void CGLDrawView::SetTransStep(double step) {
    if (!model || step == 0.0)
        return;
    // A step of 1 inch is stored as 25.4. The sign is dropped, and a step of 0 was refused above,
    // so the old step stays.
    model->keyMoveStep = std::fabs(step / GetUnitScale());
    Repaint();
}

double CGLDrawView::GetTransStep() {
    return model ? model->keyMoveStep : 0.0;
}

// Rounds to two decimals: 3.14159 gives "3.14". snprintf cuts text longer than 63 characters
// instead of overrunning the buffer.
std::string CGLDrawView::doubleToString(double& value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2lf", value);
    return text;
}

// ---- plotter text ----

namespace {
PltTextWriter pltTextWriter = nullptr;  // set at start-up, read afterwards
}

// One writer serves all views of the process; until it is set, Curve2PLTString leaves its output
// untouched.
void CGLDrawView::SetPltTextWriter(PltTextWriter writer) {
    pltTextWriter = writer;
}

void CGLDrawView::Curve2PLTString(int stop, std::string& out, double segment, double endOffset, double startOffset,
                                  int dialectCode, double sx, double sy) {
    if (!pltTextWriter || !model)
        return;
    // Lets the writer ask for the next nearest curve without knowing the view. It captures this,
    // so it is meant for use during the call.
    const PltNearestPicker picker = [this](const Position3D& from, Vector3D& direction,
                                           std::vector<std::pair<bool, int>>& candidates,
                                           std::vector<std::pair<double, CGLCurveDomain*>>& entries, Position3D& end,
                                           int& index, std::vector<std::pair<double, CGLCurveDomain*>>& inner) {
        return getNearestCurve(from, direction, candidates, entries, end, index, inner);
    };
    pltTextWriter(model.get(), picker, stop, out, segment, endOffset, startOffset, dialectCode, sx, sy);
}

// ---- model-editor wrappers ----

void CGLDrawView::AddHistory(int kind) {
    if (model)
        model->AddHistory(kind);
}

int CGLDrawView::UnDo() {
    // While the pen is active, undo and redo work on the pen's own history and leave the model's
    // alone.
    if (auto* pen = dynamic_cast<CCreatePen*>(currentTool.get()))
        return pen->Undo();
    return model ? model->UnDo() : 0;
}

int CGLDrawView::ReDo() {
    if (auto* pen = dynamic_cast<CCreatePen*>(currentTool.get()))
        return pen->Redo();
    return model ? model->ReDo() : 0;
}

void CGLDrawView::SetHistory(const std::vector<HistoryEntry>& entries) {
    if (model && history)
        history->SetEntries(entries);
}

const std::vector<HistoryEntry>& CGLDrawView::GetHistory() {
    // A static empty list, so that a reference can be returned even without a history.
    static const std::vector<HistoryEntry> none;
    return model && history ? history->GetEntries() : none;
}

void CGLDrawView::SetOpenThread(bool on) {
    if (model)
        model->statusOnThread = on;
}

// May be called from any thread: the work runs on the view thread and the answer is written to a
// local here, which works because RunOnViewThread blocks. No model counts as empty.
bool CGLDrawView::IsEmpty() {
    bool empty = true;
    RunOnViewThread([&] {
        if (model) {
            std::lock_guard<std::mutex> groups(model->GetGroupMutex());
            empty = model->GetGroupMap().empty();
        }
    });
    return empty;
}

void CGLDrawView::UpadteAllGroupStatic(bool addHistory) {
    if (!model)
        return;
    {
        // The model's update is called with the lock held, as in SetCarFilmSize; the block ends
        // the lock before the history entry is made.
        std::lock_guard<std::mutex> groups(model->GetGroupMutex());
        model->UpadteAllGroupStatic();
    }
    if (addHistory)
        HistoryEntryIfAble();
    Repaint();
}

void CGLDrawView::ClearScreen() {
    RunOnViewThread([this] {
        if (!frame || !model)
            return;
        // Lets a running status thread finish before its groups are removed. The history is
        // emptied along with the model, so undo has no earlier state to return to.
        WaitForStatusThread();
        ResetPending();
        model->ClearModel();
        if (history)
            history->Clear();
        frame->translation = Position3D(0.0f, 0.0f, 0.0f, 1.0f);
        GetPictureLayer(frame.get())->ClearPictures();
    });
}

void CGLDrawView::CancelSelectedGroup(bool repaint) {
    RunOnViewThread([this, repaint] {
        if (!model)
            return;
        // Takes the group lock, so it waits for a running status thread.
        model->UnSelectAllGroup();
        if (repaint)
            Repaint();
    });
}

void CGLDrawView::SelectAllModelSelected() {
    if (!model)
        return;
    ResetPending();
    std::vector<CGLCurveGroup*> groups;
    model->GetAllGroup(groups);
    for (CGLCurveGroup* group : groups)
        group->SetSelected(true);
    // As Ctrl+A does: the selection box follows the selection.
    model->selectionBox = model->GetSelectedMinBox();
    Repaint();
}

bool CGLDrawView::IsGroupSelected() {
    if (!model)
        return false;
    std::vector<CGLCurveGroup*> selected;
    model->GetSelectedGroup(selected);
    return !selected.empty();
}

bool CGLDrawView::RemoveSelectedGroup(bool addHistory) {
    return model ? model->RemoveSelectedGroup(addHistory) : false;
}

void CGLDrawView::SaveSelectedGroupCurve2String(std::string& out) {
    if (model)
        model->SaveSelectedGroupCurve2String(out);
}

bool CGLDrawView::OpenString2SelectedGroupCurve(const std::string& data) {
    // An empty string is refused here and leaves the selection as it is.
    return model && !data.empty() ? model->OpenString2SelectedGroupCurve(data) : false;
}

int CGLDrawView::SetSelectMode(int mode) {
    return model ? model->SetSelectMode(mode) : 0;
}

int CGLDrawView::GetSelectMode() {
    return model ? model->selectMode : 0;
}

void CGLDrawView::SetDisplayFont(bool on) {
    if (!model)
        return;
    model->showDisplayNames = on;
    Repaint();
}

bool CGLDrawView::IsDisplayFont() {
    return model ? model->showDisplayNames : false;
}

BoundBox CGLDrawView::GetModelMinBox() {
    return model ? model->GetModelMinBox() : BoundBox();
}

void CGLDrawView::SetStartEndSeg(int start, int end) {
    if (!model)
        return;
    model->segmentStart = start;
    model->segmentEnd = end;
    Repaint();
}

// Gives the size and centre of the selection. With nothing selected it returns false with w and h
// at -1 and x and y at 0; without a model it returns false and leaves the outputs alone.
bool CGLDrawView::GetSelectedGroupSize(double& w, double& h, double& x, double& y) {
    if (!model)
        return false;
    const BoundBox box = model->GetSelectedMinBox();
    if (box.isEmpty()) {
        w = h = -1.0;
        x = y = 0.0;
        return false;
    }
    w = static_cast<float>(std::fabs(box.getMaxX() - box.getMinX()));
    h = static_cast<float>(std::fabs(box.getMaxY() - box.getMinY()));
    const Position3D centre = box.getCenterPt();
    x = centre.X();
    y = centre.Y();
    return true;
}

// Measures the bounding box itself, w along x and h along y, of the selection or of the pieces on
// the film.
void CGLDrawView::GetUsefullDataSize(float& w, float& h, bool selectedOnly) {
    if (!model)
        return;
    const BoundBox box = selectedOnly ? model->GetSelectedMinBox() : model->GetInCarFilmMinBox();
    w = static_cast<float>(std::fabs(box.getMaxX() - box.getMinX()));
    h = static_cast<float>(std::fabs(box.getMaxY() - box.getMinY()));
}

void CGLDrawView::GetCuttingDataSize(float& w, float& h) {
    if (!model)
        return;
    const BoundBox box = model->GetInCarFilmMinBox();
    if (box.isEmpty()) {
        w = h = 0.0f;
        return;
    }
    BoundBox film;
    if (frame && frame->carFilmRect && !frame->carFilmRect->points.empty())
        film = BoundBox(frame->carFilmRect->points);
    // Measured from the film's lower-left corner, so empty film before the pieces counts, and w
    // runs along y. With the film corner at (0, 0) and pieces over x 100 to 400 and y 50 to 250, w
    // is 250 and h is 400, where GetUsefullDataSize gives 300 and 200.
    w = static_cast<float>(box.getMaxY() - film.getMinY());
    h = static_cast<float>(box.getMaxX() - film.getMinX());
}
