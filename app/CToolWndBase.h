// The base of the small popup button bars that float over the main window's drawing area:
// a tool window tied to an owner window at an offset from the owner's top-left corner. A
// drag of the bar (the window-position change it is told of) replaces the offset; the owner
// calls FollowOwner to bring the bar back to it after the owner moved. UI thread only.
#pragma once

#include "foundation/controls/WndDPIBase.h"

class CToolWndBase : public WndDPIBase {
public:
    CToolWndBase();
    ~CToolWndBase() override;

    // Moves the bar to (owner left + x, owner top + y), keeping its size, shows it and keeps
    // the owner and the offset.
    void AttachToOwner(HWND owner, int x, int y);
    // Moves the bar to the owner's top-left corner plus the kept offset, keeping its size.
    void FollowOwner();

    HWND GetOwner() const { return ownerWindow; }
    int GetOffsetX() const { return offsetX; }
    int GetOffsetY() const { return offsetY; }
    // A control of the bar's layout by name; null when the layout lacks it.
    CControlUI* FindControl(LPCTSTR name) { return m_pm.FindControl(name); }

protected:
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // The DPI of the screen holding the point (1, 1), applied right after creation.
    void ApplyScreenDpi();

private:
    HWND ownerWindow = nullptr;
    int offsetX = 0;  // screen pixels from the owner's left edge
    int offsetY = 0;  // screen pixels from the owner's top edge
};

// Show or hide a tool window (taking the focus); null is ignored.
void ShowToolWindow(CToolWndBase* window);
void HideToolWindow(CToolWndBase* window);
