// The library's share page in the main window, signed in against the test service: its
// buttons by status and selection, the share dialog and the withdrawal with the service's
// shares, sending back and submitting with their requests, and opening drawings into the
// design workspace with their size.
#include "ui/project/ProjDrawingShareWnd.h"

#include "platform/ui/UIListHeader.h"
#include "platform/ui/UIListHeaderItem.h"
#include "platform/win32/MessageBox.h"
#include "tests/ui/project/LibraryPageFixture.h"
#include "thumbnail/DrawingThumbnails.h"
#include "ui/design/CurrentDrawingKind.h"

#include <gtest/gtest.h>

namespace {

// Also the order in which the tests expect VisibleOf to return the names, since its result is
// compared directly with this vector.
const std::vector<std::wstring> kShareButtons = {L"ShareDrawBtn", L"ShareCancelDrawBtn", L"ShareDrawView",
                                                 L"ShareDrawDesign", L"ShareDrawReview"};
using Sent = std::vector<std::pair<std::string, std::string>>;

// Drawings waiting to be shared, "s0" ..., the first `shared` of them shared as "S<i>" / "pw<i>".
Json::Value WaitingShare(int count, int shared = 0) {
    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        // State 5 is the status the page asks for when it opens, so these rows appear on the first
        // search without choosing an option.
        Json::Value row = LibraryRow("s" + std::to_string(i), "分享" + std::to_string(i), 5);
        // WaitingShare(3, 1) gives s0 the pair "S0" and "pw0" and leaves s1 and s2 without these
        // members. They are absent rather than empty, which is what OpenShare tests for.
        if (i < shared) {
            row["shareNum"] = "S" + std::to_string(i);
            row["sharePwd"] = "pw" + std::to_string(i);
        }
        rows.append(row);
    }
    return rows;
}

// Adds the share page and its seeded shares to the library fixture. As page is null until
// OpenShare has run, a test calls that first.
class SharePageTest : public LibraryPageTest {
protected:
    void OpenShare(const Json::Value& rows, bool withDesignPlatform = false) {
        OpenPage(L"Share", rows, withDesignPlatform);
        page = frame->GetSharePage();
        ASSERT_EQ(CurrentTab(), ProjectManageWnd::kShareTab);
        // The service's shares of the seeded rows.
        Json::Value shares(Json::arrayValue);
        // Shares are a collection of their own in the service, so a row that shows a number also
        // needs an entry here for a withdrawal to remove. Rows without a number get none.
        for (const Json::Value& row : rows) {
            if (row.isMember("shareNum")) {
                Json::Value share;
                share["sourcetype"] = 0;
                share["sourceid"] = row["urlid"];
                share["sharenum"] = row["shareNum"];
                // A row may have a number but no password. Reading the missing member of a const
                // value yields null and adds nothing to the row.
                share["sharepwd"] = row["sharePwd"];
                share["phone"] = "";
                shares.append(share);
            }
        }
        service.SetCollection("shares", shares);
    }

    ProjDrawingShareWnd* page = nullptr;
};

