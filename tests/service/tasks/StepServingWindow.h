// A test double's window: it serves the steps that tasks hand to its thread, passes each
// message 2022 to OnTaskMessage, and notes a control call made from any other thread.
#pragma once

#include "platform/ui/UIWindowImplBase.h"
#include "service/tasks/TaskMessage.h"
#include "service/tasks/WindowStep.h"

#include <thread>

class StepServingWindow : public WindowImplBase {
public:
    bool offThread = false;  // a control was reached off the window's thread

protected:
    virtual void OnTaskMessage(WPARAM result, LPARAM page) = 0;
    // Called by each control double.
    void Touch() { offThread |= std::this_thread::get_id() != uiThread; }

    CDuiString GetSkinFile() override { return LR"(<Window size="300,200"><VerticalLayout/></Window>)"; }
    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        LRESULT result = 0;
        if (ServeWindowStep(message, wParam, lParam, result)) {
            bHandled = TRUE;
            return result;
        }
        if (message == kTaskMessage) {
            OnTaskMessage(wParam, lParam);
            bHandled = TRUE;
            return 0;
        }
        bHandled = FALSE;
        return 0;
    }

private:
    std::thread::id uiThread = std::this_thread::get_id();
};
