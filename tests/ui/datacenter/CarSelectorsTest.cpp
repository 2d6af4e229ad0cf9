// The car selectors of the car-film page in the main window, signed in against the test
// service: the type tabs, the brand picker's groups and toggle, the cascade of the series,
// year and model combos, and the leaf loads they start.
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIOption.h"
#include "tests/ui/datacenter/CarSelectorSteps.h"
#include "tests/ui/datacenter/ThumbnailPng.h"
#include "ui/datacenter/BrandLetterGroups.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kSelectorUrlGetInfo = "/api/kolt/url/getInfo";

const std::wstring kSeriesPlaceholder = L"选择车系";
const std::wstring kYearPlaceholder = L"选择年份";
const std::wstring kModelPlaceholder = L"选择车型";

// Audi Q7 over three years with two models, Audi A4 a series leaf, BMW X5 whose model has
// sub-models, and the brand Cadillac a leaf of its own; a second type.
std::vector<CProjectData> Catalogue() {
    return {
        Car(0, {L"CAR", L"Audi", L"Q7", L"2018", L"2018", L"2020", L"FULL", L"", ""}),
        Car(1, {L"CAR", L"Audi", L"Q7", L"2019", L"2019", L"2019", L"FRONT", L"", ""}),
        Car(2, {L"CAR", L"Audi", L"A4", L"", L"2019", L"2019", L"", L"", ""}),
        Car(3, {L"CAR", L"BMW", L"X5", L"2019", L"2019", L"2019", L"FULL", L"SIDE", ""}),
        Car(4, {L"CAR", L"Cadillac", L"", L"", L"2019", L"2019", L"", L"", ""}),
        Car(5, {L"TINT", L"Buick", L"GL8", L"2019", L"2019", L"2019", L"FULL", L"", ""}),
    };
}

void ExpectPlaceholdersOnly(CUITestDriver& driver) {
    EXPECT_EQ(driver.Items(L"CarFilmYear"), std::vector<CDuiString>{kSeriesPlaceholder.c_str()});
    EXPECT_EQ(driver.Items(L"CarFilmCheXi"), std::vector<CDuiString>{kYearPlaceholder.c_str()});
    EXPECT_EQ(driver.Items(L"CarFilmCheXing"), std::vector<CDuiString>{kModelPlaceholder.c_str()});
    for (const wchar_t* combo : {L"CarFilmYear", L"CarFilmCheXi", L"CarFilmCheXing"}) {
        EXPECT_EQ(driver.CurSel(combo), 0) << UnicodeToUtf8(combo);
    }
}

TEST(BrandInitialLetterTest, GroupsByTheFirstCharacter) {
    const struct {
        const wchar_t* name;
        const char* letter;
    } cases[] = {{L"Audi", "A"},
                 {L"audi", "a"},
                 {L"3er", "3"},
                 {L"长安", "C"},
                 {L"比亚迪", "B"},
                 {L"奥迪", "A"},
                 {L"\u03B1lpha", "\u03B1"},
                 {L"", ""},
                 {L"€uro", ""},
                 {L"-AMG", ""},
                 {L"Zotye", "Z"},
                 {L"众泰", "Z"}};
    for (const auto& c : cases) {
        EXPECT_EQ(BrandInitialLetter(c.name), c.letter) << UnicodeToUtf8(c.name);
    }
    std::vector<NameRecord> records;
    BuildNameRecords({L"B", L"长安", L"3er", L"BA", L"A", L"AB"}, records, {}, true);
    const BrandGroups groups = GroupBrandsByLetter(records);
    EXPECT_EQ(groups.rows,
              (std::vector<std::wstring>{L"3", L"3er", L"A", L"A", L"AB", L"B", L"BA", L"B", L"C", L"长安"}));
    ASSERT_EQ(groups.byLetter.at("B").size(), 2u);
    EXPECT_EQ(groups.byLetter.at("B")[0].name, L"BA");
    EXPECT_EQ(groups.byLetter.at("B")[0].index, 3);
}

