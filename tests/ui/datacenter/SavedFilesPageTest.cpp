// The saved-files page (page 4) in the main window from the program's skin, signed in against
// the test service with seeded saved drawings and favourites: paging through both lists, the
// tiles, sharing and cancelling shares, deleting, unfavouriting and opening, as a user clicks.
#include "app/DrawViews.h"
#include "foundation/controls/CBrowserTab.h"
#include "foundation/formats/ParseJson.h"
#include "foundation/net/HttpTransport.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "service/LibraryRequests.h"
#include "service/ListRequests.h"
#include "tests/support/PaintedLayoutFaults.h"
#include "tests/ui/datacenter/CarFilmPageFixture.h"
#include "tests/ui/datacenter/ThumbnailPng.h"
#include "tests/view/ViewDrawingHelpers.h"
#include "ui/datacenter/DataSavedFileShareWnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kOwnList = "/api/kolt/userdraw/list";
constexpr const char* kFavouriteList = "/api/kolt/draw/favouriteList";
constexpr const char* kShare = "/api/kolt/share/share";
constexpr const char* kCancelShare = "/api/kolt/share/cancelshare";
constexpr const char* kRemove = "/api/kolt/userdraw/remove";
constexpr const char* kSavedFavourite = "/api/kolt/draw/favourite";
constexpr const char* kSavedApply = "/api/kolt/apply/addRecord";
constexpr const char* kSavedRecordAdd = "/api/kolt/record/add";
constexpr const wchar_t* kList = L"datasavedlist";

