// The customer page of project management in the main window from the program's skin, signed
// in against the test service with customers, their saved drawings and their cuts seeded:
// the customer list with its find and paging through the real tasks, the opened customer's
// body with its personal data, saved files and cutting logs, and their drawings opened in the
// real design platform.
#include "ui/project/ProjCustomerManageWnd.h"
#include "app/DrawViews.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/controls/CPictureUI.h"
#include "foundation/net/HttpTransport.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/Module.h"
#include "service/tasks/TaskMessage.h"
#include "tests/support/NewMessageBoxes.h"
#include "tests/support/PaintedLayoutFaults.h"
#include "tests/ui/datacenter/ThumbnailPng.h"
#include "tests/ui/project/ProjectPageFixture.h"
#include "ui/design/DesignPlatformWnd.h"
#include "ui/design/DrawViewHosts.h"
#include "ui/project/ProjDataCuttingLogsWnd.h"
#include "ui/project/ProjDataSavedFileWnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Each test seeds collections in the test service, opens the page through OpenCustomerPage and
// then works by clicks and typed text on named controls. It judges the outcome by control texts,
// row ids, shown boxes and the requests the service recorded. Those records and the probe's result
// codes pile up over a test, so a step clears them before an action whose effects are to be
// counted alone. Collections are seeded before the page opens, because opening a customer or
// switching its sub-page loads from them. A drawing's or cut's number fixes its file name, dates
// and ids, so expected rows can be worked out from the number.
constexpr const char* kCustomerList = "/api/kolt/customer/list";
constexpr const char* kUserDrawList = "/api/kolt/userdraw/list";
constexpr const char* kCutList = "/api/kolt/cut/list";
constexpr const char* kCutDetail = "/api/kolt/cut/detail";
// Drawings and cuts pick their file by number modulo 4, so numbers 0, 4 and 20 share
// "bmw-x5-full". The tests rely on this order: a search for "bmw" finds numbers with remainder 0
// or 3.
const char* const kDrawings[] = {"bmw-x5-full", "audi-a6l-windscreen", "toyota-camry-sides", "bmw-x5-rear"};

// Notes the customer page's list results (message 2022 with lParam 2) as the main window
// hands them on.
class ResultProbe : public CuttingLogsPageController {
public:
    // The probe keeps a reference, not a copy, so the vector has to outlive it. The fixture owns
    // the vector and closes the main window in TearDown, before its members go.
    explicit ResultProbe(std::vector<WPARAM>& results) : results(results) {}
    void InitWindow() override {}
    void Notify(TNotifyUI&) override {}
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        // Results of other pages arrive with the same message number, so lParam has to be checked
        // too. Only the code in wParam is kept, in order of arrival, and the return value is 1
        // whether or not the message was noted.
        if (uMsg == kTaskMessage && lParam == static_cast<LPARAM>(TaskPage::Customers)) {
            results.push_back(wParam);
        }
        return 1;
    }
    void FillList(int, int, int, const std::vector<CutingLog>&) override {}

private:
    std::vector<WPARAM>& results;
};

// Customer i: user id 100 + i, disabled when i is a multiple of 3.
Json::Value Customer(int i) {
    Json::Value row;
    row["userId"] = std::to_string(100 + i);
    row["userType"] = "1";
    row["userName"] = "shop" + std::to_string(i);
    row["nickName"] = "门店" + std::to_string(i);
    row["storername"] = "贴膜店" + std::to_string(i);
    row["email"] = "shop" + std::to_string(i) + "@example.com";
    // Adding 1000 keeps the last four digits at a fixed width, so customer 4 gets 13800001004 and
    // the number stays eleven digits long for the small counts used here.
    row["phonenumber"] = "1380000" + std::to_string(1000 + i);
    row["address"] = "上海 " + std::to_string(i) + " 号";
    row["createTime"] = "2024-01-02 10:00:00";
    row["remark"] = "备注" + std::to_string(i);
    // The list shows "1" as 停用 and "0" as 正常, so customer 0 appears disabled and customer 1
    // normal.
    row["status"] = i % 3 == 0 ? "1" : "0";
    return row;
}

Json::Value Customers(int count) {
    // The explicit array type makes a count of zero an empty array instead of a JSON null. The ids
    // run from 100 to 100 + count - 1, so row i of an unfiltered first page is customer i.
    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        rows.append(Customer(i));
    }
    return rows;
}

