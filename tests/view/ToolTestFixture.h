// The drawing tools driven as a user drives them: a toolkit canvas opened by the test
// driver, mouse and key messages through its message loop, one world unit per pixel with
// the origin at the canvas centre (pixel (200, 150)) and y up.
#pragma once

#include "TestCanvas.h"
#include "drawframe/CGLDrawFrame.h"
#include "drawframe/TipsText.h"
#include "view/CCreateMeasure.h"
#include "view/CGLDrawView.h"

#include "geometry/GeomPolyLine.h"
#include "model/CGLCurveModel.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WinUser.h"
#include "platform/win32/DialogScript.h"
#include "platform/win32/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each test gets a canvas window whose messages drive the view's current tool. SetUp fills the
// shared tip dictionary, opens the window, sets the view volume and forces a paint, in that order.
// The input helpers turn world points into client pixels through Px and deliver them through the
// driver or as posted messages. Curves and Points read the results back from the model. Tips,
// measure results, the dialog script and key states live outside the fixture, so TearDown resets
// them for the next test.
class ToolTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override {
        ardenix::ResetDialogScript();
        // Each of these keys maps to itself in angle brackets, so a test can tell from the tip
        // text alone which message was chosen.
        for (const wchar_t* key :
             {L"CSM_CREATELINETIPS1",         L"CSM_CREATELINETIPS2",        L"CSM_CREATEPOLYLINETIPS1",
              L"CSM_CREATETRITIPS1",          L"CSM_CREATETRITIPS2",         L"CSM_CREATETRITIPS3",
              L"CSM_CREATERECTTIPS1",         L"CSM_CREATERECTTIPS2",        L"CSM_CREATECIRCLETIPS1",
              L"CSM_CREATECIRCLETIPS2",       L"CSM_CREATEEIIIPSETIPS1",     L"CSM_CREATEEIIIPSETIPS2",
              L"CSM_CREATEEIIIPSETIPS3",      L"CSM_CREATECURVETIPS1",       L"CSM_CREATEMEASURETIPS1",
              L"CSM_CREATEMEASURETIPS2",      L"CSM_CURVESelf_intersecting", L"CSM_CURVESelf_intersecting1",
              L"CSM_CURVESelf_intersecting2", L"MainWndDesignWaringTips"})
            tipDictionary[key] = std::wstring(L"<") + key + L">";
        // The polyline and curve tips come in halves, worded so that a number fits between them,
        // as in "Click vertex 3, right-click to finish".
        tipDictionary[L"CSM_CREATEPOLYLINETIPS20"] = L"Click vertex ";
        tipDictionary[L"CSM_CREATEPOLYLINETIPS21"] = L", right-click to finish";
        tipDictionary[L"CSM_CREATECURVETIPS20"] = L"Click point ";
        tipDictionary[L"CSM_CREATECURVETIPS21"] = L", Enter to edit";
        hwnd = driver.Open(&canvas, nullptr, WS_POPUP, 0, kWidth, kHeight);
        // A failure here leaves SetUp at once and the test body is skipped, but TearDown still
        // runs, which is why it checks hwnd first.
        ASSERT_NE(hwnd, nullptr);
        frame = view.getGLDrawFrame();
        // The volume has the window's own size, which makes one world unit one pixel. Px counts on
        // this.
        frame->FitViewVolume(static_cast<float>(kWidth), static_cast<float>(kHeight));
        // The conversions read the projection the last paint applied.
        InvalidateRect(hwnd, nullptr, FALSE);
        driver.PumpUntilIdle();
        model = view.GetModel();
        measureResultList.clear();
    }

    void TearDown() override {
        if (hwnd)
            DestroyWindow(hwnd);
        driver.PumpUntilIdle();
        tipDictionary.clear();
        measureResultList.clear();
        ardenix::ResetDialogScript();
        // A test that ends early with Ctrl or Alt held must not leave the key down for the next
        // one.
        SetKeyDown(VK_CONTROL, false);
        SetKeyDown(VK_MENU, false);
    }

    // The pixel of a world point and back.
    static POINT Px(double x, double y) {
        // Pixel y grows downwards, so y is subtracted: world (10, 20) gives 10 + 200 = 210 and 150
        // - 20 = 130.
        return POINT{static_cast<LONG>(std::lround(x + kWidth / 2)), static_cast<LONG>(std::lround(kHeight / 2 - y))};
    }
    Position3D World(POINT p) {
        Position3D w;
        frame->ScreenToWorld(CPoint(p.x, p.y), w, true);
        return w;
    }

    void Click(double x, double y) { driver.ClickAt(Px(x, y)); }
    void Move(double x, double y) { driver.MouseMove(Px(x, y)); }
    // A press and release with no move before it.
    void Press(double x, double y, WPARAM keys = 0) {
        Post(WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
        Post(WM_LBUTTONUP, x, y, keys);
    }
    // Pumping after each post means one message is handled before the next is queued. The keys
    // value fills only the message's flags and does not change the key state that SetKeyDown sets.
    void Post(UINT message, double x, double y, WPARAM keys) {
        const POINT p = Px(x, y);
        PostMessageW(hwnd, message, keys, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        driver.PumpUntilIdle();
    }
    // A press, a move with the button held and the release there.
    void Drag(double x0, double y0, double x1, double y1, WPARAM keys = 0) {
        Post(WM_LBUTTONDOWN, x0, y0, keys | MK_LBUTTON);
        // Mouse flags describe the buttons after the event, so the press and the move carry the
        // left button and the release does not.
        Post(WM_MOUSEMOVE, x1, y1, keys | MK_LBUTTON);
        Post(WM_LBUTTONUP, x1, y1, keys);
    }
    void RightClick(double x, double y) { driver.RightClickAt(Px(x, y)); }
    void Key(UINT vk) { driver.SendKey(vk); }

    // Null when there is no current tool or it is of another type, so a test can also use it to
    // check which tool is active.
    template <typename Tool> Tool* Current() { return dynamic_cast<Tool*>(view.GetCurrentTool()); }
    std::wstring Tip() { return view.GetTipMess(); }

    // Returns copies, so a test holds no pointers to the model's curves while later input adds or
    // removes some.
    std::vector<CGLCurve> Curves() {
        std::vector<CGLCurve*> curves;
        model->GetAllCurve(curves);
        std::vector<CGLCurve> copies;
        for (CGLCurve* c : curves)
            copies.push_back(*c);
        return copies;
    }
    static std::vector<Position3D> Points(const CGLCurve& curve) { return curve.GetGeomCurve().GetPolyLine1(); }

    // An open polyline placed in the drawing before a tool starts.
    void AddOpenPolyline(const std::vector<Position3D>& points) {
        GeomPolyLine geometry(points);
        geometry.SetGeomCurve(points);
        CGLCurve curve(geometry);
        model->AddGLCurve(curve);
    }

    static Position3D P(float x, float y) { return Position3D(x, y, 0.0f, 1.0f); }

    CUITestDriver driver;
    // The canvas is given the view, so the view must be declared first; members are destroyed in
    // reverse, and the view outlives the canvas.
    CGLDrawView view;
    ToolkitCanvas canvas{view};
    HWND hwnd = nullptr;
    // The frame and the model are borrowed from the view and are not deleted here.
    CGLDrawFrame* frame = nullptr;
    CGLCurveModel* model = nullptr;
};

// The point argument is evaluated twice, so it should have no side effects.
#define EXPECT_AT(point, ex, ey)                                                                                       \
    do {                                                                                                               \
        EXPECT_NEAR((point).X(), (ex), 1e-3) << #point << " x";                                                        \
        EXPECT_NEAR((point).Y(), (ey), 1e-3) << #point << " y";                                                        \
    } while (0)
