#include "ui/datacenter/DataCuttingLogsWnd.h"

DataCuttingLogsWnd::DataCuttingLogsWnd(CMainWnd* window) : mainWnd(window) {}

DataCuttingLogsWnd::~DataCuttingLogsWnd() = default;

void DataCuttingLogsWnd::InitWindow() {}

void DataCuttingLogsWnd::Notify(TNotifyUI&) {}

LRESULT DataCuttingLogsWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 1;
}

void DataCuttingLogsWnd::FillList(int, int, int, const std::vector<CutingLog>&) {}
