/*
 * Prepares a cut and sends it to the machine, in two tasks that share the dialog's plot text. The
 * first makes that text and fills the cut's record, so it has to succeed before the second has
 * anything to send. Whatever touches the dialog's controls or its view is handed to the window's
 * thread, and the worker goes on with the values brought back.
 */
#include "service/tasks/CuttingTasks.h"

#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "service/AccountRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/CuttingDialog.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/WindowStep.h"
#include "view/CGLDrawView.h"

namespace {

TaskOutcome Refused(const wchar_t* key) {
    return TaskOutcome{false, TaskResult::JobFailed, TaskPage::Cutting, GetLanguageText(key)};
}

}  // namespace

int TaskCuttingPrepare(WPARAM first, LPARAM second) {
    return RunWindowTask<CuttingDialog>(first, second, [](CuttingDialog& dialog, LPARAM) {
        // The online check: the signed-in user's record, dropped.
        CustomerManage scratch;
        std::wstring ignored;
        // Whatever the reason for the failure, the user sees the one check-Internet text.
        if (!RequestUserGetInfo(UnicodeToUtf8(GetAppGlobalData().loginUserId), scratch, ignored)) {
            return Refused(L"MainWndDesignNoCuttingCheckInternet");
        }
        const CuttingParameters parameters = dialog.GetCuttingParameters();
        const HWND window = dialog.GetTaskMessageWindow();
        std::wstring machine;
        int stop = 0;
        std::string plot;
        // The combos and the cutting view belong to the dialog's thread.
        RunOnWindowThread(window, [&] {
            // These locals are captured by reference and read right after the call, so the step
            // must have finished when RunOnWindowThread returns.
            machine = dialog.GetMachineText();
            stop = dialog.GetStopPosition();
            dialog.GetCuttingView().Curve2PLTString(stop, plot, parameters.segment, parameters.endOffset,
                                                    parameters.startOffset, parameters.dialectCode, parameters.scaleX,
                                                    parameters.scaleY);
        });
        // Stored before the empty check, so an empty result also replaces the text of an earlier
        // cut and TaskCuttingSend then refuses it.
        dialog.PlotText() = plot;
        if (plot.empty()) {
            return Refused(L"MainWndDesignNoDrawingInCanvas");
        }
        // A second window step, so that the record is filled only once there is something to cut.
        RunOnWindowThread(window,
                          [&] { dialog.FillCutingLog(dialog.DrawingRecord(), machine, dialog.CuttingRecord()); });
        return TaskOutcome{true, TaskResult::CutPrepared, TaskPage::Cutting, std::nullopt};
    });
}

int TaskCuttingSend(WPARAM first, LPARAM second) {
    return RunWindowTask<CuttingDialog>(first, second, [](CuttingDialog& dialog, LPARAM) {
        if (dialog.PlotText().empty()) {
            return Refused(L"MainWndDesignNoDrawingInCanvas");
        }
        // The dialog posts its own result.
        return TaskOutcome{dialog.SendPlotToDevice(), std::nullopt, TaskPage::Cutting, std::nullopt};
    });
}
