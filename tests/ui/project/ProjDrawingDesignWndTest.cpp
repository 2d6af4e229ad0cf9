// The library's design list in the main window, signed in against the test service: its
// columns and texts, the rows of a loaded page, the header box, the status options and the
// find box with the requests they send, paging, the action buttons by status and selection,
// and the actions' questions, requests and answers.
#include "ui/project/ProjDrawingDesignWnd.h"

#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIListHeader.h"
#include "platform/ui/UIListHeaderItem.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "service/tasks/ListTasks.h"
#include "tests/support/PaintedLayoutFaults.h"
#include "tests/ui/project/ProjectPageFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace {

// These paths pick the page's requests out of what the test service recorded; kRemove also names
// the request that is made to fail.
constexpr const char* kDrawList = "/api/kolt/draw/list";
constexpr const char* kApprove = "/api/kolt/draw/approve";
constexpr const char* kRemove = "/api/kolt/url/remove";

// Builds one record as the service would list it. The callers vary only what the tests depend on:
// useType picks the version text and colour, state is what the status options filter by, and isuse
// decides between 启用 and 停用.
Json::Value DrawingRow(const std::string& id, const std::string& name, int state, const std::string& useType = "1",
                       int isuse = 1) {
    Json::Value row;
    row["urlid"] = id;
    row["filename"] = name;
    row["typename"] = "车衣";
    row["brand"] = "宝马";
    row["year"] = "2019";
    row["carsys"] = "X5";
    row["cartype"] = "XDRIVE30I";
    row["startYear"] = "2019";
    // The end year 9999 is shown as "Current", not as a number.
    row["endYear"] = "9999";
    row["typenameen"] = "PPF";
    row["branden"] = "BMW";
    row["carsysen"] = "X5";
    row["cartypeen"] = "XDRIVE30I";
    row["useType"] = useType;
    row["usestatus"] = std::to_string(state);
    row["isuse"] = isuse;
    // Three decimals on purpose: the area cell must show 1.26, which tells rounding to two places
    // from cutting off, which would give 1.25.
    row["pdrawarea"] = 1.256;
    row["credate"] = "2024-03-01 10:00:00";
    row["remark"] = "前杠";
    return row;
}

