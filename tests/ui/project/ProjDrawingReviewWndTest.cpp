// The library's review page in the main window, signed in against the test service: its
// columns, rows and scope labels, the buttons by status, selection and role, and what its
// actions send and show; opening drawings into the design workspace.
#include "ui/project/ProjDrawingReviewWnd.h"

#include "foundation/controls/CPictureUI.h"
#include "platform/ui/UIListHeader.h"
#include "platform/ui/UIListHeaderItem.h"
#include "platform/win32/MessageBox.h"
#include "service/cache/AppGlobalData.h"
#include "tests/ui/project/LibraryPageFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The start test compares VisibleOf's result with a vector written in this order, so reordering
// the names changes what it must expect; the status test copies the result into a set and does not
// care. UpdateCompletedData is in no expected list, so the tests fail if it shows up.
const std::vector<std::wstring> kReviewButtons = {
    L"MultiReviewPass", L"ReviewNoPass",   L"DrawingEnable",       L"ViewDrawing",         L"ScopeAll",
    L"ScopeApply",      L"RollBackReview", L"UpdateCompletedData", L"ReleaseCompletedData"};

// Ties the shared library fixture to the review page. A test calls OpenReview first, because page
// is null until then and Show dereferences it.
class ReviewPageTest : public LibraryPageTest {
protected:
    // The rows seed the service, not the list, which stays empty until a search or a status choice
    // loads it. The ASSERT needs a void function and returns from this helper alone, so page is
    // assigned before it.
    void OpenReview(const Json::Value& rows, bool withDesignPlatform = false) {
        OpenPage(L"Review", rows, withDesignPlatform);
        page = frame->GetReviewPage();
        ASSERT_EQ(CurrentTab(), ProjectManageWnd::kReviewTab);
    }
    // A shown record as the list request gives it.
    static CProjectData Record(const std::string& id, int state, const std::wstring& scope = L"0", int isuse = 1) {
        CProjectData record;
        record.urlid = id;
        record.fileName = Utf8ToUnicode("图-" + id);
        // The state is kept both as a number and as text; setting the two from one argument keeps
        // them in agreement.
        record.useStatusNumber = state;
        record.useStatus = std::to_wstring(state);
        record.scope = scope;
        record.isuse = isuse;
        return record;
    }
    // The service holds the drawings of the records; the page shows the records as they are.
    void Show(const std::vector<CProjectData>& records) {
        // The service rows are built from the same records the page gets, so an action that
        // reloads the list afterwards works on matching drawings.
        Json::Value rows(Json::arrayValue);
        for (const CProjectData& record : records) {
            Json::Value row = LibraryRow(record.urlid, UnicodeToUtf8(record.fileName), record.useStatusNumber);
            row["scope"] = UnicodeToUtf8(record.scope);
            row["isuse"] = record.isuse;
            row["cartype"] = "M-" + record.urlid;  // what a car-film search finds it by
            rows.append(row);
        }
        service.SetCollection("drawings", rows);
        // Filling the page directly bypasses the status filter of the list request. That is how a
        // test gets states 1, 2 and 6 into one list, which a search by status would not return
        // together.
        page->FillList(static_cast<int>(records.size()), 1, 1, records);
        // Cleared last, so that what a test reads afterwards was sent by the action under test and
        // not by the setup.
        service.ClearRequests();
    }

    // Borrowed from the main window's frame and not deleted here. Reopening the window makes the
    // old pointer useless, so OpenReview fetches it again each time.
    ProjDrawingReviewWnd* page = nullptr;
};