TEST_F(SharePageTest, TheFiveButtonsAppearOnlyOnTheWaitingShareListWithATickedRow) {
    Json::Value rows = WaitingShare(3, 1);
    // A drawing in state 1, which the first search must leave out: four rows are seeded and three
    // are listed. It is the one row of the waiting-review list at the end of the test.
    rows.append(LibraryRow("r0", "待审", 1));
    OpenShare(rows);
    EXPECT_TRUE(driver.IsSelected(L"Share_DisplayWaitShare"));
    EXPECT_EQ(List()->GetCount(), 0);
    EXPECT_TRUE(VisibleOf(kShareButtons).empty());
    ASSERT_EQ(List()->GetHeader()->GetCount(), 22);
    // Header index 5 is entry 3 of Cells, which skips the check box and the picture. The 22
    // columns therefore give 20 texts per row.
    EXPECT_EQ(List()->GetHeader()->GetItemAt(5)->GetText().str(), L"分享编号");
    EXPECT_EQ(List()->GetHeader()->GetItemAt(5)->GetFixedWidth(), 100);
    EXPECT_EQ(driver.Text(L"ShareCancelDrawBtn").str(), L"取消共享");

    Find();
    EXPECT_EQ(service.RequestsTo(kDrawListPath).at(0).Param("usestatus"), "5");
    ASSERT_EQ(List()->GetCount(), 3);
    EXPECT_EQ(List()->GetListItemAt(0)->GetFixedHeight(), 85);
    EXPECT_EQ(Cells(0), (std::vector<std::wstring>{L"高版本",
                                                   L"s0",
                                                   L"分享0",
                                                   L"S0",
                                                   L"pw0",
                                                   L"车衣",
                                                   L"宝马",
                                                   L"2019",
                                                   L"X5",
                                                   L"XDRIVE30I",
                                                   L"2019",
                                                   L"Current",
                                                   L"PPF",
                                                   L"BMW",
                                                   L"X5",
                                                   L"XDRIVE30I",
                                                   L"1.26",
                                                   L"启用",
                                                   L"2024-03-01 10:00:00",
                                                   L"前杠"}));
    SelectRows({1});
    // Row 1 has no share, yet the withdraw button appears too. Visibility depends on the status
    // and the tick, and whether the row is shared is checked on the click.
    EXPECT_EQ(VisibleOf(kShareButtons), kShareButtons);
    SelectRows({});
    EXPECT_TRUE(VisibleOf(kShareButtons).empty());

    // The header box: every row, then none.
    auto* box = driver.FindAs<CListHeaderItemUI>(L"ShareHeaderBox");
    // Ticking the header box must reach the rows and then the buttons, so messages are pumped
    // before either is read.
    box->SetCheck(true);
    driver.PumpUntilIdle();
    EXPECT_EQ(List()->GetSelectedCount(), 3);
    EXPECT_EQ(VisibleOf(kShareButtons), kShareButtons);
    box->SetCheck(false);
    driver.PumpUntilIdle();
    EXPECT_TRUE(VisibleOf(kShareButtons).empty());

    ChooseStatus(L"Share_DisplayWaitCheck");
    ASSERT_EQ(List()->GetCount(), 1);
    // A ticked row is not enough: under any status but waiting-share the buttons must stay hidden.
    SelectRows({0});
    EXPECT_TRUE(VisibleOf(kShareButtons).empty());
}

TEST_F(SharePageTest, ShareOpensTheDialogWithANewNumberAndAcceptanceRefreshesTheList) {
    OpenShare(WaitingShare(2));
    Find();
    SelectRows({0, 1});
    ClickButton(L"ShareDrawBtn");
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"Please select a data to share！"});

    // Cancelled: nothing sent, the list as it was.
    std::wstring proposed;
    // The handler is registered before the click, because the dialog is modal and has to be
    // answered while the click is still being handled. It captures proposed by reference, so the
    // number outlives the dialog.
    driver.OnModal(L"DataSavedFileShareWndWnd", [&](CUITestDriver& d, CWindowWnd*) {
        proposed = d.Text(L"ShareFileIdEdits").str();
        d.Click(L"ShareFile_CancelBtn");
        d.PumpUntilIdle();
    });
    service.ClearRequests();
    SelectRows({1});
    ClickButton(L"ShareDrawBtn");
    // Asserted first, so that an empty text ends the test here instead of making stoi throw. Seven
    // digits without a leading zero give the range 1000000 to 9999999 below.
    ASSERT_EQ(proposed.size(), 7u);
    EXPECT_GE(std::stoi(proposed), 1000000);
    EXPECT_LE(std::stoi(proposed), 9999999);
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(Cells(1)[3], L"");

    driver.OnModal(L"DataSavedFileShareWndWnd", [&](CUITestDriver& d, CWindowWnd*) {
        proposed = d.Text(L"ShareFileIdEdits").str();
        d.TypeText(L"ShareFilePasswordEdits", L"pw-9");
        d.Click(L"ShareFile_OkBtn");
        d.PumpUntilIdle();
    });
    SelectRows({1});
    ClickButton(L"ShareDrawBtn");
    // The cancelled dialog sent nothing, so one request in total means that accepting sent it
    // once. The ASSERT also guards the index used below.
    ASSERT_EQ(service.RequestsTo(kSharePath).size(), 1u);
    Json::Value body;
    Json::Reader().parse(service.RequestsTo(kSharePath)[0].body, body);
    EXPECT_EQ(body["sourcetype"].asInt(), 0);
    EXPECT_EQ(body["sourceid"].asString(), "s1");
    // The number sent must be the one the dialog displayed, not one drawn again on acceptance.
    EXPECT_EQ(body["sharenum"].asString(), UnicodeToUtf8(proposed));
    // The requests were cleared after the search, so a list request found here was made by the
    // acceptance itself.
    EXPECT_FALSE(service.RequestsTo(kDrawListPath).empty());
    EXPECT_EQ(Cells(1)[3], proposed);
    EXPECT_EQ(Cells(1)[4], L"pw-9");
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

