// The design platform page: the drawing workspace of the main window's design tab. No window
// of its own: it finds the page's controls by name in the main window's paint manager, prepares
// them once, and gets the main window's notifications and messages by direct calls.
#pragma once

#include "app/CMainWnd.h"
#include "service/tasks/DesignPlatform.h"
#include "service/tasks/WaitingSplash.h"
#include "ui/design/PlatformTabGroup.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class COptionUI;

class DesignPlatformWnd : public DesignPage, public DesignPlatform {
public:
    explicit DesignPlatformWnd(CMainWnd* owner);
    ~DesignPlatformWnd() override;

    // Finds and prepares the page's controls; nothing without an owner or its paint manager.
    void InitWindow() override;
    // Offers each click to the click handlers in their order (each acts only on its control).
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    CloudDrawingTabGroup* CloudTabs() override;
    // The edited drawings of the tabs as history records; when one could not be kept, asks
    // whether to close all the same.
    bool KeepDrawingsForClose() override;

    // The page's control of that name as InitWindow found it; null when the layout lacks it
    // (or before InitWindow).
    CControlUI* Control(const std::wstring& name) const;
    template <typename T> T* ControlAs(const std::wstring& name) const { return dynamic_cast<T*>(Control(name)); }

    // Puts the design view's current tip into "OperatingPromptLabel" when there is one.
    void ShowCurrentTip();
    // The design view's used height and width (selected parts, millimetres) into
    // "ToolsSumLengthEdit" and "ToolsSumWidthEdit" when both exist.
    void RefreshUsedSize();

    // ---- commands of the top bar, the keys and the step and size edits
    // (DesignPlatformWndCommands.cpp). A selection that does not suit a command gets a message
    // box saying what to select and leaves everything as it was; the result is false then. ----
    bool GroupSelectedParts();      // "ModifyMerge", Ctrl+G
    bool UngroupSelectedParts();    // "ModifyLineSplit", Ctrl+Q
    bool OpenCanvasSetting();       // "FilesCanvasSetting", Ctrl+F: true when the film-size dialog ended with OK
    bool ClearDrawing();            // "FilesClearData", Shift+Delete: false unless the user confirmed
    bool SplitBlocks();             // "ModifyBlockSplit"
    bool CutSelectedPart();         // "ModifyCutting": the user draws the cutting line
    bool MirrorSelectedParts();     // "ModifyMirror"
    bool UniteSelectedParts();      // "ModifyBooleanUnion"
    bool IntersectSelectedParts();  // "ModifyBooleanCut"
    bool XorSelectedParts();        // "ModifyBooleanXor"
    bool PunchHole();               // "ModifySelectedCurveSplit"
    bool DeleteSelectedParts();     // "ModifyDelete": the parts, or the hole picked for removal
    bool RemoveHole();              // "ModifyDeleteCurve"
    bool TrimCurveSegment();        // "ModifyDeleteCurveSeg"
    bool AddCurvePoint();           // "ModifyAddCurvePt"
    bool MergeCurves();             // "ModifyMergeCurve"
    bool MoveCurvePoint();          // "ModifyMoveCurvePt"
    bool DeleteCurvePoint();        // "ModifyDeleteCurvePt": nothing
    bool AlignTopLeft();            // "ModifyLUAlign"
    bool ScaleSelection();          // "ModifyEditSize": the size dialog, modeless
    bool OffsetCurves();            // "ModifyOffsetCurve"
    bool StartSmartNesting();       // "ModifyAIAutoSetType": the nesting dialog, modeless; false
    bool BuildCarTypePattern();     // "ModifyBuildCarType"
    bool CancelCarTypePattern();    // "ModifyCancelBuildCarType"
    bool NameSelectedPart();        // "ModifyMarkName"
    bool ClassifySelectedParts();   // "ModifyMarkClr"
    bool CancelOperation();         // "FilesInitSelect"
    bool ImportDrawing();           // "FilesImportDrawing"
    bool ExportProjectFile();       // "FileExportOdb": true when the drawing was written
    bool RemarkDrawing();           // "FileDataMark"
    bool SetMoveStep();             // "FilesStepSetting"
    bool OpenDrawingHistory();      // "ModifyDrawRecord"
    bool CopySelectedParts();       // "DrawingCopyBtn": the next click on the canvas places the copies
    bool CutSelectedParts();        // "DrawingCutBtn"
    bool PasteParts();              // "DrawingPasteBtn"
    bool UndoEdit();                // "ModifyUndo"
    bool RedoEdit();                // "ModifyRedo"
    // "setfocus" and "killfocus" of the step and size edits; true for the size edits.
    bool OnEditSetFocus(TNotifyUI& msg);
    bool OnEditKillFocus(TNotifyUI& msg);

    // ---- modes, and the keys and messages that switch them ----

    // The option handlers of "selectchanged": each returns false at once for another sender.
    // One handler serves the ten drawing-tool options: it makes the option's tool current.
    bool OnDrawingToolChanged(TNotifyUI& msg);
    // Enters or leaves curve-point editing; false when the view refuses.
    bool OnEnterEditCurveChanged(TNotifyUI& msg);
    // Lasso (selected) or rectangle selection of curve segments.
    bool OnRectSelectChanged(TNotifyUI& msg);
    // The single or the double layout of the drawing views.
    bool OnCarTypeOptChanged(TNotifyUI& msg);
    bool OnCheckOpenCurveChanged(TNotifyUI& msg);
    // The file and edit groups and the curve tools for the shown tab's kind; only the first
    // flag is used.
    void ShowEditTools(bool show, bool, bool);
    // Moves the selected parts (or, with none selected, those on the film) to the film's
    // bottom-left corner; false with a message when there is nothing to move or it is refused.
    bool AlignBottomLeft();

