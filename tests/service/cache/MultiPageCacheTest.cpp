// The paged cache over the test service's drawing list: page counts, the prefetch of the
// neighbours, steps, jumps, refreshes and refusals, each checked against the requests the
// service received.
#include "service/cache/MultiPageCache.h"

#include "service/cache/CustomerCache.h"
#include "service/cache/DrawingCache.h"
#include "tests/service/cache/CacheFixture.h"

namespace {

using Page = CachePage;

class MultiPageCacheTest : public CacheFixture {
protected:
    // A first page of a list of `count` records, its prefetch ended; the requests cleared.
    void StartList(int count) {
        SeedDrawings(count);
        std::wstring errorText;
        ASSERT_TRUE(drawings.LoadFirstPage(errorText, L"", -1));
        ASSERT_TRUE(PrefetchEnded(drawings));
        service.ClearRequests();
    }
};

TEST_F(MultiPageCacheTest, PageCountsAndFirstPages) {
    struct Case {
        int records;
        int pages;
        std::vector<int> requested;  // the first page, then what the prefetch fetched
    };
    const Case cases[] = {
        {0, 0, {1}},
        {20, 1, {1}},
        {21, 2, {1, 2}},
        {45, 3, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        SeedDrawings(c.records);
        std::wstring errorText;
        ASSERT_TRUE(drawings.LoadFirstPage(errorText, L"", -1));
        ASSERT_TRUE(PrefetchEnded(drawings));
        EXPECT_EQ(drawings.GetTotalPageNum(), c.pages);
        EXPECT_EQ(drawings.GetTotalCount(), c.records);
        EXPECT_EQ(Current(drawings), Page(1, Urlids(0, std::min(c.records, 20))));
        EXPECT_EQ(Last(drawings), Page(0, {}));  // page 0 stands before the first page
        EXPECT_EQ(PagesRequested(kDrawList), c.requested);
        if (c.pages > 1) {
            EXPECT_EQ(Next(drawings), Page(2, Urlids(20, std::min(c.records - 20, 20))));
        }
    }
}

TEST_F(MultiPageCacheTest, StepsTurnTheBuffersWithoutRequests) {
    StartList(21);
    std::wstring errorText;
    ASSERT_TRUE(drawings.NextPage(errorText));  // onto the last page, prefetched
    EXPECT_EQ(Current(drawings), Page(2, Urlids(20, 1)));
    EXPECT_EQ(Last(drawings), Page(1, Urlids(0, 20)));
    ASSERT_TRUE(PrefetchEnded(drawings));
    EXPECT_TRUE(service.RequestsTo(kDrawList).empty());

    ASSERT_TRUE(drawings.PrevPage(errorText));  // back onto page 1
    EXPECT_EQ(Current(drawings), Page(1, Urlids(0, 20)));
    EXPECT_EQ(Last(drawings), Page(0, {}));
    EXPECT_EQ(Next(drawings), Page(2, Urlids(20, 1)));  // the page left behind
    ASSERT_TRUE(PrefetchEnded(drawings));
    EXPECT_TRUE(service.RequestsTo(kDrawList).empty());

    ASSERT_TRUE(drawings.GoToPage(1, errorText));  // the current page
    EXPECT_EQ(Current(drawings), Page(1, Urlids(0, 20)));
    EXPECT_TRUE(service.RequestsTo(kDrawList).empty());
}

TEST_F(MultiPageCacheTest, FarJumpFetchesAtOnceAndPrefetchesOnlyTheRealNeighbour) {
    StartList(45);
    std::wstring errorText;
    ASSERT_TRUE(drawings.GoToPage(3, errorText));  // page 2 is the next slot: 3 is a far jump
    EXPECT_EQ(Current(drawings), Page(3, Urlids(40, 5)));
    ASSERT_TRUE(PrefetchEnded(drawings));  // its request may already have gone out
    EXPECT_EQ(Last(drawings), Page(2, Urlids(20, 20)));
    EXPECT_EQ(Next(drawings), Page(4, {}));
    EXPECT_EQ(PagesRequested(kDrawList), (std::vector<int>{3, 2}));
}

TEST_F(MultiPageCacheTest, RefusalsChangeNothingAndSendNothing) {
    struct Case {
        int records;
        const char* what;
        std::function<bool(MultiPageCache<CProjectData>&, std::wstring&)> call;
        const wchar_t* key;
    };
    const auto next = [](MultiPageCache<CProjectData>& c, std::wstring& e) { return c.NextPage(e); };
    const auto previous = [](MultiPageCache<CProjectData>& c, std::wstring& e) { return c.PrevPage(e); };
    const auto goTo = [](int page) {
        return [page](MultiPageCache<CProjectData>& c, std::wstring& e) { return c.GoToPage(page, e); };
    };
    const Case cases[] = {
        {0, "next on an empty list", next, L"MainWndDesignTheLastPage"},
        {0, "previous on an empty list", previous, L"MainWndDesignTheFirstPage"},
        {0, "page 1 of an empty list", goTo(1), L"MainWndDesignEnterCorrectPageNumber"},
        {45, "page 0", goTo(0), L"MainWndDesignEnterCorrectPageNumber"},
        {45, "page -1", goTo(-1), L"MainWndDesignEnterCorrectPageNumber"},
        {45, "page 4 of 3", goTo(4), L"MainWndDesignEnterCorrectPageNumber"},
        {45, "previous on page 1", previous, L"MainWndDesignTheFirstPage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartList(c.records);
        const Page current = Current(drawings);
        const Page last = Last(drawings);
        const Page following = Next(drawings);
        std::wstring errorText;
        EXPECT_FALSE(c.call(drawings, errorText));
        EXPECT_EQ(errorText, Text(c.key));
        EXPECT_EQ(Current(drawings), current);
        EXPECT_EQ(Last(drawings), last);
        EXPECT_EQ(Next(drawings), following);
        EXPECT_TRUE(service.RequestsTo(kDrawList).empty());
        // Still usable afterwards.
        if (c.records > 20) {
            EXPECT_TRUE(drawings.NextPage(errorText));
            EXPECT_EQ(Current(drawings), Page(2, Urlids(20, 20)));
        }
    }
}

TEST_F(MultiPageCacheTest, RefreshOnTheLastPageReadsOnlyItOnAnEarlierOneBothNeighbours) {
    StartList(45);
    std::wstring errorText;
    ASSERT_TRUE(drawings.Refresh(errorText));  // page 1 of 3
    ASSERT_TRUE(PrefetchEnded(drawings));
    EXPECT_EQ(PagesRequested(kDrawList), (std::vector<int>{1, 2}));  // page 0 is never fetched
    EXPECT_EQ(Next(drawings), Page(2, Urlids(20, 20)));

    ASSERT_TRUE(drawings.GoToPage(3, errorText));
    ASSERT_TRUE(PrefetchEnded(drawings));
    service.ClearRequests();
    ASSERT_TRUE(drawings.Refresh(errorText));  // the last page
    ASSERT_TRUE(PrefetchEnded(drawings));
    EXPECT_EQ(PagesRequested(kDrawList), std::vector<int>{3});
    EXPECT_EQ(Current(drawings), Page(3, Urlids(40, 5)));
    EXPECT_EQ(Last(drawings), Page(2, Urlids(20, 20)));  // kept

    ASSERT_TRUE(drawings.PrevPage(errorText));
    ASSERT_TRUE(PrefetchEnded(drawings));
    service.ClearRequests();
    ASSERT_TRUE(drawings.Refresh(errorText));  // page 2: both neighbours again
    ASSERT_TRUE(PrefetchEnded(drawings));
    EXPECT_EQ(PagesRequested(kDrawList), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(Last(drawings), Page(1, Urlids(0, 20)));
    EXPECT_EQ(Next(drawings), Page(3, Urlids(40, 5)));
}

TEST_F(MultiPageCacheTest, ACacheNoSearchHasLoadedRefreshesNothingUntilItsFirstPage) {
    SeedDrawings(3);
    EXPECT_FALSE(drawings.IsLoaded());
    std::wstring errorText;
    // Its filter is nobody's search yet: a reload would list another state's drawings.
    ASSERT_TRUE(drawings.Refresh(errorText));
    EXPECT_TRUE(service.RequestsTo(kDrawList).empty());
    EXPECT_FALSE(drawings.IsLoaded());
    EXPECT_EQ(Current(drawings), Page(1, {}));

    // A failed first load leaves it unloaded; a good one loads it, and refreshes then ask.
    service.FailNext(kDrawList, AnswerFault::ServerError);
    EXPECT_FALSE(drawings.LoadFirstPage(errorText, L"", -1));
    EXPECT_FALSE(drawings.IsLoaded());
    ASSERT_TRUE(drawings.LoadFirstPage(errorText, L"", -1));
    EXPECT_TRUE(drawings.IsLoaded());
    ASSERT_TRUE(PrefetchEnded(drawings));
    service.ClearRequests();
    ASSERT_TRUE(drawings.Refresh(errorText));
    EXPECT_EQ(PagesRequested(kDrawList), std::vector<int>{1});
    EXPECT_EQ(Current(drawings), Page(1, Urlids(0, 3)));
}

TEST_F(MultiPageCacheTest, RefreshOfAShrunkListShowsItsNewLastPage) {
    StartList(45);
    std::wstring errorText;
    ASSERT_TRUE(drawings.GoToPage(3, errorText));
    ASSERT_TRUE(PrefetchEnded(drawings));
    // The five records of page 3 are deleted on the service.
    const auto onPageThree = [](const Json::Value& row) { return std::stoi(row["urlid"].asString().substr(1)) >= 40; };
    EXPECT_EQ(service.RemoveRows("drawings", onPageThree), 5u);
    service.ClearRequests();
    ASSERT_TRUE(drawings.Refresh(errorText));
    EXPECT_EQ(Current(drawings), Page(2, Urlids(20, 20)));
    EXPECT_EQ(drawings.GetTotalPageNum(), 2);
    EXPECT_EQ(drawings.GetTotalCount(), 40);
    ASSERT_TRUE(PrefetchEnded(drawings));
    EXPECT_EQ(Last(drawings), Page(1, Urlids(0, 20)));
    EXPECT_EQ(PagesRequested(kDrawList), (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(drawings.NextPage(errorText));
    EXPECT_EQ(errorText, Text(L"MainWndDesignTheLastPage"));

    // Emptied altogether: page 1, no records.
    service.SetCollection("drawings", Json::Value(Json::arrayValue));
    ASSERT_TRUE(drawings.Refresh(errorText));
    EXPECT_EQ(Current(drawings), Page(1, {}));
    EXPECT_EQ(drawings.GetTotalPageNum(), 0);
}

TEST_F(MultiPageCacheTest, ALateNeighbourNeverLandsInANewerWindow) {
    StartList(100);  // 5 pages
    service.DelayAnswers(kDrawList, 2, std::chrono::seconds(60), std::chrono::seconds(60));
    std::wstring errorText;
    ASSERT_TRUE(drawings.LoadFirstPage(errorText, L"", -1));  // page 2 now answers once let go
    ASSERT_TRUE(
        WaitFor([&] { return !service.RequestsTo(kDrawList).empty() && PagesRequested(kDrawList).back() == 2; }));
    ASSERT_TRUE(drawings.GoToPage(5, errorText));
    EXPECT_EQ(Current(drawings), Page(5, Urlids(80, 20)));
    service.ReleaseDelayedAnswers();
    // The drawing-list prefetches run one at a time: page 4 lands after the late page 2.
    ASSERT_TRUE(PrefetchEnded(drawings));
    EXPECT_EQ(Last(drawings), Page(4, Urlids(60, 20)));
    EXPECT_EQ(Next(drawings), Page(6, {}));
    ASSERT_TRUE(drawings.PrevPage(errorText));
    EXPECT_EQ(Current(drawings), Page(4, Urlids(60, 20)));
}

TEST_F(MultiPageCacheTest, AFailedNeighbourIsFetchedByTheStep) {
    for (const int records : {21, 45}) {  // page 2 the last page, and not
        SCOPED_TRACE(records);
        SeedDrawings(records);
        service.FailNextPage(kDrawList, 2, AnswerFault::ServerError);
        std::wstring errorText;
        ASSERT_TRUE(drawings.LoadFirstPage(errorText, L"", -1));
        ASSERT_TRUE(PrefetchEnded(drawings));
        EXPECT_EQ(Next(drawings), Page(2, {}));
        ASSERT_TRUE(drawings.NextPage(errorText));
        EXPECT_EQ(Current(drawings), Page(2, Urlids(20, std::min(records - 20, 20))));
        EXPECT_TRUE(PrefetchEnded(drawings));
        // The step's own fetch of page 2, then the prefetch of the page after it, if any.
        const std::vector<int> pages = records > 40 ? std::vector<int>{1, 2, 2, 3} : std::vector<int>{1, 2, 2};
        EXPECT_EQ(PagesRequested(kDrawList), pages);
    }
}

TEST_F(MultiPageCacheTest, AFailedStepFetchChangesNothing) {
    SeedDrawings(45);
    service.FailNextPage(kDrawList, 2, AnswerFault::ServerError);
    service.FailNextPage(kDrawList, 2, AnswerFault::ServerError);
    std::wstring errorText;
    ASSERT_TRUE(drawings.LoadFirstPage(errorText, L"", -1));
    ASSERT_TRUE(PrefetchEnded(drawings));
    EXPECT_FALSE(drawings.NextPage(errorText));
    EXPECT_EQ(errorText, Utf8ToUnicode(WebTestService::kServerErrorMessage));
    EXPECT_EQ(Current(drawings), Page(1, Urlids(0, 20)));
    EXPECT_EQ(Next(drawings), Page(2, {}));
    ASSERT_TRUE(drawings.NextPage(errorText));  // the third answer is a good one
    EXPECT_EQ(Current(drawings), Page(2, Urlids(20, 20)));
}

TEST_F(MultiPageCacheTest, AFailedJumpOrFirstLoadChangesNothing) {
    StartList(45);
    const Page current = Current(drawings);
    const Page last = Last(drawings);
    const Page following = Next(drawings);
    struct Case {
        const char* what;
        int failedPage;
        std::function<bool(std::wstring&)> call;
    };
    const Case cases[] = {
        {"far jump", 3, [&](std::wstring& e) { return drawings.GoToPage(3, e); }},
        {"first load of a new search", 1, [&](std::wstring& e) { return drawings.LoadFirstPage(e, L"rec-1", 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.FailNextPage(kDrawList, c.failedPage, AnswerFault::ServerError);
        std::wstring errorText;
        EXPECT_FALSE(c.call(errorText));
        EXPECT_EQ(errorText, Utf8ToUnicode(WebTestService::kServerErrorMessage));
        EXPECT_EQ(Current(drawings), current);
        EXPECT_EQ(Last(drawings), last);
        EXPECT_EQ(Next(drawings), following);
        EXPECT_EQ(drawings.GetUseStatus(), -1);
        EXPECT_EQ(drawings.GetTotalPageNum(), 3);
    }
    // The search and the filter of before still go out.
    service.ClearRequests();
    std::wstring errorText;
    ASSERT_TRUE(drawings.GoToPage(3, errorText));
    const std::vector<RecordedRequest> requests = service.RequestsTo(kDrawList);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().Param("searchValue"), "");
    EXPECT_EQ(requests.front().Param("usestatus"), "");
}

TEST_F(MultiPageCacheTest, APrefetchSendsTheParametersOfWhenItWasQueued) {
    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < 30; ++i) {
        for (const char* user : {"10", "11"}) {
            Json::Value row;
            row["urlid"] = std::string(user) + "-" + std::to_string(i);
            row["userid"] = std::atoi(user);
            rows.append(row);
        }
    }
    service.SetCollection("favourites", rows);
    favourites.SetUserName(L"10");
    // Every worker busy, so that the prefetch waits in the queue while the filter changes.
    std::atomic<int> started{0};
    std::atomic<bool> release{false};
    for (unsigned i = 0; i < pool->GetMaximum(); ++i) {
        pool->PostTask(
            [&](WPARAM, LPARAM) {
                ++started;
                while (!release) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return 1;
            },
            0, 0);
    }
    ASSERT_TRUE(WaitFor([&] { return started == static_cast<int>(pool->GetMaximum()); }));
    std::wstring errorText;
    ASSERT_TRUE(favourites.LoadFirstPage(errorText, L"", 0));
    favourites.SetUserName(L"11");
    release = true;
    ASSERT_TRUE(PrefetchEnded(favourites));
    const std::vector<RecordedRequest> requests = service.RequestsTo(kFavouriteList);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Param("pageNum"), "2");
    EXPECT_EQ(requests[1].Param("userid"), "10");
    int page = 0;
    std::vector<UserDraw> next;
    favourites.GetNextPageData(page, next);
    ASSERT_EQ(next.size(), 10u);
    EXPECT_EQ(next.front().userUrlId, L"10-20");
}

TEST_F(MultiPageCacheTest, UpdateRecordTouchesOnlyTheCurrentPage) {
    StartList(45);
    CProjectData changed;
    changed.urlid = "u25";  // on the next page only
    changed.fileName = L"changed";
    drawings.UpdateRecord("u25", changed);
    drawings.UpdateRecordThumbnail("u25", "thumb");
    std::wstring errorText;
    ASSERT_TRUE(drawings.NextPage(errorText));
    int page = 0;
    std::vector<CProjectData> records;
    drawings.GetCurPageData(page, records);
    ASSERT_EQ(records.size(), 20u);
    EXPECT_EQ(records[5].fileName, L"rec-25");
    EXPECT_EQ(records[5].thumbnail, "");

    drawings.UpdateRecord("u25", changed);
    drawings.UpdateRecordThumbnail("u26", "thumb");
    drawings.GetCurPageData(page, records);
    EXPECT_EQ(records[5].fileName, L"changed");
    EXPECT_EQ(records[6].thumbnail, "thumb");
    EXPECT_EQ(records[6].fileName, L"rec-26");
}

TEST_F(MultiPageCacheTest, RowsWrittenBackStayTheCurrentPageUntilItIsFetchedAgain) {
    StartList(45);
    std::wstring errorText;
    ASSERT_TRUE(drawings.NextPage(errorText));
    ASSERT_TRUE(PrefetchEnded(drawings));
    int page = 0;
    std::vector<CProjectData> records;
    drawings.GetCurPageData(page, records);
    records[0].fileName = L"edited";
    drawings.SetCurPageData(page, records);
    service.ClearRequests();

    std::vector<CProjectData> shown;
    drawings.GetCurPageData(page, shown);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(shown[0].fileName, L"edited");
    EXPECT_EQ(Last(drawings), Page(1, Urlids(0, 20)));  // the neighbours stay
    EXPECT_EQ(Next(drawings), Page(3, Urlids(40, 5)));
    EXPECT_TRUE(PagesRequested(kDrawList).empty());

    ASSERT_TRUE(drawings.Refresh(errorText));
    drawings.GetCurPageData(page, shown);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(shown[0].fileName, L"rec-20");
}

TEST_F(MultiPageCacheTest, WithoutAPoolStepsFetchTheirPages) {
    SeedDrawings(45);
    CustomerCache unpooled;  // a cache that never gets a pool never prefetches
    Json::Value customers(Json::arrayValue);
    for (int i = 0; i < 45; ++i) {
        Json::Value row;
        row["userName"] = "c" + std::to_string(i);
        customers.append(row);
    }
    service.SetCollection("customers", customers);
    service.ClearRequests();
    std::wstring errorText;
    ASSERT_TRUE(unpooled.LoadFirstPage(errorText, L"", 0));
    ASSERT_TRUE(unpooled.NextPage(errorText));
    int page = 0;
    std::vector<CustomerManage> records;
    unpooled.GetCurPageData(page, records);
    EXPECT_EQ(page, 2);
    ASSERT_EQ(records.size(), 20u);
    EXPECT_EQ(records.front().userName, L"c20");
    EXPECT_EQ(PagesRequested("/api/kolt/customer/list"), (std::vector<int>{1, 2}));
    EXPECT_FALSE(unpooled.Refresh(errorText));  // the customer list has no refresh
}

}  // namespace