TEST_F(SharePageTest, WithdrawTakesASharedRowAndSendsTheLibrarySourceType) {
    Json::Value rows = WaitingShare(3, 2);
    // Leaves s1 with the number "S1" alone. The page counts a row as shared when it has both
    // parts, so the withdrawal is refused and nothing is sent.
    rows[1].removeMember("sharePwd");  // a number without a password
    OpenShare(rows);
    Find();
    SelectRows({1});
    ClickButton(L"ShareCancelDrawBtn");
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"请选择一个已分享数据！"});
    EXPECT_TRUE(service.RequestsTo(kCancelSharePath).empty());

    SelectRows({0});
    ClickButton(L"ShareCancelDrawBtn");
    // The "0" matches the source type that OpenShare gives its seeded shares and that the share
    // dialog sends.
    EXPECT_EQ(SentTo(kCancelSharePath, "sourcetype"), (Sent{{"s0", "0"}}));
    EXPECT_EQ(Cells(0)[3], L"");  // refreshed: the service dropped the share
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

TEST_F(SharePageTest, SendBackWithdrawsTheShareMovesTheDrawingAndClosesItsTab) {
    OpenShare(WaitingShare(2, 1), true);
    Find();
    SelectRows({0});
    // Opens s0 first, so that there is a tab for the send-back to close. The click on
    // ProjectManage then returns to the library, where the list is.
    ClickButton(L"ShareDrawView");
    ASSERT_TRUE(driver.PumpUntil([&] { return window->IsDesignPlatformSelected(); }));
    driver.Click(L"ProjectManage");
    driver.PumpUntilIdle();
    service.ClearRequests();

    SelectRows({0, 1});
    ClickButton(L"ShareDrawDesign");
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"请选择一个待分享数据！"});
    EXPECT_TRUE(service.Requests().empty());

    SelectRows({0});
    ClickButton(L"ShareDrawDesign");
    // One click sends two requests: the share is withdrawn, and the drawing moves from state 5 to
    // 0.
    EXPECT_EQ(SentTo(kCancelSharePath, "sourcetype"), (Sent{{"s0", "0"}}));
    EXPECT_EQ(SentTo(kApprovePath, "usestatus"), (Sent{{"s0", "0"}}));
    int kind = -1;
    std::wstring name;
    std::string id;
    // Holds both when no tab is current and when another drawing's tab is; it fails only if s0 is
    // still the current one.
    EXPECT_FALSE(Tabs()->GetCurrentTabInfo(kind, name, id) && id == "s0");
    // Of the two seeded drawings s1 is still in state 5, while s0 no longer matches the filter.
    EXPECT_EQ(List()->GetCount(), 1);
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);

    // A row of another state (the list still shows it): nothing changes.
    CProjectData other;
    other.urlid = "s1";
    other.useStatusNumber = 1;
    // Puts a state 1 record into the list while the waiting-share option stays selected, so the
    // button is offered and the refusal has to come from the row's own state.
    page->FillList(1, 1, 1, {other});
    service.ClearRequests();
    SelectRows({0});
    ClickButton(L"ShareDrawDesign");
    EXPECT_TRUE(service.RequestsTo(kApprovePath).empty());
    EXPECT_EQ(BoxTexts().back(), L"置为未通过失败!");
}

