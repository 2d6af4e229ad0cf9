// The token thread: every 3600 seconds renews the access token; the first failed renewal
// posts the offline notice (message 2022, 338, 337) to the main window, later ones nothing.
#pragma once

#include "app/TimedThreadClock.h"
#include "foundation/threads/CreateThread.h"
#include "platform/ui/WinUser.h"

class MyThreadUpdateToken : public CreateThread {
public:
    static constexpr long kPeriodSteps = 36000;  // 3600 seconds
    static constexpr WPARAM kOfflineWParam = 338;
    static constexpr LPARAM kOfflineLParam = 337;

    explicit MyThreadUpdateToken(HWND window, TimedThreadClock& clock = SystemTimedThreadClock());
    ~MyThreadUpdateToken() override;

protected:
    void Run() override;

private:
    const HWND mainWindow;
    TimedThreadClock& clock;
    bool online = true;  // cleared once the offline notice went; worker only
};
