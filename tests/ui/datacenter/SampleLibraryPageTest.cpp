// The car-film page over the test service's sample library, with the real design page: the
// catalogue as sign-in downloads it, a car chosen in the selectors, and its drawings opened
// into the design workspace, where their pieces must arrive; the page as a user sees it.
#include "app/DrawViews.h"
#include "foundation/formats/ParseJson.h"
#include "foundation/text/TextConvert.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "service/cache/DownloadCarDataList.h"
#include "tests/ui/datacenter/CarSelectorSteps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#ifndef SAMPLE_LIBRARY_DIR
#define SAMPLE_LIBRARY_DIR ""
#endif

namespace {

constexpr const char* kSampleRecordAdd = "/api/kolt/record/add";

// The pieces and their area (mm²) that the generator put into a sample file.
std::pair<std::size_t, double> MadePieces(const std::string& file) {
    std::ifstream in(std::string(SAMPLE_LIBRARY_DIR) + "/pieces.json");
    std::stringstream text;
    text << in.rdbuf();
    Json::Value root;
    if (!ParseJson(text.str(), root) || !root[file].isObject()) {
        return {0, 0.0};
    }
    return {root[file]["pieces"].asUInt(), root[file]["area"].asDouble()};
}

class SampleLibraryPageTest : public CarSelectorTest {
protected:
    void SetUp() override {
        CarSelectorTest::SetUp();
        const WebTestService sample;  // the library the fixture replaced
        service.SetCollection("drawings", sample.Collection("drawings"));
        std::vector<CProjectData> catalogue;
        ASSERT_TRUE(DownloadCarDataList(catalogue));
        OpenPage(catalogue, true);
        GetDesignView().ClearScreen();
    }
    void TearDown() override {
        GetDesignView().ClearScreen();
        CarSelectorTest::TearDown();
    }

    // Brand, series, year and model as a user picks them.
    void ChooseCar(const std::wstring& brand, const std::wstring& series, const std::wstring& year,
                   const std::wstring& model) {
        ChooseBrand(brand);
        Choose(L"CarFilmYear", series);
        Choose(L"CarFilmCheXi", year);
        Choose(L"CarFilmCheXing", model);
        service.ClearRequests();
    }
    // The tile of the list showing the drawing; null when none does.
    CControlUI* TileOf(const wchar_t* list, const std::string& urlid) {
        auto* tiles = driver.FindAs<CContainerUI>(list);
        for (int i = 0; tiles != nullptr && i < tiles->GetCount(); ++i) {
            if (tiles->GetItemAt(i)->GetUserData() == Utf8ToUnicode(urlid).c_str()) {
                return tiles->GetItemAt(i);
            }
        }
        return nullptr;
    }
    void DoubleClickAt(POINT point) {
        driver.DoubleClickAt(point);
        driver.PumpUntilIdle();
    }
    std::vector<std::string> UseRecords() {
        std::vector<std::string> ids;
        for (const RecordedRequest& request : service.RequestsTo(kSampleRecordAdd)) {
            Json::Value body;
            EXPECT_TRUE(ParseJson(request.body, body));
            ids.push_back(body["drawurlid"].asString());
        }
        return ids;
    }
    static std::size_t DesignPieces() {
        std::vector<CGLCurveGroup*> groups;
        GetDesignView().GetModel()->GetAllGroup(groups);
        return groups.size();
    }
    static double DesignArea() { return GetDesignView().GetModel()->GetAllGroupArea(); }
};

TEST_F(SampleLibraryPageTest, ADoubleClickedDrawingOpensWithItsPiecesInTheDesignView) {
    ChooseCar(L"宝马", L"X5", L"2019", L"XDRIVE30I");
    // The full kit with its published part, the windscreen, the side windows; the user's sunroof.
    EXPECT_EQ(Tiles(L"tilelist"), (std::vector<std::wstring>{L"u1000", L"u1000b", L"u1001", L"u1002"}));
    EXPECT_EQ(Tiles(L"tilelistuser"), std::vector<std::wstring>{L"u1004"});
    const auto [pieces, area] = MadePieces("bmw-x5-full.pdd");
    ASSERT_EQ(pieces, 7u);

    const RECT tile = TileOf(L"tilelist", "u1000")->GetPos();
    DoubleClickAt(POINT{(tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2});
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(UseRecords(), std::vector<std::string>{"u1000"});
    EXPECT_EQ(service.RequestsTo("/files/bmw-x5-full.pdd").size(), 1u);
    ASSERT_TRUE(window->IsDesignPlatformSelected());
    EXPECT_EQ(DesignPieces(), pieces);
    EXPECT_NEAR(DesignArea(), area, 1.0);
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/sample-drawing-opened.png"));

    // Opened again from the page, its tab gets a second copy beside the first (off the film).
    driver.Click(L"DataCenter");
    driver.PumpUntilIdle();
    DoubleClickAt(POINT{(tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2});
    EXPECT_TRUE(driver.MessageBoxes().empty());
    ASSERT_TRUE(window->IsDesignPlatformSelected());
    EXPECT_EQ(DesignPieces(), 2 * pieces);
}

TEST_F(SampleLibraryPageTest, TheSecondOfTwoTickedDrawingsOpensInItsOwnTab) {
    ChooseCar(L"丰田", L"CAMRY", L"2021", L"2.0G");
    ClickControl(TileControl(L"tilelist", 0, L"btn_check"));  // u1020, the full kit
    ClickControl(TileControl(L"tilelist", 2, L"btn_check"));  // u1021, the windscreen
    driver.Click(L"CarFilmAddBtn");
    driver.PumpUntilIdle();
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(UseRecords(), (std::vector<std::string>{"u1020", "u1021"}));
    ASSERT_TRUE(window->IsDesignPlatformSelected());
    // The last opened tab is shown.
    const auto [pieces, area] = MadePieces("toyota-camry-windscreen.pdd");
    EXPECT_EQ(DesignPieces(), pieces);
    EXPECT_NEAR(DesignArea(), area, 1.0);
}

TEST_F(SampleLibraryPageTest, TheTilesStayInsideTheirListsAndADoubleClickAsksOnlyForTheTileShown) {
    ChooseCar(L"宝马", L"X5", L"2019", L"XDRIVE30I");
    auto* official = driver.FindAs<CContainerUI>(L"tilelist");
    auto* users = driver.FindAs<CContainerUI>(L"CarFilmUserList");
    auto* paging = driver.FindAs<CContainerUI>(L"CarFilmPagingRow");
    ASSERT_TRUE(users->IsVisible());
    WaitForThumbnails();
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/car-film-sample-tiles.png"));
    // Below the official list come the user strip and the paging bar, in that order.
    EXPECT_LE(official->GetPos().bottom, users->GetPos().top);
    EXPECT_LE(users->GetPos().bottom, paging->GetPos().top);

    // An official tile lying partly below its list (scrolled out of it) must not answer a
    // double click on the user's tile in front of it.
    CControlUI* userTile = TileOf(L"tilelistuser", "u1004");
    ASSERT_NE(userTile, nullptr);
    const RECT front = userTile->GetPos();
    const POINT point{(front.left + front.right) / 2, (front.top + front.bottom) / 2};
    DoubleClickAt(point);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(UseRecords(), std::vector<std::string>{"u1004"});
    const auto [pieces, area] = MadePieces("bmw-x5-sunroof.pdd");
    EXPECT_EQ(DesignPieces(), pieces);
    EXPECT_NEAR(DesignArea(), area, 1.0);
}

}  // namespace
