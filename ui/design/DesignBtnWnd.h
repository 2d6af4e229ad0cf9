// The design tool bar over the design view (layout "DesignBtnWnd.xml", the whole window its
// caption, so the user can drag it): bottom-left alignment, measuring and its cancel, and the
// view's switches (orthogonal lines, curve projection, cross cursor, object snapping, picture
// lock, part names). UI thread only.
#pragma once

#include "app/CToolWndBase.h"

class CButtonUI;
class COptionUI;
class DesignPlatformWnd;

class DesignBtnWnd : public CToolWndBase {
public:
    // platform: the design platform page whose prompt label the alignment resets; not owned,
    // may be null.
    explicit DesignBtnWnd(DesignPlatformWnd* platform);
    ~DesignBtnWnd() override;

    // Creates the bar as a popup tool window owned by parent, attached at (0, 0) and then
    // shown or hidden; null when it cannot be made.
    static DesignBtnWnd* CreateAndShow(HWND parent, DesignPlatformWnd* platform, bool show);
    // Hides the bar (taking the focus).
    void HideWnd();

    void Notify(TNotifyUI& msg) override;

protected:
    LPCTSTR GetWindowClassName() const override;
    // Before the toolkit: a measurement that has ended deselects the measuring option.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    void OnMeasureCancel();
    void OnAlignBottomLeft();
    void OnSelectChanged(CControlUI* sender);
    // A message box owned by the bar, with only an OK button.
    void ShowRefusal(LPCTSTR textKey);

    DesignPlatformWnd* platformWnd = nullptr;  // not owned
    CButtonUI* alignButton = nullptr;
    COptionUI* horLineOption = nullptr;
    COptionUI* projectOption = nullptr;
    COptionUI* crossCursorOption = nullptr;
    COptionUI* captureOption = nullptr;
    COptionUI* measureOption = nullptr;
    CButtonUI* measureCancelButton = nullptr;
    COptionUI* lockPictureOption = nullptr;
    COptionUI* displayNameOption = nullptr;
};
