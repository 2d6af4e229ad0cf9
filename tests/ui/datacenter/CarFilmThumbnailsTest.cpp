// The car-film page's thumbnails come after its tiles: a page whose links stall shows at once,
// the pictures that come land on their tiles and in the list's cache, and a window closed while
// they come starts no further link.
#include "foundation/net/HttpTransport.h"
#include "foundation/text/TextConvert.h"
#include "service/ListThumbnails.h"
#include "tests/ui/datacenter/CarFilmPageFixture.h"
#include "tests/ui/datacenter/ThumbnailPng.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Drawings "u<i>" whose own thumbnails stall and whose further files' ("u<i>b") come at once.
void SeedStalledThumbnails(WebTestService& service, int count) {
    const std::string picture = ThumbnailFileText(275, 190);
    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        Json::Value row = CarFilmDrawingRow(i);
        const std::string stalled = "stalled-" + std::to_string(i) + ".png";
        row["thumbnail"] = service.AddLinkFile(stalled, picture);
        service.FailNext("/files/" + stalled, AnswerFault::Stall);
        row["furtherFiles"][0]["thumbnail"] = service.AddLinkFile("come-" + std::to_string(i) + ".png", picture);
        rows.append(row);
    }
    service.SetCollection("drawings", rows);
}

std::vector<CProjectData> Bmws(int count) {
    std::vector<CProjectData> records;
    for (int i = 0; i < count; ++i) {
        records.push_back(CatalogueRecord(i, L"BMW", L"X5"));
    }
    return records;
}

std::size_t FileRequests(const WebTestService& service, const std::string& prefix = "/files/") {
    std::size_t count = 0;
    for (const RecordedRequest& request : service.Requests()) {
        count += request.path.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

// The thumbnails of the cache's current page, drawing and further file, in order.
std::vector<std::string> CachedThumbnails() {
    int number = 0;
    std::vector<CProjectData> records;
    GetAppGlobalData().dataCarFilmCache.GetCurPageData(number, records);
    std::vector<std::string> pictures;
    for (const CProjectData& record : records) {
        pictures.push_back(record.thumbnail);
        for (const CProjectData& further : record.items) {
            pictures.push_back(further.thumbnail);
        }
    }
    return pictures;
}

TEST_F(CarFilmPageTest, TwentyStalledThumbnailsHoldNeitherThePageNorThePicturesThatCome) {
    SetHttpTimeoutSeconds(120);  // the stalled links end only when the service lets them go
    SeedStalledThumbnails(service, 20);
    OpenPage(Bmws(20));
    Search(L"BMW");
    ASSERT_EQ(Tiles(L"tilelist").size(), 40u);
    // Shown while every stalled link is still out: a page that waited for one would show only
    // after the service's own 30 s answer.
    EXPECT_EQ(service.StalledAnswers(), 0u);
    EXPECT_TRUE(page->GetThumbnailLoader().IsFetching());

    service.ReleaseStalls();
    WaitForThumbnails();
    for (int i = 0; i < 20; ++i) {
        const std::wstring drawing = L"u" + std::to_wstring(i);
        EXPECT_EQ(driver.Manager()->GetImage(drawing.c_str()), nullptr) << i;
        EXPECT_NE(driver.Manager()->GetImage((drawing + L"b").c_str()), nullptr) << i;
        const CProjectData& further = page->GetShownRecords().at(UnicodeToUtf8(drawing) + "b");
        EXPECT_EQ(further.thumbnail, ThumbnailPng(275, 190)) << i;
        EXPECT_TRUE(further.thumbnailLink.empty()) << i;
        EXPECT_FALSE(page->GetShownRecords().at(UnicodeToUtf8(drawing)).thumbnailLink.empty()) << i;
    }
    // The cache keeps the pictures that came, for the page shown again.
    const std::vector<std::string> cached = CachedThumbnails();
    ASSERT_EQ(cached.size(), 40u);
    for (std::size_t k = 0; k < cached.size(); ++k) {
        EXPECT_EQ(cached[k].empty(), k % 2 == 0) << k;
    }
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/car-film-stalled-thumbnails.png"));
}

TEST_F(CarFilmPageTest, AWindowClosedWhileThumbnailsComeStartsNoFurtherLinkAndTouchesNothing) {
    SetHttpTimeoutSeconds(120);  // the stalled links end only when the service lets them go
    SeedStalledThumbnails(service, 20);
    OpenPage(Bmws(20));
    Search(L"BMW");
    ASSERT_TRUE(page->GetThumbnailLoader().IsFetching());
    // Every fetcher on a stalled link, the links that came between them done.
    ASSERT_TRUE(driver.PumpUntil([&] { return FileRequests(service, "/files/stalled-") >= kThumbnailFetchers; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    driver.PumpUntilIdle();
    const std::vector<std::string> cachedAtClose = CachedThumbnails();
    DestroyWindow(hwnd);
    driver.PumpUntilIdle();
    const std::size_t askedAtClose = FileRequests(service);
    EXPECT_LT(askedAtClose, 40u);
    window.reset();  // the pages go too
    page = nullptr;
    dataCenter = nullptr;
    savedFiles = nullptr;
    // Once the stalled links end the fetchers are free again: none takes a further link, and
    // what came late reaches neither the cache nor a window.
    const std::size_t stalled = FileRequests(service, "/files/stalled-");
    service.ReleaseStalls();
    ASSERT_TRUE(driver.PumpUntil([&] { return service.StalledAnswers() >= stalled; }, std::chrono::seconds(60)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // time for a wrong further link
    EXPECT_EQ(FileRequests(service), askedAtClose);
    EXPECT_EQ(CachedThumbnails(), cachedAtClose);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);  // to a window that is gone: nothing
    }
    EXPECT_EQ(CachedThumbnails(), cachedAtClose);
}

}  // namespace