std::string Id(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

class SavedFilesPageTest : public CarFilmPageTest {
protected:
    // The signed-in user as the sign-in task leaves it (the demo user of the service).
    void SetUp() override {
        CarFilmPageTest::SetUp();
        GetAppGlobalData().loginUserId = L"1";
        GetAppGlobalData().loginUser.nickName = L"演示用户";
    }
    void TearDown() override {
        CarFilmPageTest::TearDown();
        GetAppGlobalData().loginUserId.clear();
        GetAppGlobalData().loginUser.nickName.clear();
    }

    // An own saved drawing "w<i>" (its id and userUrlid alike) of the signed-in user.
    Json::Value OwnRow(int i) const {
        Json::Value row;
        row["id"] = Id("w", i);
        row["userUrlid"] = Id("w", i);
        row["userid"] = UnicodeToUtf8(GetAppGlobalData().loginUserId);
        row["filename"] = Id("saved-", i);
        row["pdrawarea"] = 1.0 + i;
        row["credate"] = "2024-05-01";
        row["url"] = "file-w" + std::to_string(i);
        return row;
    }
    // A favourite "f<i>", also a published drawing of the library.
    Json::Value FavouriteRow(int i) const {
        Json::Value row;
        row["urlid"] = Id("f", i);
        row["pdrawid"] = Id("p", i);
        row["userid"] = UnicodeToUtf8(GetAppGlobalData().loginUserId);
        row["filename"] = Id("favourite-", i);
        row["url"] = "file-f" + std::to_string(i);
        row["pdrawarea"] = 2.0;
        row["startYear"] = "2019";
        row["endYear"] = "2024";
        row["brand"] = "宝马";
        row["cartype"] = "xDrive30i";
        row["carsys"] = "X5";
        row["scope"] = "0";
        row["isAuth"] = 1;
        row["usestatus"] = 6;
        return row;
    }
    static Json::Value Rows(int count, const std::function<Json::Value(int)>& row) {
        Json::Value rows(Json::arrayValue);
        for (int i = 0; i < count; ++i) {
            rows.append(row(i));
        }
        return rows;
    }
    // Both lists on the service and in their caches (as after sign-in), then the main window
    // on page 4.
    void OpenSavedFiles(const Json::Value& own, const Json::Value& favourites, bool withDesignPage = false) {
        service.SetCollection("userDraws", own);
        service.SetCollection("favourites", favourites);
        service.SetCollection("drawings", favourites);
        std::wstring errorText;
        ASSERT_TRUE(GetAppGlobalData().userDrawCache.LoadFirstPage(errorText, L"", 0));
        ASSERT_TRUE(GetAppGlobalData().userLoveDrawCache.LoadFirstPage(errorText, L"", 0));
        OpenPage({}, withDesignPage);
        driver.Click(L"UserSaveFileList");
        driver.PumpUntilIdle();
        saved = savedFiles;
        service.ClearRequests();
        splashTexts.clear();
    }
    void OpenCounted(int own, int favourites, bool withDesignPage = false) {
        OpenSavedFiles(Rows(own, [this](int i) { return OwnRow(i); }),
                       Rows(favourites, [this](int i) { return FavouriteRow(i); }), withDesignPage);
    }
    void ShowOwn() {
        driver.Click(L"DataSavedMyBuild");
        driver.PumpUntilIdle();
    }
    void Find(const std::wstring& text) {
        driver.FindAs<CControlUI>(L"SaveFileFindEdit")->SetText(L"");
        if (!text.empty()) {
            driver.TypeText(L"SaveFileFindEdit", text);
        }
        driver.Click(L"SaveFileFindBtn");
        driver.PumpUntilIdle();
    }
    void Jump(const std::wstring& text) {
        driver.FindAs<CControlUI>(L"SaveFileJumpEdit")->SetText(L"");
        if (!text.empty()) {
            driver.TypeText(L"SaveFileJumpEdit", text);
        }
        driver.Click(L"SaveFileJumpBtn");
        driver.PumpUntilIdle();
    }
    // The boxes shown since `from`, as "caption|text".
    std::vector<std::wstring> BoxesSince(std::size_t from) const {
        std::vector<std::wstring> boxes;
        const auto all = driver.MessageBoxes();
        for (std::size_t i = from; i < all.size(); ++i) {
            boxes.push_back(all[i].caption + L"|" + all[i].text);
        }
        return boxes;
    }
    std::wstring Tips(const std::wstring& text) const { return Text(L"MainWndDesignPromptTips") + L"|" + text; }
    CControlUI* Tile(int tile, const wchar_t* name) { return TileControl(kList, tile, name); }
    std::wstring TileText(int tile, const wchar_t* name) { return Tile(tile, name)->GetText().str(); }
    DWORD TileColour(int tile, const wchar_t* name) {
        auto* label = dynamic_cast<CLabelUI*>(Tile(tile, name));
        return label != nullptr ? label->GetTextColor() : 0;
    }
    int TileIndex(const std::wstring& id) {
        const std::vector<std::wstring> ids = Tiles(kList);
        const auto found = std::find(ids.begin(), ids.end(), id);
        return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
    }
    // Waits until the page has had `count` list reports in all.
    bool ReportsReach(std::size_t count) {
        return driver.PumpUntil([&] { return saved->reports.size() >= count; });
    }
    static Json::Value Body(const RecordedRequest& request) {
        Json::Value body;
        ParseJson(request.body, body);
        return body;
    }
    std::vector<std::string> PagesAsked(const char* path) const {
        std::vector<std::string> pages;
        for (const RecordedRequest& request : service.RequestsTo(path)) {
            pages.push_back(request.Param("pageNum"));
        }
        return pages;
    }

    RecordingSavedFilesPage* saved = nullptr;
};

TEST_F(SavedFilesPageTest, PagingBothListsQueuesOneTaskBehindOneSplashAndShowsTheCachesAnswer) {
    OpenCounted(90, 90);  // five pages each
    enum class Act { Find, Next, Prev, Jump };
    struct Step {
        Act act;
        std::wstring jumpText;
        std::wstring curPage;  // the label afterwards
        int firstTile;         // the number of the first tile afterwards
        std::vector<std::wstring> boxes;
        bool splash;
    };
    const std::vector<Step> steps = {
        {Act::Find, L"", L"1/5", 0, {Tips(L"查找成功!")}, true},
        {Act::Next, L"", L"2/5", 20, {}, true},
        {Act::Prev, L"", L"1/5", 0, {}, true},
        {Act::Prev, L"", L"1/5", 0, {Tips(L"已经是第一页")}, true},
        {Act::Jump, L"5", L"5/5", 80, {}, true},
        {Act::Next, L"", L"5/5", 80, {Tips(L"已经是最后一页")}, true},
        {Act::Jump, L"7", L"5/5", 80, {Tips(L"请输入正确的页码")}, true},
        {Act::Jump, L"0", L"5/5", 80, {}, true},  // the current page fetched again
        {Act::Jump, L"", L"5/5", 80, {}, false},
        {Act::Jump, L"x3", L"5/5", 80, {}, false},  // no number: nothing queued
    };
    for (const bool favourites : {true, false}) {
        if (!favourites) {
            ShowOwn();
        }
        const char* path = favourites ? kFavouriteList : kOwnList;
        const char* prefix = favourites ? "f" : "w";
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << (favourites ? "favourites " : "own ") << static_cast<int>(step.act)
                                            << " '" << UnicodeToUtf8(step.jumpText) << "'");
            const std::size_t boxes = driver.MessageBoxes().size();
            const std::size_t reports = saved->reports.size();
            splashTexts.clear();
            splashClosed = false;
            service.ClearRequests();
            switch (step.act) {
            case Act::Find:
                Find(L"");
                break;
            case Act::Next:
                driver.Click(L"SaveFileNextPageBtn");
                driver.PumpUntilIdle();
                break;
            case Act::Prev:
                driver.Click(L"SaveFileFrontPageBtn");
                driver.PumpUntilIdle();
                break;
            case Act::Jump:
                Jump(step.jumpText);
                break;
            }
            EXPECT_EQ(splashTexts.size(), step.splash ? 1u : 0u);
            EXPECT_EQ(saved->reports.size(), reports + (step.splash ? 1 : 0));
            if (step.splash) {
                EXPECT_TRUE(splashClosed);
            }
            EXPECT_EQ(BoxesSince(boxes), step.boxes);
            EXPECT_EQ(driver.Text(L"SaveFileCurPageNum").str(), step.curPage);
            EXPECT_EQ(driver.Text(L"SaveFileTotalPageNum").str(), L"90");
            ASSERT_FALSE(Tiles(kList).empty());
            EXPECT_EQ(Tiles(kList).front(), Utf8ToUnicode(Id(prefix, step.firstTile)));
            if (step.jumpText == L"0") {
                const std::vector<std::string> asked = PagesAsked(path);  // a prefetch may join
                EXPECT_NE(std::find(asked.begin(), asked.end(), "5"), asked.end());
            }
            if (!step.splash) {
                EXPECT_TRUE(service.RequestsTo(path).empty());
            }
        }
    }
}

