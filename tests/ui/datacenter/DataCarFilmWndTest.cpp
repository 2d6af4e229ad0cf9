// The car-film pattern library page in the main window, signed in against the test service:
// its start, the keyword search and its paging, the tiles and their colours, the favourite
// buttons, and the brand picker's hiding.
#include "ui/datacenter/DataCarFilmWnd.h"

#include "app/DrawViews.h"
#include "foundation/formats/ParseJson.h"
#include "foundation/text/TextConvert.h"
#include "platform/gdi/WindowSurface.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UIVerticalLayout.h"
#include "tests/support/PaintedLayoutFaults.h"
#include "tests/ui/datacenter/CarFilmPageFixture.h"
#include "tests/ui/datacenter/ThumbnailPng.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kFilmWndUrlGetInfo = "/api/kolt/url/getInfo";
constexpr const char* kFilmWndFavourite = "/api/kolt/draw/favourite";

// AUDI Q7 is drawing 0; the others match one keyword at most.
std::vector<CProjectData> SmallCatalogue() {
    return {CatalogueRecord(0, L"AUDI", L"Q7"), CatalogueRecord(1, L"AUDI", L"A4"), CatalogueRecord(2, L"BMW", L"X5"),
            CatalogueRecord(3, L"BMW", L"Q7X", L"TINT")};
}

std::vector<CProjectData> ManyBmws(int count) {
    std::vector<CProjectData> records;
    for (int i = 0; i < count; ++i) {
        records.push_back(CatalogueRecord(i, L"BMW", L"X5"));
    }
    return records;
}

// A record as the tiles take it, with its further files.
CProjectData TileRecord(const std::string& urlid, int isCert = 0) {
    CProjectData record;
    record.urlid = urlid;
    record.startYear = L"2019";
    record.endYear = L"2021";
    record.brand = L"AUDI";
    record.carSys = L"Q7";
    record.carType = L"FULL";
    record.area = 1.5;
    record.remark = L"front";
    record.createUserName = L"maker";
    record.shareUserName = L"helper";
    record.viewCount = 12;
    record.cutCnt = 3;
    record.favouriteCnt = 4;
    record.isCert = isCert;
    record.scope = L"0";
    return record;
}

