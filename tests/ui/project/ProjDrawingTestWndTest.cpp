// The library's test page in the main window, signed in against the test service: its texts,
// the buttons by status and selection, sending back and submitting with their requests,
// questions and tabs, the failures when nothing changed, and opening drawings.
#include "ui/project/ProjDrawingTestWnd.h"

#include "platform/ui/UIListHeader.h"
#include "platform/win32/MessageBox.h"
#include "tests/ui/project/LibraryPageFixture.h"
#include "ui/design/CurrentDrawingKind.h"

#include <gtest/gtest.h>

namespace {

// Drives the library's test page through its controls and judges it by what it leaves behind: list
// rows, visible buttons, message boxes, recorded requests and drawing tabs. OpenTest opens the
// page on seeded rows, Find then loads the list, and SelectRows has to come before an action
// button is clicked. The button names here are listed in the order in which VisibleOf must return
// them. The service's request record is shared by all steps of a test, so it is cleared wherever a
// later check must count one action alone.
const std::vector<std::wstring> kTestButtons = {L"TestModify", L"TestNoPass", L"SubmitTestReview", L"SubmitTestShare"};
using Sent = std::vector<std::pair<std::string, std::string>>;

// Drawings waiting for test, "t0" ..., their files the sample library's.
Json::Value WaitingTest(int count) {
    // The three files repeat through i % 3, so WaitingTest(5) gives rows 3 and 4 the files of rows
    // 0 and 1.
    const char* files[] = {"bmw-x5-full.pdd", "audi-a6l-rear.pdd", "bmw-x5-rear.pdd"};
    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        // The 4 is the status that the page's find request must ask for as usestatus; with i = 1
        // the row is "t1", named "测试1".
        rows.append(LibraryRow("t" + std::to_string(i), "测试" + std::to_string(i), 4, files[i % 3]));
    }
    return rows;
}

class TestPageTest : public LibraryPageTest {
protected:
    // The page pointer is fetched after OpenPage because the frame belongs to the window opened
    // there. A failed assertion ends this helper, not the test that called it.
    void OpenTest(const Json::Value& rows, bool withDesignPlatform = false) {
        OpenPage(L"Test", rows, withDesignPlatform);
        page = frame->GetTestPage();
        ASSERT_EQ(CurrentTab(), ProjectManageWnd::kTestTab);
    }
    // Opens the rows' drawings into tabs of the test kind, back on the test page afterwards.
    void OpenDrawings(std::initializer_list<int> rows) {
        SelectRows(rows);
        ClickButton(L"TestModify");
        // The switch to the design platform is waited for before going back; clearing the requests
        // afterwards keeps the opening's traffic out of the caller's counts.
        ASSERT_TRUE(driver.PumpUntil([&] { return window->IsDesignPlatformSelected(); }));
        driver.Click(L"ProjectManage");
        driver.PumpUntilIdle();
        service.ClearRequests();
    }
    // Gives an empty string both when there is no current tab and when its kind is not the test
    // kind, so a match on an id proves the kind as well.
    std::string CurrentTabId() {
        int kind = -1;
        std::wstring name;
        std::string id;
        return Tabs()->GetCurrentTabInfo(kind, name, id) && kind == static_cast<int>(DrawingTabKind::Test) ? id : "";
    }

    ProjDrawingTestWnd* page = nullptr;
};

TEST_F(TestPageTest, StartKeepsEnglishColumnsAndHidesTheWaitingShareOption) {
    OpenTest(WaitingTest(1));  // Chinese
    EXPECT_FALSE(driver.IsVisible(L"Test_DisplayWaitShare"));
    EXPECT_TRUE(driver.IsSelected(L"Test_DisplayWaitTest"));
    EXPECT_EQ(driver.Text(L"Test_DisplayWaitTest").str(), L"待测试");
    EXPECT_EQ(driver.Text(L"TestFindBtn").str(), L"查找");
    EXPECT_EQ(driver.Text(L"SubmitTestShare").str(), L"Submit sharing");
    const std::vector<std::wstring> titles = {
        L"Preview",   L"ID",        L"Filename", L"Library", L"Make",          L"Year",       L"Model",
        L"Sub-model", L"StartYear", L"EndYear",  L"Area",    L"DrawingStatus", L"Createtime", L"Remark"};
    CListHeaderUI* header = List()->GetHeader();
    ASSERT_EQ(header->GetCount(), 15);
    // Header item 0 stands before the titled columns, so title i is compared with item i + 1:
    // "Preview" with item 1, "Remark" with item 14.
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(header->GetItemAt(i + 1)->GetText().str(), titles[i]) << i;
    }
    Find();
    EXPECT_EQ(service.RequestsTo(kDrawListPath).at(0).Param("usestatus"), "4");
    // Thirteen texts answer to fourteen titles: they start at "ID", as the preview column
    // contributes no text.
    EXPECT_EQ(Cells(0),
              (std::vector<std::wstring>{L"t0", L"测试0", L"车衣", L"宝马", L"2019", L"X5", L"XDRIVE30I", L"2019",
                                         L"Current", L"1.26", L"启用", L"2024-03-01 10:00:00", L"前杠"}));
    EXPECT_EQ(List()->GetListItemAt(0)->GetFixedHeight(), 85);
    EXPECT_TRUE(VisibleOf(kTestButtons).empty());
    SelectRows({0});
    EXPECT_EQ(VisibleOf(kTestButtons), kTestButtons);
    ChooseStatus(L"Test_DisplayPublish");
    SelectRows({});
    EXPECT_TRUE(VisibleOf(kTestButtons).empty());
}