TEST_F(SavedFilesPageTest, AnEmptyListReadsOneOfNoneAndAFailedStepKeepsTheTiles) {
    OpenCounted(0, 30);
    ShowOwn();
    Find(L"");
    EXPECT_EQ(driver.Text(L"SaveFileCurPageNum").str(), L"1/0");
    EXPECT_EQ(driver.Text(L"SaveFileTotalPageNum").str(), L"0");
    EXPECT_TRUE(Tiles(kList).empty());

    // The web client's text of a 500, as the request itself reports it.
    service.FailNext(kFavouriteList, AnswerFault::ServerError);
    std::vector<UserDraw> rows;
    std::wstring expected;
    int total = 0;
    ASSERT_FALSE(RequestDrawFavouriteList(2, 20, GetAppGlobalData().loginUserId, rows, expected, total, L""));
    ASSERT_FALSE(expected.empty());

    driver.Click(L"DataSavedMyLove");
    driver.PumpUntilIdle();
    const std::vector<std::wstring> before = Tiles(kList);
    ASSERT_EQ(before.size(), 20u);
    const std::size_t boxes = driver.MessageBoxes().size();
    splashTexts.clear();
    service.ClearRequests();
    service.FailNext(kFavouriteList, AnswerFault::ServerError);
    Jump(L"0");  // fetched again, not from a neighbour's buffer
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::wstring>{Tips(expected)});
    EXPECT_EQ(splashTexts.size(), 1u);
    EXPECT_TRUE(splashClosed);
    EXPECT_EQ(Tiles(kList), before);
    EXPECT_EQ(driver.Text(L"SaveFileCurPageNum").str(), L"1/2");
    EXPECT_EQ(PagesAsked(kFavouriteList), std::vector<std::string>{"1"});
}

TEST_F(SavedFilesPageTest, TheSplashClosesWhenTheTaskReportsOnlyAfterItIsUp) {
    OpenCounted(45, 0);
    ShowOwn();
    HoldPoolUntilSplash();
    driver.Click(L"SaveFileNextPageBtn");
    driver.PumpUntilIdle();
    EXPECT_EQ(splashTexts, std::vector<std::wstring>{Text(L"MainWndDesignLoadingDrawing")});
    EXPECT_TRUE(splashClosed);
    EXPECT_EQ(driver.Text(L"SaveFileCurPageNum").str(), L"2/3");
}

TEST_F(SavedFilesPageTest, ThePageOpensOnTheFavouritesAndSwitchingListsFetchesNothing) {
    OpenCounted(3, 2);
    EXPECT_TRUE(driver.IsSelected(L"DataSavedMyLove"));
    EXPECT_EQ(driver.Text(L"DataSavedMyLove").str(), L"我喜欢的");
    EXPECT_EQ(driver.Text(L"DataSavedMyBuild").str(), L"我制作的");
    EXPECT_EQ(Tiles(kList), (std::vector<std::wstring>{L"f0", L"f1"}));
    ShowOwn();
    EXPECT_EQ(Tiles(kList), (std::vector<std::wstring>{L"w0", L"w1", L"w2"}));
    driver.Click(L"DataSavedMyLove");
    driver.PumpUntilIdle();
    EXPECT_EQ(Tiles(kList), (std::vector<std::wstring>{L"f0", L"f1"}));
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(splashTexts.empty());
    EXPECT_FALSE(driver.IsVisible(L"SaveFileSubmitBtn"));
    EXPECT_FALSE(driver.IsVisible(L"SaveFileDelBtn"));
}

