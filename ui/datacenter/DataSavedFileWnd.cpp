#include "ui/datacenter/DataSavedFileWnd.h"

DataSavedFileWnd::DataSavedFileWnd(CMainWnd* window) : mainWnd(window) {}

DataSavedFileWnd::~DataSavedFileWnd() = default;

void DataSavedFileWnd::InitWindow() {}

void DataSavedFileWnd::Notify(TNotifyUI&) {}

LRESULT DataSavedFileWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 1;
}

void DataSavedFileWnd::FillList(int, int, int, const std::vector<UserDraw>&, bool) {}
