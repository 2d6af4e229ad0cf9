// The nesting dialog: lays the pieces selected in the design view on the film roll through the
// engine, shows each better layout in its own preview view, and on OK takes the layout into the
// design drawing as one undo step. Modeless; it deletes itself when its window ends.
//
// Threads: everything runs on the window thread, the progress ticks included; only the end of
// a stopped run goes to the pool (TaskNestFinish, through the finish guard), and it touches
// nothing of the dialog but the job's engine link. No end of a run waits on the window thread.
#pragma once

#include "foundation/controls/WndDPIBase.h"
#include "foundation/threads/CThreadPool.h"
#include "geometry/Position3D.h"
#include "model/BlockLoopWire.h"
#include "nesting/CNestJob.h"
#include "service/tasks/NestFinishTask.h"
#include "service/tasks/NestingDialog.h"
#include "service/tasks/WaitingSplash.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CButtonUI;
class CComboUI;
class CControlUI;
class CEditUI;
class CGLDrawView;
class CLabelUI;
class COptionUI;
class CProgressUI;

// Creates the host window of the nesting view as a child of the dialog's window and shows it;
// null on failure.
using NestViewHostFactory = std::function<HWND(HWND parent)>;

// The two drawing views the dialog works with (neither owned): the design view, whose selected
// pieces it nests and whose drawing OK changes, and the nesting view of its preview.
struct NestDialogViews {
    CGLDrawView* design = nullptr;
    CGLDrawView* nesting = nullptr;
    NestViewHostFactory createHost;
};
// The program's own: the process-wide design and nesting views and the nesting view's host.
NestDialogViews ProgramNestDialogViews();

class DesignCarDataNest : public WndDPIBase, public NestingDialog {
public:
    // Takes the selected pieces of the design view (large pieces first in big-piece mode), the
    // design view's film rectangle, and clears the nesting view. The pool is not owned.
    // On the program's views (ProgramNestDialogViews).
    explicit DesignCarDataNest(CThreadPool* pool);
    DesignCarDataNest(CThreadPool* pool, NestDialogViews views);
    ~DesignCarDataNest() override;

    LPCTSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;

    // One stop request and one look at the engine: when the run has closed, the controls of an
    // idle dialog come back and the run is marked ended. True when it ended.
    bool EndNesting();
    // The film rectangle's right corners moved to the length along x from its left ones.
    bool SetFilmLength(double length);
    static double AutoSplitLength(const std::vector<BlockLoopWire>& parts);
    bool AddComboItem(CComboUI* combo, const CDuiString& text);

    // NestingDialog, for the pool task that ends a stopped run.
    HWND GetNestingWindow() const override;
    void RestoreControls() override;
    void StopEngine() override;
    bool IsEngineClosed() override;
    void ShowNestingResult() override;

    // For tests and the launcher.
    const std::vector<BlockLoopWire>& Parts() const { return vecParts; }
    unsigned FirstGroupCount() const { return nFirstGroupCount; }
    const std::vector<Position3D>& FilmPoints() const { return vecFilmPoints; }
    int RunSeconds() const { return nRunSeconds; }
    bool IsIdle() const { return bIdle; }
    HWND NestViewHost() const { return hNestViewHost; }
    CNestJob& NestJob() { return theNestJob; }

    static constexpr UINT_PTR kProgressTimer = 5000;
    static constexpr UINT kProgressPeriod = 1000;  // ms

protected:
    CDuiString GetSkinFile() override;
    LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    void OnClick(TNotifyUI& msg) override;
    void OnSetFocus(TNotifyUI& msg);
    void OnKillFocus(TNotifyUI& msg);
    void OnSelectChanged(TNotifyUI& msg);

    void OnStart();
    void OnStop();
    void OnOk();
    void OnCancel();
    void OnCloseButton();
    void OnProgressTick();
    void OnFinishMessage();

