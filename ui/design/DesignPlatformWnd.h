// The design platform page: the drawing workspace of the main window's design tab.
#pragma once

#include "app/CMainWnd.h"

class DesignPlatformWnd : public DesignPage {
public:
    explicit DesignPlatformWnd(CMainWnd* mainWnd);
    ~DesignPlatformWnd() override;

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    CMainWnd* mainWnd = nullptr;  // the owner; outlives the page
};