TEST_F(ReviewPageTest, StartSetsTwentyColumnsAndTheTextsAndARefusedKeyKeepsItsButtonHidden) {
    const std::vector<std::pair<std::wstring, std::wstring>> titles = {
        {L"Preview", L"缩略图"},      {L"Version", L"版本"},
        {L"Scope", L"授权范围"},      {L"ID", L"编号"},
        {L"Name", L"名称"},           {L"Library", L"类型"},
        {L"Make", L"品牌"},           {L"Year", L"年份"},
        {L"Model", L"车系"},          {L"Sub-model", L"车型"},
        {L"StartYear", L"开始年限"},  {L"EndYear", L"结束年限"},
        {L"LibraryEn", L"类型En"},    {L"MakeEn", L"品牌En"},
        {L"ModelEn", L"车系En"},      {L"Sub-modelEn", L"车型En"},
        {L"Area", L"面积"},           {L"DrawingStatus", L"图档状态"},
        {L"CreateTime", L"创建时间"}, {L"Remark", L"备注信息"}};
    // Runs parallel to titles: index i gives the text and the width of the same column, so a new
    // column needs an entry in both.
    const int widths[] = {420, 80,  80,  200, 300, 200, 200, 80,  150, 120,
                          100, 100, 200, 200, 150, 120, 80,  100, 180, 100};
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        // The language is set before the page opens, and the window is closed at the end of the
        // pass, so that the next pass builds its texts in the other language.
        SetEnglishLanguage(english);
        OpenReview(Json::Value(Json::arrayValue));
        CListHeaderUI* header = List()->GetHeader();
        // The 20 titled columns plus the check box column at index 0, which is why title i is
        // looked up at i + 1.
        ASSERT_EQ(header->GetCount(), 21);
        EXPECT_EQ(header->GetItemAt(0)->GetName(), L"ReviewHeaderBox");
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(header->GetItemAt(i + 1)->GetText().str(), english ? titles[i].first : titles[i].second) << i;
            EXPECT_EQ(header->GetItemAt(i + 1)->GetFixedWidth(), widths[i]) << i;
        }
        // These two captions are Chinese in both languages, unlike the ones below that switch with
        // the setting.
        EXPECT_EQ(driver.Text(L"MultiReviewPass").str(), L"通过");
        EXPECT_EQ(driver.Text(L"DrawingEnable").str(), L"启停图纸");
        EXPECT_EQ(driver.Text(L"RollBackReview").str(), english ? L"Reject" : L"退回");
        EXPECT_EQ(driver.Text(L"ReleaseCompletedData").str(), english ? L"Published" : L"发布");
        EXPECT_EQ(driver.Text(L"ReviewFindBtn").str(), english ? L"Find" : L"查找");
        EXPECT_EQ(driver.Text(L"Review_DisplayDone").str(), english ? L"Waiting publish" : L"待发布");
        EXPECT_TRUE(driver.IsSelected(L"Review_DisplayWaitCheck"));
        EXPECT_FALSE(driver.IsVisible(L"Review_DisplayNoPass"));
        EXPECT_TRUE(service.Requests().empty());  // nothing loads at start
        CloseMainWindow();
    }

    // A refused key: hidden at start and after the status table offers the button.
    SetPermission(L"ReviewNoPass", false);
    SetPermission(L"DrawingEnable", true);
    ErasePermission(L"ViewDrawing");
    Json::Value rows(Json::arrayValue);
    rows.append(LibraryRow("r1", "待审", 1));
    OpenReview(rows);
    Find();
    SelectRows({0});
    // The same selection without a refused key shows six buttons in the status test; here
    // ReviewNoPass alone is missing from them.
    EXPECT_EQ(VisibleOf(kReviewButtons), (std::vector<std::wstring>{L"MultiReviewPass", L"DrawingEnable",
                                                                    L"ViewDrawing", L"ScopeAll", L"ScopeApply"}));
}

