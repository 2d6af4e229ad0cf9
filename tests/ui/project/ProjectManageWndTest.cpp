// The project-management frame and the first page in the main window: the page menu by the
// role's permissions and the language, the starting page, the refill of a chosen page
// without a request, and the first page's picture.
#include "ui/project/ProjectManageWnd.h"

#include "foundation/controls/CFileListUI.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UIScrollBar.h"
#include "platform/ui/UITileLayout.h"
#include "tests/support/PaintedLayoutFaults.h"
#include "tests/ui/project/ProjectPageFixture.h"
#include "ui/project/ProjDrawingDesignWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Checks which page-menu options a role and language give, where the frame starts, and that
// changing pages refills lists from the cache. The tests run directly on the shared fixture, which
// signs in, grants all menu keys and, in OpenMainWindow, clicks through to project management and
// clears the request record. Permissions and language therefore have to be set before the window
// opens, and a test that tries several settings closes the window between them. The option names
// here are what the menu tests loop over, so an option absent from a case's expected set is
// checked to be hidden.
const wchar_t* const kOptions[] = {L"UserManage",    L"RoleManage",       L"CustomerManage",
                                   L"DrawingDesign", L"DrawingReview",    L"DrawingTest",
                                   L"DrawingShare",  L"AttributeSetting", L"SystemSetting"};