TEST_F(CarFilmPageTest, StartShowsTheTypesTheCaptionsAndPlaceholdersWithoutTilesOrPaging) {
    OpenPage({CatalogueRecord(0, L"AUDI", L"Q7", L"CAR"), CatalogueRecord(1, L"AUDI", L"Q7", L"TINT"),
              CatalogueRecord(2, L"AUDI", L"Q7", L"WRAP")});
    EXPECT_FALSE(driver.IsVisible(L"ModelManageCenter"));
    EXPECT_TRUE(driver.IsSelected(L"CarFilmData"));
    // Three types: tabs 4 to 13 hidden, the first type current.
    EXPECT_EQ(driver.Text(L"DataCarFilmOption1"), L"CAR");
    EXPECT_EQ(driver.Text(L"DataCarFilmOption3"), L"WRAP");
    EXPECT_TRUE(driver.IsVisible(L"DataCarFilmOption3"));
    for (int i = 4; i <= 13; ++i) {
        EXPECT_FALSE(driver.IsVisible((L"DataCarFilmOption" + std::to_wstring(i)).c_str())) << i;
    }
    EXPECT_EQ(page->GetCurrentType().name, L"CAR");
    EXPECT_EQ(page->GetCurrentType().index, 0);
    // Automatic width: the tab is as wide as its text and padding, not the layout's share.
    const RECT tab = driver.Rect(L"DataCarFilmOption1");
    EXPECT_GT(tab.right - tab.left, 24);
    EXPECT_LT(tab.right - tab.left, 120);

    const struct {
        const wchar_t* control;
        const wchar_t* key;
    } texts[] = {{L"CarFilmPinPaiTips", L"MainWndPinPaiLabel"},
                 {L"CarFilmYearTips", L"MainWndCheXiLabel"},
                 {L"CarFilmCheXiTips", L"MainWndYearLabel"},
                 {L"CarFilmCheXingTips", L"MainWndCheXingLabel"},
                 {L"CarFilmPinPai", L"MainWndPinPai"},
                 {L"CarFilmYear", L"MainWndCheXi"},
                 {L"CarFilmCheXi", L"MainWndYear"},
                 {L"CarFilmCheXing", L"MainWndCheXing"},
                 {L"CarFilmFindBtn", L"MainWndFind"},
                 {L"CarFilmAddBtn", L"MainWndSubmit"},
                 {L"CarFilmFindTipsPageLabel", L"MainWndPage"},
                 {L"CarFilmFindTipsRecordLabel", L"MainWndRecord"},
                 {L"CarFilmFindTipsTurnLabel", L"MainWndTurn"},
                 {L"CarFilmFindTipsTurnPageLabel", L"MainWndPage"}};
    for (const auto& text : texts) {
        EXPECT_EQ(driver.Text(text.control).str(), Text(text.key)) << text.control;
    }
    EXPECT_EQ(driver.Text(L"CarFilmFindTipsSumLabel"), L"");
    EXPECT_EQ(driver.FindAs<CEditUI>(L"CarFilmFindEdit")->GetToolTip().str(), Text(L"MainWndDesignFindTips"));
    auto* series = driver.FindAs<CComboUI>(L"CarFilmYear");
    EXPECT_EQ(series->GetCount(), 1);
    EXPECT_EQ(series->GetCurSel(), 0);
    EXPECT_EQ(series->GetItemAt(0)->GetTag(), 100000u);
    EXPECT_EQ(series->GetDropBoxSize().cx, 200);
    EXPECT_EQ(driver.FindAs<CComboUI>(L"CarFilmCheXing")->GetDropBoxSize().cx, 350);
    EXPECT_EQ(driver.FindAs<CComboUI>(L"CarFilmPinPai")->GetDropBoxSize().cx, 1);
    EXPECT_EQ(driver.FindAs<CComboUI>(L"CarFilmPinPai")->GetCount(), 0);

    for (const wchar_t* hidden :
         {L"CarFilmAddBtn", L"CarFilmOpenPictureBtn", L"CarFilmUserList", L"CarFilmFindCurPageNum",
          L"CarFilmFindTotalPageNum", L"CarFilmFindFrontPageBtn", L"CarFilmFindNextPageBtn", L"CarFilmFindJumpEdit",
          L"CarFilmFindJumpBtn", L"CarFilmFindTipsPageLabel", L"CarFilmFindTipsSumLabel"}) {
        EXPECT_FALSE(driver.IsVisible(hidden)) << hidden;
    }
    EXPECT_TRUE(driver.IsVisible(L"CarFilmComboList"));
    ASSERT_NE(page->GetBrandPicker(), nullptr);
    wchar_t title[32] = {};
    GetWindowTextW(page->GetBrandPicker()->GetHWND(), title, 32);
    EXPECT_EQ(std::wstring(title), L"searchwnd");
    EXPECT_EQ(GetParent(page->GetBrandPicker()->GetHWND()), hwnd);
    EXPECT_FALSE(IsWindowVisible(page->GetBrandPicker()->GetHWND()));
}

