// The cutting dialog's tasks against the test service and a real cutting view with pieces on
// its film: the online check, the plotter text made with the stop combo's selection, the
// record filled on the dialog's thread, and the send refused without a text.
#include "service/tasks/CuttingTasks.h"

#include "cutting/PltDialectGenerators.h"
#include "cutting/PltTextEntry.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/threads/CThreadPool.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WinUser.h"
#include "service/LoginRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/CuttingDialog.h"
#include "service/tasks/TaskFrame.h"
#include "tests/model/CurveShapes.h"
#include "tests/service/ServiceFixture.h"
#include "tests/service/tasks/StepServingWindow.h"
#include "view/CGLDrawView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The dialog's parameters and the texts the test makes itself share this dialect, so the two can
// be compared character by character.
constexpr int kDialect = 2;

// Plays both the window that receives the task's message and the interface the task calls back.
// The methods that read the combos or fill the record call Touch first; the preparation test then
// checks offThread to see that they ran on the window's thread.
class RecordingCuttingDialog : public StepServingWindow, public CuttingDialog {
public:
    HWND GetTaskMessageWindow() const override { return GetHWND(); }
    void SetTaskText(const std::wstring& text) override { operationMessage = text; }
    std::string& PlotText() override { return plot; }
    CutingLog& CuttingRecord() override { return record; }
    const CProjectData& DrawingRecord() const override { return drawing; }
    // These values are repeated in the direct Curve2PLTString calls of the preparation test;
    // changing them here alone breaks that comparison.
    CuttingParameters GetCuttingParameters() const override { return {-1.0, 0.0, 0.0, kDialect, 1.0, 1.0}; }
    CGLDrawView& GetCuttingView() override { return *view; }
    std::wstring GetMachineText() override {
        Touch();
        return machine;
    }
    int GetStopPosition() override {
        Touch();
        ++stopReads;
        return stop;
    }
    int FillCutingLog(const CProjectData&, const std::wstring& machineText, CutingLog& filled) override {
        Touch();
        // Copying the machine text into the record shows that the task passed on what
        // GetMachineText gave it, and replaces the "untouched" marker from SetUp.
        filled.cutMac = machineText;
        filled.fileName = L"filled";
        return 1;
    }
    bool SendPlotToDevice() override {
        ++sends;
        // The success message comes from the device's side. As the send test expects exactly one
        // message, TaskCuttingSend must not post a success of its own.
        PostTaskMessage(GetHWND(), TaskResult::JobDone, TaskPage::Cutting);
        return true;
    }

    // Borrowed from the fixture and null until SetUp fills it, so it has to be set before a task
    // runs.
    CGLDrawView* view = nullptr;
    std::wstring machine = L"Plotter A";
    int stop = 0;
    std::string plot;
    CutingLog record;
    CProjectData drawing;
    std::wstring operationMessage;
    std::atomic<int> sends{0};
    int stopReads = 0;                                     // UI thread only
    std::vector<std::pair<WPARAM, std::wstring>> handled;  // code and operation message on arrival

protected:
    LPCTSTR GetWindowClassName() const override { return L"RecordingCuttingDialog"; }
    void OnTaskMessage(WPARAM result, LPARAM page) override {
        if (page == static_cast<LPARAM>(TaskPage::Cutting)) {
            // The text is copied when the message arrives, so a task that posted first and stored
            // its text afterwards could be caught with the old text.
            handled.emplace_back(result, operationMessage);
        }
    }
};

class CuttingTasksTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        GetAppGlobalData().loginUserId = L"1";
        RegisterPltGenerators();
        RegisterViewPltText();
        WNDCLASSEXW wc{};
        wc.lpfnWndProc = &DefWindowProcW;
        wc.lpszClassName = L"CuttingTasksTestCanvas";
        RegisterClassExW(&wc);
        canvas = CreateWindowExW(0, L"CuttingTasksTestCanvas", L"", WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(canvas, nullptr);
        ASSERT_EQ(view.InitOpenGL(canvas, false, true, true, false), 1);
        dialog.view = &view;
        ASSERT_NE(driver.Open(&dialog), nullptr);
        // A marker for the refusal tests: if it is still there after a run, the record was not
        // filled.
        dialog.record.cutMac = L"untouched";
    }
    void TearDown() override {
        // The pool goes first because its tasks use the view and the dialog. The OpenGL context is
        // then released while its window still exists.
        pool.reset();
        view.DestroyOpenGL();
        DestroyWindow(canvas);
        ServiceFixture::TearDown();
    }

    void AddTwoPieces() {
        // The rectangles span x from -100 to 100 and from -300 to -200, leaving a gap of 100, so
        // the pieces do not overlap. A failed assertion in the loop leaves this helper, not the
        // calling test.
        for (const CGLCurve& outline : {Rect(-100, -50, 100, 50), Rect(-300, -50, -200, 50)}) {
            CGLCurveGroup piece;
            piece.AddDomain2Group(DomainOf(outline));
            ASSERT_TRUE(view.GetModel()->AddCurveGroup(piece, false));
        }
    }

    std::vector<std::pair<WPARAM, std::wstring>> Run(TaskFunction task) {
        // The handled list grows over the whole test, so the old length is kept and just the
        // messages of this run are returned.
        const std::size_t before = dialog.handled.size();
        // The flag is shared with the queued function, so it stays valid if the wait gives up
        // before the task has finished.
        auto ran = std::make_shared<std::atomic<bool>>(false);
        EXPECT_TRUE(pool->PostTask(
            [task, ran](WPARAM first, LPARAM second) {
                const int result = task(first, second);
                *ran = true;
                return result;
            },
            reinterpret_cast<WPARAM>(static_cast<CuttingDialog*>(&dialog)), 0));
        // The test thread has to pump messages here instead of blocking, since the task needs the
        // dialog's thread to answer it. The flag can turn true before the posted message is
        // handled, hence the second pump until idle.
        EXPECT_TRUE(driver.PumpUntil([ran] { return ran->load(); }));
        driver.PumpUntilIdle();
        return {dialog.handled.begin() + static_cast<std::ptrdiff_t>(before), dialog.handled.end()};
    }

    using Handled = std::vector<std::pair<WPARAM, std::wstring>>;
    static WPARAM Code(TaskResult result) { return static_cast<WPARAM>(result); }

    CUITestDriver driver;
    HWND canvas = nullptr;
    CGLDrawView view;
    RecordingCuttingDialog dialog;
    std::unique_ptr<CThreadPool> pool = std::make_unique<CThreadPool>(1, 2);
};

TEST_F(CuttingTasksTest, PreparationMakesTheTextWithTheStopSelectionAndFillsTheRecord) {
    AddTwoPieces();
    dialog.stop = 3;
    EXPECT_EQ(Run(TaskCuttingPrepare), (Handled{{Code(TaskResult::CutPrepared), L""}}));
    std::string direct;
    view.Curve2PLTString(3, direct, -1.0, 0.0, 0.0, kDialect, 1.0, 1.0);
    std::string fromCentre;
    // The same film is plotted with stop 0 to prove that the selection matters for these pieces.
    // If both texts were equal, a task that ignored the combo would pass unnoticed.
    view.Curve2PLTString(0, fromCentre, -1.0, 0.0, 0.0, kDialect, 1.0, 1.0);
    EXPECT_FALSE(dialog.plot.empty());
    EXPECT_EQ(dialog.plot, direct);
    EXPECT_NE(dialog.plot, fromCentre);
    EXPECT_EQ(dialog.record.cutMac, L"Plotter A");
    EXPECT_EQ(dialog.sends, 0);  // the dialog records the cut before anything is sent
    EXPECT_FALSE(dialog.offThread);
}

TEST_F(CuttingTasksTest, RefusedPreparationsStoreTheirTextAndLeaveTheRecord) {
    // Nothing on the film.
    EXPECT_EQ(Run(TaskCuttingPrepare),
              (Handled{{Code(TaskResult::JobFailed), GetLanguageText(L"MainWndDesignNoDrawingInCanvas")}}));
    EXPECT_EQ(dialog.record.cutMac, L"untouched");
    EXPECT_TRUE(dialog.plot.empty());

    // The service cannot be reached: no text is made at all.
    AddTwoPieces();
    // The address changes after the login in SetUp, and with pieces on the film, so the online
    // check is the one thing left that can refuse.
    UseBaseUrl(RefusedBaseUrl());
    const int readsBefore = dialog.stopReads;
    EXPECT_EQ(Run(TaskCuttingPrepare),
              (Handled{{Code(TaskResult::JobFailed), GetLanguageText(L"MainWndDesignNoCuttingCheckInternet")}}));
    EXPECT_TRUE(dialog.plot.empty());
    // An unchanged count shows that the task gave up before it asked for the stop selection, and
    // so before any plotting.
    EXPECT_EQ(dialog.stopReads, readsBefore);
    EXPECT_EQ(dialog.record.cutMac, L"untouched");
}

TEST_F(CuttingTasksTest, SendingNeedsAPlotText) {
    EXPECT_EQ(Run(TaskCuttingSend),
              (Handled{{Code(TaskResult::JobFailed), GetLanguageText(L"MainWndDesignNoDrawingInCanvas")}}));
    EXPECT_EQ(dialog.sends, 0);
    dialog.plot = "IN;PU0,0;";
    // The refusal text of the first run is still expected with JobDone: a send that succeeds does
    // not clear or replace the operation message.
    EXPECT_EQ(Run(TaskCuttingSend),
              (Handled{{Code(TaskResult::JobDone), GetLanguageText(L"MainWndDesignNoDrawingInCanvas")}}));
    EXPECT_EQ(dialog.sends, 1);
}

}  // namespace
