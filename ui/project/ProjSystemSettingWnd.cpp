/*
 * Keeps the frame pointer it is given and answers each message with 0; setup and notifications
 * have empty bodies.
 */
#include "ui/project/ProjSystemSettingWnd.h"

ProjSystemSettingWnd::ProjSystemSettingWnd(ProjectManageWnd* frame) : owner(frame) {}

ProjSystemSettingWnd::~ProjSystemSettingWnd() = default;

void ProjSystemSettingWnd::InitWindow() {}

void ProjSystemSettingWnd::Notify(TNotifyUI&) {}

LRESULT ProjSystemSettingWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

void ProjSystemSettingWnd::SwitchPage(int) {}
