// The data center, page 2 of the main window's page switch: a frame whose tab switch holds
// the car-film pattern library page (DataCarFilmWnd). It is no window of its own: it finds its
// controls in the main window's control tree and gets the main window's InitWindow, every
// notification, every window message and every custom message. UI thread only.
#pragma once

#include "app/CMainWnd.h"

#include <memory>

class COptionUI;
class CTabLayoutUI;
class DataCarFilmWnd;

class DataCenterWnd : public PageController {
public:
    explicit DataCenterWnd(CMainWnd* mainWnd);
    ~DataCenterWnd() override;

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    // Hands the message to the car-film page; answers 1.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    CMainWnd* GetMainWnd() const { return mainWnd; }
    DataCarFilmWnd* GetCarFilmPage() const { return carFilmPage.get(); }
    // Shows a tab of the switch (-1: the current one) and selects its menu option.
    void SelectPage(int index);

private:
    void OnClick(TNotifyUI& msg);
    void OnSelectChanged(TNotifyUI& msg);

    CMainWnd* mainWnd = nullptr;  // the owner; outlives the page
    COptionUI* carFilmOption = nullptr;
    CTabLayoutUI* dataCenterSwitch = nullptr;
    std::unique_ptr<DataCarFilmWnd> carFilmPage;
};