    // What a run is started with: the turns, the film's margin, the gap between parts, the
    // split length and the cut width, in millimetres.
    struct RunSettings {
        bool rotate = false;
        double margin = 0.0;
        double gap = 0.0;
        double split = 0.0;
        double cutWidth = 0.0;
    };
    // Start's checks and settings up to the job; none after a refusal has been shown.
    std::optional<RunSettings> PrepareRun();
    // The controls of an idle dialog and the run marked ended (window thread).
    void FinishRunControls();
    // The job's better layout, if any, into the preview.
    void ShowBetterLayout();
    // Once the run has closed: its last layout, and what the engine said of it kept to be told.
    // A failed run leaves nothing in the preview, so OK takes nothing.
    void TakeRunEnd();
    // Tells the user of pieces left out or of a failure, once, when a handler has done its work.
    void ShowRunEnd();
    // "NestingDelOldDraw" shown, checked when the setting KeepOldDraw is 1.
    void ShowKeepOldDraw();
    void ReleaseJob();
    void PlaceNestViewHost();
    // Whether the design view's selection still holds the pieces taken at construction.
    bool SelectionStillHoldsSources();
    // OK's change of the design drawing: the layout added, the sources removed unless kept.
    void TakeLayoutIntoDesign(const std::string& layout);
    void ShowPrompt(const wchar_t* key);
    void ShowPromptText(const std::wstring& text);
    std::wstring EditText(CEditUI* edit) const;
    std::wstring ResultLengthText(double millimetres) const;

    // Controls of the layout, null when it lacks one (UI thread only, like every field below
    // but the finish guard).
    CLabelUI* pTitle = nullptr;
    CButtonUI* pCloseBtn = nullptr;
    CLabelUI* pResultPreviewLabel = nullptr;
    CLabelUI* pNewLengthLabel = nullptr;
    CLabelUI* pNewLength = nullptr;
    CLabelUI* pNewWidthLabel = nullptr;
    CLabelUI* pNewWidth = nullptr;
    CLabelUI* pNewCurTime = nullptr;
    CLabelUI* pPromptLab = nullptr;
    CLabelUI* pLenValueLabel = nullptr;
    CEditUI* pLenValueEdits = nullptr;
    CLabelUI* pWidthValueLabel = nullptr;
    CEditUI* pWidthValueEdits = nullptr;
    CLabelUI* pDetValueLabel = nullptr;
    CEditUI* pDetValueEdits = nullptr;
    CLabelUI* pTimeValueLabel = nullptr;
    CEditUI* pTimeValueEdits = nullptr;
    COptionUI* pAutoMultiPart = nullptr;
    CControlUI* pLengthValueHor = nullptr;
    CLabelUI* pLengthValueLabel = nullptr;
    COptionUI* pLengthSelect1 = nullptr;
    CComboUI* pLengthValueCombo = nullptr;
    COptionUI* pLengthSelect2 = nullptr;
    CEditUI* pLengthEdits = nullptr;
    CLabelUI* pLengthUnitLabel = nullptr;
    COptionUI* pInitAngle = nullptr;
    CProgressUI* pProgress = nullptr;
    COptionUI* pDelOldDraw = nullptr;
    CButtonUI* pStartBtn = nullptr;
    CButtonUI* pStopBtn = nullptr;
    CButtonUI* pOkBtn = nullptr;
    CButtonUI* pCancelBtn = nullptr;

    CDuiString strSplitText;
    WaitingSplashSlot hWaitSplash;  // its own lock: closed from the finish message
    CThreadPool* pThreadPool = nullptr;
    HWND hNestViewHost = nullptr;
    unsigned nFirstGroupCount = 0;
    std::vector<BlockLoopWire> vecParts;
    std::vector<Position3D> vecFilmPoints;
    CNestJob theNestJob;
    int nElapsedSeconds = 0;
    int nRunSeconds = 0;
    double dResultLength = 0.0;
    bool bIdle = true;
    bool bSelectionOk = false;
    bool bStopRequested = false;

    NestDialogViews views;
    // The pieces as exported, to see on OK whether the selection still holds them.
    std::vector<BlockLoopWire> vecSourcePieces;
    // A job the engine was given and the dialog has not yet released: only then is it queried.
    bool bJobLive = false;
    bool bTimerRunning = false;
    // How the ended run went, until it is told (UI thread only).
    std::optional<NestRunOutcome> pendingRunEnd;
    // Queues TaskNestFinish once per stop; detached when the dialog goes (own lock).
    std::shared_ptr<NestFinishGuard> finishGuard;
    // UI thread only. Messages of this dialog being handled (a modal splash nests them); a
    // window destroyed meanwhile (its owner closed) deletes the dialog when the outermost one
    // returns, not under the frames that still use it.
    int nMessageDepth = 0;
    bool bDeleteWhenUnwound = false;

    LRESULT HandleMessageInDepth(UINT uMsg, WPARAM wParam, LPARAM lParam);
};
