// The program's start-up parts: after InstallProgramParts, and nothing else, every seam the
// program needs is set.
#include "program/ProgramParts.h"

#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "platform/ui/WinUser.h"
#include "service/ThumbnailRenderer.h"
#include "tests/model/CurveShapes.h"
#include "thumbnail/DesignThumbnailRenderer.h"
#include "view/CGLDrawView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ProgramParts : public ::testing::Test {
protected:
    void SetUp() override {
        InstallProgramParts();
        WNDCLASSEXW wc{};
        wc.lpfnWndProc = &DefWindowProcW;
        wc.lpszClassName = L"ProgramPartsCanvas";
        RegisterClassExW(&wc);
        canvas = CreateWindowExW(0, L"ProgramPartsCanvas", L"", WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(canvas, nullptr);
        ASSERT_EQ(view.InitOpenGL(canvas, false, true, true, false), 1);
    }
    void TearDown() override {
        view.DestroyOpenGL();
        DestroyWindow(canvas);
    }

    HWND canvas = nullptr;
    CGLDrawView view;
};

TEST_F(ProgramParts, EveryDialectWritesTheFilmOfOneRectangleInBothOrders) {
    CGLCurveGroup piece;
    piece.AddDomain2Group(DomainOf(Rect(-100, -50, 100, 50)));
    ASSERT_TRUE(view.GetModel()->AddCurveGroup(piece, false));
    // Segment 0 cuts by the pieces' right edges; -1 in nearest order, through the loop-start finder.
    for (int dialect = 0; dialect < 8; ++dialect) {
        for (double segment : {0.0, -1.0}) {
            std::string out;
            view.Curve2PLTString(1, out, segment, 0.0, 0.0, dialect, 1.0, 1.0);
            EXPECT_FALSE(out.empty()) << "dialect " << dialect << ", segment " << segment;
        }
    }
}

TEST_F(ProgramParts, TheMainWindowGetsEveryPageAndHost) {
    const MainWindowPages& pages = GetProgramMainWindowPages();
    EXPECT_TRUE(pages.dataCenter);
    EXPECT_TRUE(pages.projectManage);
    EXPECT_TRUE(pages.designPlatform);
    EXPECT_TRUE(pages.projectFirstPage);
    EXPECT_TRUE(pages.cuttingLogs);
    EXPECT_TRUE(pages.savedFiles);
    EXPECT_TRUE(pages.designViewHost);
    EXPECT_TRUE(pages.modelPickViewHost);
    EXPECT_TRUE(pages.designToolBar);
    EXPECT_TRUE(pages.passwordDialog);
    // Real time for the timed threads.
    EXPECT_EQ(pages.autosaveClock, nullptr);
    EXPECT_EQ(pages.tokenClock, nullptr);
}

TEST_F(ProgramParts, TheUploadsRenderTheirThumbnailsInScratchViews) {
    const std::shared_ptr<ThumbnailRenderer> renderer = CurrentThumbnailRenderer();
    EXPECT_NE(dynamic_cast<DesignThumbnailRenderer*>(renderer.get()), nullptr);
}

}  // namespace
