// The base of the main window: its window class, its layout, the four system buttons of its
// header and the factory of the program's custom controls.
#pragma once

#include "foundation/controls/WndDPIBase.h"

class CButtonUI;

class CMainWndBase : public WndDPIBase {
public:
    CMainWndBase();
    ~CMainWndBase() override;

    // The window's paint manager; the page controllers find their controls through it.
    CPaintManagerUI* GetPaintManager();
    // "FileList", "FileListItem", "BrowserTab" and "EditCombo" in any ASCII letter case make
    // the program's controls; null for every other name.
    CControlUI* CreateControl(LPCTSTR pstrClass) override;

protected:
    LPCTSTR GetWindowClassName() const override;
    UINT GetClassStyle() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // Asked before the window closes by its close button or WM_CLOSE; false keeps it open.
    virtual bool MayClose() { return true; }

    CButtonUI* closeButton = nullptr;
    CButtonUI* maxButton = nullptr;
    CButtonUI* restoreButton = nullptr;
    CButtonUI* minButton = nullptr;
};
