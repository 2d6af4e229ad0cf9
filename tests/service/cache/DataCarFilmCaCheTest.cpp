// The car-film list against the test service: paging over the complete list it was given,
// each record completed by the drawing-info request of its "pdrawid".
#include "service/cache/DataCarFilmCaChe.h"

#include "tests/service/cache/CacheFixture.h"
#include "tests/service/cache/CarFilmLibrary.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr const char* kUrlGetInfo = "/api/kolt/url/getInfo";

class DataCarFilmCaCheTest : public CacheFixture {
protected:
    void SetUp() override {
        CacheFixture::SetUp();
        cache.SetThreadPool(pool.get());
    }
    void TearDown() override {
        pool.reset();
        CacheFixture::TearDown();
    }

    void SeedLibrary(int count) { SeedCarFilmLibrary(service, count); }
    static std::vector<CProjectData> Catalogue(int count) { return CarFilmCatalogue(count); }

    // The drawings asked for, in any order.
    std::multiset<std::string> InfoAsked() const {
        std::multiset<std::string> asked;
        for (const RecordedRequest& request : service.RequestsTo(kUrlGetInfo)) {
            asked.insert(request.Param("pdrawid"));
        }
        return asked;
    }
    static std::multiset<std::string> Drawings(int first, int count) {
        std::multiset<std::string> ids;
        for (int i = first; i < first + count; ++i) {
            ids.insert("p" + std::to_string(i));
        }
        return ids;
    }

    DataCarFilmCaChe cache;
    std::wstring errorText;
};