TEST_F(ReviewPageTest, RowsShowThePictureOrThePlaceholderAndTheScopeLabels) {
    Json::Value rows(Json::arrayValue);
    // Gives the ids "s0", "s1" and "s". The empty scope is expected to read like "1", so "0" is
    // the one value here labelled as open to everyone.
    for (const char* scope : {"0", "1", ""}) {
        Json::Value row = LibraryRow(std::string("s") + scope, "待审", 1);
        row["scope"] = scope;
        rows.append(row);
    }
    // Index 2 is the row with the empty scope; it also serves as the disabled drawing for the
    // status text checked further down.
    rows[2]["isuse"] = 0;
    OpenReview(rows);
    Find();
    // No status was chosen, so the "1" comes from the waiting-review option that is selected at
    // start.
    ASSERT_EQ(service.RequestsTo(kDrawListPath).at(0).Param("usestatus"), "1");
    ASSERT_EQ(List()->GetCount(), 3);
    EXPECT_EQ(List()->GetListItemAt(0)->GetFixedHeight(), 185);
    const struct {
        const wchar_t* text;
        DWORD colour;
    } scopes[] = {{L"所有人", 0xFFFF0000}, {L"申请查看", 0xFFFF00FF}, {L"申请查看", 0xFFFF00FF}};
    for (int row = 0; row < 3; ++row) {
        // Cells and CellColour count differently. Cells leaves out the check box and the picture,
        // so the scope is its entry 1 but column 3 for the colour. In the same way entry 16 below
        // is column 18, the drawing status.
        EXPECT_EQ(Cells(row)[1], scopes[row].text) << row;
        EXPECT_EQ(CellColour(row, 3), scopes[row].colour) << row;
    }
    EXPECT_EQ(Cells(0), (std::vector<std::wstring>{L"高版本", L"所有人", L"s0", L"待审", L"车衣", L"宝马", L"2019",
                                                   L"X5", L"XDRIVE30I", L"2019", L"Current", L"PPF", L"BMW", L"X5",
                                                   L"XDRIVE30I", L"1.26", L"启用", L"2024-03-01 10:00:00", L"前杠"}));
    EXPECT_EQ(Cells(2)[16], L"停用");
    // Column 4 is the id, which carries the plain text colour and shows that the scope colours
    // stay within their own column.
    EXPECT_EQ(CellColour(0, 4), 0xFFCCCCCC);
    // No thumbnail: the program folder's placeholder.
    auto* cell = dynamic_cast<CContainerUI*>(List()->GetListItemAt(0)->GetItemAt(1));
    // The cast gives null if the row's layout changes, and the ASSERT stops the test before the
    // pointer is used.
    ASSERT_NE(cell, nullptr);
    auto* picture = dynamic_cast<CPictureUI*>(cell->GetItemAt(0));
    ASSERT_NE(picture, nullptr);
    const std::wstring image = picture->GetBkImage();
    // The expected ending is 16 characters long, and the folder before it depends on where the
    // program runs. A shorter path would make substr throw instead of failing the comparison.
    EXPECT_EQ(image.substr(image.size() - 16), L"//LogPicture.png");
    // The row's user data holds the drawing's id, so a row can be traced to its drawing without
    // reading a cell.
    EXPECT_EQ(List()->GetListItemAt(1)->GetUserData().str(), L"s1");
}