TEST_F(SavedFilesPageTest, AFavouriteAddedOnTheCarFilmPageJoinsTheListWithoutASecondSplash) {
    OpenCounted(0, 0);
    SeedCarFilmLibrary(service, 2);
    GetAppGlobalData().carDataTree.SetData({CatalogueRecord(0, L"AUDI", L"Q7"), CatalogueRecord(1, L"AUDI", L"Q7")});
    driver.Click(L"DataCenter");
    driver.PumpUntilIdle();
    Search(L"AUDI,Q7");
    splashTexts.clear();
    HoldPoolUntilSplash();
    ClickControl(TileControl(L"tilelist", 0, L"label_goodNormal"));
    EXPECT_EQ(splashTexts, std::vector<std::wstring>{Text(L"MainWndDesignLoadingDrawing")});
    ASSERT_EQ(saved->reports.size(), 1u);
    EXPECT_EQ(saved->GetRecords().count(L"u0"), 1u);

    driver.Click(L"UserSaveFileList");
    driver.PumpUntilIdle();
    EXPECT_EQ(Tiles(kList), std::vector<std::wstring>{L"u0"});
    // The slot holds no close of that report: the next splash waits for its own task.
    splashTexts.clear();
    HoldPoolUntilSplash();
    driver.Click(L"SaveFileNextPageBtn");
    driver.PumpUntilIdle();
    EXPECT_EQ(splashTexts, std::vector<std::wstring>{Text(L"MainWndDesignLoadingDrawing")});
    EXPECT_TRUE(splashClosed);
    EXPECT_EQ(saved->reports.size(), 2u);
}