// A saved drawing of a user.
Json::Value Draw(int user, int n, const std::string& credate, const std::string& password) {
    Json::Value row;
    row["id"] = std::to_string(7000 + n);
    row["userid"] = user;
    row["userUrlid"] = "d" + std::to_string(n);
    // The shown name differs from the stored file on purpose of the checks: drawing 1 is listed as
    // 存版1.pdd, while opening it has to fetch audi-a6l-windscreen.pdd.
    row["filename"] = "存版" + std::to_string(n) + ".pdd";
    row["url"] = std::string("file:") + kDrawings[n % 4] + ".pdd";
    row["thumbnail"] = std::string("file:") + kDrawings[n % 4] + ".jpg";
    row["credate"] = credate;
    // The day stays a single digit from 1 to 9, which keeps the date well formed behind the fixed
    // "0". Drawing 1 gets 2024-06-02, and drawing 9 starts again at 2024-06-01.
    row["updateTime"] = "2024-06-0" + std::to_string(n % 9 + 1);
    row["sharenum"] = "S" + std::to_string(n);
    // Without a password the key is left out altogether instead of being sent as an empty text.
    if (!password.empty()) {
        row["password"] = password;
    }
    return row;
}

// A cut of a user.
Json::Value Cut(int user, int n, bool thumbnail = true) {
    const std::string drawing = kDrawings[n % 4];
    Json::Value row;
    row["cutid"] = std::to_string(9000 + n);
    // Both user fields name the same customer. The page's list request filters by "cutmanid", so
    // this is the one that decides whose rows come back.
    row["cutmanid"] = user;
    row["userid"] = user;
    row["cutman"] = "shop";
    row["filename"] = drawing + ".pdd";
    row["cutarea"] = 1.5;
    // The last digit of the number becomes the last digit of the day, giving days 10 to 19: cut 1
    // is dated 2024-04-11.
    row["cutdate"] = "2024-04-1" + std::to_string(n % 10);
    row["remark"] = "裁切" + std::to_string(n);
    row["cutMac"] = "plotter-" + std::to_string(user);
    row["cuturl"] = "file:" + drawing + ".pdd";
    row["cutUrlId"] = "u" + std::to_string(n);
    // A cut without a thumbnail lacks the key, which makes the page give its row an empty first
    // text cell instead of a picture container.
    if (thumbnail) {
        row["thumbnail"] = "file:" + drawing + ".jpg";
    }
    return row;
}

class CustomerPageTest : public ProjectPageTest {
protected:
    void SetUp() override {
        ProjectPageTest::SetUp();
        // The customer cache belongs to the global application data and outlives this fixture, so
        // it is lent the pool for one test and has it taken away again in TearDown.
        GetAppGlobalData().customerCache.SetThreadPool(pool.get());
        GetDesignView().ClearScreen();
    }
    void TearDown() override {
        // The window closes first, while the cache still has its pool. The pool pointer is then
        // cleared before the base class tears down, so the global cache keeps no pointer to a pool
        // that is gone.
        CloseMainWindow();
        GetDesignView().ClearScreen();
        GetAppGlobalData().customerCache.SetThreadPool(nullptr);
        ProjectPageTest::TearDown();
    }

    // The main window with the design platform, on the customer tab; the customers found.
    void OpenCustomerPage(const Json::Value& customers) {
        // The customers go into the service before the window opens, since the page already loads
        // its list on opening.
        service.SetCollection("customers", customers);
        OpenMainWindow([this](MainWindowPages& pages) {
            // The real design platform and its view hosts are supplied because some tests open
            // drawings and count the tabs that result.
            pages.designPlatform = [](CMainWnd* main) { return std::make_unique<DesignPlatformWnd>(main); };
            pages.designViewHost = [](HWND parent) { return CreateDesignViewHost(GetModuleHandleW(nullptr), parent); };
            pages.modelPickViewHost = [](HWND parent) {
                return CreateModelPickViewHost(GetModuleHandleW(nullptr), parent);
            };
            // The probe takes the main window's own cutting logs slot. The opened customer's cuts
            // are shown by a different object, reached through GetCuttingLogsPage, so that page
            // stays real.
            pages.cuttingLogs = [this](CMainWnd*) { return std::make_unique<ResultProbe>(results); };
        });
        page = frame->GetCustomerPage();
        ASSERT_NE(page, nullptr);
        Click(L"CustomerManage");
        ASSERT_EQ(CurrentTab(), 2);
        // A find with an empty box loads the seeded list, and it also shows a success box. The
        // next three statements drop that box, the result codes and the requests, so a test starts
        // with nothing pending.
        Click(L"CustomerDataFindBtn");
        NewBoxes();
        results.clear();
        service.ClearRequests();
    }

