// The design platform page: the drawing workspace of the main window's design tab. No window
// of its own: it finds the page's controls by name in the main window's paint manager, prepares
// them once, and gets the main window's notifications and messages by direct calls.
#pragma once

#include "app/CMainWnd.h"
#include "ui/design/PlatformTabGroup.h"

#include <map>
#include <memory>
#include <string>

class DesignPlatformWnd : public DesignPage {
public:
    explicit DesignPlatformWnd(CMainWnd* owner);
    ~DesignPlatformWnd() override;

    // Finds and prepares the page's controls; nothing without an owner or its paint manager.
    void InitWindow() override;
    // Offers each click to the click handlers in their order (each acts only on its control).
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // The page's control of that name as InitWindow found it; null when the layout lacks it
    // (or before InitWindow).
    CControlUI* Control(const std::wstring& name) const;
    template <typename T> T* ControlAs(const std::wstring& name) const { return dynamic_cast<T*>(Control(name)); }

    // Puts the design view's current tip into "OperatingPromptLabel" when there is one.
    void ShowCurrentTip();
    // The design view's used height and width (selected parts, millimetres) into
    // "ToolsSumLengthEdit" and "ToolsSumWidthEdit" when both exist.
    void RefreshUsedSize();

    // Shows the file and edit tool groups (show) or hides them; the tab group passes the shown
    // tab's three flags, of which only the first counts.
    void ShowEditTools(bool show, bool, bool);

    // The file commands (buttons "FilesShareOpen", "FilesDataCutting", "FilesCloudSave" and
    // Ctrl+O, Ctrl+P, Ctrl+S). Each ends with nothing selected and no tool active.
    // True when a shared drawing was chosen, confirmed and its opening queued.
    bool OpenShareFile();
    // True when the cutting dialog closed with 1.
    bool StartCutting();
    // True when the service took the drawing of a design-list tab, or the save-customer-file
    // dialog of a cloud or untitled tab closed with 1.
    bool SaveDesignData();

    CMainWnd* m_pOwner = nullptr;    // not owned
    HWND m_hWaitSplash = nullptr;    // the wait splash of the open commands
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
    void OnCloudSaveClick(TNotifyUI&) { SaveDesignData(); }
    void OnShareOpenClick(TNotifyUI&) { OpenShareFile(); }
    void OnDataCuttingClick(TNotifyUI&) { StartCutting(); }
    // The click handlers in the order every click is offered to them.
    static const std::vector<ClickEntry>& ClickHandlers();

    std::map<std::wstring, CControlUI*> controls;  // found by InitWindow; not owned
};
