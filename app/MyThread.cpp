/*
 * Autosaves the design view's drawing by uploading its project text. One call of Run waits out the
 * period, has the window's thread fill a snapshot through RequestSnapshot, and uploads it unless
 * it equals lastUpload. TakeSnapshot is the other end of that message and does not run on the
 * worker.
 */
#include "app/MyThread.h"

#include "app/DrawViews.h"
#include "platform/win32/LastError.h"
#include "service/UserDrawRequests.h"

namespace {

// What SaveProject2String answers.
constexpr int kSaveFailed = 0;
constexpr int kSavedWithCarTypes = 2;
// How long one try of the snapshot send waits for the window's thread.
constexpr UINT kSendStepMilliseconds = 100;

}  // namespace

MyThread::MyThread(HWND window, TimedThreadClock& threadClock) : mainWindow(window), clock(threadClock) {}

MyThread::~MyThread() {
    // Stopped here rather than left to the base, because Run uses members that are gone once this
    // destructor ends.
    Stop();
}

void MyThread::TakeSnapshot(AutosaveSnapshot& snapshot) {
    snapshot = AutosaveSnapshot{};
    CGLDrawView& view = GetDesignView();
    if (view.IsEmpty())
        return;
    const int saved = view.SaveProject2String(snapshot.projectText, false, false);
    if (saved == kSaveFailed) {
        snapshot.projectText.clear();
        return;
    }
    if (saved == kSavedWithCarTypes)
        view.ClearCarTypeCurvePt();
    snapshot.empty = false;
}

bool MyThread::RequestSnapshot(AutosaveSnapshot& snapshot) {
    while (Running()) {
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(mainWindow, kAutosaveSnapshotMessage, 0, reinterpret_cast<LPARAM>(&snapshot),
                                SMTO_NORMAL, kSendStepMilliseconds, &answer))
            return true;
        // A timeout leads to another try, so a busy window delays the snapshot while a stop is
        // noticed between tries of 100 ms; another error ends the request.
        if (GetLastError() != ERROR_TIMEOUT)
            return false;
    }
    return false;
}

void MyThread::Run() {
    const auto running = [this] { return Running(); };
    if (!running() || !WaitTimedSteps(clock, kPeriodSteps, running))
        return;
    AutosaveSnapshot snapshot;
    if (!RequestSnapshot(snapshot) || snapshot.empty || snapshot.projectText.empty() ||
        snapshot.projectText == lastUpload)
        return;
    std::wstring errorText;
    // Kept only once the service took it, so a refused upload is sent again next period.
    if (RequestDrawRecordUpload(snapshot.projectText, errorText))
        lastUpload = std::move(snapshot.projectText);
}