class DesignListTest : public ProjectPageTest {
protected:
    // Replaces the whole "drawings" collection and forgets the requests recorded so far, so that a
    // test counts only what the page sends afterwards.
    void Seed(const Json::Value& rows) {
        service.SetCollection("drawings", rows);
        service.ClearRequests();
    }
    // `count` drawings waiting for design, "d0" ...
    static Json::Value WaitingRows(int count) {
        Json::Value rows(Json::arrayValue);
        for (int i = 0; i < count; ++i) {
            // Id and name carry the same number, so a row's place in the collection can be read
            // from either; the paging test relies on this to check which record a page begins
            // with.
            rows.append(DrawingRow("d" + std::to_string(i), "设计" + std::to_string(i), 0));
        }
        return rows;
    }
    // Opens the window and takes the page from its frame. A test that closes the window must call
    // this again before it uses page, since the pointer belongs to the window that went.
    void OpenDesignList() {
        OpenMainWindow();
        page = frame->GetDesignPage();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(CurrentTab(), ProjectManageWnd::kDesignTab);
    }
    // The find button with what the box holds.
    void Find(const std::wstring& words = L"") {
        // The box is emptied first so that the typed words are its whole content; with no words
        // the search runs on an empty box.
        auto* edit = driver.FindAs<CEditUI>(L"DrawingFindEdit");
        edit->SetText(L"");
        if (!words.empty()) {
            driver.TypeText(L"DrawingFindEdit", words);
        }
        driver.Click(L"DrawingFindBtn");
        // Pumps until the search has been answered and the list filled, because the tests read the
        // rows straight after this call.
        driver.PumpUntilIdle();
    }
    // Empties the page number box, types the text if there is one and clicks the jump button in
    // either case, so an empty string tests a jump with nothing entered.
    void Jump(const std::wstring& text) {
        driver.FindAs<CEditUI>(L"DrawingDataJumpEdit")->SetText(L"");
        if (!text.empty()) {
            driver.TypeText(L"DrawingDataJumpEdit", text);
        }
        driver.Click(L"DrawingDataJumpBtn");
        driver.PumpUntilIdle();
    }
    // Selects the option in code instead of by a mouse click, which also reaches the options that
    // are hidden at start, such as Drawing_DisplayAll and Drawing_DisplayNoPass.
    void ChooseStatus(const wchar_t* option) {
        driver.FindAs<COptionUI>(option)->Selected(true);
        driver.PumpUntilIdle();
    }
    // Looked up on each call and not kept, because some tests close the window and open another
    // one.
    CFileListUI* List() { return driver.FindAs<CFileListUI>(L"ProjectDesignMsgBody_List"); }
    // The texts of a row's cells behind the check box.
    std::vector<std::wstring> Cells(int row) {
        std::vector<std::wstring> texts;
        CFileListItemUI* item = List()->GetListItemAt(row);
        // Starts at 1 to skip the check box, so index n of the result is item n + 1 of the row:
        // the version is Cells(row)[0] but cell 1 for CellColour. A row that does not exist gives
        // an empty vector.
        for (int i = 1; item != nullptr && i < item->GetCount(); ++i) {
            texts.push_back(item->GetItemAt(i)->GetText().str());
        }
        return texts;
    }
    // Here cell counts the check box as 0, unlike the index into Cells. A cell that is not a label
    // gives 0, which cannot pass for an expected colour, as those all have an alpha of FF.
    DWORD CellColour(int row, int cell) {
        auto* label = dynamic_cast<CLabelUI*>(List()->GetListItemAt(row)->GetItemAt(cell));
        return label != nullptr ? label->GetTextColor() : 0;
    }
    // Drops the old selection, then adds the rows in the order given. That order matters: the
    // submit question names the row selected first, not the topmost. An empty list just clears the
    // selection.
    void SelectRows(std::initializer_list<int> rows) {
        List()->SelectAllItems(false);
        for (int row : rows) {
            List()->SelectMultiItem(List()->GetListItemAt(row), true);
        }
    }
    // Hands the window a click notification directly, without the mouse. It therefore works on
    // buttons that are hidden at that moment, which the tests use for deleting with nothing
    // selected and for DrawingAdd.
    void ClickButton(const wchar_t* name) {
        TNotifyUI click;
        click.sType = DUI_MSGTYPE_CLICK;
        click.pSender = driver.Find(name);
        window->Notify(click);
        driver.PumpUntilIdle();
    }
    // Returns the texts of all boxes recorded so far, oldest first, so tests look at back() for
    // the latest one. On the way it checks that every box carries the design page's caption.
    std::vector<std::wstring> BoxTexts() {
        std::vector<std::wstring> texts;
        for (const auto& box : driver.MessageBoxes()) {
            EXPECT_EQ(box.caption, Text(L"MainWndDesignPromptTips")) << UnicodeToUtf8(box.text);
            texts.push_back(box.text);
        }
        return texts;
    }
    // Collects the ids of the approve requests that asked for the given state, in the order they
    // were sent.
    std::vector<std::string> ApprovedIds(int state) {
        std::vector<std::string> ids;
        for (const RecordedRequest& request : service.RequestsTo(kApprove)) {
            Json::Value body;
            Json::Reader().parse(request.body, body);
            // The state counts whether it was sent as a number or as text, so 1 and "1" both
            // match. A body without the field adds no id.
            const Json::Value& sent = body["usestatus"];
            if ((sent.isInt() && sent.asInt() == state) ||
                (sent.isString() && sent.asString() == std::to_string(state))) {
                ids.push_back(body["urlid"].asString());
            }
        }
        return ids;
    }

    // Borrowed from the frame and set by OpenDesignList; null before the first open.
    ProjDrawingDesignWnd* page = nullptr;
};