TEST_F(CarSelectorTest, FourteenTypesGiveThirteenTabsInCatalogueOrder) {
    std::vector<CProjectData> catalogue;
    for (int i = 0; i < 14; ++i) {
        // Names out of alphabetical order: the catalogue's order holds.
        catalogue.push_back(
            Car(i, {L"T" + std::to_wstring(20 - i), L"Audi", L"Q7", L"", L"2019", L"2019", L"", L"", ""}));
    }
    OpenPage(catalogue);
    EXPECT_EQ(page->GetTypeRecords().size(), 14u);
    for (int i = 1; i <= 13; ++i) {
        const std::wstring option = L"DataCarFilmOption" + std::to_wstring(i);
        EXPECT_TRUE(driver.IsVisible(option.c_str())) << i;
        EXPECT_EQ(driver.Text(option.c_str()).str(), L"T" + std::to_wstring(21 - i)) << i;
    }
    EXPECT_EQ(page->GetCurrentType().name, L"T20");
    // The last option chooses the thirteenth type.
    driver.SelectOption(L"DataCarFilmOption13");
    driver.PumpUntilIdle();
    EXPECT_EQ(page->GetCurrentType().name, L"T8");
    EXPECT_EQ(page->GetCurrentType().index, 12);
}

TEST_F(CarSelectorTest, ATypeChangeResetsBrandSeriesYearAndModelButKeepsTheTiles) {
    OpenPage(Catalogue());
    ChooseBrand(L"Audi");
    Choose(L"CarFilmYear", L"Q7");
    Choose(L"CarFilmCheXi", L"2019");
    EXPECT_EQ(driver.Text(L"CarFilmPinPai"), L"Audi");
    EXPECT_EQ(driver.Text(L"CarFilmCheXi"), L"2019");
    page->FillTiles({CarFilmCatalogue(1)}, false);

    driver.SelectOption(L"DataCarFilmOption2");
    driver.PumpUntilIdle();
    EXPECT_EQ(page->GetCurrentType().name, L"TINT");
    EXPECT_EQ(driver.Text(L"CarFilmPinPai").str(), Text(L"MainWndPinPai"));
    EXPECT_EQ(driver.FindAs<CComboUI>(L"CarFilmPinPai")->GetTag(), static_cast<UINT_PTR>(-1));
    ExpectPlaceholdersOnly(driver);
    EXPECT_EQ(Tiles(L"tilelist"), std::vector<std::wstring>{L"u0"});
    // A new picker, empty until the next drop-down fills it with the new type's brands.
    ASSERT_NE(Picker(), nullptr);
    EXPECT_TRUE(Picker()->GetLetterGroups().empty());
    // The series combo does nothing until a brand of the new type is chosen.
    Open(L"CarFilmYear");
    EXPECT_EQ(Items(L"CarFilmYear").size(), 1u);
    ChooseBrand(L"Buick");
    Open(L"CarFilmYear");
    EXPECT_EQ(Items(L"CarFilmYear"), (std::vector<std::wstring>{kSeriesPlaceholder, L"GL8"}));
}

