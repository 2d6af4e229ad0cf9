#include "service/tasks/WindowStep.h"

namespace {

// Marks the message as one of ours: only then is lParam taken for a step.
constexpr WPARAM kStepTag = 0x57535445;  // "WSTE"
constexpr LRESULT kStepRan = 1;

}  // namespace

bool RunOnWindowThread(HWND window, const std::function<void()>& step) {
    if (!step || !IsWindow(window)) {
        return false;
    }
    // The step stays alive here until the send returns.
    return SendMessageW(window, kWindowStepMessage, kStepTag, reinterpret_cast<LPARAM>(&step)) == kStepRan;
}

bool RunOnWindowThreadWithin(HWND window, UINT timeoutMs, const std::function<void()>& step) {
    if (!step || !IsWindow(window)) {
        return false;
    }
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, kWindowStepMessage, kStepTag, reinterpret_cast<LPARAM>(&step), SMTO_NORMAL,
                               timeoutMs, &answer) != 0 &&
           answer == static_cast<DWORD_PTR>(kStepRan);
}

bool ServeWindowStep(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != kWindowStepMessage || wParam != kStepTag || lParam == 0) {
        return false;
    }
    (*reinterpret_cast<const std::function<void()>*>(lParam))();
    result = kStepRan;
    return true;
}