    // The commands that the keys start; each answers whether it was carried out.
    // The file commands (also the buttons "FilesCloudSave", "FilesDataCutting" and
    // "FilesShareOpen"): the service took the drawing of a design-list tab, or the
    // save-customer-file dialog of a cloud or untitled tab closed with 1; the cutting dialog
    // closed with 1; a shared drawing was chosen, confirmed and its opening queued.
    bool SaveDesignData();
    bool StartCutting();
    bool OpenShareFile();

    // ---- the open tasks' side (DesignPlatformWndCloudOpen.cpp) ----

    // The records the history and open-shared-file dialogs left behind (copies).
    UserDraw GetSelectedUserDraw() const override;
    UserDraw GetSharedUserDraw() const override;
    // Records the use of the drawing when asked (a refusal is shown with the service's text,
    // which stays in errorText), downloads it and adds it to the design view (as the whole
    // drawing into an empty view); with carType its car-type parts go to the pattern view and
    // the layout follows "FileCarTypeOpt". One undo entry, the used-size fields, the design
    // page shown and the view fitted. False when nothing was added: the views and the undo
    // history are then as they were. UI thread only (the tasks send it there).
    bool OpenCloudDrawing(const UserDraw& drawing, std::wstring& errorText, bool carType, bool recordUse) override;
    void CancelSelectionAndFit() override;
    // The main window.
    HWND GetTaskMessageWindow() const override;
    void SetTaskText(const std::wstring& text) override;

private:
    // Offers a "selectchanged" notification to the option handlers in their order.
    void OnSelectChanged(TNotifyUI& msg);
    LRESULT OnKeyDown(WPARAM key);
    LRESULT OnCtrlKey(WPARAM key, int viewResult);
    void OnMouseWheel(WPARAM wParam, LPARAM lParam);
    void OnNotice(WPARAM wParam, LPARAM lParam);
    void SendPickedPoint();
    // After every message while the page shows: the options follow the design view's state.
    LRESULT SyncWithDesignView();
    void SyncLayoutDiagram();
    // Selects or deselects an option with its notification, when it exists and differs.
    void SetOptionSelected(const wchar_t* name, bool selected);
    bool IsOptionSelected(const wchar_t* name) const;
    void SetVisible(const wchar_t* name, bool visible);
    // A modal message box with only OK, owned by the main window, texts from the language pack.
    void ShowMessage(const wchar_t* textKey, const wchar_t* titleKey) const;

public:
    CMainWnd* m_pOwner = nullptr;     // not owned
    WaitingSplashSlot m_hWaitSplash;  // the wait splash of the open commands (its own lock)
    // The drawing tabs; built by InitWindow when the layout has "DrawingTabWithClose".
    std::unique_ptr<PlatformTabGroup> m_pTabGroup;
    bool m_bWaitPickPoint = false;   // a dialog waits for a point picked on the design canvas
    bool m_bSkipModelReset = false;  // the next edit-mode change comes from a canvas double click
    // The three frame parts the main window measures when it places the drawing views.
    CControlUI* m_pProjectDrawing = nullptr;
    CControlUI* m_pHeaderMenu = nullptr;
    CControlUI* m_pBottomMenu = nullptr;

private:
    using ClickHandler = void (DesignPlatformWnd::*)(TNotifyUI& msg);
    struct ClickEntry {
        const wchar_t* control;
        ClickHandler handler;
    };
    // The click handlers in the order every click is offered to them.
    static const std::vector<ClickEntry>& ClickHandlers();

    // A command as a click handler (ClickHandlers maps the control to it).
    template <bool (DesignPlatformWnd::*Command)()> void RunCommand(TNotifyUI&) { (this->*Command)(); }
    // What the commands share (DesignPlatformWndCommands.cpp).
    HWND OwnerWindow() const;
    // The message box of a refusal: text of the key, caption "MainWndDesignPromptTips"; false.
    bool RefuseWith(const wchar_t* key) const;
    // False after the refusal when nothing is selected (that key) or a car-type part is.
    bool CheckEditableSelection(const wchar_t* nothingSelectedKey) const;
    // "OperatingPromptLabel" shows the text of the key.
    void SetPrompt(const wchar_t* key);
    // Selects or unselects an option with its notification, when it exists and differs.
    static void SetOptionSelected(COptionUI* option, bool selected);
    // An option of the owner's design tool bar; null while the bar or the option is missing.
    COptionUI* DesignToolBarOption(const wchar_t* name) const;
    // Undo and redo: r the view's answer; 0 refuses with the key.
    bool FinishUndoStep(int result, const wchar_t* refusalKey);
    // What an ungroup splits: the view takes the kind as its argument (1 or 2) and treats both
    // alike.
    enum class SplitKind { Blocks = 1, Parts = 2 };
    bool SplitSelection(SplitKind kind);

    std::map<std::wstring, CControlUI*> controls;  // found by InitWindow; not owned
    std::mutex taskTextLock;
    std::wstring taskText;  // guarded by taskTextLock: the open tasks' last failure text

    // Unselects the design tool bar's options when it leaves a tab.
    friend class PlatformTabGroup;
};