TEST_F(CarSelectorTest, ThePickerOffersTheCapitalGroupsOfTheSortedBrands) {
    std::vector<CProjectData> catalogue;
    const wchar_t* brands[] = {L"比亚迪", L"B", L"3er", L"长安", L"BA", L"Audi", L"AB", L"A", L"aiways"};
    for (int i = 0; i < 9; ++i) {
        catalogue.push_back(Car(i, {L"CAR", brands[i], L"", L"", L"2019", L"2019", L"", L"", ""}));
    }
    OpenPage(catalogue);
    OpenBrandPicker();
    EXPECT_EQ(PickerLetters(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_EQ(PickerRows(),
              (std::vector<std::wstring>{L"A", L"A", L"AB", L"Audi", L"B", L"BA", L"B", L"比亚迪", L"C", L"长安"}));
    // The picker hangs under the brand combo's left edge.
    RECT combo = driver.Rect(L"CarFilmPinPai");
    POINT expected{combo.left - 1, combo.bottom};
    ClientToScreen(hwnd, &expected);
    RECT picker{};
    GetWindowRect(Picker()->GetHWND(), &picker);
    EXPECT_EQ(picker.left, expected.x);
    EXPECT_EQ(picker.top, expected.y);
    // Each brand carries its catalogue index.
    ChooseBrand(L"长安");
    EXPECT_EQ(driver.Text(L"CarFilmPinPai"), L"长安");
    EXPECT_EQ(driver.FindAs<CComboUI>(L"CarFilmPinPai")->GetTag(), 3u);
}

TEST_F(CarSelectorTest, TheBrandComboTogglesThePicker) {
    OpenPage(Catalogue());
    driver.Click(L"CarFilmPinPai");
    EXPECT_TRUE(PickerShown());
    // The press hides it, the drop-down only closes the toggle.
    driver.Click(L"CarFilmPinPai");
    EXPECT_FALSE(PickerShown());
    driver.Click(L"CarFilmPinPai");
    EXPECT_TRUE(PickerShown());
    // Hidden by a click elsewhere: the next drop-down shows nothing, the one after shows it.
    driver.Click(L"CarFilmFindBtn");
    EXPECT_FALSE(PickerShown());
    driver.Click(L"CarFilmPinPai");
    EXPECT_FALSE(PickerShown());
    driver.Click(L"CarFilmPinPai");
    EXPECT_TRUE(PickerShown());
}

TEST_F(CarSelectorTest, TheSameBrandAgainChangesNothingAnotherResetsTheCombosBelow) {
    OpenPage(Catalogue());
    Open(L"CarFilmYear");  // no brand yet: nothing
    EXPECT_EQ(Items(L"CarFilmYear"), std::vector<std::wstring>{kSeriesPlaceholder});

    ChooseBrand(L"Audi");
    EXPECT_EQ(driver.Text(L"CarFilmPinPai"), L"Audi");
    EXPECT_FALSE(PickerShown());
    Choose(L"CarFilmYear", L"Q7");
    Choose(L"CarFilmCheXi", L"2018");
    Choose(L"CarFilmCheXing", L"FULL");
    splashTexts.clear();
    service.ClearRequests();

    ChooseBrand(L"Audi");
    EXPECT_EQ(driver.Text(L"CarFilmYear"), L"Q7");
    EXPECT_EQ(driver.Text(L"CarFilmCheXi"), L"2018");
    EXPECT_EQ(driver.Text(L"CarFilmCheXing"), L"FULL");
    EXPECT_TRUE(splashTexts.empty());
    EXPECT_TRUE(service.Requests().empty());

    ChooseBrand(L"BMW");
    EXPECT_EQ(driver.Text(L"CarFilmPinPai"), L"BMW");
    ExpectPlaceholdersOnly(driver);
    Open(L"CarFilmYear");
    EXPECT_EQ(Items(L"CarFilmYear"), (std::vector<std::wstring>{kSeriesPlaceholder, L"X5"}));
}

TEST_F(CarSelectorTest, YearsShowLastToFirstAndAnUnchangedComboKeepsItsItems) {
    OpenPage(Catalogue());
    ChooseBrand(L"Audi");
    Open(L"CarFilmCheXi");  // no series yet: nothing
    EXPECT_EQ(Items(L"CarFilmCheXi"), std::vector<std::wstring>{kYearPlaceholder});
    Open(L"CarFilmYear");
    // Sorted series with their catalogue indices (Q7 came first).
    EXPECT_EQ(Items(L"CarFilmYear"), (std::vector<std::wstring>{kSeriesPlaceholder, L"A4", L"Q7"}));
    EXPECT_EQ(Tags(L"CarFilmYear"), (std::vector<UINT_PTR>{100000u, 1u, 0u}));
    Choose(L"CarFilmYear", L"Q7");
    Open(L"CarFilmCheXi");
    EXPECT_EQ(Items(L"CarFilmCheXi"), (std::vector<std::wstring>{kYearPlaceholder, L"2020", L"2019", L"2018"}));
    EXPECT_EQ(Tags(L"CarFilmCheXi"), (std::vector<UINT_PTR>{100000u, 2u, 1u, 0u}));
    EXPECT_EQ(driver.CurSel(L"CarFilmCheXi"), 0);

    Choose(L"CarFilmCheXi", L"2019");
    Choose(L"CarFilmCheXing", L"FRONT");
    auto* years = driver.FindAs<CComboUI>(L"CarFilmCheXi");
    CControlUI* first = years->GetItemAt(1);
    // Opened twice: the same items, the shown one selected again, the model kept.
    for (int i = 0; i < 2; ++i) {
        Open(L"CarFilmCheXi");
        EXPECT_EQ(years->GetItemAt(1), first);
        EXPECT_EQ(years->GetCurSel(), 2);
        EXPECT_EQ(driver.Text(L"CarFilmCheXi"), L"2019");
        EXPECT_EQ(driver.Text(L"CarFilmCheXing"), L"FRONT");
    }
    // Models of 2019 sorted: FRONT, FULL.
    Open(L"CarFilmCheXing");
    EXPECT_EQ(Items(L"CarFilmCheXing"), (std::vector<std::wstring>{kModelPlaceholder, L"FRONT", L"FULL"}));

    // Another year resets the model; another series resets year and model.
    Choose(L"CarFilmCheXi", L"2020");
    EXPECT_EQ(Items(L"CarFilmCheXing"), std::vector<std::wstring>{kModelPlaceholder});
    Choose(L"CarFilmCheXing", L"FULL");
    Choose(L"CarFilmYear", L"A4");
    EXPECT_EQ(driver.Text(L"CarFilmYear"), L"A4");
    EXPECT_EQ(Items(L"CarFilmCheXi"), std::vector<std::wstring>{kYearPlaceholder});
    EXPECT_EQ(Items(L"CarFilmCheXing"), std::vector<std::wstring>{kModelPlaceholder});
}

TEST_F(CarSelectorTest, ASeriesLeafLoadsAtTheNextMessageAndShowsAllItsDrawings) {
    std::vector<CProjectData> catalogue = Catalogue();
    for (int i = 10; i < 35; ++i) {
        catalogue.push_back(Car(i, {L"CAR", L"Audi", L"A4", L"", L"2019", L"2019", L"", L"", ""}));
    }
    catalogue.erase(catalogue.begin() + 2);  // Audi A4 only of drawings 10 to 34
    Json::Value rows(Json::arrayValue);
    for (int i = 10; i < 35; ++i) {
        rows.append(CarFilmDrawingRow(i));
    }
    service.SetCollection("drawings", rows);
    OpenPage(catalogue);
    ChooseBrand(L"Audi");
    Open(L"CarFilmYear");
    page->FillTiles({CarFilmCatalogue(1)}, false);
    service.ClearRequests();

    // The choice clears the tiles at once and queues nothing yet.
    auto* series = driver.FindAs<CComboUI>(L"CarFilmYear");
    series->SelectItem(1);  // A4
    EXPECT_TRUE(Tiles(L"tilelist").empty());
    EXPECT_TRUE(service.RequestsTo(kSelectorUrlGetInfo).empty());
    EXPECT_TRUE(splashTexts.empty());

    HoldPoolUntilSplash();
    PostMessageW(hwnd, WM_NULL, 0, 0);
    driver.PumpUntilIdle();
    EXPECT_EQ(splashTexts, std::vector<std::wstring>{Text(L"MainWndDesignLoadingDrawing")});
    EXPECT_TRUE(splashClosed);
    EXPECT_EQ(service.RequestsTo(kSelectorUrlGetInfo).size(), 25u);
    // 25 drawings with one further file each, no paging.
    const std::vector<std::wstring> tiles = Tiles(L"tilelist");
    ASSERT_EQ(tiles.size(), 50u);
    EXPECT_EQ(tiles[0], L"u10");
    EXPECT_EQ(tiles[1], L"u10b");
    EXPECT_EQ(tiles[49], L"u34b");
    EXPECT_FALSE(driver.IsVisible(L"CarFilmFindCurPageNum"));
    EXPECT_FALSE(driver.IsVisible(L"CarFilmFindJumpBtn"));
    EXPECT_TRUE(driver.IsVisible(L"CarFilmAddBtn"));
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // The records carry the catalogue's names and the title made of them.
    const CProjectData& record = page->GetShownRecords().at("u10b");
    EXPECT_EQ(record.brand, L"Audi");
    EXPECT_EQ(record.carSys, L"A4");
    EXPECT_EQ(record.fileName, L"2019-2019 Audi A4 ");

    // Nothing further is queued at later messages.
    splashTexts.clear();
    PostMessageW(hwnd, WM_NULL, 0, 0);
    driver.PumpUntilIdle();
    EXPECT_TRUE(splashTexts.empty());
}

TEST_F(CarSelectorTest, AModelWithSubModelsShowsNothingAndQueuesNothing) {
    SeedCarFilmLibrary(service, 4);
    OpenPage(Catalogue());
    ChooseBrand(L"BMW");
    Choose(L"CarFilmYear", L"X5");
    Choose(L"CarFilmCheXi", L"2019");
    service.ClearRequests();
    Choose(L"CarFilmCheXing", L"FULL");
    PostMessageW(hwnd, WM_NULL, 0, 0);
    driver.PumpUntilIdle();
    EXPECT_TRUE(splashTexts.empty());
    EXPECT_TRUE(Tiles(L"tilelist").empty());
    EXPECT_TRUE(service.RequestsTo(kSelectorUrlGetInfo).empty());
    EXPECT_FALSE(driver.IsVisible(L"CarFilmAddBtn"));
}

TEST_F(CarSelectorTest, ABrandThatIsALeafShowsItsTilesAtOnceAndTheirThumbnailsAfter) {
    std::vector<CProjectData> catalogue = Catalogue();
    const std::string link = service.AddLinkFile("cadillac.png", ThumbnailFileText(275, 190));
    CProjectData second = Car(6, {L"CAR", L"Cadillac", L"", L"", L"2019", L"2019", L"", L"", ""});
    catalogue[4].thumbnail = link;
    second.thumbnail = "not-a-link";
    catalogue.push_back(second);
    OpenPage(catalogue);
    // Every pool worker held: the brand's load must not need one.
    HoldPoolUntilSplash();
    ChooseBrand(L"Cadillac");
    EXPECT_TRUE(splashTexts.empty());
    EXPECT_EQ(Tiles(L"tilelist"), (std::vector<std::wstring>{L"u4", L"u6"}));
    // The pictures come once a worker is free.
    *gate = true;
    WaitForThumbnails();
    EXPECT_EQ(service.RequestsTo("/files/cadillac.png").size(), 1u);
    EXPECT_NE(driver.Manager()->GetImage(L"u4"), nullptr);
    // A link that cannot be fetched stays in the record.
    EXPECT_EQ(page->GetShownRecords().at("u6").thumbnail, "not-a-link");
    EXPECT_EQ(driver.Manager()->GetImage(L"u6"), nullptr);
    EXPECT_TRUE(driver.IsVisible(L"CarFilmAddBtn"));
    EXPECT_TRUE(service.RequestsTo(kSelectorUrlGetInfo).empty());

    // A brand that is no leaf hides the buttons again.
    ChooseBrand(L"Audi");
    EXPECT_TRUE(Tiles(L"tilelist").empty());
    EXPECT_FALSE(driver.IsVisible(L"CarFilmAddBtn"));
    EXPECT_FALSE(driver.IsVisible(L"CarFilmOpenPictureBtn"));
}

TEST_F(CarSelectorTest, ARefusedDrawingOfTheLeafShowsTheMessageAndLeavesTheTilesCleared) {
    std::vector<CProjectData> catalogue = Catalogue();
    catalogue.push_back(Car(99, {L"CAR", L"Audi", L"A4", L"", L"2019", L"2019", L"", L"", ""}));
    SeedCarFilmLibrary(service, 4);  // p2 is there, p99 not
    OpenPage(catalogue);
    ChooseBrand(L"Audi");
    page->FillTiles({CarFilmCatalogue(1)}, false);
    HoldPoolUntilSplash();  // the load waits for the splash, which then reads its text
    Choose(L"CarFilmYear", L"A4");
    EXPECT_EQ(splashTexts, std::vector<std::wstring>{Text(L"MainWndDesignLoadingDrawing")});
    EXPECT_TRUE(splashClosed);
    const auto requests = service.RequestsTo(kSelectorUrlGetInfo);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Param("pdrawid"), "p99");
    const auto boxes = driver.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"未获取到数据信息，请联系技术人员处理！");
    EXPECT_EQ(boxes[0].caption, L"提示");
    EXPECT_TRUE(Tiles(L"tilelist").empty());
    EXPECT_FALSE(driver.IsVisible(L"CarFilmAddBtn"));
}

