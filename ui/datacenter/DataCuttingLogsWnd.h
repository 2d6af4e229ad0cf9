// The user's cutting-log page of the main window.
#pragma once

#include "app/CMainWnd.h"

class DataCuttingLogsWnd : public CuttingLogsPageController {
public:
    explicit DataCuttingLogsWnd(CMainWnd* mainWnd);
    ~DataCuttingLogsWnd() override;

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void FillList(int recordCount, int pageCount, int curPage, const std::vector<CutingLog>& rows) override;

private:
    CMainWnd* mainWnd = nullptr;  // the owner; outlives the page
};
