// The main window on its design page, with a recording page standing for the other pages (it
// sees what the design page lets through), texts that name their keys, and helpers to put
// parts on the design view and to reach its points through the driver.
#pragma once

#include "MainWindowFixture.h"

#include "../../view/ViewDrawingHelpers.h"
#include "drawframe/CGLDrawFrame.h"
#include "platform/ui/UIOption.h"
#include "service/tasks/TaskMessage.h"
#include "ui/design/DesignDialogMessages.h"

#include <string>
#include <vector>

// The keys and wheel turns a page after the design page got.
class RecordingPage : public PageController {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
    };
    std::vector<Message> messages;

    void InitWindow() override {}
    void Notify(TNotifyUI&) override {}
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM) override {
        if (uMsg == WM_KEYDOWN || uMsg == WM_MOUSEWHEEL)
            messages.push_back({uMsg, wParam});
        return 0;
    }
    bool SawKey(WPARAM key) const {
        for (const Message& m : messages)
            if (m.message == WM_KEYDOWN && m.wParam == key)
                return true;
        return false;
    }
    bool SawWheel() const {
        for (const Message& m : messages)
            if (m.message == WM_MOUSEWHEEL)
                return true;
        return false;
    }
};

class DesignPageFixture : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        TipsLanguageMap texts;
        for (const wchar_t* key : {L"MainWndDesignCannotUndo",    L"MainWndDesignCannotRedo",
                                   L"MainWndDesignPromptTips",    L"MainWndPartToEdited",
                                   L"MainWndNonEditableDrawings", L"MainWndSelf-intersecting",
                                   L"MainWndInnerRingIntersect",  L"MainWndUnselectedPartInCanvas",
                                   L"MainWndSelectBLAlign",       L"MainWndDesignGetErrorDrawing",
                                   L"MainWndDesignErrorTips",     L"MainWndMaxNumViews",
                                   L"MainWndDesignWaringTips",    L"CSM_THETIPS",
                                   L"CSM_CREATELINETIPS1",        L"CSM_CREATEPOLYLINETIPS1",
                                   L"CSM_CREATETRITIPS1",         L"CSM_CREATERECTTIPS1",
                                   L"CSM_CREATECIRCLETIPS1",      L"CSM_CREATEEIIIPSETIPS1",
                                   L"CSM_CREATECURVETIPS1"})
            texts[key] = key;
        UseLanguage(L"Keys", texts, false);
    }

    void TearDown() override {
        CGLDrawView& view = GetDesignView();
        view.InitDataStatic();
        view.ClearScreen();
        view.SetSelectMode(0);
        view.SetOpenLayoutDiagram(0);
        view.InitGLButtion();
        GetPatternView().ClearScreen();
        CreateTextWndHandle = nullptr;
        ModifySizeWndHandle = nullptr;
        MainWindowFixture::TearDown();
    }

    // The main window with the design page selected.
    void OpenDesignPage() {
        MainWindowPages pages = Pages();
        pages.dataCenter = [this](CMainWnd*) {
            auto page = std::make_unique<RecordingPage>();
            otherPage = page.get();
            return page;
        };
        window = std::make_unique<CMainWnd>(&pool, pages);
        ASSERT_NE(driver.Open(window.get(), nullptr, WS_POPUP, 0, 1280, 720), nullptr);
        driver.SelectOption(L"DesignPlatform");
        ASSERT_TRUE(window->IsDesignPlatformSelected());
    }

    // One part per outline on the design view (fitted into it), none selected; into an empty
    // drawing they keep their places.
    static void AddParts(const std::vector<BlockLoopWire>& loops) {
        BlockLoopWireMap parts{{"parts", loops}};
        GetDesignView().AddDemain2Model(parts);
    }

    // A key with modifiers held while it is sent.
    void SendKey(UINT key, std::initializer_list<UINT> held = {}) {
        for (UINT modifier : held)
            driver.HoldKey(modifier, true);
        driver.SendKey(key);
        for (UINT modifier : held)
            driver.HoldKey(modifier, false);
    }

    // Message 2022 as a host, dialog or task posts it to the main window.
    void Post2022(WPARAM wParam, LPARAM lParam) {
        PostMessageW(window->GetHWND(), kTaskMessage, wParam, lParam);
        driver.PumpUntilIdle();
    }

    // A world point of the design view as a point of the main window's client.
    POINT DesignPoint(double x, double y) {
        // The view takes a new fit into its projection when it paints.
        InvalidateRect(window->GetDesignViewHost(), nullptr, FALSE);
        driver.PumpUntilIdle();
        CPoint onView;
        GetDesignView().getGLDrawFrame()->WorldToScreen(Position3D(x, y, 0, 1), onView);
        const RECT host = WindowRectOf(window->GetDesignViewHost());
        return POINT{host.left + onView.x, host.top + onView.y};
    }

    static POINT CentreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    std::vector<std::wstring> MessageTexts() const {
        std::vector<std::wstring> texts;
        for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
            texts.push_back(box.caption + L": " + box.text);
        return texts;
    }

    static int ActiveToolState() { return GetAppGlobalData().designPickState.activeToolState; }
    // The view's zoom: larger when zoomed in.
    static double ViewScale(CGLDrawView& view) { return view.getGLDrawFrame()->camera->scale; }

    RecordingPage* otherPage = nullptr;
};