TEST_F(SharePageTest, SubmitToReviewAsksItsQuestionFirst) {
    OpenShare(WaitingShare(2));
    Find();
    SelectRows({0, 1});
    ClickButton(L"ShareDrawReview");
    // A single click with two rows ticked shows two boxes, in this order.
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"Please select a file", L"请选择一个待分享数据！"}));

    SelectRows({1});
    // The answer is queued before the click, since the box opens and must be answered during it.
    driver.AnswerNextMessageBox(IDNO);
    ClickButton(L"ShareDrawReview");
    EXPECT_EQ(BoxTexts().back(), L"确认将“分享1”等图纸提交审核？");
    // The low four bits of the type hold the button set; the mask drops the icon and other flags.
    EXPECT_EQ(driver.MessageBoxes().back().type & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_TRUE(service.RequestsTo(kApprovePath).empty());

    SelectRows({1});
    driver.AnswerNextMessageBox(IDYES);
    ClickButton(L"ShareDrawReview");
    // Submitting moves s1 from state 5 to 1, which takes it out of this list and leaves s0.
    EXPECT_EQ(SentTo(kApprovePath, "usestatus"), (Sent{{"s1", "1"}}));
    EXPECT_EQ(List()->GetCount(), 1);
}

TEST_F(SharePageTest, OpeningTwoDrawingsPutsTheSizeIntoTheWorkspaceAndMarksTheShareKind) {
    Json::Value rows = WaitingShare(2);
    // Gives the second drawing a file of its own, so the two opened drawings do not share one
    // source.
    rows[1]["url"] = "file:audi-a6l-rear.pdd";
    OpenShare(rows, true);
    Find();
    // Set to a value that is not a share's, so the 2 expected below must have been written by
    // opening the drawings.
    CurrentDrawingKind() = -1;
    SelectRows({0, 1});
    ClickButton(L"ShareDrawView");
    ASSERT_TRUE(driver.PumpUntil([&] { return window->IsDesignPlatformSelected(); }));
    int kind = -1;
    std::wstring name;
    std::string id;
    ASSERT_TRUE(Tabs()->GetCurrentTabInfo(kind, name, id));
    EXPECT_EQ(kind, static_cast<int>(DrawingTabKind::Share));
    EXPECT_EQ(id, "s1");
    EXPECT_EQ(CurrentDrawingKind(), 2);
    std::string width;
    std::string height;
    // The expected texts are computed from the view that is open, so no sizes are fixed here. The
    // length field takes the height and the width field the width.
    thumbnail::GetUsefullDataSizeText(GetDesignView(), width, height);
    EXPECT_EQ(UnicodeToUtf8(driver.Text(L"ToolsSumLengthEdit").str()), height);
    EXPECT_EQ(UnicodeToUtf8(driver.Text(L"ToolsSumWidthEdit").str()), width);
    EXPECT_EQ(height.substr(height.size() - 2), "mm");
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(SharePageTest, ScreenshotOfAPage) {
    // Two shared rows and three without a share, so the picture shows filled and empty share
    // columns.
    OpenShare(WaitingShare(5, 2));
    Find();
    SelectRows({0});
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/share-page.png"));
}

}  // namespace
