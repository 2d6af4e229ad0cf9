// The nesting dialog opened as the design workspace opens it, over a design view holding
// selected pieces, and driven through the test driver only.
#pragma once

#include "ui/design/ShowCarDataNestDialog.h"

#include "ui/design/DesignCarDataNest.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/language/LanguageResources.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/Module.h"
#include "service/cache/AppGlobalData.h"
#include "tests/model/CurveShapes.h"
#include "tests/nesting-engine/InterfaceTestSupport.h"
#include "ui/design/DrawViewHosts.h"
#include "view/CGLDrawView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using XY = std::vector<std::pair<float, float>>;

inline XY RectXY(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

inline std::wstring MessageText(const wchar_t* key) {
    return GetLanguageText(key);
}

class NestDialogFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadLanguageResources()); }

    void SetUp() override {
        nxetest::UsePrivateRuntimeFolder();
        CPaintManagerUI::SetResourcePath(ARDENIX_TEST_SKIN_DIR);
        GetAppGlobalData().appSettings = AppSettings();
        WNDCLASSEXW wc{};
        wc.lpfnWndProc = &DefWindowProcW;
        wc.lpszClassName = L"NestDialogTestOwner";
        RegisterClassExW(&wc);
        owner = CreateWindowExW(0, L"NestDialogTestOwner", L"", WS_VISIBLE, 0, 0, 900, 600, nullptr, nullptr, nullptr,
                                nullptr);
        ASSERT_NE(owner, nullptr);
        // The design view on its host, as the workspace shows it.
        designHost = CreateDesignViewHost(GetModuleHandleW(nullptr), owner);
        ASSERT_NE(designHost, nullptr);
        MoveWindow(designHost, 0, 0, 400, 300, TRUE);
        driver.PumpUntilIdle();
        ASSERT_NE(design.GetModel(), nullptr);
        design.ClearScreen();
        design.SetUnit(0);
        design.SetCarFilmSize(1520, 15000);
    }

    void TearDown() override {
        if (dialog && IsWindow(dialogWindow)) {
            // Whatever a test left running ends before the views go.
            dialog->NestJob().Stop();
            nxetest::WaitClosed();
            DestroyWindow(dialogWindow);
            driver.PumpUntilIdle();
        }
        // A run whose dialog went before it closed is closed before the next test's.
        EXPECT_TRUE(nxetest::WaitClosed());
        design.ClearScreen();
        DestroyWindow(designHost);
        DestroyWindow(owner);
        driver.PumpUntilIdle();
        CPaintManagerUI::SetResourcePath(L"");
    }

    void AddPiece(const XY& outer, const std::vector<XY>& holes = {}, bool selected = true) {
        std::vector<CGLCurve> inner;
        for (const XY& hole : holes)
            inner.push_back(Polyline(hole));
        CGLCurveGroup group;
        group.AddDomain2Group(DomainOf(Polyline(outer), inner));
        group.SetSelected(selected);
        ASSERT_TRUE(design.GetModel()->AddCurveGroup(group, false));
    }

    // Opens the dialog through the launcher and drives it. The launcher hands nothing back: the
    // dialog is reached through its window, the active one once it shows.
    void OpenDialog() {
        ASSERT_EQ(ShowCarDataNestDialog(owner, &pool, false), 1);
        dialogWindow = GetActiveWindow();
        wchar_t className[32] = {};
        GetClassNameW(dialogWindow, className, 32);
        ASSERT_EQ(std::wstring(className), L"CarDataNestWnd");
        dialog = dynamic_cast<DesignCarDataNest*>(
            reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(dialogWindow, GWLP_USERDATA)));
        ASSERT_NE(dialog, nullptr);
        driver.Use(dialogWindow);
        driver.PumpUntilIdle();
    }

    // Replaces an edit's text as a user would: into the edit, erase, type.
    void Retype(const wchar_t* edit, const std::wstring& text) {
        driver.Click(edit);
        driver.SendKey(VK_END);  // the click left the caret where it landed
        driver.Type(std::wstring(driver.Text(edit).GetLength(), L'\b'));
        driver.Type(text);
    }

    // Moves the focus away from the edits (onto the progress bar).
    void Unfocus() { driver.Click(L"NestingProgress"); }

    std::vector<std::wstring> BoxTexts() const {
        std::vector<std::wstring> texts;
        for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    CUITestDriver driver;
    CThreadPool pool{2, 4};
    HWND owner = nullptr;
    HWND designHost = nullptr;
    CGLDrawView& design = GetDesignView();
    CGLDrawView& nesting = GetNestPreviewView();
    DesignCarDataNest* dialog = nullptr;  // owned by its window, used only while that lives
    HWND dialogWindow = nullptr;
};