TEST_F(CarFilmPageTest, KeywordsSeparatedFourWaysFindTheRecordsMatchingAll) {
    SeedCarFilmLibrary(service, 4);
    OpenPage(SmallCatalogue());
    for (const wchar_t* keywords : {L"AUDI,Q7", L"AUDI，Q7", L"AUDI;Q7", L"AUDI；Q7"}) {
        SCOPED_TRACE(testing::Message() << UnicodeToUtf8(keywords));
        page->FillTiles({}, false);
        splashTexts.clear();
        HoldPoolUntilSplash();
        Search(keywords);
        // Drawing 0 and its further file.
        EXPECT_EQ(Tiles(L"tilelist"), (std::vector<std::wstring>{L"u0", L"u0b"}));
        EXPECT_EQ(splashTexts, std::vector<std::wstring>{Text(L"MainWndDesignLoadingDrawing")});
        EXPECT_TRUE(splashClosed);
        EXPECT_EQ(driver.Text(L"CarFilmFindCurPageNum"), L"1/1");
        EXPECT_EQ(driver.Text(L"CarFilmFindTotalPageNum"), L"1");
        EXPECT_TRUE(driver.IsVisible(L"CarFilmFindJumpBtn"));
    }
    // An empty box or keywords without hits queue nothing and leave tiles and paging alone.
    page->FillTiles({}, false);
    for (const wchar_t* keywords : {L"", L"AUDI,X5", L"NOSUCH"}) {
        splashTexts.clear();
        service.ClearRequests();
        Search(keywords);
        EXPECT_TRUE(splashTexts.empty()) << UnicodeToUtf8(keywords);
        EXPECT_TRUE(service.RequestsTo(kFilmWndUrlGetInfo).empty());
        EXPECT_TRUE(Tiles(L"tilelist").empty());
        EXPECT_FALSE(driver.IsVisible(L"CarFilmFindCurPageNum"));
    }
}

TEST_F(CarFilmPageTest, PagingThroughNinetyFiveHits) {
    SeedCarFilmLibrary(service, 95);
    OpenPage(ManyBmws(95));
    Search(L"BMW");
    EXPECT_EQ(driver.Text(L"CarFilmFindCurPageNum"), L"1/5");
    EXPECT_EQ(driver.Text(L"CarFilmFindTotalPageNum"), L"95");
    EXPECT_EQ(Tiles(L"tilelist").size(), 40u);  // 20 drawings with one further file each
    EXPECT_EQ(Tiles(L"tilelist").front(), L"u0");

    // Previous on page 1: the cache's text in one box, tiles unchanged.
    driver.Click(L"CarFilmFindFrontPageBtn");
    driver.PumpUntilIdle();
    auto boxes = driver.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, Text(L"MainWndDesignPromptTips"));
    EXPECT_EQ(boxes[0].text, Text(L"MainWndDesignTheFirstPage"));
    EXPECT_EQ(driver.Text(L"CarFilmFindCurPageNum"), L"1/5");
    EXPECT_EQ(Tiles(L"tilelist").front(), L"u0");

    driver.Click(L"CarFilmFindNextPageBtn");
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.Text(L"CarFilmFindCurPageNum"), L"2/5");
    EXPECT_EQ(Tiles(L"tilelist").front(), L"u20");
    Jump(L"3");
    EXPECT_EQ(driver.Text(L"CarFilmFindCurPageNum"), L"3/5");
    EXPECT_EQ(Tiles(L"tilelist").front(), L"u40");

    // Jumps outside 1 to 5 are refused by the cache with one box each.
    for (const wchar_t* jump : {L"0", L"-1", L"7"}) {
        const std::size_t before = driver.MessageBoxes().size();
        Jump(jump);
        boxes = driver.MessageBoxes();
        ASSERT_EQ(boxes.size(), before + 1) << UnicodeToUtf8(jump);
        EXPECT_EQ(boxes.back().text, Text(L"MainWndDesignEnterCorrectPageNumber"));
        EXPECT_EQ(boxes.back().caption, Text(L"MainWndDesignPromptTips"));
        EXPECT_EQ(driver.Text(L"CarFilmFindCurPageNum"), L"3/5");
        EXPECT_EQ(Tiles(L"tilelist").front(), L"u40");
    }
    // No number at all, or one past 32 bits: nothing is queued.
    for (const wchar_t* jump : {L"", L"abc", L"99999999999"}) {
        splashTexts.clear();
        const std::size_t before = driver.MessageBoxes().size();
        Jump(jump);
        EXPECT_TRUE(splashTexts.empty()) << UnicodeToUtf8(jump);
        EXPECT_EQ(driver.MessageBoxes().size(), before);
    }
    Jump(L" +5 pages");
    EXPECT_EQ(driver.Text(L"CarFilmFindCurPageNum"), L"5/5");
    driver.Click(L"CarFilmFindNextPageBtn");
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.MessageBoxes().back().text, Text(L"MainWndDesignTheLastPage"));
    EXPECT_EQ(driver.Text(L"CarFilmFindCurPageNum"), L"5/5");
    EXPECT_TRUE(splashClosed);
    EXPECT_TRUE(driver.UnansweredModals().empty());
}

