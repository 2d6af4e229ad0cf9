// The user's cutting-log page in the main window from the program's skin, signed in against
// the test service with the demo user's cuts seeded: its tiles, the find box and the paging
// row through the real list tasks, and the opening of cuts into the real design platform.
#include "ui/datacenter/DataCuttingLogsWnd.h"
#include "app/CMainWnd.h"
#include "app/DrawViews.h"
#include "foundation/net/HttpTransport.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/Module.h"
#include "service/LoginRequests.h"
#include "service/cache/AppGlobalData.h"
#include "tests/service/ServiceFixture.h"
#include "tests/support/NewMessageBoxes.h"
#include "tests/support/PaintedLayoutFaults.h"
#include "tests/support/ProgramSkin.h"
#include "tests/ui/datacenter/ThumbnailPng.h"
#include "ui/design/DesignPlatformWnd.h"
#include "ui/design/DrawViewHosts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test calls OpenPage with JSON rows, which seeds the service, loads the cache's first page
// and opens the main window on the cutting-log page. Steps then find controls by name through the
// driver, pump until idle, and read back tiles, message boxes and the requests the service
// recorded. OpenPage clears those requests at its end, so the checks see what came afterwards. The
// cache and the design view are shared by the whole process, so SetUp puts them in a known state
// and TearDown resets the unit and takes the pool away again.
constexpr const char* kCutList = "/api/kolt/cut/list";
constexpr const char* kCutDetail = "/api/kolt/cut/detail";
// The order matters: tests work out a cut's drawing from its index, so cut 1 is the audi and cut 3
// is bmw-x5-rear.
const char* const kDrawings[] = {"bmw-x5-full", "audi-a6l-windscreen", "toyota-camry-sides", "bmw-x5-rear"};

// A cut of the demo user (1) as the service lists it, cutting drawing i % 4 of the sample.
Json::Value CutRow(int i, double area = 1.25, bool thumbnail = true) {
    const std::string drawing = kDrawings[i % 4];
    Json::Value row;
    // Ids start at 900, so the tile at position i of an unsorted full list carries 900 + i.
    row["cutid"] = std::to_string(900 + i);
    row["cutmanid"] = 1;
    row["userid"] = 1;
    row["cutman"] = "demo";
    row["createBy"] = "前台";
    row["filename"] = drawing + ".pdd";
    row["cutarea"] = area;
    row["cutdate"] = "2024-04-01";
    // The remainder keeps the seconds at two digits: cut 12 gets 09:00:02, so times repeat after
    // ten cuts and do not identify one.
    row["createTime"] = "2024-04-01 09:00:0" + std::to_string(i % 10);
    row["remark"] = "第" + std::to_string(i) + "次";
    row["cutMac"] = "plotter";
    row["cuturl"] = "file:" + drawing + ".pdd";
    row["cutUrlId"] = "u" + std::to_string(1000 + i);
    row["cutDrawType"] = 0;
    // Without a thumbnail the key is left out altogether, not set to an empty string.
    if (thumbnail) {
        row["thumbnail"] = "file:" + drawing + ".jpg";
    }
    return row;
}

// Cuts 0 to count - 1 in index order; 45 rows run from id 900 to 944.
Json::Value CutRows(int count) {
    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        rows.append(CutRow(i));
    }
    return rows;
}

class CuttingLogsPageTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        UseProgramSkin();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        // The cache gets a bare pointer to this fixture's pool, so TearDown has to take it back
        // before the pool goes.
        GetAppGlobalData().cutingLogCache.SetThreadPool(pool.get());
        GetDesignView().SetUnit(0);
        // Answers each splash by waiting for it to close. Tests compare the count to see whether a
        // step started a splash at all.
        driver.OnModal(L"SplashWnd", [this](CUITestDriver& d, CWindowWnd*) {
            // The handle is taken now and captured by value, so the wait watches this splash even
            // if the driver's current window changes.
            const HWND shown = d.Current();
            ++splashes;
            splashClosed = d.PumpUntil([shown] { return !IsWindow(shown); });
        });
    }
    // Undoes the fixture in order: window, leftover messages, shared state, pool, then the base.
    // The window and the cache both hold the pool's pointer, so the pool goes after them.
    void TearDown() override {
        if (window) {
            if (IsWindow(window->GetHWND())) {
                DestroyWindow(window->GetHWND());
            }
            // Lets the messages of the destruction be handled while the CMainWnd object still
            // exists.
            driver.PumpUntilIdle();
            window.reset();
            MSG msg;
            // Empties the thread's queue, a quit message included, so that nothing left over ends
            // the next test's message loop.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            }
        }
        GetDesignView().SetUnit(0);
        GetDesignView().ClearScreen();
        GetAppGlobalData().cutingLogCache.SetThreadPool(nullptr);
        pool.reset();
        ServiceFixture::TearDown();
    }

    // The cuts as the service's, the cache's first page as sign-in loads it, then the main
    // window (with the real design platform) on the cutting-log page.
    void OpenPage(const Json::Value& cuts) {
        // The service must hold the cuts before LoadFirstPage asks for them below.
        service.SetCollection("cutLogs", cuts);
        CutingLogCaChe& cache = GetAppGlobalData().cutingLogCache;
        // The same user as cutmanid 1 in CutRow; the find test expects this value in the request.
        cache.SetUserName(L"1");
        std::wstring errorText;
        ASSERT_TRUE(cache.LoadFirstPage(errorText, L"", 0)) << errorText;
        MainWindowPages pages;
        // The main window takes ownership of the page; the fixture keeps a plain pointer, good for
        // as long as the window object lives.
        pages.cuttingLogs = [this](CMainWnd* main) {
            auto made = std::make_unique<DataCuttingLogsWnd>(main);
            page = made.get();
            return made;
        };
        pages.designPlatform = [](CMainWnd* main) { return std::make_unique<DesignPlatformWnd>(main); };
        pages.designViewHost = [](HWND parent) { return CreateDesignViewHost(GetModuleHandleW(nullptr), parent); };
        pages.modelPickViewHost = [](HWND parent) {
            return CreateModelPickViewHost(GetModuleHandleW(nullptr), parent);
        };
        window = std::make_unique<CMainWnd>(pool.get(), pages);
        hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 1280, 720);
        ASSERT_NE(hwnd, nullptr);
        driver.Click(L"UserCuttingLogList");
        driver.PumpUntilIdle();
        // Drops the requests of sign-in, first load and opening, so that tests can count those of
        // their own steps.
        service.ClearRequests();
    }

    // Pumps until the tiles' thumbnails have come (or failed) and are set.
    void WaitForThumbnails() {
        // Failed downloads end the wait too, since it watches for the loader to stop fetching, not
        // for pictures. The second pump handles what is still queued for the tiles.
        EXPECT_TRUE(
            driver.PumpUntil([this] { return !page->GetThumbnailLoader().IsFetching(); }, std::chrono::seconds(60)));
        driver.PumpUntilIdle();
    }

    // The cut ids in tile order, read from each tile's user data. A missing list gives an empty
    // vector, which fails the comparison instead of crashing.
    std::vector<std::wstring> Tiles() {
        std::vector<std::wstring> ids;
        auto* tiles = driver.FindAs<CContainerUI>(L"dataLogslist");
        for (int i = 0; tiles != nullptr && i < tiles->GetCount(); ++i) {
            ids.push_back(tiles->GetItemAt(i)->GetUserData().str());
        }
        return ids;
    }
    // Every tile uses the same control names, so the search is confined to one tile's subtree. The
    // tile index must exist.
    CControlUI* TileControl(int tile, const wchar_t* name) {
        auto* tiles = driver.FindAs<CContainerUI>(L"dataLogslist");
        return driver.Manager()->FindSubControlByName(tiles->GetItemAt(tile), name);
    }
    std::wstring TileText(int tile, const wchar_t* name) { return TileControl(tile, name)->GetText().str(); }
    COptionUI* Check(int tile) { return dynamic_cast<COptionUI*>(TileControl(tile, L"btn_checkcuttingLogs")); }
    // The middle of a control in window coordinates: left 100, right 140, top 200, bottom 220
    // gives (120, 210).
    static POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }
    // Clicks by position because a name would not tell one tile's control from another's.
    void ClickControl(CControlUI* control) {
        driver.ClickAt(Centre(control->GetPos()));
        driver.PumpUntilIdle();
    }
    void DoubleClickAt(POINT point) {
        driver.DoubleClickAt(point);
        driver.PumpUntilIdle();
    }
    // Emptied first, so the typed text replaces what was there; typing an empty string just clears
    // the box.
    void Type(const wchar_t* edit, const std::wstring& text) {
        driver.FindAs<CEditUI>(edit)->SetText(L"");
        driver.TypeText(edit, text);
    }
    void Click(const wchar_t* name) {
        driver.Click(name);
        driver.PumpUntilIdle();
    }
    // The boxes shown since the last call, as "caption: text".
    std::vector<std::wstring> NewBoxes() { return shownBoxes.Since(driver); }
    int DrawingTabs() { return driver.FindAs<CContainerUI>(L"DrawingTabWithClose")->GetCount(); }
    // One entry per detail request, in the order received, so comparing the whole vector checks
    // both which cuts were asked for and that none was asked twice.
    std::vector<std::string> DetailIds() {
        std::vector<std::string> ids;
        for (const RecordedRequest& request : service.RequestsTo(kCutDetail)) {
            ids.push_back(request.Param("id"));
        }
        return ids;
    }

    CUITestDriver driver;
    // Declared before window, so that it also outlives the window when members are destroyed in
    // reverse order.
    std::unique_ptr<CThreadPool> pool = std::make_unique<CThreadPool>(2, 4);
    std::unique_ptr<CMainWnd> window;
    HWND hwnd = nullptr;
    // Owned by the main window; dangling once window is reset.
    DataCuttingLogsWnd* page = nullptr;
    int splashes = 0;
    // The outcome for the latest splash; a step that shows none leaves it as it was.
    bool splashClosed = false;
    NewMessageBoxes shownBoxes;
};