TEST_F(DesignListTest, StartSetsTheTextsAndColumnsOfTheLanguageAndHidesThePictureButtons) {
    const std::vector<std::pair<std::wstring, std::wstring>> columns = {{L"Version", L"版本"},
                                                                        {L"ID", L"编号"},
                                                                        {L"Name", L"名称"},
                                                                        {L"Library", L"类型"},
                                                                        {L"Make", L"品牌"},
                                                                        {L"Year", L"年份"},
                                                                        {L"Model", L"车系"},
                                                                        {L"Sub-model", L"车型"},
                                                                        {L"StartYear", L"开始年限"},
                                                                        {L"EndYear", L"结束年限"},
                                                                        {L"LibraryEn", L"类型En"},
                                                                        {L"MakeEn", L"品牌En"},
                                                                        {L"ModelEn", L"车系En"},
                                                                        {L"Sub-modelEn", L"车型En"},
                                                                        {L"DrawingStatus", L"图档状态"},
                                                                        {L"Area", L"面积"},
                                                                        {L"CreateTime", L"创建时间"},
                                                                        {L"Remark", L"备注信息"}};
    // Same order as the columns above, one width for each of the 18 text columns.
    const int widths[] = {80, 150, 300, 200, 200, 80, 150, 120, 100, 100, 200, 200, 150, 120, 100, 100, 180, 80};
    // The language is set before the window opens because the header and button texts are set at
    // start; each language gets a window of its own, closed at the end of the round.
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        SetEnglishLanguage(english);
        OpenDesignList();
        CListHeaderUI* header = List()->GetHeader();
        // 18 text columns and the check box in front of them, which is why the loop below reads
        // item i + 1. The assertion also keeps those reads within the header.
        ASSERT_EQ(header->GetCount(), 19);
        EXPECT_EQ(header->GetItemAt(0)->GetName(), L"DesignHeaderBox");
        for (int i = 0; i < 18; ++i) {
            EXPECT_EQ(header->GetItemAt(i + 1)->GetText().str(), english ? columns[i].first : columns[i].second) << i;
            EXPECT_EQ(header->GetItemAt(i + 1)->GetFixedWidth(), widths[i]) << i;
        }
        EXPECT_EQ(driver.Text(L"DrawingEdit").str(), english ? L"Modify attribute" : L"修改属性");
        EXPECT_EQ(driver.Text(L"SubmitDesignTest").str(), english ? L"Submit test" : L"提交测试");
        EXPECT_EQ(driver.Text(L"DrawingPicture").str(), english ? L"Preview" : L"缩略图");
        EXPECT_EQ(driver.Text(L"Drawing_DisplayDone").str(), english ? L"Waiting publish" : L"待发布");
        // SubmitDesignShare belongs here only because no row is selected yet; with a row waiting
        // for design selected it is shown, as the button test checks.
        for (const wchar_t* hidden : {L"DrawingImportPicture", L"DrawingPreviewPicture", L"SubmitDesignShare",
                                      L"Drawing_DisplayInside", L"Drawing_DisplayAll", L"Drawing_DisplayNoPass"}) {
            EXPECT_FALSE(driver.IsVisible(hidden)) << UnicodeToUtf8(hidden);
        }
        EXPECT_TRUE(driver.IsVisible(L"DrawingDesignBody1"));
        EXPECT_TRUE(driver.IsSelected(L"Drawing_DisplayWaitDesign"));
        EXPECT_TRUE(service.Requests().empty());  // nothing loads at start
        CloseMainWindow();
    }
}

// The useType texts cover the known combinations "1", "2", "12" and "123" as well as "21", which
// gets 无: the order of the digits counts. The last row repeats the id v1 with another name and
// version.
TEST_F(DesignListTest, APageShowsVersionsStatesAndLabelsAndKeepsTheFirstRecordOfAnId) {
    Json::Value rows(Json::arrayValue);
    rows.append(DrawingRow("v1", "高", 0, "1"));
    rows.append(DrawingRow("v12", "高海", 0, "12"));
    rows.append(DrawingRow("v123", "高中低", 0, "123"));
    rows.append(DrawingRow("v21", "未知", 0, "21", 0));
    rows.append(DrawingRow("v1", "同号", 0, "2"));
    Seed(rows);
    OpenDesignList();
    Find();
    ASSERT_EQ(List()->GetCount(), 5);
    const struct {
        const wchar_t* text;
        DWORD colour;
    } versions[] = {{L"高版本", 0xFFFF0000},
                    {L"高海版", 0xFFFFFF00},
                    {L"高中低", 0xFFFFFFFF},
                    {L"无", 0xFFCCCCCC},
                    {L"海外版", 0xFF00FF00}};
    for (int row = 0; row < 5; ++row) {
        // Index 0 of Cells and cell 1 of CellColour are the same version cell.
        EXPECT_EQ(Cells(row)[0], versions[row].text) << row;
        EXPECT_EQ(CellColour(row, 1), versions[row].colour) << row;
    }
    // Traces one record through all columns: 9999 becomes Current, 1.256 becomes 1.26, and the
    // column headed 图档状态 shows isuse as 启用, not the usestatus of 0.
    EXPECT_EQ(Cells(0), (std::vector<std::wstring>{L"高版本", L"v1", L"高", L"车衣", L"宝马", L"2019", L"X5",
                                                   L"XDRIVE30I", L"2019", L"Current", L"PPF", L"BMW", L"X5",
                                                   L"XDRIVE30I", L"启用", L"1.26", L"2024-03-01 10:00:00", L"前杠"}));
    EXPECT_EQ(CellColour(0, 2), 0xFFCCCCCC);
    EXPECT_EQ(Cells(3)[14], L"停用");
    // Both rows with the id v1 stay in the list, so it has 5 rows, while the records are kept by
    // id and number 4. The one under v1 is the first, named 高.
    EXPECT_EQ(List()->GetListItemAt(4)->GetUserData().str(), L"v1");
    ASSERT_EQ(page->GetShownRecords().size(), 4u);
    EXPECT_EQ(page->GetShownRecords().at(L"v1").fileName, L"高");
    EXPECT_EQ(driver.Text(L"DrawingDataCurPageNum").str(), L"1/1");
    // Despite its name this label shows the number of records, 5 here, while the pages stand
    // behind the slash of the other label.
    EXPECT_EQ(driver.Text(L"DrawingDataTotalPageNum").str(), L"5");

    // The labels give the page of the count and the records, not the pages.
    page->FillList(230, 12, 3, {});
    EXPECT_EQ(driver.Text(L"DrawingDataCurPageNum").str(), L"3/12");
    EXPECT_EQ(driver.Text(L"DrawingDataTotalPageNum").str(), L"230");
    EXPECT_EQ(List()->GetCount(), 0);
    EXPECT_TRUE(page->GetShownRecords().empty());

    // The language changes while the window stays open; the cells filled by the next search take
    // it, with no reopening.
    SetEnglishLanguage(true);
    Find();
    EXPECT_EQ(Cells(3)[14], L"Disable");
    EXPECT_EQ(Cells(0)[14], L"Enable");
}

