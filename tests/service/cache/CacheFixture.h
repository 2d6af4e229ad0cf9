// A signed-in test service whose lists the tests seed, a thread pool for the prefetches, and
// the caches under test as members: the pool ends in TearDown, before the caches go.
#pragma once

#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "service/LoginRequests.h"
#include "service/cache/DrawingCache.h"
#include "service/cache/MultiPageCache.h"
#include "service/cache/UserLoveDrawCaChe.h"
#include "tests/service/ServiceFixture.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A page as the tests compare it: its number and its records' urlids.
using CachePage = std::pair<int, std::vector<std::string>>;

class CacheFixture : public ServiceFixture {
protected:
    static constexpr const char* kDrawList = "/api/kolt/draw/list";
    static constexpr const char* kFavouriteList = "/api/kolt/draw/favouriteList";

    void SetUp() override {
        ServiceFixture::SetUp();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        drawings.SetThreadPool(pool.get());
        favourites.SetThreadPool(pool.get());
        service.ClearRequests();
    }

    void TearDown() override {
        pool.reset();
        ServiceFixture::TearDown();
    }

    // Library drawings "u0" ... "u<count - 1>", their file names "rec-<i>" (what searches
    // look into), without thumbnails.
    static Json::Value DrawingRows(int count) {
        Json::Value rows(Json::arrayValue);
        for (int i = 0; i < count; ++i) {
            Json::Value row;
            row["urlid"] = "u" + std::to_string(i);
            row["filename"] = "rec-" + std::to_string(i);
            rows.append(row);
        }
        return rows;
    }

    void SeedDrawings(int count) {
        service.SetCollection("drawings", DrawingRows(count));
        service.ClearRequests();
    }

    // The page numbers asked for on the path, in order.
    std::vector<int> PagesRequested(const std::string& path) const {
        std::vector<int> pages;
        for (const RecordedRequest& request : service.RequestsTo(path)) {
            pages.push_back(std::stoi(request.Param("pageNum")));
        }
        return pages;
    }

    // "u<first>" ... for `count` records.
    static std::vector<std::string> Urlids(int first, int count) {
        std::vector<std::string> ids;
        for (int i = first; i < first + count; ++i) {
            ids.push_back("u" + std::to_string(i));
        }
        return ids;
    }

    static std::vector<std::string> UrlidsOf(const std::vector<CProjectData>& records) {
        std::vector<std::string> ids;
        for (const CProjectData& record : records) {
            ids.push_back(record.urlid);
        }
        return ids;
    }

    // The current page of a drawing cache: its number and its records' urlids.
    static CachePage Current(const MultiPageCache<CProjectData>& cache) {
        int page = 0;
        std::vector<CProjectData> records;
        cache.GetCurPageData(page, records);
        return {page, UrlidsOf(records)};
    }
    static CachePage Last(const MultiPageCache<CProjectData>& cache) {
        int page = 0;
        std::vector<CProjectData> records;
        cache.GetLastPageData(page, records);
        return {page, UrlidsOf(records)};
    }
    static CachePage Next(const MultiPageCache<CProjectData>& cache) {
        int page = 0;
        std::vector<CProjectData> records;
        cache.GetNextPageData(page, records);
        return {page, UrlidsOf(records)};
    }

    static bool WaitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The prefetch of the cache's current window has ended.
    template <class T> static bool PrefetchEnded(const MultiPageCache<T>& cache) {
        return WaitFor([&] { return !cache.IsPrefetchRunning(); });
    }

    DrawingCache drawings;
    UserLoveDrawCaChe favourites;
    std::unique_ptr<CThreadPool> pool = std::make_unique<CThreadPool>(2, 4);
};