TEST_F(SavedFilesPageTest, TilesShowTheShareStateProtectionAndArea) {
    Json::Value own(Json::arrayValue);
    Json::Value shared = OwnRow(0);
    shared["sharenum"] = "1234567";
    shared["password"] = "pw";
    own.append(shared);
    Json::Value plain = OwnRow(1);
    plain["pdrawarea"] = 12.5;
    own.append(plain);
    // The sample library's thumbnails, for the pictures.
    own[0]["thumbnail"] = "file:bmw-x5-full.jpg";
    own[1]["thumbnail"] = "file:audi-a6l-sides.jpg";
    Json::Value favourites(Json::arrayValue);
    Json::Value locked = FavouriteRow(0);
    locked["thumbnail"] = "file:bmw-x5-windscreen.jpg";
    locked["scope"] = "1";
    locked["isAuth"] = 0;
    favourites.append(locked);
    favourites.append(FavouriteRow(1));
    favourites[1]["thumbnail"] = "file:toyota-camry-full.jpg";
    OpenSavedFiles(own, favourites);

    EXPECT_EQ(TileText(0, L"label_titlesavedFile"), L"2019-2024 宝马 xDrive30i X5");
    EXPECT_EQ(TileText(0, L"savedFilelabel_tips"), L"受保护图纸");
    EXPECT_EQ(TileText(1, L"savedFilelabel_tips"), L"");
    EXPECT_EQ(TileText(0, L"btn_uploadsavedFile"), L"取消收藏");
    EXPECT_FALSE(Tile(0, L"label_shareGuidFile")->IsVisible());
    EXPECT_FALSE(Tile(0, L"btn_shareByGuid")->IsVisible());
    EXPECT_FALSE(Tile(0, L"btn_cancelshareByGuid")->IsVisible());

    ShowOwn();
    EXPECT_EQ(TileText(0, L"label_titlesavedFile"), L"saved-0");
    EXPECT_EQ(TileText(0, L"label_shareGuidFile"), L"分享编号：1234567");
    EXPECT_EQ(TileText(0, L"label_sharePasswordFile"), L"密码：pw");
    EXPECT_EQ(TileColour(0, L"label_shareGuidFile"), 0xFFFF0000u);
    EXPECT_EQ(TileColour(0, L"label_sharePasswordFile"), 0xFFFF0000u);
    EXPECT_FALSE(Tile(0, L"btn_shareByGuid")->IsVisible());
    EXPECT_TRUE(Tile(0, L"btn_cancelshareByGuid")->IsVisible());
    EXPECT_EQ(TileText(1, L"label_shareGuidFile"), L"分享编号：");
    EXPECT_EQ(TileColour(1, L"label_shareGuidFile"), 0xFFEEEEEEu);
    EXPECT_TRUE(Tile(1, L"btn_shareByGuid")->IsVisible());
    EXPECT_FALSE(Tile(1, L"btn_cancelshareByGuid")->IsVisible());
    EXPECT_EQ(TileText(1, L"label_sizesavedFile"), L"尺寸：12.50 平米");
    EXPECT_EQ(TileText(1, L"btn_uploadsavedFile"), L"删除");
    EXPECT_FALSE(Tile(1, L"savedFilelabel_tips")->IsVisible());

    // A ticked tile's details turn bright; unticked they dim again.
    ClickControl(Tile(1, L"btn_checksavedFile"));
    EXPECT_EQ(TileColour(1, L"label_sizesavedFile"), 0xFFEEEEEEu);
    ClickControl(Tile(1, L"btn_checksavedFile"));
    EXPECT_EQ(TileColour(1, L"label_sizesavedFile"), 0xFFCCCCCCu);

    WaitForThumbnails();
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/saved-files-own.png"));
    std::string faults = PaintedLayoutReport(*driver.Manager());
    EXPECT_TRUE(faults.empty()) << faults;
    driver.Click(L"DataSavedMyLove");
    driver.PumpUntilIdle();
    WaitForThumbnails();
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/saved-files-favourites.png"));
    faults = PaintedLayoutReport(*driver.Manager());
    EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(SavedFilesPageTest, SharingRegistersTheTypedPasswordAndReloadsTheSharedRow) {
    OpenCounted(2, 0);
    ShowOwn();
    std::wstring proposed;
    bool inertWithoutPassword = false;
    driver.OnModal(L"DataSavedFileShareWndWnd", [&](CUITestDriver& d, CWindowWnd*) {
        proposed = d.Text(L"ShareFileIdEdits").str();
        EXPECT_EQ(std::wstring(d.FindAs<CEditUI>(L"ShareFilePasswordEdits")->GetTipValue()), L"请设置密码");
        d.Click(L"ShareFile_OkBtn");
        d.PumpUntilIdle();
        inertWithoutPassword = IsWindow(d.Current()) && service.RequestsTo(kShare).empty();
        EXPECT_TRUE(d.Screenshot(d.Current(), CUITestDriver::ScreenshotFolder() + "/saved-file-share-dialog.png"));
        const std::string faults = PaintedLayoutReport(*d.Manager());
        EXPECT_TRUE(faults.empty()) << faults;
        d.TypeText(L"ShareFilePasswordEdits", L"pw-1");
        d.Click(L"ShareFile_OkBtn");  // at once: the edit loses the focus first
        d.PumpUntilIdle();
    });
    ClickControl(Tile(1, L"btn_shareByGuid"));
    EXPECT_TRUE(inertWithoutPassword);
    ASSERT_EQ(proposed.size(), 7u);
    const int number = std::stoi(proposed);
    EXPECT_GE(number, 1000000);
    EXPECT_LE(number, 9999999);
    const auto requests = service.RequestsTo(kShare);
    ASSERT_EQ(requests.size(), 1u);
    const Json::Value body = Body(requests[0]);
    EXPECT_EQ(body["sourcetype"].asInt(), 1);
    EXPECT_EQ(body["sourceid"].asString(), "w1");
    EXPECT_EQ(body["sharenum"].asString(), UnicodeToUtf8(proposed));
    EXPECT_EQ(body["sharepwd"].asString(), "pw-1");
    // Patched in the cache, then the page's task behind the splash, whose report redraws the
    // tiles: the tile now offers the cancel.
    EXPECT_EQ(splashTexts.size(), 1u);
    EXPECT_EQ(saved->reports, std::vector<TaskResult>{TaskResult::ListLoaded});
    EXPECT_EQ(TileText(1, L"label_shareGuidFile"), L"分享编号：" + proposed);
    EXPECT_EQ(TileText(1, L"label_sharePasswordFile"), L"密码：pw-1");
    EXPECT_TRUE(Tile(1, L"btn_cancelshareByGuid")->IsVisible());
    EXPECT_TRUE(LastShareNumber.empty());
}

TEST_F(SavedFilesPageTest, TheShareDialogsRefusalCloseAndCancelChangeNothing) {
    OpenCounted(1, 0);
    ShowOwn();
    struct Case {
        const wchar_t* button;
        int result;
    };
    for (const Case c : {Case{L"ShareFileCloseBtn", 16}, Case{L"ShareFile_CancelBtn", 0}}) {
        SCOPED_TRACE(testing::Message() << UnicodeToUtf8(c.button));
        std::size_t boxes = 0;
        bool stayed = false;
        driver.OnModal(L"DataSavedFileShareWndWnd", [&](CUITestDriver& d, CWindowWnd*) {
            service.AnswerNext(kShare, 200, "application/json", R"({"code":500,"msg":"分享码已存在"})");
            d.TypeText(L"ShareFilePasswordEdits", L"pw-2");
            boxes = d.MessageBoxes().size();
            d.Click(L"ShareFile_OkBtn");
            d.PumpUntilIdle();
            stayed = IsWindow(d.Current()) != FALSE;
            d.Click(c.button);
            d.PumpUntilIdle();
        });
        service.ClearRequests();
        const int result = DataSavedFileShareWnd::RunModal(hwnd, 1, L"w0", L"7654321", L"");
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(BoxesSince(boxes), std::vector<std::wstring>{Tips(L"分享码已存在")});
        EXPECT_TRUE(LastShareNumber.empty());
        EXPECT_TRUE(LastSharePassword.empty());
        EXPECT_EQ(service.RequestsTo(kShare).size(), 1u);
        EXPECT_TRUE(service.RequestsTo(kOwnList).empty());
    }
    // Accepted: 1, with the registered values handed over.
    driver.OnModal(L"DataSavedFileShareWndWnd", [&](CUITestDriver& d, CWindowWnd*) {
        d.TypeText(L"ShareFilePeopleEdits", L"13900000011");
        d.Click(L"ShareFile_OkBtn");
        d.PumpUntilIdle();
    });
    EXPECT_EQ(DataSavedFileShareWnd::RunModal(hwnd, 1, L"w0", L"7654321", L"kept"), 1);
    EXPECT_EQ(LastShareNumber, L"7654321");
    EXPECT_EQ(LastSharePassword, L"kept");
    EXPECT_EQ(Body(service.RequestsTo(kShare).back())["phone"].asString(), "13900000011");
    LastShareNumber.clear();
    LastSharePassword.clear();
}

TEST_F(SavedFilesPageTest, CancellingAShareAsksThenReloadsWithoutASplash) {
    Json::Value own(Json::arrayValue);
    Json::Value shared = OwnRow(0);
    shared["sharenum"] = "1234567";
    shared["password"] = "pw";
    own.append(shared);
    own.append(OwnRow(1));
    OpenSavedFiles(own, Json::Value(Json::arrayValue));
    Json::Value share;
    share["sourcetype"] = 1;
    share["sourceid"] = "w0";
    share["sharenum"] = "1234567";
    share["sharepwd"] = "pw";
    share["phone"] = "";
    Json::Value shares(Json::arrayValue);
    shares.append(share);
    service.SetCollection("shares", shares);
    ShowOwn();

    // Cancel on the question sends nothing.
    std::size_t boxes = driver.MessageBoxes().size();
    driver.AnswerNextMessageBox(IDCANCEL);
    ClickControl(Tile(0, L"btn_cancelshareByGuid"));
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::wstring>{Tips(L"确定取消分享该保存文件吗？")});
    EXPECT_TRUE(service.RequestsTo(kCancelShare).empty());

    // A refusal shows the fixed text.
    boxes = driver.MessageBoxes().size();
    service.FailNext(kCancelShare, AnswerFault::ServerError);
    driver.AnswerNextMessageBox(IDOK);
    ClickControl(Tile(0, L"btn_cancelshareByGuid"));
    EXPECT_EQ(BoxesSince(boxes),
              (std::vector<std::wstring>{Tips(L"确定取消分享该保存文件吗？"), Tips(L"取消分享失败！")}));
    EXPECT_TRUE(service.RequestsTo(kOwnList).empty());

    // Accepted: the cancel, then the page fetched again without a splash.
    service.ClearRequests();
    const std::size_t reports = saved->reports.size();
    driver.AnswerNextMessageBox(IDOK);
    ClickControl(Tile(0, L"btn_cancelshareByGuid"));
    const auto requests = service.RequestsTo(kCancelShare);
    ASSERT_EQ(requests.size(), 1u);
    const Json::Value body = Body(requests[0]);
    EXPECT_EQ(body["sourcetype"].asInt(), 1);
    EXPECT_EQ(body["sourceid"].asString(), "w0");
    EXPECT_EQ(body["sharenum"].asString(), "1234567");
    EXPECT_EQ(body["sharepwd"].asString(), "pw");
    ASSERT_TRUE(ReportsReach(reports + 1));
    driver.PumpUntilIdle();
    EXPECT_TRUE(splashTexts.empty());
    EXPECT_TRUE(Tile(0, L"btn_shareByGuid")->IsVisible());
    EXPECT_EQ(TileText(0, L"label_shareGuidFile"), L"分享编号：");

    // A record without a share shows the prompt and sends nothing.
    service.ClearRequests();
    Tile(1, L"btn_cancelshareByGuid")->SetVisible(true);
    driver.PumpUntilIdle();
    boxes = driver.MessageBoxes().size();
    driver.AnswerNextMessageBox(IDOK);
    ClickControl(Tile(1, L"btn_cancelshareByGuid"));
    EXPECT_EQ(BoxesSince(boxes),
              (std::vector<std::wstring>{Tips(L"确定取消分享该保存文件吗？"), Tips(L"请选择一个已分享数据！")}));
    EXPECT_TRUE(service.RequestsTo(kCancelShare).empty());
}