TEST_F(DesignListTest, TheHeaderBoxSelectsEveryRowAndNone) {
    Seed(WaitingRows(4));
    OpenDesignList();
    auto* box = driver.FindAs<CListHeaderItemUI>(L"DesignHeaderBox");
    // On an empty list it selects nothing.
    page->FillList(0, 0, 1, {});
    box->SetCheck(true);
    EXPECT_EQ(List()->GetSelectedCount(), 0);
    // Unchecked again before the rows arrive, so that the click below turns the box on and not
    // off.
    box->SetCheck(false);
    Find();
    // A real mouse click at the middle of the check box's rectangle, to test the path a user
    // takes; the other changes in this test go through SetCheck.
    driver.ClickAt(POINT{(box->GetCheckBoxRect().left + box->GetCheckBoxRect().right) / 2,
                         (box->GetCheckBoxRect().top + box->GetCheckBoxRect().bottom) / 2});
    driver.PumpUntilIdle();
    EXPECT_TRUE(box->GetCheck());
    EXPECT_EQ(List()->GetSelectedCount(), 4);
    EXPECT_TRUE(List()->GetListItemAt(3)->GetCheckBox()->IsSelected());
    EXPECT_TRUE(driver.IsVisible(L"SubmitDesignReview"));  // the buttons follow the selection
    box->SetCheck(false);
    driver.PumpUntilIdle();
    EXPECT_EQ(List()->GetSelectedCount(), 0);
    EXPECT_FALSE(List()->GetListItemAt(0)->GetCheckBox()->IsSelected());
}

