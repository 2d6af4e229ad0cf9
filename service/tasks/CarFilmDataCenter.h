// What the car-film tasks need of the data-center controller (DataCenterWnd): the main
// window that receives their messages, and through it the design platform's tab group.
#pragma once

#include "platform/win32/WinDef.h"
#include "service/tasks/CloudDrawingTabGroup.h"

class CarFilmDataCenter {
public:
    virtual HWND GetMainWnd() const = 0;
    // The tab group of the main window's design platform; null when there is none.
    virtual CloudDrawingTabGroup* GetDesignTabGroup() const = 0;

protected:
    ~CarFilmDataCenter() = default;
};