TEST_F(SavedFilesPageTest, DeleteAsksAndListsTheFirstPageWithoutTheSearchUnfavouriteAsksNothing) {
    OpenCounted(25, 25);
    ShowOwn();
    Find(L"saved-2");  // saved-2 and saved-20 .. saved-24
    ASSERT_EQ(Tiles(kList).size(), 6u);
    const int tile = TileIndex(L"w21");
    ASSERT_GE(tile, 0);

    driver.AnswerNextMessageBox(IDCANCEL);
    ClickControl(Tile(tile, L"btn_uploadsavedFile"));
    EXPECT_TRUE(service.RequestsTo(kRemove).empty());

    service.ClearRequests();
    std::size_t boxes = driver.MessageBoxes().size();
    splashTexts.clear();
    driver.AnswerNextMessageBox(IDOK);
    ClickControl(Tile(tile, L"btn_uploadsavedFile"));
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::wstring>{Tips(L"确定删除该保存的文件吗？")});
    const auto removed = service.RequestsTo(kRemove);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].body, "w21");
    const auto listed = service.RequestsTo(kOwnList);  // page 1, and the prefetch of page 2
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed[0].Param("pageNum"), "1");
    for (const RecordedRequest& request : listed) {
        EXPECT_EQ(request.Param("searchValue"), "");
    }
    EXPECT_EQ(splashTexts.size(), 1u);
    EXPECT_EQ(driver.Text(L"SaveFileTotalPageNum").str(), L"24");
    EXPECT_EQ(TileIndex(L"w21"), -1);

    // Unfavourite: no question, the current page fetched again.
    driver.Click(L"DataSavedMyLove");
    driver.PumpUntilIdle();
    driver.Click(L"SaveFileNextPageBtn");
    driver.PumpUntilIdle();
    ASSERT_EQ(driver.Text(L"SaveFileCurPageNum").str(), L"2/2");
    service.ClearRequests();
    boxes = driver.MessageBoxes().size();
    ClickControl(Tile(0, L"btn_uploadsavedFile"));
    EXPECT_TRUE(BoxesSince(boxes).empty());
    const auto unfavoured = service.RequestsTo(kSavedFavourite);
    ASSERT_EQ(unfavoured.size(), 1u);
    EXPECT_EQ(Body(unfavoured[0])["urlid"].asString(), "f20");
    EXPECT_EQ(Body(unfavoured[0])["type"].asInt(), 0);
    EXPECT_EQ(PagesAsked(kFavouriteList), std::vector<std::string>{"2"});
    EXPECT_EQ(TileIndex(L"f20"), -1);
    EXPECT_EQ(driver.Text(L"SaveFileTotalPageNum").str(), L"24");

    // A refusal shows the service's text; the tiles stay and nothing is fetched.
    service.ClearRequests();
    service.AnswerNext(kSavedFavourite, 200, "application/json", R"({"code":400,"msg":"收藏不存在"})");
    boxes = driver.MessageBoxes().size();
    const std::vector<std::wstring> shown = Tiles(kList);
    ClickControl(Tile(0, L"btn_uploadsavedFile"));
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::wstring>{Tips(L"收藏不存在")});
    EXPECT_EQ(Tiles(kList), shown);
    EXPECT_TRUE(service.RequestsTo(kFavouriteList).empty());
}

