/*
 * Frames the car-film page inside the main window: it finds its menu option and tab switch in the
 * main window's control tree and hands the page its initialization, notifications and messages. A
 * change to the page's option moves the tab switch, and SelectPage starts the same path by
 * selecting that option. The page is made in the constructor, but controls are looked up only in
 * InitWindow.
 */
#include "ui/datacenter/DataCenterWnd.h"

#include "foundation/system/WriteLogLine.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITabLayout.h"
#include "ui/datacenter/DataCarFilmWnd.h"

namespace {
constexpr int kCarFilmTab = 0;
}  // namespace

DataCenterWnd::DataCenterWnd(CMainWnd* window) : mainWnd(window) {
    WriteLogLine("-----DataCenterWnd New-----");
    carFilmPage = std::make_unique<DataCarFilmWnd>(this);
    WriteLogLine("-----DataCenterWnd New1-----");
}

DataCenterWnd::~DataCenterWnd() {
    // The page was given this frame's address, so it goes while the frame's members still exist.
    carFilmPage.reset();
}

void DataCenterWnd::InitWindow() {
    if (mainWnd == nullptr || mainWnd->GetPaintManager() == nullptr) {
        return;
    }
    WriteLogLine("-----DataCenterWnd Init-----");
    CPaintManagerUI* pm = mainWnd->GetPaintManager();
    if (CControlUI* menu = pm->FindControl(L"ModelManageCenter")) {
        menu->SetVisible(false);
    }
    carFilmOption = dynamic_cast<COptionUI*>(pm->FindControl(L"CarFilmData"));
    dataCenterSwitch = dynamic_cast<CTabLayoutUI*>(pm->FindControl(L"DataCenterSwitch"));
    if (carFilmPage) {
        carFilmPage->InitWindow();
    }
    WriteLogLine("-----DataCenterWnd End-----");
}

void DataCenterWnd::Notify(TNotifyUI& msg) {
    if (carFilmPage) {
        carFilmPage->Notify(msg);
    }
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnClick(msg);
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        OnSelectChanged(msg);
    }
}

void DataCenterWnd::OnClick(TNotifyUI&) {}

void DataCenterWnd::OnSelectChanged(TNotifyUI& msg) {
    // Notifications from the rest of the main window come here too, so senders with another name
    // are passed over.
    if (msg.pSender == nullptr || msg.pSender->GetName() != L"CarFilmData") {
        return;
    }
    if (dataCenterSwitch != nullptr) {
        dataCenterSwitch->SelectItem(kCarFilmTab);
    }
    SelectPage(kCarFilmTab);
}

void DataCenterWnd::SelectPage(int index) {
    // Without a switch, -1 stays as it is and nothing is selected. This method moves no tab
    // itself: selecting the option raises the notification that OnSelectChanged answers by
    // switching.
    if (index == -1 && dataCenterSwitch != nullptr) {
        index = dataCenterSwitch->GetCurSel();
    }
    // Selecting a selected option changes nothing, so this does not come back here.
    if (index == kCarFilmTab && carFilmOption != nullptr) {
        carFilmOption->Selected(true);
    }
}

LRESULT DataCenterWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (carFilmPage) {
        carFilmPage->HandleMessage(uMsg, wParam, lParam);
    }
    return 1;
}

LRESULT DataCenterWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (!carFilmPage) {
        return 0;
    }
    return carFilmPage->HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}
