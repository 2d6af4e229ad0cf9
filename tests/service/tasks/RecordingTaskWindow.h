// A window that queues tasks, for the tests: it implements the task interface, records each
// message 2022 its handler receives (with the text slot as the handler found it), closes its
// wait splash on each, and serves the steps that tasks hand to its thread.
#pragma once

#include "platform/ui/UIWindowImplBase.h"
#include "service/tasks/TaskMessage.h"
#include "service/tasks/TaskWindow.h"
#include "service/tasks/WaitingSplash.h"
#include "service/tasks/WindowStep.h"

#include <string>
#include <thread>
#include <vector>

class RecordingTaskWindow : public WindowImplBase, public TaskWindow {
public:
    struct Handled {
        WPARAM result = 0;
        LPARAM page = 0;
        std::wstring slotText;  // the text slot when the message arrived
        std::thread::id thread;
    };

    HWND GetTaskMessageWindow() const override { return GetHWND(); }
    void SetTaskText(const std::wstring& text) override { slotText = text; }

    // A control change: only the window's thread may make it.
    void ShowStatus(const std::wstring& text) {
        statusThread = std::this_thread::get_id();
        if (CControlUI* status = m_pm.FindControl(L"Status")) {
            status->SetText(text.c_str());
        }
    }

    WaitingSplashSlot splashSlot;
    std::vector<Handled> handled;  // UI thread only
    std::thread::id statusThread;  // UI thread only

protected:
    CDuiString GetSkinFile() override {
        return LR"(<Window size="400,300"><VerticalLayout><Label name="Status" text="idle"/></VerticalLayout></Window>)";
    }
    LPCTSTR GetWindowClassName() const override { return L"RecordingTaskWindow"; }

    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        LRESULT result = 0;
        if (ServeWindowStep(message, wParam, lParam, result)) {
            bHandled = TRUE;
            return result;
        }
        if (message == kTaskMessage) {
            handled.push_back({wParam, lParam, slotText, std::this_thread::get_id()});
            splashSlot.Close();
            bHandled = TRUE;
            return 0;
        }
        bHandled = FALSE;
        return 0;
    }

private:
    // Written by a task before it posts, read by the handler after the message arrives.
    std::wstring slotText;
};