TEST_F(CarFilmPageTest, AServerErrorOnADrawingShowsItsCatalogueRecord) {
    // The cache pages the catalogue's hits itself and completes each record with the
    // drawing-info request; a record that cannot be completed stays the catalogue's.
    SeedCarFilmLibrary(service, 4);
    OpenPage(SmallCatalogue());
    service.FailNext(kFilmWndUrlGetInfo, AnswerFault::ServerError);
    Search(L"AUDI,Q7");
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_TRUE(splashClosed);
    EXPECT_EQ(Tiles(L"tilelist"), std::vector<std::wstring>{L"u0"});
    EXPECT_EQ(driver.Text(L"CarFilmFindCurPageNum"), L"1/1");
}

TEST_F(CarFilmPageTest, TilesOfRecordsTheirFilesAndTheUsersList) {
    OpenPage(SmallCatalogue());
    CProjectData official = TileRecord("a1");
    official.items = {TileRecord("a2"), TileRecord("a3")};
    official.items[0].scope = L"1";  // protected, not granted
    official.items[1].scope = L"1";
    official.items[1].isAuth = 1;
    official.thumbnail = ThumbnailPng(275, 190);
    official.items[0].thumbnail = "enc-link-left-after-a-failed-download";
    page->FillTiles({official}, false);
    driver.PumpUntilIdle();
    EXPECT_EQ(Tiles(L"tilelist"), (std::vector<std::wstring>{L"a1", L"a2", L"a3"}));
    EXPECT_EQ(page->GetShownRecords().size(), 3u);
    EXPECT_EQ(page->GetShownRecords().count("a3"), 1u);
    // The picture is registered under the urlid; bytes that are no picture leave the cell white.
    EXPECT_NE(driver.Manager()->GetImage(L"a1"), nullptr);
    EXPECT_EQ(dynamic_cast<CContainerUI*>(TileControl(L"tilelist", 0, L"image"))->GetCount(), 1);
    EXPECT_EQ(driver.Manager()->GetImage(L"a2"), nullptr);
    EXPECT_EQ(dynamic_cast<CContainerUI*>(TileControl(L"tilelist", 1, L"image"))->GetCount(), 0);
    EXPECT_FALSE(driver.IsVisible(L"CarFilmUserList"));
    EXPECT_EQ(driver.FindAs<CVerticalLayoutUI>(L"CarFilmComboList")->GetSepHeight(), 0);
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_title")->GetText(), L"2019-2021 AUDI Q7 FULL");
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_title")->GetToolTip(), L"2019-2021 AUDI Q7 FULL");
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_size")->GetText().str(),
              L"尺寸：1.50" + Text(L"MainWndDesignSquareMeter"));
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_desc")->GetText(), L"说明：front");
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_author")->GetText(), L"制作：maker");
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_help")->GetText(), L"贡献：helper");
    EXPECT_FALSE(TileControl(L"tilelist", 0, L"label_upload")->IsVisible());
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_view")->GetText(), L"12");
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_down")->GetText(), L"3");
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_goodNormal")->GetText(), L"4");
    EXPECT_TRUE(TileControl(L"tilelist", 0, L"label_goodNormal")->IsVisible());
    EXPECT_FALSE(TileControl(L"tilelist", 0, L"label_goodSelect")->IsVisible());
    EXPECT_TRUE(TileControl(L"tilelist", 0, L"listitemOfficial")->IsVisible());
    EXPECT_FALSE(TileControl(L"tilelist", 0, L"listitemUser")->IsVisible());
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_tips")->GetText(), L"");
    EXPECT_EQ(TileControl(L"tilelist", 1, L"label_tips")->GetText(), L"受保护图纸");
    EXPECT_EQ(TileControl(L"tilelist", 2, L"label_tips")->GetText(), L"");
    EXPECT_EQ(TileControl(L"tilelist", 0, L"btn_check")->GetTag(),
              reinterpret_cast<UINT_PTR>(driver.FindAs<CContainerUI>(L"tilelist")->GetItemAt(0)));

    // A user's drawing goes to the users' list, shown with its divider; a favourite shows
    // the other button.
    CProjectData user = TileRecord("b1", 1);
    user.favourite = 1;
    user.thumbnail = ThumbnailPng(275, 190);
    CProjectData official2 = TileRecord("a1");
    official2.thumbnail = official.thumbnail;
    page->FillTiles({official2, user}, false);
    driver.PumpUntilIdle();
    EXPECT_EQ(Tiles(L"tilelist"), std::vector<std::wstring>{L"a1"});
    EXPECT_EQ(Tiles(L"tilelistuser"), std::vector<std::wstring>{L"b1"});
    EXPECT_TRUE(driver.IsVisible(L"CarFilmUserList"));
    auto* comboList = driver.FindAs<CVerticalLayoutUI>(L"CarFilmComboList");
    EXPECT_EQ(comboList->GetSepHeight(), 10);
    EXPECT_TRUE(comboList->IsSepImmMode());
    EXPECT_EQ(comboList->GetMaxHeight(), 500);
    EXPECT_TRUE(TileControl(L"tilelistuser", 0, L"listitemUser")->IsVisible());
    EXPECT_TRUE(TileControl(L"tilelistuser", 0, L"label_goodSelect")->IsVisible());
    EXPECT_FALSE(TileControl(L"tilelistuser", 0, L"label_goodNormal")->IsVisible());
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/car-film-page-tiles.png"));
    const std::string faults = PaintedLayoutReport(*driver.Manager());
    EXPECT_TRUE(faults.empty()) << faults;

    // Imperial areas: the design view in inches.
    const HWND surface = CreateSurfaceWindow(200, 100);
    ASSERT_EQ(GetDesignView().InitOpenGL(surface, false, true, true, false), 1);
    GetDesignView().SetUnit(1);
    page->FillTiles({TileRecord("a1")}, false);
    GetDesignView().SetUnit(0);
    GetDesignView().DestroyOpenGL();
    DestroySurfaceWindow(surface);
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_size")->GetText().str(),
              L"尺寸：16.14" + Text(L"MainWndDesignSquareFT"));
    EXPECT_EQ(Text(L"MainWndDesignSquareFT"), L" 平方英尺");
    EXPECT_FALSE(driver.IsVisible(L"CarFilmUserList"));
    EXPECT_EQ(comboList->GetMaxHeight(), 800);
}