    void Click(const wchar_t* name) {
        driver.Click(name);
        // Pumping after the click lets the messages it set off be handled before the caller looks
        // at the page.
        driver.PumpUntilIdle();
    }
    void Type(const wchar_t* edit, const std::wstring& text) {
        // The edit is emptied first so the typed text replaces the old one instead of joining it.
        // Passing an empty text therefore just clears the edit.
        driver.FindAs<CEditUI>(edit)->SetText(L"");
        driver.TypeText(edit, text);
    }
    CFileListUI* List(const wchar_t* name) { return driver.FindAs<CFileListUI>(name); }
    CFileListItemUI* Row(const wchar_t* list, int index) { return List(list)->GetListItemAt(index); }
    // The texts of a row's cells (an empty text for a cell without one, the picture cell).
    std::vector<std::wstring> Cells(const wchar_t* list, int index) {
        std::vector<std::wstring> texts;
        CFileListItemUI* row = Row(list, index);
        // A missing row gives an empty vector, so a comparison with expected cells fails normally
        // instead of going through a null pointer.
        for (int i = 0; row != nullptr && i < row->GetCount(); ++i) {
            texts.push_back(row->GetItemAt(i)->GetText().str());
        }
        return texts;
    }
    std::vector<std::wstring> RowIds(const wchar_t* list) {
        std::vector<std::wstring> ids;
        for (int i = 0; i < List(list)->GetCount(); ++i) {
            // The row's user data holds the record's id: the user id for customers, "userUrlid"
            // for saved drawings and "cutid" for cuts.
            ids.push_back(Row(list, i)->GetUserData().str());
        }
        return ids;
    }
    static POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }
    // A user's double click on a row: its own press selects it alone first.
    void DoubleClickRow(const wchar_t* list, int index) {
        driver.DoubleClickAt(Centre(Row(list, index)->GetPos()));
        driver.PumpUntilIdle();
    }
    // The rows' check boxes ticked, then the list's double-click notification as the list
    // sends it, with those rows selected.
    void TickAndOpen(const wchar_t* list, std::initializer_list<int> rows) {
        // Any earlier selection is dropped, so exactly the rows passed in are selected when the
        // notification goes out.
        List(list)->SelectAllItems(false);
        for (int index : rows) {
            // Lists differ in whether their rows have a check box. The row's own rectangle is only
            // a fallback value, as the click below is made only when there is a box.
            const RECT box = Row(list, index)->GetCheckBox() != nullptr ? Row(list, index)->GetCheckBox()->GetPos()
                                                                        : Row(list, index)->GetPos();
            if (Row(list, index)->GetCheckBox() != nullptr) {
                driver.ClickAt(Centre(box));
            } else {
                // A row without a check box is added to the selection through the list, because a
                // plain press on it would select it alone and lose the rows chosen before.
                List(list)->SelectMultiItem(Row(list, index), true);
            }
            driver.PumpUntilIdle();
        }
        // A real double click would start with a press that reduces the selection to one row.
        // Sending the notification directly keeps the several selected rows.
        driver.Manager()->SendNotify(List(list), DUI_MSGTYPE_ITEMDBCLICK);
        driver.PumpUntilIdle();
    }
    // The boxes shown since the last call, as "caption: text".
    std::vector<std::wstring> NewBoxes() { return shownBoxes.Since(driver); }
    // Pumps until the cutting logs' thumbnails have come (or failed) and are set.
    void WaitForCutThumbnails() {
        // Thumbnails load after the rows are up, so being idle is not enough to know they are
        // done. A timeout is recorded as a failure but does not stop the test.
        EXPECT_TRUE(driver.PumpUntil([this] { return !page->GetCuttingLogsPage()->GetThumbnailLoader().IsFetching(); },
                                     std::chrono::seconds(60)));
        // The loader can be finished while its last messages are still queued, and this handles
        // them so the pictures are in their cells.
        driver.PumpUntilIdle();
    }
    int SubPage() { return driver.FindAs<CTabLayoutUI>(L"ProjUserMessDataSwitch")->GetCurSel(); }
    // Tests compare this count with the one taken before opening drawings, so tabs that are
    // already there do not matter.
    int DrawingTabs() { return driver.FindAs<CContainerUI>(L"DrawingTabWithClose")->GetCount(); }

    // Set by OpenCustomerPage and owned by the main window's side, so it is usable only between
    // that call and TearDown.
    ProjCustomerManageWnd* page = nullptr;
    // Filled by the probe through its reference, one code for each customer list result.
    std::vector<WPARAM> results;
    NewMessageBoxes shownBoxes;
};

// The trailing underscore keeps this control name apart from kCustomerList, which is the request
// path.
const wchar_t* const kCustomerList_ = L"ProjCustomerManageWnd_List";
const wchar_t* const kSavedList = L"ProjProjectSaveFileMsgBody_List";
const wchar_t* const kCutsList = L"ProjCuttingLogsBody_List";