TEST_F(CarSelectorTest, ScreenshotOfTheFourCombosAndALeafsTiles) {
    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < 2; ++i) {
        Json::Value row = CarFilmDrawingRow(i);
        service.AddLinkFile("leaf-" + std::to_string(i) + ".png", ThumbnailFileText(275, 190));
        row["thumbnail"] = "file:leaf-" + std::to_string(i) + ".png";
        row["furtherFiles"][0]["thumbnail"] = row["thumbnail"];
        rows.append(row);
    }
    service.SetCollection("drawings", rows);
    OpenPage(Catalogue());
    ChooseBrand(L"Audi");
    Choose(L"CarFilmYear", L"Q7");
    Choose(L"CarFilmCheXi", L"2019");
    Choose(L"CarFilmCheXing", L"FULL");
    EXPECT_EQ(driver.Text(L"CarFilmPinPai"), L"Audi");
    EXPECT_EQ(driver.Text(L"CarFilmYear"), L"Q7");
    EXPECT_EQ(driver.Text(L"CarFilmCheXi"), L"2019");
    EXPECT_EQ(driver.Text(L"CarFilmCheXing"), L"FULL");
    EXPECT_EQ(Tiles(L"tilelist"), (std::vector<std::wstring>{L"u0", L"u0b"}));
    WaitForThumbnails();
    EXPECT_NE(driver.Manager()->GetImage(L"u0"), nullptr);
    EXPECT_NE(driver.Manager()->GetImage(L"u0b"), nullptr);
    EXPECT_TRUE(driver.IsVisible(L"CarFilmAddBtn"));
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/car-film-selectors.png"));
}

}  // namespace