TEST_F(DesignListTest, EachStatusOptionLoadsItsStateBehindTheSplash) {
    // Two rows in state 0, one in 1 and one in 6. The expected counts follow from that: 4 with no
    // filter, and 0 for the states 2, 3, 4 and 5.
    Json::Value rows = WaitingRows(2);
    rows.append(DrawingRow("r0", "待审", 1));
    rows.append(DrawingRow("p0", "已发", 6));
    Seed(rows);
    OpenDesignList();
    const struct {
        const wchar_t* option;
        const char* sent;  // the "usestatus" of the request; null: none sent
        int rows;
    } cases[] = {{L"Drawing_DisplayWaitCheck", "1", 1}, {L"Drawing_DisplayDone", "2", 0},
                 {L"Drawing_DisplayWaitTest", "4", 0},  {L"Drawing_DisplayPublish", "6", 1},
                 {L"Drawing_DisplayNoPass", "3", 0},    {L"Drawing_DisplayInside", "5", 0},
                 {L"Drawing_DisplayAll", nullptr, 4},   {L"Drawing_DisplayWaitDesign", "0", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeToUtf8(c.option));
        service.ClearRequests();
        // Cleared for each case so that the size of 1 below means one splash for this load alone.
        splashTexts.clear();
        ChooseStatus(c.option);
        const auto lists = service.RequestsTo(kDrawList);
        // Guards lists[0]. The test fixes only the first request of a load and leaves open whether
        // more follow.
        ASSERT_FALSE(lists.empty());
        EXPECT_EQ(lists[0].Param("pageNum"), "1");
        if (c.sent != nullptr) {
            EXPECT_EQ(lists[0].Param("usestatus"), c.sent);
        } else {
            EXPECT_EQ(lists[0].params.count("usestatus"), 0u);
        }
        EXPECT_EQ(List()->GetCount(), c.rows);
        EXPECT_EQ(splashTexts.size(), 1u);
        EXPECT_TRUE(splashClosed);
    }
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DesignListTest, FindSendsTheWordsAndAStatusChangeAfterwardsDoesNot) {
    Seed(WaitingRows(3));
    OpenDesignList();
    // Of 设计0, 设计1 and 设计2 only one matches, so the row count shows that the words took effect.
    Find(L"设计1");
    auto lists = service.RequestsTo(kDrawList);
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists[0].Param("searchValue"), "设计1");
    EXPECT_EQ(lists[0].Param("usestatus"), "0");
    EXPECT_EQ(List()->GetCount(), 1);
    service.ClearRequests();
    // Goes to another state and back, so that the last request asks for the same state as the
    // search did and differs only in the words.
    ChooseStatus(L"Drawing_DisplayWaitCheck");
    ChooseStatus(L"Drawing_DisplayWaitDesign");
    lists = service.RequestsTo(kDrawList);
    ASSERT_GE(lists.size(), 2u);
    // The search value is empty and all three rows are back, though the test never emptied the
    // find box itself.
    EXPECT_EQ(lists.back().Param("searchValue"), "");
    EXPECT_EQ(List()->GetCount(), 3);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DesignListTest, PagingRefusalsAndJumpsShowTheirTextsAndBadJumpsDoNothing) {
    // At 20 rows a page, 250 rows fill 12 pages and leave 10 for the thirteenth.
    Seed(WaitingRows(250));  // 13 pages
    OpenDesignList();
    Find();
    driver.Click(L"DrawingDataFrontPageBtn");
    driver.PumpUntilIdle();
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{Text(L"MainWndDesignTheFirstPage")});

    // The leading space and the trailing letter are ignored and the text counts as 12. That page
    // begins after 11 * 20 = 220 rows, so its first row is d220.
    Jump(L" 12a");
    EXPECT_EQ(driver.Text(L"DrawingDataCurPageNum").str(), L"12/13");
    EXPECT_EQ(List()->GetListItemAt(0)->GetUserData().str(), L"d220");
    Jump(L"13");
    driver.Click(L"DrawingDataNextPageBtn");
    driver.PumpUntilIdle();
    EXPECT_EQ(BoxTexts().back(), Text(L"MainWndDesignTheLastPage"));
    // One past the last page: a number that is out of range gets a message, unlike text that holds
    // no number, which is passed over below.
    Jump(L"14");
    EXPECT_EQ(BoxTexts().back(), Text(L"MainWndDesignEnterCorrectPageNumber"));

    // Boxes and splashes pile up over the test, so the counts are taken here and compared after
    // the two jumps that must do nothing.
    const size_t boxes = driver.MessageBoxes().size();
    const size_t splashes = splashTexts.size();
    service.ClearRequests();
    Jump(L"abc");
    Jump(L"");
    EXPECT_EQ(splashTexts.size(), splashes);
    EXPECT_EQ(driver.MessageBoxes().size(), boxes);
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(driver.Text(L"DrawingDataCurPageNum").str(), L"13/13");
}

