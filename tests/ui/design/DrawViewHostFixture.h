// A main window stand-in with the drawing-view hosts over it, driven through the test driver.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../../platform/ui/TestWindow.h"
#include "../../view/ViewDrawingHelpers.h"
#include "app/DrawViews.h"
#include "drawframe/CGLDrawFrame.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/Module.h"
#include "service/cache/AppGlobalData.h"
#include "ui/design/DrawViewHosts.h"

using Notice = std::pair<WPARAM, LPARAM>;

class DrawViewHostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppSettings& settings = GetAppGlobalData().appSettings;
        settings.SetUserUnit(0);
        settings.SetFilmSize("");
        settings.SetScreenTri(0);
        Pick() = DesignPickState{};
        main = driver.Open(&parent, nullptr, WS_POPUP, 0, 1000, 700);
        ASSERT_NE(main, nullptr);
    }

    void TearDown() override {
        for (HWND host : hosts)
            if (IsWindow(host))
                DestroyWindow(host);
        DestroyWindow(main);
        driver.PumpUntilIdle();
        Pick() = DesignPickState{};
    }

    static DesignPickState& Pick() { return GetAppGlobalData().designPickState; }

    // A host placed at (x, y, width, height) in the main window.
    HWND Place(HWND host, int x, int y, int width, int height) {
        EXPECT_NE(host, nullptr);
        if (host == nullptr)
            return nullptr;
        hosts.push_back(host);
        MoveWindow(host, x, y, width, height, TRUE);
        driver.PumpUntilIdle();
        return host;
    }
    HWND OpenDesignHost() {
        return Place(CreateDesignViewHost(GetModuleHandleW(nullptr), main), kLeft, kTop, kWidth, kHeight);
    }

    // The main window's point over a world point of a view whose host sits at (left, top).
    static POINT PointOf(CGLDrawView& view, double x, double y, int left = kLeft, int top = kTop) {
        CPoint screen;
        view.getGLDrawFrame()->WorldToScreen(Position3D(x, y, 0, 1), screen);
        return POINT{screen.x + left, screen.y + top};
    }
    // Two rectangles (each 200 by 100 mm around the origin), fitted into the view.
    static void AddTwoPieces(CGLDrawView& view, bool select) {
        std::vector<BlockLoopWire> loops{RectRecord(-300, -50, -100, 50), RectRecord(100, -50, 300, 50)};
        view.AddDemain2Model(loops, false);
        if (select)
            view.SelectAllModelSelected();
        view.UpdateViewRect(true);
    }
    static std::size_t GroupCount(CGLDrawView& view) {
        std::vector<CGLCurveGroup*> groups;
        view.GetModel()->GetAllGroup(groups);
        return groups.size();
    }
    std::vector<Notice> TakeNotices() {
        driver.PumpUntilIdle();
        std::vector<Notice> taken = parent.privateMessages;
        parent.privateMessages.clear();
        return taken;
    }

    static constexpr int kLeft = 100, kTop = 50, kWidth = 600, kHeight = 400;
    CUITestDriver driver;
    TestWindow parent{LR"(<Window size="1000,700"><VerticalLayout bkcolor="#FFE0E0E0"/></Window>)", L"HostParentWnd"};
    HWND main = nullptr;
    std::vector<HWND> hosts;
};