// The design view's square drawing as its project text.
std::string SavedSquareDrawing() {
    CGLDrawView& design = GetDesignView();
    design.ClearScreen();
    std::vector<BlockLoopWire> piece{RectRecord(0, 0, 100, 100)};
    design.AddDemain2Model(piece, false);
    std::string drawing;
    design.SaveProject2String(drawing, false, false);
    design.ClearScreen();
    return drawing;
}

TEST_F(SavedFilesPageTest, ADoubleClickOpensOnlyItsTileIntoTheDesignTabs) {
    Json::Value own = Rows(3, [this](int i) { return OwnRow(i); });
    own[1]["url"] = service.AddLinkFile("saved-1.quorla", SavedSquareDrawing());
    OpenSavedFiles(own, Json::Value(Json::arrayValue), true);
    ShowOwn();
    for (int i = 0; i < 3; ++i) {
        ClickControl(Tile(i, L"btn_checksavedFile"));
    }
    service.ClearRequests();
    const RECT rc = Tile(1, L"imagesavedFile")->GetPos();
    driver.DoubleClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    driver.PumpUntilIdle();
    const auto used = service.RequestsTo(kSavedRecordAdd);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(Body(used[0])["drawurlid"].asString(), "w1");
    EXPECT_FALSE(dynamic_cast<COptionUI*>(Tile(0, L"btn_checksavedFile"))->IsSelected());
    EXPECT_TRUE(dynamic_cast<COptionUI*>(Tile(1, L"btn_checksavedFile"))->IsSelected());
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_TRUE(window->IsDesignPlatformSelected());
    auto* strip = driver.FindAs<CContainerUI>(L"PlatformTabGroup");
    ASSERT_NE(strip, nullptr);
    std::vector<std::wstring> names;
    for (int i = 0; i < strip->GetCount(); ++i) {
        if (auto* tab = dynamic_cast<CBrowserTab*>(strip->GetItemAt(i))) {
            names.push_back(tab->GetText().str());
        }
    }
    EXPECT_NE(std::find(names.begin(), names.end(), L"saved-1"), names.end());
    EXPECT_EQ(service.RequestsTo("/files/saved-1.quorla").size(), 1u);
    GetDesignView().ClearScreen();
}

