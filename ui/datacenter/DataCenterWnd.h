// The data-center page of the main window's data-center tab.
#pragma once

#include "app/CMainWnd.h"

class DataCenterWnd : public PageController {
public:
    explicit DataCenterWnd(CMainWnd* mainWnd);
    ~DataCenterWnd() override;

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    CMainWnd* mainWnd = nullptr;  // the owner; outlives the page
};