TEST_F(ReviewPageTest, TheButtonsFollowTheStatusAndTheSelectionAfterEveryMessage) {
    // One drawing for each of the three statuses, so whichever option is chosen lists a single row
    // and index 0 is valid.
    Json::Value rows(Json::arrayValue);
    rows.append(LibraryRow("r1", "待审", 1));
    rows.append(LibraryRow("d1", "待发布", 2));
    rows.append(LibraryRow("p1", "已发布", 6));
    OpenReview(rows);
    struct Case {
        const char* name;
        const wchar_t* option;
        bool select;
        std::set<std::wstring> shown;
    };
    // The order is part of the test, because the cases share one window and each starts with the
    // buttons the previous one left. Moving the published case away from the waiting-review one
    // would lose the direct switch it checks.
    const Case cases[] = {
        {"waiting review, none", L"Review_DisplayWaitCheck", false, {}},
        {"waiting review, a row",
         L"Review_DisplayWaitCheck",
         true,
         {L"MultiReviewPass", L"ReviewNoPass", L"DrawingEnable", L"ViewDrawing", L"ScopeAll", L"ScopeApply"}},
        // Straight from the waiting-review buttons: those of the review decision stay hidden.
        {"published, a row",
         L"Review_DisplayPublish",
         true,
         {L"ViewDrawing", L"RollBackReview", L"ScopeAll", L"ScopeApply"}},
        {"published, none", L"Review_DisplayPublish", false, {}},
        {"waiting publish, a row",
         L"Review_DisplayDone",
         true,
         {L"ViewDrawing", L"RollBackReview", L"ReleaseCompletedData", L"ScopeAll", L"ScopeApply"}},
        {"waiting publish, none", L"Review_DisplayDone", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An option that is already selected would not change, so the list is reloaded by a search
        // instead. Both routes must leave the buttons right: the second case searches, the third
        // switches status.
        if (driver.IsSelected(c.option)) {
            Find();
        } else {
            ChooseStatus(c.option);
        }
        ASSERT_EQ(List()->GetCount(), 1);
        SelectRows(c.select ? std::initializer_list<int>{0} : std::initializer_list<int>{});
        const std::vector<std::wstring> shown = VisibleOf(kReviewButtons);
        EXPECT_EQ(std::set<std::wstring>(shown.begin(), shown.end()), c.shown);
    }
}

TEST_F(ReviewPageTest, EachActionSendsOnlyForTheRowsOfItsState) {
    OpenReview(Json::Value(Json::arrayValue));
    ChooseStatus(L"Review_DisplayWaitCheck");

    // Passing a mix: only the waiting-review rows, and no box.
    Show({Record("r1", 1), Record("d1", 2), Record("r2", 1), Record("p1", 6)});
    SelectRows({0, 1, 2, 3});
    ClickButton(L"MultiReviewPass");
    // Passing moves state 1 to 2. Four rows are ticked, but d1 and p1 are in other states and must
    // not appear among the requests.
    EXPECT_EQ(SentTo(kApprovePath, "usestatus"),
              (std::vector<std::pair<std::string, std::string>>{{"r1", "2"}, {"r2", "2"}}));
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_TRUE(splashClosed);

    // Rejecting takes exactly one row.
    Show({Record("r1", 1), Record("r2", 1)});
    SelectRows({0, 1});
    ClickButton(L"ReviewNoPass");
    // The whole list of boxes is compared, so this also proves that the passing step above added
    // none.
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"Please select a document to be rejected"});
    EXPECT_EQ(driver.MessageBoxes().back().caption, L"提示");
    EXPECT_TRUE(service.Requests().empty());

    // Enabling: 1 for a disabled drawing, 0 for any other flag.
    std::vector<std::pair<std::string, std::string>> enabled;
    // The list is filled anew for each row, so the second pass does not depend on what the first
    // click changed or reloaded. The flag is not simply inverted: 0 sends "1", while 2 sends "0".
    for (int row : {0, 1}) {
        Show({Record("e0", 1, L"0", 0), Record("e2", 1, L"0", 2)});
        SelectRows({row});
        ClickButton(L"DrawingEnable");
        const auto sent = SentTo(kIsUsePath, "isuse");
        enabled.insert(enabled.end(), sent.begin(), sent.end());
    }
    EXPECT_EQ(enabled, (std::vector<std::pair<std::string, std::string>>{{"e0", "1"}, {"e2", "0"}}));

    // Scope everyone on rows that have it already: nothing sent, the failure shown.
    Show({Record("a1", 1, L"0"), Record("a2", 1, L"0")});
    SelectRows({0, 1});
    ClickButton(L"ScopeAll");
    EXPECT_TRUE(service.RequestsTo(kScopePath).empty());
    EXPECT_EQ(BoxTexts().back(), L"置为未通过失败!");
    // The requests were not cleared after ScopeAll, so the two pairs expected below cover both
    // clicks. The rows hold scope "0", which differs from the "1" being set, and so both are sent
    // this time.
    SelectRows({0, 1});
    ClickButton(L"ScopeApply");
    EXPECT_EQ(SentTo(kScopePath, "scope"),
              (std::vector<std::pair<std::string, std::string>>{{"a1", "1"}, {"a2", "1"}}));

    // Taking a publication back.
    ChooseStatus(L"Review_DisplayPublish");
    Show({Record("p1", 6)});
    SelectRows({0});
    ClickButton(L"RollBackReview");
    EXPECT_EQ(SentTo(kRollbackPath, "usestatus"), (std::vector<std::pair<std::string, std::string>>{{"p1", "0"}}));
}