TEST_F(DesignListTest, TheActionButtonsFollowTheStatusAndTheSelection) {
    Seed(WaitingRows(2));
    OpenDesignList();
    Find();
    const std::vector<const wchar_t*> rowActions = {L"DrawingEdit",        L"DrawingDel",       L"DrawingModify",
                                                    L"SubmitDesignReview", L"SubmitDesignTest", L"SubmitDesignShare",
                                                    L"DrawingPicture"};
    struct Case {
        const char* name;
        const wchar_t* option;
        bool select;
        std::set<std::wstring> shown;
    };
    // Import shows only while waiting for design with nothing selected, and a selected row swaps
    // it for the row actions. In another state nothing shows even with a row selected. DrawingAdd
    // is in none of the sets, so it must stay hidden in every case.
    const Case cases[] = {
        {"waiting design, nothing selected", L"Drawing_DisplayWaitDesign", false, {L"DrawingImport"}},
        {"waiting design, a row selected", L"Drawing_DisplayWaitDesign", true, {rowActions.begin(), rowActions.end()}},
        {"another state", L"Drawing_DisplayWaitCheck", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument keeps the option from raising its event, so no load runs. With one,
        // Drawing_DisplayWaitCheck would empty the list, as both rows wait for design, and there
        // would be no row left to select.
        driver.FindAs<COptionUI>(c.option)->Selected(true, false);
        SelectRows(c.select ? std::initializer_list<int>{0} : std::initializer_list<int>{});
        // Sets the buttons from the current option and selection; called by hand because both were
        // changed in code.
        page->GetUseStatus();
        for (const wchar_t* button :
             {L"DrawingImport", L"DrawingAdd", L"DrawingEdit", L"DrawingDel", L"DrawingModify", L"SubmitDesignReview",
              L"SubmitDesignTest", L"SubmitDesignShare", L"DrawingPicture"}) {
            EXPECT_EQ(driver.IsVisible(button), c.shown.count(button) == 1) << UnicodeToUtf8(button);
        }
    }
    // A role refused a key keeps its button hidden whatever the state.
    CloseMainWindow();
    // Set while no window is open, so that the page opened next starts with the refused keys.
    SetPermission(L"DrawingDel", false);
    SetPermission(L"DrawingImport", false);
    OpenDesignList();
    Find();
    // Waiting for design with nothing selected is the very case in which import would otherwise
    // show.
    EXPECT_FALSE(driver.IsVisible(L"DrawingImport"));
    SelectRows({1});
    page->GetUseStatus();
    EXPECT_FALSE(driver.IsVisible(L"DrawingDel"));
    // The counterpart to the line above: the row actions do appear for this selection, so delete
    // is missing because of its key alone.
    EXPECT_TRUE(driver.IsVisible(L"DrawingEdit"));
}

TEST_F(DesignListTest, AFillOfItsTaskTakesTheRowActionsAwayWithTheRowsThatWent) {
    Seed(WaitingRows(2));
    OpenDesignList();
    Find();
    // The starting point is a selected row with its actions showing; the fill must take both away.
    SelectRows({0});
    page->GetUseStatus();
    ASSERT_TRUE(driver.IsVisible(L"SubmitDesignReview"));
    // The page's find task filling the list with no notification after it (as after a message).
    // The task is waited for to its end: the window must outlive it.
    std::atomic<bool> ended{false};
    // The pointer is cast to DrawingListPage before it becomes a number, because a WPARAM keeps no
    // type and the address of a base can differ from that of the derived object. The callback
    // writes to a local by reference, one more reason to wait for the end of the task.
    ASSERT_TRUE(window->GetThreadPool()->PostTask(TaskDesignFind,
                                                  reinterpret_cast<WPARAM>(static_cast<DrawingListPage*>(page)), 0,
                                                  [&ended](int) { ended = true; }));
    ASSERT_TRUE(driver.PumpUntil([&] { return ended.load(); }));
    // The list held 2 rows before as well, so it is the lost selection that shows the refill has
    // happened.
    ASSERT_TRUE(driver.PumpUntil([&] { return List()->GetSelectedCount() == 0 && List()->GetCount() == 2; }));
    driver.PumpUntilIdle();
    for (const wchar_t* button : {L"DrawingEdit", L"DrawingDel", L"DrawingModify", L"SubmitDesignReview",
                                  L"SubmitDesignTest", L"SubmitDesignShare", L"DrawingPicture"}) {
        EXPECT_FALSE(driver.IsVisible(button)) << UnicodeToUtf8(button);
    }
    // With the selection gone the page is back in the state where import is offered.
    EXPECT_TRUE(driver.IsVisible(L"DrawingImport"));
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DesignListTest, AResultLeavesTheListAsItsTaskFilledIt) {
    Seed(WaitingRows(2));
    OpenDesignList();
    Find();
    SelectRows({1});
    // Kept to be compared by address: a refill would build new row items. The selected row is the
    // second check, since a refill drops the selection.
    const CFileListItemUI* filled = List()->GetListItemAt(0);
    // The task filled the list before it posted; its message fills nothing again.
    for (TaskResult result : {TaskResult::ListLoaded, TaskResult::ListNextLoaded, TaskResult::LibraryActionDone,
                              TaskResult::DeleteDone, TaskResult::ShareSubmitDone, TaskResult::TestSubmitDone}) {
        SCOPED_TRACE(static_cast<int>(result));
        // Posted as a task would report: the result in wParam and the page it is meant for in
        // lParam.
        PostMessageW(hwnd, kTaskMessage, static_cast<WPARAM>(result), static_cast<LPARAM>(TaskPage::DrawingDesign));
        driver.PumpUntilIdle();
        EXPECT_EQ(List()->GetListItemAt(0), filled);
        EXPECT_EQ(List()->GetSelectedCount(), 1);
    }
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DesignListTest, DeleteAsksNothingAndReportsItsOutcome) {
    Seed(WaitingRows(3));
    OpenDesignList();
    Find();
    ClickButton(L"DrawingDel");  // nothing selected
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{Text(L"MainWndDesignChooseOnceFile")});
    EXPECT_TRUE(service.RequestsTo(kRemove).empty());

    SelectRows({0, 2});
    ClickButton(L"DrawingDel");
    ASSERT_EQ(service.RequestsTo(kRemove).size(), 1u);
    // One request carries all selected ids as plain text joined by commas, not one request for
    // each row.
    EXPECT_EQ(service.RequestsTo(kRemove)[0].body, "d0,d2");
    EXPECT_EQ(BoxTexts().back(), L"删除成功！");
    // Of three rows only d1 is left, so the list was refreshed after the delete.
    EXPECT_EQ(List()->GetCount(), 1);

    // Only the next remove request fails. The page must report it and keep the row.
    service.FailNext(kRemove, AnswerFault::ServerError);
    SelectRows({0});
    ClickButton(L"DrawingDel");
    EXPECT_EQ(BoxTexts().back(), L"删除失败！");
    EXPECT_EQ(List()->GetCount(), 1);
    // The Find after it shows nothing.
    const size_t boxes = driver.MessageBoxes().size();
    Find();
    EXPECT_EQ(driver.MessageBoxes().size(), boxes);
    for (const auto& box : driver.MessageBoxes()) {
        // The low four bits of a message box type hold its set of buttons. All boxes having just
        // OK proves that delete never asked for a confirmation.
        EXPECT_EQ(box.type & 0xF, static_cast<UINT>(MB_OK));
    }
}

