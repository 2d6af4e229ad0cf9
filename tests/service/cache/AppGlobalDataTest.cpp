/*
 * Checks that the application's shared set of page caches starts empty, gets background
 * prefetching from one thread pool, and lets go of that pool in an orderly way. The fixture seeds
 * collections in the test service, hands the pool to an AppGlobalData, and then judges each cache
 * by the page requests the service recorded. The pool has to be set before a first page is loaded,
 * since that load is what starts the prefetch. Two further tests cover the menu permission keys
 * and the moment an edited drawing's thumbnail shows up in the shared design list.
 */
#include "service/cache/AppGlobalData.h"

#include "foundation/account/MenuPermissions.h"
#include "service/LibraryMaintenanceRequests.h"
#include "tests/service/cache/CacheFixture.h"
#include "tests/service/cache/CarFilmLibrary.h"

#include <set>

namespace {

class AppGlobalDataTest : public CacheFixture {
protected:
    // `count` rows of the collection for user 10: "<collection>-<i>" in the members that the
    // lists read and search.
    void Seed(const char* collection, int count) {
        Json::Value rows(Json::arrayValue);
        for (int i = 0; i < count; ++i) {
            Json::Value row;
            row["urlid"] = "u" + std::to_string(i);
            row["userName"] = std::string(collection) + "-" + std::to_string(i);
            // Both id members carry 10, matching the user name L"10" that the per-user caches are
            // given, so one row shape serves every collection.
            row["userid"] = 10;
            row["cutmanid"] = 10;
            rows.append(row);
        }
        service.SetCollection(collection, rows);
    }

    // The first page of a 25-record list, its prefetch ended: page 2 was fetched in the
    // background, and the step onto it sends nothing.
    template <class T> void ExpectPrefetched(MultiPageCache<T>& cache, const std::string& path) {
        SCOPED_TRACE(path);
        // Several caches read the same path, so requests left from the previous cache would spoil
        // the exact comparison of page numbers below.
        service.ClearRequests();
        std::wstring errorText;
        ASSERT_TRUE(cache.LoadFirstPage(errorText, L"", -1));
        ASSERT_TRUE(PrefetchEnded(cache));
        EXPECT_EQ(PagesRequested(path), (std::vector<int>{1, 2}));
        // With 25 records and 20 to a page, page 2 holds the last 5. The request list must still
        // be 1, 2 after the step, which shows the page came from the prefetch.
        ASSERT_TRUE(cache.NextPage(errorText));
        int page = 0;
        std::vector<T> records;
        cache.GetCurPageData(page, records);
        EXPECT_EQ(page, 2);
        EXPECT_EQ(records.size(), 5u);
        EXPECT_EQ(PagesRequested(path), (std::vector<int>{1, 2}));
    }

    // A fresh instance for each test, not the process-wide one. It is destroyed after TearDown has
    // ended the pool it was given.
    AppGlobalData data;
};

TEST_F(AppGlobalDataTest, StartsEmptyOnPageOneOfOne) {
    EXPECT_TRUE(data.loginRoleId.empty());
    EXPECT_TRUE(data.loginUserId.empty());
    EXPECT_TRUE(data.menuPermissions.empty());
    EXPECT_FALSE(data.designPickState.pickMode);
    EXPECT_EQ(data.drawingCache.GetUseStatus(), 0);
    EXPECT_EQ(data.userLoveDrawCache.GetUserName(), L"");
    // The casts give both caches their common base type, which the braced list needs to deduce one
    // element type.
    for (const MultiPageCache<UserDraw>* cache : {static_cast<MultiPageCache<UserDraw>*>(&data.userDrawCache),
                                                  static_cast<MultiPageCache<UserDraw>*>(&data.saveConverCache)}) {
        EXPECT_EQ(cache->GetTotalPageNum(), 1);
        EXPECT_EQ(cache->GetTotalCount(), 1);
        EXPECT_FALSE(cache->IsLoadLastPage());
        EXPECT_FALSE(cache->IsLoadNextPage());
    }
    EXPECT_EQ(&GetAppGlobalData(), &GetAppGlobalData());
}

TEST_F(AppGlobalDataTest, ThePoolReachesEveryCache) {
    for (const char* collection : {"customers", "drawings", "cutLogs", "userDraws", "favourites"}) {
        Seed(collection, 25);
    }
    data.SetThreadPool(pool.get());
    data.cutingLogCache.SetUserName(L"10");
    data.userDrawCache.SetUserName(L"10");
    data.userLoveDrawCache.SetUserName(L"10");
    data.saveConverCache.SetUserName(L"10");
    ExpectPrefetched(data.customerCache, "/api/kolt/customer/list");
    ExpectPrefetched(data.drawingCache, kDrawList);
    ExpectPrefetched(data.reviewCache, kDrawList);
    ExpectPrefetched(data.testCache, kDrawList);
    ExpectPrefetched(data.shareCache, kDrawList);
    ExpectPrefetched(data.cutingLogCache, "/api/kolt/cut/list");
    ExpectPrefetched(data.userDrawCache, "/api/kolt/userdraw/list");
    ExpectPrefetched(data.userLoveDrawCache, kFavouriteList);
    ExpectPrefetched(data.saveConverCache, "/api/kolt/userdraw/list");
    // The car-film list pages over its own list: its prefetch fills the second page.
    data.dataCarFilmCache.SetDataList(CarFilmCatalogue(25));
    std::wstring errorText;
    ASSERT_TRUE(data.dataCarFilmCache.LoadFirstPage(errorText, L"", 0));
    ASSERT_TRUE(PrefetchEnded(data.dataCarFilmCache));
    // Next reads the window without stepping: page 2 of the 25 records starts at index 20, so u20
    // to u24.
    EXPECT_EQ(Next(data.dataCarFilmCache), CachePage(2, Urlids(20, 5)));
}

TEST_F(AppGlobalDataTest, StoppingThePoolEndsARunningPrefetchsRequestAndFreesAQueuedOne) {
    auto shared = std::make_unique<AppGlobalData>();
    Seed("drawings", 45);
    Seed("customers", 45);
    shared->SetThreadPool(pool.get());
    // Held past the page's time-out: only the pool's end ends it.
    service.DelayAnswers(kDrawList, 2, std::chrono::minutes(5), std::chrono::minutes(5));
    std::wstring errorText;
    ASSERT_TRUE(shared->drawingCache.LoadFirstPage(errorText, L"", -1));
    ASSERT_TRUE(WaitFor([&] { return PagesRequested(kDrawList) == std::vector<int>{1, 2}; }));  // in flight

    // The other workers busy, so that the customers' prefetch waits in the queue.
    std::atomic<int> started{0};
    std::atomic<bool> release{false};
    // One worker is already held by the drawings' prefetch, so with a maximum of four, three
    // blocking tasks fill the rest.
    const int others = static_cast<int>(pool->GetMaximum()) - 1;
    for (int i = 0; i < others; ++i) {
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
    // Every blocker must be running before the customers' first page is loaded, or a free worker
    // could take that prefetch at once.
    ASSERT_TRUE(WaitFor([&] { return started == others; }));
    ASSERT_TRUE(shared->customerCache.LoadFirstPage(errorText, L"", 0));
    // The blockers are let go from a separate thread because this one goes on into
    // ReleaseThreadPool. The pause gives the shutdown time to begin while the customers' prefetch
    // is still queued.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        release = true;
    });
    shared->ReleaseThreadPool(std::move(pool));
    releaser.join();