TEST_F(CuttingLogsPageTest, EachCutIsATileWithItsThumbnailAndTexts) {
    Json::Value cuts = CutRows(3);
    // Cuts 1 and 2 are made to differ from the sample: an area that shows the two-decimal
    // formatting, and no thumbnail key.
    cuts[1]["cutarea"] = 12.5;
    cuts[2].removeMember("thumbnail");
    OpenPage(cuts);
    WaitForThumbnails();
    EXPECT_EQ(Tiles(), (std::vector<std::wstring>{L"900", L"901", L"902"}));
    EXPECT_EQ(driver.Text(L"CuttingLogsCurPageNum").str(), L"1/1");
    EXPECT_EQ(driver.Text(L"CuttingLogsTotalPageNum").str(), L"3");
    EXPECT_FALSE(driver.IsVisible(L"CuttingLogsAdd"));
    EXPECT_EQ(driver.Text(L"CuttingLogsFindBtn").str(), L"搜索");
    EXPECT_EQ(driver.Text(L"CuttingLogsJumpBtn").str(), L"转到");
    EXPECT_EQ(driver.Text(L"CuttingLogsTipsRecordLabel").str(), L"条记录");

    EXPECT_EQ(TileText(1, L"label_titlecuttingLogs"), L"audi-a6l-windscreen.pdd");
    EXPECT_EQ(TileControl(1, L"label_titlecuttingLogs")->GetToolTip().str(), L"audi-a6l-windscreen.pdd");
    EXPECT_EQ(TileText(1, L"label_sizecuttingLogs"), L"尺寸：12.50 平米");
    EXPECT_EQ(TileText(1, L"label_desccuttingLogs"), L"说明：第1次");
    EXPECT_EQ(TileText(1, L"label_uploadcuttingLogs"), L"上传：2024-04-01 09:00:01");
    EXPECT_EQ(TileText(1, L"label_authorcuttingLogs"), L"制作：demo");
    EXPECT_EQ(TileText(1, L"label_helpcuttingLogs"), L"贡献：前台");
    EXPECT_EQ(TileText(1, L"label_mobilecuttingLogs"), L"");
    EXPECT_EQ(TileText(1, L"btn_checkcuttingLogs"), L"");
    // The thumbnail downloaded through its link is in the tile; the cut without one keeps an
    // empty picture area.
    auto* withPicture = dynamic_cast<CContainerUI*>(TileControl(0, L"imagecuttingLogs"));
    auto* withoutPicture = dynamic_cast<CContainerUI*>(TileControl(2, L"imagecuttingLogs"));
    ASSERT_NE(withPicture, nullptr);
    ASSERT_NE(withoutPicture, nullptr);
    // The picture is a child control of the picture area, so the child count tells whether one was
    // set.
    EXPECT_EQ(withPicture->GetCount(), 1);
    EXPECT_EQ(withoutPicture->GetCount(), 0);

    driver.PumpUntilIdle();
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/cutting-log-page.png"));
    const std::string faults = PaintedLayoutReport(*driver.Manager());
    EXPECT_TRUE(faults.empty()) << faults;

    // In imperial units the same area in square feet; a later record of the same cut
    // replaces the earlier one in the record map but both get their tiles.
    GetDesignView().SetUnit(1);
    std::vector<CutingLog> rows(2);
    rows[0].cutId = rows[1].cutId = L"7";
    rows[0].cutArea = 12.5;
    rows[1].fileName = L"later";
    page->FillList(2, 1, 1, rows);
    // 12.5 square metres times 10.76 is 134.50; the finer factor 10.7639 would round to 134.55 and
    // fail here.
    EXPECT_EQ(TileText(0, L"label_sizecuttingLogs"), L"尺寸：134.50 平方英尺");
    EXPECT_EQ(Tiles(), (std::vector<std::wstring>{L"7", L"7"}));
    EXPECT_EQ(page->GetRecordCount(), 1u);
    EXPECT_EQ(page->FindLog(L"7")->fileName, L"later");
    EXPECT_FALSE(driver.IsVisible(L"CuttingLogsAdd"));
}

