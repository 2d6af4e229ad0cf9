// The main window of MainWindowFixture with its two floating tool bars, and the message 2022
// codes that reach its design page (the real page, recording what it is handed).
#pragma once

#include "MainWindowFixture.h"

#include "../../view/ViewDrawingHelpers.h"
#include "drawframe/CGLDrawFrame.h"
#include "service/tasks/TaskMessage.h"

#include <utility>
#include <vector>

// The real design page; keeps the (wParam, lParam) of every message 2022 it is handed.
class RecordingDesignPage : public DesignPlatformWnd {
public:
    using DesignPlatformWnd::DesignPlatformWnd;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        if (uMsg == kTaskMessage)
            taskCodes.emplace_back(wParam, lParam);
        return DesignPlatformWnd::HandleMessage(uMsg, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> taskCodes;
};

class ToolBarFixture : public MainWindowFixture {
protected:
    using Codes = std::vector<std::pair<WPARAM, LPARAM>>;

    void TearDown() override {
        for (CGLDrawView* view : {&GetDesignView(), &GetPatternView()})
            view->ClearScreen();
        MainWindowFixture::TearDown();
    }

    void OpenWithBars() {
        MainWindowPages pages = Pages();
        pages.designPlatform = [this](CMainWnd* owner) {
            auto page = std::make_unique<RecordingDesignPage>(owner);
            designPage = recording = page.get();
            return page;
        };
        window = std::make_unique<CMainWnd>(&pool, pages);
        ASSERT_NE(driver.Open(window.get(), nullptr, WS_POPUP, 0, 1280, 720), nullptr);
        ASSERT_NE(window->GetDesignBtnWnd(), nullptr);
        ASSERT_NE(window->GetCarTypeBtnWnd(), nullptr);
        mainWindow = window->GetHWND();
        designBar = window->GetDesignBtnWnd()->GetHWND();
        patternBar = window->GetCarTypeBtnWnd()->GetHWND();
    }

    // The codes the design page got since the last call.
    Codes TakeCodes() {
        Codes codes;
        codes.swap(recording->taskCodes);
        return codes;
    }

    // A window's top-left corner relative to the main window's.
    POINT OffsetOf(HWND hwnd) {
        const RECT r = WindowRectOf(hwnd);
        return POINT{r.left, r.top};
    }

    // Drives a bar (or the main window again), pumping what waits first.
    void Drive(HWND hwnd) {
        driver.PumpUntilIdle();
        driver.Use(hwnd);
    }

    // Pieces over rectangles, one piece per call, as the view's loop records bring them.
    static void AddPiece(CGLDrawView& view, float x0, float y0, float x1, float y1) {
        std::vector<BlockLoopWire> loops{RectRecord(x0, y0, x1, y1)};
        view.AddDemain2Model(loops, false);
    }
    static std::vector<CGLCurveGroup*> Pieces(CGLDrawView& view) { return GroupsOf(*view.GetModel()); }

    RecordingDesignPage* recording = nullptr;
    HWND mainWindow = nullptr;
    HWND designBar = nullptr;
    HWND patternBar = nullptr;
};