TEST_F(TestPageTest, RejectSendsDesignAndClosesTheTabWhileSubmittingToSharingKeepsIt) {
    OpenTest(WaitingTest(3), true);
    Find();
    OpenDrawings({0, 1});
    ASSERT_EQ(CurrentTabId(), "t1");

    // Two selected rows are too many for a rejection. The request check after the single-row
    // rejection also covers this click, since nothing is cleared in between.
    SelectRows({0, 1});
    ClickButton(L"TestNoPass");
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"Please select a document to be rejected"});
    SelectRows({1});
    ClickButton(L"TestNoPass");
    EXPECT_EQ(SentTo(kApprovePath, "usestatus"), (Sent{{"t1", "0"}}));
    EXPECT_EQ(CurrentTabId(), "t0");  // its tab closed, the one before it shown
    ASSERT_EQ(List()->GetCount(), 2);

    service.ClearRequests();
    SelectRows({0});
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    driver.AnswerNextMessageBox(IDNO);
    ClickButton(L"SubmitTestShare");
    EXPECT_EQ(BoxTexts().back(), L"确认将“测试0”等图纸提交内部分享？");
    EXPECT_TRUE(service.RequestsTo(kApprovePath).empty());
    SelectRows({0});
    driver.AnswerNextMessageBox(IDYES);
    ClickButton(L"SubmitTestShare");
    EXPECT_EQ(SentTo(kApprovePath, "usestatus"), (Sent{{"t0", "5"}}));
    EXPECT_EQ(CurrentTabId(), "t0");
    ASSERT_EQ(List()->GetCount(), 1);  // the refreshed waiting-test list without it
    // "t1" was rejected and "t0" submitted, so "t2" has moved up to row 0 and is what the next
    // selection hits.
    EXPECT_EQ(List()->GetListItemAt(0)->GetUserData().str(), L"t2");

    service.ClearRequests();
    SelectRows({0});
    driver.AnswerNextMessageBox(IDYES);
    ClickButton(L"SubmitTestReview");
    EXPECT_EQ(driver.MessageBoxes().back().text, L"确认将“测试2”等图纸提交审核？");
    EXPECT_EQ(SentTo(kApprovePath, "usestatus"), (Sent{{"t2", "1"}}));
    EXPECT_EQ(List()->GetCount(), 0);
}

TEST_F(TestPageTest, ActionsOnARowOfAnotherStateChangeNothingAndSayWhy) {
    OpenTest(WaitingTest(1));
    Find();
    // Has the id of the seeded drawing but status 1 instead of 4, and is put into the list
    // directly, without the service.
    CProjectData other;
    other.urlid = "t0";
    other.fileName = L"别的";
    other.useStatusNumber = 1;
    const struct {
        const wchar_t* button;
        const wchar_t* failure;
    } cases[] = {{L"TestNoPass", L"置为未通过失败!"},
                 {L"SubmitTestReview", L"批转换失败！"},
                 {L"SubmitTestShare", L"提交共享失败!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeToUtf8(c.button));
        page->FillList(1, 1, 1, {other});
        service.ClearRequests();
        SelectRows({0});
        // With Yes queued for all three buttons, a declined question cannot be the reason that no
        // request is sent.
        driver.AnswerNextMessageBox(IDYES);
        ClickButton(c.button);
        EXPECT_TRUE(service.RequestsTo(kApprovePath).empty());
        EXPECT_EQ(BoxTexts().back(), c.failure);
        EXPECT_EQ(driver.MessageBoxes().back().caption, L"提示");
        EXPECT_EQ(List()->GetCount(), 1);
    }
    // Nothing selected: the first box and the action's own.
    SelectRows({});
    ClickButton(L"SubmitTestShare");
    const std::vector<std::wstring> boxes = BoxTexts();
    // The three cases above have left their boxes in the record, so just the last two are
    // compared.
    EXPECT_EQ(std::vector<std::wstring>(boxes.end() - 2, boxes.end()),
              (std::vector<std::wstring>{L"Please select a file", L"请选择一个文档"}));
}

TEST_F(TestPageTest, OpeningMarksTheTestKind) {
    OpenTest(WaitingTest(1), true);
    Find();
    // Set to a value no check expects, so the 3 below must come from opening the drawing and not
    // from an earlier test.
    CurrentDrawingKind() = -1;
    OpenDrawings({0});
    EXPECT_EQ(CurrentTabId(), "t0");
    EXPECT_EQ(CurrentDrawingKind(), 3);
    EXPECT_FALSE(GetDesignView().IsEmpty());
}

TEST_F(TestPageTest, ScreenshotOfAPage) {
    OpenTest(WaitingTest(5));
    Find();
    SelectRows({2});
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/test-page.png"));
}

}  // namespace
