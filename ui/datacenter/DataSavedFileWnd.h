// The user's saved-files page of the main window: own drawings and favourites.
#pragma once

#include "app/CMainWnd.h"

class DataSavedFileWnd : public SavedFilesPageController {
public:
    explicit DataSavedFileWnd(CMainWnd* mainWnd);
    ~DataSavedFileWnd() override;

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void FillList(int recordCount, int pageCount, int curPage, const std::vector<UserDraw>& rows,
                  bool favourites) override;

private:
    CMainWnd* mainWnd = nullptr;  // the owner; outlives the page
};