TEST_F(CustomerPageTest, TheListShowsEightColumnsFindsAndPagesWithItsPrompts) {
    // At 20 rows a page, 23 customers fill one page and leave 3 for a second, which gives the
    // label "1/2" and makes both ends of the paging reachable.
    OpenCustomerPage(Customers(23));
    ASSERT_EQ(RowIds(kCustomerList_).size(), 20u);
    EXPECT_EQ(driver.Text(L"CustomerDataCurPageNum").str(), L"1/2");
    EXPECT_EQ(driver.Text(L"CustomerDataTotalPageNum").str(), L"23");
    EXPECT_EQ(Row(kCustomerList_, 0)->GetFixedHeight(), 30);
    // Check box, account, phone, shop, address, state, time, remark.
    EXPECT_EQ(Cells(kCustomerList_, 0),
              (std::vector<std::wstring>{L"", L"shop0", L"13800001000", L"门店0", L"上海 0 号", L"停用",
                                         L"2024-01-02 10:00:00", L"备注0"}));
    EXPECT_EQ(Cells(kCustomerList_, 1)[5], L"正常");
    EXPECT_NE(Row(kCustomerList_, 0)->GetCheckBox(), nullptr);
    EXPECT_EQ(RowIds(kCustomerList_)[1], L"101");
    EXPECT_FALSE(driver.IsVisible(L"CustomerManageBody2"));
    for (const wchar_t* idle : {L"CustomerAdd", L"CustomerDel", L"CResetPassword", L"CustomerDetails"}) {
        EXPECT_FALSE(driver.IsVisible(idle)) << idle;
    }
    // Pending layout and paint work is finished first, so the screenshot and the layout report see
    // the settled page.
    driver.PumpUntilIdle();
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/customer-list.png"));
    const std::string faults = PaintedLayoutReport(*driver.Manager());
    EXPECT_TRUE(faults.empty()) << faults;

    // A find with the box's text: the service gets it, the page tells of its success.
    Type(L"CustomerDataFindEdit", L"shop2");
    Click(L"CustomerDataFindBtn");
    // The last list request is the find's (the opening's own load may be recorded late).
    ASSERT_FALSE(service.RequestsTo(kCustomerList).empty());
    EXPECT_EQ(service.RequestsTo(kCustomerList).back().Param("searchValue"), "shop2");
    EXPECT_EQ(NewBoxes(), std::vector<std::wstring>{L"提示: 查找成功!"});
    // The search matches part of the name: among shop0 to shop22 only 2, 20, 21 and 22 contain
    // "shop2". shop12 does not, although it ends in 2.
    EXPECT_EQ(RowIds(kCustomerList_), (std::vector<std::wstring>{L"102", L"120", L"121", L"122"}));
    Type(L"CustomerDataFindEdit", L"");
    // Searching with an empty box brings back all 23 customers at page 1, the state from which the
    // paging cases start.
    Click(L"CustomerDataFindBtn");
    EXPECT_EQ(NewBoxes(), std::vector<std::wstring>{L"提示: 查找成功!"});
    EXPECT_EQ(std::wstring(driver.FindAs<CEditUI>(L"CustomerDataFindEdit")->GetTipValue()), L"请输入查找信息");

    // The cases depend on their order, each starting on the page the one before left. An empty box
    // list means the step has to be silent.
    struct Case {
        const wchar_t* button;
        const wchar_t* jumpText;  // null: the button alone
        std::vector<std::wstring> boxes;
        const wchar_t* pageLabel;
        std::vector<WPARAM> codes;
    } cases[] = {
        {L"CustomerDataFrontPageBtn", nullptr, {L"提示: 已经是第一页"}, L"1/2", {303}},
        {L"CustomerDataNextPageBtn", nullptr, {}, L"2/2", {203}},
        {L"CustomerDataNextPageBtn", nullptr, {L"提示: 已经是最后一页"}, L"2/2", {303}},
        {L"CustomerDataJumpBtn", L"3", {L"提示: 请输入正确的页码"}, L"2/2", {303}},
        {L"CustomerDataJumpBtn", L"1", {}, L"1/2", {202}},
    };
    // The page goes 1, refused before the first, 2, refused after the last, refused for 3 because
    // there are only 2 pages, then 1 by the jump. Every refused step here still reports a code,
    // 303, while the moves report 203 and 202.
    for (const Case& c : cases) {
        results.clear();
        if (c.jumpText != nullptr) {
            Type(L"CustomerDataJumpEdit", c.jumpText);
        }
        Click(c.button);
        EXPECT_EQ(NewBoxes(), c.boxes) << c.button;
        EXPECT_EQ(driver.Text(L"CustomerDataCurPageNum").str(), c.pageLabel) << c.button;
        EXPECT_EQ(results, c.codes) << c.button;
        EXPECT_TRUE(splashClosed);
    }
    EXPECT_EQ(RowIds(kCustomerList_).front(), L"100");
}

