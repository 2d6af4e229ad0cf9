#include "ui/datacenter/DataCenterWnd.h"

DataCenterWnd::DataCenterWnd(CMainWnd* window) : mainWnd(window) {}

DataCenterWnd::~DataCenterWnd() = default;

void DataCenterWnd::InitWindow() {}

void DataCenterWnd::Notify(TNotifyUI&) {}

LRESULT DataCenterWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 1;
}