TEST_F(DesignListTest, SubmitsAskTheirQuestionAndMoveOnlyTheRowsWaitingForDesign) {
    Json::Value rows = WaitingRows(2);
    rows.append(DrawingRow("r0", "待审", 1));
    Seed(rows);
    OpenDesignList();
    // Only the list of all states shows the row already in review next to the waiting ones, which
    // the mix further down needs.
    ChooseStatus(L"Drawing_DisplayAll");
    ASSERT_EQ(List()->GetCount(), 3);
    const struct {
        const wchar_t* button;
        std::wstring question;
        int state;
    } submits[] = {{L"SubmitDesignReview", L"确认将“设计0”等图纸提交审核？", 1},
                   {L"SubmitDesignTest", L"确认将“设计0”等图纸提交测试？", 4},
                   {L"SubmitDesignShare", L"确认将“设计0”等图纸提交内部分享？", 5}};
    for (const auto& submit : submits) {
        SCOPED_TRACE(UnicodeToUtf8(submit.button));
        SelectRows({0});
        // The answer has to be set before the click, because the question opens while the click is
        // being handled.
        driver.AnswerNextMessageBox(IDNO);
        ClickButton(submit.button);
        EXPECT_EQ(driver.MessageBoxes().back().text, submit.question);
        EXPECT_EQ(driver.MessageBoxes().back().type & 0xF, static_cast<UINT>(MB_YESNO));
        // After No nothing may be sent, so the same row can serve all three buttons.
        EXPECT_TRUE(service.RequestsTo(kApprove).empty());
    }
    // In English the questions keep the texts of the design, spaces and all.
    SetEnglishLanguage(true);
    SelectRows({0});
    driver.AnswerNextMessageBox(IDNO);
    ClickButton(L"SubmitDesignTest");
    EXPECT_EQ(driver.MessageBoxes().back().text, L"Confirm submit  设计0 and so on to the  testers?");
    SetEnglishLanguage(false);

    // A mix: only the waiting one moves, and the whole counts as done.
    ChooseStatus(L"Drawing_DisplayAll");
    // Row 2, already in review, is selected first, so the question names 待审 although that row is
    // not the one that will move.
    SelectRows({2, 0});
    driver.AnswerNextMessageBox(IDYES);
    ClickButton(L"SubmitDesignReview");
    // The last box is the outcome, so the question is the one before it.
    EXPECT_EQ(driver.MessageBoxes().end()[-2].text, L"确认将“待审”等图纸提交审核？");
    EXPECT_EQ(ApprovedIds(1), std::vector<std::string>{"d0"});
    // The row in review is not sent at all, and skipping it does not turn the outcome into a
    // failure.
    EXPECT_EQ(service.RequestsTo(kApprove).size(), 1u);
    EXPECT_EQ(BoxTexts().back(), L"提交成功！");
}

