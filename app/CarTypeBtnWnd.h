// The pattern tool bar over the pattern view (layout "CarTypeBtnWnd.xml", no caption): fit the
// pattern view, empty it, or load its selected pieces into the design view. UI thread only.
#pragma once

#include "app/CToolWndBase.h"

class CButtonUI;

class CarTypeBtnWnd : public CToolWndBase {
public:
    CarTypeBtnWnd();
    ~CarTypeBtnWnd() override;

    // Creates the bar as a popup tool window owned by parent, centred over it, attached at
    // (0, 0) and then shown or hidden; null when it cannot be made.
    static CarTypeBtnWnd* CreateAndShow(HWND parent, bool show);

    void Notify(TNotifyUI& msg) override;

protected:
    LPCTSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    void OnFullScreen();
    void OnClear();
    void OnLoad();

    CButtonUI* fullScreenButton = nullptr;
    CButtonUI* clearButton = nullptr;
    CButtonUI* loadButton = nullptr;
};