TEST_F(DataCarFilmCaCheTest, FortyFiveRecordsPageInThreesAndAFarJumpFetchesOnlyRealNeighbours) {
    SeedLibrary(45);
    cache.SetDataList(Catalogue(45));
    ASSERT_TRUE(cache.LoadFirstPage(errorText, L"", 0));
    EXPECT_EQ(cache.GetTotalPageNum(), 3);
    EXPECT_EQ(cache.GetTotalCount(), 45);
    EXPECT_EQ(Current(cache), CachePage(1, Urlids(0, 20)));
    ASSERT_TRUE(PrefetchEnded(cache));
    EXPECT_EQ(Next(cache), CachePage(2, Urlids(20, 20)));
    EXPECT_EQ(InfoAsked(), Drawings(0, 40));

    service.ClearRequests();
    ASSERT_TRUE(cache.GoToPage(3, errorText));
    EXPECT_EQ(Current(cache), CachePage(3, Urlids(40, 5)));
    ASSERT_TRUE(PrefetchEnded(cache));
    EXPECT_EQ(Last(cache), CachePage(2, Urlids(20, 20)));
    EXPECT_EQ(Next(cache), CachePage(4, {}));  // beyond the page count: never completed
    EXPECT_EQ(InfoAsked(), Drawings(20, 25));

    // The page shown already: nothing is asked.
    service.ClearRequests();
    EXPECT_TRUE(cache.GoToPage(3, errorText));
    EXPECT_TRUE(service.Requests().empty());

    // Numbers outside 1 .. 3 are refused with the cache's text and change nothing.
    for (const int page : {0, -1, 4}) {
        errorText.clear();
        EXPECT_FALSE(cache.GoToPage(page, errorText)) << page;
        EXPECT_EQ(errorText, Text(L"MainWndDesignEnterCorrectPageNumber"));
    }
    EXPECT_EQ(Current(cache), CachePage(3, Urlids(40, 5)));
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(DataCarFilmCaCheTest, OneResultIsOnePageWithoutPrefetch) {
    SeedLibrary(1);
    cache.SetDataList(Catalogue(1));
    ASSERT_TRUE(cache.LoadFirstPage(errorText, L"", 0));
    EXPECT_EQ(cache.GetTotalPageNum(), 1);
    EXPECT_FALSE(cache.IsPrefetchRunning());
    EXPECT_FALSE(cache.IsLoadNextPage());
    EXPECT_EQ(InfoAsked(), Drawings(0, 1));
    EXPECT_FALSE(cache.NextPage(errorText));
    EXPECT_EQ(errorText, Text(L"MainWndDesignTheLastPage"));
}

TEST_F(DataCarFilmCaCheTest, ACompletedRecordKeepsTheCatalogueNamesButTakesTheAnswersFiles) {
    SeedLibrary(1);
    cache.SetDataList(Catalogue(1));
    ASSERT_TRUE(cache.LoadFirstPage(errorText, L"", 0));
    int page = 0;
    std::vector<CProjectData> records;
    cache.GetCurPageData(page, records);
    ASSERT_EQ(records.size(), 1u);
    const CProjectData& record = records[0];
    EXPECT_EQ(record.url, "file-0");
    EXPECT_EQ(record.typeName, L"CAR");
    EXPECT_EQ(record.brand, L"BMW");
    EXPECT_EQ(record.carSys, L"X5");
    EXPECT_EQ(record.carType, L"FULL");
    EXPECT_EQ(record.year, L"2019");
    EXPECT_EQ(record.endYear, L"Current");
    EXPECT_EQ(record.carTypeChild, L"answer-sub");
    ASSERT_EQ(record.items.size(), 1u);
    EXPECT_EQ(record.items[0].url, "file-0b");
    EXPECT_EQ(record.items[0].typeName, L"CAR");
    EXPECT_EQ(record.items[0].startYear, L"2019");
    EXPECT_EQ(record.items[0].carTypeChild, L"further-sub");
}

TEST_F(DataCarFilmCaCheTest, PagesShowTheCatalogueRecordsWhenEveryInfoRequestFails) {
    SeedLibrary(0);  // no drawing the requests could find
    cache.SetDataList(Catalogue(25));
    ASSERT_TRUE(cache.LoadFirstPage(errorText, L"", 0));
    int page = 0;
    std::vector<CProjectData> records;
    cache.GetCurPageData(page, records);
    ASSERT_EQ(records.size(), 20u);
    EXPECT_EQ(records[0].carTypeChild, L"CATALOGUE-SUB");
    EXPECT_TRUE(records[0].url.empty());
    EXPECT_TRUE(errorText.empty());
    ASSERT_TRUE(cache.NextPage(errorText));
    EXPECT_EQ(Current(cache), CachePage(2, Urlids(20, 5)));
}

TEST_F(DataCarFilmCaCheTest, AStepFetchesAMissingNeighbourItself) {
    SeedLibrary(45);
    cache.SetThreadPool(nullptr);  // nothing prefetched
    cache.SetDataList(Catalogue(45));
    ASSERT_TRUE(cache.LoadFirstPage(errorText, L"", 0));
    EXPECT_EQ(Next(cache), CachePage(2, {}));
    ASSERT_TRUE(cache.NextPage(errorText));
    EXPECT_EQ(Current(cache), CachePage(2, Urlids(20, 20)));
    ASSERT_TRUE(cache.PrevPage(errorText));
    EXPECT_EQ(Current(cache), CachePage(1, Urlids(0, 20)));
}

TEST_F(DataCarFilmCaCheTest, AnEmptyListHasNoFirstPageAndRefreshIsRefused) {
    cache.SetDataList({});
    errorText = L"kept";
    EXPECT_FALSE(cache.LoadFirstPage(errorText, L"", 0));
    EXPECT_EQ(errorText, L"kept");
    EXPECT_FALSE(cache.Refresh(errorText));
    EXPECT_EQ(errorText, L"kept");
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(DataCarFilmCaCheTest, ANewListDropsTheOldWindowsPrefetch) {
    SeedLibrary(45);
    cache.SetDataList(Catalogue(45));
    // The first page's prefetch completes page 2 slowly; a new search replaces the list.
    service.DelayAnswers(kUrlGetInfo, 0, std::chrono::milliseconds(20), std::chrono::milliseconds(20));
    ASSERT_TRUE(cache.LoadFirstPage(errorText, L"", 0));
    std::vector<CProjectData> other = Catalogue(45);
    for (CProjectData& record : other) {
        record.brand = L"AUDI";
    }
    cache.SetDataList(other);
    ASSERT_TRUE(cache.LoadFirstPage(errorText, L"", 0));
    ASSERT_TRUE(PrefetchEnded(cache));
    int page = 0;
    std::vector<CProjectData> next;
    cache.GetNextPageData(page, next);
    ASSERT_EQ(next.size(), 20u);
    // The old window's page 2, cut from the old list, never lands in the new window.
    for (const CProjectData& record : next) {
        EXPECT_EQ(record.brand, L"AUDI");
    }
    EXPECT_EQ(cache.GetAllData().front().brand, L"AUDI");
}

}  // namespace