TEST_F(ProjectPageTest, TheRoleMenuChoosesTheOptionsAndTheStartingPage) {
    struct Case {
        const char* name;
        bool grantAll;
        // Written over the grantAll value key by key, so a case states just its exceptions.
        std::map<std::wstring, bool> permissions;  // on top of that
        // Removes the key from the map altogether, which is a different case from a false entry:
        // an erased design key leaves the option shown, a false one hides it.
        std::vector<std::wstring> erased;
        std::set<std::wstring> shown;
        int tab;                  // -1: no page shown
        const wchar_t* selected;  // the option selected at start, or null
    };
    // The user, role and attribute options are left out: they stay hidden even with all keys
    // granted.
    const std::set<std::wstring> usual = {L"CustomerManage", L"DrawingDesign", L"DrawingReview",
                                          L"DrawingTest",    L"DrawingShare",  L"SystemSetting"};
    // The start page moves on as permissions fall away. With design granted or its key erased it
    // is tab 3; with design and review refused it is the customer tab 2, with no option marked;
    // with customers refused too it is the test tab 7.
    const Case cases[] = {
        {"every key granted; the user option stays hidden", true, {}, {}, usual, 3, L"DrawingDesign"},
        {"no design key: the layout's visibility", true, {}, {L"DrawingDesign"}, usual, 3, L"DrawingDesign"},
        {"design and review refused",
         true,
         {{L"DrawingDesign", false}, {L"DrawingReview", false}},
         {},
         {L"CustomerManage", L"DrawingTest", L"DrawingShare", L"SystemSetting"},
         2,
         nullptr},
        {"customers refused stay hidden",
         true,
         {{L"CustomerManage", false}},
         {},
         {L"DrawingDesign", L"DrawingReview", L"DrawingTest", L"DrawingShare", L"SystemSetting"},
         3,
         L"DrawingDesign"},
        {"only testing",
         true,
         {{L"CustomerManage", false}, {L"DrawingDesign", false}, {L"DrawingReview", false}},
         {},
         {L"DrawingTest", L"DrawingShare", L"SystemSetting"},
         7,
         L"DrawingTest"},
        {"every key refused", false, {}, {}, {}, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This rewrites the keys already in the map and adds none. The design key erased by the
        // second case returns because the third case sets it through operator[], so the order of
        // the cases matters here.
        for (auto& [key, granted] : GetAppGlobalData().menuPermissions) {
            granted = c.grantAll;
        }
        for (const auto& [key, granted] : c.permissions) {
            SetPermission(key.c_str(), granted);
        }
        for (const std::wstring& key : c.erased) {
            ErasePermission(key.c_str());
        }
        OpenMainWindow();
        for (const wchar_t* option : kOptions) {
            EXPECT_EQ(driver.IsVisible(option), c.shown.count(option) == 1) << UnicodeToUtf8(option);
            // The null test comes first because a std::wstring must not be built from a null
            // pointer; a null entry then requires that no option is selected.
            EXPECT_EQ(driver.IsSelected(option), c.selected != nullptr && std::wstring(c.selected) == option)
                << UnicodeToUtf8(option);
        }
        // With all keys refused the whole page switch must be hidden, so its current index is not
        // compared in that case.
        EXPECT_EQ(driver.IsVisible(L"ModelManageSwitch"), c.tab != -1);
        if (c.tab != -1) {
            EXPECT_EQ(CurrentTab(), c.tab);
        }
        // The next case needs a new window, since the menu is settled when the frame starts.
        CloseMainWindow();
    }
}

TEST_F(ProjectPageTest, ChineseLabelsStartWithFourSpacesAndEnglishKeepsTheLayoutsTexts) {
    const std::map<std::wstring, std::wstring> chinese = {
        {L"UserManage", L"    用户管理"},    {L"RoleManage", L"    角色管理"},    {L"CustomerManage", L"    客户图档"},
        {L"DrawingDesign", L"    图档设计"}, {L"DrawingReview", L"    图档审核"}, {L"DrawingTest", L"    图档测试"},
        {L"DrawingShare", L"    图档分享"},  {L"SystemSetting", L"    系统设置"}};
    // The layout's texts are not the control names throughout: CustomerManage reads "CustomerFile"
    // and DrawingDesign reads "GraphicDesign".
    const std::map<std::wstring, std::wstring> english = {
        {L"UserManage", L"UserManage"},       {L"RoleManage", L"RoleManage"},
        {L"CustomerManage", L"CustomerFile"}, {L"DrawingDesign", L"GraphicDesign"},
        {L"DrawingReview", L"GraphicReview"}, {L"DrawingTest", L"GraphicTest"},
        {L"DrawingShare", L"GraphicShare"},   {L"SystemSetting", L"SystemConfig"}};
    for (const bool inEnglish : {false, true}) {
        SCOPED_TRACE(inEnglish ? "English" : "Chinese");
        // Set before the window opens, so the labels are made in the language under test; the
        // fixture's TearDown switches back to Chinese.
        SetEnglishLanguage(inEnglish);
        OpenMainWindow();
        for (const auto& [option, label] : inEnglish ? english : chinese) {
            EXPECT_EQ(driver.Text(option.c_str()).str(), label);
            auto* control = driver.FindAs<COptionUI>(option.c_str());
            // The user and role options keep the layout's colour along with its text.
            const bool personal = option == L"UserManage" || option == L"RoleManage";
            if (!(inEnglish && personal)) {
                EXPECT_EQ(control->GetTextColor(), 0xFF464646u) << UnicodeToUtf8(option);
            }
        }
        CloseMainWindow();
    }
}

TEST_F(ProjectPageTest, TheMainMenuOffersProjectManagementOnlyToARoleGrantedIt) {
    SetPermission(L"ProjectManage", false);
    OpenMainWindow();
    EXPECT_FALSE(driver.IsVisible(L"ProjectManage"));
    CloseMainWindow();

    SetPermission(L"ProjectManage", true);
    OpenMainWindow();
    EXPECT_TRUE(driver.IsVisible(L"ProjectManage"));
    EXPECT_TRUE(driver.IsSelected(L"ProjectManage"));
    // Index 1 of the main switch holds project management; the first page is index 0.
    EXPECT_EQ(driver.FindAs<CTabLayoutUI>(L"MainMenuSwitch")->GetCurSel(), 1);
    EXPECT_TRUE(driver.IsVisible(L"DrawingDesign"));
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/project-frame.png"));
}

TEST_F(ProjectPageTest, ChoosingAPageOrTheMainOptionRefillsFromTheCacheWithoutARequest) {
    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < 3; ++i) {
        Json::Value row;
        row["urlid"] = "r" + std::to_string(i);
        row["filename"] = "图" + std::to_string(i);
        row["usestatus"] = "0";
        rows.append(row);
    }
    // The rows must be at the service before the find click below, which is the one fetch this
    // test allows.
    service.SetCollection("drawings", rows);
    OpenMainWindow();
    ProjDrawingDesignWnd* design = frame->GetDesignPage();
    driver.Click(L"DrawingFindBtn");
    driver.PumpUntilIdle();
    auto* list = driver.FindAs<CFileListUI>(L"ProjectDesignMsgBody_List");
    ASSERT_EQ(list->GetCount(), 3);
    // From here to the end nothing may be requested and no wait splash may appear, so both records
    // start empty after the find.
    service.ClearRequests();
    splashTexts.clear();

    for (const wchar_t* option :
         {L"CustomerManage", L"DrawingReview", L"DrawingTest", L"DrawingShare", L"SystemSetting"}) {
        driver.Click(option);
        driver.PumpUntilIdle();
        EXPECT_TRUE(driver.IsSelected(option)) << UnicodeToUtf8(option);
    }
    // The design list shown anew holds the cache's page again.
    design->FillList(0, 0, 1, {});
    // The list was just emptied by hand while the cache kept its page, so three rows can come back
    // only through a refill.
    driver.Click(L"DrawingDesign");
    driver.PumpUntilIdle();
    EXPECT_EQ(list->GetCount(), 3);
    // So does the main menu's option, for the tab that is current.
    design->FillList(0, 0, 1, {});
    // Leaving for the first page makes the click on the main option a real change, and the design
    // tab must still be the current one.
    driver.Click(L"ProjectFirstPage");
    driver.Click(L"ProjectManage");
    driver.PumpUntilIdle();
    EXPECT_EQ(CurrentTab(), ProjectManageWnd::kDesignTab);
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(driver.Text(L"DrawingDataTotalPageNum").str(), L"3");
    // The tabs without a page refill nothing.
    design->FillList(0, 0, 1, {});
    frame->RefreshPage(ProjectManageWnd::kAttributeTab);
    frame->RefreshPage(ProjectManageWnd::kUserTab);
    // The list was emptied again before the two RefreshPage calls; a refill by either of them
    // would show as a count of 3.
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(splashTexts.empty());
}