TEST_F(CarFilmPageTest, ATickBrightensTheTileAtTheNextMessageAndUntickingGreysAllButTheTitle) {
    OpenPage(SmallCatalogue());
    page->FillTiles({TileRecord("a1"), TileRecord("a2")}, false);
    driver.PumpUntilIdle();
    auto colour = [this](int tile, const wchar_t* name) {
        return dynamic_cast<CLabelUI*>(TileControl(L"tilelist", tile, name))->GetTextColor();
    };
    EXPECT_EQ(colour(0, L"label_title"), 0xFFEEEEEEu);
    EXPECT_EQ(colour(0, L"label_size"), 0xFFCCCCCCu);
    ClickControl(TileControl(L"tilelist", 0, L"btn_check"));
    for (const wchar_t* name : {L"label_title", L"label_size", L"label_desc", L"label_author", L"label_help",
                                L"label_mobile", L"label_upload"}) {
        EXPECT_EQ(colour(0, name), 0xFFEEEEEEu) << UnicodeToUtf8(name);
        EXPECT_EQ(colour(1, name), UnicodeToUtf8(name) == "label_title" ? 0xFFEEEEEEu : 0xFFCCCCCCu);
    }
    EXPECT_FALSE(TileControl(L"tilelist", 0, L"label_upload")->IsVisible());
    ClickControl(TileControl(L"tilelist", 0, L"btn_check"));
    EXPECT_EQ(colour(0, L"label_title"), 0xFFEEEEEEu);
    EXPECT_EQ(colour(0, L"label_desc"), 0xFFCCCCCCu);

    // Off the data center the colours are left as they are.
    ClickControl(TileControl(L"tilelist", 0, L"btn_check"));
    driver.Click(L"ProjectFirstPage");
    driver.PumpUntilIdle();
    dynamic_cast<COptionUI*>(TileControl(L"tilelist", 0, L"btn_check"))->Selected(false);
    PostMessageW(hwnd, WM_NULL, 0, 0);
    driver.PumpUntilIdle();
    EXPECT_EQ(colour(0, L"label_desc"), 0xFFEEEEEEu);
}

