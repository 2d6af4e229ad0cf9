// What the main window calls on the page controllers that fill its tab pages. The pages live
// above the main window and implement these; the program hands the main window factories
// of them (MainWindowPages.h). All calls come on the main window's thread.
#pragma once

#include "platform/ui/UIDefine.h"
#include "platform/win32/WinDef.h"
#include "service/CutingLog.h"
#include "service/UserDraw.h"

#include <vector>

class PageController {
public:
    virtual ~PageController() = default;

    // After the main window's layout is loaded: find the page's controls.
    virtual void InitWindow() = 0;
    // Every toolkit notification of the main window.
    virtual void Notify(TNotifyUI& msg) = 0;
    // Every window message of the main window. The design platform's answer 0 ends the
    // message; the other pages' answers are ignored.
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;
    // The custom messages; only the data center gets them, and its answer is dropped.
    virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    // Refreshes a sub-page; -1 means the current one.
    virtual void RefreshPage(int tab);
};

inline LRESULT PageController::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

inline void PageController::RefreshPage(int) {}

// The user's cutting-log page, which the main window fills from the cutting-log cache.
class CuttingLogsPageController : public PageController {
public:
    virtual void FillList(int recordCount, int pageCount, int curPage, const std::vector<CutingLog>& rows) = 0;
};

// The user's saved-files page, which the main window fills from the favourites or the
// own-drawings cache.
class SavedFilesPageController : public PageController {
public:
    virtual void FillList(int recordCount, int pageCount, int curPage, const std::vector<UserDraw>& rows,
                          bool favourites) = 0;
};