TEST_F(CustomerPageTest, OpeningACustomerShowsItsSavedFilesWithTheCodeMaskedAndItsCuts) {
    // Drawing 0 has a code, drawing 1 has neither a code nor a creation date, and drawing 2
    // belongs to another customer and must not be listed.
    Json::Value draws(Json::arrayValue);
    draws.append(Draw(101, 0, "2024-05-01", "secret 7"));
    draws.append(Draw(101, 1, "", ""));
    draws.append(Draw(102, 2, "2024-05-03", "other"));
    service.SetCollection("userDraws", draws);
    Json::Value cuts(Json::arrayValue);
    cuts.append(Cut(101, 0));
    cuts.append(Cut(101, 1, false));
    cuts.append(Cut(102, 2));
    service.SetCollection("cutLogs", cuts);
    OpenCustomerPage(Customers(3));

    // Row 1 is customer 101, the owner of the first two drawings and the first two cuts.
    DoubleClickRow(kCustomerList_, 1);
    EXPECT_TRUE(NewBoxes().empty());
    EXPECT_FALSE(driver.IsVisible(L"CustomerManageBody1"));
    EXPECT_TRUE(driver.IsVisible(L"CustomerManageBody2"));
    EXPECT_EQ(SubPage(), ProjCustomerManageWnd::kSavedFilesTab);
    EXPECT_EQ(page->GetOpenedCustomer().userName, L"shop1");
    const auto lists = service.RequestsTo(kUserDrawList);
    ASSERT_FALSE(lists.empty());
    // The request record was emptied at the end of OpenCustomerPage, so the first entry is the one
    // this opening caused.
    EXPECT_EQ(lists[0].Param("userid"), "101");
    EXPECT_EQ(RowIds(kSavedList), (std::vector<std::wstring>{L"d0", L"d1"}));
    EXPECT_EQ(driver.Text(L"ProjSaveFileDataCurPageNum").str(), L"1/1");
    EXPECT_EQ(driver.Text(L"ProjSaveFileDataTotalPageNum").str(), L"2");
    // Check box, share number, name, time, code, remark: the code never in the clear; a
    // drawing without a share shows neither; "updateTime" stands in for an empty "credate".
    EXPECT_EQ(Cells(kSavedList, 0),
              (std::vector<std::wstring>{L"", L"S0", L"存版0.pdd", L"2024-05-01", L"******", L""}));
    EXPECT_EQ(Cells(kSavedList, 1), (std::vector<std::wstring>{L"", L"", L"存版1.pdd", L"2024-06-02", L"", L""}));
    driver.PumpUntilIdle();
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/customer-opened.png"));
    const std::string faults = PaintedLayoutReport(*driver.Manager());
    EXPECT_TRUE(faults.empty()) << faults;

    // The cutting logs: 85-pixel rows, the thumbnail 420 wide or an empty first cell.
    service.ClearRequests();
    Click(L"ProjCuttingLogs");
    WaitForCutThumbnails();
    EXPECT_EQ(SubPage(), ProjCustomerManageWnd::kCuttingLogsTab);
    EXPECT_EQ(service.RequestsTo(kCutList).at(0).Param("cutmanid"), "101");
    ASSERT_EQ(RowIds(kCutsList), (std::vector<std::wstring>{L"9000", L"9001"}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Row(kCutsList, i)->GetFixedHeight(), 85) << i;
        // The cell count is a fatal check because the code below reads the cells by index.
        ASSERT_EQ(Row(kCutsList, i)->GetCount(), 5) << i;
    }
    // The first cell is a container only when a picture was set. A row without a thumbnail has a
    // text cell there, and the cast would give null.
    auto* picture = dynamic_cast<CContainerUI*>(Row(kCutsList, 0)->GetItemAt(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetCount(), 1);
    EXPECT_EQ(picture->GetItemAt(0)->GetFixedWidth(), 420);
    EXPECT_EQ(Cells(kCutsList, 1),
              (std::vector<std::wstring>{L"", L"audi-a6l-windscreen.pdd", L"plotter-101", L"2024-04-11", L"裁切1"}));

    // Closed and opened again, the customer shows the sub-page that was current.
    Click(L"CustomerManageEditCloseBtn");
    EXPECT_TRUE(driver.IsVisible(L"CustomerManageBody1"));
    EXPECT_FALSE(driver.IsVisible(L"CustomerManageBody2"));
    service.ClearRequests();
    // Customer 102 opens straight on its cuts, and only the current sub-page is loaded: the cut
    // list is requested and the saved drawings are not.
    DoubleClickRow(kCustomerList_, 2);
    EXPECT_EQ(SubPage(), ProjCustomerManageWnd::kCuttingLogsTab);
    EXPECT_EQ(service.RequestsTo(kCutList).at(0).Param("cutmanid"), "102");
    EXPECT_TRUE(service.RequestsTo(kUserDrawList).empty());
    EXPECT_EQ(RowIds(kCutsList), std::vector<std::wstring>{L"9002"});
}

TEST_F(CustomerPageTest, PersonalDataShowsTheAccountAndItsCountsAndARefusedCountReadsDash) {
    Json::Value draws(Json::arrayValue);
    for (int n = 0; n < 3; ++n) {
        draws.append(Draw(104, n, "2024-05-01", ""));
    }
    // This drawing gives customer 105 a count of 1, so a count left over from customer 104, which
    // has 3, would be noticed.
    draws.append(Draw(105, 9, "2024-05-01", ""));
    service.SetCollection("userDraws", draws);
    Json::Value cuts(Json::arrayValue);
    for (int n = 0; n < 5; ++n) {
        cuts.append(Cut(104, n));
    }
    service.SetCollection("cutLogs", cuts);
    OpenCustomerPage(Customers(6));
    // Before a customer is opened the labels have no space before the unit, while filled ones do,
    // as in "3 个". The exact texts therefore tell an untouched label from a loaded count.
    EXPECT_EQ(driver.Text(L"ProjPersonalSaveFileLabel").str(), L"0个");
    EXPECT_EQ(driver.Text(L"ProjPersonalUsableAreaLabel").str(), L"0次");
    EXPECT_FALSE(driver.IsVisible(L"ProjPersonalData"));

    DoubleClickRow(kCustomerList_, 4);
    // The option is hidden in the layout; chosen, it shows the personal data.
    driver.FindAs<COptionUI>(L"ProjPersonalData")->Selected(true);
    driver.PumpUntilIdle();
    EXPECT_EQ(SubPage(), ProjCustomerManageWnd::kPersonalDataTab);
    EXPECT_EQ(driver.Text(L"ProjPersonalUserNameLabel").str(), L"shop4");
    EXPECT_EQ(driver.Text(L"ProjPersonalUserPhoneLabel").str(), L"13800001004");
    EXPECT_EQ(driver.Text(L"ProjPersonalUserEmailLabel").str(), L"shop4@example.com");
    EXPECT_EQ(driver.Text(L"ProjPersonalUserShopName").str(), L"贴膜店4");
    EXPECT_EQ(driver.Text(L"ProjPersonalUserShopAddress").str(), L"上海 4 号");
    EXPECT_EQ(driver.Text(L"ProjPersonalSaveFileLabel").str(), L"3 个");
    EXPECT_EQ(driver.Text(L"ProjPersonalUsableAreaLabel").str(), L"5 次");
    EXPECT_TRUE(NewBoxes().empty());

    // Closed and opened on another customer: the personal data again, a refused count "-".
    Click(L"CustomerManageEditCloseBtn");
    // The failure applies to the next cut list request only, so it is set just before the opening
    // that sends it. The drawing count is asked for separately and still arrives as 1.
    service.FailNext(kCutList, AnswerFault::ServerError);
    DoubleClickRow(kCustomerList_, 5);
    EXPECT_EQ(SubPage(), ProjCustomerManageWnd::kPersonalDataTab);
    EXPECT_EQ(driver.Text(L"ProjPersonalUserNameLabel").str(), L"shop5");
    EXPECT_EQ(driver.Text(L"ProjPersonalUsableAreaLabel").str(), L"- 次");
    EXPECT_EQ(driver.Text(L"ProjPersonalSaveFileLabel").str(), L"1 个");
    EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(CustomerPageTest, OnlyOneSelectedCustomerOpensAndAnIdOutsideTheMapOpensAnEmptyRecord) {
    // No saved drawings are seeded here, so the service answers from its own sample. Customer 103
    // has none in it, while id 11, used at the end, has two.
    OpenCustomerPage(Customers(4));
    // Two ticked: the prompt, nothing opened or asked for.
    TickAndOpen(kCustomerList_, {0, 2});
    EXPECT_EQ(NewBoxes(), std::vector<std::wstring>{L"提示: 请选择一个用户"});
    EXPECT_FALSE(driver.IsVisible(L"CustomerManageBody2"));
    // The refusal comes before any loading, so the service must not have been contacted at all.
    EXPECT_TRUE(service.Requests().empty());

    // A customer without drawings: page 1 of 0, no rows.
    DoubleClickRow(kCustomerList_, 3);
    EXPECT_TRUE(NewBoxes().empty());
    EXPECT_TRUE(driver.IsVisible(L"CustomerManageBody2"));
    EXPECT_TRUE(RowIds(kSavedList).empty());
    EXPECT_EQ(driver.Text(L"ProjSaveFileDataCurPageNum").str(), L"1/0");
    EXPECT_EQ(driver.Text(L"ProjSaveFileDataTotalPageNum").str(), L"0");

    // A selected row whose id the page does not hold: an empty record, loaded for that id.
    Click(L"CustomerManageEditCloseBtn");
    // Overwriting the row's id makes the lookup among the page's customers fail while the row
    // itself can still be selected and opened.
    Row(kCustomerList_, 1)->SetUserData(L"11");
    service.ClearRequests();
    DoubleClickRow(kCustomerList_, 1);
    EXPECT_TRUE(page->GetOpenedCustomer().userName.empty());
    EXPECT_EQ(service.RequestsTo(kUserDrawList).at(0).Param("userid"), "11");
    EXPECT_EQ(RowIds(kSavedList), (std::vector<std::wstring>{L"w5", L"w6"}));  // the sample's shop1
}

TEST_F(CustomerPageTest, TheCustomersCutsSearchOnlyItsOwnOpenInTabsAndTheJumpDoesNothing) {
    Json::Value cuts(Json::arrayValue);
    for (int n = 0; n < 4; ++n) {
        // Customer 101 gets cuts 9000 to 9003 and customer 102 gets 9010 to 9013 with the same
        // file names, so a search that ignored the customer would return too many rows.
        cuts.append(Cut(101, n));
        cuts.append(Cut(102, 10 + n));  // the same drawings, another customer's
    }
    Json::Value missing = Cut(101, 20);
    // Only the address of the drawing is replaced. The file name still comes from number 20,
    // bmw-x5-full, so this cut also turns up in the "bmw" search.
    missing["cuturl"] = "file:no-such-drawing.pdd";
    cuts.append(missing);
    service.SetCollection("cutLogs", cuts);
    OpenCustomerPage(Customers(3));
    DoubleClickRow(kCustomerList_, 1);
    Click(L"ProjCuttingLogs");
    ASSERT_EQ(RowIds(kCutsList).size(), 5u);

    // A search looks among this customer's cuts only, and announces nothing.
    service.ClearRequests();
    Type(L"ProjCuttingLogsFindEdit", L"bmw");
    Click(L"ProjCuttingLogsFindBtn");
    EXPECT_EQ(service.RequestsTo(kCutList).at(0).Param("cutmanid"), "101");
    EXPECT_EQ(service.RequestsTo(kCutList).at(0).Param("searchValue"), "bmw");
    EXPECT_EQ(RowIds(kCutsList), (std::vector<std::wstring>{L"9000", L"9003", L"9020"}));
    EXPECT_TRUE(NewBoxes().empty());
    // Fetches still under way could add requests after the record is cleared, and the jump check
    // below expects that record to stay empty.
    WaitForCutThumbnails();

    // The jump box and button do nothing here.
    service.ClearRequests();
    Type(L"ProjCuttingLogsJumpEdit", L"1");
    Click(L"ProjCuttingLogsJumpBtn");
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(NewBoxes().empty());

    // Three selected cuts open three tabs of the real tab group, then the design platform.
    Type(L"ProjCuttingLogsFindEdit", L"");
    Click(L"ProjCuttingLogsFindBtn");
    ASSERT_EQ(RowIds(kCutsList).size(), 5u);
    const int tabsBefore = DrawingTabs();
    service.ClearRequests();
    TickAndOpen(kCutsList, {0, 1, 2});
    EXPECT_TRUE(NewBoxes().empty());
    // Each selected cut asks for its own detail, so three selected rows make three requests.
    EXPECT_EQ(service.RequestsTo(kCutDetail).size(), 3u);
    EXPECT_EQ(DrawingTabs(), tabsBefore + 3);
    EXPECT_TRUE(window->IsDesignPlatformSelected());

    // A cut whose detail is refused and whose drawing cannot be fetched: the open error, and
    // the page stays.
    Click(L"ProjectManage");
    ASSERT_TRUE(driver.IsVisible(L"CustomerManageBody2"));
    // The cut is removed from the service after the list was loaded, so its row is still shown and
    // can be opened, but the detail request finds nothing.
    service.RemoveRows("cutLogs", [](const Json::Value& row) { return row["cutid"].asString() == "9020"; });
    // Index 4 is the fifth row, cut 9020, whose drawing address leads to no file either. With both
    // ways to the drawing closed, the error box has to appear.
    TickAndOpen(kCutsList, {4});
    EXPECT_EQ(NewBoxes(), std::vector<std::wstring>{L"错误: 获取图纸信息出错！"});
    EXPECT_FALSE(window->IsDesignPlatformSelected());
    EXPECT_TRUE(splashClosed);
}

TEST_F(CustomerPageTest, TheSavedFilesOfTheCustomerOpenInTheDesignPlatform) {
    Json::Value draws(Json::arrayValue);
    draws.append(Draw(101, 0, "2024-05-01", ""));
    draws.append(Draw(101, 1, "2024-05-02", ""));
    service.SetCollection("userDraws", draws);
    OpenCustomerPage(Customers(2));
    DoubleClickRow(kCustomerList_, 1);
    ASSERT_EQ(RowIds(kSavedList).size(), 2u);
    const int tabsBefore = DrawingTabs();
    service.ClearRequests();
    // Row 1 is drawing d1, and 1 modulo 4 picks audi-a6l-windscreen. One request for its
    // information and one for that file are expected, then one new tab.
    DoubleClickRow(kSavedList, 1);
    EXPECT_TRUE(NewBoxes().empty());
    const auto infos = service.RequestsTo("/api/kolt/userdraw/getInfo");
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].Param("drawId"), "d1");
    EXPECT_EQ(service.RequestsTo("/files/audi-a6l-windscreen.pdd").size(), 1u);
    EXPECT_EQ(DrawingTabs(), tabsBefore + 1);
    EXPECT_TRUE(window->IsDesignPlatformSelected());
}