TEST_F(CuttingLogsPageTest, FindAnnouncesItsSuccessOnceAndPagingRefusalsTellTheirText) {
    // At 20 tiles a page, 45 cuts make pages of 20, 20 and 5.
    OpenPage(CutRows(45));
    ASSERT_EQ(driver.Text(L"CuttingLogsCurPageNum").str(), L"1/3");

    // A find with the text of the box: the service gets it, the box tells once.
    Type(L"CuttingLogsFindEdit", L"audi");
    Click(L"CuttingLogsFindBtn");
    const auto finds = service.RequestsTo(kCutList);
    // Stops here if no request came, because finds[0] is read next.
    ASSERT_FALSE(finds.empty());
    EXPECT_EQ(finds[0].Param("searchValue"), "audi");
    EXPECT_EQ(finds[0].Param("cutmanid"), "1");
    // Comparing the whole list, not just its last entry, is what proves the box came once.
    EXPECT_EQ(NewBoxes(), std::vector<std::wstring>{L"提示: 查找成功!"});
    EXPECT_EQ(Tiles().size(), 11u);  // 1, 5, 9 ... 41
    EXPECT_EQ(driver.Text(L"CuttingLogsTotalPageNum").str(), L"11");

    // Emptied, the box shows its grey placeholder again; the next find lists every cut.
    Type(L"CuttingLogsFindEdit", L"");
    Click(L"CuttingLogsFindBtn");
    EXPECT_EQ(driver.FindAs<CEditUI>(L"CuttingLogsFindEdit")->GetTipValueColor(), 0xFFAAAAAAu);
    EXPECT_EQ(NewBoxes(), std::vector<std::wstring>{L"提示: 查找成功!"});
    EXPECT_EQ(driver.Text(L"CuttingLogsCurPageNum").str(), L"1/3");

    // A plain page change shows no box.
    Click(L"CuttingLogsNextPageBtn");
    EXPECT_TRUE(NewBoxes().empty());
    EXPECT_EQ(driver.Text(L"CuttingLogsCurPageNum").str(), L"2/3");
    // Page two starts at cut 20, whose id is 920.
    EXPECT_EQ(Tiles().front(), L"920");

    // The cases form one walk, starting from page 2: each begins on the page the one before it
    // left, so reordering or inserting a row changes the labels expected after it.
    struct Case {
        const wchar_t* step;
        const wchar_t* jumpText;  // null: the button alone
        std::vector<std::wstring> boxes;
        // The page label after the step; a refused step repeats the label of the row above.
        const wchar_t* pageLabel;
    } cases[] = {
        {L"CuttingLogsFrontPageBtn", nullptr, {}, L"1/3"},
        {L"CuttingLogsFrontPageBtn", nullptr, {L"提示: 已经是第一页"}, L"1/3"},
        {L"CuttingLogsJumpBtn", L"3", {}, L"3/3"},
        {L"CuttingLogsNextPageBtn", nullptr, {L"提示: 已经是最后一页"}, L"3/3"},
        {L"CuttingLogsJumpBtn", L"7", {L"提示: 请输入正确的页码"}, L"3/3"},
        {L"CuttingLogsJumpBtn", L"0", {L"提示: 请输入正确的页码"}, L"3/3"},
        {L"CuttingLogsJumpBtn", L"two", {}, L"3/3"},  // names no page: nothing queued
        {L"CuttingLogsJumpBtn", L"2", {}, L"2/3"},
    };
    for (const Case& c : cases) {
        if (c.jumpText != nullptr) {
            Type(L"CuttingLogsJumpEdit", c.jumpText);
        }
        Click(c.step);
        EXPECT_EQ(NewBoxes(), c.boxes) << c.step << " " << (c.jumpText ? c.jumpText : L"");
        EXPECT_EQ(driver.Text(L"CuttingLogsCurPageNum").str(), c.pageLabel) << c.step;
        EXPECT_TRUE(splashClosed);
    }
    // The walk ends on page 2, which is full; page 3 would show 5 tiles.
    EXPECT_EQ(Tiles().size(), 20u);

    // An empty jump box queues nothing.
    const int shown = splashes;
    Type(L"CuttingLogsJumpEdit", L"");
    Click(L"CuttingLogsJumpBtn");
    EXPECT_EQ(splashes, shown);
    EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(CuttingLogsPageTest, ADoubleClickOpensOnlyTheTileUnderTheMouseAndBetweenTilesUnticksAll) {
    OpenPage(CutRows(4));
    // The tab group may already hold tabs, so the test checks for one more, not for a fixed
    // number.
    const int tabsBefore = DrawingTabs();
    // Ticks the first three tiles and leaves the fourth, which is then double-clicked: if ticks
    // decided what opens, 900 to 902 would be asked for.
    for (int tile = 0; tile < 3; ++tile) {
        ClickControl(Check(tile));
        EXPECT_TRUE(Check(tile)->IsSelected());
    }
    // Ticked tiles are bright; the others grey but for their title.
    EXPECT_EQ(dynamic_cast<CLabelUI*>(TileControl(0, L"label_sizecuttingLogs"))->GetTextColor(), 0xFFEEEEEEu);
    EXPECT_EQ(dynamic_cast<CLabelUI*>(TileControl(3, L"label_sizecuttingLogs"))->GetTextColor(), 0xFFCCCCCCu);
    EXPECT_EQ(dynamic_cast<CLabelUI*>(TileControl(3, L"label_titlecuttingLogs"))->GetTextColor(), 0xFFEEEEEEu);

    DoubleClickAt(Centre(TileControl(3, L"label_desccuttingLogs")->GetPos()));
    EXPECT_TRUE(NewBoxes().empty());
    EXPECT_EQ(DetailIds(), std::vector<std::string>{"903"});
    // Cut 3 uses drawing 3 % 4 = 3, bmw-x5-rear, and its file is fetched once.
    EXPECT_EQ(service.RequestsTo("/files/bmw-x5-rear.pdd").size(), 1u);
    EXPECT_TRUE(window->IsDesignPlatformSelected());
    EXPECT_EQ(DrawingTabs(), tabsBefore + 1);

    // Back on the page, a double click beside the tiles unticks every tile and opens nothing.
    Click(L"UserCuttingLogList");
    for (int tile = 0; tile < 2; ++tile) {
        ClickControl(Check(tile));
    }
    // Forgets the opening of 903, so that DetailIds below covers the second double click alone.
    service.ClearRequests();
    auto* list = driver.FindAs<CContainerUI>(L"dataLogslist");
    const RECT area = list->GetPos();
    const RECT last = list->GetItemAt(3)->GetPos();
    // Halfway between the last tile's bottom and the list's bottom: with 300 and 600 that is y =
    // 450, inside the list but on no tile.
    DoubleClickAt(POINT{(area.left + area.right) / 2, (last.bottom + area.bottom) / 2});
    for (int tile = 0; tile < 4; ++tile) {
        EXPECT_FALSE(Check(tile)->IsSelected()) << tile;
    }
    EXPECT_TRUE(DetailIds().empty());
    EXPECT_FALSE(window->IsDesignPlatformSelected());
}

TEST_F(CuttingLogsPageTest, ACutWhoseDetailIsRefusedShowsTheOpenErrorAndStaysOnThePage) {
    OpenPage(CutRows(2));
    // Emptied after the page has its tiles, so they still show cuts for which the service has no
    // detail.
    service.SetCollection("cutLogs", Json::Value(Json::arrayValue));  // gone since the list was read
    // Ticks the other tile, so that the single request for 900 also shows that the tick plays no
    // part.
    ClickControl(Check(1));
    DoubleClickAt(Centre(TileControl(0, L"label_desccuttingLogs")->GetPos()));
    EXPECT_EQ(DetailIds(), std::vector<std::string>{"900"});
    EXPECT_EQ(NewBoxes(), std::vector<std::wstring>{L"错误: 获取图纸信息出错！"});
    EXPECT_TRUE(splashClosed);
    EXPECT_FALSE(window->IsDesignPlatformSelected());
    EXPECT_EQ(Tiles().size(), 2u);

    // The service's refusal text is not kept for the next list result to show.
    service.SetCollection("cutLogs", CutRows(2));
    Type(L"CuttingLogsJumpEdit", L"1");
    Click(L"CuttingLogsJumpBtn");
    EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(CuttingLogsPageTest, StalledThumbnailsLeaveTheTilesShownAndThePicturesThatComeLandOnTheirTiles) {
    const std::string picture = ThumbnailFileText(275, 190);
    Json::Value cuts(Json::arrayValue);
    for (int i = 0; i < 6; ++i) {
        Json::Value row = CutRow(i);
        // Even cuts get thumbnails that stall, odd ones thumbnails that arrive; the checks below
        // rest on this split.
        const std::string name = (i % 2 == 0 ? "stalled-" : "come-") + std::to_string(i) + ".png";
        row["thumbnail"] = service.AddLinkFile(name, picture);
        if (i % 2 == 0) {
            // Set before OpenPage, since the page starts fetching when it opens.
            service.FailNext("/files/" + name, AnswerFault::Stall);
        }
        cuts.append(row);
    }
    OpenPage(cuts);
    ASSERT_EQ(Tiles().size(), 6u);
    EXPECT_TRUE(page->GetThumbnailLoader().IsFetching());  // the page is up while they stall
    EXPECT_EQ(service.StalledAnswers(), 0u);
    service.ReleaseStalls();  // from now on they fail at once

    WaitForThumbnails();
    // Checks three places for each cut: the window's image under the cut id, the tile's child
    // control and the page's record. They must agree, with a picture for odd cuts and nothing for
    // even ones.
    const auto check = [&](const char* when) {
        for (int i = 0; i < 6; ++i) {
            const std::wstring id = std::to_wstring(900 + i);
            const bool came = i % 2 == 1;
            EXPECT_EQ(driver.Manager()->GetImage(id.c_str()) != nullptr, came) << when << " " << i;
            EXPECT_EQ(dynamic_cast<CContainerUI*>(TileControl(i, L"imagecuttingLogs"))->GetCount(), came ? 1 : 0)
                << when << " " << i;
            EXPECT_EQ(page->FindLog(id)->thumbnail, came ? ThumbnailPng(275, 190) : std::string()) << when << " " << i;
        }
    };
    check("arrived");
    int number = 0;
    std::vector<CutingLog> cached;
    // The pictures must also have reached the cache, because the page is filled from there when it
    // is shown again.
    GetAppGlobalData().cutingLogCache.GetCurPageData(number, cached);
    ASSERT_EQ(cached.size(), 6u);
    for (std::size_t k = 0; k < cached.size(); ++k) {
        EXPECT_EQ(cached[k].thumbnail.empty(), k % 2 == 0) << k;
    }
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/cutting-log-stalled-thumbnails.png"));

    // Shown again from the cache: the pictures that came are there at once and not asked again.
    service.ClearRequests();
    // The earlier faults were used up by the first requests, so the stalled files need new ones to
    // fail a second time.
    for (int i = 0; i < 6; i += 2) {
        service.FailNext("/files/stalled-" + std::to_string(i) + ".png", AnswerFault::Stall);
    }
    Click(L"UserSaveFileList");
    Click(L"UserCuttingLogList");
    // Checked before waiting, so the pictures found here came from the cache and not from a new
    // download.
    check("shown again");
    WaitForThumbnails();
    for (int i = 0; i < 6; ++i) {
        const std::string file = (i % 2 == 0 ? "/files/stalled-" : "/files/come-") + std::to_string(i) + ".png";
        // Pictures that came are not requested again; those that failed are.
        EXPECT_EQ(service.RequestsTo(file).empty(), i % 2 == 1) << i;
    }
}

}  // namespace