    // The running prefetch ended with its request, before any answer came: the page stays due.
    int page = 0;
    std::vector<CProjectData> next;
    // The number of the next page is still reported as 2, with no records behind it.
    shared->drawingCache.GetNextPageData(page, next);
    EXPECT_EQ(page, 2);
    EXPECT_TRUE(next.empty());
    service.ReleaseDelayedAnswers();
    // Off the pool: a step now fetches its page itself.
    ASSERT_TRUE(shared->customerCache.NextPage(errorText));
    shared.reset();  // nothing of the pool can reach it any more
}

TEST(MenuPermissionKeysTest, OneEntryPerKey) {
    std::set<std::wstring> keys;
    for (const wchar_t* key : MenuPermissionKeys()) {
        // Keys are compared by their text, not by pointer, and insert reports false for a repeat.
        // Together with the size check this pins the list at exactly 48 entries, so adding or
        // removing a key means changing that number.
        EXPECT_TRUE(keys.insert(key).second) << UnicodeToUtf8(key);
    }
    EXPECT_EQ(keys.size(), 48u);
    for (const wchar_t* key : {L"ProjectManage", L"CarFilmData", L"SystemConfig", L"CResetPassword", L"DrawingDel",
                               L"DrawingEnable", L"ReviewPass"}) {
        EXPECT_TRUE(keys.count(key)) << UnicodeToUtf8(key);
    }
}

}  // namespace

namespace {

class EditedDrawingThumbnailTest : public CacheFixture {};

TEST_F(EditedDrawingThumbnailTest, ReachesTheDesignListOnlyAfterTheServiceTookTheFile) {
    SeedDrawings(3);
    // RequestUrlEditDraw is passed no cache, so the effect is looked for in the process-wide list,
    // not in a fixture member.
    DrawingCache& designList = GetAppGlobalData().drawingCache;
    std::wstring errorText;
    ASSERT_TRUE(designList.LoadFirstPage(errorText, L"", -1));
    // Fetches the page anew on each call, so it sees later changes. Index 1 is u1 because the rows
    // are seeded in order from u0.
    const auto thumbnailOfU1 = [&designList] {
        int page = 0;
        std::vector<CProjectData> records;
        designList.GetCurPageData(page, records);
        return records.at(1).thumbnail;
    };
    // Only the next request fails, so the identical second call succeeds. The thumbnail stays at
    // its seeded empty value after the first and becomes "jpeg" after the second.
    service.FailNext("/api/kolt/url/editdraw", AnswerFault::ServerError);
    EXPECT_FALSE(RequestUrlEditDraw("drawing", "jpeg", 1.0, "u1", errorText));
    EXPECT_EQ(thumbnailOfU1(), "");
    EXPECT_TRUE(RequestUrlEditDraw("drawing", "jpeg", 1.0, "u1", errorText));
    EXPECT_EQ(thumbnailOfU1(), "jpeg");
}

}  // namespace