TEST_F(DesignListTest, EditTakesOneRowWaitingForDesignAndRefillsFromTheCacheAfterOk) {
    Json::Value rows = WaitingRows(2);
    rows.append(DrawingRow("r0", "待审", 1));
    Seed(rows);
    OpenDesignList();
    std::vector<std::string> edited;
    ProjDrawingDesignWnd::Dialogs dialogs;
    // Stands in for the edit dialog: it notes which record it was given, renames it in the shared
    // cache and returns 1, as if closed with OK.
    dialogs.editRecord = [&](HWND owner, const CProjectData& record) {
        EXPECT_EQ(owner, hwnd);
        edited.push_back(record.urlid);
        CProjectData changed = record;
        changed.fileName = L"改过";
        GetAppGlobalData().drawingCache.UpdateRecord(record.urlid, changed);
        return 1;
    };
    page->SetDialogs(dialogs);
    ChooseStatus(L"Drawing_DisplayAll");

    // Two refusals come before the dialog would open: more than one row, then a row not waiting
    // for design. The second text is English even while the language is Chinese.
    SelectRows({0, 1});
    ClickButton(L"DrawingEdit");
    EXPECT_EQ(BoxTexts().back(), L"请选择一个文档");
    SelectRows({2});
    ClickButton(L"DrawingEdit");
    EXPECT_EQ(BoxTexts().back(), L"Please select the document waiting designed");
    EXPECT_TRUE(edited.empty());

    // Cleared so that the empty list of requests below proves the new name came from the cache and
    // not from the service.
    service.ClearRequests();
    SelectRows({1});
    ClickButton(L"DrawingEdit");
    EXPECT_EQ(edited, std::vector<std::string>{"d1"});
    EXPECT_EQ(Cells(1)[2], L"改过");
    EXPECT_TRUE(service.Requests().empty());
    // Just the two refusals from above; an edit that succeeds shows no box.
    EXPECT_EQ(driver.MessageBoxes().size(), 2u);
}

TEST_F(DesignListTest, ImportOrAddClosedWithOkFindsWithoutTheWords) {
    Seed(WaitingRows(3));
    OpenDesignList();
    int answer = 0;
    ProjDrawingDesignWnd::Dialogs dialogs;
    dialogs.importDrawings = [&](HWND) { return answer; };
    dialogs.addRecord = [&](HWND) { return answer; };
    page->SetDialogs(dialogs);
    // Searches with words first, so that the list is down to one row and the empty search value
    // and three rows after OK mean something.
    Find(L"设计2");
    for (const wchar_t* button : {L"DrawingImport", L"DrawingAdd"}) {
        SCOPED_TRACE(UnicodeToUtf8(button));
        // 0 is a dialog closed without OK, after which the list must not be loaded again.
        answer = 0;
        service.ClearRequests();
        ClickButton(button);
        EXPECT_TRUE(service.RequestsTo(kDrawList).empty());
        answer = 1;
        ClickButton(button);
        ASSERT_FALSE(service.RequestsTo(kDrawList).empty());
        EXPECT_EQ(service.RequestsTo(kDrawList)[0].Param("searchValue"), "");
        EXPECT_EQ(List()->GetCount(), 3);
    }
}

TEST_F(DesignListTest, ScreenshotOfAPage) {
    Seed(WaitingRows(6));
    OpenDesignList();
    Find();
    SelectRows({1});
    // Brings the row actions up for the selected row so that they are in the picture. The test
    // checks only that the screenshot succeeds, not what it shows.
    page->GetUseStatus();
    driver.PumpUntilIdle();
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/design-list.png"));
}

}  // namespace