TEST_F(ReviewPageTest, PublishingSendsOnlyTheWaitingPublishRowsAndTheCatalogueFindsThem) {
    OpenReview(Json::Value(Json::arrayValue));
    ChooseStatus(L"Review_DisplayDone");
    std::vector<CProjectData> found;
    // Checked before publishing, so that the later hit can come from this publication alone. The
    // keyword is lower case while Show stores "M-d7", so the search must ignore case.
    GetAppGlobalData().carDataTree.FindByKeywords(L"m-d7", found);
    ASSERT_TRUE(found.empty());
    Show({Record("d7", 2), Record("r7", 1)});
    SelectRows({0, 1});
    ClickButton(L"ReleaseCompletedData");
    // Publishing uses the same request path as passing a review, with status 6 in place of 2. The
    // row r7 is in state 1 and is left out.
    EXPECT_EQ(SentTo(kApprovePath, "usestatus"), (std::vector<std::pair<std::string, std::string>>{{"d7", "6"}}));
    EXPECT_TRUE(driver.MessageBoxes().empty());
    GetAppGlobalData().carDataTree.FindByKeywords(L"m-d7", found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].urlid, "d7");
    // After the refresh the service holds d7 in state 6 and r7 in state 1, and neither matches the
    // waiting-publish filter.
    EXPECT_EQ(List()->GetCount(), 0);  // the waiting-publish list without it
}

TEST_F(ReviewPageTest, ViewDrawingOpensReviewTabsAndShowsTheWorkspace) {
    Json::Value rows(Json::arrayValue);
    rows.append(LibraryRow("v1", "图一", 1, "bmw-x5-full.pdd"));
    rows.append(LibraryRow("v2", "图二", 1, "audi-a6l-rear.pdd"));
    OpenReview(rows, true);
    Find();
    SelectRows({0, 1});
    ClickButton(L"ViewDrawing");
    // The switch to the workspace happens while messages are pumped, so the tab is read after
    // waiting for it.
    ASSERT_TRUE(driver.PumpUntil([&] { return window->IsDesignPlatformSelected(); }));
    int kind = -1;
    std::wstring name;
    std::string id;
    ASSERT_TRUE(Tabs()->GetCurrentTabInfo(kind, name, id));
    EXPECT_EQ(kind, static_cast<int>(DrawingTabKind::Review));
    // Two drawings were opened; the current tab belongs to the second, v2.
    EXPECT_EQ(id, "v2");
    EXPECT_FALSE(GetDesignView().IsEmpty());
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(ReviewPageTest, ScreenshotOfAPage) {
    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < 4; ++i) {
        Json::Value row = LibraryRow("r" + std::to_string(i), "待审图纸" + std::to_string(i), 1);
        // Alternating scopes put both labels and colours into the picture.
        row["scope"] = i % 2 == 0 ? "0" : "1";
        rows.append(row);
    }
    OpenReview(rows);
    Find();
    SelectRows({1});
    // Checks that the picture could be taken; its content is not compared with anything.
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/review-page.png"));
}

}  // namespace