TEST_F(ProjectPageTest, TheFirstPageScrollsOnePictureAndItsHiddenButtonsDoNothing) {
    OpenMainWindow();
    driver.Click(L"ProjectFirstPage");
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.FindAs<CTabLayoutUI>(L"MainMenuSwitch")->GetCurSel(), 0);
    auto* picture = driver.FindAs<CButtonUI>(L"FirstPagePicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(driver.IsVisible(L"FirstPagePicture"));
    EXPECT_EQ(picture->GetFixedWidth(), 1000);
    EXPECT_EQ(picture->GetFixedHeight(), 2247);
    // Centred: as much room on either side.
    const RECT shown = driver.Rect(L"FirstPagePicture");
    const RECT page = driver.Rect(L"FirstPageTile");
    auto* tile = driver.FindAs<CTileLayoutUI>(L"FirstPageTile");
    ASSERT_NE(tile->GetVerticalScrollBar(), nullptr);
    // A visible vertical scroll bar takes its thickness from the right side, so it is subtracted
    // before the margins are compared.
    const int scrollWidth =
        tile->GetVerticalScrollBar()->IsVisible() ? tile->GetVerticalScrollBar()->GetThickness() : 0;
    // The tolerance of 1 covers an odd remainder: a picture 1000 wide in 1265 free pixels gets
    // margins of 132 and 133.
    EXPECT_NEAR(shown.left - page.left, page.right - scrollWidth - shown.right, 1);
    for (const wchar_t* button :
         {L"FirstPageSoftwareIntroduction", L"FirstPageGlobalDistributors", L"FirstPageDataUpdate",
          L"FirstPageProductManual", L"FirstPageConstructionAttention"}) {
        EXPECT_FALSE(driver.IsVisible(button)) << UnicodeToUtf8(button);
        // The buttons are hidden, so a click notification is built by hand and given to the
        // window, as if the button had sent it.
        TNotifyUI click;
        click.sType = DUI_MSGTYPE_CLICK;
        click.pSender = driver.Find(button);
        window->Notify(click);
    }
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_TRUE(service.Requests().empty());
    const std::string faults = PaintedLayoutReport(*driver.Manager());
    // An empty report means no layout faults were found; otherwise its text is printed with the
    // failure.
    EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace
