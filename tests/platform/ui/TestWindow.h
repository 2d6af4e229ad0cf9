// A toolkit window for tests: its layout is an XML text given at construction; it records
// the notifications and the private messages it receives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/UIWindowImplBase.h"

// The public callbacks let a test react to notifications or supply controls without a subclass of
// its own. The layout and class name are kept as members because the overrides hand out pointers
// into them.
class TestWindow : public WindowImplBase {
public:
    explicit TestWindow(std::wstring layout, std::wstring className = L"TestWindow")
        : layout_(std::move(layout)), className_(std::move(className)) {}

    std::vector<std::wstring> notifications;  // "type:sender"
    std::vector<std::pair<WPARAM, LPARAM>> privateMessages;
    std::function<void(TNotifyUI&)> onNotify;
    std::function<CControlUI*(LPCTSTR)> createControl;
    // Optional flag owned by the test, set to true after the base class has handled the final
    // message. It must outlive the window.
    bool* destroyed = nullptr;

    void Notify(TNotifyUI& msg) override {
        // Recorded before onNotify runs, so anything the handler triggers is listed after it.
        // Without a sender the part behind the colon is empty.
        notifications.push_back(msg.sType.str() + L":" + (msg.pSender ? msg.pSender->GetName().str() : L""));
        if (onNotify)
            onNotify(msg);
        WindowImplBase::Notify(msg);
    }

protected:
    CDuiString GetSkinFile() override { return layout_.c_str(); }
    LPCTSTR GetWindowClassName() const override { return className_.c_str(); }
    CControlUI* CreateControl(LPCTSTR pstrClass) override { return createControl ? createControl(pstrClass) : nullptr; }
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        // Only this message is stored and answered with 1; for others bHandled is FALSE.
        if (uMsg == 2022) {
            privateMessages.emplace_back(wParam, lParam);
            bHandled = TRUE;
            return 1;
        }
        bHandled = FALSE;
        return 0;
    }
    void OnFinalMessage(HWND hWnd) override {
        WindowImplBase::OnFinalMessage(hWnd);
        if (destroyed)
            *destroyed = true;
    }

private:
    std::wstring layout_;
    std::wstring className_;
};
