/*
 * Waits one period and then tries to renew the token, reporting a failure to the main window
 * through a posted message.
 */
#include "app/MyThreadUpdateToken.h"

#include "service/LoginRequests.h"
#include "service/tasks/TaskMessage.h"

#include <string>

MyThreadUpdateToken::MyThreadUpdateToken(HWND window, TimedThreadClock& threadClock)
    : mainWindow(window), clock(threadClock) {}

MyThreadUpdateToken::~MyThreadUpdateToken() {
    Stop();
}

void MyThreadUpdateToken::Run() {
    const auto running = [this] { return GetState() == kRunning; };
    if (!running() || !WaitTimedSteps(clock, kPeriodSteps, running))
        return;
    std::wstring errorText;
    // The renewal is tried even when online is already false.
    if (!RequestRefreshToken(errorText) && online) {
        online = false;
        ::PostMessageW(mainWindow, kTaskMessage, kOfflineWParam, kOfflineLParam);
    }
}