TEST_F(CustomerPageTest, StalledCutThumbnailsLeaveTheRowsShownAndThePicturesThatComeLandInTheirFirstCells) {
    const std::string picture = ThumbnailFileText(420, 150);
    // Cuts 0 and 2 stall, 1 and 3 come, 4 has no thumbnail.
    Json::Value cuts(Json::arrayValue);
    for (int n = 0; n < 5; ++n) {
        Json::Value row = Cut(101, n, n != 4);
        if (n < 4) {
            const std::string name = "cut-" + std::to_string(n) + ".png";
            // Each cut gets a link of its own although the picture is the same, so a stall can be
            // set for one file without touching the others.
            row["thumbnail"] = service.AddLinkFile(name, picture);
            if (n % 2 == 0) {
                service.FailNext("/files/" + name, AnswerFault::Stall);
            }
        }
        cuts.append(row);
    }
    service.SetCollection("cutLogs", cuts);
    OpenCustomerPage(Customers(3));
    DoubleClickRow(kCustomerList_, 1);
    Click(L"ProjCuttingLogs");
    ASSERT_EQ(RowIds(kCutsList), (std::vector<std::wstring>{L"9000", L"9001", L"9002", L"9003", L"9004"}));
    ProjDataCuttingLogsWnd* cutsPage = page->GetCuttingLogsPage();
    EXPECT_TRUE(cutsPage->GetThumbnailLoader().IsFetching());  // the rows are up while they stall
    EXPECT_EQ(service.StalledAnswers(), 0u);
    service.ReleaseStalls();  // from now on they fail at once

    WaitForCutThumbnails();
    // The first cell has to match the header column's width whether it holds a picture or an empty
    // text. The picture inside keeps its own width of 420.
    const int headerWidth = List(kCutsList)->GetHeader()->GetItemAt(0)->GetFixedWidth();
    for (int n = 0; n < 5; ++n) {
        const bool came = n == 1 || n == 3;
        ASSERT_EQ(Row(kCutsList, n)->GetCount(), 5) << n;
        EXPECT_EQ(Row(kCutsList, n)->GetItemAt(0)->GetFixedWidth(), headerWidth) << n;
        auto* cell = dynamic_cast<CContainerUI*>(Row(kCutsList, n)->GetItemAt(0));
        // The cast result is compared with whether the picture came, so a picture in a row that
        // should have none fails as well as a missing one.
        ASSERT_EQ(cell != nullptr, came) << n;  // else the empty text cell
        if (came) {
            auto* shown = dynamic_cast<CPictureUI*>(cell->GetItemAt(0));
            ASSERT_NE(shown, nullptr) << n;
            EXPECT_EQ(shown->GetFixedWidth(), 420) << n;
            // The picture is registered under the cut's id, and this ties each image to its own
            // row even though all the pictures look the same.
            EXPECT_EQ(std::wstring(shown->GetBkImage()), RowIds(kCutsList)[n]) << n;
        } else {
            EXPECT_EQ(Cells(kCutsList, n)[0], L"") << n;
        }
        EXPECT_EQ(cutsPage->FindLog(RowIds(kCutsList)[n])->thumbnail.empty(), !came) << n;
    }
    EXPECT_EQ(Cells(kCutsList, 1)[1], L"audi-a6l-windscreen.pdd");
    int number = 0;
    std::vector<CutingLog> cached;
    // The page's cache is read too, because the thumbnails have to reach the cached records and
    // not just the controls. Its order matches the rows, so k is the cut's number.
    page->GetCutingLogCache().GetCurPageData(number, cached);
    ASSERT_EQ(cached.size(), 5u);
    for (std::size_t k = 0; k < cached.size(); ++k) {
        EXPECT_EQ(cached[k].thumbnail, k == 1 || k == 3 ? ThumbnailPng(420, 150) : std::string()) << k;
    }
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/customer-cut-thumbnails.png"));
}

}  // namespace