TEST_F(CarFilmPageTest, FavouriteButtonsAddAndRemoveThroughTheService) {
    SeedCarFilmLibrary(service, 4);
    OpenPage(SmallCatalogue());
    Search(L"AUDI,Q7");
    ASSERT_EQ(Tiles(L"tilelist"), (std::vector<std::wstring>{L"u0", L"u0b"}));
    service.ClearRequests();
    splashTexts.clear();

    // Adding: the request, both buttons flipped with the answer's count, the favourites
    // reloaded behind the splash.
    HoldPoolUntilSplash();
    ClickControl(TileControl(L"tilelist", 0, L"label_goodNormal"));
    auto requests = service.RequestsTo(kFilmWndFavourite);
    ASSERT_EQ(requests.size(), 1u);
    Json::Value body;
    ASSERT_TRUE(ParseJson(requests[0].body, body));
    EXPECT_EQ(body["urlid"].asString(), "u0");
    EXPECT_EQ(body["type"].asInt(), 1);
    EXPECT_FALSE(TileControl(L"tilelist", 0, L"label_goodNormal")->IsVisible());
    EXPECT_TRUE(TileControl(L"tilelist", 0, L"label_goodSelect")->IsVisible());
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_goodSelect")->GetText(), L"1");
    EXPECT_EQ(splashTexts, std::vector<std::wstring>{Text(L"MainWndDesignLoadingDrawing")});
    EXPECT_TRUE(splashClosed);
    ASSERT_EQ(savedFiles->reports.size(), 1u);
    // The record behind the tile keeps its values until the tiles are rebuilt.
    EXPECT_EQ(page->GetShownRecords().at("u0").favourite, 0);

    // Removing: the favourites cache is reloaded at once, without a splash.
    splashTexts.clear();
    service.ClearRequests();
    ClickControl(TileControl(L"tilelist", 0, L"label_goodSelect"));
    requests = service.RequestsTo(kFilmWndFavourite);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(ParseJson(requests[0].body, body));
    EXPECT_EQ(body["type"].asInt(), 0);
    EXPECT_TRUE(TileControl(L"tilelist", 0, L"label_goodNormal")->IsVisible());
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_goodNormal")->GetText(), L"0");
    EXPECT_FALSE(TileControl(L"tilelist", 0, L"label_goodSelect")->IsVisible());
    EXPECT_TRUE(splashTexts.empty());
    EXPECT_EQ(service.RequestsTo("/api/kolt/draw/favouriteList").size(), 1u);
    EXPECT_EQ(savedFiles->reports.size(), 1u);

    // A refusal changes nothing and shows nothing.
    service.FailNext(kFilmWndFavourite, AnswerFault::ServerError);
    ClickControl(TileControl(L"tilelist", 1, L"label_goodNormal"));
    EXPECT_TRUE(TileControl(L"tilelist", 1, L"label_goodNormal")->IsVisible());
    EXPECT_FALSE(TileControl(L"tilelist", 1, L"label_goodSelect")->IsVisible());
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(savedFiles->reports.size(), 1u);
}

