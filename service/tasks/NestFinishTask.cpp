#include "service/tasks/NestFinishTask.h"

#include "service/tasks/TaskMessage.h"
#include "service/tasks/WindowStep.h"

#include <chrono>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kEngineWaitStep{10};

}  // namespace

std::shared_ptr<NestFinishGuard> NestFinishGuard::Create(NestingDialog& dialog) {
    return std::shared_ptr<NestFinishGuard>(new NestFinishGuard(dialog));
}

bool NestFinishGuard::QueueFinish(CThreadPool& pool) {
    {
        std::lock_guard<std::mutex> guard(lock);
        if (finishing || dialog == nullptr) {
            return false;
        }
        finishing = true;
    }
    auto* handed = new std::shared_ptr<NestFinishGuard>(shared_from_this());
    if (!pool.PostTask(TaskNestFinish, reinterpret_cast<WPARAM>(handed), 0)) {
        delete handed;
        std::lock_guard<std::mutex> guard(lock);
        finishing = false;
        return false;
    }
    return true;
}

void NestFinishGuard::DetachDialog() {
    std::lock_guard<std::mutex> guard(lock);
    dialog = nullptr;
}

bool NestFinishGuard::IsFinishing() const {
    std::lock_guard<std::mutex> guard(lock);
    return finishing;
}

int TaskNestFinish(WPARAM first, LPARAM) {
    auto* handed = reinterpret_cast<std::shared_ptr<NestFinishGuard>*>(first);
    if (handed == nullptr) {
        return 0;
    }
    const std::shared_ptr<NestFinishGuard> guard = std::move(*handed);
    delete handed;

    // Runs `use` on the dialog while it is open; false once it closed.
    const auto withDialog = [&guard](auto use) {
        std::lock_guard<std::mutex> held(guard->lock);
        if (guard->dialog == nullptr) {
            return false;
        }
        use(*guard->dialog);
        return true;
    };
    HWND window = nullptr;
    // On the window's thread the dialog cannot close under the step: its close runs there too.
    const auto onWindow = [&](auto step) { RunOnWindowThread(window, [&] { withDialog(step); }); };

    if (withDialog([&](NestingDialog& dialog) { window = dialog.GetNestingWindow(); })) {
        onWindow([](NestingDialog& dialog) { dialog.RestoreControls(); });
        bool open = withDialog([](NestingDialog& dialog) { dialog.StopEngine(); });
        bool closed = false;
        while (open && !closed) {
            open = withDialog([&closed](NestingDialog& dialog) { closed = dialog.IsEngineClosed(); });
            if (open && !closed) {
                std::this_thread::sleep_for(kEngineWaitStep);
            }
        }
        if (open) {
            onWindow([](NestingDialog& dialog) { dialog.ShowNestingResult(); });
            withDialog([&](NestingDialog&) { PostTaskMessage(window, TaskResult::JobFailed, TaskPage::Nesting); });
        }
    }
    std::lock_guard<std::mutex> held(guard->lock);
    guard->finishing = false;
    return 0;
}
