// The first page of the main window.
#pragma once

#include "app/CMainWnd.h"

class ProjectFirstPageWnd : public PageController {
public:
    explicit ProjectFirstPageWnd(CMainWnd* mainWnd);
    ~ProjectFirstPageWnd() override;

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    CMainWnd* mainWnd = nullptr;  // the owner; outlives the page
};