TEST_F(SavedFilesPageTest, OpenResultsShowTheirBoxesAndAProtectedDrawingMayBeAppliedFor) {
    Json::Value favourites = Rows(3, [this](int i) { return FavouriteRow(i); });
    favourites[1]["scope"] = "1";
    favourites[1]["isAuth"] = 0;
    OpenSavedFiles(Rows(1, [this](int i) { return OwnRow(i); }), favourites);
    // The web client's text of a refused use record, as the request itself reports it.
    service.FailNext(kSavedRecordAdd, AnswerFault::ServerError);
    std::wstring useRefused;
    ASSERT_FALSE(RequestRecordAdd("w0", 1, useRefused));
    ASSERT_FALSE(useRefused.empty());

    struct Case {
        const char* name;
        bool favourites;
        std::vector<int> ticked;
        const char* failing;  // the path answering 500 once, or null
        int answer;           // to the question; 0: none asked
        std::vector<std::wstring> boxes;
        std::size_t applications;
    };
    const std::vector<Case> cases = {
        {"info refused",
         false,
         {0},
         "/api/kolt/userdraw/getInfo",
         0,
         {Text(L"MainWndDesignErrorTips") + L"|获取图纸信息出错！"},
         0},
        {"none published", true, {0}, "/api/kolt/url/getInfo", 0, {Tips(L"图纸正在修复中，暂时无法加载！")}, 0},
        {"some published",
         true,
         {0, 2},
         "/api/kolt/url/getInfo",
         0,
         {Tips(L"存在正在修复图纸，部分图纸无法加载！")},
         0},
        {"use refused", false, {0}, kSavedRecordAdd, 0, {Tips(useRefused)}, 0},
        {"protected, No", true, {1}, nullptr, IDNO, {Tips(L"受保护图纸是否获取授权？")}, 0},
        {"protected, Yes", true, {1}, nullptr, IDYES, {Tips(L"受保护图纸是否获取授权？")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Click(c.favourites ? L"DataSavedMyLove" : L"DataSavedMyBuild");
        driver.PumpUntilIdle();
        for (int i = 0; i < static_cast<int>(Tiles(kList).size()); ++i) {
            auto* check = dynamic_cast<COptionUI*>(Tile(i, L"btn_checksavedFile"));
            check->Selected(std::find(c.ticked.begin(), c.ticked.end(), i) != c.ticked.end(), true);
        }
        if (c.failing != nullptr) {
            service.FailNext(c.failing, AnswerFault::ServerError);
        }
        if (c.answer != 0) {
            driver.AnswerNextMessageBox(c.answer);
        }
        service.ClearRequests();
        const std::size_t boxes = driver.MessageBoxes().size();
        splashTexts.clear();
        saved->OpenTickedDrawings();
        driver.PumpUntilIdle();
        EXPECT_EQ(splashTexts.size(), 1u);
        EXPECT_TRUE(splashClosed);
        EXPECT_EQ(BoxesSince(boxes), c.boxes);
        const auto applied = service.RequestsTo(kSavedApply);
        ASSERT_EQ(applied.size(), c.applications);
        if (c.applications == 1) {
            EXPECT_EQ(Body(applied[0])["tenantId"].asString(), "");
            EXPECT_EQ(Body(applied[0])["urlid"].asString(), "f1");
        }
        EXPECT_FALSE(window->IsDesignPlatformSelected());
        EXPECT_TRUE(saved->GetPaging().GetOperationMsg().empty());
    }
}

TEST_F(SavedFilesPageTest, StalledThumbnailsLeaveTheTilesShownAndThePicturesThatComeStayInTheCache) {
    const std::string picture = ThumbnailFileText(275, 190);
    Json::Value favourites(Json::arrayValue);
    for (int i = 0; i < 20; ++i) {
        Json::Value row = FavouriteRow(i);
        const std::string name = (i % 2 == 0 ? "stalled-" : "come-") + std::to_string(i) + ".png";
        row["thumbnail"] = service.AddLinkFile(name, picture);
        if (i % 2 == 0) {
            service.FailNext("/files/" + name, AnswerFault::Stall);
        }
        favourites.append(row);
    }
    OpenSavedFiles(Json::Value(Json::arrayValue), favourites);
    ASSERT_EQ(Tiles(kList).size(), 20u);
    EXPECT_TRUE(saved->GetThumbnailLoader().IsFetching());  // the page is up while they stall
    EXPECT_EQ(service.StalledAnswers(), 0u);
    service.ReleaseStalls();  // from now on they fail at once

    WaitForThumbnails();
    const auto check = [&](const char* when) {
        for (int i = 0; i < 20; ++i) {
            const std::wstring id = L"f" + std::to_wstring(i);
            EXPECT_EQ(driver.Manager()->GetImage(id.c_str()) != nullptr, i % 2 == 1) << when << " " << i;
            EXPECT_EQ(saved->GetRecords().at(id).projectData.thumbnail.empty(), i % 2 == 0) << when << " " << i;
        }
    };
    check("arrived");
    int number = 0;
    std::vector<UserDraw> cached;
    GetAppGlobalData().userLoveDrawCache.GetCurPageData(number, cached);
    ASSERT_EQ(cached.size(), 20u);
    for (std::size_t k = 0; k < cached.size(); ++k) {
        EXPECT_EQ(cached[k].projectData.thumbnail.empty(), k % 2 == 0) << k;
    }
    // Shown again from the cache: the pictures that came are there at once and not asked again.
    ShowOwn();
    service.ClearRequests();
    driver.Click(L"DataSavedMyLove");
    driver.PumpUntilIdle();
    for (int i = 1; i < 20; i += 2) {
        EXPECT_NE(driver.Manager()->GetImage((L"f" + std::to_wstring(i)).c_str()), nullptr) << i;
    }
    WaitForThumbnails();
    for (int i = 1; i < 20; i += 2) {
        EXPECT_TRUE(service.RequestsTo("/files/come-" + std::to_string(i) + ".png").empty()) << i;
    }
}

}  // namespace