TEST_F(CarFilmPageTest, AnAnswerWithoutACountMovesTheShownCountByOne) {
    OpenPage(SmallCatalogue());
    CProjectData none = TileRecord("a1");
    none.favouriteCnt = 0;
    page->FillTiles({TileRecord("a1"), TileRecord("a2")}, false);
    driver.PumpUntilIdle();
    page->SetFavouriteRequest([](const std::string&, bool, int&, std::wstring&) { return true; });
    ClickControl(TileControl(L"tilelist", 0, L"label_goodNormal"));
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_goodSelect")->GetText(), L"5");
    ClickControl(TileControl(L"tilelist", 0, L"label_goodSelect"));
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_goodNormal")->GetText(), L"4");
    // Never below 0.
    page->FillTiles({none}, false);
    TileControl(L"tilelist", 0, L"label_goodSelect")->SetVisible(true);
    TileControl(L"tilelist", 0, L"label_goodNormal")->SetVisible(false);
    driver.PumpUntilIdle();
    ClickControl(TileControl(L"tilelist", 0, L"label_goodSelect"));
    EXPECT_EQ(TileControl(L"tilelist", 0, L"label_goodNormal")->GetText(), L"0");
}

TEST_F(CarFilmPageTest, ThePickerHidesWhenTheProgramLosesActivationOrTheWindowIsPressed) {
    OpenPage(SmallCatalogue());
    CLetterWnd* picker = page->GetBrandPicker();
    ASSERT_NE(picker, nullptr);
    struct Case {
        UINT message;
        WPARAM wParam;
        bool hides;
    } cases[] = {{WM_ACTIVATEAPP, 1, false},
                 {WM_ACTIVATEAPP, 0, true},
                 {WM_NCLBUTTONDOWN, 2, true},
                 {WM_LBUTTONDOWN, 0, true},
                 {WM_NULL, 0, false}};
    for (const Case& c : cases) {
        picker->ShowAt(POINT{10, 10}, L"");
        ASSERT_TRUE(IsWindowVisible(picker->GetHWND()));
        BOOL handled = TRUE;
        EXPECT_EQ(dataCenter->HandleCustomMessage(c.message, c.wParam, 0, handled), 0);
        EXPECT_FALSE(handled) << c.message;
        EXPECT_EQ(IsWindowVisible(picker->GetHWND()) == FALSE, c.hides) << c.message << " " << c.wParam;
    }
    BOOL handled = FALSE;
    dataCenter->HandleCustomMessage(CLetterWnd::kBrandChosenMessage, static_cast<WPARAM>(-1), 0, handled);
    EXPECT_TRUE(handled);
    // Through the main window: a press anywhere hides it.
    picker->ShowAt(POINT{10, 10}, L"");
    driver.Click(L"CarFilmFindBtn");
    EXPECT_FALSE(IsWindowVisible(picker->GetHWND()));
}

TEST_F(CarFilmPageTest, NamesSortByTheirJoinedOrder) {
    std::vector<NameRecord> records;
    BuildNameRecords({L"B", L"AB", L"BA", L"A"}, records, {L"b", L"ab", L"ba", L"a"}, true);
    std::vector<std::wstring> names;
    for (const NameRecord& record : records) {
        names.push_back(record.name + L"/" + record.secondText + L"/" + std::to_wstring(record.index));
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A/a/3", L"AB/ab/1", L"BA/ba/2", L"B/b/0"}));
    BuildNameRecords({L"Z", L"Y"}, records, {L"only one"}, false);
    EXPECT_EQ(records[0].name, L"Z");
    EXPECT_EQ(records[0].secondText, L"");
    EXPECT_EQ(records[1].index, 1);
}

}  // namespace
